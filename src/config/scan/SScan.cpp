/*
 * Builds the sectorial scan's parameters, derives the fan that the focal laws are computed for and
 * fills the flc structures with it. The start angle, the user's stop angle and the resolution give
 * stopAngleAdj; these feed focalLawList, and the laws in turn give the effective angles, which the
 * sensitivity zone's angles follow. That flow runs one way: an effective angle must not become an
 * input of the law list. A curved scan also passes the part's radius and thickness, and in
 * constant resolution a grid of depths and arc steps.
 */
#include "config/scan/SScan.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgeSurfacePaths.h"
#include "config/wedge/WedgePosition.h"
#include "flc/ScanSetup.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "param/ChildNotFoundException.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::config {

namespace {

constexpr double sectorialPi = 3.141592653589793;

} // namespace

SScan::FocusOffset::FocusOffset(SScan* scan, const QString& name)
    : LengthIn(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->focalisation);
}

SScan::AngularResolution::AngularResolution(SScan* scan, const QString& name)
    : AngleIn(scan, name, TType(), true)
{
    param::Transaction guard;
    addDependency(&scan->focalisation);
}

SScan::DepthResolution::DepthResolution(SScan* scan, const QString& name)
    : LengthIn(scan, name, TType(), true)
{
    param::Transaction guard;
    addDependency(&scan->focalisation);
}

SScan::StartAngleUser::StartAngleUser(SScan* scan, const QString& name)
    : AngleIn(scan, name, TType(), true)
{
    param::Transaction guard;
    addDependency(&scan->angularResolution);
}

SScan::StopAngleUser::StopAngleUser(SScan* scan, const QString& name)
    : AngleIn(scan, name, TType(70), true)
{
    param::Transaction guard;
    addDependency(&scan->startAngle);
    addDependency(&scan->angularResolution);
}

SScan::StopAngleAdj::StopAngleAdj(SScan* scan, const QString& name)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
{
    param::Transaction guard;
    addInput(&scan->startAngle);
    addInput(&scan->stopAngleUser);
    addInput(&scan->angularResolution);
}

bool SScan::StopAngleAdj::recalculate() const
{
    param::Transaction guard;
    // A curved scan steps by whole degrees from the stop the user gave.
    if (m_scan->isCurvedPA()) {
        storedValue() = m_scan->stopAngleUser.get();
        return true;
    }
    // The distance is rounded up to a whole number of steps, so the result can pass the stop the
    // user asked for: from 35 to 70.2 by 0.5 is 70.4 steps, taken as 71, which gives 70.5.
    const double s = m_scan->startAngle.get().value();
    const double e = m_scan->stopAngleUser.get().value();
    const double r = m_scan->angularResolution.get().value();
    // Negated so that a NaN resolution is refused along with zero and negative ones; the step
    // check below catches a NaN stop the same way.
    if (!(r > 0))
        return false;
    // A stored non-finite angle or resolution must never reach the integer conversion: the value stays.
    const double steps = std::ceil(std::abs(e - s) / r);
    if (!std::isfinite(s) || !(steps <= double(std::numeric_limits<int>::max())))
        return false;
    // Exact: the law count that recorded data depend on.
    storedValue() = TType(s + int(steps) * r);
    return true;
}

// One class serves both ends of the fan, with last choosing the end. The wanted angle is a sibling
// kept by pointer and not owned, so it must live as long as this output.
SScan::EffectiveAngle::EffectiveAngle(SScan* scan, const QString& name, param::LeafT<datatype::Angle>* wanted,
                                      bool last)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
    , m_wanted(wanted)
    , m_last(last)
{
    param::Transaction guard;
    addInput(wanted);
    addInput(&scan->focalLawList);
}

bool SScan::EffectiveAngle::recalculate() const
{
    param::Transaction guard;
    const auto& laws = m_scan->focalLawList.get();
    const double wanted = m_wanted->get().value();
    storedValue() = TType(wanted);
    // first() and last() need a non-empty list. The code below takes the laws to be in rising
    // order of receive angle: a fan wanted from 35 to 70 with laws from 37 to 66 becomes 37 to 66,
    // while wider laws leave 35 and 70.
    if (laws.isEmpty())
        return false;
    // Only the part of the requested fan for which laws exist.
    if (m_last)
        storedValue() = TType(std::min(wanted, laws.last().rx.refractedAngleDeg));
    else
        storedValue() = TType(std::max(wanted, laws.first().rx.refractedAngleDeg));
    return true;
}

// Declaration order matters: effectiveStopAngle must follow stopAngleAdj, and the zone angles must
// follow the effective angles, since their constructors register the earlier ones.
SScan::SScan(param::Param* parent, const QString& name)
    : ScanPA(parent, name)
    , focusOffset(this, QStringLiteral("focusOffset"))
    , angularResolution(this, QStringLiteral("angularResolution"))
    , depthResolution(this, QStringLiteral("depthResolution"))
    , startAngle(this, QStringLiteral("startAngle"))
    , stopAngleUser(this, QStringLiteral("stopAngleUser"))
    , stopAngleAdj(this, QStringLiteral("stopAngleAdj"))
    , effectiveStartAngle(this, QStringLiteral("effectiveStartAngle"), &startAngle, false)
    , effectiveStopAngle(this, QStringLiteral("effectiveStopAngle"), &stopAngleAdj, true)
    , sensitivityZoneAngleStart(this, QStringLiteral("sensitivityZoneAngleStart"), &sensitivityZoneBeamStart)
    , sensitivityZoneAngleRange(this, QStringLiteral("sensitivityZoneAngleRange"), &sensitivityZoneBeamRange)
{
    param::Transaction guard;
    velocityWizardParams = new wizard::velocity::sectorial::Params(this, QStringLiteral("velocityWizardParams"));
    // The wizard was built before the scan knew its kind, which its reflector default follows.
    velocityWizard.type.setValue(velocityWizard.type.defaultValue());
    // Stored after the kind's own children: the fan's angles load first, and a change of them resets the
    // calibrations and clears the curves.
    for (param::Param* child : std::initializer_list<param::Param*>{
             &sensitivityCurve, &wedgeDelayCurve, &dacCurveList, &tcgCurveList, sensitivityCalStatus.get(),
             wedgeDelayCalStatus.get(), &dacCalStatus, &tcg, &dgsCalStatus, &dgsCurveList})
        moveChildToEnd(*child);
    focusOffset.setValue(datatype::Length(0));
    angularResolution.setValue(datatype::Angle(0.5));
    depthResolution.setValue(datatype::Length(2));
    startAngle.setValue(datatype::Angle(35));
    // A new receive wedge, or a new contact surface of it, changes the laws.
    probeNameRx.subscribe(&focalLawList.inputWatcher(), wedgeSurfacePaths());
    // fillFlcStructs reads the fan values added here, so a parameter newly read there needs its
    // line too, or the laws would not follow it. The user's stop angle reaches the laws through
    // stopAngleAdj.
    focalLawList.addInput(&Config::configOf(this)->part().partGeometry);
    focalLawList.addInput(&startAngle);
    focalLawList.addInput(&stopAngleAdj);
    focalLawList.addInput(&angularResolution);
    focalLawList.addInput(&focusOffset);
    focalLawList.addInput(&depthResolution);
    focalDistance.addDependency(&angularResolution);
    for (param::Param* curves : std::initializer_list<param::Param*>{&dacCurveList, &tcgCurveList}) {
        curves->addDependency(&startAngle);
        curves->addDependency(&effectiveStopAngle);
    }
    watchSurfaces();
    watchWithAmplitudeStatuses(
        {&angularResolution, &depthResolution, &effectiveStartAngle, &effectiveStopAngle, &focusOffset});
}

SScan::~SScan()
{
    delete velocityWizardParams;
}

bool SScan::fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    if (!ScanPA::fillFlcStructs(setup, txSetup, rxSetup))
        return false;
    param::Transaction guard;
    if (!startAngle.isValid())
        return false;
    setup.startAngle = startAngle.get().value() * sectorialPi / 180;
    // Validity is asked of the stop the user entered, but the adjusted stop is what is passed on:
    // 70.5 degrees becomes 1.2305 rad.
    if (!stopAngleUser.isValid())
        return false;
    setup.stopAngle = stopAngleAdj.get().value() * sectorialPi / 180;
    if (!angularResolution.isValid())
        return false;
    setup.angleStep = angularResolution.get().value() * sectorialPi / 180;
    if (isCurvedPA()) {
        const Part& part = Config::configOf(this)->part();
        // Radius and thickness go in first because fillConstantResolution reads them back from
        // setup.
        setup.partRadius = part.radius.get().value();
        setup.partThickness = part.thickness.get().value();
        setup.curved = true;
        if (isConstantResolutionFocalisation()) {
            // The grid reads the receive probe's placed elements, which a refused placement leaves empty.
            try {
                if (!fillConstantResolution(setup) || !(setup.resolutionArcLength > 0))
                    return false;
            } catch (const param::ChildNotFoundException&) {
                // Handlers are tried in order, so these two stand before the general one: a
                // missing child or wedge goes on to the caller, while another zor::Exception is
                // logged and ends as false.
                throw;
            } catch (const Wedge::WedgeNotFoundException&) {
                throw;
            } catch (const zor::Exception& e) {
                HLogger::error(QStringLiteral("Could not fill focalLawList_fillFlcStructs: %1").arg(e.message()));
                return false;
            }
        }
    }
    setup.focusOffset = focusOffset.get().value();
    return true;
}

bool SScan::fillConstantResolution(flc::ScanSetup& setup) const
{
    param::Transaction guard;
    const Probe* probe = probeNameRx.item();
    const double r = setup.partRadius;
    const double probeArc = math::circularLength(r, probe->wedge()->length.get().value());
    const WedgePosition* position = probe->wedgePos;
    const double rotation = position->rotationZ.get().value();
    double offset = position->indexOffset.get().value();
    // -90 and 270 degrees are the same turn, and there the offset counts the other way: with a
    // probe arc of 40 and an offset of 5 the arc length is 45, at other rotations 35.
    if (math::fuzzyCompare(rotation, -90, 1e-9) || math::fuzzyCompare(rotation, 270, 1e-9))
        offset = -offset;
    setup.resolutionArcLength = probeArc - offset;
    const math::Point3d p = probe->lastElementOnCurvedContact();
    // The last element's distance from the origin in the x-z plane goes through the same
    // circularLength as the wedge length, so that the two can be subtracted.
    const double d = std::sqrt(p.x() * p.x() + p.z() * p.z());
    const double q = std::abs(setup.resolutionArcLength - math::circularLength(r, d));
    setup.resolutionProbeArc = probeArc;
    const double resolution = depthResolution.get().value();
    setup.depthResolution = resolution;
    // Stored values: the counts must be whole numbers an instrument could hold, never a conversion of infinity.
    const double depthCount = std::ceil(setup.partThickness / resolution) + 1;
    // A thickness of 10 at a resolution of 2 gives 5 steps and so 6 depths, both ends counted; a q
    // of 7 gives 3.5, rounded up to 4, without the extra one.
    const double arcCount = std::ceil(q / resolution);
    constexpr double MaxCount = 1 << 20;
    // Dividing by a zero resolution gives infinity or NaN in floating point, so this test may
    // follow the division. The negated ranges refuse NaN too, and what passes fits in qint32.
    if (!(resolution > 0) || !(depthCount >= 0 && depthCount <= MaxCount) || !(arcCount >= 0 && arcCount <= MaxCount))
        return false;
    setup.resolutionDepthCount = qint32(depthCount);
    setup.resolutionArcCount = qint32(arcCount);
    return true;
}

int SScan::classType() const
{
    return 0;
}

} // namespace zor::config
