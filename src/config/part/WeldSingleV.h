#pragma once

#include "config/part/WeldAsymetricalSingleV.h"

namespace zor::config {

// A symmetric V groove on one side.
class WeldSingleV : public WeldAsymetricalSingleV
{
    ZOR_PARAM_TYPE_NAMES(WeldSingleV, WeldAsymetricalSingleV)

public:
    WeldSingleV(param::Param* parent, const QString& name);
    ~WeldSingleV() override;

    int classType() const override;
    bool isEnabled(const Param* child = nullptr) const override;
    // Applies the kind's constraints, whatever the dependency.
    void notifyDependencyAffected(const Param* dependency) override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
