/*
 * Turns the session's gates and line options into extractor settings and line colours for a
 * thickness view, and keeps watch on them. The watchers call the receiver's slots, and the
 * receiver comes back through rewatchGates() or showBScanChanged(). Those two and
 * fillViewSettings() fetch the model from mView and open their own Transaction, while the
 * functions that take a model rely on the caller's. The B-scan option is cached in mShowBScan, so
 * the draw chain can be built without reading the model.
 */
#include "views/class/thickness/ThicknessLines.h"

#include "datasource/extractor/ExtractorSettings.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/Watcher.h"
#include "param/enums/EnumsView.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HView.h"
#include "views/process/Roundings.h"

#include <QObject>

using namespace zor;

ThicknessLines::ThicknessLines(HView* view, QObject* receiver)
    : mView(view)
{
    param::Transaction guard;
    mGateWatcher = new param::Watcher(nullptr, QStringLiteral("mGateWatcher"));
    mBscanColoringWatcher = new param::Watcher(nullptr, QStringLiteral("mBscanColoringWatcher"));
    // SLOT() matches by name at run time, so the receiver must declare slots with exactly these
    // signatures; the compiler does not check it.
    mGateWatcher->connectAffected(receiver, SLOT(reconnectGatesOptions()));
    mBscanColoringWatcher->connectAffected(receiver, SLOT(changingBScanViewMode()));
    // Without a model mShowBScan keeps its default of true. The gate watcher gets its dependencies
    // later, in watchGates().
    if (session::View2dData* model = view->model()) {
        mBscanColoringWatcher->addDependency(&model->options.showBScan);
        mBscanColoringWatcher->rearm(param::Param::nextModificationStamp());
        readShowBScan(*model);
    }
}

ThicknessLines::~ThicknessLines()
{
    // An exception that left a destructor would end the program, so it is logged here instead.
    try {
        param::Transaction guard;
        delete mGateWatcher;
        delete mBscanColoringWatcher;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in ThicknessLines::~ThicknessLines : ") + e.message());
    }
}

session::Gate* ThicknessLines::dataGate(session::View2dData& model)
{
    return dynamic_cast<session::Gate*>(model.masterCursor.tryItem());
}

session::Gate* ThicknessLines::referenceGate(session::View2dData& model)
{
    if (model.referenceCursor.isDefault())
        return nullptr;
    return dynamic_cast<session::Gate*>(model.referenceCursor.tryItem());
}

bool ThicknessLines::watchGates(session::View2dData& model)
{
    // Starting from an empty list lets this run again after each change without still watching
    // gates that are no longer selected.
    mGateWatcher->clearDependencies();
    const auto watch = [this](session::Gate* gate) {
        // A gate without points has no first or last point to watch, and pointQty - 1 would wrap
        // as an unsigned index.
        if (!gate || gate->pointQty.get().value() == 0)
            return;
        const unsigned last = unsigned(gate->pointQty.get().value() - 1);
        mGateWatcher->addDependency(&gate->point[0u]->sampleLeaf());
        mGateWatcher->addDependency(&gate->point[last]->sampleLeaf());
        mGateWatcher->addDependency(&gate->point[0u]->amplitudeLeaf());
        mGateWatcher->addDependency(&gate->triggeredBy);
        mGateWatcher->addDependency(&gate->isAbsoluteTriggered);
    };
    watch(dataGate(model));
    // The selections are watched even when they hold no gate, so that choosing one later calls the
    // receiver.
    mGateWatcher->addDependency(&model.masterCursor);
    mGateWatcher->addDependency(&model.referenceCursor);
    session::Gate* reference = referenceGate(model);
    watch(reference);
    // showBScan is also watched by mBscanColoringWatcher, so a change of it reaches both slots.
    session::ViewOptions2dData& o = model.options;
    for (param::Param* option : std::initializer_list<param::Param*>{&o.showBScan, &o.curLineColor, &o.minLineColor,
                                                                     &o.maxLineColor, &o.avgLineColor})
        mGateWatcher->addDependency(option);
    mGateWatcher->rearm(param::Param::nextModificationStamp());
    return reference != nullptr;
}

bool ThicknessLines::rewatchGates(bool fallback)
{
    try {
        param::Transaction guard;
        if (session::View2dData* model = mView->model())
            return watchGates(*model);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in ThicknessLines::rewatchGates : ") + e.message());
    }
    return fallback;
}

void ThicknessLines::showBScanChanged()
{
    try {
        param::Transaction guard;
        if (session::View2dData* model = mView->model())
            readShowBScan(*model);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in ThicknessLines::showBScanChanged : ") + e.message());
    }
    {
        // By now the Transaction has ended, so it is not held together with the feed lock. The
        // option is read first because showBScan() decides which colouring step the chain gets.
        DatafeedMutexLocker locker(mView);
        mView->rebuildDrawCallbacks();
    }
    QMetaObject::invokeMethod(mView, "updateViewThreadSettings", Qt::QueuedConnection);
}

void ThicknessLines::fillViewSettings(datasource::ExtractorSettings& settings, int colours[4]) const
{
    // Values filled in before a missing child is met stay in place; the colours are written last,
    // so they may keep their former values. Other exceptions pass on to the caller.
    try {
        param::Transaction guard;
        if (session::View2dData* model = mView->model())
            fillExtractorSettings(*model, settings, colours);
    } catch (const param::ChildNotFoundException&) {
    }
}

bool ThicknessLines::readShowBScan(session::View2dData& model)
{
    mShowBScan = bool(model.options.showBScan.get().value());
    return mShowBScan;
}

void ThicknessLines::fillGate(datasource::ExtractorGate& gate, session::Gate* source)
{
    // The target is left as the caller had it; this function does not reset enabled.
    if (!source || source->pointQty.get().value() == 0)
        return;
    const unsigned last = unsigned(source->pointQty.get().value() - 1);
    gate.enabled = true;
    // Negative samples are raised to 0 before the cast, since -5 as a quint32 would become
    // 4294967291.
    gate.start = quint32(std::max(source->point[0u]->sample(), 0));
    gate.end = quint32(std::max(source->point[last]->sample(), 0));
    gate.threshold = hcl::Bucket(amplitudeToSample16(source->point[0u]->amplitude()));
    // Trigger value 1 selects Flank; every other value falls to Peak.
    gate.detection = int(source->triggeredBy.get().value()) == 1 ? datasource::ExtractorGate::Flank
                                                                 : datasource::ExtractorGate::Peak;
    gate.absolute = bool(source->isAbsoluteTriggered.get().value());
}

void ThicknessLines::fillExtractorSettings(session::View2dData& model, datasource::ExtractorSettings& settings,
                                           int colours[4]) const
{
    // Off the scan area the current beam stays the first.
    session::Cursor* master = model.masterCursor.tryItem();
    if (master && master->pointQty.get().value() > 0) {
        const session::CursorPos* point = master->point[0u];
        // A negative focal law is skipped because the cast would turn -1 into 4294967295.
        if (point->isInScanArea.get().value() && point->focalLaw() >= 0)
            settings.beamIndex = quint32(point->focalLaw());
    }
    fillGate(settings.dataGate, dataGate(model));
    fillGate(settings.referenceGate, referenceGate(model));
    settings.depthMode = int(model.options.depthPathMode.get().value()) == 1;
    session::ViewOptions2dData& o = model.options;
    const session::ViewOptions2dData::ThicknessBScanLine* lines[4] = {&o.curLineColor, &o.minLineColor, &o.maxLineColor,
                                                                      &o.avgLineColor};
    for (int k = 0; k < 4; ++k)
        colours[k] = lineColour(lines[k]->get().value());
}

int ThicknessLines::lineColour(const QString& name)
{
    // -1 cannot clash with a colour, as the colours returned below fit in 24 bits.
    if (name == QLatin1String("None"))
        return -1;
    // Indexed by the name's position in enums::Color::strings, so the entries must stay in the
    // same order as those names.
    static const int table[] = {0x000000, 0x966208, 0xFF3333, 0xFF8400, 0xFFF000, 0x00FF00,
                                0x0007D0, 0x0080FF, 0x723CFF, 0x93919A, 0xFFFFFF, 0xFF28FF};
    const int value = enums::Color::strings.indexOf(name);
    // Foreground and background follow the user's palette and are therefore handled before the
    // table. The mask drops the top byte: 0xFF123456 becomes 0x123456.
    if (value == enums::Color::FOREGROUND)
        return int(param::Prefs::uiPaletteForeground() & 0xFFFFFFu);
    if (value == enums::Color::BACKGROUND)
        return int(param::Prefs::uiPaletteBackground() & 0xFFFFFFu);
    // indexOf() gives -1 for an unknown name; that, or an index past the twelve entries, ends as
    // black.
    return value >= 0 && value < int(sizeof(table) / sizeof(table[0])) ? table[value] : 0x000000;
}
