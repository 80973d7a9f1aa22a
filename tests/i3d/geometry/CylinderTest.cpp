#include "i3d/geometry/Cylinder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace zor::i3d;
using zor::math::Point3f;
using zor::math::Vector3d;

namespace {

// A cylinder along z, from z = -10 to z = 10, of radius 5.
Cylinder zCylinder()
{
    return Cylinder(Point3f(0, 0, 0), Point3f(0, 0, 20), 5);
}

std::vector<double> lineParameters(const Cylinder& c, const Point3f& origin, const Point3f& direction)
{
    std::array<double, 2> t{};
    const int n = c.intersectLine(origin, direction.normalized(), t);
    return std::vector<double>(t.begin(), t.begin() + n);
}

// The cylinder's own frame, worked out independently of the class.
struct Frame
{
    Vector3d origin;
    Vector3d axis;
    double halfLength;
    double radius;

    explicit Frame(const Cylinder& c)
        : origin(c.axisOrigin().cast<double>())
        , axis((c.axisEnd() - c.axisOrigin()).cast<double>().normalized())
        , halfLength((c.axisEnd() - c.axisOrigin()).cast<double>().norm() / 2)
        , radius(c.radius())
    {}
    double along(const Vector3d& p) const { return (p - origin).dot(axis); }
    double across(const Vector3d& p) const { return ((p - origin) - along(p) * axis).norm(); }
    bool inside(const Vector3d& p) const { return across(p) < radius && std::abs(along(p)) < halfLength; }
    bool onWallOrCap(const Vector3d& p, double eps) const
    {
        const bool wall = std::abs(across(p) - radius) < eps && std::abs(along(p)) <= halfLength + eps;
        const bool cap = std::abs(std::abs(along(p)) - halfLength) < eps && across(p) <= radius + eps;
        return wall || cap;
    }
};

} // namespace

TEST(CylinderTest, lineAlongTheAxisMeetsOnlyTheCaps)
{
    const Cylinder c = zCylinder();
    EXPECT_EQ(lineParameters(c, Point3f(1, 2, 0), Point3f(0, 0, 1)), (std::vector<double>{-10, 10}));
    EXPECT_EQ(lineParameters(c, Point3f(1, 2, 30), Point3f(0, 0, -1)), (std::vector<double>{20, 40}));
    // Just outside the wall the line misses everything, however long the cylinder.
    EXPECT_TRUE(lineParameters(c, Point3f(5.01f, 0, 0), Point3f(0, 0, 1)).empty());
}

TEST(CylinderTest, lineAcrossTheAxisMeetsOnlyTheWall)
{
    const Cylinder c = zCylinder();
    const std::vector<double> t = lineParameters(c, Point3f(-20, 3, 4), Point3f(1, 0, 0));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0], 16, 1e-9);
    EXPECT_NEAR(t[1], 24, 1e-9);
    EXPECT_TRUE(lineParameters(c, Point3f(-20, 3, 10.5f), Point3f(1, 0, 0)).empty());
    EXPECT_TRUE(lineParameters(c, Point3f(-20, 6, 0), Point3f(1, 0, 0)).empty());
    const std::vector<double> tangent = lineParameters(c, Point3f(-20, 5, 0), Point3f(1, 0, 0));
    ASSERT_EQ(tangent.size(), 1u);
    EXPECT_NEAR(tangent[0], 20, 1e-9);
}

TEST(CylinderTest, slantedLineMeetsACapAndTheWallInOrder)
{
    const Cylinder c = zCylinder();
    // From the axis at z = 8 up and out at 45 degrees: the wall at z = 8 + 5 lies beyond the cap at z = 10.
    const std::vector<double> capFirst = lineParameters(c, Point3f(0, 0, 8), Point3f(1, 0, 1));
    ASSERT_EQ(capFirst.size(), 2u);
    EXPECT_NEAR(capFirst[0], -5 * std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(capFirst[1], 2 * std::sqrt(2.0), 1e-5);
}

TEST(CylinderTest, lineParametersAgreeWithAMarchAlongRandomLines)
{
    const Cylinder c(Point3f(1, 2, 3), Point3f(4, -2, 8), 1.5f);
    const Frame frame(c);
    std::mt19937 random(36);
    std::uniform_real_distribution<float> coordinate(-4, 4);
    std::normal_distribution<float> component(0, 1);
    constexpr double Step = 5e-3;
    constexpr double Reach = 16;
    int lines = 0;
    int met = 0;
    while (lines < 300) {
        const Point3f origin = c.axisOrigin() + Point3f(coordinate(random), coordinate(random), coordinate(random));
        const Point3f direction = Point3f(component(random), component(random), component(random)).normalized();
        if (!direction.allFinite())
            continue;
        ++lines;
        SCOPED_TRACE(lines);
        const std::vector<double> t = lineParameters(c, origin, direction);
        const Vector3d o = origin.cast<double>();
        const Vector3d u = direction.cast<double>();
        for (double ti : t)
            EXPECT_TRUE(frame.onWallOrCap(o + ti * u, 1e-4)) << "t = " << ti;

        // Each change between inside and outside, narrowed down by bisection.
        std::vector<double> crossings;
        bool wasInside = frame.inside(o - Reach * u);
        for (double s = -Reach + Step; s <= Reach; s += Step) {
            const bool isInside = frame.inside(o + s * u);
            if (isInside != wasInside) {
                double low = s - Step;
                double high = s;
                while (high - low > 1e-9) {
                    const double mid = (low + high) / 2;
                    (frame.inside(o + mid * u) == wasInside ? low : high) = mid;
                }
                crossings.push_back(low);
            }
            wasInside = isInside;
        }
        ASSERT_EQ(t.size(), crossings.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(t[i], crossings[i], 1e-5);
        met += t.empty() ? 0 : 1;
    }
    // Both kinds of line are among them.
    EXPECT_GT(met, 50);
    EXPECT_LT(met, 250);
}

TEST(CylinderTest, intersectTakesOnlyPointsHalfAUnitAheadAndTheFarOneWhenAsked)
{
    Cylinder c = zCylinder();
    Point3f hit;
    // From the wall across: the wall just left is not met again.
    EXPECT_NEAR(c.intersect(Point3f(-5, 0, 0), Point3f(-4, 0, 0), hit), 10.0f, 1e-5f);
    EXPECT_NEAR(hit.x(), 5.0f, 1e-5f);
    // From outside: the near wall, or the far one with farIntersection; `to` only gives the direction.
    EXPECT_NEAR(c.intersect(Point3f(-20, 0, 0), Point3f(-19, 0, 0), hit), 15.0f, 1e-5f);
    c.setFarIntersection(true);
    EXPECT_NEAR(c.intersect(Point3f(-20, 0, 0), Point3f(-19, 0, 0), hit), 25.0f, 1e-5f);
    // From inside there is one point ahead, whatever the flag.
    EXPECT_NEAR(c.intersect(Point3f(2, 0, 0), Point3f(3, 0, 0), hit), 3.0f, 1e-5f);
    const Point3f untouched(-7, -7, -7);
    hit = untouched;
    // The wall 0.3 ahead is too near to be taken, and the other point lies behind.
    EXPECT_TRUE(std::isinf(c.intersect(Point3f(-4.7f, 0, 0), Point3f(-5.7f, 0, 0), hit)));
    EXPECT_TRUE(std::isinf(c.intersect(Point3f(-20, 0, 0), Point3f(-21, 0, 0), hit)));
    EXPECT_TRUE(std::isinf(c.intersect(Point3f(-20, 0, 0), Point3f(-20, 0, 0), hit)));
    EXPECT_EQ(hit, untouched);
}

TEST(CylinderTest, normalIsRadialAndAlongTheAxisAtACapCentre)
{
    const Cylinder c = zCylinder();
    const Point3f n = c.normal(Point3f(3, 4, 7));
    EXPECT_NEAR(n.x(), 0.6f, 1e-6f);
    EXPECT_NEAR(n.y(), 0.8f, 1e-6f);
    EXPECT_NEAR(n.z(), 0.0f, 1e-6f);
    EXPECT_EQ(c.normal(Point3f(0, 0, 10)), Point3f(0, 0, 1));
    EXPECT_EQ(c.normal(Point3f(0, 0, -10)), Point3f(0, 0, -1));
}
