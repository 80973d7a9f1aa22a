/*
 * Collects slices until frameCount are held, then corrects and emits them in order of arrival.
 * Each slice's energy is scaled between the lowest and highest of the batch, and those under the
 * threshold are averaged into a reference that is subtracted inside the zone. Nothing is emitted
 * while a batch fills, and an unfinished one stays held until execute clears it.
 */
#include "datasource/transformer/LWRemoverTransformer.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace zor::datasource {

void LWRemoverTransformer::input(const Slice& slice)
{
    const TransformerSettings& s = m_settings;
    if (!s.lwRemovalActive) {
        emit output(slice);
        return;
    }
    if (m_slices.slices.size() > s.frameCount)
        return;
    Slice copy = slice;
    // The held slice outlives this call, so it must not depend on the caller's samples.
    copy.ownSamples();
    m_slices.slices.append(copy);
    if (m_slices.slices.size() != s.frameCount)
        return;

    const QList<Slice>& batch = m_slices.slices;
    QVector<long double> energies(batch.size());
    for (int k = 0; k < batch.size(); ++k) {
        long double e = 0;
        for (quint32 i = 0; i < batch.at(k).count(); ++i) {
            const long double v = batch.at(k).at(i) / 32752.0L;
            e += v * v;
        }
        energies[k] = e;
    }
    const long double lowest = *std::min_element(energies.cbegin(), energies.cend());
    const long double highest = *std::max_element(energies.cbegin(), energies.cend());
    QVector<bool> quiet(batch.size(), false);
    int quietCount = 0;
    // With equal energies, as in a batch of one, no slice is quiet: this avoids a division by zero
    // and leaves the reference at zero, so the samples keep their values.
    if (highest != lowest) {
        for (int k = 0; k < batch.size(); ++k) {
            // Energies 2, 4 and 10 scale to 0, 0.25 and 1; with a threshold of 30 the first two
            // are quiet.
            quiet[k] = s.lwRemovalThreshold / 100.0L > (energies.at(k) - lowest) / (highest - lowest);
            quietCount += quiet.at(k) ? 1 : 0;
        }
    }
    quint32 length = 0;
    for (const Slice& held : batch) {
        if (held.count()) {
            length = held.count();
            break;
        }
    }
    QVector<long double> reference(int(length), 0.0L);
    for (int k = 0; k < batch.size(); ++k) {
        if (!quiet.at(k))
            continue;
        const quint32 n = qMin(length, batch.at(k).count());
        for (quint32 i = 0; i < n; ++i)
            reference[int(i)] += batch.at(k).at(i) / static_cast<long double>(quietCount);
    }

    // Taken out of the held list first, so that each slice is written in place.
    QList<Slice> processed;
    processed.swap(m_slices.slices);
    for (Slice& held : processed) {
        const quint32 n = held.count();
        if (n) {
            hcl::Bucket* out = held.mutableSamples();
            const double step = s.rangePath / n;
            for (quint32 j = 0; j < n; ++j) {
                // With startPath 10, rangePath 50 and 100 samples, the step is 0.5 and sample 20
                // lies at 20. The zone includes its start but not its end.
                const double t = s.startPath + j * step;
                if (!(s.lwRemovalZoneStart <= t && t < s.lwRemovalZoneStart + s.lwRemovalZoneRange))
                    continue;
                // Beyond the reference nothing is subtracted; differences saturate at the 16-bit range.
                const long double ref = j < length ? reference.at(int(j)) : 0.0L;
                const long double difference = std::trunc(out[j] - ref);
                out[j] = hcl::Bucket(qBound(-32768.0L, difference, 32767.0L));
            }
        }
        emit output(held);
    }
    execute();
}

} // namespace zor::datasource
