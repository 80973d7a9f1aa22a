#include "views/draw/curve/HCurveCursorDac.h"

#include "config/curve/CurveList.h"
#include "config/curve/SizingCurve.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/process/ViewLookups.h"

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
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDac::paramChanged ") + e.message());
    }
    needToRefresh();
}
