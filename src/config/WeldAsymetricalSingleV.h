#pragma once

#include "config/WeldAsymetricalDoubleV.h"

namespace zor::config {

// A V groove on one side with independent bevels; shows as "Single V".
class WeldAsymetricalSingleV : public WeldAsymetricalDoubleV
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalSingleV, WeldAsymetricalDoubleV)

public:
    WeldAsymetricalSingleV(param::Param* parent, const QString& name)
        : WeldAsymetricalDoubleV(parent, name)
    {}
    ~WeldAsymetricalSingleV() override = default;

    int classType() const override { return 1; }
};

} // namespace zor::config
