/*
 * Checks layout validation along two routes: XML text loaded through the document, and documents
 * assembled in memory and handed to the validator directly. Validation can refuse a document, and
 * it also rewrites the one it accepts. The tests therefore compare either the exact refusal text
 * or the state left behind: layout type, scans per config entry, view order and splitter tree. A
 * null text means acceptance on both routes. The in-memory route keeps the cursor ids a test
 * chooses, which the ordering and dependency tests rely on.
 */
#include "layout/xml/HXmlViewLayout.h"

#include "layout/doc/HLayoutDoc.h"
#include "layout/xml/ViewLayoutTestKit.h"
#include "ptwutils/lib/Exception.h"
#include "session/LayoutId.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using zor::layouttest::readInto;
using zor::layouttest::sheetLayout;
using zor::layouttest::viewOf;

// A document built in memory, as the live sheets build one.
class DocBuilder
{
public:
    // The defaults give one config entry and one window, the counts a layout that is not a
    // workspace must have. Tests of those counts start here and add or clear.
    explicit DocBuilder(int type = HLayoutDoc::SingleScanLayout, int entries = 1)
    {
        doc.type = type;
        for (int i = 0; i < entries; ++i)
            doc.configFiles.append(HLayoutDoc::ConfigFile());
        doc.windows.append(HLayoutDoc::Window(1));
    }

    // Appends a view and returns the pointer the document itself holds, so a caller can still set
    // fields such as referenceCursor or configId before validate(). Call order is the initial view
    // order, which the sorting tests depend on.
    StViewInfo* view(int subType, int scanId, std::initializer_list<int> cursorIds = {}, int dataCursor = -1,
                     int sheet = 0, int window = 0)
    {
        // Grows the document up to the requested indexes: sheet 1 on a fresh builder adds a second
        // sheet to window 0.
        while (doc.windows.size() <= window)
            doc.windows.append(HLayoutDoc::Window(1));
        while (doc.windows[window].size() <= sheet)
            doc.windows[window].append(HLayoutDoc::Sheet());
        auto* v = new StViewInfo;
        v->className = QStringLiteral("HViewFrame");
        v->subType = subType;
        v->scanId = scanId;
        v->configId = 0;
        v->dataCursor = dataCursor;
        // A data cursor of -1 stands for none, and the flag must agree with it, so both are
        // derived from the same argument.
        v->noDataCursor = dataCursor == -1;
        for (int id : cursorIds) {
            auto* c = new StCursorInfo;
            c->type = 5;
            c->id = id;
            v->cursors.append(c);
        }
        doc.windows[window][sheet].views.append(v);
        return v;
    }

    // The validation's message, or a null text.
    QString validate()
    {
        // Works on doc in place, so after a null result the tests read the rewritten document from
        // the same builder. Exceptions of other types pass through to the test framework.
        try {
            HXmlViewLayout::validate(doc);
        } catch (const zor::Exception& e) {
            // Has to be a non-fatal check: the fatal ASSERT forms return without a value and do
            // not compile in a function returning QString.
            EXPECT_EQ(e.severity(), 4);
            return e.message();
        }
        return QString();
    }

    HLayoutDoc doc;
};

TEST(ViewLayoutValidationTest, singleScanLayoutGetsOneScanOfItsViewsType)
{
    struct Case
    {
        const char* type;
        int scanType;
    };
    // None of these views carries a scanid, yet each ends up on scan 0. The scan type follows from
    // the view type, and two view types may share one, as mono and ascan do with 2.
    for (const Case c : {Case{"mono", 2}, Case{"sscan", 0}, Case{"tofd", 3}, Case{"ascan", 2}}) {
        HLayoutDoc doc;
        ASSERT_TRUE(readInto(doc, sheetLayout("<view type=\"" + QByteArray(c.type) + "\" width=\"1\"/>")).isNull());
        EXPECT_EQ(doc.type, HLayoutDoc::SingleScanLayout) << c.type;
        EXPECT_EQ(doc.configFiles[0].scanCount, 1) << c.type;
        EXPECT_EQ(doc.configFiles[0].scanTypes, (QHash<int, int>{{0, c.scanType}})) << c.type;
        EXPECT_EQ(viewOf(doc)->scanId, 0) << c.type;
    }
}

TEST(ViewLayoutValidationTest, scanIdsDecideBetweenSingleAndMultiScan)
{
    // The wedge view has no scanid, but it neither triggers the refusal for mixed views nor adds a
    // scan: the count stays at 2.
    const QByteArray two = "<col width=\"1\"><view type=\"sscan\" width=\"1\" scanid=\"0\"/></col>"
                           "<col width=\"1\"><view type=\"tofd\" width=\"1\" scanid=\"1\"/></col>"
                           "<col width=\"1\"><view class=\"LayoutItemModel3D\" type=\"wedge\" width=\"1\"/></col>";
    HLayoutDoc multi;
    ASSERT_TRUE(readInto(multi, sheetLayout(two)).isNull());
    EXPECT_EQ(multi.type, HLayoutDoc::MultiScanLayout);
    EXPECT_EQ(multi.configFiles[0].scanCount, 2);
    EXPECT_EQ(multi.configFiles[0].scanTypes, (QHash<int, int>{{0, 0}, {1, 3}}));

    // Both views name scan 3, so there is just one distinct id. The layout becomes single-scan and
    // the id is renumbered: views and the scanTypes key change from 3 to 0.
    const QByteArray same = "<col width=\"1\"><view type=\"ascan\" width=\"1\" scanid=\"3\"/></col>"
                            "<col width=\"1\"><view type=\"bscan\" width=\"1\" scanid=\"3\"/></col>";
    HLayoutDoc single;
    ASSERT_TRUE(readInto(single, sheetLayout(same)).isNull());
    EXPECT_EQ(single.type, HLayoutDoc::SingleScanLayout);
    EXPECT_EQ(viewOf(single, 0, 0)->scanId, 0);
    EXPECT_EQ(viewOf(single, 0, 1)->scanId, 0);
    EXPECT_EQ(single.configFiles[0].scanTypes, (QHash<int, int>{{0, 2}}));
}

TEST(ViewLayoutValidationTest, mixOfViewsWithAndWithoutScanIdIsRefused)
{
    HLayoutDoc doc;
    EXPECT_EQ(readInto(doc, sheetLayout("<col width=\"1\"><view type=\"ascan\" width=\"1\" scanid=\"0\"/></col>"
                                        "<col width=\"1\"><view type=\"bscan\" width=\"1\"/></col>")),
              QStringLiteral("Some views have a \"scanid\" attribute and others don't.  In a multi-scan layout, all "
                             "2D views must have a scanID.  For a single-scan layout, remove all \"scanid\" "
                             "attributes."));
}

TEST(ViewLayoutValidationTest, laterViewOfAScanDecidesItsType)
{
    // Sub type 0 alone would give scan 1 the type 0; the later view with sub type 9 replaces that
    // with 1. Sub type 30 gives scan 0 the type 2.
    DocBuilder b(HLayoutDoc::MultiScanLayout);
    b.view(0, 1);
    b.view(9, 1);
    b.view(30, 0);
    ASSERT_TRUE(b.validate().isNull());
    EXPECT_EQ(b.doc.configFiles[0].scanTypes, (QHash<int, int>{{0, 2}, {1, 1}}));
}

TEST(ViewLayoutValidationTest, duplicateCursorIdsShowTheLayoutId)
{
    HLayoutDoc doc;
    // Draws an id itself, so that ids handed out during the following read must be greater.
    const int before = zor::session::nextLayoutId();
    const QString message =
        readInto(doc, sheetLayout("<col width=\"1\"><view type=\"ascan\" width=\"1\"><cursor type=\"gate\" id=\"4\"/>"
                                  "</view></col><col width=\"1\"><view type=\"bscan\" width=\"1\">"
                                  "<cursor type=\"gate\" id=\"4\"/></view></col>"));
    const QString prefix = QStringLiteral("Duplicate cursor ID found in the view layout XML.  Duplicate cursor ID = ");
    ASSERT_TRUE(message.startsWith(prefix)) << message.toStdString();
    // A layout id drawn by this read, not the file's 4.
    EXPECT_GT(message.mid(prefix.size()).toInt(), before);

    // Without the XML read no new ids are drawn, so the message shows the 7 set here. A cursor in
    // one view and an annotation in another collide, which means both share one set of ids.
    DocBuilder b;
    b.view(1, 0, {7});
    StViewInfo* v = b.view(2, 0);
    auto* annotation = new StCursorInfo;
    annotation->id = 7;
    v->annotations.append(annotation);
    EXPECT_EQ(b.validate(), prefix + QStringLiteral("7"));
}

TEST(ViewLayoutValidationTest, dataCursorInAnotherSheetIsNotFound)
{
    DocBuilder b;
    b.view(1, 0, {11});
    // Cursor 11 does exist, but on sheet 0 while this view goes to sheet 1; the lookup stays
    // within a sheet.
    b.view(2, 0, {}, 11, 1);
    EXPECT_EQ(b.validate(), QStringLiteral("Master cursor not found.  datacursor=11"));
}

TEST(ViewLayoutValidationTest, viewsComeAfterTheHoldersOfTheirDataCursors)
{
    DocBuilder b;
    // Added in exactly the wrong order: z needs cursor 2 held by y, and y needs cursor 1 held by
    // x. Only x is ready at first, so the result is x, y, z.
    StViewInfo* z = b.view(2, 0, {}, 2);
    StViewInfo* y = b.view(2, 0, {2}, 1);
    StViewInfo* x = b.view(1, 0, {1});
    ASSERT_TRUE(b.validate().isNull());
    EXPECT_EQ(b.doc.windows[0][0].views, (QList<StViewInfo*>{x, y, z}));
}

TEST(ViewLayoutValidationTest, dependentsFollowInTheOrderTheirEdgesWereAdded)
{
    DocBuilder b;
    // Both wait for cursor 1. Once master is placed, its dependents follow at once in their own
    // order, ahead of other, although that view was ready from the start.
    StViewInfo* first = b.view(2, 0, {}, 1);
    StViewInfo* second = b.view(2, 0, {}, 1);
    StViewInfo* master = b.view(1, 0, {1});
    StViewInfo* other = b.view(1, 0);
    ASSERT_TRUE(b.validate().isNull());
    EXPECT_EQ(b.doc.windows[0][0].views, (QList<StViewInfo*>{master, first, second, other}));
}

TEST(ViewLayoutValidationTest, cyclesAndSelfDependenciesAreRefused)
{
    // Each view holds the cursor the other needs, so neither can come first. A view that needs its
    // own cursor gets a separate message, shown below, which names the attribute and the id.
    DocBuilder cycle;
    cycle.view(1, 0, {1}, 2);
    cycle.view(1, 0, {2}, 1);
    EXPECT_EQ(cycle.validate(), QStringLiteral("Views do not form a directed graph"));

    DocBuilder self;
    self.view(1, 0, {1}, 1);
    EXPECT_EQ(self.validate(), QStringLiteral("Views cannot depend on a cursor contained in itself.  datacursor=1"));

    DocBuilder selfReference;
    selfReference.view(1, 0, {1})->referenceCursor = 1;
    EXPECT_EQ(selfReference.validate(),
              QStringLiteral("Views cannot depend on a cursor contained in itself.  refcursor=1"));

    DocBuilder noReference;
    noReference.view(1, 0)->referenceCursor = 8;
    EXPECT_EQ(noReference.validate(), QStringLiteral("Reference cursor not found.  refcursor=8"));
}

TEST(ViewLayoutValidationTest, referenceCursorOrdersToo)
{
    DocBuilder b;
    StViewInfo* dependent = b.view(2, 0);
    // The data cursor stays at the default -1, so the reference is the sole link between the two
    // views.
    dependent->referenceCursor = 3;
    StViewInfo* holder = b.view(1, 0, {3});
    ASSERT_TRUE(b.validate().isNull());
    // A view without a data cursor is ready from the start: it may come before the holder of its reference.
    EXPECT_EQ(b.doc.windows[0][0].views, (QList<StViewInfo*>{dependent, holder}));
}

TEST(ViewLayoutValidationTest, fourSiblingsBecomeTwoNewLevels)
{
    HLayoutDoc doc;
    QByteArray cols;
    for (int i = 0; i < 4; ++i)
        cols += "<col width=\"25\"><view type=\"ascan\" width=\"1\"/></col>";
    ASSERT_TRUE(readInto(doc, sheetLayout(cols)).isNull());
    const HLayoutDoc::SplitterNode& root = doc.windows[0][0].root;
    // Four columns of 25 are nested to the left: the root keeps the last one beside a node of 75,
    // which in turn splits into 50 and 25.
    EXPECT_EQ(root.childSizes(), (QList<int>{75, 25}));
    EXPECT_EQ(root.children[0].node.childSizes(), (QList<int>{50, 25}));
    EXPECT_EQ(doc.windows[0][0].views.size(), 4);
}

TEST(ViewLayoutValidationTest, nonWorkspacesNeedOneEntryAndOneWindow)
{
    // Too many and too few are refused with the same text, for windows here and for config entries
    // below.
    DocBuilder twoWindows;
    twoWindows.doc.windows.append(HLayoutDoc::Window(1));
    EXPECT_EQ(twoWindows.validate(),
              QStringLiteral("Layouts that are not workspaces must contain exactly ONE window."));
    DocBuilder noWindow;
    noWindow.doc.windows.clear();
    EXPECT_EQ(noWindow.validate(), QStringLiteral("Layouts that are not workspaces must contain exactly ONE window."));
    DocBuilder twoEntries(HLayoutDoc::SingleScanLayout, 2);
    EXPECT_EQ(twoEntries.validate(),
              QStringLiteral("Layouts that are not workspaces must contain exactly ONE config."));
    DocBuilder noEntry(HLayoutDoc::MultiScanLayout, 0);
    EXPECT_EQ(noEntry.validate(), QStringLiteral("Layouts that are not workspaces must contain exactly ONE config."));
}

TEST(ViewLayoutValidationTest, workspaceEntriesCollectTheirViewsScans)
{
    // Entry 1 receives scan 0 with type 2 and scan 2 with type 3. Its scanCount is 2, the number
    // of different scans and not the highest id plus one.
    DocBuilder b(HLayoutDoc::WorkspaceLayout, 2);
    b.view(1, 0)->configId = 1;
    b.view(31, 2)->configId = 1;
    // Names no entry: takes no part in the collection, but gives its type to entry 0.
    b.view(0, 5)->configId = -1;
    ASSERT_TRUE(b.validate().isNull());
    EXPECT_EQ(b.doc.type, HLayoutDoc::WorkspaceLayout);
    EXPECT_EQ(b.doc.configFiles[1].scanCount, 2);
    EXPECT_EQ(b.doc.configFiles[1].scanTypes, (QHash<int, int>{{0, 2}, {2, 3}}));
    EXPECT_EQ(b.doc.configFiles[0].scanCount, 0);
    EXPECT_EQ(b.doc.configFiles[0].scanTypes, (QHash<int, int>{{5, 0}}));

    // With one entry the sole valid index is 0, so configId 1 is already out of range.
    DocBuilder bad(HLayoutDoc::WorkspaceLayout, 1);
    bad.view(1, 0)->configId = 1;
    EXPECT_EQ(bad.validate(), QStringLiteral("Config ID exceeds number of available configs."));
}

} // namespace
