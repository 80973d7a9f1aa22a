#include "i3d/geometry/H3DRayCaster.h"

#include "i3d/geometry/ReboundRay.h"
#include "math/GeometryUtilities.h"

#include <algorithm>
#include <limits>

namespace zor::i3d {

using math::Point3f;

namespace {
// Hits nearer than this to the current point are the face just left.
constexpr float NearestRebound = 1.0f;
// The path's buffer is grown as points come, beyond this; a huge limit reserves nothing up front.
constexpr int ReservedPoints = 128;
} // namespace

H3DRayCaster::H3DRayCaster(const QVector<Surface*>& surfaces, const double& thickness)
    : m_thickness(thickness)
{
    take(surfaces);
}

H3DRayCaster::H3DRayCaster(const H3DRayCaster& other)
    : m_thickness(other.m_thickness)
    , m_halfSkipCount(other.m_halfSkipCount)
{
    m_surfaces.reserve(other.m_surfaces.size());
    for (const auto& s : other.m_surfaces)
        m_surfaces.emplace_back(s->clone());
}

H3DRayCaster& H3DRayCaster::operator=(const H3DRayCaster& other)
{
    if (this == &other)
        return *this;
    H3DRayCaster copy(other);
    m_surfaces.swap(copy.m_surfaces);
    m_thickness = other.m_thickness;
    m_halfSkipCount = other.m_halfSkipCount;
    return *this;
}

H3DRayCaster::~H3DRayCaster() = default;

void H3DRayCaster::take(const QVector<Surface*>& surfaces)
{
    std::vector<std::unique_ptr<Surface>> held;
    held.swap(m_surfaces);
    m_surfaces.reserve(surfaces.size());
    for (Surface* s : surfaces) {
        if (!s)
            continue;
        const bool repeated = std::any_of(m_surfaces.cbegin(), m_surfaces.cend(),
                                          [s](const std::unique_ptr<Surface>& own) { return own.get() == s; });
        if (repeated)
            continue;
        // One the caster holds already keeps its ownership instead of being freed and then used.
        const auto it =
            std::find_if(held.begin(), held.end(), [s](const std::unique_ptr<Surface>& own) { return own.get() == s; });
        if (it != held.end())
            m_surfaces.push_back(std::move(*it));
        else
            m_surfaces.emplace_back(s);
    }
    // What is left in held is deleted here.
}

void H3DRayCaster::setSurfaces(const QVector<Surface*>& surfaces, double thickness)
{
    take(surfaces);
    m_thickness = thickness;
}

const Surface* H3DRayCaster::surface(int index) const
{
    if (index < 0 || index >= surfaceCount())
        return nullptr;
    return m_surfaces[std::size_t(index)].get();
}

QVector<Surface*> H3DRayCaster::surfaces() const
{
    QVector<Surface*> list;
    list.reserve(surfaceCount());
    for (const auto& s : m_surfaces)
        list.append(s.get());
    return list;
}

void H3DRayCaster::cast(int& maxPoints, QVector<ReboundPoint>& out) const
{
    const int limit = std::max(maxPoints, 2);
    out.clear();
    out.reserve(std::min(limit, ReservedPoints));

    Point3f current = m_ray.start;
    Point3f target = m_ray.target;
    if (math::distance3f(current, target) > m_ray.length)
        target = math::pointTowards3f(current, target, m_ray.length);
    out.append(ReboundPoint(current, 0.0, 0.0));
    float travelled = 0.0f;

    // The unit direction of travel, along which every hit lies ahead: mirroring keeps it unit, so it is not worked
    // out again from the hit (that would lengthen the chain of dependent steps).
    Point3f direction = (target - current).normalized();
    while (!m_surfaces.empty()) {
        float best = std::numeric_limits<float>::infinity();
        const Surface* met = nullptr;
        Point3f bestHit = current;
        for (const auto& s : m_surfaces) {
            Point3f hit;
            const float d = s->intersect(current, target, hit);
            if (d >= NearestRebound && d < best) {
                best = d;
                bestHit = hit;
                met = s.get();
            }
        }
        if (!met)
            break;
        // What intersect answers is the distance from current to the hit.
        const float step = best;
        travelled += step;
        if (travelled > m_ray.length)
            break;
        out.append(ReboundPoint(bestHit, step + out.constLast().path, step));
        current = bestHit;
        const Point3f n = met->normal(current);
        direction -= 2.0f * direction.dot(n) * n;
        target = current + (m_ray.length - travelled) * direction;
        if (out.size() >= limit) {
            maxPoints = out.size();
            return;
        }
    }
    const double last = math::distance3f(current, target);
    out.append(ReboundPoint(target, last + out.constLast().path, last));
    maxPoints = out.size();
}

void H3DRayCaster::castFrom(const Point3f& origin, int& maxPoints, QVector<ReboundPoint>& out)
{
    const float d0 = math::distance3f(origin, m_ray.start);
    m_ray = Ray(origin, m_ray.target, m_ray.length + d0);
    cast(maxPoints, out);

    double remaining = d0;
    for (int i = 0; i < out.size(); ++i) {
        if (out.at(i).length > remaining) {
            const Point3f& previous = i == 0 ? origin : out.at(i - 1).point;
            ReboundRay cut;
            cut.points.reserve(out.size() - i + 1);
            cut.points.append(ReboundPoint(math::pointTowards3f(previous, out.at(i).point, remaining), 0.0, 0.0));
            for (int j = i; j < out.size(); ++j)
                cut.points.append(out.at(j));
            double accumulated = 0.0;
            for (int j = 0; j < cut.points.size(); ++j)
                cut.updateLength(j, accumulated);
            out = cut.points;
            maxPoints = out.size();
            return;
        }
        remaining -= out.at(i).length;
    }
}

} // namespace zor::i3d
