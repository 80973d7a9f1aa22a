/*
 * Keeps the interface gate's two cursor points and the scan's three interface-trigger settings in
 * step, in both directions. Settings reach the points through iftParamChanged, called by the
 * settings' signal, by updateGeometry until the gate has been placed, and by setPosFromData when
 * the user has not moved the gate. User moves set mMovedByUser before the base class acts, and the
 * next setPosFromData then keeps the points and carries them back through writeBackToScan. The
 * limits and pixel overrides work on the A-scan's raw axis, so amounts from a drag are corrected
 * by dragShift.
 */
#include "views/draw/HIFTGateCursor.h"

#include "config/scan/Scan.h"
#include "math/NumericUtilities.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/ViewLookups.h"

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

constexpr double iftTolerance = 1e-9;
// Smallest range written back, in the setting's own unit.
constexpr double iftRangeMinimum = 0.01;

} // namespace

HIFTGateCursor::HIFTGateCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HGateCursor(layoutId, view, moveProperties, enums::CursorType::IFT_GATE)
{
    try {
        {
            // Locked parameters keep their value, and the others are written only when they
            // differ.
            param::Transaction guard;
            session::Cursor& cursor = sessionCursor();
            if (!cursor.color.isLocked() && int(cursor.color.get().value()) != enums::Color::FOREGROUND)
                cursor.color.setValue(param::EnumValueOf<enums::Color>(enums::Color::FOREGROUND));
            if (!cursor.isAbsoluteTriggered.isLocked() && cursor.isAbsoluteTriggered.get().value())
                cursor.isAbsoluteTriggered.setValue(BaseType<bool>(false));
        }
        param::Transaction guard;
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        for (param::Param* setting :
             std::initializer_list<param::Param*>{&scan.iftGateStart, &scan.iftGateRange, &scan.iftGateThreshold})
            setting->connectAffected(this, SLOT(iftParamChanged()));
    } catch (const Exception&) {
        HLogger::warnf("thread:\"%s\" - HIFTGateCursor(): Can't access zor::session::Cursor, not accessible or "
                       "already deleted",
                       HLogger::threadName());
    }
    // Runs even when the setup above threw. Inside a constructor the call resolves to this class's
    // updateGeometry, not to an override further down.
    updateGeometry();
}

HIFTGateCursor::~HIFTGateCursor() = default;

void HIFTGateCursor::iftParamChanged()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 2)
            return;
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        const double v = scan.velocity.get().value();
        const double sp = scan.startPath.get().value();
        // The negated comparison also rejects NaN, which would otherwise spread through the
        // divisions into both points.
        if (!(v > 0.0) || !std::isfinite(v))
            return;
        // The settings count time there and back, while the path is one way, hence the halves.
        // With velocity 6, start path 12, gate start 4 and range 2, t0 is 2 + 2 = 4 and t1 is 5,
        // which puts the points at 24 and 30.
        const double t0 = sp / v + scan.iftGateStart.get().value() * 0.5;
        const double t1 = t0 + scan.iftGateRange.get().value() * 0.5;
        session::CursorPos& start = *cursor.point[0u];
        session::CursorPos& stop = *cursor.point[1u];
        start.metalPathLeaf().setValue(datatype::TravelLength(t0 * v));
        stop.metalPathLeaf().setValue(datatype::TravelLength(t1 * v));
        // Must follow the path writes, since the sample is derived from the path.
        sampleFollowsPath(scan, start);
        sampleFollowsPath(scan, stop);
        const double threshold = scan.iftGateThreshold.get().value();
        start.amplitudeLeaf().setValue(datatype::Amplitude(threshold));
        // Before the links are made (the constructor's placement) the stop takes the level itself.
        stop.amplitudeLeaf().setValue(datatype::Amplitude(threshold));
        // Placed from the scan counts as placed, so that the gate is shown and searches where the scan puts it.
        cursor.wasPositioned.storeDirectly(true);
        // Set only once both points are written: after an early return it keeps its value, so a
        // gate not yet placed is tried again by updateGeometry and writes nothing back.
        mPlacedFromScan = true;
    } catch (const Exception&) {
        return;
    }
    mView->askForWidgetUpdate();
}

void HIFTGateCursor::updateGeometry()
{
    bool place = false;
    try {
        param::Transaction guard;
        // A cursor that already counts as positioned is still placed once by this object, so the
        // scan's settings win over the position it came with.
        place = !sessionCursor().wasPositioned.get().value() || !mPlacedFromScan;
    } catch (const Exception&) {
        return;
    }
    if (place)
        iftParamChanged();
}

void HIFTGateCursor::setPosFromData()
{
    if (!mMovedByUser)
        iftParamChanged();
    // Cleared after one use, so each later move has to set it again to be kept.
    mMovedByUser = false;
    {
        param::Transaction guard;
        HGateCursor::setPosFromData();
    }
    if (mPlacedFromScan)
        writeBackToScan();
}

void HIFTGateCursor::writeBackToScan()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 2)
            return;
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        const double v = scan.velocity.get().value();
        if (!(v > 0.0) || !std::isfinite(v))
            return;
        const double sp = scan.startPath.get().value();
        const double mp0 = cursor.point[0u]->metalPath();
        const double mp1 = cursor.point[1u]->metalPath();
        // A start dragged before the range start (scan-area lock off) would be a negative time, which the setting
        // refuses: floor it at its minimum, as the range; the stop stays where it is.
        const double from = std::max(mp0, sp);
        // Inverse of iftParamChanged: with velocity 6 and start path 12, points at 24 and 30 give
        // start 2 * (4 - 2) = 4 and range 2 * (5 - 4) = 2.
        const double start = 2.0 * (from / v - sp / v);
        double range = 2.0 * (mp1 / v - from / v);
        // Also catches a stop at or before the floored start, whose range would be zero or
        // negative, and NaN.
        if (!(range > iftRangeMinimum))
            range = iftRangeMinimum;
        const double threshold = cursor.point[0u]->amplitude();
        // The trip through path and back leaves rounding differences; the tolerance keeps them
        // from being written as changes, which would signal iftParamChanged again.
        if (!scan.iftGateStart.isLocked() && !math::fuzzyCompare(start, scan.iftGateStart.get().value(), iftTolerance))
            scan.iftGateStart.setValue(datatype::Lapse(start));
        if (!scan.iftGateRange.isLocked() && !math::fuzzyCompare(range, scan.iftGateRange.get().value(), iftTolerance))
            scan.iftGateRange.setValue(datatype::Lapse(range));
        if (!scan.iftGateThreshold.isLocked() &&
            !math::fuzzyCompare(threshold, scan.iftGateThreshold.get().value(), iftTolerance))
            scan.iftGateThreshold.setValue(datatype::Amplitude(threshold));
    } catch (const Exception&) {
        // A gate or a scan that went meanwhile writes nothing.
    }
}

void HIFTGateCursor::moveByStep(int direction, int axis)
{
    mMovedByUser = true;
    HGateCursor::moveByStep(direction, axis);
}

void HIFTGateCursor::stepAlongMoveAxis(bool forward)
{
    mMovedByUser = true;
    HGateCursor::stepAlongMoveAxis(forward);
}

void HIFTGateCursor::startMouseMove(int x, int y, int pointIndex)
{
    // The press alone counts as a move, so a refresh before the first drag step does not reload
    // the settings.
    mMovedByUser = true;
    HGateCursor::startMouseMove(x, y, pointIndex);
}

void HIFTGateCursor::mouseMoveTo(const int& part, int x, int y, int pointIndex)
{
    mMovedByUser = true;
    // Raised around the base call only, so offsets applied by key steps get no shift.
    mDragging = true;
    HGateCursor::mouseMoveTo(part, x, y, pointIndex);
    mDragging = false;
}

void HIFTGateCursor::horizontalLimits(float& min, float& max) const
{
    // The last argument selects the raw axis, without the interface shift; other views have no
    // such choice and use the base limits.
    if (auto* aScan = qobject_cast<const HAScan*>(mView))
        aScan->horizontalLimits(min, max, true);
    else
        HGateCursor::horizontalLimits(min, max);
}

void HIFTGateCursor::verticalLimits(float& min, float& max) const
{
    if (auto* aScan = qobject_cast<const HAScan*>(mView))
        aScan->verticalLimits(min, max, true);
    else
        HGateCursor::verticalLimits(min, max);
}

void HIFTGateCursor::pixelOfPosition(session::CursorPos* position, int& x, int& y)
{
    if (auto* aScan = qobject_cast<HAScan*>(mView))
        aScan->cursorPosToPixel(position, x, y, true);
    else
        HGateCursor::pixelOfPosition(position, x, y);
}

double HIFTGateCursor::dragShift(bool horizontal) const
{
    auto* aScan = qobject_cast<const HAScan*>(mView);
    if (!mDragging || !aScan)
        return 0.0;
    const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
    // Only a sound path axis is shifted; a level dragged along an amplitude axis passes unchanged.
    if ((horizontal ? frame.horizontal : frame.vertical).type() != enums::Axis::METAL_PATH)
        return 0.0;
    float shifted = 0.0f;
    float shiftedEnd = 0.0f;
    float raw = 0.0f;
    float rawEnd = 0.0f;
    if (horizontal) {
        aScan->horizontalLimits(shifted, shiftedEnd, false);
        aScan->horizontalLimits(raw, rawEnd, true);
    } else {
        aScan->verticalLimits(shifted, shiftedEnd, false);
        aScan->verticalLimits(raw, rawEnd, true);
    }
    // The lower limits suffice, as the two axes differ by an offset: shifted from 0 and raw from
    // 12, a dragged 3 becomes 15.
    const double shift = double(raw) - double(shifted);
    return std::isfinite(shift) ? shift : 0.0;
}

void HIFTGateCursor::offsetHorizontal(session::Cursor* cursor, session::CursorPos* point, double amount)
{
    HGateCursor::offsetHorizontal(cursor, point, amount + dragShift(true));
}

void HIFTGateCursor::offsetVertical(session::Cursor* cursor, session::CursorPos* point, double amount)
{
    HGateCursor::offsetVertical(cursor, point, amount + dragShift(false));
}
