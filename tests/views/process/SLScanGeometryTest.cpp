/*
 * Lays out a sectorial scan in an image and checks the pixels and axis limits that come out of it.
 * The fixture fills the dimensions and the view state from scan 0 of an open file, and each test
 * alters some of these before it calls CalculateRatioSLScan or, with exit points of its own,
 * LayOutSLScan. The layout writes offsets and resolutions to the state and its scale through
 * state.extendedProperties. The Find functions read those results, so a layout has to come before
 * a lookup that expects real positions.
 */
#include "views/process/SLScanGeometry.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "views/ViewsTestKit.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor;
using config::test::OpenFile;
using param::Transaction;
using zor::views::test::ErrorLog;

namespace {

// A sectorial scan of the file laid out in an 800 x 600 image.
class SLScanGeometryTest : public ::testing::Test
{
protected:
    SLScanGeometryTest()
    {
        config::test::setUp(open.file->config(), {"config::Probe1d"}, {"config::SScan"});
        Transaction guard;
        config::Scan* scan = config::test::scanAt(open.file->config(), 0);
        // The same name under which open holds the file.
        dims.fileKey = QStringLiteral("slGeometryFile");
        dims.scanId = scan->objectName();
        exits = scan->interExitPointList.get();
        // The beam count is taken from the exit points themselves, so the two agree at the start
        // of each test; one test breaks that agreement on purpose.
        dims.beamCount = exits.size();
        dims.samplesPerBeam = unsigned(scan->bucketsPerBeam.get().value());
        dims.pathStart = float(scan->startPath.get().value());
        dims.pathEnd = float(scan->stopPath.get().value());
        dims.velocity = scan->velocity.get().value();
        // Both angle lists get one entry per exit point in the same order, so one index serves a
        // beam in all three. The exit angle is in radians: pi / 4 is stored as about 0.785 and as
        // 45 degrees.
        for (const config::Scan::InterExitPoint& e : exits) {
            dims.beamAnglesRad.append(float(e.angle));
            dims.beamAnglesDeg.append(float(e.angle * 180.0 / M_PI));
        }
        state.imageWidth = 800;
        state.imageHeight = 600;
        state.firstBeam = 0;
        // The last beam is an inclusive index, 60 for 61 beams, whereas lastSample below is set to
        // the sample count itself.
        state.lastBeam = dims.beamCount - 1;
        state.firstSample = 0;
        state.lastSample = int(dims.samplesPerBeam);
        // The state holds just a pointer, so the tests read the results of a layout straight from
        // the scale member.
        state.extendedProperties = &scale;
    }
    // Pixels per unit length of the last layout.
    double pixelsPerUnit() const { return scale.pathEndPx / dims.pathEnd; }

    const OpenFile open{QStringLiteral("slGeometryFile"), QStringLiteral("arvixplus")};
    ViewDataDims dims;
    ViewState state;
    StSLScanScale scale;
    QVector<config::Scan::InterExitPoint> exits;
};

} // namespace

TEST_F(SLScanGeometryTest, theFanFitsInTheImageAndEverySampleMapsInsideIt)
{
    // The checks below need a real fan and a path of positive length; without them they would say
    // nothing about the mapping.
    ASSERT_GT(dims.beamCount, 2);
    ASSERT_GT(dims.pathEnd, dims.pathStart);
    CalculateRatioSLScan(dims, state);
    ASSERT_EQ(int(scale.scaledExits.size()), dims.beamCount);
    // Every fifth beam is tried at its first, middle and last sample. With 61 beams these are 0,
    // 5, 10 and so on up to 60. The upper image edges are excluded: x may reach just under 800 and
    // y just under 600.
    for (int beam = 0; beam < dims.beamCount; beam += 5) {
        for (int sample : {0, int(dims.samplesPerBeam) / 2, int(dims.samplesPerBeam) - 1}) {
            const QPointF p = FindXYForSLScan(dims, state, beam, sample);
            SCOPED_TRACE(testing::Message() << "beam " << beam << " sample " << sample);
            EXPECT_GE(p.x(), 0);
            EXPECT_LT(p.x(), 800);
            EXPECT_GE(p.y(), 0);
            EXPECT_LT(p.y(), 600);
        }
    }
    // Beyond the beams: (0, 0).
    EXPECT_EQ(FindXYForSLScan(dims, state, dims.beamCount, 0), QPointF(0, 0));
    // A negative beam is as far out of range as one equal to the beam count, so both ends of the
    // guard are tested.
    EXPECT_EQ(FindXYForSLScan(dims, state, -1, 0), QPointF(0, 0));
    float lo = 0;
    float hi = 0;
    // The vertical limits are the offset and the image height turned into length units. With a
    // resolution of 0.1 and an offset of -20, lo is -2 and hi is -2 + 60 = 58.
    FindVLimitsForSLScan(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, float(state.verticalResolution * state.yOffset));
    EXPECT_FLOAT_EQ(hi - lo, float(state.verticalResolution * 600));
    FindHLimitsForSLScan(dims, state, lo, hi);
    // An absolute tolerance is used because lo and hi are floats and their difference carries the
    // rounding of both.
    EXPECT_NEAR(hi - lo, float(state.horizontalResolution) * 800, 1e-3);
    // The limits at an index are moved by the position of encoder axis 1. Since lo still holds the
    // unshifted left limit from the call above, the new one must be exactly 12.5 higher.
    dims.encoderAxes[1].position = 12.5;
    float at = 0;
    float atHi = 0;
    FindHLimitsForSLScanAtIndex(dims, state, at, atHi);
    EXPECT_FLOAT_EQ(at, lo + 12.5f);
}

TEST_F(SLScanGeometryTest, aFanOpeningBeyond35DegreesBothWaysGetsTheWideMargins)
{
    // The margins follow the first and last beam angles of the dimensions alone.
    const QVector<float> own = dims.beamAnglesDeg;
    // The exit points stay as they are and just the listed angles change, so a different scale can
    // come from the margins alone. Wider margins leave fewer pixels for the fan and so fewer
    // pixels per unit.
    dims.beamAnglesDeg.first() = -40.0f;
    dims.beamAnglesDeg.last() = 40.0f;
    CalculateRatioSLScan(dims, state);
    const double symmetrical = pixelsPerUnit();
    // From 0 to 40 degrees the fan passes 35 on one side only, which must not be enough for the
    // wide margins.
    dims.beamAnglesDeg.first() = 0.0f;
    CalculateRatioSLScan(dims, state);
    const double oneSided = pixelsPerUnit();
    // The angles are still 0 and 40 here, so reaching the symmetrical scale shows that the flag is
    // sufficient by itself.
    scale.wideMargins = true;
    CalculateRatioSLScan(dims, state);
    const double forced = pixelsPerUnit();
    EXPECT_DOUBLE_EQ(symmetrical, forced);
    EXPECT_GT(oneSided, symmetrical);
    dims.beamAnglesDeg = own;
}

TEST_F(SLScanGeometryTest, aLastBeamBeyondTheExitPointsIsClampedAndWrittenBack)
{
    // Both ends start out of range. With 61 beams, -3 must rise to 0 and 71 must fall to 60, and
    // the corrected values must be left in the state for later lookups.
    state.firstBeam = -3;
    state.lastBeam = dims.beamCount + 10;
    CalculateRatioSLScan(dims, state);
    EXPECT_EQ(state.firstBeam, 0);
    EXPECT_EQ(state.lastBeam, dims.beamCount - 1);
}

TEST_F(SLScanGeometryTest, exitPointsOutOfStepWithTheBeamsLeaveTheLayoutAndSaySo)
{
    // The log has to exist before the calls whose messages it collects.
    ErrorLog log;
    // An arbitrary marker: a layout that went ahead would replace it, so 77 afterwards shows that
    // the offsets were left alone.
    state.xOffset = 77;
    // One beam more than there are exit points. Beam 0 is within range, yet its position is (0, 0)
    // too, because the refused layout gave it nothing to map with.
    dims.beamCount += 1;
    CalculateRatioSLScan(dims, state);
    EXPECT_EQ(state.xOffset, 77);
    EXPECT_EQ(FindXYForSLScan(dims, state, 0, 0), QPointF(0, 0));
    const std::string text = log.take();
    EXPECT_NE(text.find("No exit point found in CalculateRatioSLScan()"), std::string::npos) << text;
    EXPECT_NE(text.find("No exit point found in FindXYForSLScan()"), std::string::npos) << text;
}

TEST_F(SLScanGeometryTest, aSingleBeamScanHasEqualResolutions)
{
    {
        Transaction guard;
        auto* scan = dynamic_cast<config::SScan*>(config::test::scanAt(open.file->config(), 0));
        ASSERT_NE(scan, nullptr);
        // Equal start and stop angles leave a fan without any opening. The exit points are read
        // again after the commit, as those of the fixture belong to the former angles.
        scan->stopAngleUser.setValue(scan->startAngle.get());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        exits = scan->interExitPointList.get();
    }
    if (exits.size() != 1)
        GTEST_SKIP() << "the set-up keeps " << exits.size() << " beams for equal angles";
    // The fixture filled the dimensions from the wider fan, so they are cut down by hand to match
    // the single exit point.
    dims.beamCount = 1;
    dims.beamAnglesRad.resize(1);
    dims.beamAnglesDeg.resize(1);
    state.lastBeam = 0;
    CalculateRatioSLScan(dims, state);
    EXPECT_DOUBLE_EQ(state.horizontalResolution, state.verticalResolution);
}

TEST_F(SLScanGeometryTest, aFirstBeamAlongTheSurfaceGivesAVerticalResolutionOfOneAndSaysSo)
{
    // Beam 0 runs at 90 degrees, along the surface: its first and last samples lie at the same depth.
    using Exit = config::Scan::InterExitPoint;
    // Builds an exit point with an opening one unit wide around exitX and a path from 10 to 60
    // along the beam, the same range as dims.pathStart and dims.pathEnd below. For 60 degrees and
    // exitX 1, the path starts at about x = 9.66, z = 5 and stops at about x = 52.96, z = 30.
    const auto beam = [](double degrees, double exitX) {
        Exit e;
        const double a = degrees * M_PI / 180.0;
        e.angle = a;
        // Exactly level at 90 degrees, as a beam along the surface is.
        e.angleCos = degrees == 90.0 ? 0.0 : std::cos(a);
        e.angleSin = std::sin(a);
        e.leftExit = math::Point3d(exitX - 0.5, 0.0, 0.0);
        e.rightExit = math::Point3d(exitX + 0.5, 0.0, 0.0);
        e.startPoint = math::Point3d(exitX + 10.0 * e.angleSin, 0.0, 10.0 * e.angleCos);
        e.stopPoint = math::Point3d(exitX + 60.0 * e.angleSin, 0.0, 60.0 * e.angleCos);
        return e;
    };
    const QVector<Exit> along{beam(90.0, 0.0), beam(60.0, 1.0), beam(30.0, 2.0)};
    // Exact equality holds because the cosine was forced to 0. std::cos of the double nearest pi /
    // 2 is about 6e-17, which would put the two samples at slightly different depths.
    ASSERT_EQ(along.first().startPoint.z(), along.first().stopPoint.z());
    dims.beamCount = 3;
    dims.beamAnglesRad = {float(M_PI / 2), float(M_PI / 3), float(M_PI / 6)};
    dims.beamAnglesDeg = {90.0f, 60.0f, 30.0f};
    dims.pathStart = 10.0f;
    dims.pathEnd = 60.0f;
    state.lastBeam = 2;
    std::string text;
    {
        // The log lives in a block of its own, so that it has ended before the second one is made
        // further down.
        ErrorLog log;
        LayOutSLScan(dims, state, along);
        text = log.take();
    }
    EXPECT_EQ(state.verticalResolution, 1.0);
    EXPECT_NE(text.find("Start Path == StopPath???  CalculateRatioSLScan cannot calculate vertical resolution"),
              std::string::npos)
        << text;
    // The rest of the layout is made: every beam is scaled.
    EXPECT_EQ(int(scale.scaledExits.size()), 3);
    EXPECT_GT(state.horizontalResolution, 0.0);

    // A beam 0 that goes down computes its resolution and says nothing.
    const QVector<Exit> down{beam(60.0, 0.0), beam(45.0, 1.0), beam(30.0, 2.0)};
    // The angle lists are replaced along with the exit points, as beam and angle are matched by
    // index.
    dims.beamAnglesRad = {float(M_PI / 3), float(M_PI / 4), float(M_PI / 6)};
    dims.beamAnglesDeg = {60.0f, 45.0f, 30.0f};
    ErrorLog log;
    LayOutSLScan(dims, state, down);
    // Resolution is units per pixel and pathEndPx / pathEnd is pixels per unit, so their product
    // is 1 when both describe the same scale.
    EXPECT_NEAR(state.verticalResolution * scale.pathEndPx / dims.pathEnd, 1.0, 1e-6);
    text = log.take();
    EXPECT_EQ(text.find("Start Path == StopPath"), std::string::npos) << text;
}
