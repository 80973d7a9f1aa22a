#pragma once

#include "config/scan/CalibrationStatus.h"
#include "config/scan/ScanPA.h"
#include "math/RegressionCoefficients.h"
#include "param/leaf/LeafInput.h"
#include "param/Output.h"
#include "param/Param.h"

#include <QList>
#include <QPointF>

#include <memory>

namespace zor::config::wizard::wedgeAngle::common {

// The wedge-angle wizard's settings of a phased-array scan: a straight line through the echo depths of the focal
// laws of the wedge-delay zone gives the wedge angle, back height and delay corrections. Its calibration status
// ("wedgeAngleCalibrationStatus") and its curve ("wedgeAngleCurve") are children of the scan, made and deleted with
// this group.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params, param::Param)

public:
    // A new list replaces the old one whole, whatever its length.
    class WedgeAngleCurve : public ScanPA::ACCurveParam
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::WedgeAngleCurve, ScanPA::ACCurveParam)

    public:
        using ACCurveParam::ACCurveParam;
        using ACCurveParam::setValue;
        bool setValue(const ScanPA::CurvePoints& points) override;
        int validate(QString& reason) const override;
        ScanPA::CurvePoints mergedPoints(const ScanPA::CurvePoints& points) const override { return points; }
        ScanPA::CurvePoints mergedPointsInRange(const ScanPA::CurvePoints& points, int, int) const override
        {
            return points;
        }
    };

    class WedgeAngleCoefficients : public param::Output<math::RegressionCoefficients>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::WedgeAngleCoefficients,
                             param::Output<math::RegressionCoefficients>)

    public:
        WedgeAngleCoefficients(Params* group, const QString& name);
        ~WedgeAngleCoefficients() override;
        QString uiNameShort() const override;
        bool recalculate() const override;

    private:
        Params* m_group;
    };

    class WedgeAngleCorrection : public param::Output<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::WedgeAngleCorrection, param::Output<datatype::Angle>)

    public:
        WedgeAngleCorrection(Params* group, const QString& name);
        QString uiNameShort() const override;
        bool recalculate() const override;

    private:
        Params* m_group;
    };

    class WedgeBackHeightCorrection : public param::Output<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::WedgeBackHeightCorrection,
                             param::Output<datatype::Length>)

    public:
        WedgeBackHeightCorrection(Params* group, const QString& name);
        ~WedgeBackHeightCorrection() override;
        QString uiNameShort() const override;
        bool recalculate() const override;

    private:
        Params* m_group;
    };

    class WedgeAngleDelayCorrection : public param::Output<datatype::Lapse>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::WedgeAngleDelayCorrection,
                             param::Output<datatype::Lapse>)

    public:
        WedgeAngleDelayCorrection(Params* group, const QString& name);
        ~WedgeAngleDelayCorrection() override;
        QString uiNameShort() const override;
        bool recalculate() const override;

    private:
        Params* m_group;
    };

    class CurvedWedge : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::CurvedWedge, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
    };

    class Gain : public param::LeafInput<datatype::Gain>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::Gain, param::LeafInput<datatype::Gain>)

    public:
        using LeafInput::LeafInput;
        TType defaultValue() const override { return TType(10); }
    };

    class Path : public param::LeafInput<datatype::TravelLength>
    {
        ZOR_PARAM_TYPE_NAMES(wizard::wedgeAngle::common::Params::Path, param::LeafInput<datatype::TravelLength>)

    public:
        using LeafInput::LeafInput;
        TType defaultValue() const override { return TType(2.5); }
    };

    Params(param::Param* scan, const QString& name);
    ~Params() override;

    CalibrationStatus& calibrationStatus() const { return *m_status; }
    WedgeAngleCurve& curve() const { return *m_curve; }
    WedgeAngleCoefficients& coefficients() const { return *m_coefficients; }
    WedgeAngleCorrection& angleCorrection() const { return *m_angleCorrection; }
    WedgeBackHeightCorrection& backHeightCorrection() const { return *m_backHeightCorrection; }
    WedgeAngleDelayCorrection& delayCorrection() const { return *m_delayCorrection; }
    CurvedWedge& isCurve() const { return *m_isCurve; }
    Gain& gainWizard() const { return *m_gain; }
    Path& startPath() const { return *m_startPath; }
    Path& rangePath() const { return *m_rangePath; }

    // The line through the echoes of focal laws first .. first + count - 1: all zeros when the curve or the
    // curved geometry holds too few of them (or fewer than three laws), none when the samples are 0.
    bool fit(int first, int count, math::RegressionCoefficients& result) const;

    // The curved wedge's geometry: one direction per focal law, the arc's origin and the radial offset.
    QList<QPointF> beamDirections;
    QPointF arcOrigin;
    double radialOffset = 0.0;

private:
    ScanPA* scan() const;

    std::unique_ptr<CalibrationStatus> m_status;
    std::unique_ptr<WedgeAngleCurve> m_curve;
    std::unique_ptr<WedgeAngleCoefficients> m_coefficients;
    std::unique_ptr<WedgeAngleCorrection> m_angleCorrection;
    std::unique_ptr<WedgeBackHeightCorrection> m_backHeightCorrection;
    std::unique_ptr<WedgeAngleDelayCorrection> m_delayCorrection;
    std::unique_ptr<CurvedWedge> m_isCurve;
    std::unique_ptr<Gain> m_gain;
    std::unique_ptr<Path> m_startPath;
    std::unique_ptr<Path> m_rangePath;
};

} // namespace zor::config::wizard::wedgeAngle::common
