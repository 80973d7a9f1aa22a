#pragma once

#include "datasource/extractor/Extractor.h"

namespace zor::datasource {

// One value per stripe: its maximum, kept over the frames while the data gate's threshold is 0, and taken afresh
// from every frame against that threshold otherwise.
class TimeAndSpaceEnvelopeZoneExtractor : public Extractor
{
public:
    explicit TimeAndSpaceEnvelopeZoneExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    TimeAndSpaceEnvelopeZoneExtractor(QObject* parent, const ExtractorSettings& settings);

    void setSettings(const ExtractorSettings& settings) override;
    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;

    const Slice& accumulator() const { return m_accumulator; }

private:
    Slice m_accumulator;
};

} // namespace zor::datasource
