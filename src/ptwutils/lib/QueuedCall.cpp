#include "ptwutils/lib/QueuedCall.h"

namespace zor::sync {

std::mutex& queuedCallMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace zor::sync
