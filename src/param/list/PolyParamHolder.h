#pragma once

#include "param/list/ParamListT.h"

namespace zor::param {

// The list that holds the one member of a polymorphic family that an owner has (the weld of a part, the wedge of
// a probe): a change of the member's kind replaces it inside this list, at its place, undone with its transaction.
template <class T>
class PolyParamHolder : public ParamListT<T>
{
    ZOR_PARAM_TYPE_NAMES(PolyParamHolder<T>, ParamListT<T>)

public:
    PolyParamHolder(Param* parent, const QString& name)
        : ParamListT<T>(parent, name, 1, 1)
    {}
    ~PolyParamHolder() override = default;
};

} // namespace zor::param
