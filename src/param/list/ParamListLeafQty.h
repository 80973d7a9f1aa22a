#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/ParamList.h"

namespace zor::param {

// The number of items of a list, computed; unlike other computed leaves it can be written, which resizes the list.
class ParamList::LeafQty : public LeafOutput<BaseType<unsigned int>>
{
    ZOR_PARAM_TYPE_NAMES(ParamList::LeafQty, LeafOutput<BaseType<unsigned int>>)

public:
    using TType = BaseType<unsigned int>;
    using LeafOutput<BaseType<unsigned int>>::setValue;

    LeafQty(Param* parent, const QString& name, ParamList* list);
    ~LeafQty() override;

    QString uiNameShort() const override;
    QString helpString() const override;
    bool isUiEnabled() const override;
    bool setValue(const TType& qty) override;
    TType max() const override;
    TType min() const override;
    bool recalculate() const override;

private:
    ParamList* m_list;
};

} // namespace zor::param
