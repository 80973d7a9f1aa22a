#pragma once

#include "config/scan/ScanMono.h"

namespace zor::config {

// A pulse-echo or pitch-catch scan of single-element probes.
class Conventional : public ScanMono
{
    ZOR_PARAM_TYPE_NAMES(Conventional, ScanMono)

public:
    Conventional(param::Param* parent, const QString& name);
    ~Conventional() override;

    int classType() const override;
};

} // namespace zor::config
