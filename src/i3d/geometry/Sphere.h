#pragma once

#include "i3d/geometry/Surface.h"

namespace zor::i3d {

// A sphere given by its centre and radius.
class Sphere : public Surface
{
public:
    Sphere(const math::Point3f& centre, float radius);

    // `to` gives only the direction: the point met may lie beyond it, never behind `from`.
    float intersect(const math::Point3f& from, const math::Point3f& to, math::Point3f& hit) const override;
    math::Point3f normal(const math::Point3f& p) const override;
    // p itself.
    math::Point3f project(const math::Point3f& p) const override { return p; }
    math::Point3f referencePoint(const math::Point3f&) const override { return m_centre; }
    // farIntersection is not carried over.
    Sphere* clone() const override;

    const math::Point3f& centre() const { return m_centre; }
    float radius() const { return m_radius; }

private:
    math::Point3f m_centre;
    float m_radius;
};

} // namespace zor::i3d
