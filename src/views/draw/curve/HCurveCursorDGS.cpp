#include "views/draw/curve/HCurveCursorDGS.h"

#include "config/curve/CurveList.h"
#include "config/curve/SizingCurve.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Gate.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/ViewLookups.h"

#include <algorithm>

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
        mSubCurveCount = std::min(int(quint8(scan.dgsNbrSubDGS.get().value())), SizingCurve::maxLevels);
        mRefCorrect = bool(scan.dgsRefCorrect.get().value());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorDGS::paramChanged ") + e.message());
    }
    needToRefresh();
}

void HCurveCursorDGS::setPosFromData()
{
    HCurveCursorSizing::setPosFromData();
    // The curve is drawn with its levels; its points are not offered for selection.
    mMarkerPoints.clear();
    mCurrentPointPositions.clear();
    mCurrentPoint = 0;
}

void HCurveCursorDGS::rebuildMeasurementList()
{
    HCurveCursorSizing::rebuildMeasurementList();
    publishGateReadings("HCurveCursorDGS", [](config::File::MeasurementsPool& pool, session::Gate& gate,
                                              const std::function<void(param::Param*)>& keep) {
        const QString s = gate.shortName.get().value();
        keep(view::measurement::publishReference<datatype::Length>(pool, s + QStringLiteral("peakErs"),
                                                                   s + QStringLiteral(" ^ ERS"), gate.peak.ers));
    });
}
