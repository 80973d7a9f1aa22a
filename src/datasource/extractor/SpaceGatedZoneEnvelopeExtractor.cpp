#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"

#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zor::datasource {

namespace {

// Stores value over cells [first, first + count) of a row of width cells, sixteen bytes at a time where the
// processor can. A store may run past the span into the cells after it: the spans are written in order, and the
// next one writes them again.
template <typename T>
inline void fillSpan(T* cells, quint32 first, quint32 count, quint32 width, T value)
{
    quint32 i = first;
    const quint32 end = first + count;
#if defined(__SSE2__)
    constexpr quint32 lanes = 16 / sizeof(T);
    static_assert(sizeof(T) == 2 || sizeof(T) == 4, "16- or 32-bit cells");
    const __m128i v = sizeof(T) == 2 ? _mm_set1_epi16(qint16(value)) : _mm_set1_epi32(qint32(value));
    for (; i < end && i + lanes <= width; i += lanes)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), v);
#endif
    for (; i < end; ++i)
        cells[i] = value;
}

} // namespace

void SpaceGatedZoneEnvelopeExtractor::input(const hcl::FrameData& frame)
{
    const ExtractorSettings& s = m_settings;
    const Group group = hasData(frame) ? findGroup(frame) : Group();
    if (group.isNull()) {
        emit output(Slice());
        return;
    }
    const qint32 n = qint32(beamsUsed(group));
    const QVector<qint32> interface = detectInterface(group);
    QVector<qint32> ref;
    QVector<qint32> data;
    detectGates(group, s.referenceGate, s.dataGate, interface, &ref, &data);

    // A beam without both echoes, or whose gated position lies outside it, reads "no data".
    const auto valueOf = [&](qint32 b) -> hcl::Bucket {
        if (b >= ref.size() || b >= data.size() || ref.at(b) == -1 || data.at(b) == -1)
            return SampleSearch::noData;
        const qint64 at = qint64(data.at(b)) + (b < interface.size() ? interface.at(b) : 0);
        if (at < 0 || at >= qint64(group.samplesPerBeam))
            return SampleSearch::noData;
        // Frames of a data file may place their samples at odd addresses: the sample is copied, not loaded.
        hcl::Bucket value;
        std::memcpy(&value, reinterpret_cast<const char*>(group.beam(quint32(b))) + at * qint64(sizeof value),
                    sizeof value);
        return value;
    };

    if (!s.resample) {
        Slice result = Slice::owning(quint32(n), 0, frame.scanEncoder(), frame.indexEncoder());
        if (result.isNull()) {
            emit output(result);
            return;
        }
        SliceData& out = result.data();
        hcl::Bucket* samples = out.ownedSamples();
        // Sized on the first beam with data, as setSourceBucket would, but written without a check per beam.
        qint32* sources = nullptr;
        for (qint32 i = 0; i < n; ++i) {
            const qint32 b = s.reverseBeams ? n - 1 - i : i;
            const hcl::Bucket v = valueOf(b);
            samples[i] = v;
            if (v == SampleSearch::noData)
                continue;
            if (!sources) {
                out.sourceBuckets = QVector<qint32>(n, 0);
                sources = out.sourceBuckets.data();
            }
            sources[i] = b;
        }
        if (s.reverseBeams) {
            std::reverse(ref.begin(), ref.end());
            std::reverse(data.begin(), data.end());
        }
        out.referenceGatePositions = std::move(ref);
        out.dataGatePositions = std::move(data);
        emit output(result);
        return;
    }

    const quint32 width = s.resampleWidth;
    // Without beams there is nothing to resample.
    if (n <= 0 || width == 0) {
        emit output(Slice());
        return;
    }
    // The last frame's slice, when nobody kept it, is written again: every cell of it is stored below.
    Slice result;
    if (m_spare.count() == width && m_spare.payload().ref.loadAcquire() == 1)
        result = std::move(m_spare);
    else
        result = Slice::owning(width);
    m_spare = Slice();
    SliceData& out = result.data();
    out.scanEncoder = frame.scanEncoder();
    out.indexEncoder = frame.indexEncoder();
    out.referenceGatePositions.resize(int(width));
    out.dataGatePositions.resize(int(width));
    hcl::Bucket* samples = out.ownedSamples();
    qint32* refs = out.referenceGatePositions.data();
    qint32* datas = out.dataGatePositions.data();
    // Each beam's value and gates are stored once over the run of cells it covers.
    for (const CellSpan& span : cellSpans(width, n, s.reverseBeams)) {
        const qint32 beam = span.beam;
        fillSpan(samples, span.first, span.count, width, valueOf(beam));
        fillSpan(refs, span.first, span.count, width, beam < ref.size() ? ref.at(beam) : 0);
        fillSpan(datas, span.first, span.count, width, beam < data.size() ? data.at(beam) : 0);
    }
    // The cells' beams are the same for every frame: one list serves them all.
    out.sourceBuckets = m_spanSources;
    emit output(result);
    m_spare = std::move(result);
}

qint32 SpaceGatedZoneEnvelopeExtractor::cellBeam(quint32 cell, quint32 width, qint32 beams, bool reversed)
{
    if (width == 0 || beams <= 0)
        return 0;
    // The nearest beam of the cell's left edge.
    const double x = reversed ? double(width - 1 - cell) / width : double(cell) / width;
    return qMin(qint32(std::round(x * (beams - 1))), beams - 1);
}

const std::vector<SpaceGatedZoneEnvelopeExtractor::CellSpan>&
SpaceGatedZoneEnvelopeExtractor::cellSpans(quint32 width, qint32 beams, bool reversed)
{
    if (!m_spans.empty() && m_spanWidth == width && m_spanBeams == beams && m_spanReversed == reversed)
        return m_spans;
    m_spans.clear();
    m_spanWidth = width;
    m_spanBeams = beams;
    m_spanReversed = reversed;
    // The beam of a cell only grows (or, reversed, only falls) along the width, so that equal neighbours make one
    // span.
    for (quint32 d = 0; d < width; ++d) {
        const qint32 beam = cellBeam(d, width, beams, reversed);
        if (!m_spans.empty() && m_spans.back().beam == beam)
            ++m_spans.back().count;
        else
            m_spans.push_back({beam, d, 1});
    }
    m_spanSources.resize(int(width));
    for (const CellSpan& span : m_spans)
        std::fill_n(m_spanSources.data() + span.first, span.count, span.beam);
    return m_spans;
}

} // namespace zor::datasource
