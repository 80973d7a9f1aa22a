#pragma once

#include "config/Wedge.h"

namespace zor::config {

// A wedge with its probe parallel to the part ("Flat").
class WedgeFlat : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(WedgeFlat, Wedge)

public:
    WedgeFlat(param::Param* parent, const QString& name)
        : Wedge(parent, name)
    {}
    ~WedgeFlat() override = default;

    int classType() const override { return 2; }
};

} // namespace zor::config
