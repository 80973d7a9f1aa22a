#pragma once

#include "config/CurveList.h"

namespace zor::config {

// The curve lists that size reflectors (DAC and DGS).
class SizingCurveList : public CurveList
{
    ZOR_PARAM_TYPE_NAMES(SizingCurveList, CurveList)

public:
    using CurveList::CurveList;
    ~SizingCurveList() override = default;
};

} // namespace zor::config
