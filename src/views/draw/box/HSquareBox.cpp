#include "views/draw/box/HSquareBox.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Axis.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HCursorNameDisplay.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <mutex>

using namespace zor;

HSquareBox::HSquareBox(int layoutId, HView* view, const cursor::MoveProperties& moveProperties, bool annotation)
    : HBox(layoutId, view, moveProperties, enums::CursorType::BOX, annotation)
    , mNameDisplay(new HCursorNameDisplay(this, mName))
{}

HSquareBox::~HSquareBox()
{
    delete mNameDisplay;
}

void HSquareBox::createDefaultLinks()
{
    HBox::createDefaultLinks();
    param::Transaction guard;
    try {
        linkCorners(sessionCursor());
    } catch (const Exception&) {
        HLogger::warn(QStringLiteral("thread:\"%1\" - HSquareBox(): Can't access zor::session::Cursor, not accessible "
                                     "or already deleted")
                          .arg(QThread::currentThread()->objectName()));
    }
}

void HSquareBox::linkCorners(session::Cursor& cursor)
{
    if (cursor.pointQty.get().value() < 4)
        return;
    session::CursorPos* p0 = cursor.point[0u];
    session::CursorPos* p1 = cursor.point[1u];
    session::CursorPos* p2 = cursor.point[2u];
    session::CursorPos* p3 = cursor.point[3u];
    // A locked cursor refuses its links' values: unlocked for the time of the linking.
    const bool wasLocked = cursor.locked.get().value();
    if (wasLocked)
        cursor.locked.setValue(BaseType<bool>(false));
    const cursor::MoveProperties properties = cursor.moveProperties();
    properties.vertical.link(p2, p0);
    properties.vertical.link(p1, p3);
    properties.horizontal.link(p1, p0);
    properties.horizontal.link(p2, p3);
    if (properties.vertical.type() != enums::Axis::AMPLITUDE &&
        properties.horizontal.type() != enums::Axis::AMPLITUDE) {
        const cursor::Axis amplitude(enums::Axis::AMPLITUDE);
        amplitude.link(p2, p0);
        amplitude.link(p2, p3);
        amplitude.link(p1, p3);
        amplitude.link(p1, p0);
    }
    if (wasLocked)
        cursor.locked.setValue(BaseType<bool>(true));
}

void HSquareBox::setMoveProperties(const cursor::MoveProperties& properties)
{
    param::Transaction guard;
    HBox::setMoveProperties(properties);
    try {
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 4)
            return;
        // Points 1 and 2 alone would leave 0 and 3 in the amplitude ring the four shared; the links to other
        // cursors come back with the default links.
        for (session::CursorPos* point : cursor.points())
            point->unlinkAll();
    } catch (const Exception&) {
        return;
    }
    createDefaultLinks();
}

void HSquareBox::setPosFromData()
{
    param::Transaction guard;
    const std::lock_guard<std::recursive_mutex> locker(cursorMutex());
    try {
        session::Cursor& cursor = sessionCursor();
        if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() < 4)
            return;
        mSingleLine = cursor.isExtractor.get().value();
        const unsigned order[4] = {0u, 2u, 1u, 3u};
        for (int i = 0; i < 4; ++i)
            pixelOfPosition(cursor.point[order[i]], mCorners[i].rx(), mCorners[i].ry());
    } catch (const Exception&) {
        return;
    }
    mPosition2 = mCorners[0];
    mPosition3 = mCorners[3];
    const int t = mTargetHalfSize;
    const QPoint* c = mCorners;
    const auto edge = [](int part, const QPoint& a, const QPoint& b) {
        return HitRegion{part, QPolygon(QRect(a, b).normalized()), 0};
    };
    const auto square = [t](int part, const QPoint& p) {
        return HitRegion{part, QPolygon(QRect(QPoint(p.x() - t, p.y() - t), QPoint(p.x() + t, p.y() + t))), 0};
    };
    QPolygon body;
    body << c[0] << c[1] << c[3] << c[2];
    setHitRegions({
        HitRegion{2, body, 0},
        edge(5, QPoint(c[0].x(), c[0].y() - t), QPoint(c[1].x(), c[1].y() + t)),
        edge(3, QPoint(c[2].x(), c[2].y() - t), QPoint(c[3].x(), c[3].y() + t)),
        edge(4, QPoint(c[0].x() - t, c[0].y()), QPoint(c[2].x() + t, c[2].y())),
        edge(6, QPoint(c[1].x() - t, c[1].y()), QPoint(c[3].x() + t, c[3].y())),
        square(10, c[3]),
        square(9, c[1]),
        square(7, c[2]),
        square(8, c[0]),
    });
    mView->askForWidgetUpdate();
}

void HSquareBox::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.wasPositioned.get().value()) {
            placeWhereStillUnplaced(cursor);
            return;
        }
        if (mIsAnnotation)
            Minimize();
        else
            Maximize(0, 0);
    } catch (const Exception&) {
        // Without its session cursor the box stays where it is.
    }
}

void HSquareBox::placeWhereStillUnplaced(session::Cursor& cursor)
{
    if ((mPlacedOverData[0] && mPlacedOverData[1]) || cursor.pointQty.get().value() < 4)
        return;
    // "Placed" is the cursor's one flag for every axis: a bar writes a zone's line (an encoder axis) and flags it
    // placed before its view ever placed it along X and Z. The flag stays as the bars and the links need it; a
    // place along an axis of the view is told by the corners' span there.
    const cursor::MoveProperties properties = cursor.moveProperties();
    const cursor::Axis* axes[2] = {&properties.horizontal, &properties.vertical};
    bool spans[2] = {false, false};
    if (mIsAnnotation) {
        float low = 0.0f;
        float high = 0.0f;
        horizontalLimits(low, high);
        spans[0] = high > low;
        verticalLimits(low, high);
        spans[1] = high > low;
    } else {
        const config::Scan* scan = cursor.scan();
        const bool beams = scan && !scan->interExitPointList.get().isEmpty();
        for (int i = 0; i < 2; ++i)
            spans[i] = beams && (axes[i]->type() == enums::Axis::X || axes[i]->type() == enums::Axis::Z);
    }
    bool place[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (mPlacedOverData[i] || !spans[i])
            continue;
        place[i] = axes[i]->value(cursor.point[0u]) == axes[i]->value(cursor.point[3u]);
        mPlacedOverData[i] = true;
    }
    if (!place[0] && !place[1])
        return;
    if (mIsAnnotation)
        minimizeAlong(place[0], place[1]);
    else
        stretchOverBeams(place[0], place[1]);
}

QString HSquareBox::placedAlongNote() const
{
    return QStringLiteral("%1 %2").arg(mPlacedOverData[0] ? 1 : 0).arg(mPlacedOverData[1] ? 1 : 0);
}

void HSquareBox::restorePlacedAlongNote(const QString& note)
{
    const QStringList words = note.split(QLatin1Char(' '));
    if (words.size() != 2)
        return;
    bool placed[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (words[i] != QLatin1String("0") && words[i] != QLatin1String("1"))
            return;
        placed[i] = words[i] == QLatin1String("1");
    }
    mPlacedOverData[0] = placed[0];
    mPlacedOverData[1] = placed[1];
}

void HSquareBox::Minimize()
{
    minimizeAlong(true, true);
}

void HSquareBox::minimizeAlong(bool alongHorizontal, bool alongVertical)
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 4)
            return;
        float hMin = 0.0f;
        float hMax = 0.0f;
        float vMin = 0.0f;
        float vMax = 0.0f;
        horizontalLimits(hMin, hMax);
        verticalLimits(vMin, vMax);
        const double hc = hMin + 0.5 * (hMax - hMin);
        const double vc = vMin + 0.5 * (vMax - vMin);
        double h0 = hc - 0.1 * (hMax - hMin);
        double v0 = vc - 0.1 * (vMax - vMin);
        double h3 = hc + 0.1 * (hMax - hMin);
        double v3 = vc + 0.1 * (vMax - vMin);
        adjustForMergedView(cursor, h0, v0);
        adjustForMergedView(cursor, h3, v3);
        const cursor::MoveProperties properties = cursor.moveProperties();
        // Placed before the move, as every move by the user: the move then reaches the placed linked cursors. A box
        // made while its view spans nothing along an axis stands where the view shows it (its only place) and is
        // placed along that axis again once the view spans its data (see placeWhereStillUnplaced).
        cursor.wasPositioned.storeDirectly(true);
        if (alongHorizontal) {
            properties.horizontal.setValue(cursor.point[0u], h0);
            properties.horizontal.setValue(cursor.point[3u], h3);
            mPlacedOverData[0] = hMax > hMin;
        }
        if (alongVertical) {
            properties.vertical.setValue(cursor.point[0u], v0);
            properties.vertical.setValue(cursor.point[3u], v3);
            mPlacedOverData[1] = vMax > vMin;
        }
        keepCornersOnFrames(cursor);
    } catch (const Exception&) {
        // Without its session cursor the box stays where it is.
    }
}

void HSquareBox::Maximize(int, int)
{
    if (mIsAnnotation)
        moveExtractorOntoMaximum();
    else
        stretchOverBeams();
}

void HSquareBox::stretchOverBeams(bool alongHorizontal, bool alongVertical)
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        config::Scan* scan = cursor.scan();
        if (!scan || cursor.pointQty.get().value() < 4)
            return;
        const QVector<config::Scan::InterExitPoint> exits = scan->interExitPointList.get();
        if (exits.isEmpty())
            return;
        const math::Point3d ends[4] = {exits.first().startPoint, exits.first().stopPoint, exits.last().startPoint,
                                       exits.last().stopPoint};
        double minX = ends[0].x();
        double maxX = minX;
        double minZ = ends[0].z();
        double maxZ = minZ;
        for (const math::Point3d& p : ends) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minZ = std::min(minZ, p.z());
            maxZ = std::max(maxZ, p.z());
        }
        const cursor::MoveProperties properties = cursor.moveProperties();
        // Placed before the move, as every move by the user: the move then reaches the placed linked cursors.
        cursor.wasPositioned.storeDirectly(true);
        const cursor::Axis* axes[2] = {&properties.horizontal, &properties.vertical};
        const bool asked[2] = {alongHorizontal, alongVertical};
        for (int i : {1, 0}) {
            const cursor::Axis* axis = axes[i];
            if (!asked[i] || (axis->type() != enums::Axis::X && axis->type() != enums::Axis::Z))
                continue;
            const bool x = axis->type() == enums::Axis::X;
            axis->setValue(cursor.point[0u], x ? minX : minZ);
            axis->setValue(cursor.point[3u], x ? maxX : maxZ);
            mPlacedOverData[i] = true;
        }
    } catch (const Exception&) {
        // Without its session cursor or scan the box stays where it is.
    }
}

void HSquareBox::moveExtractorOntoMaximum()
{
    HViewCursor* extractor = mView->cursorManager().cursorOfKind(enums::CursorType::CARTESIAN_EXTRACTOR);
    if (!extractor)
        return;
    try {
        param::Transaction guard;
        session::Box* box = sessionBox();
        session::Session& session = cursorSessionOfView();
        session::Cursor* target = session.cursorByName(extractor->name());
        if (!box || !target || target->pointQty.get().value() == 0)
            return;
        const bool depthView = int(view::viewModel(mView->viewDataDims()).options.depthPathMode.get().value()) == 1;
        session::CursorPos* peak = depthView ? static_cast<session::CursorPos*>(&box->maxPeak)
                                             : static_cast<session::CursorPos*>(&box->maxDepthValue);
        // A box that measured nothing names no place: the views stay where they are.
        if (!peak->isPositionValid())
            return;
        const cursor::MoveProperties own = box->moveProperties();
        const cursor::MoveProperties theirs = target->moveProperties();
        const double vertical = own.vertical.value(peak);
        const double horizontal = own.horizontal.value(peak);
        // Placed first, by the user's command: a first refresh must not move it to its default place, and its move
        // reaches the placed cursors linked to it.
        target->wasPositioned.storeDirectly(true);
        session::CursorPos* point = target->point[0u];
        // In a recording, the line and the frame the peak was found on first: the bars and the views linked to the
        // extractor then show them, and a merged view reads the place across the index against that line.
        if (view::viewFile(mView->viewDataDims()).config().analysis().get().value()) {
            point->moveToIndexFrame(peak->indexFrame());
            point->moveToScanFrame(peak->scanFrame());
        }
        theirs.vertical.setValue(point, vertical);
        theirs.horizontal.setValue(point, horizontal);
        // A place across a merged view's index, or in the plane at the extractor's own depth, may lie on another
        // beam than the peak's, or beside its beam: the extractor goes onto the peak's beam and sample, where it
        // reads the cell the box found the peak in, not the one the picture draws at a place of its own.
        if (point->focalLaw() != peak->focalLaw() || point->standsOffItsBeam()) {
            point->moveToFocalLaw(peak->focalLaw());
            point->moveToSample(peak->sample());
        }
        // The A-scans of the box's scan show the beam of their own cursor (the Focal Law bar's), which the extractor
        // reaches only where it is linked to it along the beam (the merged top view's is linked to the sectorial
        // view's extractor in the plane): the peak's beam goes to them, so that they show the echo the box found.
        if (peak->focalLaw() >= 0 && box->scan()) {
            for (param::Param* child : session.views.children()) {
                auto* model = dynamic_cast<session::View2dData*>(child);
                if (!model || int(model->viewType.get().value()) != enums::View2dType::A_SCAN ||
                    model->scan() != box->scan())
                    continue;
                session::Cursor* shown = model->masterCursor.tryItem();
                if (!shown || shown == target || shown->pointQty.get().value() == 0 ||
                    shown->point[0u]->focalLaw() == peak->focalLaw())
                    continue;
                shown->wasPositioned.storeDirectly(true);
                shown->point[0u]->moveToFocalLaw(peak->focalLaw());
            }
        }
    } catch (const Exception&) {
        // A box or extractor that is gone moves nothing.
    }
}

void HSquareBox::draw(QPainter* painter)
{
    painter->save();
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    updateColor();
    const int lineWidth = int(std::max(1u, viewAppearance.cursorLineWidth));
    painter->setPen(QPen(QColor::fromRgb(mColor), lineWidth * (mIsCurrent ? 2 : 1), Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const QPoint* c = mCorners;
    // Corners restored reversed draw the box they bound.
    const QPoint topLeft(std::min(c[0].x(), c[3].x()), std::min(c[0].y(), c[3].y()));
    const QPoint bottomRight(std::max(c[0].x(), c[3].x()), std::max(c[0].y(), c[3].y()));
    painter->drawRect(QRect(topLeft, bottomRight - QPoint(1, 1)));
    if (mIsAnnotation && mNameDisplay)
        mNameDisplay->Draw(painter);
    const int t = mTargetHalfSize;
    if (mLastPointActive) {
        painter->setPen(QPen(QColor::fromRgb(mColor), 2 * lineWidth, Qt::SolidLine));
        painter->drawRect(QRect(QPoint(c[3].x() - t, c[3].y() - t), QPoint(c[3].x() + t - 1, c[3].y() + t - 1)));
    }
    try {
        param::Transaction guard;
        session::Session& session = cursorSessionOfView();
        auto* box = dynamic_cast<session::Box*>(session.annotations.findChild(mName));
        if (box) {
            const bool depthView = int(view::viewModel(mView->viewDataDims()).options.depthPathMode.get().value()) == 1;
            session::CursorPos* peak = depthView ? static_cast<session::CursorPos*>(&box->minPeak)
                                                 : static_cast<session::CursorPos*>(&box->maxDepthValue);
            if (peak->isPositionValid()) {
                int x = 0;
                int y = 0;
                pixelOfPosition(peak, x, y);
                painter->save();
                painter->setCompositionMode(QPainter::CompositionMode_Difference);
                painter->setPen(QPen(QColor::fromRgb(mColor), 2 * lineWidth, Qt::SolidLine));
                painter->drawLine(x - 4, y, x + 4, y);
                painter->drawLine(x, y - 4, x, y + 4);
                painter->restore();
            }
            if (box->zoneCursorNames.size() > 1) {
                QPolygon zone;
                for (const QString& name : box->zoneCursorNames) {
                    session::Cursor* other = session.cursorByName(name);
                    if (!other || other->pointQty.get().value() == 0)
                        continue;
                    int x = 0;
                    int y = 0;
                    pixelOfPosition(other->point[0u], x, y);
                    zone << QPoint(x, y);
                }
                painter->setPen(QPen(Qt::yellow, 2 * lineWidth, Qt::SolidLine));
                painter->drawPolygon(zone);
            }
        }
    } catch (const Exception&) {
        // A session that is gone draws only the outline.
    }
    painter->restore();
}
