/*
 * Provides the one process-wide mutex that queued calls and posted events share, created on first
 * use.
 */
#include "ptwutils/lib/QueuedCall.h"

#include <QCoreApplication>

namespace zor::sync {

std::mutex& queuedCallMutex()
{
    static std::mutex mutex;
    return mutex;
}

void postEvent(QObject* receiver, QEvent* event)
{
    const std::lock_guard<std::mutex> posting(queuedCallMutex());
    QCoreApplication::postEvent(receiver, event);
}

} // namespace zor::sync
