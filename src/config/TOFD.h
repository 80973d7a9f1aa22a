#pragma once

#include "config/ScanMono.h"

namespace zor::config {

// A time-of-flight diffraction scan of a pair of single-element probes.
class TOFD : public ScanMono
{
    ZOR_PARAM_TYPE_NAMES(TOFD, ScanMono)

public:
    TOFD(param::Param* parent, const QString& name);
    ~TOFD() override;

    int classType() const override;
};

} // namespace zor::config
