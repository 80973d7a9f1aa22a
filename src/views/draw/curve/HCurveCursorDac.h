#pragma once

#include "views/draw/curve/HCurveCursorSizing.h"

// The scan's DAC curve on an A-scan, with its sub-levels, following the scan's DAC settings; in a calibration
// wizard its selected point can be removed.
class HCurveCursorDac : public HCurveCursorSizing
{
    Q_OBJECT

public:
    HCurveCursorDac(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HCurveCursorDac() override;

    zor::config::CurveList* curveList() override;
    // Adds a point at the raw peak of the view's reference gate, first bringing the curves to the scan's gain when
    // it moved off the reference gain. A refusal is told to the user and changes nothing.
    void addPointFromReferenceGate();

public Q_SLOTS:
    void paramChanged();
};
