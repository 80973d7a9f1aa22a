// The analysis bars of the sample recording's views in the real main window on the X server of DISPLAY.
#include "zentrelW6/analysis/AnalysisBar.h"

#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include <gtest/gtest.h>

class AnalysisBarTest : public zor::shelltest::OpenedSample
{
};

// With the default "Normal" background, on the window's own pixels, each bar's value stands out from the bar in both
// of its looks: its frame focused and not.
TEST_F(AnalysisBarTest, theValueStandsOutFromTheBarWhetherItsFrameIsFocusedOrNotOnTheScreen)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        for (LayoutFrame* frame : window->findChildren<LayoutFrame*>())
            frame->setFocused(focused);
        QApplication::processEvents();
        int bars = 0;
        for (AnalysisBar* bar : window->findChildren<AnalysisBar*>()) {
            if (!bar->isVisible())
                continue;
            EXPECT_EQ(bar->isHighlighted(), focused);
            auto* field = bar->spinBox()->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            ASSERT_FALSE(field->text().isEmpty());
            ++bars;
            const int contrast = zor::shelltest::contrastOnScreen(field);
            EXPECT_GE(contrast, 100) << "the value " << qPrintable(field->text());
        }
        EXPECT_GT(bars, 0);
    }
}
