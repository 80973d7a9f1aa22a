/*
 * Checks how depths in a curved wall turn into distances along a beam, against numbers from plane
 * circle geometry. The beams come from one helper with outer radius 100 and, by default, thickness
 * 10, which puts the inner wall at radius 90. Depths first go through pathsOfDepths, and
 * unfoldSkips then rewrites those positions in place so that they keep growing from leg to leg.
 */
#include "math/CurvedDepthInterpolant.h"

#include <QList>

#include <gtest/gtest.h>

#include <cmath>

using zor::math::CurvedDepthInterpolant;
using zor::math::Vector2d;

namespace {

constexpr double degree = M_PI / 180.0;

CurvedDepthInterpolant beam(double angleDegrees, double thickness = 10, double radius = 100)
{
    return CurvedDepthInterpolant(thickness, radius, angleDegrees * degree, 0, 50, Vector2d(0, 0), Vector2d(1, 50));
}

void expectNear(const QList<double>& actual, const QList<double>& expected, double tolerance)
{
    // A fatal failure leaves this helper at once, so the loop cannot index past the shorter list,
    // but the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "tick " << i;
}

} // namespace

TEST(CurvedDepthInterpolantTest, beamMeetsTheInnerWallUpToTheLimitAngle)
{
    // At 45° the beam line passes the centre at 70.71, inside radius 90, and meets the inner wall
    // after 70.7107 - sqrt(90² - 70.7107²) = 15.0330. At 70° it passes at 93.9693, so it gets no
    // deeper than 100 - 93.9693 = 6.0307, reached after 100 cos 70° = 34.2020.
    const struct
    {
        double angle;
        bool reaches;
        double maxDepth;
        double step;
    } cases[] = {
        {45, true, 10, 15.0330}, {70, false, 6.0307, 34.2020}, {-45, true, 10, 15.0330}, {-70, false, 6.0307, 34.2020},
        {0, true, 10, 10},
    };
    for (const auto& c : cases) {
        const CurvedDepthInterpolant curved = beam(c.angle);
        EXPECT_EQ(curved.reachesInnerWall(), c.reaches) << c.angle;
        EXPECT_NEAR(curved.maxDepth(), c.maxDepth, 1e-4) << c.angle;
        EXPECT_NEAR(curved.legStep(), c.step, 1e-4) << c.angle;
    }
}

TEST(CurvedDepthInterpolantTest, pathOfDepthFollowsTheBeamToEitherSide)
{
    EXPECT_DOUBLE_EQ(beam(0).pathOfDepth(5), 5);
    EXPECT_NEAR(beam(45).pathOfDepth(5), 7.268, 1e-3);
    EXPECT_NEAR(beam(-45).pathOfDepth(5), 7.268, 1e-3);
    EXPECT_NEAR(beam(45).pathOfDepth(10), beam(45).legStep(), 1e-9);
    // The deepest point of a beam that misses the inner wall lies half a chord away.
    EXPECT_NEAR(beam(70).pathOfDepth(beam(70).maxDepth()), beam(70).legStep(), 1e-6);
}

TEST(CurvedDepthInterpolantTest, depthsBeyondTheDeepestAreTakenAsTheDeepest)
{
    const CurvedDepthInterpolant curved = beam(70);
    // Depth 8 lies below the 6.0307 this beam can reach, so its path ends at half the chord.
    const QList<double> paths = curved.pathsOfDepths({0, 2, 4, 8});
    ASSERT_EQ(paths.size(), 4);
    EXPECT_DOUBLE_EQ(paths[0], 0);
    EXPECT_DOUBLE_EQ(paths[1], curved.pathOfDepth(2));
    EXPECT_DOUBLE_EQ(paths[2], curved.pathOfDepth(4));
    EXPECT_NEAR(paths[3], curved.legStep(), 1e-6);
    EXPECT_TRUE(curved.pathsOfDepths({}).isEmpty());
}

TEST(CurvedDepthInterpolantTest, unfoldSkipsPlacesRisingAndFallingDepthsOnTheirLegs)
{
    const CurvedDepthInterpolant curved = beam(45);
    // The second 5 is on the way up, at 2 × 15.033 - 7.268 = 22.798. The surface follows at
    // 30.066, and the last 5 opens a new leg at 30.066 + 7.268 = 37.334.
    QList<double> positions = curved.pathsOfDepths({0, 5, 10, 5, 0, 5});
    curved.unfoldSkips(positions);
    expectNear(positions, {0, 7.268, 15.033, 22.798, 30.066, 37.334}, 1e-3);

    QList<double> single = {3.0};
    curved.unfoldSkips(single);
    EXPECT_EQ(single, QList<double>({3.0}));
}

TEST(CurvedDepthInterpolantTest, beamSteeredToTheOtherSideGivesTheSameFiniteTicks)
{
    for (double angle : {45.0, 70.0}) {
        QList<double> right = beam(angle).pathsOfDepths({0, 3, 6, 3, 0});
        QList<double> left = beam(-angle).pathsOfDepths({0, 3, 6, 3, 0});
        beam(angle).unfoldSkips(right);
        beam(-angle).unfoldSkips(left);
        expectNear(left, right, 1e-9);
        for (double position : left)
            EXPECT_TRUE(std::isfinite(position)) << angle;
    }
}

TEST(CurvedDepthInterpolantTest, mapsLinearlyHasNoInverseAndComparesEveryField)
{
    const CurvedDepthInterpolant curved = beam(45);
    EXPECT_DOUBLE_EQ(curved.at(0.5), 25);
    EXPECT_DOUBLE_EQ(curved.slopeAt(0.1), 50);
    // The result is 0 although at(0.5) gives 25, so callers cannot use it to map back.
    EXPECT_EQ(curved.inverseAt(25), 0);
    EXPECT_TRUE(curved.isEqual(&curved));
    const CurvedDepthInterpolant other = beam(45, 11);
    EXPECT_FALSE(curved.isEqual(&other));
    // This line has the same end points as the beam, yet a different kind never compares equal.
    const zor::math::LinearInterpolant line(Vector2d(0, 0), Vector2d(1, 50));
    EXPECT_FALSE(curved.isEqual(&line));
}
