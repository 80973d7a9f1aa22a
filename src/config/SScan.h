/*
 * Declares the parameters of a sectorial scan on top of those of a phased-array scan. Entered
 * leaves hold what the user sets and state their limits and defaults as overrides. Computed leaves
 * for the adjusted and the effective angles fill their value in recalculate instead. Each nested
 * leaf takes the owning scan in its constructor, which is how it reaches its sibling parameters.
 */
#pragma once

#include "config/ScanPA.h"
#include "config/wizard/velocity/sectorial/Params.h"

namespace zor::config {

// The sectorial scan: the beams sweep an angle range.
class SScan : public ScanPA
{
    ZOR_PARAM_TYPE_NAMES(SScan, ScanPA)

public:
    using AngleIn = param::LeafInput<datatype::Angle>;
    using LengthIn = param::LeafInput<datatype::Length>;
    using AngleOut = param::LeafOutput<datatype::Angle>;

    class FocusOffset : public LengthIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::FocusOffset, LengthIn)

    public:
        FocusOffset(SScan* scan, const QString& name);
        // Only the upper bound is narrowed; the default and the lower bound stay those of
        // LengthIn.
        TType max() const override { return TType(1000); }
    };

    class AngularResolution : public AngleIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::AngularResolution, AngleIn)

    public:
        AngularResolution(SScan* scan, const QString& name);
        TType defaultValue() const override { return TType(0.5); }
        // The lower bound stays above zero because the resolution is the step of the angle grid.
        // The widest sweep that the limits allow, -89 to 89, makes 178 / 0.05 = 3560 steps at this
        // finest setting.
        TType min() const override { return TType(0.05); }
        TType max() const override { return TType(5); }
    };

    class DepthResolution : public LengthIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::DepthResolution, LengthIn)

    public:
        DepthResolution(SScan* scan, const QString& name);
        TType defaultValue() const override { return TType(2); }
        // Kept above zero, as a depth step of 0 would never advance.
        TType min() const override { return TType(0.1); }
    };

    class StartAngleUser : public AngleIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::StartAngleUser, AngleIn)

    public:
        StartAngleUser(SScan* scan, const QString& name);
        TType defaultValue() const override { return TType(35); }
        TType min() const override { return TType(-89); }
        TType max() const override { return TType(89); }
    };

    class StopAngleUser : public AngleIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::StopAngleUser, AngleIn)

    public:
        StopAngleUser(SScan* scan, const QString& name);
        TType defaultValue() const override { return TType(35); }
        TType max() const override { return TType(89); }
    };

    // The stop angle moved onto the start angle's grid of resolution steps.
    class StopAngleAdj : public param::LeafOutput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(SScan::StopAngleAdj, AngleOut)

    public:
        StopAngleAdj(SScan* scan, const QString& name);
        bool recalculate() const override;

    private:
        SScan* m_scan;
    };

    // The angles that the computed laws really cover.
    class EffectiveAngle : public param::LeafOutput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(SScan::EffectiveAngle, AngleOut)

    public:
        // The wanted angle is an entered leaf of the same scan, and the flag tells which end of
        // the fan this instance stands for.
        EffectiveAngle(SScan* scan, const QString& name, AngleIn* wanted, bool last);
        bool recalculate() const override;

    private:
        SScan* m_scan;
        param::LeafT<datatype::Angle>* m_wanted;
        // Constant, so an instance serves the same end of the fan for its whole life.
        const bool m_last;
    };

    // Adds nothing but a type name of its own; the inherited constructor and recalculate do the
    // work, as for the stop angle below.
    class EffectiveStartAngle : public EffectiveAngle
    {
        ZOR_PARAM_TYPE_NAMES(SScan::EffectiveStartAngle, EffectiveAngle)

    public:
        using EffectiveAngle::EffectiveAngle;
    };

    class EffectiveStopAngle : public EffectiveAngle
    {
        ZOR_PARAM_TYPE_NAMES(SScan::EffectiveStopAngle, EffectiveAngle)

    public:
        using EffectiveAngle::EffectiveAngle;
    };

    // The sensitivity zone's angles; they come with the calibration zones.
    class CalibrationZoneAngle : public scanparams::Pending<AngleOut>
    {
        // The macro is given AngleOut as the base type, although the C++ base is the Pending
        // wrapper around it.
        ZOR_PARAM_TYPE_NAMES(SScan::CalibrationZoneAngle, AngleOut)

    public:
        CalibrationZoneAngle(SScan* scan, const QString& name)
            : Pending(scan, name, true)
        {}
    };

    class CalibrationZoneAngleStart : public CalibrationZoneAngle
    {
        ZOR_PARAM_TYPE_NAMES(SScan::CalibrationZoneAngleStart, CalibrationZoneAngle)

    public:
        using CalibrationZoneAngle::CalibrationZoneAngle;
    };

    class CalibrationZoneAngleRange : public CalibrationZoneAngle
    {
        ZOR_PARAM_TYPE_NAMES(SScan::CalibrationZoneAngleRange, CalibrationZoneAngle)

    public:
        using CalibrationZoneAngle::CalibrationZoneAngle;
    };

    SScan(param::Param* parent, const QString& name);
    ~SScan() override;

    int classType() const override;
    // The fan's angles.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;

    // Declaration order is construction order. The entered leaves come before the computed ones,
    // so a computed leaf can be handed a pointer to a leaf that is already built.
    FocusOffset focusOffset;
    AngularResolution angularResolution;
    DepthResolution depthResolution;
    StartAngleUser startAngle;
    StopAngleUser stopAngleUser;
    StopAngleAdj stopAngleAdj;
    EffectiveStartAngle effectiveStartAngle;
    EffectiveStopAngle effectiveStopAngle;
    CalibrationZoneAngleStart sensitivityZoneAngleStart;
    CalibrationZoneAngleRange sensitivityZoneAngleRange;
    // Null until it is assigned, so test it before use.
    wizard::velocity::sectorial::Params* velocityWizardParams = nullptr;
};

} // namespace zor::config
