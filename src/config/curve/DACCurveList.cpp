/*
 * Ties the DAC curves to the scan's DAC parameters. The constructor registers four of them as
 * dependencies, and refresh compares the linear setting with the last one seen, so that the curves
 * are rebuilt here when it flips and not on unrelated refreshes.
 */
#include "config/curve/DACCurveList.h"

#include "config/curve/DacCurveData.h"
#include "config/curve/DacCurveFactory.h"
#include "config/scan/Scan.h"
#include "config/curve/SizingCurve.h"
#include "param/Transaction.h"

namespace zor::config {

DACCurveList::DACCurveList(Scan* parent, const QString& name)
    : SizingCurveList(parent, name, &parent->dacCalStatus,
                      QSharedPointer<zor::CurveData>(new zor::DacCurveData(parent)),
                      QSharedPointer<CurveFactory>(new DacCurveFactory))
{
    param::Transaction guard;
    for (param::Param* input : std::initializer_list<param::Param*>{&parent->dacNbrSubdac, &parent->dacLinear,
                                                                    &parent->dacInterpolate, &parent->dacSplit})
        addDependency(input);
    // Starts from the current setting, so that the first refresh does not rebuild curves without a
    // change.
    m_linear = bool(parent->dacLinear.get());
}

DACCurveList::~DACCurveList() = default;

void DACCurveList::refresh()
{
    param::Transaction guard;
    SizingCurveList::refresh();
    const bool linear = sizingData()->linearEnabled();
    if (linear == m_linear)
        return;
    // Stored before the loop, so that a refresh arriving during a rebuild sees no difference.
    m_linear = linear;
    for (const QSharedPointer<Curve>& c : entryCurves())
        c->rebuild();
}

bool DACCurveList::isCalibrated() const
{
    param::Transaction guard;
    return int(scan()->dacCalStatus.get().value()) == enums::CalibrationStatus::ACCEPTED;
}

int DACCurveList::maxSubLevelCount() const
{
    return 3;
}

param::Param* DACCurveList::subLevelTolerance(int level) const
{
    param::Transaction guard;
    return &scan()->dacTolerance[unsigned(level)]->tol;
}

} // namespace zor::config
