/*
 * Loads layouts into a sheet in two ways and checks the cells that result. slotLoadLayout()
 * replaces one cell with a layout from a file or, given an empty path, with the one stored in the
 * open file; loadLayoutSheet() replaces the whole tree with one sheet of a document. A refused
 * slotLoadLayout() must leave the cells as they were and updates switched on, which is compared
 * through shape(). Further tests close a playing view in several ways and require that its thread
 * ends, and copy tabs whose views show different scans.
 */
#include "zentrelW6/sheet/Sheet.h"

#include "config/ConfigTestKit.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/TestView.h"
#include "zentrelW6/sheet/SheetTestKit.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::sheettest::BoxCatcher;
using zor::sheettest::layoutDoc;
using zor::sheettest::layoutXml;
using zor::sheettest::SheetWindowFixture;
using zor::sheettest::testViewPixels;

// Two sectorial views, one of each scan of the fixture's file: a layout that matches its configuration.
QByteArray twoScanLayout()
{
    // The scan ids 0 and 1 are numbers within the layout, so a load has to match them with the
    // scans of the open file. The two widths of 50 share the row equally.
    return "<ViewLayout version=\"1\" name=\"pa\"><window><sheet><row height=\"100\">"
           "<view id=\"1\" type=\"sscan\" scanid=\"0\" width=\"50\"/>"
           "<view id=\"2\" type=\"sscan\" scanid=\"1\" width=\"50\"/></row></sheet></window></ViewLayout>";
}

// Adds what a load needs to the window fixture: a folder for layout files, a context naming file
// and scan, and a way to store a layout in the open file. The members are public because the
// lambdas of the case tables call them from outside the class.
class SheetLoadLayoutTest : public SheetWindowFixture
{
public:
    SheetLoadLayoutTest()
    {
        // The factory's registration is static, so the class is registered by the first fixture
        // object and not again for each test.
        static bool registered = false;
        if (!registered) {
            registered = true;
            LayoutItemFactory::Register<HViewFrame>(QStringLiteral("HViewFrame"));
        }
    }
    QString write(const QByteArray& bytes)
    {
        // The counter gives layout1.xml, layout2.xml and so on, so a test can use several layouts
        // without overwriting one. The file is closed, and its bytes written out, when the QFile
        // goes out of scope on return, before a caller can use the path.
        const QString path = dir.filePath(QStringLiteral("layout%1.xml").arg(++written));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    StLayoutContext context(const QString& scanName = QString(), const QString& file = QString())
    {
        StLayoutContext c;
        // An empty file name stands for the fixture's open file. With an empty scan name the load
        // matches the layout's scans with those of the file; a given name skips that step.
        c.configName = file.isEmpty() ? fileId() : file;
        c.scanName = scanName;
        return c;
    }
    void storeLayout(const QByteArray& bytes)
    {
        // The value is set inside a transaction and committed before the return, so that the load
        // which follows reads the new bytes.
        Transaction guard;
        open.file->layout().setValue(bytes);
        guard.validateAndCommitOrCancel();
    }
    UTChildSheet* root() { return &sheet()->tree().root(); }
    // A picture of what the sheet shows and its shape, to compare before and after a refused load.
    QString shape()
    {
        // For a sheet split in two with a view in the second cell this gives "2 LayoutItemDefault
        // TestViewItem". A changed count, class or order of cells therefore changes the text.
        QString text = QString::number(sheet()->cellCount());
        for (UTChildSheet* cell : cells())
            text += QLatin1Char(' ') + classOf(cell);
        return text;
    }

    QTemporaryDir dir;
    int written = 0;
};

// One row of the table of refused loads. The test prepares an empty path, a context for the open
// file and sheet number 0, and setUp changes just what the row needs. The level and the line are
// looked for in the output.
struct RefusedLoad
{
    const char* name;
    std::function<void(SheetLoadLayoutTest&, QString& path, StLayoutContext& context, int& n)> setUp;
    const char* level;
    const char* line;
};

// Lets a failing test print the row's name; without this function the framework would show the
// bytes of the struct.
void PrintTo(const RefusedLoad& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture to a table row, so that each row runs as a test with its own window.
class SheetRefusedLoadTest : public SheetLoadLayoutTest, public ::testing::WithParamInterface<RefusedLoad>
{
};

TEST_P(SheetRefusedLoadTest, isLoggedAndLeavesTheSheetAsItWasWithUpdatesOn)
{
    const RefusedLoad& c = GetParam();
    // One cell is empty and one holds a view. The load aims at the empty one, and neither may
    // change when it is refused.
    splitTo(sheet(), 2);
    cells().at(1)->setContent(viewItem());
    const QString before = shape();
    QString path;
    StLayoutContext ctx = context();
    int n = 0;
    // Runs before the output is captured, so that nothing the preparation prints can be taken for
    // the message of the load.
    c.setUp(*this, path, ctx, n);
    // A refusal the user is told of posts a box: it is taken here, not left to block a later test.
    BoxCatcher boxes;
    zor::test::ErrorLog log;
    ::testing::internal::CaptureStdout();
    sheet()->slotLoadLayout(cells().at(0), path, ctx, n);
    boxes.shown();
    // Standard output and the error log are joined, so the search does not depend on which of them
    // a level is written to.
    const std::string out = ::testing::internal::GetCapturedStdout() + log.take();
    EXPECT_EQ(shape(), before);
    EXPECT_TRUE(sheet()->updatesEnabled());
    const std::string expected = std::string(c.level) + " ";
    const size_t at = out.find(c.line);
    ASSERT_NE(at, std::string::npos) << out;
    // The level stands ahead of the message, so it is looked for backwards from the place where
    // the message was found.
    EXPECT_NE(out.rfind(c.level, at), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SheetRefusedLoadTest,
    ::testing::Values(
        RefusedLoad{"fileNotWellFormed",
                    [](SheetLoadLayoutTest& t, QString& path, StLayoutContext&, int&) {
                        // Neither element is closed, so the parser fails at the end of the text.
                        path = t.write("<ViewLayout><window>");
                    },
                    "FATAL", "The layout is malformed in Sheet::slotLoadLayout: "},
        RefusedLoad{"storedLayoutOfAFileNotOpen",
                    [](SheetLoadLayoutTest& t, QString&, StLayoutContext& context, int&) {
                        // The path stays empty, so the layout is asked of the file named in the
                        // context, and that file is not open.
                        context = t.context(QString(), QStringLiteral("closedFile"));
                    },
                    "ERROR", "Sheet::slotLoadLayout: "},
        RefusedLoad{"storedLayoutThatDoesNotParse",
                    [](SheetLoadLayoutTest& t, QString&, StLayoutContext&, int&) { t.storeLayout("<ViewLayout"); },
                    "ERROR", "Sheet::slotLoadLayout: "},
        RefusedLoad{"clearedStoredLayout",
                    [](SheetLoadLayoutTest& t, QString&, StLayoutContext&, int&) { t.storeLayout(QByteArray()); },
                    "ERROR", "Sheet::slotLoadLayout: Unable to load layout: "},
        RefusedLoad{"sheetNumberBeyondTheLayout",
                    [](SheetLoadLayoutTest& t, QString& path, StLayoutContext& context, int& n) {
                        // The layout has one sheet, number 0, so 3 lies beyond its end. The scan
                        // name in the context skips the scan matching, which would otherwise
                        // refuse this layout first.
                        path = t.write(layoutXml({1}));
                        context = t.context(QStringLiteral("scan"));
                        n = 3;
                    },
                    "ERROR", "Sheet::slotLoadLayout: The layout has no sheet 3."},
        RefusedLoad{"negativeSheetNumber",
                    [](SheetLoadLayoutTest& t, QString& path, StLayoutContext& context, int& n) {
                        path = t.write(layoutXml({1}));
                        context = t.context(QStringLiteral("scan"));
                        // The number has to be checked against the lower end as well, before it is
                        // used as an index.
                        n = -1;
                    },
                    "ERROR", "The layout has no sheet -1."},
        RefusedLoad{
            "scansThatDoNotMatch",
            [](SheetLoadLayoutTest& t, QString& path, StLayoutContext&, int&) { path = t.write(layoutXml({1})); },
            "INFO", "Could not reorder scanids to match with current config."},
        RefusedLoad{"anItemClassNotBuiltYet",
                    [](SheetLoadLayoutTest& t, QString& path, StLayoutContext& context, int&) {
                        // The layout is well formed and its sheet exists, so the refusal comes
                        // from creating the items. No half-built cells may be left behind at this
                        // late point.
                        path = t.write(layoutXml({2}, QStringLiteral("LayoutItemModel3D")));
                        context = t.context(QStringLiteral("scan"));
                    },
                    "ERROR", "Sheet::slotLoadLayout: LayoutItemFactory::createLayoutItem(class: LayoutItemModel3D)"}),
    [](const ::testing::TestParamInfo<RefusedLoad>& info) { return std::string(info.param.name); });

// The views tree offers "Acquisition Layout" for every recording; dropped on a file that stores none, or one that
// cannot be read, it changes nothing and tells the user why in a warning.
TEST_F(SheetLoadLayoutTest, theStoredLayoutOfAFileThatHoldsNoneOrAnUnreadableOneIsRefusedInWords)
{
    QString name;
    {
        // The file's name is read inside a transaction that is not committed, as nothing is
        // changed. The scope ends it before the loads begin.
        Transaction guard;
        name = QFileInfo(open.file->value().toString()).fileName();
    }
    const QString before = shape();
    const struct
    {
        QByteArray stored;
        QString text;
    } cases[] = {
        {QByteArray(), QStringLiteral("Unable to load layout: \"%1\" holds no acquisition layout. It was recorded "
                                      "without one: drop one of the file's view layouts instead.")
                           .arg(name)},
        {"<ViewLayout",
         QStringLiteral("Unable to load layout: the acquisition layout stored in \"%1\" cannot be read.").arg(name)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Stored anew in each round: first no bytes at all, then a text that breaks off. The user
        // gets a different explanation for each.
        storeLayout(c.stored);
        // A catcher per round makes the count of one box refer to this load alone.
        BoxCatcher boxes;
        zor::test::ErrorLog log;
        // The empty path selects the stored layout, and the scan name leaves out the matching, so
        // that the stored bytes are the one reason for the refusal.
        sheet()->slotLoadLayout(root(), QString(), context(QStringLiteral("scan")));
        processEvents();
        EXPECT_EQ(shape(), before);
        EXPECT_TRUE(sheet()->updatesEnabled());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).icon, int(QMessageBox::Warning));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Unable to load layout"));
        EXPECT_EQ(boxes.shown().at(0).text, c.text);
        log.take();
    }
}

TEST_F(SheetLoadLayoutTest, aFileNotOpenDuringScanMatchingStopsSilently)
{
    const QString before = shape();
    zor::test::ErrorLog log;
    // The layout itself can be read here, but no scan is named and the file of the context is not
    // open, so it is the matching that fails. Unlike a stored layout of a closed file, this logs
    // nothing.
    sheet()->slotLoadLayout(root(), write(layoutXml({2})), context(QString(), QStringLiteral("closedFile")), 0);
    EXPECT_EQ(shape(), before);
    EXPECT_TRUE(sheet()->updatesEnabled());
    EXPECT_EQ(log.take(), std::string());
}

TEST_F(SheetLoadLayoutTest, aLayoutMatchingTheScansLoadsIntoTheCellAndRenumbersItsScans)
{
    splitTo(sheet(), 2);
    cells().at(1)->setContent(viewItem());
    sheet()->slotLoadLayout(cells().at(0), write(twoScanLayout()), context());
    processEvents();
    // One of two cells is given up for two views, which makes 2 - 1 + 2 = 3. The new views take
    // the place of the first cell, so the old view comes last.
    ASSERT_EQ(sheet()->cellCount(), 3);
    EXPECT_EQ(classOf(cells().at(0)), QStringLiteral("HViewFrame"));
    EXPECT_EQ(classOf(cells().at(1)), QStringLiteral("HViewFrame"));
    EXPECT_EQ(classOf(cells().at(2)), QStringLiteral("TestViewItem"));
}

TEST_F(SheetLoadLayoutTest, aScanNameSkipsTheMatchingAndTheViewsShowTheWindowsFile)
{
    // The kit's layout does not match the scans of the file and would be refused without the scan
    // name.
    sheet()->slotLoadLayout(root(), write(layoutXml({3})), context(QStringLiteral("scan")));
    processEvents();
    ASSERT_EQ(sheet()->cellCount(), 3);
    for (UTChildSheet* cell : cells())
        EXPECT_EQ(itemOf(cell)->fileId(), fileId());
    // More than half of the sheet's area has to be painted by the views, which shows that they are
    // laid out and visible and not merely present in the tree.
    EXPECT_GT(testViewPixels(sheet()), sheet()->width() * sheet()->height() / 2);
}

TEST_F(SheetLoadLayoutTest, anEmptyPathLoadsTheLayoutStoredInTheFile)
{
    storeLayout(layoutXml({2}));
    // Sheet number 0 is used, as the slot's last argument is left out.
    sheet()->slotLoadLayout(root(), QString(), context(QStringLiteral("scan")));
    EXPECT_EQ(sheet()->cellCount(), 2);
    EXPECT_EQ(classOf(cells().at(1)), QStringLiteral("TestViewItem"));
}

// One row for the limit: the cells before the load, the views in the layout, and whether the load
// goes through.
struct LimitCase
{
    int cells;
    int views;
    bool loads;
};

class SheetLoadLimitTest : public SheetLoadLayoutTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(SheetLoadLimitTest, theDroppedOnCellIsReplacedAndTwentyFourCellsAreTheMost)
{
    const LimitCase& c = GetParam();
    splitTo(sheet(), c.cells);
    ASSERT_EQ(sheet()->cellCount(), c.cells);
    BoxCatcher boxes;
    sheet()->slotLoadLayout(cells().last(), write(layoutXml({c.views})), context(QStringLiteral("scan")));
    // The cell dropped on is given up, so a load leaves cells - 1 + views. With 24 cells, 1 view
    // gives 24 and loads, 2 views would give 25 and are refused. From a single cell, 24 views give
    // 24 and 25 would give 25.
    EXPECT_EQ(sheet()->cellCount(), c.loads ? c.cells - 1 + c.views : c.cells);
    EXPECT_TRUE(sheet()->updatesEnabled());
    const QList<zor::sheettest::PostedBox>& shown = boxes.shown();
    if (c.loads) {
        // A load that succeeds must not bother the user with a box, not even when it reaches the
        // limit exactly.
        EXPECT_TRUE(shown.isEmpty());
    } else {
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.at(0).icon, int(QMessageBox::Warning));
        EXPECT_EQ(shown.at(0).text, QStringLiteral("Unable to load layout: Would create too many views."));
        EXPECT_EQ(shown.at(0).title, QStringLiteral("Unable to load layout"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetLoadLimitTest,
                         ::testing::Values(LimitCase{24, 1, true}, LimitCase{24, 2, false}, LimitCase{1, 24, true},
                                           LimitCase{1, 25, false}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             // Builds names such as cells24views1, since a test name may not hold
                             // spaces or punctuation.
                             return "cells" + std::to_string(info.param.cells) + "views" +
                                    std::to_string(info.param.views);
                         });

TEST_F(SheetLoadLayoutTest, afterALoadTheActionsAreConnectedOnce)
{
    // An active sheet has its actions connected. If a load connected them a second time, one
    // trigger would split more than once and the sheet would end with more than 3 cells.
    sheet()->activate(true);
    sheet()->slotLoadLayout(root(), write(layoutXml({2})), context(QStringLiteral("scan")));
    sheet()->slotLoadLayout(cells().at(0), write(layoutXml({1})), context(QStringLiteral("scan")));
    // The first load turns one cell into two, the second replaces one cell by one, so the count
    // stays at 2 before the split.
    ASSERT_EQ(sheet()->cellCount(), 2);
    action("layout_splitVert")->trigger();
    processEvents();
    EXPECT_EQ(sheet()->cellCount(), 3);
}

TEST_F(SheetLoadLayoutTest, aLoadForACellThatIsGoneIsRefused)
{
    splitTo(sheet(), 2);
    UTChildSheet* gone = cells().at(1);
    // The signal does not load at once: the load waits for the event loop, and the cell is closed
    // in between. The slot must find out that the cell has gone and not use the pointer it was
    // sent.
    Q_EMIT gone->signalLoadLayout(gone, write(layoutXml({3})), context(QStringLiteral("scan")), 0);
    gone->closeContent();
    EXPECT_EQ(sheet()->cellCount(), 1);
    // Opened after the cell was closed, so the message sought comes from the delayed load.
    zor::test::ErrorLog log;
    processEvents();
    EXPECT_EQ(sheet()->cellCount(), 1);
    EXPECT_NE(log.take().find("Sheet::slotLoadLayout: the cell to load into is gone."), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------------------
// Stored sheets

TEST_F(SheetLoadLayoutTest, aStoredSheetReplacesTheWholeTree)
{
    splitTo(sheet(), 3);
    // Sheet 1 of the document is the one with two views. No old cell survives, so the count is 2
    // and not 3 - 1 + 2 = 4 as for a load into one cell.
    sheet()->loadLayoutSheet(layoutDoc({1, 2}), 1);
    ASSERT_EQ(sheet()->cellCount(), 2);
    EXPECT_EQ(classOf(cells().at(0)), QStringLiteral("TestViewItem"));
    EXPECT_EQ(itemOf(cells().at(0))->fileId(), fileId());
}

TEST_F(SheetLoadLayoutTest, aStoredSheetOfMoreThan24ViewsLeavesAnEmptySheet)
{
    splitTo(sheet(), 2);
    cells().at(0)->setContent(viewItem());
    zor::test::ErrorLog log;
    sheet()->loadLayoutSheet(layoutDoc({25}), 0);
    // Unlike a refused load into a cell, this one does not keep the old content: the split and the
    // view are gone, and a warning in the log gives the reason.
    EXPECT_EQ(sheet()->cellCount(), 1);
    EXPECT_TRUE(sheet()->isEmpty());
    const std::string lines = log.take();
    EXPECT_NE(lines.find("WARN"), std::string::npos);
    EXPECT_NE(lines.find("Sheet 0 of the layout holds more than 24 views; it is not loaded."), std::string::npos);
    // Exactly 24 views are still allowed, and the sheet emptied by the refusal can take them.
    sheet()->loadLayoutSheet(layoutDoc({24}), 0);
    EXPECT_EQ(sheet()->cellCount(), 24);
}

TEST_F(SheetLoadLayoutTest, aMissingStoredSheetOrAnUnknownClassChangesNothing)
{
    splitTo(sheet(), 2);
    cells().at(1)->setContent(viewItem());
    const QString before = shape();
    zor::test::ErrorLog log;
    // Three loads that must leave the sheet alone: a document read from no bytes, sheet 2 of a
    // document with one sheet, and an item class the factory cannot create. The shape is compared
    // once after all three, and the log must name each of them.
    sheet()->loadLayoutSheet(HLayoutDoc().loadFromByteArray(QByteArray()), 0);
    sheet()->loadLayoutSheet(layoutDoc({1}), 2);
    sheet()->loadLayoutSheet(layoutDoc({2}, QStringLiteral("LayoutItemMeasurement")), 0);
    EXPECT_EQ(shape(), before);
    const std::string lines = log.take();
    EXPECT_NE(lines.find("The layout has no sheet 0."), std::string::npos);
    EXPECT_NE(lines.find("The layout has no sheet 2."), std::string::npos);
    EXPECT_NE(lines.find("Sheet::loadLayoutSheet: LayoutItemFactory::createLayoutItem(class: LayoutItemMeasurement)"),
              std::string::npos);
}

// ---------------------------------------------------------------------------------------------------------------
// Closing views

struct CloseCase
{
    const char* name;
    // Receives the fixture with the playing view in the second cell of the second tab, and removes
    // that view in its own way.
    std::function<void(SheetWindowFixture&)> close;
};

// Prints the name of the case in place of the raw bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetCloseViewTest : public SheetLoadLayoutTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(SheetCloseViewTest, stopsTheViewsThreadWithNoTransactionOpen)
{
    tabs->slotAddTab();
    Sheet* shown = tabs->sheet(1);
    splitTo(shown, 2);
    auto* frame = new HViewFrame;
    auto* view = new zor::views::test::TestView(fileId(), {});
    frame->setView(view);
    view->startPlaying(20, 10, 16);
    // The thread must be running before the view is closed, or the test would say nothing about
    // stopping it.
    ASSERT_TRUE(zor::session::test::waitFor([&] { return view->viewThread()->isRunning(); }));
    // A QPointer becomes null when its object is deleted, so the view and its thread can be
    // checked after closing without touching a dangling pointer.
    QPointer<HView> watched(view);
    QPointer<QThread> thread(view->viewThread());
    cells(shown).at(1)->setContent(frame);
    // Opened just ahead of the closing, so that a deadlock warning found in it belongs to that
    // step.
    zor::test::ErrorLog log;
    GetParam().close(*this);
    // Objects may be deleted later by the event loop, so it has to run before the pointers are
    // checked.
    processEvents();
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(thread.isNull());
    EXPECT_EQ(log.take().find("EXTREME PROBABILITY OF DEADLOCK"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SheetCloseViewTest,
    ::testing::Values(CloseCase{"closingTheCell",
                                [](SheetWindowFixture& t) {
                                    Sheet* s = t.tabs->sheet(1);
                                    // The slot is given no cell, so the one with the view is made
                                    // the current cell first.
                                    s->tree().setCurrentSheet(t.cells(s).at(1));
                                    s->slotDeleteSplitter(true);
                                }},
                      CloseCase{"closingItsFile",
                                [](SheetWindowFixture& t) { Q_EMIT t.window.signalFileAboutToBeClosed(t.fileId()); }},
                      CloseCase{"clearingTheSheet", [](SheetWindowFixture& t) { t.tabs->sheet(1)->clearContents(); }},
                      CloseCase{"removingTheTab", [](SheetWindowFixture& t) { t.tabs->slotRemoveTab(1); }},
                      CloseCase{"resettingTheSheets", [](SheetWindowFixture& t) { t.tabs->resetSheets(); }},
                      CloseCase{"loadingOverIt", [](SheetWindowFixture& t) { t.tabs->loadLayoutDoc(layoutDoc({1})); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace

// A copy of a sheet shows each view on the scan the original shows, the second scan's view too.
TEST_F(SheetLoadLayoutTest, aTabCopyShowsEachViewOnTheScanOfTheOriginal)
{
    sheet()->slotLoadLayout(root(), write(twoScanLayout()), context());
    processEvents();
    const auto scansOf = [](QWidget* page) {
        QStringList scans;
        // Frames without a view are left out, since they have no scan to compare.
        for (HViewFrame* frame : page->findChildren<HViewFrame*>())
            if (frame->view())
                scans << frame->view()->scanId();
        // The order of findChildren() follows the object tree, which may differ between the
        // original and its copy, so the ids are sorted before they are compared.
        scans.sort();
        return scans;
    };
    const QStringList original = scansOf(tabs->sheet(0));
    ASSERT_EQ(original.size(), 2);
    // If both views showed the same scan, a copy that put every view on the first scan would pass
    // unnoticed.
    ASSERT_NE(original.at(0), original.at(1)) << "one view on each scan";
    tabs->setCurrentIndex(0);
    tabs->slotCopyTab();
    processEvents();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(scansOf(tabs->sheet(1)), original);
}

// The copy of a sheet whose views show scans of different kinds, sectorial, linear and conventional, each view of a
// kind its scan takes: every view of the copy shows the scan its original shows, as the same kind of view.
TEST_F(SheetLoadLayoutTest, aTabCopyOfViewsOnScansOfDifferentKindsShowsEachOnItsOwnScan)
{
    // Gives the file three scans of different kinds before the layout is loaded, so the scan ids
    // 0, 1 and 2 in the XML mean the sectorial, the linear and the conventional scan.
    zor::config::test::setUp(
        config, {QStringLiteral("config::Probe1d"), QStringLiteral("config::ProbeMono")},
        {QStringLiteral("config::SScan"), QStringLiteral("config::LScan"), QStringLiteral("config::Conventional")});
    sheet()->slotLoadLayout(
        root(),
        write("<ViewLayout version=\"1\" name=\"mixed\"><window><sheet><row height=\"100\">"
              "<view id=\"1\" type=\"slscan\" scanid=\"0\" width=\"34\"/>"
              "<view id=\"2\" type=\"slscan\" scanid=\"1\" width=\"33\"/>"
              "<view id=\"3\" type=\"ascan\" scanid=\"2\" width=\"33\"/></row></sheet></window></ViewLayout>"),
        context());
    processEvents();
    // An entry joins the scan id and the number of the view type with a slash. A view that reached
    // the right scan as another kind would therefore be noticed as well.
    const auto viewsOf = [](QWidget* page) {
        QStringList views;
        for (HViewFrame* frame : page->findChildren<HViewFrame*>())
            if (frame->view())
                views << frame->view()->scanId() + QLatin1Char('/') + QString::number(frame->view()->viewType());
        views.sort();
        return views;
    };
    const QStringList original = viewsOf(tabs->sheet(0));
    // Without all three views in place the comparison with the copy would prove less, so the test
    // stops here and prints what was loaded.
    ASSERT_EQ(original.size(), 3) << qPrintable(original.join(QLatin1Char(' ')));
    QStringList scans;
    for (const QString& view : original)
        scans << view.section(QLatin1Char('/'), 0, 0);
    ASSERT_EQ(QSet<QString>(scans.begin(), scans.end()).size(), 3) << "one view on each scan";
    tabs->setCurrentIndex(0);
    // The slot takes no index and copies the current tab, which is why the first tab is made
    // current before it.
    tabs->slotCopyTab();
    processEvents();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(viewsOf(tabs->sheet(1)), original);
}
