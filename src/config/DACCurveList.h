#pragma once

#include "config/SizingCurveList.h"

namespace zor::config {

// The DAC curves of a scan, one per focal law.
class DACCurveList : public SizingCurveList
{
    ZOR_PARAM_TYPE_NAMES(DACCurveList, SizingCurveList)

public:
    using SizingCurveList::SizingCurveList;
    ~DACCurveList() override = default;
};

} // namespace zor::config
