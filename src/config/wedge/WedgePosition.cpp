/*
 * Places a probe's wedge on a plate or a pipe wall and delivers the result as a chain of
 * transforms. Index offset, scan offset and z rotation are entered; the translation and the x and
 * y rotations are computed from them and from the part, weld and wedge, then gathered into a
 * translate matrix that is the parent of the rotate matrix. When the probe follows a master, the
 * spacing leaf writes the offsets and the z rotation instead. The calculations take a fresh
 * snapshot from geometry(), and the rewire methods adjust which leaves trigger them when the part,
 * weld or wedge changes.
 */
#include "config/wedge/WedgePosition.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zor::config {

namespace {

constexpr double positionPi = 3.141592653589793;
// Serves both for angles in degrees, in isOneOf, and for the wedge length against the contact
// diameter, in RotationY.
constexpr double tolerance = 1e-9;
using P = param::Param;
constexpr int positionShortMenu = P::WP_SHORTMENU_VISIBLE;
constexpr int positionLive = P::WP_LIVE_UPDATED;
using Position = datatype::Position;
using Angle = datatype::Angle;

constexpr const char* offsetPage = "help/en/geometry_probe_scan_index_offset.html";
constexpr const char* rotationPage = "help/en/geometry_probe_rotation.html";

// The %1 in these names is filled by numbered(), so a text that holds it must be shown through
// that method. This entry supplies only the name of the leaf; its help comes from masterHelpTexts.
constexpr ParamTexts masterNameTexts{"Parameter::MasterProbeName", "W%1 Follows", nullptr, nullptr, nullptr, -1};
constexpr ParamTexts masterHelpTexts{
    "WedgePosition::MasterProbeName", nullptr,          nullptr, "The probe to follow.",
    "help/en/geometry_follows.html",  positionShortMenu};
constexpr ParamTexts slavePositionModeTexts{"Parameter::SlavePositionMode",           "Positioning", "Positioning Mode",
                                            "Placement of the probe being followed.", nullptr,       positionShortMenu};
constexpr ParamTexts spacingTexts{
    "Parameter::ProbeCenterSpacing", "W%1 Spacing/PCS",
    "W%1 Probe Center Spacing",      "Distance between interface center of each associated probe.",
    "help/en/geometry_pcs.html",     positionShortMenu | positionLive};
constexpr ParamTexts indexOffsetTexts{"Parameter::IndexOffset",
                                      "W%1 Index Off.",
                                      "Wedge %1 Index Offset",
                                      "Translate the probe in the x axis according to the origin (Center Line).",
                                      offsetPage,
                                      positionShortMenu | positionLive};
constexpr ParamTexts scanOffsetTexts{"Parameter::ScanOffset",
                                     "W%1 Scan Off.",
                                     "Wedge %1 Scan Offset",
                                     "Translate the probe in the y axis according to the origin.",
                                     offsetPage,
                                     positionShortMenu | positionLive};
constexpr ParamTexts translateXTexts{"Parameter::TranslateX",
                                     "Translate X",
                                     nullptr,
                                     "Translate the probe in the x axis according to the origin (Center Line).",
                                     offsetPage,
                                     positionShortMenu | positionLive};
constexpr ParamTexts translateYTexts{"Parameter::TranslateY",
                                     "Translate Y",
                                     nullptr,
                                     "Translate the probe in the y axis according to the origin.",
                                     offsetPage,
                                     positionShortMenu | positionLive};
constexpr ParamTexts translateZTexts{"Parameter::TranslateZ",
                                     "Translate Z",
                                     nullptr,
                                     "Translate the probe in the z axis according to the origin.",
                                     offsetPage,
                                     positionLive};
constexpr ParamTexts rotationXTexts{
    "Parameter::RotationX", "X Rotation", nullptr, "Rotate the probe around the x axis relative to the origin.",
    rotationPage,           positionLive};
constexpr ParamTexts rotationZTexts{
    "Parameter::RotationZ", "W%1 Rotation",
    "Wedge %1 Rotation",    "Rotate the probe around the z axis relative to the origin.",
    rotationPage,           positionShortMenu | positionLive};
constexpr ParamTexts rotationYTexts{
    "Parameter::RotationY", "Y Rotation", nullptr, "Rotate the probe around the y axis relative to the origin.",
    rotationPage,           positionLive};

// Opens a transaction just for the read and returns a plain number, so the result can still be
// used after the guard has closed. Callers that read several leaves which must agree hold a guard
// of their own.
template <class Leaf>
double positionValueOf(const Leaf& leaf)
{
    param::Transaction guard;
    return leaf.get().value();
}

// The comparison is fuzzy because angles reach this point through arithmetic and a float-like
// equality test could miss a right angle.
bool isOneOf(double value, std::initializer_list<double> members)
{
    return std::any_of(members.begin(), members.end(),
                       [value](double m) { return math::fuzzyCompare(value, m, tolerance); });
}

// Lists both spellings of the two crosswise turns: 90 and -270 are the same direction, as are -90
// and 270. The long forms matter because a facing follower of a master at 90 is given fmod(90 +
// 180, 360) = 270.
bool isAcross(double value)
{
    return isOneOf(value, {90, -270, -90, 270});
}

// Unlike isAcross this holds no second spelling of 0, so 360 does not count as along.
bool isAlong(double value)
{
    return isOneOf(value, {0, 180, -180});
}

// Watches (or stops watching) the input; adding one already there changes nothing.
void follow(param::Param& dependent, param::Param* input, bool on)
{
    // A null input is accepted and ignored, so callers can pass g.direction without a test when
    // the part has no weld.
    if (!input)
        return;
    if (on)
        dependent.ensureDependency(input);
    else
        dependent.removeDependency(input);
}

// A number written with a point, whatever the user's locale; any other text, and a value that is not finite, is 0.
double neutralNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

// The names that carry the probe's number.
#define ZOR_NUMBERED_NAMES_DEFINE(Class, texts)                                                                        \
    QString Class::uiNameShort() const                                                                                 \
    {                                                                                                                  \
        return position()->numbered((texts).context, (texts).shortName);                                               \
    }                                                                                                                  \
    QString Class::uiNameLong() const                                                                                  \
    {                                                                                                                  \
        return (texts).longName ? position()->numbered((texts).context, (texts).longName) : uiNameShort();             \
    }

// ---------------------------------------------------------------------------------------------------------------
// Following

WedgePosition::MasterProbeName::MasterProbeName(WedgePosition* position, const QString& name)
    : ItemSelection(position, name, dynamic_cast<ProbeList*>(position->probe()->parentParam()), 6, true)
    , m_position(position)
{}

WedgePosition::MasterProbeName::~MasterProbeName() = default;

QString WedgePosition::MasterProbeName::uiNameShort() const
{
    return m_position->numbered(masterNameTexts.context, masterNameTexts.shortName);
}

QString WedgePosition::MasterProbeName::uiNameLong() const
{
    return uiNameShort();
}

ZOR_PARAM_HELP_DEFINE(WedgePosition::MasterProbeName, ItemSelection, masterHelpTexts)

bool WedgePosition::MasterProbeName::isShown() const
{
    // With a single probe in the list there is nobody to follow, so the choice is hidden.
    const param::ParamList* list = targetList();
    return ItemSelection::isShown() && list && list->children().size() > 1;
}

int WedgePosition::MasterProbeName::validate(QString& /*reason*/) const
{
    // The one value refused here is the probe's own name. The wider pairing rules are in
    // acceptsItem.
    param::Transaction guard;
    return QString(get()) == m_position->probe()->objectName() ? 0 : 2;
}

param::Leaf::ChoiceList WedgePosition::MasterProbeName::enumValues(bool onlyAllowed) const
{
    // The extra choice is put in front of the probes that the base class lists, since it does not
    // stand for an item of the list.
    ChoiceList choices = ItemSelection::enumValues(onlyAllowed);
    choices.prepend(Choice(QCoreApplication::translate("Parameter::MasterProbeName", "None"), QVariant(QString())));
    return choices;
}

Probe* WedgePosition::MasterProbeName::master() const
{
    // A name that matches no probe makes item() throw. That is turned into null, so the rest of
    // the code treats an unknown master like no master at all.
    try {
        return dynamic_cast<Probe*>(item());
    } catch (const param::ChildNotFoundException&) {
        return nullptr;
    }
}

namespace {

// The probe that one follows; null for none, or for a probe still being built.
Probe* masterOf(const Probe* probe)
{
    return probe && probe->wedgePos ? probe->wedgePos->master() : nullptr;
}

} // namespace

bool WedgePosition::MasterProbeName::acceptsItem(Probe* candidate) const
{
    // Probes are compared by object name, and the tests together allow only separate pairs. If A
    // follows B, then B may follow nobody, a third probe may choose neither A nor B, and A may
    // still choose B again.
    param::Transaction guard;
    const Probe* own = m_position->probe();
    const param::ParamList* list = targetList();
    if (!candidate || !list)
        return false;
    // A probe that has a follower follows nobody.
    for (const param::Param* item : list->children()) {
        const Probe* master = masterOf(dynamic_cast<const Probe*>(item));
        if (master && master->objectName() == own->objectName())
            return false;
    }
    // This test comes before followerOf, which looks for followers of the candidate and would not
    // notice that the candidate is the probe itself.
    if (candidate->objectName() == own->objectName())
        return false;
    // A master has one follower at most, and a follower cannot be followed.
    if (const Probe* follower = followerOf(candidate))
        return follower->objectName() == own->objectName();
    // Reached only when the candidate has no follower. It is refused if it follows another probe,
    // which would make a chain in which one move has to pass through several probes.
    return !masterOf(candidate);
}

Probe* WedgePosition::MasterProbeName::followerOf(const Probe* candidate) const
{
    param::Transaction guard;
    const param::ParamList* list = targetList();
    if (!candidate || !list)
        return nullptr;
    // Returns the first match and skips the candidate itself. acceptsItem keeps a master to one
    // follower, so there is normally no second one to find.
    for (param::Param* item : list->children()) {
        auto* other = dynamic_cast<Probe*>(item);
        if (!other || other->objectName() == candidate->objectName())
            continue;
        const Probe* master = masterOf(other);
        if (master && master->objectName() == candidate->objectName())
            return other;
    }
    return nullptr;
}

WedgePosition::SlavePositionMode::~SlavePositionMode() = default;
ZOR_PARAM_TEXTS_DEFINE(WedgePosition::SlavePositionMode, LeafInput, slavePositionModeTexts)

WedgePosition::ProbeCenterSpacing::ProbeCenterSpacing(WedgePosition* position, const QString& name)
    : Child(position, name, TType(0), true)
{
    // The two paths name leaves inside whichever probe is the current master, so a move or turn of
    // the master reaches notifyDependencyAffected. The constructor uses masterProbeName and
    // slavePositionMode, so both must be built before this leaf.
    param::Transaction guard;
    position->masterProbeName.subscribe(
        this, QStringList{QStringLiteral("wedgePos/translate"), QStringLiteral("wedgePos/rotationZ")});
    addDependency(&position->slavePositionMode);
    addDependency(&position->masterProbeName);
}

WedgePosition::ProbeCenterSpacing::~ProbeCenterSpacing()
{
    // The subscription refers to this object, so it has to be withdrawn while masterProbeName
    // still exists.
    param::Transaction guard;
    position()->masterProbeName.unsubscribe(this);
}

ZOR_NUMBERED_NAMES_DEFINE(WedgePosition::ProbeCenterSpacing, spacingTexts)
ZOR_PARAM_HELP_DEFINE(WedgePosition::ProbeCenterSpacing, Child, spacingTexts)

bool WedgePosition::ProbeCenterSpacing::isShown() const
{
    return Child::isShown() && position()->hasMaster();
}

// The spacing is a straight chord, and no chord of a circle is longer than its diameter: a contact
// radius of 100 gives a limit of 200. On a plate, with an axial contact surface or without a
// wedge, the limit is a flat 1000.
WedgePosition::ProbeCenterSpacing::TType WedgePosition::ProbeCenterSpacing::max() const
{
    WedgePosition* p = position();
    const Wedge* wedge = nullptr;
    try {
        wedge = p->probe()->wedge();
    } catch (const Wedge::WedgeNotFoundException&) {
        return TType(1000);
    }
    const Geometry g = p->geometry();
    if (!g.pipe || wedge->contactSurface.isAxial())
        return TType(1000);
    return TType(2 * contactRadius(g, *wedge));
}

// Works in the flat x-y plane and knows nothing of the pipe; place() replaces the coordinate that
// runs around the wall. The master must have its wedgePos built, because it is used without a
// test.
math::Vector2d WedgePosition::ProbeCenterSpacing::slavePoint(const Probe& master, double spacing) const
{
    param::Transaction guard;
    const WedgePosition& m = *master.wedgePos;
    const double mx = m.translateX.get().value();
    const double my = m.translateY.get().value();
    // This is the same 90 - z turn that MatrixRot applies. With the master at 90 the angle is 0,
    // so a spacing of 50 gives (mx + 50, my) when facing and (mx, my + 50) otherwise. With the
    // master at 0 the angle is 90 degrees, and facing gives (mx, my + 50).
    const double a = (90 - m.rotationZ.get().value()) * positionPi / 180;
    const bool facing = int(position()->slavePositionMode.get().value()) == enums::Probe::SlavePositionMode::FACING;
    // The point at the spacing along x (facing) or y (sider), turned about the master by 90 - its rotation.
    const double x = facing ? spacing : 0;
    const double y = facing ? 0 : spacing;
    return math::Vector2d(mx + x * std::cos(a) - y * std::sin(a), my + x * std::sin(a) + y * std::cos(a));
}

// Facing probes look at each other, so the follower gets half a turn more: 90 becomes 270, -90
// becomes 90 and 180 becomes 0. In the other mode both share one rotation.
double WedgePosition::ProbeCenterSpacing::slaveRotation(const Probe& master) const
{
    param::Transaction guard;
    const double r = master.wedgePos->rotationZ.get().value();
    if (int(position()->slavePositionMode.get().value()) == enums::Probe::SlavePositionMode::FACING)
        return std::fmod(r + 180, 360);
    return r;
}

bool WedgePosition::ProbeCenterSpacing::place(const Probe& master, double spacing)
{
    WedgePosition* p = position();
    const WedgePosition& m = *master.wedgePos;
    // Writing the offsets and rotation below moves this probe's own translate, which this leaf
    // depends on. While the flag is up notifyDependencyAffected returns at once; otherwise the
    // placement could start itself again. The destructor lowers the flag on the early returns too.
    struct PlacingGuard
    {
        bool& flag;
        ~PlacingGuard() { flag = false; }
    } placing{m_placing};
    m_placing = true;
    const math::Vector2d point = slavePoint(master, spacing);
    const Geometry g = p->geometry();
    // On a plate the offsets are the x and y translations themselves, so the point can be written
    // unchanged.
    if (!g.pipe) {
        p->indexOffset.setValue(Position(point.x()));
        p->scanOffset.setValue(Position(point.y()));
    } else {
        const Wedge* wedge = nullptr;
        try {
            wedge = p->probe()->wedge();
        } catch (const Wedge::WedgeNotFoundException&) {
            return false;
        }
        // Offsets on a pipe are measured along the wall, while the spacing is a straight line, so
        // the spacing has to become an arc. With a contact radius of 100 and a spacing of 100 the
        // arc is 2 * 100 * asin(0.5), about 104.7. A radius that is not positive stops the
        // placement before it divides by it.
        const double r = contactRadius(g, *wedge);
        if (!(r > 0))
            return false;
        // The arc over the chord; a spacing beyond the diameter is refused by the limit, but never writes NaN.
        const double arc = 2 * r * std::asin(std::clamp(spacing / (2 * r), -1.0, 1.0));
        const bool alongCurvature = !wedge->contactSurface.isAxial();
        // With an axial weld the index offset runs around the pipe and the scan offset along it;
        // otherwise the roles are swapped. Only the offset that runs around takes the arc, counted
        // from the master's own offset and not from its x or y, which is already a projection of
        // the curve.
        if (g.axialWeld) {
            double index = point.x();
            if (alongCurvature) {
                index = m.indexOffset.get().value();
                // The sign follows the way the master looks. At any other rotation the follower
                // keeps the master's offset around the pipe.
                if (m.isRotationPlus90())
                    index += arc;
                else if (m.isRotationMinus90())
                    index -= arc;
            }
            p->indexOffset.setValue(Position(index));
            p->scanOffset.setValue(Position(point.y()));
        } else {
            double scan = point.y();
            if (alongCurvature) {
                scan = m.scanOffset.get().value();
                // The counterpart for a weld that is not axial: here 0 and 180 decide the sign, as
                // the along directions replace the crosswise ones.
                if (m.isRotationZero())
                    scan += arc;
                else if (m.isRotation180())
                    scan -= arc;
            }
            p->scanOffset.setValue(Position(scan));
            p->indexOffset.setValue(Position(point.x()));
        }
    }
    // The qualified call goes straight to the LeafT version and skips any override closer to
    // RotationZ. The value may be 270, which is beyond the 90 that max() gives on a pipe but still
    // counts as across.
    p->rotationZ.param::LeafT<Angle>::setValue(Angle(slaveRotation(master)));
    return true;
}

// Moves the follower first and stores the number only if that worked, so a failed placement leaves
// the old spacing in the leaf. Without a master nothing is moved and the number is simply stored.
bool WedgePosition::ProbeCenterSpacing::setValue(const TType& value)
{
    param::Transaction guard;
    if (const Probe* master = position()->master()) {
        if (!place(*master, value.value()))
            return false;
    }
    return LeafRTInput::setValue(value);
}

void WedgePosition::ProbeCenterSpacing::notifyDependencyAffected(const Param* dependency)
{
    // During teardown the sibling leaves used below may be going away too, so nothing is rewired
    // or placed then.
    if (m_placing || isDying() || isOnDeathRow())
        return;
    param::Transaction guard;
    WedgePosition* p = position();
    p->rewireSpacing();
    if (const Probe* master = p->master()) {
        const WedgePosition& m = *master->wedgePos;
        // Two cases are told apart. If the master moved or turned, or the mode changed, the
        // spacing is kept and the follower is moved. For other causes, such as the follower's own
        // translate or a newly chosen master, the spacing is measured from where the two probes
        // now stand.
        if (dependency == &m.translate || dependency == &m.rotationZ || dependency == &p->slavePositionMode) {
            setValue(get());
        } else {
            // The present distance, in double precision: a float distance would move a reloaded follower.
            const param::Matrix4d& a = m.translate.get();
            const param::Matrix4d& b = p->translate.get();
            // Column 3 of each matrix holds its translation. The distance is the straight line
            // between the two points, which is what place() expects as a chord.
            const math::Point3d from(a(0, 3), a(1, 3), a(2, 3));
            const math::Point3d to(b(0, 3), b(1, 3), b(2, 3));
            setValue(TType(math::distance(from, to)));
        }
    }
    // Passed on last, so that the base class and whatever it informs see the spacing already
    // settled.
    Child::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Offsets and rotation

WedgePosition::IndexOffset::~IndexOffset() = default;
ZOR_NUMBERED_NAMES_DEFINE(WedgePosition::IndexOffset, indexOffsetTexts)
ZOR_PARAM_HELP_DEFINE(WedgePosition::IndexOffset, Child, indexOffsetTexts)

bool WedgePosition::IndexOffset::isShown() const
{
    return Child::isShown() && !position()->hasMaster();
}

void WedgePosition::IndexOffset::notifyDependencyAffected(const Param* dependency)
{
    // The new wiring is made before the change is passed on. A leaf that is being destroyed is
    // left alone, because rewiring would attach it to its inputs again.
    if (!isDying() && !isOnDeathRow())
        position()->rewireIndexOffset();
    Child::notifyDependencyAffected(dependency);
}

// Both ends come from one calculation, since the scans that use the probe can narrow them
// unequally. min() and max() therefore each run the whole search and keep one end.
WedgePosition::IndexOffset::TType WedgePosition::IndexOffset::min() const
{
    double lo = 0, hi = 0;
    position()->indexOffsetLimits(lo, hi);
    return TType(lo);
}

WedgePosition::IndexOffset::TType WedgePosition::IndexOffset::max() const
{
    double lo = 0, hi = 0;
    position()->indexOffsetLimits(lo, hi);
    return TType(hi);
}

WedgePosition::ScanOffset::~ScanOffset() = default;
ZOR_NUMBERED_NAMES_DEFINE(WedgePosition::ScanOffset, scanOffsetTexts)
ZOR_PARAM_HELP_DEFINE(WedgePosition::ScanOffset, Child, scanOffsetTexts)

bool WedgePosition::ScanOffset::isShown() const
{
    return Child::isShown() && !position()->hasMaster();
}

void WedgePosition::ScanOffset::notifyDependencyAffected(const Param* dependency)
{
    if (!isDying() && !isOnDeathRow())
        position()->rewireScanOffset();
    Child::notifyDependencyAffected(dependency);
}

WedgePosition::ScanOffset::TType WedgePosition::ScanOffset::min() const
{
    // The range is symmetric about the origin, unlike that of the index offset.
    return TType(-position()->scanOffsetLimit());
}

WedgePosition::ScanOffset::TType WedgePosition::ScanOffset::max() const
{
    return TType(position()->scanOffsetLimit());
}

WedgePosition::RotationZ::~RotationZ() = default;
ZOR_NUMBERED_NAMES_DEFINE(WedgePosition::RotationZ, rotationZTexts)
ZOR_PARAM_HELP_DEFINE(WedgePosition::RotationZ, Child, rotationZTexts)

bool WedgePosition::RotationZ::isShown() const
{
    return Child::isShown() && !position()->hasMaster();
}

// True when the weld is axial and the contact surface is not, or the other way round. If both are
// axial, or neither is, the probe must lie along. A missing wedge makes wedge() throw, so callers
// need a wedge or a handler.
bool WedgePosition::RotationZ::mustBeAcross() const
{
    const Geometry g = position()->geometry();
    return g.axialWeld == !position()->probe()->wedge()->contactSurface.isAxial();
}

// A leaf value of 90 is the neutral position: MatrixRot turns by 90 - z, which is then 0.
WedgePosition::RotationZ::TType WedgePosition::RotationZ::defaultValue() const
{
    if (!position()->geometry().pipe)
        return TType(90);
    try {
        return TType(position()->probe()->wedge()->contactSurface.isAxial() ? 0 : 90);
    } catch (const Wedge::WedgeNotFoundException&) {
        return TType(0);
    }
}

// A curved contact surface fits the pipe only in two opposite directions, so the limit is the
// larger of the permitted angles. A plate, a planar surface or a missing wedge leaves the nearly
// full turn.
WedgePosition::RotationZ::TType WedgePosition::RotationZ::max() const
{
    if (!position()->geometry().pipe)
        return TType(359);
    try {
        if (position()->probe()->wedge()->contactSurface.isPlanar())
            return TType(359);
        return TType(mustBeAcross() ? 90 : 180);
    } catch (const Wedge::WedgeNotFoundException&) {
        return TType(359);
    }
}

WedgePosition::RotationZ::TType WedgePosition::RotationZ::min() const
{
    // Derived from max(), so the range stays symmetric whichever case was chosen there.
    return TType(-max().value());
}

WedgePosition::RotationZ::TType WedgePosition::RotationZ::step() const
{
    // On a pipe one step is half a turn, which leads from -90 straight to 90, or from -180 to 0
    // and then 180, without stopping at an angle the curved surface cannot take.
    return TType(position()->geometry().pipe ? 180 : 0.5);
}

// For a curved surface on a pipe the limits are not enough, because 45 lies between -90 and 90 and
// still does not fit. The value must be one of the listed angles, which also lets 270 through.
bool WedgePosition::RotationZ::isInRange(const TType& value) const
{
    if (!position()->geometry().pipe || position()->probe()->wedge()->contactSurface.isPlanar())
        return Child::isInRange(value);
    return mustBeAcross() ? isAcross(value.value()) : isAlong(value.value());
}

int WedgePosition::RotationZ::validate(QString& reason) const
{
    if (!position()->geometry().pipe)
        return Child::validate(reason);
    param::Transaction guard;
    const double value = get().value();
    // Whatever the face, a planar one included (it counts as not axial).
    const bool across = mustBeAcross();
    if (across ? isAcross(value) : isAlong(value))
        return Child::validate(reason);
    // The text is built only if the caller passed a string that is not null; an empty but non-null
    // string does receive it. The result is the same refusal either way.
    if (!reason.isNull()) {
        const QString text = across ? QCoreApplication::translate("Parameter::WedgePosition",
                                                                  "%1° is an invalid value. Rotation must be -90° or "
                                                                  "90°.")
                                    : QCoreApplication::translate("Parameter::WedgePosition",
                                                                  "%1° is an invalid value. Rotation must be 0°, "
                                                                  "-180° or 180°.");
        reason += text.arg(QString::number(value, 'g'));
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Placement

WedgePosition::TranslateX::~TranslateX() = default;
ZOR_PARAM_TEXTS_DEFINE(WedgePosition::TranslateX, Translation, translateXTexts)

bool WedgePosition::TranslateX::recalculate() const
{
    const WedgePosition* p = position();
    const Geometry g = p->geometry();
    const double index = positionValueOf(p->indexOffset);
    // Only an axial weld on a pipe bends the index direction around the wall. In the other cases
    // the offset is already a straight distance.
    if (!g.pipe || !g.axialWeld) {
        storedValue() = TType(index);
        return true;
    }
    // Without a usable contact radius the method returns false and leaves the stored value
    // untouched.
    double r = 0;
    if (!p->contactRadius(g, r))
        return false;
    // The offset is an arc, so index / r is the angle travelled from the top, and cos(t - pi/2)
    // equals sin(t). With r = 100 an offset of 50 gives 100 * sin(0.5), about 47.9, and a quarter
    // turn, about 157.1, gives the full 100.
    storedValue() = TType(r * std::cos(index / r - positionPi / 2));
    return true;
}

void WedgePosition::TranslateX::notifyDependencyAffected(const Param* dependency)
{
    if (!isDying() && !isOnDeathRow())
        position()->rewireTranslateX();
    Translation::notifyDependencyAffected(dependency);
}

WedgePosition::TranslateY::~TranslateY() = default;
ZOR_PARAM_TEXTS_DEFINE(WedgePosition::TranslateY, Translation, translateYTexts)

bool WedgePosition::TranslateY::recalculate() const
{
    const WedgePosition* p = position();
    const Geometry g = p->geometry();
    const double scan = positionValueOf(p->scanOffset);
    // The mirror image of TranslateX: the scan direction bends around the pipe when the weld is
    // not axial, so at most one of the two translations is curved.
    if (!g.pipe || g.axialWeld) {
        storedValue() = TType(scan);
        return true;
    }
    double r = 0;
    if (!p->contactRadius(g, r))
        return false;
    storedValue() = TType(r * std::cos(scan / r - positionPi / 2));
    return true;
}

void WedgePosition::TranslateY::notifyDependencyAffected(const Param* dependency)
{
    if (!isDying() && !isOnDeathRow())
        position()->rewireTranslateY();
    Translation::notifyDependencyAffected(dependency);
}

WedgePosition::TranslateZ::~TranslateZ() = default;
ZOR_PARAM_TEXTS_DEFINE(WedgePosition::TranslateZ, Translation, translateZTexts)

bool WedgePosition::TranslateZ::recalculate() const
{
    const WedgePosition* p = position();
    const Geometry g = p->geometry();
    // The surface of a plate is at depth 0 everywhere, so the offsets play no part.
    if (!g.pipe) {
        storedValue() = TType(0);
        return true;
    }
    const Wedge* wedge = nullptr;
    try {
        wedge = p->probe()->wedge();
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
    const double r = contactRadius(g, *wedge);
    if (!(r > 0))
        return false;
    param::Transaction guard;
    // Takes the projected distance and the arc offset for the same direction, the one that runs
    // around the pipe. Reading translateX or translateY here is why the constructor makes both of
    // them inputs of this leaf.
    const double w = g.axialWeld ? p->translateX.get().value() : p->translateY.get().value();
    const double o = g.axialWeld ? p->indexOffset.get().value() : p->scanOffset.get().value();
    // The distance from the pipe axis by Pythagoras. Rounding can make w a hair larger than r, and
    // the lower bound of 0 keeps the root from becoming NaN.
    const double h = std::sqrt(std::max(0.0, r * r - w * w));
    // The far half of the circle, whatever the number of turns.
    const double b = std::cos(o / r) < 0 ? h : -h;
    // The drop from the starting point of the circle: 0 at offset 0, r after a quarter turn and 2r
    // after half a turn. With r = 100 and an offset of 50, w is about 47.9, h about 87.8 and the
    // drop about 12.2.
    const double z0 = r + b;
    const bool convex = wedge->contactSurface.isConvex();
    // Concave outside keeps the drop as it is. Convex outside starts one wall thickness deeper,
    // convex inside counts the drop upwards as a negative, and concave inside subtracts it from
    // the thickness.
    double z = z0;
    if (convex)
        z = g.outside ? g.thickness + z0 : -z0;
    else if (!g.outside)
        z = g.thickness - z0;
    storedValue() = TType(z);
    return true;
}

WedgePosition::RotationX::~RotationX() = default;
ZOR_PARAM_TEXTS_DEFINE(WedgePosition::RotationX, Child, rotationXTexts)

namespace {

// The half turn of a probe riding on the side of the wall that faces away from the pipe's outside.
double flipped(bool outside, const Wedge& wedge)
{
    const bool convex = wedge.contactSurface.isConvex();
    return (convex && outside) || (!convex && !outside) ? 180 : 0;
}

} // namespace

bool WedgePosition::RotationX::recalculate() const
{
    const WedgePosition* p = position();
    const Geometry g = p->geometry();
    // Zero is stored first, so a plate, a missing wedge or an unusable radius ends with no
    // rotation and a true result. The translations differ here: they report false and keep their
    // old value.
    storedValue() = TType(0);
    if (!g.pipe)
        return true;
    const Wedge* wedge = nullptr;
    try {
        wedge = p->probe()->wedge();
    } catch (const Wedge::WedgeNotFoundException&) {
        return true;
    }
    // With an axial weld the probe travels around the pipe about the y axis, so only the half turn
    // is left for x. RotationY has the same split the other way round.
    if (g.axialWeld) {
        storedValue() = TType(flipped(g.outside, *wedge));
        return true;
    }
    const double r = contactRadius(g, *wedge);
    if (!(r > 0))
        return true;
    // Converts an arc into degrees: with r = 100 a scan offset of about 157.1 is a quarter of the
    // circle, so x is -90. For an outside pipe the sign is then reversed to 90.
    const double x = -180 * positionValueOf(p->scanOffset) / (positionPi * r);
    storedValue() = TType(g.outside ? -x : x);
    return true;
}

void WedgePosition::RotationX::notifyDependencyAffected(const Param* dependency)
{
    if (!isDying() && !isOnDeathRow())
        position()->rewireRotationX();
    Child::notifyDependencyAffected(dependency);
}

WedgePosition::RotationY::~RotationY() = default;
ZOR_PARAM_TEXTS_DEFINE(WedgePosition::RotationY, Child, rotationYTexts)

bool WedgePosition::RotationY::recalculate() const
{
    const WedgePosition* p = position();
    const Geometry g = p->geometry();
    storedValue() = TType(0);
    if (!g.pipe)
        return true;
    const Wedge* wedge = nullptr;
    try {
        wedge = p->probe()->wedge();
    } catch (const Wedge::WedgeNotFoundException&) {
        return true;
    }
    if (!g.axialWeld) {
        storedValue() = TType(flipped(g.outside, *wedge));
        return true;
    }
    const double r = contactRadius(g, *wedge);
    if (!(r > 0))
        return true;
    // The same arc-to-degrees conversion as in RotationX, but driven by the index offset.
    double y = -180 * positionValueOf(p->indexOffset) / (positionPi * r);
    const double length = positionValueOf(wedge->length);
    // An angular wedge of an array probe spans a chord: its face is tilted by half the arc's angle.
    if (wedge->classType() == enums::Wedge::Type::ANGULAR && !p->probe()->isMono() &&
        (length <= 2 * r || math::fuzzyCompare(length, 2 * r, tolerance))) {
        // A chord of length L spans an angle of 2 * asin(L / 2r), and half of it is the tilt: r =
        // 100 and a length of 100 give 30 degrees. A length that equals the diameter only within
        // the tolerance can exceed it slightly, so the ratio is capped at 1. A clearly longer
        // wedge gets no tilt.
        const double a = std::asin(std::min(1.0, length / (2 * r))) * 180 / positionPi;
        y += p->isRotationPlus90() ? a : -a;
    }
    // The sign is turned after the tilt was added, so a convex surface reverses both parts. At
    // index offset 0, rotation 90 and a tilt of 30, the result is 30 for a concave surface and -30
    // for a convex one.
    storedValue() = TType(wedge->contactSurface.isConvex() ? -y : y);
    return true;
}

void WedgePosition::RotationY::notifyDependencyAffected(const Param* dependency)
{
    if (!isDying() && !isOnDeathRow())
        position()->rewireRotationY();
    Child::notifyDependencyAffected(dependency);
}

WedgePosition::MatrixTranslate::MatrixTranslate(WedgePosition* position, const QString& name)
    : Transform(position, name)
    , m_position(position)
    , m_encoders(nullptr)
{
    try {
        // A probe outside a configuration has no encoders. The null pointer then makes this matrix
        // the root of its chain, as parentTransform shows.
        m_encoders = &Config::configOf(position)->encoders();
    } catch (const Config::NotOnConfigException&) {
        m_encoders = nullptr;
    }
}

WedgePosition::MatrixTranslate::~MatrixTranslate() = default;

bool WedgePosition::MatrixTranslate::recalculate() const
{
    param::Transaction guard;
    // A translation that cannot be computed now keeps its last value.
    const double x = m_position->translateX.get().value();
    const double y = m_position->translateY.get().value();
    const double z = m_position->translateZ.get().value();
    matrix().setToIdentity();
    matrix().translate(x, y, z);
    return true;
}

param::Transform* WedgePosition::MatrixTranslate::parentTransform(param::Context context) const
{
    // Looked up for the given context on each call and not stored, so the chain follows the
    // encoder transform that belongs to that context.
    return m_encoders ? m_encoders->transform(context).head() : nullptr;
}

WedgePosition::MatrixRot::MatrixRot(WedgePosition* position, const QString& name)
    : Transform(position, name)
    , m_position(position)
{}

WedgePosition::MatrixRot::~MatrixRot() = default;

bool WedgePosition::MatrixRot::recalculate() const
{
    param::Transaction guard;
    const double x = m_position->rotationX.get().value();
    const double y = m_position->rotationY.get().value();
    const double z = m_position->rotationZ.get().value();
    matrix().setToIdentity();
    // Turns about different axes do not commute, so the order x, y, z is part of the result and
    // must stay as it is.
    matrix().rotate(x, 1, 0, 0);
    matrix().rotate(y, 0, 1, 0);
    // The leaf counts from the scan direction, so 90 means no turn and 0 means a quarter turn.
    // slavePoint uses the same 90 - z and has to change together with this line.
    matrix().rotate(90 - z, 0, 0, 1);
    return true;
}

param::Transform* WedgePosition::MatrixRot::parentTransform(param::Context /*context*/) const
{
    // Makes the translation the parent of the rotation, so the probe is turned at the place it was
    // moved to and not swung around the origin.
    return &m_position->translate;
}

// ---------------------------------------------------------------------------------------------------------------
// The group

WedgePosition::WedgePosition(Probe* probe, const QString& name)
    : Param(probe, name)
    , m_probe(probe)
    , masterProbeName(this, QStringLiteral("masterProbeName"))
    , slavePositionMode(this, QStringLiteral("slavePositionMode"))
    , probeCenterSpacing(this, QStringLiteral("probeCenterSpacing"))
    , indexOffset(this, QStringLiteral("indexOffset"), Position(0), true)
    , scanOffset(this, QStringLiteral("scanOffset"), Position(0), true)
    , translateX(this, QStringLiteral("translateX"), true)
    , translateY(this, QStringLiteral("translateY"), true)
    , translateZ(this, QStringLiteral("translateZ"), true)
    , rotationX(this, QStringLiteral("rotationX"), true)
    , rotationZ(this, QStringLiteral("rotationZ"), Angle(0), true)
    , rotationY(this, QStringLiteral("rotationY"), true)
    , translate(this, QStringLiteral("translate"))
    , rotate(this, QStringLiteral("rotate"))
{
    // The leaves are built with this object as their position and some use its probe at once, so
    // m_probe has to be set before them. Only wiring that can be known now is made here; inputs
    // that depend on the kind of part and wedge are added by rewire().
    param::Transaction guard;
    const Geometry g = geometry();
    // Without a configuration there is no part, and without a weld no direction. Both pointers may
    // be null, which the loops below skip.
    param::Param* shape = g.part ? &g.part->partGeometry : nullptr;
    const auto depend = [](param::Param& dependent, std::initializer_list<param::Param*> inputs) {
        for (param::Param* input : inputs)
            if (input)
                dependent.addDependency(input);
    };
    depend(indexOffset, {&masterProbeName, shape});
    depend(scanOffset, {&masterProbeName, shape, g.direction});
    depend(rotationZ, {&masterProbeName, shape});
    // Computed leaves take their sources through addInput, entered leaves through addDependency.
    // rotationX has no offset among its inputs here, because rewireRotationX adds the scan offset
    // only when the formula reads it.
    for (param::Param* input : {static_cast<param::Param*>(&indexOffset), shape, g.direction})
        if (input)
            translateX.addInput(input);
    for (param::Param* input : {static_cast<param::Param*>(&scanOffset), shape, g.direction})
        if (input)
            translateY.addInput(input);
    // The depth is computed from the finished x or y, so it has to become stale whenever one of
    // them does.
    translateZ.addInput(&translateX);
    translateZ.addInput(&translateY);
    // Inside a pipe the depth counts from the other wall.
    if (g.part)
        translateZ.addInput(&g.part->thickness);
    for (param::Param* input : {shape, g.direction})
        if (input)
            rotationX.addInput(input);
    for (param::Param* input : {static_cast<param::Param*>(&rotationZ), shape, g.direction})
        if (input)
            rotationY.addInput(input);
    translate.addInput(&translateX);
    translate.addInput(&translateY);
    translate.addInput(&translateZ);
    rotate.addInput(&rotationX);
    rotate.addInput(&rotationY);
    rotate.addInput(&rotationZ);
    // Lets the spacing notice when the follower itself moves, so that it can measure the distance
    // anew.
    probeCenterSpacing.addDependency(&translate);
}

WedgePosition::~WedgePosition() = default;

unsigned WedgePosition::elementVersion() const
{
    // Elements marked as version 1 are converted by fromElement; raising this number calls for a
    // look at the test there.
    return 2;
}

WedgePosition::TypeE WedgePosition::type() const
{
    return GROUP;
}

void WedgePosition::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    if (versionAttribute(element) != 1) {
        Param::fromElement(element);
        return;
    }
    // QDomElement objects share their node, so editing the argument would change the caller's
    // document. The conversion works on a deep copy.
    QDomElement copy = element.cloneNode(true).toElement();
    QDomDocument document = copy.ownerDocument();
    const QString leafValue = QStringLiteral("leafValue");
    // Version 1 stored the translations, where the offsets are stored now, so each old value is
    // carried over under its new name. This must run before the loop below removes the old
    // elements. An element without a value is passed over and adds no offset.
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"translateX", "indexOffset"},
                                   std::pair<const char*, const char*>{"translateY", "scanOffset"}}) {
        const QDomElement old = copy.firstChildElement(QLatin1String(from));
        if (old.isNull() || !old.hasAttribute(leafValue))
            continue;
        QDomElement offset = document.createElement(QLatin1String(to));
        // Seventeen significant digits are enough to read back exactly the same double, so the
        // conversion does not shift the probe.
        offset.setAttribute(leafValue, QString::number(neutralNumber(old.attribute(leafValue)), 'g', 17));
        copy.appendChild(offset);
    }
    // These leaves are computed, so their old values must not be loaded. rotationZ is missing from
    // the list because it is an entered value and is still read.
    for (const char* key : {"rotationX", "rotationY", "translateX", "translateY", "translateZ"}) {
        const QDomElement old = copy.firstChildElement(QLatin1String(key));
        if (!old.isNull())
            copy.removeChild(old);
    }
    Param::fromElement(copy);
}

param::TransformStack WedgePosition::transform(param::Context context) const
{
    // The stack starts at the rotation and reaches the translation and the encoders through the
    // parents. The cast is needed because the stack takes a non-const pointer while this method is
    // const.
    return param::TransformStack(const_cast<MatrixRot*>(&rotate), context);
}

Probe* WedgePosition::master() const
{
    return masterProbeName.master();
}

bool WedgePosition::hasMaster() const
{
    return master() != nullptr;
}

bool WedgePosition::rotationIs(std::initializer_list<double> values) const
{
    return isOneOf(positionValueOf(rotationZ), values);
}

bool WedgePosition::isRotationPlus90() const
{
    // Equivalent angles are tested together, so a follower turned to 270 is recognised by
    // isRotationMinus90 in the same way as one at -90.
    return rotationIs({90, -270});
}

bool WedgePosition::isRotationMinus90() const
{
    return rotationIs({-90, 270});
}

bool WedgePosition::isRotationZero() const
{
    return rotationIs({0});
}

bool WedgePosition::isRotation180() const
{
    return rotationIs({180, -180});
}

bool WedgePosition::isRotationAcross() const
{
    return isAcross(positionValueOf(rotationZ));
}

bool WedgePosition::isRotationAlong() const
{
    return isAlong(positionValueOf(rotationZ));
}

bool WedgePosition::isCircumferentialConcaveAt90() const
{
    // Does not catch the exception for a missing wedge, so the caller must know that there is one
    // or handle it.
    param::Transaction guard;
    return m_probe->wedge()->contactSurface.surface() == enums::Wedge::ContactSurface::CIRCUMFERENCE_CONCAVE &&
           isRotationAcross();
}

WedgePosition::Geometry WedgePosition::geometry() const
{
    // Without a configuration this default snapshot is returned with no part, which is why the
    // rewire methods test g.part. The pointers lead to live leaves and a weld can be replaced, so
    // take a new snapshot for each use and do not keep one.
    Geometry g;
    param::Transaction guard;
    const Config* config = nullptr;
    try {
        config = Config::configOf(this);
    } catch (const Config::NotOnConfigException&) {
        return g;
    }
    Part& part = config->part();
    g.part = &part;
    const int shape = int(part.partGeometry.get().value());
    g.pipe = shape != enums::Part::Geometry::PLATE;
    g.outside = shape == enums::Part::Geometry::OUTSIDE_PIPE;
    // The holder may be absent or still empty while the part is being built. Then direction stays
    // unset and the weld is not reported as axial by this step.
    if (part.weldHolder && !part.weldHolder->children().isEmpty()) {
        Weld* weld = part.weld();
        g.direction = &weld->direction;
        g.axialWeld = weld->direction.get().value() == enums::Weld::Direction::AXIAL;
    }
    // Radius and thickness are read only for pipes; a caller has to test g.pipe before using them.
    if (g.pipe) {
        g.radius = part.radius.get().value();
        g.thickness = part.thickness.get().value();
    }
    return g;
}

double WedgePosition::contactRadius(const Geometry& g, const Wedge& wedge)
{
    // A convex surface touches the inner wall and the others the outer one: radius 100 and
    // thickness 10 give 90 for convex and 100 otherwise.
    return wedge.contactSurface.isConvex() ? g.radius - g.thickness : g.radius;
}

bool WedgePosition::contactRadius(const Geometry& g, double& radius) const
{
    try {
        radius = contactRadius(g, *m_probe->wedge());
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
    // Also refuses a radius that is zero, negative or not finite, for example when the thickness
    // reaches the radius. The output has been written by then, so it counts only if the result is
    // true.
    return radius > 0 && std::isfinite(radius);
}

Wedge* WedgePosition::wedgeOrWarn() const
{
    // For the wiring methods, which can go on without a wedge: the exception becomes a log entry
    // and a null pointer.
    try {
        return m_probe->wedge();
    } catch (const Wedge::WedgeNotFoundException& e) {
        HLogger::warn(e.message());
        return nullptr;
    }
}

QString WedgePosition::numbered(const char* context, const char* text) const
{
    unsigned number = 0;
    {
        param::Transaction guard;
        // The index counts from 0 and the names from 1, so the first probe reads "W1 Follows". The
        // number is filled in after translation, which means a translated text must keep its %1.
        number = m_probe->index.get().value() + 1;
    }
    return QCoreApplication::translate(context, text).arg(number);
}

double WedgePosition::scanOffsetLimit() const
{
    const Geometry g = geometry();
    // Where the scan direction is straight a fixed limit applies. Around a pipe it is one full
    // turn either way, about 628.3 for a contact radius of 100, and 0 if the radius is unusable,
    // which pins the offset to the origin.
    if (!g.pipe || g.axialWeld)
        return 1000;
    double r = 0;
    return contactRadius(g, r) ? 2 * positionPi * r : 0;
}

void WedgePosition::indexOffsetLimits(double& lo, double& hi) const
{
    lo = -1000;
    hi = 1000;
    const Geometry g = geometry();
    if (!g.pipe)
        return;
    param::Transaction guard;
    // Found by name: the scan list is built after the first probe.
    const auto* scans = dynamic_cast<const ScanList*>(Config::configOf(this)->findChild(QStringLiteral("scans")));
    if (!scans)
        return;
    const int index = int(m_probe->index.get().value());
    for (const param::Param* item : scans->children()) {
        const Scan* scan = dynamic_cast<const Scan*>(item);
        // Each scan that uses this probe can only narrow the range, so the strictest one wins and
        // the order of the list does not matter. A pipe whose scans do not use the probe keeps the
        // plain 1000 on both sides.
        if (!scan || !scan->usesProbe(index))
            continue;
        // One side is limited by half a turn and the other by the room the array leaves on the
        // curve. At a rotation of 90 the array limit applies to the upper end, otherwise to the
        // lower one. With a radius of 100 the half turn is about 314.2.
        if (scan->isCurvedPA() && scan->isConstantResolutionFocalisation()) {
            const bool plus90 = isRotationPlus90();
            const double halfTurn = positionPi * g.radius;
            const double arc = curvedArrayLimit();
            hi = std::min(hi, plus90 ? arc : halfTurn);
            lo = std::max(lo, plus90 ? -halfTurn : -arc);
        } else if (g.axialWeld) {
            // One full turn either way; without a usable radius both ends become 0.
            double r = 0;
            const double turn = contactRadius(g, r) ? 2 * positionPi * r : 0;
            hi = std::min(hi, turn);
            lo = std::max(lo, -turn);
        }
    }
}

double WedgePosition::curvedArrayLimit() const
{
    param::Transaction guard;
    const Wedge* wedge = m_probe->wedge();
    // Without computed elements there is no last element to measure from, so the limit is 0 and
    // the offset cannot move towards that side.
    if (m_probe->flcProbeWedge3D->get().elements.isEmpty())
        return 0;
    const math::Point3d last = m_probe->lastElementOnCurvedContact();
    // The distance of the last element from the origin in the x-z plane; y does not count.
    const double d = std::hypot(last.x(), last.z());
    const double radius = geometry().radius;
    try {
        const double whole = math::circularLength(radius, wedge->length.get().value());
        // What remains of the wedge's length along the curve beyond the last element. A result
        // that is not finite and a runtime_error from circularLength both end as 0, so neither
        // reaches the range of the offset.
        const double limit = whole - math::circularLength(radius, d);
        return std::isfinite(limit) ? limit : 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Rewiring: which part, weld and wedge leaves each leaf follows depends on the geometry.

void WedgePosition::rewire()
{
    param::Transaction guard;
    const Geometry g = geometry();
    // A replaced wedge or weld brings new leaves to follow.
    for (param::Param* holder : {static_cast<param::Param*>(m_probe->wedgeHolder),
                                 g.part ? static_cast<param::Param*>(g.part->weldHolder) : nullptr}) {
        if (!holder)
            continue;
        for (param::Param* dependent : std::initializer_list<param::Param*>{
                 &translateX.inputWatcher(), &translateY.inputWatcher(), &rotationX.inputWatcher(),
                 &rotationY.inputWatcher(), &indexOffset, &scanOffset, &probeCenterSpacing})
            dependent->ensureDependency(holder);
    }
    // The steps can be repeated at will, since adding an existing dependency changes nothing. Each
    // takes its own snapshot, so it can also be run alone from the notification of its leaf.
    rewireTranslateX();
    rewireTranslateY();
    rewireRotationX();
    rewireRotationY();
    rewireIndexOffset();
    rewireScanOffset();
    rewireSpacing();
    // The stored results were computed with the old wiring, and a new input does not by itself
    // make them stale. They are discarded after the wiring is complete.
    translateX.invalidate();
    translateY.invalidate();
    translateZ.invalidate();
    rotationX.invalidate();
    rotationY.invalidate();
}

void WedgePosition::watchCurvedSurface(param::Param& watcher, const Geometry& g)
{
    // Uses g.part without a test, so the caller must have checked it. The radius is followed even
    // when there is no wedge to ask.
    follow(watcher, &g.part->radius, true);
    Wedge* wedge = wedgeOrWarn();
    if (!wedge)
        return;
    follow(watcher, &wedge->contactSurface, true);
    // The thickness enters the contact radius only for a convex surface, so for others the
    // dependency is removed, which also clears it after a change of surface.
    follow(watcher, &g.part->thickness, wedge->contactSurface.isConvex());
}

void WedgePosition::unwatchCurvedSurface(param::Param& watcher, const Geometry& g)
{
    // The part's leaves are released first because they can be reached without a wedge; the
    // contact surface cannot.
    follow(watcher, &g.part->thickness, false);
    follow(watcher, &g.part->radius, false);
    Wedge* wedge = wedgeOrWarn();
    if (!wedge)
        return;
    follow(watcher, &wedge->contactSurface, false);
}

void WedgePosition::unwatchRadius(param::Param& watcher, const Geometry& g)
{
    // Leaves the contact surface connected, unlike unwatchCurvedSurface. The rotations still need
    // it for the half turn when they do not use the radius.
    follow(watcher, &g.part->radius, false);
    follow(watcher, &g.part->thickness, false);
}

void WedgePosition::rewireTranslateX()
{
    param::Transaction guard;
    const Geometry g = geometry();
    if (!g.part)
        return;
    param::Param& w = translateX.inputWatcher();
    // The weld direction decides which formula applies, so it is followed on every pipe. The
    // branch at the end has the last word on the radius and must stay after these lines: when the
    // translation is just the offset, it releases the radius.
    follow(w, g.direction, g.pipe);
    follow(w, &g.part->radius, g.pipe);
    if (g.pipe && g.axialWeld)
        watchCurvedSurface(w, g);
    else
        unwatchCurvedSurface(w, g);
}

void WedgePosition::rewireTranslateY()
{
    param::Transaction guard;
    const Geometry g = geometry();
    if (!g.part)
        return;
    param::Param& w = translateY.inputWatcher();
    // As for TranslateX, with the condition on the weld reversed, because here the scan offset is
    // the one that may run around the pipe.
    follow(w, g.direction, g.pipe);
    follow(w, &g.part->radius, g.pipe);
    if (g.pipe && !g.axialWeld)
        watchCurvedSurface(w, g);
    else
        unwatchCurvedSurface(w, g);
}

void WedgePosition::rewireRotationX()
{
    param::Transaction guard;
    Wedge* wedge = wedgeOrWarn();
    const Geometry g = geometry();
    if (!wedge || !g.part)
        return;
    param::Param& w = rotationX.inputWatcher();
    follow(w, g.direction, g.pipe);
    follow(w, &wedge->contactSurface, g.pipe);
    follow(w, &g.part->radius, g.pipe);
    // The scan offset is read only when it runs around the pipe. In the other cases the angle is 0
    // or 180 and does not depend on it.
    follow(w, &scanOffset, g.pipe && !g.axialWeld);
    if (g.pipe && !g.axialWeld)
        watchCurvedSurface(w, g);
    else
        unwatchRadius(w, g);
}

void WedgePosition::rewireRotationY()
{
    param::Transaction guard;
    Wedge* wedge = wedgeOrWarn();
    const Geometry g = geometry();
    if (!wedge || !g.part)
        return;
    param::Param& w = rotationY.inputWatcher();
    follow(w, g.direction, g.pipe);
    follow(w, &wedge->contactSurface, g.pipe);
    follow(w, &g.part->radius, g.pipe);
    if (g.pipe) {
        // Length and index offset matter only with an axial weld, where the angle follows the arc
        // and an angular wedge adds its tilt.
        follow(w, &wedge->length, g.axialWeld);
        follow(w, &indexOffset, g.axialWeld);
    } else {
        follow(w, &indexOffset, false);
    }
    if (g.pipe && g.axialWeld)
        watchCurvedSurface(w, g);
    else
        unwatchRadius(w, g);
}

void WedgePosition::rewireScanOffset()
{
    param::Transaction guard;
    Wedge* wedge = wedgeOrWarn();
    const Geometry g = geometry();
    if (!wedge || !g.part)
        return;
    // These are the values scanOffsetLimit reads, so the leaf learns when its range changes. Off
    // the curved case the limit is a constant and they are released.
    const bool around = g.pipe && !g.axialWeld;
    follow(scanOffset, g.direction, g.pipe);
    follow(scanOffset, &g.part->radius, around);
    follow(scanOffset, &wedge->contactSurface, around);
    follow(scanOffset, &g.part->thickness, around && wedge->contactSurface.isConvex());
}

void WedgePosition::rewireIndexOffset()
{
    param::Transaction guard;
    const Geometry g = geometry();
    if (!g.part)
        return;
    // The range depends on which scans use this probe, on the radius and on the elements of the
    // array. These are wired before the wedge is looked up, so they are in place even when there
    // is none.
    follow(indexOffset, &m_probe->index, g.pipe);
    follow(indexOffset, &g.part->radius, g.pipe);
    follow(indexOffset, m_probe->flcProbeWedge3D, g.pipe);
    Wedge* wedge = wedgeOrWarn();
    if (!wedge)
        return;
    follow(indexOffset, &wedge->length, g.pipe);
    follow(indexOffset, &wedge->contactSurface, g.pipe);
}

void WedgePosition::rewireSpacing()
{
    param::Transaction guard;
    Wedge* wedge = wedgeOrWarn();
    const Geometry g = geometry();
    if (!wedge || !g.part)
        return;
    // The radius and the contact surface set the upper limit of the spacing and the arc in
    // place(); the weld direction decides which offset receives that arc. None of them matters on
    // a plate.
    follow(probeCenterSpacing, g.direction, g.pipe);
    follow(probeCenterSpacing, &wedge->contactSurface, g.pipe);
    follow(probeCenterSpacing, &g.part->radius, g.pipe);
}

} // namespace zor::config
