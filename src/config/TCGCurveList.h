#pragma once

#include "config/CurveList.h"

namespace zor::config {

// The TCG curves of a scan, one per focal law.
class TCGCurveList : public CurveList
{
    ZOR_PARAM_TYPE_NAMES(TCGCurveList, CurveList)

public:
    using CurveList::CurveList;
    ~TCGCurveList() override = default;
};

} // namespace zor::config
