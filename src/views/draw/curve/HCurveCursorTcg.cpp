#include "views/draw/curve/HCurveCursorTcg.h"

#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/TCGCurveList.h"
#include "config/curve/TcgCurve.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QPen>

#include <cmath>

using namespace zor;

namespace {

constexpr int farSample = 999999;

} // namespace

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
    paramChanged();
}

HCurveCursorTcg::~HCurveCursorTcg() = default;

void HCurveCursorTcg::paramChanged()
{
    try {
        param::Transaction guard;
        const ViewDataDims& dims = mView->viewDataDims();
        config::Scan& scan = view::viewScan(dims);
        mViewInCalibration = view::viewModel(dims).options.viewInCalibration.get().value();
        mRefAmplitude = scan.refAmplitude.get().value();
        mRefTolerance = scan.tcg.refTolerance.get().value();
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

int HCurveCursorTcg::wizardType()
{
    return int(view::viewScan(mView->viewDataDims()).tcg.wizardType.get().value());
}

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

void HCurveCursorTcg::rebuildMeasurementList()
{
    removeMeasurementLeaves();
}

void HCurveCursorTcg::rebuildReferenceLines()
{
    mReferenceLines.clear();
    const double full = mView->viewState().amplitudeMax;
    const auto lineAt = [&](double percent) {
        // Negative amplitudes pass as the low 16 bits, the coding of signed samples.
        const int a = int(quint16(qint16(int(percent / 100.0 * full))));
        mReferenceLines.append(QLine(beamSampleToPixel(a, 0), beamSampleToPixel(a, farSample)));
    };
    const double r = mRefAmplitude;
    const double t = mRefTolerance;
    for (double v : {r, r + t, r - t})
        lineAt(v);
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
        QMutexLocker locker(&cursorMutex());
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
        for (const Curve::Point& p : points) {
            // Doubled until the gain lies within the scale; 5 dB gives 8, 13 dB gives 16.
            while (std::fabs(p.amplitude) > mGainHalfRange && std::isfinite(p.amplitude))
                mGainHalfRange *= 2.0;
        }
        const double full = mView->viewState().amplitudeMax;
        const double perDb = full / (2.0 * mGainHalfRange);
        const bool manual = wizardType() == enums::wizard::TcgWizardType::MANUAL;
        QList<HitRegion> regions;
        const int t = mTargetHalfSize;
        for (int i = 0; i < points.size(); ++i) {
            const int y = int((points.at(i).amplitude + mGainHalfRange) * perDb);
            const QPoint pixel = beamSampleToPixel(y, points.at(i).sample);
            if (pixel.x() == -1 || pixel.y() == -1)
                continue;
            mMarkerPoints.append(pixel);
            if (manual)
                regions.append(HitRegion{
                    11, QPolygon(QRect(QPoint(pixel.x() - t, pixel.y() - t), QPoint(pixel.x() + t, pixel.y() + t))),
                    i});
        }
        setHitRegions(regions);
        if (!points.isEmpty()) {
            mCurveStart = beamSampleToPixel(int((points.first().amplitude + mGainHalfRange) * perDb), 0);
            mCurveEnd = beamSampleToPixel(int((points.last().amplitude + mGainHalfRange) * perDb), farSample);
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorTcg::setPosFromData ") + e.message());
    }
    mCurrentPointPositions = mMarkerPoints;
    if (mCurrentPoint >= mCurrentPointPositions.size())
        mCurrentPoint = mCurrentPointPositions.size() - 1;
    if (mCurrentPoint < 0)
        mCurrentPoint = 0;
}

void HCurveCursorTcg::draw(QPainter* painter)
{
    if (!mActive)
        return;
    painter->save();
    if (mLinesDirty)
        rebuildReferenceLines();
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    mColor = curveColor;
    if (mRefreshNeeded)
        setPosFromData();
    const QColor colour = QColor::fromRgb(mColor | 0xFF000000u);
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
        if (points.size() != mMarkerPoints.size())
            setPosFromData();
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
        painter->drawLine(mCurveStart, mMarkerPoints.first());
        painter->drawLine(mMarkerPoints.last(), mCurveEnd);
        int type = 0;
        try {
            param::Transaction guard;
            type = wizardType();
        } catch (const Exception&) {
        }
        if (type != enums::wizard::TcgWizardType::CONSTANT_DB && mCurrentPoint >= 0 &&
            mCurrentPoint < mMarkerPoints.size()) {
            const QPoint p = mMarkerPoints.at(mCurrentPoint);
            const QString text =
                (gain > 0.0 ? QStringLiteral("+") : QString()) + tr("%1 dB").arg(QString::number(gain, 'f', 1));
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

void HCurveCursorTcg::moveByStep(int direction, int axis)
{
    const int o = mView->viewState().orientation;
    const double factor = mView->cursorManager().stepFactor();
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
