#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while two phased-array probes are wired to a common connector pin.
class ProbesPinOverlap : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::ProbesPinOverlap, Rule)

public:
    ProbesPinOverlap(param::Param* parent, const QString& name);
    ~ProbesPinOverlap() override;

    void notifyDependencyAffected(const param::Param* dependency) override;
    bool recalculate() const override;
    QString description() const override;
    QStringList messages() const override;

private:
    void watchProbes();
};

} // namespace zor::config
