/*
 * Reuses the wedge-delay view under view type 46, with a line step that sets the curve pen and
 * nothing more.
 */
#include "views/class/calibration/HWedgeAngleCurveView.h"

#include "views/draw/OverlayLines.h"

HWedgeAngleCurveView::HWedgeAngleCurveView(const QString& fileKey, const QString& scanKey,
                                           const QString& masterCursorName)
    : HWedgeDelayCurveView(46, fileKey, scanKey, masterCursorName)
{}

void HWedgeAngleCurveView::addLineCallback()
{
    drawCallbacks.append(&setCurvePenCallback);
}
