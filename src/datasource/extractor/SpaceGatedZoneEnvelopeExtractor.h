#pragma once

#include "datasource/extractor/Extractor.h"

namespace zor::datasource {

// One gated amplitude per beam, optionally resampled to a fixed width and reversed.
class SpaceGatedZoneEnvelopeExtractor : public Extractor
{
public:
    explicit SpaceGatedZoneEnvelopeExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    SpaceGatedZoneEnvelopeExtractor(QObject* parent, const ExtractorSettings& settings)
        : Extractor(parent, settings)
    {}

    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;
    bool isFrameLocal() const override { return true; }
};

} // namespace zor::datasource
