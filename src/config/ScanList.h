#pragma once

#include "config/Scan.h"
#include "param/ParamListT.h"

namespace zor::config {

// The scans of a configuration, created through the scan registry; a new item is a sectorial scan.
class ScanList : public param::ParamListT<Scan>
{
    ZOR_PARAM_TYPE_NAMES(ScanList, param::ParamListT<Scan>)

public:
    ScanList(param::Param* parent, const QString& name)
        : ParamListT(parent, name)
    {}
    ~ScanList() override = default;
};

} // namespace zor::config
