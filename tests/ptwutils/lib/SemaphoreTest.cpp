/*
 * Checks that zor::sync::Semaphore counts from zero, with post adding one, wait taking one or
 * blocking, and reset dropping whatever has piled up. The two threaded cases show that one post
 * lets exactly one wait through and that a signal ends a wait without using a count. Their polling
 * loops have deadlines.
 */
#include "ptwutils/lib/Semaphore.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

using zor::sync::Semaphore;

TEST(SemaphoreTest, startsAtZeroAndCountsPosts)
{
    Semaphore semaphore("HCL_TRIG");
    EXPECT_EQ(semaphore.getValue(), 0);
    semaphore.post();
    semaphore.post();
    EXPECT_EQ(semaphore.getValue(), 2);
    semaphore.wait();
    EXPECT_EQ(semaphore.getValue(), 1);
}

TEST(SemaphoreTest, resetAfterSeveralPostsBringsTheCountBackToZero)
{
    Semaphore semaphore("HCL_Allow");
    for (int i = 0; i < 5; ++i)
        semaphore.post();
    semaphore.reset();
    EXPECT_EQ(semaphore.getValue(), 0);
}

TEST(SemaphoreTest, postFromAnotherThreadReleasesOneWait)
{
    Semaphore semaphore("HCL_TRIG");
    std::atomic<int> passed{0};
    std::thread waiter([&] {
        semaphore.wait();
        ++passed;
        semaphore.wait();
        ++passed;
    });
    // It does not matter whether the waiter already blocks: the count keeps the post until it is
    // taken.
    semaphore.post();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (passed.load() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives the waiter time to slip through its second wait if one post released more than one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(passed.load(), 1);
    semaphore.post();
    waiter.join();
    EXPECT_EQ(passed.load(), 2);
}

namespace {

// Has to be a real handler: an ignored signal would not interrupt the wait, and the default action
// would end the process.
void ignoreSignal(int) {}

} // namespace

TEST(SemaphoreTest, waitInterruptedBySignalReturnsWithoutTakingACount)
{
    struct sigaction action = {};
    // The flags stay zero, without SA_RESTART, so that an interrupted wait returns instead of
    // being resumed by the system.
    action.sa_handler = &ignoreSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

    Semaphore semaphore("HCL_TRIG");
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        semaphore.wait();
        returned.store(true);
    });
    // The signal may arrive before the waiter blocks; repeat until one interrupts the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!returned.load() && std::chrono::steady_clock::now() < deadline) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Noted before the post below, which also makes the waiter return. Without that post a wait
    // that ignores signals would leave the join hanging.
    const bool interrupted = returned.load();
    if (!interrupted)
        semaphore.post();
    waiter.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(semaphore.getValue(), 0);
}
