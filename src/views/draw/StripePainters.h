#pragma once

#include "views/process/DrawCallback.h"

struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// The line painters of the encoded views: after the accumulation and the colouring of one slice they copy the
// colour line into the drawer's image as the band of the slice's encoder position. `axis` selects the encoder axis
// that runs across the image (0 the scan axis); the callbacks pass 0. Each holds the drawer's lock while it reads or
// writes the images and releases it on every path; nothing is drawn outside the image, the colour line or the maps.

// One band per position along x (rows: along y): each pixel of the stripe takes the colour line entry that
// indexMap names, or nodata while another position sharing its pixels has no data yet. A new index line clears the
// drawer first.
void drawEncodedStripeColumns(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                              const void** output, int* outputCount, SliceDrawInfo* info, int axis);
void drawEncodedStripeRows(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount, SliceDrawInfo* info, int axis);
void drawEncodedStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                      const void** output, int* outputCount, SliceDrawInfo* info);
void drawEncodedStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                   const void** output, int* outputCount, SliceDrawInfo* info);

// The merged form: every index line is a horizontal band (rows form: vertical) of image / trunc(L) pixels, L the
// index-axis position count; a single-beam scan fills its band in one colour, several beams fill trunc(bandRows)
// rows of it. No clearing on an index-line change.
void drawMergedStripeColumns(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                             const void** output, int* outputCount, SliceDrawInfo* info, int axis, bool singleBeam);
void drawMergedStripeRows(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                          int* outputCount, SliceDrawInfo* info, int axis, bool singleBeam);
void drawMergedStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                     const void** output, int* outputCount, SliceDrawInfo* info);
void drawMergedStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                  const void** output, int* outputCount, SliceDrawInfo* info);
void drawMergedSingleBeamStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                               const void** output, int* outputCount, SliceDrawInfo* info);
void drawMergedSingleBeamStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                            const void** output, int* outputCount, SliceDrawInfo* info);

// The scrolling window: the image shows visiblePositions positions of trunc(stripeWidth) pixels each. Up to three
// quarters of the window the picture stands still; beyond, it scrolls so that the current position stays in that
// slot (moving forward shifts it left, moving back right, and the uncovered slots are redrawn from the colour line);
// near the end of the axis it stands on the last window. The colour line holds every position's samples; a slot of
// a position not acquired (ExtendedProperties::acquiredPositions) shows the background.
void drawScrollingStripeColumns(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info, int axis);
void drawScrollingStripeRows(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                             const void** output, int* outputCount, SliceDrawInfo* info, int axis);
void drawScrollingStripeColumnsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                        const void** output, int* outputCount, SliceDrawInfo* info);
void drawScrollingStripeRowsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                     const void** output, int* outputCount, SliceDrawInfo* info);
