/*
 * Answers the curves' questions from the scan's DAC parameters, reading them anew on each call; a
 * tolerance is instead handed on to setTolerance when refreshTolerance is called.
 */
#include "config/curve/DacCurveData.h"

#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <algorithm>

namespace zor {

DacCurveData::DacCurveData(config::Scan* scan)
    : SizingCurveData(scan)
{}

DacCurveData::~DacCurveData() = default;

bool DacCurveData::interpolationEnabled() const
{
    param::Transaction guard;
    return bool(scan()->dacInterpolate.get());
}

void DacCurveData::refreshTolerance(int level)
{
    param::Transaction guard;
    setTolerance(level, scan()->dacTolerance[unsigned(level)]->tol.get().value());
}

bool DacCurveData::splitEnabled() const
{
    param::Transaction guard;
    return bool(scan()->dacSplit.get());
}

bool DacCurveData::linearEnabled() const
{
    param::Transaction guard;
    return bool(scan()->dacLinear.get());
}

int DacCurveData::subLevelCount() const
{
    param::Transaction guard;
    // Capped at the three sub-levels the DAC list allows: a setting of 5 gives 3, and 0 gives
    // none.
    return int(std::min(scan()->dacNbrSubdac.get().value(), 3u));
}

} // namespace zor
