/*
 * Checks that a zoom bar and the zoom and first frame of a B-scan follow each other. `bind` ties
 * the bar to the view by file and view name, and `setWindow` commits values whose effect is read
 * from the bar. In the other direction, mouse events or `slotRangeChanged` act on the bar, and
 * `zoom` and `start` read the view. The expected numbers rest on 1000 frames over 300 pixels and a
 * visible length of frames x 100 / zoom.
 */
#include "views/class/HZoomViewWidget.h"

#include "config/inspection/Inspection.h"
#include "param/Transaction.h"
#include "session/view/ViewModelFixture.h"

#include <QMouseEvent>
#include <QTest>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::session::test::ViewModelFixture;

// A B-scan of a file of 1000 frames under a zoom bar 300 pixels wide.
class HZoomViewWidgetTest : public ViewModelFixture
{
protected:
    HZoomViewWidgetTest()
        : view(addView(QStringLiteral("zoomed"), zor::enums::View2dType::B_SCAN))
    {
        Transaction guard;
        config.inspection().frameQty.setValue(zor::BaseType<unsigned int>(1000u));
        guard.validateAndCommitOrCancel();
    }
    void bind()
    {
        bar.resize(300, 16);
        bar.show();
        bar.setView(open.file->objectName(), QStringLiteral("zoomed"));
    }
    // The zoom is committed first, so the start is set on a view already zoomed in. At 400 % the
    // window is 1000 x 100 / 400 = 250 frames long, so start 100 ends at frame 350.
    void setWindow(double zoom, unsigned start)
    {
        {
            Transaction guard;
            view->options.zoom.setValue(zor::datatype::Percent(zoom));
            guard.validateAndCommitOrCancel();
        }
        {
            Transaction guard;
            view->options.frameStart.setValue(zor::datatype::Index(start));
            guard.validateAndCommitOrCancel();
        }
        // No event loop runs between the steps, so posted events are delivered here before a test
        // reads the bar.
        QCoreApplication::sendPostedEvents();
    }
    double zoom()
    {
        Transaction guard;
        return view->options.zoom.get().value();
    }
    unsigned start()
    {
        Transaction guard;
        return view->options.frameStart.get().value();
    }
    void move(int x)
    {
        // A move names no button of its own; the left button in the held set makes it a drag.
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 8), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
    }

    zor::session::View2dData* view;
    HZoomViewWidget bar;
};

TEST_F(HZoomViewWidgetTest, theBarFollowsTheViewsFrameWindow)
{
    bind();
    EXPECT_EQ(bar.maximum(), 1000);
    EXPECT_EQ(bar.left(), 0);
    EXPECT_EQ(bar.right(), 1000);
    setWindow(400, 100);
    EXPECT_EQ(bar.maximum(), 1000);
    EXPECT_EQ(bar.left(), 100);
    EXPECT_EQ(bar.right(), 350);
    // The user sees the shown frames as the grey rectangle over the tenth to the 35th hundredth of the bar.
    const QRect shown = bar.innerRect();
    EXPECT_NEAR(shown.left(), 30, 1);
    EXPECT_NEAR(shown.right(), 105, 1);
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(shown.center())), QColor(Qt::gray));
    EXPECT_NE(QColor(image.pixel(200, 8)), QColor(Qt::gray));
    EXPECT_NE(QColor(image.pixel(15, 8)), QColor(Qt::gray));
}

TEST_F(HZoomViewWidgetTest, aDoubleClickShowsEveryFrame)
{
    bind();
    setWindow(400, 100);
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 8));
    EXPECT_EQ(zoom(), 100.0);
    EXPECT_EQ(start(), 0u);
    EXPECT_EQ(bar.left(), 0);
    EXPECT_EQ(bar.right(), 1000);
}

TEST_F(HZoomViewWidgetTest, draggingTheRectangleMovesTheFirstFrame)
{
    bind();
    setWindow(400, 100);
    const int middle = bar.innerRect().center().x();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(middle, 8));
    // 30 of 300 pixels are 100 of 1000 frames, so the start goes from 100 to 200 while the zoom
    // stays.
    move(middle + 30);
    EXPECT_EQ(start(), 200u);
    EXPECT_EQ(zoom(), 400.0);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(middle + 30, 8));
    EXPECT_EQ(start(), 200u);
    EXPECT_EQ(zoom(), 400.0);
}

TEST_F(HZoomViewWidgetTest, aZeroLengthAreaIsTheLargestZoomAtTheOldStart)
{
    bind();
    setWindow(400, 100);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar.innerRect().left(), 8));
    // QRect::right() is the last pixel inside, so one more puts the dragged left edge on the right
    // one. An empty range has no finite zoom; the view takes the maximum instead and keeps start
    // 100.
    move(bar.innerRect().right() + 1);
    double largest = 0;
    {
        Transaction guard;
        largest = view->options.zoom.max().value();
    }
    EXPECT_EQ(largest, 10000.0);
    EXPECT_EQ(zoom(), largest);
    EXPECT_EQ(start(), 100u);

    bar.slotRangeChanged(300, 300);
    EXPECT_EQ(zoom(), largest);
    EXPECT_EQ(start(), 100u);
}

TEST_F(HZoomViewWidgetTest, aClickChangesNothing)
{
    bind();
    setWindow(400, 100);
    // Pixel 250 lies outside the rectangle; a press and release without a move must not count as a
    // new area.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(250, 8));
    EXPECT_EQ(zoom(), 400.0);
    EXPECT_EQ(start(), 100u);
}

TEST_F(HZoomViewWidgetTest, aFileWithoutFramesGivesAnEmptyBar)
{
    {
        Transaction guard;
        config.inspection().frameQty.setValue(zor::BaseType<unsigned int>(0u));
        guard.validateAndCommitOrCancel();
    }
    bind();
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_TRUE(bar.innerRect().isNull());
    // With a maximum of 0 no pixel stands for a frame, so the click has to leave the zoom alone.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    EXPECT_EQ(zoom(), 100.0);
}

TEST_F(HZoomViewWidgetTest, aMissingViewLeavesTheBarAsItIs)
{
    bar.resize(300, 16);
    bar.show();
    bar.setView(open.file->objectName(), QStringLiteral("noSuchView"));
    // A bar that found no view stays at 100, and a range change on it must not reach the view
    // `zoomed`.
    EXPECT_EQ(bar.maximum(), 100);
    bar.slotRangeChanged(0, 10);
    bar.setView(QStringLiteral("noSuchFile"), QStringLiteral("zoomed"));
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(zoom(), 100.0);
}

} // namespace
