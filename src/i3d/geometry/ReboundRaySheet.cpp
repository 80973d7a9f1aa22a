/*
 * Joins neighbouring paths with quads whose corners are raw pointers into the points of `rays`.
 * Copying therefore translates each pointer into a ray and point index with locate, then into the
 * address of the same point in the new sheet. The rays must be complete before buildQuads runs, as
 * adding points later can move them.
 */
#include "i3d/geometry/ReboundRaySheet.h"

#include <algorithm>
#include <cstdint>

namespace zor::i3d {

using math::Point3f;

namespace {

// Where a corner points into the rays of a sheet: the ray and the point index, or -1 for a pointer elsewhere.
struct Corner
{
    int ray = -1;
    int point = -1;
};

Corner locate(const QVector<ReboundRay>& rays, const Point3f* corner)
{
    // Compared as integers, because ordering pointers into different arrays is unspecified.
    const auto at = reinterpret_cast<std::uintptr_t>(corner);
    for (int r = 0; r < rays.size(); ++r) {
        const QVector<ReboundPoint>& points = rays.at(r).points;
        if (points.isEmpty())
            continue;
        const auto begin = reinterpret_cast<std::uintptr_t>(points.constData());
        const auto end = reinterpret_cast<std::uintptr_t>(points.constData() + points.size());
        if (at < begin || at >= end)
            continue;
        const int index = int((at - begin) / sizeof(ReboundPoint));
        // The division rounds down, so this refuses an address inside an element that is not its
        // point.
        if (&points.at(index).point == corner)
            return {r, index};
    }
    return {};
}

} // namespace

ReboundRaySheet::ReboundRaySheet(const ReboundRaySheet& other)
    : rays(other.rays)
{
    quads.reserve(other.quads.size());
    for (const Quad& quad : other.quads) {
        Quad own = quad;
        for (Point3f*& corner : own) {
            const Corner c = locate(other.rays, corner);
            // Non-const access detaches the shared rays, so the corners are this sheet's own.
            if (c.ray >= 0)
                corner = &rays[c.ray].points[c.point].point;
        }
        quads.append(own);
    }
}

ReboundRaySheet& ReboundRaySheet::operator=(const ReboundRaySheet& other)
{
    if (this != &other) {
        // Moving hands over the buffers themselves, so the copy's corner pointers stay valid.
        ReboundRaySheet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void ReboundRaySheet::buildQuads()
{
    for (int i = 1; i < rays.size(); ++i) {
        ReboundRay& a = rays[i];
        ReboundRay& b = rays[i - 1];
        // Rays of 4 and 3 points share two legs and give two quads; earlier quads are not cleared.
        const int n = std::min(a.points.size(), b.points.size());
        for (int j = 1; j < n; ++j)
            quads.append({&a.points[j - 1].point, &b.points[j - 1].point, &b.points[j].point, &a.points[j].point});
    }
}

} // namespace zor::i3d
