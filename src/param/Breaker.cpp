/*
 * Latches the first change it is told of and ignores the rest until it is reset.
 * notifyDependencyAffected feeds setValue(true), while setValue(false) marks just the breaker
 * itself, which leaves the quiet ending to commit.
 */
#include "param/Breaker.h"

#include "param/Transaction.h"

namespace zor::param {

Breaker::Breaker(Param* parent, const QString& name, const bool& initial)
    : LeafRTInput<BaseType<bool>>(parent, name, TType(initial))
{}

Breaker::~Breaker() = default;

bool Breaker::setValue(const TType& value)
{
    Transaction guard;
    const bool tripped = storedValue().value();
    if (!value.value()) {
        // A locked breaker can still be reset.
        if (!tripped)
            return false;
        storedValue() = TType(false);
        markAffected(true);
        setModificationStamp(nextModificationStamp());
        return true;
    }
    if (isLocked() || tripped)
        return false;
    storedValue() = TType(true);
    setModificationStamp(nextModificationStamp());
    markAffected(false);
    return true;
}

void Breaker::notifyDependencyAffected(const Param* /*dependency*/)
{
    setValue(TType(true));
}

void Breaker::commit()
{
    const bool wasTripped = committedValue().value();
    const bool value = storedValue().value();
    committedValue() = TType(value);
    // Committed true with stored false is a plain reset. A breaker reset and tripped again before
    // the commit has both true and signals as usual.
    if (wasTripped && !value)
        clearAffectedFlag();
    else
        Param::commit();
}

} // namespace zor::param
