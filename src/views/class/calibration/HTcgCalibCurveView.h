#pragma once

#include "views/class/calibration/HCalibrationCurveView.h"

#include <QList>

namespace zor::param {
class Param;
}

// The live TCG calibration of a phased-array scan: per beam the strongest echo of the TCG zone and its held
// maximum, against the reference amplitude with its tolerance band and the reflector acceptance threshold. The
// sensitivity view is the same view over other settings, which its overrides of the settings table choose.
class HTcgCalibCurveView : public HCalibrationCurveView
{
public:
    HTcgCalibCurveView(const QString& fileKey, const QString& scanKey, const QString& masterCursorName);
    ~HTcgCalibCurveView() override;

    bool isHorizontalAxisMirrored() const override { return mViewState.orientation == 1; }
    bool isVerticalAxisMirrored() const override
    {
        return mViewState.orientation == 0 || mViewState.orientation == 1 || mViewState.orientation == 3;
    }
    int horizontalUnit() const override { return beamAxisUnit(horizontalAxis()); }
    int verticalUnit() const override { return beamAxisUnit(verticalAxis()); }
    void subscribeToParamSys() override;

public Q_SLOTS:
    void updateParamSysCritical() override;
    void updateParamSysMeasure() override;

protected:
    // The settings a view of this family reads from its scan, in the order they are watched.
    struct ZoneSettings
    {
        int referenceType = 2;
        double start = 0.0;
        double range = 0.0;
        unsigned firstBeam = 0;
        unsigned lastBeam = 0;
        int kind = 1;
    };

    HTcgCalibCurveView(int viewType, const QString& fileKey, const QString& scanKey, const QString& masterCursorName);

    // The settings table: what differs between the TCG and the sensitivity views.
    virtual const char* className() const { return "HTcgCalibCurveView"; }
    virtual bool showsThreshold() const { return true; }
    virtual double tolerancePercent(zor::config::ScanPA& scan) const;
    virtual ZoneSettings zoneSettings(zor::config::ScanPA& scan) const;
    virtual QList<zor::param::Param*> watchedSettings(zor::config::ScanPA& scan) const;
    // The sensitivity view reads 0 to 100 % whatever the rectification.
    virtual void adjustAmplitudeRange() {}

    void computeIndexScale() override;
    void clearBuffers() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void fillCalibrationPoint(zor::config::AngularCalibrationCurve::Point& point, int beam) override;

    void addClearCallback() override;
    void addLineCallback() override;
    void addOverlayCallback() override;

private:
    bool drawsCurves() const { return mViewState.orientation <= 1 && isSixteenBits(); }
    void beamLimits(float& start, float& end) const;
    void amplitudeLimits(float& start, float& end) const;
};
