/*
 * Checks how an HViewInfoBar arranges its tags over a view. evaluateScanProportion picks a layout
 * mode from the view's type, its scan and the room available; createLayout then places header,
 * groups and indicators in the cells of a QGridLayout according to that mode. In these tests modes
 * 0 to 6 come from a fan's angles, while an A-scan yields 4, 7 or 8. Tests therefore add tags
 * first, call createLayout, and then read the mode, the cells or the geometry.
 */
#include "views/class/HViewInfoBar.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "support/ErrorLog.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewTag.h"
#include "views/class/TestView.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using config::test::OpenFile;
using param::Transaction;
using zor::views::test::TestView;

namespace {

class HViewInfoBarTest : public ::testing::Test
{
protected:
    // A frame hosting a view of the open file, with an info bar over it.
    HViewInfoBar* barOnView(int viewType, int width = 400, int height = 300)
    {
        // Replacing the frame destroys the previous one with its child widgets, so a bar from an
        // earlier call must not be used afterwards. The view type decides which rule the bar
        // follows: 0 is used for the sectorial view, 1 for the A-scan.
        frame = std::make_unique<HViewFrame>();
        frame->setView(new TestView(QStringLiteral("file1"), {}, false, viewType));
        frame->resize(width, height);
        auto* bar = new HViewInfoBar(frame.get());
        bar->setGeometry(0, 0, width, height);
        return bar;
    }

    static HViewTag* tag(const QString& label = QStringLiteral("AB"))
    {
        auto* made = new HViewTag(nullptr, label, nullptr, nullptr);
        // Light text, as the views' palettes give it over the dark image.
        QPalette light = made->palette();
        light.setColor(QPalette::Text, Qt::white);
        made->setPalette(light);
        return made;
    }

    static QList<HViewTag*> group(int count)
    {
        QList<HViewTag*> tags;
        for (int i = 0; i < count; ++i)
            tags.append(tag());
        return tags;
    }

    static QRect cellOf(HViewInfoBar& bar, QWidget* widget)
    {
        // The result is in grid units, with x as the column and y as the row, whereas
        // getItemPosition reports the row first. A widget that is not in the layout gives a null
        // rectangle.
        auto* grid = static_cast<QGridLayout*>(bar.layout());
        const int index = grid->indexOf(widget);
        if (index < 0)
            return QRect();
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QRect(column, row, columnSpan, rowSpan);
    }

    void setOrientation(int orientation)
    {
        Transaction guard;
        // Looks the model up by the name of the current frame's view, so barOnView has to run
        // first. The function returns void because the ASSERT macros need that, and a failure here
        // leaves this helper but not the calling test.
        auto* model = dynamic_cast<session::View2dData*>(
            static_cast<session::Session&>(open.file->session()).views.findChild(frame->view()->viewName()));
        ASSERT_NE(model, nullptr);
        model->options.orientation.setValue(
            session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(orientation)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // The name matches the one barOnView gives its views, which is how they find this file. It is
    // declared before the frame, so the frame and its view are destroyed while the file still
    // exists.
    const OpenFile open{QStringLiteral("file1"), QString()};
    std::unique_ptr<HViewFrame> frame;
};

TEST_F(HViewInfoBarTest, fanImagesPutTheTagsInTheCornersTheirBeamsLeaveEmpty)
{
    struct Case
    {
        double span;
        double start;
        double stop;
        int mode;
    };
    // Negating and swapping the angles gives the mirrored mode: -60..-30 is 5 and 30..60 is 6. The
    // far end matters too, since 30..60 gives 6 but 30..80 gives 2. A span below 5 gives 4
    // whatever the angles, as 4.9 shows, while exactly 5 already follows them.
    const Case cases[] = {
        {10, -60, -30, 5},
        {10, -60, 40, 0},
        {10, -20, 60, 1},
        {10, 30, 60, 6},
        {10, 30, 80, 2},
        {10, -80, -40, 3},
        {10, -20, 20, 4},
        {4.9, -60, -30, 4},
        {5, -60, -30, 5},
        // A linear scan has one angle for both ends.
        {10, 60, 60, 6},
        {10, -40, -40, 5},
        {10, 0, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HViewInfoBar::fanLayoutMode(c.span, c.start, c.stop), c.mode)
            << c.span << " " << c.start << ".." << c.stop;
}

TEST_F(HViewInfoBarTest, aSectorialViewReadsItsScanAndMirrorsTheModeAtOrientationOne)
{
    HViewInfoBar* bar = barOnView(0);
    double span = 0, start = 0, stop = 0;
    {
        Transaction guard;
        auto* scan = dynamic_cast<config::SScan*>(open.file->config().scans().findChild(frame->view()->scanId()));
        ASSERT_NE(scan, nullptr);
        span = std::abs(scan->startPath.get().value() - scan->stopPath.get().value());
        start = scan->effectiveStartAngle.get().value();
        stop = scan->effectiveStopAngle.get().value();
    }
    // The expected mode is computed from the scan's own values, so this test covers how the bar
    // reads and mirrors them; the table of cases above covers the numbers.
    const int unmirrored = HViewInfoBar::fanLayoutMode(span, start, stop);
    EXPECT_EQ(bar->evaluateScanProportion(400, 300, 0), unmirrored);

    // Indexed by the unmirrored mode, which must be 0 to 6. Modes 0 and 1, 2 and 3, and 5 and 6
    // swap, and 4 maps to itself. The default fan has mode 2, so orientation 1 gives 3 and
    // orientation 2 leaves it at 2.
    const int mirrors[] = {1, 0, 3, 2, 4, 6, 5};
    setOrientation(1);
    EXPECT_EQ(bar->evaluateScanProportion(400, 300, 0), mirrors[unmirrored]);
    setOrientation(2);
    EXPECT_EQ(bar->evaluateScanProportion(400, 300, 0), unmirrored);
}

TEST_F(HViewInfoBarTest, theGroupsOfAFanStandInTheCornersAlignedToTheirEdge)
{
    HViewInfoBar* bar = barOnView(0, 400, 300);
    const QList<HViewTag*> first = group(1);
    const QList<HViewTag*> second = group(1);
    bar->addTagGroup(first);
    bar->addTagGroup(second);
    frame->show();
    // Fetched once and used after several createLayout calls, so the bar has to keep the same grid
    // object and rearrange its items.
    auto* grid = static_cast<QGridLayout*>(bar->layout());
    // Valid for a tag that is in the grid; for another, indexOf gives -1 and itemAt a null
    // pointer.
    auto alignment = [&](QWidget* tag) { return grid->itemAt(grid->indexOf(tag))->alignment(); };
    // activate() applies the grid at once, without waiting for the event loop, so the positions
    // read next are current. The ASSERT leaves this lambda alone, and the expectations after it
    // still run.
    auto laidOut = [&](int expectedMode) {
        bar->createLayout();
        grid->activate();
        ASSERT_EQ(bar->layoutMode(), expectedMode);
    };

    // The default fan runs from 35 to 70 degrees: the bottom-left corner is free.
    laidOut(2);
    EXPECT_EQ(cellOf(*bar, first.at(0)), QRect(0, 20, 1, 1));
    EXPECT_EQ(cellOf(*bar, second.at(0)), QRect(0, 21, 1, 1));
    EXPECT_EQ(first.at(0)->x(), 0);
    // Below 150 means the lower half of the 300 pixel high bar, which confirms that row 20 really
    // ends up at the bottom.
    EXPECT_GT(first.at(0)->y(), 150);

    setOrientation(1);
    laidOut(3);
    EXPECT_EQ(cellOf(*bar, first.at(0)), QRect(20, 20, 4, 1));
    EXPECT_EQ(alignment(first.at(0)), Qt::AlignRight);
    // QRect::right() is x + width - 1, so 399 is the last pixel column of a bar 400 wide.
    EXPECT_EQ(first.at(0)->geometry().right(), 399);

    // Undoes the mirroring first; otherwise the narrower fan below would give mode 5 instead of 6.
    setOrientation(0);
    {
        Transaction guard;
        auto* scan = dynamic_cast<config::SScan*>(open.file->config().scans().findChild(frame->view()->scanId()));
        ASSERT_NE(scan, nullptr);
        // Narrows the fan through the user's stop angle. The change is committed inside this
        // block, before the next layout reads the scan.
        scan->stopAngleUser.setValue(decltype(scan->stopAngleUser)::TType(60));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // 35 to 60: the first half down the right edge from the top, the second up from the bottom left.
    laidOut(6);
    EXPECT_EQ(cellOf(*bar, first.at(0)), QRect(20, 0, 4, 1));
    EXPECT_EQ(alignment(first.at(0)), Qt::AlignLeft);
    EXPECT_EQ(cellOf(*bar, second.at(0)), QRect(0, 20, 1, 1));
    EXPECT_EQ(first.at(0)->y(), 0);
    EXPECT_GT(first.at(0)->x(), 200);
    EXPECT_EQ(second.at(0)->x(), 0);
    EXPECT_GT(second.at(0)->y(), 150);
}

TEST_F(HViewInfoBarTest, anAScanPutsItsGroupsOnLinesWhileTheLongestFitsElseInRowsOrColumns)
{
    HViewInfoBar* bar = barOnView(1);
    HViewTag* indicator = tag(QStringLiteral("CALIBRATED"));
    bar->addIndicatorTag(indicator);
    // Width taken by the indicators: the tag plus one pixel of spacing.
    const int strip = indicator->width() + 1;

    // No groups: lines as soon as the width reaches the indicator strip.
    EXPECT_EQ(bar->evaluateScanProportion(strip, 10, 0), 8);
    EXPECT_EQ(bar->evaluateScanProportion(strip - 1, 10, 0), 7);

    const int cell = tag()->width() + 1;
    bar->addTagGroup(group(3));
    // Width of the longest group, three cells and two more pixels. With a cell of 20 and a strip
    // of 80 the line is 62, so a width of 143 gives lines (8) and 142 no longer does.
    const int line = cell * 3 + 2;
    EXPECT_EQ(bar->evaluateScanProportion(strip + line + 1, 10, cell), 8);
    EXPECT_EQ(bar->evaluateScanProportion(strip + line, 10, cell), 4);
    bar->addTagGroup(group(2));
    bar->addTagGroup({});
    // At the same width one group alone gave 4; with a second non-empty group the answer becomes
    // 7. The longest group still has three tags, so the line width has not changed.
    EXPECT_EQ(bar->evaluateScanProportion(strip + line, 10, cell), 7);
}

TEST_F(HViewInfoBarTest, aBarWithoutAViewLogsTheFailureAndFallsBackToModeZero)
{
    QWidget parent;
    // The parent is a plain widget and not a frame, so there is no view to look up. The bar is
    // declared after its parent and is destroyed first, so the parent never tries to delete an
    // object on the stack.
    HViewInfoBar bar(&parent);
    zor::test::ErrorLog log(HLogger::Warn);
    EXPECT_EQ(bar.evaluateScanProportion(100, 100, 0), 0);
    EXPECT_NE(log.take().find("Exception received in HViewInfoBar::evaluateScanProportion : "), std::string::npos);
}

TEST_F(HViewInfoBarTest, linesOfAnAScanStartAfterTheHeaderTagsAndWrapOntoTheirOwnRows)
{
    HViewInfoBar* bar = barOnView(1, 600, 200);
    HViewTag* header = tag(QStringLiteral("LAW"));
    bar->addHeaderTag(header);
    QList<HViewTag*> first = group(2);
    QList<HViewTag*> second = group(3);
    bar->addTagGroup(first);
    bar->addTagGroup({});
    bar->addTagGroup(second);
    frame->show();
    bar->createLayout();
    ASSERT_EQ(bar->layoutMode(), 8);

    EXPECT_EQ(cellOf(*bar, header), QRect(0, 0, 1, 1));
    // Header and the longest group fit one line: every group starts in column 1, one row each, the empty one none.
    EXPECT_EQ(cellOf(*bar, first.at(0)), QRect(1, 0, 1, 1));
    EXPECT_EQ(cellOf(*bar, first.at(1)), QRect(2, 0, 1, 1));
    // The empty group in between takes no row, so the second group is on row 1 and not on row 2.
    EXPECT_EQ(cellOf(*bar, second.at(0)), QRect(1, 1, 1, 1));
    EXPECT_EQ(cellOf(*bar, second.at(2)), QRect(3, 1, 1, 1));
    EXPECT_TRUE(second.at(2)->isVisible());

    // The bar's height counts the lines of the non-empty groups.
    const int rowHeight = header->height() + 1;
    EXPECT_EQ(bar->heightForWidth(600), 2 * rowHeight);
}

TEST_F(HViewInfoBarTest, aSingleGroupThatWrapsIsTallEnoughForItsLastRow)
{
    HViewInfoBar* bar = barOnView(1, 100, 200);
    const int cell = tag()->width() + 1;
    bar->addTagGroup(group(5));
    // Two tags per row: a group of five takes three rows.
    const int width = 2 * cell + cell / 2;
    bar->resize(width, 200);
    bar->createLayout();
    ASSERT_EQ(bar->layoutMode(), 4);
    EXPECT_EQ(bar->heightForWidth(width), 3 * (tag()->height() + 1));
}

TEST_F(HViewInfoBarTest, clearingDropsTheGroupsAndTheNextLayoutShowsHeaderAndIndicatorsAgain)
{
    HViewInfoBar* bar = barOnView(1, 600, 200);
    HViewTag* header = tag(QStringLiteral("LAW"));
    HViewTag* indicator = tag(QStringLiteral("CAL"));
    bar->addHeaderTag(header);
    bar->addIndicatorTag(indicator);
    // QPointer becomes null when its object is deleted, which lets the test see that clearTags
    // destroys the grouped tags. The header and the indicator are held by raw pointers and have to
    // survive it.
    QPointer<HViewTag> grouped = tag();
    bar->addTagGroup({grouped.data()});
    frame->show();
    bar->createLayout();
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(indicator->isVisible());

    bar->clearTags();
    EXPECT_TRUE(grouped.isNull());
    bar->createLayout();
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(cellOf(*bar, header), QRect(0, 0, 1, 1));
    // The strip stands at the right edge in the line modes.
    const QRect strip = cellOf(*bar, indicator->parentWidget());
    EXPECT_EQ(strip.topLeft(), QPoint(20, 0));
}

TEST_F(HViewInfoBarTest, manyResizesBeforeTheQueuedLayoutRunsLayTheBarOutOnce)
{
    QWidget parent;
    auto* bar = new HViewInfoBar(&parent);
    // The bar is created before the parent is shown and so becomes visible with it. Qt holds back
    // resize events for hidden widgets, and the loop below depends on receiving them.
    parent.show();
    bar->createLayout();
    // Starts after the first createLayout, whose own failure message must not be counted.
    zor::test::ErrorLog log(HLogger::Warn);
    // Each width differs from the last because resizing to the same size sends no event. The
    // layout is queued, so it runs in processEvents, after all five.
    for (int i = 1; i <= 5; ++i)
        bar->resize(100 + i, 50);
    QCoreApplication::processEvents();
    const std::string text = log.take();
    // Every pass without a view logs its lookup failure once.
    size_t passes = 0;
    // Counts the occurrences of the method's name, which equals the number of passes as long as
    // each message contains it once.
    for (size_t at = text.find("evaluateScanProportion"); at != std::string::npos;
         at = text.find("evaluateScanProportion", at + 1))
        ++passes;
    EXPECT_EQ(passes, 1u);
}

TEST_F(HViewInfoBarTest, theViewUnderTheBarGetsTheMouseAndTheTagsAreDrawnOverIt)
{
    HViewInfoBar* bar = barOnView(1, 400, 300);
    HViewTag* header = tag(QStringLiteral("LAW"));
    bar->addHeaderTag(header);
    frame->show();
    bar->createLayout();
    QCoreApplication::processEvents();
    // Puts the bar on top of the view, so that childAt missing it is due to the mouse transparency
    // and not to the stacking order.
    bar->raise();

    EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QPoint inside = header->geometry().center();
    QWidget* under = frame->childAt(bar->mapTo(frame.get(), inside));
    EXPECT_NE(under, header);
    EXPECT_NE(under, bar);

    // The tag is drawn over the view at its cell, and nowhere else.
    const QImage with = frame->grab().toImage();
    // Hiding the header is the one change between the two pictures, so differing pixels belong to
    // the tag. A hidden widget keeps its geometry, so its cell can still be worked out below.
    header->hide();
    const QImage without = frame->grab().toImage();
    const QRect cell(header->mapTo(frame.get(), QPoint(0, 0)), header->size());
    int changedInside = 0;
    int changedOutside = 0;
    // Along the tag's row only: the never-started view under it shows an image it has not cleared yet.
    for (int y = 0; y <= cell.bottom() + 1; ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ++(cell.contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, 10);
    EXPECT_EQ(changedOutside, 0);
}

} // namespace
