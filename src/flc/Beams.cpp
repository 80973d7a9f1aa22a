/*
 * Models beams that run from a source through a pipe and refract out of its outer circle, directly
 * or after one bounce off the inner circle. For a trial polar angle, evaluate returns the signed
 * distance by which the refracted ray passes the target, which a root search can drive to zero.
 * path joins the exit point straight to the target without refracting, so its results describe a
 * real beam just at a root of evaluate.
 */
#include "flc/DirectBeam.h"
#include "flc/InnerReboundBeam.h"

#include "flc/Error.h"
#include "math/GeometryUtilities.h"

#include <cmath>
#include <stdexcept>

namespace zor::flc {

using math::Vector2d;

double FocusBeam::missDistance(const Vector2d& q, const Vector2d& t) const
{
    // t must have unit length, or foot is not the foot of the perpendicular from the target. The
    // sign tells the side: with q (0,50) and t (0,1), a target at (3,80) gives 3 and one at
    // (-3,80) gives -3.
    const Vector2d w = target - q;
    const Vector2d foot = q + t * t.dot(w);
    const double cross = w.x() * t.y() - w.y() * t.x();
    const double sign = cross > 0 ? 1.0 : (cross < 0 ? -1.0 : 0.0);
    return (target - foot).norm() * sign;
}

namespace {
// Refracts d leaving through the surface whose inward normal is n; code 28 when impossible.
Vector2d refractOut(const Vector2d& d, const Vector2d& n, double eta)
{
    const math::OptionalPoint2d t = math::refract(d, n, eta);
    if (!t)
        throw Error::BeamReflectedIntoPart;
    return *t;
}
} // namespace

double DirectBeam::evaluate(double angle) const
{
    const Vector2d radial(std::cos(angle), std::sin(angle));
    const Vector2d q = outerRadius * radial;
    // This close to q the direction from the source is mostly rounding, and at zero distance it
    // has no value, so the normal is used.
    if ((source - q).squaredNorm() < 0.001)
        return missDistance(q, radial);
    const Vector2d d = (q - source).normalized();
    // A source on the outer surface (a grid point there, give or take rounding) does not meet q from inside: it
    // leaves along the normal, as it does at q itself.
    if (!(d.dot(radial) > 0))
        return missDistance(q, radial);
    return missDistance(q, refractOut(d, -radial, refractionRatio));
}

BeamPath DirectBeam::path(double angle) const
{
    BeamPath p;
    const Vector2d radial(std::cos(angle), std::sin(angle));
    p.refractionPoint = outerRadius * radial;
    p.reboundPoint = Vector2d::Zero();
    p.sourcePathLength = (source - p.refractionPoint).norm();
    p.sourceTime = p.sourcePathLength / sourceVelocity;
    p.targetTime = (target - p.refractionPoint).norm() / targetVelocity;
    p.towardsSource = (source - p.refractionPoint) / p.sourcePathLength;
    p.incidenceAngle = std::acos(p.towardsSource.dot(-radial) / (p.towardsSource.norm() * radial.norm()));
    p.markerPoint =
        p.refractionPoint + 0.1 * outerRadius * Vector2d(std::cos(p.incidenceAngle), std::sin(p.incidenceAngle));
    return p;
}

Vector2d InnerReboundBeam::leavingPoint(const Vector2d& rebound, const Vector2d& reflected) const
{
    const math::OptionalPoint2d l = math::rayCircleIntersection(Vector2d::Zero(), outerRadius, rebound, reflected);
    if (!l)
        throw std::runtime_error("Optional value not defined");
    return *l;
}

double InnerReboundBeam::evaluate(double angle) const
{
    const Vector2d u(std::cos(angle), std::sin(angle));
    const Vector2d q = innerRadius * u;
    const Vector2d d = (q - source).normalized();
    const Vector2d r = math::reflect(d, u);
    const Vector2d l = leavingPoint(q, r);
    return missDistance(l, refractOut(r, -l.normalized(), refractionRatio));
}

BeamPath InnerReboundBeam::path(double angle) const
{
    BeamPath p;
    const Vector2d u(std::cos(angle), std::sin(angle));
    const Vector2d q = innerRadius * u;
    const Vector2d d = (q - source).normalized();
    const Vector2d r = math::reflect(d, u);
    const Vector2d l = leavingPoint(q, r);
    p.refractionPoint = l;
    p.reboundPoint = q;
    p.sourcePathLength = (source - q).norm() + (q - l).norm();
    p.sourceTime = p.sourcePathLength / sourceVelocity;
    p.targetTime = (target - l).norm() / targetVelocity;
    // This follows the first leg, from the rebound point back to the source, so a focus moved
    // along it lengthens that leg.
    p.towardsSource = (source - q).normalized();
    p.incidenceAngle = math::angleBetween(r, Vector2d(l.normalized()));
    p.markerPoint = l + (q - l) * 0.5;
    return p;
}

} // namespace zor::flc
