/*
 * Follows a view model from construction to destruction and checks what it puts into the session
 * of its file and what it takes out again. Constructing a TestView adds a model to the session's
 * views and either makes a master cursor or adopts one by name; destroying it removes the model
 * and the cursor it made. Settings that the constructor reads, such as the encoder setup, must be
 * committed before the view is built. Further tests cover failed construction, the request to
 * close, the stopping of the view's thread, and how the frame queues its notifications.
 */
#include "views/class/HView.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewWidget.h"
#include "views/class/TestView.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::views::test;
using config::test::OpenFile;
using param::Transaction;

namespace {

class HViewModelTest : public ::testing::Test
{
protected:
    session::Session& session() { return session::test::sessionOf(*open.file); }

    // Gives null when the name is unknown or the child is not a Cursor. The guard ends on return,
    // and the tests use the result for null checks only.
    session::Cursor* cursorNamed(const QString& name)
    {
        Transaction guard;
        return dynamic_cast<session::Cursor*>(session().cursors.findChild(name));
    }

    bool hasView(const QString& name)
    {
        Transaction guard;
        return session().views.findChild(name) != nullptr;
    }

    // A cursor of the session made by hand, as a layout's cursors are.
    session::Cursor* addCursor(const QString& name, int type = enums::CursorType::MASTER)
    {
        Transaction guard;
        session::CursorList& cursors = session().cursors;
        // The owner name passed below is empty, so the cursor belongs to no view; the destruction
        // tests rely on that to see it outlive the views.
        cursors.beginModifyChildren();
        auto* cursor =
            new session::Cursor(&cursors, name, -1, enums::CursorType::E(type), cursor::MoveProperties(), QString());
        cursors.endModifyChildren();
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return cursor;
    }

    // A failing ASSERT leaves this helper only; the calling test carries on.
    void setEncoderSetup(enums::Encoder::Setup::E setup)
    {
        Transaction guard;
        open.file->config().encoders().setup.setValue(config::EncoderSetupValue(setup));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // The views in the tests find this file by the same name, "file1".
    const OpenFile open{QStringLiteral("file1"), QString()};
};

} // namespace

TEST_F(HViewModelTest, theViewAddsItsModelWithItsKindScanPaletteAndEncoderPosition)
{
    {
        // The block commits the position before the view exists, because the model copies it on
        // creation: 12.5 set here is expected as scanAxisActual below.
        Transaction guard;
        config::EncodersConfig& encoders = open.file->config().encoders();
        encoders.scanAxis.resetPositionTo.setValue(datatype::Position(12.5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    TestView view(QStringLiteral("file1"), {}, false, 7);
    session::View2dData* model = view.model();
    ASSERT_NE(model, nullptr);
    Transaction guard;
    EXPECT_EQ(model->objectName(), view.viewName());
    EXPECT_EQ(model->viewKind(), 7);
    EXPECT_EQ(model->scanRefId.get().value(), view.scanId());
    EXPECT_EQ(model->hview(), &view);
    // A new model starts with the default palette of the preferences, so the expected value is
    // read from there instead of being written out.
    EXPECT_EQ(model->options.palette.get().value(),
              static_cast<config::Prefs*>(param::Prefs::instance())->defaultPalette.get().value());
    EXPECT_DOUBLE_EQ(model->encoderPos.scanAxisActual.get().value(), 12.5);
    EXPECT_EQ(model->masterCursor.get().value(), view.masterCursorName());
}

TEST_F(HViewModelTest, aNewMasterCursorTakesTheFirstFreeNameAndOnePointAtTheOrigin)
{
    TestView view(QStringLiteral("file1"), {});
    const QString model = view.viewName();
    ASSERT_FALSE(model.isEmpty());
    EXPECT_TRUE(view.ownsMasterCursor());
    EXPECT_EQ(view.masterCursorName(), model + QStringLiteral("cursor1"));
    // Number 1 belongs to the view's first master and number 2 is now taken by hand, so the next
    // free name ends in 3.
    addCursor(model + QStringLiteral("cursor2"));
    EXPECT_EQ(view.makeMasterCursor(QString()), model + QStringLiteral("cursor3"));
    Transaction guard;
    session::Cursor* master = view.masterCursor();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(int(master->cursorType.get().value()), int(enums::CursorType::MASTER));
    EXPECT_EQ(master->pointQty.get().value(), 1u);
    EXPECT_EQ(master->ownerView.get().value(), view.viewName());
    session::CursorPos* point = master->point[0u];
    EXPECT_EQ(point->sample(), 0);
    EXPECT_EQ(point->focalLaw(), 0);
    EXPECT_EQ(point->scanFrame(), 0);
    EXPECT_EQ(point->indexFrame(), 0);
}

TEST_F(HViewModelTest, aNamedMasterCursorIsTakenAndAMissingOneIsLoggedAndLeavesTheSelectionEmpty)
{
    addCursor(QStringLiteral("layoutGate"), enums::CursorType::GATE);
    {
        TestView view(QStringLiteral("file1"), {}, false, 1, cursor::Axis(), cursor::Axis(),
                      QStringLiteral("layoutGate"));
        // Adopting an existing cursor does not make the view its owner, which decides whether the
        // destructor deletes it.
        EXPECT_FALSE(view.ownsMasterCursor());
        EXPECT_EQ(view.masterCursorName(), QStringLiteral("layoutGate"));
    }
    // The constructor does the logging, so the log has to be set up before the view.
    ErrorLog log;
    TestView view(QStringLiteral("file1"), {}, false, 1, cursor::Axis(), cursor::Axis(), QStringLiteral("noGate"));
    EXPECT_NE(log.take().find("HView::createMasterCursor: The master cursor used by the view must exist before "
                              "creating the view - "),
              std::string::npos);
    EXPECT_TRUE(view.masterCursorName().isEmpty());
    // A missing master cursor does not undo the view: the model stays, with an empty selection.
    EXPECT_NE(view.model(), nullptr);
}

TEST_F(HViewModelTest, destructionRemovesTheModelAndTheOwnedMasterCursorButNotAnAdoptedOne)
{
    addCursor(QStringLiteral("layoutGate"), enums::CursorType::GATE);
    // The names are copied out because the views are gone by the time the session is searched for
    // them.
    QString ownModel;
    QString ownMaster;
    QString adoptingModel;
    {
        TestView own(QStringLiteral("file1"), {});
        TestView adopting(QStringLiteral("file1"), {}, false, 1, cursor::Axis(), cursor::Axis(),
                          QStringLiteral("layoutGate"));
        ownModel = own.viewName();
        ownMaster = own.masterCursorName();
        adoptingModel = adopting.viewName();
        // Confirms that model and cursor were there; otherwise the checks for their absence would
        // prove nothing.
        ASSERT_TRUE(hasView(ownModel));
        ASSERT_NE(cursorNamed(ownMaster), nullptr);
    }
    EXPECT_FALSE(hasView(ownModel));
    EXPECT_FALSE(hasView(adoptingModel));
    EXPECT_EQ(cursorNamed(ownMaster), nullptr);
    EXPECT_NE(cursorNamed(QStringLiteral("layoutGate")), nullptr);
}

TEST_F(HViewModelTest, destructionDeletesTheCursorTheViewMadeEvenWhenTheModelSelectsAnother)
{
    addCursor(QStringLiteral("otherGate"), enums::CursorType::GATE);
    QString ownMaster;
    {
        TestView view(QStringLiteral("file1"), {});
        ownMaster = view.masterCursorName();
        // Declared after the view, the guard is destroyed first at the end of the block, so the
        // view's destructor does not run inside this transaction.
        Transaction guard;
        view.model()->masterCursor.setValue(QStringLiteral("otherGate"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The view deletes the cursor it made itself, not the one its model names at the end.
    EXPECT_EQ(cursorNamed(ownMaster), nullptr);
    EXPECT_NE(cursorNamed(QStringLiteral("otherGate")), nullptr);
}

TEST_F(HViewModelTest, onlyAnEncodedSetupKeepsTheViewEncoded)
{
    struct Case
    {
        enums::Encoder::Setup::E setup;
        bool encodedArgument;
        bool encoded;
    };
    // Encoding needs both the argument and a setup with an encoder axis: TIME_BASED overrides a
    // true argument, and SCAN_AXIS_ONLY does not turn a false one into true.
    for (const Case& c :
         {Case{enums::Encoder::Setup::TIME_BASED, true, false}, Case{enums::Encoder::Setup::SCAN_AXIS_ONLY, true, true},
          Case{enums::Encoder::Setup::SCAN_AND_INDEX_AXES, true, true},
          Case{enums::Encoder::Setup::SCAN_AXIS_ONLY, false, false}}) {
        // Comes before the view, which settles its encoded state from the setup when it is built.
        setEncoderSetup(c.setup);
        TestView view(QStringLiteral("file1"), {}, c.encodedArgument);
        EXPECT_EQ(view.isEncoded(), c.encoded) << int(c.setup) << c.encodedArgument;
    }
}

TEST_F(HViewModelTest, aViewWithoutItsFileLogsTheFailureAndHasNoModel)
{
    ErrorLog log;
    TestView view(QStringLiteral("noFile"), {});
    // Two messages come from one construction, so the text is taken once and searched twice.
    const std::string text = log.take();
    EXPECT_NE(text.find("Can't add view in ParamSys: "), std::string::npos);
    EXPECT_NE(text.find("Can't connect view to session data: "), std::string::npos);
    EXPECT_EQ(view.model(), nullptr);
    EXPECT_TRUE(view.viewName().isEmpty());
}

TEST_F(HViewModelTest, aViewWhoseScanIsMissingLeavesNoModelOrCursorBehind)
{
    auto counts = [&] {
        Transaction guard;
        // Both sizes are compared as a pair, so a leftover cursor shows up even when no model
        // remains.
        return std::make_pair(session().views.children().size(), session().cursors.children().size());
    };
    const auto before = counts();
    ErrorLog log;
    TestView view(QStringLiteral("file1"), {}, false, 1, cursor::Axis(), cursor::Axis(), QString(),
                  QStringLiteral("noSuchScan"));
    EXPECT_NE(log.take().find("Can't add view in ParamSys: "), std::string::npos);
    // The view is still alive here, so it is the failed construction that left nothing behind, not
    // the destructor that tidied up.
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(view.model(), nullptr);
}

TEST_F(HViewModelTest, aVanishedMasterCursorAsksTheFrameToCloseTheView)
{
    TestView view(QStringLiteral("file1"), {});
    QSignalSpy closing(&view, &HView::signalCloseEvent);
    // While the cursor exists, the call must not ask for closing.
    view.masterCursorChanged();
    EXPECT_EQ(closing.count(), 0);
    {
        // The removal is committed and the guard released before the view is told of the change.
        Transaction guard;
        session().cursors.removeChild(view.masterCursor());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.masterCursorChanged();
    // Has to stop the test on failure, because the next line reads the first recorded signal.
    ASSERT_EQ(closing.count(), 1);
    EXPECT_TRUE(closing.at(0).at(0).toBool());
    // A QObject with blocked signals emits nothing, so the request went out before the blocking,
    // and later calls cannot repeat it.
    EXPECT_TRUE(view.signalsBlocked());
}

TEST_F(HViewModelTest, disconnectingTheFeedMarksTheFrameOnceAndStopsTheThread)
{
    HViewFrame frame;
    // Created on the heap and handed to the frame; the test itself does not delete it.
    auto* view = new TestView(QStringLiteral("file1"), {});
    frame.setView(view);
    view->startPlaying(20, 10, 16);
    // Waits for the thread to run, so that the isFinished() check shows a running thread being
    // stopped.
    ASSERT_TRUE(session::test::waitFor([&] { return view->viewThread()->isRunning(); }));
    view->disconnectDataFeed();
    EXPECT_TRUE(frame.isDestroying());
    EXPECT_TRUE(frame.property("destroying").toBool());
    EXPECT_TRUE(view->viewThread()->isFinished());
    // Clearing the mark by hand makes a second marking visible: the repeated disconnect must leave
    // it false.
    frame.setDestroying(false);
    view->disconnectDataFeed();
    EXPECT_FALSE(frame.isDestroying());
    EXPECT_FALSE(frame.property("destroying").toBool());
}

TEST(HViewWidgetTest, aWidgetOutsideAFrameIsBeingDestroyed)
{
    QWidget plain;
    // Declared after its parent and so destroyed before it; in the other order the parent would
    // delete a child that lives on the stack.
    HViewWidget inPlain(&plain);
    EXPECT_TRUE(inPlain.isDestroying());
    HViewFrame frame;
    EXPECT_FALSE(frame.viewWidget()->isDestroying());
    frame.viewWidget()->markDestroying();
    EXPECT_TRUE(frame.viewWidget()->isDestroying());
}

namespace {

// Counts the frame's own events by type.
class EventCountingFrame : public HViewFrame
{
public:
    // The key is the event type. Reading with value() adds no entry, so size() gives the number of
    // different types that have arrived.
    QMap<int, int> counts;

protected:
    void customEvent(QEvent* event) override
    {
        ++counts[int(event->type())];
        // The base class still has to handle the event, since the test counts real deliveries and
        // does not replace them.
        HViewFrame::customEvent(event);
    }
};

} // namespace

TEST(HViewFrameTest, rulerRequestsAreCoalescedWhileOneIsPendingAndOthersAreNot)
{
    EventCountingFrame frame;
    // Codes 0 and 1 both ask for rulers. The second arrives while the first is still pending and
    // is dropped, even though it would have led to a different event type.
    HViewFrame::ViewNotify(&frame, nullptr, 0);
    HViewFrame::ViewNotify(&frame, nullptr, 1);
    HViewFrame::ViewNotify(&frame, nullptr, 5);
    HViewFrame::ViewNotify(&frame, nullptr, 5);
    HViewFrame::ViewNotify(&frame, nullptr, 4);
    // Notifications are queued, so the counts stay empty until the event loop runs here.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.counts.value(HViewFrame::AdjustRulersEvent), 1);
    EXPECT_EQ(frame.counts.value(HViewFrame::AdjustLeftRulersEvent), 0);
    // Requests 5, 5 and 4 together bring two of these events and no further type, which is why the
    // map holds two entries.
    EXPECT_EQ(frame.counts.value(HViewFrame::RulerVisibilityEvent), 2);
    EXPECT_EQ(frame.counts.size(), 2);
    // Nothing is pending any more, so code 1 now gets through as its own event.
    HViewFrame::ViewNotify(&frame, nullptr, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.counts.value(HViewFrame::AdjustLeftRulersEvent), 1);

    ErrorLog log;
    HViewFrame::ViewNotify(&frame, nullptr, 3);
    HViewFrame::ViewNotify(&frame, nullptr, 10);
    QCoreApplication::processEvents();
    const std::string text = log.take();
    EXPECT_NE(text.find("ViewNotify: notification not handled"), std::string::npos);
    // The three types are those already seen above; codes 3 and 10 add none.
    EXPECT_EQ(frame.counts.size(), 3);
}
