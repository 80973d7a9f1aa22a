#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"

#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zor::datasource {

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
    Slice result = n > 0 ? Slice::owning(width, 0, frame.scanEncoder(), frame.indexEncoder()) : Slice();
    if (result.isNull()) {
        emit output(result);
        return;
    }
    QVector<hcl::Bucket> values(n);
    for (qint32 b = 0; b < n; ++b)
        values[b] = valueOf(b);
    SliceData& out = result.data();
    out.referenceGatePositions.resize(int(width));
    out.dataGatePositions.resize(int(width));
    out.sourceBuckets.resize(int(width));
    for (quint32 d = 0; d < width; ++d) {
        const double x = s.reverseBeams ? double(width - 1 - d) / width : double(d) / width;
        const qint32 beam = qMin(qint32(std::round(x * (n - 1))), n - 1);
        out.ownedSamples()[d] = values.at(beam);
        out.referenceGatePositions[int(d)] = beam < ref.size() ? ref.at(beam) : 0;
        out.dataGatePositions[int(d)] = beam < data.size() ? data.at(beam) : 0;
        out.sourceBuckets[int(d)] = beam;
    }
    emit output(result);
}

} // namespace zor::datasource
