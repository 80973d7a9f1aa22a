#pragma once

#include "config/CurveList.h"

namespace zor::config {

// The TCG curves of a scan, one per focal law; without curves of their own kind yet, it holds none.
class TCGCurveList : public CurveList
{
    ZOR_PARAM_TYPE_NAMES(TCGCurveList, CurveList)

public:
    TCGCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus);
    ~TCGCurveList() override;

    bool isCalibrated() const override;
};

} // namespace zor::config
