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

// The merged encoded C-scan, whose picture holds every index line: line q keeps its positions in a block of its own
// (positions x samplesPerLine from q x that block on, acquiredPositions from q x positions on), nothing is zeroed
// on a new line, and the next steps receive the line's block. A slice outside either axis gives null and 0.
void accumulateSliceEveryIndexLineCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                           const void** output, int* outputCount, SliceDrawInfo* info);

// Paints every acquired position again from the accumulation through the chain's colouring and line steps (the
// preparation steps are left out), as if each position's slice had just come; under the data-feed lock. A view that
// keeps every index line (acquiredPositions a whole multiple of the positions) gets each line's positions at its
// index position.
void repaintAcquiredPositions(const ViewDataDims* dims, ViewState* state, const QList<DrawCallback>& chain);
