/*
 * Pins down the pixel a cursor point gets in sample-axis, A-scan and position-axis views. The
 * fixture builds a session with one view, a master cursor and a free point; a test moves the point
 * or the master in a transaction, fills in dims, state and ext by hand, and calls a placement
 * function that writes x and y by reference. Both start at -99, so a -99 that survives the call
 * means the coordinate was left alone. The state points at the fixture's own ext, so a changed
 * scale or shift reaches the next call directly.
 */
#include "views/process/CursorPosProcess.h"

#include "config/EncodersTestKit.h"
#include "session/Box.h"
#include "session/Gate.h"
#include "session/view/ViewModelFixture.h"
#include "views/process/AxisLimits.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using zor::param::Transaction;
using zor::session::CursorPos;

namespace {

// A sectorial scan with a view model whose master cursor is a box of four points, and one more box whose first
// point the tests place.
class CursorPosProcessTest : public zor::session::test::ViewModelFixture
{
protected:
    // The boxes are committed in an inner scope, so the master exists before select() names it.
    // The view name in dims must match the one given to addView, because the top and end views
    // find their master cursor through it.
    CursorPosProcessTest()
    {
        model = addView(QStringLiteral("cursorView"), zor::enums::View2dType::A_SCAN);
        {
            Transaction guard;
            master = makeBox(QStringLiteral("cursorMaster"));
            point = makeBox(QStringLiteral("cursorPoint"))->point[0u];
            guard.validateAndCommitOrCancel();
        }
        select(model->masterCursor, QStringLiteral("cursorMaster"));
        dims.fileKey = QStringLiteral("viewModelFile");
        Transaction guard;
        dims.scanId = scan->objectName();
        dims.viewName = QStringLiteral("cursorView");
        state.extendedProperties = &ext;
        state.imageWidth = 64;
        state.imageHeight = 64;
    }
    zor::session::Cursor* makeBox(const QString& name)
    {
        return new zor::session::Box(&session.cursors, name, -1, zor::enums::CursorType::BOX,
                                     zor::cursor::MoveProperties(), QStringLiteral("cursorView"));
    }
    void setPoint(int focalLaw, int sample)
    {
        Transaction guard;
        point->setFocalLaw(focalLaw);
        point->setSample(sample);
    }
    void setMaster(unsigned i, double x, double z)
    {
        Transaction guard;
        master->point[i]->setScanCoordinate(0, x);
        master->point[i]->setScanCoordinate(2, z);
    }
    void setXz(double x, double z)
    {
        Transaction guard;
        point->setScanCoordinate(0, x);
        point->setScanCoordinate(2, z);
    }
    // Makes a pixel equal to a row or column index. A stripe one pixel wide still adds half a
    // pixel to a column: index 4 becomes 4.5 and is drawn at 5.
    void unitScale()
    {
        ext.firstColumn = 0;
        ext.firstRow = 0;
        ext.rowsPerPixel = 1.0f;
        ext.columnsPerPixel = 1.0f;
        ext.stripeWidth = 1.0f;
    }

    zor::session::View2dData* model = nullptr;
    zor::session::Cursor* master = nullptr;
    CursorPos* point = nullptr;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    int x = -99;
    int y = -99;
};

// ---------------------------------------------------------------------------------------------------------------
// Sample-axis views

TEST_F(CursorPosProcessTest, theSectorialViewPutsSamplesAlongAndBeamsInTheMiddleOfTheirRows)
{
    // Focal law 4 gets the half row, 4.5 rounded to 5, while sample 10 has no half added.
    // Orientation 2 swaps the axes without mirroring.
    unitScale();
    setPoint(4, 10);
    FindCursorXYForNCSScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    state.orientation = 2;
    FindCursorXYForNCSScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 10);
    // Orientation 4 is not a handled one, so neither coordinate is written and the -1 values
    // remain.
    state.orientation = 4;
    x = y = -1;
    FindCursorXYForNCSScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

// The point's sample is 10, yet x is 0: only the sample coordinate drops to zero outside the scan
// area, and the beam row stays at 5.
TEST_F(CursorPosProcessTest, aPointOutsideTheEncodedAreaIsDrawnOnTheRowOfSampleZero)
{
    unitScale();
    setPoint(4, 10);
    Transaction guard;
    zor::config::test::setSetup(config.encoders(), zor::enums::Encoder::Setup::SCAN_AXIS_ONLY);
    zor::config::test::setGrid(config.encoders().scanAxis, 0, 1, 100, zor::enums::Encoder::Coverage::SPAN);
    point->setEncoderPosition(0, 250);
    ASSERT_FALSE(point->isInScanArea.get().value());
    FindCursorXYForNCSScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 5);
}

// Focal law 1 picks the 30 degree entry of the angle list, so the column is the beam's exit and
// not the point's own X. Orientations 0 and 1 keep the column on x, 2 and 3 move it to y;
// mirroring subtracts from the 64 pixel extent, so orientation 1 gives 53 and 57.
TEST_F(CursorPosProcessTest, theBScanPlacesItsPointByOrientationSoThatTheMirroringPutsItBack)
{
    unitScale();
    dims.scanType = 0;
    dims.beamCount = 2;
    dims.beamAnglesRad = {0.0f, float(M_PI / 6)};
    dims.encodingMode = 1;
    dims.useScanAxis = 0;
    dims.scanStart = 0.0;
    dims.scanStep = 1.0;
    setPoint(1, 7);
    {
        Transaction guard;
        point->setMetalPath(4.0);
    }
    setXz(12.3, 0.0);
    // exit X = 12.3 - sin(30) 4 = 10.3: column 10 and its half, row 7.
    const int k = 11;
    const int r = 7;
    const struct
    {
        int orientation;
        int x;
        int y;
    } cases[] = {{0, k, r}, {1, 64 - k, 64 - r}, {2, 64 - r, k}, {3, r, 64 - k}};
    for (const auto& c : cases) {
        state.orientation = c.orientation;
        FindCursorXYForBScan(point, &dims, &state, x, y);
        EXPECT_EQ(x, c.x) << c.orientation;
        EXPECT_EQ(y, c.y) << c.orientation;
    }
    // A linear scan takes the first beam's angle for every focal law: no shift along the surface.
    dims.scanType = 1;
    state.orientation = 0;
    FindCursorXYForBScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 13);
}

TEST_F(CursorPosProcessTest, aBScanExitBeforeTheAxisStartTruncatesTowardZero)
{
    unitScale();
    dims.beamAnglesRad = {0.0f};
    dims.encodingMode = 1;
    dims.useScanAxis = 0;
    dims.scanStart = 0.0;
    dims.scanStep = 1.0;
    // The column adds its half: index 0 gives x 1, index -1 gives x 0.
    setXz(-0.9, 0.0);
    FindCursorXYForBScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 1);
    setXz(-1.5, 0.0);
    FindCursorXYForBScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 0);
}

// The beam count covers law 3 but the angle list stops at index 1, so the lookup has to be bounded
// by the list. With no angle there is no exit point, and both coordinates keep their incoming 42.
TEST_F(CursorPosProcessTest, aBScanWithoutTheBeamsAngleLeavesThePixel)
{
    unitScale();
    dims.scanType = 0;
    dims.beamCount = 4;
    dims.beamAnglesRad = {0.0f, 0.1f};
    setPoint(3, 7);
    x = y = 42;
    FindCursorXYForBScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 42);
}

// With the thickness gate set, y scales the point's depth over the scan's range path and is not
// clamped: a depth equal to the range gives 64, one past the last row. Without the gate, y is the
// point's sample, 3.
TEST_F(CursorPosProcessTest, aThicknessDScanPutsAPointAtTheRangeDepthOnTheLastPixelBoundary)
{
    unitScale();
    dims.thicknessGateSet = true;
    double range = 0.0;
    {
        Transaction guard;
        range = scan->rangePath.get().value();
    }
    ASSERT_GT(range, 0.0);
    setPoint(0, 3);
    setXz(0.0, range);
    FindCursorXYForDScan(point, &dims, &state, x, y);
    EXPECT_EQ(y, 64);
    EXPECT_EQ(x, 1);
    dims.thicknessGateSet = false;
    FindCursorXYForDScan(point, &dims, &state, x, y);
    EXPECT_EQ(y, 3);
}

// Depth is mapped from the path window 10 to 30 onto 40 samples, so 20 gives (20 - 10) / 20 * 40 =
// 20. The beam angle is 0, which makes depth and path length equal.
TEST_F(CursorPosProcessTest, theEncodedScrollingDScanRecomputesTheSampleFromTheDepth)
{
    unitScale();
    dims.beamAnglesRad = {0.0f};
    dims.pathStart = 10.0f;
    dims.pathEnd = 30.0f;
    dims.samplesPerBeam = 40;
    setXz(0.0, 30.0);
    FindCursorXYForDScanEncScrolling(point, &dims, &state, x, y);
    EXPECT_EQ(y, 40);
    setXz(0.0, 20.0);
    FindCursorXYForDScanEncScrolling(point, &dims, &state, x, y);
    EXPECT_EQ(y, 20);
}

// Frame 1234 lies far beyond the 64 pixel image and is still returned as it is. Orientation 9
// takes the turned branch, which moves the frame to y.
TEST_F(CursorPosProcessTest, scrollingViewsGiveTheFrameNumberWhateverTheImage)
{
    unitScale();
    {
        Transaction guard;
        point->setScanFrame(1234);
    }
    FindCursorXYForScrollingBScan(point, &dims, &state, x, y);
    EXPECT_EQ(x, 1234);
    state.orientation = 9;
    FindCursorXYForScrollingBScan(point, &dims, &state, x, y);
    EXPECT_EQ(y, 1234);
}

// ---------------------------------------------------------------------------------------------------------------
// A-scan

class AScanCursorTest : public CursorPosProcessTest
{
protected:
    // Supplies the two tables the A-scan placement reads: pixels by 16 bit amplitude pattern, and
    // pixels for three samples. The amplitude entries stop at 59, so clamping to the 64 pixel
    // image cannot change a looked-up value.
    AScanCursorTest()
    {
        state.pixelMap.resize(65536);
        for (int i = 0; i < 65536; ++i)
            state.pixelMap[i] = i % 60;
        state.indexMap = {5, 6, 7};
    }
    void setAmplitude(double percent)
    {
        Transaction guard;
        point->amplitudeLeaf().setValue(zor::datatype::Amplitude(percent));
    }
};

// An amplitude of 100 percent is raw 16376, and 16376 % 60 is 56. Minus 10 percent is -1638 after
// rounding, whose unsigned pattern is 65536 - 1638 = 63898, giving 58. Sample 1 reads 6 from the
// time map, and the vertical layout puts it on y.
TEST_F(AScanCursorTest, theAmplitudeIsLookedUpByItsSixteenBitPattern)
{
    setAmplitude(100.0);
    setPoint(0, 1);
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 16376 % 60);
    setAmplitude(-10.0);
    FindCursorXYForAScanVertical(point, &dims, &state, x, y, false);
    EXPECT_EQ(x, 63898 % 60);
    EXPECT_EQ(y, 6);
}

// The map holds samples 0 to 2, so sample 5 is past its end and goes to pixel 63. A shift of -10
// makes it -5, which goes to pixel 0.
TEST_F(AScanCursorTest, aSampleBeyondTheMapLandsOnTheLastPixelAndOneBeforeItOnTheFirst)
{
    setPoint(0, 5);
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(x, 63);
    FindCursorXYForAScanVertical(point, &dims, &state, x, y, false);
    EXPECT_EQ(y, 63);
    ext.syncShift = -10;
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(x, 0);
    // The interface-following gate skips the shift.
    ext.syncShift = -4;
    // With the flag set the sample stays 5, past the map; without it, 5 - 4 = 1 reads the value 6.
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, true);
    EXPECT_EQ(x, 63);
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(x, 6);
}

// Raw 16376 has no entry in a table of 100, so nothing is looked up. The incoming y is then an
// input as well: 500 is cut to 63 and -5 is raised to 0.
TEST_F(AScanCursorTest, anAmplitudePastTheTableKeepsTheIncomingCoordinateClampedToTheImage)
{
    state.pixelMap.resize(100);
    setAmplitude(100.0);
    y = 500;
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(y, 63);
    y = -5;
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(y, 0);
}

TEST_F(AScanCursorTest, anotherDataResolutionChangesNothing)
{
    dims.dataResolution = 2;
    FindCursorXYForAScanHorizontal(point, &dims, &state, x, y, false);
    EXPECT_EQ(x, -99);
    EXPECT_EQ(y, -99);
}

// ---------------------------------------------------------------------------------------------------------------
// Position-axis views

TEST_F(CursorPosProcessTest, theCScanSitsTheFirstAndLastFramesInTheMiddleOfTheirColumns)
{
    // Ten positions over 100 pixels are ten pixels wide, and a point sits at (index + 0.5) * 10: 5
    // for the first, 95 for the last.
    state.imageWidth = 100;
    dims.scanStart = 0.0;
    dims.scanEnd = 9.0;
    dims.scanStep = 1.0;
    for (const auto& c : {std::pair<double, int>{0.0, 5}, {9.0, 95}}) {
        {
            Transaction guard;
            point->setScanEncoder(c.first);
        }
        FindCursorXYForCScan(point, &dims, &state, x, y);
        EXPECT_EQ(x, c.second) << c.first;
    }
}

TEST_F(CursorPosProcessTest, theCScanRoundsHalvesUpwardsAndTheOthersTruncate)
{
    // 64 pixels over 0..64 on both axes: E q is the coordinate itself.
    dims.scanStart = 0.5;
    dims.scanEnd = 63.5;
    dims.scanStep = 1.0;
    setMaster(0, 0.0, 0.0);
    setMaster(3, 64.0, 64.0);
    state.orientation = 2;
    // Rounding is floor(v + 0.5): 0.5 goes to 1, and -2.5 goes to -2, where rounding away from
    // zero would give -3.
    for (const auto& c : {std::pair<double, int>{0.5, 1}, {-2.5, -2}}) {
        {
            Transaction guard;
            point->setScanEncoder(c.first);
        }
        FindCursorXYForCScan(point, &dims, &state, x, y);
        EXPECT_EQ(y, c.second) << c.first;
    }
    for (const auto& c : {std::pair<double, int>{0.5, 0}, {-2.5, -2}}) {
        setXz(c.first, 0.0);
        FindCursorXYForTopView(point, &dims, &state, x, y);
        EXPECT_EQ(x, c.second) << c.first;
    }
}

// A beam count of 9999 leaves the beam axis without limits. The axes are handled separately: y
// keeps its 17 while x is still placed along the scan axis.
TEST_F(CursorPosProcessTest, aCScanWithoutLimitsKeepsItsBeamAxisCoordinate)
{
    dims.beamCount = 9999;
    dims.scanStart = 0.0;
    dims.scanEnd = 63.0;
    dims.scanStep = 1.0;
    y = 17;
    FindCursorXYForCScan(point, &dims, &state, x, y);
    EXPECT_EQ(y, 17);
    EXPECT_NE(x, -99);
}

// Across a sectorial scan's C-scan a point stands at its focal law, one row of beams each, not at its X.
TEST_F(CursorPosProcessTest, theSectorialCScanBeamAxisPlacesAPointAtItsFocalLaw)
{
    int beams = 0;
    {
        Transaction guard;
        beams = scan->interExitPointList.get().size();
    }
    // More than four beams keep beams / 4 at 1 or higher, so the expected row is not that of law
    // 0.
    ASSERT_GT(beams, 4);
    dims.beamCount = beams;
    dims.pathStart = 10.0f;
    dims.beamAnglesRad = {-0.5f, 0.5f};
    float lo = 0.0f;
    float hi = 0.0f;
    FindVLimitsForCScan(dims, state, lo, hi);
    ASSERT_LT(lo, hi);
    const int law = beams / 4;
    // Any X: the row is the law's.
    setXz(1000.0, 0.0);
    {
        Transaction guard;
        point->setFocalLaw(law);
    }
    FindCursorXYForScrollingCScan(point, &dims, &state, x, y);
    // The point sits in the middle of its law's share of the height. With 32 beams, for example,
    // law 8 gives 64 * 8.5 / 32 = 17.
    EXPECT_EQ(y, int(std::floor(state.imageHeight * (law + 0.5) / beams + 0.5)));
}

// The span 10 to 26 is 16 units over 64 pixels, so X 14 lands at (14 - 10) * 4 = 16. Frame 12 is
// two after the first, giving 2 * 4 plus half a stripe, 10. The scrolling variants return the
// frame number itself.
TEST_F(CursorPosProcessTest, aTopViewSpansTheMasterCursorsFirstAndLastPoints)
{
    ext.stripeWidth = 4.0f;
    dims.firstFrame = 10;
    setMaster(0, 10.0, 0.0);
    setMaster(3, 26.0, 0.0);
    setXz(14.0, 0.0);
    {
        Transaction guard;
        point->setScanFrame(12);
    }
    FindCursorXYForTopView(point, &dims, &state, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 16);
    FindCursorXYForScrollingTop(point, &dims, &state, x, y);
    EXPECT_EQ(x, 12);
    // Both corners get X 0, so only Z can give the end view a span: 1 to 5 is 4 units of 16
    // pixels, and Z 2 lands at 16.
    setMaster(0, 0.0, 1.0);
    setMaster(3, 0.0, 5.0);
    setXz(0.0, 2.0);
    state.orientation = 3;
    FindCursorXYForEndView(point, &dims, &state, x, y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 10);
    FindCursorXYForScrollingEnd(point, &dims, &state, x, y);
    EXPECT_EQ(y, 12);
}

// Covers two ways of having no span: the selected master is a gate, and the view name matches no
// view. In both, the function has to give up before it writes a coordinate or reads a missing
// corner.
TEST_F(CursorPosProcessTest, aTopViewWhoseMasterCursorLacksItsFourthPointOrWhoseViewIsGoneLeavesThePixel)
{
    {
        Transaction guard;
        new zor::session::Gate(&session.cursors, QStringLiteral("cursorGate"), -1, zor::enums::CursorType::GATE,
                               zor::cursor::MoveProperties(), QStringLiteral("cursorView"));
        guard.validateAndCommitOrCancel();
    }
    select(model->masterCursor, QStringLiteral("cursorGate"));
    FindCursorXYForTopView(point, &dims, &state, x, y);
    EXPECT_EQ(x, -99);
    EXPECT_EQ(y, -99);
    dims.viewName = QStringLiteral("noSuchView");
    FindCursorXYForEndView(point, &dims, &state, x, y);
    EXPECT_EQ(x, -99);
}

// Every merged view spans the index as its ruler does: the merged C-scans from the beams' outermost exits at the index
// start to them at the index stop, the merged top view (whose stripes hold the samples by their X) from the first and
// last beams' nearest near or far point to their farthest.
TEST_F(CursorPosProcessTest, aMergedViewPutsTheEndsOfItsRangeOnRowZeroAndOnePastTheLastRow)
{
    QVector<zor::config::Scan::InterExitPoint> points;
    {
        Transaction guard;
        points = scan->interExitPointList.get();
    }
    ASSERT_FALSE(points.isEmpty());
    const double exitMin = zor::config::Scan::InterExitPointList::minExitX(points);
    const double exitMax = zor::config::Scan::InterExitPointList::maxExitX(points);
    const double ends[] = {points.first().startPoint.x(), points.first().stopPoint.x(), points.last().startPoint.x(),
                           points.last().stopPoint.x()};
    const double pathMin = *std::min_element(std::begin(ends), std::end(ends));
    const double pathMax = *std::max_element(std::begin(ends), std::end(ends));
    // If both spans were equal, a view using the wrong one of the two would still pass.
    ASSERT_GT(pathMax - pathMin, exitMax - exitMin) << "beams whose paths reach past their exits";
    // The index encoder's range widens the beams' span by its length.
    Transaction guard;
    zor::config::test::setGrid(config.encoders().indexAxis, 0, 1, 10, zor::enums::Encoder::Coverage::SPAN);
    const double indexStop = config.encoders().indexAxis.stop.get().value();
    ASSERT_GT(indexStop, 0.0);
    const struct
    {
        const char* name;
        void (*place)(const zor::session::CursorPos*, ViewDataDims*, ViewState*, int&, int&);
        bool paths;
    } views[] = {{"merged top view", &FindCursorXYForMergedTopView, true},
                 {"merged C-scan", &FindCursorXYForMergedCScan, false},
                 {"encoded merged C-scan", &FindCursorXYForMergedCScanEnc, false}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        dims.spansBeamPaths = view.paths;
        const double minX = view.paths ? pathMin : exitMin;
        const double maxX = view.paths ? pathMax : exitMax;
        setXz(minX, 0.0);
        y = -99;
        view.place(point, &dims, &state, x, y);
        EXPECT_EQ(y, 0);
        setXz(maxX + indexStop, 0.0);
        view.place(point, &dims, &state, x, y);
        EXPECT_EQ(y, 64);
        // A quarter of the way along the span has to give 64 / 4 = 16; with the two ends, this
        // also checks that the scale between them is even.
        setXz(minX + (maxX + indexStop - minX) / 4.0, 0.0);
        view.place(point, &dims, &state, x, y);
        EXPECT_EQ(y, 16);
    }
}

TEST_F(CursorPosProcessTest, thePhysicalPlaneScalesThePartCoordinatesIntoTheSectorialImage)
{
    // The coordinate is divided by the resolution first and the pixel offset subtracted after: 5.0
    // / 0.5 - 3 = 7 and 1.0 / 0.25 + 2 = 6.
    state.horizontalResolution = 0.5;
    state.verticalResolution = 0.25;
    state.xOffset = 3;
    state.yOffset = -2;
    setXz(5.0, 1.0);
    FindCursorXYForPhysicalPlane(point, &dims, &state, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 6);
}

} // namespace
