#include "i3d/geometry/Plane.h"

namespace zor::i3d {

using math::Point3f;

Plane::Plane(const Point3f& anchor, const Point3f& normal)
    : m_anchor(anchor)
    , m_unitNormal(normal.normalized())
{}

float Plane::intersect(const Point3f& from, const Point3f& to, Point3f& hit) const
{
    const Point3f s = to - from;
    const float t = -m_unitNormal.dot(from - m_anchor) / m_unitNormal.dot(s);
    // Written so that the NaN of a parallel segment (or of from == to) fails as well.
    if (!(t >= 0.0f && t <= 1.0f))
        return noHit;
    hit = from + t * s;
    // The distance to the hit; |s| is worked out beside the division.
    return t * s.norm();
}

Point3f Plane::project(const Point3f& p) const
{
    return p - (p - m_anchor).dot(m_unitNormal) * m_unitNormal;
}

Plane* Plane::clone() const
{
    return new Plane(m_anchor, m_unitNormal);
}

} // namespace zor::i3d
