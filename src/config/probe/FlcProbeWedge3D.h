#pragma once

#include "flc/ProbeWedge3D.h"
#include "param/Output.h"

namespace zor::config {
class Probe;
}

// The probe's elements placed on its wedge, built by the focal-law library from the probe's and the wedge's blocks.
class FlcProbeWedge3D : public zor::param::Output<zor::flc::ProbeWedge3D>
{
    ZOR_PARAM_TYPE_NAMES(FlcProbeWedge3D, zor::param::Output<zor::flc::ProbeWedge3D>)

public:
    FlcProbeWedge3D(zor::config::Probe* probe, const QString& name);
    ~FlcProbeWedge3D() override;

    int validate(QString& reason) const override;
    // A failed build leaves an empty geometry, never the previous one.
    bool recalculate() const override;

private:
    zor::config::Probe* m_probe;
};
