/*
 * Draws a segment between two session points, makes its body and both ends pickable and publishes
 * its 3D length to the file's measurements pool. updateGeometry() gives unplaced points a default
 * position; setPosFromData() turns the points into the pixels mPosition2 and mPosition3 and builds
 * the hit regions from them; draw() uses those pixels, so it shows the state of the last
 * setPosFromData(). The end marker style and the active end decide which shapes are drawn at the
 * ends.
 */
#include "views/draw/HFreeHandCursor.h"

#include "config/file/File.h"
#include "param/Transaction.h"
#include "param/leaf/LeafRef.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/process/ViewLookups.h"

#include <QLine>
#include <QPainter>
#include <QVector>

#include <cmath>
#include <mutex>

using namespace zor;

HFreeHandCursor::HFreeHandCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties,
                                 const enums::CursorType::E& type)
    : HViewCursor(layoutId, view, moveProperties, type, 2, false, QStringLiteral("Gate"), true)
{
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
}

HFreeHandCursor::~HFreeHandCursor() = default;

void HFreeHandCursor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // The default place needs both ends, and a cursor that already has a place must not be
        // moved by a later layout.
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() < 2)
            return;
        placePointsAtViewFractions(cursor, {QPointF(0.4, 0.6), QPointF(0.6, 0.4)});
        // The default place counts as placed, so that the new cursor is shown where it was put.
        cursor.wasPositioned.storeDirectly(true);
    } catch (const Exception&) {
        // Without its session cursor the cursor stays as it is.
    }
}

void HFreeHandCursor::setPosFromData()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // Returning here keeps both the pixels and the hit regions of the last call, and asks for
        // no repaint.
        if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() < 2)
            return;
        pixelOfPosition(cursor.point[0u], mPosition2.rx(), mPosition2.ry());
        pixelOfPosition(cursor.point[1u], mPosition3.rx(), mPosition3.ry());
        // mPosition is an anchor derived from the second point, two pixels to its left and four
        // below it; the segment itself is drawn from mPosition2 and mPosition3.
        mPosition = QPoint(mPosition3.x() - 2, mPosition3.y() + 4);
    } catch (const Exception&) {
        // The regions of the last pixels are kept.
    }
    const int x1 = mPosition2.x();
    const int y1 = mPosition2.y();
    const int x2 = mPosition3.x();
    const int y2 = mPosition3.y();
    QPolygon body;
    // A level segment is handled apart because the slope below divides by y2 - y1. Its body is a
    // rectangle reaching four pixels beyond the ends and to each side.
    if (y1 == y2) {
        body << QPoint(x1 - 4, y1 + 4) << QPoint(x1 - 4, y1 - 4) << QPoint(x2 + 4, y2 - 4) << QPoint(x2 + 4, y2 + 4);
    } else {
        // The angle is measured from the vertical, and the corners lie six pixels from the ends on
        // the diagonals around it. For a segment from (100, 100) down to (100, 200) theta is 0 and
        // the corners are (96, 96), (104, 96), (104, 204) and (96, 204).
        const double theta = std::atan(double(x2 - x1) / double(y2 - y1));
        const auto cx = [](double a) { return int(std::trunc(6.0 * std::cos(a))); };
        const auto sy = [](double a) { return int(std::trunc(6.0 * std::sin(a))); };
        body << QPoint(x1 + cx(theta + 3 * M_PI / 4), y1 - sy(theta + 3 * M_PI / 4))
             << QPoint(x1 + cx(theta + M_PI / 4), y1 - sy(theta + M_PI / 4))
             << QPoint(x2 + cx(theta + 7 * M_PI / 4), y2 - sy(theta + 7 * M_PI / 4))
             << QPoint(x2 + cx(theta + 5 * M_PI / 4), y2 - sy(theta + 5 * M_PI / 4));
    }
    const int s = mTargetHalfSize;
    // Both corners belong to the QRect, so the square has 2 * s + 1 pixels on a side and is
    // centred on the end.
    const auto square = [s](int x, int y) { return QPolygon(QRect(QPoint(x - s, y - s), QPoint(x + s, y + s))); };
    {
        const std::lock_guard locker(cursorMutex());
        // The body is part 2 and both ends are part 11; the last number, 0 or 1, is the index of
        // the point and is what tells the two ends apart.
        setHitRegions({HitRegion{2, body, 0}, HitRegion{11, square(x1, y1), 0}, HitRegion{11, square(x2, y2), 1}});
    }
    mView->askForWidgetUpdate();
}

void HFreeHandCursor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hfreehandcursor", "view != NULL");
    painter->save();
    updateColor();
    const int width = int(std::max(1u, viewAppearance.cursorLineWidth)) * (mIsCurrent ? 2 : 1);
    painter->setPen(QPen(QColor::fromRgb(mColor), width, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const int s = mTargetHalfSize;
    const QPoint p1 = mPosition2;
    const QPoint p2 = mPosition3;
    QVector<QLine> lines{QLine(p1, p2)};
    if (mEndMarkerStyle == 1 || mEndMarkerStyle == 2) {
        painter->drawEllipse(QRect(p1.x() - s, p1.y() - s, 2 * s, 2 * s));
        painter->drawEllipse(QRect(p2.x() - s, p2.y() - s, 2 * s, 2 * s));
    } else if (mEndMarkerStyle == 3) {
        const int orientation = mView->orientation();
        // The end bars stand across the direction in which the orientation lays the segment:
        // upright for 0 and 1, level for 2 and 3.
        if (orientation == 0 || orientation == 1) {
            lines << QLine(p1.x(), p1.y() - s, p1.x(), p1.y() + s);
            if (!mLastPointActive)
                lines << QLine(p2.x(), p2.y() - s, p2.x(), p2.y() + s);
        } else if (orientation == 2 || orientation == 3) {
            lines << QLine(p1.x() - s, p1.y(), p1.x() + s, p1.y());
            if (!mLastPointActive)
                lines << QLine(p2.x() - s, p2.y(), p2.x() + s, p2.y());
        } else {
            Q_ASSERT_X(false, "hfreehandcursor", "orientation");
        }
        // The active last point gets a square instead of its bar, which is why the bar was left
        // out above.
        if (mLastPointActive)
            painter->drawRect(QRect(p2.x() - s, p2.y() - s, 2 * s, 2 * s));
    }
    painter->drawLines(lines);
    if (mPeakDisplay)
        mPeakDisplay->Draw(painter);
    painter->restore();
}

void HFreeHandCursor::rebuildPosWidgets()
{
    // The label belongs to the first point. draw() tests mPeakDisplay before use, so a cursor
    // without a label is still painted.
    rebuildDisplaysWith([this](session::Cursor& cursor) {
        mPeakDisplay = new HSinglePositionDisplay(this, mName, cursor.point[0u], 2, 9, true);
    });
}

void HFreeHandCursor::rebuildMeasurementList()
{
    // The old leaves go first; otherwise a second call would publish the length twice under the
    // same key.
    removeMeasurementLeaves();
    config::File::MeasurementsPool* pool = nullptr;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        pool = &view::viewFile(mView->viewDataDims()).measurementsPool();
        const QString s = cursor.shortName.get().value();
        // The leaf meant for display is preferred. Where there is none, or it doesn't hold a
        // length, the reading refers to abs3dLength itself, so target is never null.
        param::Leaf* shown = cursor.abs3dLength.uiLeaf();
        auto* target = dynamic_cast<param::LeafT<datatype::Length>*>(shown ? shown : &cursor.abs3dLength);
        if (!target)
            target = &cursor.abs3dLength;
        pool->beginModifyChildren();
        // The key and the label both start with the cursor's short name: "A" gives the key
        // "Alength" and the label "A Length".
        auto* reference = new param::LeafRef<datatype::Length>(pool, s + QStringLiteral("length"), target,
                                                               s + QStringLiteral(" Length"), true, true, false);
        reference->addDependency(target);
        // The leaf is remembered so that it can be found again when the list is rebuilt.
        mMeasurementLeaves.append(reference);
        pool->endModifyChildren();
        pool->sortChildren();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Gate rebuildMeasurementList: ") + e.message());
    }
}
