/*
 * Keeps a four-point cursor as a sector between two focal laws and two metal paths.
 * createDefaultLinks ties the points together, so that placing points 0 and 3 also places 1 and 2.
 * updateGeometry makes the first placement and sets wasPositioned, without which setPosFromData
 * returns early. setPosFromData turns the points into pixel corners, arcs and hit regions, and
 * draw strokes those stored pixels without reading the points again.
 */
#include "views/draw/box/HAngularBox.h"

#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "session/Box.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Axis.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <mutex>

using namespace zor;

namespace {

cursor::MoveProperties angularMoveProperties(bool mirrorH, bool mirrorV)
{
    return cursor::MoveProperties(cursor::Axis(enums::Axis::FOCAL_LAW), cursor::Axis(enums::Axis::METAL_PATH), true,
                                  mirrorH, mirrorV);
}

} // namespace

HAngularBox::HAngularBox(int layoutId, HView* view)
    : HBox(layoutId, view, angularMoveProperties(false, false), enums::CursorType::ANGULAR_BOX, false)
{}

HAngularBox::~HAngularBox() = default;

void HAngularBox::createDefaultLinks()
{
    HBox::createDefaultLinks();
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 4)
            return;
        cursor.lockInScanArea.setValue(BaseType<bool>(true));
        session::CursorPos* p[4] = {cursor.point[0u], cursor.point[1u], cursor.point[2u], cursor.point[3u]};
        // Points 0 and 2 share a path, as do 1 and 3; 0 and 1 share a law, as do 2 and 3. With
        // point 0 at law 5, path 10 and point 3 at law 20, path 30, point 1 stands at law 5, path
        // 30 and point 2 at law 20, path 10.
        p[0]->metalPathLeaf().linkTo(&p[2]->metalPathLeaf());
        p[1]->metalPathLeaf().linkTo(&p[3]->metalPathLeaf());
        p[0]->focalLawLeaf().linkTo(&p[1]->focalLawLeaf());
        p[2]->focalLawLeaf().linkTo(&p[3]->focalLawLeaf());
        p[0]->amplitudeLeaf().linkTo(&p[2]->amplitudeLeaf());
        p[1]->amplitudeLeaf().linkTo(&p[3]->amplitudeLeaf());
        p[0]->amplitudeLeaf().linkTo(&p[1]->amplitudeLeaf());
        p[2]->amplitudeLeaf().linkTo(&p[3]->amplitudeLeaf());
    } catch (const Exception&) {
        HLogger::warn(QStringLiteral("thread:\"%1\" - HAngularBox(): Can't access zor::session::Cursor, not "
                                     "accessible or already deleted")
                          .arg(QThread::currentThread()->objectName()));
    }
}

void HAngularBox::sectorialSpans(const session::Box& box, const QVector<config::Scan::InterExitPoint>&, int beams,
                                 unsigned n, const GrownRect&, QVector<SampleSpan>& spans) const
{
    const session::CursorPos& p0 = *box.point[0u];
    const session::CursorPos& p3 = *box.point[3u];
    const int firstLaw = std::max(0, std::min(p0.focalLaw(), p3.focalLaw()));
    const int lastLaw = std::min(beams - 1, std::max(p0.focalLaw(), p3.focalLaw()));
    const int samples = int(std::min(n, 2147483647u));
    // The uneven clamps make a box outside the samples come out empty: with 100 samples and a box
    // from 120 to 140, first is 100 and last 99, a length of 0. Beams outside the two laws keep
    // the span the caller put there.
    const int first = std::clamp(std::min(p0.sample(), p3.sample()), 0, samples);
    const int last = std::clamp(std::max(p0.sample(), p3.sample()), -1, samples - 1);
    for (int j = firstLaw; j <= lastLaw; ++j)
        spans[j] = SampleSpan{first, std::max(0, last - first + 1)};
}

void HAngularBox::setMoveProperties(const cursor::MoveProperties& properties)
{
    HBox::setMoveProperties(angularMoveProperties(properties.mirrorH, properties.mirrorV));
}

void HAngularBox::stepAlongMoveAxis(bool forward)
{
    // Axis 1 is the horizontal one in HBox::moveByStep, here the focal laws.
    moveByStep(forward ? 1 : -1, 1);
}

void HAngularBox::Maximize(int, int)
{
    HLogger::error(QStringLiteral("TODO PARAMSYS: HAngularBox::Maximize()"));
}

void HAngularBox::Minimize()
{
    HLogger::error(QStringLiteral("TODO PARAMSYS: HAngularBox::Minimize()"));
}

void HAngularBox::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() < 4)
            return;
        // The first box takes the middle fifth of the path over all beams: a start of 10 and a
        // range of 50 give paths 30 and 40.
        const double start = scan.startPath.get().value();
        const double range = scan.rangePath.get().value();
        const int beams = int(scan.beamQty.get().value());
        // Each move puts the point on its law's beam at its path, where the links put the other two.
        cursor.point[0u]->setMetalPathAndSample(start + 0.4 * range);
        cursor.point[3u]->setMetalPathAndSample(start + 0.6 * range);
        cursor.point[0u]->moveToFocalLaw(0);
        cursor.point[3u]->moveToFocalLaw(std::max(0, beams - 1));
        // The flag is set last, so a move that throws leaves it unset and a later call can place
        // the box.
        cursor.wasPositioned.storeDirectly(true);
    } catch (const Exception&) {
        // Without its session cursor or scan the box waits.
    }
}

void HAngularBox::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard<std::recursive_mutex> locker(cursorMutex());
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() < 4)
            return;
        session::CursorPos* p[4] = {cursor.point[0u], cursor.point[1u], cursor.point[2u], cursor.point[3u]};
        // Corner i is not point i: corners 0 and 1 are points 0 and 2, on one path, and corners 2
        // and 3 are points 1 and 3, on the other. draw relies on this order.
        const unsigned order[4] = {0u, 2u, 1u, 3u};
        for (int i = 0; i < 4; ++i)
            mCorners[i] = beamSampleToPixel(p[order[i]]->focalLaw(), p[order[i]]->sample());
        // Arcs run from the lower focal law up, whichever corner holds it.
        const auto arc = [this](QVector<QPoint>& points, const QPoint& corner, int from, int to, int sample) {
            if (from > to)
                std::swap(from, to);
            // One entry for the corner and one per law: laws 3 to 6 give five entries.
            points.resize(to - from + 2);
            points[0] = corner;
            for (int f = from; f <= to; ++f)
                points[f - from + 1] = beamSampleToPixel(f, sample);
        };
        arc(mPathArc0, mCorners[0], p[0]->focalLaw(), p[2]->focalLaw(), p[0]->sample());
        arc(mPathArc1, mCorners[2], p[1]->focalLaw(), p[3]->focalLaw(), p[1]->sample());
    } catch (const Exception&) {
        return;
    }
    QPolygon body;
    for (const QPoint& point : mPathArc0)
        body << point;
    // The second arc is walked backward so that the outline comes back along it instead of jumping
    // across the sector.
    for (auto it = mPathArc1.crbegin(); it != mPathArc1.crend(); ++it)
        body << *it;
    const int t = mTargetHalfSize;
    const QPoint c3 = mCorners[3];
    setHitRegions({HitRegion{2, body, 0},
                   HitRegion{10, QPolygon(QRect(QPoint(c3.x() - t, c3.y() - t), QPoint(c3.x() + t, c3.y() + t))), 0}});
    mView->askForWidgetUpdate();
}

void HAngularBox::draw(QPainter* painter)
{
    painter->save();
    updateColor();
    const int lineWidth = int(std::max(1u, viewAppearance.cursorLineWidth));
    painter->setPen(QPen(QColor::fromRgb(mColor), lineWidth * (mIsCurrent ? 2 : 1), Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const QPoint* c = mCorners;
    // Corners 0 and 2 lie on one law and 3 and 1 on the other, so these are the two straight beam
    // lines.
    QVector<QLine> lines{QLine(c[0], c[2]), QLine(c[3], c[1])};
    for (const QVector<QPoint>* arc : {&mPathArc0, &mPathArc1}) {
        if (arc->size() <= 2)
            continue;
        // Entry 0 repeats a corner that may belong to the arc's far end, so joining starts between
        // entries 1 and 2.
        for (int i = 2; i < arc->size(); ++i)
            lines << QLine((*arc)[i - 1], (*arc)[i]);
    }
    painter->drawLines(lines);
    if (mLastPointActive) {
        const int t = mTargetHalfSize;
        // drawRect strokes one pixel past a QRect's right and bottom edges; the -1 makes the
        // outline end where the hit region of the same corner ends.
        painter->drawRect(QRect(QPoint(c[3].x() - t, c[3].y() - t), QPoint(c[3].x() + t - 1, c[3].y() + t - 1)));
    }
    painter->restore();
}
