/*
 * Checks the empty layout cell: the class names it reports, the record it saves, the font of its
 * hint, and where the mark and the hint are drawn. The drawing test shows the cell, grabs it into
 * an image and finds both parts by colour. It then compares their extents with the image's centre
 * and the label's geometry.
 */
#include "zentrelW6/frame/LayoutItemDefault.h"

#include "layout/doc/StViewInfo.h"
#include "zentrelW6/ZentrelTestKit.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using zor::zentreltest::nearColour;

class LayoutItemDefaultTest : public ::testing::Test
{
protected:
    // Makes paths with the prefix productBranding: resolve in the resource root. The constructor
    // runs before the test body, so the prefix is known before a cell is created.
    LayoutItemDefaultTest() { QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/")); }
};

TEST_F(LayoutItemDefaultTest, anEmptyCellNamesItsClassesAndShowsAsAFrameTitledNoView)
{
    LayoutFrame frame;
    auto* item = new LayoutItemDefault();
    frame.setChild(item);
    EXPECT_EQ(item->className(), QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(item->containerClassName(), QStringLiteral("LayoutFrame"));
    EXPECT_TRUE(item->fileId().isEmpty());
    EXPECT_TRUE(item->viewId().isEmpty());
    EXPECT_EQ(frame.titleBar()->text(), QStringLiteral("No view"));
    StViewInfo info;
    info.subType = 2;
    item->loadViewInfo(&info, StLayoutContext());
    // A second record, so the subType of 2 can only have come through the item.
    StViewInfo saved;
    item->saveViewInfo(&saved);
    EXPECT_EQ(saved.className, QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(saved.subType, 2);
}

TEST_F(LayoutItemDefaultTest, theHintIsItalicAndOnePointSmallerThanALabelsFont)
{
    LayoutItemDefault item;
    QLabel plain;
    EXPECT_EQ(item.textLabel()->text(), QStringLiteral("Drag-and-drop view here ..."));
    EXPECT_TRUE(item.textLabel()->font().italic());
    // Measured against a fresh QLabel, because the default font size differs between systems.
    EXPECT_EQ(item.textLabel()->font().pointSize(), plain.font().pointSize() - 1);
    EXPECT_TRUE(item.textLabel()->wordWrap());
    EXPECT_EQ(item.textLabel()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(item.logoLabel()->alignment(), Qt::AlignCenter);
}

TEST_F(LayoutItemDefaultTest, theMarkIsShownCentredAboveTheHint)
{
    LayoutItemDefault item;
    item.resize(400, 300);
    item.show();
    QApplication::processEvents();
    ASSERT_NE(item.logoLabel()->pixmap(), nullptr);
    ASSERT_FALSE(item.logoLabel()->pixmap()->isNull());
    const QImage image = item.grab().toImage();
    // The mark's blue disc: its extent on the grabbed pixels.
    int left = image.width();
    // The extents start inverted, so the first matching pixel sets all four, and right stays -1
    // when nothing matches.
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (nearColour(image.pixel(x, y), QColor(30, 90, 180), 20)) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no mark on the cell";
    // The midpoint is compared, with 3 pixels of slack: in an image 400 wide, columns 150 to 249
    // give 199.5 against 200.
    EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 3.0);
    EXPECT_GT(right - left, 60);
    EXPECT_LT(bottom, item.textLabel()->geometry().top());
    // The hint's text is drawn centred below the mark.
    const QRect hint = item.textLabel()->geometry();
    int textLeft = image.width();
    int textRight = -1;
    // A pixel near the left edge at the hint's middle row serves as the background. Whatever
    // differs clearly from it within the label's rows counts as text, so no text colour is
    // assumed.
    const QColor background = image.pixel(2, hint.center().y());
    for (int y = hint.top(); y <= hint.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!nearColour(image.pixel(x, y), background, 30)) {
                textLeft = qMin(textLeft, x);
                textRight = qMax(textRight, x);
            }
        }
    }
    ASSERT_GE(textRight, 0) << "no hint drawn";
    EXPECT_NEAR((textLeft + textRight) / 2.0, image.width() / 2.0, 4.0);
}

} // namespace
