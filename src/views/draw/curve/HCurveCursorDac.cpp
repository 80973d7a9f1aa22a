/*
 * Copies the scan's DAC settings into the cursor and adds points to the DAC curve from the
 * reference gate's raw peak. Adding a point first checks the gate, the peak and its size, then
 * brings the existing curves to the present gain, and only then stores the new point, all in one
 * Transaction. The selection moves to the new point only after the commit has succeeded. Changes
 * of the curve list, interpolation or tolerance skip paramChanged and just ask for a refresh.
 */
#include "views/draw/curve/HCurveCursorDac.h"

#include "config/curve/CurveList.h"
#include "config/curve/SizingCurveList.h"
#include "config/prefs/Prefs.h"
#include "config/curve/SizingCurve.h"
#include "config/scan/Scan.h"
#include "math/NumericUtilities.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/Gate.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/process/ViewLookups.h"

#include <cmath>

using namespace zor;

HCurveCursorDac::HCurveCursorDac(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HCurveCursorSizing(layoutId, view, moveProperties, enums::CursorType::DAC_CURSOR)
{
    param::Transaction guard;
    const ViewDataDims& dims = mView->viewDataDims();
    config::Scan& scan = view::viewScan(dims);
    session::ViewOptions2dData& options = view::viewModel(dims).options;
    options.viewInCalibration.connectAffected(this, SLOT(paramChanged()));
    scan.dacCurveList.connectAffected(this, SLOT(needToRefresh()));
    scan.dacInterpolate.connectAffected(this, SLOT(needToRefresh()));
    scan.dacTolerance.connectAffectedRecursive(this, SLOT(needToRefresh()));
    scan.dacActive.connectAffected(this, SLOT(paramChanged()));
    scan.dacNbrSubdac.connectAffected(this, SLOT(paramChanged()));
    scan.dacRefCorrect.connectAffected(this, SLOT(paramChanged()));
    mViewInCalibration = options.viewInCalibration.get().value();
    paramChanged();
}

HCurveCursorDac::~HCurveCursorDac() = default;

config::CurveList* HCurveCursorDac::curveList()
{
    // The list belongs to the scan; callers get a pointer into it and must not delete it.
    return &view::viewScan(mView->viewDataDims()).dacCurveList;
}

void HCurveCursorDac::paramChanged()
{
    try {
        param::Transaction guard;
        const ViewDataDims& dims = mView->viewDataDims();
        config::Scan& scan = view::viewScan(dims);
        mViewInCalibration = view::viewModel(dims).options.viewInCalibration.get().value();
        setActive(scan.dacActive.get().value());
        mSubCurveCount = std::min(int(quint8(scan.dacNbrSubdac.get().value())), SizingCurve::maxLevels);
        mRefCorrect = bool(scan.dacRefCorrect.get().value());
    } catch (const Exception& e) {
        // The settings are copied one by one, so those read before the exception keep their new
        // values.
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDac::paramChanged ") + e.message());
    }
    needToRefresh();
}

void HCurveCursorDac::addPointFromReferenceGate()
{
    // A refusal only posts a message. It leaves the calibration status alone, unlike a failed
    // check of the DGS cursor.
    const auto refuse = [](const QString& text) { gui::postMessage(gui::MessageQueue::Critical, text); };
    try {
        param::Transaction guard;
        session::Gate* gate = referenceGate();
        if (!gate) {
            refuse(tr("Unable to add DAC point, no reference gate found."));
            return;
        }
        // A peak of an unrectified signal can be negative: its size is what the curve holds. A zero peak is none.
        session::Peak& peak = gate->rawPeak;
        const double a = std::fabs(double(peak.amplitudeLeaf().get().value()));
        // The negated comparison turns away a NaN amplitude as well as zero.
        if (!gate->rawPeakFound.get().value() || !(a > 0.0)) {
            refuse(tr("Unable to add DAC point, no peak was detected in the reference gate."));
            return;
        }
        // This limit holds when the preferences instance is not a config::Prefs. A peak exactly at
        // the limit is accepted: with 100, an echo of 100 passes and 100.5 is refused.
        double maxAmplitude = 100.0;
        if (const auto* prefs = dynamic_cast<const config::Prefs*>(param::Prefs::instance()))
            maxAmplitude = prefs->aScanDisplayRange.maxAmplitude();
        if (a > maxAmplitude) {
            refuse(tr("Unable to add DAC point, the peak signal is saturated."));
            return;
        }
        config::Scan& scan = view::viewScan(mView->viewDataDims());
        auto* list = dynamic_cast<config::SizingCurveList*>(curveList());
        if (!list)
            return;
        const double gain = scan.gain.get().value();
        const double gainRef = scan.gainRef.get().value();
        if (!math::fuzzyCompare(gain, gainRef, 1e-9)) {
            // The curves follow the gain; that is no new calibration.
            scan.dacCalStatus.unwatch(&scan.gainRef);
            // With a gain of 26 and a reference of 20 the curves move by +6 dB, about twice the
            // amplitude. This must precede addPoint: the new echo is already measured at the
            // present gain and would otherwise be shifted too. Setting gainRef to the gain keeps
            // the same difference from being applied again.
            list->scaleAllByDb(gain - gainRef);
            scan.gainRef.setValue(datatype::Gain(gain));
            scan.dacCalStatus.watch(&scan.gainRef);
        }
        const QSharedPointer<Curve> curve = editableCurve(int(peak.focalLawLeaf().get().value()));
        auto* sizing = dynamic_cast<SizingCurve*>(curve.data());
        if (!sizing)
            return;
        const int s = int(peak.sampleLeaf().get().value());
        // The amplitude is divided by the curve's factor at that sample: with a factor of 0.5, an
        // echo of 40 is stored as 80.
        const int index = sizing->addPoint(double(peak.metalPathLeaf().get().value()), s, a / sizing->splitFactor(s));
        // When the commit does not succeed, the selection stays where it was and no refresh is
        // asked for.
        if (!guard.validateAndCommitOrCancel())
            return;
        mCurrentPoint = index;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDac::addPointFromReferenceGate ") +
                       e.message());
    }
    needToRefresh();
}
