#pragma once

#include "datasource/extractor/Extractor.h"

namespace zor::datasource {

// Measures the thickness between the reference (or interface) echo and the data echo of the selected beam and
// attaches the least, greatest and mean thickness over the group's beams.
class DepthThresholdBeamExtractor : public Extractor
{
public:
    explicit DepthThresholdBeamExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    DepthThresholdBeamExtractor(QObject* parent, const ExtractorSettings& settings)
        : Extractor(parent, settings)
    {}

    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;
};

} // namespace zor::datasource
