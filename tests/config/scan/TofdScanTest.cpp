/*
 * Checks the time window, probe geometry, validation and stored settings of a TOFD scan against
 * values worked out by hand. The fixture opens a file and pair() puts a transmitter and a receiver
 * on wedges; a test then sets a few input leaves and reads the derived ones back through get(), so
 * the recalculation between them is what is tested. Edits are made inside a Transaction that is
 * cancelled at the end, while the tests that save, read XML or use the interpolator commit first.
 * Times are in µs, lengths in mm and velocities in mm/µs, so a time is a sound path divided by the
 * velocity.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/curve/Interpolator.h"
#include "config/part/Part.h"
#include "config/scan/TOFD.h"
#include "config/curve/TOFDInterpolant.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "flc/Error.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Lapse;
using zor::param::Transaction;

namespace {

// Class name given to setUp to create the scan. The hand-built XML further down writes the same
// string into its class attribute, so the element matches the existing scan.
const QString tofdClass = QStringLiteral("config::TOFD");

// Google Test constructs a new fixture object for each test, so each one opens the file again and
// builds its own probes and scan.
class TofdScanTest : public ::testing::Test
{
protected:
    TofdScanTest()
        : open(QStringLiteral("tofdFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    // A TOFD scan on a plate in steel at 5.92 mm/µs: probe1 transmits on channel A, probe2 receives on it; both
    // stand on 60° angular wedges, the receiving one moved along x by the given spacing. Inside the caller's
    // transaction.
    TOFD* pair(double spacing = 60)
    {
        // The scan list holds a single class name, which is why the scan at index 0 can be cast to
        // TOFD without a run-time check.
        setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {tofdClass});
        auto* scan = static_cast<TOFD*>(scanAt(config, 0));
        // Set on every call, so a test that wants another velocity, such as 5.9, has to call
        // setVelocity after pair() and not before.
        setVelocity(5.92);
        pairForTofd(scan, probeAt(config, 0), probeAt(config, 1), 60);
        // Only the receiver is moved. The transmitter stays where the pairing put it, so the
        // offset is also the distance between the wedge centres: 60 here reads back as a
        // probeCenterSpacing of 60.
        probeAt(config, 1)->wedgePos->scanOffset.setValue(zor::datatype::Position(spacing));
        return scan;
    }

    // Both wave velocities get the same value, so the expected times hold whichever of the two the
    // scan works with.
    void setVelocity(double velocity)
    {
        config.part().longWaveVelocity.setValue(zor::datatype::Velocity(velocity));
        config.part().shearWaveVelocity.setValue(zor::datatype::Velocity(velocity));
    }

    // Folds the yes/no answer and the reason into one string: a null string for a valid parameter,
    // otherwise the text it wrote into reason. A test can then compare the message in a single
    // expectation.
    static QString validity(const zor::param::Param& param)
    {
        QString reason(QLatin1String(""));
        return param.isValid(reason) ? QString() : reason;
    }

    // Must stay declared before config: members are initialised in declaration order, and config
    // is bound to the configuration inside the file that open holds.
    const OpenFile open;
    Config& config;
};

} // namespace

// Looks at a scan directly after its creation, without pair(), so the values and locks seen here
// are those the scan starts with and not the result of pairing two probes.
TEST_F(TofdScanTest, newScanIsAlwaysPitchCatchInFullTimeWithoutRectificationAndFixesThose)
{
    setUp(config, {"config::ProbeMono"}, {tofdClass});
    Transaction guard;
    Scan* scan = config.scans()[0u];
    ASSERT_NE(dynamic_cast<TOFD*>(scan), nullptr);
    EXPECT_TRUE(bool(scan->pitchCatch.get()));
    EXPECT_EQ(int(scan->travelMode.get().value()), zor::enums::TravelMode::FULL_TIME);
    EXPECT_EQ(int(scan->signalRectification.get().value()), 0);
    // The settings have different value types, so they are gathered as pointers to their common
    // base Param. The object name in the message tells which of them was still editable.
    for (const zor::param::Param* fixed : std::initializer_list<const zor::param::Param*>{
             &scan->pitchCatch, &scan->travelMode, &scan->signalRectification, &scan->smoothing,
             &scan->contouringEnabled, &scan->contouringDecayRate})
        EXPECT_FALSE(fixed->isEnabled()) << fixed->objectName().toStdString();
    // Counter-check to the loop above: a scan that simply disabled everything would pass the loop
    // but fail here.
    EXPECT_TRUE(scan->gain.isEnabled());
    EXPECT_FALSE(scan->beamQty.isEnabled());
    // A static call, so it needs no reference to guard; the edits made since guard was opened are
    // dropped.
    Transaction::cancel();
}

// Sound runs to the reflector and back, hence the factor 2. A start of 15 mm gives 2 x 15 / 5.92 =
// 5.068 µs, a range of 60 mm gives 2 x 60 / 5.92 = 20.270 µs, and the stop lies at 2 x (15 + 60) /
// 5.92 = 25.338 µs.
TEST_F(TofdScanTest, windowTimesAreTwiceThePathsOverTheVelocity)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    scan->rangePath.setValue(zor::datatype::TravelLength(60));
    EXPECT_NEAR(scan->startTime.get().value(), 5.068, 5e-4);
    EXPECT_NEAR(scan->rangeTime.get().value(), 20.270, 5e-4);
    EXPECT_NEAR(scan->stopTime.get().value(), 150 / 5.92, 1e-12);
    Transaction::cancel();
}

// The lateral wave runs straight from centre to centre: 60 / 5.92 = 10.135. The back-wall echo
// runs down and up over half the spacing each way: 2 x sqrt(30² + 40²) / 5.92 = 100 / 5.92 =
// 16.892.
TEST_F(TofdScanTest, spacingAndTheoreticalTimesComeFromTheWedgeCentres)
{
    Transaction guard;
    TOFD* scan = pair(60);
    config.part().thickness.setValue(zor::datatype::Length(40));
    EXPECT_NEAR(scan->probeCenterSpacing.get().value(), 60, 1e-9);
    EXPECT_NEAR(scan->theoreticalTimeLateralWave.get().value(), 10.135, 5e-4);
    EXPECT_NEAR(scan->theoreticalTimeBackwall.get().value(), 16.892, 5e-4);
    // Moving the receiver follows at once.
    probeAt(config, 1)->wedgePos->scanOffset.setValue(zor::datatype::Position(80));
    // No call other than the edit itself is needed: the next get() already returns the new
    // spacing, and the lateral wave time goes to 80 / 5.92 = 13.514.
    EXPECT_NEAR(scan->probeCenterSpacing.get().value(), 80, 1e-9);
    EXPECT_NEAR(scan->theoreticalTimeLateralWave.get().value(), 80 / 5.92, 1e-9);
    Transaction::cancel();
}

TEST_F(TofdScanTest, centrePointIsTheMidpointOfTheWedgeCentresInTheScansFrame)
{
    Transaction guard;
    TOFD* scan = pair(60);
    // Takes the wedge centre from the child leaf named center_world. Both wedges have to be read
    // in the same frame as probeCenter3d_world below, since a midpoint only has a meaning between
    // points of one frame.
    const auto world = [](Wedge* wedge) {
        const auto* leaf =
            dynamic_cast<zor::param::LeafT<zor::datatype::Point>*>(wedge->center[QStringLiteral("center_world")]);
        const zor::datatype::Point p = leaf->get();
        return zor::math::Point3d(p.x, p.y, p.z);
    };
    const zor::math::Point3d t = world(probeAt(config, 0)->wedge());
    const zor::math::Point3d r = world(probeAt(config, 1)->wedge());
    // The child is looked up by name and cast to its leaf type; the assertion below stops the test
    // before a missing child or another type would be dereferenced.
    const auto* shown = dynamic_cast<zor::param::LeafT<zor::datatype::Point>*>(
        scan->probeCenter3d[QStringLiteral("probeCenter3d_world")]);
    ASSERT_NE(shown, nullptr);
    const zor::datatype::Point m = shown->get();
    EXPECT_NEAR(m.x, (t.x() + r.x()) / 2, 1e-9);
    EXPECT_NEAR(m.y, (t.y() + r.y()) / 2, 1e-9);
    EXPECT_NEAR(m.z, (t.z() + r.z()) / 2, 1e-9);
    Transaction::cancel();
}

// Starts from a complete pair and takes away the receiver's wedge, so the zeros come from the
// recalculation and are not just values that were never set. All three coordinates, the spacing
// and the crossing depth have to fall back.
TEST_F(TofdScanTest, withoutBothProbesOnWedgesTheGeometryReadsZero)
{
    Transaction guard;
    TOFD* scan = pair(60);
    probeAt(config, 1)->wedgeHolder->removeChild(probeAt(config, 1)->wedge());
    EXPECT_EQ(scan->probeCenterSpacing.get().value(), 0);
    const zor::datatype::Point centre = scan->probeCenter3d.get();
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
    EXPECT_EQ(centre.z, 0);
    EXPECT_EQ(scan->beamIntersectionDepth.get().value(), 0);
    Transaction::cancel();
}

TEST_F(TofdScanTest, beamsCrossUnderTheMiddleOfThePairAtTheDepthOfTheirAngle)
{
    Transaction guard;
    TOFD* scan = pair(60);
    config.part().thickness.setValue(zor::datatype::Length(50));
    const auto& laws = scan->focalLawList.get();
    // A single law is expected, which also guards the access to laws[0] further down.
    ASSERT_EQ(laws.size(), 1);
    EXPECT_TRUE(scan->focalLawList.result().isOk());
    // The focal distances reach the middle of the pair from each wedge's own centre.
    zor::flc::ScanSetup setup;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    ASSERT_TRUE(scan->fillFlcStructs(setup, tx, rx));
    const double rxOffset = std::abs(probeAt(config, 1)->wedge()->center.get().x);
    // 30 is half of the 60 mm spacing. Each wedge's centre lies some way off its own origin in x,
    // and that distance is added, so the transmitter and receiver may need different focal
    // distances. The sign is dropped because only the length counts.
    EXPECT_NEAR(setup.focalDistance, 30 + rxOffset, 1e-9);
    EXPECT_NEAR(setup.focalDistanceTx, 30 + std::abs(probeAt(config, 0)->wedge()->center.get().x), 1e-9);
    // The crossing lies on the receiving beam, as deep below the face as its angle takes it from the exit point.
    const zor::flc::FocalLaw& half = laws[0].rx;
    const double along = std::abs(half.focusPoint.x() - half.exitPoint.x());
    // The angle is measured from the vertical and is in radians, as std::tan expects, so depth is
    // the horizontal way divided by its tangent. At 60° a way of 30 mm would give 30 / 1.732 =
    // 17.32 mm, which is 34.6 % of the 50 mm part.
    const double expected = along / std::tan(half.nominalAngle);
    EXPECT_NEAR(scan->beamIntersectionDepth.get().value(), expected, 1e-3);
    EXPECT_NEAR(scan->beamIntersectionDepthPct.get().value(), expected / 50 * 100, 1e-2);
    Transaction::cancel();
}

// The value shown is rounded to thousandths and held between the rounded start + 0.01 and the
// rounded stop - 0.02. With a start of 5.068 the lowest value is 5.078, which is why both 0 and
// 5.068 show it. 7.0625 lies exactly between two steps and goes up to 7.063.
TEST_F(TofdScanTest, lateralWavePositionStaysInsideTheWindowOnTheThousandthGrid)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    scan->rangePath.setValue(zor::datatype::TravelLength(60));
    const double stop = scan->stopTime.get().value();
    const struct
    {
        double stored;
        double shown;
    } cases[] = {{0, 5.078},
                 {5.068, 5.078},
                 {7.0625, 7.063},
                 {12.3456, 12.346},
                 {1000, std::floor(stop * 1000 + 0.5) / 1000 - 0.02}};
    for (const auto& c : cases) {
        scan->lateralWavePosition.setValue(Lapse(c.stored));
        EXPECT_NEAR(scan->lateralWavePosition.get().value(), c.shown, 1e-12) << c.stored;
        // Limiting applies to reading only. The real leaf keeps what was set, so a position
        // outside the window is not lost and can show again once the window contains it.
        EXPECT_DOUBLE_EQ(scan->lateralWavePosition.realLeaf().get().value(), c.stored);
    }
    Transaction::cancel();
}

TEST_F(TofdScanTest, toleranceNeverTakesTheSearchOutsideTheWindow)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    scan->rangePath.setValue(zor::datatype::TravelLength(60));
    scan->activateStraightening.setValue(zor::BaseType<bool>(true));
    scan->lateralWavePosition.setValue(Lapse(10));
    // 0.05 is the value without any limit: at 10 both ends of the window, about 5.068 and 25.338,
    // are much further away than that.
    EXPECT_DOUBLE_EQ(scan->lateralWaveIFTTolerance.get().value(), 0.05);
    // 5.068 + 0.03: the tolerance shrinks to the distance to the start.
    scan->lateralWavePosition.setValue(Lapse(5.098));
    EXPECT_NEAR(scan->lateralWaveIFTTolerance.get().value(), 0.03, 1e-12);
    // Near the stop it shrinks to the distance to the stop.
    const double stop = std::floor(scan->stopTime.get().value() * 1000 + 0.5) / 1000;
    scan->lateralWavePosition.setValue(Lapse(stop - 0.04));
    EXPECT_NEAR(scan->lateralWaveIFTTolerance.get().value(), 0.04, 1e-12);
    scan->lateralWavePosition.setValue(Lapse(10));
    // Back in the middle of the window the full 0.05 returns, so the earlier shrinking did not
    // overwrite the stored tolerance.
    EXPECT_NEAR(scan->lateralWaveIFTTolerance.get().value(), 0.05, 1e-12);
    Transaction::cancel();
}

// Thickness and velocity are divisors, of the depth percentage and of the times. At 0 the outputs
// have to read 0, because an infinity or NaN would spread into whatever is calculated from them.
TEST_F(TofdScanTest, unusableVelocityOrThicknessGiveZeroInsteadOfInfinities)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    scan->lateralWavePosition.setValue(Lapse(7));
    config.part().thickness.setValue(zor::datatype::Length(0));
    EXPECT_EQ(scan->beamIntersectionDepthPct.get().value(), 0);
    // Even after the get() above the output still counts as dirty, so the 0 can be told from a
    // properly calculated result.
    EXPECT_TRUE(scan->beamIntersectionDepthPct.isDirty());
    setVelocity(0);
    // Asserted first because the loop only says something if the scan has really taken over the
    // zero velocity of the part.
    ASSERT_EQ(scan->velocity.get().value(), 0);
    for (const zor::param::LeafOutput<Lapse>* time : std::initializer_list<const zor::param::LeafOutput<Lapse>*>{
             &scan->startTime, &scan->stopTime, &scan->rangeTime, &scan->theoreticalTimeLateralWave,
             &scan->theoreticalTimeBackwall}) {
        EXPECT_EQ(time->get().value(), 0) << time->objectName().toStdString();
        EXPECT_TRUE(time->isDirty()) << time->objectName().toStdString();
    }
    // The position is limited by the window times, which are all 0 now. No particular value is
    // expected, only a finite one.
    EXPECT_TRUE(std::isfinite(scan->lateralWavePosition.get().value()));
    Transaction::cancel();
}

// Switching straightening on turns its indicators on, and switching removal on or off carries its
// indicators along. This happens at the moment of the switch, so an indicator can be changed by
// hand later without being forced back.
TEST_F(TofdScanTest, indicatorsFollowTheirSwitchesAndTheToleranceOnlyAppliesWhileStraightening)
{
    Transaction guard;
    TOFD* scan = pair();
    EXPECT_FALSE(scan->lateralWaveIFTTolerance.isEnabled());
    EXPECT_FALSE(scan->lateralWaveIFTPeakPolarity.isEnabled());
    EXPECT_FALSE(scan->showStraighteningIndicators.isEnabled());
    scan->activateStraightening.setValue(zor::BaseType<bool>(true));
    EXPECT_TRUE(bool(scan->showStraighteningIndicators.get()));
    EXPECT_TRUE(scan->lateralWaveIFTTolerance.isEnabled());
    EXPECT_TRUE(scan->lateralWaveIFTPeakPolarity.isEnabled());
    // The user may turn an indicator off afterwards.
    scan->showStraighteningIndicators.setValue(zor::BaseType<bool>(false));
    EXPECT_FALSE(bool(scan->showStraighteningIndicators.get()));
    scan->lwRemovalActive.setValue(zor::BaseType<bool>(true));
    EXPECT_TRUE(bool(scan->lWRemovalIndicators.get()));
    scan->lwRemovalActive.setValue(zor::BaseType<bool>(false));
    EXPECT_FALSE(bool(scan->lWRemovalIndicators.get()));
    Transaction::cancel();
}

// The zone is set to 5..15 µs in a window that starts at 0. Moving the window start to 20 mm puts
// it at 2 x 20 / 5.92 = 6.757 µs, so the zone start goes there while its range of 10 still fits
// before the stop.
TEST_F(TofdScanTest, removalZoneFollowsTheWindow)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(0));
    scan->rangePath.setValue(zor::datatype::TravelLength(60));
    scan->lwRemovalZoneStart.setValue(Lapse(5));
    scan->lwRemovalZoneRange.setValue(Lapse(10));
    // The window starts after the zone: the zone start follows to the window's start.
    scan->startPath.setValue(zor::datatype::TravelLength(20));
    const double start = scan->startTime.get().value();
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneStart.get().value(), start);
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneRange.get().value(), 10);
    // A shorter window cuts the range at the stop.
    scan->rangePath.setValue(zor::datatype::TravelLength(20));
    // With 20 mm of range the window is 6.757 µs long, so the 10 µs range is cut to that. The
    // maximum of the range leaf is the same distance, from the zone start to the stop.
    const double stop = scan->stopTime.get().value();
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneStart.get().value(), start);
    EXPECT_NEAR(scan->lwRemovalZoneRange.get().value(), stop - start, 1e-12);
    EXPECT_NEAR(scan->lwRemovalZoneRange.max().value(), stop - start, 1e-12);
    Transaction::cancel();
}

TEST_F(TofdScanTest, removalSettingsAreShownOnlyWhileAnalysingAndAFileReadOutsideResetsThem)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    // The analysis switch decides both whether the removal settings are shown and whether a file
    // read keeps or resets them. It is on while the values are set and saved, so the saved XML
    // holds 40, 8 and 3 and the reset later cannot come from the file.
    config.analysis().setValue(zor::BaseType<bool>(true));
    EXPECT_TRUE(scan->lwRemovalActive.isShown());
    EXPECT_TRUE(scan->activateStraightening.isShown());
    scan->lwRemovalActive.setValue(zor::BaseType<bool>(true));
    scan->lwRemovalThreshold.setValue(zor::datatype::Percent(40));
    scan->lwRemovalZoneStart.setValue(Lapse(8));
    scan->lwRemovalZoneRange.setValue(Lapse(3));
    // Committed so that the values are part of the configuration that is saved next and are still
    // there for the changes and reads that follow.
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    const QByteArray saved = savedXml(config);
    // Read back while analysing: kept.
    {
        Transaction change;
        // Both settings are moved away from the saved values first; otherwise the read could do
        // nothing and the expectations below would still hold.
        scan->lwRemovalActive.setValue(zor::BaseType<bool>(false));
        scan->lwRemovalThreshold.setValue(zor::datatype::Percent(90));
        ASSERT_TRUE(change.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(applyXml(saved, config));
    {
        Transaction read;
        EXPECT_TRUE(bool(scan->lwRemovalActive.get()));
        EXPECT_DOUBLE_EQ(scan->lwRemovalThreshold.get().value(), 40);
    }
    // Read back outside the analysis: false, false, 90, the start time and 0.
    {
        Transaction change;
        config.analysis().setValue(zor::BaseType<bool>(false));
        ASSERT_TRUE(change.validateAndCommitOrCancel());
    }
    Transaction read;
    EXPECT_FALSE(scan->lwRemovalActive.isShown());
    EXPECT_FALSE(scan->activateStraightening.isShown());
    // The same bytes as in the first read, which restored true and 40. Only the analysis switch
    // differs, so the defaults seen below are due to it alone.
    ASSERT_TRUE(applyXml(saved, config));
    EXPECT_FALSE(bool(scan->lwRemovalActive.get()));
    EXPECT_FALSE(bool(scan->lWRemovalIndicators.get()));
    EXPECT_DOUBLE_EQ(scan->lwRemovalThreshold.get().value(), 90);
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneStart.get().value(), scan->startTime.get().value());
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneRange.get().value(), 0);
}

// Differs from the test before in the file: the element lists only startPath, so the reset must
// not depend on the settings being named. The settings hold other values beforehand, which makes a
// skipped reset visible.
TEST_F(TofdScanTest, aFileReadOutsideTheAnalysisResetsTheRemovalSettingsItDoesNotNameAndReopensAsSaved)
{
    Transaction guard;
    TOFD* scan = pair();
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    config.analysis().setValue(zor::BaseType<bool>(true));
    scan->lwRemovalActive.setValue(zor::BaseType<bool>(true));
    scan->lWRemovalIndicators.setValue(zor::BaseType<bool>(true));
    scan->lwRemovalThreshold.setValue(zor::datatype::Percent(40));
    scan->lwRemovalZoneStart.setValue(Lapse(8));
    scan->lwRemovalZoneRange.setValue(Lapse(3));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    {
        Transaction change;
        config.analysis().setValue(zor::BaseType<bool>(false));
        ASSERT_TRUE(change.validateAndCommitOrCancel());
    }
    // A scan element that names none of them, as a hand-written or older file holds it.
    const QString partial = QStringLiteral("<config ver=\"2\"><scans><%1 ver=\"%2\" class=\"%3\">"
                                           "<startPath leafValue=\"20\"/></%1></scans></config>")
                                .arg(scan->objectName(), QString::number(scan->elementVersion()), tofdClass);
    ASSERT_TRUE(applyXml(partial.toUtf8(), config));
    Transaction read;
    // Pointer comparison: the expectations below go through scan, which is only valid if the read
    // kept that object.
    ASSERT_EQ(scanAt(config, 0), scan) << "the scan of the same kind and version is read into, not rebuilt";
    EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 20);
    EXPECT_FALSE(bool(scan->lwRemovalActive.get()));
    EXPECT_FALSE(bool(scan->lWRemovalIndicators.get()));
    EXPECT_DOUBLE_EQ(scan->lwRemovalThreshold.get().value(), 90);
    // The default of the zone start is not a fixed number but the window start that results from
    // the file, here 2 x 20 / 5.92 = 6.757.
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneStart.get().value(), scan->startTime.get().value());
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneRange.get().value(), 0);
    // Saved and read again, it is the same configuration.
    const QByteArray saved = savedXml(config);
    ASSERT_TRUE(applyXml(saved, config));
    EXPECT_EQ(savedXml(config).toStdString(), saved.toStdString());
}

TEST_F(TofdScanTest, probesMustBeTwoSingleCrystalsOnWedgesOfOneRefractedAngle)
{
    Transaction guard;
    TOFD* scan = pair();
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->validateProbeTx(reason)) << reason.toStdString();
    // The angles are compared with a small tolerance: a difference of 1e-10, as rounding may leave
    // it, is accepted, while 0.001° is refused.
    probeAt(config, 1)->wedge()->refractedAngle.setValue(zor::datatype::Angle(60 + 1e-10));
    EXPECT_TRUE(scan->validateProbeTx(reason)) << reason.toStdString();
    probeAt(config, 1)->wedge()->refractedAngle.setValue(zor::datatype::Angle(60.001));
    EXPECT_FALSE(scan->validateProbeTx(reason));
    EXPECT_EQ(reason, QLatin1String("TOFD scans require identical Refracted Angles for both wedges."));
    // No wedge on the receiver: refused without a message.
    probeAt(config, 1)->wedgeHolder->removeChild(probeAt(config, 1)->wedge());
    // A separate string, because reason still holds the text of the refusal above and would hide
    // that nothing is written this time.
    QString silent(QLatin1String(""));
    EXPECT_FALSE(scan->validateProbeTx(silent));
    EXPECT_TRUE(silent.isEmpty()) << silent.toStdString();
    Transaction::cancel();
}

TEST_F(TofdScanTest, wedgelessProbesRefuseTheScanWithTheFocalLawText)
{
    Transaction guard;
    TOFD* scan = pair();
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    Transaction change;
    probeAt(config, 1)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::NONE));
    probeAt(config, 0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::NONE));
    // The returned list is not used. Reading it comes before result(), so that the code tells the
    // outcome for the wedge types just set.
    scan->focalLawList.get();
    EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::TofdProbesNotOnWedges);
    // The parameter's own validation passes the calculation error on, with a prefix in front of
    // the error's text.
    EXPECT_EQ(validity(scan->focalLawList),
              "Focal Law calculation: " + zor::flc::Error::text(zor::flc::Error::TofdProbesNotOnWedges));
    Transaction::cancel();
}

// The interpolator turns a fraction of the window, 0 to 1, into a depth. The lateral wave is
// placed at 10.2 although theory gives 60 / 5.92 = 10.135, so the test also covers the shift
// between measured and theoretical times.
TEST_F(TofdScanTest, interpolatorMapsTheTimesOfARealScan)
{
    Transaction guard;
    TOFD* scan = pair(60);
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    scan->rangePath.setValue(zor::datatype::TravelLength(60));
    scan->lateralWavePosition.setValue(Lapse(10.2));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    zor::interpolation::Interpolator interpolator;
    // The scan is found by file id and object name, not by pointer, so the id must be the one the
    // fixture opened the file with.
    interpolator.setTOFD(QStringLiteral("tofdFile"), scan->objectName(), false);
    ASSERT_TRUE(interpolator.isTOFD());
    Transaction read;
    const double start = scan->startTime.get().value();
    const double range = scan->rangeTime.get().value();
    const zor::math::TOFDInterpolant expected(range, start, 10.2, 60 / 5.92, 60, 5.92, false);
    for (double x : {0.0, 0.3, 0.5, 1.0})
        EXPECT_DOUBLE_EQ(interpolator.map(x), expected.at(x)) << x;
    // At the lateral wave the depth is 0; a back-wall echo 40 mm down lies where its time of flight says.
    EXPECT_NEAR(interpolator.map((10.2 - start) / range), 0, 1e-9);
    const double backwall = 2 * std::sqrt(40 * 40 + 30 * 30) / 5.92;
    // The echo from 40 mm takes 16.892 µs in theory. Less 10.135, plus 10.2 gives 16.957 on the
    // measured scale; less the start of 5.068 and divided by the range of 20.270 that is the
    // fraction 0.587.
    EXPECT_NEAR(interpolator.map((backwall - 60 / 5.92 + 10.2 - start) / range), 40, 1e-6);
}

TEST_F(TofdScanTest, dualCrystalTransmitterIsRefusedEvenOnMatchingWedges)
{
    setUp(config, {"config::ProbeMonoCircular", "config::ProbeMono"}, {tofdClass});
    Transaction guard;
    Scan* scan = scanAt(config, 0);
    pairForTofd(scan, probeAt(config, 0), probeAt(config, 1));
    QString reason(QLatin1String(""));
    // The pair is accepted first, so the refusal below can only come from the crystal switch and
    // not from wedges or angles.
    ASSERT_TRUE(scan->validateProbeTx(reason)) << reason.toStdString();
    probeAt(config, 0)->isMonoDualCrystal.setValue(zor::BaseType<bool>(true));
    // The user type is not set here; it follows from the switch, and the assertion makes sure it
    // did before the refusal is tested.
    ASSERT_EQ(int(probeAt(config, 0)->userType.get().value()), zor::enums::Probe::UserType::DUAL_CRYSTAL);
    EXPECT_FALSE(scan->validateProbeTx(reason));
    EXPECT_EQ(reason, QLatin1String("Dual Crystal probes are not compatible with TOFD scans."));
    Transaction::cancel();
}

// At 80 mm the lateral wave takes 80 / 5.9 = 13.559 and the back-wall echo 2 x sqrt(40² + 30²) /
// 5.9 = 16.949. At spacing 0 the first is 0 and the second goes straight down and up: 60 / 5.9 =
// 10.169.
TEST_F(TofdScanTest, pairAt80mmOnA30mmPartGivesTheTimesOfItsWorkedExample)
{
    const struct
    {
        double spacing;
        double lateralWave;
        double backwall;
    } cases[] = {{80, 13.559, 16.949}, {0, 0, 2 * 30 / 5.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        Transaction guard;
        TOFD* scan = pair(c.spacing);
        setVelocity(5.9);
        config.part().thickness.setValue(zor::datatype::Length(30));
        EXPECT_NEAR(scan->probeCenterSpacing.get().value(), c.spacing, 1e-6);
        EXPECT_NEAR(scan->theoreticalTimeLateralWave.get().value(), c.lateralWave, 5e-4);
        EXPECT_NEAR(scan->theoreticalTimeBackwall.get().value(), c.backwall, 5e-4);
        Transaction::cancel();
    }
}

TEST_F(TofdScanTest, windowOf15To75mmAt5point9GivesTheTimesOfItsWorkedExample)
{
    Transaction guard;
    TOFD* scan = pair();
    setVelocity(5.9);
    scan->startPath.setValue(zor::datatype::TravelLength(15));
    scan->rangePath.setValue(zor::datatype::TravelLength(60));
    // The expected values have two decimals, so the tolerance is half a hundredth: 30 / 5.9 is
    // 5.0847 and still counts as 5.08.
    EXPECT_NEAR(scan->startTime.get().value(), 5.08, 5e-3);
    EXPECT_NEAR(scan->rangeTime.get().value(), 20.34, 5e-3);
    EXPECT_NEAR(scan->stopTime.get().value(), 25.42, 5e-3);
    Transaction::cancel();
}

TEST_F(TofdScanTest, lateralWaveAndToleranceInAWindowOf5point08To25point42)
{
    Transaction guard;
    TOFD* scan = pair();
    setVelocity(5.9);
    // 2 x 14.986 / 5.9 = 5.08 and 2 x 74.989 / 5.9 = 25.42.
    scan->startPath.setValue(zor::datatype::TravelLength(14.986));
    scan->rangePath.setValue(zor::datatype::TravelLength(60.003));
    ASSERT_NEAR(scan->startTime.get().value(), 5.08, 1e-9);
    ASSERT_NEAR(scan->stopTime.get().value(), 25.42, 1e-9);
    // 3 lies before the window and shows 5.08 + 0.01, 30 lies after it and shows 25.42 - 0.02.
    const struct
    {
        double stored;
        double shown;
    } cases[] = {{3, 5.09}, {30, 25.4}, {7.0625, 7.063}};
    for (const auto& c : cases) {
        scan->lateralWavePosition.setValue(Lapse(c.stored));
        EXPECT_NEAR(scan->lateralWavePosition.get().value(), c.shown, 1e-12) << c.stored;
    }
    scan->activateStraightening.setValue(zor::BaseType<bool>(true));
    scan->lateralWavePosition.setValue(Lapse(5.2));
    scan->lateralWaveIFTTolerance.setValue(Lapse(0.5));
    // The 0.5 that was set is cut to the distance from the position to the window start, 5.2 -
    // 5.08.
    EXPECT_NEAR(scan->lateralWaveIFTTolerance.get().value(), 0.12, 1e-12);
    // The removal zone follows the window's stop.
    config.analysis().setValue(zor::BaseType<bool>(true));
    scan->lwRemovalZoneStart.setValue(Lapse(20));
    scan->lwRemovalZoneRange.setValue(Lapse(3));
    scan->lwRemovalZoneStart.setValue(Lapse(23.42));
    // The zone had a range of 3; starting at 23.42 it would pass the stop, so 25.42 - 23.42 = 2 is
    // left.
    EXPECT_NEAR(scan->lwRemovalZoneRange.get().value(), 2, 1e-9);
    scan->rangePath.setValue(zor::datatype::TravelLength(20));
    const double stop = scan->stopTime.get().value();
    ASSERT_LT(stop, 23.42);
    // The stop drops to 2 x 34.986 / 5.9 = 11.860, before the zone start. The start is pulled back
    // to the stop and no range remains.
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneStart.get().value(), stop);
    EXPECT_DOUBLE_EQ(scan->lwRemovalZoneRange.get().value(), 0);
    Transaction::cancel();
}

TEST_F(TofdScanTest, crossingAtHalfThePartsThicknessReads50Percent)
{
    Transaction guard;
    TOFD* scan = pair(60);
    const double depth = scan->beamIntersectionDepth.get().value();
    // Keeps the test meaningful: a depth of 0 would make the thickness 0 as well, and the
    // percentage would read 0.
    ASSERT_GT(depth, 1);
    config.part().thickness.setValue(zor::datatype::Length(2 * depth));
    // The depth depends on the beams and not on the thickness, so it must stay the same when the
    // part is resized; only the percentage changes.
    EXPECT_NEAR(scan->beamIntersectionDepth.get().value(), depth, 1e-4);
    EXPECT_NEAR(scan->beamIntersectionDepthPct.get().value(), 50, 1e-3);
    Transaction::cancel();
}
