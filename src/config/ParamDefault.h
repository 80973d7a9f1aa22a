#pragma once

#include "param/Transaction.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace zor::config {

namespace paramdefault {

template <class V, class = void>
struct HoldsReal : std::false_type
{
};
template <class V>
struct HoldsReal<V,
                 std::enable_if_t<std::is_floating_point_v<std::decay_t<decltype(std::declval<const V&>().value())>>>> :
    std::true_type
{
};

// Doubles within 1e-9, anything else exactly.
template <class V>
bool same(const V& a, const V& b)
{
    if constexpr (HoldsReal<V>::value)
        return std::abs(a.value() - b.value()) <= 1e-9;
    else
        return a == b;
}

} // namespace paramdefault

// Gives a new input its class's default through its own setter, inside a transaction, only when the default differs
// from the value the role started with (doubles by more than 1e-9) and the leaf is not locked: an equal default
// then marks nothing affected and runs none of the setter's side effects.
template <class LeafClass>
bool applyDefaultValue(LeafClass& leaf)
{
    param::Transaction guard;
    const typename LeafClass::TType value = leaf.defaultValue();
    if (leaf.isLocked() || paramdefault::same(leaf.get(), value))
        return false;
    return leaf.setValue(value);
}

} // namespace zor::config
