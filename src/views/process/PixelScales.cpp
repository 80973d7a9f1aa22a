/*
 * Turns a view's data counts and image size into the ratios that map data rows and columns to
 * pixels. The CalculateRatio functions write into the scale record the state points to, and
 * without a record they return and leave the state as it was. The top view, B-scan and encoded
 * stripe share one column layout, and the last then overwrites two of its fields, so that order
 * matters. The encoded views take their column quantity from the encoder range rather than from
 * the frames received.
 */
#include "views/process/PixelScales.h"

#include "config/prefs/Prefs.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

// The pixels across the data's columns (A) and along its rows (B).
int scalesAcross(const ViewState& state)
{
    // Orientations 0 and 1 run the columns across the image width; higher values swap the two
    // image sides, here and in scalesAlong.
    return state.orientation <= 1 ? state.imageWidth : state.imageHeight;
}

int scalesAlong(const ViewState& state)
{
    return state.orientation <= 1 ? state.imageHeight : state.imageWidth;
}

// The intervals between n rows; one when there is a single row.
float scalesIntervals(long long n)
{
    // With n - 1 intervals the first and last rows fall on the two edges of the extent.
    return float(std::max(n - 1, 1LL));
}

float scalesCount(long long n)
{
    return float(std::max(n, 1LL));
}

// A span that would divide by zero counts as one.
float scalesSpan(long long span)
{
    return span == 0 ? 1.0f : float(span);
}

// The top view's layout over a column count.
void scalesStripeColumns(const ViewDataDims& dims, ViewState& state, int columns)
{
    ExtendedProperties& ext = *state.extendedProperties;
    ext.firstColumn = 0;
    ext.stripeLength = int(dims.samplesPerBeam);
    ext.columnQty = columns;
    ext.stripeCount = columns;
    ext.firstRow = 0;
    // Beyond orientation 3 the counts above are updated but the ratios keep their earlier values.
    if (state.orientation > 3)
        return;
    const float a = float(scalesAcross(state));
    const float b = float(scalesAlong(state));
    // For example, 201 samples along 400 pixels have 200 intervals: 0.5 row per pixel and 2 pixels
    // per row.
    ext.rowsPerPixel = scalesIntervals(dims.samplesPerBeam) / b;
    ext.columnsPerPixel = float(columns) / a;
    // A column is an area, not a point, so the full count divides the width: 100 columns over 400
    // pixels are 4 pixels wide each.
    ext.stripeWidth = a / scalesCount(columns);
    ext.pixelsPerRow = b / scalesIntervals(dims.samplesPerBeam);
}

double scalesAScanMaxAmplitude()
{
    // The guard lives until the return, so the preference is read inside the transaction.
    param::Transaction guard;
    if (const auto* prefs = dynamic_cast<const config::Prefs*>(param::Prefs::instance()))
        return prefs->aScanDisplayRange.maxAmplitude();
    // Taken when the preferences are not of the expected type; 100 % leaves the A-scan's vertical
    // ratio unscaled.
    return 100.0;
}

} // namespace

int encoderPositionCount(const ViewDataDims& dims)
{
    const bool indexAxis = dims.encodingMode == 2 && dims.useScanAxis == 0;
    const double start = indexAxis ? dims.indexStart : dims.scanStart;
    const double end = indexAxis ? dims.indexEnd : dims.scanEnd;
    const double step = indexAxis ? dims.indexStep : dims.scanStep;
    if (step == 0.0)
        return 1;
    // Both ends are positions, hence the added one: 0 to 100 in steps of 5 is 20 steps and 21
    // positions. A range running against the step's sign, or a quotient saturated at the int
    // limit, falls back to 1.
    const int steps = truncation((end - start) / step);
    return steps >= 0 && steps < 2147483647 ? steps + 1 : 1;
}

void CalculateRatioCScan(const ViewDataDims& dims, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    ExtendedProperties& ext = *state.extendedProperties;
    const int lines = state.samplesPerLine;
    ext.firstColumn = 0;
    ext.firstRow = 0;
    ext.columnQty = dims.frameQty;
    ext.stripeCount = dims.frameQty;
    ext.stripeLength = lines;
    const float a = float(scalesAcross(state));
    const float b = float(scalesAlong(state));
    if (state.orientation <= 3) {
        ext.rowsPerPixel = scalesIntervals(lines) / b;
        ext.columnsPerPixel = float(dims.frameQty) / a;
        ext.stripeWidth = a / scalesCount(dims.frameQty);
        ext.pixelsPerRow = b / scalesIntervals(lines);
    }
    // These writes apply in every orientation and replace the frame count and the interval-based
    // row ratio set above; pixelsPerRow keeps the interval form.
    ext.columnQty = encoderPositionCount(dims);
    ext.writePosition = 0;
    ext.scrollKind = 3;
    ext.rowsPerPixel = float(lines) / b;
    ext.scrollStep = truncation(a * 0.5);
}

void CalculateRatioTopView(const ViewDataDims& dims, ViewState& state)
{
    if (state.extendedProperties)
        scalesStripeColumns(dims, state, dims.frameQty);
}

void CalculateRatioBScan(const ViewDataDims& dims, ViewState& state)
{
    if (state.extendedProperties)
        scalesStripeColumns(dims, state, dims.positionCount[1]);
}

// Unlike the top view, the samples run along the image width in orientations 0 and 1 and the beams
// along the height, and both ratios divide by full counts instead of intervals.
void CalculateRatioNCSScan(const ViewDataDims& dims, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    ExtendedProperties& ext = *state.extendedProperties;
    ext.stripeLength = int(dims.samplesPerBeam);
    ext.columnQty = dims.beamCount;
    ext.stripeCount = dims.beamCount;
    if (state.orientation > 3)
        return;
    const float along = float(state.orientation <= 1 ? state.imageWidth : state.imageHeight);
    const float across = float(state.orientation <= 1 ? state.imageHeight : state.imageWidth);
    ext.rowsPerPixel = float(dims.samplesPerBeam) / along;
    ext.columnsPerPixel = float(dims.beamCount) / across;
    ext.stripeWidth = across / scalesCount(dims.beamCount);
    ext.pixelsPerRow = along / scalesCount(dims.samplesPerBeam);
}

void CalculateRatioEncodedStripe(const ViewDataDims& dims, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    // Must come first: it sets columnQty and rowsPerPixel, which the lines below replace with the
    // encoder positions and the shown sample range. The stripe width stays based on the frames.
    scalesStripeColumns(dims, state, dims.frameQty);
    ExtendedProperties& ext = *state.extendedProperties;
    ext.columnQty = encoderPositionCount(dims);
    ext.rowsPerPixel = float(state.lastSample - state.firstSample) / float(scalesAlong(state));
}

void CalculateRatioEndViewEnc(const ViewDataDims& dims, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    ExtendedProperties& ext = *state.extendedProperties;
    const float a = float(scalesAcross(state));
    const float b = float(scalesAlong(state));
    ext.stripeLength = 1;
    ext.columnQty = dims.frameQty;
    ext.stripeCount = dims.frameQty;
    ext.columnsPerPixel = float(dims.frameQty) / a;
    ext.stripeWidth = a / scalesCount(dims.frameQty);
    ext.columnQty = encoderPositionCount(dims);
    ext.writePosition = 0;
    ext.scrollKind = 3;
    // There is a single row per column, so one row covers the whole extent.
    ext.rowsPerPixel = 1.0f / b;
    ext.scrollStep = truncation(a * 0.5);
}

void CalculateRatioStripe(const ViewDataDims& dims, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    ExtendedProperties& ext = *state.extendedProperties;
    const int a = scalesAcross(state);
    ext.writePosition = 0;
    ext.scrollKind = 3;
    ext.scrollStep = truncation(a * 0.5);
    ext.rowsPerPixel = float(state.lastSample - state.firstSample) / float(scalesAlong(state));
    const int frames = std::max(dims.frameQty, 1);
    // Few frames share the whole extent, many get a fixed 3 pixels. With 800 pixels the limit is
    // 266: 100 frames give 8-pixel stripes and 100 visible positions. Rounding the width up can
    // show fewer positions than frames: 150 frames give 6 pixels and 133 positions.
    if (frames < a / 3) {
        const int x = std::max(truncation(std::ceil(double(a) / frames)), 1);
        ext.stripeWidth = float(x);
        ext.visiblePositions = a / x;
        ext.columnsPerPixel = 1.0f / float(x);
    } else {
        ext.visiblePositions = a / 3;
        ext.stripeWidth = 3.0f;
        ext.columnsPerPixel = 0.33333334f;
    }
}

void CalculateRatioCurveView(const ViewDataDims&, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    ExtendedProperties& ext = *state.extendedProperties;
    // One beam spans no columns: every value lies on the first.
    const long long beams = state.lastBeam - state.firstBeam;
    // The last beam lands on the last pixel: beams 0 to 64 over 641 pixels are 10 pixels apart.
    ext.horizontalRatio = beams == 0 ? 0.0f : float(scalesAcross(state) - 1) / float(beams);
    ext.verticalRatio = float(scalesAlong(state) - 1) / scalesSpan(state.amplitudeMax - state.amplitudeMin);
}

void CalculateRatioWedgeDelayView(const ViewDataDims&, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    const long long span = state.lastBeam - state.firstBeam;
    // Zero for a single beam, as in the curve view, which puts it on the first pixel.
    state.extendedProperties->beamRatio = span == 0 ? 0.0 : double(scalesAcross(state) - 1) / double(span);
}

void CalculateRatioAScan(const ViewDataDims&, ViewState& state)
{
    if (!state.extendedProperties)
        return;
    ExtendedProperties& ext = *state.extendedProperties;
    const double maxAmplitude = scalesAScanMaxAmplitude();
    // lastSample counts as one past the end, so samples 0 to 101 have 100 intervals; an empty or
    // one-sample range counts as one.
    const long long samples = static_cast<long long>(state.lastSample) - state.firstSample - 1;
    const float across = float(scalesAcross(state) - 1) / float(std::max(samples, 1LL));
    // The display range's top stretches or shrinks the amplitude axis: a maximum of 200 % halves
    // the pixels per amplitude unit.
    const float down =
        float(double(float(scalesAlong(state) - 1) / scalesSpan(state.amplitudeMax - state.amplitudeMin)) /
              (0.01 * maxAmplitude));
    ext.horizontalRatio = across;
    ext.verticalRatio = down;
    ext.pixelsPerSample = across;
}
