#pragma once

#include "config/part/WeldAsymetricalSingleU.h"

namespace zor::config {

// A symmetric U groove on one side.
class WeldSingleU : public WeldAsymetricalSingleU
{
    ZOR_PARAM_TYPE_NAMES(WeldSingleU, WeldAsymetricalSingleU)

public:
    WeldSingleU(param::Param* parent, const QString& name);
    ~WeldSingleU() override;

    int classType() const override;
    bool isEnabled(const Param* child = nullptr) const override;
    // Applies the kind's constraints, whatever the dependency.
    void notifyDependencyAffected(const Param* dependency) override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
