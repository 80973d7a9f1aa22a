#pragma once

#include "views/process/DrawCallback.h"

#include <QtGlobal>

namespace zor::datasource {
struct SliceList;
}
struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// The colour table of a view: 8190 gradient colours, then the three special ones.
constexpr int colorTableSize = 8193;
constexpr int nodataColorIndex = 8190;
constexpr int noiftColorIndex = 8191;
constexpr int filteredColorIndex = 8192;
constexpr int depthColorBase = 4095;
constexpr qint16 nodataSample = 32753;
constexpr qint16 noiftSample = 32754;
constexpr qint16 filteredSample = 32755;

// The colour table entry of a sample: amplitudes below and above zero are binned from different offsets, so 4094
// is never produced; the three codes above full scale give the special colours.
inline int paletteIndex16Bits(qint16 sample)
{
    const int v = sample;
    // Amplitudes, without a branch on the sign: the non-negative ones start 8 further up.
    if (unsigned(v + 32752) <= 65504u)
        return (v + 32752 + (int(v >= 0) << 3)) >> 3;
    if (v < 0)
        return 0;
    if (v <= 32755)
        return v - 32753 + nodataColorIndex;
    return 8189;
}

// The upper half of the table for a ratio clamped to [0, 1]; a NaN counts as 1.
int depthIndex16Bits(double ratio);

// The magnitude in 16 bits, as the threshold compares it: -32768 stays negative.
inline qint16 magnitude16(qint16 v)
{
    // Without a branch on the sign, which random data would mispredict.
    const int a = v;
    const int sign = a >> 31;
    return qint16((a ^ sign) - sign);
}

// Lays the colour line out anew: the next writer re-creates it with the length, filled with the colour.
void resizeColorLine(ViewState* state, int length, int fillColor);
// Creates the colour line when it is empty.
void ensureColorLine(ViewState* state);

// Whether every slice drawn on the pixel's line is present (columns are lines for orientation 0-1).
bool isPixelCovered(const ViewState* state, bool columnsAreLines, const zor::datasource::SliceList* list, int row,
                    int column, int width, int height);

// Image colourings: every pixel of the drawer's image through indexMap.
void colorAndDrawIndexedImage16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                    const void** output, int* outputCount, SliceDrawInfo* info);
void colorAndDrawStripeList16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                  const void** output, int* outputCount, SliceDrawInfo* info);
// Whether the stripe-list depth C-scan can colour a scan of that type (Linear and Conventional only).
bool depthCScanStripesDrawable(int scanType);
void colorAndDrawStripeListDepthCScan16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                            const void** output, int* outputCount, SliceDrawInfo* info);
void colorAndDrawStripeListDepthTop16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                          const void** output, int* outputCount, SliceDrawInfo* info);
void colorAndDrawStripeListDepthEnd16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                          const void** output, int* outputCount, SliceDrawInfo* info);

// Line colourings: entries of colorLine, which the stripe painters copy into the image.
void colorData16Bits(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                     int* outputCount, SliceDrawInfo* info);
void colorData16BitsInWindow(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                             const void** output, int* outputCount, SliceDrawInfo* info);
void colorData16BitsForPosition(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info);
void colorData16BitsForDepthCScan(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                  const void** output, int* outputCount, SliceDrawInfo* info);
void colorData16BitsForDepthTop(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info);
void colorData16BitsForDepthEnd(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info);
void fillColorLineFiltered(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount, SliceDrawInfo* info);
