#pragma once

#include "math/GeometryTypes.h"

namespace zor::i3d {

// A straight ray to cast: from start towards target (which only gives the first direction), over length.
class Ray
{
public:
    // Zero rather than indeterminate: a caster cast before it is given a ray then yields two points at the origin.
    Ray()
        : start(0, 0, 0)
        , target(0, 0, 0)
    {}
    Ray(const math::Point3f& start, const math::Point3f& target, float length)
        : start(start)
        , target(target)
        , length(length)
    {}

    math::Point3f start;
    math::Point3f target;
    float length = 0.0f;
};

} // namespace zor::i3d
