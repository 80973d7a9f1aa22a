/*
 * Builds the look-up tables that place data in a view image, and paints single image lines through
 * them. For stripe and line views indexMap gives the data sample of a pixel, while for the A-scan,
 * curve and beam axes it gives the pixel of a sample or beam. pixelMap holds the pixel of a scan
 * position or of an amplitude, depending on the view. The builders fill these two tables to the
 * size they already have, so they must be resized first and rebuilt when the layout changes.
 * fillImageColumn and fillImageRow then pick colours from colorLine through indexMap.
 */
#include "views/process/IndexMaps.h"

#include "config/prefs/Prefs.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QImage>

#include <algorithm>
#include <cstring>

using namespace zor;

namespace {

// The quotient a / b times c in extended precision, toward zero; an empty extent gives 0.
int indexMapsScaled(long double a, long double b, long double c)
{
    if (b == 0)
        return 0;
    // Pixel 5 of 8 over 4 slices gives 2.5 and so slice 2, which it shares with pixel 4.
    return saturatingInt(static_cast<double>(a / b * c));
}

int indexMapsAxis(int axis)
{
    // An axis number other than 1 reads entry 0, so the accessors below never index past entry 1.
    return axis == 1 ? 1 : 0;
}

// The two stripe layouts: columns (or rows) are slices of stride samples each.
void indexMapsColumns(ViewState* state, int stride, int slices)
{
    const int w = state->imageWidth;
    const int h = state->imageHeight;
    // stripeOfLine keeps the slice of each pixel column in the state; a negative width counts as
    // empty.
    state->stripeOfLine.resize(std::max(w, 0));
    int* lines = state->stripeOfLine.data();
    for (int k = 0; k < w; ++k)
        lines[k] = indexMapsScaled(k, w, slices);
    QVector<int>& map = state->indexMap;
    // Writes stop at the shorter of the map and the image area, so a map of another size is filled
    // only as far as both reach.
    const int n = std::min<long long>(map.size(), static_cast<long long>(std::max(w, 0)) * std::max(h, 0));
    int* entries = map.data();
    for (int r = 0; r < h; ++r) {
        const int sample = indexMapsScaled(r, h, stride);
        const long long row = static_cast<long long>(r) * w;
        // Once the map is used up this is zero or negative, and the inner loop writes nothing.
        const int columns = int(std::min<long long>(w, n - row));
        for (int k = 0; k < columns; ++k)
            entries[row + k] = sample + stride * lines[k];
    }
}

void indexMapsRows(ViewState* state, int stride, int slices)
{
    // The transposed layout of indexMapsColumns: the slice follows the pixel row and the sample
    // follows the pixel column.
    const int w = state->imageWidth;
    const int h = state->imageHeight;
    state->stripeOfLine.resize(std::max(h, 0));
    int* lines = state->stripeOfLine.data();
    for (int r = 0; r < h; ++r)
        lines[r] = indexMapsScaled(r, h, slices);
    QVector<int>& map = state->indexMap;
    const int n = std::min<long long>(map.size(), static_cast<long long>(std::max(w, 0)) * std::max(h, 0));
    if (n <= 0)
        return;
    // The sample of each column, once: the row's first line of the map, read back for the others.
    int* entries = map.data();
    const int firstColumns = std::min(w, n);
    for (int k = 0; k < firstColumns; ++k)
        entries[k] = indexMapsScaled(k, w, stride);
    // Runs from the last row up, because row 0 holds the column samples that the other rows read
    // and is rewritten last. With a stride of 100, a row in slice 2 turns column sample 30 into
    // 230.
    for (int r = h - 1; r >= 0; --r) {
        const int line = stride * lines[r];
        const long long row = static_cast<long long>(r) * w;
        const int columns = int(std::max<long long>(0, std::min<long long>(w, n - row)));
        for (int k = 0; k < columns; ++k)
            entries[row + k] = line + entries[k];
    }
}

// The colour of entry e of the colour line; past the line the nodata colour.
QRgb indexMapsLineColor(const ViewState* state, long long e)
{
    // Without a colour line each pixel gets the fill colour. Otherwise an entry before the start
    // or past the end of the line takes the nodata colour, or the fill colour when the table is
    // too short to hold one.
    if (state->colorLine.isEmpty())
        return QRgb(state->colorLineFill);
    if (e >= 0 && e < state->colorLine.size())
        return state->colorLine[int(e)];
    return state->colorTable.size() > 8190 ? state->colorTable[8190] : QRgb(state->colorLineFill);
}

// Two entries per store: the A-scan map is filled in runs of a few dozen.
void indexMapsFill(int* to, int count, int value)
{
    // Both halves hold the same value, so byte order does not matter, and memcpy allows a target
    // that is not aligned to 8 bytes. An odd last entry is written on its own.
    const quint64 pair = quint64(quint32(value)) | (quint64(quint32(value)) << 32);
    int i = 0;
    for (; i + 1 < count; i += 2)
        std::memcpy(to + i, &pair, sizeof pair);
    if (i < count)
        to[i] = value;
}

// The pixels of the image, when it is 32 bits deep and unpadded.
QRgb* indexMapsPixels(QImage* image)
{
    // Callers address a pixel as row * width + column, which holds only when the lines have no
    // padding. They paint nothing when they get null.
    if (!image || image->isNull() || image->depth() != 32 || image->bytesPerLine() != image->width() * 4)
        return nullptr;
    // QImage::bits() detaches shared image data, so the pixels written belong to this image alone.
    return reinterpret_cast<QRgb*>(image->bits());
}

} // namespace

double axisStart(const ViewDataDims* dims, int axis)
{
    return dims->encoderAxes[indexMapsAxis(axis)].start;
}

double axisStop(const ViewDataDims* dims, int axis)
{
    return dims->encoderAxes[indexMapsAxis(axis)].stop;
}

double axisResolution(const ViewDataDims* dims, int axis)
{
    return dims->encoderAxes[indexMapsAxis(axis)].resolution;
}

double axisPosition(const ViewDataDims* dims, int axis)
{
    return dims->encoderAxes[indexMapsAxis(axis)].position;
}

int axisPositionCount(const ViewDataDims* dims, int axis)
{
    return dims->positionCount[indexMapsAxis(axis)];
}

bool isPositionInAxisRange(double position, double start, double stop, double resolution)
{
    // The range reaches half a step beyond both ends, with the upper end excluded: 0 to 10 at
    // resolution 1 accepts -0.5 and refuses 10.5.
    return start - resolution * 0.5 <= position && position < stop + resolution * 0.5;
}

int positionIndex(double position, double start, double resolution)
{
    if (resolution == 0.0)
        return 0;
    // Each index covers one step centred on its position. With start 10 and resolution 2, position
    // 13 gives (13 - 9) / 2 = 2. The result is not limited to the axis; isPositionInAxisRange
    // tells whether the position lies on it.
    return truncation((position - (start - resolution * 0.5)) / resolution);
}

int scrollWindowFirst(int position, int visible, int count)
{
    // The window stays at 0 until the position passes three quarters of it, then follows, and
    // stops at the end of the data. With 100 visible of 400, position 200 gives 125 and position
    // 390 gives 300. The outer max keeps 0 when there are fewer positions than the window shows.
    const int v = (3 * visible) >> 2;
    return position <= v ? 0 : std::max(0, std::min(position - v, count - visible));
}

int positionWidthPixels(int count, int size, const QVector<int>& pixels, int i)
{
    // A position reaches to the start of the next one, and the last takes the rest of the image:
    // starts 0, 3, 6 in 10 pixels give widths 3, 3, 4. Positions that share a pixel would get 0,
    // so the width is at least 1, which is also the result for an index outside the table.
    int width = 1;
    if (i == count - 1 && i >= 0 && i < pixels.size())
        width = size - pixels[i];
    else if (i >= 0 && i + 1 < pixels.size())
        width = pixels[i + 1] - pixels[i];
    return std::max(width, 1);
}

QVector<int>& positionPixelsOf(ViewState* state)
{
    // The same table holds amplitude pixels in an A-scan, so its entries mean positions only after
    // positionPixelMap has filled it.
    return state->pixelMap;
}

QVector<int>& indexMapOf(ViewState* state)
{
    return state->indexMap;
}

namespace {

// One beam per row (or per column) of stripeLength samples across it.
template <bool BeamPerRow>
void indexMapsBeams(const ViewDataDims* dims, ViewState* state)
{
    // Without a layout record the length is 0, and each entry reached becomes 0.
    const int s = state->extendedProperties ? state->extendedProperties->stripeLength : 0;
    const int b = dims->beamCount;
    const int w = state->imageWidth;
    const int h = state->imageHeight;
    const long long n = std::min<long long>(state->indexMap.size(), static_cast<long long>(w) * h);
    for (int r = 0; r < h; ++r) {
        for (int k = 0; k < w; ++k) {
            const long long p = static_cast<long long>(r) * w + k;
            // p only grows, so the first entry past the limit ends both loops.
            if (p >= n)
                return;
            const int sample = BeamPerRow ? indexMapsScaled(k, w, s) : indexMapsScaled(r, h, s);
            const int beam = BeamPerRow ? indexMapsScaled(r, h, b) : indexMapsScaled(k, w, b);
            // Beams lie one after another in the data, s samples each: sample 25 of beam 3 with
            // 100 samples per beam is entry 325.
            state->indexMap[int(p)] = sample + s * beam;
        }
    }
}

} // namespace

void indexMapBeamsByRow(const ViewDataDims* dims, ViewState* state)
{
    indexMapsBeams<true>(dims, state);
}

void indexMapBeamsByColumn(const ViewDataDims* dims, ViewState* state)
{
    indexMapsBeams<false>(dims, state);
}

void indexMapStripesByColumn(const ViewDataDims*, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    if (ext)
        indexMapsColumns(state, ext->stripeLength, ext->stripeCount);
}

void indexMapStripesByRow(const ViewDataDims*, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    if (ext)
        indexMapsRows(state, ext->stripeLength, ext->stripeCount);
}

void indexMapLinesByColumn(const ViewDataDims*, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    // The stride is the state's samplesPerLine here, not the record's stripeLength. Without a
    // record the map keeps its old contents.
    if (ext)
        indexMapsColumns(state, state->samplesPerLine, ext->stripeCount);
}

void indexMapLinesByRow(const ViewDataDims*, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    if (ext)
        indexMapsRows(state, state->samplesPerLine, ext->stripeCount);
}

void indexMapLineSamples(const ViewDataDims*, ViewState* state)
{
    const int n = state->indexMap.size();
    // Spreads one line's samples over the whole map: with 500 entries and 1000 samples, entry 10
    // reads sample 20.
    for (int i = 0; i < n; ++i)
        state->indexMap[i] = indexMapsScaled(i, n, state->samplesPerLine);
}

void indexMapBeamSamples(const ViewDataDims* dims, ViewState* state)
{
    const int n = state->indexMap.size();
    for (int i = 0; i < n; ++i)
        state->indexMap[i] = indexMapsScaled(i, n, dims->samplesPerBeam);
}

void positionPixelMap(const ViewDataDims* dims, ViewState* state)
{
    const int n = state->pixelMap.size();
    const int e = state->orientation <= 1 ? state->imageWidth : state->imageHeight;
    // Four positions over 10 pixels start at 0, 2, 5 and 7. With more positions than pixels,
    // neighbours get the same pixel, which positionWidthPixels and isPositionGroupComplete allow
    // for.
    for (int f = 0; f < n; ++f)
        state->pixelMap[f] = indexMapsScaled(f, n, e);
    // Runs last, so that the follow-up finds pixelMap complete.
    if (state->extendedProperties && state->extendedProperties->followUpIndexMap)
        state->extendedProperties->followUpIndexMap(dims, state);
}

void indexMapCurve(const ViewDataDims*, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext)
        return;
    const double x = ext->horizontalRatio;
    const double y = ext->verticalRatio;
    const int levels = state->amplitudeMax - state->amplitudeMin - 1;
    // Counts down, so the highest level lies at pixel 0: with 100 levels and a ratio of 2, entry 0
    // gives 200 and entry 100 gives 0.
    for (int i = 0; i < state->pixelMap.size(); ++i)
        state->pixelMap[i] = truncation(double(levels - i) * y);
    for (int i = 0; i < state->indexMap.size(); ++i)
        state->indexMap[i] = truncation(double(i) * x);
}

void indexMapBeams(const ViewDataDims* dims, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    const int b = dims->beamCount;
    if (!ext || b <= 0)
        return;
    const double r = ext->beamRatio;
    const bool mirrored = state->orientation == 1 || state->orientation == 3;
    const int o = mirrored ? truncation(double(b - state->firstBeam - 1) * r) : truncation(r * state->firstBeam);
    // Entries beyond the beam count keep their old values. In orientations 0 and 2, with firstBeam
    // 4 and 10 pixels per beam, beam 4 falls on pixel 0 and beam 6 on 20.
    const int n = std::min(b, state->indexMap.size());
    for (int i = 0; i < n; ++i)
        state->indexMap[i] = mirrored ? truncation(double(b - i) * r - o) : truncation(double(i) * r - o);
}

int aScanTopAmplitude()
{
    double percent = 100.0;
    param::Transaction guard;
    // When the current preferences are not a config::Prefs, the cast gives null and 100 percent
    // stays in force. The guard is taken before the instance is read and holds until the return.
    if (const auto* prefs = dynamic_cast<const config::Prefs*>(param::Prefs::instance()))
        percent = prefs->aScanDisplayRange.maxAmplitude();
    // Full scale, 32752, stands for 200 percent, so 100 percent gives 16376.
    return qint16(nearestHalfAway(percent * 32752.0 * 0.005));
}

void fillAScanPixelMap(ViewState* state, int top, bool rectified)
{
    // An unrectified signal is shown symmetrically about zero, a rectified one from zero up. With
    // top 16376, unrectified, and a height of 401, amplitude 0 maps to pixel 200 and the top to
    // pixel 0. Amplitudes outside the shown range get pixels outside the image; they are not
    // clamped.
    const int bottom = rectified ? 0 : -top;
    const bool vertical = state->orientation <= 1;
    const int p = (vertical ? state->imageHeight : state->imageWidth) - 1;
    const double span = double(top - bottom);
    // The table needs an entry for each 16-bit pattern; a shorter one, or an empty amplitude
    // range, is left unchanged.
    if (state->pixelMap.size() < 65536 || span == 0.0)
        return;
    int* map = state->pixelMap.data();
    // The run stepping below divides by p and needs a positive span, so these cases compute each
    // amplitude on its own.
    if (p <= 0 || span < 0.0) {
        for (int v = -32752; v <= 32752; ++v) {
            const int pixel = nearestHalfAway(double(v - bottom) * p / span);
            map[quint16(qint16(v))] = vertical ? p - pixel : pixel;
        }
        return;
    }
    // round(x p / span) with x = |v - bottom|, halves away from zero, is constant over runs of about span / p
    // amplitudes and grows by one from run to run while p <= span: the runs' ends are stepped exactly in integers
    // (quotient and remainder of (2t + 1) span by 2p) and each run filled at once.
    const long long span2 = 2LL * (top - bottom);
    const long long p2 = 2LL * p;
    // With more pixels than amplitudes, the pixel can jump by more than one between neighbours,
    // which runs that grow by one cannot express.
    if (p2 > span2) {
        for (int v = -32752; v <= 32752; ++v) {
            const int pixel = nearestHalfAway(double(v - bottom) * p / span);
            map[quint16(qint16(v))] = vertical ? p - pixel : pixel;
        }
        return;
    }
    const int origin = vertical ? p : 0;
    const int sense = vertical ? -1 : 1;
    // Negative amplitudes sit in the upper half of the table, so a run across zero is split: -5 to
    // 3 fills entries 65531 to 65535 and then 0 to 3.
    const auto fillAmplitudes = [map](int from, int to, int value) {
        if (from < 0) {
            const int end = std::min(to, -1);
            indexMapsFill(map + from + 65536, end - from + 1, value);
            from = 0;
        }
        if (from <= to)
            indexMapsFill(map + from, to - from + 1, value);
    };
    const long long stepQuotient = span2 / p2;
    const long long stepRemainder = span2 % p2;
    // x is the distance from bottom, counted upwards when above is true and downwards otherwise,
    // where the pixel offset changes sign. With a span of 10 and p = 4, the runs begin at x = 0,
    // 2, 4 and 7 for offsets 0, 1, 2 and 3.
    const auto runs = [&](long long x, long long last, bool above) {
        if (x > last)
            return;
        long long t = (x * p2 + span2 / 2) / span2;
        // next = ceil((2t + 1) span / 2p), the first x of the run of t + 1, as quotient and remainder.
        const long long numerator = (2 * t + 1) * (span2 / 2);
        long long next = numerator / p2;
        long long remainder = numerator % p2;
        if (remainder) {
            ++next;
            remainder -= p2;
        }
        while (x <= last) {
            const long long end = std::min(next - 1, last);
            if (above)
                fillAmplitudes(int(x + bottom), int(end + bottom), origin + sense * int(t));
            else
                fillAmplitudes(int(bottom - end), int(bottom - x), origin - sense * int(t));
            x = end + 1;
            ++t;
            // remainder is in (-p2, 0]: next - remainder / p2 is the exact quotient.
            next += stepQuotient;
            remainder += stepRemainder;
            // A remainder of exactly 0 is a half that falls on a whole amplitude; it stays the
            // first x of the next run, which rounds it away from zero.
            if (remainder > 0) {
                ++next;
                remainder -= p2;
            }
        }
    };
    // Starts no lower than -32752, the smallest amplitude that aScanAmplitudePixel looks up.
    runs(std::max(bottom, -32752) - bottom, 32752 - bottom, true);
    // Starts at 1 because the first pass has written bottom itself. For a rectified signal this
    // pass fills all the negative amplitudes; when bottom is -32752 or less it has nothing to do.
    runs(1, bottom + 32752, false);
}

void indexMapAScan(const ViewDataDims* dims, ViewState* state)
{
    fillAScanPixelMap(state, aScanTopAmplitude(), dims->rectifiedSignal);
    const double perSample = state->extendedProperties ? state->extendedProperties->pixelsPerSample : 1.0;
    // Moves the first shown sample to pixel 0: with firstSample 50 and 2 pixels per sample, sample
    // 60 gets 120 - 100 = 20, and earlier samples get negative pixels.
    const int o = truncation(state->firstSample * perSample);
    const int n = std::min<long long>(state->indexMap.size(), dims->samplesPerBeam);
    for (int i = 0; i < n; ++i)
        state->indexMap[i] = truncation(i * perSample - o);
}

void fillImageColumn(ViewState* state, QImage* image, int column)
{
    QRgb* pixels = indexMapsPixels(image);
    if (!pixels || column < 0 || column >= image->width())
        return;
    const int width = image->width();
    // A map shorter than the column leaves the remaining pixels as they were.
    const int rows = std::min(image->height(), state->indexMap.size());
    // The offset chooses where in the colour line this image line starts, so one indexMap serves
    // several lines. The sum is 64-bit, and indexMapsLineColor deals with results outside the
    // line.
    const int offset = state->extendedProperties ? state->extendedProperties->lineOffset : 0;
    for (int i = 0; i < rows; ++i)
        pixels[i * width + column] = indexMapsLineColor(state, static_cast<long long>(state->indexMap[i]) + offset);
}

void fillImageRow(ViewState* state, QImage* image, int row)
{
    QRgb* pixels = indexMapsPixels(image);
    if (!pixels || row < 0 || row >= image->height())
        return;
    const int width = image->width();
    const int columns = std::min(width, state->indexMap.size());
    // As in fillImageColumn, but indexMap runs across the image here, so it must have been built
    // for the row direction.
    const int offset = state->extendedProperties ? state->extendedProperties->lineOffset : 0;
    QRgb* line = pixels + static_cast<long long>(row) * width;
    for (int j = 0; j < columns; ++j)
        line[j] = indexMapsLineColor(state, static_cast<long long>(state->indexMap[j]) + offset);
}

bool isPositionGroupComplete(int q, const QVector<int>& pixels, QVector<quint8>& pending)
{
    const int n = std::min(pixels.size(), pending.size());
    if (q < 0 || q >= n)
        return false;
    // The position's own flag is cleared before the group is checked, so the last position to
    // arrive completes its group.
    pending[q] = 0;
    int first = q;
    // The group is the unbroken run of positions around q on the same pixel. For pixels 0, 0, 1,
    // 1, 1 with all flags set, positions 2 and 3 return false and position 4 then returns true. A
    // repeated call for a finished group returns true again.
    while (first > 0 && pixels[first - 1] == pixels[q])
        --first;
    int last = q;
    while (last + 1 < n && pixels[last + 1] == pixels[q])
        ++last;
    for (int i = first; i <= last; ++i) {
        if (pending[i] != 0)
            return false;
    }
    return true;
}
