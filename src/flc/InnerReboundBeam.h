#pragma once

#include "flc/FocusBeam.h"

namespace zor::flc {

// A beam that reflects once on the inner surface of the pipe before it leaves through the outer one.
class InnerReboundBeam : public FocusBeam
{
public:
    InnerReboundBeam(double outerRadius, double innerRadius, const math::Vector2d& source, const math::Vector2d& target,
                     double refractionRatio, double sourceVelocity, double targetVelocity)
        : FocusBeam(outerRadius, source, target, refractionRatio, sourceVelocity, targetVelocity)
        , innerRadius(innerRadius)
    {}

    double evaluate(double angle) const override;
    BeamPath path(double angle) const override;

    double innerRadius;

private:
    math::Vector2d leavingPoint(const math::Vector2d& rebound, const math::Vector2d& reflected) const;
};

} // namespace zor::flc
