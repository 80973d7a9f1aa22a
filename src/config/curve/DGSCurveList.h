#pragma once

#include "config/curve/SizingCurveList.h"

namespace zor::config {

// The DGS curves of a scan, one per focal law, rebuilt from the DGS diagram when the registration level changes.
class DGSCurveList : public SizingCurveList
{
    ZOR_PARAM_TYPE_NAMES(DGSCurveList, SizingCurveList)

public:
    DGSCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus);
    ~DGSCurveList() override;

    // The stored curves are those of the stored level: loading them rebuilds nothing.
    void fromElement(const QDomElement& element) override;
    void refresh() override;
    void pointAdded(int focalLaw) override;
    bool isCalibrated() const override;
    int maxSubLevelCount() const override { return 3; }
    param::Param* subLevelTolerance(int level) const override;

    // Rebuilds every entry's curve for a registration level that differs from the last one by more than 1e-9.
    void applyRegistrationLevel(const double& level);

private:
    double m_registrationLevel = 0;
    // While every entry is rebuilt: the entries need no re-interpolation from one another.
    bool m_rebuilding = false;
};

} // namespace zor::config
