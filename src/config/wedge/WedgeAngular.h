#pragma once

#include "config/wedge/Wedge.h"

namespace zor::config {

// A wedge that tilts the probe ("Angular"): cut and roof angles, front and back heights.
class WedgeAngular : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(WedgeAngular, Wedge)

public:
    WedgeAngular(param::Param* parent, const QString& name);
    ~WedgeAngular() override;

    int classType() const override { return 1; }
    bool computeCenter(math::Point3d& center) const override;
    bool fillFlcWedge(flc::ProbeSetup& setup) const override;
};

} // namespace zor::config
