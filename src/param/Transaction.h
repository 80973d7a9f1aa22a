#pragma once

#include <QString>
#include <QThread>
#include <QtGlobal>

#include <atomic>

class QObject;

namespace zor::param {

class Param;

namespace transactionPrivate {
// Read by every thread without the lock, only to compare with itself; written by the thread that holds the lock.
extern std::atomic<Qt::HANDLE> ownerThread;
// Nesting depth of the owner's guards; written only by the owner.
extern std::atomic<int> depth;
// Whether the calling thread owns the transaction: the guard's fast path reads no shared state and calls nothing.
inline thread_local bool ownedByThisThread = false;
} // namespace transactionPrivate

// The global parameter lock and the unit of change. Construct a guard on the stack around every use of the tree:
// the outermost guard of a thread takes the lock and opens a transaction; when it goes, the parameters changed
// meanwhile are validated together and either committed (their change signals go out) or all rolled back.
class Transaction
{
public:
    enum StateE { CLOSED = 0, OPEN = 2, REPLACING_FILE = 3, VALIDATING = 4, COMMITTING = 5, CANCELLING = 6 };

    Transaction() noexcept;
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Validates the affected parameters and commits them when valid, else cancels them; answers the validity.
    bool validateAndCommitOrCancel();

    static void open();
    static void close();
    // Lets other threads in whatever the calling thread's depth; resume opens a new transaction at that depth.
    static void suspend();
    static void resume();

    static StateE state();
    static bool isOpen();
    static bool isOwnedByCurrentThread();
    // The nesting depth of the owner thread's guards, 0 when closed.
    static int depth();
    static quint64 serial();

    static bool hasAffected();
    static bool isAffected(const Param* param);
    static void addAffected(Param* param);
    static void removeAffected(Param* param);

    static bool Validate(QString& reason);
    static bool Validate();
    static void commit();
    static void cancel();

    static void connectFailReason(const QObject* receiver, const char* slot);
    static void disconnectFailReason(const QObject* receiver, const char* slot);

    // A parentless parameter without children, for code that needs a parameter where it has none.
    static Param* staticNullParam();

    // Replaces the open file at that index of the root's "files" list by a new item, in state REPLACING_FILE.
    static void replaceFileItem(int index);

    // Undo stacks (UndoStack.cpp): per branch, the committed states of its stored parameters, newest first. The
    // first three rely on the caller holding the transaction.
    static void enableUndoOnBranch(Param& branch);
    static void disableUndoOnBranch(Param& branch);
    static unsigned int undoStackDepth(Param& branch);
    static void resetUndoOnBranch(Param& branch);
    static bool connectStackChangedToSlot(Param& branch, QObject* receiver, const char* slot);
    // Applies the state before the newest and commits it; the newest snapshot goes only when that commit succeeds.
    static bool undoLastOnBranch(Param& branch);
    // The branch of the stack found (the parameter's own, or with searchUp its nearest ancestor's), or null.
    static Param* suspendUndoOnBranch(Param* param, bool suspend, bool searchUp);
    static void suspendUndoRecording(bool suspend);
};

// The fast path when the thread owns the transaction already: one comparison and one increment, no mutex.
inline Transaction::Transaction() noexcept
{
    if (!transactionPrivate::ownedByThisThread)
        open();
    transactionPrivate::depth.store(transactionPrivate::depth.load(std::memory_order_relaxed) + 1,
                                    std::memory_order_relaxed);
}

inline bool Transaction::isOwnedByCurrentThread()
{
    return transactionPrivate::ownedByThisThread;
}

} // namespace zor::param
