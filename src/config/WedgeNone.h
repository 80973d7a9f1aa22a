#pragma once

#include "config/WedgeFlat.h"

namespace zor::config {

// No wedge: the probe sits on the part ("None").
class WedgeNone : public WedgeFlat
{
    ZOR_PARAM_TYPE_NAMES(WedgeNone, WedgeFlat)

public:
    WedgeNone(param::Param* parent, const QString& name)
        : WedgeFlat(parent, name)
    {}
    ~WedgeNone() override = default;

    int classType() const override { return 0; }
};

} // namespace zor::config
