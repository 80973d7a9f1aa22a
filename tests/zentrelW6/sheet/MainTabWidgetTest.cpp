/*
 * Drives the tab widget of sheets through its slots, the window's actions and layout documents,
 * and checks the tabs, button states and cells that result. The fixture supplies the window, its
 * tab widget and an open file, and a test starts with one empty sheet. Actions take effect in the
 * event loop, so the tests call processEvents() between a trigger and its check. Questions, name
 * prompts and message boxes are met by helper objects that must exist before the slot that opens
 * them is called. The last group turns sheets into documents and loads documents back into tabs.
 */
#include "zentrelW6/sheet/MainTabWidget.h"

#include "param/ChildNotFoundException.h"
#include "support/ErrorLog.h"
#include "zentrelW6/sheet/SheetTestKit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using zor::sheettest::BoxCatcher;
using zor::sheettest::InputAnswerer;
using zor::sheettest::layoutDoc;
using zor::sheettest::QuestionAnswerer;
using zor::sheettest::SheetWindowFixture;
using zor::sheettest::TestViewItem;
using zor::sheettest::testViewPixels;

class MainTabWidgetTest : public SheetWindowFixture
{
protected:
    // Reads the texts in tab order, so that one comparison checks the number, the order and the
    // names of the tabs together.
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }
    bool closeButtonEnabled(int i) const
    {
        // The style decides on which side a tab carries its close button, so the right side is
        // tried first and then the left. A tab with no button on either side counts as disabled.
        QWidget* button = tabs->tabBar()->tabButton(i, QTabBar::RightSide);
        if (!button)
            button = tabs->tabBar()->tabButton(i, QTabBar::LeftSide);
        return button && button->isEnabled();
    }
    void showView(int tab, const QString& view = QStringLiteral("v1"))
    {
        // Fits a sheet that is not split: there the root is the single cell, and filling it makes
        // the sheet non-empty.
        tabs->sheet(tab)->tree().root().setContent(viewItem(view));
    }
    int viewCells(Sheet* s)
    {
        // Counts the cells whose item is a TestViewItem. A cell with the default item adds
        // nothing, so on a partly filled sheet this number is lower than cellCount().
        int n = 0;
        for (UTChildSheet* cell : cells(s))
            n += classOf(cell) == QLatin1String("TestViewItem") ? 1 : 0;
        return n;
    }
};

TEST_F(MainTabWidgetTest, aNewWindowShowsOneSheetThatCannotBeDeleted)
{
    EXPECT_EQ(tabTexts(), QStringList{"Sheet 1"});
    // The single sheet must stay, so both ways of deleting it, the close button and the action,
    // are disabled from the start.
    EXPECT_FALSE(closeButtonEnabled(0));
    EXPECT_FALSE(action("layout_removeTabSheet")->isEnabled());
    EXPECT_TRUE(action("layout_addTabSheet")->isEnabled());
    EXPECT_TRUE(action("layout_copyTabSheet")->isEnabled());
    EXPECT_TRUE(action("layout_clearTabSheet")->isEnabled());
    EXPECT_EQ(tabs->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(tabs->tabsClosable());
    EXPECT_TRUE(tabs->isMovable());
    ASSERT_EQ(tabs->cornerWidget(Qt::TopRightCorner), tabs->cornerToolBar());
    const QList<QAction*> corner = tabs->cornerToolBar()->actions();
    // Asserted and not just expected, because at(0) below is not valid on an empty list.
    ASSERT_EQ(corner.size(), 1);
    EXPECT_EQ(corner.at(0)->text(), QStringLiteral("Add a &new sheet"));
    // The current sheet is the active one: the split action reaches it.
    action("layout_splitHor")->trigger();
    processEvents();
    EXPECT_EQ(sheet()->cellCount(), 2);
}

TEST_F(MainTabWidgetTest, sixteenSheetsAreTheLimit)
{
    // One sheet exists already, so fifteen additions make sixteen: the last one gets index 15 and
    // the text "Sheet 16".
    for (int i = 0; i < 15; ++i)
        tabs->slotAddTab();
    ASSERT_EQ(tabs->count(), 16);
    EXPECT_EQ(tabs->tabText(15), QStringLiteral("Sheet 16"));
    EXPECT_EQ(tabs->currentIndex(), 15);
    // At the limit the clear action is disabled together with add and copy, while removing stays
    // possible. The name is streamed because one line checks three actions and a failure would not
    // tell which.
    for (const char* name : {"layout_addTabSheet", "layout_copyTabSheet", "layout_clearTabSheet"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_TRUE(action("layout_removeTabSheet")->isEnabled());
    EXPECT_TRUE(closeButtonEnabled(0));
    // The slots are called directly, since a disabled action does not trigger: the limit has to
    // hold in the slots too. The view gives slotCopyTab() a filled sheet to copy.
    showView(15);
    tabs->slotAddTab();
    tabs->slotCopyTab();
    EXPECT_EQ(tabs->count(), 16);
}

TEST_F(MainTabWidgetTest, namesFollowTheCountSoADeletedMiddleSheetRepeatsTheLastName)
{
    tabs->slotAddTab();
    tabs->slotAddTab();
    // Removing the middle one of three leaves two, so the next name is built from the new count,
    // 3, although a "Sheet 3" is still there. Tab texts are therefore not unique and cannot serve
    // as keys.
    tabs->slotRemoveTab(1);
    tabs->slotAddTab();
    EXPECT_EQ(tabTexts(), (QStringList{"Sheet 1", "Sheet 3", "Sheet 3"}));
    EXPECT_EQ(tabs->sheet(2)->objectName(), QStringLiteral("Sheet 3"));
}

TEST_F(MainTabWidgetTest, theSheetActionsRunAfterTheirTriggerReturns)
{
    action("layout_addTabSheet")->trigger();
    // The count is still 1, as the work waits for the event loop. Code that triggers an action
    // must not expect the new tab on return.
    EXPECT_EQ(tabs->count(), 1);
    processEvents();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(closeButtonEnabled(0));
    // Only the current sheet splits.
    action("layout_splitVert")->trigger();
    processEvents();
    EXPECT_EQ(tabs->sheet(1)->cellCount(), 2);
    EXPECT_EQ(tabs->sheet(0)->cellCount(), 1);
    // With the first sheet current again, the same action has to reach this one and no longer the
    // second, whose two cells must stay two.
    tabs->setCurrentIndex(0);
    action("layout_splitVert")->trigger();
    processEvents();
    EXPECT_EQ(tabs->sheet(0)->cellCount(), 2);
    EXPECT_EQ(tabs->sheet(1)->cellCount(), 2);
    action("layout_removeTabSheet")->trigger(); // an empty sheet goes without a question
    processEvents();
    // The removed sheet was split but held no view, and its two cells alone do not count as
    // content. The survivor keeps the name "Sheet 2", because a removal does not renumber.
    EXPECT_EQ(tabTexts(), QStringList{"Sheet 2"});
}

TEST_F(MainTabWidgetTest, clearingAlwaysAsksAndNoKeepsTheSheet)
{
    // Must exist before the slot is called: the question has to be answered while the slot is
    // still running.
    QuestionAnswerer no(QMessageBox::No);
    tabs->slotClearSheet();
    ASSERT_EQ(no.texts, QStringList{"Do you really want to clear sheet \"Sheet 1\" ?"});
    // With No as the default button, pressing Enter on the question loses nothing.
    EXPECT_EQ(no.defaults.at(0), QMessageBox::No);
    showView(0);
    // The first question came for an empty sheet, this one comes for a filled sheet. Clearing asks
    // in both cases, unlike deleting.
    tabs->slotRequestClearSheet(0);
    EXPECT_EQ(no.texts.size(), 2);
    EXPECT_FALSE(sheet()->isEmpty());
    tabs->slotRequestClearSheet(5); // no such tab: nothing asked
    EXPECT_EQ(no.texts.size(), 2);
}

TEST_F(MainTabWidgetTest, yesClearsTheSheetAndTheTabKeepsItsText)
{
    // A text set by hand shows that the question quotes the tab text, not the sheet's object name,
    // and that clearing leaves the text alone.
    tabs->setTabText(0, QStringLiteral("Mine"));
    showView(0);
    splitTo(sheet(), 3);
    QuestionAnswerer yes(QMessageBox::Yes);
    tabs->slotClearSheet();
    processEvents();
    EXPECT_EQ(yes.texts, QStringList{"Do you really want to clear sheet \"Mine\" ?"});
    // Three cells have to fold back into a single empty one. The pixel count further down makes
    // sure that nothing of the view is still painted.
    EXPECT_EQ(sheet()->cellCount(), 1);
    EXPECT_TRUE(sheet()->isEmpty());
    EXPECT_EQ(tabTexts(), QStringList{"Mine"});
    EXPECT_EQ(testViewPixels(tabs), 0);
}

TEST_F(MainTabWidgetTest, deletingAsksOnlyForASheetWithViews)
{
    tabs->slotAddTab();
    tabs->slotAddTab();
    showView(1);
    {
        // The inner scope ends this answerer before the one for Yes is made, so that two of them
        // do not compete for the same question.
        QuestionAnswerer no(QMessageBox::No);
        // Tab 2 is empty and goes at once, with no question recorded. Tab 1 holds a view, so it is
        // asked about and stays because the answer is No.
        tabs->slotRequestDeleteSheet(2);
        EXPECT_TRUE(no.texts.isEmpty());
        EXPECT_EQ(tabs->count(), 2);
        tabs->slotRequestDeleteSheet(1);
        EXPECT_EQ(no.texts, QStringList{"Do you really want to delete sheet \"Sheet 2\" ?"});
        EXPECT_EQ(tabs->count(), 2);
    }
    QuestionAnswerer yes(QMessageBox::Yes);
    tabs->slotRequestDeleteSheet(1);
    EXPECT_EQ(tabTexts(), QStringList{"Sheet 1"});
    EXPECT_FALSE(closeButtonEnabled(0));
    // The last sheet stays, also through a confirmed deletion.
    showView(0);
    // The sheet holds a view and the answer would be Yes, so it is the number of sheets alone that
    // keeps it. The removal without a question below obeys the same rule.
    tabs->slotRequestDeleteSheet(0);
    EXPECT_EQ(tabs->count(), 1);
    tabs->slotRemoveTab();
    EXPECT_EQ(tabs->count(), 1);
}

TEST_F(MainTabWidgetTest, renamingSetsTheTypedTextAsItIsAndIgnoresAnEmptyOne)
{
    {
        // The spaces around the text show that it is not trimmed. The second argument tells
        // whether the prompt is accepted or cancelled.
        InputAnswerer typed(QStringLiteral("  North weld  "), true);
        tabs->slotRenameSheet();
        EXPECT_EQ(typed.title, QStringLiteral("Rename sheet"));
        EXPECT_EQ(typed.label, QStringLiteral("Enter the new name:"));
        EXPECT_EQ(typed.initial, QStringLiteral("Sheet 1"));
    }
    EXPECT_EQ(tabTexts(), QStringList{"  North weld  "});
    // Renaming changes the tab text; the sheet's object name stays the one it was created with.
    EXPECT_EQ(sheet()->objectName(), QStringLiteral("Sheet 1"));
    {
        InputAnswerer empty(QString(), true);
        tabs->slotRenameSheet();
    }
    {
        // A cancelled prompt still carries a text here, so the slot has to look at the way the
        // prompt was closed and not only at whether the text is empty.
        InputAnswerer cancelled(QStringLiteral("Other"), false);
        tabs->slotRenameSheet();
    }
    EXPECT_EQ(tabTexts(), QStringList{"  North weld  "});
}

TEST_F(MainTabWidgetTest, aRightClickMakesTheTabCurrentAndShowsTheSheetMenu)
{
    tabs->slotAddTab();
    tabs->slotAddTab();
    tabs->setCurrentIndex(0);
    QStringList texts;
    // The menu is open while sendEvent() is still running, so the timer has to be started
    // beforehand. It reads the entries and closes the menu, which lets the call return; separators
    // are noted as a bar to check their place too.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* entry : menu->actions())
                texts << (entry->isSeparator() ? QStringLiteral("|") : entry->text());
            menu->close();
        }
    });
    // The click is aimed at the middle of the third tab while the first is current. The event goes
    // to the tab widget, so the point is mapped from the tab bar to the widget and from there to
    // the screen.
    const QPoint at = tabs->tabBar()->tabRect(2).center();
    const QPoint inTabs = tabs->tabBar()->mapTo(tabs, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inTabs, tabs->mapToGlobal(inTabs));
    QApplication::sendEvent(tabs, &event);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(texts, (QStringList{"Add a &new sheet", "Dupli&cate this sheet", "&Rename this sheet",
                                  "Cle&ar this sheet", "&Delete this sheet", "|", "Save sheet..."}));
}

// ---------------------------------------------------------------------------------------------------------------
// Copies

TEST_F(MainTabWidgetTest, aCopyHoldsTheSameCellsInANewLastTab)
{
    splitTo(sheet(), 3);
    // The first and third cells are filled and the middle one stays empty, so a copy that dropped
    // or moved an empty cell would fail the class checks below.
    cells().at(0)->setContent(viewItem(QStringLiteral("a")));
    cells().at(2)->setContent(viewItem(QStringLiteral("b")));
    processEvents();
    const int pixels = testViewPixels(sheet());
    tabs->slotCopyTab();
    processEvents();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabTexts(), (QStringList{"Sheet 1", "Sheet 2"}));
    Sheet* copy = tabs->sheet(1);
    ASSERT_EQ(copy->cellCount(), 3);
    EXPECT_EQ(classOf(cells(copy).at(0)), QStringLiteral("TestViewItem"));
    EXPECT_EQ(classOf(cells(copy).at(1)), QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(classOf(cells(copy).at(2)), QStringLiteral("TestViewItem"));
    // The copy needs items of its own: an item shared with the original would be taken out of the
    // first sheet.
    EXPECT_NE(itemOf(cells(copy).at(0)), itemOf(cells(tabs->sheet(0)).at(0)));
    // The copy is laid out anew, so its painted area may differ a little. A tenth is allowed: for
    // 10000 pixels, 9000 to 11000 pass.
    EXPECT_NEAR(testViewPixels(copy), pixels, pixels / 10);
}

TEST_F(MainTabWidgetTest, aCopyOfAnEmptySheetIsANewEmptySheet)
{
    tabs->slotCopyTab();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->sheet(1)->isEmpty());
    EXPECT_EQ(tabs->sheet(1)->cellCount(), 1);
}

TEST_F(MainTabWidgetTest, aFailedCopyPostsTheErrorAndKeepsTheNewTab)
{
    BoxCatcher boxes;
    TestViewItem* item = viewItem();
    // Makes the item fail when the copy asks it to save itself, which is how an error in the
    // middle of copying is brought about.
    item->failSave = true;
    sheet()->tree().root().setContent(item);
    tabs->slotCopyTab();
    ASSERT_EQ(tabs->count(), 2);
    // Updates have to be on again after the error too, or the tab widget would no longer repaint.
    EXPECT_TRUE(tabs->updatesEnabled());
    const QList<zor::sheettest::PostedBox>& shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).icon, int(QMessageBox::Critical));
    EXPECT_EQ(shown.at(0).text, QStringLiteral("Error copying sheet: this view cannot be saved"));
    EXPECT_EQ(shown.at(0).title, QStringLiteral("Error copying sheet"));
}

// ---------------------------------------------------------------------------------------------------------------
// Documents

TEST_F(MainTabWidgetTest, resettingLeavesTheFirstTabAloneEmptyWithItsText)
{
    tabs->setTabText(0, QStringLiteral("Mine"));
    showView(0);
    tabs->slotAddTab();
    tabs->slotAddTab();
    showView(2);
    // The first tab is the one kept, not the current one: tab 2 is current here and goes with its
    // view. The tab text is not part of what is reset.
    tabs->resetSheets();
    EXPECT_EQ(tabTexts(), QStringList{"Mine"});
    EXPECT_TRUE(sheet()->isEmpty());
    EXPECT_FALSE(closeButtonEnabled(0));
}

TEST_F(MainTabWidgetTest, aDocumentOfTwoSheetsReplacesFourTabs)
{
    for (int i = 0; i < 3; ++i)
        tabs->slotAddTab();
    showView(3);
    // The numbers are views per sheet, so A gets one and B gets two. Of the four old tabs two are
    // too many and must go, along with the view in the last one.
    tabs->loadLayoutDoc(layoutDoc({1, 2}, QStringLiteral("TestViewItem"), {"A", "B"}));
    processEvents();
    EXPECT_EQ(tabTexts(), (QStringList{"A", "B"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(viewCells(tabs->sheet(0)), 1);
    EXPECT_EQ(viewCells(tabs->sheet(1)), 2);
    EXPECT_GT(testViewPixels(tabs), 0);
    // The loaded views show the window's file.
    EXPECT_EQ(itemOf(cells(tabs->sheet(1)).at(1))->fileId(), fileId());
}

TEST_F(MainTabWidgetTest, aDocumentWithoutWindowChangesNothing)
{
    tabs->slotAddTab();
    showView(1);
    // A default document has no window. The load has to notice this before it touches the tabs, or
    // the view in the second one would be lost.
    tabs->loadLayoutDoc(HLayoutDoc());
    EXPECT_EQ(tabTexts(), (QStringList{"Sheet 1", "Sheet 2"}));
    EXPECT_FALSE(tabs->sheet(1)->isEmpty());
}

TEST_F(MainTabWidgetTest, aDocumentOfMoreThanSixteenSheetsLoadsTheFirstSixteen)
{
    QList<int> counts;
    QStringList names;
    // The names run from S0 to S17, which makes the cut visible: S15 is the last tab kept, and S16
    // and S17 are left out with a line in the log.
    for (int i = 0; i < 18; ++i) {
        counts << 1;
        names << QStringLiteral("S%1").arg(i);
    }
    zor::test::ErrorLog log;
    tabs->loadLayoutDoc(layoutDoc(counts, QStringLiteral("TestViewItem"), names));
    EXPECT_EQ(tabs->count(), 16);
    EXPECT_EQ(tabs->tabText(15), QStringLiteral("S15"));
    EXPECT_NE(log.take().find("The layout holds more than 16 sheets; the first 16 are loaded."), std::string::npos);
}

TEST_F(MainTabWidgetTest, aBadRecordIsLoggedAndTheNextRecordsStillLoad)
{
    QByteArray xml = zor::sheettest::layoutXml({1, 1, 1}, QStringLiteral("TestViewItem"), {"A", "B", "C"});
    // The XML is edited because the kit gives all views one class. View 2 is the single view of
    // sheet B, so just the middle record turns bad.
    xml.replace("<view id=\"2\" class=\"TestViewItem\"", "<view id=\"2\" class=\"UnregisteredLayoutItem\"");
    HLayoutDoc doc;
    doc.loadFromByteArray(xml);
    zor::test::ErrorLog log;
    tabs->loadLayoutDoc(doc);
    const std::string lines = log.take();
    // The bad record still gets its tab and name and is merely empty, so the sheets after it keep
    // their positions.
    EXPECT_EQ(tabTexts(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(viewCells(tabs->sheet(0)), 1);
    EXPECT_TRUE(tabs->sheet(1)->isEmpty());
    EXPECT_EQ(viewCells(tabs->sheet(2)), 1);
    EXPECT_NE(lines.find("UnregisteredLayoutItem"), std::string::npos);
}

TEST_F(MainTabWidgetTest, theFileDocumentDescribesTheFileAndRebuildsTheSameTabs)
{
    splitTo(sheet(), 2);
    cells().at(1)->setContent(viewItem());
    tabs->setTabText(0, QStringLiteral("First"));
    tabs->slotAddTab();
    showView(1);
    const HLayoutDoc doc = tabs->fileLayoutDoc(fileId());
    EXPECT_EQ(doc.type, int(HLayoutDoc::WorkspaceLayout));
    ASSERT_EQ(doc.configFiles.size(), 1);
    EXPECT_EQ(doc.configFiles.at(0).name, fileId());
    EXPECT_EQ(doc.configFiles.at(0).file, open.file->get().filePath());
    EXPECT_EQ(doc.configFiles.at(0).scanCount, 2);
    // One type per scan; the document's check then gives them the form the reader gives (no 2D view names one).
    EXPECT_EQ(doc.configFiles.at(0).scanTypes.keys().size(), 2);
    EXPECT_TRUE(doc.configFiles.at(0).scanTypes.contains(1));
    ASSERT_EQ(doc.windows.size(), 1);
    ASSERT_EQ(doc.windows.at(0).size(), 2);
    EXPECT_EQ(doc.windows.at(0).at(0).name, QStringLiteral("First"));
    EXPECT_TRUE(doc.name.isEmpty());

    HLayoutDoc readBack;
    // The document goes through its XML bytes, so the tabs are rebuilt from what a stored layout
    // holds and not from the object in memory.
    readBack.loadFromByteArray(doc.toByteArray());
    tabs->resetSheets();
    tabs->loadLayoutDoc(readBack);
    processEvents();
    EXPECT_EQ(tabTexts(), (QStringList{"First", "Sheet 2"}));
    ASSERT_EQ(tabs->sheet(0)->cellCount(), 2);
    EXPECT_EQ(classOf(cells(tabs->sheet(0)).at(0)), QStringLiteral("LayoutItemDefault"));
    EXPECT_EQ(classOf(cells(tabs->sheet(0)).at(1)), QStringLiteral("TestViewItem"));
    EXPECT_EQ(viewCells(tabs->sheet(1)), 1);
}

TEST_F(MainTabWidgetTest, theSessionDocumentHasAnEntryPerOpenFileAndAMissingFileThrows)
{
    // With this second file open, the session document lists both files, while the sheets still
    // form one window with a single entry.
    const zor::config::test::OpenFile second(QStringLiteral("secondFile"), QStringLiteral("arvixplus"));
    const HLayoutDoc doc = tabs->sessionLayoutDoc();
    QStringList names;
    for (const HLayoutDoc::ConfigFile& entry : doc.configFiles)
        names << entry.name;
    EXPECT_TRUE(names.contains(fileId()));
    EXPECT_TRUE(names.contains(QStringLiteral("secondFile")));
    EXPECT_EQ(doc.windows.at(0).size(), 1);
    EXPECT_THROW(tabs->fileLayoutDoc(QStringLiteral("notOpen")), zor::param::ChildNotFoundException);
}

TEST_F(MainTabWidgetTest, switchingTabsAnnouncesNoCursorAndNoView)
{
    tabs->slotAddTab();
    // The spies are made after the tab was added, so that they record the switch alone.
    QSignalSpy cursors(tabs, &MainTabWidget::signalCursorChanged);
    QSignalSpy views(tabs, &MainTabWidget::signalViewChanged);
    QSignalSpy lists(tabs, &MainTabWidget::signalAnnotationListChanged);
    tabs->setCurrentIndex(0);
    ASSERT_GE(cursors.count(), 1);
    // Empty texts tell the listeners that no cursor and no view is selected after the switch. How
    // often the signals come is left open; at least one is required.
    EXPECT_TRUE(cursors.at(0).at(0).toString().isEmpty());
    EXPECT_TRUE(views.at(0).at(1).toString().isEmpty());
    EXPECT_GE(lists.count(), 1);
}

} // namespace
