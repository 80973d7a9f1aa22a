/*
 * Gives the curve cursors their shared state and behaviour: point selection, point removal,
 * painting and the search for an interface sample. A parameter change only raises mRefreshNeeded
 * and asks the view to repaint. Selection is a single index, mCurrentPoint, with -1 for none; the
 * stepping methods and the painting apply it to mCurrentPointPositions, while removal applies it
 * to the stored curve. Removing a point edits the curve inside a Transaction and afterwards calls
 * setPosFromData to renew what is shown.
 */
#include "views/draw/curve/HCurveCursor.h"

#include "config/curve/Curve.h"
#include "config/curve/CurveList.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

using namespace zor;

HCurveCursor::HCurveCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties,
                           enums::CursorType::E type)
    : HViewCursor(layoutId, view, moveProperties, type, 0, false, QStringLiteral("Gate"), true)
{
    param::Transaction guard;
    const ViewDataDims& dims = mView->viewDataDims();
    session::Cursor& master = view::viewMasterCursor(dims);
    // A master cursor without points has no focal law leaf to follow, so point 0 is reached for
    // only when the count is above zero.
    if (master.pointQty.get().value() > 0)
        master.point[0u]->focalLawLeaf().connectAffected(this, SLOT(needToRefresh()));
    session::ViewOptions2dData& options = view::viewModel(dims).options;
    options.orientation.connectAffected(this, SLOT(needToRefresh()));
    options.iftCulling.connectAffected(this, SLOT(needToRefresh()));
    view::viewScan(dims).iftActive.connectAffected(this, SLOT(needToRefresh()));
}

HCurveCursor::~HCurveCursor() = default;

void HCurveCursor::needToRefresh()
{
    mRefreshNeeded = true;
    if (mView)
        mView->askForWidgetUpdate();
}

void HCurveCursor::draw(QPainter* painter)
{
    drawCurve(painter, mMarkerPoints, mIsCurrent, mColor, nullptr);
}

void HCurveCursor::calculatePeaks(const datasource::SliceList& slices, const int&, const int&)
{
    // Both values are reset before any early return, so an empty slice list or inactive interface
    // triggering leaves sample 0 and no culling instead of the results of earlier data.
    mInterfaceSample = 0;
    mIftCulling = false;
    if (slices.slices.isEmpty())
        return;
    try {
        param::Transaction guard;
        const ViewDataDims& dims = mView->viewDataDims();
        config::Scan& scan = view::viewScan(dims);
        if (!scan.iftActive.get().value())
            return;
        mIftCulling = bool(view::viewModel(dims).options.iftCulling.get().value());
        // The lower bound of 1 keeps the division below from dividing by zero.
        const unsigned subSampling = std::max(1u, unsigned(scan.subSampling.get().value()));
        const double rate = double(scan.acquisitionFreq.get().value()) / double(subSampling);
        // Gate times are divided by 1000000, multiplied by the rate and rounded by adding 0.5.
        // With a frequency of 100000000 and a subsampling of 2 the rate is 50000000, so a start of
        // 2 gives sample 100, and a range of 1 adds 50 to put the end at 150.
        const int start = int(scan.iftGateStart.get().value() / 1000000.0 * rate + 0.5);
        const int end = start + int(scan.iftGateRange.get().value() / 1000000.0 * rate + 0.5);
        // One threshold unit is 32752 * 0.005 = 163.76, so 50 becomes 8188. A setting of 250 would
        // give 40940, which the clamp holds at 32767; without it the cast to qint16 would wrap to
        // a negative threshold.
        const qint16 threshold = qint16(
            std::clamp(nearestHalfUp(double(scan.iftGateThreshold.get().value()) * 32752.0 * 0.005), -32768, 32767));
        const datasource::Slice& slice = slices.slices.first();
        int found = -1;
        // The signs are tested before the casts, because a negative start would turn into a huge
        // unsigned index. The search runs only when the whole gate lies inside the slice.
        if (start >= 0 && end >= start && quint32(end) < slice.count())
            found = slice.flankIndex(quint32(start), quint32(end), threshold, 0);
        // Without a flank, or with a gate that does not fit the slice, the gate's end stands in as
        // the interface sample.
        mInterfaceSample = found >= 0 ? found : end;
        mRefreshNeeded = true;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursor::calculatePeaks ") + e.message());
    }
}

void HCurveCursor::setLastPointActive(bool active)
{
    if (active)
        selectNextPoint();
}

void HCurveCursor::moveByStep(int, int) {}

void HCurveCursor::startMouseMove(int x, int y, int pointIndex)
{
    mCurrentPoint = pointIndex;
    HViewCursor::startMouseMove(x, y, pointIndex);
}

void HCurveCursor::Maximize(int, int) {}

void HCurveCursor::Minimize() {}

void HCurveCursor::setCurrent(bool current)
{
    HViewCursor::setCurrent(current);
    // Index 0 is set even when there is no point; drawCurve and removeCurrentPoint both compare
    // the index with their own point count before using it.
    mCurrentPoint = current ? 0 : -1;
}

void HCurveCursor::selectNextPoint()
{
    const int n = mCurrentPointPositions.size();
    // With three points, -1 goes to 0, 0 to 1, and 2 wraps to 0. An index left over from a longer
    // curve is brought back by the modulo: 4 becomes 5 % 3 = 2.
    mCurrentPoint =
        n == 0 ? -1 : (mCurrentPoint + 1 >= n || mCurrentPoint < 0 ? (mCurrentPoint + 1) % n : mCurrentPoint + 1);
}

void HCurveCursor::selectPreviousPoint()
{
    const int n = mCurrentPointPositions.size();
    if (n == 0)
        mCurrentPoint = -1;
    else
        mCurrentPoint = mCurrentPoint <= 0 || mCurrentPoint > n ? n - 1 : mCurrentPoint - 1;
}

void HCurveCursor::removeCurrentPoint()
{
    if (mCurrentPoint == -1 || !isEditable() || !mViewInCalibration)
        return;
    try {
        param::Transaction guard;
        config::CurveList* list = curveList();
        const int law = focalLaw();
        if (!list || list->isEmpty() || law < 0 || !list->hasCurve(unsigned(law)))
            return;
        QSharedPointer<Curve> curve = list->sizingCurve(unsigned(law));
        // The index was chosen on the shown positions, so it is checked again against the stored
        // curve.
        if (!curve || mCurrentPoint >= curve->points.size())
            return;
        curve->removePoint(mCurrentPoint);
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursor::removeCurrentPoint ") + e.message());
        return;
    }
    // The transaction has ended by now. After an exception these steps are not reached, so
    // selection and positions stay as they were.
    selectPreviousPoint();
    setPosFromData();
}

int HCurveCursor::focalLaw() const
{
    try {
        // This Transaction is opened even when the caller, such as removeCurrentPoint, already
        // holds one.
        param::Transaction guard;
        session::Cursor& master = view::viewMasterCursor(mView->viewDataDims());
        if (master.pointQty.get().value() == 0)
            return 0;
        return master.point[0u]->focalLaw();
    } catch (const param::ChildNotFoundException&) {
        return 0;
    }
}

session::Gate* HCurveCursor::referenceGate() const
{
    session::Session& session = cursorSessionOfView();
    for (param::Param* child : session.cursors.children()) {
        auto* gate = dynamic_cast<session::Gate*>(child);
        // The cast alone does not decide: a session::Gate whose cursorType is not GATE is passed
        // over, as is a gate owned by another view.
        if (gate && int(gate->cursorType.get().value()) == enums::CursorType::GATE &&
            gate->ownerView.get().value() == mView->viewName())
            return gate;
    }
    return nullptr;
}

void HCurveCursor::drawCurve(QPainter* painter, const QVector<QPoint>& points, bool current, QRgb colour,
                             const QVector<QPoint>* line)
{
    if (!mActive)
        return;
    Q_ASSERT_X(mView->drawer() != nullptr, "views/draw/hcurvecursor", "drawer != NULL");
    painter->save();
    const int s = int(viewAppearance.targetPixelSize);
    mTargetHalfSize = s;
    const QColor opaque = QColor::fromRgb(colour | 0xFF000000u);
    int lineWidth = int(viewAppearance.cursorLineWidth);
    painter->setBrush(Qt::NoBrush);
    if (current) {
        lineWidth = 2;
        if (mCurrentPoint >= 0 && mCurrentPoint < mCurrentPointPositions.size()) {
            const QPoint p = mCurrentPointPositions.at(mCurrentPoint);
            painter->setPen(QPen(opaque, 2, mInterpolated ? Qt::DashLine : Qt::SolidLine));
            painter->drawRect(QRect(p.x() - s, p.y() - s, 2 * s, 2 * s));
        }
    }
    painter->setPen(QPen(opaque, 2, Qt::SolidLine));
    for (const QPoint& p : points) {
        // A QRect built from two corners includes both, so the marker rectangle spans three pixels
        // each way. Only markers are tested against the drawing area; the line is not.
        if (mView->drawer()->h2dContains(p))
            painter->drawRect(QRect(QPoint(p.x() - 1, p.y() - 1), QPoint(p.x() + 1, p.y() + 1)));
    }
    if (!line) {
        painter->setPen(QPen(opaque, lineWidth, mInterpolated ? Qt::DashLine : Qt::SolidLine));
        painter->drawPolyline(points.constData(), points.size());
    } else if (!line->isEmpty()) {
        painter->setPen(QPen(opaque, lineWidth, Qt::SolidLine));
        if (mInterpolated) {
            // Four points are drawn and the next four skipped, so 20 points give pieces 0-3, 8-11
            // and 16-19. The minimum shortens the last piece: with 10 points, the one at 8 has
            // two.
            for (int k = 0; k < line->size(); k += 8)
                painter->drawPolyline(line->constData() + k, std::min(4, line->size() - k));
        } else {
            painter->drawPolyline(line->constData(), line->size());
        }
    }
    // A polyline of one point shows nothing, so a lone point gets the large square. A coordinate
    // of -1 on either axis leaves it out.
    if (points.size() == 1 && mIsCurrent && points.first().x() != -1 && points.first().y() != -1) {
        const QPoint p = points.first();
        painter->drawRect(QRect(p.x() - s, p.y() - s, 2 * s, 2 * s));
    }
    painter->restore();
}
