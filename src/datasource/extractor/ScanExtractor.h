#pragma once

#include "datasource/extractor/Extractor.h"

namespace zor::datasource {

// The whole group as one slice, aligned on the interface when the synchronisation gate is on.
class ScanExtractor : public Extractor
{
public:
    explicit ScanExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    ScanExtractor(QObject* parent, const ExtractorSettings& settings)
        : Extractor(parent, settings)
    {}

    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;
};

} // namespace zor::datasource
