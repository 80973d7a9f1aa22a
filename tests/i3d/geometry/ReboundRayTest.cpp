/*
 * Builds small rays by hand and checks how ReboundRay finds the leg for a path value, interpolates
 * a point on it, cuts the ray at either end and re-measures its lengths. Path values are distances
 * from the ray's start, and a cut ray keeps them. Copied values are compared exactly, interpolated
 * points with a tolerance. Refused calls go through failureOf, which turns the exception into a
 * text the test can compare.
 */
#include "i3d/geometry/ReboundRay.h"

#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace zor::i3d;
using zor::math::Point3f;

namespace {

// Legs of 5, 10 and 5.
ReboundRay threeLegs()
{
    ReboundRay r;
    // Each point holds its position, the path up to it and the length of the leg that ends there,
    // so path[i] = path[i-1] + length[i]. The 3-4-5 triangles keep the slanted legs at exactly 5.
    r.points = {ReboundPoint(Point3f(0, 0, 0), 0, 0), ReboundPoint(Point3f(3, 4, 0), 5, 5),
                ReboundPoint(Point3f(3, 4, 10), 15, 10), ReboundPoint(Point3f(6, 0, 10), 20, 5)};
    return r;
}

// For interpolated points, whose float coordinates may be off by rounding.
void expectReboundPointNear(const Point3f& actual, const Point3f& expected, float eps = 1e-5f)
{
    EXPECT_NEAR(actual.x(), expected.x(), eps);
    EXPECT_NEAR(actual.y(), expected.y(), eps);
    EXPECT_NEAR(actual.z(), expected.z(), eps);
}

// The failure's text, without the back-trace a misuse carries.
QString failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const zor::Exception& e) {
        // Checked here so that each expected failure is also proved to be a misuse, not just a
        // matching text.
        EXPECT_EQ(e.severity(), zor::Exception::Misuse);
        return e.message().section(QLatin1Char('\n'), 0, 0);
    }
    // A call that does not throw returns this text, so the comparison in the calling test fails
    // and shows why.
    return QStringLiteral("no failure");
}

void expectSamePoints(const ReboundRay& actual, const ReboundRay& expected)
{
    // A fatal assertion leaves only this helper; it stops the loop from reading past the end of
    // the shorter ray.
    ASSERT_EQ(actual.points.size(), expected.points.size());
    for (int i = 0; i < actual.points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual.points.at(i).point, expected.points.at(i).point);
        EXPECT_EQ(actual.points.at(i).path, expected.points.at(i).path);
        EXPECT_EQ(actual.points.at(i).length, expected.points.at(i).length);
    }
}

} // namespace

TEST(ReboundRayTest, segmentIndexIsTheLegAPathValueLiesIn)
{
    const ReboundRay r = threeLegs();
    // A leg carries the index of its end point, so the first one is 1. A joint belongs to the leg
    // ending there: 5 gives 1, 5.0001 gives 2.
    const struct
    {
        double path;
        int index;
    } cases[] = {{0, 1}, {2.5, 1}, {5, 1}, {5.0001, 2}, {15, 2}, {15.5, 3}, {20, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(r.segmentIndex(c.path), c.index) << c.path;
}

TEST(ReboundRayTest, segmentIndexRefusesNegativeAndTooLongPaths)
{
    const ReboundRay r = threeLegs();
    EXPECT_EQ(failureOf([&] { r.segmentIndex(20.0001); }), "path 20.0001 is outside of rebound array");
    // The message prints six significant digits, hence 1.23457e+06 for 1234567.
    EXPECT_EQ(failureOf([&] { r.segmentIndex(1234567.0); }), "path 1.23457e+06 is outside of rebound array");
    EXPECT_EQ(failureOf([&] { r.segmentIndex(-1.5); }), "negative path -1.5 not allowed in rebound array");
    // NaN is neither below zero nor within the ray, as its comparisons are false; it has to end up
    // in the refusal for paths that are too long.
    EXPECT_EQ(failureOf([&] { r.segmentIndex(std::nan("")); }), "path nan is outside of rebound array");
    EXPECT_EQ(failureOf([&] { ReboundRay().segmentIndex(1); }), "path 1 is outside of rebound array");
    // Path 0 is accepted even without points, so the returned index need not have a point behind
    // it. A caller has to check the size itself, as pointAt does when it refuses 0 on an empty
    // ray.
    EXPECT_EQ(ReboundRay().segmentIndex(0), 1);
}

TEST(ReboundRayTest, pointAtFollowsTheLegs)
{
    const ReboundRay r = threeLegs();
    // Path 17 lies 2 into the last leg of 5: (3, 4) + 0.4 * (3, -4) = (4.2, 2.4).
    const struct
    {
        double path;
        Point3f point;
    } cases[] = {{0, Point3f(0, 0, 0)},  {2.5, Point3f(1.5, 2, 0)},     {5, Point3f(3, 4, 0)},
                 {10, Point3f(3, 4, 5)}, {17, Point3f(4.2f, 2.4f, 10)}, {20, Point3f(6, 0, 10)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        expectReboundPointNear(r.pointAt(c.path), c.point);
    }
    EXPECT_EQ(failureOf([&] { r.pointAt(21); }), "path 21 is outside of rebound array");
    EXPECT_EQ(failureOf([&] { r.pointAt(-2); }), "negative path -2 not allowed in rebound array");
}

TEST(ReboundRayTest, pointAtOnAnEmptyOrSinglePointPathDoesNotReadPastItsEnd)
{
    EXPECT_EQ(failureOf([] { ReboundRay().pointAt(0); }), "path 0 is outside of rebound array");
    ReboundRay single;
    single.points = {ReboundPoint(Point3f(1, 2, 3), 0, 0)};
    EXPECT_EQ(single.pointAt(0), Point3f(1, 2, 3));
    EXPECT_EQ(failureOf([&] { single.pointAt(1); }), "path 1 is outside of rebound array");
    // A path of two equal points (a ray of length 0) answers its point, not NaN.
    ReboundRay still;
    still.points = {ReboundPoint(Point3f(1, 2, 3), 0, 0), ReboundPoint(Point3f(1, 2, 3), 0, 0)};
    EXPECT_EQ(still.pointAt(0), Point3f(1, 2, 3));
}

TEST(ReboundRayTest, zeroCutsGiveTheWholePathAndCutsOutsideGiveNothing)
{
    const ReboundRay r = threeLegs();
    // 0 means no cut for both methods; toPath(0) is therefore the whole ray and not an empty one.
    expectSamePoints(r.fromPath(0), r);
    expectSamePoints(r.toPath(0), r);
    // Values outside the ray give an empty result here, where segmentIndex and pointAt throw.
    for (double outside : {20.5, -1.0, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(outside);
        EXPECT_TRUE(r.fromPath(outside).points.isEmpty());
        EXPECT_TRUE(r.toPath(outside).points.isEmpty());
    }
    EXPECT_TRUE(ReboundRay().fromPath(3).points.isEmpty());
    EXPECT_TRUE(ReboundRay().toPath(3).points.isEmpty());
}

TEST(ReboundRayTest, fromPathStartsInsideItsLegAndKeepsAbsolutePaths)
{
    const ReboundRay cut = threeLegs().fromPath(7);
    ASSERT_EQ(cut.points.size(), 3);
    // Path 7 lies 2 into the second leg, which climbs in z from 0 to 10.
    expectReboundPointNear(cut.points[0].point, Point3f(3, 4, 2));
    EXPECT_EQ(cut.points[0].path, 7);
    EXPECT_EQ(cut.points[0].length, 0);
    EXPECT_EQ(cut.points[1].path, 15);
    // The end point of the cut leg keeps the full length of 10, although only 8 of it remain.
    EXPECT_EQ(cut.points[1].length, 10);
    EXPECT_EQ(cut.points[2].path, 20);
    // Cut again before its first point: that point moves back along the same leg.
    const ReboundRay earlier = cut.fromPath(6);
    ASSERT_EQ(earlier.points.size(), 3);
    expectReboundPointNear(earlier.points[0].point, Point3f(3, 4, 1));
    EXPECT_EQ(earlier.points[0].path, 6);
    EXPECT_EQ(earlier.points[2].point, cut.points[2].point);
    // A single point cannot be moved back.
    ReboundRay single;
    single.points = {ReboundPoint(Point3f(1, 1, 1), 9, 0)};
    EXPECT_TRUE(single.fromPath(4).points.isEmpty());
}

TEST(ReboundRayTest, toPathEndsInsideItsLeg)
{
    const ReboundRay cut = threeLegs().toPath(7);
    // The start, the joint at 5 and the new end at 7.
    ASSERT_EQ(cut.points.size(), 3);
    EXPECT_EQ(cut.points[1].point, Point3f(3, 4, 0));
    expectReboundPointNear(cut.points[2].point, Point3f(3, 4, 2));
    EXPECT_EQ(cut.points[2].path, 7);
    // The shortened leg gets its remaining length, 7 - 5.
    EXPECT_EQ(cut.points[2].length, 2);
    // Up to the first point there is nothing.
    EXPECT_TRUE(threeLegs().fromPath(7).toPath(7).points.isEmpty());
}

TEST(ReboundRayTest, toPathOfFromPathRunsBetweenTheTwoPathValues)
{
    // The second cut counts from the start of the uncut ray, so 17 names the same spot as before
    // fromPath. The first point lies at 3/5 of the first leg: 0.6 * (3, 4) = (1.8, 2.4).
    const ReboundRay gate = threeLegs().fromPath(3).toPath(17);
    ASSERT_EQ(gate.points.size(), 4);
    EXPECT_EQ(gate.points.first().path, 3);
    expectReboundPointNear(gate.points.first().point, Point3f(1.8f, 2.4f, 0));
    EXPECT_EQ(gate.points.last().path, 17);
    expectReboundPointNear(gate.points.last().point, Point3f(4.2f, 2.4f, 10));
    EXPECT_EQ(gate.points.last().length, 2);
}

TEST(ReboundRayTest, updateLengthReMeasuresAWholePath)
{
    ReboundRay r = threeLegs();
    // Values no real ray has, so a point that updateLength skips shows up in the comparison.
    for (ReboundPoint& p : r.points) {
        p.path = -1;
        p.length = -1;
    }
    // Carries the path from call to call, so the indices must run upwards from 0. Index 0 adds
    // nothing, then 5, 10 and 5 make 20.
    double accumulated = 0;
    r.updateLength(0, accumulated);
    EXPECT_EQ(accumulated, 0);
    for (int i = 1; i < r.points.size(); ++i)
        r.updateLength(i, accumulated);
    EXPECT_EQ(accumulated, 20);
    expectSamePoints(r, threeLegs());
    // Four points end at index 3, so 4 is the first index refused.
    EXPECT_EQ(failureOf([&] { r.updateLength(4, accumulated); }), "index 4 is outside of rebound array");
    EXPECT_EQ(failureOf([&] { r.updateLength(-1, accumulated); }), "index -1 is outside of rebound array");
}
