/*
 * Checks a layout document as a value that is copied, assigned and cleared, as a splitter tree
 * that makeBinary turns into nested pairs, and as XML in files and byte arrays. The builders at
 * the top feed the tests: row makes a flat tree, shape turns a nested one into a string so that it
 * can be compared in one go, and documentWithOneView fills a document down to a cursor and a
 * cursor link. Node ids come from a counter that outlives a test, so ids are compared with each
 * other and never with a fixed number.
 */
#include "layout/doc/HLayoutDoc.h"

#include "ptwutils/lib/Exception.h"
#include "session/LayoutId.h"

#include <QDomElement>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Node = HLayoutDoc::SplitterNode;
using Child = HLayoutDoc::SplitterChild;

// Sets the size alone. The child's node keeps the id it got on construction, and the tests follow
// a cell through makeBinary by that id.
Child cell(int size)
{
    Child child;
    child.size = size;
    return child;
}

// Takes the sizes as they are, with no check of sign or sum; groupSizesStayWithinInt passes
// negative and very large ones.
Node row(std::initializer_list<int> sizes, int direction = HLayoutDoc::HORIZONTAL_DIR)
{
    Node node;
    node.direction = direction;
    for (int size : sizes)
        node.children.append(cell(size));
    return node;
}

// "(a b)" with each child as its size, its children in brackets.
std::string shape(const Node& node)
{
    // A child of 50 that holds 20 and 30, followed by a plain 50, gives "50(20 30) 50". Directions
    // and ids are not in the string, so tests that care about them compare them separately.
    std::string s;
    for (const Child& child : node.children) {
        if (!s.empty())
            s += ' ';
        s += std::to_string(child.size);
        if (!child.node.children.isEmpty())
            s += '(' + shape(child.node) + ')';
    }
    return s;
}

// A one-sheet document whose sheet holds one view with an option and a cursor.
HLayoutDoc documentWithOneView()
{
    HLayoutDoc doc;
    doc.type = HLayoutDoc::MultiScanLayout;
    doc.name = QStringLiteral("name");
    doc.configFiles.append(HLayoutDoc::ConfigFile());
    HLayoutDoc::Sheet sheet;
    auto* view = new StViewInfo;
    // The root has no children here, so the view takes the id of the tree's only node.
    view->id = sheet.root.id;
    view->className = QStringLiteral("HViewFrame");
    view->subType = 1;
    view->scanId = 0;
    view->options = QDomDocument(QStringLiteral("options"));
    QDomElement options = view->options.createElement(QStringLiteral("options"));
    QDomElement ruler = view->options.createElement(QStringLiteral("topRuler"));
    ruler.setAttribute(QStringLiteral("leafValue"), QStringLiteral("true"));
    options.appendChild(ruler);
    // The root element has to be appended to the document as well as created by it; otherwise
    // documentElement(), which copyIsDeep reads, would be null.
    view->options.appendChild(options);
    auto* cursor = new StCursorInfo;
    cursor->type = 5;
    cursor->id = 7;
    cursor->options = QDomDocument(QStringLiteral("cursor"));
    cursor->options.appendChild(cursor->options.createElement(QStringLiteral("settings")));
    view->cursors.append(cursor);
    sheet.views.append(view);
    doc.windows.append(HLayoutDoc::Window{sheet});
    // The last of the five values is the axis, which copyIsDeep expects to read back as 5.
    doc.cursorLinks.append(new HLayoutDoc::CursorLink{7, 0, 7, 1, 5});
    return doc;
}

TEST(HLayoutDocTest, defaultDocumentIsEmptyWithNullStrings)
{
    const HLayoutDoc doc;
    EXPECT_EQ(doc.type, HLayoutDoc::SingleScanLayout);
    EXPECT_TRUE(doc.windows.isEmpty());
    EXPECT_TRUE(doc.configFiles.isEmpty());
    EXPECT_TRUE(doc.cursorLinks.isEmpty());
    // isNull is stricter than isEmpty: a string set to "" would fail here. The storage tests use
    // this difference to tell a loaded document from a cleared one.
    EXPECT_TRUE(doc.fileName.isNull());
    EXPECT_TRUE(doc.name.isNull());
    EXPECT_TRUE(doc.description.isNull());
    EXPECT_FALSE(doc.isSingleSheet());
}

TEST(HLayoutDocTest, singleSheetNeedsOneWindowSheetAndEntryOutsideWorkspaces)
{
    HLayoutDoc doc;
    doc.type = HLayoutDoc::MultiScanLayout;
    // Starts from a document that meets the conditions, one window with one sheet and one
    // configuration entry, and then breaks them one at a time.
    doc.windows.append(HLayoutDoc::Window(1));
    doc.configFiles.append(HLayoutDoc::ConfigFile());
    EXPECT_TRUE(doc.isSingleSheet());
    doc.type = HLayoutDoc::WorkspaceLayout;
    EXPECT_FALSE(doc.isSingleSheet());
    doc.type = HLayoutDoc::SingleScanLayout;
    doc.configFiles.append(HLayoutDoc::ConfigFile());
    EXPECT_FALSE(doc.isSingleSheet());
    // Goes back to one entry before the second sheet is added, so that the last result does not
    // come from the entries.
    doc.configFiles.removeLast();
    doc.windows.first().append(HLayoutDoc::Sheet());
    EXPECT_FALSE(doc.isSingleSheet());
}

TEST(HLayoutDocTest, clearDeletesLinksAndNullsTheStrings)
{
    HLayoutDoc doc = documentWithOneView();
    // Empty but not null, so the isNull check below passes only if clear resets the string and
    // does not just leave it empty.
    doc.fileName = QStringLiteral("");
    doc.description = QStringLiteral("d");
    doc.clear();
    EXPECT_EQ(doc.type, HLayoutDoc::SingleScanLayout);
    EXPECT_TRUE(doc.cursorLinks.isEmpty());
    EXPECT_TRUE(doc.windows.isEmpty());
    EXPECT_TRUE(doc.fileName.isNull());
    EXPECT_TRUE(doc.name.isNull());
    EXPECT_TRUE(doc.description.isNull());
}

TEST(HLayoutDocTest, copyIsDeep)
{
    const HLayoutDoc source = documentWithOneView();
    HLayoutDoc copy(source);
    StViewInfo* copiedView = copy.windows[0][0].views[0];
    const StViewInfo* sourceView = source.windows[0][0].views[0];
    ASSERT_NE(copiedView, sourceView);
    // QDomDocument shares its tree between plain copies. A member by member copy of the view would
    // therefore let this write show up in the source, even with two separate view objects.
    copiedView->options.documentElement().firstChildElement().setAttribute(QStringLiteral("leafValue"),
                                                                           QStringLiteral("false"));
    copiedView->cursors[0]->id = 99;
    copiedView->cursors[0]->options.documentElement().setAttribute(QStringLiteral("x"), QStringLiteral("1"));
    copy.cursorLinks[0]->axis = 0;
    EXPECT_EQ(sourceView->options.documentElement().firstChildElement().attribute(QStringLiteral("leafValue")),
              QStringLiteral("true"));
    EXPECT_EQ(sourceView->cursors[0]->id, 7);
    EXPECT_FALSE(sourceView->cursors[0]->options.documentElement().hasAttribute(QStringLiteral("x")));
    EXPECT_EQ(source.cursorLinks[0]->axis, 5);
    EXPECT_EQ(copy.type, HLayoutDoc::MultiScanLayout);
    EXPECT_EQ(copy.name, QStringLiteral("name"));

    // Assignment is checked apart from the copy constructor. The cursor type is changed to 1 in
    // the assigned document and must still read 5 in the source.
    HLayoutDoc assigned;
    assigned = source;
    assigned.windows[0][0].views[0]->cursors[0]->type = 1;
    EXPECT_EQ(sourceView->cursors[0]->type, 5);
}

TEST(HLayoutDocTest, copyOfAViewWithoutOptionsHasANullDocument)
{
    HLayoutDoc source = documentWithOneView();
    source.windows[0][0].views[0]->options = QDomDocument();
    source.windows[0][0].views[0]->cursors[0]->options = QDomDocument();
    const HLayoutDoc copy(source);
    // A null document must stay null in the copy and not become a document without a root element.
    EXPECT_TRUE(copy.windows[0][0].views[0]->options.isNull());
    EXPECT_TRUE(copy.windows[0][0].views[0]->cursors[0]->options.isNull());
}

TEST(HLayoutDocTest, selfAssignmentChangesNothing)
{
    HLayoutDoc doc = documentWithOneView();
    const StViewInfo* view = doc.windows[0][0].views[0];
    // The reference lets the document be assigned to itself without writing doc = doc, which
    // compilers can warn about.
    HLayoutDoc& same = doc;
    doc = same;
    ASSERT_EQ(doc.windows[0][0].views.size(), 1);
    // The same address is expected, not just an equal view. An assignment that cleared its target
    // first would destroy its own source here.
    EXPECT_EQ(doc.windows[0][0].views[0], view);
    EXPECT_EQ(doc.cursorLinks.size(), 1);

    HLayoutDoc::Sheet& sheet = doc.windows[0][0];
    HLayoutDoc::Sheet& sameSheet = sheet;
    sheet = sameSheet;
    EXPECT_EQ(sheet.views.size(), 1);
}

TEST(HLayoutDocTest, sheetClearKeepsTheRootButDeletesTheViews)
{
    HLayoutDoc doc = documentWithOneView();
    HLayoutDoc::Sheet& sheet = doc.windows[0][0];
    sheet.name = QStringLiteral("tab");
    sheet.root.direction = HLayoutDoc::VERTICAL_DIR;
    // Gives the root a child, so that the check after clear can tell a kept tree from an empty
    // one.
    sheet.root.children.append(cell(3));
    const int id = sheet.root.id;
    sheet.clear();
    EXPECT_TRUE(sheet.name.isNull());
    EXPECT_TRUE(sheet.views.isEmpty());
    EXPECT_EQ(sheet.root.direction, HLayoutDoc::UNKNOWN_DIR);
    // Only the direction of the root is reset; its id and its child stay. Code that wants a new
    // tree after clear has to replace the root itself.
    EXPECT_EQ(sheet.root.id, id);
    EXPECT_EQ(sheet.root.children.size(), 1);
}

TEST(SplitterNodeTest, newNodesTakeConsecutiveIds)
{
    const Node a;
    const Node b;
    EXPECT_EQ(b.id, a.id + 1);
    EXPECT_GT(a.id, 0);
    // Nodes and nextLayoutId draw from one counter: with a at 12 and b at 13, this call gives 14.
    // Another node made between these lines would shift the numbers.
    EXPECT_EQ(zor::session::nextLayoutId(), b.id + 1);
    EXPECT_EQ(a.direction, HLayoutDoc::UNKNOWN_DIR);
}

TEST(SplitterNodeTest, threeChildrenGroupTheFirstTwo)
{
    Node node = row({20, 30, 50});
    // The ids are read before the call because makeBinary moves the cells to other places in the
    // tree.
    const int cellA = node.children[0].node.id;
    const int cellC = node.children[2].node.id;
    node.makeBinary();
    // 20 and 30 move into a new node whose size is their sum, 50. The third child stays at the
    // top, and the new group takes the direction of the row.
    EXPECT_EQ(shape(node), "50(20 30) 50");
    EXPECT_EQ(node.children[0].node.direction, HLayoutDoc::HORIZONTAL_DIR);
    EXPECT_EQ(node.children[0].node.children[0].node.id, cellA);
    EXPECT_EQ(node.children[1].node.id, cellC);
    EXPECT_EQ(node.childSizes(), (QList<int>{50, 50}));
}

TEST(SplitterNodeTest, fourChildrenNestFromTheFrontInOrder)
{
    Node node = row({25, 25, 25, 25});
    QList<int> cells;
    for (const Child& c : node.children)
        cells.append(c.node.id);
    node.makeBinary();
    // From the inside out: 25 + 25 gives the group of 50, and 50 + 25 gives the group of 75, which
    // stands beside the last 25.
    EXPECT_EQ(shape(node), "75(50(25 25) 25) 25");
    const Node& g75 = node.children[0].node;
    const Node& g50 = g75.children[0].node;
    // Read from left to right, the leaves are the four old cells in their old order, with their
    // ids unchanged.
    EXPECT_EQ((QList<int>{g50.children[0].node.id, g50.children[1].node.id, g75.children[1].node.id,
                          node.children[1].node.id}),
              cells);
    // The groups are new nodes, one after the other.
    EXPECT_EQ(g75.id, g50.id + 1);
}

TEST(SplitterNodeTest, onlyChildReplacesItsParent)
{
    Node node;
    Child only;
    only.size = 40;
    only.node = row({1, 2}, HLayoutDoc::VERTICAL_DIR);
    // Read after the assignment to only.node, so it is the id the child really has when it is
    // appended.
    const int id = only.node.id;
    node.children.append(only);
    node.makeBinary();
    // The child's node takes the place of the parent with its id, direction and children. The
    // parent's own id is gone, and the size of 40 has nowhere left to be kept.
    EXPECT_EQ(node.id, id);
    EXPECT_EQ(node.direction, HLayoutDoc::VERTICAL_DIR);
    EXPECT_EQ(shape(node), "1 2");
}

TEST(SplitterNodeTest, cellsAndPairsStayAsTheyAre)
{
    // Neither a leaf nor a pair has anything to group, so makeBinary must leave the ids and the
    // nesting alone.
    Node leaf;
    const int id = leaf.id;
    leaf.makeBinary();
    EXPECT_EQ(leaf.id, id);
    EXPECT_TRUE(leaf.children.isEmpty());
    Node pair = row({3, 4});
    pair.makeBinary();
    EXPECT_EQ(shape(pair), "3 4");
}

TEST(SplitterNodeTest, groupSizesStayWithinInt)
{
    const int big = std::numeric_limits<int>::max();
    Node node = row({big, big, 1});
    node.makeBinary();
    // The sum of the two would overflow int, which is undefined for signed numbers, so the group
    // size stops at the largest int.
    EXPECT_EQ(node.children[0].size, big);
    Node low = row({-big, -big, 1});
    low.makeBinary();
    // -big is one above the smallest int, so the sum of two lies far below the range and the group
    // ends at the limit itself.
    EXPECT_EQ(low.children[0].size, std::numeric_limits<int>::min());
}

// Storage of the document.

TEST(HLayoutDocStorageTest, emptyBytesGiveAClearedDocumentWithAnEmptyFileName)
{
    HLayoutDoc doc = documentWithOneView();
    // Empty input counts as an empty layout and not as an error, in contrast to the wrong root
    // element in the next test.
    doc.loadFromByteArray(QByteArray());
    EXPECT_TRUE(doc.windows.isEmpty());
    EXPECT_TRUE(doc.cursorLinks.isEmpty());
    EXPECT_FALSE(doc.fileName.isNull());
    EXPECT_TRUE(doc.fileName.isEmpty());
}

TEST(HLayoutDocStorageTest, failedLoadLeavesAClearedDocumentWithANullFileName)
{
    HLayoutDoc doc = documentWithOneView();
    doc.fileName = QStringLiteral("before.xml");
    // The old content is dropped even though nothing could be read: both the window and the name
    // "before.xml" are gone. A caller that wants to keep its layout after a failure has to load
    // into another document.
    EXPECT_THROW(doc.load(QStringLiteral("/nonexistent/layout.xml")), zor::Exception);
    EXPECT_TRUE(doc.windows.isEmpty());
    EXPECT_TRUE(doc.fileName.isNull());

    HLayoutDoc bytes = documentWithOneView();
    // This is well-formed XML, so it is the unexpected root element that makes the load throw.
    EXPECT_THROW(bytes.loadFromByteArray("<notalayout/>"), zor::Exception);
    EXPECT_TRUE(bytes.windows.isEmpty());
}

TEST(HLayoutDocStorageTest, savedFileLoadsBackAndNamesTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.xml"));
    HLayoutDoc doc = documentWithOneView();
    doc.save(path);
    EXPECT_EQ(doc.fileName, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Indentation 4 in files.
    EXPECT_TRUE(text.contains("\n    <window>")) << text.constData();
    HLayoutDoc back;
    back.load(path);
    EXPECT_EQ(back.fileName, path);
    EXPECT_EQ(back.name, QStringLiteral("name"));
    // Stops the test here if nothing was loaded, because the indexing below needs an existing
    // window, sheet and view.
    ASSERT_EQ(back.windows.size(), 1);
    ASSERT_EQ(back.windows[0][0].views.size(), 1);
    EXPECT_EQ(back.windows[0][0].views[0]->subType, 1);
    EXPECT_EQ(back.windows[0][0].views[0]->cursors.size(), 1);
}

TEST(HLayoutDocStorageTest, failedSaveKeepsTheFileNameAndTheOldFile)
{
    QTemporaryDir dir;
    HLayoutDoc doc = documentWithOneView();
    doc.fileName = QStringLiteral("kept.xml");
    // The folder "missing" is never created, so the file can't be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/layout.xml"));
    try {
        doc.save(path);
        // FAIL returns from the test, so a save that wrongly succeeds does not reach the check of
        // the file name.
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        // A single arg call fills both %1 marks, since QString replaces each occurrence of the
        // lowest number. Only the start is compared; the text after the last colon is left open.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Error saving layout file \"%1\":\n\nError writing to file %1:\n").arg(path)))
            << e.message().toStdString();
    }
    // Save takes over the new path only when it succeeds, while a failed load resets the name.
    EXPECT_EQ(doc.fileName, QStringLiteral("kept.xml"));
}

TEST(HLayoutDocStorageTest, bytesAreIndentedByOne)
{
    const QByteArray bytes = documentWithOneView().toByteArray();
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE ViewLayout>\n<ViewLayout")) << bytes.constData();
    // One blank before the window element here, where a saved file has four. The bytes must load
    // back all the same.
    EXPECT_TRUE(bytes.contains("\n <window>")) << bytes.constData();
    HLayoutDoc back;
    back.loadFromByteArray(bytes);
    EXPECT_TRUE(back.fileName.isEmpty());
    EXPECT_FALSE(back.fileName.isNull());
    EXPECT_EQ(back.windows.size(), 1);
}

} // namespace
