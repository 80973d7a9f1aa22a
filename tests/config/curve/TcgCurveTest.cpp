/*
 * Checks how a TcgCurve places, moves, removes and reloads its points, and the gain profile it
 * yields. The fixture gives the inspection a device description of its own, so a test can set the
 * hardware slope, which TcgCurveData then reports to the curve. That slope and the minimum spacing
 * decide how far a point may go, and without a slope, edits that need a zone fail. Some tests
 * build the curve with place, which obeys the placement rules; others write curve.points directly
 * to stand for loaded data.
 */
#include "config/CurveTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/InspectionTestKit.h"
#include "config/curve/TcgCurve.h"
#include "config/curve/TcgCurveData.h"
#include "device/UT.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Point = Curve::Point;
using Mode = zor::enums::wizard::TcgWizardType;

namespace {

// A conventional scan of 100 samples (spacing 3 at sub-sampling 1) and a TCG curve on law 0.
class TcgCurveTest : public CurveScanTest
{
protected:
    TcgCurveTest()
        : offline(QStringLiteral("file_rec_001"), QStringLiteral("arvixplus"), zor::enums::Device::Type::OFFLINE)
        , tcgData(new zor::TcgCurveData(scan))
        , curve(0, tcgData, nullptr)
    {
        // A description of its own, whose slope the tests set; without a device the gain range is the gain's.
        commit([&] {
            // The upper gain limit of the description is set well above the headroom of 40 used
            // below.
            offline.ut->ut->gainMax->setValue(zor::datatype::Gain(80));
            config.inspection().device.setValue(QStringLiteral("file_rec_001"));
        });
        setSamples(100);
        setHeadroom(40);
        // 10 dB per sample is steep enough that the slope does not get in the way; tests about the
        // slope limit set a lower one.
        setSlope(10);
    }

    // The hardware slope in dB per curve sample.
    void setSlope(double perSample)
    {
        commit([&] {
            // dB per sample times samples per mm gives dB per mm, and half the velocity turns that
            // into dB per lapse. The assertion below reads the value back through tcgData, which
            // shows that the conversion there is the inverse.
            const double perLapse = perSample * 0.5 * scan->samplesPerMm.get().value() * scan->velocity.get().value();
            slopeLeaf().setValue(zor::datatype::GainPerLapse(perLapse));
        });
        Transaction guard;
        ASSERT_NEAR(tcgData->tcgGainSlopeMax(), perSample, 1e-9);
    }

    // Refers to the leaf inside the fixture's own device description. Writing it reaches tcgData
    // because the inspection's device is set to that same name.
    zor::param::LeafT<zor::datatype::GainPerLapse>& slopeLeaf() { return *offline.ut->ut->tcgGainSlopeMax; }

    void place(const QList<Point>& points)
    {
        Transaction guard;
        // Points must come at least the spacing apart, or the later one moves the earlier instead
        // of being added. Samples beyond the scan's 100 are accepted. A failed assertion leaves
        // this helper but not the test that called it.
        for (const Point& p : points)
            ASSERT_GE(curve.addPointUnclamped(p.path, p.sample, p.amplitude), 0) << p.sample;
    }

    QList<int> samples() const
    {
        QList<int> all;
        for (const Point& p : curve.points)
            all << p.sample;
        return all;
    }

    const ExtraUt offline;
    // The curve is built from tcgData, so it has to be declared after it.
    QSharedPointer<zor::TcgCurveData> tcgData;
    TcgCurve curve;
};

} // namespace

TEST(TcgCurveGainTest, gainsRoundToTenthsHalfAwayFromZero)
{
    const struct
    {
        // 2.25 dB is 22.5 tenths and becomes 2.3, and -2.25 becomes -2.3, so the rounding is
        // symmetric around zero.
        double in, out;
    } cases[] = {{12.34, 12.3}, {-0.05, -0.1}, {0.04, 0}, {0.25, 0.3}, {2.25, 2.3}, {-2.25, -2.3}, {7, 7}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TcgCurve::roundedGain(c.in), c.out) << c.in;
}

TEST(TcgCurveGainTest, theGainBetweenPointsIsLinearAndFlatOutside)
{
    const QList<Point> points{{0, 0, 6}, {10, 100, 6}, {20, 200, 16}};
    EXPECT_DOUBLE_EQ(TcgCurve::gainAtSample(points, 50), 6);
    // Halfway from 6 dB at sample 100 to 16 dB at sample 200 is 11. Outside the points the nearest
    // end's gain holds, and an empty list gives 0.
    EXPECT_DOUBLE_EQ(TcgCurve::gainAtSample(points, 150), 11);
    EXPECT_DOUBLE_EQ(TcgCurve::gainAtSample(points, 250), 16);
    EXPECT_DOUBLE_EQ(TcgCurve::gainAtSample(points, -5), 6);
    EXPECT_DOUBLE_EQ(TcgCurve::gainAtSample({}, 5), 0);
}

TEST(TcgCurveGainTest, theFirstReachableSampleIsTheCorrectionOverTheSubSamplingRoundedUp)
{
    // 10 / 3 rounds up to 4, because sample 3 would be position 9, still short of the correction.
    // A sub-sampling of 0 is accepted and gives 0 here.
    EXPECT_EQ(zor::TcgCurveData::firstReachableSample(10, 3), 4);
    EXPECT_EQ(zor::TcgCurveData::firstReachableSample(9, 3), 3);
    EXPECT_EQ(zor::TcgCurveData::firstReachableSample(0, 0), 0);
}

TEST_F(TcgCurveTest, placementsRoundAndClampToTheLawsGainRange)
{
    double minGain = 0;
    double maxGain = 0;
    tcgData->gainRange(0, &minGain, &maxGain);
    // Makes sure 12.34 is inside the range, so that the first point shows the rounding alone.
    ASSERT_GT(maxGain, 12.4);
    Transaction guard;
    EXPECT_EQ(curve.addPoint(0, 0, 12.34), 0);
    EXPECT_DOUBLE_EQ(curve.points.at(0).amplitude, 12.3);
    EXPECT_EQ(curve.addPoint(10, 50, maxGain + 5), 1);
    EXPECT_DOUBLE_EQ(curve.points.at(1).amplitude, TcgCurve::roundedGain(maxGain));
    EXPECT_DOUBLE_EQ(curve.points.at(0).amplitude, curve.points.at(1).amplitude) << "the start point follows";
}

TEST_F(TcgCurveTest, inConstantDbModeTheStartPointKeepsItsGain)
{
    commit([&] {
        scan->tcg.wizardType.setValue(zor::config::wizard::tcg::common::Params::WizardTypeValue(Mode::CONSTANT_DB));
    });
    place({{0, 0, 0}, {10, 50, 6}});
    // In the other modes the start point takes the gain of the point after it, which would make it
    // 6 here.
    EXPECT_DOUBLE_EQ(curve.points.at(0).amplitude, 0);
}

TEST_F(TcgCurveTest, aPointWithinTheSpacingOfAnotherMovesItInsteadOfAddingOne)
{
    place({{0, 0, 0}, {10, 100, 0}, {20, 200, 0}, {30, 300, 0}});
    Transaction guard;
    // Sample 102 is 2 away from the point at 100, less than the spacing of 3, so that point moves
    // and its index 1 comes back. Sample 150 is clear of both neighbours and is inserted as index
    // 2.
    EXPECT_EQ(curve.addPointUnclamped(11, 102, 1), 1);
    EXPECT_EQ(samples(), (QList<int>{0, 102, 200, 300}));
    EXPECT_EQ(curve.addPointUnclamped(15, 150, 1), 2);
    EXPECT_EQ(samples(), (QList<int>{0, 102, 150, 200, 300}));
}

TEST_F(TcgCurveTest, aGainStepStopsAtTheSlopeFromTheNextPointButNeverFromTheLast)
{
    setSlope(0.05);
    place({{0, 0, 10}, {10, 100, 10}, {20, 200, 10}, {30, 300, 10}});
    Transaction guard;
    curve.stepPointValue(1, 100);
    // The next point is 100 samples away at 10 dB, so 0.05 dB a sample allows 10 + 5 = 15. The
    // start point does not limit the step; it follows to 15.
    EXPECT_DOUBLE_EQ(curve.points.at(1).amplitude, 15);
    EXPECT_DOUBLE_EQ(curve.points.at(0).amplitude, 15);
    curve.stepPointValue(2, 100);
    // The previous point, now at 15 dB, allows 20. The last point at 10 dB would have allowed 15,
    // but it does not count as a limit.
    EXPECT_DOUBLE_EQ(curve.points.at(2).amplitude, 20) << "point 3 is last";
    // The start point cannot be stepped itself, in gain or in sample.
    curve.stepPointValue(0, 5);
    curve.stepPointSample(0, 5);
    EXPECT_DOUBLE_EQ(curve.points.at(0).amplitude, 15);
    EXPECT_EQ(curve.points.at(0).sample, 0);
}

TEST_F(TcgCurveTest, aSampleMoveStaysBetweenItsNeighbours)
{
    place({{0, 0, 0}, {10, 100, 0}, {20, 200, 0}, {30, 300, 0}});
    Transaction guard;
    curve.stepPointSample(1, 500);
    // The next point at 200 less the spacing of 3; the path is worked out again from the new
    // sample.
    EXPECT_EQ(curve.points.at(1).sample, 197);
    EXPECT_DOUBLE_EQ(curve.points.at(1).path, tcgData->pathAtSample(197));
    curve.stepPointSample(1, -500);
    // The start point at 0 plus the spacing gives 3, unless the point correction puts the first
    // reachable sample later.
    EXPECT_EQ(curve.points.at(1).sample, std::max(3, tcgData->firstReachableSample()));
}

TEST_F(TcgCurveTest, removingPointOneOfTwoEmptiesTheCurve)
{
    place({{0, 0, 3}, {10, 100, 3}});
    Transaction guard;
    // The start point cannot be removed on its own. Removing the other one would leave a lone
    // start point, so the curve is emptied.
    curve.removePoint(0);
    EXPECT_EQ(curve.points.size(), 2);
    curve.removePoint(1);
    EXPECT_TRUE(curve.points.isEmpty());
}

TEST_F(TcgCurveTest, withoutAHardwareSlopePlacementsNeedingAZoneFailAndMovesDoNothing)
{
    // The points are placed while the fixture's slope still holds, since placing them would fail
    // afterwards.
    place({{0, 0, 0}, {10, 100, 0}, {20, 200, 0}});
    for (double slope : {0.0, std::numeric_limits<double>::infinity()}) {
        Transaction guard;
        slopeLeaf().setValue(zor::datatype::GainPerLapse(slope));
        EXPECT_EQ(tcgData->tcgGainSlopeMax(), 0) << slope;
        const QList<Point> before = curve.points;
        // Sample 150 would be a new point and 101 would move the one at 100; both need a zone and
        // return -1.
        EXPECT_EQ(curve.addPointUnclamped(15, 150, 2), -1);
        EXPECT_EQ(curve.addPointUnclamped(11, 101, 2), -1);
        curve.stepPointSample(1, 20);
        curve.stepPointValue(1, 20);
        EXPECT_EQ(samples(), (QList<int>{0, 100, 200}));
        EXPECT_DOUBLE_EQ(curve.points.at(1).amplitude, 0);
        // Cancelling drops the changed slope, so the next round starts from the fixture's value.
        guard.cancel();
    }
}

TEST_F(TcgCurveTest, withoutADeviceTheSlopeIsNoneWithAnErrorLine)
{
    // The capture starts before the device name changes, so that the one expected error line falls
    // inside it.
    const LogCapture log;
    Transaction guard;
    config.inspection().device.setValue(QStringLiteral("no such device"));
    EXPECT_EQ(tcgData->tcgGainSlopeMax(), 0);
    EXPECT_EQ(log.count("Not able to gather tcgGainSlopeMax"), 1);
    guard.cancel();
}

TEST_F(TcgCurveTest, withoutASlopeReinsertingKeepsTheLoadedPointsRoundedAndClamped)
{
    double minGain = 0;
    double maxGain = 0;
    tcgData->gainRange(0, &minGain, &maxGain);
    Transaction guard;
    slopeLeaf().setValue(zor::datatype::GainPerLapse(0));
    // Samples 50 and 51 are closer than the spacing. Without a slope they are not pushed apart or
    // dropped; rounding and the gain range still apply.
    curve.points = {{0, 0, 1.26}, {10, 50, 1.26}, {11, 51, maxGain + 7}};
    curve.reinsertPoints();
    ASSERT_EQ(samples(), (QList<int>{0, 50, 51}));
    EXPECT_DOUBLE_EQ(curve.points.at(1).amplitude, 1.3);
    EXPECT_DOUBLE_EQ(curve.points.at(2).amplitude, TcgCurve::roundedGain(maxGain));
    guard.cancel();
}

TEST_F(TcgCurveTest, reinsertingAddsAStartPointAtPathZeroWithTheFirstGain)
{
    curve.points = {{10, 50, 4}, {20, 80, 6}};
    Transaction guard;
    curve.reinsertPoints();
    ASSERT_EQ(samples(), (QList<int>{0, 50, 80}));
    EXPECT_DOUBLE_EQ(curve.points.at(0).amplitude, 4);
}

// A file may hold points before the start or several on one sample: the curve reads one point a sample, in order,
// with the slope and without it.
TEST_F(TcgCurveTest, reinsertingKeepsOnePointASampleForPointsOnTheStartOrOnOneSample)
{
    const struct
    {
        const char* what;
        // Points on one sample merge and the last one read wins, so sample 50 keeps 6 and not 4.
        // The start point then takes the gain of the point after it. If nothing but the start
        // remains, the curve becomes empty.
        QList<Point> read;
        QList<int> samples;
        QList<double> gains;
    } cases[] = {
        {"two points on the start", {{-5, 0, 3}, {0, 0, 4}}, {}, {}},
        {"a point before the start", {{-5, 0, 3}, {0, 0, 4}, {10, 50, 6}}, {0, 50}, {6, 6}},
        {"two points on one sample", {{0, 0, 2}, {10, 50, 4}, {10, 50, 6}, {20, 80, 7}}, {0, 50, 80}, {6, 6, 7}},
    };
    for (double slope : {10.0, 0.0}) {
        for (const auto& c : cases) {
            Transaction guard;
            slopeLeaf().setValue(zor::datatype::GainPerLapse(slope));
            curve.points = c.read;
            curve.reinsertPoints();
            EXPECT_EQ(samples(), c.samples) << c.what << ", slope " << slope;
            QList<double> gains;
            for (const Point& p : curve.points)
                gains << p.amplitude;
            EXPECT_EQ(gains, c.gains) << c.what << ", slope " << slope;
            guard.cancel();
        }
    }
}

TEST_F(TcgCurveTest, theCursorAppendsHalfwayToTheStopPathUntilFifteenPoints)
{
    Transaction guard;
    const double stop = tcgData->stopPath();
    EXPECT_EQ(curve.appendPoint(), 0);
    // The first appended point has index 0 and sits at half the stop path; no start point is put
    // before it. The next goes halfway from there to the stop, at three quarters.
    EXPECT_DOUBLE_EQ(curve.points.at(0).path, stop / 2);
    EXPECT_EQ(curve.appendPoint(), 1);
    EXPECT_DOUBLE_EQ(curve.points.at(1).path, stop * 0.75);
    // Ends at fifteen points or at the first append that fails; in both cases the append below
    // must return -1.
    while (curve.points.size() < 15 && curve.appendPoint() >= 0) {
    }
    EXPECT_EQ(curve.appendPoint(), -1);
}

// ---- The effective profile

TEST_F(TcgCurveTest, theProfileClipsToTheGainRangeWithCornerPoints)
{
    curve.points = {{0, 0, 10}, {10, 100, 30}, {20, 200, 10}};
    double minGain = 0;
    double maxGain = 0;
    tcgData->gainRange(0, &minGain, &maxGain);
    setHeadroom(20);
    // The range is read again because the headroom has just changed it.
    tcgData->gainRange(0, &minGain, &maxGain);
    ASSERT_DOUBLE_EQ(maxGain, 20);
    ASSERT_LE(minGain, 10);
    const QList<Point> profile = curve.effectiveProfile(300);
    const int first = tcgData->firstReachableSample();
    ASSERT_EQ(first, 0) << "the emulated device has no point correction here";
    QList<std::pair<int, double>> got;
    for (const Point& p : profile)
        got.append({p.sample, p.amplitude});
    // The curve climbs 20 dB over 100 samples and meets the limit of 20 at sample 50, then comes
    // back to it at 150. The peak at 100 is replaced by these two corners, and the last gain runs
    // on to sample 299, the end of the 300 asked for.
    EXPECT_EQ(got, (QList<std::pair<int, double>>{{0, 10}, {50, 20}, {150, 20}, {200, 10}, {299, 10}}));
    EXPECT_EQ(curve.points.size(), 3) << "the points stay";
}

TEST_F(TcgCurveTest, anEmptyCurveHasNoProfile)
{
    // The result is no points at all rather than a flat line at 0 dB, although gainAtSample gives
    // 0 for an empty list.
    EXPECT_TRUE(curve.effectiveProfile(300).isEmpty());
}
