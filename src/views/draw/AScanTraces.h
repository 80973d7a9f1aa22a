#pragma once

#include "views/process/DrawCallback.h"

#include <QRgb>
#include <QVector>

class H2dDrawer;
class ScanAssembler;
struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// The A-scan's draw callbacks: the trace in one of three forms, the overlay marks, the peak-hold envelope and the
// reference trace. Samples beyond full scale (the codes 32753 to 32755) are never drawn. Each passes its input to
// the next step unless said otherwise.

// The trace of the input samples: smooth when antialiased, min-max lines when there are fewer time pixels than
// samples, else one polyline. A null input gives a null output.
void drawAScanCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo* info);
// The samples from firstSample to min(lastSample, count - 1), with the drawer's pen, under its lock.
void drawTracePolyline(const ScanAssembler& assembler, H2dDrawer* drawer, const ViewState* state, const short* samples,
                       int count);
void drawTraceMinMax(const ScanAssembler& assembler, H2dDrawer* drawer, const ViewState* state, const short* samples,
                     int count);
void drawTraceSmooth(const ScanAssembler& assembler, H2dDrawer* drawer, const ViewState* state, const short* samples,
                     int count);
// The marker line, the zone, the band and the second marker of the view's record.
void drawAScanOverlays(const ScanAssembler& assembler, ViewState* state, H2dDrawer* drawer,
                       const QVector<int>& indexMap);
// Peak hold of envelopeMax and, for a bipolar signal, envelopeMin, over the entries the slice has.
void updateEnvelopeCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                            const void** output, int* outputCount, SliceDrawInfo* info);
void drawEnvelopeCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                          int* outputCount, SliceDrawInfo* info);
void drawReferenceTraceCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info);
// Wedge-delay curve view: holds each entry's peak and its position; hands on heldPositions.
void peakHoldCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                      int* outputCount, SliceDrawInfo* info);
void setTracePenCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo* info);
void clearDrawerCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo* info);

// Whether the drawer clears to opaque black (the clear makes every background opaque).
bool isBlackBackground(H2dDrawer* drawer);

constexpr QRgb referenceTraceColor = 0xFF808080u;
constexpr QRgb secondMarkerColor = 0x0000FFu;
