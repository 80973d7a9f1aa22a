#pragma once

#include "config/curve/CurveData.h"

#include <QVector>

namespace zor {

// The curve data of the sizing curves (DAC and DGS): their split, straight-segment and sub-level settings and the
// tolerances of up to three sub-levels.
class SizingCurveData : public CurveData
{
public:
    static constexpr int maxLevels = 3;

    explicit SizingCurveData(config::Scan* scan);
    ~SizingCurveData() override;

    // Refreshed from the scan first; 0 for a level outside 0..2.
    double tolerance(int level);
    void setTolerance(int level, double value);

    virtual void refreshTolerance(int level) = 0;
    virtual bool splitEnabled() const = 0;
    virtual bool linearEnabled() const = 0;
    virtual int subLevelCount() const = 0;

private:
    QVector<double> m_tolerances;
};

} // namespace zor
