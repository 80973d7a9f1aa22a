#pragma once

#include "config/CalibrationStatus.h"
#include "param/Param.h"

#include <memory>

namespace zor::config::wizard::wedgeAngle::common {

// The wedge-angle wizard's settings of a phased-array scan. Its calibration status is a child of the scan,
// "wedgeAngleCalibrationStatus", made and deleted with this group.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params, param::Param)

public:
    Params(param::Param* scan, const QString& name)
        : Param(scan, name)
        , m_status(std::make_unique<CalibrationStatus>(scan, QStringLiteral("wedgeAngleCalibrationStatus"), true))
    {}
    ~Params() override = default;

    CalibrationStatus& calibrationStatus() const { return *m_status; }

private:
    std::unique_ptr<CalibrationStatus> m_status;
};

} // namespace zor::config::wizard::wedgeAngle::common
