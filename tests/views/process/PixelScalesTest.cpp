/*
 * Pins the scales that fit a view's data into its image, and the functions that turn a datum's
 * indices into a pixel with them. The CalculateRatio functions read dims and state and write their
 * results to ext, which the fixture links into state; the FindXY functions then read ext and write
 * x and y by reference. Most data-to-pixel tests set the scales by hand, so they do not depend on
 * the calculations. No session is needed.
 */
#include "views/process/PixelScales.h"

#include "views/process/DataToPixel.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PixelScalesTest : public ::testing::Test
{
protected:
    PixelScalesTest() { state.extendedProperties = &ext; }

    void image(int width, int height)
    {
        state.imageWidth = width;
        state.imageHeight = height;
    }

    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
};

TEST_F(PixelScalesTest, aStripeImageFitsWideFramesWhileFewAndThreePixelColumnsOtherwise)
{
    // Column widths are whole pixels: 299 frames would get 900 / 299 = 3.01, which becomes 4, so
    // only 900 / 4 = 225 of them fit. With 400 frames the width stays at 3 and 300 are visible.
    // The scroll step is half the image width.
    const struct
    {
        int frames;
        float width;
        int visible;
    } cases[] = {{100, 9.0f, 100}, {400, 3.0f, 300}, {300, 3.0f, 300}, {299, 4.0f, 225}, {1, 900.0f, 1}};
    image(900, 200);
    for (const auto& c : cases) {
        dims.frameQty = c.frames;
        CalculateRatioStripe(dims, state);
        EXPECT_EQ(ext.stripeWidth, c.width) << c.frames;
        EXPECT_EQ(ext.visiblePositions, c.visible) << c.frames;
        EXPECT_FLOAT_EQ(ext.columnsPerPixel, 1.0f / c.width) << c.frames;
        EXPECT_EQ(ext.scrollKind, 3);
        EXPECT_EQ(ext.scrollStep, 450);
    }
}

TEST_F(PixelScalesTest, aStripeImageWithoutFramesShowsOneColumnOverTheWholeWidth)
{
    image(900, 200);
    // No frames would mean a division by zero, so the count is treated as one.
    dims.frameQty = 0;
    CalculateRatioStripe(dims, state);
    EXPECT_EQ(ext.stripeWidth, 900.0f);
    EXPECT_EQ(ext.visiblePositions, 1);
}

TEST_F(PixelScalesTest, theCScanRowsPerPixelCountsEveryLineWhileThePixelsPerRowCountTheIntervals)
{
    image(400, 100);
    // Eleven lines have ten intervals: rowsPerPixel divides 11 by the height, while pixelsPerRow
    // divides the height by 10. The two are therefore not reciprocals of one another. The stripe
    // width is 400 / 50 = 8.
    state.samplesPerLine = 11;
    dims.frameQty = 50;
    dims.scanStart = 0.0;
    dims.scanEnd = 99.9;
    dims.scanStep = 1.0;
    CalculateRatioCScan(dims, state);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 11.0f / 100.0f);
    EXPECT_FLOAT_EQ(ext.pixelsPerRow, 100.0f / 10.0f);
    EXPECT_FLOAT_EQ(ext.columnsPerPixel, 50.0f / 400.0f);
    EXPECT_FLOAT_EQ(ext.stripeWidth, 8.0f);
    EXPECT_EQ(ext.stripeLength, 11);
    EXPECT_EQ(ext.stripeCount, 50);
    // The encoder count truncates: 0 to 99.9 by 1 counts 100 positions.
    EXPECT_EQ(ext.columnQty, 100);
    EXPECT_EQ(ext.scrollStep, 200);
    // Turned, the extents swap.
    state.orientation = 2;
    CalculateRatioCScan(dims, state);
    EXPECT_FLOAT_EQ(ext.pixelsPerRow, 400.0f / 10.0f);
    EXPECT_EQ(ext.scrollStep, 50);
}

TEST_F(PixelScalesTest, aSingleStripeCoversTheWholeExtentInsteadOfDividingByZero)
{
    image(400, 100);
    // One line has zero intervals, so the divisor is raised to 1 and the row covers all 100
    // pixels. The top view's rowsPerPixel counts intervals too, hence 1 / 100 and not 0, which a
    // later division by it relies on.
    state.samplesPerLine = 1;
    dims.frameQty = 10;
    CalculateRatioCScan(dims, state);
    EXPECT_FLOAT_EQ(ext.pixelsPerRow, 100.0f);
    EXPECT_TRUE(std::isfinite(ext.rowsPerPixel));
    dims.samplesPerBeam = 1;
    CalculateRatioTopView(dims, state);
    EXPECT_FLOAT_EQ(ext.pixelsPerRow, 100.0f);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 0.01f);
    // The row of a datum then stays a finite pixel.
    int x = 7;
    int y = 7;
    FindXYForColumnsAndRows(dims, state, 0, 0, x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(PixelScalesTest, theEncoderCountFollowsTheIndexAxisWhenTheViewDoesNotFollowTheScanAxis)
{
    // The count is (end - start) / step + 1: 10 on the scan axis, and 4 / 2 + 1 = 3 on the index
    // axis. A zero step gives 1 instead of a division by zero.
    dims.scanStart = 0.0;
    dims.scanEnd = 9.0;
    dims.scanStep = 1.0;
    dims.indexStart = 0.0;
    dims.indexEnd = 4.0;
    dims.indexStep = 2.0;
    EXPECT_EQ(encoderPositionCount(dims), 10);
    dims.encodingMode = 2;
    dims.useScanAxis = 0;
    EXPECT_EQ(encoderPositionCount(dims), 3);
    dims.indexStep = 0.0;
    EXPECT_EQ(encoderPositionCount(dims), 1);
}

TEST_F(PixelScalesTest, theTopViewAndBScanLayOutTheirColumnsOverFramesOrIndexPositions)
{
    image(200, 101);
    dims.samplesPerBeam = 11;
    dims.frameQty = 20;
    // The top view divides the width by the 20 frames; the B-scan divides it by this single index
    // position, so its one stripe takes all 200 pixels.
    dims.positionCount[1] = 1;
    CalculateRatioTopView(dims, state);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 10.0f / 101.0f);
    EXPECT_FLOAT_EQ(ext.stripeWidth, 10.0f);
    EXPECT_EQ(ext.columnQty, 20);
    CalculateRatioBScan(dims, state);
    EXPECT_FLOAT_EQ(ext.stripeWidth, 200.0f);
    EXPECT_EQ(ext.stripeCount, 1);
}

TEST_F(PixelScalesTest, theSectorialScalePutsSamplesAlongTheWidthUnlessTurned)
{
    image(300, 60);
    // Samples run along the 300 pixel width, 600 / 300 = 2 per pixel, and 30 beams share the 60
    // rows. Orientation 3 swaps the extents, giving 600 / 60 = 10 and 300 / 30 = 10.
    dims.samplesPerBeam = 600;
    dims.beamCount = 30;
    CalculateRatioNCSScan(dims, state);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 2.0f);
    EXPECT_FLOAT_EQ(ext.columnsPerPixel, 0.5f);
    EXPECT_FLOAT_EQ(ext.stripeWidth, 2.0f);
    state.orientation = 3;
    CalculateRatioNCSScan(dims, state);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 10.0f);
    EXPECT_FLOAT_EQ(ext.stripeWidth, 10.0f);
}

TEST_F(PixelScalesTest, theEncodedScalesCountEncoderPositionsAndTheShownSamples)
{
    image(100, 50);
    dims.samplesPerBeam = 64;
    dims.frameQty = 10;
    dims.scanStart = 0.0;
    dims.scanEnd = 19.0;
    dims.scanStep = 1.0;
    // The row scale uses the shown window, (60 - 10) / 50 = 1, and not all 64 samples. The column
    // quantity, 20, comes from the encoder range and differs on purpose from the 10 frames.
    state.firstSample = 10;
    state.lastSample = 60;
    CalculateRatioEncodedStripe(dims, state);
    EXPECT_EQ(ext.columnQty, 20);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 1.0f);
    CalculateRatioEndViewEnc(dims, state);
    EXPECT_EQ(ext.stripeLength, 1);
    EXPECT_FLOAT_EQ(ext.rowsPerPixel, 1.0f / 50.0f);
    EXPECT_EQ(ext.columnQty, 20);
    EXPECT_EQ(ext.stripeCount, 10);
}

TEST_F(PixelScalesTest, theCurveAndAScanScalesSpreadTheirRangesOverThePixels)
{
    image(101, 51);
    state.firstBeam = 0;
    state.lastBeam = 10;
    state.amplitudeMin = 0;
    state.amplitudeMax = 100;
    // Ratios run between pixel centres, so the extents count one less: 100 / 10 = 10 across and 50
    // / 100 = 0.5 down.
    CalculateRatioCurveView(dims, state);
    EXPECT_FLOAT_EQ(ext.horizontalRatio, 10.0f);
    EXPECT_FLOAT_EQ(ext.verticalRatio, 0.5f);
    CalculateRatioWedgeDelayView(dims, state);
    EXPECT_DOUBLE_EQ(ext.beamRatio, 10.0);
    state.firstSample = 0;
    // The divisor is last - first - 1, so 0 to 11 gives ten intervals over 100 pixels.
    state.lastSample = 11;
    CalculateRatioAScan(dims, state);
    EXPECT_DOUBLE_EQ(ext.pixelsPerSample, 10.0);
    // Two shown samples would divide by zero.
    state.lastSample = 1;
    CalculateRatioAScan(dims, state);
    EXPECT_DOUBLE_EQ(ext.pixelsPerSample, 100.0);
}

// ---------------------------------------------------------------------------------------------------------------
// Data to pixel

TEST_F(PixelScalesTest, aTopOrEndColumnRunsFromTheFirstShownBeamToTheFarEdge)
{
    image(90, 40);
    state.firstBeam = 2;
    // The last beam is exclusive: beams 2 to 11 have nine intervals of 90 / 9 = 10 pixels, so beam
    // 11 reaches 90. The coordinate that a column does not determine is set to -1. Orientation 3
    // runs along the height from the far end, which puts beam 11 at 0.
    state.lastBeam = 12;
    int x = 5;
    int y = 5;
    FindXYForStripeColumn(dims, state, 2, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1);
    FindXYForStripeColumn(dims, state, 11, 0, x, y);
    EXPECT_EQ(x, 90);
    state.orientation = 1;
    FindXYForStripeColumn(dims, state, 2, 0, x, y);
    EXPECT_EQ(x, 90);
    state.orientation = 3;
    FindXYForStripeColumn(dims, state, 11, 0, x, y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, -1);
    // Two shown beams: one interval spans the image instead of a division by zero.
    state.orientation = 0;
    state.lastBeam = 3;
    FindXYForStripeColumn(dims, state, 3, 0, x, y);
    EXPECT_EQ(x, 90);
}

TEST_F(PixelScalesTest, theColumnTermIsShiftedByTheFirstFrameAfterScalingInTheCScanKinds)
{
    image(100, 100);
    ext.rowsPerPixel = 0.5f;
    ext.columnsPerPixel = 2.0f;
    ext.stripeWidth = 1.0f;
    // Column 20 scales to 20 / 2 = 10; adding the first frame and half a stripe gives 20.5, drawn
    // at 21. The encoded kind computes (20 - 10) / 2 + 0.5 = 5.5, drawn at 6. Swapping the two
    // orders would move the column whenever the first frame is not 0.
    dims.firstFrame = 10;
    int x = 0;
    int y = 0;
    FindXYForColumnsAndRows(dims, state, 20, 3, x, y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 10 + 11);
    state.orientation = 2;
    FindXYForColumnsAndRows(dims, state, 20, 3, x, y);
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, 6);
    // In the encoded stripe kinds the first frame is removed before scaling.
    state.orientation = 0;
    FindXYForEncodedStripe(dims, state, 20, 3, x, y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 6);
    state.orientation = 1;
    FindXYForEncodedStripe(dims, state, 20, 3, x, y);
    EXPECT_EQ(x, 94);
    EXPECT_EQ(y, 94);
}

TEST_F(PixelScalesTest, aScrollingBScanDatumCountsRowsFromTheFirstShownSampleWithoutTheHalfColumn)
{
    ext.rowsPerPixel = 2.0f;
    ext.columnsPerPixel = 1.0f;
    ext.stripeWidth = 4.0f;
    // Sample 20 is ten past the first shown one, and 10 / 2 = 5. The stripe is 4 wide, so an added
    // half column would show as 9 instead of 7.
    state.firstSample = 10;
    int x = 0;
    int y = 0;
    FindXYForScrollingBScan(dims, state, 7, 20, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 5);
    state.orientation = 3;
    FindXYForScrollingBScan(dims, state, 7, 20, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
}

TEST_F(PixelScalesTest, anAScanAmplitudeBeyondFullScaleMapsAsFullScale)
{
    image(50, 30);
    state.pixelMap.fill(0, 65536);
    // Only the three entries the test looks up are set apart from 0. The amplitude 40000 is
    // limited to 32752 before the lookup, because a 16 bit pattern cannot hold it as a positive
    // value.
    state.pixelMap[16376] = 3;
    state.pixelMap[32752] = 1;
    state.pixelMap[quint16(qint16(-32752))] = 29;
    state.indexMap = {0, 10, 20};
    int x = 0;
    int y = 0;
    FindXYForAScan(dims, state, 40000, 1, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 1);
    // Sample 5 is past the three-entry map and goes to the last pixel of its axis: 49 here, and 29
    // along the height in the turned layout.
    FindXYForAScan(dims, state, -40000, 5, x, y);
    EXPECT_EQ(x, 49);
    EXPECT_EQ(y, 29);
    FindXYForAScanTurned(dims, state, 16376, 2, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 20);
    FindXYForAScanTurned(dims, state, 16376, 7, x, y);
    EXPECT_EQ(y, 29);
    // The margin and the shift move the sample; a sample before the map lands on pixel 0.
    ext.sampleMargin = 1;
    ext.syncShift = -3;
    FindXYForAScan(dims, state, 0, 1, x, y);
    EXPECT_EQ(x, 0);
    FindXYForAScan(dims, state, 0, 1, x, y, true);
    EXPECT_EQ(x, 20);
}

} // namespace
