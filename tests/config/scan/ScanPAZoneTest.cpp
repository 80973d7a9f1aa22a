/*
 * Checks how a sectorial scan's measurement zones are bounded, read, drawn and saved. Each test
 * opens a Transaction, builds a one-probe scan through the fixture, narrows the scan's window or
 * fan, then writes zone values and compares what is read back. Zone starts and ranges are mostly
 * clamped on reading, against the path window, beam depths or beam count, so the expected figures
 * depend on the order in which window, reference and zone are set. The angle settings are another
 * view of the beam settings: writing an angle changes a beam index or count. Except for the saving
 * test, which commits, the tests cancel their transaction at the end.
 */
#include "config/ConfigEnvironment.h"
#include "config/ScanTestKit.h"

#include "config/scan/SScan.h"
#include "param/ParamDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Position;
using zor::param::Transaction;
using Reference = zor::enums::wizard::ReferenceType;

namespace {

// Holds one open file per test and builders for the scan under test. The builders open no
// transaction themselves, so the caller must already have one.
class ScanPAZoneTest : public ::testing::Test
{
protected:
    ScanPAZoneTest()
        : open(QStringLiteral("zoneFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    // The default sectorial scan, 35° to 70° at 0.5° unless told otherwise. Inside the caller's transaction.
    SScan* sectorial(double stopAngle = 70)
    {
        setUp(config, {"config::Probe1d"}, {"config::SScan"});
        // The cast is unchecked and relies on setUp having just created scan 0 as a config::SScan.
        auto* scan = static_cast<SScan*>(scanAt(config, 0));
        // The default 35° to 70° at 0.5° gives (70 - 35) / 0.5 + 1 = 71 beams, the count several
        // tests rely on.
        scan->stopAngleUser.setValue(zor::datatype::Angle(stopAngle));
        return scan;
    }

    // The fan from 40° to 70° at 1°: 31 beams. Inside the caller's transaction.
    SScan* fanFrom40By1()
    {
        SScan* scan = sectorial();
        scan->startAngle.setValue(zor::datatype::Angle(40));
        scan->angularResolution.setValue(zor::datatype::Angle(1));
        return scan;
    }

    static void setReference(SScan* scan, Reference::E reference)
    {
        // Moves only the sensitivity zone's reference. The TCG wizard zone takes its reference
        // from tcg.reflectorType, which tests set separately.
        scan->sensitivityReferenceType.setValue(ReferenceTypeValue(reference));
    }

    // Must stay declared before config: members are initialised in declaration order, and config
    // is a reference obtained through open.file.
    const OpenFile open;
    Config& config;
};

} // namespace

TEST_F(ScanPAZoneTest, radiusZoneStaysInsideTheWindowsPaths)
{
    Transaction guard;
    SScan* scan = sectorial();
    // The limits below are sound paths only under a radius reference, so the test first makes sure
    // that this is the default.
    ASSERT_EQ(int(scan->sensitivityReferenceType.get().value()), Reference::RADIUS);
    scan->startPath.setValue(zor::datatype::TravelLength(10));
    scan->rangePath.setValue(zor::datatype::TravelLength(50));
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneMin.get().value(), 10);
    // The far limit is start plus range of the window: 10 + 50 = 60.
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneMax.get().value(), 60);
    scan->sensitivityZoneStart.setValue(Position(70));
    // A start past the window is held 0.050001 short of the far limit, 60 - 0.050001, so that a
    // small range still fits after it.
    EXPECT_NEAR(scan->sensitivityZoneStart.get().value(), 59.949999, 1e-9);
    scan->sensitivityZoneStart.setValue(Position(2));
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneStart.get().value(), 10);
    scan->sensitivityZoneStart.setValue(Position(50));
    scan->sensitivityZoneRange.setValue(Position(20));
    // From 50 only 10 is left before the limit of 60, and the range reads 0.000001 less than that.
    EXPECT_NEAR(scan->sensitivityZoneRange.get().value(), 9.999999, 1e-9);
    scan->sensitivityZoneRange.setValue(Position(4));
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneRange.get().value(), 4);
    // What the user asked for comes back when the window widens.
    scan->sensitivityZoneRange.setValue(Position(20));
    // The window now ends at 110, so 50 + 20 fits. The 20 can return because clamping happens on
    // reading and leaves the stored value alone.
    scan->rangePath.setValue(zor::datatype::TravelLength(100));
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneRange.get().value(), 20);
    EXPECT_EQ(scan->sensitivityZoneStart.uiNameShort(), QLatin1String("Box Start Path"));
    setReference(scan, Reference::THICKNESS);
    EXPECT_EQ(scan->sensitivityZoneStart.uiNameShort(), QLatin1String("Box Start Depth"));
    EXPECT_EQ(scan->sensitivityZoneRange.uiNameShort(), QLatin1String("Box Range Depth"));
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, depthLimitsTakeTheBeamsDepthsAtTheWindowsEnds)
{
    Transaction guard;
    SScan* scan = sectorial();
    scan->startPath.setValue(zor::datatype::TravelLength(5));
    scan->rangePath.setValue(zor::datatype::TravelLength(40));
    // Read while the reference is still a radius, to show later that the wedge-delay limit does
    // not follow the switch to depth.
    const double radiusMax = scan->sensitivityZoneMax.get().value();
    setReference(scan, Reference::THICKNESS);
    scan->tcg.reflectorType.setValue(ReferenceTypeValue(Reference::DEPTH_SDH));
    const auto& points = scan->interExitPointList.get();
    ASSERT_EQ(points.size(), 71);
    // The seeds lie far outside real depths, so the first beam replaces all four.
    double shallowStart = 1e300, deepStart = -1e300, shallowStop = 1e300, deepStop = -1e300;
    // Beams at different angles reach different depths over the same path. deepStart to
    // shallowStop is the depth band that every beam covers, and shallowStart to deepStop the band
    // that at least one beam covers.
    for (const auto& p : points) {
        shallowStart = std::min(shallowStart, p.startPoint.z());
        deepStart = std::max(deepStart, p.startPoint.z());
        shallowStop = std::min(shallowStop, p.stopPoint.z());
        deepStop = std::max(deepStop, p.stopPoint.z());
    }
    // If all beams started at the same depth, the strict and the loose lower limits would be equal
    // and the checks below could not tell them apart.
    ASSERT_LT(shallowStart, deepStart);
    // Every beam for the calibrations, any beam for the TCG wizard.
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneMin.get().value(), deepStart);
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneMax.get().value(), shallowStop);
    EXPECT_DOUBLE_EQ(scan->tcgWizardZoneMin.get().value(), shallowStart);
    EXPECT_DOUBLE_EQ(scan->tcgWizardZoneMax.get().value(), deepStop);
    EXPECT_TRUE(scan->tcgWizardZoneMin.isTcgWizardZone());
    EXPECT_FALSE(scan->sensitivityZoneMin.isTcgWizardZone());
    // The wedge-delay zone keeps its own reference.
    EXPECT_DOUBLE_EQ(scan->wedgeDelayZoneMax.get().value(), radiusMax);
    // Back to a radius: the paths again, and the window moves them.
    setReference(scan, Reference::RADIUS);
    // Moving the window after the switch back shows that the limit is worked out again from the
    // path, not left over from the depth reference.
    scan->startPath.setValue(zor::datatype::TravelLength(7));
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneMin.get().value(), 7);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, beamRangeIsKeptToTheBeamsAfterTheStart)
{
    Transaction guard;
    // 35° to 66.5° at 0.5°: 64 beams.
    SScan* scan = sectorial(66.5);
    ASSERT_EQ(scan->beamQty.get().value(), 64u);
    EXPECT_EQ(scan->sensitivityZoneBeamRange.get().value(), 64u);
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(60));
    // Beams count from 0, so a zone starting at 60 has beams 60 to 63: 64 - 60 = 4.
    EXPECT_EQ(scan->sensitivityZoneBeamRange.get().value(), 4u);
    // The stored range is still 1024; only the read is cut to the beams that exist.
    EXPECT_EQ(scan->sensitivityZoneBeamRange.realLeaf().get().value(), 1024u);
    // The highest start is the beam count less two: 64 - 2 = 62.
    EXPECT_EQ(scan->sensitivityZoneBeamStart.max().value(), 62u);
    // The range's maximum is the whole beam count and does not shrink with the start; the cut to 4
    // happens in get().
    EXPECT_EQ(scan->sensitivityZoneBeamRange.max().value(), 64u);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, oneBeamScanHasNoBeamStartToMoveAndItsZoneIsABandAsWideAsItsExitBoundaries)
{
    Transaction guard;
    // A stop angle equal to the start angle leaves a single beam.
    SScan* scan = sectorial(35);
    ASSERT_EQ(scan->beamQty.get().value(), 1u);
    // Beams - 2 would wrap.
    EXPECT_EQ(scan->sensitivityZoneBeamStart.max().value(), 0u);
    EXPECT_EQ(scan->sensitivityZoneBeamRange.get().value(), 1u);
    const auto& exits = scan->interExitPointList.get();
    ASSERT_EQ(exits.size(), 1);
    const double width = std::abs(exits[0].leftExit.x() - exits[0].rightExit.x());
    // With a zero width the edge comparisons below would also pass for an outline collapsed to a
    // line.
    ASSERT_GT(width, 0);
    scan->sensitivityZoneStart.setValue(Position(20));
    scan->sensitivityZoneRange.setValue(Position(10));
    const QPolygonF outline = scan->sensitivityZonePoints.get();
    // Four corners plus the first one repeated to close the polygon.
    ASSERT_EQ(outline.size(), 5);
    EXPECT_EQ(outline.first(), outline.last());
    // Near edge, then far edge back: each edge spans the band.
    EXPECT_NEAR(std::abs(outline[1].x() - outline[0].x()), width, 1e-9);
    EXPECT_NEAR(std::abs(outline[3].x() - outline[2].x()), width, 1e-9);
    EXPECT_NEAR(outline[0].y(), outline[1].y(), 1e-9);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, depthOutlineRunsAlongBothDepthsAndTheTcgZoneTakesTheNearestEndsOfShortBeams)
{
    Transaction guard;
    SScan* scan = sectorial();
    scan->startPath.setValue(zor::datatype::TravelLength(0));
    scan->rangePath.setValue(zor::datatype::TravelLength(40));
    setReference(scan, Reference::THICKNESS);
    scan->sensitivityZoneStart.setValue(Position(5));
    scan->sensitivityZoneRange.setValue(Position(8));
    const QPolygonF outline = scan->sensitivityZonePoints.get();
    // One near and one far point for each of the 71 beams, plus the closing point.
    ASSERT_EQ(outline.size(), 2 * 71 + 1);
    for (int i = 0; i < 71; ++i) {
        EXPECT_NEAR(outline[i].y(), 5, 1e-9) << i;
        // Points 71 to 141 are the far edge, at depth 5 + 8 = 13.
        EXPECT_NEAR(outline[71 + i].y(), 13, 1e-9) << i;
    }
    // The TCG zone may reach below the shallowest beams: those give their stop ends.
    scan->tcg.reflectorType.setValue(ReferenceTypeValue(Reference::THICKNESS));
    const double deepest = scan->tcgWizardZoneMax.get().value();
    scan->tcgWizardZoneStart.setValue(Position(1));
    // Starting at 1, a range as long as the deepest limit overshoots it, so the zone is cut to
    // reach as deep as it may.
    scan->tcgWizardZoneRange.setValue(Position(deepest));
    // Uses the values read back, since the outline follows the clamped zone and not the requested
    // one.
    const double far = scan->tcgWizardZoneStart.get().value() + scan->tcgWizardZoneRange.get().value();
    const QPolygonF tcg = scan->tcgWizardZonePoints.get();
    ASSERT_EQ(tcg.size(), 2 * 71 + 1);
    const auto& exits = scan->interExitPointList.get();
    int shortBeams = 0;
    for (int i = 0; i < 71; ++i) {
        // The far edge runs back from the last beam to the first, so beam 0 is at index 141 and
        // beam 70 at 71. Index 142 is the closing point.
        const QPointF farPoint = tcg[2 * 71 - 1 - i];
        if (exits[i].stopPoint.z() < far) {
            ++shortBeams;
            EXPECT_NEAR(farPoint.x(), exits[i].stopPoint.x(), 1e-9) << i;
            EXPECT_NEAR(farPoint.y(), exits[i].stopPoint.z(), 1e-9) << i;
        } else {
            EXPECT_NEAR(farPoint.y(), far, 1e-9) << i;
        }
    }
    // Makes sure that the short-beam branch was really taken at least once.
    EXPECT_GT(shortBeams, 0);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, zoneOutlineCoversOnlyItsBeams)
{
    Transaction guard;
    SScan* scan = sectorial();
    scan->sensitivityZoneStart.setValue(Position(20));
    scan->sensitivityZoneRange.setValue(Position(10));
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(10));
    scan->sensitivityZoneBeamRange.setValue(zor::BaseType<unsigned int>(5));
    const QPolygonF outline = scan->sensitivityZonePoints.get();
    // Five near points, five far points and the closing one.
    ASSERT_EQ(outline.size(), 11);
    // Along each beam at the zone's start path from its start point.
    const auto& exits = scan->interExitPointList.get();
    for (int i = 0; i < 5; ++i) {
        // The outline counts from the zone's first beam, so point i belongs to beam 10 + i of the
        // scan.
        const auto& p = exits[10 + i];
        const QLineF beam(p.startPoint.x(), p.startPoint.z(), p.stopPoint.x(), p.stopPoint.z());
        // pointAt takes a fraction of the line, 0 at the start point and 1 at the stop point. The
        // path is therefore reduced by the window's start and divided by the beam length; beam
        // 10's length serves for all five.
        const QPointF expected = beam.pointAt(
            (20 - scan->startPath.get().value()) /
            QLineF(exits[10].startPoint.x(), exits[10].startPoint.z(), exits[10].stopPoint.x(), exits[10].stopPoint.z())
                .length());
        EXPECT_NEAR(outline[i].x(), expected.x(), 1e-9) << i;
        EXPECT_NEAR(outline[i].y(), expected.y(), 1e-9) << i;
    }
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, zoneStartAndRangeAreSavedTheBeamRangeOnlyInFullDocumentsAndTheBeamStartNever)
{
    {
        Transaction guard;
        SScan* scan = sectorial();
        scan->sensitivityZoneStart.setValue(Position(21.5));
        scan->sensitivityZoneBeamRange.setValue(zor::BaseType<unsigned int>(7));
        // The values are committed here, so the documents below are written from a finished change
        // in a new transaction.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    const QString normal = QString::fromUtf8(zor::param::ParamDoc(&config, zor::param::ParamDoc::normal).toByteArray());
    // The searched name is not part of "sensitivityZoneBeamStart", so a match cannot come from the
    // beam start.
    EXPECT_TRUE(normal.contains(QLatin1String("sensitivityZoneStart")));
    EXPECT_TRUE(normal.contains(QLatin1String("21.5")));
    EXPECT_FALSE(normal.contains(QLatin1String("sensitivityZoneBeamRange")));
    EXPECT_FALSE(normal.contains(QLatin1String("sensitivityZoneBeamStart")));
    const QString debug = QString::fromUtf8(zor::param::ParamDoc(&config, zor::param::ParamDoc::debug).toByteArray());
    EXPECT_TRUE(debug.contains(QLatin1String("sensitivityZoneBeamRange")));
}

TEST_F(ScanPAZoneTest, zoneAngleStartIsTheFirstBeamOnTheFanAndSettingItRoundsToTheNearestBeam)
{
    Transaction guard;
    SScan* scan = fanFrom40By1();
    ASSERT_EQ(scan->beamQty.get().value(), 31u);
    auto& start = scan->sensitivityZoneAngleStart;
    EXPECT_NEAR(start.get().value(), 40, 1e-9);
    EXPECT_NEAR(start.min().value(), 40, 1e-9);
    // The last of the 31 beams is at 40 + 30 x 1 = 70.
    EXPECT_NEAR(start.max().value(), 70, 1e-9);
    EXPECT_DOUBLE_EQ(start.step().value(), 1);
    EXPECT_FALSE(start.isUiEnabled());
    // Halves go up.
    EXPECT_TRUE(start.setValue(zor::datatype::Angle(44.5)));
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 5u);
    EXPECT_NEAR(start.get().value(), 45, 1e-9);
    // (44.4 - 40) / 1 = 4.4 rounds to beam 4, where 44.5 gave 4.5 and rounded up to beam 5.
    EXPECT_TRUE(start.setValue(zor::datatype::Angle(44.4)));
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 4u);
    // 43.6 rounds to beam 4, which is already set, so setValue reports no change.
    EXPECT_FALSE(start.setValue(zor::datatype::Angle(43.6))) << "the same beam changes nothing";
    // The fan moving under the zone moves its angle.
    scan->startAngle.setValue(zor::datatype::Angle(42));
    // The zone keeps its beam index, not its angle: beam 4 is now at 42 + 4 x 1 = 46.
    EXPECT_NEAR(start.get().value(), 46, 1e-9);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, zoneAngleStartOutsideTheFanIsHeldToItsBeams)
{
    Transaction guard;
    SScan* scan = fanFrom40By1();
    auto& start = scan->sensitivityZoneAngleStart;
    // The cases run in order on one scan, and the last leaves beam 1 for the NaN check below. The
    // huge and infinite angles matter because converting an out-of-range double to an integer is
    // undefined in C++, so the limit has to apply before the conversion.
    const struct
    {
        double angle;
        unsigned beam;
    } cases[] = {{10, 0u}, {-1e300, 0u}, {-INFINITY, 0u}, {1e300, 30u}, {INFINITY, 30u}, {41, 1u}};
    for (const auto& c : cases) {
        start.setValue(zor::datatype::Angle(c.angle));
        EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), c.beam) << c.angle;
    }
    // NaN cannot be ordered against any limit, so it is refused and the beam stays as it was.
    EXPECT_FALSE(start.setValue(zor::datatype::Angle(NAN)));
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 1u);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, zoneAngleRangeSpansTheZonesBeamsAndSettingItCountsTheBeamsUpToTheAngle)
{
    Transaction guard;
    SScan* scan = fanFrom40By1();
    auto& range = scan->sensitivityZoneAngleRange;
    auto& beams = scan->sensitivityZoneBeamRange;
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(5));
    beams.setValue(zor::BaseType<unsigned int>(10));
    // Ten beams, 5 to 14, span nine steps of 1°.
    EXPECT_NEAR(range.get().value(), 9, 1e-9);
    EXPECT_DOUBLE_EQ(range.min().value(), 0);
    // From beam 5 to the last beam, 30, there are 25 steps.
    EXPECT_NEAR(range.max().value(), 25, 1e-9);
    EXPECT_DOUBLE_EQ(range.step().value(), 1);
    EXPECT_TRUE(range.isUiEnabled());
    // The count is the whole steps within the angle plus one: 4.5° holds four steps, so five
    // beams, and reads back as 4°. Unlike the start angle, halves do not round up. Zero and
    // negative angles keep one beam, and 100° is held to the 26 beams from 5 to 30.
    const struct
    {
        double angle;
        unsigned beams;
        double reads;
    } cases[] = {{4, 5u, 4}, {4.0005, 5u, 4}, {4.5, 5u, 4}, {0, 1u, 0}, {-20, 1u, 0}, {100, 26u, 25}};
    for (const auto& c : cases) {
        range.setValue(zor::datatype::Angle(c.angle));
        // Reads the stored count, to show that setting an angle stores an already limited value
        // instead of relying on the clamp in get().
        EXPECT_EQ(beams.realLeaf().get().value(), c.beams) << c.angle;
        EXPECT_NEAR(range.get().value(), c.reads, 1e-9) << c.angle;
    }
    EXPECT_FALSE(range.setValue(zor::datatype::Angle(NAN)));
    EXPECT_EQ(beams.realLeaf().get().value(), 26u);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, zoneAnglesReadZeroForAZoneBeyondTheLaws)
{
    Transaction guard;
    SScan* scan = fanFrom40By1();
    // Past the last of the 31 laws (validation would refuse it; the reads must stay inside meanwhile).
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(40));
    // The start angle carries on in steps beyond the fan's 70°: 40 + 40 x 1 = 80.
    EXPECT_NEAR(scan->sensitivityZoneAngleStart.get().value(), 80, 1e-9);
    // No beams remain from index 40, and 31 - 40 in unsigned arithmetic would wrap to a huge
    // count.
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneAngleRange.get().value(), 0);
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneAngleRange.max().value(), 0);
    // Back on the fan, the default zone spans all of it.
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(0));
    // The stored beam range was not set in this test, so it covers all 31 beams: 30 steps of 1°.
    EXPECT_NEAR(scan->sensitivityZoneAngleRange.get().value(), 30, 1e-9);
    Transaction::cancel();
}

TEST_F(ScanPAZoneTest, zoneFollowsItsWorkedFigures)
{
    Transaction guard;
    // 35° to 66.5° at 0.5°: 64 beams; a stored range of 10 from beam 60 keeps to the last four.
    SScan* scan = sectorial(66.5);
    ASSERT_EQ(scan->beamQty.get().value(), 64u);
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(60));
    scan->sensitivityZoneBeamRange.setValue(zor::BaseType<unsigned int>(10));
    EXPECT_EQ(scan->sensitivityZoneBeamRange.get().value(), 4u);
    // A radius band of 10 to 20 mm.
    scan->startPath.setValue(zor::datatype::TravelLength(10));
    scan->rangePath.setValue(zor::datatype::TravelLength(10));
    ASSERT_DOUBLE_EQ(scan->sensitivityZoneMin.get().value(), 10);
    ASSERT_DOUBLE_EQ(scan->sensitivityZoneMax.get().value(), 20);
    // A start of 25 is held to 20 - 0.050001 = 19.949999; that leaves 0.050001, of which the range
    // reads 0.05. A start of 5 is raised to 10, and a range of 50 from 10 is cut to just under the
    // 10 available.
    const struct
    {
        double start;
        double range;
        double startRead;
        double rangeRead;
    } cases[] = {{5, 2, 10, 2}, {25, 2, 19.949999, 0.05}, {10, 50, 10, 9.999999}, {10, 2, 10, 2}};
    for (const auto& c : cases) {
        scan->sensitivityZoneStart.setValue(Position(c.start));
        scan->sensitivityZoneRange.setValue(Position(c.range));
        EXPECT_NEAR(scan->sensitivityZoneStart.get().value(), c.startRead, 1e-9) << c.start;
        EXPECT_NEAR(scan->sensitivityZoneRange.get().value(), c.rangeRead, 1e-9) << c.start << " + " << c.range;
    }
    // A flat fan from 40° at 0.5°: 42.3° is beam 5, read back as 42.5°.
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(0));
    scan->startAngle.setValue(zor::datatype::Angle(40));
    // The beam angles below are counted from the effective start angle, so it has to match the 40°
    // just set.
    ASSERT_NEAR(scan->effectiveStartAngle.get().value(), 40, 1e-9);
    EXPECT_TRUE(scan->sensitivityZoneAngleStart.setValue(zor::datatype::Angle(42.3)));
    // (42.3 - 40) / 0.5 = 4.6 rounds to beam 5, at 40 + 5 x 0.5 = 42.5.
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 5u);
    EXPECT_NEAR(scan->sensitivityZoneAngleStart.get().value(), 42.5, 1e-9);
    Transaction::cancel();
}
