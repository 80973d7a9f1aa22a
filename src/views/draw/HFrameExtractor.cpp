/*
 * Keeps a one-point cursor on the scan-encoder axis, paints it as a dashed line and makes a narrow
 * band around that line pickable. updateGeometry() gives a cursor that was never placed its first
 * position. setPosFromData() then brings the stored frame number into line with that position,
 * turns the point into a pixel in mPosition and rebuilds the band, and draw() paints from
 * mPosition alone. Picking, painting and stepping all ask scanEncoderAxis() for the screen
 * direction, so they agree on which way the line runs.
 */
#include "views/draw/HFrameExtractor.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/draw/HLabelDisplay.h"
#include "views/process/ViewLookups.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace zor;

HFrameExtractor::HFrameExtractor(int layoutId, HView* view, const cursor::MoveProperties& axisFrame)
    : HViewCursor(layoutId, view, axisFrame, enums::CursorType::FRAME_EXTRACTOR, 1, false, QStringLiteral("Cursor"),
                  true)
{
    mSingleLine = true;
    // A session cursor that can't be reached is logged and not passed on: construction still
    // completes, but the scan-area lock is then not set.
    try {
        param::Transaction guard;
        sessionCursor().lockInScanArea.setValue(BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    } catch (const Exception&) {
        HLogger::warnf("thread:\"%s\" - HFrameExtractor(): Can't access zor::session::Cursor, not accessible or "
                       "already deleted",
                       HLogger::threadName());
    }
}

HFrameExtractor::~HFrameExtractor() = default;

int HFrameExtractor::scanEncoderAxis() const
{
    // The horizontal axis is tested first, so it wins if both should be the scan encoder. The
    // result is also the axis number that moveByStep() takes.
    const cursor::MoveProperties moves = moveProperties();
    if (moves.horizontal.type() == enums::Axis::SCAN_ENCODER)
        return 1;
    if (moves.vertical.type() == enums::Axis::SCAN_ENCODER)
        return 2;
    return 0;
}

void HFrameExtractor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // A cursor that has a place keeps it, so repeated calls don't pull it back to the middle;
        // one without points has nothing to place.
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
        const double start = encoders.scanAxis.start.get().value();
        const double stop = encoders.scanAxis.stop.get().value();
        // A scan axis from 100 to 300 puts the point at 200.
        cursor.point[0u]->setScanEncoder(start + (stop - start) / 2.0);
        // The default place counts as placed, so that the new cursor is shown where it was put.
        cursor.wasPositioned.storeDirectly(true);
        guard.validateAndCommitOrCancel();
    } catch (const Exception&) {
        // Without its session cursor or scan axis the cursor stays where it is.
    }
}

void HFrameExtractor::keepFrameAtScanPosition()
{
    try {
        param::Transaction guard;
        const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
        // Without an encoder the position says nothing about the acquired frame, so the stored
        // frame number is left alone.
        if (!encoders.setup.isEncoded())
            return;
        session::CursorPos& point = *sessionCursor().point[0u];
        const double start = encoders.scanAxis.start.get().value();
        const double step = encoders.scanAxis.step.get().value();
        const int frames = int(encoders.scanAxis.frameQty.get().value());
        // With a start of 10 and a step of 0.5, position 12.2 gives 4.4 and so frame 4. A zero
        // step yields an infinity or NaN here, which the next test turns away before the
        // conversion to int.
        const double k = std::round((point.scanEncoder() - start) / step);
        if (!(step > 0.0) || frames <= 0 || !std::isfinite(k))
            return;
        // Positions beyond the scan end on its first or last frame: with 200 frames, a k of 230
        // becomes 199.
        const int frame = int(std::clamp(k, 0.0, double(frames - 1)));
        // setPosFromData() comes through here on each call; an unchanged frame is not written
        // again.
        if (frame == point.scanFrame())
            return;
        point.setScanFrame(frame);
        guard.validateAndCommitOrCancel();
    } catch (const Exception&) {
    }
}

void HFrameExtractor::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard locker(cursorMutex());
    // Comes before the pixel is computed, so that the frame number already fits the position when
    // the point is read below.
    keepFrameAtScanPosition();
    int x = 0;
    int y = 0;
    // A point that yields no pixel leaves the last position and pick band in place, and no repaint
    // is asked for.
    if (!pixelOfPlacedFirstPoint(x, y))
        return;
    try {
        param::Transaction guard;
        if (!sessionCursor().point[0u]->isInScanArea.get().value())
            HLogger::error(QStringLiteral("HFrameExtractor outside scan area?"));
    } catch (const Exception&) {
        return;
    }
    mPosition = QPoint(x, y);
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    switch (scanEncoderAxis()) {
    case 1:
        // Three pixels to each side of the line make a band seven pixels wide over the full
        // height, so the thin line can be caught with the mouse.
        setHitRegions({HitRegion{6, QPolygon(QRect(QPoint(x - 3, 0), QPoint(x + 3, h - 1))), 0}});
        break;
    case 2:
        setHitRegions({HitRegion{5, QPolygon(QRect(QPoint(0, y - 3), QPoint(w - 1, y + 3))), 0}});
        break;
    default:
        // Empty regions keep the cursor from being picked on a view where draw() paints no line.
        setHitRegions({});
        break;
    }
    mView->askForWidgetUpdate();
}

void HFrameExtractor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hframeextractor", "drawer != NULL");
    painter->save();
    updateColor();
    // A configured width of 0 still gives one pixel, and the current cursor is drawn twice as
    // wide: 2 becomes 4.
    const int width = int(std::max(1u, viewAppearance.cursorLineWidth)) * (mIsCurrent ? 2 : 1);
    painter->setPen(QPen(QColor::fromRgb(mColor), width, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    switch (scanEncoderAxis()) {
    case 1:
        painter->drawLine(mPosition.x(), 0, mPosition.x(), h);
        break;
    case 2:
        painter->drawLine(0, mPosition.y(), w, mPosition.y());
        break;
    default:
        break;
    }
    if (mIsCurrent && viewAppearance.autoShowPosition && mHorizontalDisplay)
        mHorizontalDisplay->Draw(painter);
    painter->restore();
}

void HFrameExtractor::stepAlongMoveAxis(bool forward)
{
    const int axis = scanEncoderAxis();
    if (axis != 0)
        moveByStep(forward ? 1 : -1, axis);
}

void HFrameExtractor::rebuildMeasurementList()
{
    // Only removes and adds nothing, since this cursor has no readings of its own.
    removeMeasurementLeaves();
}
