/*
 * Holds a view's data-feed mutex for a scope and counts the nested holds on the view, so that only
 * the outermost one checks for an owned Transaction.
 */
#include "views/class/DatafeedMutexLocker.h"

#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "views/class/HView.h"

DatafeedMutexLocker::DatafeedMutexLocker(HView* view)
    : m_view(view)
{
    m_view->mDatafeedMutex.lock();
    const int depth = m_view->mDatafeedLockDepth.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (depth == 1 && zor::param::Transaction::isOwnedByCurrentThread())
        reportTransactionOwned();
}

DatafeedMutexLocker::~DatafeedMutexLocker()
{
    // The count drops while the mutex is still held, so the next thread to lock it starts again
    // from zero.
    m_view->mDatafeedLockDepth.fetch_sub(1, std::memory_order_acq_rel);
    m_view->mDatafeedMutex.unlock();
}

void DatafeedMutexLocker::reportTransactionOwned()
{
    HLogger::error(
        QStringLiteral("EXTREME PROBABILITY OF DEADLOCK, ALWAYS CLOSE Transaction BEFORE LOCKING DATAFEEDMUTEX ! ! !"));
    HLogger::error(zor::Exception::backtrace(30).join(QStringLiteral("\n")));
}
