/*
 * Paints the current scan position of an encoded view as a stripe of the drawer's image, in
 * columns or in rows. The accumulation and colouring steps come first: they leave the current
 * position, the offset of its samples and a colour line from which each pixel across the stripe is
 * looked up through indexMap. Plain stripes span the whole image, merged stripes a band for their
 * index line, and scrolling stripes a slot of a window that moves with the position. Drawing
 * happens under the drawer's lock, and the entry points at the end differ in orientation, axis and
 * band mode.
 */
#include "views/draw/StripePainters.h"

#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Alpha bits, added to each colour because it is written straight into the pixels, where a missing
// alpha would otherwise be stored as it is.
constexpr QRgb stripeOpaque = 0xFF000000u;

QRgb stripeNodata(const ViewState* state)
{
    // The table's nodata entry is used if the table reaches that far, otherwise the colour line's
    // fill.
    return (state->colorTable.size() > nodataColorIndex ? state->colorTable[nodataColorIndex]
                                                        : QRgb(state->colorLineFill)) |
           stripeOpaque;
}

// Entry e of the colour line; an empty line gives its fill, an entry past it nodata.
QRgb stripeLineColor(const ViewState* state, long long e)
{
    if (state->colorLine.isEmpty())
        return QRgb(state->colorLineFill) | stripeOpaque;
    if (e >= 0 && e < state->colorLine.size())
        return state->colorLine[int(e)] | stripeOpaque;
    return stripeNodata(state);
}

// The colour drawn at pixel r across a stripe whose colour line begins at base.
QRgb stripeIndexedColor(const ViewState* state, int r, long long base)
{
    // Pixels beyond the map, as when the image is larger than the map was built for, become nodata
    // instead of reading past its end.
    if (r < 0 || r >= state->indexMap.size())
        return stripeNodata(state);
    // With base 40 and indexMap[7] = 3, pixel 7 takes entry 43 of the colour line.
    return stripeLineColor(state, base + state->indexMap[r]);
}

// The drawer's image as unpadded 32-bit pixels, or null.
QRgb* stripePixels(QImage* image)
{
    // The painters address a pixel as y * width + x, which is right only when rows carry no
    // padding.
    if (!image || image->isNull() || image->depth() != 32 || image->bytesPerLine() != image->width() * 4)
        return nullptr;
    // bits() detaches an image that shares its pixels, so painting here does not alter another
    // holder's copy.
    return reinterpret_cast<QRgb*>(image->bits());
}

// Pixels [from, to) along the stripe direction, across pixel r, take colour c; columns form: along is x.
void stripeRun(QRgb* pixels, int width, bool rowsForm, int r, int from, int to, QRgb c)
{
    // A run along x is contiguous and can be filled at once; along y it steps by a whole row per
    // pixel. Nothing is clipped here, so callers pass a range that lies inside the image.
    if (!rowsForm) {
        std::fill(pixels + static_cast<long long>(r) * width + from, pixels + static_cast<long long>(r) * width + to,
                  c);
        return;
    }
    for (int y = from; y < to; ++y)
        pixels[static_cast<long long>(y) * width + r] = c;
}

// Fills along-pixels [from, from + w) for every across pixel with colourOf(r), clipped to the image.
template <class ColourOf>
void stripeFill(QImage* image, bool rowsForm, int from, int w, ColourOf colourOf)
{
    QRgb* pixels = stripePixels(image);
    if (!pixels)
        return;
    const int width = image->width();
    const int along = rowsForm ? image->height() : width;
    const int across = rowsForm ? width : image->height();
    const int a = std::max(from, 0);
    // Summed in 64 bits so that from + w cannot overflow. A stripe from -3 with width 10 is cut to
    // pixels 0 to 6, and one wholly outside leaves an empty range that the next test drops.
    const int b = int(std::min<long long>(static_cast<long long>(from) + w, along));
    if (a >= b)
        return;
    if (!rowsForm) {
        for (int r = 0; r < across; ++r)
            stripeRun(pixels, width, false, r, a, b, colourOf(r));
        return;
    }
    // Rows form: the colours of one row once, then copied to each row of the band.
    thread_local QVector<QRgb> colours;
    // The buffer survives between calls, so it is sized again for each image; the entries in use
    // are all overwritten below.
    colours.resize(across);
    for (int r = 0; r < across; ++r)
        colours[r] = colourOf(r);
    for (int y = a; y < b; ++y)
        std::memcpy(pixels + static_cast<long long>(y) * width, colours.constData(), size_t(across) * sizeof(QRgb));
}

// Axis 1 is the index axis, as in the accumulation, so both sides agree on when a new line begins.
int stripeIndexLine(const ViewDataDims* dims)
{
    return positionIndex(axisPosition(dims, 1), axisStart(dims, 1), axisResolution(dims, 1));
}

int stripeScanIndex(const ViewDataDims* dims, int axis)
{
    return positionIndex(axisPosition(dims, axis), axisStart(dims, axis), axisResolution(dims, axis));
}

// A new index line is recorded (the accumulation then holds that line's positions) and, unless the lines share the
// picture, clears the drawer once; answers false (outputs null) when no position is current.
bool stripeBegin(const ViewDataDims* dims, ViewState* state, const void** output, int* outputCount, bool clears)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !state->drawer)
        return false;
    const int q = stripeIndexLine(dims);
    // The drawer is cleared once per line because the line is recorded right after. Recording
    // comes before the position test, so a slice off the scan axis still ends the accumulation's
    // clearing of its buffer.
    if (q != ext->lastIndexLine) {
        if (clears)
            state->drawer->h2dClearBuffer();
        ext->lastIndexLine = q;
    }
    // The accumulation sets -1 for a slice it could not place. Leaving here keeps the painters
    // from using its lineOffset, which is -1 as well.
    if (ext->currentPosition == -1) {
        *output = nullptr;
        *outputCount = 0;
        return false;
    }
    return true;
}

void drawEncodedStripe(const ViewDataDims* dims, ViewState* state, const void** output, int* outputCount, int axis,
                       bool rowsForm)
{
    if (!stripeBegin(dims, state, output, outputCount, true))
        return;
    const int i = stripeScanIndex(dims, axis);
    // A position outside the map has no pixel to start from, so the picture stays as it is.
    if (i < 0 || i >= state->pixelMap.size())
        return;
    // pixelMap gives the stripe's first pixel along the scan direction; the width is measured
    // against the image height in the rows form and the width in the columns form.
    const int x0 = state->pixelMap[i];
    const int w = positionWidthPixels(axisPositionCount(dims, axis), rowsForm ? state->imageHeight : state->imageWidth,
                                      state->pixelMap, i);
    const bool complete = isPositionGroupComplete(i, state->pixelMap, state->positionPending);
    // Where this position's samples begin in the accumulated block, and so in the colour line made
    // from it.
    const long long base = state->extendedProperties->lineOffset;
    const QRgb nodata = stripeNodata(state);
    H2dDrawer* drawer = state->drawer;
    drawer->lock();
    // Until the position's group is complete, the stripe is painted in nodata across its full
    // length; the lookup through the colour line starts once it is.
    stripeFill(drawer->h2dImage(), rowsForm, x0, w,
               [&](int r) { return complete ? stripeIndexedColor(state, r, base) : nodata; });
    drawer->unlock();
}

void drawMergedStripe(const ViewDataDims* dims, ViewState* state, const void** output, int* outputCount, int axis,
                      bool rowsForm, bool singleBeam)
{
    // The index lines share this picture, so a new line is recorded without clearing what the
    // others have drawn.
    if (!stripeBegin(dims, state, output, outputCount, false))
        return;
    const double resolution = axisResolution(dims, 1);
    // An axis from 0 to 20 in steps of 5 gives 4 + 1 = 5 lines. A resolution of 0 would divide by
    // zero and counts as one line.
    const int lines = resolution == 0.0 ? 1 : truncation((axisStop(dims, 1) - axisStart(dims, 1)) / resolution + 1.0);
    const int q = stripeIndexLine(dims);
    const int i = stripeScanIndex(dims, axis);
    if (lines <= 0 || q < 0 || i < 0 || i >= state->pixelMap.size())
        return;
    const int x0 = state->pixelMap[i];
    const int w = positionWidthPixels(axisPositionCount(dims, axis), rowsForm ? state->imageHeight : state->imageWidth,
                                      state->pixelMap, i);
    const bool complete = isPositionGroupComplete(i, state->pixelMap, state->positionPending);
    const long long base = state->extendedProperties->lineOffset;
    const QRgb nodata = stripeNodata(state);
    H2dDrawer* drawer = state->drawer;
    drawer->lock();
    QImage* image = drawer->h2dImage();
    QRgb* pixels = stripePixels(image);
    if (pixels) {
        const int width = image->width();
        const int along = rowsForm ? image->height() : width;
        const int across = rowsForm ? width : image->height();
        const int band = across / lines;
        const int a = std::max(x0, 0);
        const int b = int(std::min<long long>(static_cast<long long>(x0) + w, along));
        // stripeRun does not clip, so the test is made here, both across the stripe and for a
        // range along it that clipping left empty.
        const auto run = [&](long long r, QRgb c) {
            if (r >= 0 && r < across && a < b)
                stripeRun(pixels, width, rowsForm, int(r), a, b, c);
        };
        if (singleBeam) {
            // One beam has one value per position, so the colour found for pixel 0 fills the whole
            // band.
            const QRgb c = complete ? stripeIndexedColor(state, 0, base) : nodata;
            for (long long r = static_cast<long long>(q) * band; r < static_cast<long long>(q) * band + band; ++r)
                run(r, c);
        } else {
            // The row count comes from the view's state, whereas the band's start comes from the
            // image. With k = 0 the loop does not run, so the division by k is never reached.
            const int k = truncation(state->bandRows);
            for (int j = 0; j < k; ++j) {
                // Spreads the full stripe over the band's rows: with 100 pixels across and k = 20,
                // row 5 takes the colour that pixel 25 would have in an unmerged stripe. The
                // double quotient matters, as j / k in integers would be 0 for each row.
                const int sample = truncation(double(j) / k * across);
                run(static_cast<long long>(q) * band + j, complete ? stripeIndexedColor(state, sample, base) : nodata);
            }
        }
    }
    drawer->unlock();
}

// Copies `from` into `to` moved by `shift` pixels along the stripe direction; what the move uncovers takes the
// background.
void scrollingShiftedCopy(const QImage& from, QImage& to, bool rowsForm, int shift, QRgb background)
{
    const int width = from.width();
    const int height = from.height();
    const auto* source = reinterpret_cast<const QRgb*>(from.constBits());
    auto* target = reinterpret_cast<QRgb*>(to.bits());
    if (!rowsForm) {
        // The number of pixels that survive the move. With width 100 and shift 12, pixels 0 to 87
        // land on 12 to 99 and the first 12 turn to background; with -12, pixels 12 to 99 land on
        // 0 to 87 and the last 12 do. A shift of the full width or more keeps none.
        const int moved = std::max(0, width - std::abs(shift));
        for (int y = 0; y < height; ++y) {
            const QRgb* s = source + static_cast<long long>(y) * width;
            QRgb* t = target + static_cast<long long>(y) * width;
            if (shift >= 0) {
                std::fill(t, t + (width - moved), background);
                std::memcpy(t + (width - moved), s, size_t(moved) * sizeof(QRgb));
            } else {
                std::memcpy(t, s + (width - moved), size_t(moved) * sizeof(QRgb));
                std::fill(t + moved, t + width, background);
            }
        }
        return;
    }
    const int moved = std::max(0, height - std::abs(shift));
    // Whole rows move at once, so the counts below are rows times this length, held in 64 bits.
    const long long line = width;
    if (shift >= 0) {
        std::fill(target, target + (height - moved) * line, background);
        std::memcpy(target + (height - moved) * line, source, size_t(moved * line) * sizeof(QRgb));
    } else {
        std::memcpy(target, source + (height - moved) * line, size_t(moved * line) * sizeof(QRgb));
        std::fill(target + moved * line, target + height * line, background);
    }
}

void drawScrollingStripe(const ViewDataDims* dims, ViewState* state, const void** output, int* outputCount, int axis,
                         bool rowsForm)
{
    if (!stripeBegin(dims, state, output, outputCount, true))
        return;
    ExtendedProperties* ext = state->extendedProperties;
    const int n = ext->visiblePositions;
    const int t = truncation(ext->stripeWidth);
    const int e = axisPositionCount(dims, axis);
    const int u = stripeScanIndex(dims, axis);
    H2dDrawer* drawer = state->drawer;
    drawer->lock();
    // Read before it is overwritten below, because the shift is measured from the window in which
    // the previous position stood.
    const int p = ext->lastDrawnPosition;
    if (!rowsForm)
        ext->lastDrawnPosition = u;
    if (t == 0 && !isPositionGroupComplete(u, state->pixelMap, state->positionPending)) {
        drawer->unlock();
        return;
    }
    if (rowsForm)
        ext->lastDrawnPosition = u;
    const QImage* old = drawer->h2dImage();
    // The shifted copy relies on this layout check, and a window without slots has nothing to
    // show. Both exits release the lock.
    if (!stripePixels(const_cast<QImage*>(old)) || n <= 0) {
        drawer->unlock();
        return;
    }
    // The new picture is put together apart from the old one, which stays on display until
    // h2dSetImage replaces it.
    QImage next(old->size(), old->format());
    // Up to three quarters of the window the picture stands; then the position stays in that slot until the
    // window holds the axis's last n positions, the last one in the last slot.
    const auto firstVisibleAt = [&](int position) { return scrollWindowFirst(position, n, e); };
    const int first = firstVisibleAt(u);
    const int slot = u - first;
    // The picture moves by as many slots as the window did: right when it went back, left when it went on.
    const int moved = p >= 0 ? std::max(-n, std::min(n, firstVisibleAt(p) - first)) : 0;
    // If the window's first position goes from 4 to 6 and t is 5, moved is -2 and the picture goes
    // 10 pixels left. Moves are limited to n slots, beyond which nothing of the old window remains
    // in view. Without a previous position there is no shift.
    const int shift = t * moved;
    const QRgb background = drawer->h2dBackgroundColor() | stripeOpaque;
    scrollingShiftedCopy(*old, next, rowsForm, shift, background);
    const int along = rowsForm ? next.height() : next.width();
    // Positions are found in the colour line by samplesPerBeam and not by lineOffset, because
    // slots other than the current one are painted too. The colour line therefore has to cover the
    // whole accumulated block with that many samples per position.
    const long long spb = dims->samplesPerBeam;
    const QVector<quint8>& acquired = ext->acquiredPositions;
    const auto drawSlot = [&](int at, long long position) {
        // The axis's last position reaches the image's edge, whatever the stripe width.
        const int w = position == e - 1 ? along - at : t;
        // A window longer than the axis has slots that no position fills; they are shown as
        // nodata, and the test also guards the lookups below.
        if (position < 0 || position >= e) {
            const QRgb nodata = stripeNodata(state);
            stripeFill(&next, rowsForm, at, w, [&](int) { return nodata; });
            return;
        }
        // A position that brought nothing shows the background, as before the window scrolled: its colour line
        // entries hold only the line's fill, which a new layout changes.
        if (position < acquired.size() && !acquired[int(position)]) {
            stripeFill(&next, rowsForm, at, w, [&](int) { return background; });
            return;
        }
        const long long base = position * spb;
        stripeFill(&next, rowsForm, at, w, [&](int r) { return stripeIndexedColor(state, r, base); });
    };
    // The current position is repainted even when the window stands still, since its samples have
    // just changed.
    drawSlot(t * slot, static_cast<long long>(first) + slot);
    // The window went back, so the move uncovered slots at the start. They are painted again from
    // the colour line, which still holds those positions.
    if (moved > 0) {
        for (int j = 0; j < moved; ++j)
            drawSlot(j * t, static_cast<long long>(first) + j);
    } else if (moved < 0) {
        // The window went on, so slots were uncovered at the end: with n = 8 and moved = -2, slots
        // 7 and 6.
        for (int j = 0; j < -moved; ++j)
            drawSlot(t * (n - 1 - j), static_cast<long long>(first) + n - 1 - j);
    }
    // The pixels past the last slot belong to the axis's last position only; elsewhere a shift back would leave
    // there a column of the window it came from.
    if (static_cast<long long>(first) + n - 1 != e - 1 && t * n < along)
        stripeFill(&next, rowsForm, t * n, along - t * n, [&](int) { return background; });
    // Set while still locked, so the displayed image goes from the old window to the finished new
    // one.
    drawer->h2dSetImage(next);
    drawer->unlock();
}

} // namespace

// The axis chooses where the stripe lies, while the colours come from lineOffset, which the
// accumulation derives from axis 0.
void drawEncodedStripeColumns(const ViewDataDims* dims, ViewState* state, const void*, int, const void** output,
                              int* outputCount, SliceDrawInfo*, int axis)
{
    drawEncodedStripe(dims, state, output, outputCount, axis, false);
}

void drawEncodedStripeRows(const ViewDataDims* dims, ViewState* state, const void*, int, const void** output,
                           int* outputCount, SliceDrawInfo*, int axis)
{
    drawEncodedStripe(dims, state, output, outputCount, axis, true);
}

// The callback forms match the DrawCallback signature, which has no room for an axis, and fix it
// to 0, the axis by which slices are stored.
void drawEncodedStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                      const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawEncodedStripeColumns(dims, state, input, count, output, outputCount, info, 0);
}

void drawEncodedStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                   const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawEncodedStripeRows(dims, state, input, count, output, outputCount, info, 0);
}

// With singleBeam the band takes one colour; otherwise it shows the stripe scaled to bandRows
// rows.
void drawMergedStripeColumns(const ViewDataDims* dims, ViewState* state, const void*, int, const void** output,
                             int* outputCount, SliceDrawInfo*, int axis, bool singleBeam)
{
    drawMergedStripe(dims, state, output, outputCount, axis, false, singleBeam);
}

void drawMergedStripeRows(const ViewDataDims* dims, ViewState* state, const void*, int, const void** output,
                          int* outputCount, SliceDrawInfo*, int axis, bool singleBeam)
{
    drawMergedStripe(dims, state, output, outputCount, axis, true, singleBeam);
}

void drawMergedStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                     const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawMergedStripeColumns(dims, state, input, count, output, outputCount, info, 0, false);
}

void drawMergedStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                  const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawMergedStripeRows(dims, state, input, count, output, outputCount, info, 0, false);
}

// Differs from the plain merged callback in the last argument alone, which selects the one-colour
// band.
void drawMergedSingleBeamStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                               const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawMergedStripeColumns(dims, state, input, count, output, outputCount, info, 0, true);
}

void drawMergedSingleBeamStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                            const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawMergedStripeRows(dims, state, input, count, output, outputCount, info, 0, true);
}

// Here the axis also chooses the samples, since each slot's colours are found from the position
// itself.
void drawScrollingStripeColumns(const ViewDataDims* dims, ViewState* state, const void*, int, const void** output,
                                int* outputCount, SliceDrawInfo*, int axis)
{
    drawScrollingStripe(dims, state, output, outputCount, axis, false);
}

void drawScrollingStripeRows(const ViewDataDims* dims, ViewState* state, const void*, int, const void** output,
                             int* outputCount, SliceDrawInfo*, int axis)
{
    drawScrollingStripe(dims, state, output, outputCount, axis, true);
}

// repaintAcquiredPositions looks for this callback and its rows twin by address to decide which
// position to paint last. A wrapper around either in a chain would lose that order, and the window
// could end on the farthest held position.
void drawScrollingStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                        const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawScrollingStripeColumns(dims, state, input, count, output, outputCount, info, 0);
}

void drawScrollingStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                     const void** output, int* outputCount, SliceDrawInfo* info)
{
    drawScrollingStripeRows(dims, state, input, count, output, outputCount, info, 0);
}
