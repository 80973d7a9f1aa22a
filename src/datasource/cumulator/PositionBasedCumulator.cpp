#include "datasource/cumulator/PositionBasedCumulator.h"

#include "datasource/slice/SampleSearch.h"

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
    Slice column = Slice::owning(n, SampleSearch::noData);
    column.data().sourceBuckets.resize(int(n));
    column.data().referenceGatePositions.resize(int(n) + 1);
    column.data().dataGatePositions.resize(int(n) + 1);
    for (qint64 c = 0; c <= m_settings.scanPositions; ++c) {
        m_slices.slices.append(column);
        m_slices.slices.last().data();
    }
    m_slices.expectedCount = m_settings.sliceCount;
    return true;
}

void PositionBasedCumulator::input(const Slice& slice)
{
    if (m_slices.slices.isEmpty() && !buildColumns())
        return;
    const CumulatorSettings& s = m_settings;
    const quint32 last = quint32(s.scanPositions);

    // The nearest column, halves down; anything outside the picture goes to the overflow column.
    const double v = (slice.scanEncoder() / 1000.0 - s.scanOrigin) / s.scanStep;
    const double c = std::ceil(v + 0.5) - 1;
    const quint32 column = c >= 0 && c < double(last) ? quint32(c) : last;

    const double kd = std::ceil((slice.indexEncoder() / 1000.0 - s.indexOrigin) / s.indexStep - 0.5);
    if (std::isfinite(kd) && std::fabs(kd) < 9e18) {
        const qint32 k = qint32(quint32(quint64(qint64(kd))));
        // A negative step enters unsigned and places the slice beyond the column.
        const double m =
            std::ceil(double(quint32(k)) * s.indexStep / (s.indexLength + s.exitSpan) * s.indexPoints - 0.5);
        if (m >= 0 && m < double(m_slices.slices.at(int(column)).count()))
            merge(slice, column, k, quint32(m));
    }

    ++m_received;
    m_slices.receivedCount = qint32(m_received);
    if (qint64(m_received) >= m_slices.expectedCount) {
        if (!isEmpty())
            emitSlices();
    } else if (s.scanPositions > 0 && m_received % quint32(s.scanPositions) == 0) {
        emit sliceProcessed(int(m_received));
        if (s.refreshOnProgress && !isEmpty())
            emitSlices();
    }
}

void PositionBasedCumulator::merge(const Slice& slice, quint32 column, qint32 indexStep, quint32 firstRow)
{
    const SliceData& in = slice.payload();
    Slice& target = m_slices.slices[int(column)];
    const quint32 rows = target.count();
    SliceData* out = nullptr;
    for (quint32 i = 0; i < in.count && quint64(firstRow) + i < rows; ++i) {
        const quint32 j = firstRow + i;
        const hcl::Bucket value = in.samples[i];
        const hcl::Bucket held = target.payload().samples[j];
        bool replace = held == SampleSearch::noData;
        if (!m_settings.earliestDataGate) {
            if (value > SampleSearch::fullScale)
                continue;
            replace = replace || qAbs(int(value)) > qAbs(int(held));
        } else if (!replace) {
            // A slice without data-gate positions compares as 0.
            const qint32 a = int(i) < in.dataGatePositions.size() ? in.dataGatePositions.at(int(i)) : 0;
            const QVector<qint32>& heldGates = target.payload().dataGatePositions;
            const qint32 b = int(j) < heldGates.size() ? heldGates.at(int(j)) : 0;
            replace = a < b || (a > 0 && b == 0);
        }
        if (!replace)
            continue;
        if (!out)
            out = &target.data();
        out->ownedSamples()[j] = value;
        target.setIndexStep(indexStep, j);
        if (int(i) < in.sourceEncoders.size())
            target.setSourceEncoders(in.sourceEncoders.at(int(i)).scan, in.sourceEncoders.at(int(i)).index, j);
        if (int(i) < in.sourceBuckets.size())
            target.setSourceBucket(in.sourceBuckets.at(int(i)), j);
        if (int(i) < in.referenceGatePositions.size()) {
            if (out->referenceGatePositions.size() <= int(j))
                out->referenceGatePositions.resize(int(j) + 1);
            if (out->dataGatePositions.size() <= int(j))
                out->dataGatePositions.resize(int(j) + 1);
            out->referenceGatePositions[int(j)] = in.referenceGatePositions.at(int(i));
            out->dataGatePositions[int(j)] = int(i) < in.dataGatePositions.size() ? in.dataGatePositions.at(int(i)) : 0;
        }
    }
}

} // namespace zor::datasource
