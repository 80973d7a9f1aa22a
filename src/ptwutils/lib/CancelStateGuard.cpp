/*
 * Sets the thread's cancellation state and keeps the old one in m_previous, where -1 means nothing
 * is left to restore, so the destructor cannot restore twice.
 */
#include "CancelStateGuard.h"

#include <pthread.h>

#include <cassert>

namespace zor::sync {

CancelStateGuard::CancelStateGuard(int state) : m_previous(-1)
{
    const int result = pthread_setcancelstate(state, &m_previous);
    assert(!result);
    (void)result;
}

CancelStateGuard::~CancelStateGuard()
{
    if (m_previous != -1)
        restore();
}

void CancelStateGuard::restore()
{
    int ignored = 0;
    const int result = pthread_setcancelstate(m_previous, &ignored);
    assert(!result);
    (void)result;
    m_previous = -1;
}

} // namespace zor::sync
