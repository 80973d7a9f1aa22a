// The frames of the sample recording's views in the real main window on the X server of DISPLAY.
#include "zentrelW6/frame/LayoutFrame.h"

#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"
#include "zentrelW6/frame/LayoutItemMeasurement.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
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

// A measurement cell put in one of the frames: its "Add Measurement" title stands out from what it is drawn on,
// the cell focused or not.
TEST_F(LayoutFrameTest, theMeasurementCellsGroupTitleStandsOutFocusedOrNotOnTheScreen)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const QList<LayoutFrame*> frames = window->findChildren<LayoutFrame*>();
    ASSERT_FALSE(frames.isEmpty());
    LayoutFrame* frame = frames.first();
    auto* cell = new LayoutItemMeasurement();
    frame->setChild(cell);
    auto* group = cell->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->title(), "Add Measurement");
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        frame->setFocused(focused);
        int contrast = -1;
        const bool readable = zor::shelltest::spin([&] {
            QApplication::processEvents();
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect label =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            const QImage picture = zor::shelltest::onScreen(group);
            contrast = zor::shelltest::contrastWithBackground(picture.copy(label & picture.rect()));
            return contrast >= 100;
        });
        EXPECT_TRUE(readable) << "the title's contrast with its background: " << contrast;
    }
}

// The background toggle of the window, pressed again and again from either background: the measurement cell's
// "Add Measurement" title stays readable on the screen after each press, drawn on what the cell takes up.
TEST_F(LayoutFrameTest, theMeasurementCellsGroupTitleStaysReadableThroughTheBackgroundToggleFromEitherBackground)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const QList<LayoutFrame*> frames = window->findChildren<LayoutFrame*>();
    ASSERT_FALSE(frames.isEmpty());
    LayoutFrame* frame = frames.first();
    const auto uiPalette = [] {
        zor::param::Transaction guard;
        return int(zor::param::Prefs::instance()->uiPalette()->get().value());
    };
    for (int start : {0, 1}) {
        SCOPED_TRACE(start == 1 ? "from the light background" : "from the dark background");
        if (uiPalette() != start)
            window->slotToggleBackground();
        ASSERT_EQ(uiPalette(), start);
        QApplication::processEvents();
        auto* cell = new LayoutItemMeasurement();
        frame->setChild(cell);
        auto* group = cell->findChild<QGroupBox*>();
        ASSERT_NE(group, nullptr);
        for (int presses = 0; presses <= 3; ++presses) {
            SCOPED_TRACE(QStringLiteral("%1 presses").arg(presses).toStdString());
            if (presses > 0)
                window->slotToggleBackground();
            // The cell takes the new palette up in its own time: the text colour of the preference, or the
            // application's before any press.
            const QColor text = presses == 0       ? QApplication::palette().color(QPalette::WindowText)
                                : uiPalette() == 1 ? QColor(Qt::black)
                                                   : QColor(Qt::white);
            ASSERT_TRUE(zor::shelltest::spin([&] {
                QApplication::processEvents();
                return cell->palette().color(QPalette::WindowText) == text;
            })) << cell->palette().color(QPalette::WindowText).name().toStdString();
            int contrast = -1;
            const bool readable = zor::shelltest::spin([&] {
                QApplication::processEvents();
                QStyleOptionGroupBox option;
                option.initFrom(group);
                option.text = group->title();
                option.subControls = QStyle::SC_GroupBoxLabel;
                const QRect label =
                    group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
                const QImage picture = zor::shelltest::onScreen(group);
                contrast = zor::shelltest::contrastWithBackground(picture.copy(label & picture.rect()));
                return contrast >= 100;
            });
            EXPECT_TRUE(readable) << "the title's contrast with its background: " << contrast;
        }
    }
}
