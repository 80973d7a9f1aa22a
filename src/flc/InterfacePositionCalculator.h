#pragma once

#include "flc/Result.h"
#include "math/GeometryTypes.h"

namespace zor::flc {

struct WedgeSetup;

// Finds where a sound path crosses the contact surface between wedge and part.
class InterfacePositionCalculator
{
public:
    InterfacePositionCalculator(int gridSize, double tolerance)
        : gridSize(gridSize)
        , tolerance(tolerance)
    {}
    virtual ~InterfacePositionCalculator() = default;

    // Entry point of the ray from the source that refracts into the direction in the part. rotation
    // receives the turn about y by which the caller follows the local surface.
    virtual math::Point3d positionFromDirection(math::Point3d source, const WedgeSetup& wedge,
                                                const double& partVelocity, const math::Vector3d& direction,
                                                double& rotation, math::Point3d centre) const = 0;

    // Entry point of the least-time path from the source to the target; entry is left unchanged on failure.
    virtual Result positionFromTarget(math::Point3d source, const WedgeSetup& wedge, const double& partVelocity,
                                      math::Point3d& entry, const math::Point3d& target,
                                      math::Point3d centre) const = 0;

    int gridSize;
    double tolerance;
};

} // namespace zor::flc
