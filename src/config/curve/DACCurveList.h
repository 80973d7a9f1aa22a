#pragma once

#include "config/curve/SizingCurveList.h"

namespace zor::config {

// The DAC curves of a scan, one per focal law.
class DACCurveList : public SizingCurveList
{
    ZOR_PARAM_TYPE_NAMES(DACCurveList, SizingCurveList)

public:
    DACCurveList(Scan* parent, const QString& name);
    ~DACCurveList() override;

    void refresh() override;
    bool isCalibrated() const override;
    int maxSubLevelCount() const override;
    param::Param* subLevelTolerance(int level) const override;

private:
    bool m_linear = false;
};

} // namespace zor::config
