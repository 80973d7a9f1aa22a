#pragma once

#include "datasource/extractor/Extractor.h"

#include <vector>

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
    // The spans and the spare slice below only save work: no output depends on an earlier input.
    bool isFrameLocal() const override { return true; }
    // The beam whose value fills that cell when a frame of that many beams is spread over the resampled width.
    static qint32 cellBeam(quint32 cell, quint32 width, qint32 beams, bool reversed);

private:
    // The cells one beam fills when a frame is spread over the resampled width.
    struct CellSpan
    {
        qint32 beam = 0;
        quint32 first = 0;
        quint32 count = 0;
    };

    // The spans for this width and beam count, worked out again only when one of them changes.
    const std::vector<CellSpan>& cellSpans(quint32 width, qint32 beams, bool reversed);

    std::vector<CellSpan> m_spans;
    // The beam of every cell, shared by every slice of these spans.
    QVector<qint32> m_spanSources;
    // The last resampled slice, written again for the next frame once its receivers let it go.
    Slice m_spare;
    quint32 m_spanWidth = 0;
    qint32 m_spanBeams = 0;
    bool m_spanReversed = false;
};

} // namespace zor::datasource
