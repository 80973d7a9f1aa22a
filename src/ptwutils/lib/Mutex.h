#pragma once

#include "ptwutils/lib/SyncException.h"
#include "ptwutils/lib/SyncObject.h"

#include <pthread.h>

namespace zor::sync {

// Named recursive POSIX mutex: the owning thread may lock it again and must unlock it as often.
class Mutex : public Object
{
public:
    explicit Mutex(const char* name)
        : Object(name)
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }

    ~Mutex()
    {
        const int result = pthread_mutex_destroy(&m_mutex);
        if (result != 0)
            Exception::terminate(name(), "pthread_mutex_destroy", result);
    }

    void lock()
    {
        const int result = pthread_mutex_lock(&m_mutex);
        if (result != 0)
            throw Exception(name(), "pthread_mutex_lock", result);
    }

    void unlock()
    {
        const int result = pthread_mutex_unlock(&m_mutex);
        if (result != 0)
            throw Exception(name(), "pthread_mutex_unlock", result);
    }

    pthread_mutex_t* native() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex;
};

// Cancellation clean-up handler: unlocks the Mutex that arg points at.
inline void unlock(void* mutex)
{
    static_cast<Mutex*>(mutex)->unlock();
}

} // namespace zor::sync
