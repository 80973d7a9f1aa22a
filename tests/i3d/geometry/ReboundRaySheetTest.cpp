#include "i3d/geometry/ReboundRaySheet.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

using namespace zor::i3d;
using zor::math::Point3f;

namespace {

ReboundRay rayOf(int points, float x)
{
    ReboundRay r;
    for (int j = 0; j < points; ++j)
        r.points.append(ReboundPoint(Point3f(x, float(-j), 0), j, j == 0 ? 0 : 1));
    return r;
}

// Rays of 3, 4 and 2 points at x = 0, 1 and 2; point j of a ray lies at y = -j.
ReboundRaySheet sheet()
{
    ReboundRaySheet s;
    s.rays = {rayOf(3, 0), rayOf(4, 1), rayOf(2, 2)};
    return s;
}

// Where a corner lies, read from the point it shows: (ray, index).
std::pair<int, int> cornerOf(const Point3f* corner)
{
    return {int(corner->x()), int(-corner->y())};
}

void expectQuads(const ReboundRaySheet& s)
{
    using Corners = std::array<std::pair<int, int>, 4>;
    const Corners expected[] = {
        {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
        {{{1, 1}, {0, 1}, {0, 2}, {1, 2}}},
        {{{2, 0}, {1, 0}, {1, 1}, {2, 1}}},
    };
    ASSERT_EQ(s.quads.size(), 3);
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        for (int c = 0; c < 4; ++c) {
            const auto [ray, index] = expected[q][c];
            // The corner is the very point inside the sheet's own rays.
            EXPECT_EQ(s.quads[q][c], &s.rays[ray].points[index].point);
            EXPECT_EQ(cornerOf(s.quads[q][c]), expected[q][c]);
        }
    }
}

} // namespace

TEST(ReboundRaySheetTest, buildQuadsJoinsTheLegsThatNeighbouringRaysShare)
{
    ReboundRaySheet s = sheet();
    s.buildQuads();
    expectQuads(s);
    // Quads already there are kept.
    s.buildQuads();
    EXPECT_EQ(s.quads.size(), 6);
}

TEST(ReboundRaySheetTest, aCopysQuadsPointIntoItsOwnRays)
{
    auto original = std::make_unique<ReboundRaySheet>(sheet());
    original->buildQuads();
    const ReboundRaySheet copy(*original);
    ReboundRaySheet assigned;
    assigned.rays = {rayOf(5, 7)};
    assigned = *original;
    original.reset();
    expectQuads(copy);
    expectQuads(assigned);
}

TEST(ReboundRaySheetTest, aMovedSheetKeepsItsQuadsValid)
{
    ReboundRaySheet s = sheet();
    s.buildQuads();
    const ReboundRaySheet moved(std::move(s));
    expectQuads(moved);
}
