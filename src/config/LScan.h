#pragma once

#include "config/ScanPA.h"

namespace zor::config {

// The linear scan: the beams step along the probe's elements.
class LScan : public ScanPA
{
    ZOR_PARAM_TYPE_NAMES(LScan, ScanPA)

public:
    LScan(param::Param* parent, const QString& name);
    ~LScan() override;

    int classType() const override;
};

} // namespace zor::config
