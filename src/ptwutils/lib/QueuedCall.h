#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

class QEvent;

#include <mutex>
#include <utility>

namespace zor::sync {

// Qt hands a queued call to its receiver's thread under Qt's own mutex, which the thread sanitizer does not see, so
// that what the call's functor captured would read as a race. A call posted under this lock, which the functor
// takes once before it runs, is ordered where the sanitizer sees it.
std::mutex& queuedCallMutex();

// QMetaObject::invokeMethod(receiver, functor, Qt::QueuedConnection), ordered for the sanitizer; false when Qt
// refuses the call.
template <typename Functor>
bool invokeQueued(QObject* receiver, Functor&& functor)
{
    const std::lock_guard<std::mutex> posting(queuedCallMutex());
    return QMetaObject::invokeMethod(
        receiver,
        [call = std::forward<Functor>(functor)]() mutable {
            {
                const std::lock_guard<std::mutex> received(queuedCallMutex());
            }
            call();
        },
        Qt::QueuedConnection);
}

// QThreadPool::start(functor), ordered for the sanitizer in the same way: Qt copies the functor into its own task
// and hands it to a pool thread under its own mutex.
template <typename Functor>
void startPooled(QThreadPool& pool, Functor&& functor)
{
    const std::lock_guard<std::mutex> posting(queuedCallMutex());
    pool.start([call = std::forward<Functor>(functor)]() mutable {
        {
            const std::lock_guard<std::mutex> received(queuedCallMutex());
        }
        call();
    });
}

// QCoreApplication::postEvent, ordered for the sanitizer in the same way: the receiver calls receivePosted() in its
// event handler before it reads what the event's poster wrote.
void postEvent(QObject* receiver, QEvent* event);
inline void receivePosted()
{
    const std::lock_guard<std::mutex> received(queuedCallMutex());
}

} // namespace zor::sync
