/*
 * Renders cursors made by the manager's addCCursor into an image and compares single pixels with
 * opaque black, so placement, target and labels are judged by what gets painted. Each test shows
 * the view first and then adds its cursors; the drawing tests set the current flag before they
 * draw. The last test reads the captured log instead of pixels.
 */
#include "views/draw/HCCursor.h"

#include "views/ViewsTestKit.h"
#include "views/draw/CursorTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <mutex>

using namespace zor;
using namespace zor::views::test;

namespace {

const QRgb correctedTestBlack = 0xFF000000u;

class HCCursorTest : public CursorFixture
{
protected:
    HCCursor* add()
    {
        const QString name = view.cursorManager().addCCursor(-1);
        EXPECT_FALSE(name.isEmpty());
        return dynamic_cast<HCCursor*>(view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name)));
    }

    // Both bounds are inclusive, since QRect::bottom() and right() name the last row and column:
    // the area from (20, 20) to (199, 99) covers 180 by 80 pixels.
    static int litPixels(const QImage& image, const QRect& area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixel(x, y) != correctedTestBlack ? 1 : 0;
        return n;
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

TEST_F(HCCursorTest, aNewCursorSitsAtTheTopLeftWithALineAlongTheEdgeOfItsOrientationAndNoHitRegions)
{
    const struct
    {
        int orientation;
        QPoint onLine;
        // Orientations 0 and 1 put the line along the top row, 2 and 3 along the left column;
        // offLine is the other edge, far from the target.
        QPoint offLine;
    } cases[] = {{0, {150, 0}, {0, 80}}, {1, {150, 0}, {0, 80}}, {2, {0, 80}, {150, 0}}, {3, {0, 80}, {150, 0}}};
    for (const auto& c : cases) {
        view.show(c.orientation);
        HCCursor* cursor = add();
        view.cursorManager().refreshCursorsFromData();
        cursor->setCurrent(false);
        EXPECT_EQ(cursor->position(), QPoint(0, 0));
        {
            const std::lock_guard locker(cursor->cursorMutex());
            EXPECT_TRUE(cursor->hitRegions().isEmpty());
        }
        const QImage image = drawn(cursor);
        const int s = int(viewAppearance.targetPixelSize);
        EXPECT_NE(image.pixel(c.onLine), correctedTestBlack) << c.orientation;
        EXPECT_EQ(image.pixel(c.offLine), correctedTestBlack) << c.orientation;
        // The target's right and bottom sides around (0, 0).
        EXPECT_NE(image.pixel(s - 1, s - 2), correctedTestBlack) << c.orientation;
        EXPECT_NE(image.pixel(s - 2, s - 1), correctedTestBlack) << c.orientation;
        EXPECT_EQ(image.pixel(s, s), correctedTestBlack) << c.orientation;
        view.cursorManager().DeleteCursor(cursor);
    }
}

TEST_F(HCCursorTest, itsLabelsAreDrawnOnlyWhileItIsCurrent)
{
    view.show();
    HCCursor* cursor = add();
    // The area starts at 20 to leave out the line and the target at the edges, so a lit pixel here
    // can come from a label.
    const QRect away(QPoint(20, 20), QPoint(199, 99));
    cursor->setCurrent(false);
    EXPECT_EQ(litPixels(drawn(cursor), away), 0);
    cursor->setCurrent(true);
    EXPECT_GT(litPixels(drawn(cursor), QRect(QPoint(8, 8), QPoint(199, 99))), 0);
}

TEST_F(HCCursorTest, everyRefreshLogsThatItsPlacementIsMissingOncePerCursor)
{
    view.show();
    add();
    add();
    // Capturing starts after both adds, so the count of 2 comes from the refresh alone, one line
    // per cursor.
    LogCapture log;
    view.cursorManager().refreshCursorsFromData();
    const std::string text = log.take();
    const std::string line = "TODO PARAMSYS virtual void HCCursor::setPosFromData()";
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_NE(text.find("thread:\""), std::string::npos);
}
