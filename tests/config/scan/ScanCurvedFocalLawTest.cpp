/*
 * Checks how a sectorial scan computes its focal laws when its probe sits on the curved surface of
 * a pipe. Each test opens a transaction, bends the part through wrapAroundPipe, then reads the
 * laws, the calculator input built by fillFlcStructs, or the zone angles derived from the laws.
 * The default focusing and constant resolution are both covered, as are the refusals when the
 * input cannot be filled or the computation fails. The pipe exists only inside the transaction,
 * which each test cancels at its end.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "flc/Error.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "param/System.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;

namespace {

class ScanCurvedFocalLawTest : public ::testing::Test
{
protected:
    ScanCurvedFocalLawTest()
        : open(QStringLiteral("curvedLawsFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setUp(config, {"config::Probe1d"}, {"config::SScan"});
        // The cast is unchecked and holds because setUp was just asked for a config::SScan;
        // another class there needs another cast here.
        scan = static_cast<SScan*>(scanAt(config, 0));
        probe = probeAt(config, 0);
    }

    // In the open transaction: the probe on an angular wedge around a pipe of 200 mm with a 20 mm wall.
    void wrapAroundPipe(double rotation = 90)
    {
        // The expectations below depend on these sizes: the grid test uses the radius of 100, half
        // of 200, and counts its depth steps over the 20 mm wall.
        shapePart(config, GeometryE(1), 200, 20);
        fitWedge(probe, WedgeKindE(1), SurfaceE(2));
        probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(rotation));
    }

    // Must stay above config: members are initialised in declaration order, and the reference is
    // bound through the opened file.
    const OpenFile open;
    Config& config;
    SScan* scan = nullptr;
    Probe* probe = nullptr;
};

} // namespace

// Both ends of the fan are counted: (70 - 35) / 0.5 = 70 steps, so 71 laws, and law k lies at 35 +
// 0.5 k degrees.
TEST_F(ScanCurvedFocalLawTest, constantPathAroundAPipeComputesEveryAngleOfTheFan)
{
    Transaction guard;
    wrapAroundPipe();
    ASSERT_TRUE(scan->isCurvedPA());
    const auto& laws = scan->focalLawList.get();
    ASSERT_TRUE(scan->focalLawList.result().isOk());
    // A curved fan steps from the stop the user gave: 35 to 70 in half degrees.
    ASSERT_EQ(laws.size(), 71);
    for (int k = 0; k < laws.size(); ++k) {
        EXPECT_NEAR(laws[k].rx.refractedAngleDeg, 35 + 0.5 * k, 1e-9);
        EXPECT_EQ(laws[k].rx.beamKind, zor::flc::FocalLaw::Direct);
        EXPECT_EQ(laws[k].tx.focusPoint, laws[k].rx.focusPoint);
    }
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->focalLawList.isValid(reason)) << reason.toStdString();
    EXPECT_EQ(scan->focalLawDelays.get().size(), 71);
    EXPECT_TRUE(scan->focalLawDelays.isValid(reason)) << reason.toStdString();
    Transaction::cancel();
}

TEST_F(ScanCurvedFocalLawTest, constantResolutionGridFollowsTheWedgeArcAndTheIndexOffset)
{
    Transaction guard;
    wrapAroundPipe();
    scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
    probe->wedgePos->indexOffset.setValue(zor::datatype::Position(3));
    const double r = 100;
    // The wedge length is a chord of the pipe, so the arc over it is 2r asin(length / 2r). A
    // length of 100 on this radius would give 200 * asin(0.5), about 104.7 mm.
    const double probeArc = 2 * r * std::asin(probe->wedge()->length.get().value() / (2 * r));
    for (const double rotation : {90.0, 270.0}) {
        probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(rotation));
        ASSERT_TRUE(scan->isCurvedPA()) << rotation;
        zor::flc::ScanSetup setup;
        zor::flc::ProbeSetup tx;
        zor::flc::ProbeSetup rx;
        ASSERT_TRUE(scan->fillFlcStructs(setup, tx, rx));
        // The offset moves the probe along the arc, towards the grid or away from it by the side it faces.
        const double arc = rotation == 90 ? probeArc - 3 : probeArc + 3;
        // With the index offset of 3, a rotation of 90 shortens the arc by 3 mm and 270 lengthens
        // it by 3 mm, while the probe's own arc stays the same.
        EXPECT_NEAR(setup.resolutionArcLength, arc, 1e-9) << rotation;
        EXPECT_NEAR(setup.resolutionProbeArc, probeArc, 1e-9);
        EXPECT_EQ(setup.depthResolution, 2);
        EXPECT_EQ(setup.resolutionDepthCount, 11); // 20 mm in 2 mm steps, both walls counted
        const zor::math::Point3d last = probe->lastElementOnCurvedContact();
        const double chord = std::hypot(last.x(), last.z());
        // The grid covers the arc between the probe's last element and the arc length above, in 2
        // mm steps rounded up: 15.1 mm left over would need 8. The element's straight distance
        // from the origin is turned into an arc by the same chord formula.
        EXPECT_EQ(setup.resolutionArcCount, int(std::ceil(std::abs(arc - 2 * r * std::asin(chord / (2 * r))) / 2)));
        EXPECT_GT(setup.resolutionArcCount, 0);
    }

    // The loop ended on a rotation of 270, so these are the laws of that orientation.
    const auto& laws = scan->focalLawList.get();
    ASSERT_TRUE(scan->focalLawList.result().isOk());
    ASSERT_FALSE(laws.isEmpty());
    for (int k = 0; k < laws.size(); ++k) {
        const double angle = laws[k].rx.refractedAngleDeg;
        // The laws aim at grid points, so their angles are not evenly spaced; they must stay
        // strictly inside the fan and rise from law to law.
        EXPECT_GT(angle, 35);
        EXPECT_LT(angle, 70);
        if (k > 0) {
            EXPECT_GT(angle, laws[k - 1].rx.refractedAngleDeg);
        }
    }
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->focalLawList.isValid(reason)) << reason.toStdString();
    Transaction::cancel();
}

// Zero and negative steps give no usable count, and 20 / 1e-300 is far beyond what an int can
// hold. The values are stored all the same; it is the fill that fails, and the law list then
// reports InvalidArguments.
TEST_F(ScanCurvedFocalLawTest, depthResolutionThatCountsNoGridFailsTheFill)
{
    Transaction guard;
    wrapAroundPipe();
    scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
    for (const double resolution : {0.0, -1.0, 1e-300}) {
        scan->depthResolution.setValue(zor::datatype::Length(resolution));
        zor::flc::ScanSetup setup;
        zor::flc::ProbeSetup tx;
        zor::flc::ProbeSetup rx;
        EXPECT_FALSE(scan->fillFlcStructs(setup, tx, rx)) << resolution;
        EXPECT_FALSE(scan->focalLawList.recalculate());
        EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::InvalidArguments);
    }
    Transaction::cancel();
}

TEST_F(ScanCurvedFocalLawTest, failedCurvedComputationRefusesTheListWithTheCalculatorsText)
{
    setChecks(*open.file, true);
    Transaction guard;
    wrapAroundPipe();
    // Sound faster in the wedge than in the steel: the steep angles of the fan have no ray in the wedge.
    probe->wedge()->lwVelocity.setValue(zor::datatype::Velocity(6.5));
    ASSERT_TRUE(scan->isCurvedPA());
    // Returns true although the result is an error: the input could be filled and the calculator
    // ran. A failed fill, as in the test above, returns false.
    EXPECT_TRUE(scan->focalLawList.recalculate());
    const zor::flc::Result result = scan->focalLawList.result();
    ASSERT_FALSE(result.isOk());
    QString reason(QLatin1String(""));
    // Zero means refused. The calculator's message has to reach the user through the reason, and
    // the transaction as a whole must be refused as well.
    EXPECT_EQ(scan->focalLawList.validate(reason), 0);
    EXPECT_TRUE(reason.contains(zor::flc::Error::text(result.code))) << reason.toStdString();
    reason = QLatin1String("");
    EXPECT_FALSE(Transaction::Validate(reason));
    EXPECT_FALSE(reason.isEmpty());
    Transaction::cancel();
    setChecks(*open.file, false);
}

TEST_F(ScanCurvedFocalLawTest, zoneAnglesOfACurvedFanFollowTheLawsAndSettingThemSearchesByTheDirectionOfTheChange)
{
    Transaction guard;
    wrapAroundPipe();
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    auto& start = scan->sensitivityZoneAngleStart;
    auto& range = scan->sensitivityZoneAngleRange;
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(4));
    // Zone angles are read from the laws: beam 4 lies at 35 + 4 * 0.5 = 37 degrees.
    EXPECT_NEAR(start.get().value(), 37, 1e-9);
    EXPECT_NEAR(start.min().value(), 35, 1e-9);
    EXPECT_NEAR(start.max().value(), 70, 1e-9);
    // Up: the first law above the angle; down: the last law below it (rounding would give 10 and 5).
    EXPECT_TRUE(start.setValue(zor::datatype::Angle(40.2)));
    // Coming from 37, the angle rises: (40.2 - 35) / 0.5 = 10.4, so the next law up is 11, at 40.5
    // degrees.
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 11u);
    EXPECT_TRUE(start.setValue(zor::datatype::Angle(37.3)));
    // Coming from 40.5, the angle falls: (37.3 - 35) / 0.5 = 4.6, so the next law down is 4, at 37
    // degrees.
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 4u);
    // Past either end: the laws' own ends.
    start.setValue(zor::datatype::Angle(10));
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 0u);
    start.setValue(zor::datatype::Angle(90));
    EXPECT_EQ(scan->sensitivityZoneBeamStart.get().value(), 70u);
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(4));
    scan->sensitivityZoneBeamRange.setValue(zor::BaseType<unsigned int>(3));
    // The range spans the gaps between beams, not the beams themselves: 3 beams have 2 gaps of
    // 0.5, which makes 1 degree.
    EXPECT_NEAR(range.get().value(), 1, 1e-9);
    EXPECT_NEAR(range.step().value(), 0.5, 1e-9);
    // Less than most of a step changes nothing.
    EXPECT_FALSE(range.setValue(zor::datatype::Angle(1.4)));
    EXPECT_TRUE(range.setValue(zor::datatype::Angle(3)));
    // 3 degrees are 6 gaps of 0.5, hence 7 beams.
    EXPECT_EQ(scan->sensitivityZoneBeamRange.get().value(), 7u);
    EXPECT_NEAR(range.get().value(), 3, 1e-9);
    EXPECT_TRUE(range.setValue(zor::datatype::Angle(2)));
    EXPECT_EQ(scan->sensitivityZoneBeamRange.get().value(), 3u);
    Transaction::cancel();
}
