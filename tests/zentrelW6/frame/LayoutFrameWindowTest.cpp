// The frames of the sample recording's views in the real main window on the X server of DISPLAY.
#include "zentrelW6/frame/LayoutFrame.h"

#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

class LayoutFrameTest : public zor::shelltest::OpenedSample
{
};

// With the default "Normal" background, on the window's own pixels, each frame's title stands out from its title
// bar, the frame focused (white to blue) or not (white to gray).
TEST_F(LayoutFrameTest, theTitleStandsOutFromItsBarWhetherTheFrameIsFocusedOrNotOnTheScreen)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const QList<LayoutFrame*> frames = window->findChildren<LayoutFrame*>();
    ASSERT_GE(frames.size(), 3) << "the sample's three views";
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        for (LayoutFrame* frame : frames)
            frame->setFocused(focused);
        QApplication::processEvents();
        for (LayoutFrame* frame : frames) {
            if (!frame->isVisible())
                continue;
            EXPECT_EQ(frame->titleBar()->isHighlighted(), focused);
            QLabel* title = frame->titleBar()->titleLabel();
            const int contrast = zor::shelltest::contrastOnScreen(title);
            EXPECT_GE(contrast, 100) << "the title " << qPrintable(title->text());
        }
    }
}
