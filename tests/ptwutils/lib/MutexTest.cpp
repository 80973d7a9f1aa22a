/*
 * Checks that zor::sync::Mutex lets the thread holding it lock again, keeps other threads out
 * until every lock is matched by an unlock, and throws zor::sync::Exception when an unlock fails.
 * Ownership belongs to a thread, so the cases that ask whether the mutex is free do so from a
 * second thread. The exception cases look at the start of the message, the severity and the base
 * type it can be caught as.
 */
#include "ptwutils/lib/Mutex.h"
#include "ptwutils/lib/SyncException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using zor::sync::Mutex;

namespace {

// Runs body in a helper thread and answers whether it finished within the time; a stuck helper is left behind.
bool finishesWithin(std::function<void()> body, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    // Shared by value with the helper, because a detached helper can outlive this call and a
    // reference to a local flag would dangle.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread helper([body, done] {
        body();
        done->store(true);
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The join comes only after the flag is set, so it cannot hang. A std::thread destroyed while
    // still joinable ends the program, hence the detach on the other path.
    if (done->load()) {
        helper.join();
        return true;
    }
    helper.detach();
    return false;
}

} // namespace

TEST(MutexTest, ownerLocksTwiceAndMustUnlockTwice)
{
    Mutex mutex("HCL test mutex");
    mutex.lock();
    mutex.lock();
    mutex.unlock();
    mutex.unlock();
    // A third unlock finds the mutex no longer owned.
    EXPECT_THROW(mutex.unlock(), zor::sync::Exception);
    // A leftover lock count would block the helper, and the answer would be false after five
    // seconds instead of a hung test run.
    EXPECT_TRUE(finishesWithin([&mutex] {
        mutex.lock();
        mutex.unlock();
    }));
}

TEST(MutexTest, stillHeldOnceAfterOneOfTwoUnlocks)
{
    Mutex mutex("HCL test mutex");
    mutex.lock();
    mutex.lock();
    mutex.unlock();
    std::atomic<bool> otherGotIt{false};
    std::thread other([&] {
        mutex.lock();
        otherGotIt.store(true);
        mutex.unlock();
    });
    // Time for the other thread to get through if the mutex were wrongly free. A correct mutex
    // passes whatever the scheduling, so a slow machine cannot fail this check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherGotIt.load());
    mutex.unlock();
    other.join();
    EXPECT_TRUE(otherGotIt.load());
}

TEST(MutexTest, failedUnlockNamesObjectCallAndErrorWithBacktrace)
{
    Mutex mutex("HCL trig paused");
    try {
        mutex.unlock();
        FAIL() << "unlock of a mutex that is not held succeeded";
    } catch (const zor::sync::Exception& e) {
        // Only the beginning is compared, since a backtrace that differs from run to run follows
        // it.
        const QString expected = QStringLiteral("hsync object:\"HCL trig paused\" pthread_mutex_unlock errno: (%1) %2")
                                     .arg(EPERM)
                                     .arg(qt_error_string(EPERM));
        EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("\nBacktrace:\n")));
        EXPECT_EQ(e.severity(), 5);
    }
}

TEST(SyncExceptionTest, lockFailureTextBeginsWithQuotedNameAndCall)
{
    const zor::sync::Exception e("HCL trig paused", "pthread_mutex_lock", EAGAIN);
    EXPECT_TRUE(
        e.message().startsWith(QStringLiteral("hsync object:\"HCL trig paused\" pthread_mutex_lock errno: (%1) %2")
                                   .arg(EAGAIN)
                                   .arg(qt_error_string(EAGAIN))))
        << e.message().toStdString();
}

TEST(SyncExceptionTest, isCaughtAsProgramException)
{
    bool caught = false;
    try {
        // Thrown as the derived type and caught by reference to the base.
        throw zor::sync::Exception("HCL_Allow", "sem_post", EINVAL);
    } catch (const zor::Exception& e) {
        caught = e.message().contains(QStringLiteral("sem_post"));
    }
    EXPECT_TRUE(caught);
}
