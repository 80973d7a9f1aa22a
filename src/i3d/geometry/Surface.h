#pragma once

#include "math/GeometryTypes.h"

#include <limits>

namespace zor::i3d {

// An analytic face of a part that rays meet and are mirrored at.
class Surface
{
public:
    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    virtual ~Surface();

    // Distance from `from` to the surface along the direction towards `to`, with the point met in hit; +infinity
    // (hit untouched) when there is none.
    virtual float intersect(const math::Point3f& from, const math::Point3f& to, math::Point3f& hit) const = 0;
    // Unit normal at a point of the surface.
    virtual math::Point3f normal(const math::Point3f& p) const = 0;
    // The point of the surface that belongs to p.
    virtual math::Point3f project(const math::Point3f& p) const = 0;
    // The point of the surface's core (anchor, centre, axis) nearest to p.
    virtual math::Point3f referencePoint(const math::Point3f& p) const = 0;
    // A new surface of the same kind and geometry, owned by the caller.
    virtual Surface* clone() const = 0;

    // When a line meets the surface twice ahead of its start, take the farther point.
    bool farIntersection() const { return m_farIntersection; }
    void setFarIntersection(bool far) { m_farIntersection = far; }

    // What intersect answers when nothing is met.
    static constexpr float noHit = std::numeric_limits<float>::infinity();

private:
    bool m_farIntersection = false;
};

} // namespace zor::i3d
