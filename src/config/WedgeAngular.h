#pragma once

#include "config/Wedge.h"

namespace zor::config {

// A wedge that tilts the probe ("Angular").
class WedgeAngular : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(WedgeAngular, Wedge)

public:
    WedgeAngular(param::Param* parent, const QString& name)
        : Wedge(parent, name)
    {}
    ~WedgeAngular() override = default;

    int classType() const override { return 1; }
};

} // namespace zor::config
