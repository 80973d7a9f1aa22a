/*
 * Shows one point of a 2D view, given by focal law and sample, as a beam line, an arc across the
 * beams and a target square. updateGeometry writes a default point into the session cursor,
 * setPosFromData converts the stored point into pixel positions, arc and hit region, and draw
 * paints from those cached values. An extraction source drops the arc and additionally paints,
 * straight from the session, the gates of the views that use it as master cursor. mGatesBreaker
 * ties those gates back to askForWidgetUpdate, so a change to them can trigger a repaint. Session
 * access sits inside Transactions, and exceptions from it are caught because cursors and views can
 * disappear.
 */
#include "views/draw/HAngularCursor.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "math/GeometryUtilities.h"
#include "param/Breaker.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/draw/HLabelDisplay.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/process/ViewLookups.h"

#include <QLine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace zor;

namespace {

// The pair of axes is fixed for this cursor; only the two trailing flags vary, and
// setMoveProperties fills them from mirrorH and mirrorV.
cursor::MoveProperties angularMoves(bool second = false, bool third = false)
{
    return cursor::MoveProperties(cursor::Axis(enums::Axis::FOCAL_LAW), cursor::Axis(enums::Axis::METAL_PATH), true,
                                  second, third);
}

session::Session& angularSessionOf(const HView& view)
{
    // The static_cast is unchecked: the view's file must carry a session::Session.
    return static_cast<session::Session&>(view::viewFile(view.viewDataDims()).session());
}

} // namespace

HAngularCursor::HAngularCursor(int layoutId, HView* view)
    : HViewCursor(layoutId, view, angularMoves(), enums::CursorType::ANGULAR, 1, false, QStringLiteral("Cursor"), true)
{
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    try {
        param::Transaction guard;
        // Created first, so a failure further down can leave a breaker that has no dependencies,
        // and a failure right here leaves null. That is why later uses test the pointer.
        mGatesBreaker = new param::Breaker(nullptr, QStringLiteral("mGatesBreaker"), false);
        session::Cursor& cursor = sessionCursor();
        cursor.lockInScanArea.setValue(BaseType<bool>(true));
        // Depending on the whole cursor list covers changes to the list; drawExtractedGates adds
        // the individual gates it has painted.
        mGatesBreaker->addDependency(&angularSessionOf(*mView).cursors);
        mGatesBreaker->connectAffected(this, SLOT(askForWidgetUpdate()));
        guard.validateAndCommitOrCancel();
    } catch (const Exception&) {
        HLogger::warnf("thread:\"%s\" - HAngularCursor(): Can't access zor::session::Cursor, not accessible or already "
                       "deleted",
                       HLogger::threadName());
    }
}

HAngularCursor::~HAngularCursor()
{
    // The breaker belongs to this object and is deleted under a Transaction, just as it was
    // created under one.
    param::Transaction guard;
    delete mGatesBreaker;
    mGatesBreaker = nullptr;
}

void HAngularCursor::askForWidgetUpdate()
{
    if (mView)
        mView->askForWidgetUpdate();
}

// Picks at most one beam per step so that the arc of a wide view stays at some fifty points, with
// the first and last beam included. For 200 beams the step is int(4.5) = 4 and n is 50: the result
// is 0, then 3, 7 and so on up to 191, then 199. A count of zero or less gives an empty list.
QVector<int> HAngularCursor::arcBeams(int beamCount)
{
    QVector<int> beams;
    if (beamCount <= 0)
        return beams;
    int step = int(double(beamCount) / 50.0 + 0.5);
    if (step < 1 || beamCount < 100)
        step = 1;
    const int n = beamCount / step;
    // A single beam would otherwise be listed twice, as first and as last.
    if (n == 1) {
        beams << beamCount - 1;
        return beams;
    }
    beams << 0;
    for (int i = 1; i <= n - 2; ++i)
        beams << i * step - 1;
    beams << beamCount - 1;
    return beams;
}

// Returns four corners that surround the beam with a margin of a few pixels. A vertical beam has
// alpha 0, and 6 * cos(45°) truncates to 4, so the box runs from 4 left to 4 right of it and 4
// beyond each end.
QPolygon HAngularCursor::beamBox(const QPoint& first, const QPoint& last)
{
    // The turned box reaches beyond both ends only for a beam running downward: order the ends top to bottom.
    QPoint a = first;
    QPoint b = last;
    QPolygon box;
    // Handled apart because the slope below divides by the difference in y. When both ends
    // coincide this still gives an 8 by 8 square that can be grabbed.
    if (a.y() == b.y()) {
        if (a.x() > b.x())
            std::swap(a, b);
        box << QPoint(a.x() - 4, a.y() + 4) << QPoint(a.x() - 4, a.y() - 4) << QPoint(b.x() + 4, b.y() - 4)
            << QPoint(b.x() + 4, b.y() + 4);
        return box;
    }
    if (a.y() > b.y())
        std::swap(a, b);
    const int x1 = a.x();
    const int y1 = a.y();
    const int x2 = b.x();
    const int y2 = b.y();
    // The angle is measured from the vertical. Ordering the ends makes the divisor positive, so
    // alpha stays strictly between -90 and 90 degrees.
    const double alpha = std::atan(double(x2 - x1) / double(y2 - y1));
    const auto cx = [](double t) { return int(std::trunc(6.0 * std::cos(t))); };
    const auto sy = [](double t) { return int(std::trunc(6.0 * std::sin(t))); };
    box << QPoint(x1 + cx(alpha + 3 * M_PI / 4), y1 - sy(alpha + 3 * M_PI / 4))
        << QPoint(x1 + cx(alpha + M_PI / 4), y1 - sy(alpha + M_PI / 4))
        << QPoint(x2 + cx(alpha + 7 * M_PI / 4), y2 - sy(alpha + 7 * M_PI / 4))
        << QPoint(x2 + cx(alpha + 5 * M_PI / 4), y2 - sy(alpha + 5 * M_PI / 4));
    return box;
}

void HAngularCursor::setMoveProperties(const cursor::MoveProperties& properties)
{
    // The axes in the given properties are ignored; just the mirror flags are kept.
    HViewCursor::setMoveProperties(angularMoves(properties.mirrorH, properties.mirrorV));
}

void HAngularCursor::stepAlongMoveAxis(bool forward)
{
    moveByStep(forward ? 1 : -1, 1);
}

void HAngularCursor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        // A cursor that already has a place is left alone, and one without points has nothing to
        // set.
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        // Integer halving gives law 32 for 64 beams as well as for 65. On the path, a start of 10
        // and a range of 40 give 30.
        session::CursorPos* point = cursor.point[0u];
        // Through the leaves: the whole point follows (its sample, where it is drawn and what it reads).
        point->focalLawLeaf().setValue(datatype::IntegerIndex(int(scan.beamQty.get().value()) / 2));
        point->metalPathLeaf().setValue(
            datatype::TravelLength(double(scan.startPath.get().value()) + 0.5 * double(scan.rangePath.get().value())));
        // The default place counts as placed, so that the new cursor is shown where it was put.
        cursor.wasPositioned.storeDirectly(true);
    } catch (const Exception&) {
        // Without its session cursor or scan the cursor stays as it is.
    }
}

void HAngularCursor::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard locker(cursorMutex());
    int focalLaw = 0;
    int sample = 0;
    try {
        param::Transaction guard;
        if (mGatesBreaker)
            mGatesBreaker->setValue(BaseType<bool>(false));
        session::Cursor& cursor = sessionCursor();
        // Read before the early return, so the line style follows the session even while the
        // cursor is unplaced.
        mSingleLine = cursor.isExtractor.get().value();
        if (!cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        session::CursorPos* point = cursor.point[0u];
        // Only reported: the point is still converted and shown, although the constructor asked
        // for it to be locked inside the scan area.
        if (!point->isInScanArea.get().value())
            HLogger::error(QStringLiteral("HAngularCursor outside scan area?"));
        // Copied into locals, since the pixel work after this block needs just the two numbers.
        focalLaw = point->focalLaw();
        sample = point->sample();
    } catch (const Exception&) {
        return;
    }
    const int beams = mView->viewDataDims().beamCount;
    const int samples = int(mView->viewDataDims().samplesPerBeam);
    // Emptied first, so an arc from an earlier state does not survive a switch to single line or
    // to a view without beams.
    mArc.clear();
    if (beams <= 0 || samples <= 0) {
        // Nothing to show a beam in: no arc, no beam, nothing to grab.
        mPosition = mPosition2 = mPosition3 = beamSampleToPixel(focalLaw, sample);
        setHitRegions({});
        mView->askForWidgetUpdate();
        return;
    }
    // The target sits at the sample itself, while the other two positions are the ends of the
    // beam, samples 0 and samples - 1.
    mPosition = beamSampleToPixel(focalLaw, sample);
    mPosition2 = beamSampleToPixel(focalLaw, 0);
    mPosition3 = beamSampleToPixel(focalLaw, samples - 1);
    if (!mSingleLine) {
        for (int beam : arcBeams(beams))
            mArc << beamSampleToPixel(beam, sample);
    }
    // Just the beam gets a hit region; neither the arc nor the target square adds one.
    setHitRegions({HitRegion{11, beamBox(mPosition2, mPosition3), 0}});
    mView->askForWidgetUpdate();
}

void HAngularCursor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hangularcursor", "view != NULL");
    painter->save();
    try {
        param::Transaction guard;
        if (mGatesBreaker)
            mGatesBreaker->setValue(BaseType<bool>(false));
    } catch (const Exception&) {
    }
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    updateColor();
    // Raised to at least 1, because a width of 0 would stay 0 when doubled for the current cursor.
    const int lineWidth = int(std::max(1u, viewAppearance.cursorLineWidth));
    const int width = lineWidth * (mIsCurrent ? 2 : 1);
    painter->setPen(QPen(QColor::fromRgb(mColor), width, mSingleLine ? Qt::DashLine : Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    QVector<QLine> lines;
    // Without beams or samples all three positions coincide, so there is no beam line to clip.
    const bool hasBeam = mView->viewDataDims().beamCount > 0 && mView->viewDataDims().samplesPerBeam > 0;
    if (hasBeam) {
        const QRect window = painter->window();
        const math::PointList2d ends = math::segmentRectangleIntersections(
            math::Vector2d(mPosition2.x(), mPosition2.y()), math::Vector2d(mPosition3.x(), mPosition3.y()),
            math::Vector2d(window.left(), window.top()), math::Vector2d(window.right(), window.bottom()));
        // The beam is drawn only when clipping against the painter's window yields both an entry
        // and an exit point.
        if (ends.size() == 2)
            lines << QLine(int(ends[0].x()), int(ends[0].y()), int(ends[1].x()), int(ends[1].y()));
    }
    if (!mSingleLine && mArc.size() >= 2) {
        for (int i = 0; i + 1 < mArc.size(); ++i)
            lines << QLine(mArc.at(i), mArc.at(i + 1));
    }
    painter->drawLines(lines);
    painter->setPen(QPen(QColor::fromRgb(mColor), width, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const int s = mTargetHalfSize;
    const int x = mPosition.x();
    const int y = mPosition.y();
    // Two adjustments make the square 2 * s pixels wide with a thin pen: the corner stops at x + s
    // - 1, and drawRect adds a column of its own. For x = 100 and s = 5 it covers columns 95 to
    // 104.
    painter->drawRect(QRect(QPoint(x - s, y - s), QPoint(x + s - 1, y + s - 1)).adjusted(0, 0, -1, -1));
    if (mIsCurrent && viewAppearance.autoShowPosition) {
        if (mHorizontalDisplay)
            mHorizontalDisplay->Draw(painter);
        // The vertical display holds the METAL_PATH value and is left out for an extraction
        // source.
        if (!mSingleLine && mVerticalDisplay)
            mVerticalDisplay->Draw(painter);
        if (mPeakDisplay)
            mPeakDisplay->Draw(painter);
    }
    // Kept last because it lowers the painter's opacity and turns on antialiasing; anything
    // painted afterwards would inherit both until restore().
    if (mSingleLine)
        drawExtractedGates(painter);
    painter->restore();
}

void HAngularCursor::drawExtractedGates(QPainter* painter)
{
    try {
        param::Transaction guard;
        session::Cursor& self = sessionCursor();
        session::Session& session = angularSessionOf(*mView);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setOpacity(0.75);
        const int width = 2 * int(std::max(1u, viewAppearance.cursorLineWidth));
        for (param::Param* child : session.views.children()) {
            auto* model = dynamic_cast<session::View2dData*>(child);
            // Only 2D views whose master cursor is this very object count; the comparison is by
            // address.
            if (!model || model->masterCursor.tryItem() != &self)
                continue;
            for (session::Cursor* gate : session.cursors.cursorsOfView(model->objectName())) {
                // The point count is tested before point[1u] is read, so a half-built gate is
                // skipped.
                if (int(gate->cursorType.get().value()) != enums::CursorType::GATE || gate->pointQty.get().value() < 2)
                    continue;
                session::CursorPos* first = gate->point[0u];
                session::CursorPos* last = gate->point[1u];
                painter->setPen(QPen(QColor::fromRgb(colorOf(int(gate->color.get().value()))), width, Qt::SolidLine));
                painter->drawLine(beamSampleToPixel(first->focalLaw(), first->sample()),
                                  beamSampleToPixel(last->focalLaw(), last->sample()));
                if (mGatesBreaker) {
                    // Registers what was just painted: colour, focal laws and samples of both
                    // ends. Without this, moving or recolouring a gate would not reach
                    // askForWidgetUpdate through the breaker.
                    mGatesBreaker->addDependency(&gate->color);
                    for (session::CursorPos* point : {first, last}) {
                        mGatesBreaker->addDependency(&point->focalLawLeaf());
                        mGatesBreaker->addDependency(&point->sampleLeaf());
                    }
                }
            }
        }
    } catch (const Exception&) {
        // A view, list or gate that went meanwhile: the rest is not drawn.
    }
}

void HAngularCursor::rebuildPosWidgets()
{
    // The lambda fills the three display pointers that draw() tests for null. The peak display
    // reads cursor.peak, while the other two read the first point, once per axis.
    rebuildDisplaysWith([this](session::Cursor& cursor) {
        mPeakDisplay = new HSinglePositionDisplay(this, mName, &cursor.peak, 2, enums::Axis::AMPLITUDE, true);
        mHorizontalDisplay =
            new HSinglePositionDisplay(this, mName, cursor.point[0u], 0, enums::Axis::FOCAL_LAW, false);
        mVerticalDisplay = new HSinglePositionDisplay(this, mName, cursor.point[0u], 1, enums::Axis::METAL_PATH, false);
    });
}
