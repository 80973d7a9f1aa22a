#pragma once

#include "session/view/DepthThreshold.h"

namespace zor::session {

// The depth threshold as a measurement shows it: its name begins with the view's.
class DepthThresholdMeasurement : public DepthThreshold
{
    Q_OBJECT

public:
    using DepthThreshold::DepthThreshold;
    ~DepthThresholdMeasurement() override;

    QString uiNameShort() const override;
};

} // namespace zor::session
