/*
 * Builds DAC curves from a few points on a test scan and checks what is derived from them: the
 * sampled main curve, the tolerance sub-curves, the gain splits and the capture of points added
 * near others. The points are turned into amplitudes per sample, where -1 stands for no value, and
 * the tests mostly read those samples back. A counting notifier owned by the fixture is handed to
 * the curves, so that tests can check which changes reach the list.
 */
#include "config/CurveTestKit.h"

#include "config/curve/CurveListNotifier.h"
#include "config/curve/DacCurve.h"
#include "config/scan/Scan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using Point = Curve::Point;

namespace {

// Counts what a curve tells its list.
struct CountingNotifier : CurveListNotifier
{
    void pointAdded(int) override { ++added; }
    void pointMoved(int, int) override { ++moved; }
    void pointRemoved(int) override { ++removed; }
    int added = 0;
    int moved = 0;
    int removed = 0;
};

class DacCurveTest : public CurveScanTest
{
protected:
    // The A-scan holds samples 0 to 99 unless a test sets another number.
    DacCurveTest() { setSamples(100); }

    QSharedPointer<DacCurve> curveOf(const QList<Point>& points)
    {
        // The curve gets the bare address of the notifier; as a fixture member it outlives the
        // curves that the tests hold locally.
        auto curve = QSharedPointer<DacCurve>::create(0, data, &notifier);
        curve->setPoints(points);
        return curve;
    }

    CountingNotifier notifier;
};

TEST_F(DacCurveTest, twoPointsAreJoinedByAStraightLineAndNothingOutside)
{
    const auto curve = curveOf({{10, 10, 80}, {20, 20, 40}});
    // The line falls 40 over 10 samples, so 4 a sample: sample 15 gives 80 - 4 * 5 = 60. Both end
    // points have a value of their own.
    for (int j = 10; j <= 20; ++j)
        EXPECT_DOUBLE_EQ(curve->sampleValue(j), 80 - 4 * (j - 10)) << j;
    EXPECT_EQ(curve->sampleValue(9), -1);
    EXPECT_EQ(curve->sampleValue(21), -1);
    EXPECT_EQ(curve->sampleValue(-1), -1);
    EXPECT_EQ(curve->sampleValue(8192), -1);
}

TEST_F(DacCurveTest, threePointsFollowAParabolaInTheLogarithmUnlessLinear)
{
    // The amplitudes halve every 10 samples, so their logarithm is a straight line and sample 5
    // gives 80 / sqrt(2) = 56.5685.
    const auto curve = curveOf({{0, 0, 80}, {10, 10, 40}, {20, 20, 20}});
    EXPECT_NEAR(curve->sampleValue(5), 56.5685, 1e-4);
    EXPECT_NEAR(curve->sampleValue(20), 20, 1e-9);
    enableDac();
    // Linear means straight segments between neighbours: sample 5 lies halfway from 80 to 40, at
    // 60. A parabola through the plain amplitudes would give 57.5 there.
    setBool(scan->dacLinear, true);
    curve->rebuild();
    EXPECT_NEAR(curve->sampleValue(5), 60, 1e-9);
    EXPECT_NEAR(curve->sampleValue(15), 30, 1e-9);
}

TEST_F(DacCurveTest, fourOrMorePointsBlendConsecutiveParabolasThroughEveryPoint)
{
    const auto curve = curveOf({{0, 0, 90}, {20, 20, 60}, {40, 40, 50}, {60, 60, 20}, {80, 80, 15}});
    for (const Point& p : curve->points)
        EXPECT_NEAR(curve->sampleValue(p.sample), p.amplitude, 1e-9) << p.sample;
    // The blend must not overshoot between points, however uneven the steps from 90 down to 15
    // are.
    for (int j = 1; j < 80; ++j) {
        EXPECT_GT(curve->sampleValue(j), 0) << j;
        EXPECT_LT(curve->sampleValue(j), 100) << j;
    }
    EXPECT_EQ(curve->sampleValue(81), -1);
}

TEST_F(DacCurveTest, samplesBeyondTheAScanGetNoValueWhateverThePoints)
{
    // The two samples lie 4,000,000,000 apart, more than a 32-bit int can hold, so their
    // difference must not be taken in int. The A-scan still limits the result to samples 0 to 99.
    const auto curve = curveOf({{0, -2000000000, 80}, {1, 2000000000, 40}});
    EXPECT_EQ(curve->sampleValue(100), -1);
    EXPECT_GT(curve->sampleValue(99), 0);
    EXPECT_GT(curve->sampleValue(0), 0);
}

TEST_F(DacCurveTest, splitsComeWhereTheBoostedCurveFallsBelowTwentyPercentWhileGainRemains)
{
    enableDac();
    setBool(scan->dacSplit, true);
    setBool(scan->dacLinear, true);
    // A split multiplies by about 3.98, which is 12 dB, so a headroom of 30 pays for two splits
    // and not for a third. Without that limit sample 99 would ask for one: 1 * 3.98 * 3.98 is
    // about 15.8, again below 20.
    setHeadroom(30);
    const auto curve = curveOf({{0, 0, 100}, {99, 99, 1}});
    // 100 - j: below 20 from 81; 3.98 times that below 20 from 95.
    EXPECT_EQ(curve->splits(), (QList<int>{81, 95}));
    // The factor builds up along the curve and changes on the split sample itself: 80 is still
    // unboosted, 81 already has one step.
    EXPECT_DOUBLE_EQ(curve->splitFactor(80), 1);
    EXPECT_DOUBLE_EQ(curve->splitFactor(81), SizingCurve::splitStep);
    EXPECT_DOUBLE_EQ(curve->splitFactor(99), SizingCurve::splitStep * SizingCurve::splitStep);

    // Just short of one 12 dB step, so not even the first split is made.
    setHeadroom(11.9);
    curve->computeSplits();
    EXPECT_TRUE(curve->splits().isEmpty());
    setHeadroom(30);
    setBool(scan->dacSplit, false);
    curve->computeSplits();
    EXPECT_TRUE(curve->splits().isEmpty());
}

TEST_F(DacCurveTest, aPointWithinTheCaptureZoneMovesTheNearestPoint)
{
    setSamples(1000);
    const auto curve = curveOf({});
    EXPECT_EQ(curve->captureZone(), 15);
    EXPECT_EQ(curve->addPoint(100, 100, 50), 0);
    // 114 is 14 samples from 100, inside the zone of 15, so point 0 moves there instead of a
    // second point being made.
    EXPECT_EQ(curve->addPoint(114, 114, 60), 0);
    ASSERT_EQ(curve->points.size(), 1);
    EXPECT_EQ(curve->points.at(0).sample, 114);
    // Exactly 15 samples from 114: the zone excludes its own edge, so this is a new point.
    EXPECT_EQ(curve->addPoint(129, 129, 40), 1);
    EXPECT_EQ(curve->points.size(), 2);
    // The capturing call is told as an added point too, which makes three calls for two points.
    EXPECT_EQ(notifier.added, 3);

    setSamples(100);
    EXPECT_EQ(curve->captureZone(), 3);
}

TEST_F(DacCurveTest, captureNeverUnordersPointsCloserThanAZone)
{
    setSamples(1000);
    const auto curve = curveOf({{10, 10, 80}, {12, 12, 70}, {40, 40, 30}});
    // The distances are 8 to the point at 12 and 10 to the one at 10. Both are in the zone, but
    // moving the one at 10 would put it behind its neighbour and leave the order 20, 12, 40.
    EXPECT_EQ(curve->addPoint(20, 20, 60), 1) << "12 is nearer than 10";
    EXPECT_EQ(curve->addPoint(11, 11, 75), 0) << "a tie takes the earlier";
    for (int i = 1; i < curve->points.size(); ++i)
        EXPECT_LT(curve->points.at(i - 1).sample, curve->points.at(i).sample);
    // The points now stand at 11, 20 and 40. Added again, 11 and 20 are 9 apart and become one,
    // while 40 is at least 20 from either and stays.
    curve->reinsertPoints();
    EXPECT_EQ(curve->points.size(), 2) << "re-adding merges points within a zone";
}

TEST_F(DacCurveTest, aFullDacCurveRefusesAFortyFifthPointButStillCaptures)
{
    const auto curve = curveOf({});
    // Filling the list directly goes round addPoint, so neither capture nor its limit plays a part
    // yet.
    for (int i = 0; i < Curve::maxPoints; ++i)
        curve->points.append(Point{double(i * 10), i * 10, 50});
    const LogCapture log(std::cout);
    EXPECT_EQ(curve->addPoint(1000, 1000, 40), -1);
    EXPECT_EQ(log.count("No more points can be added to the curve"), 1);
    // The zone is 3 for 100 samples and 21 is 1 away from the point at 20, which has index 2.
    // Moving a point needs no free place.
    EXPECT_EQ(curve->addPoint(21, 21, 40), 2);
    EXPECT_EQ(curve->points.size(), Curve::maxPoints);
}

TEST_F(DacCurveTest, subLevelsScaleTheMainCurveByTheirTolerance)
{
    enableDac();
    // Committed before the curve is made, which then starts out with three levels.
    commit([&] {
        scan->dacNbrSubdac.setValue(zor::BaseType<unsigned>(3u));
        scan->dacTolerance[0u]->tol.setValue(zor::datatype::RelativePercent(50));
        scan->dacTolerance[1u]->tol.setValue(zor::datatype::RelativePercent(200));
    });
    const auto curve = curveOf({});
    ASSERT_EQ(curve->subLevelCount(), 3);
    curve->setPoints({{10, 10, 60}, {30, 30, 60}});
    EXPECT_DOUBLE_EQ(curve->subCurveValue(0, 20), 30);
    // 200 percent of 60: a sub-level is not cut off at 100.
    EXPECT_DOUBLE_EQ(curve->subCurveValue(1, 20), 120);
    EXPECT_EQ(curve->subCurveValue(0, 30), -1) << "the last point's own sample has none";
    ASSERT_EQ(curve->subCurvePoints(0).size(), 2);
    EXPECT_DOUBLE_EQ(curve->subCurvePoints(0).at(1).amplitude, 30);
    // The third tolerance was not set here, so it is compared with the curve's own answer; the
    // list must still have three entries.
    EXPECT_EQ(curve->tolerances(), (QList<double>{50, 200, curve->tolerance(2)}));

    curve->setSubLevelCount(1);
    EXPECT_TRUE(curve->subCurvePoints(1).isEmpty());
    EXPECT_TRUE(curve->subCurvePoints(2).isEmpty());
    EXPECT_EQ(curve->subCurvePoints(0).size(), 2);
    EXPECT_EQ(curve->tolerances().size(), 1);
}

TEST_F(DacCurveTest, removingAndClearingResampleAndTellTheList)
{
    const auto curve = curveOf({{10, 10, 80}, {20, 20, 40}, {30, 30, 20}});
    curve->removePoint(2);
    EXPECT_EQ(curve->sampleValue(25), -1);
    // Back to two points and thus to the straight line: with the third point still in, the
    // logarithmic parabola would give 56.57 here.
    EXPECT_DOUBLE_EQ(curve->sampleValue(15), 60);
    curve->clearPoints();
    EXPECT_EQ(curve->sampleValue(15), -1);
    // Three points have gone, but the list was told twice.
    EXPECT_EQ(notifier.removed, 2);
    EXPECT_EQ(notifier.added, 0) << "setting points tells nothing";
}

// Unset samples are shared between curves until one is written: a write must reach its own curve only.
TEST_F(DacCurveTest, samplesWrittenOnOneCurveLeaveEveryOtherCurveUnsetAndAResetUnsetsThemAll)
{
    enableDac();
    commit([&] { scan->dacNbrSubdac.setValue(zor::BaseType<unsigned>(2u)); });
    // Looks through the whole capacity and all possible levels, not just the 100 samples and two
    // levels in use, so a stray write anywhere shows.
    const auto unset = [](const QSharedPointer<DacCurve>& curve) {
        int values = 0;
        for (int j = 0; j < SizingCurve::sampleCapacity; ++j) {
            values += curve->sampleValue(j) != -1;
            for (int level = 0; level < SizingCurve::maxLevels; ++level)
                values += curve->subCurveValue(level, j) != -1;
        }
        return values == 0;
    };
    const auto written = curveOf({{10, 10, 80}, {30, 30, 40}});
    const auto untouched = curveOf({});
    const auto reset = curveOf({});
    // The value comes first, then the position: 70 at sample 5, and below it 35 on level 1 at
    // sample 6.
    reset->setSampleValue(70, 5);
    reset->setSubCurveValue(35, 1, 6);
    reset->subCurveSamples(2)[7] = 20;
    EXPECT_DOUBLE_EQ(reset->sampleValue(5), 70);
    EXPECT_DOUBLE_EQ(reset->subCurveValue(1, 6), 35);
    EXPECT_DOUBLE_EQ(reset->subCurveValue(2, 7), 20);
    EXPECT_TRUE(unset(untouched));
    EXPECT_EQ(untouched->sampledCurve(), QVector<double>(SizingCurve::sampleCapacity, -1.0));

    reset->resetSamples();
    EXPECT_TRUE(unset(reset));
    // Resetting one curve leaves the values of another alone: halfway from 80 to 40 is 60, and
    // level 0 takes its percentage of that.
    EXPECT_DOUBLE_EQ(written->sampleValue(20), 60);
    EXPECT_DOUBLE_EQ(written->subCurveValue(0, 20), written->tolerance(0) * 0.01 * 60);
    written->clearPoints();
    EXPECT_TRUE(unset(written));
    EXPECT_TRUE(unset(untouched));
}

TEST_F(DacCurveTest, aGainMultipliesEveryAmplitude)
{
    const auto curve = curveOf({{10, 10, 20}, {20, 20, 10}});
    // 6 dB is a factor of 10^(6/20) = 1.9952623, so 20 becomes about 39.9. The samples must follow
    // the points.
    curve->applyGain(6);
    EXPECT_NEAR(curve->points.at(0).amplitude, 20 * 1.9952623, 1e-6);
    EXPECT_NEAR(curve->sampleValue(20), 10 * 1.9952623, 1e-6);
}

} // namespace
