#pragma once

#include "config/WeldAsymetricalSingleV.h"

namespace zor::config {

// A symmetric V groove on one side.
class WeldSingleV : public WeldAsymetricalSingleV
{
    ZOR_PARAM_TYPE_NAMES(WeldSingleV, WeldAsymetricalSingleV)

public:
    WeldSingleV(param::Param* parent, const QString& name)
        : WeldAsymetricalSingleV(parent, name)
    {}
    ~WeldSingleV() override = default;

    int classType() const override { return 1; }
};

} // namespace zor::config
