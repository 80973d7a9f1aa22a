/*
 * Keeps a history of snapshots for each undo-enabled branch and steps back through it. A commit
 * calls recordUndoAtCommit, which lets each touched stack catch up; the stack compares stamps,
 * takes a ParamDoc and puts it in front if it differs. Undo applies the second snapshot and drops
 * the first. One process-wide UndoState holds the stacks and two flags that stop recording. It has
 * no lock of its own, so callers must hold the transaction.
 */
#include "param/UndoStack.h"

#include "param/Param.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <map>
#include <memory>

namespace zor::param {

namespace transactionPrivate {

namespace {

// The map owns the stacks and is keyed by the address of the branch, so an entry has to go before
// its branch does.
struct UndoState
{
    std::map<Param*, std::unique_ptr<UndoStack>> stacks;
    bool recordingSuspended = false;
    bool applyingUndo = false;
};

UndoState& undoState()
{
    // Never destroyed: branches with static storage may leave at exit.
    static UndoState* state = new UndoState;
    return *state;
}

// The const_cast serves only to form the lookup key; nothing is written through it.
UndoStack* stackOf(const Param* branch)
{
    auto found = undoState().stacks.find(const_cast<Param*>(branch));
    return found == undoState().stacks.end() ? nullptr : found->second.get();
}

UndoStack& requireStack(const Param& branch, const char* signature)
{
    UndoStack* stack = stackOf(&branch);
    if (!stack) {
        throw zor::Exception(QStringLiteral("%1 %2 is not \"undo\" enabled")
                                 .arg(QString::fromLatin1(signature), branch.path()),
                             zor::Exception::Misuse);
    }
    return *stack;
}

} // namespace

UndoStack::UndoStack(Param* branchParam)
    : QObject(nullptr)
    , branch(branchParam)
{}

UndoStack::~UndoStack() = default;

void UndoStack::record(quint64 newStamp)
{
    // The stamp moves on even when the snapshot turns out equal and is dropped. Otherwise catchUp
    // would build the same document again at each later commit that touches the branch.
    stamp = newStamp;
    ParamDoc snapshot(branch, ParamDoc::normal, newStamp);
    if (!snapshots.isEmpty() && snapshot == snapshots.first())
        return;
    // At 25 snapshots the oldest goes before the new one enters. As the newest is the current
    // state, at most 24 undo steps remain.
    if (snapshots.size() >= maxSnapshots)
        snapshots.removeLast();
    snapshots.prepend(snapshot);
    Q_EMIT stackChanged(branch);
}

void UndoStack::catchUp()
{
    const quint64 s = branch->lastModified(true, true);
    if (s > stamp)
        record(s);
}

void UndoStack::reset()
{
    snapshots.clear();
    // A fresh stamp puts all earlier changes behind the new base snapshot, so catchUp will not
    // record them again.
    stamp = Param::nextModificationStamp();
    snapshots.append(ParamDoc(branch, ParamDoc::normal, stamp));
}

void recordUndoAtCommit(const QSet<Param*>& affected)
{
    UndoState& state = undoState();
    if (state.recordingSuspended || state.applyingUndo)
        return;
    for (auto& entry : state.stacks) {
        UndoStack& stack = *entry.second;
        if (stack.suspended)
            continue;
        bool touched = false;
        for (const Param* p : affected) {
            if (p->isSelfOrDescendantOf(stack.branch)) {
                touched = true;
                break;
            }
        }
        if (touched)
            stack.catchUp();
    }
}

} // namespace transactionPrivate

using transactionPrivate::UndoStack;
using transactionPrivate::undoState;

void Transaction::enableUndoOnBranch(Param& branch)
{
    auto& stacks = undoState().stacks;
    // Enabling twice keeps the existing history.
    if (stacks.count(&branch))
        return;
    auto stack = std::make_unique<UndoStack>(&branch);
    stack->stamp = Param::nextModificationStamp();
    // The base snapshot is the state that the first recorded change can be undone to.
    stack->snapshots.append(ParamDoc(&branch, ParamDoc::normal, stack->stamp));
    stacks.emplace(&branch, std::move(stack));
}

void Transaction::disableUndoOnBranch(Param& branch)
{
    auto& stacks = undoState().stacks;
    auto found = stacks.find(&branch);
    if (found == stacks.end()) {
        throw zor::Exception(
            QStringLiteral("%1 branch %2 was not found in the undo stacks list")
                .arg(QStringLiteral("static void zor::param::Transaction::disableUndoOnBranch(zor::param::Param&)"),
                     branch.path()),
            zor::Exception::Misuse);
    }
    stacks.erase(found);
}

unsigned int Transaction::undoStackDepth(Param& branch)
{
    return unsigned(transactionPrivate::requireStack(
                        branch, "static unsigned int zor::param::Transaction::undoStackDepth(zor::param::Param&)")
                        .snapshots.size());
}

void Transaction::resetUndoOnBranch(Param& branch)
{
    Transaction guard;
    transactionPrivate::requireStack(branch,
                                     "static void zor::param::Transaction::resetUndoOnBranch(zor::param::Param&)")
        .reset();
}

bool Transaction::connectStackChangedToSlot(Param& branch, QObject* receiver, const char* slot)
{
    Transaction guard;
    UndoStack& stack = transactionPrivate::requireStack(
        branch, "static bool zor::param::Transaction::connectStackChangedToSlot(zor::param::Param&, QObject*, const "
                "char*)");
    // The leading "2" is what Qt's SIGNAL macro puts before a signature. With UniqueConnection a
    // repeated identical connection fails, and the answer is then false.
    return static_cast<bool>(QObject::connect(&stack, "2stackChanged(zor::param::Param*)", receiver, slot,
                                              Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection)));
}

bool Transaction::undoLastOnBranch(Param& branch)
{
    Transaction guard;
    UndoStack& stack = transactionPrivate::requireStack(
        branch, "static bool zor::param::Transaction::undoLastOnBranch(zor::param::Param&)");
    // The first entry is the present state, so an undo needs a second one. With C, B, A stored, B
    // is applied and B, A remain.
    if (stack.snapshots.size() < 2)
        return false;
    const ParamDoc previous = stack.snapshots.at(1);
    const quint64 stampBefore = stack.stamp;
    previous.applyTo(&branch);
    // Taken after applying, so that the restored values do not look newer than the stack and get
    // recorded as a new change.
    stack.stamp = Param::nextModificationStamp();
    // Makes recordUndoAtCommit return at once during this commit. It has to be cleared on the
    // exception path too, or recording would stay off for all stacks.
    undoState().applyingUndo = true;
    bool ok = false;
    try {
        ok = guard.validateAndCommitOrCancel();
    } catch (...) {
        undoState().applyingUndo = false;
        stack.stamp = stampBefore;
        throw;
    }
    undoState().applyingUndo = false;
    // A cancelled undo leaves the newest state in place, and so its snapshot: the branch still counts as changed.
    if (ok)
        stack.snapshots.removeFirst();
    else
        stack.stamp = stampBefore;
    return ok;
}

Param* Transaction::suspendUndoOnBranch(Param* param, bool suspend, bool searchUp)
{
    Transaction guard;
    UndoStack* stack = transactionPrivate::stackOf(param);
    if (!stack && searchUp && param) {
        const Param* root = param->root();
        // The walk stops before the root, so a stack on the root is found only when the root
        // itself is passed in.
        for (Param* p = param->parentParam(); p && p != root && !stack; p = p->parentParam())
            stack = transactionPrivate::stackOf(p);
    }
    if (!stack)
        return nullptr;
    if (!suspend && stack->suspended) {
        stack->suspended = false;
        // Changes made while suspended become one snapshot here, not one per commit.
        stack->catchUp();
    } else {
        stack->suspended = suspend;
    }
    return stack->branch;
}

void Transaction::suspendUndoRecording(bool suspend)
{
    Transaction guard;
    if (!suspend && undoState().recordingSuspended) {
        for (auto& entry : undoState().stacks)
            entry.second->catchUp();
    }
    undoState().recordingSuspended = suspend;
}

} // namespace zor::param
