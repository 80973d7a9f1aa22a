#pragma once

#include "config/part/WeldAsymetricalDoubleV.h"

namespace zor::config {

// A V groove on one side with independent bevels; shows as "Single V". The bottom bevels collapse onto the root gap.
class WeldAsymetricalSingleV : public WeldAsymetricalDoubleV
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalSingleV, WeldAsymetricalDoubleV)

public:
    WeldAsymetricalSingleV(param::Param* parent, const QString& name);
    ~WeldAsymetricalSingleV() override;

    int classType() const override;
    bool isEnabled(const Param* child = nullptr) const override;
    // Applies the kind's constraints, whatever the dependency.
    void notifyDependencyAffected(const Param* dependency) override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
