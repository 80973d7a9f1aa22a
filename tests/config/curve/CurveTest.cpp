/*
 * Tests a single curve as a list of points, each with a path, a sample and an amplitude. Insertion
 * keeps the list in sample order and reports the position used, while clipping and blending
 * compute new points from existing ones. Many tests assign points directly through a helper, which
 * allows unsorted, repeated or out-of-window input that insertion would not leave in place. The
 * conversion from sample to path comes from the fixture's shared curve data.
 */
#include "config/CurveTestKit.h"

#include "config/curve/Curve.h"

#include <gtest/gtest.h>

using namespace zor::config::test;
using Point = Curve::Point;

namespace {

class CurveTest : public CurveScanTest
{
protected:
    QSharedPointer<Curve> curveOf(const QList<Point>& points)
    {
        auto curve = QSharedPointer<Curve>::create(0, data, nullptr);
        curve->points = points;
        return curve;
    }

    static QList<int> samples(const Curve& curve)
    {
        QList<int> all;
        for (const Point& p : curve.points)
            all << p.sample;
        return all;
    }
};

TEST_F(CurveTest, pointsAreKeptInSampleOrderAndASameSamplePointReplaces)
{
    Curve curve(0, data, nullptr);
    EXPECT_EQ(curve.addPoint(30, 30, 1), 0);
    EXPECT_EQ(curve.addPoint(10, 10, 2), 0);
    EXPECT_EQ(curve.addPoint(20, 20, 3), 1);
    EXPECT_EQ(samples(curve), (QList<int>{10, 20, 30}));
    // A sample identifies a point: adding at sample 20 again overwrites path and amplitude and
    // returns the existing index.
    EXPECT_EQ(curve.addPoint(21, 20, 9), 1);
    ASSERT_EQ(curve.points.size(), 3);
    EXPECT_DOUBLE_EQ(curve.points.at(1).path, 21);
    EXPECT_DOUBLE_EQ(curve.points.at(1).amplitude, 9);
    // Gives the position where the sample would be inserted, so a sample past the last point
    // yields the size, 3.
    EXPECT_EQ(curve.indexForSample(25), 2);
    EXPECT_EQ(curve.indexForSample(99), 3);
}

TEST_F(CurveTest, aFullCurveRefusesANewPointAndAReplacementWithOneInfoLineEach)
{
    Curve curve(0, data, nullptr);
    for (int i = 0; i < Curve::maxPoints; ++i)
        ASSERT_EQ(curve.insertPoint(Point{double(i), i, 50}), i);
    const LogCapture log(std::cout);
    EXPECT_EQ(curve.addPoint(100, 100, 50), -1);
    // Sample 3 already exists, so this would not grow the list, yet a full curve refuses it too
    // and the old amplitude of 50 stays.
    EXPECT_EQ(curve.addPoint(3, 3, 70), -1);
    EXPECT_EQ(curve.points.size(), Curve::maxPoints);
    EXPECT_DOUBLE_EQ(curve.points.at(3).amplitude, 50);
    EXPECT_EQ(log.count("INFO thread:\""), 2);
    EXPECT_EQ(log.count("\" - No more points can be added to the curve\n"), 2);
}

TEST_F(CurveTest, theClippedListInterpolatesItsEntryAndItsCrossingOfTheLimit)
{
    const auto curve = curveOf({{-10, -10, 0}, {20, 20, 40}, {150, 150, 70}, {300, 300, 80}});
    const QList<Point> clipped = curve->pointsBelow(100);
    ASSERT_EQ(clipped.size(), 3);
    EXPECT_EQ(clipped.at(0).sample, 0);
    // The curve enters at sample 0, a third of the way from -10 to 20, so the amplitude is 40 * 10
    // / 30, about 13.33.
    EXPECT_DOUBLE_EQ(clipped.at(0).amplitude, 40.0 / 3);
    EXPECT_EQ(clipped.at(1).sample, 20);
    EXPECT_NEAR(clipped.at(2).sample, 100, 1);
    // The limit 100 lies 80 of 130 along the segment from 20 to 150, which gives about 58.46. The
    // point at 300 is dropped.
    EXPECT_DOUBLE_EQ(clipped.at(2).amplitude, 40 + 30.0 * 80 / 130);
    EXPECT_DOUBLE_EQ(clipped.at(2).path, 100);

    const QList<Point> ends = curveOf({{0, 0, 10}, {50, 50, 20}})->pointsBelow(50);
    // Points exactly on the start or on the limit are kept once, with no interpolated twin beside
    // them.
    ASSERT_EQ(ends.size(), 2);
    EXPECT_EQ(ends.at(0).sample, 0);
    EXPECT_EQ(ends.at(1).sample, 50);
    EXPECT_TRUE(curveOf({{60, 60, 10}, {70, 70, 20}})->pointsBelow(50).isEmpty());
}

TEST_F(CurveTest, neighboursBlendFieldByFieldAndTheShorterRepeatsItsLastPoint)
{
    const auto lower = curveOf({{0, 0, 10}, {10, 10, 20}, {20, 20, 30}});
    const auto upper = curveOf({{4, 4, 50}, {14, 14, 60}, {24, 24, 70}, {34, 34, 80}, {44, 44, 90}});
    Curve curve(1, data, nullptr);
    curve.interpolatePoints(lower, upper, 0.25);
    ASSERT_EQ(curve.points.size(), 5);
    EXPECT_DOUBLE_EQ(curve.points.at(1).amplitude, 20 + 0.25 * 40);
    EXPECT_EQ(curve.points.at(1).sample, 11);
    // The lower curve has no fourth point, so its last one stands in: 30 + 0.25 * (80 - 30) =
    // 42.5.
    EXPECT_DOUBLE_EQ(curve.points.at(3).amplitude, 30 + 0.25 * 50);
    EXPECT_DOUBLE_EQ(curve.points.at(4).path, 20 + 0.25 * 24);

    // Plain blending at weight 1 would give the upper curve, so this is a special case.
    curve.interpolatePoints(lower, upper, 1.0);
    EXPECT_EQ(samples(curve), samples(*lower)) << "weight 1 with both present copies the lower";
    curve.interpolatePoints(nullptr, upper, 1.0);
    EXPECT_EQ(samples(curve), samples(*upper));
    curve.interpolatePoints(lower, curveOf({}), 0.5);
    EXPECT_EQ(samples(curve), samples(*lower));
    curve.interpolatePoints(nullptr, nullptr, 0.5);
    // This relies on the previous call having left a copy of the lower curve: with two null
    // neighbours the points stay as they were.
    EXPECT_EQ(samples(curve), samples(*lower)) << "nothing without neighbours";

    curve.interpolatePoint(lower, upper, 0.5, 2);
    EXPECT_DOUBLE_EQ(curve.points.at(2).amplitude, 50);
    curve.interpolatePoint(lower, upper, 0.5, 9);
    EXPECT_EQ(curve.points.size(), 3) << "an index outside the curve changes nothing";
}

TEST_F(CurveTest, sortingIsStableAndOutOfRangeEditsAreIgnored)
{
    const auto curve = curveOf({{1, 30, 1}, {2, 10, 2}, {3, 30, 3}, {4, 20, 4}});
    curve->sortPoints();
    EXPECT_EQ(samples(*curve), (QList<int>{10, 20, 30, 30}));
    // The two points at sample 30 keep their original order, path 1 before path 3.
    EXPECT_DOUBLE_EQ(curve->points.at(2).path, 1);
    EXPECT_DOUBLE_EQ(curve->points.at(3).path, 3);
    curve->setPointAt(4, 0, 0, 0);
    curve->removePoint(-1);
    curve->removePoint(4);
    EXPECT_EQ(curve->points.size(), 4);
    curve->reinsertPoints();
    // Inserting again merges the two points at sample 30, so four points become three.
    EXPECT_EQ(samples(*curve), (QList<int>{10, 20, 30})) << "re-added through the base insertion";
    EXPECT_TRUE(curve->splits().isEmpty());
    EXPECT_EQ(&curve->splits(), &curveOf({})->splits()) << "one empty list for the process";
}

TEST_F(CurveTest, theBaseHasNoUnclampedAdditionOrSteps)
{
    const auto curve = curveOf({{1, 10, 5}});
    // The returned 0 is not the position of a new point: the size check below shows nothing was
    // added.
    EXPECT_EQ(curve->addPointUnclamped(2, 20, 6), 0);
    curve->stepPointValue(0, 3);
    curve->stepPointSample(0, 3);
    curve->rebuild();
    curve->computeSplits();
    ASSERT_EQ(curve->points.size(), 1);
    EXPECT_EQ(curve->points.at(0).sample, 10);
    EXPECT_DOUBLE_EQ(curve->points.at(0).amplitude, 5);
}

TEST_F(CurveTest, aPointAtASampleTakesThePathOfThatSample)
{
    setSamples(100);
    Curve curve(0, data, nullptr);
    EXPECT_EQ(curve.addPointAtSample(50, 40), 0);
    // The caller passes only sample and amplitude, so the path has to agree with the data's own
    // conversion.
    EXPECT_DOUBLE_EQ(curve.points.at(0).path, data->pathAtSample(50));
}

} // namespace
