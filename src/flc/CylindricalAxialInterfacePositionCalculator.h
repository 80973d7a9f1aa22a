/*
 * Declares how a cylinder lying along x finds interface positions in two ways, one from a ray
 * direction and one from a target point. Both overrides take the curvature centre per call, and
 * construction is inherited from the base.
 */
#pragma once

#include "flc/InterfacePositionCalculator.h"

namespace zor::flc {

// A cylinder whose axis runs along x through the curvature centre.
class CylindricalAxialInterfacePositionCalculator : public InterfacePositionCalculator
{
public:
    using InterfacePositionCalculator::InterfacePositionCalculator;

    math::Point3d positionFromDirection(math::Point3d source, const WedgeSetup& wedge, const double& partVelocity,
                                        const math::Vector3d& direction, double& rotation,
                                        math::Point3d centre) const override;
    // Unlike the direction form, which returns the point itself, this one returns a Result and
    // takes entry by non-const reference.
    Result positionFromTarget(math::Point3d source, const WedgeSetup& wedge, const double& partVelocity,
                              math::Point3d& entry, const math::Point3d& target, math::Point3d centre) const override;
};

} // namespace zor::flc
