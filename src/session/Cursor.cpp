/*
 * Implements the cursor as a group of parameter leaves around a list of points, with derived
 * leaves that follow the session. A cursor finds its scan through the view named by ownerView, and
 * Velocity and TravelMode copy their values from that scan. IsExtractor looks through the
 * session's views for one that uses the cursor as its master. Derived leaves register constant
 * inputs when they are set up and add the ones they discover during recalculate, so a later change
 * makes them stale again. Construction order matters: points are added in the constructor body,
 * and watchPoints runs after that.
 */
#include "session/Cursor.h"

#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/list/PolymorphicParamGroupImpl.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "session/LayoutId.h"
#include "session/Session.h"
#include "session/TofdLaw.h"
#include "session/view/View2dData.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::param {

// Maps a stored class number to the class name of the family; an unknown number gives an empty
// string. The specialisation must stand before the explicit instantiation below, which would
// otherwise use the general template.
template <>
QString PolymorphicParamGroup<session::CursorClassValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return QStringLiteral("session::Cursor");
    case 1:
        return QStringLiteral("session::Gate");
    case 2:
        return QStringLiteral("session::Box");
    default:
        return QString();
    }
}

template class PolymorphicParamGroup<session::CursorClassValue>;

} // namespace zor::param

namespace zor::session {

// Writes the destructor and the two text methods of one nested leaf class. The texts are
// translated at each call, so they follow the installed translators. Uses need no semicolon, as
// the expansion consists of complete function definitions.
#define ZOR_CURSOR_LEAF_TEXTS(Owner, Name, context, shortName, help)                                                   \
    Owner::Name::~Name() = default;                                                                                    \
    QString Owner::Name::uiNameShort() const                                                                           \
    {                                                                                                                  \
        return QCoreApplication::translate(context, shortName);                                                        \
    }                                                                                                                  \
    QString Owner::Name::helpString() const                                                                            \
    {                                                                                                                  \
        return QCoreApplication::translate(context, help);                                                             \
    }

ZOR_CURSOR_LEAF_TEXTS(Cursor, CursorType, "Parameter::CursorType", "Cursor Type", "The kind of the cursor.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, LayoutId, "Parameter::LayoutId", "Cursor Layout ID",
                      "The identity of the cursor in the layout of this run.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, ShortName, "Parameter::ShortName", "Short Name", "The short name of the cursor.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, LongName, "Parameter::LongName", "Long Name", "The long name of the cursor.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, Color, "Parameter::Color", "Color", "The colour of the cursor.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, Locked, "Parameter::Locked", "Locked", "The cursor cannot be moved.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, FollowPeak, "Parameter::FollowPeak", "Follow Peak", "The cursor follows its peak.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, AdaptFollowPeak, "Parameter::AdaptFollowPeak", "Adapt Follow Peak",
                      "The cursor adapts its peak following.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, LockOnEncoder, "Parameter::LockOnEncoder", "Lock On Encoder",
                      "The cursor moves with the encoder position.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, IsCurrent, "Parameter::IsCurrent", "Current", "The cursor has the focus.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, IsBlinking, "Parameter::IsBlinking", "Blinking", "The cursor blinks.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, CursorWidth, "Parameter::CursorWidth", "Gate Width", "The width of the gate.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, IsDualPolarity, "Parameter::IsDualPolarity", "Dual Polarity",
                      "The gate takes echoes of both polarities.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, PeakFound, "Parameter::PeakFound", "Peak Found", "A peak was found.")
ZOR_CURSOR_LEAF_TEXTS(Cursor, RawPeakFound, "Parameter::RawPeakFound", "Raw Peak Found", "A raw peak was found.")

Cursor::WasPositioned::~WasPositioned() = default;

QString Cursor::WasPositioned::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::WasPositioned", "Was Positioned");
}

// Stores the flag without going through setValue, so the steps tied to a change are done by hand:
// a new modification stamp, then marking the dependents. A locked leaf or an equal value leaves
// everything as it was, stamp included.
void Cursor::WasPositioned::storeDirectly(bool positioned)
{
    param::Transaction guard;
    if (isLocked() || storedValue().value() == positioned)
        return;
    storedValue() = TType(positioned);
    setModificationStamp(nextModificationStamp());
    markAffected();
}

Cursor::LockInScanArea::~LockInScanArea() = default;

QString Cursor::LockInScanArea::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LockInScanArea", "Lock In Scan Area");
}

// After the flag has changed, each point is computed again from its own present place, so that the
// points are worked out under the new setting. If the base reports no change, the points are not
// touched and false is returned.
bool Cursor::LockInScanArea::setValue(const TType& value)
{
    param::Transaction guard;
    if (!BoolRT::setValue(value))
        return false;
    auto* cursor = dynamic_cast<Cursor*>(parentParam());
    if (cursor) {
        // A TOFD point is placed by its time: its depth stands for every time before the lateral wave.
        const config::Scan* scan = cursor->points().isEmpty() ? nullptr : cursor->points().first()->scan();
        // Decided once from the first point's scan and applied to all points of the cursor. A
        // cursor without points has a null scan here, and the loop then does nothing.
        const bool byTime = scan && TofdLaw::of(*scan).has_value();
        for (CursorPos* position : cursor->points()) {
            if (byTime)
                position->calculateFromPath(position->focalLaw(), position->metalPath());
            else
                position->calculateFromPhysPos(position->scanCoordinate(0), position->scanCoordinate(1),
                                               position->scanCoordinate(2));
        }
    }
    return true;
}

namespace {

// Climbs two levels, from the cursor to its list and from there to the session. Returns null when
// the cursor has no parent or the list does not sit in a Session, so callers must check.
param::ParamList* viewsOfCursorList(const Cursor* cursor)
{
    const param::Param* list = const_cast<Cursor*>(cursor)->parentParam();
    auto* session = list ? dynamic_cast<Session*>(const_cast<param::Param*>(list)->parentParam()) : nullptr;
    return session ? &session->views : nullptr;
}

} // namespace

// The list of views is looked up while the cursor is still being built. This works because the
// cursor's base class, which is given the parent, is constructed before its members.
Cursor::OwnerView::OwnerView(Cursor* cursor, const QString& name)
    : ItemSelection(cursor, name, viewsOfCursorList(cursor), true, true)
{}

Cursor::OwnerView::~OwnerView() = default;

QString Cursor::OwnerView::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::OwnerView", "Owner View");
}

// The type alone is a fixed input. The views and their master cursors can change, so recalculate
// adds those.
Cursor::IsExtractor::IsExtractor(Cursor* cursor, const QString& name)
    : LeafOutput(cursor, name)
{
    param::Transaction guard;
    addInput(&cursor->cursorType);
}

Cursor::IsExtractor::~IsExtractor() = default;

QString Cursor::IsExtractor::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::IsExtractor", "Extractor");
}

bool Cursor::IsExtractor::recalculate() const
{
    auto* self = const_cast<IsExtractor*>(this);
    auto* cursor = dynamic_cast<Cursor*>(self->parentParam());
    // The value -1 stands for a leaf without a cursor above it; the result is then false.
    const int type = cursor ? int(cursor->cursorType.get().value()) : -1;
    // The cartesian extractor exists to be extracted from; a frame extractor only once a view takes its frame.
    if (type == enums::CursorType::CARTESIAN_EXTRACTOR) {
        // Returns before the views are looked at, so no dependency on them is added for this type.
        // cursorType is an input, so another type brings the calculation back here.
        storedValue() = TType(true);
        return true;
    }
    bool extracted = false;
    param::ParamList* views = cursor ? viewsOfCursorList(cursor) : nullptr;
    if (views) {
        // Any other view that takes this cursor as its master cursor is extracted from it; a view's own master
        // cursor is not. New views, their master-cursor choices and the owner make the value stale.
        self->ensureDependency(views);
        self->ensureDependency(&cursor->ownerView);
        const QString name = cursor->objectName();
        const QString owner = cursor->ownerView.get().value();
        for (param::Param* child : views->children()) {
            auto* model = dynamic_cast<View2dData*>(child);
            if (!model)
                continue;
            self->ensureDependency(&model->masterCursor);
            // Example: cursor C3 is owned by view V1. V1 having C3 as master cursor leaves the
            // result false; V2 having it makes it true. The loop goes on after a match because the
            // remaining views still need their dependency, or a later change of their choice would
            // go unnoticed.
            if (!extracted && model->objectName() != owner && model->masterCursor.get().value() == name)
                extracted = true;
        }
    }
    storedValue() = TType(extracted);
    return true;
}

namespace {

// The scan of the cursor above a leaf; null without one.
config::Scan* scanAbove(const param::Param* leaf)
{
    // Cursor::scan throws when there is no scan. Turning that into null lets the recalculate
    // methods report failure with false and not with an exception.
    const auto* cursor = dynamic_cast<const Cursor*>(const_cast<param::Param*>(leaf)->parentParam());
    try {
        return cursor ? cursor->scan() : nullptr;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

} // namespace

// The owner view is the fixed input, since it decides which scan is asked. The scan's own leaf is
// added in recalculate, once a scan is found.
Cursor::Velocity::Velocity(Cursor* cursor, const QString& name)
    : LeafOutput(cursor, name, true)
{
    param::Transaction guard;
    addInput(&cursor->ownerView);
}

Cursor::Velocity::~Velocity() = default;

QString Cursor::Velocity::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Velocity", "Velocity");
}

bool Cursor::Velocity::recalculate() const
{
    config::Scan* scan = scanAbove(this);
    if (!scan)
        return false;
    // Without this dependency the copy would keep the old velocity when the scan's value changes.
    // The const_cast is needed because recalculate is const while adding a dependency changes the
    // leaf.
    const_cast<Velocity*>(this)->ensureDependency(&scan->velocity);
    storedValue() = TType(scan->velocity.get().value());
    return true;
}

Cursor::TravelMode::TravelMode(Cursor* cursor, const QString& name)
    : LeafOutput(cursor, name, false)
{
    param::Transaction guard;
    addInput(&cursor->ownerView);
}

Cursor::TravelMode::~TravelMode() = default;

QString Cursor::TravelMode::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::TravelMode", "Travel Mode");
}

// Unlike Velocity, this stores a value even when it returns false, so a reader of the stored value
// finds a defined mode and not that of an earlier scan.
bool Cursor::TravelMode::recalculate() const
{
    // Without a scan the paths read as half paths, the scan's own default.
    storedValue() = TType(enums::TravelMode::HALF_PATH);
    config::Scan* scan = scanAbove(this);
    if (!scan)
        return false;
    const_cast<TravelMode*>(this)->ensureDependency(&scan->travelMode);
    storedValue() = TType(scan->travelMode.get().value());
    return true;
}

Cursor::Abs3dLength::Abs3dLength(Cursor* cursor, const QString& name)
    : LeafOutput(cursor, name, true)
{}

Cursor::Abs3dLength::~Abs3dLength() = default;

QString Cursor::Abs3dLength::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Abs3dLength", "3D Length");
}

QString Cursor::Abs3dLength::helpString() const
{
    return QCoreApplication::translate("Parameter::Abs3dLength", "The distance between the 2 points.");
}

// Kept apart from the constructor because the leaf is built before the cursor has points; calling
// it earlier would register nothing. The first two points count, and a cursor with a single point
// registers just that one.
void Cursor::Abs3dLength::watchPoints()
{
    param::Transaction guard;
    auto* cursor = dynamic_cast<Cursor*>(parentParam());
    if (!cursor)
        return;
    const QList<CursorPos*> points = cursor->points();
    for (int i = 0; i < std::min(2, int(points.size())); ++i) {
        for (int axis = 0; axis < 3; ++axis)
            addInput(&points.at(i)->worldPos.coordinate(axis));
    }
}

// Fewer than two points is a valid case with length 0.0, not a failure. Otherwise it is the
// straight distance between the first two points in world coordinates: differences of 3, 4 and 12
// give the root of 169, which is 13.
bool Cursor::Abs3dLength::recalculate() const
{
    const auto* cursor = dynamic_cast<const Cursor*>(const_cast<Abs3dLength*>(this)->parentParam());
    if (!cursor || cursor->point.children().size() < 2) {
        storedValue() = TType(0.0);
        return true;
    }
    const CursorPos* first = cursor->point.children().at(0);
    const CursorPos* second = cursor->point.children().at(1);
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double delta = second->computedCoordinate(0, axis) - first->computedCoordinate(0, axis);
        sum += delta * delta;
    }
    storedValue() = TType(std::sqrt(sum));
    return true;
}

// The plain cursor: one point, not locked in the scan area.
Cursor::Cursor(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
               const cursor::MoveProperties& moveProperties, const QString& ownerView)
    : Cursor(parent, name, layoutId, type, moveProperties, ownerView, 1, false)
{}

// A layoutId of -1 asks for the next free number, while another value is kept as given. Velocity,
// TravelMode and IsExtractor take ownerView or cursorType as input in their constructors, so those
// two members must be built before them.
Cursor::Cursor(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
               const cursor::MoveProperties& moveProperties, const QString& ownerView, int pointCount,
               bool lockedInScanArea)
    : PolymorphicParamGroup(parent, name)
    , cursorType(this, QStringLiteral("cursorType"), param::EnumValueOf<enums::CursorType>(type))
    , layoutId(this, QStringLiteral("layoutId"), BaseType<int>(layoutId == -1 ? nextLayoutId() : layoutId))
    , ownerView(this, QStringLiteral("ownerView"))
    , shortName(this, QStringLiteral("shortName"))
    , longName(this, QStringLiteral("longName"))
    , color(this, QStringLiteral("color"), param::EnumValueOf<enums::Color>(enums::Color::ORANGE))
    , locked(this, QStringLiteral("locked"))
    , wasPositioned(this, QStringLiteral("wasPositioned"), BaseType<bool>(false))
    , followPeak(this, QStringLiteral("followPeak"))
    , adaptFollowPeak(this, QStringLiteral("adaptFollowPeak"))
    , lockInScanArea(this, QStringLiteral("lockInScanArea"), BaseType<bool>(lockedInScanArea))
    , lockOnEncoder(this, QStringLiteral("lockOnEncoder"))
    , isCurrent(this, QStringLiteral("isCurrent"))
    , isBlinking(this, QStringLiteral("isBlinking"))
    , cursorWidth(this, QStringLiteral("cursorWidth"), datatype::Length(0.0), true)
    , isAbsoluteTriggered(this, QStringLiteral("isAbsoluteTriggered"), BaseType<bool>(true))
    , velocity(this, QStringLiteral("velocity"))
    , travelMode(this, QStringLiteral("travelMode"))
    , isExtractor(this, QStringLiteral("isExtractor"))
    , point(this, QStringLiteral("point"))
    , pointQty(this, QStringLiteral("pointQty"), &point)
    , peakFound(this, QStringLiteral("peakFound"))
    , peak(this, QStringLiteral("peak"))
    , rawPeakFound(this, QStringLiteral("rawPeakFound"))
    , rawPeak(this, QStringLiteral("rawPeak"))
    , abs3dLength(this, QStringLiteral("abs3dLength"))
    , m_moveProperties(moveProperties)
{
    param::Transaction guard;
    // The list keeps no minimum of its own: pointQty adds and deletes points.
    for (int i = 0; i < pointCount; ++i)
        point.addNewItem();
    // The parameter hides the member of the same name, hence `this->`. The view is set here by
    // name, after the members that take ownerView as an input exist.
    this->ownerView.setValue(ownerView);
    abs3dLength.watchPoints();
}

// Does nothing for a plain cursor.
void Cursor::pointPathChanged(const CursorPos& /*point*/) {}

Cursor::~Cursor()
{
    param::Transaction guard;
}

int Cursor::classType() const
{
    return enums::Cursors::Type::CURSOR;
}

// Never returns null: an owner view that cannot be found, is not a View or has no scan ends in the
// same MissingChild exception. Code that can do without a scan must catch it, as scanAbove does.
config::Scan* Cursor::scan() const
{
    param::Transaction guard;
    config::Scan* found = nullptr;
    try {
        const auto* view = dynamic_cast<const View*>(ownerView.item());
        found = view ? view->scan() : nullptr;
    } catch (const param::ChildNotFoundException&) {
        found = nullptr;
    }
    if (!found)
        throw zor::Exception(QStringLiteral("Scan used by this Position was not found"), zor::Exception::MissingChild);
    return found;
}

// Returns 0xRRGGBB with the alpha bits at zero. Codes 0 to 11 come from the table, so 3 gives
// 0xFF8400. The palette colours are masked to the same form, for example 0xFF202020 to 0x202020. A
// code that matches nothing gives black.
QRgb Cursor::rgbOf(int colour)
{
    static const QRgb table[] = {0x000000, 0x966208, 0xFF3333, 0xFF8400, 0xFFF000, 0x00FF00,
                                 0x0007D0, 0x0080FF, 0x723CFF, 0x93919A, 0xFFFFFF, 0xFF28FF};
    if (colour >= 0 && colour < int(sizeof(table) / sizeof(table[0])))
        return table[colour];
    if (colour == enums::Color::FOREGROUND)
        return param::Prefs::uiPaletteForeground() & 0xFFFFFFu;
    if (colour == enums::Color::BACKGROUND)
        return param::Prefs::uiPaletteBackground() & 0xFFFFFFu;
    return 0x000000;
}

// The returned list is a snapshot of pointers. The points still belong to the cursor, so do not
// delete them or keep the list across a change in the number of points.
QList<CursorPos*> Cursor::points() const
{
    param::Transaction guard;
    QList<CursorPos*> found;
    const auto items = point.children();
    for (int i = 0; i < items.size(); ++i)
        found.append(items.at(i));
    return found;
}

int Cursor::layoutIdValue() const
{
    param::Transaction guard;
    return layoutId.get().value();
}

// Null when no view is set or when the view does not implement SliceValueSource, so the caller
// must check before asking for a value.
const cursor::SliceValueSource* Cursor::sliceValueSource() const
{
    return dynamic_cast<const cursor::SliceValueSource*>(m_view.data());
}

} // namespace zor::session
