#pragma once

#include "config/probe/Probe1d.h"

namespace zor::config {

// A single-element probe with a rectangular crystal; its name shows its socket.
class ProbeMono : public Probe1d
{
    ZOR_PARAM_TYPE_NAMES(ProbeMono, Probe1d)

public:
    ProbeMono(param::Param* parent, const QString& name);
    ~ProbeMono() override;

    int classType() const override { return 3; }
    bool isMono() const override { return true; }
    bool isEnabled(const Param* child = nullptr) const override { return Probe1d::isEnabled(child); }
    QString uiNameShort() const override;
};

} // namespace zor::config
