#pragma once

#include "config/scan/ScanMono.h"
#include "param/leaf/LeafInputAdj.h"

namespace zor::config {

using LWPeakPolarityValue = param::EnumValueOf<enums::LWPeakPolarity>;

// A time-of-flight diffraction scan of a pair of single-element probes: always pitch-catch, its window also given
// as times, the geometry of the probe pair with the times of flight it predicts, and the settings of lateral-wave
// straightening and removal that the analysis applies.
class TOFD : public ScanMono
{
    ZOR_PARAM_TYPE_NAMES(TOFD, ScanMono)

public:
    // A child that reaches its scan.
    template <class Base>
    class TofdChild : public Base
    {
    public:
        using Base::Base;

    protected:
        TOFD* tofd() const { return static_cast<TOFD*>(const_cast<TofdChild*>(this)->parentParam()); }
    };

    // -- The window as times of flight: twice the path over the velocity
    class StartTime : public TofdChild<param::LeafOutput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::StartTime, param::LeafOutput<datatype::Lapse>)

    public:
        StartTime(TOFD* scan, const QString& name);
        ~StartTime() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        bool recalculate() const override;
    };

    class StopTime : public TofdChild<param::LeafOutput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::StopTime, param::LeafOutput<datatype::Lapse>)

    public:
        StopTime(TOFD* scan, const QString& name);
        ~StopTime() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        bool recalculate() const override;
    };

    class RangeTime : public TofdChild<param::LeafOutput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::RangeTime, param::LeafOutput<datatype::Lapse>)

    public:
        RangeTime(TOFD* scan, const QString& name);
        ~RangeTime() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        bool recalculate() const override;
    };

    // The measured lateral-wave time, kept 0.01 after the start and 0.02 before the stop of the window.
    class LateralWavePosition : public TofdChild<param::LeafInputAdj<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LateralWavePosition, param::LeafInputAdj<datatype::Lapse>)

    public:
        LateralWavePosition(TOFD* scan, const QString& name);
        ~LateralWavePosition() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.05); }
        TType adjust(const TType& raw) const override;
        int decimals() const override { return 3; }
    };

    // -- Geometry of the probe pair
    // The distance between the two wedges' centres in the scene; 0 without both probes on wedges.
    class ProbeCenterSpacing : public TofdChild<param::LeafOutput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::ProbeCenterSpacing, param::LeafOutput<datatype::Length>)

    public:
        ProbeCenterSpacing(TOFD* scan, const QString& name);
        ~ProbeCenterSpacing() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
    };

    // How far below the face the probes stand on the two beams cross.
    class BeamIntersectionDepth : public TofdChild<param::LeafOutput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::BeamIntersectionDepth, param::LeafOutput<datatype::Length>)

    public:
        BeamIntersectionDepth(TOFD* scan, const QString& name);
        ~BeamIntersectionDepth() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        bool recalculate() const override;
    };

    class BeamIntersectionDepthPct : public TofdChild<param::LeafOutput<datatype::Percent>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::BeamIntersectionDepthPct, param::LeafOutput<datatype::Percent>)

    public:
        BeamIntersectionDepthPct(TOFD* scan, const QString& name);
        ~BeamIntersectionDepthPct() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        bool recalculate() const override;
    };

    // The midpoint of the two wedges' centres, in the scan's frame.
    class ProbeCenter3d : public TofdChild<param::LeafOutput<datatype::Point>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::ProbeCenter3d, param::LeafOutput<datatype::Point>)

    public:
        ProbeCenter3d(TOFD* scan, const QString& name);
        ~ProbeCenter3d() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
    };

    class TheoreticalTimeLateralWave : public TofdChild<param::LeafOutput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::TheoreticalTimeLateralWave, param::LeafOutput<datatype::Lapse>)

    public:
        TheoreticalTimeLateralWave(TOFD* scan, const QString& name);
        ~TheoreticalTimeLateralWave() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 3; }
        bool recalculate() const override;
    };

    class TheoreticalTimeBackwall : public TofdChild<param::LeafOutput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::TheoreticalTimeBackwall, param::LeafOutput<datatype::Lapse>)

    public:
        TheoreticalTimeBackwall(TOFD* scan, const QString& name);
        ~TheoreticalTimeBackwall() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 3; }
        bool recalculate() const override;
    };

    // -- Lateral-wave straightening, shown while analysing
    class ActivateStraightening : public TofdChild<param::LeafInput<BaseType<bool>>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::ActivateStraightening, param::LeafInput<BaseType<bool>>)

    public:
        ActivateStraightening(TOFD* scan, const QString& name);
        ~ActivateStraightening() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isShown() const override;
    };

    // The half width of the search around the lateral wave, kept inside the window.
    class LateralWaveIFTTolerance : public TofdChild<param::LeafInputAdj<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LateralWaveIFTTolerance, param::LeafInputAdj<datatype::Lapse>)

    public:
        LateralWaveIFTTolerance(TOFD* scan, const QString& name);
        ~LateralWaveIFTTolerance() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.01); }
        TType adjust(const TType& raw) const override;
        int decimals() const override { return 3; }
        TType defaultValue() const override { return TType(0.05); }
        TType min() const override { return TType(0.01); }
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
    };

    class LateralWaveIFTPeakPolarity : public TofdChild<param::LeafInput<LWPeakPolarityValue>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LateralWaveIFTPeakPolarity, param::LeafInput<LWPeakPolarityValue>)

    public:
        LateralWaveIFTPeakPolarity(TOFD* scan, const QString& name);
        ~LateralWaveIFTPeakPolarity() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
    };

    // Follows the straightening switch; the user may turn it off afterwards.
    class ShowStraighteningIndicators : public TofdChild<param::LeafInput<BaseType<bool>>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::ShowStraighteningIndicators, param::LeafInput<BaseType<bool>>)

    public:
        ShowStraighteningIndicators(TOFD* scan, const QString& name);
        ~ShowStraighteningIndicators() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
    };

    // -- Lateral-wave removal: shown while analysing; a file read outside the analysis resets it
    template <class Base>
    class RemovalChild : public TofdChild<Base>
    {
    public:
        using TofdChild<Base>::TofdChild;
        bool isShown() const override;
        void fromElement(const QDomElement& element) override;
        // Back to the value a file read outside the analysis leaves.
        void hide();

    protected:
        // The value a file read outside the analysis leaves.
        virtual typename Base::TType hiddenValue() const = 0;
    };

    class LwRemovalActive : public RemovalChild<param::LeafInput<BaseType<bool>>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LwRemovalActive, param::LeafInput<BaseType<bool>>)

    public:
        LwRemovalActive(TOFD* scan, const QString& name);
        ~LwRemovalActive() override;
        ZOR_PARAM_TEXTS_DECLARE

    protected:
        TType hiddenValue() const override { return TType(false); }
    };

    class LWRemovalIndicators : public RemovalChild<param::LeafInput<BaseType<bool>>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LWRemovalIndicators, param::LeafInput<BaseType<bool>>)

    public:
        LWRemovalIndicators(TOFD* scan, const QString& name);
        ~LWRemovalIndicators() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;

    protected:
        TType hiddenValue() const override { return TType(false); }
    };

    class LWRemovalThreshold : public RemovalChild<param::LeafInput<datatype::Percent>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LWRemovalThreshold, param::LeafInput<datatype::Percent>)

    public:
        LWRemovalThreshold(TOFD* scan, const QString& name);
        ~LWRemovalThreshold() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(90); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(100); }

    protected:
        TType hiddenValue() const override { return defaultValue(); }
    };

    // The zone follows the window: its start stays inside it, its range up to the stop.
    class LwRemovalZoneStart : public RemovalChild<param::LeafInput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LwRemovalZoneStart, param::LeafInput<datatype::Lapse>)

    public:
        LwRemovalZoneStart(TOFD* scan, const QString& name);
        ~LwRemovalZoneStart() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.05); }
        int decimals() const override { return 3; }
        TType min() const override;
        TType max() const override;
        void notifyDependencyAffected(const Param* dependency) override;

    protected:
        TType hiddenValue() const override;
    };

    class LwRemovalZoneRange : public RemovalChild<param::LeafInput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(TOFD::LwRemovalZoneRange, param::LeafInput<datatype::Lapse>)

    public:
        LwRemovalZoneRange(TOFD* scan, const QString& name);
        ~LwRemovalZoneRange() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.05); }
        int decimals() const override { return 3; }
        TType min() const override { return TType(0); }
        TType max() const override;
        void notifyDependencyAffected(const Param* dependency) override;

    protected:
        TType hiddenValue() const override { return TType(0); }
    };

    TOFD(param::Param* parent, const QString& name);
    ~TOFD() override;

    int classType() const override;
    // Outside the analysis, every removal setting is reset, named in the element or not: the save names them all,
    // so a reset of only the named ones would open a saved file otherwise than the file it was saved from.
    void fromElement(const QDomElement& element) override;
    // Pitch-catch, travel mode, rectification, smoothing and contouring are fixed.
    bool isEnabled(const Param* child = nullptr) const override;
    // The mono-element fill with the foci where the beams cross under the pair's centre.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;
    // Two single-crystal probes on wedges of one refracted angle.
    bool validateProbeTx(QString& reason) const override;

    // Whether the configuration is being analysed; false off a configuration.
    bool isAnalysing() const;

    StartTime startTime;
    StopTime stopTime;
    RangeTime rangeTime;
    LateralWavePosition lateralWavePosition;
    ProbeCenterSpacing probeCenterSpacing;
    BeamIntersectionDepth beamIntersectionDepth;
    BeamIntersectionDepthPct beamIntersectionDepthPct;
    ProbeCenter3d probeCenter3d;
    TheoreticalTimeLateralWave theoreticalTimeLateralWave;
    TheoreticalTimeBackwall theoreticalTimeBackwall;
    ActivateStraightening activateStraightening;
    LateralWaveIFTTolerance lateralWaveIFTTolerance;
    LateralWaveIFTPeakPolarity lateralWaveIFTPeakPolarity;
    ShowStraighteningIndicators showStraighteningIndicators;
    LwRemovalActive lwRemovalActive;
    LWRemovalIndicators lWRemovalIndicators;
    LWRemovalThreshold lwRemovalThreshold;
    LwRemovalZoneStart lwRemovalZoneStart;
    LwRemovalZoneRange lwRemovalZoneRange;
};

} // namespace zor::config
