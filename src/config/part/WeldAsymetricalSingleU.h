#pragma once

#include "config/part/WeldAsymetricalDoubleU.h"

namespace zor::config {

// A U groove on one side with independent bevels; shows as "Single U". The bottom bevels collapse onto the root gap.
class WeldAsymetricalSingleU : public WeldAsymetricalDoubleU
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalSingleU, WeldAsymetricalDoubleU)

public:
    WeldAsymetricalSingleU(param::Param* parent, const QString& name);
    ~WeldAsymetricalSingleU() override;

    int classType() const override;
    bool isEnabled(const Param* child = nullptr) const override;
    // Applies the kind's constraints, whatever the dependency.
    void notifyDependencyAffected(const Param* dependency) override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
