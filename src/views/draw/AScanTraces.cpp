/*
 * Paints A-scan curves into a drawer's image through callbacks that share one ViewState.
 * drawAScanCallback picks an assembler by orientation, draws the overlays and then one of three
 * trace forms. updateEnvelopeCallback keeps running extremes in the state, and
 * drawEnvelopeCallback draws them by running the state's trace callback on those arrays; the
 * reference trace is drawn in a like manner. The overlays, the envelope and the reference trace
 * put the drawer's pen back when they are done, so the pen chosen by setTracePenCallback remains
 * in force for the trace.
 */
#include "views/draw/AScanTraces.h"

#include "session/ViewAppearance.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/HorizontalScanAssembler.h"
#include "views/draw/VerticalScanAssembler.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/SliceDrawInfo.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QColor>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int aScanFullScale = 32752;

bool aScanIsAmplitude(short v)
{
    // Taken as an int, -32768 has the magnitude 32768 and is refused like the codes above full
    // scale.
    return std::abs(int(v)) <= aScanFullScale;
}

// The last sample a trace reads: within the shown range, the input and the time map.
int aScanLastDrawn(const ViewState* state, int count)
{
    // An empty input or an empty map makes this -1 or less, so the callers' loops, which start at
    // 0 or later, do not run.
    return std::min({state->lastSample, count - 1, state->indexMap.size() - 1});
}

std::unique_ptr<ScanAssembler> aScanAssemblerFor(ViewState* state)
{
    if (state->orientation == 0 || state->orientation == 1)
        return std::make_unique<HorizontalScanAssembler>(state, &state->pixelMap, &state->indexMap);
    if (state->orientation == 2 || state->orientation == 3)
        return std::make_unique<VerticalScanAssembler>(state, &state->pixelMap, &state->indexMap);
    // For any other orientation drawAScanCallback draws neither trace nor overlays.
    return nullptr;
}

// The map entry of a fraction of N, halves away from zero, kept inside the map.
int aScanFractionPixel(const QVector<int>& indexMap, double fraction)
{
    // In a map of 100 entries, fraction 0.5 reads entry 50, and 1.0 rounds to 100 and is held at
    // 99. The map must not be empty, or the upper bound would be -1; drawAScanOverlays checks this
    // before it calls.
    const int n = indexMap.size();
    const long i = std::lround(float(double(n) * fraction));
    return indexMap.at(int(qBound(0L, i, long(n - 1))));
}

void aScanPassThrough(const void* input, int count, const void** output, int* outputCount)
{
    if (output)
        *output = input;
    if (outputCount)
        *outputCount = count;
}

} // namespace

bool isBlackBackground(H2dDrawer* drawer)
{
    // Setting the alpha bits makes a transparent black, 0x00000000, compare equal to opaque black.
    return (drawer->h2dBackgroundColor() | 0xFF000000u) == 0xFF000000u;
}

void drawAScanCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo*)
{
    // The output is set before any early return, so the next step gets the samples even when
    // nothing can be drawn.
    aScanPassThrough(input, input ? count : 0, output, outputCount);
    if (!input || !state->drawer)
        return;
    const std::unique_ptr<ScanAssembler> assembler = aScanAssemblerFor(state);
    if (!assembler)
        return;
    const int n = assembler->timeAxisLength();
    // The overlays go first so that the trace is painted on top of them.
    if (state->extendedProperties && state->extendedProperties->overlaysShown && !state->indexMap.isEmpty())
        drawAScanOverlays(*assembler, state, state->drawer, state->indexMap);
    const auto* samples = static_cast<const short*>(input);
    // With 400 time pixels, samples 0 to 1999 take the min-max form because 400 < 1999, while
    // samples 0 to 300 are drawn as a polyline. Antialiasing overrides that choice.
    if (state->antialiasedTrace)
        drawTraceSmooth(*assembler, state->drawer, state, samples, count);
    else if (n < state->lastSample - state->firstSample)
        drawTraceMinMax(*assembler, state->drawer, state, samples, count);
    else
        drawTracePolyline(*assembler, state->drawer, state, samples, count);
}

// Keeps one point per time pixel, the largest sample mapped to it, and emits it when the map moves
// on. Samples 3, 9 and 5 on pixel 7 followed by 4 on pixel 8 become amplitude 9 at 7 and 4 at 8.
void drawTracePolyline(const ScanAssembler& assembler, H2dDrawer* drawer, const ViewState* state, const short* samples,
                       int count)
{
    const int first = std::max(state->firstSample, 0);
    const int last = aScanLastDrawn(state, count);
    QPolygon points;
    bool started = false;
    int pixel = 0;
    short maximum = 0;
    for (int i = first; i <= last; ++i) {
        const short v = samples[i];
        // A skipped sample does not end the polyline: the points on both sides of the gap are
        // joined.
        if (!aScanIsAmplitude(v))
            continue;
        const int t = state->indexMap.at(i);
        if (!started) {
            started = true;
            pixel = t;
            maximum = v;
        } else if (t == pixel) {
            maximum = std::max(maximum, v);
        } else {
            assembler.appendPoint(points, maximum, pixel);
            pixel = t;
            maximum = v;
        }
    }
    if (!started)
        return;
    // The loop emits a pixel only on leaving it, so the last one is still pending here.
    assembler.appendPoint(points, maximum, pixel);
    // The points are gathered before the lock is taken, which keeps it short, and the inner block
    // destroys the painter before the unlock.
    drawer->lock();
    {
        QPainter painter(drawer->h2dImage());
        painter.setPen(drawer->h2dPen());
        painter.drawPolyline(points);
    }
    drawer->unlock();
}

// Reduces the samples of each time pixel to their extremes and draws one line between them, so
// that peaks of both signs survive when samples outnumber pixels.
void drawTraceMinMax(const ScanAssembler& assembler, H2dDrawer* drawer, const ViewState* state, const short* samples,
                     int count)
{
    const int first = std::max(state->firstSample, 0);
    const int last = aScanLastDrawn(state, count);
    QVector<QLine> lines;
    lines.reserve(assembler.timeAxisLength() + 1);
    bool started = false;
    int pixel = 0;
    short minimum = 0;
    short maximum = 0;
    for (int i = first; i <= last; ++i) {
        const short v = samples[i];
        if (!aScanIsAmplitude(v))
            continue;
        const int t = state->indexMap.at(i);
        if (!started) {
            started = true;
            pixel = t;
            minimum = maximum = v;
        } else if (t == pixel) {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        } else {
            assembler.appendLine(lines, minimum, maximum, pixel);
            pixel = t;
            // The new pixel's line starts where the previous one ended: no gap between them.
            const short previousMinimum = minimum;
            const short previousMaximum = maximum;
            // After a pixel spanning 2 to 5, a sample of 9 starts the span 5 to 9, and a sample of
            // 3, inside the old span, starts 3 to 3. Both old extremes are copied beforehand
            // because the first assignment overwrites one that the second still needs.
            maximum = std::max(v, previousMinimum);
            minimum = std::min(v, previousMaximum);
        }
    }
    if (!started)
        return;
    assembler.appendLine(lines, minimum, maximum, pixel);
    drawer->lock();
    {
        QPainter painter(drawer->h2dImage());
        painter.setPen(drawer->h2dPen());
        painter.drawLines(lines);
    }
    drawer->unlock();
}

// Gives each drawable sample its own fractional position instead of folding samples by pixel. It
// works out both coordinates itself, so neither the assembler nor the index map takes part.
void drawTraceSmooth(const ScanAssembler&, H2dDrawer* drawer, const ViewState* state, const short* samples, int count)
{
    const int first = std::max(state->firstSample, 0);
    const int last = std::min(state->lastSample, count - 1);
    const double span = double(state->amplitudeMax) - state->amplitudeMin;
    // A zero amplitude range would be divided by below.
    if (last < first || span == 0.0)
        return;
    const bool horizontal = state->orientation <= 1;
    // The lowest amplitude lies at b and the highest at c: bottom and top row when time runs
    // horizontally, left and right column otherwise.
    const double b = horizontal ? state->imageHeight - 1 : 0.0;
    const double c = horizontal ? 0.0 : state->imageWidth - 1;
    const float perSample = state->extendedProperties ? float(state->extendedProperties->pixelsPerSample) : 1.0f;
    QVector<QLineF> segments;
    bool previousValid = false;
    QPointF previous;
    for (int i = first; i <= last; ++i) {
        const short v = samples[i];
        if (!aScanIsAmplitude(v)) {
            // A refused sample breaks the curve here: the next drawable one starts a new stretch,
            // and no segment crosses the gap.
            previousValid = false;
            continue;
        }
        // With an image height of 101 and amplitudes 0 to 100, a sample of 25 gives 100 + 0.25 *
        // (0 - 100) + 1 = 76.
        const double a = b + (v - state->amplitudeMin) / span * (c - b) + 1.0;
        // Positions count from the first shown sample, so the curve begins at time 0 whatever part
        // of the A-scan is shown.
        const float t = float(i) * perSample - float(first) * perSample;
        const QPointF point = horizontal ? QPointF(t, a) : QPointF(a, t);
        if (previousValid)
            segments.append(QLineF(previous, point));
        previous = point;
        previousValid = true;
    }
    drawer->lock();
    {
        QPainter painter(drawer->h2dImage());
        QPen pen = drawer->h2dPen();
        // Only this copy of the pen gets the width 1; the drawer's own pen is unchanged.
        pen.setWidthF(1.0);
        painter.setPen(pen);
        // Qt 5.15 deprecates HighQualityAntialiasing; Antialiasing gives the same on a raster image.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawLines(segments);
    }
    drawer->unlock();
}

void drawAScanOverlays(const ScanAssembler& assembler, ViewState* state, H2dDrawer* drawer,
                       const QVector<int>& indexMap)
{
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || indexMap.isEmpty())
        return;
    const QPen saved = drawer->h2dPen();
    // The marks are white on a black background and black on any other.
    const QRgb marker = isBlackBackground(drawer) ? 0xFFFFFFu : 0x000000u;
    const auto width = quint8(viewAppearance.aScanLineWidth);
    drawer->h2dSetPenSettings(marker, width, false);
    assembler.drawTimeLine(drawer, aScanFractionPixel(indexMap, ext->markerPosition));
    // Both lists are rebuilt at each call and grow in step, a polygon with its colour, and they
    // remain in the state after drawing.
    state->overlayPolygons.clear();
    state->overlayColors.clear();
    if (ext->zoneShown) {
        int x1 = 0;
        int x2 = 0;
        int y1 = 0;
        int y2 = 0;
        assembler.zoneRect(&x1, &x2, &y1, &y2);
        state->overlayPolygons.append(assembler.rectPolygon(x1, x2, y1, y2));
        state->overlayColors.append(QColor(204, 255, 255, 64));
        drawer->h2dSetPenSettings(marker, width, true);
        drawer->h2dDrawPolygons({state->overlayPolygons.last()}, {state->overlayColors.last()});
    }
    if (ext->bandShown) {
        state->overlayPolygons.append(assembler.timeBand(aScanFractionPixel(indexMap, ext->bandStart),
                                                         aScanFractionPixel(indexMap, ext->bandEnd)));
        state->overlayColors.append(QColor(255, 165, 0, 80));
        // Only the band: drawing the list again would lay the zone's colour on twice.
        drawer->h2dDrawPolygons({state->overlayPolygons.last()}, {state->overlayColors.last()});
    }
    // A position above 1 switches the second marker off, as does NaN, for which the comparison is
    // false.
    if (ext->secondMarkerPosition <= 1.0) {
        drawer->h2dSetPenSettings(secondMarkerColor, width, false);
        assembler.drawTimeLine(drawer, aScanFractionPixel(indexMap, ext->secondMarkerPosition));
    }
    // The trace that follows is drawn with the drawer's pen, so the one set before the overlays
    // has to come back.
    drawer->h2dSetPen(saved);
}

void updateEnvelopeCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                            const void** output, int* outputCount, SliceDrawInfo*)
{
    aScanPassThrough(input, count, output, outputCount);
    if (!input || !(state->envelopeShown || state->envelopeKept || state->envelopeForZone))
        return;
    // Only a zone's envelope is sized here. For the other two switches the arrays must already
    // have their size, since the loops below go no further than they reach.
    if (state->envelopeForZone && state->envelopeMax.size() < count) {
        // A zone's envelope starts with the first frame drawn: its size is the frame's.
        state->envelopeMax.fill(std::numeric_limits<short>::min(), count);
        if (!dims->rectifiedSignal)
            state->envelopeMin.fill(std::numeric_limits<short>::max(), count);
    }
    const auto* samples = static_cast<const short*>(input);
    // A slice of 500 samples on an envelope of 400 updates 400 entries; the rest of the slice is
    // ignored.
    const int n = std::min(state->envelopeMax.size(), count);
    short* upper = state->envelopeMax.data();
    if (dims->rectifiedSignal) {
        for (int i = 0; i < n; ++i)
            upper[i] = std::max(upper[i], samples[i]);
        return;
    }
    const bool lowerKept = !state->envelopeMin.isEmpty();
    // The lower array can be empty or shorter than the upper one, so it has its own bound.
    const int lowerCount = std::min(n, state->envelopeMin.size());
    short* lower = lowerKept ? state->envelopeMin.data() : nullptr;
    for (int i = 0; i < n; ++i) {
        if (samples[i] > upper[i])
            upper[i] = samples[i];
        else if (lower && i < lowerCount && samples[i] < lower[i])
            lower[i] = samples[i];
    }
}

// Draws the stored extremes, not the incoming slice, which is merely handed on. The form of the
// curve is that of the state's trace callback, under the envelope's pen.
void drawEnvelopeCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                          int* outputCount, SliceDrawInfo* info)
{
    aScanPassThrough(input, count, output, outputCount);
    if (!state->drawer || !state->traceCallback)
        return;
    const QPen saved = state->drawer->h2dPen();
    state->drawer->h2dSetPenSettings(QRgb(viewAppearance.envelopeLineColor), quint8(viewAppearance.envelopeLineWidth),
                                     false);
    // The trace callback writes outputs of its own; these locals catch them, so the output already
    // set for the next step is not replaced by the envelope.
    const void* unused = nullptr;
    int unusedCount = 0;
    state->traceCallback(dims, state, state->envelopeMax.constData(), state->envelopeMax.size(), &unused, &unusedCount,
                         info);
    if (!dims->rectifiedSignal && !state->envelopeMin.isEmpty())
        state->traceCallback(dims, state, state->envelopeMin.constData(), state->envelopeMin.size(), &unused,
                             &unusedCount, info);
    state->drawer->h2dSetPen(saved);
}

void drawReferenceTraceCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info)
{
    aScanPassThrough(input, count, output, outputCount);
    // The reference has its own callback in the state, apart from the one of the trace and the
    // envelope; without it nothing is drawn.
    if (!state->drawer || !state->referenceTraceCallback)
        return;
    const QPen saved = state->drawer->h2dPen();
    state->drawer->h2dSetPenSettings(referenceTraceColor, 0, false);
    const void* unused = nullptr;
    int unusedCount = 0;
    state->referenceTraceCallback(dims, state, state->referenceTrace.constData(), state->referenceTrace.size(), &unused,
                                  &unusedCount, info);
    state->drawer->h2dSetPen(saved);
}

void peakHoldCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                      int* outputCount, SliceDrawInfo* info)
{
    if (input && info) {
        const auto* samples = static_cast<const short*>(input);
        // The shortest of the four arrays bounds the loop, so an entry missing from one of them is
        // left alone in all.
        const int n =
            std::min({info->sourceBuckets.size(), count, state->envelopeMax.size(), state->heldPositions.size()});
        for (int i = 0; i < n; ++i) {
            // A tie counts as a new peak, so the latest position wins: with 50 held at bucket 10,
            // another 50 at bucket 12 moves the position to 12.
            if (samples[i] >= state->envelopeMax[i]) {
                state->envelopeMax[i] = samples[i];
                state->heldPositions[i] = info->sourceBuckets.at(i);
            }
        }
    }
    // The next step gets positions in place of samples, even without input. The pointer leads into
    // the state's own array and holds until that array is reallocated.
    if (output)
        *output = state->heldPositions.constData();
    if (outputCount)
        *outputCount = state->heldPositions.size();
}

void setTracePenCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo*)
{
    aScanPassThrough(input, count, output, outputCount);
    if (!state->drawer)
        return;
    const int colour =
        isBlackBackground(state->drawer) ? viewAppearance.aScanLineColor : viewAppearance.aScanLineHighContrastColor;
    state->drawer->h2dSetPenSettings(QRgb(colour), quint8(viewAppearance.aScanLineWidth), false);
}

void clearDrawerCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo*)
{
    // Without input the output arguments keep what the caller put in them; the drawer is cleared
    // either way.
    if (input)
        aScanPassThrough(input, count, output, outputCount);
    if (state->drawer)
        state->drawer->h2dClearBuffer();
}
