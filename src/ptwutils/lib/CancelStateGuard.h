#pragma once

#include <pthread.h>

#include <cassert>

namespace zor::sync {

// Sets the calling thread's POSIX cancellation state for a scope and restores the previous one.
class CancelStateGuard
{
public:
    explicit CancelStateGuard(int state)
        : m_previous(-1)
    {
        const int result = pthread_setcancelstate(state, &m_previous);
        assert(!result);
        (void)result;
    }

    ~CancelStateGuard()
    {
        if (m_previous != -1)
            restore();
    }

    CancelStateGuard(const CancelStateGuard&) = delete;
    CancelStateGuard& operator=(const CancelStateGuard&) = delete;

    // Sets the previous state again; the destructor then leaves it alone.
    void restore()
    {
        int ignored = 0;
        const int result = pthread_setcancelstate(m_previous, &ignored);
        assert(!result);
        (void)result;
        m_previous = -1;
    }

private:
    int m_previous;
};

} // namespace zor::sync
