#pragma once

struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// One step of a view's drawing chain. It reads (input, count) and may hand the next step other data by writing
// through (output, outputCount); most steps leave them as they are. The slice header is null for a slice list.
using DrawCallback = void (*)(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                              const void** output, int* outputCount, SliceDrawInfo* info);
