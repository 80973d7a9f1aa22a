#pragma once

#include "views/class/calibration/HTcgCalibCurveView.h"

// The live sensitivity calibration of a phased-array scan: per beam of the sensitivity zone the strongest echo and
// its held maximum against the reference amplitude and its tolerance band, without a threshold.
class HSensitivityCurveView : public HTcgCalibCurveView
{
public:
    HSensitivityCurveView(const QString& fileKey, const QString& scanKey, const QString& masterCursorName);

protected:
    const char* className() const override { return "HSensitivityCurveView"; }
    bool showsThreshold() const override { return false; }
    double tolerancePercent(zor::config::ScanPA& scan) const override;
    ZoneSettings zoneSettings(zor::config::ScanPA& scan) const override;
    QList<zor::param::Param*> watchedSettings(zor::config::ScanPA& scan) const override;
    void adjustAmplitudeRange() override;
};
