#pragma once

#include "config/curve/SizingCurveData.h"

namespace zor {

// The DGS settings of the scan as the DGS curves read them.
class DgsCurveData : public SizingCurveData
{
public:
    explicit DgsCurveData(config::Scan* scan);
    ~DgsCurveData() override;

    bool interpolationEnabled() const override;
    // ChildNotFoundException for a level the scan's tolerance list does not hold.
    void refreshTolerance(int level) override;
    bool splitEnabled() const override;
    // DGS curves are never straight segments.
    bool linearEnabled() const override;
    int subLevelCount() const override;
};

} // namespace zor
