#pragma once

#include "config/Probe1d.h"

namespace zor::config {

// A single-element probe with a rectangular crystal.
class ProbeMono : public Probe1d
{
    ZOR_PARAM_TYPE_NAMES(ProbeMono, Probe1d)

public:
    ProbeMono(param::Param* parent, const QString& name)
        : Probe1d(parent, name, true)
    {}
    ~ProbeMono() override = default;

    int classType() const override { return 3; }
    bool isMono() const override { return true; }
};

} // namespace zor::config
