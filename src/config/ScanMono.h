/*
 * Passes false as the third argument of the Scan constructor and answers the five mode questions
 * with constants, so a class derived from it, such as TOFD, needs no focal setting of its own.
 */
#pragma once

#include "config/Scan.h"

namespace zor::config {

// The mono-element scans: no focalisation, so every focalisation predicate answers false.
class ScanMono : public Scan
{
    ZOR_PARAM_TYPE_NAMES(ScanMono, Scan)

public:
    ScanMono(param::Param* parent, const QString& name)
        : Scan(parent, name, false)
    {}
    ~ScanMono() override = default;

    bool isConstantResolutionFocalisation() const override { return false; }
    bool isConstantPathFocalisation() const override { return false; }
    bool isConstantDepthFocalisation() const override { return false; }
    bool isConstantOffsetFocalisation() const override { return false; }
    bool isNaturalFocalisation() const override { return false; }
};

} // namespace zor::config
