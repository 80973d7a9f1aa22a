#pragma once

#include "config/Weld.h"

namespace zor::config {

// A V groove on both sides with independent bevels ("Custom V/Bevel").
class WeldAsymetricalDoubleV : public Weld
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV, Weld)

public:
    WeldAsymetricalDoubleV(param::Param* parent, const QString& name)
        : Weld(parent, name)
    {}
    ~WeldAsymetricalDoubleV() override = default;

    int classType() const override { return 3; }
};

} // namespace zor::config
