#pragma once

#include "views/process/DrawCallback.h"

struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// The line painters of the scrolling views: each frame's colour line becomes the next line of the drawer's frame
// layer (a column for the Columns forms, a row for the Rows forms), and the displayed image becomes a copy of the
// frame layer. Lines are written unmirrored; the drawer mirrors orientations 1 and 3 when it shows them. While
// paused the newest line replaces the previous one. Each holds the drawer's lock and releases it on every path.

// Stacking: the line is written at writePosition, which advances; at the end of the image the picture moves back
// by scrollStep lines and writing continues behind the moved content.
void scrollWrapColumns(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo* info);
void scrollWrapRows(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                    int* outputCount, SliceDrawInfo* info);
// Smooth: the whole picture moves one line on (right, resp. down) and the newest line enters at the first one.
void scrollShiftColumns(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                        int* outputCount, SliceDrawInfo* info);
void scrollShiftRows(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                     int* outputCount, SliceDrawInfo* info);
// The colouring step of a scrolling view that shows no data: the colour line becomes the drawer's background, so
// the next line written is blank.
void blankColorLineCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                            const void** output, int* outputCount, SliceDrawInfo* info);
