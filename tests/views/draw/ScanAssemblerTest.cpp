/*
 * Checks how the horizontal and vertical assemblers map amplitude and time to pixels. Both are
 * built on one kit's state and two lookup tables, amplitude through pixelMap and time through
 * indexMap, so a test sets the tables or zone fields first and then compares both results.
 * Horizontal runs time along x and amplitude along y; vertical swaps the two.
 */
#include "views/draw/HorizontalScanAssembler.h"
#include "views/draw/VerticalScanAssembler.h"

#include "views/ViewsTestKit.h"
#include "views/draw/AScanDrawKit.h"

#include <gtest/gtest.h>

using namespace zor::views::test;

TEST(ScanAssemblerTest, theZoneCoversTheHalfOfTheAmplitudeAxisThatTheFlagChooses)
{
    AScanDrawKit kit(401, 300);
    const HorizontalScanAssembler horizontal(&kit.state, &kit.state.pixelMap, &kit.state.indexMap);
    const VerticalScanAssembler vertical(&kit.state, &kit.state.pixelMap, &kit.state.indexMap);
    // The amplitude axis is split by integer division, 401 / 2 = 200, and the upper half takes the
    // odd pixel. High amplitudes lie at large x in the vertical view but at small y in the
    // horizontal one, so the same flag picks opposite ends.
    const struct
    {
        const ScanAssembler* assembler;
        bool highHalf;
        int start;
        int end;
    } cases[] = {{&vertical, true, 200, 401},
                 {&vertical, false, 0, 200},
                 {&horizontal, true, 0, 150},
                 {&horizontal, false, 150, 300}};
    for (const auto& c : cases) {
        kit.ext.zoneHighHalf = c.highHalf;
        EXPECT_EQ(c.assembler->amplitudeZoneStart(), c.start) << c.highHalf;
        EXPECT_EQ(c.assembler->amplitudeZoneEnd(), c.end) << c.highHalf;
    }
    EXPECT_EQ(horizontal.timeAxisLength(), 401);
    EXPECT_EQ(vertical.timeAxisLength(), 300);
}

TEST(ScanAssemblerTest, theZonesTimePixelsRoundTheFractionsOfTheLastIndex)
{
    AScanDrawKit kit(401, 300);
    kit.state.indexMap.resize(512);
    // The offset of 1000 tells a looked-up pixel from a bare index. 0.25 x 511 = 127.75 rounds to
    // 128 and 0.5 x 511 = 255.5 to 256, where truncation would give 1127 and 1255.
    for (int i = 0; i < 512; ++i)
        kit.state.indexMap[i] = 1000 + i;
    kit.ext.zoneStart = 0.25;
    kit.ext.zoneEnd = 0.5;
    kit.ext.zoneHighHalf = false;
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    HorizontalScanAssembler(&kit.state, &kit.state.pixelMap, &kit.state.indexMap).zoneRect(&x1, &x2, &y1, &y2);
    EXPECT_EQ(x1, 1128);
    EXPECT_EQ(x2, 1256);
    EXPECT_EQ(y1, 150);
    EXPECT_EQ(y2, 300);
    VerticalScanAssembler(&kit.state, &kit.state.pixelMap, &kit.state.indexMap).zoneRect(&x1, &x2, &y1, &y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 200);
    EXPECT_EQ(y1, 1128);
    EXPECT_EQ(y2, 1256);
}

TEST(ScanAssemblerTest, pointsAndLinesReadTheAmplitudeTableByTheSamplesSixteenBits)
{
    AScanDrawKit kit(20, 10);
    // A sample of -1 read as unsigned 16 bits is 65535, so negative samples use the table's upper
    // half instead of a negative index.
    kit.state.pixelMap[65535] = 7;
    kit.state.pixelMap[3] = 2;
    const HorizontalScanAssembler horizontal(&kit.state, &kit.state.pixelMap, &kit.state.indexMap);
    const VerticalScanAssembler vertical(&kit.state, &kit.state.pixelMap, &kit.state.indexMap);
    QPolygon points;
    horizontal.appendPoint(points, -1, 4);
    vertical.appendPoint(points, -1, 4);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0], QPoint(4, 7));
    EXPECT_EQ(points[1], QPoint(7, 4));
    QVector<QLine> lines;
    horizontal.appendLine(lines, -1, 3, 5);
    vertical.appendLine(lines, -1, 3, 5);
    ASSERT_EQ(lines.size(), 2);
    // The horizontal line lists b's end first, the vertical one a's.
    EXPECT_EQ(lines[0], QLine(5, 2, 5, 7));
    EXPECT_EQ(lines[1], QLine(7, 5, 2, 5));
}

TEST(ScanAssemblerTest, aTimeLineCrossesTheWholeAmplitudeAxis)
{
    AScanDrawKit kit(20, 10);
    HorizontalScanAssembler(&kit.state, &kit.state.pixelMap, &kit.state.indexMap).drawTimeLine(kit.drawer.get(), 6);
    EXPECT_EQ(litRect(kit.picture(), 0xFF000000u), QRect(6, 0, 1, 10));
    // Without clearing, the lit rectangle would enclose both lines.
    kit.drawer->h2dClearBuffer();
    VerticalScanAssembler(&kit.state, &kit.state.pixelMap, &kit.state.indexMap).drawTimeLine(kit.drawer.get(), 3);
    EXPECT_EQ(litRect(kit.picture(), 0xFF000000u), QRect(0, 3, 20, 1));
}

TEST(ScanAssemblerTest, bandsAndRectanglesAreTheFourCornersInOrder)
{
    AScanDrawKit kit(20, 10);
    const HorizontalScanAssembler horizontal(&kit.state, &kit.state.pixelMap, &kit.state.indexMap);
    const VerticalScanAssembler vertical(&kit.state, &kit.state.pixelMap, &kit.state.indexMap);
    // The far edges are the full sizes, 10 and 20, one past the last pixel. Polygon equality also
    // compares corner order.
    EXPECT_EQ(horizontal.timeBand(2, 5), QPolygonF({{2, 0}, {5, 0}, {5, 10}, {2, 10}}));
    EXPECT_EQ(vertical.timeBand(2, 5), QPolygonF({{0, 2}, {20, 2}, {20, 5}, {0, 5}}));
    EXPECT_EQ(vertical.rectPolygon(1, 3, 4, 6), QPolygonF({{1, 4}, {3, 4}, {3, 6}, {1, 6}}));
}
