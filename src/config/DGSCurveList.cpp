#include "config/DGSCurveList.h"

#include "config/CalibrationStatus.h"
#include "config/CurveData.h"
#include "config/CurveFactory.h"
#include "config/Scan.h"
#include "param/Transaction.h"

#include <cmath>

namespace zor::config {

DGSCurveList::DGSCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus)
    : SizingCurveList(parent, name, calibrationStatus, {}, {})
{}

DGSCurveList::~DGSCurveList() = default;

void DGSCurveList::refresh()
{
    param::Transaction guard;
    SizingCurveList::refresh();
    applyRegistrationLevel(scan()->dgsRegLevel.get().value());
}

void DGSCurveList::applyRegistrationLevel(const double& level)
{
    if (std::fabs(m_registrationLevel - level) <= 1e-9)
        return;
    m_registrationLevel = level;
}

bool DGSCurveList::isCalibrated() const
{
    param::Transaction guard;
    return int(calibrationStatus()->get().value()) == enums::CalibrationStatus::ACCEPTED;
}

param::Param* DGSCurveList::subLevelTolerance(int level) const
{
    param::Transaction guard;
    return &scan()->dgsTolerance[unsigned(level)]->tol;
}

} // namespace zor::config
