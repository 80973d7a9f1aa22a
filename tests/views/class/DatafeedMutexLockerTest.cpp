/*
 * Checks when taking a view's datafeed lock writes the deadlock warning to the error log: the
 * outermost hold does so in a thread that has a Transaction open, while a nested hold, or a
 * Transaction open in another thread, does not. Each test starts its ErrorLog before it locks and
 * searches the collected text afterwards. The lock depth is read inside and after the scopes,
 * which shows that a reported hold is still taken and given back.
 */
#include "views/class/DatafeedMutexLocker.h"

#include "param/Transaction.h"
#include "views/ViewsTestKit.h"
#include "views/class/TestView.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

const char* const lockerTestWarning =
    "EXTREME PROBABILITY OF DEADLOCK, ALWAYS CLOSE Transaction BEFORE LOCKING DATAFEEDMUTEX ! ! !";

int lockerTestLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

class DatafeedMutexLockerTest : public ::testing::Test
{
protected:
    TestView view{QStringLiteral("noFile"), {}};
};

} // namespace

TEST_F(DatafeedMutexLockerTest, theOutermostHoldUnderTheThreadsOwnTransactionIsReportedAndTaken)
{
    ErrorLog log;
    {
        Transaction guard;
        DatafeedMutexLocker locker(&view);
        EXPECT_EQ(view.datafeedLockDepth(), 1);
    }
    EXPECT_EQ(view.datafeedLockDepth(), 0);
    const std::string text = log.take();
    const size_t at = text.find(lockerTestWarning);
    ASSERT_NE(at, std::string::npos) << text;
    // The warning, then a call stack of up to 30 lines.
    const int lines = lockerTestLines(text.substr(at));
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 31 + 2);
}

TEST_F(DatafeedMutexLockerTest, aNestedHoldOrAnotherThreadsTransactionIsNotReported)
{
    ErrorLog log;
    {
        DatafeedMutexLocker outer(&view);
        Transaction guard;
        // This thread has a Transaction open here as in the test above, but the view is already
        // locked, so the hold is the second and not the outermost.
        DatafeedMutexLocker inner(&view);
        EXPECT_EQ(view.datafeedLockDepth(), 2);
    }
    EXPECT_EQ(view.datafeedLockDepth(), 0);

    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    QThread* owner = QThread::create([&] {
        Transaction guard;
        held = true;
        while (!release)
            QThread::msleep(1);
    });
    owner->start();
    // Without this wait the lock below could be taken before the other thread's Transaction is
    // open.
    while (!held)
        QThread::msleep(1);
    {
        DatafeedMutexLocker locker(&view);
        EXPECT_EQ(view.datafeedLockDepth(), 1);
    }
    release = true;
    owner->wait();
    delete owner;
    EXPECT_EQ(view.datafeedLockDepth(), 0);
    EXPECT_EQ(log.take().find(lockerTestWarning), std::string::npos);
}
