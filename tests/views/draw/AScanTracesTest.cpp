/*
 * Checks how amplitude traces, their overlays, pens and envelopes are painted, by running the view
 * callbacks on an AScanDrawKit and reading pixels back. A test sets up the kit's state, draws
 * through tracesDraw or calls a callback directly, then compares a copied picture with rows
 * computed by rowOf. The tests of the two envelope updates read the state's arrays and no pixels.
 * Pens and line widths come from the process-wide viewAppearance, so the fixture puts that back
 * after each test.
 */
#include "views/draw/AScanTraces.h"

#include "session/ViewAppearance.h"
#include "views/ViewsTestKit.h"
#include "views/draw/AScanDrawKit.h"
#include "views/draw/HorizontalScanAssembler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zor::views::test;

namespace {

// Equals the background the kit clears to, so a pixel that differs from it was painted.
constexpr QRgb tracesBlack = 0xFF000000u;

// Counts partly blended pixels as lit too, which the antialiased trace needs, since its edges need
// not have the full pen colour.
bool tracesLit(const QImage& image, int x, int y)
{
    return image.pixel(x, y) != tracesBlack;
}

void tracesDraw(AScanDrawKit& kit, const std::vector<short>& samples)
{
    // The callback must hand on the slice it was given, same pointer and same count, so that check
    // runs with each drawing made through this helper.
    const void* out = nullptr;
    int outCount = 0;
    drawAScanCallback(&kit.dims, &kit.state, samples.data(), int(samples.size()), &out, &outCount, nullptr);
    EXPECT_EQ(out, samples.data());
    EXPECT_EQ(outCount, int(samples.size()));
}

// Keeps and restores the process-wide appearance the tests change.
class AScanTracesTest : public ::testing::Test
{
protected:
    // Runs even when a test stops at a fatal assertion, so a changed colour or width can't leak
    // into the next test.
    ~AScanTracesTest() override { viewAppearance = saved; }
    // Copied while the fixture is constructed, before the test body can change the appearance.
    const ViewAppearance saved = viewAppearance;
};

} // namespace

// The switch depends on the span lastSample - firstSample against the 10 pixels of width: a span
// of 10 still gives the polyline, 11 gives min-max lines. At 0.5 pixels per sample, column 2 holds
// samples 4 (value 10) and 5 (value 90), in rows 18 and 2. Row 10, for the value 50 that no sample
// has, is lit only by a min-max line.
TEST_F(AScanTracesTest, fewerTimePixelsThanTheSampleSpanSwitchFromThePolylineToMinMaxLines)
{
    // Two samples on each pixel, a low and a high one: only min-max lines fill the column between them.
    for (const int extraSpan : {0, 1}) {
        AScanDrawKit kit(10, 21, 0.5, 40);
        kit.state.lastSample = 10 + extraSpan;
        std::vector<short> samples(40);
        for (int i = 0; i < 40; ++i)
            samples[i] = i % 2 == 0 ? 10 : 90;
        tracesDraw(kit, samples);
        const QImage picture = kit.picture();
        EXPECT_TRUE(tracesLit(picture, 2, kit.rowOf(90))) << extraSpan;
        EXPECT_EQ(tracesLit(picture, 2, kit.rowOf(50)), extraSpan == 1) << extraSpan;
    }
}

// Without the shared end, a jump between neighbouring columns would leave a vertical gap in the
// trace.
TEST_F(AScanTracesTest, eachMinMaxLineStartsWhereThePreviousEnded)
{
    struct Case
    {
        // The third sample, alone on pixel 1; the amplitudes inside and outside must be lit and
        // dark in that column.
        short next;
        int inside;
        int outside;
    };
    // [10, 20] then 50 gives [20, 50]; [10, 20] then 5 gives [5, 10].
    for (const Case& c : {Case{50, 35, 15}, Case{5, 7, 15}}) {
        AScanDrawKit kit(10, 101, 1.0, 3);
        // The first two samples share pixel 0. The span of 100 set below exceeds the width of 10,
        // which selects the min-max lines although there are only three samples.
        kit.state.indexMap = {0, 0, 1};
        kit.state.lastSample = 100;
        tracesDraw(kit, {10, 20, c.next});
        const QImage picture = kit.picture();
        EXPECT_TRUE(tracesLit(picture, 1, kit.rowOf(c.inside))) << c.next;
        EXPECT_FALSE(tracesLit(picture, 1, kit.rowOf(c.outside))) << c.next;
        EXPECT_TRUE(tracesLit(picture, 0, kit.rowOf(15))) << c.next;
    }
}

// With 20 pixels, a span of 19 takes the polyline and 40 the min-max lines, so both paths meet the
// same three codes.
TEST_F(AScanTracesTest, codesAreSkippedByThePolylineAndTheMinMaxLines)
{
    for (const int span : {19, 40}) {
        AScanDrawKit kit(20, 21, 1.0, 20);
        kit.state.lastSample = span;
        std::vector<short> samples(20, 50);
        // The kit's table puts these values far outside the picture, 32753 at row 20 - 6550 for
        // example, where a wrongly drawn code would go unseen. Their entries are therefore moved
        // to row 0, and the lit area must stay one row high, at row 10.
        samples[5] = 32753;
        samples[6] = 32754;
        samples[7] = -32755;
        // A code read as an amplitude would reach the top row.
        kit.state.pixelMap[quint16(qint16(32753))] = 0;
        kit.state.pixelMap[quint16(qint16(32754))] = 0;
        kit.state.pixelMap[quint16(qint16(-32755))] = 0;
        tracesDraw(kit, samples);
        const QRect lit = litRect(kit.picture(), tracesBlack);
        EXPECT_EQ(lit.top(), kit.rowOf(50)) << span;
        EXPECT_EQ(lit.bottom(), kit.rowOf(50)) << span;
        EXPECT_EQ(lit.left(), 0) << span;
        EXPECT_EQ(lit.right(), 19) << span;
    }
}

// Samples 6 to 9 are codes, so the pieces end at column 5 and start again at column 10. Only
// columns 7 and 8 are required to be dark; 6 and 9 border on the antialiased ends and are not
// checked.
TEST_F(AScanTracesTest, aCodeBreaksTheSmoothTraceIntoTwoPieces)
{
    AScanDrawKit kit(20, 21, 1.0, 20);
    kit.state.antialiasedTrace = true;
    std::vector<short> samples(20, 50);
    for (int i = 6; i <= 9; ++i)
        samples[i] = 32753;
    tracesDraw(kit, samples);
    const QImage picture = kit.picture();
    const auto columnLit = [&](int x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (tracesLit(picture, x, y))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(columnLit(2));
    EXPECT_FALSE(columnLit(7));
    EXPECT_FALSE(columnLit(8));
    EXPECT_TRUE(columnLit(14));
}

TEST_F(AScanTracesTest, aNullInputDrawsNothingAndHandsOnNothing)
{
    AScanDrawKit kit(20, 21);
    // Both outputs start with values other than the expected ones, so the test fails if the
    // callback returns without resetting them.
    const void* out = &kit;
    int outCount = 7;
    drawAScanCallback(&kit.dims, &kit.state, nullptr, 20, &out, &outCount, nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outCount, 0);
    EXPECT_TRUE(litRect(kit.picture(), tracesBlack).isNull());
}

// Positions are fractions of the 100 map entries: the markers fall on columns 10 and 90, the zone
// on 30 to 50 and the band on 60 to 80. Column 20 lies outside them all and must stay black.
TEST_F(AScanTracesTest, theOverlaysDrawMarkersZoneAndBandInTheirColours)
{
    viewAppearance.aScanLineWidth = 1;
    AScanDrawKit kit(100, 40, 1.0, 100);
    kit.ext.overlaysShown = true;
    kit.ext.markerPosition = 0.1;
    kit.ext.secondMarkerPosition = 0.9;
    kit.ext.zoneShown = true;
    kit.ext.zoneStart = 0.3;
    kit.ext.zoneEnd = 0.5;
    kit.ext.zoneHighHalf = true;
    kit.ext.bandShown = true;
    kit.ext.bandStart = 0.6;
    kit.ext.bandEnd = 0.8;
    // The trace itself stays out of the way, on the bottom row.
    tracesDraw(kit, std::vector<short>(100, 0));
    const QImage picture = kit.picture();
    EXPECT_EQ(picture.pixel(10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(90, 5), 0xFF0000FFu);
    // The zone fills the upper half only, between its two time pixels.
    EXPECT_EQ(picture.pixel(40, 5), AScanDrawKit::overBlack(QColor(204, 255, 255, 64)));
    EXPECT_EQ(picture.pixel(40, 30), tracesBlack);
    EXPECT_EQ(picture.pixel(70, 30), AScanDrawKit::overBlack(QColor(255, 165, 0, 80)));
    EXPECT_EQ(picture.pixel(20, 30), tracesBlack);
    EXPECT_EQ(kit.state.overlayPolygons.size(), 2);
}

// With 50 entries, position 1.0 gives entry 50 while the map ends at 49. The first marker stays at
// column 0, away from the pixel being read.
TEST_F(AScanTracesTest, theSecondMarkerIsDrawnOnlyAtPositionsUpToOne)
{
    for (const double position : {1.0, 1.01}) {
        AScanDrawKit kit(50, 20, 1.0, 50);
        kit.ext.overlaysShown = true;
        kit.ext.markerPosition = 0.0;
        kit.ext.secondMarkerPosition = position;
        tracesDraw(kit, std::vector<short>(50, 0));
        // 1.0 names entry N, one past the map: the last entry is drawn.
        EXPECT_EQ(kit.picture().pixel(49, 5) == 0xFF0000FFu, position <= 1.0) << position;
    }
}

// The kit starts with a white pen, so the expected colours appear only if setTracePenCallback runs
// before the drawing. Black backgrounds take aScanLineColor, the white one the high contrast
// colour, and both come out opaque though set without alpha.
TEST_F(AScanTracesTest, theTracePenFollowsTheBackgroundAndTheAppearance)
{
    viewAppearance.aScanLineColor = 0x00FF00;
    viewAppearance.aScanLineHighContrastColor = 0xFF0000;
    viewAppearance.aScanLineWidth = 1;
    struct Case
    {
        QRgb background;
        QRgb pen;
    };
    // The clear makes a background of 0 opaque black too.
    for (const Case& c :
         {Case{0xFF000000u, 0xFF00FF00u}, Case{0x00000000u, 0xFF00FF00u}, Case{0xFFFFFFFFu, 0xFFFF0000u}}) {
        AScanDrawKit kit(20, 21);
        kit.drawer->h2dSetBackgroundColor(c.background);
        kit.drawer->h2dClearBuffer();
        setTracePenCallback(&kit.dims, &kit.state, nullptr, 0, nullptr, nullptr, nullptr);
        tracesDraw(kit, std::vector<short>(20, 50));
        EXPECT_EQ(kit.picture().pixel(10, kit.rowOf(50)), c.pen) << std::hex << c.background;
    }
}

// The upper envelope keeps the larger value of both slices, 40 from the first and 70 from the
// second. The lower one starts at 255, above all samples, so a single update would pull entry 2
// down to 5; for a rectified signal it must still be 255.
TEST_F(AScanTracesTest, aRectifiedSignalNeverTouchesTheLowerEnvelope)
{
    struct Case
    {
        bool rectified;
        short lowerAfter;
    };
    for (const Case& c : {Case{true, 255}, Case{false, 5}}) {
        AScanDrawKit kit(20, 21, 1.0, 4);
        kit.dims.rectifiedSignal = c.rectified;
        kit.state.envelopeShown = true;
        kit.state.envelopeMax = {0, 0, 0, 0};
        kit.state.envelopeMin = {255, 255, 255, 255};
        const std::vector<short> first = {40, 60, 5, 0};
        const std::vector<short> second = {30, 70, 5, 0};
        updateEnvelopeCallback(&kit.dims, &kit.state, first.data(), 4, nullptr, nullptr, nullptr);
        updateEnvelopeCallback(&kit.dims, &kit.state, second.data(), 4, nullptr, nullptr, nullptr);
        EXPECT_EQ(kit.state.envelopeMax, QVector<short>({40, 70, 5, 0})) << c.rectified;
        EXPECT_EQ(kit.state.envelopeMin[2], c.lowerAfter) << c.rectified;
    }
}

// The envelope has four entries and the slice two, so entries 2 and 3 must keep their 0. This time
// envelopeKept is set instead of envelopeShown.
TEST_F(AScanTracesTest, theEnvelopeUpdateReadsNoFurtherThanTheSlice)
{
    AScanDrawKit kit(20, 21, 1.0, 4);
    kit.state.envelopeKept = true;
    kit.state.envelopeMax = {0, 0, 0, 0};
    const short two[] = {9, 9};
    updateEnvelopeCallback(&kit.dims, &kit.state, two, 2, nullptr, nullptr, nullptr);
    EXPECT_EQ(kit.state.envelopeMax, QVector<short>({9, 9, 0, 0}));
}

TEST_F(AScanTracesTest, theEnvelopeAndTheReferenceAreDrawnWithTheirPensAndThePenIsRestored)
{
    viewAppearance.envelopeLineColor = 0xFF0000;
    viewAppearance.envelopeLineWidth = 1;
    AScanDrawKit kit(20, 101, 1.0, 20);
    kit.dims.rectifiedSignal = true;
    // The envelope and the reference come from arrays in the state, which is why both calls below
    // pass a null slice and still draw.
    kit.state.traceCallback = &drawAScanCallback;
    kit.state.referenceTraceCallback = &drawAScanCallback;
    kit.state.envelopeMax = QVector<short>(20, 80);
    kit.state.envelopeMin = QVector<short>(20, 10);
    kit.state.referenceTrace = QVector<short>(20, 30);
    drawEnvelopeCallback(&kit.dims, &kit.state, nullptr, 0, nullptr, nullptr, nullptr);
    drawReferenceTraceCallback(&kit.dims, &kit.state, nullptr, 0, nullptr, nullptr, nullptr);
    const QImage picture = kit.picture();
    EXPECT_EQ(picture.pixel(10, kit.rowOf(80)), 0xFFFF0000u);
    // Only the upper envelope of a rectified signal.
    EXPECT_EQ(picture.pixel(10, kit.rowOf(10)), tracesBlack);
    EXPECT_EQ(picture.pixel(10, kit.rowOf(30)), referenceTraceColor);
    // White is the pen the kit set; a pen left behind by either callback would recolour whatever
    // is drawn next.
    EXPECT_EQ(kit.drawer->h2dPen().color().rgb(), 0xFFFFFFFFu);
}
