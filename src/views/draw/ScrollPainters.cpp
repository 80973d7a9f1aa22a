/*
 * Adds the newest colour line to a scrolling picture kept in the drawer's frame layer, then makes
 * that layer the displayed image. The wrapping form keeps a write position between calls and moves
 * the picture when that position has reached the end; the shifting form moves it one line per call
 * unless paused and needs no position. Both run from lock to unlock on one 32-bit unpadded layer,
 * which lets them treat the pixels as a flat array. The colour line has to be filled before either
 * runs, by a colouring step or by the blanking step.
 */
#include "views/draw/ScrollPainters.h"

#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewState.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Locks the drawer and answers its frame layer; null (and unlocked) when it is not 32-bit unpadded pixels.
QImage* scrollLockedLayer(H2dDrawer* drawer)
{
    // The layer is fetched under the lock. A caller that gets an image has to unlock the drawer
    // when done; one that gets null must not.
    drawer->lock();
    QImage* image = drawer->h2dFrameLayer();
    if (image && !image->isNull() && image->depth() == 32 && image->bytesPerLine() == image->width() * 4)
        return image;
    drawer->unlock();
    return nullptr;
}

void scrollWrap(ViewState* state, bool rowsForm)
{
    ExtendedProperties* ext = state->extendedProperties;
    H2dDrawer* drawer = state->drawer;
    QImage* layer = ext && drawer ? scrollLockedLayer(drawer) : nullptr;
    if (!layer)
        return;
    const int width = layer->width();
    const int h = rowsForm ? layer->height() : width;
    if (ext->writePosition > 0 && state->paused)
        --ext->writePosition;
    if (ext->writePosition >= h) {
        // A step of 0 would keep writing past the end and freeze the picture: move by one line at least.
        const int b = std::max(1, std::min(ext->scrollStep, h));
        const QRgb background = drawer->h2dBackgroundColor() | 0xFF000000u;
        auto* pixels = reinterpret_cast<QRgb*>(layer->bits());
        const int lastFilled = std::min(2 * (h - b) - 1, h - 1);
        if (rowsForm) {
            // Source and target overlap whenever b is less than half of h, so this has to be
            // memmove.
            std::memmove(pixels, pixels + static_cast<long long>(b) * width,
                         size_t(h - b) * size_t(width) * sizeof(QRgb));
            if (h - b + 1 <= lastFilled)
                std::fill(pixels + static_cast<long long>(h - b + 1) * width,
                          pixels + static_cast<long long>(lastFilled + 1) * width, background);
        } else {
            for (int y = 0; y < layer->height(); ++y) {
                QRgb* line = pixels + static_cast<long long>(y) * width;
                std::memmove(line, line + b, size_t(h - b) * sizeof(QRgb));
                if (h - b + 1 <= lastFilled)
                    std::fill(line + h - b + 1, line + lastFilled + 1, background);
            }
        }
        ext->writePosition = h - b;
    }
    if (rowsForm)
        fillImageRow(state, layer, ext->writePosition);
    else
        fillImageColumn(state, layer, ext->writePosition);
    // Shared, not copied: the next write into the frame layer detaches it.
    drawer->h2dSetImage(*layer);
    // Names the next line to write and may equal h until the following call, which then moves the
    // picture first.
    ++ext->writePosition;
    drawer->unlock();
}

void scrollShift(ViewState* state, bool rowsForm)
{
    H2dDrawer* drawer = state->drawer;
    QImage* layer = drawer ? scrollLockedLayer(drawer) : nullptr;
    if (!layer)
        return;
    const int width = layer->width();
    const int height = layer->height();
    const int step = state->paused ? 0 : 1;
    // Built in a second image, so the copies below never read pixels they have already
    // overwritten. With step 0 the picture is copied in place and its first line is written anew.
    QImage next(layer->size(), layer->format());
    const auto* from = reinterpret_cast<const QRgb*>(layer->constBits());
    auto* to = reinterpret_cast<QRgb*>(next.bits());
    if (rowsForm) {
        std::memcpy(to + static_cast<long long>(step) * width, from,
                    size_t(height - step) * size_t(width) * sizeof(QRgb));
        // What the line leaves of row 0 keeps the old row.
        if (step != 0)
            std::memcpy(to, from, size_t(width) * sizeof(QRgb));
        fillImageRow(state, &next, 0);
    } else {
        for (int y = 0; y < height; ++y) {
            const QRgb* s = from + static_cast<long long>(y) * width;
            QRgb* t = to + static_cast<long long>(y) * width;
            std::memcpy(t + step, s, size_t(width - step) * sizeof(QRgb));
            t[0] = s[0];
        }
        fillImageColumn(state, &next, 0);
    }
    *layer = next;
    drawer->h2dSetImage(next);
    drawer->unlock();
}

} // namespace

void scrollWrapColumns(const ViewDataDims*, ViewState* state, const void*, int, const void**, int*, SliceDrawInfo*)
{
    scrollWrap(state, false);
}

void scrollWrapRows(const ViewDataDims*, ViewState* state, const void*, int, const void**, int*, SliceDrawInfo*)
{
    scrollWrap(state, true);
}

void scrollShiftColumns(const ViewDataDims*, ViewState* state, const void*, int, const void**, int*, SliceDrawInfo*)
{
    scrollShift(state, false);
}

void scrollShiftRows(const ViewDataDims*, ViewState* state, const void*, int, const void**, int*, SliceDrawInfo*)
{
    scrollShift(state, true);
}

void blankColorLineCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                            int* outputCount, SliceDrawInfo*)
{
    *output = input;
    *outputCount = count;
    if (!state->drawer)
        return;
    const QRgb background = state->drawer->h2dBackgroundColor() | 0xFF000000u;
    // Takes the larger of the two lengths, so the line never shrinks; fill also resizes it to that
    // length.
    const int length = std::max(state->colorLineLength, state->colorLine.size());
    state->colorLine.fill(background, length);
}
