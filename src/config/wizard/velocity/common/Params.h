#pragma once

#include "config/CalibrationStatus.h"
#include "param/Param.h"

namespace zor::config::wizard::velocity::common {

// The velocity calibration wizard's settings of a scan, with the status of that calibration.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params, param::Param)

public:
    class CalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::CalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        // The wizard's group sits between the status and its scan.
        Scan* owner() const override { return scanAbove(2); }
    };

    Params(param::Param* scan, const QString& name)
        : Param(scan, name)
        , velocityCalibrationStatus(this, QStringLiteral("velocityCalibrationStatus"), false)
    {}
    ~Params() override = default;

    CalStatus velocityCalibrationStatus;
};

} // namespace zor::config::wizard::velocity::common
