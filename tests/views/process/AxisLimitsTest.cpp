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
#include <utility>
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
    // The scan axis of the encoded views, from `start` to `stop` by `step`.
    void setScanAxis(double start, double stop, double step)
    {
        dims.scanStart = start;
        dims.scanEnd = stop;
        dims.scanStep = step;
        dims.encoderAxes[0].start = start;
        dims.encoderAxes[0].stop = stop;
        dims.encoderAxes[0].resolution = step;
        dims.positionCount[0] = int(std::lround((stop - start) / step)) + 1;
        dims.frameQty = dims.positionCount[0];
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

TEST_F(AxisLimitsTest, aViewWithoutItsMasterCursorYetKeepsItsLimitsAndLogsNoError)
{
    // No model of that name, then a model whose master cursor is not set yet: nothing to read, nothing wrong.
    addView(QStringLiteral("bareView"), zor::enums::View2dType::A_SCAN);
    for (const QString& name : {QStringLiteral("noSuchView"), QStringLiteral("bareView")}) {
        SCOPED_TRACE(name.toStdString());
        dims.viewName = name;
        ErrorLog log;
        FindVLimitsForTopView(dims, state, lo, hi);
        FindVLimitsForEndView(dims, state, lo, hi);
        EXPECT_EQ(log.take().find("ERROR"), std::string::npos);
        EXPECT_EQ(lo, -7.0f);
        EXPECT_EQ(hi, -7.0f);
    }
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
    // 100 positions over 0..99 by 1 on 200 pixels of 4-pixel slots: a window of 50, standing until position 37.
    setScanAxis(0.0, 99.0, 1.0);
    state.imageWidth = 200;
    ext.stripeWidth = 4.0f;
    ext.visiblePositions = 50;
    const struct
    {
        double position;
        float lo;
        int firstColumn;
    } cases[] = {{35.0, -0.5f, 0},  {37.0, -0.5f, 0},  {37.5, 0.5f, 1},  {40.0, 2.5f, 3},
                 {87.0, 49.5f, 50}, {90.0, 49.5f, 50}, {99.0, 49.5f, 50}};
    for (const auto& c : cases) {
        dims.encoderAxes[0].position = c.position;
        FindHLimitsForEncodedWindow(dims, state, lo, hi);
        EXPECT_FLOAT_EQ(lo, c.lo) << c.position;
        EXPECT_FLOAT_EQ(hi, c.lo + 50.0f) << c.position;
        EXPECT_EQ(ext.firstColumn, c.firstColumn) << c.position;
    }
}

// At any width the ruler spans the painter's slots: the window starts on the position the painter puts in its
// first slot, a slot of t pixels a position, the pixels beyond the last whole slot read as the position after it.
TEST_F(AxisLimitsTest, theEncodedWindowReadsThePaintersSlotsAtWidthsTheSlotsDoNotDivide)
{
    // 301 positions 0..300 mm by 1, 3 pixels a position (a window of width / 3 slots), the probe on 200 mm and at
    // the axis's end: the first slot's position as the painter puts it there.
    setScanAxis(0.0, 300.0, 1.0);
    ext.stripeWidth = 3.0f;
    const struct
    {
        int width;
        int firstAt200;
        int firstAtEnd;
    } cases[] = {{599, 51, 102}, {600, 50, 101}, {601, 50, 101}, {602, 50, 101},
                 {603, 50, 100}, {604, 50, 100}, {605, 50, 100}};
    for (const auto& c : cases) {
        state.imageWidth = c.width;
        ext.visiblePositions = c.width / 3;
        for (const auto& [at, first] : {std::pair{200, c.firstAt200}, std::pair{300, c.firstAtEnd}}) {
            dims.encoderAxes[0].position = at;
            FindHLimitsForEncodedWindow(dims, state, lo, hi);
            EXPECT_EQ(ext.firstColumn, first) << c.width << " px, at " << at;
            EXPECT_FLOAT_EQ(lo, float(first - 0.5)) << c.width << " px, at " << at;
            // A millimetre every three pixels, across the whole picture.
            EXPECT_FLOAT_EQ(hi - lo, float(c.width / 3.0)) << c.width << " px, at " << at;
        }
    }
}

TEST_F(AxisLimitsTest, theEncodedWindowAtTheEndStartsWithinAnAxisThatDoesNotStartAtZero)
{
    // -50..49 by 1, a window of 50: at the end it holds the last 50 positions, from 0, and never starts before
    // the axis.
    setScanAxis(-50.0, 49.0, 1.0);
    state.imageWidth = 200;
    ext.stripeWidth = 4.0f;
    ext.visiblePositions = 50;
    dims.encoderAxes[0].position = 45.0;
    FindHLimitsForEncodedWindow(dims, state, lo, hi);
    EXPECT_FLOAT_EQ(lo, -0.5f);
    EXPECT_FLOAT_EQ(hi, 49.5f);
    EXPECT_EQ(ext.firstColumn, 50);
    // A window wider than the axis: it shows the axis from its start.
    ext.stripeWidth = 1.0f;
    ext.visiblePositions = 200;
    setScanAxis(100.0, 199.0, 1.0);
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
