#pragma once

#include "views/class/calibration/HCalibrationCurveView.h"

#include <QList>

// The live wedge-delay calibration of a phased-array scan: per focal law where the strongest echo of the wedge-delay
// zone lies inside the zone, in depth or in metal path, against the expected reference and its tolerance band.
class HWedgeDelayCurveView : public HCalibrationCurveView
{
    Q_OBJECT

public:
    HWedgeDelayCurveView(const QString& fileKey, const QString& scanKey, const QString& masterCursorName);
    ~HWedgeDelayCurveView() override;

    zor::cursor::Axis horizontalAxis() const override;
    zor::cursor::Axis verticalAxis() const override;
    int horizontalUnit() const override;
    int verticalUnit() const override;
    void subscribeToParamSys() override;
    void masterCursorMoved() override;
    // Per focal law the window of its zone in its own buckets; -1 where it has none.
    const QList<int>& windowStarts() const { return mWindowStarts; }
    const QList<int>& windowStops() const { return mWindowStops; }

public Q_SLOTS:
    void updateLocalProperties();
    void updateParamSysMeasure() override;
    void updateParamSysCritical() override;

protected:
    HWedgeDelayCurveView(int viewType, const QString& fileKey, const QString& scanKey, const QString& masterCursorName);

    void computeIndexScale() override;
    void clearBuffers() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void createExtendedProperties() override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void fillCalibrationPoint(zor::config::AngularCalibrationCurve::Point& point, int beam) override;

    void addEnvelopeCallback() override;
    void addClearCallback() override;
    void addLineCallback() override;
    void addOverlayCallback() override;

    bool columnsMirroredByMap() const override { return true; }
    bool drawsCurves() const { return mViewState.orientation <= 1 && isSixteenBits(); }

private:
    // The zone axis: metal path for a radius reference, else depth.
    zor::cursor::Axis zoneAxis() const;
    int wedgeAxisUnit(const zor::cursor::Axis& axis, bool vertical) const;
    void zoneLimits(float& start, float& end) const;
    void beamLimits(float& start, float& end) const;

    QList<int> mWindowStarts;
    QList<int> mWindowStops;
};
