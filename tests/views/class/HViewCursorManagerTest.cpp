/*
 * Drives the manager that holds a view's cursors through adding, deleting, picking with the mouse,
 * stepping with keys and being walked by a rendering thread. A cursor has a session cursor of the
 * same name from its construction on; initCursor puts it into the list and DeleteCursor takes both
 * away. The list, the current cursor and the session have to stay in step, and signals, log lines
 * and user messages show what the manager decided. Messages reach the tests through the event
 * loop, so events are processed before they are counted.
 */
#include "views/class/HViewCursorManager.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/CursorTestKit.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The mouse helpers build Qt events and hand them straight to the manager's handlers, so a press
// or move has taken full effect when the helper returns.
class HViewCursorManagerTest : public CursorFixture
{
protected:
    HViewCursorManager& manager() { return view.cursorManager(); }

    // The pointer stays usable only until the manager deletes the cursor, so tests copy the name
    // beforehand if they need it later. A refused cursor would give an empty name and fail the
    // comparison here.
    TestCursor* add(int type = enums::CursorType::CARTESIAN, bool selectable = true)
    {
        auto* cursor = new TestCursor(&view, type, selectable);
        const QString name = manager().initCursor(cursor);
        EXPECT_EQ(name, cursor->name());
        return cursor;
    }

    static QMouseEvent event(QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The held buttons are derived from the one button: the same one for a press or release,
        // none for a move.
        return QMouseEvent(type, QPointF(at), button, button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button),
                           Qt::NoModifier);
    }

    // Passes on the handler's answer, which is true when the press started a drag and false when
    // it only selected a cursor or hit nothing to grab.
    bool press(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e = event(QEvent::MouseButtonPress, at, button);
        return manager().mousePressEvent(view.widget(), &e);
    }
    // Sent without a held button even during a drag, so whether something is dragged depends on
    // the manager's own state.
    void move(const QPoint& at)
    {
        QMouseEvent e = event(QEvent::MouseMove, at, Qt::NoButton);
        manager().mouseMoveEvent(view.widget(), &e);
    }
    void release(const QPoint& at)
    {
        QMouseEvent e = event(QEvent::MouseButtonRelease, at);
        manager().mouseReleaseEvent(view.widget(), &e);
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

// ---- Adding

TEST_F(HViewCursorManagerTest, theTwentyFirstCursorIsAcceptedAndTheTwentySecondIsRefusedWithItsSessionCursor)
{
    for (int i = 0; i < 20; ++i)
        add();
    TestCursor* twentyFirst = add();
    ASSERT_EQ(manager().count(), 21);
    EXPECT_EQ(manager().currentCursor(), twentyFirst);
    // Created after the accepted cursors, so it counts only what the refused one causes.
    QSignalSpy listChanges(&manager(), &HViewCursorManager::cursorListChanged);
    auto* extra = new TestCursor(&view);
    // Copied so that the session can still be searched by name after the refusal.
    const QString extraName = extra->name();
    // The session cursor exists before registration. A refusal therefore has something to undo, or
    // the session would keep a cursor that no view shows.
    ASSERT_NE(sessionCursor(extraName), nullptr);
    LogCapture log;
    EXPECT_EQ(manager().initCursor(extra), QString());
    EXPECT_NE(log.take().find("thread:\""), std::string::npos);
    EXPECT_NE(log.take().find(" - Can't add cursor: Too many cursors in HViewCursorManager::initCursor()"),
              std::string::npos);
    EXPECT_EQ(manager().count(), 21);
    // A refused cursor changes nothing else: the one added last stays current.
    EXPECT_EQ(manager().currentCursor(), twentyFirst);
    EXPECT_EQ(sessionCursor(extraName), nullptr);
    EXPECT_EQ(listChanges.count(), 0);
}

TEST_F(HViewCursorManagerTest, aRegisteredCursorIsInitialisedAppendedMadeCurrentWhenSelectableAndAnnounced)
{
    QSignalSpy listChanges(&manager(), &HViewCursorManager::cursorListChanged);
    QSignalSpy currentChanges(&manager(), &HViewCursorManager::currentCursorChanged);
    TestCursor* first = add();
    // Not selectable, so it joins the list without taking over from the current cursor.
    TestCursor* hidden = add(enums::CursorType::CROSS_HAIR, false);
    EXPECT_EQ(manager().cursorAt(0), first);
    EXPECT_EQ(manager().cursorAt(1), hidden);
    EXPECT_EQ(manager().currentCursor(), first);
    EXPECT_TRUE(first->isCurrent());
    EXPECT_FALSE(hidden->isCurrent());
    // The counts are asserted first because at() needs an existing entry. Two cursors give two
    // list changes but a single change of the current one.
    ASSERT_EQ(listChanges.count(), 2);
    EXPECT_EQ(listChanges.at(1).at(0).value<HViewCursor*>(), hidden);
    ASSERT_EQ(currentChanges.count(), 1);
    EXPECT_EQ(currentChanges.at(0).at(0).toString(), first->name());
    EXPECT_EQ(manager().indexOfCursor(hidden->name()), 1);
    EXPECT_EQ(manager().cursorOfKind(enums::CursorType::CROSS_HAIR), hidden);
    LogCapture log;
    // A null cursor is logged and answered with the same empty name as a full list.
    EXPECT_EQ(manager().initCursor(nullptr), QString());
    EXPECT_NE(log.take().find("Received a NULL cursor in HViewCursorManager::initCursor()"), std::string::npos);
}

TEST_F(HViewCursorManagerTest, aCurveOrIftCursorIsRefusedWhileItsSettingIsOffOrOneIsThere)
{
    const struct
    {
        int type;
        // Holds a pointer to a member function, which is why it is called with the manager as its
        // argument.
        std::function<QString(HViewCursorManager&)> add;
        const char* line;
    } cases[] = {
        {enums::CursorType::TCG_CURSOR, &HViewCursorManager::addTcgCursor,
         "Adding TCG cursor cancelled, TCG not active."},
        {enums::CursorType::DAC_CURSOR, &HViewCursorManager::addDacCursor,
         "Adding DAC cursor cancelled, DAC not active."},
        {enums::CursorType::DGS_CURSOR, &HViewCursorManager::addDgsCursor,
         "Adding DGS cursor cancelled, DGS not active."},
        {enums::CursorType::IFT_GATE, &HViewCursorManager::addIftGateCursor,
         "Adding HIFTGateCursor cancelled, IFT not active."},
    };
    for (const auto& c : cases) {
        {
            LogCapture log;
            EXPECT_EQ(c.add(manager()), QString()) << c.type;
            EXPECT_NE(log.take().find(c.line), std::string::npos) << c.type;
        }
        // Puts a cursor of the kind into the list while its setting is still off.
        TestCursor* present = add(c.type);
        {
            LogCapture log;
            EXPECT_EQ(c.add(manager()), QString()) << c.type;
            // This refusal is silent although the setting is still off, so the presence of a
            // cursor is tested before the setting.
            EXPECT_EQ(log.take().find("cancelled"), std::string::npos) << c.type;
        }
        // Clears the list for the next kind. Called directly, DeleteCursor also removes DGS and
        // IFT cursors, which deleteCurrentCursor refuses.
        manager().DeleteCursor(present);
    }
    EXPECT_EQ(manager().count(), 0);
}

// ---- Deleting

TEST_F(HViewCursorManagerTest, deletionKeepsLockedAndExtractedFromCursorsAndRemovesTheOthers)
{
    session::test::MessageCatcher messages;
    TestCursor* locked = add();
    write(locked->session().locked, BaseType<bool>(true));
    TestCursor* extractor = add(enums::CursorType::FRAME_EXTRACTOR);
    // Another view takes its frame from the extractor.
    CursorTestView extracted(QStringLiteral("file1"));
    // Naming the extractor as another view's master is what makes it indispensable; its type alone
    // does not protect it.
    write(extracted.model()->masterCursor, BaseType<QString>(extractor->name()));
    TestCursor* plain = add();
    const QString plainName = plain->name();
    {
        LogCapture log;
        manager().DeleteCursor(locked);
        // Called directly, DeleteCursor keeps a locked cursor without a log line or a message.
        // Telling the user is left to the delete commands.
        EXPECT_EQ(log.take().find("Cancelling"), std::string::npos);
    }
    manager().DeleteCursor(extractor);
    EXPECT_EQ(manager().count(), 3);
    QCoreApplication::processEvents();
    // Three cursors are still there after two attempts, and the single message comes from the
    // extractor, not from the locked cursor.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.at(0).icon, gui::MessageQueue::Critical);
    EXPECT_EQ(messages.messages.at(0).text,
              QStringLiteral("This cursor can't be deleted since a view is extracted from its position."));
    manager().DeleteCursor(plain);
    EXPECT_EQ(manager().count(), 2);
    EXPECT_EQ(manager().indexOfCursor(plainName), -1);
    EXPECT_EQ(sessionCursor(plainName), nullptr);
    // The survivors keep their order and close the gap, so indices of later cursors change after a
    // deletion.
    EXPECT_EQ(manager().cursorAt(0), locked);
    EXPECT_EQ(manager().cursorAt(1), extractor);
}

TEST_F(HViewCursorManagerTest, theDeleteCommandsOnALockedCursorOrAnnotationKeepItAndSayItIsLocked)
{
    session::test::MessageCatcher messages;
    const struct
    {
        bool annotation;
        const char* text;
    } cases[] = {
        {false, "This cursor is locked: clear \"Lock\" in its menu to delete it."},
        {true, "This annotation is locked: clear \"Lock\" in its menu to delete it."},
    };
    // The view's menu and toolbar delete the current cursor, the annotation table one by its name.
    const std::function<void(HViewCursorManager&, const QString&)> commands[] = {
        [](HViewCursorManager& m, const QString&) { m.deleteCurrentCursor(); },
        [](HViewCursorManager& m, const QString& name) { m.deleteCursorByName(name); },
    };
    // Four runs, two commands with two kinds each. Each run ends with its cursor deleted, so the
    // list is as short as before when the next begins.
    for (const auto& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            auto* cursor =
                new TestCursor(&view, enums::CursorType::CARTESIAN, true, 1, QStringLiteral("Cursor"), c.annotation);
            manager().initCursor(cursor);
            // deleteCurrentCursor ignores the name, so the new cursor has to be the current one
            // for both commands to aim at the same target.
            ASSERT_EQ(manager().currentCursor(), cursor);
            // Copied now, since the cursor is gone by the end of the run while the command still
            // takes its name.
            const QString name = cursor->name();
            const int before = manager().count();
            write(cursor->session().locked, BaseType<bool>(true));
            // Emptied so that the count of one belongs to this command alone.
            messages.messages.clear();
            command(manager(), name);
            QCoreApplication::processEvents();
            EXPECT_EQ(manager().count(), before);
            EXPECT_NE(manager().indexOfCursor(name), -1);
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages.at(0).icon, gui::MessageQueue::Information);
            EXPECT_EQ(messages.messages.at(0).text, QString::fromUtf8(c.text));

            // The same command is repeated with only the lock changed, which shows that the lock
            // alone had stopped it.
            write(cursor->session().locked, BaseType<bool>(false));
            messages.messages.clear();
            command(manager(), name);
            QCoreApplication::processEvents();
            EXPECT_EQ(manager().count(), before - 1) << "unlocked, it goes";
            EXPECT_TRUE(messages.messages.isEmpty());
        }
    }
}

TEST_F(HViewCursorManagerTest, theExtractionCursorIsKeptAndTheUserIsToldWhyNotThatAViewIsExtractedFromIt)
{
    session::test::MessageCatcher messages;
    // No other view is extracted from it. This type is kept for its own sake, so the user gets an
    // information and not the critical message about extracted views.
    TestCursor* extraction = add(enums::CursorType::CARTESIAN_EXTRACTOR);
    {
        LogCapture log;
        manager().DeleteCursor(extraction);
        EXPECT_NE(log.take().find("Can't delete CARTESIANEXTRACTOR cursors.  Cancelling..."), std::string::npos);
    }
    EXPECT_EQ(manager().count(), 1);
    EXPECT_NE(sessionCursor(extraction->name()), nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.at(0).icon, gui::MessageQueue::Information);
    EXPECT_EQ(messages.messages.at(0).text,
              QStringLiteral("The extraction cursor can't be deleted: the view always keeps it to choose what the "
                             "other views extract."));
}

TEST_F(HViewCursorManagerTest, deletingACursorThatIsNotCurrentLeavesTheCurrentOneCurrent)
{
    TestCursor* angular = add(enums::CursorType::ANGULAR);
    TestCursor* cartesian = add();
    TestCursor* secondCartesian = add();
    // Back to the first cursor, because adding the others had made the last one current.
    manager().setCurrentCursor(manager().indexOfCursor(angular->name()));
    QSignalSpy currentChanges(&manager(), &HViewCursorManager::currentCursorChanged);
    // The deleted cursor shares its type with another one. The preference for the same type
    // applies only when the current cursor goes, so nothing may be selected or announced here.
    manager().DeleteCursor(secondCartesian);
    EXPECT_EQ(manager().currentCursor(), angular);
    EXPECT_TRUE(angular->isCurrent());
    EXPECT_FALSE(cartesian->isCurrent());
    EXPECT_EQ(currentChanges.count(), 0);
    EXPECT_EQ(manager().count(), 2);
}

TEST_F(HViewCursorManagerTest, deletingTheCurrentCursorSelectsTheFirstSelectableOfItsTypeElseTheFirstSelectable)
{
    TestCursor* hidden = add(enums::CursorType::CROSS_HAIR, false);
    TestCursor* angular = add(enums::CursorType::ANGULAR);
    TestCursor* cartesian = add();
    TestCursor* secondCartesian = add();
    manager().setCurrentCursor(manager().indexOfCursor(secondCartesian->name()));
    // The remaining Cartesian cursor is chosen although the angular one stands before it in the
    // list: the type counts more than the order.
    manager().deleteCurrentCursor();
    EXPECT_EQ(manager().currentCursor(), cartesian);
    // With no Cartesian cursor left, the first selectable one follows. The hidden cursor at index
    // 0 is passed over and stays in the list.
    manager().deleteCurrentCursor();
    EXPECT_EQ(manager().currentCursor(), angular);
    EXPECT_EQ(manager().cursorAt(0), hidden);
    EXPECT_EQ(manager().count(), 2);
}

TEST_F(HViewCursorManagerTest, deletingTheOnlyCursorAnnouncesNoCurrentCursorOnlyWhenItWasSelectable)
{
    for (bool selectable : {true, false}) {
        TestCursor* only = add(enums::CursorType::CARTESIAN, selectable);
        QList<QString> order;
        // Receiver for both connections. It is destroyed at the end of the round, before the list
        // that the lambdas refer to, so the second round does not call into the first one's
        // variables.
        QObject context;
        QObject::connect(&manager(), &HViewCursorManager::currentCursorChanged, &context,
                         [&](const QString& name) { order.append(QStringLiteral("current:") + name); });
        QObject::connect(&manager(), &HViewCursorManager::cursorListChanged, &context, [&](HViewCursor* cursor) {
            order.append(cursor ? QStringLiteral("list:x") : QStringLiteral("list:0"));
        });
        manager().DeleteCursor(only);
        // The empty current name is announced before the list change. A cursor that could not be
        // selected was not current, so only the list change, carrying a null cursor, remains.
        const QList<QString> expected = selectable
                                            ? QList<QString>{QStringLiteral("current:"), QStringLiteral("list:0")}
                                            : QList<QString>{QStringLiteral("list:0")};
        EXPECT_EQ(order, expected) << selectable;
        EXPECT_EQ(manager().currentCursor(), nullptr);
        EXPECT_EQ(manager().count(), 0);
    }
}

TEST_F(HViewCursorManagerTest, theDeleteKeyRefusesGatesInCalibrationAndDgsOrIftCursors)
{
    TestCursor* gate = add(enums::CursorType::GATE);
    // Gates are protected only while the view is in calibration; the same gate is deleted at the
    // end once the option is off.
    write(view.model()->options.viewInCalibration, BaseType<bool>(true));
    {
        LogCapture log;
        manager().deleteCurrentCursor();
        EXPECT_NE(log.take().find("Deleting gate cursors not allowed"), std::string::npos);
    }
    EXPECT_EQ(manager().count(), 1);
    for (int type : {int(enums::CursorType::DGS_CURSOR), int(enums::CursorType::IFT_GATE)}) {
        // Adding makes the cursor current, so the delete command aims at it and not at the gate.
        add(type);
        LogCapture log;
        manager().deleteCurrentCursor();
        EXPECT_NE(log.take().find("Deleting DGS or IFT cursors not allowed"), std::string::npos) << type;
    }
    // The gate and the two refused cursors.
    EXPECT_EQ(manager().count(), 3);
    write(view.model()->options.viewInCalibration, BaseType<bool>(false));
    manager().setCurrentCursor(manager().indexOfCursor(gate->name()));
    manager().deleteCurrentCursor();
    EXPECT_EQ(manager().count(), 2);
}

TEST_F(HViewCursorManagerTest, aCursorWhoseSessionCursorIsGoneIsStillRemovedWithTheWarning)
{
    TestCursor* cursor = add();
    {
        Transaction guard;
        // Takes the session cursor away behind the manager's back, leaving the view's cursor
        // without its counterpart.
        session().cursors.removeChild(session().cursors.findChild(cursor->name()));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    LogCapture log;
    manager().DeleteCursor(cursor);
    const std::string text = log.take();
    EXPECT_NE(text.find("HViewCursorManager::DeleteCursor failed : "), std::string::npos);
    EXPECT_NE(text.find(" THIS IS NOT SUPPOSED TO HAPPEN! "), std::string::npos);
    // The missing counterpart is only logged. The view's cursor still has to leave the list, or it
    // could not be removed any more.
    EXPECT_EQ(manager().count(), 0);
}

// ---- Hit test and hover

TEST_F(HViewCursorManagerTest, aPressPicksTheHighestPartThenTheCurrentCursorThenListOrder)
{
    view.show();
    TestCursor* a = add();
    TestCursor* b = add();
    a->setRegions({squareRegion(2, {50, 50}), squareRegion(3, {100, 50})});
    b->setRegions({squareRegion(4, {50, 50}), squareRegion(3, {100, 50}), squareRegion(2, {150, 50})});
    // Replaces the earlier regions of this cursor and adds a third, so that both have part 2 at x
    // = 150.
    a->setRegions({squareRegion(2, {50, 50}), squareRegion(3, {100, 50}), squareRegion(2, {150, 50})});
    // b is current (added last): the higher part wins, ties go to the current cursor.
    EXPECT_EQ(manager().cursorNameAt({50, 50}), b->name());
    EXPECT_EQ(manager().cursorNameAt({100, 50}), b->name());
    manager().setCurrentCursor(0);
    // Both offer part 3 here, so the answer changes with the current cursor alone.
    EXPECT_EQ(manager().cursorNameAt({100, 50}), a->name());
    EXPECT_EQ(manager().cursorNameAt({150, 50}), a->name());
    // The part outranks being current: a is current, but b has part 4 here, so the press selects
    // b, grabs it once and keeps 4 as the handle code.
    EXPECT_TRUE(press({50, 50}));
    EXPECT_EQ(manager().currentCursor(), b);
    EXPECT_EQ(manager().draggedCursor(), b);
    EXPECT_EQ(manager().handleCode(), 4);
    EXPECT_EQ(b->grabs, 1);
    EXPECT_EQ(manager().cursorNameAt({5, 5}), QString());
}

TEST_F(HViewCursorManagerTest, aPressOnPartOneOrWithTheRightButtonSelectsWithoutDragging)
{
    view.show();
    TestCursor* a = add();
    TestCursor* b = add();
    a->setRegions({squareRegion(1, {50, 50})});
    b->setRegions({squareRegion(3, {100, 50})});
    // The cursor added last was current, so the change to a shows that part 1 does select, while
    // nothing is grabbed.
    EXPECT_FALSE(press({50, 50}));
    EXPECT_EQ(manager().currentCursor(), a);
    EXPECT_EQ(manager().draggedCursor(), nullptr);
    // Part 3 can be dragged with the left button; the right one only selects.
    EXPECT_FALSE(press({100, 50}, Qt::RightButton));
    EXPECT_EQ(manager().currentCursor(), b);
    EXPECT_EQ(manager().draggedCursor(), nullptr);
    EXPECT_EQ(a->grabs + b->grabs, 0);
}

TEST_F(HViewCursorManagerTest, overPartZeroAPressSelectsNothingWhileTheNameIsTheCurrentCursors)
{
    view.show();
    TestCursor* a = add();
    TestCursor* b = add();
    a->setRegions({squareRegion(0, {50, 50})});
    b->setRegions({squareRegion(0, {50, 50})});
    manager().setCurrentCursor(0);
    // Part 0 counts as no hit for a press, so there is neither a selection nor a drag, whereas the
    // name lookup still answers with the current cursor.
    EXPECT_FALSE(press({50, 50}));
    EXPECT_EQ(manager().currentCursor(), a);
    EXPECT_EQ(manager().handleCode(), 0);
    EXPECT_EQ(manager().cursorNameAt({50, 50}), a->name());
}

TEST_F(HViewCursorManagerTest, hoverSkipsLockedCursorsAndMirrorsTheCodesOfARightHandView)
{
    view.show();
    TestCursor* cursor = add();
    // With orientation 1 the codes 4 and 6, 7 and 10, and 8 and 9 change places, while 2, 3, 5 and
    // 11 stay. The pointer shape follows the part, not the mirrored code: part 7 shows
    // SizeBDiagCursor both as code 7 and as code 10.
    const struct
    {
        int part;
        int orientation;
        int code;
        Qt::CursorShape shape;
    } cases[] = {{2, 0, 2, Qt::SizeAllCursor},    {3, 0, 3, Qt::SizeVerCursor},   {4, 0, 4, Qt::SizeHorCursor},
                 {4, 1, 6, Qt::SizeHorCursor},    {6, 1, 4, Qt::SizeHorCursor},   {7, 1, 10, Qt::SizeBDiagCursor},
                 {10, 1, 7, Qt::SizeFDiagCursor}, {8, 1, 9, Qt::SizeFDiagCursor}, {9, 1, 8, Qt::SizeBDiagCursor},
                 {7, 0, 7, Qt::SizeBDiagCursor},  {8, 0, 8, Qt::SizeFDiagCursor}, {5, 1, 5, Qt::SizeVerCursor},
                 {11, 1, 11, Qt::SizeAllCursor},  {3, 1, 3, Qt::SizeVerCursor}};
    for (const auto& c : cases) {
        view.setOrientation(c.orientation);
        cursor->setRegions({squareRegion(c.part, {60, 40})});
        QMouseEvent hover = event(QEvent::MouseMove, {60, 40}, Qt::NoButton);
        // The code is asked for first without changing anything; the move afterwards sets the
        // shape on the widget.
        EXPECT_EQ(manager().handleCodeAt(&hover), c.code) << c.part << " " << c.orientation;
        move({60, 40});
        EXPECT_EQ(view.widget()->cursor().shape(), c.shape) << c.part << " " << c.orientation;
    }
    view.setOrientation(0);
    write(cursor->session().locked, BaseType<bool>(true));
    QMouseEvent hover = event(QEvent::MouseMove, {60, 40}, Qt::NoButton);
    // Zero means nothing to grab, so a locked cursor does not promise a drag.
    EXPECT_EQ(manager().handleCodeAt(&hover), 0);
    // A locked cursor is still picked by a press.
    EXPECT_EQ(manager().cursorNameAt({60, 40}), cursor->name());
}

TEST_F(HViewCursorManagerTest, aCursorWhoseSessionCursorIsGoneIsSkippedByTheHover)
{
    view.show();
    TestCursor* gone = add();
    TestCursor* kept = add();
    // The higher part, so it would win with code 5 if it were not skipped.
    gone->setRegions({squareRegion(5, {60, 40})});
    kept->setRegions({squareRegion(3, {60, 40})});
    {
        Transaction guard;
        session().cursors.removeChild(session().cursors.findChild(gone->name()));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QMouseEvent hover = event(QEvent::MouseMove, {60, 40}, Qt::NoButton);
    EXPECT_EQ(manager().handleCodeAt(&hover), 3);
    move({60, 40});
    // Parts 3 and 5 share this shape; it is the code checked above that tells the two cursors
    // apart.
    EXPECT_EQ(view.widget()->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(HViewCursorManagerTest, theCrosshairShowsOnlyOverPartZeroOrTwoAfterAMoveWhileNothingIsDragged)
{
    view.show();
    // Not selectable, so the other cursor is the current one and the crosshair merely follows the
    // mouse.
    TestCursor* crosshair = add(enums::CursorType::CROSS_HAIR, false);
    TestCursor* cursor = add();
    cursor->setRegions({squareRegion(2, {50, 50}), squareRegion(3, {100, 50}), squareRegion(1, {150, 50})});
    move({10, 10});
    move({20, 20});
    EXPECT_TRUE(crosshair->isVisible());
    // Over empty ground the crosshair is itself moved, as part 2, to the position of the latest
    // event.
    EXPECT_EQ(crosshair->lastMove.part, 2);
    EXPECT_EQ(crosshair->lastMove.x, 20);
    move({100, 50});
    EXPECT_FALSE(crosshair->isVisible());
    move({150, 50});
    EXPECT_FALSE(crosshair->isVisible());
    move({50, 50});
    EXPECT_TRUE(crosshair->isVisible());
    // Part 2 leaves the crosshair visible while hovering, but the press starts a drag and hides
    // it, and moves during the drag do not bring it back.
    EXPECT_TRUE(press({50, 50}));
    EXPECT_FALSE(crosshair->isVisible());
    move({60, 50});
    EXPECT_FALSE(crosshair->isVisible());
    release({60, 50});
    // The release shows it again at once, without waiting for another move.
    EXPECT_TRUE(crosshair->isVisible());
    manager().hideCrosshair();
    EXPECT_FALSE(crosshair->isVisible());
}

// ---- Keys

TEST_F(HViewCursorManagerTest, repeatedKeyStepsAccelerateFromTheTenthAndStopAtTwelveUntilSteppingEnds)
{
    TestCursor* cursor = add();
    // Calls without endStepping in between count as one held key, and the size of a step grows
    // with their number.
    for (int i = 0; i < 60; ++i)
        manager().moveCurrentByStep(1, 1);
    ASSERT_EQ(cursor->steps.size(), 60);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cursor->steps.at(i), 1) << i;
    // Index 9 is the tenth call, the first with a larger step.
    EXPECT_EQ(cursor->steps.at(9), 2);
    EXPECT_EQ(cursor->steps.at(59), 12);
    for (int step : cursor->steps)
        EXPECT_LE(step, 12);
    EXPECT_TRUE(manager().isStepping());
    manager().endStepping();
    EXPECT_FALSE(manager().isStepping());
    // Ending the stepping resets the count, so the next step is a single one again. The sign and
    // the axis are passed on unchanged.
    manager().moveCurrentByStep(-1, 2);
    EXPECT_EQ(cursor->steps.last(), -1);
    EXPECT_EQ(cursor->stepAxes.last(), 2);
}

TEST_F(HViewCursorManagerTest, selectingTheCurrentCursorAgainSwitchesItsPointModeOff)
{
    auto* twoPoints = new TestCursor(&view, enums::CursorType::FREEHAND, true, 2, QStringLiteral("Gate"));
    manager().initCursor(twoPoints);
    manager().togglePointMode();
    EXPECT_TRUE(twoPoints->lastPointActive());
    // The cursor is already current, so this is the second selection that ends the mode, not a
    // change of cursor.
    manager().setCurrentCursor(0);
    EXPECT_FALSE(twoPoints->lastPointActive());
    TestCursor* one = add();
    // A cursor with one point has no other point to switch to, so the toggle leaves it as it was.
    manager().togglePointMode();
    EXPECT_FALSE(one->lastPointActive());
}

// ---- The list under rendering

TEST_F(HViewCursorManagerTest, cursorsAddedAndDeletedWhileTheRenderingThreadWalksTheListAreNeverReachedDeleted)
{
    view.show();
    // A cursor that stays throughout, so the walks have something to reach between the others.
    add();
    std::atomic<bool> stop{false};
    std::atomic<int> walks{0};
    // Shares the flags and the view by reference and therefore has to be joined before the test
    // returns. No ASSERT may stand in between: leaving early would destroy a joinable thread and
    // end the program.
    std::thread renderer([&] {
        datasource::SliceList list;
        list.slices.append(datasource::Slice::owning(8, 100));
        while (!stop) {
            // Held for one walk and released before the next, which gives the main thread its
            // chance to change the list.
            DatafeedMutexLocker locker(&view);
            int extractor = 1;
            int cumulator = 2;
            view.cursorManager().calculatePeaks(list, extractor, cumulator);
            ++walks;
        }
    });
    for (int i = 0; i < 40; ++i) {
        // Set up before the list holds it: from then on the renderer reads it.
        auto* cursor = new TestCursor(&view);
        cursor->basePeaks = false;
        manager().initCursor(cursor);
        // Waits until the renderer has reached this cursor, so the deletion hits one that is
        // really in use. The limit on the walks keeps the wait from lasting for ever.
        while (cursor->peakCalls == 0 && walks < 100000)
            std::this_thread::yield();
        manager().DeleteCursor(cursor);
    }
    stop = true;
    // Joined before the last checks, so nothing walks the list while it is counted.
    renderer.join();
    EXPECT_GT(walks.load(), 0);
    EXPECT_EQ(manager().count(), 1);
}

TEST_F(HViewCursorManagerTest, aFrameExtractorNoViewTakesItsFrameFromIsDeleted)
{
    session::test::MessageCatcher messages;
    // The same type that is refused while another view names it as its master; here no view does.
    TestCursor* extractor = add(enums::CursorType::FRAME_EXTRACTOR);
    // Copied because the cursor no longer exists when the session is searched.
    const QString name = extractor->name();
    manager().DeleteCursor(extractor);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(manager().count(), 0);
    EXPECT_EQ(sessionCursor(name), nullptr);
}
