/*
 * Checks how 16-bit samples become colour table entries and how those entries reach an image or a
 * colour line. The test table stores each entry's own index as its colour, so any drawn pixel can
 * be turned back into the entry that produced it. The fixture holds the dims, state and extended
 * properties that the colouring callbacks work on; image tests call makeImage first, line tests
 * call resizeColorLine and let the callback create the buffer. Stripe list tests add a SliceList,
 * where a map value selects both a slice and a sample in it.
 */
#include "views/draw/Colouring16Bits.h"

#include "datasource/slice/SliceList.h"
#include "views/ViewsTestKit.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/SliceDrawInfo.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using zor::datasource::Slice;
using zor::datasource::SliceList;

namespace {

// Every colour names its own table entry, so a pixel tells which entry drew it.
QVector<QRgb> colouringTestTable()
{
    // Index i becomes the opaque colour 0xFF000000 | i, so two entries never share a colour.
    QVector<QRgb> table(colorTableSize);
    for (int i = 0; i < colorTableSize; ++i)
        table[i] = 0xFF000000u | QRgb(i);
    return table;
}

int colouringEntryOf(QRgb pixel)
{
    // Drops the alpha byte, leaving the index that colouringTestTable stored.
    return int(pixel & 0xFFFFFFu);
}

// Its low 24 bits are 11259375, far above the palette entries tested below, which end at 8192, so
// an unpainted pixel can't pass for a coloured one.
const QRgb colouringUntouched = 0xFFABCDEFu;

class Colouring16BitsTest : public ::testing::Test
{
protected:
    Colouring16BitsTest() { state.colorTable = colouringTestTable(); }

    // Has to run before any image colouring, because it connects the drawer, the image size and
    // the extended properties to the state. The marker colour is filled in under the drawer's
    // lock, like the other direct accesses to the image here.
    void makeImage(int width, int height)
    {
        drawer = std::make_unique<H2dDrawer>(&widget, width, height);
        state.drawer = drawer.get();
        state.imageWidth = width;
        state.imageHeight = height;
        drawer->lock();
        drawer->h2dImage()->fill(colouringUntouched);
        drawer->unlock();
        state.extendedProperties = &ext;
    }
    QRgb pixel(int x, int y)
    {
        drawer->lock();
        const QRgb p = drawer->h2dImage()->pixel(x, y);
        drawer->unlock();
        return p;
    }
    // The entry drawn for a one-sample line with the view's threshold.
    int lineEntry(qint16 sample)
    {
        // Clearing the line makes colorData16Bits build a new one of length 1, so no colour
        // survives from an earlier call. If the line stayed empty, value(0) would give 0, which
        // reads as entry 0.
        state.colorLineLength = 1;
        state.colorLine.clear();
        const void* out = nullptr;
        int outCount = 0;
        colorData16Bits(&dims, &state, &sample, 1, &out, &outCount, nullptr);
        return colouringEntryOf(state.colorLine.value(0));
    }

    // Declared before the drawer and so destroyed after it, since the drawer is built with a
    // pointer to this widget.
    QWidget widget;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::unique_ptr<H2dDrawer> drawer;
};

// ---------------------------------------------------------------------------------------------------------------
// Sample to table entry

TEST_F(Colouring16BitsTest, paletteIndexBinsAmplitudesAndGivesTheSpecialCodesTheirColours)
{
    // Eight amplitudes share an entry: 0 to 7 give 4095 and 8 gives 4096, up to 32752 at 4095 +
    // 4094 = 8189. Negative values count down from 4093, with -1 to -8 in one bin and -9 in the
    // next, to 0 at -32752. The codes 32753 to 32755 have entries 8190 to 8192 of their own;
    // values beyond the amplitudes on either side are held at 8189 or 0.
    const struct
    {
        int sample;
        int index;
    } cases[] = {{0, 4095},     {7, 4095},     {8, 4096},     {-1, 4093},    {-8, 4093},
                 {-9, 4092},    {32752, 8189}, {-32752, 0},   {-32768, 0},   {-32753, 0},
                 {32753, 8190}, {32754, 8191}, {32755, 8192}, {32756, 8189}, {32767, 8189}};
    for (const auto& c : cases)
        EXPECT_EQ(paletteIndex16Bits(qint16(c.sample)), c.index) << c.sample;
}

TEST_F(Colouring16BitsTest, paletteIndexNeverProducesTheEntryBetweenTheTwoHalves)
{
    // All 65536 sample values are tried. ASSERT stops at the first hit instead of reporting
    // thousands.
    for (int v = -32768; v <= 32767; ++v)
        ASSERT_NE(paletteIndex16Bits(qint16(v)), 4094) << v;
}

// Ratios 0 to 1 cover the upper half of the palette, 4095 to 8189. For 0.5 the amplitude is 16376,
// half of 32752, and the entry 4095 + 2047 = 6142. NaN needs its own case, as every ordered
// comparison with it is false.
TEST_F(Colouring16BitsTest, depthIndexClampsTheRatioAndCountsNanAsTheTop)
{
    EXPECT_EQ(depthIndex16Bits(-0.5), 4095);
    EXPECT_EQ(depthIndex16Bits(0.0), 4095);
    EXPECT_EQ(depthIndex16Bits(0.5), 4095 + (16376 >> 3));
    EXPECT_EQ(depthIndex16Bits(1.0), 8189);
    EXPECT_EQ(depthIndex16Bits(7.0), 8189);
    EXPECT_EQ(depthIndex16Bits(std::numeric_limits<double>::quiet_NaN()), 8189);
    EXPECT_EQ(depthIndex16Bits(std::numeric_limits<double>::infinity()), 8189);
}

TEST_F(Colouring16BitsTest, thresholdFiltersOnlyMagnitudesBelowItsOwn)
{
    // The comparison is strict and ignores both signs: at 1000 or -1000, a sample of 999 is
    // filtered and -1000 is kept. The sample -32768 is filtered even at threshold 0, because 32768
    // does not fit in 16 bits and its magnitude compares below 0.
    const struct
    {
        int threshold;
        int sample;
        int entry;
    } cases[] = {
        {1000, 999, filteredColorIndex},        {1000, -999, filteredColorIndex},
        {1000, 1000, paletteIndex16Bits(1000)}, {1000, -1000, paletteIndex16Bits(-1000)},
        {-1000, 999, filteredColorIndex},       {-1000, -1000, paletteIndex16Bits(-1000)},
        {1000, -32768, filteredColorIndex},     {0, -32768, filteredColorIndex},
    };
    for (const auto& c : cases) {
        state.amplitudeThreshold = qint16(c.threshold);
        EXPECT_EQ(lineEntry(qint16(c.sample)), c.entry) << c.threshold << " " << c.sample;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Image colourings

TEST_F(Colouring16BitsTest, indexedImageLeavesUnmappedPixelsAndGivesNodataPastTheSlice)
{
    makeImage(4, 1);
    const qint16 samples[] = {0, 16376, -16376};
    // Pixel 1 reads sample 2, which shows that the map and not the pixel position picks the
    // sample. INT_MAX marks a pixel with no sample, while 3 is one past the slice of three.
    state.indexMap = {0, 2, INT_MAX, 3};
    const void* out = nullptr;
    int outCount = 0;
    colorAndDrawIndexedImage16Bits(&dims, &state, samples, 3, &out, &outCount, nullptr);
    EXPECT_EQ(colouringEntryOf(pixel(0, 0)), 4095);
    EXPECT_EQ(colouringEntryOf(pixel(1, 0)), paletteIndex16Bits(-16376));
    EXPECT_EQ(pixel(2, 0), colouringUntouched);
    EXPECT_EQ(colouringEntryOf(pixel(3, 0)), nodataColorIndex);
    EXPECT_NE(out, nullptr);
    // Counts the four pixels of the image, not the three samples that came in.
    EXPECT_EQ(outCount, 4);
}

TEST_F(Colouring16BitsTest, indexedImageOfANullSliceDrawsNothingAndHandsOnNull)
{
    makeImage(2, 1);
    state.indexMap = {0, 0};
    // Starts as a non-null pointer, with a count of 5, so that the reset to null and 0 is visible.
    const void* out = &state;
    int outCount = 5;
    colorAndDrawIndexedImage16Bits(&dims, &state, nullptr, 0, &out, &outCount, nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outCount, 0);
    EXPECT_EQ(pixel(0, 0), colouringUntouched);
}

class StripeListColouringTest : public Colouring16BitsTest
{
protected:
    // Slices of two samples, the second sample of slice s being 100 * (s + 1).
    static Slice stripe(int s)
    {
        // Sample 1 identifies the slice: stripe(0) holds 100, stripe(3) holds 400. Sample 0 is 0
        // in each of them.
        Slice slice = Slice::owning(2);
        slice.setSample(0, 0);
        slice.setSample(1, qint16(100 * (s + 1)));
        return slice;
    }
    void draw()
    {
        const void* out = nullptr;
        int outCount = 0;
        // The list itself is passed as the data pointer, and the count of 0 does not keep it from
        // being drawn.
        colorAndDrawStripeList16Bits(&dims, &state, &list, 0, &out, &outCount, nullptr);
    }
    SliceList list;
};

TEST_F(StripeListColouringTest, missingShortOrUnmappedDataIsDrawnAsNodata)
{
    makeImage(6, 1);
    // A map value is slice x stripeLength + sample, so with length 2 the value 3 means slice 1,
    // sample 1.
    ext.stripeLength = 2;
    list.slices = {stripe(0), Slice(), Slice::owning(1, 500), stripe(3)};
    // slice 0 sample 1, the null slice, the short slice's missing sample, no slice, INT_MAX, a negative entry.
    state.indexMap = {1, 2 * 1 + 1, 2 * 2 + 1, 2 * 9 + 1, INT_MAX, -5};
    // Unlike the indexed image, which leaves an INT_MAX pixel untouched, the stripe list paints it
    // with the nodata entry.
    draw();
    EXPECT_EQ(colouringEntryOf(pixel(0, 0)), paletteIndex16Bits(100));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(colouringEntryOf(pixel(x, 0)), nodataColorIndex) << x;
}

// With a length of 0 a map value can't be divided into slice and sample, so the image must keep
// its marker colour.
TEST_F(StripeListColouringTest, aZeroStripeLengthDrawsNothing)
{
    makeImage(2, 1);
    ext.stripeLength = 0;
    list.slices = {stripe(0)};
    state.indexMap = {0, 1};
    draw();
    EXPECT_EQ(pixel(0, 0), colouringUntouched);
}

TEST_F(StripeListColouringTest, withMoreSlicesThanLinesALineMissingOneOfItsSlicesIsNodata)
{
    // Three columns over six slices: column 0 shows slices 0-1, column 1 slices 2-3 (slice 2 missing) and column
    // 2 slices 4-5.
    makeImage(3, 1);
    ext.stripeLength = 2;
    list.slices = {stripe(0), stripe(1), Slice(), stripe(3), stripe(4), stripe(5)};
    // Names the last slice of each column; a column begins after the last slice of the one before
    // it, so column 1 covers slices 2 and 3.
    state.stripeOfLine = {1, 3, 5};
    state.indexMap = {2 * 1 + 1, 2 * 3 + 1, 2 * 5 + 1};
    ASSERT_TRUE(isPixelCovered(&state, true, &list, 0, 0, 3, 1));
    EXPECT_FALSE(isPixelCovered(&state, true, &list, 0, 1, 3, 1));
    draw();
    EXPECT_EQ(colouringEntryOf(pixel(0, 0)), paletteIndex16Bits(200));
    // The map points at slice 3, which has data, yet the missing slice 2 makes the whole column
    // nodata.
    EXPECT_EQ(colouringEntryOf(pixel(1, 0)), nodataColorIndex);
    EXPECT_EQ(colouringEntryOf(pixel(2, 0)), paletteIndex16Bits(600));
}

TEST_F(StripeListColouringTest, withFewerSlicesThanLinesMissingNeighboursDoNotBlankALine)
{
    makeImage(4, 1);
    ext.stripeLength = 2;
    list.slices = {stripe(0), Slice(), stripe(2)};
    state.stripeOfLine = {0, 0, 1, 2};
    state.indexMap = {1, 1, 5, 5};
    draw();
    EXPECT_EQ(colouringEntryOf(pixel(0, 0)), paletteIndex16Bits(100));
    EXPECT_EQ(colouringEntryOf(pixel(2, 0)), paletteIndex16Bits(300));
}

TEST_F(StripeListColouringTest, theThresholdFiltersSamplesOfTheList)
{
    makeImage(2, 1);
    ext.stripeLength = 2;
    list.slices = {stripe(0)};
    state.indexMap = {0, 1};
    state.amplitudeThreshold = 50;
    draw();
    EXPECT_EQ(colouringEntryOf(pixel(0, 0)), filteredColorIndex);
    EXPECT_EQ(colouringEntryOf(pixel(1, 0)), paletteIndex16Bits(100));
}

// Compares the list colouring with the plain rule, magnitude first and palette entry second, for
// each 16-bit sample. The thresholds include both signs, the edges of the bins of eight, the last
// amplitudes, some codes and the two ends of the range.
TEST_F(StripeListColouringTest, everySampleIsFilteredOrDrawnByItsMagnitudeWhateverTheThreshold)
{
    // 256 x 256 gives one pixel for each of the 65536 sample values; pixel i shows the sample i -
    // 32768.
    makeImage(256, 256);
    ext.stripeLength = 65536;
    Slice all = Slice::owning(65536);
    for (int i = 0; i < 65536; ++i)
        all.setSample(quint32(i), qint16(i - 32768));
    list.slices = {all};
    state.indexMap.resize(65536);
    for (int i = 0; i < 65536; ++i)
        state.indexMap[i] = i;
    for (int threshold : {0, 1, 7, 8, 9, 100, 16376, 32751, 32752, 32753, 32755, 32767, -1, -1000, -32767, -32768}) {
        state.amplitudeThreshold = qint16(threshold);
        draw();
        const qint16 magnitude = magnitude16(qint16(threshold));
        drawer->lock();
        // The pixels can be walked as one array because rows of 32-bit pixels need no padding. The
        // pointer is used only while the lock is held.
        const auto* pixels = reinterpret_cast<const QRgb*>(drawer->h2dBits());
        for (int i = 0; i < 65536; ++i) {
            const qint16 v = qint16(i - 32768);
            const int expected = magnitude16(v) < magnitude ? filteredColorIndex : paletteIndex16Bits(v);
            if (colouringEntryOf(pixels[i]) != expected) {
                ADD_FAILURE() << "threshold " << threshold << " sample " << v << " drew " << colouringEntryOf(pixels[i]);
                // Reports one mismatch per threshold, then still reaches the unlock below.
                break;
            }
        }
        drawer->unlock();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Line colourings

TEST_F(Colouring16BitsTest, aLineIsCreatedFilledAndWrittenOnlyWithinItsLength)
{
    // Sets the length and fill colour only; the buffer is created by the first colouring that
    // needs it.
    resizeColorLine(&state, 3, 0x123456);
    EXPECT_TRUE(state.colorLine.isEmpty());
    const qint16 samples[] = {0, 16376, -16376, 32753, 32754};
    const void* out = nullptr;
    int outCount = 0;
    colorData16Bits(&dims, &state, samples, 5, &out, &outCount, nullptr);
    // Five samples meet a line of three: the last two are not written, yet the full slice is
    // handed on.
    ASSERT_EQ(state.colorLine.size(), 3);
    EXPECT_EQ(colouringEntryOf(state.colorLine[0]), 4095);
    EXPECT_EQ(colouringEntryOf(state.colorLine[2]), paletteIndex16Bits(-16376));
    EXPECT_EQ(out, samples);
    EXPECT_EQ(outCount, 5);
}

TEST_F(Colouring16BitsTest, aShortSliceColoursItsSamplesAndLeavesTheRestOfTheLineFilled)
{
    resizeColorLine(&state, 4, 0x123456);
    const qint16 samples[] = {32755};
    colorData16Bits(&dims, &state, samples, 1, nullptr, nullptr, nullptr);
    ASSERT_EQ(state.colorLine.size(), 4);
    // 32755 is the code whose palette entry is the filtered colour, whatever the threshold does.
    // The other three entries have no sample and keep the fill.
    EXPECT_EQ(colouringEntryOf(state.colorLine[0]), filteredColorIndex);
    EXPECT_EQ(state.colorLine[3], QRgb(0x123456));
}

TEST_F(Colouring16BitsTest, theWindowColoursOnlyItsSamplesOfItsLineAndNothingPastTheBuffer)
{
    state.extendedProperties = &ext;
    state.samplesPerLine = 4;
    resizeColorLine(&state, 8, 0);
    ext.windowLine = 1;
    ext.windowLastLine = 1;
    ext.windowFirstSample = 1;
    ext.windowLastSample = 6; // reaches past the line's 8 entries
    std::vector<qint16> block(8, 16376);
    colorData16BitsInWindow(&dims, &state, block.data(), int(block.size()), nullptr, nullptr, nullptr);
    ASSERT_EQ(state.colorLine.size(), 8);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(colouringEntryOf(state.colorLine[j]), j >= 5 ? paletteIndex16Bits(16376) : 0) << j;
}

// No window is set in the extended properties, so both samples are coloured from entry 0 on.
TEST_F(Colouring16BitsTest, withoutAWindowTheWholeSliceIsColoured)
{
    state.extendedProperties = &ext;
    resizeColorLine(&state, 2, 0);
    const qint16 samples[] = {8, 16};
    colorData16BitsInWindow(&dims, &state, samples, 2, nullptr, nullptr, nullptr);
    EXPECT_EQ(colouringEntryOf(state.colorLine[0]), paletteIndex16Bits(8));
    EXPECT_EQ(colouringEntryOf(state.colorLine[1]), paletteIndex16Bits(16));
}

TEST_F(Colouring16BitsTest, aNewIndexLineReleasesTheLineAndTheAccumulationColoursTheWindowLine)
{
    state.extendedProperties = &ext;
    dims.encoderAxes[1] = {0.0, 10.0, 1.0, 3.0};
    dims.samplesPerBeam = 2;
    ext.lastIndexLine = 2;
    // The line is filled with 0x55 and really created, so that its release can be seen: afterwards
    // the fill is 0 and entry 0 no longer holds 0x55.
    resizeColorLine(&state, 4, 0x55);
    ensureColorLine(&state);
    ext.windowLine = 1;
    ext.windowLastLine = 1;
    ext.windowFirstSample = 0;
    ext.windowLastSample = 1;
    ext.lineOffset = 2;
    ext.accumulation = {0, 0, 8000, -8000};
    const qint16 slice[] = {1, 1};
    colorData16BitsForPosition(&dims, &state, slice, 2, nullptr, nullptr, nullptr);
    ASSERT_EQ(state.colorLine.size(), 4);
    EXPECT_EQ(state.colorLineFill, 0);
    EXPECT_EQ(state.colorLine[0], 0u);
    EXPECT_EQ(colouringEntryOf(state.colorLine[2]), paletteIndex16Bits(8000));
    EXPECT_EQ(colouringEntryOf(state.colorLine[3]), paletteIndex16Bits(-8000));
}

TEST_F(Colouring16BitsTest, anAccumulationShorterThanTheWindowIsReadOnlyWithinItself)
{
    state.extendedProperties = &ext;
    dims.samplesPerBeam = 4;
    ext.lastIndexLine = 0;
    resizeColorLine(&state, 4, 0);
    ext.windowLine = 0;
    ext.windowLastLine = 0;
    ext.windowFirstSample = 0;
    ext.windowLastSample = 3;
    // One value for a window of four samples: entry 0 is coloured from it and entry 1 keeps the
    // fill, so reading stops at the end of the accumulation.
    ext.accumulation = {16376};
    const qint16 slice[] = {1};
    colorData16BitsForPosition(&dims, &state, slice, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(colouringEntryOf(state.colorLine[0]), paletteIndex16Bits(16376));
    EXPECT_EQ(state.colorLine[1], 0u);
}

// The slice gives only the length here: its two samples, whatever their values, turn two entries
// into the filtered colour, and the third keeps the fill.
TEST_F(Colouring16BitsTest, theFilteredFillCoversTheSliceLength)
{
    resizeColorLine(&state, 3, 0);
    const qint16 slice[] = {1, 2};
    fillColorLineFiltered(&dims, &state, slice, 2, nullptr, nullptr, nullptr);
    EXPECT_EQ(colouringEntryOf(state.colorLine[0]), filteredColorIndex);
    EXPECT_EQ(colouringEntryOf(state.colorLine[1]), filteredColorIndex);
    EXPECT_EQ(state.colorLine[2], 0u);
}

} // namespace
