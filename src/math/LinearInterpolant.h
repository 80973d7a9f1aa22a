#pragma once

#include "math/GeometryTypes.h"
#include "math/Interpolant.h"

namespace zor::math {

// The straight line through two points of the plane.
class LinearInterpolant : public Interpolant
{
public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

    LinearInterpolant(const Vector2d& first, const Vector2d& second);

    double at(double x) const override;
    double inverseAt(double y) const override;
    double slopeAt(double x) const override;
    bool isEqual(const Interpolant* other) const override;

protected:
    Vector2d m_first;
    Vector2d m_second;
};

} // namespace zor::math
