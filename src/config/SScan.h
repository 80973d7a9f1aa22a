#pragma once

#include "config/ScanPA.h"

namespace zor::config {

// The sectorial scan: the beams sweep an angle range.
class SScan : public ScanPA
{
    ZOR_PARAM_TYPE_NAMES(SScan, ScanPA)

public:
    SScan(param::Param* parent, const QString& name);
    ~SScan() override;

    int classType() const override;
};

} // namespace zor::config
