#pragma once

#include "config/probe/Probe.h"

namespace zor::config {

// A matrix phased-array probe.
class Probe2d : public Probe
{
    ZOR_PARAM_TYPE_NAMES(Probe2d, Probe)

public:
    Probe2d(param::Param* parent, const QString& name);
    ~Probe2d() override;

    int classType() const override { return 2; }
    bool isEnabled(const Param* child = nullptr) const override { return Probe::isEnabled(child); }
};

} // namespace zor::config
