#pragma once

#include "config/SizingCurveList.h"

namespace zor::config {

// The DGS curves of a scan, one per focal law; without curves of their own kind yet, it holds none.
class DGSCurveList : public SizingCurveList
{
    ZOR_PARAM_TYPE_NAMES(DGSCurveList, SizingCurveList)

public:
    DGSCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus);
    ~DGSCurveList() override;

    void refresh() override;
    bool isCalibrated() const override;
    int maxSubLevelCount() const override { return 3; }
    param::Param* subLevelTolerance(int level) const override;

    // Rebuilds every entry's curve for a registration level that differs from the last one by more than 1e-9.
    void applyRegistrationLevel(const double& level);

private:
    double m_registrationLevel = 0;
};

} // namespace zor::config
