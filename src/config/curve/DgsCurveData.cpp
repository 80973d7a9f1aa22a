/*
 * Answers the DGS settings by reading the scan at the time of the call, apart from the
 * straight-segment setting, which is fixed.
 */
#include "config/curve/DgsCurveData.h"

#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <algorithm>

namespace zor {

DgsCurveData::DgsCurveData(config::Scan* scan)
    : SizingCurveData(scan)
{}

DgsCurveData::~DgsCurveData() = default;

bool DgsCurveData::interpolationEnabled() const
{
    param::Transaction guard;
    return bool(scan()->dgsInterpolate.get());
}

void DgsCurveData::refreshTolerance(int level)
{
    param::Transaction guard;
    // Stored through setTolerance(), so that SizingCurveData::tolerance() can return it right
    // after this call.
    setTolerance(level, scan()->dgsTolerance[unsigned(level)]->tol.get().value());
}

bool DgsCurveData::splitEnabled() const
{
    param::Transaction guard;
    return bool(scan()->dgsSplit.get());
}

bool DgsCurveData::linearEnabled() const
{
    return false;
}

int DgsCurveData::subLevelCount() const
{
    param::Transaction guard;
    // The cap of 3 matches the number of tolerances SizingCurveData holds.
    return int(std::min(scan()->dgsNbrSubDGS.get().value(), 3u));
}

} // namespace zor
