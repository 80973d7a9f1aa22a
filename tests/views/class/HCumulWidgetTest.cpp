/*
 * Drives HCumulWidget with synthetic mouse input and checks the interval it holds, the rectangle
 * it paints, its drag mode, pointer shape and signals. CumulBar fixes the scale at 3 pixels per
 * value, from which the pixel numbers in the zone and drag tests follow. A drag is a press, which
 * picks the mode, then moves measured from the pressed pixel, so the order of calls matters.
 */
#include "views/class/HCumulWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A bar 300 pixels wide over 0..100 with the interval 10..30: the rectangle runs from pixel 30 to pixel 89.
struct CumulBar
{
    CumulBar()
    {
        bar.resize(300, 16);
        bar.show();
    }
    void press(int x, int y = 8, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&bar, button, Qt::NoModifier, QPoint(x, y));
    }
    void move(int x, int y = 8)
    {
        // Built by hand so that it reports the left button as held. sendEvent delivers it before
        // returning, so the interval can be read straight after, and the position may lie outside
        // the bar.
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
    }
    void release(int x, int y = 8) { QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    std::pair<int, int> interval() const { return {bar.left(), bar.right()}; }

    HCumulWidget bar;
};

TEST(HCumulWidgetTest, aNewBarIsSixteenPixelsHighOverAHundredWithTheInterval10To30)
{
    HCumulWidget bar;
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.left(), 10);
    EXPECT_EQ(bar.right(), 30);
    EXPECT_EQ(bar.minimumHeight(), 16);
    EXPECT_EQ(bar.maximumHeight(), 16);
    EXPECT_TRUE(bar.hasMouseTracking());
    EXPECT_EQ(bar.frameStyle(), QFrame::Panel | QFrame::Sunken);
    bar.setHighlighted(true);
    EXPECT_TRUE(bar.isHighlighted());
}

TEST(HCumulWidgetTest, theIntervalMapsOntoTheBarsPixels)
{
    CumulBar b;
    // Both corners belong to a QRect, so the last column is 30 * 3 - 1 = 89.
    EXPECT_EQ(b.bar.innerRect(), QRect(QPoint(30, 0), QPoint(89, 15)));
    const QImage image = b.bar.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(60, 8)), QColor(Qt::gray));
    EXPECT_EQ(QColor(image.pixel(30, 8)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(89, 8)), QColor(Qt::black));
    EXPECT_NE(QColor(image.pixel(20, 8)), QColor(Qt::gray));
    EXPECT_NE(QColor(image.pixel(120, 8)), QColor(Qt::gray));

    b.bar.setRectInterval(-5, 200);
    EXPECT_EQ(b.interval(), std::make_pair(0, 100));
    EXPECT_EQ(b.bar.innerRect(), QRect(QPoint(0, 0), QPoint(299, 15)));
}

struct ZoneCase
{
    int x;
    int y;
    Qt::MouseButton button;
    int mode;
};

class HCumulWidgetZoneTest : public ::testing::TestWithParam<ZoneCase>
{
};

TEST_P(HCumulWidgetZoneTest, aPressChoosesTheDragByItsZone)
{
    const ZoneCase& c = GetParam();
    CumulBar b;
    b.press(c.x, c.y, c.button);
    EXPECT_EQ(b.bar.dragMode(), c.mode) << c.x << "," << c.y;
}

// The edges count as pixels 30 and 90 and take presses up to 7 pixels away: 23 to 37 gives mode 2,
// 83 to 97 gives mode 3. Mode 1, the whole rectangle, covers 39 to 81, so pixels 38 and 82 start
// nothing.
INSTANTIATE_TEST_SUITE_P(Zones, HCumulWidgetZoneTest,
                         ::testing::Values(ZoneCase{23, 8, Qt::LeftButton, 2}, ZoneCase{37, 8, Qt::LeftButton, 2},
                                           ZoneCase{22, 8, Qt::LeftButton, 0}, ZoneCase{38, 8, Qt::LeftButton, 0},
                                           ZoneCase{39, 8, Qt::LeftButton, 1}, ZoneCase{81, 8, Qt::LeftButton, 1},
                                           ZoneCase{82, 8, Qt::LeftButton, 0}, ZoneCase{83, 8, Qt::LeftButton, 3},
                                           ZoneCase{97, 8, Qt::LeftButton, 3}, ZoneCase{98, 8, Qt::LeftButton, 0},
                                           ZoneCase{60, 0, Qt::LeftButton, 0}, ZoneCase{60, 15, Qt::LeftButton, 1},
                                           ZoneCase{60, 8, Qt::MiddleButton, 1}, ZoneCase{60, 8, Qt::RightButton, 0}));

TEST(HCumulWidgetTest, thePointerShowsWhatAPressThereWouldDrag)
{
    CumulBar b;
    const struct
    {
        int x;
        int y;
        Qt::CursorShape shape;
    } cases[] = {{30, 8, Qt::SizeHorCursor}, {92, 8, Qt::SizeHorCursor}, {60, 8, Qt::SizeAllCursor},
                 {150, 8, Qt::ArrowCursor},  {92, 0, Qt::ArrowCursor},   {38, 8, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        b.move(c.x, c.y);
        EXPECT_EQ(b.bar.cursor().shape(), c.shape) << c.x << "," << c.y;
    }
}

TEST(HCumulWidgetTest, aLeftEdgeStepMayReachTheRightEdgeButNotPassIt)
{
    CumulBar b;
    QSignalSpy changes(&b.bar, &HCumulWidget::insideRectChanged);
    b.press(30);
    ASSERT_EQ(b.bar.dragMode(), 2);
    // 63 pixels are 21 values and would put the left edge at 31, so the whole step is refused
    // instead of being cut to 30.
    b.move(93);
    EXPECT_EQ(b.interval(), std::make_pair(10, 30));
    EXPECT_EQ(changes.count(), 0);
    // The refused step left the reference at pixel 30: 60 pixels are 20 values, and the edges
    // meet.
    b.move(90);
    EXPECT_EQ(b.interval(), std::make_pair(30, 30));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0), (QList<QVariant>{30, 30}));

    CumulBar r;
    r.press(89);
    ASSERT_EQ(r.bar.dragMode(), 3);
    // -69 pixels are -23 values, which would take the right edge to 7, below 10. Outward, 411
    // pixels are 137 values, and there the edge is cut to 100.
    r.move(20);
    EXPECT_EQ(r.interval(), std::make_pair(10, 30));
    r.move(500);
    EXPECT_EQ(r.interval(), std::make_pair(10, 100));
}

// One pixel is a third of a value and rounds to 0, two pixels round to 1. The reference must stay
// at the pressed pixel after an empty step, or a slow drag would never change anything.
TEST(HCumulWidgetTest, slowDragsAccumulateUntilAWholeValue)
{
    CumulBar b;
    QSignalSpy changes(&b.bar, &HCumulWidget::insideRectChanged);
    b.press(60);
    b.move(61);
    EXPECT_EQ(b.interval(), std::make_pair(10, 30));
    EXPECT_EQ(changes.count(), 0);
    b.move(62);
    EXPECT_EQ(b.interval(), std::make_pair(11, 31));
    EXPECT_EQ(changes.count(), 1);
}

TEST(HCumulWidgetTest, movingTheRectangleKeepsItsWidthWithinTheRange)
{
    CumulBar b;
    b.press(60);
    // 540 pixels are 180 values; the rectangle stops when its right edge reaches 100, still 20
    // wide.
    b.move(600);
    EXPECT_EQ(b.interval(), std::make_pair(80, 100));
    b.move(-600);
    EXPECT_EQ(b.interval(), std::make_pair(0, 20));
}

TEST(HCumulWidgetTest, aReleaseAnnouncesTheIntervalEvenAfterAClick)
{
    CumulBar b;
    QSignalSpy changes(&b.bar, &HCumulWidget::insideRectChanged);
    b.press(150);
    b.release(150);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0), (QList<QVariant>{10, 30}));
    EXPECT_EQ(b.bar.dragMode(), 0);
    EXPECT_EQ(b.bar.cursor().shape(), Qt::ArrowCursor);
}

TEST(HCumulWidgetTest, aDoubleClickSelectsTheWholeRange)
{
    CumulBar b;
    QSignalSpy changes(&b.bar, &HCumulWidget::insideRectChanged);
    QTest::mouseDClick(&b.bar, Qt::LeftButton, Qt::NoModifier, QPoint(150, 8));
    EXPECT_EQ(b.interval(), std::make_pair(0, 100));
    // The presses and releases of a double click may announce intervals too, so only the last
    // signal is fixed.
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), (QList<QVariant>{0, 100}));
}

TEST(HCumulWidgetTest, anEmptyRangeOrAnUnlaidBarHasNoRectangleAndNoDrag)
{
    CumulBar b;
    b.bar.setMaximum(0);
    EXPECT_TRUE(b.bar.innerRect().isNull());
    // The spy starts after setMaximum, so it counts only what the mouse causes.
    QSignalSpy changes(&b.bar, &HCumulWidget::insideRectChanged);
    b.press(0);
    EXPECT_EQ(b.bar.dragMode(), 0);
    b.move(100);
    EXPECT_EQ(changes.count(), 0);
    const QImage image = b.bar.grab().toImage();
    EXPECT_NE(QColor(image.pixel(0, 8)), QColor(Qt::gray));

    CumulBar narrow;
    narrow.bar.resize(0, 16);
    EXPECT_TRUE(narrow.bar.innerRect().isNull());
    narrow.press(0);
    narrow.move(50);
    EXPECT_EQ(narrow.interval(), std::make_pair(10, 30));
}

} // namespace
