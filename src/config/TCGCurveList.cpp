/*
 * Builds the list with two empty collections for its base class, and counts it as calibrated when
 * the status is exactly ACCEPTED; any other status answers false.
 */
#include "config/TCGCurveList.h"

#include "config/CalibrationStatus.h"
#include "config/CurveData.h"
#include "config/CurveFactory.h"
#include "param/Transaction.h"

namespace zor::config {

TCGCurveList::TCGCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus)
    : CurveList(parent, name, calibrationStatus, {}, {})
{}

TCGCurveList::~TCGCurveList() = default;

bool TCGCurveList::isCalibrated() const
{
    param::Transaction guard;
    return int(calibrationStatus()->get().value()) == enums::CalibrationStatus::ACCEPTED;
}

} // namespace zor::config
