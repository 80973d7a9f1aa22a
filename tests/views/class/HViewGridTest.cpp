/*
 * Draws an HViewGrid over a black 40 x 20 picture and checks single pixels and the extent of what
 * was lit. The tick lists in the ViewState give the positions: horizontalTicks are x pixels for
 * vertical lines, verticalTicks are y pixels for horizontal lines, and dots need both. The grid
 * goes into the drawer's own image when no painter is given, otherwise to the painter's device.
 */
#include "views/class/HViewGrid.h"

#include "session/ViewAppearance.h"
#include "views/ViewsTestKit.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ViewState.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zor::views::test;

namespace {

// Both colours carry full alpha because QImage::pixel reports an RGB32 pixel as opaque; without
// the 0xFF the comparisons would fail.
const QRgb gridTestBlack = 0xFF000000u;
const QRgb gridTestColour = 0xFF938888u;

class HViewGridTest : public ::testing::Test
{
protected:
    HViewGridTest() { viewAppearance.load(QStringLiteral(":viewappearance.ini")); }

    // The grid drawn into the drawer's own image (no painter) of a black 40 x 20 picture.
    QImage drawnIntoDrawer(const HViewGrid& grid, bool mirrorH = false, bool mirrorV = false)
    {
        H2dDrawer drawer(&widget, state.imageWidth, state.imageHeight);
        drawer.h2dSetMirror(mirrorH, mirrorV);
        drawer.lock();
        // The fill replaces whatever the image held, so a pixel that is not black afterwards came
        // from the grid. The drawer is locked around direct access to its image and unlocked while
        // the grid draws.
        drawer.h2dImage()->fill(gridTestBlack);
        drawer.unlock();
        grid.draw(&drawer, &state, nullptr);
        drawer.lock();
        QImage image = drawer.h2dImage()->convertToFormat(QImage::Format_RGB32);
        drawer.unlock();
        return image;
    }

    QWidget widget;
    // googletest builds a new fixture for each test, so a test may change these ticks without
    // affecting the others.
    ViewState state = [] {
        ViewState s;
        s.imageWidth = 40;
        s.imageHeight = 20;
        s.horizontalTicks = {0, 10, 25};
        s.verticalTicks = {5, 15};
        return s;
    }();
};

} // namespace

TEST_F(HViewGridTest, linesAndDotsLieOnTheTicksInTheGridColour)
{
    const struct
    {
        bool vertical;
        bool horizontal;
        bool dots;
        QPoint lit;
        // Each dark point rules out a neighbouring mistake: (10, 3) is on the tick x = 10 but must
        // stay black with horizontal lines alone, and (10, 7) is two pixels below the dot at (10,
        // 5), just past its arm.
        QPoint dark;
    } cases[] = {{true, false, false, {10, 3}, {12, 5}},
                 {false, true, false, {33, 15}, {10, 3}},
                 {false, false, true, {11, 5}, {10, 7}}};
    for (const auto& c : cases) {
        HViewGrid grid;
        grid.verticalLines = c.vertical;
        grid.horizontalLines = c.horizontal;
        grid.dots = c.dots;
        ASSERT_TRUE(grid.isEnabled());
        const QImage image = drawnIntoDrawer(grid);
        EXPECT_EQ(image.pixel(c.lit), gridTestColour) << c.vertical << c.horizontal << c.dots;
        EXPECT_EQ(image.pixel(c.dark), gridTestBlack) << c.vertical << c.horizontal << c.dots;
    }
    // A dot is a cross of three pixels each way.
    HViewGrid dots;
    dots.dots = true;
    const QImage image = drawnIntoDrawer(dots);
    // The crop starts at x = 5, so the dot at (10, 5) lands on (5, 5) and its arms cover 4 to 6
    // both ways. The crop is small enough to leave out the neighbouring dots.
    EXPECT_EQ(litRect(image.copy(5, 0, 11, 11), gridTestBlack), QRect(4, 4, 3, 3));
}

TEST_F(HViewGridTest, aMirroredTickAtZeroDrawsAtTheLastPixel)
{
    HViewGrid grid;
    grid.verticalLines = true;
    grid.horizontalLines = true;
    const QImage image = drawnIntoDrawer(grid, true, true);
    // Mirroring maps x to 39 - x and y to 19 - y: ticks 0 and 10 land on columns 39 and 29, and
    // tick 5 on row 14. Using 40 - x would push tick 0 off the picture.
    EXPECT_EQ(image.pixel(39, 0), gridTestColour);
    EXPECT_EQ(image.pixel(29, 2), gridTestColour);
    EXPECT_EQ(image.pixel(0, 0), gridTestBlack);
    EXPECT_EQ(image.pixel(20, 14), gridTestColour);
    EXPECT_EQ(image.pixel(20, 5), gridTestBlack);
}

TEST_F(HViewGridTest, dotsWithoutTicksOnOneRulerAndAGridWithNothingOnDrawNothing)
{
    HViewGrid dots;
    dots.dots = true;
    state.verticalTicks.clear();
    EXPECT_TRUE(litRect(drawnIntoDrawer(dots), gridTestBlack).isNull());
    HViewGrid off;
    EXPECT_FALSE(off.isEnabled());
    // Both rulers have ticks again, so the empty picture can only come from the grid having
    // nothing switched on.
    state.verticalTicks = {5};
    EXPECT_TRUE(litRect(drawnIntoDrawer(off), gridTestBlack).isNull());
}

TEST_F(HViewGridTest, aGivenPainterDrawsTheSameGridOnItsOwnDevice)
{
    HViewGrid grid;
    grid.verticalLines = true;
    H2dDrawer drawer(&widget, 40, 20);
    QImage target(40, 20, QImage::Format_RGB32);
    target.fill(gridTestBlack);
    {
        // The inner block ends the painter before the target's pixels are read.
        QPainter painter(&target);
        grid.draw(&drawer, &state, &painter);
    }
    EXPECT_EQ(target.pixel(25, 10), gridTestColour);
    // Lines at x = 0, 10 and 25 over the full height span columns 0 to 25, so the lit area is 26
    // wide and 20 high.
    EXPECT_EQ(litRect(target, gridTestBlack), QRect(0, 0, 26, 20));
    // A null drawer or a null state has nothing to draw with; these calls are expected just to
    // return.
    grid.draw(nullptr, &state, nullptr);
    grid.draw(&drawer, nullptr, nullptr);
}
