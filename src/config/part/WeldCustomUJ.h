#pragma once

#include "config/part/WeldAsymetricalDoubleU.h"

namespace zor::config {

// A U or J groove of free shape.
class WeldCustomUJ : public WeldAsymetricalDoubleU
{
    ZOR_PARAM_TYPE_NAMES(WeldCustomUJ, WeldAsymetricalDoubleU)

public:
    WeldCustomUJ(param::Param* parent, const QString& name);
    ~WeldCustomUJ() override;

    int classType() const override;
    void fromElement(const QDomElement& element) override;
};

} // namespace zor::config
