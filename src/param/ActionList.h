#pragma once

#include "param/Action.h"
#include "param/list/ParamListT.h"

namespace zor::param {

template <>
struct ElementHasFactory<Action> : std::false_type
{
};

// The actions of a configuration file: kept as their owner adds them, untouched by parameter XML.
class ActionList : public ParamListT<Action>
{
    ZOR_PARAM_TYPE_NAMES(zor::param::ActionList, zor::param::ParamListT<zor::param::Action>)

public:
    ActionList(Param* parent, const QString& name) : ParamListT<Action>(parent, name, 0, 4294967295u) {}
    ~ActionList() override = default;

    void fromElement(const QDomElement&) override {}
};

} // namespace zor::param
