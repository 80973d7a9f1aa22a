#pragma once

#include "config/CalibrationStatus.h"
#include "param/LeafInput.h"
#include "param/LeafTEnum.h"
#include "param/Param.h"
#include "param/Transaction.h"

namespace zor::config::wizard::tcg::common {

// The TCG calibration wizard's settings of a scan: the TCG switch, the reference reflector and the status.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params, param::Param)

public:
    using ReferenceTypeValue = param::EnumValueOf<enums::wizard::ReferenceType>;

    // The TCG switch, which goes off while the scan's curve type is not "TCG".
    class Active : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::Active, param::LeafInput<BaseType<bool>>)

    public:
        using CurveTypeLeaf = param::LeafT<param::EnumValueOf<enums::Scan::CurveType>>;

        Active(param::Param* parent, const QString& name, CurveTypeLeaf* curveType)
            : LeafInput(parent, name)
            , m_curveType(curveType)
        {
            param::Transaction guard;
            if (curveType)
                addDependency(curveType);
        }
        void notifyDependencyAffected(const param::Param* dependency) override
        {
            param::Transaction guard;
            if (m_curveType && dependency == m_curveType &&
                int(m_curveType->get().value()) != enums::Scan::CurveType::TCG)
                setValue(TType(false));
            LeafInput::notifyDependencyAffected(dependency);
        }

    private:
        CurveTypeLeaf* m_curveType;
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
        , active(this, QStringLiteral("active"),
                 scan ? dynamic_cast<Active::CurveTypeLeaf*>(scan->findChild(QStringLiteral("dacOrTcgSelection")))
                      : nullptr)
        , reflectorType(this, QStringLiteral("reflectorType"), ReferenceTypeValue(enums::wizard::ReferenceType::E(2)))
        , calStatus(this, QStringLiteral("calStatus"), true)
    {}
    ~Params() override = default;

    Active active;
    CalibrationType reflectorType;
    CalStatus calStatus;
};

} // namespace zor::config::wizard::tcg::common
