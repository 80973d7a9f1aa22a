#pragma once

#include "config/Weld.h"

namespace zor::config {

// A U groove on both sides with independent bevels; shows as "Double U".
class WeldAsymetricalDoubleU : public Weld
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU, Weld)

public:
    WeldAsymetricalDoubleU(param::Param* parent, const QString& name)
        : Weld(parent, name)
    {}
    ~WeldAsymetricalDoubleU() override = default;

    int classType() const override { return 5; }
};

} // namespace zor::config
