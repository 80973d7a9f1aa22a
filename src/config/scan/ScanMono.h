#pragma once

#include "config/scan/Scan.h"

namespace zor::config {

// The mono-element scans: no focalisation, one element, and connector rules for their probes. The transmit
// selections of every mono-element scan of a list depend on one another.
class ScanMono : public Scan
{
    ZOR_PARAM_TYPE_NAMES(ScanMono, Scan)

public:
    ScanMono(param::Param* parent, const QString& name);
    ~ScanMono() override;

    // The element range and the beam count do not apply.
    bool isEnabled(const Param* child = nullptr) const override;
    bool validateProbeTx(QString& reason) const override;
    bool validateProbeRx(QString& reason) const override;
    // No focusing; focal distances from the probes' spacing, the angle from the receiving wedge.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;

    bool isConstantResolutionFocalisation() const override { return false; }
    bool isConstantPathFocalisation() const override { return false; }
    bool isConstantDepthFocalisation() const override { return false; }
    bool isConstantOffsetFocalisation() const override { return false; }
    bool isNaturalFocalisation() const override { return false; }

private:
    // A mono-element calibration also depends on the wedge's refracted angle and offset.
    void watchWedgeCalibrationItems();
};

} // namespace zor::config
