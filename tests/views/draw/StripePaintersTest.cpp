#include "views/draw/StripePainters.h"

#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/ScrollPainters.h"
#include "views/draw/StripeAccumulation.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr QRgb stripeBackground = 0xFF000000u;
constexpr QRgb stripeNodataColor = 0xFF000000u | QRgb(nodataColorIndex);

// Colour line entry j is drawn as 0x10000 + j, so a pixel tells which entry drew it.
QRgb lineColor(int j)
{
    return 0xFF000000u | QRgb(0x10000 + j);
}

class StripePaintersTest : public ::testing::Test
{
protected:
    StripePaintersTest()
    {
        state.colorTable.resize(colorTableSize);
        for (int i = 0; i < colorTableSize; ++i)
            state.colorTable[i] = 0xFF000000u | QRgb(i);
        state.extendedProperties = &ext;
        setAxis(0, 0.0, 9.0, 1.0);
        setAxis(1, 0.0, 0.0, 1.0);
        dims.positionCount[1] = 1;
        state.samplesPerLine = 4;
        dims.samplesPerBeam = 4;
        ext.currentPosition = -1;
    }

    void setAxis(int axis, double start, double stop, double resolution)
    {
        dims.encoderAxes[axis].start = start;
        dims.encoderAxes[axis].stop = stop;
        dims.encoderAxes[axis].resolution = resolution;
        if (axis == 0)
            dims.positionCount[0] = resolution > 0 ? int((stop - start) / resolution) + 1 : 1;
    }

    // The image, its maps and a colour line over every position, as the encoded views lay them out.
    void makeImage(int width, int height, bool rows = false)
    {
        drawer = std::make_unique<H2dDrawer>(&widget, width, height);
        drawer->h2dSetBackgroundColor(stripeBackground);
        drawer->h2dClearBuffer();
        state.drawer = drawer.get();
        state.imageWidth = width;
        state.imageHeight = height;
        state.orientation = rows ? 2 : 0;
        const int across = rows ? width : height;
        state.indexMap.resize(across);
        for (int r = 0; r < across; ++r)
            state.indexMap[r] = r * state.samplesPerLine / across;
        state.pixelMap.resize(dims.positionCount[0]);
        positionPixelMap(&dims, &state);
        state.positionPending.fill(1, dims.positionCount[0]);
        ext.accumulation.fill(0, dims.positionCount[0] * state.samplesPerLine);
        state.colorLine.resize(dims.positionCount[0] * state.samplesPerLine);
        for (int j = 0; j < state.colorLine.size(); ++j)
            state.colorLine[j] = lineColor(j);
    }

    QRgb pixel(int x, int y)
    {
        drawer->lock();
        const QRgb p = drawer->h2dImage()->pixel(x, y);
        drawer->unlock();
        return p;
    }

    // Accumulates a slice at scan position p (index position q), then paints it with the painter.
    void feed(double p, DrawCallback painter, double q = 0.0)
    {
        dims.encoderAxes[0].position = p;
        dims.encoderAxes[1].position = q;
        std::vector<qint16> slice(size_t(state.samplesPerLine), 100);
        const void* data = slice.data();
        int count = int(slice.size());
        accumulateSliceByLineCallback(&dims, &state, data, count, &data, &count, nullptr);
        painter(&dims, &state, data, count, &data, &count, nullptr);
    }

    // A cleared drawer shows that the painter gave its lock back.
    bool drawerReleased()
    {
        drawer->h2dSetBackgroundColor(0xFF123456u);
        drawer->h2dClearBuffer();
        const bool cleared = pixel(0, 0) == 0xFF123456u;
        drawer->h2dSetBackgroundColor(stripeBackground);
        return cleared;
    }

    QWidget widget;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::unique_ptr<H2dDrawer> drawer;
};

TEST_F(StripePaintersTest, aSliceOutsideTheScanAxisGivesNothingAndNoCurrentPosition)
{
    ext.accumulation.fill(0, 40);
    for (double p : {-0.51, 9.5, 20.0}) {
        dims.encoderAxes[0].position = p;
        qint16 slice[4] = {1, 2, 3, 4};
        const void* out = slice;
        int count = 4;
        ext.lineOffset = 7;
        accumulateSliceByLineCallback(&dims, &state, slice, 4, &out, &count, nullptr);
        EXPECT_EQ(out, nullptr) << p;
        EXPECT_EQ(count, 0) << p;
        EXPECT_EQ(ext.currentPosition, -1) << p;
        EXPECT_EQ(ext.lineOffset, -1) << p;
    }
    EXPECT_EQ(std::count(ext.accumulation.begin(), ext.accumulation.end(), qint16(0)), 40);
}

TEST_F(StripePaintersTest, aSliceInsideLandsAtItsPositionAndTheNextStepGetsTheWholeBlock)
{
    ext.accumulation.fill(0, 40);
    // -0.5 belongs to position 0, 8.49 to position 8.
    for (auto [p, f] : std::vector<std::pair<double, int>>{{-0.5, 0}, {3.2, 3}, {8.49, 8}}) {
        dims.encoderAxes[0].position = p;
        const qint16 slice[4] = {qint16(f * 10 + 1), qint16(f * 10 + 2), qint16(f * 10 + 3), qint16(f * 10 + 4)};
        const void* out = slice;
        int count = 4;
        accumulateSliceByLineCallback(&dims, &state, slice, 4, &out, &count, nullptr);
        EXPECT_EQ(out, ext.accumulation.constData());
        EXPECT_EQ(count, 40);
        EXPECT_EQ(ext.currentPosition, f);
        EXPECT_EQ(ext.lineOffset, f * 4);
        EXPECT_EQ(ext.windowLine, f);
        EXPECT_EQ(ext.windowLastLine, f);
        EXPECT_EQ(ext.windowFirstSample, 0);
        EXPECT_EQ(ext.windowLastSample, 3);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ext.accumulation[f * 4 + i], f * 10 + i + 1);
    }
    EXPECT_EQ(ext.accumulation[4], 0);
}

TEST_F(StripePaintersTest, aNewIndexLineZeroesTheBufferAndClearsTheDrawerOnce)
{
    makeImage(10, 8);
    feed(2, &drawEncodedStripeColumnsCallback, 0.0);
    EXPECT_EQ(ext.lastIndexLine, 0);
    EXPECT_EQ(pixel(2, 0), lineColor(8));
    ext.accumulation.fill(5);
    // The next line's first slice: the old picture and the old samples are gone, the new slice is drawn.
    feed(4, &drawEncodedStripeColumnsCallback, 1.0);
    EXPECT_EQ(ext.lastIndexLine, 1);
    EXPECT_EQ(pixel(2, 0), stripeBackground);
    EXPECT_EQ(pixel(4, 0), lineColor(16));
    EXPECT_EQ(ext.accumulation[0], 0);
    EXPECT_EQ(ext.accumulation[16], 100);
    // The same line again clears nothing.
    feed(5, &drawEncodedStripeColumnsCallback, 1.0);
    EXPECT_EQ(pixel(4, 0), lineColor(16));
}

TEST_F(StripePaintersTest, theBandTakesTheColourLineThroughTheIndexMapOnEveryRow)
{
    makeImage(10, 8);
    feed(6, &drawEncodedStripeColumnsCallback);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(pixel(6, r), lineColor(24 + r / 2)) << r;
    EXPECT_EQ(pixel(5, 0), stripeBackground);
    EXPECT_EQ(pixel(7, 0), stripeBackground);
    EXPECT_TRUE(drawerReleased());
}

TEST_F(StripePaintersTest, theRowsFormDrawsThePositionAsARow)
{
    makeImage(8, 10, true);
    feed(3, &drawEncodedStripeRowsCallback);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(pixel(c, 3), lineColor(12 + c / 2)) << c;
    EXPECT_EQ(pixel(0, 2), stripeBackground);
    EXPECT_TRUE(drawerReleased());
}

TEST_F(StripePaintersTest, aColumnTwoPositionsShareShowsNodataUntilBothCame)
{
    // Ten positions on five pixels: 0 and 1 share column 0.
    makeImage(5, 4);
    feed(1, &drawEncodedStripeColumnsCallback);
    EXPECT_EQ(pixel(0, 0), stripeNodataColor);
    feed(0, &drawEncodedStripeColumnsCallback);
    EXPECT_EQ(pixel(0, 0), lineColor(0));
}

TEST_F(StripePaintersTest, theLastPositionsStripeReachesTheEdge)
{
    makeImage(13, 4);
    feed(9, &drawEncodedStripeColumnsCallback);
    // Position 9 starts at trunc(9 / 10 x 13) = 11 and takes the two pixels left.
    EXPECT_EQ(pixel(10, 0), stripeBackground);
    EXPECT_EQ(pixel(11, 0), lineColor(36));
    EXPECT_EQ(pixel(12, 0), lineColor(36));
}

TEST_F(StripePaintersTest, noCurrentPositionDrawsNothingAndGivesNothing)
{
    makeImage(10, 4);
    ext.currentPosition = -1;
    const void* out = &ext;
    int count = 3;
    drawEncodedStripeColumnsCallback(&dims, &state, out, count, &out, &count, nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixel(x, 0), stripeBackground);
}

TEST_F(StripePaintersTest, theSingleBeamMergedBandFillsItsIndexLinesShare)
{
    // Three index lines over 12 rows: bands of 4.
    setAxis(1, 0.0, 2.0, 1.0);
    makeImage(10, 12);
    feed(2, &drawMergedSingleBeamStripeColumnsCallback, 1.0);
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(pixel(2, r), r >= 4 && r < 8 ? lineColor(8) : stripeBackground) << r;
    EXPECT_TRUE(drawerReleased());
}

TEST_F(StripePaintersTest, theSeveralBeamMergedBandFillsBandRowsRowsAndNoneAtZero)
{
    setAxis(1, 0.0, 2.0, 1.0);
    makeImage(10, 12);
    state.bandRows = 2.7;
    feed(2, &drawMergedStripeColumnsCallback, 2.0);
    // K = 2 rows from row 8; row k reads indexMap[trunc(k / K x 12)].
    EXPECT_EQ(pixel(2, 8), lineColor(8 + state.indexMap[0]));
    EXPECT_EQ(pixel(2, 9), lineColor(8 + state.indexMap[6]));
    EXPECT_EQ(pixel(2, 10), stripeBackground);
    EXPECT_EQ(pixel(2, 7), stripeBackground);
    state.bandRows = 0.5;
    feed(3, &drawMergedStripeColumnsCallback, 2.0);
    EXPECT_EQ(pixel(3, 8), stripeBackground);
}

// The merged band keeps the positions of its index line, as the other encoded views do: after a new layout cleared
// the picture, every position of the line is painted again from what the view held.
TEST_F(StripePaintersTest, theMergedBandKeepsItsLinesPositionsForARepaint)
{
    setAxis(1, 0.0, 2.0, 1.0);
    makeImage(10, 12);
    state.bandRows = 4.0;
    ext.acquiredPositions.fill(0, dims.positionCount[0]);
    for (int p : {1, 2, 5})
        feed(p, &drawMergedStripeColumnsCallback, 1.0);
    drawer->h2dClearBuffer();
    repaintAcquiredPositions(&dims, &state, {&accumulateSliceByLineCallback, &drawMergedStripeColumnsCallback});
    for (int p : {1, 2, 5}) {
        for (int r = 4; r < 8; ++r)
            EXPECT_EQ(pixel(p, r), lineColor(4 * p + state.indexMap[(r - 4) * 12 / 4])) << p << " row " << r;
        EXPECT_EQ(pixel(p, 0), stripeBackground) << p;
    }
    EXPECT_EQ(pixel(3, 5), stripeBackground);
    EXPECT_TRUE(drawerReleased());
}

// The scrolling window: 8 slots of 2 pixels over 40 positions.
class ScrollingStripeTest : public StripePaintersTest
{
protected:
    ScrollingStripeTest()
    {
        setAxis(0, 0.0, 39.0, 1.0);
        makeImage(16, 4);
        ext.visiblePositions = 8;
        ext.stripeWidth = 2.5f;
        ext.lastDrawnPosition = -1;
    }
    // The position whose colour the pixel column shows, -1 for background or nodata.
    int positionAt(int x)
    {
        const QRgb p = pixel(x, 0);
        if ((p & 0xFF0000u) != 0x010000u)
            return -1;
        return int((p & 0xFFFFu) / 4u);
    }
};

TEST_F(ScrollingStripeTest, upToThreeQuartersOfTheWindowThePictureStandsStill)
{
    for (int u = 0; u <= 6; ++u)
        feed(u, &drawScrollingStripeColumnsCallback);
    for (int u = 0; u <= 6; ++u) {
        EXPECT_EQ(positionAt(2 * u), u);
        EXPECT_EQ(positionAt(2 * u + 1), u);
    }
    EXPECT_EQ(positionAt(14), -1);
    EXPECT_TRUE(drawerReleased());
}

TEST_F(ScrollingStripeTest, movingOnKeepsTheCurrentPositionInSlotSixAndRedrawsTheRight)
{
    for (int u = 0; u <= 9; ++u)
        feed(u, &drawScrollingStripeColumnsCallback);
    // First visible 3: slots 0..6 show 3..9, slot 7 (position 10, not acquired) redrawn from its line entries.
    for (int slot = 0; slot <= 6; ++slot)
        EXPECT_EQ(positionAt(2 * slot), 3 + slot) << slot;
    EXPECT_EQ(positionAt(14), 10);
    // A jump of two forward shifts by two slots.
    feed(11, &drawScrollingStripeColumnsCallback);
    EXPECT_EQ(positionAt(0), 5);
    EXPECT_EQ(positionAt(12), 11);
}

// With the view's record of the positions that came, a slot the window uncovers shows its position's line entries
// only when it was acquired, the background otherwise.
TEST_F(ScrollingStripeTest, theSlotsOfPositionsNotAcquiredShowTheBackground)
{
    ext.acquiredPositions.fill(0, dims.positionCount[0]);
    for (int u = 0; u <= 12; ++u)
        if (u != 11)
            feed(u, &drawScrollingStripeColumnsCallback);
    // First visible 6: slot 7 (position 13) is uncovered and was never acquired; slot 5 (position 11) neither.
    EXPECT_EQ(positionAt(12), 12);
    EXPECT_EQ(pixel(14, 0), stripeBackground);
    EXPECT_EQ(pixel(10, 0), stripeBackground);
    EXPECT_EQ(positionAt(8), 10);
    // Back to 10: the two slots uncovered at the left are positions 4 and 5, both acquired.
    feed(10, &drawScrollingStripeColumnsCallback);
    EXPECT_EQ(positionAt(0), 4);
    EXPECT_EQ(positionAt(2), 5);
    EXPECT_TRUE(drawerReleased());
}

TEST_F(ScrollingStripeTest, movingBackShiftsRightAndRedrawsTheLeft)
{
    for (int u = 0; u <= 12; ++u)
        feed(u, &drawScrollingStripeColumnsCallback);
    feed(10, &drawScrollingStripeColumnsCallback);
    // First visible 4: slot 6 is position 10, the two uncovered slots at the left are 4 and 5.
    EXPECT_EQ(positionAt(0), 4);
    EXPECT_EQ(positionAt(2), 5);
    EXPECT_EQ(positionAt(12), 10);
    EXPECT_EQ(positionAt(14), 11);
}

TEST_F(ScrollingStripeTest, atTheEndTheWindowHoldsTheLastPositionsAndTheLastReachesTheEdge)
{
    // The window follows in slot 6 until it holds the last 8 positions (from u = 38): the first visible is E - n
    // = 32, position 39 in the last slot, as wide as what is left of the image.
    for (const int width : {16, 19}) {
        makeImage(width, 4);
        ext.lastDrawnPosition = -1;
        for (int u = 0; u <= 39; ++u)
            feed(u, &drawScrollingStripeColumnsCallback);
        for (int slot = 0; slot < 7; ++slot) {
            EXPECT_EQ(positionAt(2 * slot), 32 + slot) << width << " slot " << slot;
            EXPECT_EQ(positionAt(2 * slot + 1), 32 + slot) << width << " slot " << slot;
        }
        for (int x = 14; x < width; ++x)
            EXPECT_EQ(positionAt(x), 39) << width << " column " << x;
        EXPECT_TRUE(drawerReleased());
    }
}

// Stepping from the following window into the end window moves the picture by the one slot the window moved: the
// held positions stay under their own slots.
TEST_F(ScrollingStripeTest, enteringTheEndWindowMovesThePictureByTheSlotsTheWindowMoved)
{
    for (int u = 0; u <= 36; ++u)
        feed(u, &drawScrollingStripeColumnsCallback);
    // First visible 30, then 32 after a jump of two from 36 to 38, then 31 back on 37.
    EXPECT_EQ(positionAt(0), 30);
    feed(38, &drawScrollingStripeColumnsCallback);
    for (int slot = 0; slot <= 6; ++slot)
        EXPECT_EQ(positionAt(2 * slot), 32 + slot) << slot;
    feed(37, &drawScrollingStripeColumnsCallback);
    for (int slot = 0; slot <= 7; ++slot)
        EXPECT_EQ(positionAt(2 * slot), 31 + slot) << slot;
}

// The scrolling lines: a frame layer of 6 x 4, lines of one colour per frame.
class ScrollLinesTest : public StripePaintersTest
{
protected:
    ScrollLinesTest()
    {
        drawer = std::make_unique<H2dDrawer>(&widget, 6, 4);
        drawer->h2dSetBackgroundColor(stripeBackground);
        drawer->h2dClearBuffer();
        state.drawer = drawer.get();
        state.imageWidth = 6;
        state.imageHeight = 4;
        ext.lineOffset = 0;
    }
    // Frame k's line: every pixel shows entry k.
    void frame(int k, DrawCallback painter, int lineLength)
    {
        state.indexMap.fill(k, lineLength);
        state.colorLine.resize(64);
        for (int j = 0; j < 64; ++j)
            state.colorLine[j] = lineColor(j);
        painter(&dims, &state, nullptr, 0, nullptr, nullptr, nullptr);
    }
    int frameAt(int x, int y)
    {
        drawer->lock();
        const QRgb shown = drawer->h2dImage()->pixel(x, y);
        const QRgb layer = drawer->h2dFrameLayer()->pixel(x, y);
        drawer->unlock();
        EXPECT_EQ(shown, layer) << x << "," << y;
        return (shown & 0xFF0000u) == 0x010000u ? int(shown & 0xFFFFu) : -1;
    }
};

TEST_F(ScrollLinesTest, wrappingWritesAtTheWritePositionAndMovesUpAtTheEnd)
{
    ext.scrollStep = 2;
    for (int k = 1; k <= 4; ++k)
        frame(k, &scrollWrapRows, 6);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(frameAt(0, y), y + 1);
    EXPECT_EQ(ext.writePosition, 4);
    frame(5, &scrollWrapRows, 6);
    // Moved up by 2: rows 0-1 hold frames 3-4, row 3 (h - b + 1) took the background, row 2 the new frame.
    EXPECT_EQ(frameAt(0, 0), 3);
    EXPECT_EQ(frameAt(0, 1), 4);
    EXPECT_EQ(frameAt(0, 2), 5);
    EXPECT_EQ(frameAt(0, 3), -1);
    EXPECT_EQ(ext.writePosition, 3);
    EXPECT_TRUE(drawerReleased());
}

TEST_F(ScrollLinesTest, aStepOverHalfTheImageLeavesTheRowsBeyondTheFilledOnes)
{
    ext.scrollStep = 3;
    for (int k = 1; k <= 5; ++k)
        frame(k, &scrollWrapRows, 6);
    // h - b = 1: row 0 takes frame 4, then frame 5 is written at 1; rows 2..3 keep frames 3 and 4.
    EXPECT_EQ(frameAt(0, 0), 4);
    EXPECT_EQ(frameAt(0, 1), 5);
    EXPECT_EQ(frameAt(0, 2), 3);
    EXPECT_EQ(frameAt(0, 3), 4);
}

TEST_F(ScrollLinesTest, pausedTheNewestLineReplacesThePrevious)
{
    ext.scrollStep = 3;
    frame(1, &scrollWrapColumns, 4);
    frame(2, &scrollWrapColumns, 4);
    state.paused = true;
    frame(3, &scrollWrapColumns, 4);
    EXPECT_EQ(frameAt(0, 0), 1);
    EXPECT_EQ(frameAt(1, 0), 3);
    EXPECT_EQ(ext.writePosition, 2);
}

TEST_F(ScrollLinesTest, shiftingPutsTheNewestLineFirstAndStandsStillWhilePaused)
{
    for (int k = 1; k <= 3; ++k)
        frame(k, &scrollShiftColumns, 4);
    EXPECT_EQ(frameAt(0, 0), 3);
    EXPECT_EQ(frameAt(1, 0), 2);
    EXPECT_EQ(frameAt(2, 0), 1);
    state.paused = true;
    frame(9, &scrollShiftColumns, 4);
    EXPECT_EQ(frameAt(0, 0), 9);
    EXPECT_EQ(frameAt(1, 0), 2);
    state.paused = false;
    frame(4, &scrollShiftRows, 6);
    EXPECT_EQ(frameAt(0, 0), 4);
    EXPECT_EQ(frameAt(0, 1), 9);
    EXPECT_TRUE(drawerReleased());
}

// Slices that do not fit the buffers: nothing is written outside them (the sanitizer build watches the reads).
TEST_F(StripePaintersTest, badSlicesWriteNothingOutsideTheBuffers)
{
    struct Case
    {
        const char* what;
        double start, stop, step, position;
        int sliceSize;
        int bufferSize;
        int expectedPosition;
    };
    const Case cases[] = {
        {"longer slice", 0, 9, 1, 9, 64, 40, 9},
        {"shorter slice", 0, 9, 1, 2, 1, 40, 2},
        {"empty slice", 0, 9, 1, 2, 0, 40, 2},
        {"off the axis", 0, 9, 1, 1e9, 4, 40, -1},
        {"zero step", 0, 9, 0, 5, 4, 40, 0},
        {"stop below start", 9, 0, 1, 5, 4, 40, -1},
        {"buffer shorter than the axis", 0, 9, 1, 9, 4, 20, -1},
        {"no buffer", 0, 9, 1, 3, 4, 0, -1},
    };
    for (const Case& c : cases) {
        setAxis(0, c.start, c.stop, c.step);
        dims.positionCount[0] = 10;
        dims.encoderAxes[0].position = c.position;
        ext.accumulation.fill(0, c.bufferSize);
        std::vector<qint16> slice(size_t(c.sliceSize), 7);
        const void* out = slice.data();
        int count = c.sliceSize;
        accumulateSliceByLineCallback(&dims, &state, slice.data(), c.sliceSize, &out, &count, nullptr);
        EXPECT_EQ(ext.currentPosition, c.expectedPosition) << c.what;
        EXPECT_LE(count, ext.accumulation.size()) << c.what;
        const long long written = std::count(ext.accumulation.begin(), ext.accumulation.end(), qint16(7));
        EXPECT_EQ(written, c.expectedPosition < 0 ? 0 : std::min(c.sliceSize, 4)) << c.what;
        // The painters then keep to the image and the maps.
        makeImage(7, 3);
        state.pixelMap.fill(50);
        state.indexMap.fill(1 << 20);
        const void* data = out;
        int n = count;
        drawEncodedStripeColumnsCallback(&dims, &state, data, n, &data, &n, nullptr);
        drawEncodedStripeRowsCallback(&dims, &state, data, n, &data, &n, nullptr);
        drawMergedStripeColumnsCallback(&dims, &state, data, n, &data, &n, nullptr);
        drawScrollingStripeColumnsCallback(&dims, &state, data, n, &data, &n, nullptr);
        EXPECT_TRUE(drawerReleased()) << c.what;
    }
}

} // namespace
