/*
 * Traces each active element and the central ray of a law half from the probe to the part, and
 * derives angles, path lengths and near field. The computeAll methods loop over laws and sides,
 * choosing between computeWithoutWedge and the pair computeElementPaths and computeCentralRay.
 * Both of these find their interface point through interfacePointRotated, which calls
 * interfacePoint and then checks the wedge limits. Focus points, aperture centres, provisional
 * exit points and active flags must already be in the laws. The first failure ends a run and
 * leaves the remaining halves untraced.
 */
#include "flc/FocalLawsCalculator.h"

#include "flc/FocalisatorFactory.h"
#include "flc/InterfacePositionCalculator.h"
#include "flc/ProbeSetup.h"
#include "flc/ProbeWedge3D.h"
#include "flc/ScanSetup.h"
#include "flc/SurfaceAngles.h"
#include "math/GeometryUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

namespace {
constexpr double DegreesPerRadian = 180.0 / M_PI;

// Zero stays zero, so a law with a nominal angle of 0 gets a refracted angle of exactly 0 without
// a wedge.
double sign(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}
} // namespace

FocalLawsCalculator::FocalLawsCalculator(QVector<FocalLawTxRx>* laws, const ProbeList* probes, const ScanSetup* setup)
    : m_laws(laws)
    , m_probes(probes)
    , m_setup(setup)
{}

FocalLawsCalculator::~FocalLawsCalculator() = default;

// Created at the first request for a side and kept. The result is null when the side's contact
// surface has no calculator, so callers must test it.
const InterfacePositionCalculator* FocalLawsCalculator::calculator(int side)
{
    if (!m_calculators[side])
        m_calculators[side] = createInterfacePositionCalculator((*m_probes)[side].setup->wedge.contactSurface);
    return m_calculators[side].data();
}

Result FocalLawsCalculator::interfacePoint(Point3d& point, const Point3d& target, const Vector3d& direction,
                                           const Point3d& source, int side)
{
    const ProbeEntry& probe = (*m_probes)[side];
    const InterfacePositionCalculator* calc = calculator(side);
    if (!calc)
        return Result(Error::InvalidArguments, side);
    const Point3d& centre = probe.geometry->curvatureReference;
    // Natural laws have no focus to aim at: the ray follows the given direction and target is
    // ignored. Otherwise the point is searched towards target and direction is ignored.
    if (m_setup->natural) {
        double rotation = 0.0;
        point = calc->positionFromDirection(source, probe.setup->wedge, m_setup->velocity, direction, rotation, centre);
        return Result(Error::OK);
    }
    return calc->positionFromTarget(source, probe.setup->wedge, m_setup->velocity, point, target, centre);
}

// Source, target and direction are taken by value because they are turned in place; the caller's
// copies stay as they were.
Result FocalLawsCalculator::interfacePointRotated(Point3d& point, Point3d source, Point3d normalTip, Vector3d direction,
                                                  Point3d target, int side)
{
    // Turning about z leaves a flat contact surface unchanged, which makes the rotation valid
    // there. Other surfaces are solved in their original axes.
    const bool planar = (*m_probes)[side].setup->wedge.contactSurface == 0;
    // Turn about z so that source and target lie in one x-z plane; cosine and sine straight from the offset.
    double c = 1.0, s = 0.0;
    if (planar) {
        const double dx = target.x() - source.x();
        const double dy = target.y() - source.y();
        const double length = std::sqrt(dx * dx + dy * dy);
        // With the target straight below the source there is no direction to turn to, and the
        // identity rotation stays. An offset of (3, 4) gives c = 0.6 and s = 0.8, and the target
        // then lies at (5, 0) from the source.
        if (length > 0) {
            c = dx / length;
            s = dy / length;
        }
        auto turnBack = [c, s](Point3d& p) {
            const double x = p.x() * c + p.y() * s;
            const double y = -p.x() * s + p.y() * c;
            p.x() = x;
            p.y() = y;
        };
        turnBack(source);
        turnBack(normalTip);
        turnBack(target);
        turnBack(direction);
    }
    // The incoming point is the search's starting guess; it turns with the rest.
    Point3d found = point;
    if (planar) {
        const double x = found.x() * c + found.y() * s;
        const double y = -found.x() * s + found.y() * c;
        found.x() = x;
        found.y() = y;
    }
    const Result result = interfacePoint(found, target, direction, source, side);
    if (!result.isOk())
        return Result(result.code, side, result.value);
    // The inverse turn: with c = 0.6 and s = 0.8 a point at (5, 0) returns to (3, 4).
    if (planar) {
        const double x = found.x() * c - found.y() * s;
        const double y = found.x() * s + found.y() * c;
        found.x() = x;
        found.y() = y;
    }
    // Stored before the wedge check, so point is also changed when ExitPointOutsideWedge is
    // returned; a failed search leaves it alone.
    point = found;
    return checkExitInWedge(point, side);
}

// Tests x only. The two outline corners may come in either order, and a point on the edge passes
// despite rounding up to 1e-9.
Result FocalLawsCalculator::checkExitInWedge(const Point3d& point, int side) const
{
    const auto& outline = (*m_probes)[side].geometry->outline;
    const double lo = std::min(outline[0].x(), outline[1].x());
    const double hi = std::max(outline[0].x(), outline[1].x());
    if (point.x() < lo - 1e-9 || point.x() > hi + 1e-9)
        return Result(Error::ExitPointOutsideWedge, side);
    return Result(Error::OK);
}

double FocalLawsCalculator::incidenceAngle(const Point3d& apertureCentre, const Point3d& exitPoint, int side) const
{
    const ProbeWedge3D& g = *(*m_probes)[side].geometry;
    return angleToNormal(apertureCentre, exitPoint, g.contactSurface, g.curvatureReference);
}

double FocalLawsCalculator::refractedAngle(const Point3d& focus, const Point3d& exitPoint, int side) const
{
    const ProbeWedge3D& g = *(*m_probes)[side].geometry;
    return signedAngleToNormal(exitPoint, focus, g.contactSurface, g.curvatureReference, Vector3d(0, -1, 0));
}

double FocalLawsCalculator::nearField(const FocalLaw& half, int side) const
{
    const ProbeSetup& s = *(*m_probes)[side].setup;
    // The count comes from the set-up and not from the active flags, so masked elements still
    // count.
    const double m = m_setup->kind == ScanSetup::Linear
                         ? double(m_setup->apertureSize)
                         : double(side == 0 ? m_setup->lastElementTx - m_setup->firstElementTx + 1
                                            : m_setup->lastElementRx - m_setup->firstElementRx + 1);
    // Aperture length is m elements and m - 1 gaps: 16 elements of 0.5 with gaps of 0.1 give 9.5.
    // The cosine ratio converts it to the width seen by the refracted beam, so both angles must be
    // set before the call.
    const double d =
        ((m - 1) * s.gapDim1 + m * s.elementSizeDim1) * std::cos(half.refractedAngle) / std::cos(half.incidenceAngle);
    const double lambda = m_setup->velocity / s.frequency;
    const double shorter = std::min(d, s.elementSizeDim2);
    const double longer = std::max(d, s.elementSizeDim2);
    const double k = math::rectangularNearFieldFactor(shorter / longer);
    // The path already travelled in the wedge is converted to a length in the part by the velocity
    // ratio and taken off. When it uses up the whole near field, the result is zero.
    const double n = d * d * k / (4 * lambda) -
                     (half.apertureCentre - half.exitPoint).norm() * s.wedge.wedgeVelocity / m_setup->velocity;
    return std::max(n, 0.0);
}

void FocalLawsCalculator::computeWithoutWedge(FocalLaw& half, int side)
{
    const ProbeWedge3D& g = *(*m_probes)[side].geometry;
    // The two lists may differ in length; elements beyond the shorter one are left alone.
    const int n = std::min(half.elements.size(), g.elements.size());
    for (int j = 0; j < n; ++j) {
        ElementLaw& e = half.elements[j];
        e.position = g.elements[j].centre;
        if (e.active) {
            e.interfacePoint = e.position;
            e.partPath = half.natural ? 0.0 : (e.interfacePoint - half.focusPoint).norm();
        } else {
            e.interfacePoint = Point3d::Zero();
        }
    }
    const Vector3d beam = half.focusPoint - half.apertureCentre;
    // A focus that coincides with the aperture centre gives no direction, so the angle is zero.
    // Otherwise angleBetween supplies the size and the nominal angle the sign.
    const double a = beam.isZero(0) ? 0.0 : math::angleBetween(beam, g.elementNormal);
    // Set before nearField is called, so that the wedge path in there becomes zero.
    half.exitPoint = half.apertureCentre;
    half.refractedAngle = a * sign(half.nominalAngle);
    half.refractedAngleDeg = half.refractedAngle * DegreesPerRadian;
    half.nearField = nearField(half, side);
    half.partPath = (half.exitPoint - half.focusPoint).norm();
}

Result FocalLawsCalculator::computeElementPaths(FocalLaw& half, int side)
{
    const ProbeWedge3D& g = *(*m_probes)[side].geometry;
    // One direction serves all elements, so the rays of a natural law run parallel.
    const Vector3d u = (half.focusPoint - half.exitPoint).normalized();
    const int n = std::min(half.elements.size(), g.elements.size());
    // Entry points of neighbouring elements change smoothly: the last two give the guess for the next.
    const Point3d none = Point3d::Constant(std::numeric_limits<double>::quiet_NaN());
    Point3d previous = none, beforePrevious = none;
    Point3d previousPosition = none;
    int found = 0;
    for (int j = 0; j < n; ++j) {
        ElementLaw& e = half.elements[j];
        if (!e.active) {
            e.interfacePoint = Point3d::Zero();
            continue;
        }
        e.position = g.elements[j].centre;
        Point3d entry = none;
        // With entry points at x = 10 and then 12 the next guess is 14. After a single point, the
        // guess moves by the distance between the two elements instead.
        if (found >= 2)
            entry = 2 * previous - beforePrevious;
        else if (found == 1)
            entry = previous + (e.position - previousPosition);
        if (found >= 1)
            entry.z() = 0.0;
        const Result r = interfacePointRotated(entry, e.position, g.elements[j].normalTip, u, half.focusPoint, side);
        if (!r.isOk())
            return Result(r.code, side, r.value);
        e.interfacePoint = entry;
        e.partPath = half.natural ? 0.0 : (entry - half.focusPoint).norm();
        beforePrevious = previous;
        previous = entry;
        previousPosition = e.position;
        ++found;
    }
    return Result(Error::OK);
}

// Runs after computeElementPaths, which still needs the focalisator's exit point for its
// direction. That point is the starting guess here and is replaced only when the search succeeds.
Result FocalLawsCalculator::computeCentralRay(FocalLaw& half, int side)
{
    const ProbeWedge3D& g = *(*m_probes)[side].geometry;
    const Vector3d u = (half.focusPoint - half.exitPoint).normalized();
    Point3d exit = half.exitPoint;
    const Result r = interfacePointRotated(exit, half.apertureCentre, g.elementNormal, u, half.focusPoint, side);
    if (!r.isOk())
        return Result(r.code, side, r.value);
    half.refractedAngle = refractedAngle(half.focusPoint, exit, side);
    half.refractedAngleDeg = half.refractedAngle * DegreesPerRadian;
    half.incidenceAngle = incidenceAngle(half.apertureCentre, exit, side);
    half.incidenceAngleDeg = half.incidenceAngle * DegreesPerRadian;
    half.exitPoint = exit;
    // nearField reads both angles and the exit point, so it has to follow their assignment.
    half.nearField = nearField(half, side);
    half.partPath = (exit - half.focusPoint).norm();
    return Result(Error::OK);
}

void FocalLawsCalculator::computeAllWithoutWedge()
{
    for (FocalLawTxRx& law : *m_laws) {
        computeWithoutWedge(law.tx, 0);
        computeWithoutWedge(law.rx, 1);
    }
}

Result FocalLawsCalculator::computeAllWithWedge()
{
    for (FocalLawTxRx& law : *m_laws) {
        for (int side = 0; side < 2; ++side) {
            Result r = computeElementPaths(law.half(side), side);
            if (r.isOk())
                r = computeCentralRay(law.half(side), side);
            if (!r.isOk())
                return r;
        }
    }
    return Result(Error::OK);
}

// Two probes may differ in having a wedge, so the method is chosen for each side rather than for
// the whole run.
Result FocalLawsCalculator::computeAllMixed()
{
    for (FocalLawTxRx& law : *m_laws) {
        for (int side = 0; side < 2; ++side) {
            FocalLaw& half = law.half(side);
            if (!(*m_probes)[side].setup->wedge.hasWedge) {
                computeWithoutWedge(half, side);
                continue;
            }
            Result r = computeElementPaths(half, side);
            if (r.isOk())
                r = computeCentralRay(half, side);
            if (!r.isOk())
                return r;
        }
    }
    return Result(Error::OK);
}

} // namespace zor::flc
