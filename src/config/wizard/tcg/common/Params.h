/*
 * Declares the group of settings that a TCG calibration works with, one nested class for each kind
 * of leaf. A leaf class carries its own default, limits and texts, so the rules for a value sit
 * beside its type and the group only holds the instances. Leaves with limits that vary with the
 * scan or its part define them out of line, while fixed limits are written here. The group ties
 * the leaves to their scan through scan().
 */
#pragma once

#include "config/scan/CalibrationStatus.h"
#include "config/ParamTexts.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Param.h"
#include "param/Transaction.h"

namespace zor::config::wizard::tcg::common {

// The TCG calibration wizard's settings of a scan: mode, reference reflectors, gains, the TCG switches and the
// status. Children that follow the scan find it as their group's parent.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params, param::Param)

public:
    using WizardTypeValue = param::EnumValueOf<enums::wizard::TcgWizardType>;
    using ReferenceTypeValue = param::EnumValueOf<enums::wizard::ReferenceType>;

    // Automated calibration needs a phased-array scan that is not circumferential on a pipe.
    class WizardType : public param::LeafInput<WizardTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::WizardType, param::LeafInput<WizardTypeValue>)

    public:
        WizardType(Params* group, const QString& name);
        ~WizardType() override;
        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;
        // Which types are allowed depends on the scan and the part, so a change outside this leaf
        // can make a stored choice invalid. This is where the leaf hears of such a change.
        void notifyDependencyAffected(const param::Param* dependency) override;
        // Both leaves that report version 2 also have their own fromElement(), so look at the two
        // together when the stored form changes.
        unsigned elementVersion() const override { return 2; }
        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
    };

    // Radius reflectors are not offered for TCG.
    class CalibrationType : public param::LeafInput<ReferenceTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::CalibrationType, param::LeafInput<ReferenceTypeValue>)

    public:
        CalibrationType(Params* group, const QString& name);
        ~CalibrationType() override;
        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;
        unsigned elementVersion() const override { return 2; }
        TType defaultValue() const override { return TType(enums::wizard::ReferenceType::DEPTH_SDH); }
        // The comparison uses the underlying number: DEPTH_SDH, the default above, passes, and
        // RADIUS is turned down.
        bool isInRange(const TType& value) const override
        {
            return int(value.value()) != enums::wizard::ReferenceType::RADIUS;
        }
    };

    // The TCG switch, which goes off while the scan's curve type is not "TCG" and stays off after.
    class Active : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::Active, param::LeafInput<BaseType<bool>>)

    public:
        // Declared rather than inherited, unlike the constructors of Hidden and Interpolate,
        // because this switch also reacts to changes in another parameter.
        Active(Params* group, const QString& name);
        ~Active() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const param::Param* dependency) override;
    };

    class CalGain : public param::LeafInput<datatype::Gain>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::CalGain, param::LeafInput<datatype::Gain>)

    public:
        CalGain(Params* group, const QString& name);
        ~CalGain() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(0); }
        // The default lies exactly on this limit, so a reset gain is in range whatever maximum the
        // scan gives, as long as that is not negative.
        TType min() const override { return TType(0); }
        // The scan's gain maximum.
        TType max() const override;
    };

    // A plain switch: constructors, default and reactions come from the base, and only the type
    // names and texts are its own.
    class Hidden : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::Hidden, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ~Hidden() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class Interpolate : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::Interpolate, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ~Interpolate() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class RefTolerance : public param::LeafInput<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::RefTolerance, param::LeafInput<datatype::Amplitude>)

    public:
        RefTolerance(Params* group, const QString& name);
        ~RefTolerance() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(10); }
        // Above zero, so a tolerance of nothing is out of range. With the 0.5 step the range holds
        // 100 settings, and the default of 10 is the twentieth.
        TType min() const override { return TType(0.5); }
        TType max() const override { return TType(50); }
        TType step() const override { return TType(0.5); }
    };

    // dB per millimetre of sound path, bounded by the hardware's slope per unit of time.
    class ConstantGainSlope : public param::LeafInput<datatype::GainPerTravelLength>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::ConstantGainSlope,
                             param::LeafInput<datatype::GainPerTravelLength>)

    public:
        ConstantGainSlope(Params* group, const QString& name);
        ~ConstantGainSlope() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 4; }
        // One step above the minimum, so the default is a slightly rising gain and not a flat one.
        TType defaultValue() const override { return TType(0.01); }
        TType min() const override { return TType(0); }
        // Not a constant like the other bounds of this leaf: a limit per unit of time has to be
        // turned into one per length of sound path.
        TType max() const override;
        TType step() const override { return TType(0.01); }
    };

    // Takes everything but its texts and the route to its scan from CalibrationStatus. The 2
    // passed to scanAbove() counts levels, status to group and group to scan, so it must change if
    // the status is ever nested deeper.
    class CalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::CalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        ~CalStatus() override;
        ZOR_PARAM_TEXTS_DECLARE
        // The wizard's group sits between the status and its scan.
        Scan* owner() const override { return scanAbove(2); }
    };

    // A depth or length of the reference reflectors, at least 0.1 mm.
    template <class Base, int initial>
    class ReflectorLength : public Base
    {
    public:
        using TType = typename Base::TType;
        // The template argument is both the starting value and the default, so a new leaf and a
        // reset one agree: with 5, both give 5. Being an int, it cannot express a fractional
        // default.
        ReflectorLength(Params* group, const QString& name)
            : Base(group, name, TType(initial), true)
        {}
        TType defaultValue() const override { return TType(initial); }
        TType min() const override { return TType(0.1); }
    };

    class ReflectorFirstDepth : public ReflectorLength<param::LeafInput<datatype::Position>, 10>
    {
        // The base named here is the leaf type and not ReflectorLength, which has no type names of
        // its own.
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::ReflectorFirstDepth, param::LeafInput<datatype::Position>)

    public:
        using ReflectorLength::ReflectorLength;
        ~ReflectorFirstDepth() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    // A Length where its two siblings are a Position, since it is a distance between reflectors
    // and not a place in the part.
    class ReflectorInterval : public ReflectorLength<param::LeafInput<datatype::Length>, 10>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::ReflectorInterval, param::LeafInput<datatype::Length>)

    public:
        using ReflectorLength::ReflectorLength;
        ~ReflectorInterval() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class ReflectorZoneThickness : public ReflectorLength<param::LeafInput<datatype::Position>, 5>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::ReflectorZoneThickness, param::LeafInput<datatype::Position>)

    public:
        using ReflectorLength::ReflectorLength;
        ~ReflectorZoneThickness() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    // Run-time only: every load starts at 20 %.
    class ReflectorAcceptanceThreshold : public param::LeafRTInput<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::tcg::common::Params::ReflectorAcceptanceThreshold,
                             param::LeafRTInput<datatype::Amplitude>)

    public:
        ReflectorAcceptanceThreshold(Params* group, const QString& name);
        ~ReflectorAcceptanceThreshold() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(20); }
        // Zero is allowed here, unlike for RefTolerance, which stops at 0.5.
        TType min() const override { return TType(0); }
    };

    // The parent arrives as a plain Param; scan() is the typed way back to it.
    Params(param::Param* scan, const QString& name);
    ~Params() override;

    // Accepts whatever the children hold while no calibration exists.
    int validate(QString& reason) const override;

    // The scan the group belongs to; throws the "has no parent" exception without one.
    Scan* scan() const;

    // Members are built in the order of declaration and destroyed in reverse. A leaf whose
    // constructor reads a sibling must therefore stay below that sibling.
    WizardType wizardType;
    CalibrationType reflectorType;
    Active active;
    CalGain calGain;
    Hidden hidden;
    Interpolate interpolate;
    RefTolerance refTolerance;
    ConstantGainSlope constantGainSlope;
    CalStatus calStatus;
    ReflectorFirstDepth reflectorFirstDepth;
    ReflectorInterval reflectorInterval;
    // The member's name differs from its type: this is the ReflectorZoneThickness leaf, with a
    // default of 5.
    ReflectorZoneThickness reflectorDepthTolerance;
    ReflectorAcceptanceThreshold reflectorAcceptanceThreshold;
};

} // namespace zor::config::wizard::tcg::common
