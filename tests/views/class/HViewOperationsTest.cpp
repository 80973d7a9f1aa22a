/*
 * Builds views on the file name "noFile" and drives them by hand through painting, resizing,
 * mirroring, axis choice, zoom, starting and mouse input. Tests that need a picture first call
 * startPlaying with a width and height, draw through the view's drawer and then read back pixels,
 * viewState or the drawer's image. The fixture holds nothing but static helpers, so each test
 * makes its own views and no state passes between tests.
 */
#include "views/class/HView.h"

#include "config/curve/Interpolator.h"
#include "session/SessionTestKit.h"
#include "views/class/TestView.h"
#include "views/draw/H2dDrawer.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::views::test;

namespace {

// Grey stands for "paint drew nothing": it differs both from the white mark and from the black
// background of the view's own picture.
const QRgb operationsTestGrey = 0xFF808080u;
const QRgb operationsTestWhite = 0xFFFFFFFFu;

class HViewOperationsTest : public ::testing::Test
{
protected:
    // What the view's paint puts on a grey picture.
    static QImage painted(HView& view, int width = 20, int height = 10)
    {
        // RGB32 makes pixel() return an alpha of 0xFF, which the constants above rely on for an
        // exact comparison.
        QImage target(width, height, QImage::Format_RGB32);
        target.fill(operationsTestGrey);
        QPainter painter(&target);
        view.paint(&painter);
        return target;
    }

    // A white mark at the picture's top-left corner.
    static void mark(HView& view)
    {
        view.drawer()->h2dSetPenSettings(0xFFFFFF, 1, false);
        view.drawer()->h2dMoveTo(0, 0);
        // The line runs over x 0 to 2, so a check at x = 1 does not depend on how the end points
        // are drawn.
        view.drawer()->h2dDrawLine(2, 0);
    }
};

} // namespace

TEST_F(HViewOperationsTest, paintShowsThePictureOnlyWhileNotStoppedAndNotForSectorialViews)
{
    for (int type : {1, 0, 9}) {
        // Type 1 is painted, while 0 and 9 must leave the target grey even in the playing state.
        TestView view(QStringLiteral("noFile"), {}, false, type);
        view.startPlaying(20, 10, 16);
        // The mark is drawn before the view is stopped, so the first grey result comes from the
        // stopped state and not from an empty picture.
        mark(view);
        view.setUserState(0);
        EXPECT_EQ(painted(view).pixel(1, 0), operationsTestGrey) << type;
        view.setUserState(1);
        const QImage shown = painted(view);
        EXPECT_EQ(shown.pixel(1, 0), type == 1 ? operationsTestWhite : operationsTestGrey) << type;
        // A pixel away from the mark is opaque black, which shows that the whole picture covers
        // the target and not just the line.
        EXPECT_EQ(shown.pixel(10, 5), type == 1 ? 0xFF000000u : operationsTestGrey) << type;
    }
}

TEST_F(HViewOperationsTest, aResizeToOnePixelOnlyStoresTheSize)
{
    TestView view(QStringLiteral("noFile"), {});
    view.startPlaying(20, 10, 16);
    // The pointer is kept to prove that the degenerate resize does not replace the drawer.
    H2dDrawer* drawer = view.drawer();
    view.resize(1, 40);
    EXPECT_EQ(view.viewState().imageWidth, 20);
    EXPECT_EQ(view.viewState().imageHeight, 10);
    EXPECT_EQ(view.drawer(), drawer);
    drawer->lock();
    EXPECT_EQ(drawer->h2dImage()->size(), QSize(20, 10));
    drawer->unlock();
}

TEST_F(HViewOperationsTest, aResizeWhileStoppedWaitsForTheNextPaint)
{
    TestView view(QStringLiteral("noFile"), {});
    view.startPlaying(20, 10, 16);
    view.setUserState(0);
    view.resize(30, 12);
    // While stopped the new size is merely noted: viewState still says 20 until a paint in the
    // running state takes it over.
    EXPECT_TRUE(view.isResizePending());
    EXPECT_EQ(view.viewState().imageWidth, 20);
    view.setUserState(1);
    // Called for its side effect, the picture itself is dropped: this paint carries out the
    // pending resize.
    painted(view, 30, 12);
    EXPECT_FALSE(view.isResizePending());
    EXPECT_EQ(view.viewState().imageWidth, 30);
    EXPECT_EQ(view.viewState().imageHeight, 12);
    view.drawer()->lock();
    EXPECT_EQ(view.drawer()->h2dImage()->size(), QSize(30, 12));
    view.drawer()->unlock();
}

TEST_F(HViewOperationsTest, theOrientationMirrorsThePictureAndThePoints)
{
    // Orientation 1 mirrors left to right and 3 top to bottom; 0, 2 and 4 mirror nothing.
    const struct
    {
        int orientation;
        bool horizontal;
        bool vertical;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, false}, {3, false, true}, {4, false, false}};
    for (const auto& c : cases) {
        TestView view(QStringLiteral("noFile"), {});
        view.setOrientation(c.orientation);
        view.startPlaying(20, 10, 16);
        EXPECT_EQ(view.drawer()->h2dMirroredHorizontally(), c.horizontal) << c.orientation;
        EXPECT_EQ(view.drawer()->h2dMirroredVertically(), c.vertical) << c.orientation;
        mark(view);
        const QImage shown = painted(view);
        // Pixels mirror on the last index: in a 20 by 10 picture x = 1 goes to 19 - 1 = 18 and y =
        // 0 goes to 9.
        EXPECT_EQ(shown.pixel(c.horizontal ? 18 : 1, c.vertical ? 9 : 0), operationsTestWhite) << c.orientation;
        int x = 3;
        int y = 4;
        // mirrorPoint changes its arguments in place and works on the full size: 20 - 3 = 17 and
        // 10 - 4 = 6.
        view.mirrorPoint(x, y);
        EXPECT_EQ(x, c.horizontal ? 17 : 3) << c.orientation;
        EXPECT_EQ(y, c.vertical ? 6 : 4) << c.orientation;
    }
}

TEST_F(HViewOperationsTest, theOrientationPlacesTheAxesAndAScanAxisWithoutEncoderShowsFrames)
{
    const cursor::Axis scan(enums::Axis::SCAN_ENCODER);
    const cursor::Axis depth(enums::Axis::Z);
    TestView view(QStringLiteral("noFile"), {}, false, 1, scan, depth);
    // Orientations 0 and 1 keep the scan axis horizontal, 2 and 3 turn it vertical. Encoding mode
    // 0 replaces the scan encoder by FRAME wherever it lies and leaves Z alone.
    const struct
    {
        int orientation;
        int encodingMode;
        enums::Axis::E horizontal;
        enums::Axis::E vertical;
    } cases[] = {{0, 1, enums::Axis::SCAN_ENCODER, enums::Axis::Z},
                 {1, 1, enums::Axis::SCAN_ENCODER, enums::Axis::Z},
                 {2, 1, enums::Axis::Z, enums::Axis::SCAN_ENCODER},
                 {3, 0, enums::Axis::Z, enums::Axis::FRAME},
                 {0, 0, enums::Axis::FRAME, enums::Axis::Z}};
    // One view runs through all the cases, so the axes have to follow the latest settings and not
    // those of construction.
    for (const auto& c : cases) {
        view.setOrientation(c.orientation);
        view.setEncodingMode(c.encodingMode);
        EXPECT_EQ(view.horizontalAxis().type(), c.horizontal) << c.orientation << " " << c.encodingMode;
        EXPECT_EQ(view.verticalAxis().type(), c.vertical) << c.orientation << " " << c.encodingMode;
    }
}

TEST_F(HViewOperationsTest, axisUnitsFollowTheEncodingTheTravelModeAndTheUnitSystem)
{
    // The scan encoder is tried in both modes, giving 44 in mode 0 and 2 in mode 1. The others are
    // tried in mode 0 and keep their own unit there.
    struct Case
    {
        enums::Axis::E kind;
        int encodingMode;
        int expected;
    };
    TestView view(QStringLiteral("noFile"), {});
    for (const Case& c :
         {Case{enums::Axis::SCAN_ENCODER, 0, 44}, Case{enums::Axis::SCAN_ENCODER, 1, 2}, Case{enums::Axis::X, 0, 2},
          Case{enums::Axis::Z, 0, 2}, Case{enums::Axis::INDEX_ENCODER, 0, 2}, Case{enums::Axis::METAL_PATH, 0, 21}}) {
        view.setEncodingMode(c.encodingMode);
        EXPECT_EQ(view.axisUnit(cursor::Axis(c.kind)), c.expected) << int(c.kind) << " " << c.encodingMode;
    }
}

TEST_F(HViewOperationsTest, aTimeBasedScanAxisShowsFramesInTheTimeBaseUnit)
{
    TestView view(QStringLiteral("noFile"), {}, false, 1, cursor::Axis(enums::Axis::SCAN_ENCODER),
                  cursor::Axis(enums::Axis::Z));
    view.setEncodingMode(0);
    EXPECT_EQ(view.horizontalAxis().type(), enums::Axis::FRAME);
    EXPECT_EQ(view.horizontalUnit(), 44);
    EXPECT_TRUE(view.isHorizontalAxisTimeBased());
    EXPECT_FALSE(view.isVerticalAxisTimeBased());
    // Turning the view carries the time base over to the vertical axis; the encoding mode is still
    // 0.
    view.setOrientation(2);
    EXPECT_TRUE(view.isVerticalAxisTimeBased());
    view.setEncodingMode(1);
    EXPECT_FALSE(view.isVerticalAxisTimeBased());
    EXPECT_EQ(view.verticalUnit(), 2);
}

TEST_F(HViewOperationsTest, zoomModeNeedsAViewThatAllowsIt)
{
    TestView view(QStringLiteral("noFile"), {});
    view.setZoomMode(true);
    EXPECT_FALSE(view.zoomMode());
    view.allowZoom();
    // allowZoom by itself leaves the mode off, which is why one toggle ends at true.
    view.toggleZoomMode();
    EXPECT_TRUE(view.zoomMode());
    view.leaveInteraction();
    EXPECT_FALSE(view.zoomMode());
}

TEST_F(HViewOperationsTest, aViewWithoutWidthStartsOnlyAtItsFirstResize)
{
    TestView view(QStringLiteral("noFile"), {});
    // With no width yet, start returns without marking the view started or running its thread.
    view.start();
    EXPECT_FALSE(view.isStarted());
    EXPECT_FALSE(view.viewThread()->isRunning());
    view.startPlaying(20, 10, 16);
    EXPECT_TRUE(view.isStarted());
    // The started flag is set at once, but the thread may come up a little later, so its state is
    // polled.
    EXPECT_TRUE(session::test::waitFor([&] { return view.viewThread()->isRunning(); }));
}

TEST_F(HViewOperationsTest, anInterpolatorMapsTheUnitRangeOntoTheAxisLimitsOfItsDirection)
{
    TestView view(QStringLiteral("noFile"), {});
    view.horizontalStart = 10.0f;
    view.horizontalEnd = 30.0f;
    // The vertical limits run downwards on purpose: the interpolator must keep their order,
    // mapping 0 to 100 and 1 to 50, and not sort them.
    view.verticalStart = 100.0f;
    view.verticalEnd = 50.0f;
    interpolation::Interpolator horizontal;
    // Direction 1 takes the horizontal limits and 2 the vertical ones. Halfway gives 10 + 0.5 * 20
    // = 20.
    view.setupInterpolator(horizontal, 1);
    EXPECT_DOUBLE_EQ(horizontal.map(0.0), 10.0);
    EXPECT_DOUBLE_EQ(horizontal.map(0.5), 20.0);
    EXPECT_DOUBLE_EQ(horizontal.map(1.0), 30.0);
    interpolation::Interpolator vertical;
    view.setupInterpolator(vertical, 2);
    EXPECT_DOUBLE_EQ(vertical.map(0.0), 100.0);
    EXPECT_DOUBLE_EQ(vertical.map(1.0), 50.0);
}

TEST_F(HViewOperationsTest, aPressOutsideEveryCursorIsRememberedUnlessItIsARightPress)
{
    TestView view(QStringLiteral("noFile"), {});
    view.startPlaying(20, 10, 16);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 6), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    view.mousePress(view.widgetInFrame, &left);
    EXPECT_EQ(view.mouseState(), 1);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 6), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The release brings the state back to 0, so the last check cannot read what the left press
    // left behind.
    view.mouseRelease(view.widgetInFrame, &release);
    EXPECT_EQ(view.mouseState(), 0);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 6), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    view.mousePress(view.widgetInFrame, &right);
    EXPECT_EQ(view.mouseState(), 0);
}
