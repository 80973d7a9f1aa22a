#pragma once

#include "config/curve/CurveData.h"

namespace zor {

// The TCG settings of the scan as the TCG curves read them, and the hardware's limits on a TCG curve.
class TcgCurveData : public CurveData
{
public:
    explicit TcgCurveData(config::Scan* scan);
    ~TcgCurveData() override;

    bool interpolationEnabled() const override;
    bool isConstantDb() const;
    // dB per curve sample; 0 (with an ERROR line) when the inspection's device cannot be found, and 0 for a
    // non-finite answer, so that callers test one value for "no slope".
    double tcgGainSlopeMax() const;
    double gainStep() const;
    // The first curve sample the hardware reaches: the point correction over the sub-sampling, rounded up.
    int firstReachableSample() const;
    static int firstReachableSample(unsigned correction, int subSampling);
};

} // namespace zor
