#include "views/draw/StripeAccumulation.h"

#include "views/draw/OverlayLines.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <algorithm>
#include <cstring>

namespace {

void accumulateSlice(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                     int* outputCount, long long m)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext)
        return;
    QVector<qint16>& buffer = ext->accumulation;
    const int positions = axisPositionCount(dims, 0);
    const int q = positionIndex(axisPosition(dims, 1), axisStart(dims, 1), axisResolution(dims, 1));
    if (q != ext->lastIndexLine && !buffer.isEmpty()) {
        const long long cleared =
            std::min<long long>(buffer.size(), static_cast<long long>(dims->samplesPerBeam) * std::max(positions, 0));
        std::fill(buffer.begin(), buffer.begin() + cleared, qint16(0));
        std::fill(ext->acquiredPositions.begin(), ext->acquiredPositions.end(), quint8(0));
    }
    const double p = axisPosition(dims, 0);
    const double start = axisStart(dims, 0);
    const double resolution = axisResolution(dims, 0);
    const int f = positionIndex(p, start, resolution);
    // The range test alone trusts the axis to match the buffer: an inconsistent axis must not reach past it.
    const bool inside = isPositionInAxisRange(p, start, axisStop(dims, 0), resolution) && m > 0 && f >= 0 &&
                        f < positions && (static_cast<long long>(f) + 1) * m <= buffer.size();
    if (!inside) {
        *output = nullptr;
        *outputCount = 0;
        ext->currentPosition = -1;
        ext->lineOffset = -1;
        return;
    }
    const long long offset = static_cast<long long>(f) * m;
    ext->currentPosition = f;
    ext->windowLine = f;
    ext->windowLastLine = f;
    ext->windowFirstSample = 0;
    ext->windowLastSample = int(m - 1);
    ext->lineOffset = int(offset);
    if (input && count > 0) {
        const long long copied = std::min<long long>(count, m);
        std::memcpy(buffer.data() + offset, input, size_t(copied) * sizeof(qint16));
    }
    if (f < ext->acquiredPositions.size())
        ext->acquiredPositions[f] = 1;
    *output = buffer.constData();
    *outputCount = int(std::min<long long>(buffer.size(), static_cast<long long>(positions) * m));
}

} // namespace

void accumulateSliceByLine(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount)
{
    accumulateSlice(dims, state, input, count, output, outputCount, state->samplesPerLine);
}

void accumulateSliceByLineCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                   const void** output, int* outputCount, SliceDrawInfo*)
{
    accumulateSliceByLine(dims, state, input, count, output, outputCount);
}

void accumulateSliceByBeam(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount, SliceDrawInfo*)
{
    accumulateSlice(dims, state, input, count, output, outputCount, dims->samplesPerBeam);
}

void repaintAcquiredPositions(const ViewDataDims* dims, ViewState* state, const QList<DrawCallback>& chain)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext || ext->accumulation.isEmpty())
        return;
    const int positions = std::min(axisPositionCount(dims, 0), ext->acquiredPositions.size());
    const long long m = positions > 0 ? ext->accumulation.size() / positions : 0;
    if (m <= 0)
        return;
    // The steps run on a copy of the dimensions placed at each position in turn.
    ViewDataDims at = *dims;
    const double start = axisStart(dims, 0);
    const double resolution = axisResolution(dims, 0);
    const int saved = ext->currentPosition;
    const auto repaintAt = [&](int f) {
        at.encoderAxes[0].position = start + f * resolution;
        ext->currentPosition = f;
        ext->windowLine = f;
        ext->windowLastLine = f;
        ext->windowFirstSample = 0;
        ext->windowLastSample = int(m - 1);
        ext->lineOffset = int(f * m);
        const void* data = ext->accumulation.constData();
        int count = int(std::min<long long>(ext->accumulation.size(), positions * m));
        for (DrawCallback step : chain) {
            if (step == &accumulateSliceByLineCallback || step == &accumulateSliceByBeam || step == &drawGridCallback)
                continue;
            step(&at, state, data, count, &data, &count, nullptr);
        }
    };
    // A scrolling window follows the position painted last: the probe's, where it stands on a held position.
    const bool scrolling =
        chain.contains(&drawScrollingStripeColumnsCallback) || chain.contains(&drawScrollingStripeRowsCallback);
    const int last = scrolling && saved >= 0 && saved < positions && ext->acquiredPositions[saved] ? saved : -1;
    for (int f = 0; f < positions; ++f)
        if (ext->acquiredPositions[f] && f != last)
            repaintAt(f);
    if (last >= 0)
        repaintAt(last);
    ext->currentPosition = saved;
    // The grid once, over the repainted picture.
    if (chain.contains(&drawGridCallback)) {
        const void* data = nullptr;
        int count = 0;
        drawGridCallback(dims, state, nullptr, 0, &data, &count, nullptr);
    }
}
