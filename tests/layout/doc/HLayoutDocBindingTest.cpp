/*
 * Checks how a layout document is tied to the files that are open: its scan ids are remapped to a
 * file's scans, its entries take the names of open files, and endSave() collects the links between
 * cursors. The documents are built by hand, while the files, scans and cursors are live objects
 * that the document looks up by scan kind, path, name or layout id. Changes to live objects are
 * made under a transaction and committed before the document reads them. Failures in endSave() are
 * expected in the error log, not as exceptions.
 */
#include "layout/doc/HLayoutDoc.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "layout/LayoutTestKit.h"
#include "param/enums/EnumsView.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View.h"
#include "session/view/OneScanView.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using zor::config::test::OpenFile;

// A layout of one sheet whose views show the scans of these types (Scan::Type::E values), one view each, and a
// 3D view without scan.
HLayoutDoc layoutOfScans(const QList<int>& scanTypes)
{
    // For types {0, 3} the table becomes 0 to 0 and 1 to 3, and the views get the scan ids 0, 1
    // and -1. An id is thus the position in the list, and the type is held only in the file entry.
    HLayoutDoc doc;
    doc.type = HLayoutDoc::MultiScanLayout;
    HLayoutDoc::ConfigFile entry;
    entry.scanCount = scanTypes.size();
    for (int i = 0; i < scanTypes.size(); ++i)
        entry.scanTypes.insert(i, scanTypes[i]);
    doc.configFiles.append(entry);
    HLayoutDoc::Sheet sheet;
    for (int i = 0; i < scanTypes.size(); ++i) {
        auto* view = new StViewInfo;
        view->className = QStringLiteral("HViewFrame");
        view->scanId = i;
        sheet.views.append(view);
    }
    // Added last, so the final id in the expected lists belongs to this view.
    auto* model = new StViewInfo;
    model->className = QStringLiteral("LayoutItemModel3D");
    model->scanId = -1;
    sheet.views.append(model);
    doc.windows.append(HLayoutDoc::Window{sheet});
    return doc;
}

// Reads the first sheet of the first window only, in view order, which is all that layoutOfScans()
// fills.
QList<int> scanIds(const HLayoutDoc& doc)
{
    QList<int> ids;
    for (const StViewInfo* view : doc.windows[0][0].views)
        ids.append(view->scanId);
    return ids;
}

class RemapScanIdsTest : public ::testing::Test
{
protected:
    // Has to run before remapScanIds(). The order of the classes gives the scans of the open file
    // their ids, from 0 up.
    void setScans(const QStringList& classes)
    {
        zor::config::test::setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, classes);
    }
    OpenFile open{QStringLiteral("remap"), QString()};
};

// The layout's scan 0, of type 0, finds the linear scan at 1, and its scan 1, of type 3, finds the
// TOFD scan at 0. The 3D view goes from -1 to 0.
TEST_F(RemapScanIdsTest, matchesScansByKindInOrder)
{
    setScans({QStringLiteral("config::TOFD"), QStringLiteral("config::LScan")});
    HLayoutDoc doc = layoutOfScans({0, 3});
    ASSERT_TRUE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(scanIds(doc), (QList<int>{1, 0, 0}));
    // The table now describes the file's scans under the file's ids: 0 is the TOFD scan, 1 the
    // linear one.
    EXPECT_EQ(doc.configFiles[0].scanTypes, (QHash<int, int>{{0, 3}, {1, 1}}));
}

// The numbers of scans agree, but types 0 and 1 draw on the same queue, which holds just the one
// sectorial scan. The second finds none, since a conventional scan does not fit.
TEST_F(RemapScanIdsTest, refusesScansOfOtherKindsAndChangesNothing)
{
    setScans({QStringLiteral("config::SScan"), QStringLiteral("config::Conventional")});
    HLayoutDoc doc = layoutOfScans({0, 1});
    EXPECT_FALSE(doc.remapScanIds(0, &open.file->config()));
    // The first scan could have been matched, so unchanged ids, the -1 included, show that nothing
    // is written until all scans have a partner.
    EXPECT_EQ(scanIds(doc), (QList<int>{0, 1, -1}));
}

// All scans are of a fitting kind here, so the refusal rests on the count alone: two in the layout
// against three in the file.
TEST_F(RemapScanIdsTest, refusesAnotherNumberOfScansAtOnce)
{
    setScans({QStringLiteral("config::SScan"), QStringLiteral("config::SScan"), QStringLiteral("config::SScan")});
    HLayoutDoc doc = layoutOfScans({0, 0});
    EXPECT_FALSE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(doc.configFiles[0].scanTypes.size(), 2);
    // The document has only entry 0. An index past the end gives false.
    EXPECT_FALSE(doc.remapScanIds(3, &open.file->config()));
}

// Type 2 takes the conventional scan at 1. Type 0 has no sectorial scan to take and gets the
// linear one at 0, whose own type, 1, is then put in the table.
TEST_F(RemapScanIdsTest, sectorialAndLinearShareOneQueue)
{
    setScans({QStringLiteral("config::LScan"), QStringLiteral("config::Conventional")});
    HLayoutDoc doc = layoutOfScans({2, 0});
    ASSERT_TRUE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(scanIds(doc), (QList<int>{1, 0, 0}));
    EXPECT_EQ(doc.configFiles[0].scanTypes, (QHash<int, int>{{0, 1}, {1, 2}}));
}

TEST(BindConfigFilesTest, laterOpenFileOfTheSamePathNamesTheEntry)
{
    OpenFile a(QStringLiteral("bindA"), QString());
    OpenFile b(QStringLiteral("bindB"), QString());
    OpenFile other(QStringLiteral("bindC"), QString());
    // The same name as in the document's relative entry, made absolute against the current
    // directory, so a match needs the entry to be resolved the same way.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("same.zudav"));
    {
        // The scope ends before bindConfigFiles() runs, so the paths are committed by then.
        zor::param::Transaction guard;
        a.file->setValue(QFileInfo(path));
        // Two open files now share one path, and the one opened later is expected to win.
        b.file->setValue(QFileInfo(path));
        other.file->setValue(QFileInfo(QStringLiteral("/elsewhere/other.zudav")));
        guard.validateAndCommitOrCancel();
    }
    HLayoutDoc doc;
    doc.type = HLayoutDoc::WorkspaceLayout;
    HLayoutDoc::ConfigFile relative;
    relative.file = QStringLiteral("same.zudav");
    HLayoutDoc::ConfigFile unmatched;
    unmatched.file = QStringLiteral("/nowhere.zudav");
    unmatched.name = QStringLiteral("kept");
    doc.configFiles = {relative, unmatched};
    HLayoutDoc::Sheet sheet;
    // The ids are indexes into the document's file entries, and -1 stands for no entry.
    for (int configId : {0, 1, -1}) {
        auto* view = new StViewInfo;
        view->configId = configId;
        // A marker that tells a name left alone from one that was written.
        view->configName = QStringLiteral("before");
        sheet.views.append(view);
    }
    doc.windows.append(HLayoutDoc::Window{sheet});
    doc.bindConfigFiles();
    EXPECT_EQ(doc.configFiles[0].name, QStringLiteral("bindB"));
    EXPECT_EQ(doc.configFiles[1].name, QStringLiteral("kept"));
    const auto& views = doc.windows[0][0].views;
    EXPECT_EQ(views[0]->configName, QStringLiteral("bindB"));
    // The entry matched no open file, yet its view still takes the entry's name: names go from
    // entry to view whether or not a file was found.
    EXPECT_EQ(views[1]->configName, QStringLiteral("kept"));
    EXPECT_EQ(views[2]->configName, QStringLiteral("before"));
}

// Holds an open file with one scan and a view on it, and builds both sides of a save: live cursors
// in the session and the records that refer to them by layout id.
class EndSaveTest : public ::testing::Test
{
protected:
    EndSaveTest()
    {
        // Comes before the view, which is built on scan 0 of this configuration.
        zor::config::test::setUp(open.file->config(), {QStringLiteral("config::Probe1d")},
                                 {QStringLiteral("config::SScan")});
        zor::param::Transaction guard;
        session = &static_cast<zor::session::Session&>(open.file->session());
        view = new zor::session::test::OneScanView(&session->views, QStringLiteral("view1"),
                                                   zor::config::test::scanAt(open.file->config(), 0));
    }
    ~EndSaveTest() override
    {
        zor::param::Transaction guard;
        // Cursors and annotations refer to the view by name and go before it is deleted. The file
        // is a member, so it outlives this body and the session pointer stays valid here.
        while (!session->cursors.children().isEmpty())
            session->cursors.removeChild();
        while (!session->annotations.children().isEmpty())
            session->annotations.removeChild();
        delete view;
    }

    // A session cursor of the file's list ("cursors" or "annotations") with that many points, in point order.
    QList<zor::session::CursorPos*> addCursor(const QString& list, const QString& name, int layoutId, int points)
    {
        zor::param::Transaction guard;
        // Any name other than "annotations" selects the cursor list.
        zor::session::CursorList& cursors =
            list == QLatin1String("annotations") ? session->annotations : session->cursors;
        // The layout id passed here is what a document's cursor record has to carry to find this
        // cursor.
        auto* cursor = new zor::session::Cursor(&cursors, name, layoutId, zor::enums::CursorType::CARTESIAN,
                                                zor::cursor::MoveProperties(), QStringLiteral("view1"));
        cursor->pointQty.setValue(zor::BaseType<unsigned>(unsigned(points)));
        guard.validateAndCommitOrCancel();
        // Read after the commit, so that the list matches the number of points just set.
        return cursor->points();
    }

    // One sheet of one view of the open file holding the cursor and annotation records.
    HLayoutDoc documentOf(const QList<int>& cursors, const QList<int>& annotations, const QString& fileName)
    {
        HLayoutDoc doc;
        doc.configFiles.append(HLayoutDoc::ConfigFile());
        HLayoutDoc::Sheet sheet;
        auto* view = new StViewInfo;
        // Ties the view to the sheet's only cell.
        view->id = sheet.root.id;
        view->className = QStringLiteral("HViewFrame");
        view->subType = 1;
        // The name endSave() looks for among the open files. It has to be "endsave", the name of
        // the fixture's file, for the cursors to be found.
        view->configName = fileName;
        for (int id : cursors) {
            auto* c = new StCursorInfo;
            c->type = 5;
            c->id = id;
            view->cursors.append(c);
        }
        for (int id : annotations) {
            auto* c = new StCursorInfo;
            c->type = 6;
            c->id = id;
            view->annotations.append(c);
        }
        sheet.views.append(view);
        doc.windows.append(HLayoutDoc::Window{sheet});
        return doc;
    }

    OpenFile open{QStringLiteral("endsave"), QStringLiteral("arvixplus")};
    // Borrowed from the open file and not deleted here, unlike the view below.
    zor::session::Session* session = nullptr;
    zor::session::test::OneScanView* view = nullptr;
};

TEST_F(EndSaveTest, collectsTheLinksPointByPointInAxisOrder)
{
    const auto first = addCursor(QStringLiteral("cursors"), QStringLiteral("c1"), 501, 2);
    const auto second = addCursor(QStringLiteral("cursors"), QStringLiteral("c2"), 502, 1);
    const auto box = addCursor(QStringLiteral("annotations"), QStringLiteral("a1"), 503, 1);
    {
        zor::param::Transaction guard;
        // Linked in another order than the one the links are collected in; a leaf linked to keeps the other as its
        // previous one, whose cursor the link names second.
        first[1]->sampleLeaf().linkTo(&second[0]->sampleLeaf());
        first[0]->metalPathLeaf().linkTo(&second[0]->metalPathLeaf());
        first[1]->amplitudeLeaf().linkTo(&second[0]->amplitudeLeaf());
        first[0]->focalLawLeaf().linkTo(&box[0]->focalLawLeaf());
        guard.validateAndCommitOrCancel();
    }
    // Cursor 501 has no record. Its links must still turn up, reached from the other end, through
    // 502 and 503.
    HLayoutDoc doc = documentOf({502}, {503}, QStringLiteral("endsave"));
    zor::layouttest::ErrorLog log;
    doc.endSave();
    EXPECT_EQ(log.take(), "");
    struct Expected
    {
        int cursorIdA, pointA, cursorIdB, pointB, axis;
    };
    // Collected by record, then point, then leaf, and not in the order of linking. The second and
    // third rows share an axis and differ in the point of 501: the metal-path leaf was linked to
    // point 0, the sample leaf to point 1.
    const Expected expected[] = {{502, 0, 501, 1, zor::enums::Axis::AMPLITUDE},
                                 {502, 0, 501, 0, zor::enums::Axis::METAL_PATH},
                                 // The sample, last of the point's leaves, links on the metal-path axis.
                                 {502, 0, 501, 1, zor::enums::Axis::METAL_PATH},
                                 {503, 0, 501, 0, zor::enums::Axis::FOCAL_LAW}};
    // Asserted, because the loop reads four entries by index.
    ASSERT_EQ(doc.cursorLinks.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const HLayoutDoc::CursorLink& link = *doc.cursorLinks[i];
        const Expected& e = expected[i];
        EXPECT_EQ(link.cursorIdA, e.cursorIdA) << i;
        EXPECT_EQ(link.pointA, e.pointA) << i;
        EXPECT_EQ(link.cursorIdB, e.cursorIdB) << i;
        EXPECT_EQ(link.pointB, e.pointB) << i;
        EXPECT_EQ(link.axis, e.axis) << i;
    }
}

TEST_F(EndSaveTest, missingFileOrCursorIsLoggedPerRecordAndTheDocumentStillValidated)
{
    // Gives the session a cursor with id 900, which the second document below asks for as an
    // annotation.
    addCursor(QStringLiteral("cursors"), QStringLiteral("other"), 900, 1);
    HLayoutDoc doc = documentOf({71, 72}, {73}, QStringLiteral("notopen"));
    doc.type = HLayoutDoc::MultiScanLayout;
    zor::layouttest::ErrorLog log;
    doc.endSave();
    const std::string text = log.take();
    // Two cursor records and one annotation make three errors: the missing file is reported for
    // each record, not once for the view.
    EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 3) << text;
    EXPECT_NE(text.find("notopen"), std::string::npos) << text;
    // Validated: a view without scan makes the layout single-scan.
    EXPECT_EQ(doc.type, HLayoutDoc::SingleScanLayout);
    EXPECT_EQ(doc.configFiles[0].scanCount, 1);

    HLayoutDoc noCursor = documentOf({74}, {900}, QStringLiteral("endsave"));
    zor::layouttest::ErrorLog cursorLog;
    noCursor.endSave();
    const std::string cursorText = cursorLog.take();
    EXPECT_TRUE(zor::layouttest::hasLine(cursorText, "ERROR", "LayoutID 74 not found in CursorList")) << cursorText;
    // An annotation record is looked for among the annotations only.
    EXPECT_TRUE(zor::layouttest::hasLine(cursorText, "ERROR", "LayoutID 900 not found in CursorList")) << cursorText;
}

TEST_F(EndSaveTest, invalidDocumentIsLoggedNotThrown)
{
    HLayoutDoc doc = documentOf({}, {}, QStringLiteral("endsave"));
    // A second window holding one empty sheet. The document is not a workspace, so two windows
    // break its rule.
    doc.windows.append(HLayoutDoc::Window(1));
    zor::layouttest::ErrorLog log;
    // The validation error ends up in the log with the place added to its text, and the caller
    // sees no exception.
    EXPECT_NO_THROW(doc.endSave());
    EXPECT_TRUE(zor::layouttest::hasLine(log.take(), "ERROR",
                                         "Layouts that are not workspaces must contain exactly ONE window. : in "
                                         "HLayoutDoc::endSave()"));
}

} // namespace
