/*
 * Checks how MessageQueue collects messages and shows them one after another through a
 * MessagePresenter. post() only stores a message; the event loop later runs a flush, which asks
 * for an open modal dialog and, if there is none, presents what waits. Messages equal in text,
 * details and icon count as one while they wait or are on screen. A recording presenter takes the
 * place of real boxes, and its hook lets a test act while a message is showing. The presenter is
 * set for the whole process, so the fixture installs and removes it around each test.
 */
#include "ptwutils/lib/MessageQueue.h"

#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "support/ZorTestUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using zor::gui::MessagePresenter;
using zor::gui::MessageQueue;

namespace {

// Stands in for a modal QDialog: all the queue needs of it is finished(int).
class FakeDialog : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void finished(int result);
};

struct Shown
{
    int icon;
    QString text;
    QString title;
    QString details;
};

// Answers Ok at once, so a message is on screen only for as long as onPresent runs.
class RecordingPresenter : public MessagePresenter
{
public:
    QObject* activeModalDialog() const override
    {
        // Counted as flushes, because the queue asks for a modal dialog once in each flush.
        ++flushes;
        return modal;
    }

    int present(int icon, const QString& text, const QString& title, const QString& details) override
    {
        // Recorded before the hook runs, so a message whose hook throws still appears in shown.
        shown.push_back({icon, text, title, details});
        if (onPresent)
            onPresent(shown.back());
        return MessageQueue::Ok;
    }

    QStringList texts() const
    {
        QStringList list;
        for (const Shown& s : shown)
            list << s.text;
        return list;
    }

    // Mutable because activeModalDialog() is const and still has to count.
    mutable int flushes = 0;
    QObject* modal = nullptr;
    std::vector<Shown> shown;
    std::function<void(const Shown&)> onPresent;
};

// Several rounds, because handling one event may post the next. processEvents() does not wait, so
// rounds with nothing to do cost little.
void runPostedEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class MessageQueueTest : public testing::Test
{
protected:
    void SetUp() override { MessageQueue::setPresenter(&presenter); }

    void TearDown() override
    {
        // Leave no waiting message or key behind for the next test.
        presenter.modal = nullptr;
        // Cleared before the events run, so that left-over messages do not set off the hook of the
        // finished test.
        presenter.onPresent = nullptr;
        // A test may have taken the presenter away, and without one the left-over messages would
        // go on waiting.
        MessageQueue::setPresenter(&presenter);
        runPostedEvents();
        // The presenter is a member of the fixture and is destroyed with it, so the queue must not
        // keep the pointer.
        MessageQueue::setPresenter(nullptr);
    }

    RecordingPresenter presenter;
};

} // namespace

TEST_F(MessageQueueTest, equalMessagesWaitingTogetherAreShownOnce)
{
    struct Case
    {
        const char* label;
        int secondIcon;
        QString secondDetails;
        int expectedBoxes;
    };
    // The two titles differ in every case, and the first row still gives one box: the title is not
    // part of the comparison, and the message posted first keeps its own.
    const Case cases[] = {
        {"same text, details and icon", 3, QStringLiteral("d"), 1},
        {"other icon", 2, QStringLiteral("d"), 2},
        {"other details", 3, QStringLiteral("e"), 2},
    };
    for (const Case& c : cases) {
        presenter.shown.clear();
        zor::gui::postMessage(3, QStringLiteral("disk full"), QStringLiteral("first title"), QStringLiteral("d"));
        zor::gui::postMessage(c.secondIcon, QStringLiteral("disk full"), QStringLiteral("second title"),
                              c.secondDetails);
        runPostedEvents();
        // An ASSERT, because shown[0] is read next and must exist.
        ASSERT_EQ(static_cast<int>(presenter.shown.size()), c.expectedBoxes) << c.label;
        EXPECT_EQ(presenter.shown[0].title, QStringLiteral("first title")) << c.label;
        EXPECT_EQ(presenter.shown[0].icon, 3);
        EXPECT_EQ(presenter.shown[0].details, QStringLiteral("d"));
    }
}

TEST_F(MessageQueueTest, batchIsShownInPostingOrderThroughOneFlush)
{
    for (const char* text : {"one", "two", "three", "four"})
        MessageQueue::post(1, QString::fromLatin1(text), QString(), QString());
    // Nothing may show from inside post(), only once events are processed.
    EXPECT_TRUE(presenter.shown.empty());
    runPostedEvents();
    EXPECT_EQ(presenter.texts(), (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(presenter.flushes, 1);
}

TEST_F(MessageQueueTest, messageOnScreenIsDroppedAndShownAgainWhenPostedAfterClosing)
{
    // Runs while A is on screen. The second A is dropped even though its title differs, while B is
    // new and waits its turn.
    presenter.onPresent = [](const Shown& s) {
        if (s.text == QLatin1String("A") && s.title == QLatin1String("first")) {
            MessageQueue::post(2, QStringLiteral("A"), QStringLiteral("dropped"), QString());
            MessageQueue::post(2, QStringLiteral("B"), QString(), QString());
        }
    };
    MessageQueue::post(2, QStringLiteral("A"), QStringLiteral("first"), QString());
    runPostedEvents();
    EXPECT_EQ(presenter.texts(), (QStringList{"A", "B"}));
    // Closing A released it, so the same message counts as new again.
    MessageQueue::post(2, QStringLiteral("A"), QStringLiteral("again"), QString());
    runPostedEvents();
    ASSERT_EQ(presenter.texts(), (QStringList{"A", "B", "A"}));
    EXPECT_EQ(presenter.shown[2].title, QStringLiteral("again"));
}

TEST_F(MessageQueueTest, openModalDialogHoldsTheQueueUntilItHasFinished)
{
    FakeDialog dialog;
    presenter.modal = &dialog;
    MessageQueue::post(3, QStringLiteral("one"), QString(), QString());
    MessageQueue::post(3, QStringLiteral("two"), QString(), QString());
    runPostedEvents();
    EXPECT_TRUE(presenter.shown.empty());
    MessageQueue::post(3, QStringLiteral("three"), QString(), QString());
    // The first message with this text is still waiting behind the dialog, so this one is dropped.
    MessageQueue::post(3, QStringLiteral("one"), QString(), QString());
    runPostedEvents();
    EXPECT_TRUE(presenter.shown.empty());
    // Still one: posting while the dialog holds the queue does not start another flush.
    EXPECT_EQ(presenter.flushes, 1);

    // Cleared before finished() is emitted, because the flush that follows asks for a modal dialog
    // again and would be held once more.
    presenter.modal = nullptr;
    Q_EMIT dialog.finished(0);
    runPostedEvents();
    EXPECT_EQ(presenter.texts(), (QStringList{"one", "two", "three"}));
    EXPECT_EQ(presenter.flushes, 2);
}

TEST_F(MessageQueueTest, messagesPostedBeforeAnyPresenterWaitForIt)
{
    MessageQueue::setPresenter(nullptr);
    MessageQueue::post(3, QStringLiteral("Could not find help.rcc in application directory."), QString(), QString());
    MessageQueue::post(2, QStringLiteral("later"), QString(), QString());
    runPostedEvents();
    // Setting a presenter starts the delivery of what has waited, but through the event loop, so
    // nothing has been shown on the next line.
    MessageQueue::setPresenter(&presenter);
    EXPECT_TRUE(presenter.shown.empty());
    runPostedEvents();
    EXPECT_EQ(presenter.texts(), (QStringList{"Could not find help.rcc in application directory.", "later"}));
}

TEST_F(MessageQueueTest, showOfTheMessageOnScreenAnswersCancelWithoutShowing)
{
    int nestedResult = 0;
    // show() returns only after present(), so a call from this hook meets its own message still on
    // screen. It has to answer Cancel at once, as a second box would be a duplicate.
    presenter.onPresent = [&](const Shown& s) {
        if (s.title == QLatin1String("outer"))
            nestedResult = MessageQueue::show(presenter, 3, s.text, QStringLiteral("Error"), s.details);
    };
    const int result =
        MessageQueue::show(presenter, 3, QStringLiteral("x"), QStringLiteral("outer"), QStringLiteral("d"));
    EXPECT_EQ(result, MessageQueue::Ok);
    EXPECT_EQ(nestedResult, MessageQueue::Cancel);
    // The nested call never reached the presenter.
    EXPECT_EQ(presenter.shown.size(), 1u);
    // Closed: the same message shows again.
    EXPECT_EQ(MessageQueue::show(presenter, 3, QStringLiteral("x"), QStringLiteral("next"), QStringLiteral("d")),
              MessageQueue::Ok);
    EXPECT_EQ(presenter.shown.size(), 2u);
}

TEST_F(MessageQueueTest, failingPresenterReleasesTheMessage)
{
    // Only the first message makes the presenter fail. The exception must not leave the event
    // loop, B must still be shown, and A must be released.
    presenter.onPresent = [](const Shown& s) {
        if (s.title == QLatin1String("throw"))
            throw zor::Exception(QStringLiteral("no screen"), 3);
    };
    MessageQueue::post(3, QStringLiteral("A"), QStringLiteral("throw"), QString());
    MessageQueue::post(3, QStringLiteral("B"), QString(), QString());
    runPostedEvents();
    EXPECT_EQ(presenter.texts(), (QStringList{"A", "B"}));
    // If the failure had left A marked as on screen, this post would be dropped.
    MessageQueue::post(3, QStringLiteral("A"), QString(), QString());
    runPostedEvents();
    EXPECT_EQ(presenter.texts(), (QStringList{"A", "B", "A"}));
}

TEST_F(MessageQueueTest, postsFromWorkerThreadsAreEachShownOnceInTheirOrder)
{
    const int threads = 4;
    const int perThread = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                const QString text = QStringLiteral("%1/%2").arg(t).arg(i);
                // Each text is posted twice in a row, which makes 400 posts for 200 different
                // messages.
                zor::gui::postMessage(1, text);
                zor::gui::postMessage(1, text);
            }
        });
    }
    // Joining blocks this thread, so no event is processed meanwhile. All posts are waiting
    // together when the first flush runs, and that is why every second one is reliably dropped.
    for (std::thread& w : workers)
        w.join();
    ASSERT_TRUE(zor::test::waitFor([&] { return presenter.shown.size() >= size_t(threads * perThread); }));
    // The wait ends as soon as 200 are reached; these extra rounds let a surplus message appear
    // before the exact count.
    runPostedEvents();
    ASSERT_EQ(presenter.shown.size(), size_t(threads * perThread));
    // Holds the next number expected from each worker. Workers may mix in any way, but the numbers
    // of one worker must rise without a gap.
    std::vector<int> next(threads, 0);
    for (const Shown& s : presenter.shown) {
        const QStringList parts = s.text.split('/');
        const int t = parts[0].toInt();
        EXPECT_EQ(parts[1].toInt(), next[t]++) << s.text.toStdString();
    }
}

TEST(MessageKeyTest, isSha1OfTextDetailsAndDecimalIcon)
{
    // The three parts are joined without a separator, and the icon is written as decimal digits.
    EXPECT_EQ(MessageQueue::key(3, QStringLiteral("text"), QStringLiteral("details")),
              QCryptographicHash::hash("textdetails3", QCryptographicHash::Sha1));
    EXPECT_EQ(MessageQueue::key(12, QStringLiteral("a"), QString()),
              QCryptographicHash::hash("a12", QCryptographicHash::Sha1));
    // A null and an empty detail text give the same bytes.
    EXPECT_EQ(MessageQueue::key(1, QStringLiteral("a"), QString()), MessageQueue::key(1, QStringLiteral("a"), ""));
}

// Qt delivers queued calls in the thread the receiver lives in, so the proxy has to belong to the
// GUI thread for messages from workers to be shown there.
TEST(MessageQueueProxyTest, livesInTheGuiThread)
{
    EXPECT_EQ(MessageQueue::proxy()->thread(), QCoreApplication::instance()->thread());
}

#include "MessageQueueTest.moc"
