#pragma once

#include "flc/BeamPath.h"
#include "math/Evaluator.h"

namespace zor::flc {

// A path from a source inside a pipe wall out through the outer circle to a target in the wedge;
// its value at a polar angle is the signed miss distance of the refracted ray from the target.
class FocusBeam : public Evaluator
{
public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

    FocusBeam(double outerRadius, const math::Vector2d& source, const math::Vector2d& target, double refractionRatio,
              double sourceVelocity, double targetVelocity)
        : outerRadius(outerRadius)
        , source(source)
        , target(target)
        , refractionRatio(refractionRatio)
        , sourceVelocity(sourceVelocity)
        , targetVelocity(targetVelocity)
    {}

    virtual BeamPath path(double angle) const = 0;

    double outerRadius;
    math::Vector2d source;
    math::Vector2d target;
    double refractionRatio; // target velocity / source velocity
    double sourceVelocity;
    double targetVelocity;

protected:
    // Signed distance of the target from the line through q along the refracted direction of d;
    // throws code 28 when the ray cannot leave the part.
    double missDistance(const math::Vector2d& q, const math::Vector2d& d) const;
};

} // namespace zor::flc
