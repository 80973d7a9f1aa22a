#pragma once

#include "datasource/extractor/Extractor.h"

namespace zor::datasource {

// One beam of the group, aligned on the interface when the synchronisation gate is on.
class BeamExtractor : public Extractor
{
public:
    explicit BeamExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    BeamExtractor(QObject* parent, const ExtractorSettings& settings)
        : Extractor(parent, settings)
    {}

    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;
};

} // namespace zor::datasource
