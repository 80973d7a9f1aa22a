#pragma once

#include "ptwutils/lib/QueuedCall.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

namespace zor::test {

// A counting semaphore whose hand-over the thread sanitizer sees (QSemaphore is ordered inside Qt, which it does not).
class Semaphore
{
public:
    void release()
    {
        {
            const std::lock_guard<std::mutex> locker(m_mutex);
            ++m_count;
        }
        m_changed.notify_all();
    }
    bool tryAcquire(int timeoutMs)
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        if (!m_changed.wait_for(locker, std::chrono::milliseconds(timeoutMs), [this] { return m_count > 0; }))
            return false;
        --m_count;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// Runs the call in the receiver's thread and waits for it, at most the timeout, as a blocking queued call does, but
// ordered where the thread sanitizer sees it. False when Qt refused the call or it did not end in time.
inline bool callBlocking(QObject* receiver, const std::function<void()>& call, int timeoutMs = 60000)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    if (!zor::sync::invokeQueued(receiver, [call, done] {
            call();
            done->set_value();
        }))
        return false;
    return ended.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

} // namespace zor::test
