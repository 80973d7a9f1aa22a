/*
 * Fits a straight line through the echo depths of the wedge-delay zone's focal laws and derives
 * corrections to the wedge's angle, back height and delay from it. Data runs along a chain of
 * outputs: the curve feeds the coefficients, these feed the angle and the back height, and the
 * back height feeds the delay. Each output registers its inputs in its constructor, so the group
 * has to create them in that order. Recalculations return false, leaving their current value
 * unassigned, when the probe, the wedge or a usable number is lacking. The fit has a flat and a
 * curved form, and the angle must be derived in the same form.
 */
#include "config/wizard/wedgeAngle/common/Params.h"

#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <vector>

namespace zor::config::wizard::wedgeAngle::common {

namespace {

using Points = ScanPA::CurvePoints;

// Each inner list is one path with one component per level, so {"wedge", "#0", "backHeight"}
// becomes a single list of three strings.
QList<QStringList> componentLists(std::initializer_list<std::initializer_list<const char*>> paths)
{
    QList<QStringList> lists;
    for (const auto& components : paths) {
        QStringList list;
        for (const char* c : components)
            list << QLatin1String(c);
        lists << list;
    }
    return lists;
}

// What the fit reads of the transmit probe: its pitch.
const QList<QStringList>& pitchPaths()
{
    static const QList<QStringList> paths = componentLists({{"elementPitchDim1"}});
    return paths;
}

// Where the first element lies from the wedge's back.
const QList<QStringList>& backDistancePaths()
{
    static const QList<QStringList> paths =
        componentLists({{"elementOffsetDim1"}, {"elementSizeDim1"}, {"wedge"}, {"wedge", "#0", "probeBackDistance"}});
    return paths;
}

const QList<QStringList>& backHeightPaths()
{
    static const QList<QStringList> paths = componentLists({{"wedge"}, {"wedge", "#0", "backHeight"}});
    return paths;
}

// One NaN or infinity among the two coefficients or the three covariance terms is enough to reject
// the line.
bool finite(const math::RegressionCoefficients& c)
{
    return std::isfinite(c.c0) && std::isfinite(c.c1) && std::isfinite(c.cov00) && std::isfinite(c.cov01) &&
           std::isfinite(c.cov11);
}

} // namespace

// Reports no change only when both the old and the new list are empty. An empty list over a filled
// one is stored and clears it, and a filled list is stored even if it equals the old one.
bool Params::WedgeAngleCurve::setValue(const ScanPA::CurvePoints& points)
{
    param::Transaction guard;
    if (get().isEmpty() && points.isEmpty())
        return false;
    store(points);
    return true;
}

// The qualified call goes straight to the base check and bypasses any validation of the classes
// between.
int Params::WedgeAngleCurve::validate(QString& reason) const
{
    return Param::validate(reason);
}

// ---------------------------------------------------------------------------------------------------------------
// The fit and its corrections

Params::WedgeAngleCoefficients::WedgeAngleCoefficients(Params* group, const QString& name)
    : Output(group, name)
    , m_group(group)
{
    param::Transaction guard;
    // The scan is already reachable here, because the group's base class received its parent
    // before the group created this output. The curve must exist too, since curve() dereferences
    // its pointer.
    ScanPA* scan = group->scan();
    addInput(&group->curve());
    addInput(&scan->bucketsPerBeam);
    addInput(&scan->probeNameTx);
    addInput(&scan->wedgeDelayZoneBeamStart);
    addInput(&scan->wedgeDelayZoneBeamRange);
    // The flat fit reads the pitch through the selected probe, so the watcher follows that path as
    // well as the probe name. The destructor has to undo this subscription.
    scan->probeNameTx.subscribe(&inputWatcher(), pitchPaths());
}

Params::WedgeAngleCoefficients::~WedgeAngleCoefficients()
{
    m_group->scan()->probeNameTx.unsubscribe(&inputWatcher());
}

QString Params::WedgeAngleCoefficients::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::WedgeAngleCoefficients", "Wedge Angle Coefficient");
}

bool Params::WedgeAngleCoefficients::recalculate() const
{
    param::Transaction guard;
    int first = 0;
    int count = 0;
    // Fills first and count with the zone's span of focal laws, given the number of points in the
    // curve.
    m_group->scan()->zoneBeams(QStringLiteral("wedgeDelay"), m_group->curve().get().size(), first, count);
    math::RegressionCoefficients c;
    try {
        if (!m_group->fit(first, count, c))
            return false;
    } catch (const param::ChildNotFoundException&) {
        // No transmit probe: nothing to fit until one is selected.
        return false;
    }
    currentValue() = c;
    return true;
}

// True with zero coefficients means there is nothing to fit yet, and dependants then compute from
// zeros; false means the calculation failed. The result is reset first and assigned only after a
// successful regression, so a failure also leaves zeros in it.
bool Params::fit(int first, int count, math::RegressionCoefficients& result) const
{
    param::Transaction guard;
    result = math::RegressionCoefficients();
    const Points& points = m_curve->get();
    if (!m_curve->isValid() || points.size() < 2 || count <= 2)
        return true;
    const bool curved = m_isCurve->get().value();
    // The laws the zone names must all be there, and for the curved fit their directions too.
    const qint64 end = qint64(first) + count;
    if (first < 0 || end > points.size() || (curved && end > beamDirections.size()))
        return true;
    const unsigned samples = scan()->bucketsPerBeam.get().value();
    if (samples == 0)
        return false;
    // The curved fit does not look up the probe here, so it needs no pitch.
    const double pitch =
        curved ? 0.0 : static_cast<Probe*>(scan()->probeNameTx.item())->elementPitchDim1->get().value();
    std::vector<double> x(static_cast<std::size_t>(count));
    std::vector<double> y(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int i = first + k;
        const AngularCalibrationCurve::Point& p = points.at(i);
        // The offset is a sample position between the start and stop of the path. With z from 10
        // to 30, offset 50 and 200 samples, the depth is 10 + 0.25 * 20 = 15. The conversions to
        // double prevent an integer division.
        const double depth = p.startPath.z() + double(p.offset) / double(samples) * (p.stopPath.z() - p.startPath.z());
        if (!curved) {
            // Uses the index in the whole curve, not k, so that x = 0 stays at the curve's first
            // point wherever the zone begins. With pitch 0.5, a zone starting at law 4 has its
            // first x at 2. The back height estimate relies on this origin.
            x[std::size_t(k)] = i * pitch;
            y[std::size_t(k)] = depth;
            continue;
        }
        const QPointF& direction = beamDirections.at(i);
        const double length = std::hypot(direction.x(), direction.y());
        // Scales the direction to the depth plus the radial offset, whatever the vector's own
        // length. For direction (3, 4), depth 15 and offset 5, m is 20 / 5 = 4 and the point is
        // (12, 16) before the arc's origin is subtracted.
        const double m = (depth + radialOffset) / length;
        x[std::size_t(k)] = direction.x() * m - arcOrigin.x();
        y[std::size_t(k)] = direction.y() * m - arcOrigin.y();
    }
    try {
        const math::RegressionCoefficients c = math::linearRegression(x.data(), y.data(), count);
        if (!finite(c))
            return false;
        result = c;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Params::WedgeAngleCorrection::WedgeAngleCorrection(Params* group, const QString& name)
    : Output(group, name)
    , m_group(group)
{
    param::Transaction guard;
    addInput(&group->coefficients());
}

QString Params::WedgeAngleCorrection::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::WedgeAngleCorrection", "Wedge Angle Correction");
}

bool Params::WedgeAngleCorrection::recalculate() const
{
    param::Transaction guard;
    // The flat fit measures x along the row of elements, so depth over x is a sine; the curved fit
    // uses Cartesian points, so its slope is a tangent. A slope of 0.5 gives 30 degrees when flat
    // and about 26.57 degrees when curved.
    const double slope = m_group->coefficients().get().c1;
    const bool curved = m_group->isCurve().get().value();
    // A flat slope beyond +-1 has no angle.
    if (!curved && std::abs(slope) > 1)
        return false;
    const double angle = curved ? std::atan(slope) : std::asin(slope);
    currentValue() = datatype::Angle(angle * 180 / 3.141592653589793);
    return true;
}

Params::WedgeBackHeightCorrection::WedgeBackHeightCorrection(Params* group, const QString& name)
    : Output(group, name)
    , m_group(group)
{
    param::Transaction guard;
    ScanPA* scan = group->scan();
    addInput(&group->coefficients());
    addInput(&scan->probeNameTx);
    // The distance is read from the probe and its wedge, so their paths are watched besides the
    // direct inputs.
    scan->probeNameTx.subscribe(&inputWatcher(), backDistancePaths());
}

Params::WedgeBackHeightCorrection::~WedgeBackHeightCorrection()
{
    m_group->scan()->probeNameTx.unsubscribe(&inputWatcher());
}

QString Params::WedgeBackHeightCorrection::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::WedgeBackHeightCorrection", "Wedge Back Height Correction");
}

bool Params::WedgeBackHeightCorrection::recalculate() const
{
    param::Transaction guard;
    try {
        const Probe* probe = static_cast<Probe*>(m_group->scan()->probeNameTx.item());
        const Wedge* wedge = probe->wedge();
        // Distance from the wedge's back to the first element, including half an element size: 20
        // + 5 + 0.5 * 0.6 = 25.3. It is negated below because the back lies before x = 0, so the
        // line is extrapolated to x = -25.3.
        const double distance = wedge->probeBackDistance.get().value() + probe->elementOffsetDim1->get().value() +
                                0.5 * probe->elementSizeDim1->get().value();
        currentValue() = datatype::Length(math::linearRegressionEstimate(-distance, m_group->coefficients().get()));
        return true;
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
}

Params::WedgeAngleDelayCorrection::WedgeAngleDelayCorrection(Params* group, const QString& name)
    : Output(group, name)
    , m_group(group)
{
    param::Transaction guard;
    ScanPA* scan = group->scan();
    addInput(&group->backHeightCorrection());
    addInput(&scan->velocity);
    addInput(&scan->probeNameTx);
    scan->probeNameTx.subscribe(&inputWatcher(), backHeightPaths());
}

Params::WedgeAngleDelayCorrection::~WedgeAngleDelayCorrection()
{
    m_group->scan()->probeNameTx.unsubscribe(&inputWatcher());
}

QString Params::WedgeAngleDelayCorrection::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::WedgeAngleDelayCorrection", "Delay Correction");
}

bool Params::WedgeAngleDelayCorrection::recalculate() const
{
    param::Transaction guard;
    // The height comes from the fitted line, while backHeight below is the value currently set on
    // the wedge; only their difference matters.
    const double height = m_group->backHeightCorrection().get().value();
    double backHeight = 0;
    try {
        const Probe* probe = static_cast<Probe*>(m_group->scan()->probeNameTx.item());
        backHeight = probe->wedge()->backHeight.get().value();
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
    // Negative and NaN velocities are refused as well: the check is written as a negated
    // comparison because NaN fails every ordering.
    const double velocity = m_group->scan()->velocity.get().value();
    // A velocity of 0 has no time.
    if (!(velocity > 0) || !std::isfinite(velocity))
        return false;
    // The factor 2 counts the way there and back. Heights of 12 and 10 at velocity 2000 give 2 * 2
    // / 2000 = 0.002. The absolute value drops the direction of the difference, so a wedge set too
    // high or too low by the same amount gives the same delay.
    currentValue() = datatype::Lapse(2 * std::abs(height - backHeight) / velocity);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The group

Params::Params(param::Param* scan, const QString& name)
    : Param(scan, name)
{
    param::Transaction guard;
    // The cast is unchecked, so the parent passed in must be a ScanPA.
    auto* pa = static_cast<ScanPA*>(scan);
    // The status comes first because the curve receives its pointer. The curve must precede the
    // coefficients, these the angle and back height corrections, and the back height the delay, as
    // each constructor dereferences the earlier members.
    m_status = std::make_unique<CalibrationStatus>(scan, QStringLiteral("wedgeAngleCalibrationStatus"), true);
    m_curve = std::make_unique<WedgeAngleCurve>(pa, QStringLiteral("wedgeAngleCurve"), m_status.get());
    m_coefficients = std::make_unique<WedgeAngleCoefficients>(this, QStringLiteral("wedgeAngleCoefficients"));
    m_angleCorrection = std::make_unique<WedgeAngleCorrection>(this, QStringLiteral("wedgeAngleCorrection"));
    m_backHeightCorrection =
        std::make_unique<WedgeBackHeightCorrection>(this, QStringLiteral("wedgeBackHeightCorrection"));
    m_delayCorrection = std::make_unique<WedgeAngleDelayCorrection>(this, QStringLiteral("wedgeAngleDelayCorrection"));
    m_isCurve = std::make_unique<CurvedWedge>(this, QStringLiteral("isCurve"), BaseType<bool>(false));
    // Created after the outputs, as stored; the fit and the angle change with it too.
    m_coefficients->addInput(m_isCurve.get());
    m_angleCorrection->addInput(m_isCurve.get());
    m_gain = std::make_unique<Gain>(this, QStringLiteral("gainWizard"), datatype::Gain(10));
    m_startPath = std::make_unique<Path>(this, QStringLiteral("startPath"), datatype::TravelLength(2.5), true);
    m_rangePath = std::make_unique<Path>(this, QStringLiteral("rangePath"), datatype::TravelLength(2.5), true);
}

// The members are destroyed before the Param base, so the outputs' destructors can still reach the
// scan through the group to unsubscribe. The scan's probeNameTx must therefore outlive this group.
Params::~Params() = default;

ScanPA* Params::scan() const
{
    return static_cast<ScanPA*>(const_cast<Params*>(this)->parentParam());
}

} // namespace zor::config::wizard::wedgeAngle::common
