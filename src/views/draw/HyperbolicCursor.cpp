/*
 * Draws a one-point cursor as a target square, a line across the time axis and a hyperbola-shaped
 * arc that follows the echo time of a reflector at the point's depth. updateGeometry gives an
 * unplaced cursor its default position, setPosFromData turns the session point into mPosition and
 * the hit regions, and draw paints from that pixel, reading the depth from the session cursor
 * again. An orientation up to 1 puts the scan axis across the screen; otherwise the two axes swap.
 */
#include "views/draw/HyperbolicCursor.h"

#include "config/curve/Interpolator.h"
#include "config/scan/TOFD.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/draw/HLabelDisplay.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <QLine>
#include <QPainter>

#include <cmath>
#include <mutex>

using namespace zor;

HyperbolicCursor::HyperbolicCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HViewCursor(layoutId, view, moveProperties, enums::CursorType::HYPERBOLIC, 1, false, QStringLiteral("Cursor"),
                  true)
{}

HyperbolicCursor::~HyperbolicCursor() = default;

void HyperbolicCursor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        // Counts the hyperbolic cursors of this view up to and including this one, so that new
        // cursors do not land on each other: the first goes to 1/2 of both axes, the second to
        // 2/3, the third to 3/4. The fraction stays below 1, inside the view.
        int k = 0;
        for (param::Param* child : cursorSessionOfView().cursors.children()) {
            auto* other = dynamic_cast<session::Cursor*>(child);
            if (!other || other->ownerView.get().value() != mView->viewName() ||
                int(other->cursorType.get().value()) != enums::CursorType::HYPERBOLIC)
                continue;
            ++k;
            if (other == &cursor)
                break;
        }
        const double f = double(k) / (k + 1);
        placePointsAtViewFractions(cursor, {QPointF(f, f)});
        // The default place counts as placed, so that the new cursor is shown where it was put.
        cursor.wasPositioned.storeDirectly(true);
    } catch (const Exception&) {
        // Without its session cursor the cursor stays as it is.
    }
}

void HyperbolicCursor::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard locker(cursorMutex());
    int x = 0;
    int y = 0;
    if (!pixelOfPlacedFirstPoint(x, y))
        return;
    // From here the position and the regions change together under the cursor's lock; an unplaced
    // cursor has already returned with both left as they were.
    mPosition = QPoint(x, y);
    const int t = mTargetHalfSize;
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    // The square takes its half size from mTargetHalfSize, which draw refreshes from the
    // appearance settings. The second region is a strip reaching 3 pixels to either side of the
    // line, over the whole picture, so the thin line can be grabbed anywhere.
    QList<HitRegion> regions{HitRegion{11, QPolygon(QRect(QPoint(x - t, y - t), QPoint(x + t, y + t))), 0}};
    if (mView->orientation() <= 1)
        regions.append(HitRegion{6, QPolygon(QRect(QPoint(x - 3, 0), QPoint(x + 3, h - 1))), 0});
    else
        regions.append(HitRegion{5, QPolygon(QRect(QPoint(0, y - 3), QPoint(w - 1, y + 3))), 0});
    setHitRegions(regions);
    mView->askForWidgetUpdate();
}

void HyperbolicCursor::draw(QPainter* painter)
{
    double z = 0.0;
    bool withArc = true;
    interpolation::Interpolator law;
    // What the drawing needs from the session tree is read here, so the Transaction ends before
    // painting starts. A failure returns before painter->save(), which keeps save and restore
    // paired.
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() == 0)
            return;
        z = cursor.point[0u]->scanCoordinate(2);
        law.setTOFD(mView->fileKey(), mView->scanId(), false);
        // Before the lateral wave no echo has a hyperbola: the point's time reads depth 0, whose arc stands on the
        // lateral wave, not where the cursor is.
        if (const auto* tofd = dynamic_cast<const config::TOFD*>(&view::viewScan(mView->viewDataDims())))
            withArc = z > 0.0 || 2.0 * cursor.point[0u]->metalPath() / tofd->velocity.get().value() >=
                                     tofd->lateralWavePosition.get().value() - 1e-9;
    } catch (const Exception&) {
        return;
    }
    painter->save();
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    updateColor();
    // A one-pixel line is drawn cosmetic, as the drawer draws it: the same pixels by the fast line path.
    const int width = int(viewAppearance.cursorLineWidth);
    painter->setPen(QPen(QColor::fromRgb(mColor), width <= 1 ? 0 : width, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const int x = mPosition.x();
    const int y = mPosition.y();
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    const bool across = mView->orientation() <= 1;
    const int t = mTargetHalfSize;
    // QPainter's outline of a rectangle reaches one pixel beyond its size: this one covers x - t .. x + t - 1.
    painter->drawRect(QRect(QPoint(x - t, y - t), QPoint(x + t - 1, y + t - 1)).adjusted(0, 0, -1, -1));

    float low = 0.0f;
    float high = 0.0f;
    if (across)
        horizontalLimits(low, high);
    else
        verticalLimits(low, high);
    const int scanExtent = across ? w : h;
    const int timeExtent = across ? h : w;
    // Scan units per pixel. The sign does not matter, as the offset is squared below, so a
    // reversed axis gives the same arc.
    const double step = scanExtent > 0 ? (double(high) - low) / scanExtent : 0.0;
    const int p = across ? x : y;
    mArcOffsets.resize(2 * halfWidth + 1);
    for (int i = -halfWidth; i <= halfWidth; ++i) {
        // Entries outside the picture are skipped and may still hold values from an earlier draw;
        // the inside tests below keep them from being read.
        if (p + i < 0 || p + i >= scanExtent)
            continue;
        // Distance from the reflector to this scan position: at depth 30 and 40 units aside it is
        // 50. The TOFD law turns that into a fraction of the time axis, then into a pixel; a
        // result that is not finite goes to pixel 0.
        const double d = std::sqrt(z * z + (i * step) * (i * step));
        const double fraction = law.inverse(d);
        mArcOffsets[i + halfWidth] = std::isfinite(fraction) ? truncation(fraction * timeExtent) : 0;
    }

    QVector<QLine> lines;
    lines.reserve(2 * halfWidth + 1);
    // This line must stay first in the list, since dropping the arc cuts the list down to one
    // entry.
    lines.append(across ? QLine(x, 0, x, h) : QLine(0, y, w, y));
    const auto inside = [scanExtent](int s) { return s >= 0 && s < scanExtent; };
    const auto segment = [&](int s, int a, int b) { lines.append(across ? QLine(s, a, s, b) : QLine(a, s, b, s)); };
    // Each segment stays on one scan pixel and runs from its own arc offset to that of the next
    // pixel outward, so steep flanks have no gaps: offsets 10 and 13 give a stroke from 10 to 13.
    // The second loop mirrors this on the other side.
    for (int j = 0; j < halfWidth; ++j) {
        if (inside(p + j) && inside(p + j + 1))
            segment(p + j, mArcOffsets[j + halfWidth], mArcOffsets[j + halfWidth + 1]);
    }
    for (int j = 0; j > -halfWidth; --j) {
        if (inside(p + j) && inside(p + j - 1))
            segment(p + j, mArcOffsets[j + halfWidth], mArcOffsets[j + halfWidth - 1]);
    }
    if (!withArc)
        lines.resize(1);
    painter->drawLines(lines);

    if (mIsCurrent && viewAppearance.autoShowPosition) {
        for (HLabelDisplay* display : {mHorizontalDisplay, mVerticalDisplay, mPeakDisplay}) {
            if (display)
                display->Draw(painter);
        }
    }
    painter->restore();
}
