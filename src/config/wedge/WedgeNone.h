#pragma once

#include "config/wedge/WedgeFlat.h"

namespace zor::config {

// No wedge: the probe sits on the part ("None"); the seat follows the probe.
class WedgeNone : public WedgeFlat
{
    ZOR_PARAM_TYPE_NAMES(WedgeNone, WedgeFlat)

public:
    WedgeNone(param::Param* parent, const QString& name);
    ~WedgeNone() override;

    int classType() const override { return 0; }
    bool isEnabled(const Param* child = nullptr) const override;
    void notifyDependencyAffected(const Param* dependency) override;
};

} // namespace zor::config
