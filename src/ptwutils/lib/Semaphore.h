#pragma once

#include "ptwutils/lib/SyncException.h"
#include "ptwutils/lib/SyncObject.h"

#include <semaphore.h>

#include <cerrno>

namespace zor::sync {

// Named unnamed POSIX semaphore, private to the process, count 0 at construction.
class Semaphore : public Object
{
public:
    explicit Semaphore(const char* name)
        : Object(name)
    {
        sem_init(&m_semaphore, 0, 0);
    }

    virtual ~Semaphore()
    {
        if (sem_destroy(&m_semaphore) == -1)
            Exception::terminate(name(), "sem_destroy error", errno);
    }

    void post()
    {
        if (sem_post(&m_semaphore) == -1)
            throw Exception(name(), "sem_post", errno);
    }

    // A wait interrupted by a signal returns without having taken a count.
    void wait()
    {
        if (sem_wait(&m_semaphore) == -1 && errno != EINTR)
            throw Exception(name(), "sem_wait", errno);
    }

    int getValue()
    {
        int value = 0;
        if (sem_getvalue(&m_semaphore, &value) == -1)
            throw Exception(name(), "sem_getvalue", errno);
        return value;
    }

    // Back to count 0; only while no thread waits on it.
    void reset() { sem_init(&m_semaphore, 0, 0); }

private:
    sem_t m_semaphore;
};

} // namespace zor::sync
