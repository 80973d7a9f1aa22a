/*
 * Takes the larger distance and truncates it: sub-sampling 2 and 1100 buckets give max(2, 16.5) =
 * 16.
 */
#include "config/curve/CurvePointSpacing.h"

#include <algorithm>
#include <cmath>

int CurvePointSpacing::minimumSpacing(const unsigned& subSampling, const unsigned& bucketsPerBeam)
{
    const double hardware = std::ceil(3.0 / double(std::max(subSampling, 1u)));
    return int(std::max(hardware, 0.015 * double(bucketsPerBeam)));
}
