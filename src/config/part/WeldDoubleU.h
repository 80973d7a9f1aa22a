#pragma once

#include "config/part/WeldAsymetricalDoubleU.h"

namespace zor::config {

// A symmetric U groove on both sides: the right bevels copy the left ones.
class WeldDoubleU : public WeldAsymetricalDoubleU
{
    ZOR_PARAM_TYPE_NAMES(WeldDoubleU, WeldAsymetricalDoubleU)

public:
    WeldDoubleU(param::Param* parent, const QString& name);
    ~WeldDoubleU() override;

    int classType() const override;
    bool isEnabled(const Param* child = nullptr) const override;
    // Applies the kind's constraints, whatever the dependency.
    void notifyDependencyAffected(const Param* dependency) override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
