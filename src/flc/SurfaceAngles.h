#pragma once

#include "math/GeometryTypes.h"

namespace zor::flc {

// A normal of the contact surface at a point, not normalised, pointing from the point towards the axis.
math::Vector3d surfaceNormal(const math::Point3d& point, qint32 contactSurface, const math::Point3d& centre);
// Angle of b - a to the surface normal at a, signed by the cross product's component along axis.
double signedAngleToNormal(const math::Point3d& a, const math::Point3d& b, qint32 contactSurface,
                           const math::Point3d& centre, const math::Vector3d& axis);
// Unsigned angle of b - a to the surface normal at b.
double angleToNormal(const math::Point3d& a, const math::Point3d& b, qint32 contactSurface,
                     const math::Point3d& centre);
double angleToAxis(const math::Point3d& a, const math::Vector3d& v, const math::Point3d& b);

} // namespace zor::flc
