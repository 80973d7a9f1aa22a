/*
 * Locates one group inside a device frame and finds gate echoes in its beams, as the shared base
 * of the concrete extractors. A derived input() gets its group from findGroup and must test it for
 * null before use. Positions from detectInterface can then serve as the offsets of detectGate and
 * detectGates, while alignBeam moves the samples themselves. Thresholds go through rawThreshold,
 * because the samples searched have not had the soft gain applied.
 */
#include "datasource/extractor/Extractor.h"

#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"

#include <cmath>
#include <limits>

namespace zor::datasource {

bool Extractor::hasData(const hcl::FrameData& frame)
{
    return !frame.isNull() && frame.size() >= hcl::ScanHeader::size;
}

quint32 Extractor::firstGroupCount(const hcl::FrameData& frame)
{
    return hasData(frame) ? frame.scanCount() : 0;
}

// Follows the chain by the index in each header: with indices 0, 1, 3 and groupIndex 2, the block
// of index 3 is taken. A first count of 0 or above maxScanCount skips the walk, and the first
// block is used whatever the groupIndex.
Extractor::Group Extractor::findGroup(const hcl::FrameData& frame) const
{
    if (!hasData(frame))
        return {};
    const quint32 wanted = m_settings.groupIndex;
    const qint64 size = frame.size();
    qint64 offset = 0;
    hcl::ScanHeader header(frame.data());
    const quint32 count = header.scanCount();
    if (count >= 1 && count <= hcl::ScanHeader::maxScanCount) {
        // Every step moves forward by a whole block, so the walk ends within the frame's bytes.
        while (header.scanIndex() < wanted) {
            if (header.scanIndex() + 1 >= header.scanCount())
                return {};
            const quint64 block = header.blockSize();
            // The first test keeps the subtraction in the second from wrapping; the second ensures
            // that the next header lies wholly inside the frame before it is read.
            if (block > quint64(size - offset) || quint64(size - offset) - block < quint64(hcl::ScanHeader::size))
                return {};
            offset += qint64(block);
            header = hcl::ScanHeader(frame.data() + offset);
        }
    }
    // The walk checks only the blocks it leaves, so the one it stops on is checked here.
    if (header.blockSize() > quint64(size - offset))
        return {};
    Group group;
    group.beams = header.beamCount();
    group.samplesPerBeam = header.samplesPerBeam();
    group.samples = reinterpret_cast<const hcl::Bucket*>(frame.data() + offset + hcl::ScanHeader::size +
                                                         hcl::ScanHeader::beamHeaderSize * group.beams);
    return group;
}

bool Extractor::beamOutOfRange(const hcl::FrameData& frame) const
{
    // Needed besides findGroup, which can answer with a group of higher index or, for an unusable
    // count, with the first one.
    if (m_settings.groupIndex >= firstGroupCount(frame))
        return true;
    const Group group = findGroup(frame);
    return group.isNull() || m_settings.beamIndex >= group.beams;
}

// Divides by 10^(softGain / 20): at 20 dB a threshold of 805 becomes 80. Although const, a call
// may rewrite the cached gain and divisor, so calls on one extractor must not overlap between
// threads.
hcl::Bucket Extractor::rawThreshold(hcl::Bucket threshold) const
{
    if (!(m_settings.softGain == m_gainOf)) {
        m_gainOf = m_settings.softGain;
        m_gainDivisor = std::pow(10.0, m_gainOf / 20.0);
    }
    const double raw = threshold / m_gainDivisor;
    if (!(raw == raw))
        return threshold;
    // Clamped before the cast, since converting a double out of range is undefined: at -20 dB,
    // 5000 becomes 50000 and is held at 32767.
    return hcl::Bucket(qBound(-32768.0, std::trunc(raw), 32767.0));
}

int Extractor::searchGate(const hcl::Bucket* beam, quint32 n, const ExtractorGate& gate, qint64 offset) const
{
    const hcl::Bucket threshold = rawThreshold(gate.threshold);
    switch (gate.detection) {
    case ExtractorGate::Peak:
        return SampleSearch::peakIndex(beam, n, gate.absolute, gate.start, gate.end, threshold, offset);
    case ExtractorGate::Flank:
        return SampleSearch::flankIndex(beam, n, gate.absolute, gate.start, gate.end, threshold, offset);
    default:
        return -1;
    }
}

namespace {

bool detects(const ExtractorGate& gate)
{
    return gate.detection == ExtractorGate::Peak || gate.detection == ExtractorGate::Flank;
}

} // namespace

// Any detection other than Peak is searched as a flank, so callers must test detects() first.
void Extractor::searchBeams(const Group& group, quint32 beams, const ExtractorGate& gate,
                            const QVector<qint32>& offsets, qint32* positions) const
{
    SampleSearch::searchBeams(group.samples, group.samplesPerBeam, beams, gate.detection == ExtractorGate::Peak,
                              gate.absolute, gate.start, gate.end, rawThreshold(gate.threshold), offsets.constData(),
                              offsets.size(), positions);
}

QVector<qint32> Extractor::detectGate(const Group& group, const ExtractorGate& gate,
                                      const QVector<qint32>& offsets) const
{
    const quint32 beams = beamsUsed(group);
    // Zero counts as found, so a disabled gate does not rule a beam out as -1 would.
    if (!gate.enabled)
        return QVector<qint32>(int(beams), 0);
    if (!detects(gate))
        return {};
    QVector<qint32> positions(static_cast<int>(beams));
    searchBeams(group, beams, gate, offsets, positions.data());
    return positions;
}

void Extractor::detectGates(const Group& group, const ExtractorGate& first, const ExtractorGate& second,
                            const QVector<qint32>& offsets, QVector<qint32>* firstPositions,
                            QVector<qint32>* secondPositions) const
{
    const quint32 beams = beamsUsed(group);
    const bool searchFirst = first.enabled && detects(first);
    const bool searchSecond = second.enabled && detects(second);
    *firstPositions = first.enabled && !searchFirst ? QVector<qint32>() : QVector<qint32>(static_cast<int>(beams), 0);
    *secondPositions =
        second.enabled && !searchSecond ? QVector<qint32>() : QVector<qint32>(static_cast<int>(beams), 0);
    // A frame fits the first level of the cache: the second gate's search finds there what the first brought in.
    if (searchFirst)
        searchBeams(group, beams, first, offsets, firstPositions->data());
    if (searchSecond)
        searchBeams(group, beams, second, offsets, secondPositions->data());
}

QVector<qint32> Extractor::detectInterface(const Group& group) const
{
    if (!m_settings.syncGate.enabled)
        return {};
    QVector<qint32> positions = detectGate(group, m_settings.syncGate, {});
    // A beam without an echo takes the window's end, so that -1 is not used as an offset. The cap
    // keeps an end above 2147483647 from turning negative.
    for (qint32& p : positions)
        if (p == -1)
            p = qint32(qMin(m_settings.syncGate.end, quint32(std::numeric_limits<qint32>::max())));
    return positions;
}

// The buffer out must hold at least row + 1 rows of n samples and must not overlap in.
void Extractor::alignBeam(const hcl::Bucket* in, quint32 n, hcl::Bucket* out, quint32 row) const
{
    const ExtractorGate& gate = m_settings.syncGate;
    const hcl::Bucket threshold = rawThreshold(gate.threshold);
    qint64 position = 0;
    if (gate.detection == ExtractorGate::Flank || gate.detection == ExtractorGate::Peak) {
        position = gate.detection == ExtractorGate::Flank
                       ? SampleSearch::flankIndex(in, n, false, gate.start, gate.end, threshold, 0)
                       : SampleSearch::peakIndex(in, n, false, gate.start, gate.end, threshold, 0);
        if (position == -1)
            position = gate.end;
    }
    // Bounded by the row, so that settings beyond the beam can never write past it.
    const qint64 shift = qBound(-qint64(n), qint64(gate.reference) - position, qint64(n));
    // With reference 10 and n 100, an echo at 30 gives shift -20: samples 20 to 99 land at 0 to
    // 79, and 80 to 99 become holes. An echo at 4 gives shift 6 and holes at 0 to 5.
    hcl::Bucket* target = out + quint64(row) * n;
    if (shift < 0) {
        const qint64 kept = qint64(n) + shift;
        std::copy(in - shift, in - shift + kept, target);
        std::fill(target + kept, target + n, SampleSearch::interfaceHole);
    } else if (shift > 0) {
        std::fill(target, target + shift, SampleSearch::interfaceHole);
        std::copy(in, in + (qint64(n) - shift), target + shift);
    } else {
        std::copy(in, in + n, target);
    }
}

void Extractor::emitSlice(Slice slice, bool copy)
{
    if (copy)
        slice.ownSamples();
    emit output(slice);
}

} // namespace zor::datasource
