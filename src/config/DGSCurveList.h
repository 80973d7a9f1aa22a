#pragma once

#include "config/SizingCurveList.h"

namespace zor::config {

// The DGS curves of a scan, one per focal law.
class DGSCurveList : public SizingCurveList
{
    ZOR_PARAM_TYPE_NAMES(DGSCurveList, SizingCurveList)

public:
    using SizingCurveList::SizingCurveList;
    ~DGSCurveList() override = default;
};

} // namespace zor::config
