/*
 * Checks the tree of split sheets: a leaf shows one content, while a branch holds two child sheets
 * and no content of its own. The tests split, close, swap and clear, then look at who owns which
 * content, which number a sheet carries and whether focus signals arrive once and with the right
 * number. A close requested through a content's signal takes effect when events are processed,
 * whereas closeContent and clear act at once. The last test covers the context's stream format.
 */
#include "layout/core/ChildSheet.h"
#include "layout/core/LayoutCoreTestKit.h"
#include "layout/core/LayoutItem.h"
#include "layout/core/StLayoutContext.h"
#include "layout/LayoutTestKit.h"
#include "session/LayoutId.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QPointer>
#include <QSignalSpy>

#include <vector>

#include <gtest/gtest.h>

namespace {

using zor::layouttest::setUiPalette;
using zor::layouttest::SolidItem;

class ChildSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zor::gui::initUiPalettes();
        setUiPalette(0);
        // Qt can copy a pointer argument into a signal spy or a queued call only if its type is
        // registered.
        qRegisterMetaType<LayoutItem*>("LayoutItem*");
    }
};

// The item is returned without an owner; the sheet it is handed to takes it over.
SolidItem* itemOfSize(int width, int height)
{
    auto* item = new SolidItem;
    item->resize(width, height);
    return item;
}

TEST_F(ChildSheetTest, splitGivesTheOldContentAndNumberToTheFirstChildAndFreshNumbersAfter)
{
    struct Case
    {
        Qt::Orientation orientation;
        int width;
        int height;
        int half;
    };
    // Half is taken along the split direction with integer division, so 301 gives 150. Extents of
    // 1 and 0 would give 0 and are raised to 1, so neither side starts with no size.
    const Case cases[] = {{Qt::Horizontal, 301, 40, 150},
                          {Qt::Vertical, 40, 301, 150},
                          {Qt::Horizontal, 1, 40, 1},
                          {Qt::Vertical, 40, 0, 1}};
    for (const Case& c : cases) {
        SolidItem* item = itemOfSize(c.width, c.height);
        ChildSheet root(nullptr, 5, item);
        QSignalSpy unmaximize(&root, &ChildSheet::signalUnmaximize);
        // Drawing a number here fixes the sequence: the next two go to the second child and then
        // to the root, whose old number 5 has passed to the first child.
        const int counter = zor::session::nextLayoutId();

        root.split(c.orientation);
        EXPECT_FALSE(root.isLeaf());
        EXPECT_FALSE(root.acceptDrops());
        EXPECT_EQ(root.content(), nullptr);
        EXPECT_EQ(root.orientation(), c.orientation);
        EXPECT_EQ(unmaximize.count(), 1);
        ASSERT_NE(root.firstChild(), nullptr);
        ASSERT_NE(root.secondChild(), nullptr);
        EXPECT_EQ(root.firstChild()->uuid(), 5);
        EXPECT_EQ(root.firstChild()->content(), item);
        EXPECT_EQ(root.secondChild()->uuid(), counter + 1);
        ASSERT_NE(root.secondChild()->content(), nullptr);
        EXPECT_EQ(root.secondChild()->content()->className(), QStringLiteral("LayoutItem"));
        EXPECT_EQ(root.uuid(), counter + 2);
        EXPECT_EQ(root.firstChild()->parentSheet(), &root);
        EXPECT_EQ(root.widget(0), root.firstChild());
        EXPECT_EQ(root.widget(1), root.secondChild());
        // Not shown yet: the splitter has no sizes of its own.
        EXPECT_EQ(root.sizes(), (QList<int>{c.half, c.half}));
        EXPECT_EQ(root.savedSizes(), (QList<int>{c.half, c.half}));
    }
}

TEST_F(ChildSheetTest, closingTheRootsContentLeavesADefaultContentOnlyAfterTheRequestReturns)
{
    auto* item = new SolidItem;
    ChildSheet root(nullptr, 1, item);
    QSignalSpy unmaximize(&root, &ChildSheet::signalUnmaximize);
    QPointer<SolidItem> watched(item);

    Q_EMIT item->signalCloseEvent(false);
    // The item is still emitting at this point, so deleting it inside the request would return
    // into a dead object. It goes once events are processed.
    EXPECT_FALSE(watched.isNull());
    EXPECT_EQ(root.content(), item);
    QCoreApplication::processEvents();

    EXPECT_TRUE(watched.isNull());
    ASSERT_NE(root.content(), nullptr);
    EXPECT_EQ(root.content()->className(), QStringLiteral("LayoutItem"));
    EXPECT_TRUE(root.isLeaf());
    EXPECT_EQ(unmaximize.count(), 1);
}

TEST_F(ChildSheetTest, closingOneOfTwoLeavesTurnsTheBranchIntoALeafWithTheOtherContent)
{
    auto* kept = new SolidItem;
    ChildSheet root(nullptr, 1, kept);
    root.split(Qt::Horizontal);
    LayoutItem* closing = root.secondChild()->content();
    QPointer<ChildSheet> closedSheet(root.secondChild());

    Q_EMIT closing->signalCloseEvent(false);
    QCoreApplication::processEvents();

    EXPECT_TRUE(closedSheet.isNull());
    EXPECT_TRUE(root.isLeaf());
    EXPECT_TRUE(root.acceptDrops());
    EXPECT_EQ(root.content(), kept);
    EXPECT_EQ(root.firstChild(), nullptr);
    EXPECT_EQ(root.secondChild(), nullptr);
    // The splitter now holds the content directly in place of two child sheets.
    EXPECT_EQ(root.count(), 1);

    // The survivor answers to its new sheet.
    QSignalSpy focus(&root, &ChildSheet::signalContentGotFocus);
    kept->notifyFocusIn();
    ASSERT_EQ(focus.count(), 1);
    // Argument 1 of the signal is the number of the sheet that holds the content. A count of one
    // also rules out a connection left over from the deleted sheet.
    EXPECT_EQ(focus.at(0).at(1).toUInt(), unsigned(root.uuid()));
}

// The root keeps its own number but takes over the sibling's orientation. The two inner leaves are
// moved as objects, so pointers, numbers and contents held elsewhere stay valid.
TEST_F(ChildSheetTest, closingALeafWhoseSiblingIsABranchMovesTheSiblingsChildrenUp)
{
    ChildSheet root(nullptr, 1, new SolidItem);
    root.split(Qt::Horizontal);
    const int rootId = root.uuid();
    ChildSheet* sibling = root.secondChild();
    sibling->split(Qt::Vertical);
    ChildSheet* top = sibling->firstChild();
    ChildSheet* bottom = sibling->secondChild();
    LayoutItem* topContent = top->content();
    LayoutItem* bottomContent = bottom->content();
    const int topId = top->uuid();
    const int bottomId = bottom->uuid();

    // Called directly and not through the content's signal, so the result can be checked without
    // processing events.
    root.firstChild()->closeContent();

    EXPECT_FALSE(root.isLeaf());
    EXPECT_EQ(root.uuid(), rootId);
    EXPECT_EQ(root.orientation(), Qt::Vertical);
    EXPECT_EQ(root.firstChild(), top);
    EXPECT_EQ(root.secondChild(), bottom);
    EXPECT_EQ(top->uuid(), topId);
    EXPECT_EQ(bottom->uuid(), bottomId);
    EXPECT_EQ(top->content(), topContent);
    EXPECT_EQ(bottom->content(), bottomContent);
    EXPECT_EQ(root.count(), 2);

    // The moved leaves report to the root once, not through the deleted sibling.
    QSignalSpy focus(&root, &ChildSheet::signalContentGotFocus);
    bottomContent->notifyFocusIn();
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(1).toUInt(), unsigned(bottomId));
}

TEST_F(ChildSheetTest, branchesRefuseContentsAndSwapsWithAnErrorLine)
{
    ChildSheet root(nullptr, 1, new SolidItem);
    root.split(Qt::Horizontal);
    ChildSheet* leaf = root.firstChild();
    LayoutItem* before = leaf->content();
    auto* stray = new SolidItem;

    zor::layouttest::ErrorLog log;
    root.setContent(stray);
    // The swap is refused whether the branch is the argument or the sheet being called, hence two
    // error lines.
    leaf->switchContents(&root);
    root.switchContents(leaf);
    const std::string text = log.take();

    EXPECT_TRUE(zor::layouttest::hasLine(text, "ERROR", "cannot set content of a child sheet that is a branch"));
    EXPECT_EQ(zor::layouttest::occurrences(text, "cannot switch contents of a child sheet that is a branch"), 2);
    EXPECT_EQ(root.content(), nullptr);
    EXPECT_EQ(leaf->content(), before);
    EXPECT_EQ(root.count(), 2);
    // A refused content is not taken over, so it still belongs to the caller.
    delete stray;
}

TEST_F(ChildSheetTest, swappedContentsAreConnectedToTheirNewSheetOnly)
{
    auto* left = new SolidItem;
    ChildSheet root(nullptr, 1, left);
    root.split(Qt::Horizontal);
    auto* right = new SolidItem;
    // Replaces the default content that the split made, so that both sides hold an item the test
    // can tell apart.
    root.secondChild()->setContent(right);
    ChildSheet* first = root.firstChild();
    ChildSheet* second = root.secondChild();

    first->switchContents(second);
    EXPECT_EQ(first->content(), right);
    EXPECT_EQ(second->content(), left);
    EXPECT_EQ(right->parentWidget(), first);

    // A connection left on the old sheet would show up here as a third signal or as the wrong
    // number.
    QSignalSpy focus(&root, &ChildSheet::signalContentGotFocus);
    right->notifyFocusIn();
    left->notifyFocusIn();
    ASSERT_EQ(focus.count(), 2);
    EXPECT_EQ(focus.at(0).at(1).toUInt(), unsigned(first->uuid()));
    EXPECT_EQ(focus.at(1).at(1).toUInt(), unsigned(second->uuid()));
}

TEST_F(ChildSheetTest, clearLeavesALeafWithADefaultContent)
{
    ChildSheet root(nullptr, 1, new SolidItem);
    root.split(Qt::Horizontal);
    root.secondChild()->split(Qt::Vertical);
    QPointer<ChildSheet> first(root.firstChild());
    root.clear();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(root.isLeaf());
    EXPECT_TRUE(root.acceptDrops());
    EXPECT_EQ(root.count(), 1);
    ASSERT_NE(root.content(), nullptr);
    EXPECT_EQ(root.content()->className(), QStringLiteral("LayoutItem"));
}

namespace {

// Records, as it goes, whether it was marked as going first: the views a cell shows read that mark while they
// render, and must see it before the cell is gone.
class GoneItem : public LayoutItem
{
public:
    explicit GoneItem(std::vector<bool>& marks)
        : marks(marks)
    {}
    // The body of this destructor runs before that of LayoutItem, so the mark can still be read
    // here.
    ~GoneItem() override { marks.push_back(isDestroying()); }

private:
    // Held by reference, so the vector has to be declared before the sheet and outlive it.
    std::vector<bool>& marks;
};

} // namespace

TEST_F(ChildSheetTest, clearMarksEveryCellBelowAsGoingBeforeItIsDeleted)
{
    std::vector<bool> marks;
    {
        ChildSheet leaf(nullptr, 1, new GoneItem(marks));
        leaf.clear();
        // The mark belongs to the old cell; the default content that replaces it must start
        // without one.
        EXPECT_FALSE(leaf.content()->isDestroying());
    }
    ChildSheet root(nullptr, 1, new GoneItem(marks));
    root.split(Qt::Horizontal);
    root.firstChild()->split(Qt::Vertical);
    // The first child inherits the content at each split, so the item ends up three levels below
    // the root. The mark has to travel down the whole branch to reach it.
    root.firstChild()->firstChild()->split(Qt::Horizontal);
    root.clear();
    // One entry for each of the two items. A split that deleted or copied the content would have
    // added more.
    EXPECT_EQ(marks, (std::vector<bool>{true, true}));
    EXPECT_FALSE(root.content()->isDestroying());
}

TEST_F(ChildSheetTest, aSheetBeingDestroyedHearsNothingFromTheCellThatLosesTheFocus)
{
    auto* root = new ChildSheet(nullptr, 1, new SolidItem);
    root->split(Qt::Horizontal);
    LayoutItem* cell = root->secondChild()->content();
    cell->setFocusPolicy(Qt::StrongFocus);
    root->resize(200, 60);
    root->show();
    root->activateWindow();
    cell->setFocus();
    QCoreApplication::processEvents();
    // Without the focus in the cell, deleting the sheet would move nothing and the count of 0
    // would prove nothing.
    ASSERT_TRUE(cell->hasFocus());

    int heard = 0;
    // No receiver is given, so the connection lasts until QObject's destructor, which runs after
    // QWidget's. A signal sent while the sheet is being hidden would therefore still be counted.
    QObject::connect(root, &ChildSheet::signalContentFocusOut, [&heard] { ++heard; });
    // Hiding in QWidget's destructor moves the focus out of the cell while the sheet is half gone.
    delete root;
    EXPECT_EQ(heard, 0);
}

TEST(StLayoutContextTest, travelsAsMetatypeAndAsAnIntABoolAndThreeStrings)
{
    StLayoutContext::registerMetaType();
    EXPECT_EQ(QMetaType::type("StLayoutContext"), qMetaTypeId<StLayoutContext>());

    StLayoutContext context;
    context.encoderSetup = 2;
    context.liveConfig = true;
    context.configName = QStringLiteral("file1");
    context.scanName = QStringLiteral("scan A");
    context.probeName = QStringLiteral("probe");
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << context;
    }
    {
        // Read back with plain types and not with the context's own operator, so a change of order
        // or width in the format is noticed even if both operators change together.
        QDataStream in(bytes);
        qint32 setup = 0;
        bool live = false;
        QString config, scan, probe;
        in >> setup >> live >> config >> scan >> probe;
        EXPECT_EQ(setup, 2);
        EXPECT_TRUE(live);
        EXPECT_EQ(config, QStringLiteral("file1"));
        EXPECT_EQ(scan, QStringLiteral("scan A"));
        EXPECT_EQ(probe, QStringLiteral("probe"));
        // Nothing may follow the three strings; an added field would show up here.
        EXPECT_TRUE(in.atEnd());
    }
    const QVariant variant = QVariant::fromValue(context);
    EXPECT_EQ(variant.value<StLayoutContext>().scanName, QStringLiteral("scan A"));

    // A cut stream leaves the target as it was.
    StLayoutContext target;
    target.scanName = QStringLiteral("kept");
    // Three bytes less cuts into the last string, so the first four values are still readable.
    // They must not reach the target either: encoderSetup stays 0 although the stream holds 2.
    QDataStream cut(bytes.left(bytes.size() - 3));
    cut >> target;
    EXPECT_EQ(cut.status(), QDataStream::ReadPastEnd);
    EXPECT_EQ(target.scanName, QStringLiteral("kept"));
    EXPECT_EQ(target.encoderSetup, 0);
}

} // namespace
