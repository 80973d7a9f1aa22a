/*
 * Trips once the dependencies no longer match the snapshot of the last reset: setValue(false)
 * fills it, notifyDependencyAffected compares a fresh one and calls setValue(true), which empties
 * it.
 */
#include "param/ValueChangedBreaker.h"

#include "param/Transaction.h"

namespace zor::param {

ValueChangedBreaker::ValueChangedBreaker(Param* parent, const QString& name)
    : Breaker(parent, name, true)
    , m_snapshot(std::make_unique<Snapshot>())
{}

ValueChangedBreaker::~ValueChangedBreaker() = default;

bool ValueChangedBreaker::setValue(const TType& value)
{
    Transaction guard;
    if (value.value())
        m_snapshot->clear();
    else
        snapshotDependencies(this, *m_snapshot);
    return Breaker::setValue(value);
}

void ValueChangedBreaker::notifyDependencyAffected(const Param* /*dependency*/)
{
    // Already tripped: there is no snapshot to compare with until the next reset.
    if (get().value())
        return;
    Snapshot fresh;
    snapshotDependencies(this, fresh);
    // The maps are compared whole, so a changed set of dependencies also counts.
    if (fresh != *m_snapshot)
        setValue(TType(true));
}

void ValueChangedBreaker::snapshotDependencies(const Param* of, Snapshot& into)
{
    const auto dependencies = of->dependencyList();
    for (const Param* d : dependencies) {
        if (d->isOnDeathRow())
            continue;
        const Leaf* leaf = d->type() == LEAF ? dynamic_cast<const Leaf*>(d) : nullptr;
        into.insert(d, leaf ? leaf->toString() : QString());
    }
}

} // namespace zor::param
