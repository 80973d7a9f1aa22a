#pragma once

#include <pthread.h>

#include <cassert>

namespace zor::sync {

// Sets the calling thread's POSIX cancellation type (deferred or asynchronous) for a scope and restores the
// previous one.
class CancelTypeGuard
{
public:
    explicit CancelTypeGuard(int type)
        : m_previous(-1)
    {
        const int result = pthread_setcanceltype(type, &m_previous);
        assert(!result);
        (void)result;
    }

    ~CancelTypeGuard()
    {
        if (m_previous != -1)
            restore();
    }

    CancelTypeGuard(const CancelTypeGuard&) = delete;
    CancelTypeGuard& operator=(const CancelTypeGuard&) = delete;

    // Sets the previous type again; the destructor then leaves it alone.
    void restore()
    {
        int ignored = 0;
        const int result = pthread_setcanceltype(m_previous, &ignored);
        assert(!result);
        (void)result;
        m_previous = -1;
    }

private:
    int m_previous;
};

} // namespace zor::sync
