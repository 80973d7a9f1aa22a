#pragma once

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace zor::sync {

// Sets the calling thread's POSIX cancellation state for a scope and restores the previous one.
class CancelStateGuard
{
public:
    explicit CancelStateGuard(int state)
        : m_previous(-1)
    {
        const int result = pthread_setcancelstate(state, &m_previous);
        check(result);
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
        check(result);
        m_previous = -1;
    }

private:
    // Checked in every build, not only with assertions on: a thread must not go on with a state it did not ask for.
    static void check(int result)
    {
        if (result != 0) {
            std::fprintf(stderr, "zor::sync::CancelStateGuard: pthread_setcancelstate: Assertion `!result' failed.\n");
            std::abort();
        }
    }

    int m_previous;
};

} // namespace zor::sync
