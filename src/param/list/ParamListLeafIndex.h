#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/ParamList.h"

namespace zor::param {

// The position of its parent item in the list that holds it (its grand-parent); 4294967295 (-1 as an unsigned
// index) while the position is unknown. Recalculated as soon as the list changes, and it tells its dependents only
// when the position really moved.
class ParamList::LeafIndex : public LeafOutput<datatype::Index>
{
    ZOR_PARAM_TYPE_NAMES(ParamList::LeafIndex, LeafOutput<datatype::Index>)

public:
    using TType = datatype::Index;

    static constexpr unsigned unknown = 4294967295u;

    LeafIndex(Param* parent, const QString& name);
    ~LeafIndex() override;

    QString uiNameShort() const override;
    QString helpString() const override;
    void notifyDependencyAffected(const Param* dependency) override;
    bool recalculate() const override;

    // The element type name of the list that holds the item.
    virtual QString indexedTypeName() const;
};

} // namespace zor::param
