// HViewFrame: the view factory's load of a cell description, its save, and the options switched by view kind.
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/CalibrationStatus.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorList.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFactory.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/HViewTag.h"
#include "views/class/HViewWidget.h"
#include "views/class/PaletteRuler.h"
#include "views/class/ViewFrameNumbers.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HSquareBox.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QGridLayout>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

using namespace zor;

namespace {

QString frameTr(const char* text)
{
    return QCoreApplication::translate("HViewFrame", text);
}

session::Session* sessionOf(config::File& file)
{
    return dynamic_cast<session::Session*>(&file.session());
}

// The session of the open file a view shows, or null; inside a transaction.
session::Session* sessionOfFile(const QString& fileKey)
{
    param::Param* files = (*param::System::instance())[param::filesName];
    auto* file = dynamic_cast<config::File*>((*files)[fileKey]);
    return file ? sessionOf(*file) : nullptr;
}

// Where the points of a placed cursor lie, kept beside its settings: a point's coordinates are computed leaves, which
// the settings leave out, and without them a reopened file would put its cursors back in their default places. A
// gate keeps only its sound path and level, its own: its focal law and frames follow the view's data cursor. Every
// other kind keeps its instrument and scan coordinates, and older records without them leave it where it is placed.
const QString storedPointsTag = QStringLiteral("storedPoints");
const QString pointTag = QStringLiteral("point");
const QString placedAttribute = QStringLiteral("placed");
const QString storedNameTag = QStringLiteral("storedName");

// The coordinates of a point other than a gate's, in the order they are written back.
const char* const pointAttributes[] = {"focalLaw", "sample", "indexFrame", "scanFrame", "indexEncoder", "scanEncoder",
                                       "x",        "y",      "z",          "metalPath", "amplitude"};
constexpr int pointAttributeCount = int(std::size(pointAttributes));

// A gate and an interface gate keep their ends' paths; other kinds of the gate class (the free-hand cursor) keep
// every coordinate.
bool keepsGateEnds(const session::Cursor& cursor)
{
    const int type = int(cursor.cursorType.get().value());
    return dynamic_cast<const session::Gate*>(&cursor) &&
           (type == enums::CursorType::GATE || type == enums::CursorType::IFT_GATE);
}

QString numberText(double value)
{
    return QString::number(value, 'g', 17);
}

void appendStoredPoints(QDomDocument& document, session::Cursor& cursor)
{
    QDomElement root = document.documentElement();
    if (root.isNull() || !cursor.wasPositioned.get().value())
        return;
    const bool gate = keepsGateEnds(cursor);
    QDomElement points = document.createElement(storedPointsTag);
    for (const session::CursorPos* point : cursor.points()) {
        QDomElement element = document.createElement(pointTag);
        if (gate) {
            element.setAttribute(QStringLiteral("metalPath"), numberText(point->metalPath()));
            element.setAttribute(QStringLiteral("amplitude"), numberText(point->amplitude()));
        } else {
            const double values[pointAttributeCount] = {
                double(point->focalLaw()),  double(point->sample()),  double(point->indexFrame()),
                double(point->scanFrame()), point->indexEncoder(),    point->scanEncoder(),
                point->scanCoordinate(0),   point->scanCoordinate(1), point->scanCoordinate(2),
                point->metalPath(),         point->amplitude()};
            for (int i = 0; i < pointAttributeCount; ++i)
                element.setAttribute(QLatin1String(pointAttributes[i]), numberText(values[i]));
        }
        points.appendChild(element);
    }
    // The place the view gave the gate, against which a reopened file still tells what the user changed.
    if (auto* g = dynamic_cast<session::Gate*>(&cursor); g && gate) {
        QStringList placed;
        for (double value : g->placedNote())
            placed.append(numberText(value));
        if (!placed.isEmpty())
            points.setAttribute(placedAttribute, placed.join(QLatin1Char(' ')));
    }
    root.appendChild(points);
}

// Along which of its move axes a box (an annotation or a zone) had its place, beside its stored points: its corners
// alone do not tell a box the user left flat from one that never had a place along that axis.
const QString placedAlongAttribute = QStringLiteral("placedAlong");

void appendPlacedAlong(QDomDocument& document, const HViewCursor* shown)
{
    const auto* box = dynamic_cast<const HSquareBox*>(shown);
    const QString note = box ? box->placedAlongNote() : QString();
    QDomElement points = document.documentElement().lastChildElement(storedPointsTag);
    if (!note.isEmpty() && !points.isNull())
        points.setAttribute(placedAlongAttribute, note);
}

// A record without the note (an older file) leaves the box to tell its place by its corners.
void restorePlacedAlong(HViewCursor* shown, const QDomElement& settings)
{
    const QDomElement stored = settings.firstChildElement(storedPointsTag);
    if (auto* box = dynamic_cast<HSquareBox*>(shown); box && stored.hasAttribute(placedAlongAttribute))
        box->restorePlacedAlongNote(stored.attribute(placedAlongAttribute));
}

// Keeps the cursor's short name beside its settings, which leave its run-time leaves out: a reopened file builds
// its views in any order, and each cursor takes back its own number instead of the next free one. A long name the
// user gave goes with it; one that follows the number is left out, so that a copy that takes another number reads
// its own.
const QString shortNameAttribute = QStringLiteral("shortName");
const QString longNameAttribute = QStringLiteral("longName");

void appendStoredName(QDomDocument& document, const session::Cursor& cursor, bool annotation)
{
    QDomElement root = document.documentElement();
    const QString name = cursor.shortName.get().value();
    const bool given = HViewCursor::hasGivenLongName(cursor, annotation);
    if (root.isNull() || (name.isEmpty() && !given))
        return;
    QDomElement element = document.createElement(storedNameTag);
    if (!name.isEmpty())
        element.setAttribute(shortNameAttribute, name);
    if (given)
        element.setAttribute(longNameAttribute, cursor.longName.get().value());
    root.appendChild(element);
}

// A record without a long name (an older file, or a name that follows the number) leaves the cursor its own.
void restoreStoredLongName(session::Cursor& cursor, const QDomElement& settings)
{
    const QString name = settings.firstChildElement(storedNameTag).attribute(longNameAttribute);
    if (!name.isEmpty())
        cursor.longName.setValue(BaseType<QString>(name));
}

// Where the annotation stood in its file's list of annotations, kept beside its settings: a file lists its
// annotations view by view, and the table, the CSV and the report list them in the order they were made.
const QString storedOrderTag = QStringLiteral("storedOrder");
const QString positionAttribute = QStringLiteral("position");

void appendStoredOrder(QDomDocument& document, int position)
{
    QDomElement root = document.documentElement();
    if (root.isNull() || position < 0)
        return;
    QDomElement element = document.createElement(storedOrderTag);
    element.setAttribute(positionAttribute, position);
    root.appendChild(element);
}

// The position a record keeps, -1 when it keeps none (an older file) or one that does not read as a position.
int storedPosition(const QDomElement& settings)
{
    bool ok = false;
    const int position = settings.firstChildElement(storedOrderTag).attribute(positionAttribute).toInt(&ok);
    return ok && position >= 0 ? position : -1;
}

// The number of the short name a record keeps, 0 when it keeps none or one no cursor takes (a hand edit past the
// largest number): the cursor then keeps the next free one.
int storedNumber(const QDomElement& settings)
{
    return HViewCursor::numberOfName(settings.firstChildElement(storedNameTag).attribute(shortNameAttribute));
}

// The stored points' elements, one per point of the cursor; empty (logged) when the record holds another count.
QVector<QDomElement> storedPointElements(const session::Cursor& cursor, const QDomElement& stored, int count)
{
    QVector<QDomElement> elements;
    for (QDomElement element = stored.firstChildElement(pointTag); !element.isNull();
         element = element.nextSiblingElement(pointTag))
        elements.append(element);
    if (elements.size() != count) {
        HLogger::warn(QStringLiteral("The layout keeps %1 points of cursor %2, which has %3: it stays where its view "
                                     "places it")
                          .arg(elements.size())
                          .arg(cursor.shortName.get().value())
                          .arg(count));
        elements.clear();
    }
    return elements;
}

// Puts a gate restored from a layout back where it was saved. The gate is restored whole or not at all: unless
// every end has a path that reads as a finite number, it is left to its default place. A level that does not read
// as one keeps the end's own.
bool restoreStoredGate(const QList<session::CursorPos*>& points, const QVector<QDomElement>& elements)
{
    QVector<double> paths;
    for (const QDomElement& element : elements) {
        bool ok = false;
        const double path = element.attribute(QStringLiteral("metalPath")).toDouble(&ok);
        if (!ok || !std::isfinite(path))
            return false;
        paths.append(path);
    }
    // A gate never takes an end on the wrong side of the other nor off its beam: ends that a file (a hand edit, an
    // older program) stores so are put in order and on the recorded sound path.
    auto* gate = points.isEmpty() ? nullptr : dynamic_cast<session::Gate*>(points.first()->myCursor());
    if (gate && int(gate->cursorType.get().value()) == enums::CursorType::GATE && paths.size() == 2) {
        if (paths.at(0) > paths.at(1))
            std::swap(paths[0], paths[1]);
        double first = 0.0;
        double last = 0.0;
        if (gate->pathRange(first, last))
            for (double& path : paths)
                path = std::clamp(path, first, last);
    }
    for (int i = 0; i < points.size(); ++i) {
        session::CursorPos& point = *points.at(i);
        point.metalPathLeaf().setValue(datatype::TravelLength(paths.at(i)));
        // The sample within the beam, as the gate's view takes it from the path.
        point.setMetalPathAndSample(point.metalPath());
        bool ok = false;
        const double level = elements.at(i).attribute(QStringLiteral("amplitude")).toDouble(&ok);
        if (ok && std::isfinite(level))
            point.amplitudeLeaf().setValue(datatype::Amplitude(level));
    }
    return true;
}

// Puts any other cursor back where it was saved: its beam, sample, path and scan coordinates at once (linked points
// are handed only stored values), then its frames, encoder positions and level. Whole or not at all: every
// coordinate of every point must read as a finite number.
bool restoreStoredPoint(const QList<session::CursorPos*>& points, const QVector<QDomElement>& elements)
{
    QVector<std::array<double, pointAttributeCount>> values(points.size());
    for (int p = 0; p < points.size(); ++p) {
        for (int i = 0; i < pointAttributeCount; ++i) {
            bool ok = false;
            const double value = elements.at(p).attribute(QLatin1String(pointAttributes[i])).toDouble(&ok);
            if (!ok || !std::isfinite(value))
                return false;
            values[p][i] = value;
        }
        // The integer coordinates must be integers of the int range.
        for (int i = 0; i < 4; ++i) {
            const double value = values[p][i];
            if (value != std::floor(value) || std::fabs(value) > double(std::numeric_limits<int>::max()))
                return false;
        }
    }
    for (int p = 0; p < points.size(); ++p) {
        session::CursorPos& point = *points.at(p);
        const auto& v = values.at(p);
        point.restoreAt(int(v[0]), int(v[1]), v[9], v[6], v[7], v[8]);
        point.setIndexFrame(int(v[2]));
        point.setScanFrame(int(v[3]));
        point.setEncoderPosition(v[4], v[5]);
        point.amplitudeLeaf().setValue(datatype::Amplitude(v[10]));
    }
    return true;
}

// Puts a cursor restored from a layout back where it was saved and marks it placed, so that its view does not place
// it anew. A record without stored points leaves the cursor to its default place; one that does not read whole is
// logged and does the same.
void restoreStoredPoints(session::Cursor& cursor, const QDomElement& settings)
{
    const QDomElement stored = settings.firstChildElement(storedPointsTag);
    if (stored.isNull())
        return;
    const QList<session::CursorPos*> points = cursor.points();
    if (points.isEmpty()) {
        HLogger::warn(QStringLiteral("Cursor %1 has no points to put back").arg(cursor.shortName.get().value()));
        return;
    }
    const QVector<QDomElement> elements = storedPointElements(cursor, stored, points.size());
    if (elements.isEmpty())
        return;
    // Records written before every coordinate was kept hold the gate's two values: they restore as they did.
    const bool full = elements.first().hasAttribute(QLatin1String(pointAttributes[0]));
    const bool restored =
        keepsGateEnds(cursor) || !full ? restoreStoredGate(points, elements) : restoreStoredPoint(points, elements);
    if (!restored) {
        HLogger::warn(QStringLiteral("The stored points of cursor %1 do not read as numbers: it stays where its view "
                                     "places it")
                          .arg(cursor.shortName.get().value()));
        return;
    }
    // Last: a value handed along a link resets the flag of a cursor not yet placed.
    cursor.wasPositioned.storeDirectly(true);
    // The restored place is the user's, not the view's: the gate keeps the place noted before the save, or else the
    // one its view gave it.
    if (auto* gate = dynamic_cast<session::Gate*>(&cursor)) {
        QVector<double> placed;
        bool ok = true;
        for (const QString& value : stored.attribute(placedAttribute).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            placed.append(ok ? value.toDouble(&ok) : 0.0);
        if (ok)
            gate->restorePlacedNote(placed);
    }
}

bool typeIn(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Stores a value unless the option is locked or already holds it.
template <class Option, class Value>
void storeUnlessLocked(Option& option, const Value& value)
{
    if (option.isLocked() || option.get() == value)
        return;
    option.setModificationStamp(param::Param::nextModificationStamp());
    option.setValue(value);
}

// The gate of the view's scan whose short name the layout gives ("G1"), or an empty name.
QString layoutGateNamed(session::Session* session, session::View2dData& model, const QString& shortName)
{
    if (!session || shortName.isEmpty())
        return QString();
    for (param::Param* child : session->cursors.children()) {
        auto* gate = dynamic_cast<session::Gate*>(child);
        if (gate && gate->shortName.get().value() == shortName && model.masterCursor.acceptsItem(gate))
            return gate->objectName();
    }
    return QString();
}

// A layout names a C-scan's data and reference gates by their short names in the options "dataGate" and
// "refGate" ("Absolute" for none); the gates are those of the views loaded before it.
void selectLayoutGates(session::Session* session, session::View2dData& model, const QDomDocument& options)
{
    const QDomElement root = options.documentElement();
    if (root.isNull())
        return;
    const auto valueOf = [&root](const char* tag) {
        const QDomElement e = root.firstChildElement(QLatin1String(tag));
        return e.isNull() ? QString() : e.attribute(QStringLiteral("leafValue"));
    };
    const QString data = valueOf("dataGate");
    if (!data.isEmpty()) {
        const QString name = layoutGateNamed(session, model, data);
        if (name.isEmpty())
            HLogger::error(QStringLiteral("The layout's data gate %1 is not a gate of the view's scan").arg(data));
        else
            model.masterCursor.setValue(BaseType<QString>(name));
    }
    const QString reference = valueOf("refGate");
    if (!reference.isEmpty() && reference != QLatin1String("Absolute")) {
        const QString name = layoutGateNamed(session, model, reference);
        if (name.isEmpty())
            HLogger::error(
                QStringLiteral("The layout's reference gate %1 is not a gate of the view's scan").arg(reference));
        else
            model.referenceCursor.setValue(BaseType<QString>(name));
    }
}

// The writer's side of selectLayoutGates: a view that owns a master cursor but shows a gate stores that gate (and
// its reference gate, "Absolute" for none) by short name, or a reopened view reads its own master cursor instead.
void appendLayoutGates(QDomDocument& options, session::View2dData& model)
{
    auto* data = dynamic_cast<session::Gate*>(model.masterCursor.tryItem());
    QDomElement root = options.documentElement();
    if (!data || root.isNull())
        return;
    auto* reference = dynamic_cast<session::Gate*>(model.referenceCursor.itemUnlessDefault());
    const auto append = [&](const char* tag, const QString& value) {
        QDomElement e = options.createElement(QLatin1String(tag));
        e.setAttribute(QStringLiteral("leafValue"), value);
        root.appendChild(e);
    };
    append("refGate", reference ? reference->shortName.get().value() : QStringLiteral("Absolute"));
    append("dataGate", data->shortName.get().value());
}

} // namespace

void HViewFrame::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutItem::loadViewInfo(info, context);
    // A frame builds its view once; one handed over already (setView) stays.
    if (mView)
        return;
    if (mFrameIndex == -1) {
        mFrameIndex = ViewFrameNumbers::claim();
        m_number = mFrameIndex + 1;
        if (mFrameIndex == -1)
            m_number = 1;
    }

    QString fileKey;
    QString scanName;
    QString masterCursorName;
    QString referenceCursorName;
    QString scanShortName;
    int scanType = 0;
    {
        param::Transaction guard;
        fileKey = context.configName.isEmpty() ? info->configName : context.configName;
        param::Param* files = (*param::System::instance())[param::filesName];
        auto* file = dynamic_cast<config::File*>((*files)[fileKey]);
        if (!file)
            throw param::ChildNotFoundException(QStringLiteral("%1 is not a file").arg(fileKey));
        config::ScanList& scans = file->config().scans();
        config::Scan* scan = nullptr;
        if (!context.scanName.isEmpty()) {
            scan = dynamic_cast<config::Scan*>((*static_cast<param::Param*>(&scans))[context.scanName]);
        } else {
            const QList<param::Param*>& list = scans.children();
            const int index = info->scanId == -1 ? 0 : info->scanId;
            if (info->scanId >= -1 && index < list.size())
                scan = dynamic_cast<config::Scan*>(list.at(index));
        }
        // A scan without a name counts as missing.
        if (!scan || scan->objectName().isEmpty()) {
            HLogger::error(QStringLiteral(
                "MAJOR ERROR IN HViewFrame::loadViewInfo: can't find requested scan ID to create the view, ABORT."));
            return;
        }
        scanName = scan->objectName();
        session::Session* session = sessionOf(*file);
        // The list throws for an id it does not hold; a missing cursor only costs the view its link to it.
        const auto cursorNameOf = [session](int layoutId) {
            try {
                return session ? session->cursors.findByLayoutId(layoutId)->objectName() : QString();
            } catch (const param::ChildNotFoundException&) {
                return QString();
            }
        };
        if (!info->noDataCursor) {
            masterCursorName = cursorNameOf(info->dataCursor);
            if (masterCursorName.isEmpty())
                HLogger::error(QStringLiteral("Error in HViewFrame::loadViewInfo, can't find master cursor!!!"));
        }
        if (info->referenceCursor != -1) {
            referenceCursorName = cursorNameOf(info->referenceCursor);
            if (referenceCursorName.isEmpty())
                HLogger::error(QStringLiteral("Error in HViewFrame::loadViewInfo, can't find refCursor!!!"));
        }
        scanShortName = scan->uiNameShort();
        scanType = int(scan->type.get().value());
    }

    mRulerFlags = 0;
    const int mapped = HViewFactory::mapViewTypeToContext(info->subType, context);
    HView* view = HViewFactory::create(mapped, fileKey, scanName, masterCursorName);
    if (!view)
        return;
    const QString titleText = frameTr(HViewFactory::titleSource(mapped, scanType).toLatin1().constData());
    const QString title =
        QString::number(m_number) + QStringLiteral(": ") + scanShortName + QStringLiteral(" | ") + titleText;
    installView(view, info, context, title, referenceCursorName, scanType);
}

void HViewFrame::installView(HView* view, StViewInfo* info, const StLayoutContext& context, const QString& title,
                             const QString& referenceCursorName, int scanType)
{
    dropLookups();
    mView = view;
    // The measurement tags the bar lays over the picture (in the corners a sectorial image leaves empty): the
    // cursors' labels keep clear of them.
    view->cursorManager().setTextsOverPicture([frame = QPointer<HViewFrame>(this), view] {
        QVector<QRect> boxes;
        QWidget* picture = view->widget();
        if (!frame || frame->mView != view || !frame->mInfoBar || !frame->mInfoBar->isVisible() || !picture)
            return boxes;
        const QRect whole = picture->rect();
        for (const HViewTag* tag : frame->mInfoBar->findChildren<HViewTag*>()) {
            if (!tag->isVisible())
                continue;
            const QRect box(picture->mapFromGlobal(tag->mapToGlobal(QPoint(0, 0))), tag->size());
            if (box.intersects(whole))
                boxes.append(box);
        }
        return boxes;
    });
    connect(view, &HView::signalCloseEvent, this, &LayoutItem::signalCloseEvent);

    {
        param::Transaction guard;
        if (session::View2dData* model = findModel()) {
            session::ViewOptions2dData& options = model->options;
            if (!referenceCursorName.isEmpty())
                model->referenceCursor.setValue(BaseType<QString>(referenceCursorName));
            if (!model->title.isLocked() && model->title.get().value() != title) {
                model->title.setModificationStamp(param::Param::nextModificationStamp());
                model->title.setValue(BaseType<QString>(title));
                model->title.markAffected();
            }
            for (param::Param* option : std::initializer_list<param::Param*>{
                     &options.topRuler, &options.bottomRuler, &options.leftRuler, &options.rightRuler,
                     &options.circularRuler, &options.horizontalGrid, &options.verticalGrid, &options.dots})
                mRulerOptionBreaker->addDependency(option);
            mRulerOptionBreaker->connectAffected(this, SLOT(SlotRulerOptionChanged()));
            options.envelopeMode.connectAffected(this, SLOT(SlotEnvelopeOptionChanged()));
            options.referenceAScan.connectAffected(this, SLOT(SlotReferenceOptionChanged()));
            options.viewTag.connectAffected(this, SLOT(SlotViewTagOptionChanged()));
            options.palettePos.connectAffected(this, SLOT(SlotPaletteOptionChanged()));
            for (param::Param* source :
                 std::initializer_list<param::Param*>{&options.depthPathMode, &options.palette, &options.lowThreshold,
                                                      &options.highThreshold, &model->referenceCursor})
                source->connectAffected(this, SLOT(SlotPaletteValueChanged()));
            if (config::Scan* scan = model->scan())
                scan->signalRectification.connectAffected(this, SLOT(SlotPaletteValueChanged()));
            if (auto* prefs = dynamic_cast<config::Prefs*>(param::Prefs::instance()))
                prefs->aScanDisplayRange.connectAffected(this, SLOT(SlotRefAmplitudeChanged()));
            if (config::Config* config = options.config())
                config->part().thickness.connectAffected(this, SLOT(AdjustRulers()));
            if (!info->options.isNull()) {
                // A document that fails half-way must not leave a half-applied tree: the options go back to what
                // they held before it.
                const param::ParamDoc before(&options, param::ParamDoc::normal);
                try {
                    param::ParamDoc(info->options, 0).applyTo(&options);
                } catch (const Exception& e) {
                    HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
                    try {
                        before.applyTo(&options);
                    } catch (const Exception& again) {
                        HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") +
                                      again.message());
                    }
                }
                selectLayoutGates(sessionOfFile(mView->fileKey()), *model, info->options);
            }
        }
    } // the step's own failures above are logged; the lookups of a present model do not throw

    view->setLoading(true);
    view->startView();
    setView(view);
    configureViewOptions();
    {
        param::Transaction guard;
        mRulerOptionBreaker->setValue(BaseType<bool>(true));
    }
    view->setLoading(false);

    createDecorations();
    const int ownType = view->viewType();
    if ((ownType == 0 || ownType == 1) && view->ownsMasterCursor())
        addCalibrationIndicators(scanType);
    if (ownType == 1)
        addMasterCursorTag(scanType);

    mInfoBar->setVisible(mShowTagsBar);
    mViewWidget->setView(view);
    SetShowHideRulersGrid(mRulerFlags);

    restoreCursors(info);

    HViewCursorManager& cursors = view->cursorManager();
    m_cursorId = cursors.currentCursorName();
    connect(&cursors, SIGNAL(cursorListChanged(HViewCursor*)), this, SLOT(slotCursorsChanged(HViewCursor*)));
    connect(&cursors, SIGNAL(currentCursorChanged(QString)), this, SLOT(slotCursorGotFocus(QString)));
    slotCursorsChanged(nullptr);

    if (!context.liveConfig) {
        view->addCartExtractorCursor(-1);
        view->addCrosshair();
    }

    UpdateViewTagsBar();
    mInfoBar->setVisible(mShowTagsBar);

    try {
        param::Transaction guard;
        param::Param* files = (*param::System::instance())[param::filesName];
        if (auto* file = dynamic_cast<config::File*>(files->findChild(view->fileKey())))
            file->config().inspection().encodedAxisReference.connectAffected(this, SLOT(UpdateViewTagsBar()));
        if (param::Param* prefs = param::Prefs::instance()) {
            for (const char* name : {"unitSystem", "language"}) {
                if (param::Param* leaf = prefs->findChild(QString::fromLatin1(name)))
                    leaf->connectAffected(this, SLOT(UpdateViewTagsBar()));
            }
        }
        if (session::View2dData* model = findModel())
            session::PaletteMonitor::connectOptions(model);
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
    }

    const auto encoderAxis = [](const cursor::Axis& axis) {
        return axis.type() == enums::Axis::SCAN_ENCODER || axis.type() == enums::Axis::INDEX_ENCODER;
    };
    if (encoderAxis(view->horizontalAxis()) || encoderAxis(view->verticalAxis()))
        mIndicatorTimer.start();

    mViewWidget->setVisible(true);
    SlotPaletteValueChanged();
    SlotPaletteOptionChanged();
}

void HViewFrame::createDecorations()
{
    mTopRuler = new Ruler(this, 1, mView->horizontalAxis());
    mBottomRuler = new Ruler(this, 0, mView->horizontalAxis());
    mLeftRuler = new Ruler(this, 3, mView->verticalAxis());
    mRightRuler = new Ruler(this, 2, mView->verticalAxis());
    mLayout->addWidget(mTopRuler, 2, 3);
    mLayout->addWidget(mBottomRuler, 4, 3);
    mLayout->addWidget(mLeftRuler, 3, 2);
    mLayout->addWidget(mRightRuler, 3, 4);
    for (Ruler* ruler : {mTopRuler, mBottomRuler})
        ruler->setMaximumHeight(ruler->minimumHeight());
    for (Ruler* ruler : {mLeftRuler, mRightRuler})
        ruler->setMaximumWidth(ruler->minimumWidth());
    for (Ruler* ruler : {mTopRuler, mBottomRuler, mLeftRuler, mRightRuler})
        connect(ruler, &Ruler::bigTicksChanged, this, &HViewFrame::slotRulerTicksChanged);

    mPaletteRuler = new PaletteRuler(this);
    mPaletteRuler->showIndicator(Ruler::ThresholdIndicator);
    mPaletteRuler->setIndicatorColor(Ruler::ThresholdIndicator, Qt::cyan);
    mPaletteRuler->setIndicatorPosition(Ruler::ThresholdIndicator, 0.5);
    mPaletteRuler->setIndicatorSecondPosition(Ruler::ThresholdIndicator, 1.0);
    mPaletteRuler->setIndicatorShape(Ruler::ThresholdIndicator, Ruler::RangeShape);
    mPaletteRuler->setIndicatorMovable(Ruler::ThresholdIndicator, true);
    connect(mPaletteRuler, &Ruler::signalIndicatorMoved, this, &HViewFrame::slotPaletteThresholdChanged);
    mLayout->addWidget(mPaletteRuler, 3, 1);

    mInfoBar = new HViewInfoBar(this);
    mInfoBar->installEventFilter(this);
    mLayout->addWidget(mInfoBar, 0, 0, 1, 6);
    mInfoBar->hide();
}

void HViewFrame::addCalibrationIndicators(int scanType)
{
    try {
        param::Transaction guard;
        param::Param* files = (*param::System::instance())[param::filesName];
        auto* file = dynamic_cast<config::File*>((*files)[mView->fileKey()]);
        if (!file)
            throw param::ChildNotFoundException(QStringLiteral("%1 is not a file").arg(mView->fileKey()));
        auto* scan = dynamic_cast<config::Scan*>(file->config().scans().findChild(mView->scanId()));
        if (!scan)
            throw param::ChildNotFoundException(QStringLiteral("No scan %1").arg(mView->scanId()));
        if (mView->viewType() == 1)
            mInfoBar->addHeaderTag(
                new HViewTag(this, QCoreApplication::translate("Unit", "dB"), &scan->gainInfo, nullptr));
        scan->startPath.connectAffected(this, SLOT(slotScanParamChanged()));
        scan->stopPath.connectAffected(this, SLOT(slotScanParamChanged()));
        const QStringList angles =
            scanType == 0   ? QStringList{QStringLiteral("effectiveStartAngle"), QStringLiteral("effectiveStopAngle")}
            : scanType == 1 ? QStringList{QStringLiteral("angle")}
                            : QStringList();
        for (const QString& name : angles) {
            if (param::Param* leaf = scan->findChild(name))
                leaf->connectAffected(this, SLOT(slotScanParamChanged()));
        }
        // The calibration statuses, in the scan's order: velocity, TCG, DAC, DGS; the wedge-delay and sensitivity
        // statuses of the phased-array kinds by name.
        const QList<config::CalibrationStatus*> statuses = scan->calibrationStatuses();
        const auto status = [&](int i) -> param::Param* {
            return i < statuses.size() ? static_cast<param::Param*>(statuses.at(i)) : nullptr;
        };
        const auto indicator = [&](const char* label, const char* text, param::Param* param) {
            auto* tag = new HViewTag(this, frameTr(label), param, nullptr);
            tag->setToolTip(frameTr(text));
            mInfoBar->addIndicatorTag(tag);
        };
        indicator("Vel", "Velocity Calibration Indicator", status(0));
        if (scanType == 0 || scanType == 1) {
            indicator("WDly", "Wedge Delay Calibration Indicator",
                      scan->findChild(QStringLiteral("wedgeDelayCalStatus")));
            indicator("Sen", "Sensitivity Calibration Indicator",
                      scan->findChild(QStringLiteral("sensitivityCalStatus")));
        }
        if (scanType != 3) {
            const int curve = int(scan->dacOrTcgSelection.get().value());
            if (curve == 1)
                indicator("DAC", "DAC Calibration Indicator", status(2));
            else if (curve == 2)
                indicator("DGS", "DGS Calibration Indicator", status(3));
            else
                indicator("TCG", "TCG Calibration Indicator", status(1));
        }
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
    }
}

void HViewFrame::addMasterCursorTag(int scanType)
{
    if (mView->ownsMasterCursor())
        return;
    try {
        param::Transaction guard;
        session::Cursor* master = mView->masterCursor();
        if (!master || master->points().isEmpty())
            throw param::ChildNotFoundException(QStringLiteral("No master cursor point"));
        session::CursorPos* point = master->points().first();
        param::Param* highlight = &master->isCurrent;
        const auto shown = [](param::Param* param) -> param::Param* {
            auto* leaf = dynamic_cast<param::Leaf*>(param);
            return leaf && leaf->uiLeaf() ? leaf->uiLeaf() : param;
        };
        if (scanType == 1)
            mInfoBar->addHeaderTag(
                new HViewTag(this, frameTr("# FL"), shown((*point)[QStringLiteral("focalLaw")]), highlight));
        else if (scanType == 0)
            mInfoBar->addHeaderTag(new HViewTag(this, QString(), shown(&point->angle), highlight));
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
    }
}

HViewCursor* HViewFrame::viewCursorNamed(const QString& name) const
{
    const HViewCursorManager& cursors = mView->cursorManager();
    return cursors.cursorAt(cursors.indexOfCursor(name));
}

void HViewFrame::restoreCursors(StViewInfo* info)
{
    for (const StCursorInfo* entry : qAsConst(info->cursors)) {
        const QString name = mView->addCursorOfType(entry->type, entry->options.documentElement(), entry->id);
        if (name.isEmpty() || entry->options.isNull())
            continue;
        HViewCursor* shown = entry->type == enums::CursorType::MASTER ? nullptr : viewCursorNamed(name);
        if (shown)
            shown->restoreNumber(storedNumber(entry->options.documentElement()));
        try {
            param::Transaction guard;
            session::Session* session = sessionOfFile(mView->fileKey());
            session::Cursor* cursor = session ? session->cursorByName(name) : nullptr;
            // A gate put back where it was saved is first where its view places it, which it keeps as the place
            // noted when the record has none.
            if (cursor && shown && entry->type == enums::CursorType::GATE &&
                !entry->options.documentElement().firstChildElement(storedPointsTag).isNull())
                shown->updateGeometry();
            if (cursor) {
                restoreStoredLongName(*cursor, entry->options.documentElement());
                restoreStoredPoints(*cursor, entry->options.documentElement());
                restorePlacedAlong(shown, entry->options.documentElement());
            }
        } catch (const Exception& e) {
            HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
        }
    }
    for (const StCursorInfo* entry : qAsConst(info->annotations)) {
        if (entry->type != 6)
            continue;
        // A record of this annotation that no view draws (the session was reopened with it) becomes the box's:
        // left beside it, one layout id would name two findings.
        QList<QDomDocument> documents;
        if (!entry->options.isNull())
            documents.append(entry->options);
        try {
            param::Transaction guard;
            if (session::Session* session = sessionOfFile(mView->fileKey())) {
                QList<session::Cursor*> stale;
                for (param::Param* child : session->annotations.children()) {
                    auto* held = dynamic_cast<session::Cursor*>(child);
                    if (held && held->layoutId.get().value() == entry->id && !held->sliceValueSource())
                        stale.append(held);
                }
                for (session::Cursor* held : qAsConst(stale)) {
                    documents.append(param::ParamDoc(held, param::ParamDoc::normal));
                    session->annotations.removeChild(held);
                }
                guard.validateAndCommitOrCancel();
            }
        } catch (const Exception& e) {
            HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
        }
        const QString name = mView->addSquareBox(entry->id, true);
        if (name.isEmpty() || documents.isEmpty())
            continue;
        if (HViewCursor* shown = viewCursorNamed(name); shown && !entry->options.isNull())
            shown->restoreNumber(storedNumber(entry->options.documentElement()));
        // The layout's copy, then the session's own record, the later state of the finding. As the options: a
        // document that fails half-way leaves the box as it was before it.
        for (const QDomDocument& document : qAsConst(documents)) {
            try {
                param::Transaction guard;
                session::Session* session = sessionOfFile(mView->fileKey());
                auto* box = session ? dynamic_cast<session::Cursor*>(session->annotations.findChild(name)) : nullptr;
                if (!box)
                    break;
                const param::ParamDoc before(box, param::ParamDoc::normal);
                // The record was saved from the view of an earlier opening: the box stays this view's.
                const BaseType<QString> owner = box->ownerView.get();
                try {
                    param::ParamDoc(document, 0).applyTo(box);
                    box->ownerView.setValue(owner);
                } catch (const Exception&) {
                    before.applyTo(box);
                    throw;
                }
            } catch (const Exception& e) {
                HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
            }
        }
        // The options hold no place: the finding goes back where it was drawn, as a cursor does.
        if (entry->options.isNull())
            continue;
        try {
            param::Transaction guard;
            session::Session* session = sessionOfFile(mView->fileKey());
            if (auto* box = session ? dynamic_cast<session::Cursor*>(session->annotations.findChild(name)) : nullptr) {
                restoreStoredLongName(*box, entry->options.documentElement());
                restoreStoredPoints(*box, entry->options.documentElement());
                restorePlacedAlong(viewCursorNamed(name), entry->options.documentElement());
            }
        } catch (const Exception& e) {
            HLogger::warn(QStringLiteral("Exception received in HViewFrame::loadViewInfo : ") + e.message());
        }
    }
}

void HViewFrame::restoreAnnotationOrder(const HLayoutDoc& doc)
{
    // What each annotation record of the document kept, by layout id: ids are new for every document read.
    struct Kept
    {
        int position = -1;
        int number = 0;
    };
    QHash<int, Kept> kept;
    for (const HLayoutDoc::Window& window : doc.windows)
        for (const HLayoutDoc::Sheet& sheet : window)
            for (const StViewInfo* view : sheet.views)
                for (const StCursorInfo* entry : view->annotations)
                    if (entry->type == enums::CursorType::BOX && !entry->options.isNull())
                        kept.insert(entry->id, {storedPosition(entry->options.documentElement()),
                                                storedNumber(entry->options.documentElement())});
    if (kept.isEmpty())
        return;
    const auto numberOf = [](const session::Cursor& cursor) {
        return HViewCursor::numberOfName(cursor.shortName.get().value());
    };
    // The annotations that took a new number, in their new order, with the numbers they took between them.
    QList<QPair<QPointer<QObject>, QString>> renumbered;
    QList<int> numbers;
    int highest = 0;
    try {
        param::Transaction guard;
        param::Param* files = (*param::System::instance())[param::filesName];
        for (param::Param* child : files->children()) {
            auto* file = dynamic_cast<config::File*>(child);
            session::Session* session = file ? sessionOf(*file) : nullptr;
            if (!session)
                continue;
            session::CursorList& list = session->annotations;
            QList<param::Param*>& children = list.children();
            // The places in the list of the annotations the document made: they take them in the kept order, the
            // others stay where they are. Records without a position (an older file) come after, by number, the
            // order in which annotations are made.
            QList<int> places;
            QList<session::Cursor*> made;
            for (int i = 0; i < children.size(); ++i) {
                auto* cursor = dynamic_cast<session::Cursor*>(children.at(i));
                if (cursor)
                    highest = std::max(highest, numberOf(*cursor));
                if (cursor && kept.contains(cursor->layoutId.get().value())) {
                    places.append(i);
                    made.append(cursor);
                }
            }
            const auto key = [&](const session::Cursor* cursor) {
                const int position = kept.value(cursor->layoutId.get().value()).position;
                return qMakePair(position < 0 ? std::numeric_limits<int>::max() : position, numberOf(*cursor));
            };
            std::stable_sort(made.begin(), made.end(),
                             [&](const session::Cursor* a, const session::Cursor* b) { return key(a) < key(b); });
            list.beginModifyChildren();
            for (int k = 0; k < places.size(); ++k)
                children[places.at(k)] = made.at(k);
            list.endModifyChildren();
            QList<int> taken;
            for (session::Cursor* cursor : qAsConst(made)) {
                const int number = numberOf(*cursor);
                if (number != kept.value(cursor->layoutId.get().value()).number) {
                    renumbered.append(qMakePair(QPointer<QObject>(cursor->view()), cursor->objectName()));
                    taken.append(number);
                }
            }
            std::sort(taken.begin(), taken.end());
            numbers += taken;
        }
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::restoreAnnotationOrder : ") + e.message());
        return;
    }
    // A copy of an annotation whose number was taken took the next free one as its view made it: the copies take
    // those numbers in the order of their originals. Through numbers above all others first, so that no two
    // annotations share a name (and their published readings) on the way.
    QList<HViewCursor*> shown;
    for (int i = 0; i < renumbered.size() && i < numbers.size(); ++i) {
        auto* view = dynamic_cast<HView*>(renumbered.at(i).first.data());
        const HViewCursorManager* cursors = view ? &view->cursorManager() : nullptr;
        shown.append(cursors ? cursors->cursorAt(cursors->indexOfCursor(renumbered.at(i).second)) : nullptr);
    }
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i))
            shown.at(i)->renumber(highest + 1 + i);
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i))
            shown.at(i)->renumber(numbers.at(i));
}

void HViewFrame::configureViewOptions()
{
    param::Transaction guard;
    session::View2dData* model = findModel();
    if (!model) {
        HLogger::error(QStringLiteral("View pointer is NULL."));
        return;
    }
    session::ViewOptions2dData& o = model->options;
    o.scrollingMode.setEnabled(false);
    o.encodedScrollingMode.setEnabled(false);
    o.iftCulling.setEnabled(false);
    o.frameStart.setEnabled(false);
    o.zoom.setEnabled(false);
    o.depthPath.setEnabled(false);
    if (mView) {
        const int t = mView->viewType();
        config::Scan* scan = model->scan();
        const int s = scan ? int(scan->type.get().value()) : 0;
        if (typeIn(t, {6, 19, 20, 21, 22, 23}))
            o.scrollingMode.setEnabled(true);
        if (typeIn(t, {26, 27}))
            o.encodedScrollingMode.setEnabled(true);
        if (typeIn(t, {4, 7, 8, 14, 16, 31})) {
            o.frameStart.setEnabled(true);
            o.zoom.setEnabled(true);
        }
        if (t == 1) {
            o.palettePos.setEnabled(false);
            o.palette.setEnabled(false);
            o.dacShow.setEnabled(true);
            o.dgsShow.setEnabled(true);
            o.tcgShow.setEnabled(true);
            o.iftCulling.setEnabled(true);
            o.partOverlay.setEnabled(true);
            o.nbSkips.setEnabled(true);
            o.circularRuler.setValue(BaseType<bool>(false));
            o.circularRuler.setEnabled(false);
            o.aspectRatioModeToggle.setEnabled(false);
        } else {
            o.palettePos.setEnabled(true);
            o.palette.setEnabled(true);
            o.dacShow.setEnabled(false);
            o.dgsShow.setEnabled(false);
            o.tcgShow.setEnabled(false);
            o.iftCulling.setEnabled(false);
            o.iftCulling.setValue(BaseType<bool>(true));
            if (t == 0) {
                o.circularRuler.setEnabled(true);
                o.partOverlay.setEnabled(true);
                o.nbSkips.setEnabled(true);
                o.aspectRatioModeToggle.setEnabled(s == 1);
            } else {
                o.circularRuler.setValue(BaseType<bool>(false));
                o.circularRuler.setEnabled(false);
                o.aspectRatioModeToggle.setEnabled(false);
                o.partOverlay.setValue(BaseType<bool>(false));
                o.partOverlay.setEnabled(false);
                o.nbSkips.setEnabled(false);
                if (typeIn(t, {23, 27, 31})) {
                    storeUnlessLocked(o.palette, BaseType<QString>(QStringLiteral("TOFD")));
                    o.palette.setEnabled(false);
                }
            }
        }
        if (t == 1 || typeIn(t, {43, 44, 45, 46})) {
            o.envelopeMode.setEnabled(true);
            o.referenceAScan.setEnabled(true);
            if (typeIn(t, {43, 44, 45, 46}))
                o.envelopeMode.setValue(BaseType<bool>(true));
        } else {
            if (!typeIn(t, {0, 4, 5, 6})) {
                o.viewTag.setValue(BaseType<bool>(false));
                o.viewTag.setEnabled(false);
            }
            o.envelopeMode.setValue(BaseType<bool>(false));
            o.envelopeMode.setEnabled(false);
            o.referenceAScan.setValue(BaseType<QString>(QStringLiteral("None")));
            o.referenceAScan.setEnabled(false);
        }
        o.depthPathMode.setEnabled(typeIn(t, {7, 14, 16, 19, 20, 21, 25, 28, 29, 36, 37, 40}));
        if (typeIn(t, {1, 4, 5, 6, 8, 22, 26})) {
            const bool pitchCatch = scan && scan->pitchCatch.value().toBool();
            const int travel = scan ? int(scan->travelMode.get().value()) : 0;
            o.depthPath.setEnabled(!pitchCatch && (travel == 0 || travel == 1));
        }
        if (typeIn(t, {4, 5, 6})) {
            o.showBScan.setEnabled(true);
            o.curLineColor.setEnabled(true);
            o.depthPathMode.setEnabled(true);
            o.depthPath.setEnabled(false);
            storeUnlessLocked(o.depthPath,
                              session::ViewOptions2dData::DepthPathValue(enums::viewoptions::DepthPath::E(1)));
            if (s == 1) {
                o.minLineColor.setEnabled(true);
                o.maxLineColor.setEnabled(true);
                o.avgLineColor.setEnabled(true);
            } else {
                o.curLineColor.setValue(BaseType<QString>(QStringLiteral("White")));
                for (auto* line : std::initializer_list<session::ViewOptions2dData::ThicknessBScanLine*>{
                         &o.minLineColor, &o.maxLineColor, &o.avgLineColor}) {
                    line->setValue(BaseType<QString>(QStringLiteral("None")));
                    line->setEnabled(false);
                }
            }
        } else {
            for (auto* line : std::initializer_list<session::ViewOptions2dData::ThicknessBScanLine*>{
                     &o.curLineColor, &o.minLineColor, &o.maxLineColor, &o.avgLineColor})
                line->setEnabled(false);
            o.showBScan.setEnabled(false);
        }
    }
    const bool bits[] = {o.topRuler.get().value(),   o.bottomRuler.get().value(),  o.leftRuler.get().value(),
                         o.rightRuler.get().value(), o.verticalGrid.get().value(), o.horizontalGrid.get().value(),
                         o.dots.get().value(),       o.circularRuler.get().value()};
    mRulerFlags = 0;
    for (int i = 0; i < 8; ++i) {
        if (bits[i])
            mRulerFlags |= 1 << i;
    }
    mRulerOptionBreaker->setValue(BaseType<bool>(true));
}

void HViewFrame::saveViewInfo(StViewInfo* info)
{
    LayoutItem::saveViewInfo(info);
    if (!mView)
        return;
    try {
        param::Transaction guard;
        param::Param* files = (*param::System::instance())[param::filesName];
        auto* file = dynamic_cast<config::File*>((*files)[mView->fileKey()]);
        if (!file)
            throw param::ChildNotFoundException(QStringLiteral("%1 is not a file").arg(mView->fileKey()));
        session::View2dData* model = findModel();
        if (!model)
            throw param::ChildNotFoundException(QStringLiteral("No view %1").arg(m_viewId));
        auto* scan =
            dynamic_cast<config::Scan*>((*static_cast<param::Param*>(&file->config().scans()))[mView->scanId()]);
        if (scan)
            info->scanId = scan->index.value().toInt();
        info->configName = mView->fileKey();
        info->className = m_className;
        info->subType = m_subType;
        info->noDataCursor = mView->ownsMasterCursor();
        info->dataCursor = -1;
        if (!info->noDataCursor) {
            if (session::Cursor* master = model->masterCursor.tryItem())
                info->dataCursor = master->layoutId.get().value();
        }
        session::Cursor* reference = model->referenceCursor.itemUnlessDefault();
        info->referenceCursor = reference ? reference->layoutId.get().value() : -1;
        QDomDocument options(QStringLiteral("options"));
        options.appendChild(
            options.importNode(param::ParamDoc(&model->options, param::ParamDoc::normal).documentElement(), true));
        if (info->noDataCursor)
            appendLayoutGates(options, *model);
        info->options = options;
        qDeleteAll(info->cursors);
        info->cursors.clear();
        qDeleteAll(info->annotations);
        info->annotations.clear();
        session::Session* session = sessionOf(*file);
        if (!session)
            return;
        // Boxes keep their places through their own settings, annotations their place in their list too.
        const auto entriesOf = [this](session::CursorList& list, QList<StCursorInfo*>& into, bool withPoints,
                                      bool annotations) {
            for (session::Cursor* cursor : list.cursorsOfView(mView->viewName())) {
                auto* entry = new StCursorInfo;
                entry->type = int(cursor->cursorType.get().value());
                entry->id = cursor->layoutId.get().value();
                entry->options = param::ParamDoc(cursor, param::ParamDoc::normal);
                appendStoredName(entry->options, *cursor, annotations);
                if (withPoints) {
                    appendStoredPoints(entry->options, *cursor);
                    appendPlacedAlong(entry->options, viewCursorNamed(cursor->objectName()));
                }
                if (annotations)
                    appendStoredOrder(entry->options, list.children().indexOf(cursor));
                into.append(entry);
            }
        };
        entriesOf(session->cursors, info->cursors, true, false);
        entriesOf(session->annotations, info->annotations, true, true);
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::saveViewInfo : ") + e.message());
    }
}
