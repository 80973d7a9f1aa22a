// The empty cell of a new main window on the X server of DISPLAY, drawn with the program's palette.
#include "zentrelW6/frame/LayoutItemDefault.h"

#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QLabel>

#include <gtest/gtest.h>

// With the default "Normal" background, on the window's own pixels, the hint of a new window's empty cell stands
// out from what it is drawn on.
TEST(LayoutItemDefaultTest, theHintOfANewWindowsEmptyCellStandsOutFromItsBackgroundOnTheScreen)
{
    ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
    QLabel* hint = nullptr;
    ASSERT_TRUE(zor::shelltest::spin([&] {
        for (LayoutItemDefault* cell : window->findChildren<LayoutItemDefault*>())
            if (cell->isVisible() && cell->textLabel()->isVisible())
                hint = cell->textLabel();
        return hint != nullptr;
    }));
    const int contrast = zor::shelltest::contrastOnScreen(hint);
    EXPECT_GE(contrast, 100) << qPrintable(hint->text());
    zor::shelltest::closeEveryWindowAndFile();
}
