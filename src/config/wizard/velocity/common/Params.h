#pragma once

#include "config/scan/CalibrationStatus.h"
#include "config/ParamTexts.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Param.h"

namespace zor::config {
class Part;
class Scan;
} // namespace zor::config

namespace zor::config::wizard::velocity::common {

// The velocity calibration wizard's settings of a scan: the reference reflectors, the gates on their echoes, the
// measured result and the status of that calibration.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params, param::Param)

public:
    using ReferenceTypeValue = param::EnumValueOf<enums::wizard::ReferenceType>;
    using ReflectorValue = param::EnumValueOf<enums::wizard::VelocityReflector>;

    // The kind of reference reflectors, refused where the wedge or the part does not allow it.
    class CalibrationType : public param::LeafInput<ReferenceTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::CalibrationType, param::LeafInput<ReferenceTypeValue>)

    public:
        CalibrationType(Params* parent, const QString& name);
        ~CalibrationType() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        int validate(QString& reason) const override;
        TType defaultValue() const override;

        // A phased-array scan on a pipe.
        bool isCurvedPAConfiguration() const;

    private:
        Params* m_group;
    };

    // The position of one reflector: a radius (path) or a depth.
    class Reflector : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::Reflector, param::LeafInput<datatype::Length>)

    public:
        Reflector(Params* parent, const QString& name, int number);
        ~Reflector() override;
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
        WidgetProps widgetProperties() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override;
        TType max() const override;
        TType min() const override { return TType(0.1); }
        TType step() const override { return TType(0.01); }

        const int number;

    private:
        // Side-drilled holes in the wall of a pipe that a phased-array scan inspects.
        bool isSdhOnPipe() const;

        Params* m_group;
    };

    // A gate's start or range on a reflector's echo.
    class Gate : public param::LeafInput<datatype::TravelLength>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::Gate, param::LeafInput<datatype::TravelLength>)

    public:
        Gate(Params* parent, const QString& name, double initial);
        ~Gate() override;
        TType defaultValue() const override { return TType(m_default); }
        TType max() const override { return TType(32000.1); }
        TType min() const override { return TType(0); }
        TType step() const override { return TType(0.25); }

    private:
        const double m_default;
    };

#define ZOR_VELOCITY_GATE(Name)                                                                                        \
    class Name : public Gate                                                                                           \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::Name, param::LeafInput<datatype::TravelLength>)         \
                                                                                                                       \
    public:                                                                                                            \
        using Gate::Gate;                                                                                              \
        ZOR_PARAM_TEXTS_DECLARE                                                                                        \
    };
    ZOR_VELOCITY_GATE(GateOneStart)
    ZOR_VELOCITY_GATE(GateOneRange)
    ZOR_VELOCITY_GATE(GateTwoStart)
    ZOR_VELOCITY_GATE(GateTwoRange)
#undef ZOR_VELOCITY_GATE

    // A gate's level, bounded by the rectification and the A-scan display range.
    class GatesAmplitude : public param::LeafInput<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::GatesAmplitude, param::LeafInput<datatype::Amplitude>)

    public:
        GatesAmplitude(Params* parent, const QString& name);
        ~GatesAmplitude() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override { return TType(25); }
        TType max() const override;
        TType min() const override;

    private:
        Params* m_group;
    };

    // Which reflector the focusing follows; the running program's choice, never stored. Its type path names the
    // stored input between the leaf and itself, as the encoder's calibration flag and the encoded file size do.
    class CurrentReflector : public param::LeafRTInput<ReflectorValue>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::CurrentReflector, param::LeafInput<ReflectorValue>)

    public:
        CurrentReflector(Params* parent, const QString& name);
        ~CurrentReflector() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(enums::wizard::VelocityReflector::E(0)); }

        // The position of the current reflector.
        double reflectorPosition() const;

    private:
        Params* m_group;
    };

    class CalibrationBlockThickness : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::CalibrationBlockThickness,
                             param::LeafOutput<datatype::Length>)

    public:
        CalibrationBlockThickness(Params* parent, const QString& name);
        ~CalibrationBlockThickness() override;
        WidgetProps widgetProperties() const override;
        bool recalculate() const override;

    private:
        Params* m_group;
    };

    class CalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(wizard::velocity::common::Params::CalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        ZOR_PARAM_TEXTS_DECLARE
        // The wizard's group sits between the status and its scan.
        Scan* owner() const override { return scanAbove(2); }
    };

    Params(param::Param* scan, const QString& name);
    ~Params() override;

    // The scan that owns the group, and its configuration's part; null off a configuration.
    Scan* scan() const;
    Part* part() const;

    CalibrationType type;
    Reflector firstReflector;
    Reflector secondReflector;
    GateOneStart firstGateStart;
    GateOneRange firstGateRange;
    GatesAmplitude firstGateAmplitude;
    GateTwoStart secondGateStart;
    GateTwoRange secondGateRange;
    GatesAmplitude secondGateAmplitude;
    CurrentReflector reflectorFocalisation;
    CalibrationBlockThickness blockThickness;
    param::LeafInput<datatype::TravelLength> rangePathWizard;
    param::LeafInput<datatype::TravelLength> startPathWizard;
    param::LeafInput<datatype::Velocity> wizardVelocity;
    param::LeafInput<datatype::Gain> gainWizard;
    CalStatus velocityCalibrationStatus;
};

} // namespace zor::config::wizard::velocity::common
