#pragma once

#include "views/class/calibration/HWedgeDelayCurveView.h"

// The wedge-delay view without reference and tolerance lines, for the wedge-angle calibration.
class HWedgeAngleCurveView : public HWedgeDelayCurveView
{
public:
    HWedgeAngleCurveView(const QString& fileKey, const QString& scanKey, const QString& masterCursorName);

protected:
    void addLineCallback() override;
};
