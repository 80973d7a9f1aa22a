/*
 * Checks the minimum spacing between curve points, and the zone of samples and gains in which one
 * point may move. A zone starts from fixed sample and gain limits; setPrevious and setNext then
 * narrow it by the slope and the spacing. The tests read the ranges back or push a QPointF, with x
 * as sample and y as gain, against the borders.
 */
#include "config/curve/CurvePointSpacing.h"
#include "config/curve/TCGPointMovementZone.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

TCGPointMovementZone zone(double slope, int sampleLow, int sampleHigh, double gainLow, double gainHigh,
                          double spacing = 0)
{
    // These arrays end with this call while the zone lives on, so the zone must not hold on to the
    // pointers.
    const int samples[2] = {sampleLow, sampleHigh};
    const double gains[2] = {gainLow, gainHigh};
    return TCGPointMovementZone(slope, spacing, samples, gains);
}

} // namespace

TEST(CurvePointSpacingTest, keepsThreeHardwareSamplesAndOnePointFivePercentOfTheAScan)
{
    const struct
    {
        unsigned subSampling, buckets;
        // The larger of two limits applies: three hardware samples divided by the sub-sampling,
        // and 1.5 percent of the buckets. For 400 buckets at sub-sampling 8 the second wins with
        // 6. For 100 buckets at sub-sampling 4, 1.5 counts as 1. A sub-sampling of 0 acts like 1.
        int spacing;
    } cases[] = {{1, 100, 3}, {4, 100, 1}, {1, 1000, 15}, {8, 400, 6}, {0, 100, 3}, {3, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CurvePointSpacing::minimumSpacing(c.subSampling, c.buckets), c.spacing)
            << c.subSampling << " " << c.buckets;
}

TEST(TCGPointMovementZoneTest, aNeighbourBoundsTheGainByTheSlopeAndTheSamplesByTheGain)
{
    TCGPointMovementZone z = zone(0.5, 0, INT_MAX, -20, 40);
    z.setPrevious(QPointF(10, 0));
    // Ten samples from the neighbour at 0.5 dB a sample allow 5 dB either way. Read backwards, 3
    // dB needs 6 samples, so the first sample for that gain is 16.
    EXPECT_EQ(z.gainRangeAt(20), std::make_pair(-5.0, 5.0));
    EXPECT_EQ(z.sampleRangeForGain(3).first, 16);
    EXPECT_EQ(z.sampleRangeForGain(-3).first, 16);
    EXPECT_TRUE(z.contains(QPointF(16, 3)));
    EXPECT_FALSE(z.contains(QPointF(15, 3)));

    TCGPointMovementZone before = zone(0.5, 0, INT_MAX, -20, 40, 3);
    before.setNext(QPointF(100, 10));
    EXPECT_EQ(before.gainRangeAt(90), std::make_pair(5.0, 15.0));
    // The spacing holds the point 3 samples before 100. A gain of 14 lies 4 dB from the neighbour
    // and needs 8 samples, so there the slope is stricter and gives 92.
    EXPECT_EQ(before.sampleRange().second, 97);
    EXPECT_EQ(before.sampleRangeForGain(14).second, 92);
}

TEST(TCGPointMovementZoneTest, clampingJumpsToTheNearerEndOfEachRangeSampleFirst)
{
    const struct
    {
        int low, high;
        double sample, expected;
    } samples[] = {{10, 20, 5, 10}, {10, 20, 25, 20}, {10, 20, 14, 14}, {20, 10, 12, 20}, {20, 10, 17, 10}};
    for (const auto& c : samples) {
        QPointF p(c.sample, 5);
        zone(1, c.low, c.high, 0, 10).clampPoint(p);
        EXPECT_EQ(p.x(), c.expected) << c.low << ".." << c.high << " " << c.sample;
        EXPECT_EQ(p.y(), 5);
    }
    const struct
    {
        double gain, expected;
    } gains[] = {{-1, 0}, {12, 10}, {4, 4}};
    for (const auto& c : gains) {
        QPointF p(15, c.gain);
        zone(1, 10, 20, 0, 10).clampPoint(p);
        EXPECT_EQ(p.y(), c.expected) << c.gain;
    }
}

TEST(TCGPointMovementZoneTest, stepsAndMovesStopAtTheZonesBorder)
{
    const TCGPointMovementZone z = zone(1, 0, 100, 0, 10);
    QPointF p(50, 9.9);
    z.stepGain(p, 0.3);
    EXPECT_DOUBLE_EQ(p.y(), 10);
    p.setY(0.1);
    z.stepGain(p, -0.3);
    EXPECT_DOUBLE_EQ(p.y(), 0);
    // The second argument is an offset, not a target: 50 + 70 = 120, which stops at 100.
    z.moveSample(p, 70);
    EXPECT_EQ(p.x(), 100);
    z.moveSample(p, -500);
    EXPECT_EQ(p.x(), 0);
}

TEST(TCGPointMovementZoneTest, neighboursTooFarApartInGainLeaveNoRoom)
{
    TCGPointMovementZone z = zone(0.1, 0, INT_MAX, -100, 100, 3);
    z.setPrevious(QPointF(100, 0));
    z.setNext(QPointF(200, 10));
    // 100 samples at 0.1 dB each bridge exactly 10 dB, and that limit still counts as room; half a
    // dB more, up or down, does not.
    EXPECT_FALSE(z.isEmpty());
    z.setNext(QPointF(200, 10.5));
    EXPECT_TRUE(z.isEmpty());
    z.setNext(QPointF(200, -10.5));
    EXPECT_TRUE(z.isEmpty());
    z.setNext(QPointF(102, 0));
    EXPECT_TRUE(z.isEmpty()) << "no room for the spacing after the previous point";

    TCGPointMovementZone single = zone(0.1, 10, INT_MAX, -100, 100, 3);
    // The lower sample limit acts like a neighbour here: the point would have to be at 10 or
    // later, yet at 12 - 3 = 9 or earlier.
    single.setNext(QPointF(12, 0));
    EXPECT_TRUE(single.isEmpty());
}

TEST(TCGPointMovementZoneTest, aSlopeOfZeroOrBelowIsRefused)
{
    for (double slope : {0.0, -1.0}) {
        try {
            zone(slope, 0, 10, 0, 10);
            // Reached if the constructor accepts the slope. An exception of another type would
            // leave the loop and fail the test as well.
            ADD_FAILURE() << slope;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "TCGPointMovementZone slope must be greater than 0");
        }
    }
}
