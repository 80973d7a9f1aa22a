#pragma once

#include "config/curve/SizingCurveData.h"

namespace zor {

// The DAC settings of the scan as the DAC curves read them.
class DacCurveData : public SizingCurveData
{
public:
    explicit DacCurveData(config::Scan* scan);
    ~DacCurveData() override;

    bool interpolationEnabled() const override;
    // ChildNotFoundException for a level the scan's tolerance list does not hold.
    void refreshTolerance(int level) override;
    bool splitEnabled() const override;
    bool linearEnabled() const override;
    int subLevelCount() const override;
};

} // namespace zor
