#pragma once

struct ViewDataDims;
struct ViewState;

// The pixel of the view image at which a datum (a column and a row of the data, for the A-scan an amplitude and a
// sample) is drawn, before the view's mirroring; one member per view kind.

void FindXYForColumnsAndRows(const ViewDataDims& dims, const ViewState& state, int column, int row, int& x, int& y);
void FindXYForEncodedStripe(const ViewDataDims& dims, const ViewState& state, int column, int row, int& x, int& y);
void FindXYForScrollingBScan(const ViewDataDims& dims, const ViewState& state, int column, int row, int& x, int& y);
// Only the column coordinate of a top or end view: the first shown beam at 0, the last but one at the far edge;
// the other coordinate is -1.
void FindXYForStripeColumn(const ViewDataDims& dims, const ViewState& state, int column, int row, int& x, int& y);
// A-scan, orientations 0-1 and 2-3: amplitudes beyond full scale map as full scale.
void FindXYForAScan(const ViewDataDims& dims, const ViewState& state, int amplitude, int sample, int& x, int& y,
                    bool skipSyncShift = false);
void FindXYForAScanTurned(const ViewDataDims& dims, const ViewState& state, int amplitude, int sample, int& x, int& y,
                          bool skipSyncShift = false);
// The two look-ups of the A-scan members: the time-axis pixel of a sample and the amplitude-axis pixel of an
// amplitude.
int aScanSamplePixel(const ViewState& state, int sample, bool skipSyncShift, int lastPixel);
int aScanAmplitudePixel(const ViewState& state, int amplitude);
