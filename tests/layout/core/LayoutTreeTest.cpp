/*
 * Checks how a layout tree of split cells is loaded from, saved to and drawn from layout records.
 * The helpers build a record by hand: nodes give the shape, views give the contents, and the two
 * are paired by id alone. A test hands such a record to the tree, then reads the result back
 * through iterators, id lookups or a save. The fixture has to fill the item factory first, because
 * a record names its item class only as a string.
 */
#include "layout/core/LayoutTree.h"
#include "layout/LayoutTestKit.h"
#include "layout/core/LayoutCoreTestKit.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"

#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zor::layouttest::setUiPalette;
using zor::layouttest::SolidItem;

// An item whose record never loads.
class FailingItem : public LayoutItem
{
public:
    explicit FailingItem(QWidget* parent = nullptr)
        : LayoutItem(parent)
    {
        m_className = QStringLiteral("FailingItem");
    }
    // The only way this item fails: it can be created by the factory without trouble and throws
    // when its record is read. That separates it from an unknown class name, which is refused
    // before anything changes.
    void loadViewInfo(StViewInfo*, const StLayoutContext&) override
    {
        // The text matters, since failingViewGetsADefaultContentAndTheLoadGoesOn looks for it
        // behind the tree's own prefix in the error log.
        throw zor::Exception(QStringLiteral("no such scan"), zor::Exception::MissingChild);
    }
};

// Registrations last for one test: they are made in SetUp and dropped in TearDown, so a test
// cannot lean on a class that another one registered.
class LayoutTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zor::gui::initUiPalettes();
        setUiPalette(0);
        // Qt needs the pointer type known under this name before it can carry it in queued signal
        // arguments.
        qRegisterMetaType<LayoutItem*>("LayoutItem*");
        LayoutItemFactory::Init();
        // The strings are the class names that the records below use. "NoSuchItem" must stay
        // unregistered, as the refusal test depends on it.
        LayoutItemFactory::Register<SolidItem>(QStringLiteral("SolidItem"));
        LayoutItemFactory::Register<FailingItem>(QStringLiteral("FailingItem"));
    }
    void TearDown() override { LayoutItemFactory::Deinit(); }
};

using Tree = LayoutTree<ChildSheet>;

// A node without children stands for a single cell. Its id must equal the id of the view that is
// to fill it.
HLayoutDoc::SplitterNode cellNode(int id)
{
    HLayoutDoc::SplitterNode node;
    node.id = id;
    return node;
}

// The children come by value and are moved in, so nested calls build a record from the leaves up.
// The first child is the left or top one. The sizes are shares rather than pixels: 1 and 3 are as
// good as 30 and 70.
HLayoutDoc::SplitterNode splitNode(int id, int direction, HLayoutDoc::SplitterNode first, int firstSize,
                                   HLayoutDoc::SplitterNode second, int secondSize)
{
    HLayoutDoc::SplitterNode node;
    node.id = id;
    // Taken over unchecked, which lets a test build a split with UNKNOWN_DIR.
    node.direction = direction;
    node.children.append({std::move(first), firstSize});
    node.children.append({std::move(second), secondSize});
    return node;
}

// Nothing checks that the sheet has a cell with this id, so a record that fits no cell can be made
// on purpose.
void addView(HLayoutDoc::Sheet& sheet, int id, const QString& className, int subType = -1)
{
    auto* view = new StViewInfo;
    view->id = id;
    view->className = className;
    view->subType = subType;
    sheet.views.append(view);
}

// Gives the ids in the order of the leaf iterator, so one comparison covers both the set of leaves
// and their order.
QList<int> leafIds(Tree& tree)
{
    QList<int> ids;
    for (Tree::LeafIterator it(&tree.root()); !it.atEnd(); it.advance())
        ids << it.sheet()->uuid();
    return ids;
}

// The tree is split into left and right, then left into top and bottom, which gives three leaves
// and two branches.
TEST_F(LayoutTreeTest, iteratorsVisitLeavesInReadingOrderAndNodesInOrder)
{
    Tree tree(nullptr);
    tree.root().split(Qt::Horizontal);
    ChildSheet* left = tree.root().firstChild();
    ChildSheet* right = tree.root().secondChild();
    // Splitting turns this sheet into a branch but keeps the object, so the pointer taken before
    // the split is still the node expected in the list below.
    left->split(Qt::Vertical);
    ChildSheet* top = left->firstChild();
    ChildSheet* bottom = left->secondChild();

    QList<ChildSheet*> leaves;
    for (Tree::LeafIterator it(&tree.root()); !it.atEnd(); it.advance())
        leaves << it.sheet();
    EXPECT_EQ(leaves, (QList<ChildSheet*>{top, bottom, right}));

    QList<ChildSheet*> nodes;
    for (Tree::NodeIterator it(&tree.root()); !it.atEnd(); it.advance())
        nodes << it.sheet();
    // A branch comes between its two subtrees: top, left, bottom make up the left half, then the
    // root, then right.
    EXPECT_EQ(nodes, (QList<ChildSheet*>{top, left, bottom, &tree.root(), right}));
    EXPECT_EQ(tree.findSheet(bottom->uuid()), bottom);
    // An id that no sheet has gives null, so callers have to test the result.
    EXPECT_EQ(tree.findSheet(-7), nullptr);
    EXPECT_EQ(tree.sheetOfContent(right->content()), right);
}

TEST_F(LayoutTreeTest, twoCellRecordKeepsTheOldItemLeftAndCreatesTheNewOneRight)
{
    Tree tree(nullptr);
    auto* old = new SolidItem;
    tree.root().setContent(old);
    HLayoutDoc doc;
    HLayoutDoc::Sheet sheet;
    sheet.root = splitNode(100, HLayoutDoc::HORIZONTAL_DIR, cellNode(101), 50, cellNode(102), 50);
    // The record names LayoutItemDefault for this cell, yet the item already in the tree is
    // expected there afterwards.
    addView(sheet, 101, QStringLiteral("LayoutItemDefault"));
    addView(sheet, 102, QStringLiteral("SolidItem"), 7);

    EXPECT_TRUE(tree.loadInto(&tree.root(), doc, sheet, StLayoutContext()));
    // Asserted, because the lines below follow the child pointers, which only a split cell has.
    ASSERT_FALSE(tree.root().isLeaf());
    EXPECT_EQ(tree.root().orientation(), Qt::Horizontal);
    // The saved sizes are the record's own numbers, not yet turned into pixels.
    EXPECT_EQ(tree.root().savedSizes(), (QList<int>{50, 50}));
    EXPECT_EQ(tree.root().firstChild()->uuid(), 101);
    // Comparing pointers shows that the very same item moved into the left cell, not a new one of
    // the same class.
    EXPECT_EQ(tree.root().firstChild()->content(), old);
    EXPECT_EQ(tree.root().secondChild()->uuid(), 102);
    LayoutItem* made = tree.root().secondChild()->content();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), QStringLiteral("SolidItem"));
    // The 7 stands only in the record, so finding it here shows that the new item was loaded and
    // not just created.
    EXPECT_EQ(made->subType(), 7);
}

TEST_F(LayoutTreeTest, recordOfNoCellIsReportedOnceAndTheOthersLoad)
{
    Tree tree(nullptr);
    HLayoutDoc doc;
    HLayoutDoc::Sheet sheet;
    sheet.root = cellNode(200);
    // The stray record comes first, so the loader has to get past it to reach the one for cell
    // 200.
    addView(sheet, 999999, QStringLiteral("SolidItem"));
    addView(sheet, 200, QStringLiteral("SolidItem"), 3);

    // The log has to exist before the load whose messages it is to catch.
    zor::layouttest::ErrorLog log;
    tree.load(doc, sheet, StLayoutContext());
    // Taken once into a string, because two checks read the same text.
    const std::string text = log.take();
    EXPECT_EQ(zor::layouttest::occurrences(text, "UUIDs don't match!"), 1);
    EXPECT_TRUE(zor::layouttest::hasLine(text, "ERROR",
                                         "Major problem loading the HLayoutDoc to the LayoutTree, UUIDs don't match!"));
    EXPECT_TRUE(tree.root().isLeaf());
    EXPECT_EQ(tree.root().uuid(), 200);
    ASSERT_NE(tree.root().content(), nullptr);
    EXPECT_EQ(tree.root().content()->subType(), 3);
}

// Both records fail for one reason only, and the cell must keep its id, its item and its leaf
// state. The same record is then given to load(), which must refuse it as well.
TEST_F(LayoutTreeTest, unloadableRecordsAreRefusedBeforeTheCellChanges)
{
    struct Case
    {
        const char* name;
        int direction;
        QString className;
        int severity;
    };
    // In the first case cell 301 is loadable and only 302 is not, so a loader that checked cells
    // while filling them would already have changed the tree. In the second both classes are known
    // and only the direction is unusable.
    const Case cases[] = {
        {"unknown class", HLayoutDoc::HORIZONTAL_DIR, QStringLiteral("NoSuchItem"), 5},
        {"no direction", HLayoutDoc::UNKNOWN_DIR, QStringLiteral("SolidItem"), 4},
    };
    for (const Case& c : cases) {
        Tree tree(nullptr);
        auto* old = new SolidItem;
        tree.root().setContent(old);
        // Kept for the comparison below. The record uses 300 to 302, so a root renamed by a
        // half-done load would show.
        const int id = tree.root().uuid();
        HLayoutDoc doc;
        HLayoutDoc::Sheet sheet;
        sheet.root = splitNode(300, c.direction, cellNode(301), 1, cellNode(302), 1);
        addView(sheet, 301, QStringLiteral("SolidItem"));
        addView(sheet, 302, c.className);

        // Zero and an empty message remain if nothing is thrown, so a load that wrongly succeeds
        // fails the severity check.
        int severity = 0;
        QString message;
        try {
            tree.loadInto(&tree.root(), doc, sheet, StLayoutContext());
        } catch (const zor::Exception& e) {
            severity = e.severity();
            message = e.message();
        }
        EXPECT_EQ(severity, c.severity) << c.name;
        if (c.severity == 4)
            EXPECT_EQ(message, QStringLiteral("Cannot load a layout into this cell.")) << c.name;
        else
            EXPECT_TRUE(message.contains(QStringLiteral("NoSuchItem"))) << c.name;
        EXPECT_TRUE(tree.root().isLeaf()) << c.name;
        EXPECT_EQ(tree.root().uuid(), id) << c.name;
        EXPECT_EQ(tree.root().content(), old) << c.name;

        // load() refuses before it clears.
        EXPECT_THROW(tree.load(doc, sheet, StLayoutContext()), zor::Exception) << c.name;
        EXPECT_EQ(tree.root().content(), old) << c.name;
    }
}

// The record itself is loadable, one cell with a known class. The refusal comes from the target:
// loadInto() takes a leaf, and the root has been split.
TEST_F(LayoutTreeTest, branchCellIsRefused)
{
    Tree tree(nullptr);
    tree.root().split(Qt::Horizontal);
    HLayoutDoc doc;
    HLayoutDoc::Sheet sheet;
    sheet.root = cellNode(400);
    addView(sheet, 400, QStringLiteral("SolidItem"));
    EXPECT_THROW(tree.loadInto(&tree.root(), doc, sheet, StLayoutContext()), zor::Exception);
    EXPECT_FALSE(tree.root().isLeaf());
}

TEST_F(LayoutTreeTest, failingViewGetsADefaultContentAndTheLoadGoesOn)
{
    Tree tree(nullptr);
    HLayoutDoc doc;
    HLayoutDoc::Sheet sheet;
    sheet.root = splitNode(500, HLayoutDoc::VERTICAL_DIR, cellNode(501), 1, cellNode(502), 3);
    addView(sheet, 501, QStringLiteral("FailingItem"));
    addView(sheet, 502, QStringLiteral("SolidItem"), 2);

    zor::layouttest::ErrorLog log;
    // False tells the caller that some view failed, although the tree has been built and the other
    // view is loaded.
    EXPECT_FALSE(tree.load(doc, sheet, StLayoutContext()));
    EXPECT_TRUE(zor::layouttest::hasLine(log.take(), "ERROR", "Error loading a view of the layout: no such scan"));
    ChildSheet* failed = tree.findSheet(501);
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(failed->content(), nullptr);
    // The cell is not left empty: it holds a plain item that reports the base class name.
    EXPECT_EQ(failed->content()->className(), QStringLiteral("LayoutItem"));
    ChildSheet* loaded = tree.findSheet(502);
    ASSERT_NE(loaded, nullptr);
    // Record 502 comes after the failing one, so its subtype shows that the loop went on.
    EXPECT_EQ(loaded->content()->subType(), 2);
}

// The record nests a vertical split in the left half of a horizontal one, so both directions and
// two levels go through load and save.
TEST_F(LayoutTreeTest, saveAfterLoadGivesTheSameShapeAndLeafIds)
{
    Tree tree(nullptr);
    HLayoutDoc doc;
    HLayoutDoc::Sheet sheet;
    sheet.root = splitNode(600, HLayoutDoc::HORIZONTAL_DIR,
                           splitNode(601, HLayoutDoc::VERTICAL_DIR, cellNode(602), 30, cellNode(603), 70), 40,
                           cellNode(604), 60);
    addView(sheet, 602, QStringLiteral("SolidItem"), 1);
    addView(sheet, 603, QStringLiteral("LayoutItemDefault"));
    addView(sheet, 604, QStringLiteral("SolidItem"), 2);
    tree.load(doc, sheet, StLayoutContext());

    const HLayoutDoc::Sheet saved = tree.save();
    // Compared with the live root and not with 600: the round trip is checked on the ids of the
    // leaves, not on those of the branches.
    EXPECT_EQ(saved.root.id, tree.root().uuid());
    ASSERT_EQ(saved.root.children.size(), 2);
    EXPECT_EQ(saved.root.direction, HLayoutDoc::HORIZONTAL_DIR);
    // Pixel sizes of the live splitter, in the record's proportions.
    const QList<int> sizes = saved.root.childSizes();
    ASSERT_EQ(sizes.size(), 2);
    // 40 of 40 + 60 is 0.4. Whole pixels cannot always hit that share, hence the tolerance, and
    // without the cast the integer division would give 0.
    EXPECT_NEAR(double(sizes.at(0)) / (sizes.at(0) + sizes.at(1)), 0.4, 0.01);
    const HLayoutDoc::SplitterNode& left = saved.root.children.at(0).node;
    ASSERT_EQ(left.children.size(), 2);
    EXPECT_EQ(left.direction, HLayoutDoc::VERTICAL_DIR);
    EXPECT_EQ(left.children.at(0).node.id, 602);
    EXPECT_EQ(left.children.at(1).node.id, 603);
    EXPECT_TRUE(saved.root.children.at(1).node.children.isEmpty());
    EXPECT_EQ(saved.root.children.at(1).node.id, 604);
    // One view for each leaf, in reading order, so the indexes below match 602, 603 and 604.
    ASSERT_EQ(saved.views.size(), 3);
    EXPECT_EQ(saved.views.at(0)->id, 602);
    EXPECT_EQ(saved.views.at(0)->className, QStringLiteral("SolidItem"));
    EXPECT_EQ(saved.views.at(0)->subType, 1);
    EXPECT_EQ(saved.views.at(1)->id, 603);
    // The class name does not survive the round trip: loaded as "LayoutItemDefault", it is saved
    // under the name the item reports.
    EXPECT_EQ(saved.views.at(1)->className, QStringLiteral("LayoutItem"));
    EXPECT_EQ(saved.views.at(2)->id, 604);
    EXPECT_EQ(leafIds(tree), (QList<int>{602, 603, 604}));
}

// The count of distinct scan ids (the empty cell's -1 among them, 3) is replaced by the document's validation, which
// counts the scans the views show.
TEST_F(LayoutTreeTest, oneSheetDocumentCountsTheScansItsViewsShow)
{
    // Both halves are split again, which makes four leaves.
    Tree tree(nullptr);
    tree.root().split(Qt::Horizontal);
    tree.root().firstChild()->split(Qt::Vertical);
    tree.root().secondChild()->split(Qt::Vertical);
    const int scans[] = {0, 0, 1};
    int i = 0;
    // Stops after three leaves, so the fourth stays without an item of its own. Setting a content
    // does not touch the shape, so the iterator stays usable.
    for (Tree::LeafIterator it(&tree.root()); !it.atEnd() && i < 3; it.advance(), ++i) {
        auto* item = new SolidItem;
        item->scanId = scans[i];
        it.sheet()->setContent(item);
    }
    const HLayoutDoc doc = tree.toLayoutDoc();
    ASSERT_EQ(doc.windows.size(), 1);
    ASSERT_EQ(doc.windows.at(0).size(), 1);
    const QList<StViewInfo*>& views = doc.windows.at(0).at(0).views;
    ASSERT_EQ(views.size(), 4);
    QList<int> scanIds;
    for (const StViewInfo* view : views)
        scanIds << view->scanId;
    // The empty fourth cell still gets a view, with -1 as its scan.
    EXPECT_EQ(scanIds, (QList<int>{0, 0, 1, -1}));
    ASSERT_EQ(doc.configFiles.size(), 1);
    // Scans 0, 0 and 1 are two different ones, and the -1 does not count.
    EXPECT_EQ(doc.configFiles.at(0).scanCount, 2);
    EXPECT_EQ(doc.type, HLayoutDoc::MultiScanLayout);
    EXPECT_TRUE(doc.cursorLinks.isEmpty());
}

TEST_F(LayoutTreeTest, focusMovesTheFlagAndWrapsAroundTheLeaves)
{
    Tree tree(nullptr);
    tree.root().setContent(new SolidItem);
    tree.root().split(Qt::Horizontal);
    tree.root().secondChild()->split(Qt::Vertical);
    QList<ChildSheet*> leaves;
    for (Tree::LeafIterator it(&tree.root()); !it.atEnd(); it.advance())
        leaves << it.sheet();
    ASSERT_EQ(leaves.size(), 3);

    // Nothing focused: the first leaf, remembered.
    EXPECT_EQ(tree.focusedItem(), nullptr);
    // Asking for the current sheet changes state: the first leaf becomes the focused one. The
    // check for null above therefore has to come first.
    EXPECT_EQ(tree.currentSheet(), leaves.at(0));
    EXPECT_EQ(tree.focusedItem(), leaves.at(0)->content());

    EXPECT_EQ(tree.setCurrentSheet(leaves.at(2)), leaves.at(2));
    // From the last leaf, index 2, the next is index 0. Going back from 0 gives 2, then 1.
    EXPECT_EQ(tree.focusNext(), leaves.at(0));
    EXPECT_EQ(tree.focusedItem(), leaves.at(0)->content());
    EXPECT_EQ(tree.focusPrevious(), leaves.at(2));
    EXPECT_EQ(tree.focusPrevious(), leaves.at(1));
    EXPECT_EQ(tree.currentSheet(), leaves.at(1));

    ChildSheet stranger(nullptr, 1, new SolidItem);
    // A sheet that is not in the tree is ignored, and the call returns the one that stays current,
    // index 1.
    EXPECT_EQ(tree.setCurrentSheet(&stranger), leaves.at(1));

    // The focus path moves the flag from one content to the next.
    LayoutItem* a = leaves.at(0)->content();
    LayoutItem* b = leaves.at(1)->content();
    a->notifyFocusIn();
    EXPECT_TRUE(a->focused());
    EXPECT_EQ(tree.focusedItem(), a);
    b->notifyFocusIn();
    // At most one item may carry the flag, so the old holder has to lose it when the new one gains
    // it.
    EXPECT_FALSE(a->focused());
    EXPECT_TRUE(b->focused());

    // Deleting the focused item forgets it; the next focus clears no stale flag.
    leaves.at(1)->setContent(new SolidItem);
    EXPECT_EQ(tree.focusedItem(), nullptr);
    a->notifyFocusIn();
    EXPECT_EQ(tree.focusedItem(), a);
    EXPECT_TRUE(a->focused());
}

TEST_F(LayoutTreeTest, snapshotPacksTheCellsOnWhiteWithEachPictureCentred)
{
    Tree tree(nullptr);
    tree.root().setContent(new SolidItem(nullptr, QColor(200, 0, 0)));
    tree.root().split(Qt::Horizontal);
    auto* small = new SolidItem(nullptr, QColor(0, 0, 200));
    tree.root().secondChild()->setContent(small);
    tree.root().resize(201, 60);
    tree.root().show();
    // The cell widths read below are settled only once the window is really shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree.root()));
    // A content smaller than its cell, as one with a fixed size would be.
    small->setGeometry(0, 0, 30, 20);

    ChildSheet* left = tree.root().firstChild();
    ChildSheet* right = tree.root().secondChild();
    const QImage image = tree.renderToPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(201, 60));
    const int leftWidth = left->width();
    ASSERT_GT(leftWidth, 2);
    // Without spare width there would be no white margin beside the small picture to test.
    ASSERT_GT(right->width(), small->width());
    EXPECT_EQ(image.pixelColor(0, 30), QColor(200, 0, 0));
    // The last column and bottom row of the left cell, so red must fill it to its corner.
    EXPECT_EQ(image.pixelColor(leftWidth - 1, 59), QColor(200, 0, 0));

    // The blue picture sits in the middle of the cell that starts right after the red one (no handle drawn).
    const QRect blue(QPoint(leftWidth + (right->width() - small->width()) / 2, (right->height() - small->height()) / 2),
                     small->size());
    // In a right cell of 100 by 60, say, the 30 by 20 picture starts 35 pixels in and 20 down.
    // QRect's bottomRight() is the last pixel inside, so both corners must be blue and their outer
    // neighbours white.
    EXPECT_EQ(image.pixelColor(blue.topLeft()), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(blue.bottomRight()), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(blue.left() - 1, blue.top()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(blue.right() + 1, blue.bottom()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(leftWidth, 0), QColor(Qt::white));
}

} // namespace
