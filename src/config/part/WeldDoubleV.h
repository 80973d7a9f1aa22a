#pragma once

#include "config/part/WeldAsymetricalDoubleV.h"

namespace zor::config {

// A symmetric V groove on both sides: the right bevels copy the left ones.
class WeldDoubleV : public WeldAsymetricalDoubleV
{
    ZOR_PARAM_TYPE_NAMES(WeldDoubleV, WeldAsymetricalDoubleV)

public:
    WeldDoubleV(param::Param* parent, const QString& name);
    ~WeldDoubleV() override;

    int classType() const override;
    bool isEnabled(const Param* child = nullptr) const override;
    // Applies the kind's constraints, whatever the dependency.
    void notifyDependencyAffected(const Param* dependency) override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
