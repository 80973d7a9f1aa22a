#include "i3d/geometry/Sphere.h"

#include <cmath>

namespace zor::i3d {

using math::Point3f;

Sphere::Sphere(const Point3f& centre, float radius)
    : m_centre(centre)
    , m_radius(radius)
{}

float Sphere::intersect(const Point3f& from, const Point3f& to, Point3f& hit) const
{
    const Point3f d = to - from;
    const float n = d.norm();
    if (n == 0.0f)
        return noHit;
    const Point3f u = d / n;
    const Point3f l = m_centre - from;
    const float h = l.squaredNorm();
    const float m = u.dot(l);
    const float r2 = m_radius * m_radius;
    if ((h > r2 && m < 0.0f) || h - m * m > r2)
        return noHit;
    const float s = std::sqrt(r2 - (h - m * m));
    const bool inside = h <= r2;
    const float along = inside != farIntersection() ? m + s : m - s;
    // From inside, the farther choice lies behind the start: that is no hit ahead.
    if (along < 0.0f)
        return noHit;
    hit = from + along * u;
    return (hit - from).norm();
}

Point3f Sphere::normal(const Point3f& p) const
{
    const Point3f v = p - m_centre;
    const float n = v.norm();
    // At the centre (a sphere of radius 0) there is no normal; zero leaves a reflected ray unchanged.
    return n == 0.0f ? Point3f(0, 0, 0) : Point3f(v / n);
}

Sphere* Sphere::clone() const
{
    return new Sphere(m_centre, m_radius);
}

} // namespace zor::i3d
