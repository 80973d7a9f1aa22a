#pragma once

#include "i3d/geometry/Surface.h"

namespace zor::i3d {

// An unbounded plane through an anchor point with a unit normal.
class Plane : public Surface
{
public:
    // The normal is stored at unit length.
    Plane(const math::Point3f& anchor, const math::Point3f& normal);

    // Met only inside the segment from -> to; a segment parallel to the plane never meets it.
    float intersect(const math::Point3f& from, const math::Point3f& to, math::Point3f& hit) const override;
    math::Point3f normal(const math::Point3f&) const override { return m_unitNormal; }
    // The foot of the perpendicular from p.
    math::Point3f project(const math::Point3f& p) const override;
    math::Point3f referencePoint(const math::Point3f&) const override { return m_anchor; }
    // farIntersection is not carried over: a plane is met once at most.
    Plane* clone() const override;

    const math::Point3f& anchor() const { return m_anchor; }
    const math::Point3f& unitNormal() const { return m_unitNormal; }

private:
    math::Point3f m_anchor;
    math::Point3f m_unitNormal;
};

} // namespace zor::i3d
