#pragma once

#include "i3d/geometry/Surface.h"

#include <array>

namespace zor::i3d {

// A finite, capped cylinder: its axis runs through axisOrigin (the middle) towards axisEnd, and it reaches
// |axisEnd - axisOrigin| / 2 to either side of axisOrigin.
class Cylinder : public Surface
{
public:
    Cylinder(const math::Point3f& axisOrigin, const math::Point3f& axisEnd, float radius);

    // `to` gives only the direction; points less than 0.5 ahead of `from` are not taken.
    float intersect(const math::Point3f& from, const math::Point3f& to, math::Point3f& hit) const override;
    // Radial, away from the axis; along the axis (outwards) for a point on the axis.
    math::Point3f normal(const math::Point3f& p) const override;
    // The nearest point of the wall.
    math::Point3f project(const math::Point3f& p) const override;
    // The point of the axis nearest to p.
    math::Point3f referencePoint(const math::Point3f& p) const override;
    // farIntersection is carried over.
    Cylinder* clone() const override;

    // The parameters t (0, 1 or 2, ascending) at which origin + t direction meets the wall or a cap; direction is a
    // unit vector. Answers how many were written to t.
    int intersectLine(const math::Point3f& origin, const math::Point3f& direction, std::array<double, 2>& t) const;

    const math::Point3f& axisOrigin() const { return m_axisOrigin; }
    const math::Point3f& axisEnd() const { return m_axisEnd; }
    float radius() const { return m_radius; }

private:
    math::Point3f m_axisOrigin;
    math::Point3f m_axisEnd;
    float m_radius;
    // The cylinder's own frame: w along the axis, u and v across it.
    math::Vector3d m_u;
    math::Vector3d m_v;
    math::Vector3d m_w;
    double m_halfLength;
};

} // namespace zor::i3d
