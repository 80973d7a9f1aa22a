#pragma once

#include "param/Param.h"

namespace zor::param {

// A named command that a file offers to the user interface. The actions of a file are built by their owner, never
// read from parameter XML, so the class has no factory.
class Action : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(zor::param::Action, zor::param::Param)

public:
    using Param::Param;
    ~Action() override;

    // Runs the command: the window that shows the action's file answers triggered().
    void trigger() { Q_EMIT triggered(); }

Q_SIGNALS:
    void triggered();
};

} // namespace zor::param
