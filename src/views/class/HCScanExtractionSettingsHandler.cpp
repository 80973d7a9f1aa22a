/*
 * Turns the view's reference and master cursors into the extractor's gate settings and asks the
 * view to refresh when they change. One watcher follows which cursors are chosen, and its slot
 * rebuilds the second, which follows the chosen gates' positions, level, trigger and the depth
 * mode. A change seen by the second makes the view update its settings, and fillExtractorSettings
 * then reads the gates afresh and rearms that watcher. Tree access takes place inside a
 * Transaction.
 */
#include "views/class/HCScanExtractionSettingsHandler.h"

#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "param/Transaction.h"
#include "param/Watcher.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

using namespace zor;

namespace {

// Borrowed pointers into the session tree, to be used only inside the transaction that fetched
// them. Either may be null.
struct CScanGates
{
    session::Gate* reference = nullptr;
    session::Gate* data = nullptr;
    bool any = false;
};

// The master cursor supplies the data gate whether or not there is a reference. A cursor that is
// not a gate yields null from the cast and is later treated like a missing one.
CScanGates cScanGatesOf(session::View2dData& model)
{
    CScanGates gates;
    session::Cursor* reference = model.referenceCursor.tryItem();
    session::Cursor* master = model.masterCursor.tryItem();
    if (reference) {
        gates.reference = dynamic_cast<session::Gate*>(reference);
        gates.data = dynamic_cast<session::Gate*>(master);
        gates.any = true;
    } else if (master) {
        gates.data = dynamic_cast<session::Gate*>(master);
        gates.any = true;
    }
    return gates;
}

// One gate's window, level and trigger; without a gate the part is zero and triggers on the flank.
void cScanFillGate(datasource::ExtractorGate& gate, session::Gate* source, bool amplitudeMode)
{
    // Both ends of the window are needed, so a gate with fewer than two points counts as none. The
    // whole part is reset first, which clears values left from an earlier fill.
    if (!source || source->pointQty.get().value() < 2) {
        gate = datasource::ExtractorGate();
        gate.detection = 1;
        return;
    }
    session::CursorPos* start = source->point[0u];
    session::CursorPos* end = source->point[1u];
    gate.enabled = true;
    // Clamping comes before the unsigned conversion: a start of -5 becomes 0, where a plain cast
    // would give 4294967291.
    gate.start = quint32(std::max(start->sample(), 0));
    gate.end = quint32(std::max(end->sample(), 0));
    // The level is taken from the first point alone; the second contributes just the end of the
    // window.
    gate.threshold = hcl::Bucket(amplitudeToSample16(start->amplitude()));
    gate.absolute = bool(source->isAbsoluteTriggered.get().value());
    const int trigger = int(source->triggeredBy.get().value());
    // Amplitude mode forces detection 0. Otherwise triggers 0 and 1 pass unchanged and other
    // values fall back to 1, so a trigger of 2 gives 1.
    gate.detection = amplitudeMode ? 0u : (trigger == 0 || trigger == 1 ? quint32(trigger) : 1u);
}

} // namespace

HCScanExtractionSettingsHandler::HCScanExtractionSettingsHandler(HView* view)
    : mView(view)
{
    {
        param::Transaction guard;
        mCScanGateWatcher = new param::Watcher(nullptr, QStringLiteral("mCScanGateWatcher"));
        mCScanGateOptionsWatcher = new param::Watcher(nullptr, QStringLiteral("mCScanGateOptionsWatcher"));
        mCScanGateWatcher->connectAffected(this, SLOT(reconnectGatesOptions()));
        mCScanGateOptionsWatcher->connectAffected(this, SLOT(updateViewThreadSettingsProxy()));
    }
    // Queued because the constructor itself ends by emitting this signal while the owning view is
    // still being built; the slot runs once control is back in the event loop.
    connect(this, SIGNAL(signalUpdateViewThreadSettingsProxy()), this, SLOT(updateViewThreadSettingsProxy()),
            Qt::QueuedConnection);
    reconnectGatesOptions();
}

HCScanExtractionSettingsHandler::~HCScanExtractionSettingsHandler()
{
    disconnect(this, nullptr, nullptr, nullptr);
    // An exception leaving a destructor would end the program, so failures are only logged.
    try {
        param::Transaction guard;
        delete mCScanGateWatcher;
        delete mCScanGateOptionsWatcher;
    } catch (const Exception& e) {
        HLogger::error(
            QStringLiteral(
                "Exception received in HCScanExtractionSettingsHandler::~HCScanExtractionSettingsHandler : ") +
            e.message());
    }
}

// Old dependencies are cleared first, so calling this again does not pile them up. The options are
// then rebuilt for the cursors now in place.
void HCScanExtractionSettingsHandler::subscribe()
{
    try {
        param::Transaction guard;
        mCScanGateWatcher->clearDependencies();
        session::View2dData& model = view::viewModel(mView->viewDataDims());
        mCScanGateWatcher->addDependency(&model.referenceCursor);
        mCScanGateWatcher->addDependency(&model.masterCursor);
        mCScanGateWatcher->rearm(param::Param::nextModificationStamp());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCScanExtractionSettingsHandler::subscribe : ") +
                       e.message());
    }
    reconnectGatesOptions();
}

void HCScanExtractionSettingsHandler::reconnectGatesOptions()
{
    try {
        param::Transaction guard;
        mCScanGateOptionsWatcher->clearDependencies();
        session::View2dData& model = view::viewModel(mView->viewDataDims());
        const CScanGates gates = cScanGatesOf(model);
        for (session::Gate* gate : {gates.reference, gates.data}) {
            // The same test as in cScanFillGate, which also keeps point 1 from being read when it
            // does not exist.
            if (!gate || gate->pointQty.get().value() < 2)
                continue;
            mCScanGateOptionsWatcher->addDependency(&gate->point[0u]->sampleLeaf());
            mCScanGateOptionsWatcher->addDependency(&gate->point[1u]->sampleLeaf());
            // The second point's amplitude is not followed, since the settings do not use it.
            mCScanGateOptionsWatcher->addDependency(&gate->point[0u]->amplitudeLeaf());
            mCScanGateOptionsWatcher->addDependency(&gate->triggeredBy);
            mCScanGateOptionsWatcher->addDependency(&gate->isAbsoluteTriggered);
        }
        mCScanGateOptionsWatcher->addDependency(&model.options.depthPathMode);
        // This watcher is rearmed in the slot it triggers; the options watcher waits until
        // fillExtractorSettings has read the new values.
        mCScanGateWatcher->rearm(param::Param::nextModificationStamp());
    } catch (const Exception& e) {
        HLogger::error(
            QStringLiteral("Exception received in HCScanExtractionSettingsHandler::reconnectGatesOptions : ") +
            e.message());
        // After a failure no refresh is requested, and the view keeps its current settings.
        return;
    }
    Q_EMIT signalUpdateViewThreadSettingsProxy();
}

void HCScanExtractionSettingsHandler::updateViewThreadSettingsProxy()
{
    mView->updateViewThreadSettings();
}

void HCScanExtractionSettingsHandler::fillExtractorSettings(const datasource::StepCreator*,
                                                            datasource::ExtractorSettings& settings)
{
    param::Transaction guard;
    session::View2dData& model = view::viewModel(mView->viewDataDims());
    const CScanGates gates = cScanGatesOf(model);
    // Depth path mode 0 stands for amplitude.
    const bool amplitudeMode = int(model.options.depthPathMode.get().value()) == 0;
    // The reference part triggers as the gate says whatever the mode; only the data part follows Depth/Amp.
    cScanFillGate(settings.referenceGate, gates.reference, false);
    cScanFillGate(settings.dataGate, gates.data, amplitudeMode);
    mCScanGateOptionsWatcher->rearm(param::Param::nextModificationStamp());
    const QVector<config::Scan::InterExitPoint>& exits = view::viewScan(mView->viewDataDims()).interExitPointList.get();
    settings.reverseBeams = beamsReversed(exits);
}

// Compares the start of the first exit with the stop of the last: x of 40 and 10 means reversed,
// 10 and 40 does not, and equal values do not either.
bool HCScanExtractionSettingsHandler::beamsReversed(const QVector<config::Scan::InterExitPoint>& exits)
{
    // An empty list has no first or last beam to compare.
    return !exits.isEmpty() && exits.first().startPoint.x() > exits.last().stopPoint.x();
}
