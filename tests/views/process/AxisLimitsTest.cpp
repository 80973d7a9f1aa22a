#include "views/process/AxisLimits.h"

#include "config/prefs/Prefs.h"
#include "param/model/Prefs.h"
#include "session/Box.h"
#include "session/view/ViewModelFixture.h"
#include "views/ViewsTestKit.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using zor::param::Transaction;
using zor::views::test::ErrorLog;

namespace {

// A file with a sectorial scan, a view model of it and its master cursor, a box of four points.
class AxisLimitsTest : public zor::session::test::ViewModelFixture
{
protected:
    AxisLimitsTest()
    {
        model = addView(QStringLiteral("limitsView"), zor::enums::View2dType::A_SCAN);
        {
            Transaction guard;
            master =
                new zor::session::Box(&session.cursors, QStringLiteral("limitsBox"), -1, zor::enums::CursorType::BOX,
                                      zor::cursor::MoveProperties(), QStringLiteral("limitsView"));
            guard.validateAndCommitOrCancel();
        }
        select(model->masterCursor, QStringLiteral("limitsBox"));
        dims.fileKey = QStringLiteral("viewModelFile");
        Transaction guard;
        dims.scanId = scan->objectName();
        dims.viewName = QStringLiteral("limitsView");
        state.extendedProperties = &ext;
    }
    void placePoint(unsigned i, double x, double z)
    {
        Transaction guard;
        master->point[i]->setScanCoordinate(0, x);
        master->point[i]->setScanCoordinate(2, z);
    }
    int exitPointCount()
    {
        Transaction guard;
        return scan->interExitPointList.get().size();
    }

    zor::session::View2dData* model = nullptr;
    zor::session::Cursor* master = nullptr;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    float lo = -7.0f;
    float hi = -7.0f;
};

// A sectorial scan's beams leave from about one exit: the axis runs across its focal laws, half a law beyond both
// ends, whatever beams are shown.
TEST_F(AxisLimitsTest, theCScanBeamAxisOfASectorialScanRunsAcrossAllItsFocalLaws)
{
    const int n = exitPointCount();
    ASSERT_GT(n, 1);
    dims.beamCount = n;
    dims.pathStart = 10.0f;
    dims.beamAnglesRad = {float(-0.5), float(0.25)};
    state.firstBeam = -3;
    state.lastBeam = n + 5;
    FindVLimitsForCScan(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, -0.5f);
    EXPECT_FLOAT_EQ(hi, float(n) - 0.5f);
    EXPECT_EQ(state.firstBeam, 0);
    EXPECT_EQ(state.lastBeam, n - 1);
}

TEST_F(AxisLimitsTest, aCScanWhoseExitPointsDisagreeWithItsBeamsKeepsItsLimitsAndSaysSoEveryTime)
{
    dims.beamCount = exitPointCount() + 1;
    for (int i = 0; i < 2; ++i) {
        ErrorLog log;
        FindVLimitsForCScan(dims, state, lo, hi);
        EXPECT_NE(log.take().find("No exit point found in FindVLimitsForCScan()"), std::string::npos) << i;
    }
    EXPECT_EQ(lo, -7.0f);
    EXPECT_EQ(hi, -7.0f);
    dims.scanId = QStringLiteral("noSuchScan");
    ErrorLog log;
    FindVLimitsForCScan(dims, state, lo, hi);
    EXPECT_NE(log.take().find("Error accessing exit points in FindVLimitsForCScan()"), std::string::npos);
    EXPECT_EQ(lo, -7.0f);
}

TEST_F(AxisLimitsTest, theTopAndEndViewsSpanTheMasterCursorsPoints)
{
    placePoint(0, 1.5, 2.5);
    placePoint(1, 3.0, 9.0);
    placePoint(2, 4.5, 6.0);
    FindVLimitsForTopView(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 1.5f);
    EXPECT_FLOAT_EQ(hi, 4.5f);
    FindVLimitsForEndView(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 2.5f);
    EXPECT_FLOAT_EQ(hi, 9.0f);
}

TEST_F(AxisLimitsTest, aMissingMasterCursorLeavesTheLimitsTheTopViewSilentlyTheEndViewWithALine)
{
    dims.viewName = QStringLiteral("noSuchView");
    {
        ErrorLog log;
        FindVLimitsForTopView(dims, state, lo, hi);
        EXPECT_EQ(log.take().find("Error"), std::string::npos);
    }
    ErrorLog log;
    FindVLimitsForEndView(dims, state, lo, hi);
    EXPECT_NE(log.take().find("Error accessing masterCursor.item in FindVLimitsForEndView()"), std::string::npos);
    EXPECT_EQ(lo, -7.0f);
    EXPECT_EQ(hi, -7.0f);
}

TEST_F(AxisLimitsTest, theScanAxisGivesEachFrameHalfAStepOnEitherSide)
{
    dims.scanStart = 5.0;
    dims.scanEnd = 5.0;
    dims.scanStep = 2.0;
    FindHLimitsForScanAxis(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 4.0f);
    EXPECT_FLOAT_EQ(hi, 6.0f);
}

TEST_F(AxisLimitsTest, theEncodedWindowFollowsTheCurrentPositionPastThreeQuarters)
{
    // 100 frames over 0..99 by 1 on 200 pixels of 4-pixel columns: a window of 50.
    dims.scanStart = 0.0;
    dims.scanEnd = 99.0;
    dims.scanStep = 1.0;
    dims.frameQty = 100;
    state.imageWidth = 200;
    ext.stripeWidth = 4.0f;
    const struct
    {
        double position;
        float lo;
        int firstColumn;
    } cases[] = {{35.0, -0.5f, 0}, {37.5, -0.5f, 0}, {40.0, 2.0f, 2}, {87.0, 49.0f, 49}, {90.0, 49.5f, 50}};
    for (const auto& c : cases) {
        dims.encoderAxes[0].position = c.position;
        FindHLimitsForEncodedWindow(dims, state, lo, hi);
        EXPECT_FLOAT_EQ(lo, c.lo) << c.position;
        EXPECT_FLOAT_EQ(hi, c.lo + 50.0f) << c.position;
        EXPECT_EQ(ext.firstColumn, c.firstColumn) << c.position;
    }
}

TEST_F(AxisLimitsTest, theEncodedWindowAtTheEndStartsWithinAnAxisThatDoesNotStartAtZero)
{
    // -50..49 by 1, a window of 50: at the end it holds the last 50 positions, from 0, and never starts before
    // the axis.
    dims.scanStart = -50.0;
    dims.scanEnd = 49.0;
    dims.scanStep = 1.0;
    dims.frameQty = 100;
    state.imageWidth = 200;
    ext.stripeWidth = 4.0f;
    dims.encoderAxes[0].position = 45.0;
    FindHLimitsForEncodedWindow(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, -0.5f);
    EXPECT_FLOAT_EQ(hi, 49.5f);
    EXPECT_EQ(ext.firstColumn, 50);
    // A window wider than the axis: it shows the axis from its start.
    ext.stripeWidth = 1.0f;
    dims.scanStart = 100.0;
    dims.scanEnd = 199.0;
    dims.encoderAxes[0].position = 199.0;
    FindHLimitsForEncodedWindow(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 99.5f);
    EXPECT_EQ(ext.firstColumn, 0);
}

TEST_F(AxisLimitsTest, theAmplitudeLimitsCountTheTopLevel)
{
    dims.valueLevels = 16377;
    state.amplitudeMin = 0;
    state.amplitudeMax = 16376;
    FindVLimitsForCurveView(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(hi, 100.0f);
    state.amplitudeMin = -16376;
    FindVLimitsForAScan(dims, state, lo, hi);
    double percent = 100.0;
    {
        Transaction guard;
        percent =
            dynamic_cast<const zor::config::Prefs*>(zor::param::Prefs::instance())->aScanDisplayRange.maxAmplitude();
    }
    EXPECT_FLOAT_EQ(hi, float(percent));
    EXPECT_FLOAT_EQ(lo, float(-16376.0 / 16377 * percent));
}

TEST_F(AxisLimitsTest, theIndexAxisMembersGivePositionsOverHalfTheVelocity)
{
    dims.velocity = 4.0;
    dims.indexStart = 2.0;
    dims.indexStep = 0.5;
    state.firstBeam = 2;
    state.lastBeam = 6;
    ext.firstColumn = 4;
    ext.stripeCount = 8;
    FindHLimitsForIndexBeams(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 1.5f);
    EXPECT_FLOAT_EQ(hi, 2.5f);
    float lineLo = 0.0f;
    float lineHi = 0.0f;
    FindHLimitsForIndexLine(dims, state, lineLo, lineHi);
    EXPECT_EQ(lineLo, lo);
    EXPECT_EQ(lineHi, hi);
    FindHLimitsForIndexColumns(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 2.0f);
    EXPECT_FLOAT_EQ(hi, 4.0f);
}

TEST_F(AxisLimitsTest, theSampleAndPixelMembersReadTheWindowAndTheImage)
{
    dims.pathStart = 10.0f;
    dims.pathEnd = 30.0f;
    dims.samplesPerBeam = 100;
    state.firstSample = 20;
    state.lastSample = 70;
    ext.firstRow = 10;
    FindVLimitsForSamples(dims, state, lo, hi);
    EXPECT_EQ(lo, 10.0f);
    EXPECT_EQ(hi, 30.0f);
    FindVLimitsForZoomedSamples(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 12.0f);
    EXPECT_FLOAT_EQ(hi, 22.0f);
    ext.sampleMargin = 5;
    ext.syncShift = 5;
    ConvertPixelToAxisValues(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, 12.0f);
    ConvertPixelToAxisValues(dims, state, lo, hi, true);
    EXPECT_FLOAT_EQ(lo, 13.0f);
    state.imageWidth = 30;
    state.imageHeight = 40;
    state.orientation = 3;
    FindHLimitsForPixels(dims, state, lo, hi);
    EXPECT_EQ(hi, 40.0f);
}

TEST_F(AxisLimitsTest, theBeamLimitsCountBeamsOrReadTheSectorsAngles)
{
    dims.scanType = 1;
    dims.beamCount = 16;
    FindBeamLimits(dims, state, lo, hi);
    EXPECT_EQ(lo, 1.0f);
    EXPECT_EQ(hi, 16.0f);
    dims.scanType = 0;
    dims.beamAnglesDeg = {-30.0f, 0.0f, 45.0f};
    FindBeamLimits(dims, state, lo, hi);
    EXPECT_EQ(lo, -30.0f);
    EXPECT_EQ(hi, 45.0f);
}

} // namespace
