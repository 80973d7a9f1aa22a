/*
 * Exercises the two cancellation guards and the real-time priority helper on real threads. A guard
 * sets the calling thread's cancel type or state when built, and puts the old value back on
 * restore() or at the end of its scope. Cancel settings belong to a thread, so tests that run in
 * the same thread have to leave them at the defaults.
 */
#include "ptwutils/lib/CancelStateGuard.h"
#include "ptwutils/lib/CancelTypeGuard.h"
#include "ptwutils/lib/SetRealTimeWithPriority.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <thread>

using zor::sync::CancelStateGuard;
using zor::sync::CancelTypeGuard;

namespace {

int currentCancelType()
{
    // Pthreads has no plain getter, so the old value is read by setting a new one and is then put
    // back. Between the two calls the thread is briefly deferred, whatever it was before.
    int type = 0;
    pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &type);
    pthread_setcanceltype(type, nullptr);
    return type;
}

int currentCancelState()
{
    int state = 0;
    pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, &state);
    pthread_setcancelstate(state, nullptr);
    return state;
}

} // namespace

TEST(CancelGuardTest, typeGuardRestoresThePreviousTypeOnDestruction)
{
    ASSERT_EQ(currentCancelType(), PTHREAD_CANCEL_DEFERRED);
    {
        CancelTypeGuard guard(PTHREAD_CANCEL_ASYNCHRONOUS);
        EXPECT_EQ(currentCancelType(), PTHREAD_CANCEL_ASYNCHRONOUS);
    }
    EXPECT_EQ(currentCancelType(), PTHREAD_CANCEL_DEFERRED);
}

TEST(CancelGuardTest, restoredGuardLeavesALaterChangeAlone)
{
    {
        CancelTypeGuard guard(PTHREAD_CANCEL_ASYNCHRONOUS);
        guard.restore();
        EXPECT_EQ(currentCancelType(), PTHREAD_CANCEL_DEFERRED);
        // Stands for a change made by other code after restore(). If the destructor restored a
        // second time, the type would be deferred again after the block.
        pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
    }
    EXPECT_EQ(currentCancelType(), PTHREAD_CANCEL_ASYNCHRONOUS);
    // The guard no longer resets this thread, so the test does it by hand; the first test asserts
    // a deferred type on entry.
    pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, nullptr);
}

// The check holds in the default build too, where assert() is compiled out.
TEST(CancelGuardDeathTest, refusedTypeOrStateEndsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // EXPECT_DEATH runs the statement in a child process, so the abort does not end the test run.
    EXPECT_DEATH({ CancelTypeGuard guard(12345); },
                 "CancelTypeGuard: pthread_setcanceltype: Assertion `!result' failed");
    EXPECT_DEATH({ CancelStateGuard guard(12345); },
                 "CancelStateGuard: pthread_setcancelstate: Assertion `!result' failed");
}

TEST(CancelGuardTest, stateGuardRestoresThePreviousStateOnDestruction)
{
    {
        CancelStateGuard guard(PTHREAD_CANCEL_DISABLE);
        EXPECT_EQ(currentCancelState(), PTHREAD_CANCEL_DISABLE);
    }
    EXPECT_EQ(currentCancelState(), PTHREAD_CANCEL_ENABLE);
}

namespace {

struct DisabledContext
{
    // Atomic because one thread writes each flag while the other may be running.
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> survivedTestPoint{false};
};

void* cancelledAfterRestore(void* argument)
{
    auto* context = static_cast<DisabledContext*>(argument);
    // A new thread starts with cancellation enabled but deferred. A request that arrives before
    // this line therefore stays pending, as no cancellation point comes earlier.
    CancelStateGuard guard(PTHREAD_CANCEL_DISABLE);
    while (!context->cancelRequested.load())
        std::this_thread::yield();
    pthread_testcancel();
    context->survivedTestPoint.store(true);
    guard.restore();
    // The pending request takes effect here, so the join yields PTHREAD_CANCELED; reaching the
    // return would yield null instead.
    pthread_testcancel();
    return nullptr;
}

} // namespace

TEST(CancelGuardTest, cancellationWaitsUntilTheStateGuardIsRestored)
{
    DisabledContext context;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, &cancelledAfterRestore, &context), 0);
    ASSERT_EQ(pthread_cancel(thread), 0);
    // Set only after pthread_cancel() has returned, so the thread's first test point is sure to
    // run with a request pending.
    context.cancelRequested.store(true);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(thread, &result), 0);
    EXPECT_TRUE(context.survivedTestPoint.load());
    EXPECT_EQ(result, PTHREAD_CANCELED);
}

TEST(RealTimePriorityTest, refusedSchedulingIsReportedOnceOnStandardOutput)
{
    // No system accepts this priority, so every call fails; only the first says so.
    testing::internal::CaptureStdout();
    zor::sync::thread::SetRealTimeWithPriority(1000);
    zor::sync::thread::SetRealTimeWithPriority(1000);
    zor::sync::thread::SetRealTimeWithPriority(1000);
    const std::string output = testing::internal::GetCapturedStdout();
    // rfind() with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(output.rfind("void zor::sync::thread::SetRealTimeWithPriority(int) pthread_setschedparam() error: ", 0),
              0u)
        << output;
    EXPECT_NE(output.find(" see "), std::string::npos);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
}
