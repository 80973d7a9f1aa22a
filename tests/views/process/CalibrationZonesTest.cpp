/*
 * Checks how calibrationZoneStripes turns a calibration zone into lists of bucket indexes, one
 * list per beam. The indexes run on from beam to beam, so beam i owns i * buckets up to (i + 1) *
 * buckets - 1, and an end of the zone falls on its share of the beam's length times the bucket
 * count. The tests build beams and zones with small helpers and compare the result with worked
 * indexes. A zone that cannot be placed gives an empty list or empty stripes, never buckets of a
 * neighbouring beam.
 */
#include "views/process/CalibrationZones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor;
using view::BeamLine;
using view::CalibrationZone;
using view::calibrationZoneStripes;

namespace {

// Beams 50 long straight down from z0, one beside the other.
QVector<BeamLine> verticalBeams(int count, double z0 = 0.0, double length = 50.0)
{
    QVector<BeamLine> beams;
    for (int i = 0; i < count; ++i)
        beams.append({QPointF(i, z0), QPointF(i, z0 + length)});
    return beams;
}

// The default beam range, 0 to 1000, takes in every beam built here. startPath keeps its own
// default unless a test sets it afterwards.
CalibrationZone zoneOf(int referenceType, double start, double range, int kind, unsigned firstBeam = 0,
                       unsigned lastBeam = 1000)
{
    CalibrationZone zone;
    zone.referenceType = referenceType;
    zone.start = start;
    zone.range = range;
    zone.kind = kind;
    zone.firstBeam = firstBeam;
    zone.lastBeam = lastBeam;
    return zone;
}

// Every bucket lies in its own beam.
void expectInsideBeams(const QList<datasource::BucketStripe>& stripes, quint32 buckets)
{
    // With a bucket count of 0 both bounds are equal, so a single index in any stripe fails.
    for (int i = 0; i < stripes.size(); ++i) {
        for (quint32 bucket : stripes.at(i)) {
            EXPECT_GE(bucket, quint32(i) * buckets) << "beam " << i;
            EXPECT_LT(bucket, quint32(i + 1) * buckets) << "beam " << i;
        }
    }
}

} // namespace

TEST(CalibrationZonesTest, aRadiusZoneOfOneUnitOnFiftyLongBeamsTakesThreeBucketsOfEveryBeam)
{
    CalibrationZone zone = zoneOf(1, 20.0, 1.0, 0);
    zone.startPath = 10.7; // counted from the whole start path, 10
    const auto stripes = calibrationZoneStripes(verticalBeams(4), 100, zone);
    ASSERT_EQ(stripes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // (20 - 10) / 50 of 100 buckets is bucket 20, (21 - 10) / 50 bucket 22.
        const quint32 base = quint32(i) * 100;
        EXPECT_EQ(stripes.at(i), datasource::BucketStripe({base + 20, base + 21, base + 22})) << i;
    }
}

TEST(CalibrationZonesTest, aRadiusZoneStartingBeforeTheBeamBeginsAtTheBeamsFirstBucketNeverThePreviousBeams)
{
    // The zone runs from -5 to 5. Unlimited, its start would be bucket -10, which for beam 1 is
    // index 90, inside beam 0. The end is 5 / 50 of 100, bucket 10.
    const auto stripes = calibrationZoneStripes(verticalBeams(3), 100, zoneOf(1, -5.0, 10.0, 0));
    ASSERT_EQ(stripes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // first() and last() need a filled stripe, so the test stops here on an empty one.
        ASSERT_FALSE(stripes.at(i).isEmpty()) << i;
        EXPECT_EQ(stripes.at(i).first(), quint32(i) * 100) << i;
        EXPECT_EQ(stripes.at(i).last(), quint32(i) * 100 + 10) << i;
    }
    expectInsideBeams(stripes, 100);
}

TEST(CalibrationZonesTest, aTcgDepthZoneFollowsEachBeamAndEndsAtTheLastBucketOfABeamItPasses)
{
    // Beam 1 ends at depth 30: the zone 20 to 40 runs to its last bucket; beam 0 crosses the whole zone.
    QVector<BeamLine> beams = {
        {QPointF(0, 0), QPointF(0, 50)}, {QPointF(1, 0), QPointF(1, 30)}, {QPointF(2, 0), QPointF(2, 10)}};
    const auto stripes = calibrationZoneStripes(beams, 100, zoneOf(2, 20.0, 20.0, 1));
    ASSERT_EQ(stripes.size(), 3);
    EXPECT_EQ(stripes.at(0).first(), 40u);
    EXPECT_EQ(stripes.at(0).last(), 80u);
    // 20 / 30 of 100 is 66.7, rounded to 67. The zone's end, 40 / 30 of 100, would be 133 and is
    // held at 99.
    EXPECT_EQ(stripes.at(1).first(), 100u + 67);
    EXPECT_EQ(stripes.at(1).last(), 100u + 99);
    // Deeper than beam 2 reaches: both ends on its last bucket, an empty stripe.
    EXPECT_TRUE(stripes.at(2).isEmpty());
}

TEST(CalibrationZonesTest, aSensitivityZoneThatOneBeamDoesNotReachGivesNoStripesAtAll)
{
    QVector<BeamLine> beams = verticalBeams(4);
    // Beam 2 now ends at 15, short of the zone's start at 20. Here that empties the whole result,
    // while the depth zone above loses only the short beam's stripe.
    beams[2].last = QPointF(2, 15);
    EXPECT_TRUE(calibrationZoneStripes(beams, 100, zoneOf(0, 20.0, 5.0, 0)).isEmpty());
    // Every beam reaching it: one stripe each.
    const auto whole = calibrationZoneStripes(verticalBeams(4), 100, zoneOf(0, 20.0, 5.0, 0));
    ASSERT_EQ(whole.size(), 4);
    // Beam 3 starts at index 300; 20 / 50 and 25 / 50 of 100 add 40 and 50.
    EXPECT_EQ(whole.at(3).first(), 340u);
    EXPECT_EQ(whole.at(3).last(), 350u);
}

TEST(CalibrationZonesTest, beamsOutsideTheBeamRangeKeepAnEmptyStripeOfTheirOwn)
{
    // Both ends of the beam range count, so beams 10 to 14 are filled. The list still holds 20
    // stripes, which keeps a stripe's place equal to its beam number.
    const auto stripes = calibrationZoneStripes(verticalBeams(20), 100, zoneOf(2, 10.0, 5.0, 1, 10, 14));
    ASSERT_EQ(stripes.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(stripes.at(i).isEmpty(), i < 10 || i > 14) << i;
}

TEST(CalibrationZonesTest, zonesFromDamagedSettingsNeverReachOutsideTheirBeams)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        QVector<BeamLine> beams;
        quint32 buckets;
        CalibrationZone zone;
        int nonEmpty;
    };
    QVector<BeamLine> withPoint = verticalBeams(3);
    withPoint[1].last = withPoint[1].first;
    QVector<BeamLine> firstPoint = verticalBeams(3);
    firstPoint[0].last = firstPoint[0].first;
    // The last beam 4000000000 does not fit a signed 32-bit int, and only beam 2 of the range
    // exists. A beam without length costs a depth zone just that beam, but as the first beam it
    // leaves a radius zone with nothing.
    const Case cases[] = {
        {"zone outside every beam", verticalBeams(3), 100, zoneOf(2, 80.0, 5.0, 1), 0},
        {"zone of no range", verticalBeams(3), 100, zoneOf(2, 20.0, 0.0, 1), 0},
        {"beam range past the end", verticalBeams(3), 100, zoneOf(2, 20.0, 5.0, 1, 2, 4000000000u), 1},
        {"a beam without length", withPoint, 100, zoneOf(2, 20.0, 5.0, 1), 2},
        {"radius with a first beam without length", firstPoint, 100, zoneOf(1, 20.0, 5.0, 0), 0},
        {"no buckets", verticalBeams(3), 0, zoneOf(2, 20.0, 5.0, 1), 0},
        {"not a number", verticalBeams(3), 100, zoneOf(2, nan, 5.0, 1), 0},
        {"negative range", verticalBeams(3), 100, zoneOf(2, 20.0, -5.0, 1), 0},
        {"no beams", {}, 100, zoneOf(2, 20.0, 5.0, 1), 0},
    };
    for (const Case& c : cases) {
        const auto stripes = calibrationZoneStripes(c.beams, c.buckets, c.zone);
        // A refused zone may come back as no list or as empty stripes; a list of another length
        // would no longer match stripes to beams.
        EXPECT_TRUE(stripes.isEmpty() || stripes.size() == c.beams.size()) << c.what;
        int nonEmpty = 0;
        for (const auto& stripe : stripes)
            nonEmpty += stripe.isEmpty() ? 0 : 1;
        EXPECT_EQ(nonEmpty, c.nonEmpty) << c.what;
        expectInsideBeams(stripes, c.buckets);
    }
}
