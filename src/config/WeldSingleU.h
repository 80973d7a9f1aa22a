#pragma once

#include "config/WeldAsymetricalSingleU.h"

namespace zor::config {

// A symmetric U groove on one side.
class WeldSingleU : public WeldAsymetricalSingleU
{
    ZOR_PARAM_TYPE_NAMES(WeldSingleU, WeldAsymetricalSingleU)

public:
    WeldSingleU(param::Param* parent, const QString& name)
        : WeldAsymetricalSingleU(parent, name)
    {}
    ~WeldSingleU() override = default;

    int classType() const override { return 4; }
};

} // namespace zor::config
