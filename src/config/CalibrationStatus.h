#pragma once

#include "param/LeafInput.h"
#include "param/LeafTEnum.h"

namespace zor::config {

using CalibrationStatusValue = param::EnumValueOf<enums::CalibrationStatus>;

// The state of one calibration of a scan ("None", "Partial", "Failure", "Accepted"). With the automatic guard the
// status resets itself when an input of the calibration changes; the watched inputs come with the calibrations.
class CalibrationStatus : public param::LeafInput<CalibrationStatusValue>
{
    ZOR_PARAM_TYPE_NAMES(CalibrationStatus, param::LeafInput<CalibrationStatusValue>)

public:
    CalibrationStatus(param::Param* parent, const QString& name, bool automaticGuard = false);
    ~CalibrationStatus() override;

    unsigned elementVersion() const override;

    bool hasAutomaticGuard() const { return m_automaticGuard; }

private:
    const bool m_automaticGuard;
};

} // namespace zor::config
