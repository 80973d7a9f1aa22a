#pragma once

#include "config/CalibrationStatus.h"
#include "param/LeafInput.h"
#include "param/LeafTEnum.h"
#include "param/Param.h"

namespace zor::config::wizard::tcg::common {

// The TCG calibration wizard's settings of a scan: the TCG switch, the reference reflector and the status.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params, param::Param)

public:
    using ReferenceTypeValue = param::EnumValueOf<enums::wizard::ReferenceType>;

    class Active : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::Active, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
    };

    class CalibrationType : public param::LeafInput<ReferenceTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::CalibrationType, param::LeafInput<ReferenceTypeValue>)

    public:
        using LeafInput::LeafInput;
    };

    class CalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::CalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        // The wizard's group sits between the status and its scan.
        Scan* owner() const override { return scanAbove(2); }
    };

    Params(param::Param* scan, const QString& name)
        : Param(scan, name)
        , active(this, QStringLiteral("active"))
        , reflectorType(this, QStringLiteral("reflectorType"), ReferenceTypeValue(enums::wizard::ReferenceType::E(2)))
        , calStatus(this, QStringLiteral("calStatus"), true)
    {}
    ~Params() override = default;

    Active active;
    CalibrationType reflectorType;
    CalStatus calStatus;
};

} // namespace zor::config::wizard::tcg::common
