/*
 * Pins the arithmetic that assigns encoder positions to pixels, the maps between data and pixels,
 * and the fills that copy a coloured line into a picture. The tests need no session: they fill in
 * dims, state and ext by hand, call a function and read what it returned or left in state. For the
 * two-dimensional layouts image() has to run first, because it sizes the index map and presets it
 * to -1; at() then reads that map row by row.
 */
#include "views/process/IndexMaps.h"

#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

class IndexMapsTest : public ::testing::Test
{
protected:
    IndexMapsTest() { state.extendedProperties = &ext; }

    void image(int width, int height)
    {
        state.imageWidth = width;
        state.imageHeight = height;
        state.indexMap.fill(-1, width * height);
    }
    int at(int row, int column) const { return state.indexMap[row * state.imageWidth + column]; }

    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
};

// ---------------------------------------------------------------------------------------------------------------
// Encoder-axis arithmetic

TEST_F(IndexMapsTest, eachPositionOwnsHalfAStepOnEitherSide)
{
    // An index is floor((position - start) / resolution + 0.5): 10.49 gives 0.99 and index 0, 10.5
    // gives index 1. The range check uses the same half step, so an axis of 10 to 20 accepts 9.5
    // up to but not including 20.5.
    EXPECT_EQ(positionIndex(10.0 - 0.5, 10.0, 1.0), 0);
    EXPECT_EQ(positionIndex(10.49, 10.0, 1.0), 0);
    EXPECT_EQ(positionIndex(10.5, 10.0, 1.0), 1);
    EXPECT_EQ(positionIndex(3.0, 0.0, 0.5), 6);
    EXPECT_TRUE(isPositionInAxisRange(9.5, 10.0, 20.0, 1.0));
    EXPECT_TRUE(isPositionInAxisRange(20.49, 10.0, 20.0, 1.0));
    EXPECT_FALSE(isPositionInAxisRange(20.5, 10.0, 20.0, 1.0));
    EXPECT_FALSE(isPositionInAxisRange(9.49, 10.0, 20.0, 1.0));
}

TEST_F(IndexMapsTest, aZeroResolutionPutsEveryPositionAtTheFirstIndex)
{
    // Dividing by the zero step would give infinity or, for 0 / 0, not a number, and converting
    // either to int is undefined in C++.
    EXPECT_EQ(positionIndex(5.0, 0.0, 0.0), 0);
    EXPECT_EQ(positionIndex(-5.0, 0.0, 0.0), 0);
    EXPECT_EQ(positionIndex(0.0, 0.0, 0.0), 0);
}

TEST_F(IndexMapsTest, theAxisAccessorsReadTheSelectedEncoderAxis)
{
    dims.encoderAxes[0] = {1.0, 2.0, 0.5, 1.5};
    dims.encoderAxes[1] = {10.0, 20.0, 2.0, 12.0};
    dims.positionCount[0] = 3;
    dims.positionCount[1] = 6;
    EXPECT_EQ(axisStart(&dims, 1), 10.0);
    EXPECT_EQ(axisStop(&dims, 1), 20.0);
    EXPECT_EQ(axisResolution(&dims, 1), 2.0);
    EXPECT_EQ(axisPosition(&dims, 1), 12.0);
    EXPECT_EQ(axisPositionCount(&dims, 1), 6);
    EXPECT_EQ(axisStart(&dims, 0), 1.0);
    EXPECT_EQ(axisPositionCount(&dims, 0), 3);
}

TEST_F(IndexMapsTest, aPositionsStripeIsAtLeastOnePixelAndTheLastReachesTheEdge)
{
    // A width is the distance to the next position's first pixel, or to the image edge for the
    // last position. Positions 1 and 2 share pixel 3, so position 1 gets 3 - 3 = 0, raised to 1.
    const QVector<int> pixels{0, 3, 3, 7};
    EXPECT_EQ(positionWidthPixels(4, 10, pixels, 0), 3);
    EXPECT_EQ(positionWidthPixels(4, 10, pixels, 1), 1);
    EXPECT_EQ(positionWidthPixels(4, 10, pixels, 2), 4);
    EXPECT_EQ(positionWidthPixels(4, 10, pixels, 3), 3);
    EXPECT_EQ(positionWidthPixels(4, 7, pixels, 3), 1);
}

TEST_F(IndexMapsTest, aPixelsGroupIsCompleteOnlyOnceNoneOfItsPositionsIsPending)
{
    // A call clears the flag of its own position before it looks at the group, so the order
    // matters: after 1 and 0, position 2 is still pending at pixel 0, and the call for 2 completes
    // the group. Position 9 is outside the list and reports false.
    const QVector<int> pixels{0, 0, 0, 1, 2};
    QVector<quint8> pending{1, 1, 1, 1, 1};
    EXPECT_FALSE(isPositionGroupComplete(1, pixels, pending));
    EXPECT_EQ(pending[1], 0);
    EXPECT_FALSE(isPositionGroupComplete(0, pixels, pending));
    EXPECT_TRUE(isPositionGroupComplete(2, pixels, pending));
    EXPECT_TRUE(isPositionGroupComplete(3, pixels, pending));
    EXPECT_FALSE(isPositionGroupComplete(9, pixels, pending));
}

// ---------------------------------------------------------------------------------------------------------------
// Image maps

TEST_F(IndexMapsTest, theColumnLayoutNamesStripesAcrossAndSamplesDown)
{
    // An entry is stripe * stripeLength + sample. Row 1, column 3 shows stripe 3 * 2 / 4 = 1 and
    // sample 1 * 10 / 2 = 5, hence 15.
    image(4, 2);
    ext.stripeLength = 10;
    ext.stripeCount = 2;
    indexMapStripesByColumn(&dims, &state);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(1, 0), 5);
    EXPECT_EQ(at(0, 2), 10);
    EXPECT_EQ(at(1, 3), 15);
    EXPECT_EQ(state.stripeOfLine, (QVector<int>{0, 0, 1, 1}));
}

TEST_F(IndexMapsTest, theRowLayoutNamesStripesDownAndSamplesAcross)
{
    image(2, 4);
    ext.stripeLength = 4;
    ext.stripeCount = 8;
    indexMapStripesByRow(&dims, &state);
    EXPECT_EQ(at(0, 1), 2);
    EXPECT_EQ(at(1, 0), 4 * 2);
    EXPECT_EQ(at(2, 1), 4 * 4 + 2);
    // More slices than lines: the last slice of a line steps by more than one.
    EXPECT_EQ(state.stripeOfLine, (QVector<int>{0, 2, 4, 6}));
}

TEST_F(IndexMapsTest, theLineLayoutsStrideBySamplesPerLine)
{
    image(2, 2);
    // These layouts take their stride from samplesPerLine and not from stripeLength, which the
    // test leaves alone.
    state.samplesPerLine = 6;
    ext.stripeCount = 2;
    indexMapLinesByColumn(&dims, &state);
    EXPECT_EQ(at(1, 1), 3 + 6);
    indexMapLinesByRow(&dims, &state);
    EXPECT_EQ(at(1, 1), 6 + 3);
}

TEST_F(IndexMapsTest, aZeroExtentLeavesTheLinesOfItsLayoutEmpty)
{
    ext.stripeLength = 4;
    ext.stripeCount = 4;
    state.samplesPerLine = 4;
    // Old entries are planted so that an empty result shows the function cleared them and did not
    // merely return early.
    state.stripeOfLine = {1, 2};
    image(0, 5);
    indexMapStripesByColumn(&dims, &state);
    EXPECT_TRUE(state.stripeOfLine.isEmpty());
    state.stripeOfLine = {1, 2};
    indexMapLinesByColumn(&dims, &state);
    EXPECT_TRUE(state.stripeOfLine.isEmpty());
    image(5, 0);
    state.stripeOfLine = {1, 2};
    indexMapStripesByRow(&dims, &state);
    EXPECT_TRUE(state.stripeOfLine.isEmpty());
    // The other dimension zero: lines laid out, nothing mapped.
    image(5, 0);
    indexMapStripesByColumn(&dims, &state);
    EXPECT_EQ(state.stripeOfLine.size(), 5);
}

TEST_F(IndexMapsTest, aMapSmallerThanTheImageIsWrittenOnlyWithinItself)
{
    image(4, 4);
    // Five entries serve a 16 pixel image. Entry 4 is row 1, column 0, which shows sample 1;
    // writing on from there would run past the vector.
    state.indexMap.fill(-1, 5);
    ext.stripeLength = 4;
    ext.stripeCount = 4;
    indexMapStripesByColumn(&dims, &state);
    EXPECT_EQ(state.indexMap.size(), 5);
    EXPECT_EQ(state.indexMap[4], 1);
}

TEST_F(IndexMapsTest, theBeamLayoutsOfTheSectorialViewPutBeamsOnRowsOrColumns)
{
    image(4, 2);
    ext.stripeLength = 8;
    // The beam count takes the place of the stripe count. By row, row 1, column 3 is beam 1 and
    // sample 3 * 8 / 4 = 6, hence 14.
    dims.beamCount = 2;
    indexMapBeamsByRow(&dims, &state);
    EXPECT_EQ(at(0, 1), 2);
    EXPECT_EQ(at(1, 3), 6 + 8);
    indexMapBeamsByColumn(&dims, &state);
    EXPECT_EQ(at(1, 0), 4);
    EXPECT_EQ(at(0, 3), 8);
}

TEST_F(IndexMapsTest, theOneLineMapsSpreadTheLineOverTheGivenSize)
{
    state.indexMap.resize(4);
    state.samplesPerLine = 2;
    indexMapLineSamples(&dims, &state);
    EXPECT_EQ(state.indexMap, (QVector<int>{0, 0, 1, 1}));
    dims.samplesPerBeam = 8;
    indexMapBeamSamples(&dims, &state);
    EXPECT_EQ(state.indexMap, (QVector<int>{0, 2, 4, 6}));
}

// Overwrites the index map with a single 42, so the test can tell that the hook ran on its state.
void indexMapsTestFollowUp(const ViewDataDims*, ViewState* state)
{
    state->indexMap = {42};
}

TEST_F(IndexMapsTest, thePositionMapGivesEachPositionItsFirstPixelThenRunsTheFollowUp)
{
    // Ten pixels over four positions are 2.5 each, truncated to 0, 2, 5 and 7. Orientation 2
    // spreads the positions over the height instead of the width.
    state.imageWidth = 10;
    state.imageHeight = 3;
    state.pixelMap.resize(4);
    ext.followUpIndexMap = indexMapsTestFollowUp;
    positionPixelMap(&dims, &state);
    EXPECT_EQ(state.pixelMap, (QVector<int>{0, 2, 5, 7}));
    EXPECT_EQ(state.indexMap, QVector<int>{42});
    state.orientation = 2;
    state.pixelMap.resize(3);
    positionPixelMap(&dims, &state);
    EXPECT_EQ(state.pixelMap, (QVector<int>{0, 1, 2}));
}

TEST_F(IndexMapsTest, theCurveMapCountsLevelsFromTheBottom)
{
    state.amplitudeMin = 0;
    state.amplitudeMax = 4;
    // Levels lie 10 pixels apart with level 0 lowest in the image, at row 30. Along the width, 2.5
    // truncates to 2.
    ext.horizontalRatio = 2.5f;
    ext.verticalRatio = 10.0f;
    state.pixelMap.resize(4);
    state.indexMap.resize(3);
    indexMapCurve(&dims, &state);
    EXPECT_EQ(state.pixelMap, (QVector<int>{30, 20, 10, 0}));
    EXPECT_EQ(state.indexMap, (QVector<int>{0, 2, 5}));
}

TEST_F(IndexMapsTest, theBeamMapStartsAtTheFirstBeamOrMirrorsFromTheLast)
{
    // A beam's pixel is (beam - firstBeam) * 10, so beam 0, which comes before the first shown
    // one, gets -10. Orientation 1 reverses the list: entry 0 then holds what beam 3 had, 20.
    dims.beamCount = 4;
    state.firstBeam = 1;
    ext.beamRatio = 10.0;
    state.indexMap.resize(4);
    indexMapBeams(&dims, &state);
    EXPECT_EQ(state.indexMap, (QVector<int>{-10, 0, 10, 20}));
    state.orientation = 1;
    indexMapBeams(&dims, &state);
    EXPECT_EQ(state.indexMap, (QVector<int>{20, 10, 0, -10}));
}

// ---------------------------------------------------------------------------------------------------------------
// A-scan

TEST_F(IndexMapsTest, theAScanMapPutsTheTopOnRowZeroAndTheBottomOnTheLastRow)
{
    state.imageWidth = 50;
    state.imageHeight = 101;
    // The table is indexed by the amplitude's 16 bit pattern. The INT_MIN preset marks entries
    // that the fill did not write.
    state.pixelMap.fill(INT_MIN, 65536);
    fillAScanPixelMap(&state, 16376, true);
    EXPECT_EQ(state.pixelMap[16376], 0);
    EXPECT_EQ(state.pixelMap[0], 100);
    EXPECT_EQ(state.pixelMap[8188], 50);
    EXPECT_LT(state.pixelMap[20000], 0);
    // Above full scale nothing is written.
    EXPECT_EQ(state.pixelMap[32753], INT_MIN);
    fillAScanPixelMap(&state, 16376, false);
    // Unrectified, the bottom is -16376 and not 0, so amplitude 0 falls halfway, at 50. A negative
    // amplitude is found at its unsigned pattern, here 65536 - 16376 = 49160.
    EXPECT_EQ(state.pixelMap[quint16(qint16(-16376))], 100);
    EXPECT_EQ(state.pixelMap[0], 50);
    state.orientation = 2;
    fillAScanPixelMap(&state, 16376, true);
    EXPECT_EQ(state.pixelMap[16376], 49);
    EXPECT_EQ(state.pixelMap[0], 0);
}

TEST_F(IndexMapsTest, theAScanMapRoundsEveryAmplitudeHalfAwayFromZero)
{
    for (int orientation : {0, 2}) {
        for (bool rectified : {true, false}) {
            for (int top : {16376, 24564, 32752}) {
                state.orientation = orientation;
                state.imageWidth = 333;
                state.imageHeight = 601;
                state.pixelMap.fill(0, 65536);
                fillAScanPixelMap(&state, top, rectified);
                const int bottom = rectified ? 0 : -top;
                const int p = (orientation <= 1 ? state.imageHeight : state.imageWidth) - 1;
                for (int v = -32752; v <= 32752; ++v) {
                    // std::round sends halves away from zero and so gives the reference value.
                    // With 601 rows, a rectified top of 16376 and v = 8188, it is 8188 * 600 /
                    // 16376 = 300, counted from the bottom row.
                    const int pixel = int(std::round(double(v - bottom) * p / double(top - bottom)));
                    // An ASSERT ends the test at the first mismatch; twelve combinations of 65505
                    // amplitudes could otherwise flood the log.
                    ASSERT_EQ(state.pixelMap[quint16(qint16(v))], orientation <= 1 ? p - pixel : pixel)
                        << v << " " << top << " " << rectified << " " << orientation;
                }
            }
        }
    }
}

TEST_F(IndexMapsTest, theAScanTimeMapCountsFromTheFirstShownSample)
{
    state.imageWidth = 10;
    state.imageHeight = 10;
    state.pixelMap.resize(65536);
    dims.samplesPerBeam = 4;
    state.indexMap.resize(4);
    // A sample's pixel is (sample - 1) * 2.5 with halves rounded upwards: -2.5 gives -2 and 2.5
    // gives 3. The curve map, by contrast, truncates 2.5 to 2.
    ext.pixelsPerSample = 2.5;
    state.firstSample = 1;
    indexMapAScan(&dims, &state);
    EXPECT_EQ(state.indexMap, (QVector<int>{-2, 0, 3, 5}));
}

// ---------------------------------------------------------------------------------------------------------------
// Line fill

TEST_F(IndexMapsTest, aColumnFillCopiesTheLineAtTheOffsetAndNodataPastIt)
{
    QImage picture(2, 3, QImage::Format_RGB32);
    picture.fill(0xFF000000u);
    state.imageWidth = 2;
    state.imageHeight = 3;
    state.colorTable.fill(0xFF0000FFu, 8193);
    state.colorLine = {0xFF111111u, 0xFF222222u, 0xFF333333u};
    state.indexMap = {0, 1, 2};
    // Row r reads the colour line at indexMap[r] + 1. Row 2 asks for entry 3 of a line of three
    // and gets the colour table's colour instead.
    ext.lineOffset = 1;
    fillImageColumn(&state, &picture, 1);
    EXPECT_EQ(picture.pixel(1, 0), 0xFF222222u);
    EXPECT_EQ(picture.pixel(1, 1), 0xFF333333u);
    EXPECT_EQ(picture.pixel(1, 2), 0xFF0000FFu);
    EXPECT_EQ(picture.pixel(0, 0), 0xFF000000u);
}

TEST_F(IndexMapsTest, aRowFillOfAnEmptyLineUsesTheFillColourAndRefusesARowOutside)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(0xFF000000u);
    state.imageWidth = 3;
    state.imageHeight = 2;
    // The colour line is left empty, so this colour is painted instead. The field is an int, and
    // the cast keeps the colour's bits.
    state.colorLineFill = int(0xFF445566u);
    state.indexMap = {0, 1, 2};
    fillImageRow(&state, &picture, 1);
    EXPECT_EQ(picture.pixel(2, 1), 0xFF445566u);
    EXPECT_EQ(picture.pixel(2, 0), 0xFF000000u);
    // The picture has rows 0 and 1 only, so row 2 and column -1 must draw nothing.
    fillImageRow(&state, &picture, 2);
    fillImageColumn(&state, &picture, -1);
    EXPECT_EQ(picture.pixel(0, 0), 0xFF000000u);
}

} // namespace
