#pragma once

#include "config/scan/AngularCalibrationCurve.h"
#include "config/scan/Scan.h"
#include "param/Input.h"
#include "param/leaf/LeafInputAdj.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/Output.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include <memory>

namespace zor::config {

namespace wizard::wedgeAngle::common {
class Params;
}

using FocalisationValue = param::EnumValueOf<enums::Scan::Focalisation>;
using ReferenceTypeValue = param::EnumValueOf<enums::wizard::ReferenceType>;

// The phased-array scans, which focus their beams by a focalisation mode.
class ScanPA : public Scan
{
    ZOR_PARAM_TYPE_NAMES(ScanPA, Scan)

public:
    // The focal mode; its default and its allowed values follow the scan's kind and whether it is curved.
    class Focalisation : public param::LeafInput<FocalisationValue>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::Focalisation, param::LeafInput<FocalisationValue>)

    public:
        Focalisation(ScanPA* scan, const QString& name);
        ~Focalisation() override;
        ZOR_PARAM_TEXTS_DECLARE

        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
        // Compares, asks the file's session to follow, then stores.
        bool setValue(const TType& value) override;
        using LeafInput::setValue;
        // The surface-specific refusals before the leaf's own range check.
        int validate(QString& reason) const override;
        // A mode the new surface or kind no longer allows falls back to the default.
        void notifyDependencyAffected(const Param* dependency) override;
        bool isShown() const override;
        // An unknown or no longer allowed stored name loads as the default.
        void fromElement(const QDomElement& element) override;

    private:
        // Follows the part's geometry, the scan's kind and the transmit wedge without needing a probe yet.
        void followSurface();

        ScanPA* m_scan;
    };

    // The focal distance of the laws; shown for the focal modes that use it.
    class FocalDistance : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::FocalDistance, param::LeafInput<datatype::Length>)

    public:
        FocalDistance(ScanPA* scan, const QString& name);
        ~FocalDistance() override;
        ZOR_PARAM_TEXTS_DECLARE

        TType defaultValue() const override { return TType(30); }
        TType min() const override { return TType(2); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
        bool setValue(const TType& value) override;
        using LeafInput::setValue;
        // Only the modes that focus at a distance use it.
        bool isShown() const override;

    private:
        ScanPA* m_scan;
    };

    using CurvePoints = QList<AngularCalibrationCurve::Point>;

    // The wedge-delay and sensitivity statuses leave the probe selections' registry when they go.
    class SensitivityCalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityCalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        ~SensitivityCalStatus() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class WedgeDelayCalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayCalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        ~WedgeDelayCalStatus() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class SensitivityReferenceType : public param::LeafInput<ReferenceTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityReferenceType, param::LeafInput<ReferenceTypeValue>)

    public:
        SensitivityReferenceType(ScanPA* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(enums::wizard::ReferenceType::RADIUS); }
    };

    // The half-width, in percent, of the amplitudes accepted around the reference amplitude.
    class SensitivityAmplitudeTolerance : public param::LeafInput<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityAmplitudeTolerance, param::LeafInput<datatype::Amplitude>)

    public:
        SensitivityAmplitudeTolerance(ScanPA* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(5); }
        TType min() const override { return TType(1); }
        TType max() const override { return TType(200); }
        TType step() const override { return TType(1); }
        int decimals() const override { return 2; }
    };

    // An edge of the accepted amplitude band, within 0..100 %.
    class SensitivityAmpToleranceAdj : public param::LeafOutput<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityAmpToleranceAdj, param::LeafOutput<datatype::Amplitude>)

    public:
        SensitivityAmpToleranceAdj(ScanPA* scan, const QString& name, bool high);
        TType defaultValue() const override { return TType(5); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(100); }
        bool recalculate() const override;

    private:
        ScanPA* m_scan;
        const bool m_high;
    };

    class SensitivityAmpToleranceAdjLow : public SensitivityAmpToleranceAdj
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityAmpToleranceAdjLow, param::LeafOutput<datatype::Amplitude>)

    public:
        SensitivityAmpToleranceAdjLow(ScanPA* scan, const QString& name)
            : SensitivityAmpToleranceAdj(scan, name, false)
        {}
    };

    class SensitivityAmpToleranceAdjHi : public SensitivityAmpToleranceAdj
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityAmpToleranceAdjHi, param::LeafOutput<datatype::Amplitude>)

    public:
        SensitivityAmpToleranceAdjHi(ScanPA* scan, const QString& name)
            : SensitivityAmpToleranceAdj(scan, name, true)
        {}
    };

    // A measured calibration curve, one point per focal law, bound to the status it calibrates: the status going
    // back to "None" empties it. A new list is merged into the points already held.
    class ACCurveParam : public param::Input<CurvePoints>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::ACCurveParam, param::Input<CurvePoints>)

    public:
        ACCurveParam(ScanPA* scan, const QString& name, CalibrationStatus* status);
        ~ACCurveParam() override;

        // An empty curve takes the list as it is; a curve with points takes the merge, and refuses a list of
        // another length (false, nothing changes).
        using Input::setValue;
        bool setValue(const CurvePoints& points) override;
        virtual CurvePoints mergedPoints(const CurvePoints& points) const = 0;
        // The first and count are kept inside both lists.
        virtual CurvePoints mergedPointsInRange(const CurvePoints& points, int first, int count) const = 0;

        void clear();
        void clearAmplitudes(int first, int count);
        // False for a list of another length than a curve that holds points.
        bool setPoints(const CurvePoints& points, int first, int count);

        CalibrationStatus& status() const { return *m_status; }

        // Param
        void fromElement(const QDomElement& element) override;
        QDomElement toElement(param::ParamDoc& document) const override;
        void notifyDependencyAffected(const param::Param* dependency) override;
        // A curve with points needs one per beam.
        int validate(QString& reason) const override;

    protected:
        ScanPA* scan() const { return m_scan; }
        void store(const CurvePoints& points);

    private:
        ScanPA* m_scan;
        CalibrationStatus* m_status;
    };

    // The echo amplitudes of the reference reflector; a new measurement is combined inside the sensitivity zone.
    class SensitivityCurve : public ACCurveParam
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityCurve, ACCurveParam)

    public:
        SensitivityCurve(ScanPA* scan, const QString& name);

        CurvePoints mergedPoints(const CurvePoints& points) const override;
        CurvePoints mergedPointsInRange(const CurvePoints& points, int first, int count) const override;

        // Percent; over the points first .. first + count - 1 (all points without a range).
        double maxAmplitudeError(const CurvePoints& points) const;
        double maxAmplitudeError(const CurvePoints& points, int first, int count) const;
        bool isWithinTolerance(const CurvePoints& points) const;
        bool isWithinTolerance(const CurvePoints& points, int first, int count) const;
    };

    // The gain in dB per focal law that brings its echo to the reference amplitude.
    class SensitivityCorrection : public param::Output<QList<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::SensitivityCorrection, param::Output<QList<datatype::Gain>>)

    public:
        SensitivityCorrection(ScanPA* scan, const QString& name);
        QString uiNameShort() const override;
        QString uiNameLong() const override { return uiNameShort(); }
        bool recalculate() const override;

    private:
        ScanPA* m_scan;
    };

    // The wedge-delay reflector: "Thickness" is refused on a pipe.
    class WedgeDelayReferenceType : public param::LeafInput<ReferenceTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayReferenceType, param::LeafInput<ReferenceTypeValue>)

    public:
        WedgeDelayReferenceType(ScanPA* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(enums::wizard::ReferenceType::RADIUS); }
        bool isInRange(const TType& value) const override;
        void notifyDependencyAffected(const param::Param* dependency) override;
        // An unknown or refused stored name reads as "Radius".
        void fromElement(const QDomElement& element) override;

    private:
        ScanPA* m_scan;
    };

    // The reflector's depth, or its sound path for a radius; named after the reference type.
    class WedgeDelayReference : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayReference, param::LeafInput<datatype::Length>)

    public:
        WedgeDelayReference(ScanPA* scan, const QString& name);
        QString uiNameShort() const override;
        QString uiNameLong() const override { return uiNameShort(); }
        QString helpString() const override;
        WidgetProps widgetProperties() const override;
        TType defaultValue() const override { return TType(15); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(32000); }
        TType step() const override { return TType(0.25); }
        using LeafInput::setValue;
        bool setValue(const TType& value) override;

    private:
        ScanPA* m_scan;
    };

    class WedgeDelayTolerance : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayTolerance, param::LeafInput<datatype::Length>)

    public:
        WedgeDelayTolerance(ScanPA* scan, const QString& name);
        QString uiNameShort() const override;
        QString uiNameLong() const override { return uiNameShort(); }
        QString helpString() const override;
        WidgetProps widgetProperties() const override;
        TType defaultValue() const override { return TType(1); }
        TType min() const override { return TType(0.1); }
        TType max() const override { return TType(50); }
        TType step() const override { return TType(0.25); }

    private:
        ScanPA* m_scan;
    };

    // An edge of the accepted band around the reference, within 0..32000.
    class WedgeDelayToleranceAdj : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayToleranceAdj, param::LeafOutput<datatype::Length>)

    public:
        WedgeDelayToleranceAdj(ScanPA* scan, const QString& name, bool high);
        TType min() const override { return TType(0); }
        TType max() const override { return TType(32000); }
        bool recalculate() const override;

    private:
        ScanPA* m_scan;
        const bool m_high;
    };

    class WedgeDelayToleranceAdjLow : public WedgeDelayToleranceAdj
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayToleranceAdjLow, param::LeafOutput<datatype::Length>)

    public:
        WedgeDelayToleranceAdjLow(ScanPA* scan, const QString& name)
            : WedgeDelayToleranceAdj(scan, name, false)
        {}
        TType defaultValue() const override { return TType(1); }
    };

    class WedgeDelayToleranceAdjHi : public WedgeDelayToleranceAdj
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayToleranceAdjHi, param::LeafOutput<datatype::Length>)

    public:
        WedgeDelayToleranceAdjHi(ScanPA* scan, const QString& name)
            : WedgeDelayToleranceAdj(scan, name, true)
        {}
        TType defaultValue() const override { return TType(5); }
    };

    // The samples at which the reference echo was found; a new measurement adds the shift already held.
    class WedgeDelayCurve : public ACCurveParam
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayCurve, ACCurveParam)

    public:
        // An offset that marks a focal law whose beam misses the reference.
        static constexpr quint32 noIntersection = 0xFFFFFFFFu;

        WedgeDelayCurve(ScanPA* scan, const QString& name);

        CurvePoints mergedPoints(const CurvePoints& points) const override;
        CurvePoints mergedPointsInRange(const CurvePoints& points, int first, int count) const override;

        // Where the echo of a reflector at that reference ought to be, per point; -1 where the beam misses it
        // within its window, empty when a depth is not reached by every beam.
        QList<int> expectedSamples(double reference) const;
        QList<int> expectedSamples(double reference, const CurvePoints& points) const;
        bool isWithinTolerance(const CurvePoints& points) const;
        // Length: the largest distance between a measured and the expected echo.
        double maxError(const CurvePoints& points) const;
    };

    // The time correction per focal law, a parabola through the measured minus the expected echo times.
    class WedgeDelayCorrection : public param::Output<QList<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::WedgeDelayCorrection, param::Output<QList<datatype::Lapse>>)

    public:
        WedgeDelayCorrection(ScanPA* scan, const QString& name);
        QString uiNameShort() const override;
        QString uiNameLong() const override { return uiNameShort(); }
        bool recalculate() const override;

    private:
        bool fail(int lawIndex) const;

        ScanPA* m_scan;
    };

    // -- Calibration zones: a box of depth or sound path across a group of beams
    // The smallest or largest start, or stop, that the zone's reference allows: the window's paths for a radius,
    // the beams' depths at the window's ends otherwise (over all beams, or any beam).
    class CalibrationZoneLimit : public param::LeafOutput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::CalibrationZoneLimit, param::LeafOutput<datatype::Position>)

    public:
        CalibrationZoneLimit(ScanPA* scan, const QString& name, bool maximum, int limitMode,
                             param::LeafT<ReferenceTypeValue>* referenceType);
        ~CalibrationZoneLimit() override;
        bool recalculate() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool isTcgWizardZone() const { return m_limitMode == 1; }

    private:
        // The inputs of the reference type the limit follows now.
        void followSources(int referenceType);

        ScanPA* const m_scan;
        const bool m_maximum;
        const int m_limitMode;
        param::LeafT<ReferenceTypeValue>* const m_referenceType;
        int m_followed = -1;
    };

    class CalibrationZoneUserStart : public param::LeafInputAdj<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::CalibrationZoneUserStart, param::LeafInputAdj<datatype::Position>)

    public:
        CalibrationZoneUserStart(ScanPA* scan, const QString& name, param::LeafT<ReferenceTypeValue>* referenceType,
                                 CalibrationZoneLimit* minimum, CalibrationZoneLimit* maximum);
        ~CalibrationZoneUserStart() override;
        TType adjust(const TType& raw) const override;
        QString uiNameShort() const override;
        WidgetProps widgetProperties() const override;
        QString uiNameLong() const override { return uiNameShort(); }

    private:
        param::LeafT<ReferenceTypeValue>* const m_referenceType;
        CalibrationZoneLimit* const m_minimum;
        CalibrationZoneLimit* const m_maximum;
    };

    class CalibrationZoneUserRange : public param::LeafInputAdj<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::CalibrationZoneUserRange, param::LeafInputAdj<datatype::Position>)

    public:
        CalibrationZoneUserRange(ScanPA* scan, const QString& name, param::LeafT<ReferenceTypeValue>* referenceType,
                                 CalibrationZoneLimit* maximum, CalibrationZoneUserStart* start);
        ~CalibrationZoneUserRange() override;
        TType adjust(const TType& raw) const override;
        QString uiNameShort() const override;
        WidgetProps widgetProperties() const override;
        QString uiNameLong() const override { return uiNameShort(); }
        TType min() const override { return TType(0.05); }
        TType defaultValue() const override { return TType(5); }

    private:
        param::LeafT<ReferenceTypeValue>* const m_referenceType;
        CalibrationZoneLimit* const m_maximum;
        CalibrationZoneUserStart* const m_start;
    };

    // The zone's first beam; not saved in normal files.
    class CalibrationZoneBeamStart : public param::LeafRTInput<datatype::Index>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::CalibrationZoneBeamStart, param::LeafRTInput<datatype::Index>)

    public:
        CalibrationZoneBeamStart(ScanPA* scan, const QString& name);
        ~CalibrationZoneBeamStart() override;
        QString uiNameShort() const override;
        WidgetProps widgetProperties() const override;
        TType max() const override;
        TType min() const override { return TType(0); }
        TType defaultValue() const override { return TType(0); }
        bool isUiEnabled() const override { return true; }

    private:
        ScanPA* const m_scan;
    };

    // The zone's number of beams, kept to the beams after the first.
    class CalibrationZoneBeamRange : public param::LeafInputAdj<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::CalibrationZoneBeamRange, param::LeafInputAdj<BaseType<unsigned int>>)

    public:
        CalibrationZoneBeamRange(ScanPA* scan, const QString& name, CalibrationZoneBeamStart* start);
        ~CalibrationZoneBeamRange() override;
        QString uiNameShort() const override;
        WidgetProps widgetProperties() const override;
        TType adjust(const TType& raw) const override;
        TType max() const override;
        TType min() const override { return TType(1); }
        TType defaultValue() const override { return TType(1024); }
        // Written only in replacement (without value) and debug documents.
        QDomElement toElement(param::ParamDoc& document) const override;

    private:
        ScanPA* const m_scan;
        CalibrationZoneBeamStart* const m_start;
    };

    // The zone's outline in the plane of the scan: its near edge in beam order, then its far edge back, closed.
    class CalibrationZonePoints : public param::Output<QPolygonF>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::CalibrationZonePoints, param::Output<QPolygonF>)

    public:
        // Kind 0 needs every beam to reach both depths; kind 1 takes a beam's nearest end where it does not.
        CalibrationZonePoints(ScanPA* scan, const QString& name, int kind,
                              param::LeafT<ReferenceTypeValue>* referenceType, CalibrationZoneUserStart* start,
                              CalibrationZoneUserRange* range, CalibrationZoneBeamStart* beamStart,
                              CalibrationZoneBeamRange* beamRange);
        ~CalibrationZonePoints() override;
        bool recalculate() const override;

    private:
        ScanPA* const m_scan;
        const int m_kind;
        param::LeafT<ReferenceTypeValue>* const m_referenceType;
        CalibrationZoneUserStart* const m_start;
        CalibrationZoneUserRange* const m_range;
        CalibrationZoneBeamStart* const m_beamStart;
        CalibrationZoneBeamRange* const m_beamRange;
    };

    ScanPA(param::Param* parent, const QString& name);
    ~ScanPA() override;

    // The 2D beam segments (x, z) of the points, from start to stop path.
    static QVector<QLineF> segmentsOf(const CurvePoints& points);
    // Where each segment crosses the depth; a segment that does not is left out.
    QVector<QPointF> depthIntersections(const QVector<QLineF>& segments, double depth) const;
    // The same below a pipe's outer surface, each beam's depth taken at the circle of radius r - depth.
    QVector<QPointF> curvedDepthIntersections(const QVector<QLineF>& segments, double depth) const;
    // A segment that does not cross gives the end nearer to the crossing of the lines.
    QVector<QPointF> depthIntersectionsOrNearestEnd(const QVector<QLineF>& segments, double depth) const;
    // The same fraction of every segment; (0, 0) for each when the path lies outside the window.
    QVector<QPointF> pathIntersections(const QVector<QLineF>& segments, double startPath, double path) const;
    // The sample of each point along its segment, -1 for (0, 0); at most samples - 1.
    QList<int> samplesFromIntersections(const QVector<QLineF>& segments, const QVector<QPointF>& points,
                                        unsigned samples) const;
    // The focal laws of a calibration zone ("sensitivity", "wedgeDelay", "tcgWizard") inside a curve of pointCount
    // laws; the whole curve for another name.
    void zoneBeams(const QString& zone, int pointCount, int& first, int& count) const;

    // The focusing.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;
    // The wedge-delay corrections, one per focal law or none.
    bool fillDelayStructs(flc::DelaySettings& settings) const override;
    // Array probes only on both sides.
    int validate(QString& reason) const override;
    // Signal reprocessing is not offered on array scans.
    bool isEnabled(const Param* child = nullptr) const override;

    bool isConstantResolutionFocalisation() const override;
    bool isConstantPathFocalisation() const override;
    bool isConstantDepthFocalisation() const override;
    bool isConstantOffsetFocalisation() const override;
    bool isNaturalFocalisation() const override;

    // Param
    void fromElement(const QDomElement& element) override;

    Focalisation focalisation;
    FocalDistance focalDistance;
    std::unique_ptr<SensitivityCalStatus> sensitivityCalStatus;
    SensitivityReferenceType sensitivityReferenceType;
    SensitivityAmplitudeTolerance sensitivityAmplitudeTolerance;
    SensitivityAmpToleranceAdjLow sensitivityAmpToleranceAdjLow;
    SensitivityAmpToleranceAdjHi sensitivityAmpToleranceAdjHi;
    SensitivityCurve sensitivityCurve;
    SensitivityCorrection sensitivityCorrection;
    CalibrationZoneLimit sensitivityZoneMin;
    CalibrationZoneLimit sensitivityZoneMax;
    CalibrationZoneUserStart sensitivityZoneStart;
    CalibrationZoneUserRange sensitivityZoneRange;
    CalibrationZoneBeamStart sensitivityZoneBeamStart;
    CalibrationZoneBeamRange sensitivityZoneBeamRange;
    CalibrationZonePoints sensitivityZonePoints;
    std::unique_ptr<WedgeDelayCalStatus> wedgeDelayCalStatus;
    WedgeDelayReferenceType wedgeDelayReferenceType;
    WedgeDelayReference wedgeDelayReference;
    WedgeDelayTolerance wedgeDelayTolerance;
    WedgeDelayToleranceAdjLow wedgeDelayToleranceAdjLow;
    WedgeDelayToleranceAdjHi wedgeDelayToleranceAdjHi;
    param::LeafT<BaseType<unsigned int>> wedgeDelayBucketsPerBeam;
    param::LeafT<datatype::TravelLength> wedgeDelayStartPath;
    param::LeafT<datatype::TravelLength> wedgeDelayRangePath;
    WedgeDelayCurve wedgeDelayCurve;
    WedgeDelayCorrection wedgeDelayCorrection;
    CalibrationZoneLimit wedgeDelayZoneMin;
    CalibrationZoneLimit wedgeDelayZoneMax;
    CalibrationZoneUserStart wedgeDelayZoneStart;
    CalibrationZoneUserRange wedgeDelayZoneRange;
    CalibrationZoneBeamStart wedgeDelayZoneBeamStart;
    CalibrationZoneBeamRange wedgeDelayZoneBeamRange;
    CalibrationZonePoints wedgeDelayZonePoints;
    CalibrationZoneLimit tcgWizardZoneMin;
    CalibrationZoneLimit tcgWizardZoneMax;
    CalibrationZoneUserStart tcgWizardZoneStart;
    CalibrationZoneUserRange tcgWizardZoneRange;
    CalibrationZoneBeamStart tcgWizardZoneBeamStart;
    CalibrationZoneBeamRange tcgWizardZoneBeamRange;
    CalibrationZonePoints tcgWizardZonePoints;
    wizard::wedgeAngle::common::Params* wedgeAngleWizard = nullptr;

protected:
    // The TCG, DAC and DGS statuses watch those settings of the kind too, then take their pipe watches.
    void watchWithAmplitudeStatuses(std::initializer_list<param::Param*> inputs);

private:
    bool focalisationIs(enums::Scan::Focalisation::E mode) const;
    QList<CalibrationStatus*> amplitudeStatuses();
    void watchPhasedArrayCalibrationInputs();
    void readVersion1Curves(const QDomElement& element);
};

} // namespace zor::config
