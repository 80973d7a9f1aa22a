/*
 * Checks the frame window of HNCView, that is its zoom, range and first frame, through a concrete
 * HCScan, along with panning, the rendering thread, the critical update and the zoom icons. A view
 * from shownView covers 1000 frames on 200 by 100 pixels, so before any zoom one pixel is 5 frames
 * along the width or 10 along the height. The tests call the view's handlers directly and compare
 * the window before and after.
 */
#include "views/class/HNCView.h"

#include "config/inspection/Inspection.h"
#include "param/Breaker.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HCScan.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The frame-window base under a real view of it, with what a test reads.
class FrameWindowView : public HCScan
{
public:
    using HCScan::HCScan;
    QSet<param::Param*> criticalDependencies() const
    {
        Transaction guard;
        return mCriticalBreaker->dependencies();
    }
    // Passes on both amounts each time, even a zero one; the view itself has to pick the direction
    // that runs along its frames.
    void scrollAlong(double horizontal, double vertical)
    {
        scrollHorizontal(horizontal);
        scrollVertical(vertical);
    }
};

class HNCViewTest : public ::testing::Test
{
protected:
    HNCViewTest() { setFrames(1000); }

    // ASSERT_TRUE leaves only the function it stands in, so after a failed commit the calling test
    // still goes on. It also needs a void return type, so shownView, which returns a view, has to
    // use EXPECT_TRUE.
    void setAnalysis(bool analysis)
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(analysis));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    void setFrames(unsigned frames)
    {
        Transaction guard;
        open.file->config().inspection().frameQty.setValue(BaseType<unsigned int>(frames));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    // An analysis view of 1000 frames, 200 pixels wide.
    std::unique_ptr<FrameWindowView> shownView(int orientation = 0)
    {
        setAnalysis(true);
        auto view = std::make_unique<FrameWindowView>(QStringLiteral("ncFile"), scanName(), QString());
        {
            Transaction guard;
            view->model()->options.orientation.setValue(
                session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(orientation)));
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        // Both updates come after the commit, so the new orientation is in place for them, and the
        // view is shown last.
        view->updateParamSysCritical();
        view->updateParamSysRuntime();
        shown.show(*view, *open.file, 200, 100);
        return view;
    }
    struct Window
    {
        double zoom;
        unsigned range;
        unsigned start;
    };
    // Reads the three values in one transaction, so they describe the same state. Range and start
    // are unsigned: a start below 0 would wrap to a huge number instead of turning negative.
    Window window(HView& view)
    {
        Transaction guard;
        const session::ViewOptions2dData& options = view.model()->options;
        return {options.zoom.get().value(), options.frameRange.get().value(), options.frameStart.get().value()};
    }
    // The delta is Qt's angle delta, in which 120 is one notch of an ordinary wheel.
    static void wheel(HNCView& view, int x, int delta)
    {
        QWheelEvent event(QPointF(x, 50), QPointF(x, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        view.wheel(nullptr, &event);
    }

    const config::test::OpenFile open{QStringLiteral("ncFile"), QString()};
    DataViewShow shown;
};

} // namespace

TEST_F(HNCViewTest, theScaleRecordStartsWithItsDefaults)
{
    FrameWindowView view(QStringLiteral("ncFile"), scanName(), QString());
    const ExtendedProperties* ext = view.viewState().extendedProperties;
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->rowQty, 1024);
    EXPECT_EQ(ext->columnQty, 1);
    EXPECT_EQ(ext->firstColumn, 0);
    EXPECT_EQ(ext->firstRow, 0);
    EXPECT_EQ(ext->rowsPerPixel, 1.0f);
    EXPECT_EQ(ext->columnsPerPixel, 1.0f);
    EXPECT_EQ(ext->pixelsPerColumn, 1.0);
    EXPECT_EQ(ext->pixelsPerRow, 1.0f);
    EXPECT_EQ(ext->windowLine, -1);
    EXPECT_EQ(ext->windowLastLine, -1);
    EXPECT_EQ(ext->windowFirstSample, -1);
    EXPECT_EQ(ext->windowLastSample, -1);
    EXPECT_TRUE(view.zoomAllowed());
}

TEST_F(HNCViewTest, theFrameUnderAPixelIsClampedToTheWindow)
{
    struct Case
    {
        int orientation;
        int x;
        int y;
        int frame;
    };
    // Orientations 0 and 1 read x over 200 pixels, 2 and 3 read y over 100, and 1 and 3 count
    // backwards: x = 50 is 250 frames in, which orientation 1 turns into 1000 - 250 = 750. Pixel
    // 400 would be frame 2000 and is cut to the window's end, 1000, not to the last index 999.
    for (const Case& c : {Case{0, 100, 0, 500}, Case{0, -50, 0, 0}, Case{0, 400, 0, 1000}, Case{1, 50, 0, 750},
                          Case{2, 0, 50, 500}, Case{3, 0, 25, 750}}) {
        std::unique_ptr<FrameWindowView> view = shownView(c.orientation);
        EXPECT_EQ(view->frameAt(c.x, c.y), c.frame) << c.orientation << " " << c.x << " " << c.y;
    }
}

TEST_F(HNCViewTest, aWheelNotchZoomsByFivePercentKeepingTheFrameUnderThePointer)
{
    std::unique_ptr<FrameWindowView> view = shownView();
    const Window before = window(*view);
    ASSERT_EQ(before.zoom, 100.0);
    ASSERT_EQ(before.range, 1000u);
    // Below one notch nothing happens.
    wheel(*view, 150, 119);
    EXPECT_EQ(window(*view).zoom, 100.0);
    wheel(*view, 150, 120);
    const Window zoomed = window(*view);
    EXPECT_EQ(zoomed.zoom, 105.0);
    EXPECT_LT(zoomed.range, 1000u);
    // The frame that was at pixel 150 (750) stays there within a frame.
    EXPECT_NEAR(zoomed.start + 750.0 / 1000.0 * zoomed.range, 750.0, 1.0);
    // The way back has to land on exactly 100, so the step is five points; taking five percent off
    // 105 would give 99.75.
    wheel(*view, 150, -120);
    EXPECT_EQ(window(*view).zoom, 100.0);
}

TEST_F(HNCViewTest, zoomingOutAtOneHundredPercentChangesNothing)
{
    std::unique_ptr<FrameWindowView> view = shownView();
    const Window before = window(*view);
    view->zoomAt(500, -2.0);
    const Window after = window(*view);
    EXPECT_EQ(after.zoom, before.zoom);
    EXPECT_EQ(after.range, before.range);
    EXPECT_EQ(after.start, before.start);
}

TEST_F(HNCViewTest, aZoomNearTheEndClampsTheFirstFrame)
{
    std::unique_ptr<FrameWindowView> view = shownView();
    // Twenty steps from 100 to 200 match five points each. Held at frame 1000, the window is
    // pushed against the end, and start plus range must still come to exactly 1000 after rounding.
    for (int i = 0; i < 20; ++i)
        view->zoomAt(1000, 2.0);
    const Window zoomed = window(*view);
    EXPECT_EQ(zoomed.zoom, 200.0);
    EXPECT_EQ(zoomed.start + zoomed.range, 1000u);
    view->scrollFrames(-5000);
    EXPECT_EQ(window(*view).start, 0u);
}

TEST_F(HNCViewTest, aControlLeftDragScrollsOnlyInAnalysis)
{
    struct Case
    {
        bool analysis;
        Qt::KeyboardModifiers modifiers;
        bool scrolls;
    };
    for (const Case& c : {Case{true, Qt::ControlModifier, true}, Case{true, Qt::NoModifier, false},
                          Case{false, Qt::ControlModifier, false}}) {
        std::unique_ptr<FrameWindowView> view = shownView();
        // At 100 percent the window covers all frames and has no room to scroll, so the view is
        // zoomed in first. The scroll then moves the start above 0, which leaves earlier frames
        // for the drag to bring in.
        view->zoomAt(0, 2.0);
        view->zoomAt(0, 2.0);
        view->scrollFrames(50);
        if (!c.analysis)
            setAnalysis(false);
        FrameWindowView* dragged = view.get();
        std::unique_ptr<FrameWindowView> live;
        // Outside analysis, a second view built after the switch is dragged instead. The pointer
        // dragged owns nothing; both views live until the end of the loop pass.
        if (!c.analysis) {
            live = std::make_unique<FrameWindowView>(QStringLiteral("ncFile"), scanName(), QString());
            live->updateParamSysRuntime();
            shown.show(*live, *open.file, 200, 100);
            dragged = live.get();
        }
        const unsigned start = window(*dragged).start;
        // Dragging to the right brings earlier frames in, as a hand moving the picture.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), Qt::LeftButton, Qt::LeftButton, c.modifiers);
        dragged->mousePress(shown.host, &press);
        EXPECT_EQ(dragged->isPanning(), c.scrolls);
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 50), Qt::NoButton, Qt::LeftButton, c.modifiers);
        dragged->mouseMove(shown.host, &move);
        if (c.scrolls)
            EXPECT_LT(window(*dragged).start, start);
        else
            EXPECT_EQ(window(*dragged).start, start);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(120, 50), Qt::LeftButton, Qt::NoButton, c.modifiers);
        dragged->mouseRelease(shown.host, &release);
        EXPECT_FALSE(dragged->isPanning());
        setAnalysis(true);
    }
}

TEST_F(HNCViewTest, scrollRequestsAlongTheDataAxisAreIgnored)
{
    for (const int orientation : {0, 2}) {
        std::unique_ptr<FrameWindowView> view = shownView(orientation);
        view->zoomAt(0, 2.0);
        view->zoomAt(0, 2.0);
        const unsigned start = window(*view).start;
        // Along the frames only: horizontally for 0-1, vertically for 2-3.
        view->scrollAlong(orientation == 0 ? 0.0 : 7.0, orientation == 0 ? 7.0 : 0.0);
        EXPECT_EQ(window(*view).start, start) << orientation;
        // Now the 7 goes along the frames, and one unit must move the window by one frame; the
        // zoom before has made room for it.
        view->scrollAlong(orientation == 0 ? 7.0 : 0.0, orientation == 0 ? 0.0 : 7.0);
        EXPECT_EQ(window(*view).start, start + 7) << orientation;
    }
}

TEST_F(HNCViewTest, theRenderingThreadRunsAtHighPriority)
{
    std::unique_ptr<FrameWindowView> view = shownView();
    // QThread reports InheritPriority for a thread that is not running, so this has to hold before
    // the priority means anything.
    ASSERT_TRUE(view->viewThread()->isRunning());
    EXPECT_EQ(view->viewThread()->priority(), QThread::HighPriority);
}

TEST_F(HNCViewTest, theNineAnnotationSettingsRerunTheCriticalUpdate)
{
    FrameWindowView view(QStringLiteral("ncFile"), scanName(), QString());
    view.subscribeToParamSys();
    const QSet<param::Param*> watched = view.criticalDependencies();
    Transaction guard;
    config::Inspection& inspection = open.file->config().inspection();
    // The set holds pointers, so it is searched for the very parameters of the open file, not for
    // equal values.
    for (param::Param* setting : std::initializer_list<param::Param*>{
             &inspection.bondingRatioReference, &inspection.annotationMinDepth, &inspection.annotationMaxDepth,
             &inspection.annotationMinAmpl, &inspection.annotationMaxAmpl, &inspection.annotationAmplAbsolute,
             &inspection.annotationdbAtt, &inspection.annotationDbInverted, &inspection.annotationDefectAmplDef})
        EXPECT_TRUE(watched.contains(setting)) << setting->objectName().toStdString();
}

TEST_F(HNCViewTest, theZoomIconsShowOnlyInZoomModeAtTheMiddleOfTheSides)
{
    const QImage icon(QStringLiteral(":/icons/zoom/zoom_left.png"));
    for (const bool zoomMode : {false, true}) {
        std::unique_ptr<FrameWindowView> view = shownView();
        view->setZoomMode(zoomMode);
        const QImage picture = shown.grabbed();
        // Each icon stands 5 pixels from its side, centred in the height of 100; the size of the
        // left icon serves for both.
        const QRect left(5, (100 - icon.height()) / 2, icon.width(), icon.height());
        const QRect right(200 - icon.width() - 5, (100 - icon.height()) / 2, icon.width(), icon.height());
        // Taken from the same view with zoom mode off, so the icons should be the one difference.
        // When zoomMode is false, both pictures show the same state and must be equal.
        const QImage blank = [&] {
            view->setZoomMode(false);
            return shown.grabbed();
        }();
        EXPECT_EQ(picture.copy(left) != blank.copy(left), zoomMode);
        EXPECT_EQ(picture.copy(right) != blank.copy(right), zoomMode);
        // Nothing changes outside the two icons.
        QImage outside = picture;
        QImage blankOutside = blank;
        for (const QRect& r : {left, right}) {
            // Both pictures get the same black patches, so the comparison sees only what lies
            // outside the icons. The temporary painter ends with its statement, before the images
            // are compared.
            QPainter(&outside).fillRect(r, Qt::black);
            QPainter(&blankOutside).fillRect(r, Qt::black);
        }
        EXPECT_EQ(outside, blankOutside);
    }
}
