#pragma once

#include "config/WeldAsymetricalDoubleU.h"

namespace zor::config {

// A U groove on one side with independent bevels; shows as "Single U".
class WeldAsymetricalSingleU : public WeldAsymetricalDoubleU
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalSingleU, WeldAsymetricalDoubleU)

public:
    WeldAsymetricalSingleU(param::Param* parent, const QString& name)
        : WeldAsymetricalDoubleU(parent, name)
    {}
    ~WeldAsymetricalSingleU() override = default;

    int classType() const override { return 4; }
};

} // namespace zor::config
