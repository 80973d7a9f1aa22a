/*
 * Checks the actions a main window offers: their texts, icons, keys and flags, which of them are
 * enabled at the start, the recents menu and the exit command. Windows come from the one shared
 * container(), and a test that makes a window deletes it again, except the exit test, where
 * closing the windows is what is tested. The flags are read from a dynamic property of the action;
 * an action with flags 0 is expected to be usable in an empty window, while the others wait for
 * setEnabledByFlags. RecentFiles objects are set up before the window whose menus they are to
 * affect.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using zor::shelltest::container;

namespace {

// An action that lacks the property gives an invalid QVariant, which toInt() turns into 0, so a
// missing property reads the same as an action without flags.
int flagsOf(const QAction* action)
{
    return action->property(zor::gui::Actions::flagsProperty).toInt();
}

// Separators become "|" so that a comparison of whole lists also notices one that is missing,
// added or moved. Texts keep their "&" mnemonic, so the expected lists must carry it too.
QStringList names(const QList<QAction*>& actions)
{
    QStringList list;
    for (const QAction* action : actions)
        list << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return list;
}

} // namespace

// Each row is looked up by name in a freshly made window with no file opened. The table is a
// sample of the actions rather than the full set, which the next test goes through by name.
TEST(WindowActionsTest, theActionsCarryTheTextsIconsFlagsKindsAndKeysOfTheTable)
{
    ZentrelMainWindow* window = container().createMainWindow();
    zor::gui::Actions& actions = window->actions();
    // One expected action. A null icon means that the action must have none, and flags is compared
    // with the whole property value, not bit by bit. The tip has its own column because it does
    // not always follow from the text: "&Keep Aspect Ratio" goes with "Aspect-Ratio Mode", and the
    // tip of "&Overlay" even keeps an ampersand.
    struct Row
    {
        const char* name;
        const char* text;
        const char* icon;
        int flags;
        bool checkable;
        // Standard keys such as QKeySequence::New resolve to whatever the running platform binds,
        // so the rows hold on each of them. An empty QKeySequence() demands that the action has no
        // shortcut at all.
        QKeySequence shortcut;
        const char* tip;
    };
    const Row rows[] = {
        {"file_newFile", "&New File", ":/icons/menus/file/new.png", 0, false, QKeySequence::New, "New File"},
        {"file_openFile", "&Open File ...", ":/icons/menus/file/open.png", 0, false, QKeySequence::Open,
         "Open File ..."},
        {"file_openReferenceAScan", "&Import Reference A-Scan...", ":/icons/menus/file/openreference.png", 1, false,
         QKeySequence(), "Import Reference A-Scan..."},
        {"file_clearfilehistory", "Clear &history", nullptr, 0, false, QKeySequence(), "Clear history"},
        {"file_clearsessionhistory", "Clear &history", nullptr, 0, false, QKeySequence(), "Clear history"},
        {"file_saveAsFile", "Save &As...", ":/icons/menus/file/saveas.png", 1, false, QKeySequence::SaveAs,
         "Save As..."},
        {"file_selectProduct", "Select Target &Product...", ":/icons/tabs/device.png", 1, false, QKeySequence(),
         "Select Target Product..."},
        {"file_closeApp", "E&xit", ":/icons/menus/exit.png", 0, false, QKeySequence::Quit, "Exit"},
        {"layout_addTabSheet", "Add a &new sheet", ":/icons/menus/add.png", 0, false, QKeySequence("Ctrl+T"),
         "Add a new sheet"},
        {"view3d_showPart", "&Part", ":/icons/tabs/part.png", 2, true, QKeySequence(), "Part"},
        {"view_overlay", "&Overlay", ":/icons/menus/views/partoverlay.png", 2, true, QKeySequence(), "Part &Overlay"},
        {"view_fixedaspectratio", "&Keep Aspect Ratio", ":/icons/menus/views/fixedaspectratio.png", 2, true,
         QKeySequence(), "Aspect-Ratio Mode"},
        {"view_tag", "&Measure", ":/icons/menus/views/showviewtag.png", 2, true, QKeySequence(), "Measure"},
        {"view_cursorproperties", "&Properties", ":/icons/menus/edit.png", 4, false, QKeySequence(), "Properties"},
        {"view_exportToPNG", "&Export Image...", ":/icons/menus/file/reportpng.png", 2, false, QKeySequence("Ctrl+I"),
         "Export Image..."},
        {"cursorprop_lock", "&Lock", nullptr, 4, true, QKeySequence(), "Lock"},
        {"help_about", "&About", nullptr, 0, false, QKeySequence(), "About"},
    };
    for (const Row& row : rows) {
        QAction* action = actions.action(QLatin1String(row.name));
        // Fatal, because the checks below dereference the action. The row's name is streamed into
        // each check, since the line number alone would not tell which row failed.
        ASSERT_NE(action, nullptr) << row.name;
        EXPECT_EQ(action->text(), QLatin1String(row.text)) << row.name;
        EXPECT_EQ(flagsOf(action), row.flags) << row.name;
        EXPECT_EQ(action->isCheckable(), row.checkable) << row.name;
        EXPECT_EQ(action->shortcut(), row.shortcut) << row.name;
        EXPECT_EQ(action->statusTip(), QLatin1String(row.tip)) << row.name;
        if (row.icon) {
            // Two QIcon objects cannot be compared by content, so both are rendered at 16 by 16
            // and their images compared.
            const QImage wanted = QIcon(QLatin1String(row.icon)).pixmap(16, 16).toImage();
            // A mistyped resource path renders to a null image. If the action used the same wrong
            // path, both images would be null and equal, and the comparison below would pass
            // without this check.
            EXPECT_FALSE(wanted.isNull()) << row.icon;
            EXPECT_EQ(action->icon().pixmap(16, 16).toImage(), wanted) << row.name;
        } else {
            EXPECT_TRUE(action->icon().isNull()) << row.name;
        }
    }
    // Of the checkable actions only this one has its initial state checked here: the aspect ratio
    // is kept from the start.
    EXPECT_TRUE(actions.action("view_fixedaspectratio")->isChecked());
    // qobject_cast gives null for a null pointer as well as for another class, so this catches
    // both a missing action and one made as a plain QAction.
    for (const char* list : {"view3d_type", "view_palette", "view_paletteposition", "view_depthAmpl", "view_rotate",
                             "cursorprop_color", "cursorprop_triggeredby"})
        EXPECT_NE(qobject_cast<ActionChoiceList*>(actions.action(QLatin1String(list))), nullptr) << list;
    for (const char* spin : {"view3d_nbSkips", "view_nbSkips"})
        EXPECT_NE(qobject_cast<ActionSpinBox*>(actions.action(QLatin1String(spin))), nullptr) << spin;
    // QStringList equality covers order and length, so an extra entry, a swapped pair or a stray
    // separator in the submenu fails here.
    EXPECT_EQ(names(actions.action("view3d_options")->menu()->actions()),
              (QStringList{"&Axes", "&Wire Mode", "&Dimensions", "&Elements", "E&xit Point", "W&indow", "&Wedge",
                           "&Part", "&Scan Axis"}));
    EXPECT_EQ(names(actions.action("view_rulers")->menu()->actions()),
              (QStringList{"&Top Ruler", "&Bottom Ruler", "&Left Ruler", "&Right Ruler", "&Circular Ruler",
                           "&Horizontal Grid", "&Vertical Grid", "&Dots Grid"}));
    EXPECT_EQ(names(actions.action("cursor_all")->menu()->actions()),
              (QStringList{"&Cartesian", "&Angular", "&Gate", "&Freehand", "&Hyperbolic", "Extraction &Box"}));
    delete window;
}

// With a history of one file shown, as after any earlier open; an empty history greys the recent files too.
TEST(WindowActionsTest, afterStartExactlyTheActionsWithoutFlagsAreEnabled)
{
    // Declared before the window and alive until the end of the test, so the window finds one
    // recent file when it is built.
    zor::shelltest::RecentFiles history(1);
    history.withSession();
    ZentrelMainWindow* window = container().createMainWindow();
    // The names are written out instead of being asked of the window, so that an action that
    // disappears is reported by the null check in the loop. An action added to the window has to
    // be added here as well, or this test does not see it.
    const QStringList everyName = {"file_newFile",
                                   "file_openFile",
                                   "file_openRecentFile",
                                   "file_openReferenceAScan",
                                   "file_clearfilehistory",
                                   "file_clearsessionhistory",
                                   "file_saveFile",
                                   "file_saveAsFile",
                                   "export_generate",
                                   "export_annotation_csv",
                                   "file_selectProduct",
                                   "file_closeFile",
                                   "file_closeApp",
                                   "edit_preference",
                                   "edit_annotpreference",
                                   "edit_annotproperties",
                                   "edit_palettes",
                                   "layout_saveSheet",
                                   "layout_splitHor",
                                   "layout_splitVert",
                                   "layout_deleteArea",
                                   "layout_addTabSheet",
                                   "layout_copyTabSheet",
                                   "layout_clearTabSheet",
                                   "layout_removeTabSheet",
                                   "layout_renameTabSheet",
                                   "layout_renameFile",
                                   "layout_deleteFile",
                                   "view3d_type",
                                   "view3d_showAxis",
                                   "view3d_wireMode",
                                   "view3d_showDim",
                                   "view3d_showElements",
                                   "view3d_showExitPoint",
                                   "view3d_showScanArea",
                                   "view3d_showWedge",
                                   "view3d_showPart",
                                   "view3d_showScanAxis",
                                   "view3d_nbSkips",
                                   "view3d_options",
                                   "view_viewproperties",
                                   "view_cursorproperties",
                                   "view_rulertop",
                                   "view_rulerbottom",
                                   "view_rulerleft",
                                   "view_rulerright",
                                   "view_rulercircular",
                                   "view_gridhorizontal",
                                   "view_gridvertical",
                                   "view_griddots",
                                   "view_zoomin",
                                   "view_zoomout",
                                   "view_rulers",
                                   "view_overlay",
                                   "view_fixedaspectratio",
                                   "view_palette",
                                   "view_paletteposition",
                                   "view_tag",
                                   "view_depthAmpl",
                                   "view_rotate",
                                   "view_nbSkips",
                                   "cursor_cartesian",
                                   "cursor_angular",
                                   "cursor_frameextractor",
                                   "cursor_gate",
                                   "cursor_freehand",
                                   "cursor_angularbox",
                                   "cursor_rectbox",
                                   "cursor_hyperbolic",
                                   "cursor_delete",
                                   "cursor_link",
                                   "cursor_unlink",
                                   "cursor_all",
                                   "annotation_rectbox",
                                   "annotation_delete",
                                   "cursorprop_lock",
                                   "cursorprop_color",
                                   "cursorprop_triggeredby",
                                   "view_exportToCSV",
                                   "view_exportToPNG",
                                   "view_saveReferenceAScan",
                                   "view_saveEnvelopeToRefAScan",
                                   "report_createreport",
                                   "pref_units",
                                   "pref_background",
                                   "help_about"};
    // Keep this in the same order as everyName. The enabled names are collected in that order and
    // compared as one joined string, so a correct name in the wrong place would fail.
    const QStringList enabledAtStart = {"file_newFile",
                                        "file_openFile",
                                        "file_openRecentFile",
                                        "file_clearfilehistory",
                                        "file_clearsessionhistory",
                                        "file_closeApp",
                                        "edit_preference",
                                        "edit_annotpreference",
                                        "edit_palettes",
                                        "layout_splitHor",
                                        "layout_splitVert",
                                        "layout_deleteArea",
                                        "layout_addTabSheet",
                                        "layout_copyTabSheet",
                                        "layout_clearTabSheet",
                                        "layout_removeTabSheet",
                                        "layout_renameTabSheet",
                                        "help_about"};
    // The sheets switch these two themselves: a lone sheet, or a lone empty cell, cannot be deleted.
    const QStringList sheetOwned = {"layout_deleteArea", "layout_removeTabSheet"};
    QStringList enabled;
    for (const QString& name : everyName) {
        // The lookup and its null check come before the sheetOwned test, so the two actions left
        // out of the enabled comparison must still exist.
        QAction* action = window->actions().action(name);
        ASSERT_NE(action, nullptr) << qPrintable(name);
        if (sheetOwned.contains(name))
            continue;
        if (action->isEnabled())
            enabled << name;
        // This ties the state to the flags, while the list compared after the loop fixes the
        // names. Both are needed: an action that lost its flags and became enabled would satisfy
        // this line, and only the list would show it.
        EXPECT_EQ(action->isEnabled(), flagsOf(action) == 0) << qPrintable(name);
    }
    QStringList wanted = enabledAtStart;
    for (const QString& name : sheetOwned)
        wanted.removeAll(name);
    // Joined into single strings so that a failure prints the names themselves. With the two
    // sheet-owned names taken out, 16 of the 18 remain.
    EXPECT_EQ(enabled.join(' ').toStdString(), wanted.join(' ').toStdString());
    // A file shown switches the group of bit 1 on, nothing else.
    window->actions().setEnabledByFlags(1, true);
    // One action of the switched group and two outside it stand for the rest. The change comes
    // after the lists were compared, so it cannot disturb them.
    EXPECT_TRUE(window->actions().action("file_saveFile")->isEnabled());
    EXPECT_FALSE(window->actions().action("view_zoomin")->isEnabled());
    EXPECT_FALSE(window->actions().action("cursor_gate")->isEnabled());
    delete window;

    // Without a history shown, the recent files and their "Clear history" are greyed as well, nothing else.
    const zor::shelltest::RecentFiles none(0);
    // A new window is built with the empty history in place, rather than changing the first one,
    // because the state at the start is what is checked.
    ZentrelMainWindow* fresh = container().createMainWindow();
    const QStringList greyed = {"file_openRecentFile", "file_clearfilehistory"};
    QStringList enabledFresh;
    for (const QString& name : everyName) {
        QAction* action = fresh->actions().action(name);
        ASSERT_NE(action, nullptr) << qPrintable(name);
        if (sheetOwned.contains(name))
            continue;
        if (action->isEnabled())
            enabledFresh << name;
        // The two greyed actions have flags 0 and would count as enabled by the flags alone, so
        // they are excepted by name. "file_clearsessionhistory" is not excepted: it must stay
        // enabled although no session was added to this history.
        EXPECT_EQ(action->isEnabled(), flagsOf(action) == 0 && !greyed.contains(name)) << qPrintable(name);
    }
    // wanted has already lost the sheet-owned names and now loses these two as well, leaving 14.
    for (const QString& name : greyed)
        wanted.removeAll(name);
    EXPECT_EQ(enabledFresh.join(' ').toStdString(), wanted.join(' ').toStdString());
    delete fresh;
}

// The ten entries exist even with an empty history and are merely hidden, so the menu has a fixed
// size: 10 entries, 1 separator and the clear command make 12.
TEST(WindowActionsTest, theRecentsMenuHoldsTenHiddenEntriesASeparatorAndClearHistory)
{
    const zor::shelltest::RecentFiles none(0);
    ZentrelMainWindow* window = container().createMainWindow();
    QMenu* menu = window->recentFilesMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->actions().action("file_openRecentFile")->menu(), menu);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 12);
    for (int i = 0; i < 10; ++i) {
        // Pointers are compared, so the menu must hold the very actions that recentFileActions()
        // hands out, in the same order.
        EXPECT_EQ(entries.at(i), window->recentFileActions().at(i));
        EXPECT_FALSE(entries.at(i)->isVisible());
    }
    EXPECT_TRUE(entries.at(10)->isSeparator());
    EXPECT_EQ(entries.at(11), window->actions().action("file_clearfilehistory"));
    // The size is asserted first, because the loop below would pass on an empty list without
    // checking anything.
    ASSERT_EQ(window->recentSessionActions().size(), 10);
    for (QAction* action : window->recentSessionActions())
        EXPECT_FALSE(action->isVisible());
    delete window;
}

// The windows are held in QPointers, which turn null when the object is destroyed. The test
// deletes nothing itself, so null pointers at the end prove that the exit command did it.
TEST(WindowActionsTest, exitInAnyWindowClosesEveryWindowAfterTheMenuHasReturned)
{
    QPointer<ZentrelMainWindow> first = container().createMainWindow();
    QPointer<ZentrelMainWindow> second = container().createMainWindow();
    second->actions().action("file_closeApp")->trigger();
    // trigger() has returned and both windows are still listed: the closing waits for the event
    // loop, so no window goes away while the menu that sent the command is still on the stack.
    EXPECT_EQ(container().windows().size(), 2) << "queued";
    QCoreApplication::processEvents();
    EXPECT_TRUE(container().windows().isEmpty());
    // processEvents() by itself does not deliver deferred deletions when no event loop is running,
    // so they are sent explicitly before the pointers are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() && second.isNull());
}
