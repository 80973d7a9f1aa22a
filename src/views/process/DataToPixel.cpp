/*
 * Converts a data column and row, or an A-scan amplitude and sample, into image pixels. The grid
 * functions take their scale from the view's layout record, or from a default one when the view
 * has none, and then assign the two results to x and y by orientation. The A-scan functions
 * instead read tables that must already be filled: indexMap for the time axis and pixelMap for the
 * amplitude axis. Nothing here changes the state.
 */
#include "views/process/DataToPixel.h"

#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QtGlobal>

#include <algorithm>

namespace {

const ExtendedProperties dataToPixelNoScale;

const ExtendedProperties& dataToPixelScale(const ViewState& state)
{
    return state.extendedProperties ? *state.extendedProperties : dataToPixelNoScale;
}

int dataToPixelRow(const ExtendedProperties& scale, double row)
{
    // Row 120 with firstRow 20 and 4 rows per pixel gives pixel 25. The layout must hold a
    // non-zero rowsPerPixel.
    return halfUpTruncate((row - scale.firstRow) / scale.rowsPerPixel);
}

// The centre of the column's cell.
int dataToPixelColumn(const ExtendedProperties& scale, double column)
{
    // Column 10 at 0.25 columns per pixel starts at pixel 40; half of a stripeWidth of 4 moves it
    // to 42.
    return halfUpTruncate((column - scale.firstColumn) / scale.columnsPerPixel + scale.stripeWidth * 0.5);
}

} // namespace

void FindXYForColumnsAndRows(const ViewDataDims& dims, const ViewState& state, int column, int row, int& x, int& y)
{
    const ExtendedProperties& scale = dataToPixelScale(state);
    const int r = dataToPixelRow(scale, row);
    const int c = dataToPixelColumn(scale, column);
    // firstFrame is added after scaling, so here it is an offset in pixels. An orientation above 3
    // leaves x and y as they were.
    if (state.orientation <= 1) {
        x = r;
        y = c + dims.firstFrame;
    } else if (state.orientation <= 3) {
        x = c + dims.firstFrame;
        y = r;
    }
}

void FindXYForEncodedStripe(const ViewDataDims& dims, const ViewState& state, int column, int row, int& x, int& y)
{
    const ExtendedProperties& scale = dataToPixelScale(state);
    const int r = dataToPixelRow(scale, row);
    // Here firstFrame is taken off before scaling, so it counts in data columns, unlike in
    // FindXYForColumnsAndRows.
    const int c = dataToPixelColumn(scale, double(column) - dims.firstFrame);
    const int w = state.imageWidth;
    const int h = state.imageHeight;
    switch (state.orientation) {
    case 0:
        x = c;
        y = r;
        break;
    case 1:
        x = w - c;
        y = h - r;
        break;
    case 2:
        x = w - r;
        y = h - c;
        break;
    case 3:
        x = r;
        y = c;
        break;
    default:
        break;
    }
}

void FindXYForScrollingBScan(const ViewDataDims&, const ViewState& state, int column, int row, int& x, int& y)
{
    const ExtendedProperties& scale = dataToPixelScale(state);
    const int r = halfUpTruncate((double(row) - state.firstSample + scale.firstRow) / scale.rowsPerPixel);
    const int c = halfUpTruncate((double(column) - scale.firstColumn) / scale.columnsPerPixel);
    if (state.orientation <= 1) {
        x = c;
        y = r;
    } else {
        x = r;
        y = c;
    }
}

void FindXYForStripeColumn(const ViewDataDims&, const ViewState& state, int column, int, int& x, int& y)
{
    // Two shown beams would divide by zero: a single interval then spans the image.
    const long long span = std::max(static_cast<long long>(state.lastBeam) - state.firstBeam - 1, 1LL);
    // With beams 0 to 10 the span is 9: beam 0 gives 0 and beam 9 gives 1, the full image extent.
    const double e = (double(column) - state.firstBeam) / double(span);
    switch (state.orientation) {
    case 0:
        x = halfUpTruncate(state.imageWidth * e);
        y = -1;
        break;
    case 1:
        x = halfUpTruncate(state.imageWidth * (1.0 - e));
        y = -1;
        break;
    case 2:
        x = -1;
        y = halfUpTruncate(state.imageHeight * e);
        break;
    case 3:
        x = -1;
        y = halfUpTruncate(state.imageHeight * (1.0 - e));
        break;
    default:
        break;
    }
}

int aScanSamplePixel(const ViewState& state, int sample, bool skipSyncShift, int lastPixel)
{
    const ExtendedProperties& scale = dataToPixelScale(state);
    // The sum is formed in 64 bits so that a large sample cannot overflow before the range checks.
    const long long i = static_cast<long long>(sample) + scale.sampleMargin + (skipSyncShift ? 0 : scale.syncShift);
    if (i < 0)
        return 0;
    if (i >= state.indexMap.size())
        return lastPixel;
    return state.indexMap[int(i)];
}

int aScanAmplitudePixel(const ViewState& state, int amplitude)
{
    const int clamped = std::clamp(amplitude, -32752, 32752);
    // The table is indexed by the 16-bit pattern, as fillAScanPixelMap writes it: amplitude -1
    // reads entry 65535.
    const int m = quint16(qint16(clamped));
    return m < state.pixelMap.size() ? state.pixelMap[m] : 0;
}

void FindXYForAScan(const ViewDataDims&, const ViewState& state, int amplitude, int sample, int& x, int& y,
                    bool skipSyncShift)
{
    x = aScanSamplePixel(state, sample, skipSyncShift, state.imageWidth - 1);
    y = aScanAmplitudePixel(state, amplitude);
}

void FindXYForAScanTurned(const ViewDataDims&, const ViewState& state, int amplitude, int sample, int& x, int& y,
                          bool skipSyncShift)
{
    x = aScanAmplitudePixel(state, amplitude);
    y = aScanSamplePixel(state, sample, skipSyncShift, state.imageHeight - 1);
}
