/*
 * Measures along one beam the distance between a reference echo and a data echo, and draws it as a
 * filled run at the start of the slice, either at a level standing for the thickness or with the
 * samples between the echoes. The same search over the group's beams gives the minimum, maximum
 * and mean sent along. Each frame gets one output: an empty slice when it cannot be measured, a
 * blank one when an echo is missing.
 */
#include "datasource/extractor/DepthThresholdBeamExtractor.h"

#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"

#include <algorithm>

namespace zor::datasource {

void DepthThresholdBeamExtractor::input(const hcl::FrameData& frame)
{
    const ExtractorSettings& s = m_settings;
    if (!hasData(frame) || beamOutOfRange(frame)) {
        emit output(Slice());
        return;
    }
    const Group group = findGroup(frame);
    const quint32 n = group.samplesPerBeam;
    // Without samples there is no level to scale a thickness by.
    if (n == 0) {
        emit output(Slice());
        return;
    }
    const hcl::Bucket* beam = group.beam(s.beamIndex);

    qint64 a = 0;
    if (s.syncGate.enabled) {
        if (n < s.syncGate.end) {
            emit output(Slice());
            return;
        }
        a = searchGate(beam, n, s.syncGate, 0);
        // With no interface found, the other gates count from the end of the synchronisation gate.
        if (a == -1)
            a = s.syncGate.end;
    }
    qint64 e = 0;
    bool missed = false;
    if (s.referenceGate.enabled) {
        if (n < s.referenceGate.end) {
            emit output(Slice());
            return;
        }
        e = searchGate(beam, n, s.referenceGate, a);
        if (e == -1) {
            e = 0;
            missed = true;
        } else if (e > qint64(n)) {
            emit output(Slice());
            return;
        }
    }
    // No data gate means no thickness: the beam goes out as it is.
    if (s.dataGate.end == 0) {
        emitSlice(Slice(beam, n, frame.scanEncoder(), frame.indexEncoder()), s.copySamples);
        return;
    }
    qint64 b = searchGate(beam, n, s.dataGate, a);
    bool missing = false;
    // Both echoes are needed; one missing leaves the slice blank, but the figures from the other
    // beams still go with it.
    if (b == -1 || missed) {
        b = 0;
        e = 0;
        missing = true;
    }

    // Beams whose echoes are missing, or whose data echo lies before the reference echo, are left out.
    quint64 sum = 0;
    quint32 counted = 0;
    quint32 least = 2 * n;
    quint32 greatest = 0;
    for (quint32 j = 0; j < beamsUsed(group); ++j) {
        const hcl::Bucket* other = group.beam(j);
        qint64 offset = 0;
        if (s.syncGate.enabled) {
            offset = searchGate(other, n, s.syncGate, 0);
            if (offset == -1)
                offset = s.syncGate.end;
        }
        const qint64 d2 = searchGate(other, n, s.dataGate, offset);
        if (d2 < 0)
            continue;
        const qint64 d1 = s.referenceGate.enabled ? searchGate(other, n, s.referenceGate, offset) : 0;
        if (d1 < 0 || d2 < d1)
            continue;
        const quint32 t = quint32(d2 - d1);
        sum += t;
        ++counted;
        least = qMin(least, t);
        greatest = qMax(greatest, t);
    }

    // Keeps the unsigned difference below from wrapping and the run within n samples.
    if (e > b || b > qint64(n)) {
        emit output(Slice());
        return;
    }
    Slice result = Slice::owning(n, SampleSearch::noData, frame.scanEncoder(), frame.indexEncoder());
    SliceData& r = result.data();
    const quint32 thickness = quint32(b - e);
    if (!missing) {
        hcl::Bucket* out = r.ownedSamples();
        if (s.depthMode) {
            // A thickness of 50 in 200 samples gives 0.25 * 16376 = 4094.
            const hcl::Bucket level = hcl::Bucket(qint32(double(thickness) / n * 16376.0));
            std::fill(out, out + thickness, level);
        } else {
            // a + b <= n: the data search never answers beyond the beam.
            std::copy(beam + e + a, beam + e + a + thickness, out);
        }
        r.thickness = qint32(thickness);
        r.thicknessStart = qint32(e);
    }
    r.minThickness = counted ? qint32(least) : 0;
    r.maxThickness = counted ? qint32(greatest) : 0;
    // Whole division: a sum of 7 over 2 beams gives 3.
    r.meanThickness = counted ? qint32(sum / counted) : 0;
    r.samplesPerBeam = qint32(n);
    r.noThickness = missing;
    emit output(result);
}

} // namespace zor::datasource
