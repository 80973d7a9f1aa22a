#pragma once

#include "config/ProbeMono.h"

namespace zor::config {

// A single-element probe with a circular crystal.
class ProbeMonoCircular : public ProbeMono
{
    ZOR_PARAM_TYPE_NAMES(ProbeMonoCircular, ProbeMono)

public:
    using ProbeMono::ProbeMono;
    ~ProbeMonoCircular() override = default;

    int classType() const override { return 4; }
};

} // namespace zor::config
