#pragma once

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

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
        check(result);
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
        check(result);
        m_previous = -1;
    }

private:
    // Checked in every build, not only with assertions on: a thread must not go on with a type it did not ask for.
    static void check(int result)
    {
        if (result != 0) {
            std::fprintf(stderr, "zor::sync::CancelTypeGuard: pthread_setcanceltype: Assertion `!result' failed.\n");
            std::abort();
        }
    }

    int m_previous;
};

} // namespace zor::sync
