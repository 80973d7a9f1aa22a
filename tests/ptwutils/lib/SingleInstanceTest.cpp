/*
 * Tests within one process how the first SingleInstance of an id takes a lock and listens on a
 * local socket, while later ones find it running and send it a framed text. The primary serves
 * from this thread's event loop, so the senders run in other threads while spin keeps that loop
 * turning; simply blocking on a sender would leave it unanswered. Results are read from spies on
 * the received and refused signals. The fixture redirects TMPDIR before a test creates its
 * instances, because the lock and socket paths depend on it.
 */
#include "ptwutils/lib/SingleInstance.h"

#include "ptwutils/lib/InstanceMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <future>

using zor::InstanceMessage;
using zor::SingleInstance;

namespace {

// Lock and socket in a folder of the test's own, so that no other run on the machine meets them.
class SingleInstanceTest : public testing::Test
{
protected:
    SingleInstanceTest()
        : m_oldTmp(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    // Runs before the members are destroyed, so TMPDIR no longer points at the folder when m_dir
    // removes it.
    ~SingleInstanceTest() override { qputenv("TMPDIR", m_oldTmp); }

    // The condition is asked once more after the deadline, so an event handled in the last round
    // still counts. Other exceptions to the waiting are callers that ignore the answer and only
    // want events processed for a while.
    static bool spin(const std::function<bool()>& done, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Sends from another thread, as a second process would, while this thread serves.
    static bool sendFromOtherThread(const QString& id, const QString& text, int timeoutMs = 3000)
    {
        // The second instance is created, used and destroyed in the worker, as Qt sockets belong
        // to the thread that makes them. If it finds no primary, it answers false without sending.
        auto sent = std::async(std::launch::async, [&] {
            SingleInstance second(id);
            return second.isRunning() && second.sendMessage(text, timeoutMs);
        });
        // Polled with a zero wait so that this thread goes on serving. The default time-out of
        // 3000 ms gives 5000 ms here, and get() then waits for the worker, which keeps the
        // captured references valid.
        spin([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeoutMs + 2000);
        return sent.get();
    }

    // Writes raw bytes from another thread and answers what the primary sent back before it closed.
    static QByteArray rawFromOtherThread(const QString& id, const QByteArray& bytes, int waitMs)
    {
        // Bypasses sendMessage, so that bytes its encoder would not produce can reach the primary.
        auto reply = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(SingleInstance::serverName(id));
            // The text is not empty, so a failed connection cannot pass for a primary that sent
            // nothing back.
            if (!socket.waitForConnected(2000))
                return QByteArray("no connection");
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            QByteArray got;
            QElapsedTimer clock;
            clock.start();
            // Ends when the primary closes or waitMs runs out. Short waits of 50 ms let the clock
            // be checked, and the last readAll collects what arrived together with the close.
            while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < waitMs)
                if (socket.waitForReadyRead(50))
                    got += socket.readAll();
            return got + socket.readAll();
        });
        // The extra 4000 ms cover the two waits of up to 2000 ms for connecting and writing.
        spin([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, waitMs + 4000);
        return reply.get();
    }

    // Declared before m_oldTmp and therefore created first, while TMPDIR still has its original
    // value. The constructor body then points TMPDIR into this folder.
    QTemporaryDir m_dir;
    QByteArray m_oldTmp;
};

} // namespace

TEST_F(SingleInstanceTest, theFirstListensAndALaterOneFindsItRunningAndHandsItItsText)
{
    SingleInstance first(QStringLiteral("zentrel_test"));
    EXPECT_FALSE(first.isRunning());
    ASSERT_TRUE(first.isListening());
    // Set up before anything is sent, since a spy records only signals emitted after its creation.
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    // The umlaut takes two bytes in UTF-8, so a length counted in characters would cut the text.
    EXPECT_TRUE(sendFromOtherThread(QStringLiteral("zentrel_test"), QStringLiteral("/data/Prüfung weld.duzozi")));
    ASSERT_TRUE(spin([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("/data/Prüfung weld.duzozi"));
    // An empty text is a message like any other and must raise the signal, which the count of 2
    // shows.
    EXPECT_TRUE(sendFromOtherThread(QStringLiteral("zentrel_test"), QString()));
    ASSERT_TRUE(spin([&] { return received.count() == 2; }));
    EXPECT_EQ(received.at(1).at(0).toString(), QString());
}

TEST_F(SingleInstanceTest, anotherIdIsAnotherProgram)
{
    SingleInstance first(QStringLiteral("zentrel_a"));
    SingleInstance other(QStringLiteral("zentrel_b"));
    EXPECT_FALSE(other.isRunning());
    EXPECT_TRUE(other.isListening());
}

TEST_F(SingleInstanceTest, withoutAListeningPrimaryOrWithATooLongTextNothingIsSent)
{
    // The lock is held (by this process) but nobody listens: the sender gives up at once.
    QLockFile held(SingleInstance::lockFilePath(QStringLiteral("zentrel_nobody")));
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance second(QStringLiteral("zentrel_nobody"));
    ASSERT_TRUE(second.isRunning());
    EXPECT_FALSE(second.isListening());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(second.sendMessage(QStringLiteral("a.zudav"), 2000));
    // Well below the 2000 ms allowed: a connection that cannot be made ends the attempt without
    // using up the time-out.
    EXPECT_LT(clock.elapsed(), 1000);

    SingleInstance first(QStringLiteral("zentrel_long"));
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    QSignalSpy refused(&first, &SingleInstance::messageRefused);
    // Each x is one byte in UTF-8, so the text is exactly one byte over the limit.
    EXPECT_FALSE(sendFromOtherThread(QStringLiteral("zentrel_long"),
                                     QString(InstanceMessage::maxTextBytes + 1, QLatin1Char('x'))));
    // The condition never holds, so this just serves for 200 ms. Any frame or broken connection
    // from the sender would show up as a signal by then.
    spin([] { return false; }, 200);
    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(refused.count(), 0);
}

TEST_F(SingleInstanceTest, aPrimaryThatDoesNotAnswerCostsTheSenderOnlyItsTimeOut)
{
    // Holds the lock and listens, but never serves: the kernel accepts the connection, nobody reads.
    SingleInstance first(QStringLiteral("zentrel_hung"));
    ASSERT_TRUE(first.isListening());
    SingleInstance second(QStringLiteral("zentrel_hung"));
    ASSERT_TRUE(second.isRunning());
    QElapsedTimer clock;
    clock.start();
    // Both instances live in this thread, and the blocking call keeps the event loop from running,
    // so the first one cannot answer.
    EXPECT_FALSE(second.sendMessage(QStringLiteral("a.zudav"), 300));
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST_F(SingleInstanceTest, aLockLeftByADeadProcessIsTakenOverWithItsSocket)
{
    const QString id = QStringLiteral("zentrel_crashed");
    {
        // Written in the layout QLockFile uses: process id, application name and host name, one
        // per line. The host must be this machine, because a process id from another host says
        // nothing about whether its owner still runs.
        QFile lock(SingleInstance::lockFilePath(id));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // A process id above the kernel's limit never runs.
        lock.write("4194305\nzentrelW6\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Stands in the place of the dead process's socket. Listening fails on a path that already
        // exists, so the new primary has to clear it first.
        QFile socketFile(QDir::tempPath() + QStringLiteral("/") + SingleInstance::serverName(id));
        ASSERT_TRUE(socketFile.open(QIODevice::WriteOnly));
    }
    SingleInstance next(id);
    EXPECT_FALSE(next.isRunning());
    ASSERT_TRUE(next.isListening());
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    EXPECT_TRUE(sendFromOtherThread(id, QStringLiteral("b.zudav")));
    EXPECT_TRUE(spin([&] { return received.count() == 1; }));
}

TEST_F(SingleInstanceTest, badSendersAreRefusedAndTheNextGoodMessageStillArrives)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // A fragment that must occur in the text of the refusal signal, so that a case refused on
        // other grounds fails.
        const char* reason;
    };
    // The mark is followed by a four-byte length, highest byte first: 00 01 00 01 is 65537, one
    // more than 64 KiB. No text follows, so the length alone must bring the refusal. The size 4 is
    // given because the literal contains zero bytes.
    const QByteArray tooLong = InstanceMessage::mark + QByteArray("\x00\x01\x00\x01", 4);
    // In the UTF-8 case C3 opens a two-byte character, but 28 cannot continue one. The stalled
    // case sends two of the four length bytes and then nothing.
    const Case cases[] = {
        {"not a frame", QByteArrayLiteral("hello there"), "not a single-instance message"},
        {"over 64 KiB", tooLong, "longer than"},
        {"not UTF-8", InstanceMessage::mark + QByteArray("\x00\x00\x00\x02\xC3\x28", 6), "not UTF-8"},
        {"bytes after the frame", InstanceMessage::encode(QStringLiteral("a")) + "zz", "bytes after the end"},
        {"stalled half-way", InstanceMessage::mark + QByteArray("\x00\x00", 2), "stalled"},
    };
    SingleInstance first(QStringLiteral("zentrel_bad"));
    // Shorter than the 1000 ms the raw sender stays connected, so the half-sent frame runs into
    // this time-out and not into an early close.
    first.setReadTimeout(300);
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    QSignalSpy refused(&first, &SingleInstance::messageRefused);
    int refusals = 0;
    for (const Case& c : cases) {
        const QByteArray reply = rawFromOtherThread(QStringLiteral("zentrel_bad"), c.bytes, 1000);
        // Waits for exactly one more refusal than before, which ties the text read below to this
        // case.
        ASSERT_TRUE(spin([&] { return refused.count() == refusals + 1; })) << c.name;
        ++refusals;
        EXPECT_TRUE(refused.last().at(0).toString().contains(QLatin1String(c.reason)))
            << c.name << ": " << qPrintable(refused.last().at(0).toString());
        EXPECT_TRUE(reply.isEmpty()) << c.name << " was acknowledged";
    }
    EXPECT_EQ(received.count(), 0);
    // The same primary has refused every bad sender by now and must still accept a proper one.
    EXPECT_TRUE(sendFromOtherThread(QStringLiteral("zentrel_bad"), QStringLiteral("good.zudav")));
    ASSERT_TRUE(spin([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("good.zudav"));
}

TEST_F(SingleInstanceTest, aSenderThatClosesEarlyIsRefusedAndManyIdleOnesAreBounded)
{
    SingleInstance first(QStringLiteral("zentrel_many"));
    first.setReadTimeout(400);
    QSignalSpy refused(&first, &SingleInstance::messageRefused);
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    // Idle connections from another thread, more than the primary serves at once.
    std::promise<void> release;
    // The worker keeps its sockets open until the promise is fulfilled. If they closed sooner, the
    // refusals would give an early close as the reason instead of the time-out.
    std::shared_future<void> released = release.get_future().share();
    auto idle = std::async(std::launch::async, [&] {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        for (int i = 0; i < SingleInstance::maxConnections + 3; ++i) {
            sockets.push_back(std::make_unique<QLocalSocket>());
            sockets.back()->connectToServer(SingleInstance::serverName(QStringLiteral("zentrel_many")));
            sockets.back()->waitForConnected(2000);
        }
        released.wait();
    });
    // Refusals for different reasons come through one signal, so they are told apart by their
    // text.
    const auto countOf = [&](const char* reason) {
        int n = 0;
        for (const QList<QVariant>& args : refused)
            n += args.at(0).toString().contains(QLatin1String(reason)) ? 1 : 0;
        return n;
    };
    // The loop opens three connections more than the primary serves at once, and just those three
    // are turned away.
    EXPECT_TRUE(spin([&] { return countOf("too many") == 3; }));
    // The idle ones are dropped after the read time-out, and the primary serves again.
    EXPECT_TRUE(spin([&] { return countOf("stalled") == SingleInstance::maxConnections; }));
    // Has to come before idle is waited for or destroyed: the future of std::async blocks in its
    // destructor until the worker returns.
    release.set_value();
    spin([&] { return idle.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(sendFromOtherThread(QStringLiteral("zentrel_many"), QStringLiteral("c.zudav")));
    EXPECT_TRUE(spin([&] { return received.count() == 1; }));

    const int before = refused.count();
    // With a wait of 0 the reading loop is skipped and the socket closes after sending the mark
    // alone. That comes well before the 400 ms time-out, so the reason is the early close and not
    // a stall.
    rawFromOtherThread(QStringLiteral("zentrel_many"), InstanceMessage::mark, 0);
    EXPECT_TRUE(spin([&] { return refused.count() == before + 1; }));
    EXPECT_TRUE(refused.last().at(0).toString().contains(QLatin1String("closed before the end")));
}
