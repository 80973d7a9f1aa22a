/*
 * Draws the TCG curve of the current focal law as gain over time and lets its points be edited by
 * keys, mouse or a gate's echo. paramChanged keeps copies of the scan's settings, setPosFromData
 * turns the curve into markers and mouse targets, and draw brings stale geometry up to date before
 * painting. Edits fetch the curve with curveForEdit, commit the Transaction and ask for a refresh.
 * addPointFromGate sets a gain from the echo's size, then a timer lets timerTryAddPoint measure
 * the echo again and correct that gain up to two times.
 */
#include "views/draw/curve/HCurveCursorTcg.h"

#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/TCGCurveList.h"
#include "config/curve/TcgCurve.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Axis.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace zor;

namespace {

// Far end for lines that run from sample 0 across the whole beam: the reference lines and the flat
// stretch after the curve's last point.
constexpr int farSample = 999999;

} // namespace

// Changes that affect the geometry alone go to needToRefresh; settings of which this class holds a
// copy go to paramChanged, which reads them again.
HCurveCursorTcg::HCurveCursorTcg(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HCurveCursor(layoutId, view, moveProperties, enums::CursorType::TCG_CURSOR)
{
    param::Transaction guard;
    const ViewDataDims& dims = mView->viewDataDims();
    config::Scan& scan = view::viewScan(dims);
    scan.tcgCurveList.connectAffected(this, SLOT(needToRefresh()));
    scan.tcg.interpolate.connectAffected(this, SLOT(needToRefresh()));
    view::viewModel(dims).options.viewInCalibration.connectAffected(this, SLOT(paramChanged()));
    scan.tcg.active.connectAffected(this, SLOT(paramChanged()));
    scan.tcg.hidden.connectAffected(this, SLOT(paramChanged()));
    scan.refAmplitude.connectAffected(this, SLOT(paramChanged()));
    scan.tcg.refTolerance.connectAffected(this, SLOT(paramChanged()));
    mColor = curveColor;
    // Single shot, because each try decides for itself whether another one follows and starts the
    // timer again.
    mRetryTimer.setSingleShot(true);
    connect(&mRetryTimer, &QTimer::timeout, this, &HCurveCursorTcg::timerTryAddPoint);
    // Fills the copied settings for the first time; without it they would wait for the first
    // change of a parameter.
    paramChanged();
}

HCurveCursorTcg::~HCurveCursorTcg() = default;

// Reads the settings into members, so that drawing and the gain calculation need not look them up
// each time. The refresh is requested after a failure as well.
void HCurveCursorTcg::paramChanged()
{
    try {
        param::Transaction guard;
        const ViewDataDims& dims = mView->viewDataDims();
        config::Scan& scan = view::viewScan(dims);
        mViewInCalibration = view::viewModel(dims).options.viewInCalibration.get().value();
        mRefAmplitude = scan.refAmplitude.get().value();
        mRefTolerance = scan.tcg.refTolerance.get().value();
        // Reference amplitude and tolerance define the reference lines, so these have to be
        // rebuilt before the next paint.
        mLinesDirty = true;
        mHidden = scan.tcg.hidden.get().value();
        setActive(scan.tcg.active.get().value());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::paramChanged ") + e.message());
    }
    needToRefresh();
}

config::CurveList* HCurveCursorTcg::curveList()
{
    return &view::viewScan(mView->viewDataDims()).tcgCurveList;
}

// Opens no Transaction of its own; its callers here hold one.
int HCurveCursorTcg::wizardType()
{
    return int(view::viewScan(mView->viewDataDims()).tcg.wizardType.get().value());
}

// Points can be changed in a calibration view, with the manual wizard, on an active curve and
// outside analysis mode. editSelectedPoint and clearCurve ask this before they touch the curve. A
// failed parameter access counts as not editable.
bool HCurveCursorTcg::isEditable()
{
    try {
        param::Transaction guard;
        return curveList() && mActive && mViewInCalibration && wizardType() == enums::wizard::TcgWizardType::MANUAL &&
               !view::viewFile(mView->viewDataDims()).config().analysis().get().value();
    } catch (const Exception&) {
        return false;
    }
}

// This cursor publishes no readings of its own, so rebuilding means removing the leaves.
void HCurveCursorTcg::rebuildMeasurementList()
{
    removeMeasurementLeaves();
}

// Builds lines in groups of three, with the reference first and its two tolerances after it; draw
// relies on that order to choose dashed or solid. A reference of 80 with tolerance 5 gives 80, 85,
// 75 and, for a signal with negative half-waves, also -80, -85, -75.
void HCurveCursorTcg::rebuildReferenceLines()
{
    mReferenceLines.clear();
    const double full = mView->viewState().amplitudeMax;
    // With a full scale of 1000, -80 % is -800 and is passed on as 64736.
    const auto lineAt = [&](double percent) {
        // Negative amplitudes pass as the low 16 bits, the coding of signed samples.
        const int a = int(quint16(qint16(int(percent / 100.0 * full))));
        mReferenceLines.append(QLine(beamSampleToPixel(a, 0), beamSampleToPixel(a, farSample)));
    };
    const double r = mRefAmplitude;
    const double t = mRefTolerance;
    for (double v : {r, r + t, r - t})
        lineAt(v);
    // If the rectification cannot be read, the three positive lines remain and the rebuild still
    // counts as done.
    try {
        param::Transaction guard;
        if (int(view::viewScan(mView->viewDataDims()).signalRectification.get().value()) == 0) {
            for (double v : {-r, -(r + t), -(r - t)})
                lineAt(v);
        }
    } catch (const Exception&) {
    }
    mLinesDirty = false;
}

// Rebuilds markers, mouse targets and the two flat ends from the curve's effective profile.
// Reference lines come before the test for an active curve, so they are renewed for an inactive
// one as well.
void HCurveCursorTcg::setPosFromData()
{
    mRefreshNeeded = false;
    mMarkerPoints.clear();
    mCurrentPointPositions.clear();
    rebuildReferenceLines();
    if (!mActive)
        return;
    try {
        param::Transaction guard;
        // Held to the end of the block, while the mouse targets and curve ends are replaced.
        const std::lock_guard locker(cursorMutex());
        // Emptied first, so that the early returns below leave no target of a former curve to be
        // grabbed.
        setHitRegions({});
        config::CurveList* list = curveList();
        const int law = focalLaw();
        if (!list || list->isEmpty() || law < 0 || !list->hasCurve(unsigned(law)))
            return;
        const QSharedPointer<CurveProxy> entry = list->curve(unsigned(law));
        auto* curve = entry ? dynamic_cast<TcgCurve*>(entry->curve.data()) : nullptr;
        if (!curve)
            return;
        mInterpolated = entry->interpolated != 0;
        const int samples = int(view::viewScan(mView->viewDataDims()).bucketsPerBeam.get().value());
        const QList<Curve::Point> points = curve->effectiveProfile(samples);
        // The range is doubled here and not reduced, so the scale stays wide after a large gain
        // has been taken back. The test for a finite gain keeps an infinite one from driving the
        // range to infinity.
        for (const Curve::Point& p : points) {
            // Doubled until the gain lies within the scale; 5 dB gives 8, 13 dB gives 16.
            while (std::fabs(p.amplitude) > mGainHalfRange && std::isfinite(p.amplitude))
                mGainHalfRange *= 2.0;
        }
        const double full = mView->viewState().amplitudeMax;
        // The gain scale is symmetric, with 0 dB at half height. With a half range of 8 dB and a
        // full scale of 160, one dB takes 10 units: 0 dB lies at 80, +5 dB at 130 and -8 dB at 0.
        const double perDb = full / (2.0 * mGainHalfRange);
        const bool manual = wizardType() == enums::wizard::TcgWizardType::MANUAL;
        QList<HitRegion> regions;
        const int t = mTargetHalfSize;
        for (int i = 0; i < points.size(); ++i) {
            const int y = int((points.at(i).amplitude + mGainHalfRange) * perDb);
            const QPoint pixel = beamSampleToPixel(y, points.at(i).sample);
            // A point outside the image gets neither marker nor target.
            if (pixel.x() == -1 || pixel.y() == -1)
                continue;
            mMarkerPoints.append(pixel);
            // Targets exist for the manual wizard alone. Part number 11 is the one mouseMoveTo
            // accepts, and the region carries the index of the point in the profile, not that of
            // the marker.
            if (manual)
                regions.append(HitRegion{
                    11, QPolygon(QRect(QPoint(pixel.x() - t, pixel.y() - t), QPoint(pixel.x() + t, pixel.y() + t))),
                    i});
        }
        setHitRegions(regions);
        // The curve is continued flat on both sides: the first gain back to sample 0 and the last
        // gain on to the far end.
        if (!points.isEmpty()) {
            mCurveStart = beamSampleToPixel(int((points.first().amplitude + mGainHalfRange) * perDb), 0);
            mCurveEnd = beamSampleToPixel(int((points.last().amplitude + mGainHalfRange) * perDb), farSample);
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::setPosFromData ") + e.message());
    }
    // After points have gone the selection may lie past the end; it falls back to the last marker,
    // or to 0 when there is none.
    mCurrentPointPositions = mMarkerPoints;
    if (mCurrentPoint >= mCurrentPointPositions.size())
        mCurrentPoint = mCurrentPointPositions.size() - 1;
    if (mCurrentPoint < 0)
        mCurrentPoint = 0;
}

// Each way out after the save restores the painter, so an early return does not leak a pen to
// whatever is painted next.
void HCurveCursorTcg::draw(QPainter* painter)
{
    if (!mActive)
        return;
    painter->save();
    if (mLinesDirty)
        rebuildReferenceLines();
    // Set before the geometry is rebuilt, because setPosFromData sizes the mouse targets with it.
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    mColor = curveColor;
    if (mRefreshNeeded)
        setPosFromData();
    // The colour constant has no alpha, so it is made opaque here.
    const QColor colour = QColor::fromRgb(mColor | 0xFF000000u);
    // A hidden curve leaves just the label near the right edge as a sign that TCG is active.
    if (mHidden) {
        painter->setPen(QPen(colour, 0, Qt::SolidLine));
        painter->drawText(QPoint(mView->viewState().imageWidth - 45, 40), tr("TCG"));
        painter->restore();
        return;
    }
    double gain = 0.0;
    try {
        param::Transaction guard;
        config::CurveList* list = curveList();
        const int law = focalLaw();
        if (!list || list->isEmpty() || law < 0 || !list->hasCurve(unsigned(law))) {
            painter->restore();
            return;
        }
        auto* curve = dynamic_cast<TcgCurve*>(list->curve(unsigned(law))->curve.data());
        const int samples = int(view::viewScan(mView->viewDataDims()).bucketsPerBeam.get().value());
        const QList<Curve::Point> points = curve ? curve->effectiveProfile(samples) : QList<Curve::Point>();
        // Markers and profile are compared by count, which catches a curve that changed without a
        // refresh request.
        if (points.size() != mMarkerPoints.size())
            setPosFromData();
        // Read inside the Transaction and kept for the label painted further down.
        if (mCurrentPoint >= 0 && mCurrentPoint < points.size())
            gain = points.at(mCurrentPoint).amplitude;
    } catch (const Exception&) {
        painter->restore();
        return;
    }
    drawCurve(painter, mMarkerPoints, mIsCurrent, mColor, nullptr);
    if (!mMarkerPoints.isEmpty()) {
        const int width = mIsCurrent ? 2 : int(viewAppearance.cursorLineWidth);
        painter->setPen(QPen(colour, width, mInterpolated ? Qt::DashLine : Qt::SolidLine));
        // These two segments join the markers to the flat ends computed in setPosFromData, dashed
        // when the curve is interpolated.
        painter->drawLine(mCurveStart, mMarkerPoints.first());
        painter->drawLine(mMarkerPoints.last(), mCurveEnd);
        int type = 0;
        try {
            param::Transaction guard;
            type = wizardType();
        } catch (const Exception&) {
        }
        // The selected point's gain is written beside it, except for the constant dB wizard. If
        // the type cannot be read it stays 0.
        if (type != enums::wizard::TcgWizardType::CONSTANT_DB && mCurrentPoint >= 0 &&
            mCurrentPoint < mMarkerPoints.size()) {
            const QPoint p = mMarkerPoints.at(mCurrentPoint);
            // A positive gain gets an explicit sign: 3.5 shows as "+3.5 dB" and -2 as "-2.0 dB".
            const QString text =
                (gain > 0.0 ? QStringLiteral("+") : QString()) + tr("%1 dB").arg(QString::number(gain, 'f', 1));
            // The label stands 40 pixels left of the point and 10 above it, and changes side near
            // an edge: a point at x = 30 puts it at 32, a point at y = 15 puts it at 27.
            const int x = p.x() - 40 < 0 ? p.x() + 2 : p.x() - 40;
            const int y = p.y() - 19 <= 0 ? p.y() + 12 : p.y() - 10;
            painter->setPen(QPen(colour, 0, Qt::SolidLine));
            painter->drawText(QPoint(x, y), text);
        }
    }
    if (mViewInCalibration) {
        for (int i = 0; i < mReferenceLines.size(); ++i) {
            // The reference itself dashed, its tolerances solid.
            painter->setPen(
                QPen(QColor::fromRgb(referenceColor | 0xFF000000u), 0, i % 3 == 0 ? Qt::DashLine : Qt::SolidLine));
            painter->drawLine(mReferenceLines.at(i));
        }
    }
    painter->restore();
}

// Common frame for changes to the selected point: checks permission, fetches the curve for
// editing, runs the given change and commits. An interpolated curve is refused, since its points
// were not set by the user, and so is a selection past the last point. These refusals return
// before the commit and request no refresh.
template <typename Edit>
void HCurveCursorTcg::editSelectedPoint(Edit edit)
{
    if (mCurrentPoint == -1 || !isEditable())
        return;
    try {
        param::Transaction guard;
        config::CurveList* list = curveList();
        const int law = focalLaw();
        if (law < 0)
            return;
        const QSharedPointer<CurveProxy> entry = list->curveForEdit(unsigned(law));
        if (!entry || entry->interpolated || !entry->curve || mCurrentPoint >= entry->curve->points.size())
            return;
        // The change works on the curve inside this Transaction, so it must not commit by itself.
        edit(*entry->curve);
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::editSelectedPoint ") + e.message());
    }
    needToRefresh();
}

void HCurveCursorTcg::shiftSelectedPointGain(int steps)
{
    editSelectedPoint([&](Curve& curve) { curve.stepPointValue(mCurrentPoint, steps); });
}

void HCurveCursorTcg::shiftSelectedPointSamples(int samples)
{
    editSelectedPoint([&](Curve& curve) { curve.stepPointSample(mCurrentPoint, samples); });
}

// The orientation decides which axis is time and which is gain. In orientations 0 and 1 axis 1
// moves along the samples and axis 2 changes the gain with the sign reversed; in 2 and 3 the axes
// trade places and the sign is kept.
void HCurveCursorTcg::moveByStep(int direction, int axis)
{
    const int o = mView->viewState().orientation;
    const double factor = mView->cursorManager().stepFactor();
    // The step factor applies to samples alone and the product is cut toward zero: direction -1
    // with factor 10 moves by -10 samples, while the gain changes by one step.
    const int samples = int(direction * factor);
    if (o == 0 || o == 1) {
        if (axis == 1)
            shiftSelectedPointSamples(samples);
        else if (axis == 2)
            shiftSelectedPointGain(-direction);
    } else if (o == 2 || o == 3) {
        if (axis == 2)
            shiftSelectedPointSamples(samples);
        else if (axis == 1)
            shiftSelectedPointGain(direction);
    }
}

// Follows the mouse in time exactly and in gain by small steps. The position becomes a fraction of
// the image, then a value on each axis; the time value gives the target sample, and the marker's
// new pixel decides in which direction the gain is stepped.
void HCurveCursorTcg::mouseMoveTo(const int& part, int x, int y, int pointIndex)
{
    if (part != 11 || !mView->drawer())
        return;
    try {
        const ViewState& state = mView->viewState();
        const int w = state.imageWidth;
        const int h = state.imageHeight;
        // A drag that leaves the image counts as being on its edge.
        x = std::clamp(x, 0, w);
        y = std::clamp(y, 0, h);
        mView->mirrorPoint(x, y);
        float low = 0.0f;
        float high = 0.0f;
        interpolation::Interpolator horizontal;
        horizontalLimits(low, high);
        horizontal.setLinear(math::Vector2d(0.0, low), math::Vector2d(1.0, high));
        interpolation::Interpolator vertical;
        verticalLimits(low, high);
        vertical.setLinear(math::Vector2d(0.0, low), math::Vector2d(1.0, high));
        // An image without width or height maps to the start of the axis instead of dividing by
        // zero.
        const double hValue = horizontal.map(w > 0 ? double(x) / w : 0.0);
        const double vValue = vertical.map(h > 0 ? double(y) / h : 0.0);
        // The grabbed point becomes the selected one, which is the point the shift methods below
        // act on.
        mCurrentPoint = pointIndex;
        int n = 0;
        double start = 0.0;
        double stop = 0.0;
        // Copied out of the block, so that the Transaction is closed before the shifts, each of
        // which opens and commits its own.
        QList<Curve::Point> shown;
        {
            param::Transaction guard;
            const config::Scan& scan = view::viewScan(mView->viewDataDims());
            n = int(scan.bucketsPerBeam.get().value());
            start = scan.startPath.get().value();
            stop = scan.stopPath.get().value();
            config::CurveList* list = curveList();
            const int law = focalLaw();
            if (!list || list->isEmpty() || law < 0 || !list->hasCurve(unsigned(law)))
                return;
            auto* curve = dynamic_cast<TcgCurve*>(list->curve(unsigned(law))->curve.data());
            if (curve)
                shown = curve->effectiveProfile(n);
        }
        const enums::Axis::E across = mView->cursorManager().axisFrame()->horizontal.type();
        const enums::Axis::E down = mView->cursorManager().axisFrame()->vertical.type();
        const auto axisName = [](int kind) {
            return kind >= 0 && kind < enums::Axis::_E_COUNT
                       ? QString(enums::Axis::strings[kind])
                       : QStringLiteral("%1::%2(BAD)").arg(QStringLiteral("zor::enums::Axis::E")).arg(kind);
        };
        // An axis carries time if it shows the metal path itself or if the other axis shows the
        // amplitude. When neither holds for either axis, the move is given up with an error.
        const bool timeAcross = down == enums::Axis::AMPLITUDE || across == enums::Axis::METAL_PATH;
        const bool timeDown = across == enums::Axis::AMPLITUDE || down == enums::Axis::METAL_PATH;
        if (!timeAcross && !timeDown) {
            HLogger::error(QStringLiteral("tcg curve axis are neither %1 or %2. Vertical is %3, Horizontal is %4")
                               .arg(axisName(enums::Axis::METAL_PATH), axisName(enums::Axis::AMPLITUDE), axisName(down),
                                    axisName(across)));
            return;
        }
        // Equal start and stop paths would make the division below fail.
        if (mCurrentPoint < 0 || mCurrentPoint >= shown.size() || stop == start)
            return;
        const double along = timeAcross ? hValue : vValue;
        // Rounded to the nearest sample: with 1001 samples from path 0 to 100, a mouse at 25 gives
        // 250.5, cut to 250. A point now at 240 is then shifted by 10.
        const int sample = int((n - 1) * (along - start) / (stop - start) + 0.5);
        shiftSelectedPointSamples(sample - shown.at(mCurrentPoint).sample);
        // The shift may have moved the marker, and the gain comparison below needs its present
        // pixel.
        if (mRefreshNeeded)
            setPosFromData();
        if (mCurrentPoint >= mMarkerPoints.size())
            return;
        const QPoint pixel = mMarkerPoints.at(mCurrentPoint);
        if (timeAcross) {
            // The gain changes by two steps per mouse event at most, however far away the mouse
            // is; repeated events carry it on.
            const int up = h - y;
            if (pixel.y() < up)
                shiftSelectedPointGain(-2);
            else if (pixel.y() > up)
                shiftSelectedPointGain(2);
        } else {
            if (x > pixel.x())
                shiftSelectedPointGain(2);
            else if (x < pixel.x())
                shiftSelectedPointGain(-2);
        }
    } catch (...) {
        // Nothing is thrown on to the caller, whatever went wrong in the move.
        HLogger::error(QStringLiteral("unhandled error in void HCurveCursorTcg::mouseMoveTo"));
    }
}

// Gives the echo time to follow the new gain before it is measured again: twice the frame time
// plus 5 ms, and no less than 200 ms. A frame of 50,000 µs gives 200 ms, one of 250,000 µs gives
// 510 ms.
int HCurveCursorTcg::retryPeriodMs(double frameAcqDurationUs)
{
    return 2 * std::max(100, int(std::trunc(frameAcqDurationUs / 1000.0 + 5.0)));
}

// -1 means that the gate found no peak, which keeps it apart from a real echo of size 0. The sign
// is dropped, so a negative half-wave counts by its height.
double HCurveCursorTcg::peakSize(session::Cursor& gate)
{
    if (!gate.rawPeakFound.get().value())
        return -1.0;
    return std::fabs(double(gate.rawPeak.amplitudeLeaf().get().value()));
}

// Adds a point at the gate's raw peak with the gain that should bring the echo to the reference
// amplitude, and begins the run of corrections. A gate without a peak changes nothing.
void HCurveCursorTcg::addPointFromGate(session::Cursor* gate)
{
    if (!gate)
        return;
    try {
        param::Transaction guard;
        const double a0 = peakSize(*gate);
        if (a0 < 0.0)
            return;
        // Kept for timerTryAddPoint, which measures the same gate again.
        mReferenceGate = gate;
        const int law = focalLaw();
        config::CurveList* list = curveList();
        const QSharedPointer<CurveProxy> entry =
            list && law >= 0 ? list->curveForEdit(unsigned(law)) : QSharedPointer<CurveProxy>();
        auto* curve = entry ? dynamic_cast<TcgCurve*>(entry->curve.data()) : nullptr;
        mRefreshNeeded = true;
        if (!curve)
            return;
        const int s = int(gate->rawPeak.sampleLeaf().get().value());
        const double g0 = TcgCurve::gainAtSample(curve->points, s);
        // An echo at 40 with a reference of 80 needs 20 log10(2), about 6 dB, on top of the gain
        // the curve already has at that sample.
        const double g1 = g0 + 20.0 * std::log10(mRefAmplitude / a0);
        // A zero echo or reference gives no gain to try.
        if (!std::isfinite(g1)) {
            // Cleared so that timerTryAddPoint has no gate to go on with.
            mReferenceGate = nullptr;
            return;
        }
        // A new curve first gets a point at sample 0 with the same gain, so that it runs flat up
        // to the echo.
        if (curve->points.isEmpty())
            curve->addPointAtSample(0, g1);
        // Slot 0 holds the state before the change; the first correction is judged by comparing
        // slot 1 with it.
        mAttemptGain[0] = g0;
        mAttemptAmplitude[0] = a0;
        applyAttempt(s, g1, 1);
        if (!curve->firstPointsEqual())
            curve->syncFirstPoint();
        // Commits what applyAttempt did as well, since that method leaves the commit to its
        // caller.
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::addPointFromGate ") + e.message());
    }
    needToRefresh();
}

// Records the try and sets the point. The number of the try is also its slot in the gain array,
// from 1 to 3 with the callers here; slot 0 belongs to the starting state.
void HCurveCursorTcg::applyAttempt(int sample, double gain, unsigned attempt)
{
    mAttempt = attempt;
    mAttemptSample = sample;
    mAttemptGain[attempt] = gain;
    param::Transaction guard;
    const int law = focalLaw();
    config::CurveList* list = curveList();
    const QSharedPointer<CurveProxy> entry =
        list && law >= 0 ? list->curveForEdit(unsigned(law)) : QSharedPointer<CurveProxy>();
    if (!entry || !entry->curve)
        return;
    mCurrentPoint = entry->curve->addPointAtSample(sample, gain);
    mRefreshNeeded = true;
    // Tries 1 and 2 schedule a new measurement, the third does not. Without a configuration the
    // frame time counts as 0, which gives the shortest wait of 200 ms.
    if (attempt <= 2) {
        const config::Config* config = config::Config::configOf(&view::viewScan(mView->viewDataDims()));
        const double frame = config ? double(config->inspection().frameAcqDuration.get().value()) : 0.0;
        mRetryTimer.start(retryPeriodMs(frame));
    }
}

// Measures the echo produced by the last gain and derives the next one from how the echo answered.
// A return before applyAttempt ends the run, because the timer is not started again.
void HCurveCursorTcg::timerTryAddPoint()
{
    // Three tries at most: after the third the point keeps its gain.
    if (!mReferenceGate || mAttempt < 1 || mAttempt >= 3)
        return;
    // A try made now supersedes the one the timer would make.
    mRetryTimer.stop();
    try {
        param::Transaction guard;
        const unsigned k = mAttempt;
        const double a = peakSize(*mReferenceGate);
        // No peak ends the run; nor does an echo gone to zero, whose gain would be infinite.
        if (!(a > 0.0) || !(mRefAmplitude > 0.0))
            return;
        // Stored after the test for a positive value, and a zero echo was already turned away in
        // addPointFromGate, so the amplitude of the previous try can serve as a divisor.
        mAttemptAmplitude[k] = a;
        const double dA = a - mAttemptAmplitude[k - 1];
        const double dG = mAttemptGain[k] - mAttemptGain[k - 1];
        const double dR = mRefAmplitude - mAttemptAmplitude[k - 1];
        // An unchanged echo tells nothing about the gain's effect, and a step of 0.1 dB or less
        // counts as close enough. An echo of 79.5 for a reference of 80 led to a step of 0.05 dB,
        // so the run stops here.
        if (dA == 0.0 || std::fabs(dG) <= 0.1)
            return;
        double next = 0.0;
        // The echo went the wrong way: it was too small and shrank further, or, in the next case,
        // was too large and grew. Its answer cannot be used for a calculation, so the gain is
        // nudged by 0.1 dB toward the reference.
        if (dR > 0.0 && dA < 0.0)
            next = mAttemptGain[k] + 0.1;
        else if (dA > 0.0 && dR < 0.0)
            next = mAttemptGain[k] - 0.1;
        else
            next = mAttemptGain[k] +
                   (20.0 * std::log10(a / mAttemptAmplitude[k - 1]) / dG) * (20.0 * std::log10(mRefAmplitude / a));
        if (!std::isfinite(next))
            return;
        // Same sample as before, with the next slot. The commit follows here because applyAttempt
        // makes none.
        applyAttempt(mAttemptSample, next, k + 1);
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::timerTryAddPoint ") + e.message());
    }
    needToRefresh();
}

// Adds a point without an echo, so neither a gate nor the timer takes part, and selects it.
void HCurveCursorTcg::appendPoint()
{
    try {
        param::Transaction guard;
        const int law = focalLaw();
        config::CurveList* list = curveList();
        const QSharedPointer<CurveProxy> entry =
            list && law >= 0 ? list->curveForEdit(unsigned(law)) : QSharedPointer<CurveProxy>();
        auto* curve = entry ? dynamic_cast<TcgCurve*>(entry->curve.data()) : nullptr;
        if (!curve)
            return;
        // An empty curve first gets a starting point of 0 dB at sample 0, so the appended point
        // has one before it.
        if (curve->points.isEmpty())
            curve->addPointAtSample(0, 0.0);
        mCurrentPoint = curve->appendPoint();
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::appendPoint ") + e.message());
    }
    needToRefresh();
}

void HCurveCursorTcg::clearCurve()
{
    if (!isEditable())
        return;
    try {
        param::Transaction guard;
        const int law = focalLaw();
        config::CurveList* list = curveList();
        // A law without a curve has nothing to clear and is left as it is.
        if (!list || law < 0 || !list->hasCurve(unsigned(law)))
            return;
        if (const QSharedPointer<Curve> curve = list->sizingCurve(unsigned(law)))
            curve->clearPoints();
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::clearCurve ") + e.message());
    }
    needToRefresh();
}

// The entry returned by curveForEdit is dropped; the call is made for its effect on the list,
// which the commit keeps. No point is added or changed here.
void HCurveCursorTcg::takeCurveForEdit()
{
    try {
        param::Transaction guard;
        const int law = focalLaw();
        config::CurveList* list = curveList();
        if (list && law >= 0)
            list->curveForEdit(unsigned(law));
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::takeCurveForEdit ") + e.message());
    }
    needToRefresh();
}
