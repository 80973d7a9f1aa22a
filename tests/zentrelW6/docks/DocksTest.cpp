// The list views' browsing and the help and properties docks of a main window, on the sample recording and on a
// new configuration.
#include "zentrelW6/docks/PropertiesDock.h"

#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/docks/ParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/shell/ShellTestKit.h"
#include "support/ErrorLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

using zor::shelltest::container;
using zor::shelltest::spin;

namespace {

// Five rounds, because an event handled in one round may post another that a later round picks up.
// The fixed count ends even if something keeps posting. It checks no condition, so tests that wait
// for a known state use spin instead.
void settleDocks()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Counts the top level only, since rowCount gets no parent index. Rows nested under those are not
// included, so 0 means that the tree shows nothing.
int rowCount(ParamTreeView* tree)
{
    return tree->model()->rowCount();
}

// The index must lie within the scan list. The name is returned as a string of its own, so the
// caller can use it after the Transaction here has ended.
QString firstScanUnder(const QString& fileId, int index)
{
    zor::param::Transaction guard;
    return zor::config::openFile(fileId).config().scans().children().at(index)->objectName();
}

// The scan's label as the list shows it now (labels follow the scans' places).
QString titleOf(const QString& fileId, const QString& scan)
{
    // The Transaction is declared before the lookup so that it is still alive while the return
    // value is made. The scan must exist, as the result of findChild is used at once.
    zor::param::Transaction guard;
    return zor::config::openFile(fileId).config().scans().findChild(scan)->uiNameShort();
}

} // namespace

// The ending is compared without regard to case, and a name that already has it stays as typed:
// "a.UTPROBE" is not rewritten. Only the end counts, so "a.utprobe.bak" gets a second ".utprobe".
TEST(ParamListViewTest, saveNamesGetTheSuffixUnlessTheyEndWithIt)
{
    const QList<QPair<QString, QString>> cases = {{"a.UTPROBE", "a.UTPROBE"},
                                                  {"a", "a.utprobe"},
                                                  {"a.utprobe.bak", "a.utprobe.bak.utprobe"},
                                                  {"/db/probe/x.utprobe", "/db/probe/x.utprobe"}};
    for (const auto& c : cases)
        EXPECT_EQ(ParamListView::withSuffix(c.first, QStringLiteral(".utprobe")), c.second) << qPrintable(c.first);
}

// Follows one list view through 1, 3, 2 and 1 scans. The list changes through the configuration,
// not through the view's own buttons, so each change is followed by a wait until the view has
// caught up.
TEST(ParamListViewTest, browsingWrapsBothWaysAndRemovalsKeepTheIndexInTheList)
{
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_NE(dock, nullptr);
    ScanParamListView* scans = dock->toolBox()->scanView();
    const QString id = window->fileId();
    // One item: both buttons stay on it.
    ASSERT_EQ(scans->itemNames().size(), 1);
    // With one entry, a step to either side wraps from index 0 to index 0.
    scans->slotLeftButtonClicked();
    EXPECT_EQ(scans->currentIndex(), 0);
    scans->slotRightButtonClicked();
    EXPECT_EQ(scans->currentIndex(), 0);
    {
        // The block ends the Transaction before the wait below, so events are not processed while
        // the test still holds it.
        zor::param::Transaction guard;
        zor::config::ScanList& list = zor::config::openFile(id).config().scans();
        list.addNewItem();
        list.addNewItem();
    }
    // Fatal on failure, because the lines below take entries 1 and 2 of the list.
    ASSERT_TRUE(spin([&] { return scans->itemNames().size() == 3; }));
    QStringList titles;
    {
        // Reads the labels in the order of the configuration's children. Comparing them with the
        // title label by index also checks that the view keeps that order.
        zor::param::Transaction guard;
        for (zor::param::Param* scan : zor::config::openFile(id).config().scans().children())
            titles << scan->uiNameShort();
    }
    EXPECT_EQ(scans->currentIndex(), 0);
    // Left from index 0 of three wraps to 2, and right from 2 wraps back to 0.
    scans->slotLeftButtonClicked();
    EXPECT_EQ(scans->currentIndex(), 2);
    EXPECT_EQ(scans->titleLabel()->text(), titles.at(2));
    scans->slotRightButtonClicked();
    EXPECT_EQ(scans->currentIndex(), 0);
    EXPECT_EQ(scans->titleLabel()->text(), titles.at(0));
    // Selection goes by object name, not by the label the user reads. A name that is not in the
    // list leaves the current index as it was, here 1.
    scans->selectItem(scans->itemNames().at(1));
    EXPECT_EQ(scans->currentIndex(), 1);
    EXPECT_EQ(scans->titleLabel()->text(), titles.at(1));
    scans->selectItem(QStringLiteral("noSuchScan"));
    EXPECT_EQ(scans->currentIndex(), 1);
    EXPECT_GE(rowCount(scans->tree()), 1);

    // Deleting one in front keeps the index: the one that followed is shown.
    const QString third = scans->itemNames().at(2);
    {
        zor::param::Transaction guard;
        zor::config::ScanList& list = zor::config::openFile(id).config().scans();
        // firstScanUnder opens a Transaction of its own while guard is still alive, so this line
        // relies on transactions being able to nest.
        list.removeChild((*&list)[firstScanUnder(id, 0)]);
    }
    ASSERT_TRUE(spin([&] { return scans->itemNames().size() == 2; }));
    // Of the scans a, b, c the current one was b at index 1. Without a the list is b, c, and index
    // 1 now means c, the name kept in third.
    EXPECT_EQ(scans->currentIndex(), 1);
    EXPECT_EQ(scans->itemNames().at(1), third);
    // Asks for the label afresh instead of using titles.at(2), which was read when this scan still
    // stood in third place.
    EXPECT_EQ(scans->titleLabel()->text(), titleOf(id, third));
    // Deleting the current last one shows the first.
    {
        zor::param::Transaction guard;
        zor::config::ScanList& list = zor::config::openFile(id).config().scans();
        list.removeChild(list[third]);
    }
    ASSERT_TRUE(spin([&] { return scans->itemNames().size() == 1; }));
    // Index 1 would lie past the end of a list of one, so the view falls back to 0.
    EXPECT_EQ(scans->currentIndex(), 0);
    EXPECT_EQ(scans->titleLabel()->text(), titleOf(id, scans->itemNames().at(0)));
    // Waits separately for the button, which need not follow in the same turn of the event loop as
    // the names.
    EXPECT_TRUE(spin([&] { return !scans->deleteButton()->isEnabled(); }));
    zor::shelltest::closeEveryWindowAndFile();
}

// The text decides how it is used. With "<html" in lower case it is set as content and the source
// stays empty; otherwise "qrc:/" is put in front and the result becomes the source. So "<HTML>x"
// ends up as the page "qrc:/<HTML>x".
TEST(HelpDisplayDockTest, aLowerCaseHtmlTagIsRichTextAndAnythingElseAPagePath)
{
    HelpDisplayDock dock(nullptr, QStringLiteral("HelpDisplayDock"));
    EXPECT_EQ(dock.browser()->objectName(), QStringLiteral("HelpDisplayDock_browser"));
    dock.setHtml(QStringLiteral("<html><body>Gate <b>start</b></body></html>"));
    EXPECT_EQ(dock.browser()->toPlainText(), QStringLiteral("Gate start"));
    EXPECT_TRUE(dock.browser()->source().isEmpty());
    dock.setHtml(QStringLiteral("<HTML>x"));
    EXPECT_EQ(dock.browser()->source(), QUrl(QStringLiteral("qrc:/<HTML>x")));
    dock.setHtml(QStringLiteral("help/en/index.html"));
    EXPECT_EQ(dock.browser()->source(), QUrl(QStringLiteral("qrc:/help/en/index.html")));
}

TEST(HelpDisplayDockTest, anItemWithoutAHelpPageClearsThePageWithoutAskingForTheResourceRoot)
{
    HelpDisplayDock dock(nullptr, QStringLiteral("HelpDisplayDock"));
    // Fills the page first, so that the empty text further down proves a clearing and not merely a
    // dock that never showed anything.
    dock.setHtml(QStringLiteral("<html><body>Gate <b>start</b></body></html>"));
    std::string said;
    {
        // The log lives only in this block, so it gathers what is reported during the one call
        // with an empty string. Treated as a page path, that string would ask for "qrc:/", which
        // is no page.
        zor::test::ErrorLog log;
        dock.setHtml(QString());
        said = log.take();
    }
    EXPECT_TRUE(dock.browser()->toPlainText().isEmpty());
    EXPECT_TRUE(dock.browser()->source().isEmpty());
    EXPECT_EQ(said, "") << "Qt's own warning of a page it cannot find";
}

TEST(HelpDisplayDockTest, theHelpTextIsDrawnInTheBrowserAndAnEmptyPageDrawsNone)
{
    HelpDisplayDock dock(nullptr, QStringLiteral("HelpDisplayDock"));
    dock.resize(300, 200);
    dock.show();
    // Dark pixels of the text on the browser's light page.
    const auto textPixels = [&] {
        QCoreApplication::processEvents();
        // Grabs the viewport rather than the whole browser, which leaves out the frame and scroll
        // bars. The fixed 32-bit format makes pixel() give plain RGB values whatever the screen
        // uses.
        const QImage image = dock.browser()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    dock.setHtml(QStringLiteral("<html><body>Gate <b>start</b> and <b>range</b></body></html>"));
    const int shown = textPixels();
    EXPECT_GT(shown, 30) << "the help text is drawn";
    dock.setHtml(QStringLiteral("<html><body></body></html>"));
    // Exactly zero for a page without text shows that the dark pixels counted above came from the
    // letters and not from the background.
    EXPECT_EQ(textPixels(), 0);
}

TEST(HelpDisplayDockTest, F1AndF4ToggleTheHelpAndPropertiesDocks)
{
    ZentrelMainWindow* window = container().createMainWindow();
    // The help dock uses the platform's standard help key instead of a spelled-out F1, so the
    // expected sequence is built from the same standard key. F4 is fixed text.
    EXPECT_EQ(window->helpDock()->toggleViewAction()->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(window->propertiesDock()->toggleViewAction()->shortcut(), QKeySequence(QStringLiteral("F4")));
    zor::shelltest::closeEveryWindowAndFile();
}

namespace {

// Opens the sample in a real window and notes the ids of its cursors, annotations and views. The
// tests pass these ids to the dock's slots directly, without any clicking.
class PropertiesOnTheSample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Works on a copy in a temporary folder, so nothing a test does to the open file reaches
        // the sample itself.
        QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), dir.filePath(QStringLiteral("plate.duzozi")));
        window = container().createMainWindow();
        window->resize(1024, 768);
        window->show();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use window,
        // dock and id without checking them.
        ASSERT_TRUE(window->openFile(dir.filePath(QStringLiteral("plate.duzozi"))));
        settleDocks();
        dock = window->propertiesDock();
        id = window->fileId();
        zor::param::Transaction guard;
        // The cast to a reference throws if the object is of another type, so there is no null to
        // test for.
        auto& session = dynamic_cast<zor::session::Session&>(zor::config::openFile(id).session());
        for (zor::param::Param* cursor : session.cursors.children())
            cursors << cursor->objectName();
        for (zor::param::Param* annotation : session.annotations.children())
            annotations << annotation->objectName();
        for (zor::param::Param* view : session.views.children())
            views << view->objectName();
    }
    // Runs before the members are destroyed, so the file is closed while its temporary folder
    // still exists.
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }

    QTemporaryDir dir;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    PropertiesDock* dock = nullptr;
    QString id;
    QStringList cursors;
    QStringList annotations;
    QStringList views;
};

} // namespace

TEST_F(PropertiesOnTheSample, theTabsShowTheViewAndCursorPagesAndEmptyIdsClearThem)
{
    EXPECT_EQ(dock->tabs()->tabText(0), QStringLiteral("View Properties"));
    EXPECT_EQ(dock->tabs()->tabText(1), QStringLiteral("Cursor Properties"));
    EXPECT_EQ(dock->viewTree()->objectName(), QStringLiteral("TabViewProperties"));
    EXPECT_EQ(dock->cursorTree()->objectName(), QStringLiteral("TabCursorProperties"));
    // The loops below would pass without checking anything on empty lists, and cursors.first()
    // needs at least one entry. The annotations are not required: with none, their loop is simply
    // skipped.
    ASSERT_FALSE(views.isEmpty());
    ASSERT_FALSE(cursors.isEmpty());

    for (const QString& view : views) {
        dock->slotViewChanged(id, view);
        EXPECT_GE(rowCount(dock->viewTree()), 1) << qPrintable(view);
    }
    // A valid file with an empty view id empties the tree that the loop has just filled.
    dock->slotViewChanged(id, QString());
    EXPECT_EQ(rowCount(dock->viewTree()), 0);

    for (const QString& cursor : cursors) {
        dock->slotCursorChanged(id, cursor);
        EXPECT_GE(rowCount(dock->cursorTree()), 1) << qPrintable(cursor);
    }
    // Annotations go through the cursor slot and appear in the cursor tree; they have no page of
    // their own.
    for (const QString& annotation : annotations) {
        dock->slotCursorChanged(id, annotation);
        EXPECT_GE(rowCount(dock->cursorTree()), 1) << qPrintable(annotation);
    }
    dock->slotCursorChanged(id, QStringLiteral("noSuchCursor"));
    EXPECT_EQ(rowCount(dock->cursorTree()), 0);
    // Fills the tree again, because the unknown cursor has just emptied it. Only then does the 0
    // after the call with an empty file id show that this call clears.
    dock->slotCursorChanged(id, cursors.first());
    dock->slotCursorChanged(QString(), cursors.first());
    EXPECT_EQ(rowCount(dock->cursorTree()), 0);
    dock->slotCursorChanged(QStringLiteral("config_File999"), cursors.first());
    EXPECT_EQ(rowCount(dock->cursorTree()), 0);
}
