#pragma once

#include <QString>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdio>

namespace zor::sync::thread {

// Round-robin real-time scheduling for the calling thread at percent of the highest priority. Where the system
// refuses it, one line says so (once per process) and the thread keeps its scheduling.
inline void SetRealTimeWithPriority(int percent)
{
    static std::atomic<bool> reported{false};
    sched_param parameters{};
    parameters.sched_priority = static_cast<int>(sched_get_priority_max(SCHED_RR) * percent / 100.0 + 0.5);
    const int result = pthread_setschedparam(pthread_self(), SCHED_RR, &parameters);
    if (result != 0 && !reported.exchange(true)) {
        std::printf("%s pthread_setschedparam() error: %s see %s\n",
                    "void zor::sync::thread::SetRealTimeWithPriority(int)", qPrintable(qt_error_string(result)),
                    "the real-time priority limit of the user (RLIMIT_RTPRIO, /etc/security/limits.conf)");
        std::fflush(stdout);
    }
}

} // namespace zor::sync::thread
