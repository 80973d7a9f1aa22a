#pragma once

#include "config/WeldAsymetricalDoubleV.h"

namespace zor::config {

// A symmetric V groove on both sides.
class WeldDoubleV : public WeldAsymetricalDoubleV
{
    ZOR_PARAM_TYPE_NAMES(WeldDoubleV, WeldAsymetricalDoubleV)

public:
    WeldDoubleV(param::Param* parent, const QString& name)
        : WeldAsymetricalDoubleV(parent, name)
    {}
    ~WeldDoubleV() override = default;

    int classType() const override { return 2; }
};

} // namespace zor::config
