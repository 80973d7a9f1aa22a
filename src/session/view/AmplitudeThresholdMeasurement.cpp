/*
 * Puts the view's prefix before the short name; the long name follows, since the inherited
 * uiNameLong() calls uiNameShort() virtually.
 */
#include "session/view/AmplitudeThresholdMeasurement.h"

namespace zor::session {

AmplitudeThresholdMeasurement::~AmplitudeThresholdMeasurement() = default;

QString AmplitudeThresholdMeasurement::uiNameShort() const
{
    return paletteThresholdViewPrefix(mOptions) + QLatin1Char(' ') + AmplitudeThreshold::uiNameShort();
}

} // namespace zor::session
