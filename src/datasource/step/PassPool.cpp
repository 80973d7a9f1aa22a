/*
 * Wraps a thread pool and keeps one process-wide pointer to the installed pool, which it does not
 * own.
 */
#include "datasource/step/PassPool.h"

#include <QThread>

#include <atomic>

namespace zor::datasource {

namespace {

std::atomic<PassPool*> installedPool{nullptr};

} // namespace

PassPool::PassPool(int threads)
{
    setThreadCount(threads);
}

PassPool::~PassPool()
{
    PassPool* self = this;
    // Clears the pointer only if it still names this pool; another one installed since stays.
    installedPool.compare_exchange_strong(self, nullptr);
    m_threads.waitForDone();
}

int PassPool::threadCount() const
{
    return m_threads.maxThreadCount();
}

void PassPool::setThreadCount(int threads)
{
    // Zero or a negative number selects the processor's ideal count, at least 1.
    m_threads.setMaxThreadCount(threads >= 1 ? threads : qMax(1, QThread::idealThreadCount()));
}

PassPool* PassPool::installed()
{
    return installedPool.load(std::memory_order_acquire);
}

void PassPool::install(PassPool* pool)
{
    installedPool.store(pool, std::memory_order_release);
}

} // namespace zor::datasource
