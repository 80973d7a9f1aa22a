/*
 * Checks the sectorial scan: its fan of angles, the focal laws computed for that fan, and the
 * limits and visibility of its settings. Start angle, requested stop and resolution lead to an
 * adjusted stop, from which the laws and then the effective angles follow. The fixture provides a
 * plate with one probe and one scan; makeCurved turns it into a pipe with a circumferential probe,
 * where several rules differ. Most tests change values inside a Transaction, read the derived ones
 * before any validation and then cancel, so odd values can be tried without being accepted.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/wedge/WedgePosition.h"
#include "flc/DelayCalculator.h"
#include "flc/DelaySettings.h"
#include "flc/FocalLawsComputation.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "param/list/PolyParamHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Angle;
using zor::datatype::Length;
using zor::param::Transaction;
using Mode = zor::enums::Scan::Focalisation;

namespace {

// Leaves each test with a new scan at its defaults, a fan from 35 to 70 degrees in steps of 0.5.
class ScanSectorialTest : public ::testing::Test
{
protected:
    ScanSectorialTest()
        : open(QStringLiteral("sectorialFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
        // The cast holds because setUp has just placed a config::SScan at index 0.
        scan = static_cast<SScan*>(scanAt(config, 0));
    }

    // An outside pipe with the probe's wedge placed circumferentially on its concave face.
    void makeCurved()
    {
        Probe* probe = probeAt(config, 0);
        // Wedge, rotation and part geometry are changed in one transaction and validated together,
        // as the surface of the wedge and the shape of the part have to fit each other.
        Transaction guard;
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(2)));
        probe->wedge()->contactSurface.setValue(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(2)));
        probe->wedgePos->rotationZ.setValue(Angle(90));
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Asks the scan itself, after the commit, whether it now counts as circumferential. The
        // curved tests mean nothing if it does not.
        Transaction check;
        ASSERT_TRUE(scan->isCircumferentialOnPipe());
    }

    // Commits the mode, so it serves only for modes that pass validation. A mode that is refused
    // has to be set directly in an open transaction.
    void setMode(Mode::E mode)
    {
        Transaction guard;
        scan->focalisation.setValue(FocalisationValue(mode));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    const OpenFile open;
    Config& config;
    // Points to the scan built by the constructor; the configuration owns it.
    SScan* scan = nullptr;
};

} // namespace

TEST_F(ScanSectorialTest, newScanHasItsFanDefaults)
{
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->startAngle.get().value(), 35);
    EXPECT_DOUBLE_EQ(scan->stopAngleUser.get().value(), 70);
    EXPECT_DOUBLE_EQ(scan->stopAngleAdj.get().value(), 70);
    EXPECT_DOUBLE_EQ(scan->angularResolution.get().value(), 0.5);
    EXPECT_DOUBLE_EQ(scan->depthResolution.get().value(), 2);
    EXPECT_DOUBLE_EQ(scan->focusOffset.get().value(), 0);
}

TEST_F(ScanSectorialTest, adjustedStopTakesWholeStepsWithoutTolerance)
{
    Transaction guard;
    // The fan of 21 degrees takes 31 steps of 0.7 and not 30, so the stop moves to 40 + 21.7 =
    // 61.7. A tolerance in the division would change this result, and with it the number of laws.
    scan->angularResolution.setValue(Angle(0.7));
    scan->startAngle.setValue(Angle(40));
    scan->stopAngleUser.setValue(Angle(61));
    // 21 / 0.7 is a hair above 30 in floating point: one step more.
    EXPECT_NEAR(scan->stopAngleAdj.get().value(), 61.7, 1e-9);
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, adjustedStopIsTheFirstWholeStepAtOrAboveTheStop)
{
    // From the default start of 35, a stop of 70 at 0.3 needs 116.7 steps, so 117, which end at
    // 70.1. A stop equal to the start needs no step and stays at 35 for either resolution.
    const struct
    {
        double stop;
        double resolution;
        double adjusted;
    } cases[] = {{70, 0.5, 70}, {70, 0.3, 70.1}, {35, 0.5, 35}, {35, 0.3, 35}};
    for (const auto& c : cases) {
        Transaction guard;
        scan->stopAngleUser.setValue(Angle(c.stop));
        scan->angularResolution.setValue(Angle(c.resolution));
        EXPECT_NEAR(scan->stopAngleAdj.get().value(), c.adjusted, 1e-9) << c.stop << " at " << c.resolution;
        Transaction::cancel();
    }
}

TEST_F(ScanSectorialTest, oddAnglesOrResolutionsFailTheAdjustedStopAndKeepItsValue)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each row spoils one input. In the last row all three are finite, but 178 / 1e-300 steps are
    // far more than an integer can count.
    const struct
    {
        const char* name;
        double start;
        double stop;
        double resolution;
    } cases[] = {
        {"resolution 0", 35, 70, 0},   {"resolution nan", 35, 70, nan},     {"resolution -inf", 35, 70, -inf},
        {"stop inf", 35, inf, 0.5},    {"stop nan", 35, nan, 0.5},          {"start nan", nan, 70, 0.5},
        {"start -inf", -inf, 70, 0.5}, {"too many steps", -89, 89, 1e-300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction guard;
        // Reads the stop once while the inputs are good, so there is a computed value of 70 to
        // fall back on.
        ASSERT_DOUBLE_EQ(scan->stopAngleAdj.get().value(), 70);
        scan->startAngle.setValue(Angle(c.start));
        scan->stopAngleUser.setValue(Angle(c.stop));
        scan->angularResolution.setValue(Angle(c.resolution));
        EXPECT_DOUBLE_EQ(scan->stopAngleAdj.get().value(), 70);
        // The failed computation leaves the parameter dirty: the old 70 is still returned but is
        // not marked as up to date.
        EXPECT_TRUE(scan->stopAngleAdj.isDirty());
        Transaction::cancel();
    }
}

TEST_F(ScanSectorialTest, effectiveAnglesAreTheRequestedFanWhereLawsExist)
{
    Transaction guard;
    // 35.2 degrees at 0.5 make 70.4 steps, so 71, and the adjusted stop becomes 70.5. The
    // effective stop is measured against that value and not against the 70.2 entered.
    scan->stopAngleUser.setValue(Angle(70.2));
    ASSERT_FALSE(scan->focalLawList.get().isEmpty());
    EXPECT_NEAR(scan->effectiveStartAngle.get().value(), 35, 1e-6);
    EXPECT_NEAR(scan->effectiveStopAngle.get().value(), 70.5, 1e-6);
    // Never beyond what was asked, even by a rounding of the laws.
    EXPECT_GE(scan->effectiveStartAngle.get().value(), 35);
    EXPECT_LE(scan->effectiveStopAngle.get().value(), 70.5);
    EXPECT_FALSE(scan->effectiveStartAngle.isDirty());
    EXPECT_FALSE(scan->effectiveStopAngle.isDirty());
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, withoutLawsEffectiveAnglesAreTheRequestedOnesAndStayStale)
{
    Transaction guard;
    scan->stopAngleUser.setValue(Angle(70.2));
    // Without a transmitting probe there are no laws to take the angles from. The getters then
    // fall back on the requested fan, and stay dirty so that they are worked out again once laws
    // exist.
    scan->probeNameTx.setValue(QString());
    ASSERT_TRUE(scan->focalLawList.get().isEmpty());
    EXPECT_DOUBLE_EQ(scan->effectiveStartAngle.get().value(), 35);
    EXPECT_DOUBLE_EQ(scan->effectiveStopAngle.get().value(), 70.5);
    EXPECT_TRUE(scan->effectiveStartAngle.isDirty());
    EXPECT_TRUE(scan->effectiveStopAngle.isDirty());
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, lawIndexAtAngleFindsTheFirstLawReachingItWithinAThousandth)
{
    // Laws stand at 35, 35.5, 36 and so on. 35.2 goes up to index 1, and 35.5005 still counts as
    // reached by 35.5, while 35.502 needs the next law. Past the last law the result is 71, the
    // size of the list, so it must be checked before it is used as an index.
    const struct
    {
        double angle;
        int index;
    } cases[] = {{-10, 0}, {35, 0}, {35.2, 1}, {35.4995, 1}, {35.5005, 1}, {35.502, 2}, {70, 70}, {70.01, 71}};
    {
        Transaction guard;
        scan->probeNameTx.setValue(QString());
        ASSERT_TRUE(scan->focalLawList.get().isEmpty());
        // An empty list gives 0, which is again its size and not a valid index.
        EXPECT_EQ(scan->lawIndexAtAngle(50), 0);
        Transaction::cancel();
    }
    Transaction guard;
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    for (const auto& c : cases)
        EXPECT_EQ(scan->lawIndexAtAngle(c.angle), c.index) << c.angle;
}

TEST_F(ScanSectorialTest, effectiveAngularResolutionIsTheSettingOffAPipeCircumference)
{
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->effectiveAngularResolution(), 0.5);
    scan->angularResolution.setValue(Angle(0.25));
    EXPECT_DOUBLE_EQ(scan->effectiveAngularResolution(), 0.25);
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, effectiveAngularResolutionOnAPipeCircumferenceIsTheSmallestLawStep)
{
    makeCurved();
    Transaction guard;
    // The shorter fan still has at least two laws, which the comparison of neighbours needs.
    scan->stopAngleUser.setValue(Angle(45));
    const auto& laws = scan->focalLawList.get();
    ASSERT_GE(laws.size(), 2);
    double smallest = std::numeric_limits<double>::max();
    for (int i = 1; i < laws.size(); ++i)
        smallest = std::min(smallest, laws.at(i).tx.refractedAngleDeg - laws.at(i - 1).tx.refractedAngleDeg);
    // On the pipe the steps between laws need not be equal, so the result comes from the laws and
    // not from the setting. The expected value is the same subtraction of neighbouring transmit
    // angles, hence the exact comparison.
    EXPECT_DOUBLE_EQ(scan->effectiveAngularResolution(), smallest);
    EXPECT_LT(smallest, 2);
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, effectiveAngularResolutionOnAPipeCircumferenceWithOneLawIsTheLargestDouble)
{
    makeCurved();
    Transaction guard;
    // A stop equal to the start leaves one law and so no step. The search for the smallest step
    // then returns its starting value, which callers must not take for a real angle.
    scan->stopAngleUser.setValue(Angle(35));
    ASSERT_EQ(scan->focalLawList.get().size(), 1);
    EXPECT_EQ(scan->effectiveAngularResolution(), std::numeric_limits<double>::max());
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, constantResolutionOnAPipeCircumferenceShowsTheGridSettings)
{
    {
        Transaction guard;
        EXPECT_TRUE(scan->angularResolution.isShown());
        EXPECT_FALSE(scan->depthResolution.isShown());
        EXPECT_FALSE(scan->focusOffset.isShown());
    }
    makeCurved();
    setMode(Mode::CONSTANT_RESOLUTION);
    {
        Transaction guard;
        // This mode sets a fine resolution of 0.05 by itself and hides the setting. The depth
        // resolution and focus offset appear in its place.
        EXPECT_DOUBLE_EQ(scan->angularResolution.get().value(), 0.05);
        EXPECT_FALSE(scan->angularResolution.isShown());
        EXPECT_TRUE(scan->depthResolution.isShown());
        EXPECT_TRUE(scan->focusOffset.isShown());
    }
    setMode(Mode::CONSTANT_PATH);
    Transaction guard;
    // Leaving the mode brings back 0.5, the default, and shows the setting again.
    EXPECT_DOUBLE_EQ(scan->angularResolution.get().value(), 0.5);
    EXPECT_TRUE(scan->angularResolution.isShown());
}

TEST_F(ScanSectorialTest, naturalFocusOnAPipeCircumferenceTakesTheUsualResolution)
{
    makeCurved();
    setMode(Mode::CONSTANT_RESOLUTION);
    // The mode is refused at validation; the resolution follows it before that.
    Transaction guard;
    // Set directly and not through setMode, whose commit would fail. The resolution has to change
    // as soon as the mode does.
    scan->focalisation.setValue(FocalisationValue(Mode::NATURAL));
    EXPECT_DOUBLE_EQ(scan->angularResolution.get().value(), 0.5);
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, focalModeChangeOnAPlateKeepsTheChosenResolution)
{
    Transaction guard;
    // 0.25 is neither the 0.05 nor the 0.5 that a mode change writes on a pipe, so an unwanted
    // overwrite on the plate would be seen.
    scan->angularResolution.setValue(Angle(0.25));
    scan->focalisation.setValue(FocalisationValue(Mode::CONSTANT_DEPTH));
    EXPECT_DOUBLE_EQ(scan->angularResolution.get().value(), 0.25);
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, depthResolutionIsNoCoarserThanFiveMillimetresOrThePart)
{
    // The maximum is the smaller of the thickness and 5 mm: a part of 3 mm allows 3, one of 20 mm
    // allows 5.
    const struct
    {
        double thickness;
        double max;
    } cases[] = {{3, 3}, {20, 5}, {5, 5}, {0.5, 0.5}};
    for (const auto& c : cases) {
        Transaction guard;
        config.part().thickness.setValue(Length(c.thickness));
        EXPECT_DOUBLE_EQ(scan->depthResolution.max().value(), c.max) << c.thickness;
        Transaction::cancel();
    }
}

TEST_F(ScanSectorialTest, angleStepsFollowTheResolutionOrWholeDegreesWhenCurved)
{
    {
        Transaction guard;
        scan->angularResolution.setValue(Angle(0.25));
        EXPECT_DOUBLE_EQ(scan->startAngle.step().value(), 0.25);
        EXPECT_DOUBLE_EQ(scan->stopAngleUser.step().value(), 0.25);
        scan->startAngle.setValue(Angle(42));
        // The lowest stop follows the start at once, so raising the start to 42 also raises the
        // range of the stop.
        EXPECT_DOUBLE_EQ(scan->stopAngleUser.min().value(), 42);
        Transaction::cancel();
    }
    // Called after the block above has cancelled its transaction, because makeCurved commits one
    // of its own.
    makeCurved();
    Transaction guard;
    // With the curved setup the step is one degree, although the resolution is still a fraction of
    // a degree.
    EXPECT_DOUBLE_EQ(scan->startAngle.step().value(), 1);
    EXPECT_DOUBLE_EQ(scan->stopAngleUser.step().value(), 1);
}

TEST_F(ScanSectorialTest, stopBelowTheStartIsRefused)
{
    // Switched on for this test so that a stop of 30 under the start of 35 is really refused.
    setChecks(*open.file, true);
    const QString reason = refusalOf([this] { scan->stopAngleUser.setValue(Angle(30)); });
    EXPECT_FALSE(reason.isNull());
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->stopAngleUser.get().value(), 70);
}

TEST_F(ScanSectorialTest, fanSettersIgnoreEqualValuesAndRefuseWhileLocked)
{
    Transaction guard;
    // Taken before the setters run. The comparison further down proves that an ignored value does
    // not even touch the time of modification.
    const quint64 stamp = scan->angularResolution.lastModified(false, false);
    // A difference of 5e-10 degrees counts as equal, so the setter returns false and marks nothing
    // as affected.
    EXPECT_FALSE(scan->angularResolution.setValue(Angle(0.5 + 5e-10)));
    EXPECT_FALSE(scan->focusOffset.setValue(Length(0)));
    EXPECT_FALSE(scan->depthResolution.setValue(Length(2)));
    EXPECT_FALSE(scan->startAngle.setValue(Angle(35)));
    EXPECT_FALSE(scan->stopAngleUser.setValue(Angle(70)));
    EXPECT_EQ(scan->angularResolution.lastModified(false, false), stamp);
    EXPECT_FALSE(scan->angularResolution.isAffected());
    scan->stopAngleUser.setLockState(zor::param::Param::LOCKED);
    // 60 differs from 70, so here it is the lock and not equality that makes the setter return
    // false.
    EXPECT_FALSE(scan->stopAngleUser.setValue(Angle(60)));
    EXPECT_DOUBLE_EQ(scan->stopAngleUser.get().value(), 70);
    EXPECT_TRUE(scan->startAngle.setValue(Angle(36)));
    EXPECT_TRUE(scan->startAngle.isAffected());
    Transaction::cancel();
}

TEST_F(ScanSectorialTest, angledPlanarWedgeOnAPlateGivesTheBareEnginesLawsAndDelays)
{
    {
        Transaction guard;
        Probe* probe = probeAt(config, 0);
        // Committed before the comparison starts, so the scan's laws and the ones computed by hand
        // both see the new wedge.
        probe->wedgeHolder->replaceChild(probe->wedge(), QStringLiteral("config::WedgeAngular"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    zor::flc::ScanSetup setup;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    zor::flc::DelaySettings settings;
    ASSERT_TRUE(scan->fillFlcStructs(setup, tx, rx));
    ASSERT_TRUE(scan->fillDelayStructs(settings));
    // Part radius and thickness are filled in here, and the probe is put at the origin without
    // rotation, before the engine runs on the structures taken from the scan.
    setup.partRadius = config.part().radius.get().value();
    setup.partThickness = config.part().thickness.get().value();
    tx.orientation = tx.position = zor::math::Point3d::Zero();
    QVector<zor::flc::FocalLawTxRx> laws;
    ASSERT_TRUE(
        zor::flc::calculateFocalLaws(setup, tx, tx, laws, bool(config.fullAperturePrAvailable().get().value())).isOk());
    QVector<zor::flc::FocalLawDelayTxRx> delays;
    zor::flc::DelayCalculator calculator;
    // The calculator is given pointers to the laws and the delay list, so both must outlive it and
    // the laws must be complete before calculate runs.
    calculator.init(&laws, &delays, &settings);
    calculator.calculate();

    const auto& scanLaws = scan->focalLawList.get();
    const auto& scanDelays = scan->focalLawDelays.get();
    // 35 degrees in steps of 0.5 are 70 steps and so 71 laws. The sizes are asserted first because
    // the loops below index both sets in parallel.
    ASSERT_EQ(scanLaws.size(), 71);
    ASSERT_EQ(scanLaws.size(), laws.size());
    ASSERT_EQ(scanDelays.size(), delays.size());
    // The wedge is really in the path: the beams leave it at an incidence.
    EXPECT_GT(scanLaws.first().tx.incidenceAngleDeg, 1);
    for (int i = 0; i < laws.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares both halves of each law and delay. The delays are expected to match exactly, as
        // the same engine works on the same inputs.
        for (int side : {0, 1}) {
            EXPECT_DOUBLE_EQ(scanLaws.at(i).half(side).refractedAngleDeg, laws.at(i).half(side).refractedAngleDeg);
            EXPECT_DOUBLE_EQ(scanLaws.at(i).half(side).incidenceAngleDeg, laws.at(i).half(side).incidenceAngleDeg);
            EXPECT_EQ(scanDelays.at(i).half(side).beamDelay, delays.at(i).half(side).beamDelay);
            ASSERT_EQ(scanDelays.at(i).half(side).delays.size(), delays.at(i).half(side).delays.size());
            for (int e = 0; e < delays.at(i).half(side).delays.size(); ++e)
                EXPECT_EQ(scanDelays.at(i).half(side).delays.at(e).delay, delays.at(i).half(side).delays.at(e).delay);
        }
    }
    // Checks the ends of the fan against the angles asked for, as agreement alone would also hold
    // if both sets were wrong in the same way.
    EXPECT_NEAR(scanLaws.first().rx.refractedAngleDeg, 35, 1e-6);
    EXPECT_NEAR(scanLaws.last().rx.refractedAngleDeg, 70, 1e-6);
    Transaction::cancel();
}
