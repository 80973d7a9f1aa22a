#pragma once

#include "datasource/extractor/Extractor.h"

namespace zor::datasource {

// Keeps, for every stripe, the greatest sample of each of its buckets over the frames since its settings were set.
class TimeEnvelopeZoneExtractor : public Extractor
{
public:
    explicit TimeEnvelopeZoneExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    TimeEnvelopeZoneExtractor(QObject* parent, const ExtractorSettings& settings);

    void setSettings(const ExtractorSettings& settings) override;
    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;

    const SliceList& stripeAccumulators() const { return m_stripeAccumulators; }

private:
    void rebuild(const ExtractorSettings& settings);

    SliceList m_stripeAccumulators;
};

} // namespace zor::datasource
