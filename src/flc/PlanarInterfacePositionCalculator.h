#pragma once

#include "flc/InterfacePositionCalculator.h"

namespace zor::flc {

// The plane z = 0.
class PlanarInterfacePositionCalculator : public InterfacePositionCalculator
{
public:
    using InterfacePositionCalculator::InterfacePositionCalculator;

    math::Point3d positionFromDirection(math::Point3d source, const WedgeSetup& wedge, const double& partVelocity,
                                        const math::Vector3d& direction, double& rotation,
                                        math::Point3d centre) const override;
    Result positionFromTarget(math::Point3d source, const WedgeSetup& wedge, const double& partVelocity,
                              math::Point3d& entry, const math::Point3d& target, math::Point3d centre) const override;

    // Offset along x, from the source's foot, of the least-time crossing of a source h1 above the plane
    // and a target h2 deep and d away; none for non-finite input. A guess strictly between the feet
    // replaces the closed-form quartic as the start of the refinement: the result is the same.
    static std::optional<double> leastTimeOffset(double d, double h1, double h2, double wedgeVelocity,
                                                 double partVelocity, std::optional<double> guess = std::nullopt);
};

} // namespace zor::flc
