#pragma once

#include "param/leaf/LeafRTInput.h"

namespace zor::param {

// A one-shot latch between the tree and a consumer: the consumer makes it depend on what it shows, connects its
// affected() to its update slot and resets it (false) at the start of that slot. The first notification trips it
// and is passed on; later ones are swallowed until the reset, which itself tells nobody and signals nothing.
class Breaker : public LeafRTInput<BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(Breaker, LeafRTInput<BaseType<bool>>)

public:
    using LeafRTInput<BaseType<bool>>::setValue;

    Breaker(Param* parent, const QString& name, const bool& initial);
    ~Breaker() override;

    // true trips (unless locked) and notifies the dependents; false resets without notifying them. Answers whether
    // the value changed.
    bool setValue(const TType& value) override;

    // Param
    void notifyDependencyAffected(const Param* dependency) override;
    // A reset alone signals nothing.
    void commit() override;
};

} // namespace zor::param
