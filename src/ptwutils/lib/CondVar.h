#pragma once

#include "ptwutils/lib/CancelTypeGuard.h"
#include "ptwutils/lib/Mutex.h"
#include "ptwutils/lib/SyncException.h"
#include "ptwutils/lib/SyncObject.h"

#include <pthread.h>

namespace zor::sync {

// Named POSIX condition variable with its own recursive mutex. Every wake-up is a broadcast and every wait lasts
// until the condition holds or the thread is cancelled; a cancelled waiter releases the mutex on its way out.
// The mutex also guards further state of the owner (lock() and unlock()).
class CondVar : public Object
{
public:
    explicit CondVar(const char* name)
        : Object(name)
        , m_mutex(name)
    {
        const int result = pthread_cond_init(&m_condition, nullptr);
        if (result != 0)
            throw Exception(name, "pthread_cond_init", result);
    }

    virtual ~CondVar()
    {
        const int result = pthread_cond_destroy(&m_condition);
        if (result != 0)
            Exception::terminate(name(), "pthread_cond_destroy", result);
    }

    void lock() const { m_mutex.lock(); }
    void unlock() const { m_mutex.unlock(); }

    // With the mutex held. The result is not looked at: callers always test their condition again.
    void wait() const { pthread_cond_wait(&m_condition, m_mutex.native()); }

    void broadcast() const
    {
        const int result = pthread_cond_broadcast(&m_condition);
        if (result != 0)
            throw Exception(name(), "pthread_cond_broadcast", result);
    }

    // Waits while predicate() holds; the predicate runs with the mutex held, before the first wait and after
    // every wake-up. Cancellation is deferred until the clean-up handler that unlocks the mutex is registered.
    template <typename Predicate>
    void waitWhile(Predicate predicate) const
    {
        CancelTypeGuard deferred(PTHREAD_CANCEL_DEFERRED);
        lock();
        pthread_cleanup_push(&zor::sync::unlock, &m_mutex);
        deferred.restore();
        while (predicate())
            wait();
        pthread_cleanup_pop(1);
    }

protected:
    // Stores a value under the mutex and wakes every waiter, also when the value did not change.
    template <typename T>
    void store(T& field, const T& value)
    {
        CancelTypeGuard deferred(PTHREAD_CANCEL_DEFERRED);
        lock();
        field = value;
        try {
            broadcast();
        } catch (...) {
            // Also lets a forced unwind of thread cancellation pass on.
            unlock();
            throw;
        }
        unlock();
    }

private:
    mutable Mutex m_mutex;
    mutable pthread_cond_t m_condition;
};

} // namespace zor::sync
