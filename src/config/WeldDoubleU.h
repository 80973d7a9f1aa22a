#pragma once

#include "config/WeldAsymetricalDoubleU.h"

namespace zor::config {

// A symmetric U groove on both sides.
class WeldDoubleU : public WeldAsymetricalDoubleU
{
    ZOR_PARAM_TYPE_NAMES(WeldDoubleU, WeldAsymetricalDoubleU)

public:
    WeldDoubleU(param::Param* parent, const QString& name)
        : WeldAsymetricalDoubleU(parent, name)
    {}
    ~WeldDoubleU() override = default;

    int classType() const override { return 5; }
};

} // namespace zor::config
