#pragma once

#include "config/probe/Probe.h"

namespace zor::config {

// A linear phased-array probe, the probe list's default kind.
class Probe1d : public Probe
{
    ZOR_PARAM_TYPE_NAMES(Probe1d, Probe)

public:
    Probe1d(param::Param* parent, const QString& name);
    ~Probe1d() override;

    int classType() const override { return 1; }
    bool isEnabled(const Param* child = nullptr) const override { return Probe::isEnabled(child); }

protected:
    Probe1d(param::Param* parent, const QString& name, bool mono);
};

} // namespace zor::config
