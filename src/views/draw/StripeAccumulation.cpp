/*
 * Stores each slice of an encoded view in one buffer, at f * m for scan position f and m samples
 * per position, and hands the accumulated block to the next step of the chain. Along with the
 * samples it keeps an acquired flag and the slice's draw information, which let the repaint
 * rebuild the picture without new data. The stripe painters depend on the currentPosition and
 * lineOffset set here, and in turn record the index line that the next slice is compared with. The
 * repaint therefore runs the colouring and painting steps, but not the storing ones, over the held
 * positions.
 */
#include "views/draw/StripeAccumulation.h"

#include "views/draw/Colouring16Bits.h"
#include "views/draw/OverlayLines.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps what came with the slice of held position `held`.
void keepSliceInfo(ExtendedProperties* ext, int held, const SliceDrawInfo* info)
{
    // The information runs parallel to acquiredPositions, so it is stored under the same index and
    // resized to the same length. A null info leaves an earlier entry as it was.
    if (!info || held < 0 || held >= ext->acquiredPositions.size())
        return;
    if (ext->acquiredInfo.size() != ext->acquiredPositions.size())
        ext->acquiredInfo.resize(ext->acquiredPositions.size());
    ext->acquiredInfo[held] = *info;
}

// Shared body of the forms that hold one index line at a time; they differ in m and in whether
// info is kept.
void accumulateSlice(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                     int* outputCount, long long m, const SliceDrawInfo* info)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext)
        return;
    QVector<qint16>& buffer = ext->accumulation;
    const int positions = axisPositionCount(dims, 0);
    const int q = positionIndex(axisPosition(dims, 1), axisStart(dims, 1), axisResolution(dims, 1));
    // The new line is compared here but not recorded: stripeBegin in the stripe painters sets
    // lastIndexLine. It does so before testing the current position, so even a slice off the scan
    // axis ends the clearing. A chain without such a step would clear again for each slice of the
    // new line.
    if (q != ext->lastIndexLine && !buffer.isEmpty()) {
        const long long cleared =
            std::min<long long>(buffer.size(), static_cast<long long>(dims->samplesPerBeam) * std::max(positions, 0));
        std::fill(buffer.begin(), buffer.begin() + cleared, qint16(0));
        // Clearing the flags is enough to retire the old acquiredInfo entries, because the repaint
        // looks at a position's flag before it uses its information.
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
    // With m = 4, position 2 takes samples 8 to 11 and needs a buffer of at least 12, which the
    // range test has established.
    const long long offset = static_cast<long long>(f) * m;
    ext->currentPosition = f;
    ext->windowLine = f;
    ext->windowLastLine = f;
    ext->windowFirstSample = 0;
    ext->windowLastSample = int(m - 1);
    ext->lineOffset = int(offset);
    if (input && count > 0) {
        // A slice longer than m is cut so that it cannot run into the next position; a shorter one
        // leaves the position's remaining samples as they were.
        const long long copied = std::min<long long>(count, m);
        std::memcpy(buffer.data() + offset, input, size_t(copied) * sizeof(qint16));
    }
    // The flag is set even when the slice brought no samples, so such a position counts as held
    // and is painted again.
    if (f < ext->acquiredPositions.size())
        ext->acquiredPositions[f] = 1;
    keepSliceInfo(ext, f, info);
    *output = buffer.constData();
    *outputCount = int(std::min<long long>(buffer.size(), static_cast<long long>(positions) * m));
}

// No stripe for the slice: null and 0, no current position.
void accumulateNothing(ExtendedProperties* ext, const void** output, int* outputCount)
{
    *output = nullptr;
    *outputCount = 0;
    ext->currentPosition = -1;
    ext->lineOffset = -1;
}

// The index lines a view keeps apart: 1 unless its acquired flags hold a whole number of lines of the positions.
int heldIndexLines(const ExtendedProperties& ext, int positions)
{
    // 12 flags for 4 positions give 3 lines; 4 flags, or 10, give 1.
    const int held = ext.acquiredPositions.size();
    return positions > 0 && held > positions && held % positions == 0 ? held / positions : 1;
}

} // namespace

void accumulateSliceEveryIndexLineCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                           const void** output, int* outputCount, SliceDrawInfo* info)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext)
        return;
    QVector<qint16>& buffer = ext->accumulation;
    const long long m = state->samplesPerLine;
    const int positions = axisPositionCount(dims, 0);
    const int lines = std::max(axisPositionCount(dims, 1), 1);
    const double p = axisPosition(dims, 0);
    const double start = axisStart(dims, 0);
    const double resolution = axisResolution(dims, 0);
    const int f = positionIndex(p, start, resolution);
    const int q = lines == 1 ? 0 : positionIndex(axisPosition(dims, 1), axisStart(dims, 1), axisResolution(dims, 1));
    const long long block = static_cast<long long>(std::max(positions, 0)) * m;
    const bool inside = isPositionInAxisRange(p, start, axisStop(dims, 0), resolution) && m > 0 && f >= 0 &&
                        f < positions && q >= 0 && q < lines &&
                        (static_cast<long long>(q) + 1) * block <= buffer.size() &&
                        static_cast<long long>(q + 1) * positions <= ext->acquiredPositions.size();
    if (!inside) {
        accumulateNothing(ext, output, outputCount);
        return;
    }
    const long long line = static_cast<long long>(q) * block;
    const long long offset = static_cast<long long>(f) * m;
    ext->currentPosition = f;
    ext->windowLine = f;
    ext->windowLastLine = f;
    ext->windowFirstSample = 0;
    ext->windowLastSample = int(m - 1);
    // Relative to the line's block, not to the whole buffer, because the next steps receive a
    // pointer to that block and count from its start.
    ext->lineOffset = int(offset);
    if (input && count > 0)
        std::memcpy(buffer.data() + line + offset, input, size_t(std::min<long long>(count, m)) * sizeof(qint16));
    ext->acquiredPositions[q * positions + f] = 1;
    keepSliceInfo(ext, q * positions + f, info);
    *output = buffer.constData() + line;
    *outputCount = int(block);
}

void accumulateSliceByLine(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount)
{
    // The null info means that whatever was kept for this position earlier stays in place.
    accumulateSlice(dims, state, input, count, output, outputCount, state->samplesPerLine, nullptr);
}

void accumulateSliceByLineCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                   const void** output, int* outputCount, SliceDrawInfo* info)
{
    accumulateSlice(dims, state, input, count, output, outputCount, state->samplesPerLine, info);
}

void accumulateSliceByBeam(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount, SliceDrawInfo* info)
{
    accumulateSlice(dims, state, input, count, output, outputCount, dims->samplesPerBeam, info);
}

void repaintAcquiredPositions(const ViewDataDims* dims, ViewState* state, const QList<DrawCallback>& chain)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext || ext->accumulation.isEmpty())
        return;
    const int lines = heldIndexLines(*ext, axisPositionCount(dims, 0));
    const int positions = std::min(axisPositionCount(dims, 0), ext->acquiredPositions.size() / lines);
    // Derived from the buffer's own size, so it holds for both choices of m: 60 samples for 5
    // positions and 3 lines give 4 per position.
    const long long m = positions > 0 ? ext->accumulation.size() / (static_cast<long long>(positions) * lines) : 0;
    if (m <= 0)
        return;
    // The steps run on a copy of the dimensions placed at each position in turn.
    ViewDataDims at = *dims;
    const double start = axisStart(dims, 0);
    const double resolution = axisResolution(dims, 0);
    const int saved = ext->currentPosition;
    const int savedLine = ext->lastIndexLine;
    const auto repaintAt = [&](int q, int f) {
        // The painters work out their position from the axes, so the copied axes have to name line
        // q and position f; the fields set below stand in for what the storing step would have
        // left.
        if (lines > 1)
            at.encoderAxes[1].position = axisStart(dims, 1) + q * axisResolution(dims, 1);
        at.encoderAxes[0].position = start + f * resolution;
        ext->currentPosition = f;
        ext->windowLine = f;
        ext->windowLastLine = f;
        ext->windowFirstSample = 0;
        ext->windowLastSample = int(m - 1);
        ext->lineOffset = int(f * m);
        const void* data = ext->accumulation.constData() + static_cast<long long>(q) * positions * m;
        int count = int(std::min<long long>(ext->accumulation.size(), positions * m));
        // The position's own gates, as its slice brought them, for the depth colourings, which read them; the
        // other steps draw from the held samples alone, as before (a line step would join the positions in the
        // order they are painted again).
        const int held = q * positions + f;
        // A copy, so a step that writes through the pointer does not change what is kept.
        SliceDrawInfo info = held < ext->acquiredInfo.size() ? ext->acquiredInfo[held] : SliceDrawInfo();
        SliceDrawInfo* kept = held < ext->acquiredInfo.size() ? &info : nullptr;
        for (DrawCallback step : chain) {
            // Storing steps would write the buffer back into itself, and the grid is drawn once at
            // the end. Steps are recognised by address, so a new storing callback has to be added
            // to this list.
            if (step == &accumulateSliceByLineCallback || step == &accumulateSliceByBeam ||
                step == &accumulateSliceEveryIndexLineCallback || step == &drawGridCallback)
                continue;
            const bool gates = step == &colorData16BitsForDepthCScan || step == &colorData16BitsForDepthTop ||
                               step == &colorData16BitsForDepthEnd;
            // The same two variables serve as input and output, so a step that sets no output, as
            // the stripe painters do after painting, leaves the previous data for the next one.
            step(&at, state, data, count, &data, &count, gates ? kept : nullptr);
        }
    };
    // A scrolling window follows the position painted last: the probe's, where it stands on a held position, else
    // the one the window showed last. A new layout has no current position (its maps were just cleared), and in the
    // order of the positions the window would end on the farthest one held, not where the probe came back to.
    const bool scrolling =
        chain.contains(&drawScrollingStripeColumnsCallback) || chain.contains(&drawScrollingStripeRowsCallback);
    const auto isHeld = [&](int f) { return f >= 0 && f < positions && ext->acquiredPositions[f]; };
    int last = -1;
    if (scrolling && lines == 1) {
        // The first held candidate wins. It is skipped in the loop below and painted last, so the
        // window ends where it stands.
        for (int f : {positionIndex(axisPosition(dims, 0), start, resolution), saved, ext->lastDrawnPosition}) {
            if (isHeld(f)) {
                last = f;
                break;
            }
        }
    }
    for (int q = 0; q < lines; ++q)
        for (int f = 0; f < positions; ++f)
            if (ext->acquiredPositions[q * positions + f] && f != last)
                repaintAt(q, f);
    if (last >= 0)
        repaintAt(0, last);
    // The painting moved both fields along with the positions; put back, they let the next slice
    // continue from the line and position that were current before.
    ext->currentPosition = saved;
    if (lines > 1)
        ext->lastIndexLine = savedLine;
    // The grid once, over the repainted picture.
    if (chain.contains(&drawGridCallback)) {
        // The outputs are required by the signature and dropped afterwards.
        const void* data = nullptr;
        int count = 0;
        drawGridCallback(dims, state, nullptr, 0, &data, &count, nullptr);
    }
}
