/*
 * Drives a Sheet through its actions, slots, root signals and hand-made Qt events, then checks the
 * cell tree, cursor state, announced signals and painted pixels. The fixture supplies the window,
 * tabs, session and one sheet whose tree starts as a single root cell. Work requested through a
 * menu action or a load signal is queued, so those tests call processEvents() before looking at
 * the result, while direct slot calls take effect before they return. Cursor flags live in session
 * parameters and are read inside a Transaction. The cursor tests extend the common fixture with
 * one shown view and two cursors.
 */
#include "zentrelW6/sheet/Sheet.h"

#include "param/Transaction.h"
#include "session/Cursor.h"
#include "support/ErrorLog.h"
#include "zentrelW6/sheet/SheetTestKit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::session::Cursor;
using zor::sheettest::SheetWindowFixture;
using zor::sheettest::TestViewItem;
using zor::sheettest::testViewPixels;

class SheetTest : public SheetWindowFixture
{
protected:
    UTChildSheet* root() { return &sheet()->tree().root(); }
    static bool currentFlag(Cursor* cursor)
    {
        // The flag is a session parameter, so even this read happens under a Transaction, which
        // ends when the helper returns.
        Transaction guard;
        return cursor->isCurrent.get().value();
    }
    // Adds an annotation cursor under the session's annotation list, with owner naming the view it
    // belongs to. The commit comes before the return, so the caller gets a cursor that the sheet
    // can already look up.
    Cursor* annotation(const QString& name, const QString& owner)
    {
        Transaction guard;
        auto* made = new Cursor(&session.annotations, name, -1, zor::enums::CursorType::CARTESIAN, {}, owner);
        guard.validateAndCommitOrCancel();
        return made;
    }
    void removeAnnotations()
    {
        Transaction guard;
        // Runs until the list has no children, so it also copes with tests that made no
        // annotation.
        while (!session.annotations.children().isEmpty())
            session.annotations.removeChild();
    }
    // A derived destructor body runs before the base fixture is torn down, so the annotations go
    // while the fixture's own parts are still there.
    ~SheetTest() override { removeAnnotations(); }
};

TEST_F(SheetTest, aNewSheetIsNamedTakesDropsButNoFocusAndHasNoCursor)
{
    Sheet* s = sheet();
    EXPECT_EQ(s->objectName(), QStringLiteral("Sheet 1"));
    EXPECT_EQ(s->tree().objectName(), QStringLiteral("tree_Sheet 1"));
    EXPECT_EQ(s->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(s->acceptDrops());
    EXPECT_TRUE(s->currentCursorId().isEmpty());
    // QString tells an empty string from a null one. A new sheet reports an empty cursor id that
    // is not null, but a null file id, and both halves are pinned here.
    EXPECT_FALSE(s->currentCursorId().isNull());
    EXPECT_TRUE(s->currentCursorFileId().isNull());
    EXPECT_TRUE(s->isEmpty());
    EXPECT_FALSE(s->isMaximized());
    EXPECT_EQ(s->layout()->count(), 1);
    EXPECT_EQ(s->layout()->itemAt(0)->widget(), root());
}

TEST_F(SheetTest, theRootsRequestsReachTheSheetAndALoadOnlyOnceTheEventsRun)
{
    QSignalSpy views(sheet(), &Sheet::signalViewChanged);
    QSignalSpy annotations(sheet(), &Sheet::signalAnnotationListChanged);
    // The root's signals are emitted by hand, so this checks the wiring from root to sheet without
    // needing real focus changes or clicks.
    Q_EMIT root()->signalCursorListChanged();
    EXPECT_EQ(annotations.count(), 1);
    Q_EMIT root()->signalContentGotFocus(root()->content(), 0);
    EXPECT_EQ(views.count(), 1);
    Q_EMIT root()->signalMinMaxEvent(root());
    EXPECT_TRUE(sheet()->isMaximized());
    Q_EMIT root()->signalUnmaximize(root());
    EXPECT_FALSE(sheet()->isMaximized());

    // The directory deletes its files when it goes out of scope. It therefore has to outlive the
    // processEvents() call below, since the layout is read there and not at the emit.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<ViewLayout version=\"1\" name=\"two\"><window><sheet><row height=\"100\">"
        "<view id=\"1\" class=\"TestViewItem\" width=\"50\"/><view id=\"2\" class=\"TestViewItem\" width=\"50\"/>"
        "</row></sheet></window></ViewLayout>");
    file.close();
    StLayoutContext context;
    context.configName = fileId();
    context.scanName = QStringLiteral("any");
    Q_EMIT root()->signalLoadLayout(root(), path, context, 0);
    // Still the single root cell: the request is queued, so the tree is not replaced while the
    // root is in the middle of emitting its own signal.
    EXPECT_EQ(sheet()->cellCount(), 1);
    processEvents();
    EXPECT_EQ(sheet()->cellCount(), 2);
    EXPECT_GT(testViewPixels(sheet()), sheet()->width() * sheet()->height() / 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Actions

TEST_F(SheetTest, theSplitActionsSplitTheCurrentCellOnceAfterTheTriggerReturns)
{
    // Activating twice must not connect the actions twice. With a doubled connection the one
    // trigger below would split two times and give three cells instead of two.
    sheet()->activate(true);
    sheet()->activate(true);
    action("layout_splitHor")->trigger();
    EXPECT_EQ(sheet()->cellCount(), 1);
    processEvents();
    ASSERT_EQ(sheet()->cellCount(), 2);
    EXPECT_EQ(root()->orientation(), Qt::Vertical); // stacked cells
    const QList<UTChildSheet*> stacked = cells();
    EXPECT_LT(stacked.at(0)->geometry().bottom(), stacked.at(1)->geometry().top());

    // The split applies to the tree's current cell, so choosing the lower one decides which half
    // is divided.
    sheet()->tree().setCurrentSheet(stacked.at(1));
    action("layout_splitVert")->trigger();
    processEvents();
    ASSERT_EQ(sheet()->cellCount(), 3);
    // The lower cell has become an inner node with two cells of its own: 1 upper + 2 lower = 3
    // cells, while the root keeps its vertical orientation.
    ChildSheet* lower = root()->secondChild();
    EXPECT_EQ(lower->orientation(), Qt::Horizontal); // side by side
}

TEST_F(SheetTest, theDeleteActionClosesTheCurrentCellAndOnlyTheActiveSheetListens)
{
    root()->setContent(viewItem());
    sheet()->activate(true);
    action("layout_deleteArea")->trigger();
    processEvents();
    // Deleting the last remaining cell takes away its view but leaves the cell, so the sheet never
    // drops below one cell.
    EXPECT_TRUE(sheet()->isEmpty());
    EXPECT_EQ(testViewPixels(sheet()), 0);

    // After deactivation the same trigger must leave this sheet alone, otherwise the count would
    // become 2.
    sheet()->activate(false);
    action("layout_splitHor")->trigger();
    processEvents();
    EXPECT_EQ(sheet()->cellCount(), 1);
    // The report command asks for its options, the export command what to export; both are cancelled here.
    sheet()->activate(true);
    action("report_createreport")->trigger();
    QStringList asked;
    QTimer closer;
    // A modal dialog blocks inside its own event loop, where timers still fire. The repeating
    // timer notes the class of whichever dialog is open and closes it, which lets processEvents()
    // return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            asked << QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        }
    });
    closer.start(10);
    action("export_generate")->trigger();
    processEvents();
    closer.stop();
    // Sorting makes the check independent of which dialog opened first.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ReportDialog"), QStringLiteral("SheetCSVExport")}));
    EXPECT_EQ(sheet()->cellCount(), 1);
}

TEST_F(SheetTest, theSplitActionsStopAt24CellsAndDeleteNeedsTwo)
{
    sheet()->activate(true);
    sheet()->updateSplitActions();
    EXPECT_TRUE(action("layout_splitHor")->isEnabled());
    EXPECT_FALSE(action("layout_deleteArea")->isEnabled());
    // At 23 cells one more split is allowed. The next one reaches 24 and disables both split
    // actions without a further updateSplitActions() call from the test.
    splitTo(sheet(), 23);
    sheet()->updateSplitActions();
    EXPECT_TRUE(action("layout_splitHor")->isEnabled());
    EXPECT_TRUE(action("layout_splitVert")->isEnabled());
    EXPECT_TRUE(action("layout_deleteArea")->isEnabled());
    sheet()->slotHorizontalSplitter();
    ASSERT_EQ(sheet()->cellCount(), 24);
    EXPECT_FALSE(action("layout_splitHor")->isEnabled());
    EXPECT_FALSE(action("layout_splitVert")->isEnabled());
    // The action is enabled by force to show that the limit does not depend on the disabled menu
    // entry: neither the trigger nor a direct slot call may create a 25th cell.
    action("layout_splitHor")->setEnabled(true);
    action("layout_splitHor")->trigger();
    processEvents();
    sheet()->slotHorizontalSplitter();
    EXPECT_EQ(sheet()->cellCount(), 24);
}

TEST_F(SheetTest, aForcedDeleteOfTheOnlyCellEmptiesItAndARefusedOneKeepsIt)
{
    TestViewItem* item = viewItem();
    // The view refuses to close, so the plain delete leaves it in place. Passing true overrides
    // the refusal and puts the default item into the cell, which itself remains.
    item->allowClose = false;
    root()->setContent(item);
    sheet()->slotDeleteSplitter();
    EXPECT_EQ(itemOf(root()), item);
    sheet()->slotDeleteSplitter(true);
    EXPECT_EQ(sheet()->cellCount(), 1);
    EXPECT_EQ(classOf(root()), QStringLiteral("LayoutItemDefault"));
}

TEST_F(SheetTest, theContextMenuOffersTheThreeLayoutActionsOnly)
{
    QStringList texts;
    // The timer has to be set before the event is sent, because the menu runs its own loop inside
    // sendEvent(). Closing the menu there lets the call return with the texts already collected.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* entry : menu->actions())
                texts << entry->text();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), sheet()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(sheet(), &event);
    EXPECT_EQ(texts, (QStringList{"Add &Horizontal Splitter", "Add &Vertical Splitter", "Delete &Area"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Cursor focus

class SheetCursorTest : public SheetTest
{
protected:
    // Both cursors belong to the view shown in the root cell, so the sheet can find their file
    // through that cell's content when an id gets focus.
    SheetCursorTest()
    {
        addView(QStringLiteral("v1"));
        root()->setContent(viewItem(QStringLiteral("v1")));
        a = addCursor(QStringLiteral("A"), QStringLiteral("v1"));
        b = addCursor(QStringLiteral("B"), QStringLiteral("v1"));
    }
    Cursor* a = nullptr;
    Cursor* b = nullptr;
};

TEST_F(SheetCursorTest, focusingAnotherCursorOfTheFileMovesTheCurrentFlag)
{
    QSignalSpy changed(sheet(), &Sheet::signalCursorChanged);
    sheet()->slotCursorGotFocus(QStringLiteral("A"));
    EXPECT_TRUE(currentFlag(a));
    // Both writes are announced to the flags' listeners.
    QSignalSpy aTold(&a->isCurrent, &zor::param::Param::affected);
    QSignalSpy bTold(&b->isCurrent, &zor::param::Param::affected);
    sheet()->slotCursorGotFocus(QStringLiteral("B"));
    EXPECT_FALSE(currentFlag(a));
    EXPECT_TRUE(currentFlag(b));
    processEvents();
    EXPECT_GE(aTold.count(), 1);
    EXPECT_GE(bTold.count(), 1);
    // One announcement for A and one for B. The entry at index 1 is the second, carrying the file
    // id first and the cursor id after it.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), fileId());
    EXPECT_EQ(changed.at(1).at(1).toString(), QStringLiteral("B"));
    sheet()->slotCursorGotFocus(QStringLiteral("A"));
    EXPECT_TRUE(currentFlag(a));
    EXPECT_FALSE(currentFlag(b));
    // Leaving the cell clears the flag of the cursor last focused, and keeps the ids.
    sheet()->slotContentFocusOut(nullptr, 0);
    EXPECT_FALSE(currentFlag(a));
    EXPECT_EQ(sheet()->currentCursorId(), QStringLiteral("A"));
}

TEST_F(SheetCursorTest, aLockedFlagStaysAndTheChangeIsStillAnnounced)
{
    {
        // The inner scope ends this Transaction before the sheet makes its own attempt to write
        // the flag.
        Transaction guard;
        b->isCurrent.setLockState(zor::param::Param::LOCKED);
    }
    QSignalSpy changed(sheet(), &Sheet::signalCursorChanged);
    sheet()->slotCursorGotFocus(QStringLiteral("B"));
    EXPECT_FALSE(currentFlag(b));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SheetCursorTest, anAnnotationEnablesItsDeleteActionAndACursorTheOther)
{
    annotation(QStringLiteral("N"), QStringLiteral("v1"));
    sheet()->slotCursorGotFocus(QStringLiteral("N"));
    EXPECT_TRUE(action("annotation_delete")->isEnabled());
    EXPECT_FALSE(action("cursor_delete")->isEnabled());
    sheet()->slotCursorGotFocus(QStringLiteral("A"));
    EXPECT_FALSE(action("annotation_delete")->isEnabled());
    EXPECT_TRUE(action("cursor_delete")->isEnabled());
}

TEST_F(SheetCursorTest, aCellOfAMissingFileStoresTheIdsAndAnnouncesNothing)
{
    // The ids come from the cell's content, so the sheet looks for cursor A in a file the session
    // does not hold. A cursor named A does exist in the fixture's file, and its flag must stay
    // untouched.
    auto* stray = new TestViewItem;
    stray->setIds(QStringLiteral("closedFile"), QStringLiteral("v9"));
    root()->setContent(stray);
    QSignalSpy changed(sheet(), &Sheet::signalCursorChanged);
    sheet()->slotCursorGotFocus(QStringLiteral("A"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(sheet()->currentCursorId(), QStringLiteral("A"));
    EXPECT_EQ(sheet()->currentCursorFileId(), QStringLiteral("closedFile"));
    EXPECT_FALSE(currentFlag(a));
}

TEST_F(SheetCursorTest, theAnnotationListHoldsTheAnnotationsOfTheViewsShown)
{
    addView(QStringLiteral("v2"));
    annotation(QStringLiteral("N1"), QStringLiteral("v1"));
    // The view v2 exists but no cell shows it, so N2 is left out of the names and of the announced
    // paths.
    annotation(QStringLiteral("N2"), QStringLiteral("v2"));
    annotation(QStringLiteral("N3"), QStringLiteral("v1"));
    QStringList names;
    sheet()->appendAnnotationNames(names);
    EXPECT_EQ(names, (QStringList{"N1", "N3"}));
    QSignalSpy lists(sheet(), &Sheet::signalAnnotationListChanged);
    sheet()->slotUpdateAnnotation();
    ASSERT_EQ(lists.count(), 1);
    // The signal carries paths rather than bare names: each contains the file id and ends with the
    // annotation's name.
    const QStringList paths = lists.at(0).at(0).toStringList();
    ASSERT_EQ(paths.size(), 2);
    EXPECT_TRUE(paths.at(0).endsWith(QStringLiteral("N1")));
    EXPECT_TRUE(paths.at(0).contains(fileId()));
}

// ---------------------------------------------------------------------------------------------------------------
// Maximising, emptiness, clearing

TEST_F(SheetTest, minMaxTwiceRestoresTheTreeInItsPlace)
{
    splitTo(sheet(), 2);
    UTChildSheet* second = cells().at(1);
    second->setContent(viewItem());
    processEvents();
    LayoutItem* shown = second->content();
    // Maximising moves the content widget itself into the sheet's layout and hides the tree. The
    // second call with the same cell toggles back and returns that widget to its cell.
    sheet()->executeMinMax(second);
    processEvents();
    ASSERT_TRUE(sheet()->isMaximized());
    EXPECT_EQ(sheet()->layout()->itemAt(0)->widget(), shown);
    EXPECT_TRUE(root()->isHidden());
    // The one view fills the sheet now.
    EXPECT_GT(testViewPixels(sheet()), sheet()->width() * sheet()->height() * 3 / 4);
    sheet()->executeMinMax(second);
    processEvents();
    EXPECT_FALSE(sheet()->isMaximized());
    EXPECT_EQ(sheet()->layout()->itemAt(0)->widget(), root());
    EXPECT_EQ(second->content(), shown);
    EXPECT_EQ(shown->parentWidget(), second);
    // Three quarters separates the two states. On a 400 x 300 sheet the limit is 90000 pixels: a
    // view filling the sheet paints about 120000, one in half of it about 60000.
    EXPECT_LT(testViewPixels(sheet()), sheet()->width() * sheet()->height() * 3 / 4);
    EXPECT_GT(testViewPixels(sheet()), 0);
}

class DraggingSheet : public Sheet
{
public:
    using Sheet::Sheet;
    // Sets the protected flag directly, so a test can pretend that the sheet started the drag
    // without running one.
    void setDragging(bool on) { m_dragging = on; }
};

TEST_F(SheetTest, aForeignDragRestoresAMaximisedSheetAndItsOwnDoesNot)
{
    auto* own = new DraggingSheet(tabs, QStringLiteral("Own"));
    tabs->addTab(own, QStringLiteral("Own"));
    tabs->setCurrentWidget(own);
    processEvents();
    UTChildSheet* cell = &own->tree().root();
    cell->setContent(viewItem());
    Q_EMIT cell->content()->signalFocusIn(cell->content());
    own->executeMinMax(cell);
    ASSERT_TRUE(own->isMaximized());
    // A drag event does not own its mime data, so this pointer has to outlive both events. They
    // carry the same data and position, which leaves the dragging flag as the one difference.
    std::unique_ptr<QMimeData> data(window.createDraggableImage(QPixmap()));
    own->setDragging(true);
    QDragEnterEvent ownDrag(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(own, &ownDrag);
    EXPECT_TRUE(own->isMaximized());
    own->setDragging(false);
    QDragEnterEvent foreign(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(own, &foreign);
    EXPECT_FALSE(own->isMaximized());
}

TEST_F(SheetTest, aMaximisedSheetDragsItsPictureAndOnlyWhileMaximised)
{
    root()->setContent(viewItem());
    processEvents();
    const QPoint start(30, 30);
    // The move covers exactly the start distance, so with a distance of 10 it goes from (30, 30)
    // to (30, 40). A drag has to begin at that distance, not just beyond it.
    const QPoint far = start + QPoint(0, QApplication::startDragDistance());
    auto drag = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet(), &press);
        // A move reports no button of its own; the held left button appears in the buttons state
        // instead.
        QMouseEvent move(QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet(), &move);
        // The drag is a direct child of the sheet, and it is looked up before any further events
        // are processed.
        return sheet()->findChildren<QDrag*>(QString(), Qt::FindDirectChildrenOnly);
    };
    EXPECT_TRUE(drag().isEmpty());
    sheet()->executeMinMax(root());
    processEvents();
    // The offscreen platform ends a drag at once.
    const QList<QDrag*> drags = drag();
    ASSERT_EQ(drags.size(), 1);
    const QImage picture = drags.at(0)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), root()->content()->size());
    // The top byte of an RGB32 pixel is not meaningful, so it is set to opaque before the colours
    // are compared.
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2) | 0xff000000, TestViewItem::colour);
    EXPECT_TRUE(drags.at(0)->mimeData()->hasFormat(QStringLiteral("application/x-itemlayout")));
    EXPECT_TRUE(sheet()->isMaximized());
}

TEST_F(SheetTest, aSplitOrCloseOfTheMaximisedCellRestoresTheSheetFirst)
{
    root()->setContent(viewItem());
    sheet()->executeMinMax(root());
    ASSERT_TRUE(sheet()->isMaximized());
    // The split works on the tree, which is hidden while a cell is maximised, so the sheet goes
    // back to normal before the second cell appears.
    sheet()->slotHorizontalSplitter();
    EXPECT_FALSE(sheet()->isMaximized());
    ASSERT_EQ(sheet()->cellCount(), 2);
    UTChildSheet* first = cells().at(0);
    sheet()->executeMinMax(first);
    // The close comes from the cell rather than from a sheet slot, and the sheet must still notice
    // it and put the tree back into its layout.
    first->closeContent();
    EXPECT_FALSE(sheet()->isMaximized());
    EXPECT_EQ(sheet()->layout()->itemAt(0)->widget(), root());
}

TEST_F(SheetTest, aSheetIsEmptyUntilACellShowsAView)
{
    splitTo(sheet(), 3);
    // Splitting alone does not count as content: three cells without a view still make an empty
    // sheet.
    EXPECT_TRUE(sheet()->isEmpty());
    cells().at(2)->setContent(viewItem());
    EXPECT_FALSE(sheet()->isEmpty());
}

TEST_F(SheetTest, clearingClosesEveryCellAndEmptiesTheAnnotationList)
{
    splitTo(sheet(), 4);
    for (UTChildSheet* cell : cells())
        cell->setContent(viewItem());
    QSignalSpy lists(sheet(), &Sheet::signalAnnotationListChanged);
    sheet()->clearContents();
    processEvents();
    EXPECT_EQ(sheet()->cellCount(), 1);
    EXPECT_TRUE(sheet()->isEmpty());
    EXPECT_EQ(testViewPixels(sheet()), 0);
    // Several announcements are acceptable while the cells close. What matters is that the last
    // one leaves listeners with an empty list.
    ASSERT_GE(lists.count(), 1);
    EXPECT_TRUE(lists.last().at(0).toStringList().isEmpty());
}

TEST_F(SheetTest, destroyingASheetEmptiesTheAnnotationList)
{
    auto* doomed = new Sheet(tabs, QStringLiteral("Doomed"));
    doomed->tree().root().setContent(viewItem());
    QSignalSpy lists(doomed, &Sheet::signalAnnotationListChanged);
    // Starts non-empty, so finding it empty proves that a signal arrived during the delete.
    // Connections last until the QObject base is destroyed, so an emit from the sheet's own
    // destructor still reaches the lambda.
    QStringList last = {QStringLiteral("something")};
    QObject::connect(doomed, &Sheet::signalAnnotationListChanged, [&](const QStringList& list) { last = list; });
    delete doomed;
    EXPECT_TRUE(last.isEmpty());
}

TEST_F(SheetTest, focusViewGivesTheCellOfTheViewTheFocus)
{
    splitTo(sheet(), 2);
    cells().at(1)->setContent(viewItem(QStringLiteral("wanted")));
    // Qt gives keyboard focus to widgets of the active window, so the window is activated before
    // the view is asked to take it.
    window.activateWindow();
    sheet()->focusView(QStringLiteral("wanted"));
    processEvents();
    EXPECT_EQ(sheet()->tree().currentSheet(), cells().at(1));
}

} // namespace
