#pragma once

#include "views/draw/curve/HCurveCursorSizing.h"

#include <QTimer>

// The scan's DGS curve on an A-scan with its sub-levels, following the scan's DGS settings. Its points are the
// diagram's, not the user's: it shows no point handles.
class HCurveCursorDGS : public HCurveCursorSizing
{
    Q_OBJECT

public:
    HCurveCursorDGS(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HCurveCursorDGS() override;

    void setPosFromData() override;
    zor::config::CurveList* curveList() override;
    // The sizing readings, then the equivalent reflector size of the gate's peak.
    void rebuildMeasurementList() override;
    // One gain step toward 90 % for an echo of that amplitude, then the next check 300 ms later; the tenth step
    // of a run fails it instead.
    void adjustGainToward90(double amplitude);
    // Selects the curve point of the reference echo while the curve is editable.
    void selectReferencePoint();
    int tries() const { return mTries; }

public Q_SLOTS:
    void paramChanged();
    // One check of the reference-echo procedure: the reference gate's echo becomes the curve's reference once it
    // lies within 90 % +- 3, else the gain steps toward it.
    void timerTrySettingPointTo90();

private:
    void setCalibrationStatus(int status);

    int mTries = 0;
    // One pending check at most: a new run replaces the one waiting.
    QTimer mRetryTimer;
};
