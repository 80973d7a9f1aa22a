#pragma once

#include "config/probe/ProbeMono.h"

namespace zor::config {

// A single-element probe with a circular crystal: one size, its diameter.
class ProbeMonoCircular : public ProbeMono
{
    ZOR_PARAM_TYPE_NAMES(ProbeMonoCircular, ProbeMono)

public:
    ProbeMonoCircular(param::Param* parent, const QString& name);
    ~ProbeMonoCircular() override;

    int classType() const override { return 4; }
    bool isEnabled(const Param* child = nullptr) const override { return ProbeMono::isEnabled(child); }
    // The second size follows the first.
    void notifyDependencyAffected(const Param* dependency) override;
};

} // namespace zor::config
