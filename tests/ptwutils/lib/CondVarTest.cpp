/*
 * Checks how threads wait on CondVarBool and CondVarT: set() stores a value and wakes the waiters,
 * waitUntil() blocks until a value is stored, and waitWhile() blocks as long as its predicate
 * holds. The predicate runs with the mutex held, so a test can take lock() to change what it reads
 * or to learn that the waiter has begun to wait. The last part cancels a waiting thread and checks
 * that the mutex is free afterwards.
 */
#include "ptwutils/lib/CondVarBool.h"
#include "ptwutils/lib/CondVarT.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using zor::sync::CondVarBool;
using zor::sync::CondVarT;

namespace {

// Polls every millisecond and gives up after the limit, so a slow machine only takes longer. The
// condition runs on the calling thread, and what it shares with other threads has to be atomic.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

TEST(CondVarTest, valuesStartFalseAndZero)
{
    CondVarBool flag("HCL trig paused");
    CondVarT<unsigned long long> position("HCL reader pos w/condvar");
    EXPECT_FALSE(flag.value());
    EXPECT_EQ(position.value(), 0u);
}

TEST(CondVarTest, setBeforeAnyWaiterLetsWaitUntilReturnAtOnce)
{
    CondVarBool flag("DeviceManagerIsReady");
    flag.set(true);
    // The value is set before the wait, so no wake-up will follow; this returns only because the
    // stored value is tested first.
    flag.waitUntil(true);
    EXPECT_TRUE(flag.value());
}

TEST(CondVarTest, waiterReturnsWhenTheExpectedValueIsSet)
{
    CondVarT<unsigned long long> position("HCL reader pos w/condvar");
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        position.waitUntil(42);
        returned.store(true);
    });
    position.set(41);
    // 41 must not release the waiter, and the pause gives a wrong return time to show. A waiter
    // that starts late does no harm, since it tests the stored value.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned.load());
    position.set(42);
    waiter.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(position.value(), 42u);
}

TEST(CondVarTest, settingTheStoredValueWakesWaitersWhoTestAgainAndKeepWaiting)
{
    CondVarBool flag("HCL trig paused");
    std::atomic<int> evaluations{0};
    std::atomic<bool> returned{false};
    bool release = false; // guarded by the condition variable's mutex
    std::thread waiter([&] {
        flag.waitWhile([&] {
            ++evaluations;
            return !release;
        });
        returned.store(true);
    });
    ASSERT_TRUE(eventually([&] { return evaluations.load() >= 1; }));
    // The waiter holds the mutex from its first test until it waits, so this set finds it waiting.
    flag.set(false);
    // A second evaluation shows that storing the value already there still wakes the waiters.
    ASSERT_TRUE(eventually([&] { return evaluations.load() >= 2; }));
    EXPECT_FALSE(returned.load());
    // release is a plain bool read by the predicate, so it is written under the same mutex. The
    // change alone wakes nobody; the set() after it does.
    flag.lock();
    release = true;
    flag.unlock();
    flag.set(false);
    waiter.join();
    EXPECT_TRUE(returned.load());
}

namespace {

struct CancelCase
{
    const char* name;
    int type;
};

struct WaiterContext
{
    CondVarBool* flag;
    int cancelType;
    std::atomic<bool>* waiting;
};

void* waitForever(void* argument)
{
    auto* context = static_cast<WaiterContext*>(argument);
    int previous = 0;
    // The cancel type belongs to the calling thread, so it is set here and not by the test.
    pthread_setcanceltype(context->cancelType, &previous);
    // The predicate never turns false, so only cancellation ends this thread. A normal return
    // would give nullptr, which the test tells apart from PTHREAD_CANCELED.
    context->flag->waitWhile([context] {
        context->waiting->store(true);
        return true;
    });
    return nullptr;
}

class CondVarCancelTest : public ::testing::TestWithParam<CancelCase>
{
};

} // namespace

TEST_P(CondVarCancelTest, cancelledWaiterReleasesTheMutex)
{
    CondVarBool flag("HCL trig paused");
    std::atomic<bool> waiting{false};
    WaiterContext context{&flag, GetParam().type, &waiting};
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, &waitForever, &context), 0);
    ASSERT_TRUE(eventually([&] { return waiting.load(); }));
    // The waiter leaves the predicate holding the mutex, so lock() returns only once it waits.
    flag.lock();
    flag.unlock();
    ASSERT_EQ(pthread_cancel(thread), 0);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(thread, &result), 0);
    EXPECT_EQ(result, PTHREAD_CANCELED);

    std::atomic<bool> locked{false};
    // A second thread tries the mutex, so one left locked shows up as a time-out and does not
    // block the test itself.
    std::thread other([&] {
        flag.lock();
        locked.store(true);
        flag.unlock();
    });
    // A thread stuck in lock() cannot be joined, and destroying a joinable std::thread ends the
    // program, hence the detach in that case.
    const bool released = eventually([&] { return locked.load(); });
    if (released)
        other.join();
    else
        other.detach();
    EXPECT_TRUE(released);
}

INSTANTIATE_TEST_SUITE_P(CancelTypes, CondVarCancelTest,
                         ::testing::Values(CancelCase{"deferred", PTHREAD_CANCEL_DEFERRED},
                                           CancelCase{"asynchronous", PTHREAD_CANCEL_ASYNCHRONOUS}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });
