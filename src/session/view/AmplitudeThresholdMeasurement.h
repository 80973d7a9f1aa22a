#pragma once

#include "session/view/AmplitudeThreshold.h"

namespace zor::session {

// The amplitude threshold as a measurement shows it: its name begins with the view's.
class AmplitudeThresholdMeasurement : public AmplitudeThreshold
{
    Q_OBJECT

public:
    using AmplitudeThreshold::AmplitudeThreshold;
    ~AmplitudeThresholdMeasurement() override;

    QString uiNameShort() const override;
};

} // namespace zor::session
