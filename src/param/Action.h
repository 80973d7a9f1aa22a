#pragma once

#include "param/Param.h"

namespace zor::param {

// A named command that a file offers to the user interface. The actions of a file are built by their owner, never
// read from parameter XML, so the class has no factory.
class Action : public Param
{
    ZOR_PARAM_TYPE_NAMES(zor::param::Action, zor::param::Param)

public:
    using Param::Param;
    ~Action() override = default;
};

} // namespace zor::param
