/*
 * Intersects lines with a capped cylinder and answers its normals and nearest wall points. The
 * constructor builds an orthonormal frame once, and intersectLine solves in that frame, where the
 * body is a circle in x and y and a range of plus or minus the half length in z. intersect picks
 * one of the parameters found there, while normal and project start from the foot that
 * referencePoint drops on the axis.
 */
#include "i3d/geometry/Cylinder.h"

#include <cmath>

namespace zor::i3d {

using math::Point3f;
using math::Vector3d;

namespace {
constexpr double Tolerance = 1e-6;
constexpr double Parallel = 0.999999;
constexpr double NearestAhead = 0.5;
} // namespace

Cylinder::Cylinder(const Point3f& axisOrigin, const Point3f& axisEnd, float radius)
    : m_axisOrigin(axisOrigin)
    , m_axisEnd(axisEnd)
    , m_radius(radius)
{
    const Vector3d axis = (axisEnd - axisOrigin).cast<double>();
    m_halfLength = axis.norm() / 2.0;
    const Vector3d w = axis.normalized();
    Vector3d u;
    Vector3d v;
    // Dividing by the root of x and z is possible only while they are not both near zero. A unit
    // axis along y would make them so, and it takes the other branch. In both branches v is w
    // cross u.
    if (std::abs(w.x()) >= std::abs(w.y())) {
        u = Vector3d(-w.z(), 0, w.x()) / std::sqrt(w.x() * w.x() + w.z() * w.z());
        v = Vector3d(w.y() * u.z(), w.z() * u.x() - w.x() * u.z(), -w.y() * u.x());
    } else {
        u = Vector3d(0, w.z(), -w.y()) / std::sqrt(w.y() * w.y() + w.z() * w.z());
        v = Vector3d(w.y() * u.z() - w.z() * u.y(), -w.x() * u.z(), w.x() * u.y());
    }
    m_u = u;
    m_v = v;
    m_w = w;
}

int Cylinder::intersectLine(const Point3f& origin, const Point3f& direction, std::array<double, 2>& t) const
{
    const Vector3d q = (origin - m_axisOrigin).cast<double>();
    const Vector3d dir = direction.cast<double>();
    const Vector3d p(m_u.dot(q), m_v.dot(q), m_w.dot(q));
    const Vector3d d(m_u.dot(dir), m_v.dot(dir), m_w.dot(dir));
    const double h = m_halfLength;
    const double r2 = double(m_radius) * double(m_radius);

    // Nearly along the axis a2 approaches zero and the wall roots cannot be divided out, so only
    // the caps count and d.z is taken as exactly 1 or -1.
    if (std::abs(d.z()) >= Parallel) {
        if (r2 - p.x() * p.x() - p.y() * p.y() < 0.0)
            return 0;
        if (d.z() > 0.0) {
            t = {-p.z() - h, -p.z() + h};
        } else {
            t = {p.z() - h, p.z() + h};
        }
        return 2;
    }

    // The wall is a2 t² + 2 a1 t + a0 = 0; with the 2 kept in the middle term, the roots are (-a1
    // ± sqrt(discr)) / a2.
    const double a0 = p.x() * p.x() + p.y() * p.y() - r2;
    const double a1 = p.x() * d.x() + p.y() * d.y();
    const double a2 = d.x() * d.x() + d.y() * d.y();
    const double discr = a1 * a1 - a0 * a2;

    if (std::abs(d.z()) <= Tolerance) {
        if (std::abs(p.z()) > h || discr < 0.0)
            return 0;
        if (discr > Tolerance) {
            const double root = std::sqrt(discr);
            t = {(-a1 - root) / a2, (-a1 + root) / a2};
            return 2;
        }
        t[0] = -a1 / a2;
        return 1;
    }

    int count = 0;
    const auto keep = [&](double value) {
        t[count++] = value;
        if (count == 2 && t[0] > t[1])
            std::swap(t[0], t[1]);
    };
    // Caps come first, and their parameters then bound the wall hits. With radius 1, half length
    // 2, p = (0, 0, -2) and d = (0.6, 0, 0.8), cap 0 is kept and cap 5 misses at x = 3; of the
    // wall roots ±1.67 only the positive one lies in 0..5, giving {0, 1.67}.
    const double t0 = (-h - p.z()) / d.z();
    const double t1 = (h - p.z()) / d.z();
    for (double cap : {t0, t1}) {
        const double x = p.x() + cap * d.x();
        const double y = p.y() + cap * d.y();
        if (x * x + y * y <= r2)
            keep(cap);
    }
    if (count == 2 || discr < 0.0)
        return count;
    const double low = std::min(t0, t1);
    const double high = std::max(t0, t1);
    const auto keepOnWall = [&](double value) {
        // A line through the rim can meet cap and wall at the same parameter; the count check
        // keeps t within its two slots.
        if (count < 2 && value >= low && value <= high)
            keep(value);
    };
    if (discr > Tolerance) {
        const double root = std::sqrt(discr);
        keepOnWall((-a1 - root) / a2);
        keepOnWall((-a1 + root) / a2);
    } else {
        keepOnWall(-a1 / a2);
    }
    return count;
}

float Cylinder::intersect(const Point3f& from, const Point3f& to, Point3f& hit) const
{
    const Point3f d = to - from;
    const float n = d.norm();
    if (n == 0.0f)
        return noHit;
    const Point3f u = d / n;
    std::array<double, 2> t;
    const int count = intersectLine(from, u, t);
    // Ascending: the kept ones are the last of them.
    int first = 0;
    while (first < count && !(t[first] > NearestAhead))
        ++first;
    if (first == count)
        return noHit;
    // The far hit is chosen only when both lie ahead: {2, 8} gives 2, or 8 with farIntersection,
    // while {-1, 3} gives 3 either way.
    const double along = count - first == 2 && farIntersection() ? t[1] : t[first];
    hit = from + float(along) * u;
    return (hit - from).norm();
}

Point3f Cylinder::referencePoint(const Point3f& p) const
{
    const Vector3d q = (p - m_axisOrigin).cast<double>();
    // The foot is not clamped to the half length, so a point beyond a cap gets one beyond it too.
    return m_axisOrigin + (q.dot(m_w) * m_w).cast<float>();
}

Point3f Cylinder::normal(const Point3f& p) const
{
    const Point3f v = p - referencePoint(p);
    const float n = v.norm();
    if (n == 0.0f) {
        // On the axis (a cap's centre) there is no radial direction: the cap's own normal.
        const bool far = (p - m_axisOrigin).cast<double>().dot(m_w) < 0.0;
        return (far ? -m_w : m_w).cast<float>();
    }
    return v / n;
}

Point3f Cylinder::project(const Point3f& p) const
{
    const Point3f r = referencePoint(p);
    const Point3f v = p - r;
    const float n = v.norm();
    // Every wall point is nearest to a point on the axis: take a fixed one across it.
    const Point3f across = n == 0.0f ? Point3f(m_u.cast<float>()) : Point3f(v / n);
    return r + m_radius * across;
}

Cylinder* Cylinder::clone() const
{
    // The caller owns the copy.
    auto* copy = new Cylinder(m_axisOrigin, m_axisEnd, m_radius);
    copy->setFarIntersection(farIntersection());
    return copy;
}

} // namespace zor::i3d
