#pragma once

#include "config/wedge/Wedge.h"

namespace zor::config {

// A wedge or delay line with its probe parallel to the part ("Flat"): no cut, no roof.
class WedgeFlat : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(WedgeFlat, Wedge)

public:
    WedgeFlat(param::Param* parent, const QString& name, int kind = 2);
    ~WedgeFlat() override;

    int classType() const override { return 2; }
    void notifyDependencyAffected(const Param* dependency) override;
    bool computeCenter(math::Point3d& center) const override;
};

} // namespace zor::config
