/*
 * Drives main windows made by the shared container and compares what they show with literal
 * expectations: menu and tool bar entries, the greying of the recent lists, the status bar, and
 * the list of open files. entries() flattens a menu to one string, so a changed text, order or
 * separator breaks a single comparison. The history fixture is built before its window, and
 * changes that may reach the window through the event loop are awaited with spin(). The file list
 * is one shared instance, so a test that adds a file to it also takes one out, inside a
 * Transaction.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QTimer>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using zor::shelltest::container;
using zor::shelltest::spin;

namespace {

// The entries of a menu or tool bar: texts, "|" for separators, "[...]" around a submenu's entries.
QString entries(const QList<QAction*>& actions)
{
    // A submenu is expanded by recursion only when it has entries and its action has neither an
    // object name nor an "actionflags" property. Toolbars with its two entries thus becomes
    // "&Toolbars[File,View]"; a submenu failing one of these conditions appears as its bare text.
    QStringList list;
    for (const QAction* action : actions) {
        if (action->isSeparator())
            list << QStringLiteral("|");
        else if (action->menu() && !action->menu()->actions().isEmpty() && action->objectName().isEmpty() &&
                 action->property("actionflags").isNull())
            list << action->text() + QStringLiteral("[") + entries(action->menu()->actions()) + QStringLiteral("]");
        else
            list << action->text();
    }
    // An action without text still adds an empty item, so its comma stays and blank entries can be
    // counted in the expected strings.
    return list.join(QLatin1Char(','));
}

// Clicks the tool button and tells whether the recent-files menu popped up; it is closed again at once.
bool clickOpensTheRecentMenu(ZentrelMainWindow* window, QToolButton* button)
{
    // The single shot has to be queued before click(): an instant-popup button runs its menu in a
    // nested event loop, and click() returns only once that menu has closed. The lambda runs
    // inside that loop, notes which popup is up and closes it, without which the test would hang.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        opened = popup == window->recentFilesMenu();
        if (popup)
            popup->close();
    });
    button->click();
    // On a disabled button click() does nothing and the single shot is still pending. This
    // condition is never true, so spin() runs to its limit and lets the lambda fire while the
    // local variables it refers to still exist.
    spin([] { return false; }, 20);
    return opened;
}

} // namespace

// Compares the titles first, then each menu by its position in the menu bar, so the order of the
// six menus is part of what the indices 0 to 5 rely on.
TEST(WindowMenusTest, theMenuBarHoldsTheSixMenusWithTheirEntriesInOrder)
{
    // With no history, the ten recent entries have no text yet.
    const zor::shelltest::RecentFiles none(0);
    ZentrelMainWindow* window = container().createMainWindow();
    QStringList titles;
    for (QAction* menu : window->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Layout", "&View", "&Report", "&Help"}));
    const QList<QAction*> menus = window->menuBar()->actions();
    // Ten empty texts, each followed by its comma, then the separator and the clear entry: the ten
    // recent actions exist from the start, even with nothing to show.
    const QString recents = QStringLiteral(",,,,,,,,,,|,Clear &history");
    EXPECT_EQ(entries(menus.at(0)->menu()->actions()).toStdString(),
              ("&New File,|,&Open File ...,&Recents Files,&Import Reference A-Scan...,|,&Save File,Save &As...,"
               "Sa&ve Session...,&Load Session...,Recen&t Sessions[" +
               recents + "],&Export to CSV...,|,Select Target &Product...,|,&Close File,E&xit")
                  .toStdString());
    EXPECT_EQ(entries(menus.at(1)->menu()->actions()).toStdString(),
              "&Palettes...,|,&Toolbars[File,View],|,Properties,Annotations,|,Annotations Columns...,&Preferences...");
    EXPECT_EQ(entries(menus.at(2)->menu()->actions()).toStdString(),
              "Add &Horizontal Splitter,Add &Vertical Splitter,Delete &Area,|,Add a &new sheet,Dupli&cate this sheet,"
              "&Rename this sheet,Cle&ar this sheet,&Delete this sheet,|,Save sheet...");
    EXPECT_EQ(entries(menus.at(3)->menu()->actions()).toStdString(),
              "Add &Cursor,Add &Annotation,|,&Export to CSV...,&Export Image...,&Save Reference A-Scan...,"
              "&Save Envelope To Ref. A-Scan,|,&Rulers[&Top Ruler,&Bottom Ruler,&Left Ruler,&Right Ruler,"
              "&Circular Ruler],&Grids[&Horizontal Grid,&Vertical Grid,&Dots Grid],Palette position,Palette,"
              "Depth/Amplitude,|,&Measure,&Overlay,&Keep Aspect Ratio,|,Rotate,|,Delete &Area,|,Properties");
    EXPECT_EQ(entries(menus.at(4)->menu()->actions()).toStdString(), "&Create Report...,&Export to CSV...");
    EXPECT_EQ(entries(menus.at(5)->menu()->actions()).toStdString(), "Help,|,&About");
    delete window;
}

// Checks names, titles and entries of both tool bars, then collects the buttons that open a menu
// on a plain click and tries one of them for real.
TEST(WindowMenusTest, theToolBarsHoldTheirEntriesAndTheMarkedOnesOpenTheirMenuAtOnce)
{
    // One file in the history: the recent files are offered.
    const zor::shelltest::RecentFiles history(1);
    ZentrelMainWindow* window = container().createMainWindow();
    QToolBar* file = window->fileToolBar();
    QToolBar* view = window->displayToolBar();
    EXPECT_EQ(file->objectName(), QStringLiteral("m_ptrFileToolBar"));
    EXPECT_EQ(file->windowTitle(), QStringLiteral("File"));
    EXPECT_EQ(view->objectName(), QStringLiteral("m_ptrDisplayToolBar"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("View"));
    EXPECT_EQ(entries(file->actions()).toStdString(),
              "&New File,&Open File ...,&Recents Files,&Save File,|,&Import Reference A-Scan...,&Create Report...,|,"
              "Toggle Units (mm/in),Toggle Background,|,&Palettes...,|,Add &Horizontal Splitter,"
              "Add &Vertical Splitter,Delete &Area,|,Properties,Annotations,Help");
    EXPECT_EQ(entries(view->actions()).toStdString(),
              "3D &Options,&Rulers,Palette position,Palette,Depth/Amplitude,|,&Measure,&Overlay,&Keep Aspect Ratio,|,"
              "Zoom &In,Zoom &Out,Rotate,|,Add &Cursor,&Delete Cursor,&Link to...,&Unlink,|,Add &Annotation,"
              "&Delete Annotation");
    // Separators are no QToolButton, so the cast drops them. The file tool bar is walked before
    // the view one, which fixes the order of the expected list.
    QStringList instant;
    for (QToolBar* bar : {file, view})
        for (QAction* action : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                if (button->popupMode() == QToolButton::InstantPopup)
                    instant << action->text();
    EXPECT_EQ(instant, (QStringList{"&Recents Files", "3D &Options", "&Rulers", "Palette position", "Palette",
                                    "Depth/Amplitude", "Rotate", "Add &Cursor"}));
    // The first click on "Recents Files" opens its menu.
    auto* recent = qobject_cast<QToolButton*>(file->widgetForAction(window->actions().action("file_openRecentFile")));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(clickOpensTheRecentMenu(window, recent));
    // The user sees the icons of the file tool bar.
    window->layout()->activate();
    // The window is never shown, so its layout was activated by hand to give the tool bar its size
    // before grab() paints it off screen. The lower bound rules out a bar drawn without icons.
    EXPECT_GT(zor::shelltest::inkPixels(file->grab().toImage()), 200);
    delete window;
}

// Runs three histories through a fresh window each and keeps a picture of the button in both
// looks. Afterwards a single window goes through clearing and adding, and its button must match
// those pictures exactly.
TEST(WindowMenusTest, theRecentFilesAreGreyedWhileTheHistoryShowsNoEntryAndComeBackWithOne)
{
    struct Case
    {
        // The first number is how many entries must be visible, the second how many further
        // entries must stay hidden. The flag is true only where the first is above zero: with 0
        // and 3 the history has entries, yet the menu counts as empty.
        const char* name;
        int shown;
        int missing;
        bool offered;
    };
    const Case cases[] = {
        {"no history", 0, 0, false},
        {"every entry missing", 0, 3, false},
        {"one shown, two missing", 1, 2, true},
    };
    const auto recentsOf = [](ZentrelMainWindow* window) {
        return qobject_cast<QToolButton*>(
            window->fileToolBar()->widgetForAction(window->actions().action("file_openRecentFile")));
    };
    // Puts the three enabled flags into one string, with true written as 1 and false as 0. Menu,
    // entry and clear action must change together, and a failed comparison shows which of them did
    // not.
    const auto state = [](ZentrelMainWindow* window) {
        return QStringLiteral("menu %1, entry %2, clear %3")
            .arg(window->recentFilesMenu()->isEnabled())
            .arg(window->actions().action("file_openRecentFile")->isEnabled())
            .arg(window->actions().action("file_clearfilehistory")->isEnabled());
    };
    const QString on = QStringLiteral("menu 1, entry 1, clear 1");
    const QString off = QStringLiteral("menu 0, entry 0, clear 0");
    // Both pictures outlive the loop. Two cases are greyed, so the picture kept is that of the
    // second one, "every entry missing".
    QImage greyed;
    QImage offered;
    for (const Case& c : cases) {
        const zor::shelltest::RecentFiles history(c.shown, c.missing);
        ZentrelMainWindow* window = container().createMainWindow();
        window->layout()->activate();
        EXPECT_EQ(state(window), c.offered ? on : off) << c.name;
        // Counts by visibility and not by list length, as the list also holds the actions that
        // have no file to show.
        int visible = 0;
        for (QAction* action : window->recentFileActions())
            visible += action->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, c.shown) << c.name;
        QToolButton* recents = recentsOf(window);
        ASSERT_NE(recents, nullptr);
        EXPECT_EQ(recents->isEnabled(), c.offered) << c.name;
        (c.offered ? offered : greyed) = recents->grab().toImage();
        // A greyed button opens nothing.
        EXPECT_EQ(clickOpensTheRecentMenu(window, recents), c.offered) << c.name;
        delete window;
    }
    // The user sees the difference: the greyed button is drawn otherwise than the offered one.
    ASSERT_FALSE(greyed.isNull());
    // Both kinds of case must have left a picture of the same size; otherwise a pixel by pixel
    // comparison would say nothing about the greying.
    ASSERT_FALSE(offered.isNull());
    ASSERT_EQ(greyed.size(), offered.size());
    EXPECT_GT(zor::shelltest::differingPixels(greyed, offered), 20);

    // "Clear history" greys the menu at once; the next file added offers it again.
    const zor::shelltest::RecentFiles history(1);
    ZentrelMainWindow* window = container().createMainWindow();
    window->layout()->activate();
    // Must hold before the clearing, or the greyed state checked below would prove nothing.
    ASSERT_EQ(state(window), on);
    window->actions().action("file_clearfilehistory")->trigger();
    // The greying may arrive through the event loop, so it is awaited before the whole state is
    // read.
    EXPECT_TRUE(spin([&] { return !window->recentFilesMenu()->isEnabled(); }));
    EXPECT_EQ(state(window), off);
    EXPECT_FALSE(window->recentFileActions().at(0)->isVisible());
    // Exact equality with a picture from another window: a button greyed by clearing looks like
    // one that was greyed from the start.
    EXPECT_EQ(recentsOf(window)->grab().toImage(), greyed);
    // The fixture still knows the path after the window's history was cleared. There is no spin()
    // after this call, so the flags and the entry's visibility have to be right when it returns.
    window->addRecentFile(history.entries.at(0));
    EXPECT_EQ(state(window), on);
    EXPECT_TRUE(window->recentFileActions().at(0)->isVisible());
    EXPECT_EQ(recentsOf(window)->grab().toImage(), offered);
    delete window;
}

// Does the same for the sessions, once with an empty history and once with one session. Only the
// second pass has something to clear.
TEST(WindowMenusTest, theRecentSessionsAndTheirClearHistoryAreGreyedWhileTheirHistoryIsEmpty)
{
    for (bool withSession : {false, true}) {
        zor::shelltest::RecentFiles history(0);
        if (withSession)
            history.withSession();
        ZentrelMainWindow* window = container().createMainWindow();
        // The submenu is looked up by its text without the mnemonic mark, "Recen&t Sessions"
        // becoming "Recent Sessions". text() returns a copy, so remove() leaves the action itself
        // unchanged.
        QMenu* sessions = nullptr;
        for (QAction* entry : window->menuBar()->actions().first()->menu()->actions())
            if (entry->menu() && entry->text().remove(QLatin1Char('&')) == QLatin1String("Recent Sessions"))
                sessions = entry->menu();
        ASSERT_NE(sessions, nullptr);
        EXPECT_EQ(sessions->isEnabled(), withSession);
        EXPECT_EQ(window->actions().action("file_clearsessionhistory")->isEnabled(), withSession);
        if (withSession) {
            window->actions().action("file_clearsessionhistory")->trigger();
            ASSERT_TRUE(zor::shelltest::spin([&] { return !sessions->isEnabled(); })) << "cleared, it greys";
            EXPECT_FALSE(window->actions().action("file_clearsessionhistory")->isEnabled());
        }
        // Ends each pass without windows or open files, so that the second one starts like the
        // first.
        zor::shelltest::closeEveryWindowAndFile();
    }
}

// Takes a picture of the bar saying "Ready", provokes a change that validation refuses, and
// expects both the message and the drawn bar to differ afterwards.
TEST(WindowMenusTest, theStatusBarSaysReadyAndThenTheReasonOfARefusedChange)
{
    ZentrelMainWindow* window = container().createMainWindow();
    QStatusBar* bar = window->statusBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("status_bar"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Ready"));
    window->layout()->activate();
    const QImage ready = bar->grab().toImage();
    EXPECT_GT(zor::shelltest::inkPixels(ready), 50) << "the text is drawn";
    {
        // The block ends the transaction before the status bar is watched.
        zor::param::Transaction guard;
        auto* prefs = dynamic_cast<zor::config::Prefs*>((*zor::param::System::instance())[zor::param::prefsName]);
        ASSERT_NE(prefs, nullptr);
        using Rate = zor::config::Prefs::AnalysisReplayFrameRate::TType;
        // A rate of 100.0 is one the parameter does not accept. The commit returning false
        // confirms that, so the message awaited next comes from a real refusal.
        prefs->analysisReplayFrameRate.setValue(Rate(100.0));
        EXPECT_FALSE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(spin([&] { return bar->currentMessage() != QStringLiteral("Ready"); }, 1000));
    // The wording of the reason is left open; it only has to be something other than "Ready" and
    // not empty.
    EXPECT_FALSE(bar->currentMessage().isEmpty());
    EXPECT_GT(zor::shelltest::differingPixels(ready, bar->grab().toImage()), 50) << "the reason is drawn";
    delete window;
}

// Puts a file into the list by path alone and asks for it under several spellings. The comparison
// is case sensitive: "Weld.zudav" does not match "weld.zudav".
TEST(WindowMenusTest, aFileIsFoundOpenByItsAbsolutePathInAnyCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("weld.zudav"));
    EXPECT_FALSE(ZentrelMainWindow::isFileOpen(path)) << "no file open";
    zor::config::File* file = nullptr;
    {
        zor::param::Transaction guard;
        // The entry is given the list as its parent and then a path. Nothing is written to disk,
        // so isFileOpen() has to find the file by its entry in the list.
        file = new zor::config::File(zor::config::FileList::instance(), QStringLiteral("config_File900"),
                                     QStringLiteral("arvixplus"));
        file->setValue(QFileInfo(path));
        guard.validateAndCommitOrCancel();
    }
    struct Case
    {
        QString path;
        bool open;
    };
    // The second path goes through a folder "sub" that does not exist, so ".." must be resolved in
    // the text of the path and not by asking the file system.
    const Case cases[] = {
        {path, true},
        {dir.path() + QStringLiteral("/sub/../weld.zudav"), true},
        {dir.filePath(QStringLiteral("Weld.zudav")), false},
        {dir.filePath(QStringLiteral("weld.duzozi")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZentrelMainWindow::isFileOpen(c.path), c.open) << qPrintable(c.path);
    {
        zor::param::Transaction guard;
        // The list is shared by the whole process; an entry left here would be counted by later
        // tests.
        zor::config::FileList::instance()->removeChild(file);
    }
}

// Saves a file, then loads it and a missing one, each both as a trial and for real, comparing the
// number of open files after every call. Only the real load of the existing file may raise it, by
// exactly one.
TEST(WindowMenusTest, aTrialLoadLeavesTheOpenFilesAsTheyWereAndAFailedLoadLeavesNoEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plate.zudav"));
    {
        zor::param::Transaction guard;
        // The file is made in the list, saved and removed again, so that it exists on disk but is
        // not open when the loads begin.
        auto* made = new zor::config::File(zor::config::FileList::instance(), QStringLiteral("config_File901"),
                                           QStringLiteral("arvixplus"));
        guard.validateAndCommitOrCancel();
        made->saveAs(path, false);
        zor::config::FileList::instance()->removeChild(made);
    }
    ASSERT_TRUE(QFile::exists(path));
    // Opens a transaction of its own for each reading, so none is still open while loadFile()
    // runs.
    const auto count = [] {
        zor::param::Transaction guard;
        return zor::config::FileList::instance()->children().size();
    };
    const int before = count();
    EXPECT_NO_THROW(ZentrelMainWindow::loadFile(path, true));
    EXPECT_EQ(count(), before);
    // A load that throws must not leave a half-made entry behind, hence the count after each
    // failure. The second argument, true for a trial, makes no difference to that.
    EXPECT_THROW(ZentrelMainWindow::loadFile(dir.filePath(QStringLiteral("missing.zudav")), false), zor::Exception);
    EXPECT_EQ(count(), before);
    EXPECT_THROW(ZentrelMainWindow::loadFile(dir.filePath(QStringLiteral("missing.zudav")), true), zor::Exception);
    EXPECT_EQ(count(), before);
    EXPECT_NO_THROW(ZentrelMainWindow::loadFile(path, false));
    EXPECT_EQ(count(), before + 1);
    EXPECT_TRUE(ZentrelMainWindow::isFileOpen(path));
    {
        zor::param::Transaction guard;
        zor::config::FileList::instance()->removeChild();
    }
}
