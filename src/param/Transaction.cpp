#include "param/Transaction.h"

#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/UndoStack.h"
#include "param/ValidationFailureEmitter.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QObject>
#include <QSet>
#include <QThread>

#include <cxxabi.h>

#include <exception>
#include <mutex>

namespace zor::param {

namespace transactionPrivate {
std::atomic<Qt::HANDLE> ownerThread{nullptr};
std::atomic<int> depth{0};
} // namespace transactionPrivate

namespace {

using transactionPrivate::ownerThread;
using transactionPrivate::ValidationFailureEmitter;

// Never destroyed: parameters with static storage are destroyed at exit and still enter the transaction.
struct Shared
{
    std::mutex lock;
    QSet<Param*> affected;
    ValidationFailureEmitter emitter;
};

Shared& shared()
{
    static Shared* instance = new Shared;
    return *instance;
}

std::atomic<quint64> currentSerial{0};
std::atomic<int> currentState{Transaction::CLOSED};
// Each thread suspends and resumes its own transaction.
thread_local int savedDepth = 0;

struct NullParamHolder
{
    Param param{nullptr, QStringLiteral("staticNullParam")};
};

NullParamHolder& nullParamHolder()
{
    static NullParamHolder holder;
    return holder;
}

// The null parameter exists from start-up on, before any other parameter.
[[maybe_unused]] const bool nullParamBuilt = (nullParamHolder(), true);

void setState(Transaction::StateE state)
{
    currentState.store(state, std::memory_order_relaxed);
}

// Puts the state back when Validate returns, also by an exception.
class StateRestorer
{
public:
    StateRestorer()
        : m_saved(currentState.load(std::memory_order_relaxed))
    {}
    ~StateRestorer() { currentState.store(m_saved, std::memory_order_relaxed); }
    StateRestorer(const StateRestorer&) = delete;
    StateRestorer& operator=(const StateRestorer&) = delete;

private:
    int m_saved;
};

QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const zor::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

bool isOutput(Param* p)
{
    if (p->type() == Param::OUTPUT)
        return true;
    const Leaf* leaf = dynamic_cast<const Leaf*>(p);
    return leaf && leaf->leafType() == Leaf::Output;
}

// Rolls one parameter back, then takes it out of the set. With a failure text given, a throwing rollback is
// remembered there (the first one) instead of stopping the whole cancel.
void rollbackOne(Param* p, QString* firstFailure)
{
    QSet<Param*>& set = shared().affected;
    if (!firstFailure) {
        p->rollback();
        set.remove(p);
        return;
    }
    try {
        p->rollback();
    } catch (...) {
        if (firstFailure->isNull())
            *firstFailure = describe(std::current_exception());
        // Out of the set, so not affected any more: a later mark must find it clean.
        p->clearAffectedFlag();
    }
    set.remove(p);
}

void cancelAffected(QString* firstFailure)
{
    setState(Transaction::CANCELLING);
    QSet<Param*>& set = shared().affected;
    // Lists first, shallowest first: a list's rollback restores its items and so changes the set.
    for (;;) {
        Param* shallowest = nullptr;
        unsigned shallowestDepth = 0;
        for (Param* p : qAsConst(set)) {
            if (p->type() != Param::LIST)
                continue;
            const unsigned d = p->depth(0);
            if (!shallowest || d < shallowestDepth) {
                shallowest = p;
                shallowestDepth = d;
            }
        }
        if (!shallowest)
            break;
        rollbackOne(shallowest, firstFailure);
    }
    // Then everything but the outputs, which are rolled back last.
    const QSet<Param*> walk = set;
    for (Param* p : walk) {
        if (set.contains(p) && !isOutput(p))
            rollbackOne(p, firstFailure);
    }
    while (!set.isEmpty())
        rollbackOne(*set.begin(), firstFailure);
    setState(Transaction::OPEN);
}

bool validateAndCommitOrCancelAffected()
{
    const bool ok = Transaction::Validate();
    if (ok)
        Transaction::commit();
    else
        Transaction::cancel();
    return ok;
}

// The undo stacks record the committed state here, reading the affected set, unless recording is switched off.
void recordUndoSnapshots()
{
    transactionPrivate::recordUndoAtCommit(shared().affected);
}

} // namespace

Transaction::~Transaction()
{
    if (!isOwnedByCurrentThread()) {
        HLogger::error(QStringLiteral("Transaction guard left by a thread that does not own the transaction"));
        return;
    }
    const int current = transactionPrivate::depth.load(std::memory_order_relaxed);
    if (current <= 1)
        close();
    else
        transactionPrivate::depth.store(current - 1, std::memory_order_relaxed);
}

bool Transaction::validateAndCommitOrCancel()
{
    return validateAndCommitOrCancelAffected();
}

void Transaction::open()
{
    if (isOwnedByCurrentThread()) {
        HLogger::error(QStringLiteral("Transaction::open() called by the thread that owns the transaction"));
        return;
    }
    shared().lock.lock();
    currentSerial.store(currentSerial.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    setState(OPEN);
    ownerThread.store(QThread::currentThreadId(), std::memory_order_relaxed);
    transactionPrivate::ownedByThisThread = true;
}

void Transaction::close()
{
    if (!isOwnedByCurrentThread()) {
        HLogger::error(QStringLiteral("Transaction::close() called by a thread that does not own the transaction"));
        return;
    }
    // Whatever escapes validation, commit or rollback, the changes are cancelled and the lock is released.
    QString failure;
    QString rollbackFailure;
    if (!shared().affected.isEmpty()) {
        try {
            validateAndCommitOrCancelAffected();
        } catch (abi::__forced_unwind&) {
            // A cancelled thread must unwind: roll its changes back and release the lock on the way out.
            try {
                QString ignored;
                cancelAffected(&ignored);
            } catch (...) {
            }
            for (Param* p : qAsConst(shared().affected))
                p->clearAffectedFlag();
            shared().affected.clear();
            transactionPrivate::depth.store(0, std::memory_order_relaxed);
            transactionPrivate::ownedByThisThread = false;
            ownerThread.store(nullptr, std::memory_order_relaxed);
            setState(CLOSED);
            shared().lock.unlock();
            throw;
        } catch (...) {
            failure = describe(std::current_exception());
            if (failure.isNull())
                failure = QStringLiteral("");
            try {
                cancelAffected(&rollbackFailure);
            } catch (...) {
                // Even asking a parameter for its kind failed: drop what is left rather than keep the lock.
                for (Param* p : qAsConst(shared().affected))
                    p->clearAffectedFlag();
                shared().affected.clear();
                if (rollbackFailure.isNull())
                    rollbackFailure = describe(std::current_exception());
            }
        }
    }
    transactionPrivate::depth.store(0, std::memory_order_relaxed);
    transactionPrivate::ownedByThisThread = false;
    ownerThread.store(nullptr, std::memory_order_relaxed);
    setState(CLOSED);
    shared().lock.unlock();

    if (failure.isNull())
        return;
    QString text = QStringLiteral("Transaction::close() cancelled the transaction after an exception: ") + failure;
    if (!rollbackFailure.isNull())
        text += QStringLiteral(" (rollback failed too: ") + rollbackFailure + QLatin1Char(')');
    HLogger::error(text);
    Q_EMIT shared().emitter.failReason(failure, 0);
}

void Transaction::suspend()
{
    if (!isOwnedByCurrentThread())
        return;
    savedDepth = transactionPrivate::depth.load(std::memory_order_relaxed);
    transactionPrivate::depth.store(1, std::memory_order_relaxed);
    close();
}

void Transaction::resume()
{
    if (savedDepth == 0)
        return;
    if (isOwnedByCurrentThread()) {
        HLogger::error(QStringLiteral("Transaction::resume() called by the thread that owns the transaction"));
        return;
    }
    open();
    transactionPrivate::depth.store(savedDepth, std::memory_order_relaxed);
    savedDepth = 0;
}

Transaction::StateE Transaction::state()
{
    return static_cast<StateE>(currentState.load(std::memory_order_relaxed));
}

bool Transaction::isOpen()
{
    return transactionPrivate::depth.load(std::memory_order_relaxed) != 0;
}

int Transaction::depth()
{
    return transactionPrivate::depth.load(std::memory_order_relaxed);
}

quint64 Transaction::serial()
{
    return isOpen() ? currentSerial.load(std::memory_order_relaxed) : 0;
}

bool Transaction::hasAffected()
{
    // Only the owner may look at the set; for every other thread there is nothing of its own in it.
    return isOwnedByCurrentThread() && !shared().affected.isEmpty();
}

bool Transaction::isAffected(const Param* param)
{
    if (!isOwnedByCurrentThread()) {
        throw zor::Exception(QStringLiteral("\"param::Transaction\" cannot hand out affected list to thread \"%1\" "
                                            "because it is not in transaction.")
                                 .arg(QThread::currentThread()->objectName()),
                             zor::Exception::Misuse);
    }
    return shared().affected.contains(const_cast<Param*>(param));
}

void Transaction::addAffected(Param* param)
{
    if (!isOwnedByCurrentThread()) {
        HLogger::error(param->objectName() + QStringLiteral(" trying to enter a transaction its thread does not own"));
        return;
    }
    shared().affected.insert(param);
}

void Transaction::removeAffected(Param* param)
{
    if (!isOwnedByCurrentThread()) {
        HLogger::error(param->objectName() + QStringLiteral(" trying to leave a transaction its thread does not own"));
        return;
    }
    if (!shared().affected.remove(param)) {
        HLogger::error(param->objectName() +
                       QStringLiteral(" trying to remove itself from transaction, but not in affected list"));
    }
}

bool Transaction::Validate(QString& reason)
{
    StateRestorer restorer;
    setState(VALIDATING);
    const QSet<Param*> walk = shared().affected;
    for (Param* p : walk) {
        bool ok = true;
        QString failure;
        try {
            if (!p->isCheckEnabled())
                continue;
            const ParamList* list = p->type() == Param::LIST ? dynamic_cast<const ParamList*>(p) : nullptr;
            ok = list ? list->validateList(false, reason) : p->isValid(reason);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Transaction::Validate() failed while asking: ") + p->path() +
                           QStringLiteral(" exception: ") + e.message() + QStringLiteral(" reason: \"") + reason +
                           QLatin1Char('"'));
            // A check that cannot answer refuses: its message is the reason.
            failure = e.message();
            if (!reason.isNull())
                reason = failure;
            ok = false;
        }
        if (!ok) {
            Q_EMIT shared().emitter.failReason(failure.isNull() ? reason : failure, 0);
            return false;
        }
    }
    return true;
}

bool Transaction::Validate()
{
    QString reason(QLatin1String(""));
    return Validate(reason);
}

void Transaction::commit()
{
    setState(COMMITTING);
    QSet<Param*>& set = shared().affected;
    const QSet<Param*> walk = set;
    for (Param* p : walk) {
        // A receiver connected directly may have destroyed a parameter meanwhile; it has left the set then.
        if (set.contains(p))
            p->commit();
    }
    recordUndoSnapshots();
    set.clear();
    setState(OPEN);
}

void Transaction::cancel()
{
    cancelAffected(nullptr);
}

void Transaction::connectFailReason(const QObject* receiver, const char* slot)
{
    QObject::connect(&shared().emitter, SIGNAL(failReason(QString, int)), receiver, slot, Qt::QueuedConnection);
}

void Transaction::disconnectFailReason(const QObject* receiver, const char* slot)
{
    QObject::disconnect(&shared().emitter, nullptr, receiver, slot);
}

void Transaction::replaceFileItem(int index)
{
    const StateE previous = state();
    // Put back on every exit, also by an exception.
    struct Restore
    {
        StateE state;
        ~Restore() { setState(state); }
    } restore{previous};
    setState(REPLACING_FILE);
    ParamList* files = nullptr;
    {
        Transaction guard;
        Param* root = System::instance();
        files = root ? dynamic_cast<ParamList*>(root->findChild(QStringLiteral("files"), 0)) : nullptr;
        if (!files)
            throw zor::Exception(QStringLiteral("Transaction::replaceFileItem: no list \"files\" under the root"),
                                 zor::Exception::Misuse);
        if (index < 0 || index >= files->children().size())
            throw zor::Exception(QStringLiteral("Transaction::replaceFileItem(%1) out of bounds").arg(index),
                                 zor::Exception::Misuse);
        files->removeChild(files->children().at(index));
    }
    files->addNewItem(QString());
}

Param* Transaction::staticNullParam()
{
    return &nullParamHolder().param;
}

} // namespace zor::param
