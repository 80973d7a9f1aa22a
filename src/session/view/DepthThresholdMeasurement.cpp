/*
 * Puts the view's prefix and a space before the short name that DepthThreshold gives.
 */
#include "session/view/DepthThresholdMeasurement.h"

namespace zor::session {

DepthThresholdMeasurement::~DepthThresholdMeasurement() = default;

QString DepthThresholdMeasurement::uiNameShort() const
{
    return paletteThresholdViewPrefix(mOptions) + QLatin1Char(' ') + DepthThreshold::uiNameShort();
}

} // namespace zor::session
