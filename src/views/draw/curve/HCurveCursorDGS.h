#pragma once

#include "views/draw/curve/HCurveCursorSizing.h"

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

public Q_SLOTS:
    void paramChanged();
};
