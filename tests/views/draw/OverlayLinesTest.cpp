#include "views/draw/OverlayLines.h"

#include "datasource/slice/SliceList.h"
#include "session/ViewAppearance.h"
#include "views/class/HViewGrid.h"
#include "views/ViewsTestKit.h"
#include "views/draw/AScanDrawKit.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/ScrollPainters.h"
#include "views/process/SliceDrawInfo.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zor::views::test;

namespace {

constexpr QRgb overlaysBlack = 0xFF000000u;

// A curve view's state: level v at row 100 - v, beam i at column 10 x i.
class OverlayLinesTest : public ::testing::Test
{
protected:
    OverlayLinesTest()
        : kit(100, 101)
    {
        viewAppearance.aScanLineWidth = 1;
        kit.state.pixelMap.resize(101);
        for (int v = 0; v <= 100; ++v)
            kit.state.pixelMap[v] = 100 - v;
        kit.state.indexMap.resize(10);
        for (int i = 0; i < 10; ++i)
            kit.state.indexMap[i] = 10 * i;
        kit.state.lastBeam = 9;
    }
    ~OverlayLinesTest() override { viewAppearance = saved; }

    const ViewAppearance saved = viewAppearance;
    AScanDrawKit kit;
};

} // namespace

TEST_F(OverlayLinesTest, toleranceLinesAreClampedToTheLevelsAndTheReferenceIsDashed)
{
    kit.ext.referenceLevel = 95;
    kit.ext.toleranceLevels = 10;
    drawToleranceLines(&kit.dims, &kit.state, nullptr, 0, nullptr, nullptr, nullptr);
    const QImage picture = kit.picture();
    // 105 is past the last level: the top row; 85 at row 15; the dashed reference at row 5 leaves gaps.
    EXPECT_EQ(picture.pixel(40, 0), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(40, 15), 0xFF00FF00u);
    int lit = 0;
    for (int x = 0; x <= 90; ++x)
        lit += picture.pixel(x, 5) == 0xFF00FF00u ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_LT(lit, 85);
    // The lines end at the last beam's column.
    EXPECT_EQ(picture.pixel(95, 15), overlaysBlack);
}

TEST_F(OverlayLinesTest, theTcgReferenceLineIsLightBlueOnBlackAndBlueOtherwise)
{
    struct Case
    {
        QRgb background;
        QRgb line;
    };
    for (const Case& c : {Case{0xFF000000u, 0xFF00AAFFu}, Case{0xFFFFFFFFu, 0xFF0000FFu}}) {
        kit.drawer->h2dSetBackgroundColor(c.background);
        kit.drawer->h2dClearBuffer();
        kit.ext.referenceLevel = 50;
        kit.ext.toleranceLevels = 0;
        kit.ext.referenceAmplitude = 30.7f;
        drawTcgLevelLines(&kit.dims, &kit.state, nullptr, 0, nullptr, nullptr, nullptr);
        const QImage picture = kit.picture();
        bool found = false;
        for (int x = 0; x <= 90 && !found; ++x)
            found = picture.pixel(x, 70) == c.line;
        EXPECT_TRUE(found) << std::hex << c.background;
    }
}

TEST_F(OverlayLinesTest, aCurveAboveFullScaleLeavesTheImageAndNegativeValuesAreNotDrawn)
{
    kit.drawer->h2dSetPenSettings(0xFFFFFFu, 1, false);
    const short values[10] = {16377, 16377, 20, 20, -5, -5, 40, 40, 40, 40};
    kit.state.pixelMap.resize(65536);
    for (int v = 0; v <= 100; ++v)
        kit.state.pixelMap[v] = 100 - v;
    drawCurveSegments(&kit.dims, &kit.state, values, 10, nullptr, nullptr, nullptr);
    const QImage picture = kit.picture();
    EXPECT_EQ(picture.pixel(25, 80), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(75, 60), 0xFFFFFFFFu);
    // From 16377 at row -1 the segment 0-1 lies above the image; -5 is left out with its neighbours' segments.
    EXPECT_EQ(picture.pixel(5, 0), overlaysBlack);
    for (int x = 41; x < 60; ++x)
        EXPECT_EQ(litRect(picture.copy(x, 0, 1, 101), overlaysBlack), QRect()) << x;
}

TEST_F(OverlayLinesTest, depthLinesInsideTheirRangeAreDrawnAndOthersAreNot)
{
    kit.ext.depthRangeSelector = 1;
    kit.ext.depthRanges[0] = 10.0;
    kit.ext.depthRanges[1] = 20.0;
    kit.ext.depthValues[0] = 15.0;
    kit.ext.depthValues[1] = 12.0;
    kit.ext.depthValues[2] = 25.0;
    drawDepthLines(&kit.dims, &kit.state, nullptr, 0, nullptr, nullptr, nullptr);
    const QImage picture = kit.picture();
    EXPECT_EQ(picture.pixel(45, qRound(101 * 0.2)), 0xFF00FF00u);
    EXPECT_NE(litRect(picture.copy(0, qRound(101 * 0.5), 100, 1), overlaysBlack), QRect());
    // 25 is outside 10..20: no line at all beyond the two.
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y)
        rows += litRect(picture.copy(0, y, 100, 1), overlaysBlack).isNull() ? 0 : 1;
    EXPECT_EQ(rows, 2);
}

TEST_F(OverlayLinesTest, thicknessLinesPairColoursWithValuesWhiteFirstThenTheirColour)
{
    // colour 1 with the current value, 2 with the minimum, 3 with the maximum, 4 with the average.
    AScanDrawKit thick(100, 100);
    thick.ext.depthExtent = 100.0;
    thick.ext.previousPosition = 4;
    thick.ext.currentPosition = 5;
    thick.dims.positionCount[0] = 10;
    thick.state.thicknessLineColors[0] = 0xFF0000;
    thick.state.thicknessLineColors[1] = 0x00FF00;
    thick.state.thicknessLineColors[2] = -1;
    thick.state.thicknessLineColors[3] = 0x0000FF;
    for (int k = 0; k < 4; ++k)
        thick.ext.previousLinePixels[k] = 0;
    SliceDrawInfo info;
    info.minThickness = 20;
    info.maxThickness = 40;
    info.meanThickness = 60;
    info.thickness = 80;
    drawThicknessLinesCallback(&thick.dims, &thick.state, nullptr, 0, nullptr, nullptr, &info);
    const QImage picture = thick.picture();
    // Column 55 is the current position's centre: red at the current value, green at the minimum, blue at the
    // average, nothing at the hidden maximum; a white border of the wider first pass around each.
    EXPECT_EQ(picture.pixel(55, 80), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(55, 20), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(55, 60), 0xFF0000FFu);
    EXPECT_EQ(picture.pixel(55, 40), overlaysBlack);
    bool whiteBorder = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            whiteBorder = whiteBorder || picture.pixel(55 + dx, 80 + dy) == 0xFFFFFFFFu;
    EXPECT_TRUE(whiteBorder);
    EXPECT_EQ(thick.ext.previousLinePixels[0], 80);
    EXPECT_EQ(thick.ext.previousPosition, 5);
}

TEST_F(OverlayLinesTest, theFirstThicknessPositionDrawsNothingButKeepsItsPixels)
{
    AScanDrawKit thick(100, 100);
    thick.ext.depthExtent = 100.0;
    thick.ext.currentPosition = 0;
    thick.dims.positionCount[0] = 10;
    thick.state.thicknessLineColors[0] = 0xFF0000;
    SliceDrawInfo info;
    info.thickness = 50;
    drawThicknessLinesCallback(&thick.dims, &thick.state, nullptr, 0, nullptr, nullptr, &info);
    EXPECT_TRUE(litRect(thick.picture(), overlaysBlack).isNull());
    EXPECT_EQ(thick.ext.previousLinePixels[0], 50);
}

namespace {

// A strip chart of 20 lines by 100 rows that writes one line per frame, a depth of d samples at row d.
struct ScrollingThicknessKit
{
    ScrollingThicknessKit()
    {
        kit.ext.depthExtent = 100.0;
        kit.ext.previousPosition = -1;
        kit.ext.scrollStep = 10;
        kit.state.thicknessLineColors[0] = 0xFF0000;
        kit.drawer->lock();
        kit.drawer->h2dFrameLayer()->fill(0xFF000000u);
        kit.drawer->unlock();
    }
    void frame(qint32 thickness, bool stacking)
    {
        SliceDrawInfo info;
        info.thickness = thickness;
        const void* out = nullptr;
        int n = 0;
        if (stacking) {
            scrollWrapColumns(&kit.dims, &kit.state, nullptr, 0, &out, &n, &info);
            drawStackedThicknessLinesCallback(&kit.dims, &kit.state, nullptr, 0, &out, &n, &info);
        } else {
            scrollShiftColumns(&kit.dims, &kit.state, nullptr, 0, &out, &n, &info);
            drawShiftedThicknessLinesCallback(&kit.dims, &kit.state, nullptr, 0, &out, &n, &info);
        }
    }
    QImage layer()
    {
        kit.drawer->lock();
        const QImage copy = kit.drawer->h2dFrameLayer()->copy();
        kit.drawer->unlock();
        return copy;
    }
    AScanDrawKit kit{20, 100};
};

constexpr QRgb thicknessRed = 0xFFFF0000u;

} // namespace

TEST_F(OverlayLinesTest, scrollingThicknessLinesJoinTheFramesInTheScrolledPictureAndFollowItsWrap)
{
    ScrollingThicknessKit strip;
    strip.frame(50, true);
    EXPECT_TRUE(litRect(strip.layer(), overlaysBlack).isNull()) << "the first frame has nothing to join";
    for (int k = 1; k < 6; ++k)
        strip.frame(50, true);
    // The segments stand in the frame layer, so the next frames' copies keep them, and the picture shows them.
    const QImage layer = strip.layer();
    const QImage shown = strip.kit.picture();
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(layer.pixel(x, 50), thicknessRed) << x;
        EXPECT_EQ(shown.pixel(x, 50), thicknessRed) << x;
    }
    EXPECT_EQ(layer.pixel(9, 50), overlaysBlack);
    EXPECT_EQ(layer.pixel(3, 40), overlaysBlack);
    // Past the end the picture moves back by the scroll step; the line goes on from where its end moved.
    for (int k = 6; k < 21; ++k)
        strip.frame(k < 20 ? 50 : 30, true);
    ASSERT_EQ(strip.kit.ext.writePosition, 11);
    const QImage wrapped = strip.layer();
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(wrapped.pixel(x, 50), thicknessRed) << x;
    EXPECT_EQ(wrapped.pixel(10, 30), thicknessRed) << "the newest frame's depth";
    EXPECT_EQ(wrapped.pixel(15, 50) | 0xFF000000u, overlaysBlack) << "behind the moved picture";
}

TEST_F(OverlayLinesTest, smoothScrollingThicknessLinesEnterAtTheFirstLine)
{
    ScrollingThicknessKit strip;
    strip.frame(20, false);
    strip.frame(20, false);
    strip.frame(70, false);
    const QImage layer = strip.layer();
    // Oldest to newest from right to left: 20, 20, then the segment down to 70 at the first line.
    // A 2-pixel pen straddles its row.
    const auto redAt = [&](int x, int y) {
        return layer.pixel(x, y) == thicknessRed || layer.pixel(x, y - 1) == thicknessRed;
    };
    EXPECT_TRUE(redAt(2, 20));
    EXPECT_TRUE(redAt(0, 70));
    for (int y = 25; y < 70; y += 5)
        EXPECT_TRUE(layer.pixel(0, y) == thicknessRed || layer.pixel(1, y) == thicknessRed) << y;
    EXPECT_EQ(layer.pixel(5, 20), overlaysBlack);
}

TEST_F(OverlayLinesTest, thicknessLinesOverASliceListSkipZeroValuesAndNullSlices)
{
    AScanDrawKit thick(100, 100);
    thick.ext.depthExtent = 100.0;
    thick.state.thicknessLineColors[0] = 0xFF0000;
    zor::datasource::SliceList list;
    for (int k = 0; k < 4; ++k) {
        zor::datasource::Slice slice = k == 2 ? zor::datasource::Slice() : zor::datasource::Slice::owning(1);
        if (!slice.isNull())
            slice.data().thickness = 30;
        list.slices.append(slice);
    }
    drawThicknessListCallback(&thick.dims, &thick.state, &list, 0, nullptr, nullptr, nullptr);
    const QImage picture = thick.picture();
    // Slices 0 and 1 are joined (centres 12 and 37); 2 is null, so 1-2 and 2-3 are not.
    EXPECT_EQ(picture.pixel(25, 30), 0xFFFF0000u);
    EXPECT_EQ(picture.pixel(62, 30), overlaysBlack);
    EXPECT_EQ(picture.pixel(80, 30), overlaysBlack);
}

TEST_F(OverlayLinesTest, theGridStepDrawsTheViewsGridIntoThePictureAndPassesItsInputOn)
{
    viewAppearance.gridColor = 0x123456;
    HViewGrid grid;
    grid.verticalLines = true;
    kit.state.grid = &grid;
    kit.state.horizontalTicks = {10, 30};
    const short samples[2] = {1, 2};
    const void* out = nullptr;
    int outCount = 0;
    drawGridCallback(&kit.dims, &kit.state, samples, 2, &out, &outCount, nullptr);
    EXPECT_EQ(out, samples);
    EXPECT_EQ(outCount, 2);
    const QImage picture = kit.picture();
    EXPECT_EQ(picture.pixel(10, 50), 0xFF123456u);
    EXPECT_EQ(picture.pixel(30, 5), 0xFF123456u);
    EXPECT_EQ(litRect(picture, overlaysBlack), QRect(10, 0, 21, 101));
    // Without a grid the step only hands the input on.
    kit.state.grid = nullptr;
    drawGridCallback(&kit.dims, &kit.state, samples, 2, &out, &outCount, nullptr);
    EXPECT_EQ(out, samples);
}

TEST(OverlayZoomIconsTest, theIconsSitAtTheMiddleOfTwoEdgesFivePixelsIn)
{
    const QImage left(QStringLiteral(":/icons/zoom/zoom_left.png"));
    const QImage up(QStringLiteral(":/icons/zoom/zoom_up.png"));
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(up.isNull());
    const struct
    {
        bool horizontal;
        QRect first;
        QRect second;
    } cases[] = {
        {true, QRect(5, (81 - left.height()) / 2, left.width(), left.height()),
         QRect(121 - left.width() - 5, (81 - left.height()) / 2, left.width(), left.height())},
        {false, QRect((121 - up.width()) / 2, 5, up.width(), up.height()),
         QRect((121 - up.width()) / 2, 81 - up.height() - 5, up.width(), up.height())},
    };
    for (const auto& c : cases) {
        QImage picture(121, 81, QImage::Format_RGB32);
        picture.fill(overlaysBlack);
        {
            QPainter painter(&picture);
            if (c.horizontal)
                drawHorizontalZoomIcons(&painter);
            else
                drawVerticalZoomIcons(&painter);
        }
        const QRect lit = litRect(picture, overlaysBlack);
        // Each icon lies inside its own place; together they are all that is drawn.
        const QRect firstHalf = c.horizontal ? QRect(0, 0, 60, 81) : QRect(0, 0, 121, 40);
        EXPECT_TRUE(c.first.contains(litRect(picture.copy(firstHalf), overlaysBlack))) << c.horizontal;
        EXPECT_TRUE((c.first | c.second).contains(lit)) << c.horizontal;
        EXPECT_TRUE(lit.intersects(c.first)) << c.horizontal;
        EXPECT_TRUE(lit.intersects(c.second)) << c.horizontal;
    }
}

TEST_F(OverlayLinesTest, heldPositionsRowsSitInTheirWindowsAndAFocalLawWithoutAWindowBreaksTheCurve)
{
    // Ten focal laws of 100 buckets; each window 20 to 70, held half way (row 50 of 101) but law 4 has no window
    // and law 6 one of no width.
    kit.dims.samplesPerBeam = 100;
    kit.state.heldPositions.resize(10);
    for (int i = 0; i < 10; ++i) {
        kit.ext.beamWindowStart.append(i == 4 ? -1 : 20);
        kit.ext.beamWindowEnd.append(i == 4 ? -1 : i == 6 ? 20 : 70);
        kit.state.heldPositions[i] = i * 100 + 45;
    }
    kit.state.drawer->h2dSetPenSettings(0xFFFF00u, 1, false);
    drawHeldPositions(&kit.dims, &kit.state);
    const QImage picture = kit.picture();
    // 101 x 25 / 50 = 50.5: row 51.
    EXPECT_EQ(picture.pixel(15, 51), 0xFFFFFF00u);
    EXPECT_EQ(picture.pixel(75, 51), 0xFFFFFF00u);
    // Nothing towards row 0 around the laws without a window: no false echo at the zone start.
    for (int x = 31; x < 50; ++x)
        EXPECT_EQ(litRect(picture.copy(x, 0, 1, 50), overlaysBlack), QRect()) << x;
    for (int x = 51; x < 70; ++x)
        EXPECT_EQ(litRect(picture.copy(x, 0, 1, 50), overlaysBlack), QRect()) << x;
}
