#pragma once

#include "config/scan/ScanPA.h"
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
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(0); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
        bool setValue(const TType& value) override;
        using LengthIn::setValue;
        bool isShown() const override;
    };

    class AngularResolution : public AngleIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::AngularResolution, AngleIn)

    public:
        AngularResolution(SScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(0.5); }
        TType min() const override { return TType(0.05); }
        TType max() const override { return TType(5); }
        TType step() const override { return TType(0.1); }
        bool setValue(const TType& value) override;
        using AngleIn::setValue;
        bool isShown() const override;
        // On a pipe circumference the focal mode picks the finest or the usual resolution.
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class DepthResolution : public LengthIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::DepthResolution, LengthIn)

    public:
        DepthResolution(SScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(2); }
        TType min() const override { return TType(0.1); }
        // No coarser than 5 mm nor than the part is thick.
        TType max() const override;
        TType step() const override { return TType(0.1); }
        bool setValue(const TType& value) override;
        using LengthIn::setValue;
        bool isShown() const override;
        // Checked only while the fan is of constant resolution, the one focal mode that steps in depth.
        int validate(QString& reason) const override;
    };

    class StartAngleUser : public AngleIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::StartAngleUser, AngleIn)

    public:
        StartAngleUser(SScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(35); }
        TType min() const override { return TType(-89); }
        TType max() const override { return TType(89); }
        TType step() const override;
        bool setValue(const TType& value) override;
        using AngleIn::setValue;
        int validate(QString& reason) const override;
    };

    class StopAngleUser : public AngleIn
    {
        ZOR_PARAM_TYPE_NAMES(SScan::StopAngleUser, AngleIn)

    public:
        StopAngleUser(SScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(35); }
        // Never below the start angle; editors still offer the whole fan.
        TType min() const override;
        TType uiMin() const override { return TType(-89); }
        TType max() const override { return TType(89); }
        TType step() const override;
        bool setValue(const TType& value) override;
        using AngleIn::setValue;
        int validate(QString& reason) const override;
    };

    // The stop angle moved onto the start angle's grid of resolution steps.
    class StopAngleAdj : public param::LeafOutput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(SScan::StopAngleAdj, AngleOut)

    public:
        StopAngleAdj(SScan* scan, const QString& name);
        bool recalculate() const override;
        TType min() const override { return TType(-360); }
        TType max() const override { return TType(360); }

    private:
        SScan* m_scan;
    };

    // The part of the requested fan that the computed laws really cover; without laws the requested angle, stale.
    class EffectiveAngle : public param::LeafOutput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(SScan::EffectiveAngle, AngleOut)

    public:
        EffectiveAngle(SScan* scan, const QString& name, param::LeafT<datatype::Angle>* wanted, bool last);
        bool recalculate() const override;
        TType min() const override { return TType(-360); }
        TType max() const override { return TType(360); }

    private:
        SScan* m_scan;
        param::LeafT<datatype::Angle>* m_wanted;
        const bool m_last;
    };

    class EffectiveStartAngle : public EffectiveAngle
    {
        ZOR_PARAM_TYPE_NAMES(SScan::EffectiveStartAngle, AngleOut)

    public:
        using EffectiveAngle::EffectiveAngle;
    };

    class EffectiveStopAngle : public EffectiveAngle
    {
        ZOR_PARAM_TYPE_NAMES(SScan::EffectiveStopAngle, AngleOut)

    public:
        using EffectiveAngle::EffectiveAngle;
    };

    // The sensitivity zone's first beam seen as an angle; setting it moves the zone's first beam.
    class CalibrationZoneAngleStart : public AngleOut
    {
        ZOR_PARAM_TYPE_NAMES(SScan::CalibrationZoneAngleStart, AngleOut)

    public:
        CalibrationZoneAngleStart(SScan* scan, const QString& name, CalibrationZoneBeamStart* beamStart);
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        bool setValue(const TType& value) override;
        using AngleOut::setValue;
        bool isUiEnabled() const override { return false; }

    private:
        SScan* const m_scan;
        CalibrationZoneBeamStart* const m_beamStart;
    };

    // The angle the sensitivity zone's beams span; setting it moves the zone's number of beams.
    class CalibrationZoneAngleRange : public AngleOut
    {
        ZOR_PARAM_TYPE_NAMES(SScan::CalibrationZoneAngleRange, AngleOut)

    public:
        CalibrationZoneAngleRange(SScan* scan, const QString& name, CalibrationZoneBeamRange* beamRange);
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        TType min() const override { return TType(0); }
        TType max() const override;
        TType step() const override;
        bool setValue(const TType& value) override;
        using AngleOut::setValue;
        bool isUiEnabled() const override { return true; }

    private:
        // The law at the zone's angle start.
        int firstLaw() const;

        SScan* const m_scan;
        CalibrationZoneBeamRange* const m_beamRange;
    };

    SScan(param::Param* parent, const QString& name);
    ~SScan() override;

    int classType() const override;
    // The part surface and the transmit wedge must suit a phased-array fan; then the phased-array checks.
    int validate(QString& reason) const override;
    // The fan's angles.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;
    // The fan's angular step: on a pipe circumference the smallest step between the laws' transmit angles (the
    // largest double below two laws), else the angular resolution.
    double effectiveAngularResolution() const;
    // Why the fan's angles cannot make a fan (the start above the stop), empty when they can.
    QString angleConflict() const;
    // The first law whose receive angle reaches the angle (within 0.001), the law count when none does.
    int lawIndexAtAngle(double angle) const;
    // The constant-resolution grid of a curved scan, from the receive probe's wedge and placement; false when the
    // depth resolution or the grid it gives cannot be counted.
    bool fillConstantResolution(flc::ScanSetup& setup) const;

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
    wizard::velocity::sectorial::Params* velocityWizardParams = nullptr;

private:
    // What validate judges, so that a change of it is judged at once.
    void watchSurfaces();
};

} // namespace zor::config
