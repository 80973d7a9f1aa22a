#pragma once

#include "views/process/DrawCallback.h"

#include <QList>

struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// The preparation steps of the encoded views: each slice is stored in the view's accumulation buffer at its
// scan-axis position, m samples per position, and the next steps receive the whole accumulated block. A slice
// outside the scan axis gives null and 0 and sets currentPosition and lineOffset to -1. A new index line zeroes
// the buffer first. Nothing is written outside the buffer, whatever the slice's size or the axis.
void accumulateSliceByLine(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount);
// m = samplesPerLine (the bucket stripes of the stripe views).
void accumulateSliceByLineCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                   const void** output, int* outputCount, SliceDrawInfo* info);
// m = samplesPerBeam (the single-pass views that keep a whole beam per position).
void accumulateSliceByBeam(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                           const void** output, int* outputCount, SliceDrawInfo* info);

// Paints every acquired position again from the accumulation through the chain's colouring and line steps (the
// preparation steps are left out), as if each position's slice had just come; under the data-feed lock.
void repaintAcquiredPositions(const ViewDataDims* dims, ViewState* state, const QList<DrawCallback>& chain);
