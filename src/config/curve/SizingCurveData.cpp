/*
 * Keeps the sub-level tolerances and has the derived class fetch one anew through
 * refreshTolerance() before each read.
 */
#include "config/curve/SizingCurveData.h"

namespace zor {

SizingCurveData::SizingCurveData(config::Scan* scan)
    : CurveData(scan)
    , m_tolerances(maxLevels, 0.0)
{}

SizingCurveData::~SizingCurveData() = default;

double SizingCurveData::tolerance(int level)
{
    // Runs before the range check, so an exception it raises for a missing level reaches the
    // caller.
    refreshTolerance(level);
    return level >= 0 && level < maxLevels ? m_tolerances.at(level) : 0.0;
}

void SizingCurveData::setTolerance(int level, double value)
{
    if (level >= 0 && level < maxLevels)
        m_tolerances[level] = value;
}

} // namespace zor
