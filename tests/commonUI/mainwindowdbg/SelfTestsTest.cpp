/*
 * Exercises the debug window's smaller commands: writing the point file, the hold torture timer,
 * the queued session sync, the pulsers menu entry and the random numbers. Most tests drive a
 * MainWindowDbg directly and then inspect what it leaves behind, such as a file, a timer's state
 * or events on the session. The random numbers come from one sequence shared through static
 * functions, so a test can seed it, note the draws, seed it again and predict what the window will
 * do.
 */
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "session/RegisterClasses.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zor::param::Transaction;

TEST(PointFileTest, firstPointIsTwoTruncatedIntegersAndTheRestBigEndianDoubles)
{
    // The first point is cut towards zero, 10.7 to 10 and -3.2 to -3, where rounding would give 11
    // and rounding down -4. Two 4-byte integers and two 8-byte doubles make the 24 bytes.
    const QByteArray bytes = MainWindowDbg::pointFileBytes({QPointF(10.7, -3.2), QPointF(1.5, 2.5)});
    EXPECT_EQ(bytes.toHex(), "0000000afffffffd3ff80000000000004004000000000000");
    EXPECT_EQ(bytes.size(), 24);
    EXPECT_TRUE(MainWindowDbg::pointFileBytes({}).isEmpty());
}

TEST(PointFileTest, savePointFileWritesTheFirstScansSamplePointsInTheCurrentFolder)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The command writes to the process's current folder, so the test moves into a temporary one
    // and goes back at the end, before that folder is removed.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    MainWindowDbg window;
    window.savePointFile();
    EXPECT_FALSE(QFile::exists(QStringLiteral("testPointFile"))) << "no open file: nothing";
    {
        zor::config::test::OpenFile open(QStringLiteral("points"), QString());
        QByteArray expected;
        {
            Transaction guard;
            const auto& scans = open.file->config().scans().children();
            ASSERT_FALSE(scans.isEmpty());
            // Expected bytes are taken from the scan's own sample points; the transaction closes
            // before the command runs.
            expected =
                MainWindowDbg::pointFileBytes(static_cast<zor::config::Scan*>(scans.first())->samplePoints.get());
        }
        window.savePointFile();
        QFile file(QStringLiteral("testPointFile"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected);
        // Without this, an empty file would match an empty list of points and prove nothing.
        EXPECT_FALSE(expected.isEmpty());
    }
    QDir::setCurrent(before);
}

TEST(HoldTortureTest, firstUseArmsATickAfter15msAndTheSecondStopsIt)
{
    MainWindowDbg window;
    // Takes the timer by type alone, so the test relies on findChild reaching the torture's timer.
    auto* timer = window.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    window.toggleHoldTorture();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 15);
    window.toggleHoldTorture();
    EXPECT_FALSE(timer->isActive());
    window.toggleHoldTorture();
    EXPECT_TRUE(timer->isActive()) << "a third use starts it again";
    // The tick comes 15 ms later on an idle machine; a loaded one may take longer.
    QDeadlineTimer deadline(5000);
    // qWait turns the event loop, without which the timer could not fire. A tick that went on
    // would have armed the timer again before the loop looks at it.
    while (timer->isActive() && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_FALSE(timer->isActive()) << "without a file the first tick ends the torture";
}

namespace {

int userStateOf(zor::config::File& file)
{
    Transaction guard;
    return int(file.config().userState().get().value());
}

// Counts the queued calls delivered to an object.
class QueuedCalls : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt delivers queued invocations as MetaCall events. Returning false passes the event on,
        // so the call is counted and still runs.
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

TEST(HoldTortureTest, aStoppedFileIsPlayedThenATenthOfTheTicksLiftTheSuspensionAndTheRestAskForASync)
{
    zor::session::registerClasses();
    zor::config::test::OpenFile open(QStringLiteral("torture"), QString());
    MainWindowDbg window;
    auto* timer = window.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // The draws the ticks will take, in order.
    const quint32 seed = 17;
    MainWindowDbg::seedRandom(seed);
    // Draws are recorded first, then the same seed replays them for the window. Forty ticks take
    // at most two each, so 200 are plenty.
    QList<int> draws;
    for (int i = 0; i < 200; ++i)
        draws << MainWindowDbg::randomNumber();
    MainWindowDbg::seedRandom(seed);
    int next = 0;
    int lifted = 0;
    int asked = 0;
    for (int tick = 0; tick < 40; ++tick) {
        // Read before the tick, which may change the state.
        const bool stopped = userStateOf(*open.file) == 0;
        window.holdTorture();
        const int state = userStateOf(*open.file);
        // A tick on a stopped file takes no draw for its action, so next must not advance here.
        // Otherwise one draw picks the action: 3276 lifts the suspension, 3277 asks for a sync,
        // the limit being a tenth of 32767.
        if (stopped) {
            EXPECT_EQ(state, 1) << "a stopped file is played, tick " << tick;
        } else if (draws.at(next++) < 3276.7) {
            // Lifting the suspension stops the acquisition first: the state reads Stop.
            EXPECT_EQ(state, 0) << "tick " << tick;
            ++lifted;
        } else {
            EXPECT_EQ(state, 1) << "a sync request leaves the state, tick " << tick;
            ++asked;
        }
        EXPECT_TRUE(timer->isActive()) << tick;
        // Each tick takes a further draw for the next delay: 16384 gives 75 ms, 32767 the full
        // 150.
        EXPECT_EQ(timer->interval(), int(draws.at(next++) / 32767.0 * 150)) << tick;
        EXPECT_LE(timer->interval(), 150);
    }
    EXPECT_GT(lifted, 0);
    EXPECT_GT(asked, lifted);
    window.toggleHoldTorture();
    EXPECT_FALSE(timer->isActive()) << "the next use stops it";
    Transaction guard;
    open.file->config().userState().setValue(zor::config::UserStateValue(zor::enums::UserState::STOP));
}

TEST(QuickCommandTest, syncSessionZeroQueuesTheSessionsSyncAndReturnsBeforeItRuns)
{
    zor::session::registerClasses();
    zor::config::test::OpenFile open(QStringLiteral("sync"), QString());
    MainWindowDbg window;
    QObject* session = nullptr;
    {
        Transaction guard;
        session = &zor::config::File::defaultFile()->session();
    }
    // Empties the event queue first, so calls left from opening the file are not counted.
    QCoreApplication::processEvents();
    QueuedCalls calls;
    session->installEventFilter(&calls);
    window.syncSessionState();
    EXPECT_EQ(calls.count, 0) << "nothing ran during the command";
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.count, 1) << "the sync ran from the event loop";
    session->removeEventFilter(&calls);
}

TEST(PulsersTest, everyUseLeavesTheEntryUnchecked)
{
    MainWindowDbg window;
    // Finds the entry by position, as the first one in the last menu; reordering the menus breaks
    // this test.
    QAction* pulsers = window.menuBar()->actions().last()->menu()->actions().first();
    ASSERT_TRUE(pulsers->isChecked());
    pulsers->trigger();
    EXPECT_FALSE(pulsers->isChecked());
    // Triggering a checkable action flips it, so this second use would check it again unless the
    // command itself clears the mark.
    pulsers->trigger();
    EXPECT_FALSE(pulsers->isChecked());
}

TEST(RandomNumberTest, drawsLieIn0To32767AndASeedRepeatsThem)
{
    MainWindowDbg::seedRandom(7);
    QList<int> first;
    for (int i = 0; i < 200; ++i)
        first << MainWindowDbg::randomNumber();
    MainWindowDbg::seedRandom(7);
    for (int i = 0; i < 200; ++i) {
        const int r = MainWindowDbg::randomNumber();
        EXPECT_EQ(r, first.at(i));
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
}
