/*
 * Copies the scan's DGS settings into the cursor and runs the loop that brings a reference echo to
 * 90 %. timerTrySettingPointTo90 offers the reference gate's raw peak to the curve; if the curve
 * answers 0, adjustGainToward90 changes the scan's gain and starts the timer for another check.
 * mTries counts the gain steps between checks and returns to 0 when an echo is accepted, has no
 * size, or the steps run out. Changes of the activity, level count, reference correction or
 * calibration view go through paramChanged, while the curve list, interpolation and tolerance only
 * ask for a refresh.
 */
#include "views/draw/curve/HCurveCursorDGS.h"

#include "config/curve/CurveList.h"
#include "config/curve/DGSCurve.h"
#include "config/curve/TcgCurve.h"
#include "config/curve/SizingCurve.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/Gate.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/ViewLookups.h"

#include <algorithm>
#include <cmath>

using namespace zor;

HCurveCursorDGS::HCurveCursorDGS(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HCurveCursorSizing(layoutId, view, moveProperties, enums::CursorType::DGS_CURSOR)
{
    param::Transaction guard;
    const ViewDataDims& dims = mView->viewDataDims();
    config::Scan& scan = view::viewScan(dims);
    view::viewModel(dims).options.viewInCalibration.connectAffected(this, SLOT(paramChanged()));
    scan.dgsCurveList.connectAffected(this, SLOT(needToRefresh()));
    scan.dgsInterpolate.connectAffected(this, SLOT(needToRefresh()));
    scan.dgsTolerance.connectAffectedRecursive(this, SLOT(needToRefresh()));
    scan.dgsActive.connectAffected(this, SLOT(paramChanged()));
    scan.dgsNbrSubDGS.connectAffected(this, SLOT(paramChanged()));
    scan.dgsRefCorrect.connectAffected(this, SLOT(paramChanged()));
    // A single shot ties one check to one gain step; a repeating timer would go on checking after
    // the run had ended.
    mRetryTimer.setSingleShot(true);
    connect(&mRetryTimer, &QTimer::timeout, this, &HCurveCursorDGS::timerTrySettingPointTo90);
    // The connections report later changes only, so the present settings are fetched here.
    paramChanged();
}

HCurveCursorDGS::~HCurveCursorDGS() = default;

config::CurveList* HCurveCursorDGS::curveList()
{
    return &view::viewScan(mView->viewDataDims()).dgsCurveList;
}

void HCurveCursorDGS::paramChanged()
{
    try {
        param::Transaction guard;
        const ViewDataDims& dims = mView->viewDataDims();
        config::Scan& scan = view::viewScan(dims);
        mViewInCalibration = view::viewModel(dims).options.viewInCalibration.get().value();
        setActive(scan.dgsActive.get().value());
        // Passing through quint8 makes the count 0 to 255, never negative, before maxLevels caps
        // it.
        mSubCurveCount = std::min(int(quint8(scan.dgsNbrSubDGS.get().value())), SizingCurve::maxLevels);
        mRefCorrect = bool(scan.dgsRefCorrect.get().value());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDGS::paramChanged ") + e.message());
    }
    // Placed after the try block, so a refresh is asked for even when reading the settings failed.
    needToRefresh();
}

void HCurveCursorDGS::setPosFromData()
{
    HCurveCursorSizing::setPosFromData();
    // The curve is drawn with its levels; its points are not offered for selection.
    mMarkerPoints.clear();
    // With no positions left, drawCurve paints no selection square although the index is 0, and
    // stepping to another point turns the index into -1.
    mCurrentPointPositions.clear();
    mCurrentPoint = 0;
}

void HCurveCursorDGS::rebuildMeasurementList()
{
    HCurveCursorSizing::rebuildMeasurementList();
    publishGateReadings("HCurveCursorDGS", [](config::File::MeasurementsPool& pool, session::Gate& gate,
                                              const std::function<void(param::Param*)>& keep) {
        const QString s = gate.shortName.get().value();
        // The gate's short name prefixes both key and label, which keeps the readings of
        // differently named gates apart: a gate "A" publishes "ApeakErs", shown as "A ^ ERS".
        keep(view::measurement::publishOptional<datatype::Length>(pool, s + QStringLiteral("peakErs"),
                                                                  s + QStringLiteral(" ^ ERS"), gate.peak.ers));
    });
}

void HCurveCursorDGS::setCalibrationStatus(int status)
{
    // No Transaction is opened here; the callers in this class hold one, so the status is
    // committed together with their other changes.
    config::Scan& scan = view::viewScan(mView->viewDataDims());
    scan.dgsCalStatus.setValue(config::CalibrationStatusValue(enums::CalibrationStatus::E(status)));
}

void HCurveCursorDGS::timerTrySettingPointTo90()
{
    const auto fail = [this](const QString& text) {
        gui::postMessage(gui::MessageQueue::Critical, text);
        setCalibrationStatus(enums::CalibrationStatus::FAILURE);
    };
    // A call made while a check is still waiting replaces it, so the same step is not checked
    // twice.
    mRetryTimer.stop();
    // The outcome is carried out of the transaction in these two variables, because the follow-up
    // methods open their own once this one is committed. A retryWith of -1 means no gain step.
    double retryWith = -1.0;
    bool accepted = false;
    try {
        param::Transaction guard;
        session::Gate* gate = referenceGate();
        if (!gate) {
            fail(tr("Unable to add DGS point, no reference gate found."));
        } else if (!gate->rawPeakFound.get().value()) {
            fail(tr("Unable to add DGS point, no peak was detected in the reference gate."));
        } else {
            session::Peak& peak = gate->rawPeak;
            // An unrectified echo may be negative: its size is what reaches 90 %.
            const double a = std::fabs(double(peak.amplitudeLeaf().get().value()));
            // Written as a negation so that a NaN amplitude ends the run just as zero does.
            if (!(a > 0.0)) {
                // No echo to step on: the gain stays and the run ends.
                mTries = 0;
                fail(tr("Failed to set DGS reference echo to 90% FSH."));
            } else {
                const QSharedPointer<Curve> curve = editableCurve(int(peak.focalLawLeaf().get().value()));
                auto* dgs = dynamic_cast<DGSCurve*>(curve.data());
                // An answer of 1 means accepted and 0 leads to a gain step. Anything else,
                // including the -1 used when there is no DGS curve, fails without a retry.
                const int r = dgs ? dgs->acceptReferenceEcho(int(peak.sampleLeaf().get().value()), a) : -1;
                if (r == 1) {
                    mRefreshNeeded = true;
                    mTries = 0;
                    setCalibrationStatus(enums::CalibrationStatus::PARTIAL);
                    accepted = true;
                } else {
                    // The status reads FAILURE between gain steps too, until a later check is
                    // accepted and sets PARTIAL.
                    setCalibrationStatus(enums::CalibrationStatus::FAILURE);
                    if (r == 0)
                        retryWith = std::fabs(double(peak.amplitudeLeaf().get().value()));
                }
            }
        }
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDGS::timerTrySettingPointTo90 ") +
                       e.message());
        // Returning here starts no new check, so an exception ends the loop.
        return;
    }
    if (accepted)
        selectReferencePoint();
    else if (retryWith > 0.0)
        adjustGainToward90(retryWith);
    needToRefresh();
}

void HCurveCursorDGS::adjustGainToward90(double amplitude)
{
    try {
        param::Transaction guard;
        const int n = mTries;
        mTries = n + 1;
        // n is 0 on the first call, so nine calls may change the gain. On the tenth, n + 1 = 10
        // fails the run, and the count is cleared for the next one.
        if (n + 1 > 9) {
            mTries = 0;
            mRetryTimer.stop();
            gui::postMessage(gui::MessageQueue::Critical, tr("Failed to set DGS reference echo to 90% FSH."));
            setCalibrationStatus(enums::CalibrationStatus::FAILURE);
            guard.validateAndCommitOrCancel();
            return;
        }
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        const double stored = scan.gain.get().value();
        double g = stored;
        // From 200 upwards the step is a fixed 6 dB down, which about halves the echo, whatever
        // the measured size.
        if (amplitude >= 200.0)
            g -= 6.0;
        else if (amplitude < 87.0 || amplitude > 93.0)
            g += 20.0 * std::log10(90.0 / amplitude);
        // An amplitude of 0 would make the step infinite; the finite test then keeps the stored
        // gain.
        if (!scan.gain.isLocked() && std::isfinite(g)) {
            g = TcgCurve::roundedGain(g);
            // A step that rounds back to the stored gain is not written, so the parameter is not
            // set needlessly.
            if (std::fabs(g - stored) > 1e-9)
                scan.gain.setValue(datatype::Gain(g));
        }
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDGS::adjustGainToward90 ") + e.message());
        return;
    }
    // Also reached when the gain stayed the same, for instance because it is locked. The check is
    // then simply repeated, and the try count ends the run.
    mRetryTimer.start(300);
}

void HCurveCursorDGS::selectReferencePoint()
{
    if (!isEditable())
        return;
    try {
        param::Transaction guard;
        const QSharedPointer<Curve> curve = editableCurve(focalLaw());
        // Without a DGS curve the cast gives null and the selection stays as it is.
        if (auto* dgs = dynamic_cast<DGSCurve*>(curve.data()))
            mCurrentPoint = dgs->referencePointIndex();
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDGS::selectReferencePoint ") + e.message());
    }
    // Only the flag is raised here; timerTrySettingPointTo90 asks for the repaint right
    // afterwards.
    mRefreshNeeded = true;
}
