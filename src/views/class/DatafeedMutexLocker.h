#pragma once

class HView;

// Holds a view's data-feed lock for a block. The outermost hold of a thread that owns the parameter Transaction
// is reported, since the rendering thread opens Transactions under this lock; the lock is taken all the same.
class DatafeedMutexLocker
{
public:
    explicit DatafeedMutexLocker(HView* view);
    virtual ~DatafeedMutexLocker();
    DatafeedMutexLocker(const DatafeedMutexLocker&) = delete;
    DatafeedMutexLocker& operator=(const DatafeedMutexLocker&) = delete;

    // The warning of a thread that waits for a view while it owns the Transaction.
    static void reportTransactionOwned();

private:
    HView* const m_view;
};
