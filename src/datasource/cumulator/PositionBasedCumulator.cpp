/*
 * Turns a stream of slices into a picture of scanPositions + 1 columns, the last one taking
 * whatever falls outside the scan range. input() builds the columns on the first slice, derives
 * column and row from the encoder values, and lets merge() decide sample by sample what replaces
 * what. Null slices of a recording go to markLost(), which places them by their number. counted()
 * ends both paths, because m_received doubles as the frame number. Columns may be shared until
 * written, so pointers for writing are taken only after data(); execute() puts old columns aside
 * for buildColumns() to reuse.
 */
#include "datasource/cumulator/PositionBasedCumulator.h"

#include "datasource/slice/SampleSearch.h"
#include "storage/Storage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::datasource {

bool PositionBasedCumulator::buildColumns()
{
    const double points = m_settings.indexPoints;
    // A negative scanPositions leaves no column to place a slice into.
    if (!(points >= 1.0) || points > double(std::numeric_limits<qint32>::max()) || m_settings.scanPositions < 0)
        return false;
    const quint32 n = quint32(points);
    Slice column;
    // Makes the blank column on first use; each later call hands out the same one, so an unused
    // picture costs one column of memory.
    const auto freshColumn = [&column, n]() -> const Slice& {
        if (column.isNull()) {
            column = Slice::owning(n, SampleSearch::noData);
            SliceData& d = column.data();
            d.sourceBuckets.resize(int(n));
            d.indexSteps.resize(int(n));
            d.referenceGatePositions.resize(int(n) + 1);
            d.dataGatePositions.resize(int(n) + 1);
        }
        return column;
    };
    // The previous pass's columns that nobody else holds are written back to the new column's state; the others
    // share one new column until their first write.
    QList<Slice> spare;
    spare.swap(m_spareColumns);
    if (qint64(spare.size()) != qint64(m_settings.scanPositions) + 1)
        spare.clear();
    for (qint64 c = 0; c <= m_settings.scanPositions; ++c) {
        if (c < spare.size()) {
            Slice& old = spare[int(c)];
            // A count of 1 means that only this list refers to the samples. A receiver still
            // holding the picture raises it, and so do blank columns sharing one block;
            // overwriting those would change the other holders' data.
            if (old.count() == n && old.ownsSamples() && old.payload().ref.loadRelaxed() == 1) {
                SliceData& d = old.data();
                std::fill(d.ownedSamples(), d.ownedSamples() + n, SampleSearch::noData);
                d.sourceBuckets.fill(0, int(n));
                d.indexSteps.fill(0, int(n));
                d.referenceGatePositions.fill(0, int(n) + 1);
                d.dataGatePositions.fill(0, int(n) + 1);
                d.sourceEncoders.resize(0);
                m_slices.slices.append(old);
                continue;
            }
        }
        m_slices.slices.append(freshColumn());
    }
    m_slices.expectedCount = m_settings.sliceCount;
    return true;
}

void PositionBasedCumulator::execute()
{
    // The swap keeps the columns alive for buildColumns(). A second call without input in between
    // swaps them back, and the clear drops them.
    m_spareColumns.swap(m_slices.slices);
    m_slices.slices.clear();
    m_received = 0;
}

namespace {

// The first cell of index step k; a negative step enters unsigned and places the slice beyond the column.
qint64 rowOfStep(const CumulatorSettings& s, quint32 k)
{
    // Nearest row, halves down: with indexStep 1, a length and exit span of 10 together and 100
    // points, step 3 gives ceil(30 - 0.5) = 30. NaN fails the first test below and ends as -1.
    const double m = std::ceil(double(k) * s.indexStep / (s.indexLength + s.exitSpan) * s.indexPoints - 0.5);
    return m >= 0 && m < 4294967296.0 ? qint64(m) : -1;
}

} // namespace

qint64 PositionBasedCumulator::indexRow(const CumulatorSettings& s, qint32 indexEncoder, qint32* step)
{
    // Encoder values are in thousandths of the settings' unit. With origin 0 and step 1, 2500
    // gives step 2 and 2600 gives 3. A zero step yields infinity or NaN, refused below before the
    // integer conversion, which would be undefined for them.
    const double kd = std::ceil((indexEncoder / 1000.0 - s.indexOrigin) / s.indexStep - 0.5);
    if (!std::isfinite(kd) || !(std::fabs(kd) < 9e18))
        return -1;
    // Going through quint64 keeps the low 32 bits, so step -1 becomes 4294967295 for rowOfStep()
    // and stays -1 for the caller.
    const auto k = qint32(quint32(quint64(qint64(kd))));
    if (step)
        *step = k;
    return rowOfStep(s, quint32(k));
}

void PositionBasedCumulator::markLost(quint64 frame)
{
    const CumulatorSettings& s = m_settings;
    if (s.scanPositions <= 0 || !s.recording->holdsFrame(frame))
        return;
    const quint64 positions = quint64(s.scanPositions);
    if (frame / positions > quint64(std::numeric_limits<quint32>::max()))
        return;
    const qint64 row = rowOfStep(s, quint32(frame / positions));
    // Frames run along the scan axis first: with 4 positions, frame 6 is column 2 of index step 1.
    // The remainder stays below scanPositions, so the overflow column is never marked.
    Slice& target = m_slices.slices[int(frame % positions)];
    const quint32 rows = target.count();
    // Before a slice with data came, the cells the beams' exits span, as the extractor spreads them.
    quint32 cells = m_frameCells;
    if (cells == 0) {
        // Exit span 1 and index length 9 over 100 points give 10 cells; a span under one cell, or
        // not smaller than the column, counts as 1.
        const double span = s.exitSpan / (s.exitSpan + s.indexLength) * s.indexPoints;
        cells = span >= 1.0 && span < double(rows) ? quint32(span) : 1;
    }
    if (row < 0 || row >= qint64(rows))
        return;
    const quint32 end = quint32(qMin(quint64(row) + cells, quint64(rows)));
    // Looked through read-only first: when no cell is empty, the column needs no private copy.
    const hcl::Bucket* held = target.samples();
    quint32 j = quint32(row);
    while (j < end && held[j] != SampleSearch::noData)
        ++j;
    if (j == end)
        return;
    hcl::Bucket* samples = target.data().ownedSamples();
    for (; j < end; ++j)
        if (samples[j] == SampleSearch::noData)
            samples[j] = lostSample;
}

void PositionBasedCumulator::input(const Slice& slice)
{
    if (m_slices.slices.isEmpty() && !buildColumns())
        return;
    const CumulatorSettings& s = m_settings;
    // Slices must arrive in frame order here, as the count so far serves as the frame number.
    if (slice.isNull() && s.recording) {
        markLost(m_received);
        counted();
        return;
    }
    m_frameCells = slice.count() > 0 ? slice.count() : m_frameCells;
    const quint32 last = quint32(s.scanPositions);

    // Slices of one scan line share their index position, and neighbours often their column: each placement is
    // computed again only when its encoder value or the settings it depends on differ from the last slice's.
    Placement& p = m_placement;
    const qint32 scan = slice.scanEncoder();
    if (!p.columnKnown || p.scanEncoder != scan || p.scanOrigin != s.scanOrigin || p.scanStep != s.scanStep ||
        p.scanPositions != s.scanPositions) {
        // The nearest column, halves down; anything outside the picture goes to the overflow column.
        const double v = (scan / 1000.0 - s.scanOrigin) / s.scanStep;
        // v = 2.5 gives ceil(3.0) - 1 = 2 and v = 2.6 gives 3; v = -0.5 gives -1 and goes to the
        // overflow column, as NaN does.
        const double c = std::ceil(v + 0.5) - 1;
        p.column = c >= 0 && c < double(last) ? quint32(c) : last;
        p.columnKnown = true;
        p.scanEncoder = scan;
        p.scanOrigin = s.scanOrigin;
        p.scanStep = s.scanStep;
        p.scanPositions = s.scanPositions;
    }
    const qint32 index = slice.indexEncoder();
    if (!p.rowKnown || p.indexEncoder != index || p.indexOrigin != s.indexOrigin || p.indexStep != s.indexStep ||
        p.indexLength != s.indexLength || p.exitSpan != s.exitSpan || p.indexPoints != s.indexPoints) {
        p.rowKnown = true;
        p.indexEncoder = index;
        p.indexOrigin = s.indexOrigin;
        p.indexStep = s.indexStep;
        p.indexLength = s.indexLength;
        p.exitSpan = s.exitSpan;
        p.indexPoints = s.indexPoints;
        p.row = indexRow(s, index, &p.step);
    }
    if (p.row >= 0 && p.row < qint64(m_slices.slices.at(int(p.column)).count()))
        merge(slice, p.column, p.step, quint32(p.row));
    counted();
}

void PositionBasedCumulator::counted()
{
    const CumulatorSettings& s = m_settings;
    ++m_received;
    m_slices.receivedCount = qint32(m_received);
    // With 12 slices expected and 4 scan positions, progress goes out after 4 and 8; from the 12th
    // slice on, every slice emits the picture and no progress.
    if (qint64(m_received) >= m_slices.expectedCount) {
        if (!isEmpty())
            emitSlices();
    } else if (s.scanPositions > 0 && m_received % quint32(s.scanPositions) == 0) {
        emit sliceProcessed(int(m_received));
        if (s.refreshOnProgress && !isEmpty())
            emitSlices();
    }
}

namespace {

// Amplitude mode: a code never replaces; anything replaces an empty cell (the only codes a cell holds here: no data,
// or a lost frame's); otherwise the larger magnitude wins.
inline bool replacesByAmplitude(hcl::Bucket value, hcl::Bucket held)
{
    // Equal magnitudes keep the held sample, so the earlier slice wins a tie. Widening to int
    // makes room for 32768.
    return value <= SampleSearch::fullScale && (held > SampleSearch::fullScale || qAbs(int(value)) > qAbs(int(held)));
}

#if defined(__SSE2__)
// The same test on eight rows: all ones where the input sample replaces. Magnitudes are compared unsigned, so that
// -32768 counts as 32768 as it does above.
inline __m128i replacesByAmplitude(__m128i v, __m128i h)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i signBit = _mm_set1_epi16(qint16(0x8000));
    // Negating -32768 wraps to itself. Flipping the sign bit maps magnitudes to signed order: 5
    // becomes -32763, 32767 becomes -1 and 32768 becomes 0, the largest.
    const __m128i mv = _mm_xor_si128(_mm_max_epi16(v, _mm_sub_epi16(zero, v)), signBit);
    const __m128i mh = _mm_xor_si128(_mm_max_epi16(h, _mm_sub_epi16(zero, h)), signBit);
    const __m128i larger =
        _mm_or_si128(_mm_cmpgt_epi16(h, _mm_set1_epi16(SampleSearch::fullScale)), _mm_cmpgt_epi16(mv, mh));
    return _mm_andnot_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(SampleSearch::fullScale)), larger);
}

inline __m128i loadRows(const hcl::Bucket* samples)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
}
#endif

} // namespace

void PositionBasedCumulator::merge(const Slice& slice, quint32 column, qint32 indexStep, quint32 firstRow)
{
    const SliceData& in = slice.payload();
    Slice& target = m_slices.slices[int(column)];
    const quint32 rows = target.count();
    // Summed in 64 bits so that it cannot wrap, then cut at the column's end: row 95 and 10
    // samples in 100 rows end at 100.
    const quint32 end = quint32(qMin(quint64(firstRow) + in.count, quint64(rows)));
    if (firstRow >= end)
        return;
    const bool earliest = m_settings.earliestDataGate;
    const bool withEncoders = !in.sourceEncoders.isEmpty();
    const bool withBuckets = !in.sourceBuckets.isEmpty();
    const bool withGates = !in.referenceGatePositions.isEmpty();

    // The column is made private only when a sample replaces one of its own.
    const hcl::Bucket* shared = target.samples();
    bool any = false;
    // Amplitude mode looks first without writing, since data() would copy a column that a receiver
    // still shares. With 20 rows, 16 go in two blocks of eight and the last 4 singly.
    if (!earliest) {
        quint32 j = firstRow;
#if defined(__SSE2__)
        __m128i anyLane = _mm_setzero_si128();
        for (; j + 8 <= end; j += 8)
            anyLane =
                _mm_or_si128(anyLane, replacesByAmplitude(loadRows(in.samples + (j - firstRow)), loadRows(shared + j)));
        any = _mm_movemask_epi8(anyLane) != 0;
#endif
        for (; j < end; ++j)
            any |= replacesByAmplitude(in.samples[j - firstRow], shared[j]);
        if (!any)
            return;
    }
    SliceData* out = nullptr;
    hcl::Bucket* samples = nullptr;
    qint32* steps = nullptr;
    // The column's extras, taken once it is private: a write through the vectors would check their sharing each time.
    SourceEncoder* encoders = nullptr;
    qint32* buckets = nullptr;
    qint32* referenceGates = nullptr;
    qint32* dataGates = nullptr;
    // Order matters: data() may give the column new storage and resize() may move a vector, so
    // each pointer is taken after both. The gate vectors need reach only the last row written.
    const auto makePrivate = [&] {
        out = &target.data();
        samples = out->ownedSamples();
        if (out->indexSteps.size() < int(rows))
            out->indexSteps.resize(int(rows));
        steps = out->indexSteps.data();
        if (withEncoders && out->sourceEncoders.size() < int(rows))
            out->sourceEncoders.resize(int(rows));
        if (withBuckets && out->sourceBuckets.size() < int(rows))
            out->sourceBuckets.resize(int(rows));
        if (withGates && out->referenceGatePositions.size() < int(end))
            out->referenceGatePositions.resize(int(end));
        if (withGates && out->dataGatePositions.size() < int(end))
            out->dataGatePositions.resize(int(end));
        if (withEncoders)
            encoders = out->sourceEncoders.data();
        if (withBuckets)
            buckets = out->sourceBuckets.data();
        if (withGates) {
            referenceGates = out->referenceGatePositions.data();
            dataGates = out->dataGatePositions.data();
        }
    };
    // Needs makePrivate() first, as the pointers are null until then. An extra shorter than the
    // slice leaves the later rows' values as they were, except that a reference gate without its
    // data gate writes 0.
    const auto copyExtras = [&](quint32 j) {
        const int i = int(j - firstRow);
        if (withEncoders && i < in.sourceEncoders.size())
            encoders[j] = in.sourceEncoders.at(i);
        if (withBuckets && i < in.sourceBuckets.size())
            buckets[j] = in.sourceBuckets.at(i);
        if (withGates && i < in.referenceGatePositions.size()) {
            referenceGates[j] = in.referenceGatePositions.at(i);
            dataGates[j] = i < in.dataGatePositions.size() ? in.dataGatePositions.at(i) : 0;
        }
    };

    if (!earliest) {
        makePrivate();
        const bool extras = withEncoders || withBuckets || withGates;
        quint32 j = firstRow;
#if defined(__SSE2__)
        // Eight rows at a time, without a branch: which samples replace is as unpredictable as the signal.
        if (!extras) {
            const __m128i step = _mm_set1_epi32(indexStep);
            for (; j + 8 <= end; j += 8) {
                const __m128i v = loadRows(in.samples + (j - firstRow));
                const __m128i h = loadRows(samples + j);
                const __m128i replace = replacesByAmplitude(v, h);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + j),
                                 _mm_or_si128(_mm_and_si128(replace, v), _mm_andnot_si128(replace, h)));
                __m128i* rowSteps = reinterpret_cast<__m128i*>(steps + j);
                // Steps are 32 bits wide, samples 16: pairing each mask with itself widens 0xFFFF
                // to 0xFFFFFFFF, low for the first four rows and high for the next four.
                const __m128i low = _mm_unpacklo_epi16(replace, replace);
                const __m128i high = _mm_unpackhi_epi16(replace, replace);
                _mm_storeu_si128(
                    rowSteps, _mm_or_si128(_mm_and_si128(low, step), _mm_andnot_si128(low, _mm_loadu_si128(rowSteps))));
                _mm_storeu_si128(rowSteps + 1, _mm_or_si128(_mm_and_si128(high, step),
                                                            _mm_andnot_si128(high, _mm_loadu_si128(rowSteps + 1))));
            }
        }
#endif
        for (; j < end; ++j) {
            const hcl::Bucket value = in.samples[j - firstRow];
            const bool replace = replacesByAmplitude(value, samples[j]);
            samples[j] = replace ? value : samples[j];
            steps[j] = replace ? indexStep : steps[j];
            if (extras && replace)
                copyExtras(j);
        }
        return;
    }

    for (quint32 j = firstRow; j < end; ++j) {
        // Once the column is private its own samples are read, as shared may point to the block it
        // left.
        const hcl::Bucket held = out ? samples[j] : shared[j];
        bool replace = held == SampleSearch::noData || held == lostSample;
        if (!replace) {
            // A slice without data-gate positions compares as 0.
            const int i = int(j - firstRow);
            const qint32 a = i < in.dataGatePositions.size() ? in.dataGatePositions.at(i) : 0;
            const QVector<qint32>& heldGates = (out ? *out : target.payload()).dataGatePositions;
            const qint32 b = int(j) < heldGates.size() ? heldGates.at(int(j)) : 0;
            // Gate position 80 replaces 120, an equal one does not, and a positive one replaces a
            // held 0.
            replace = a < b || (a > 0 && b == 0);
        }
        if (!replace)
            continue;
        if (!out)
            makePrivate();
        samples[j] = in.samples[j - firstRow];
        steps[j] = indexStep;
        copyExtras(j);
    }
}

} // namespace zor::datasource
