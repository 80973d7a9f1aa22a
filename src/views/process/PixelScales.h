#pragma once

struct ViewDataDims;
struct ViewState;

// The scale record of a view (the ExtendedProperties its state points to): how many data rows and columns fall on
// one pixel, how wide a column is, and the scroll state, one member per view kind. A count that would divide by
// zero (a single row or column) counts as one, which then covers the whole extent.

// Encoder positions of the scan axis (or of the index axis when both are encoded but the view does not follow the
// scan axis); at least 1.
int encoderPositionCount(const ViewDataDims& dims);

void CalculateRatioCScan(const ViewDataDims& dims, ViewState& state);
void CalculateRatioTopView(const ViewDataDims& dims, ViewState& state);
void CalculateRatioBScan(const ViewDataDims& dims, ViewState& state);
void CalculateRatioNCSScan(const ViewDataDims& dims, ViewState& state);
void CalculateRatioEncodedStripe(const ViewDataDims& dims, ViewState& state);
void CalculateRatioEndViewEnc(const ViewDataDims& dims, ViewState& state);
void CalculateRatioStripe(const ViewDataDims& dims, ViewState& state);
void CalculateRatioCurveView(const ViewDataDims& dims, ViewState& state);
void CalculateRatioWedgeDelayView(const ViewDataDims& dims, ViewState& state);
// Reads the preferences' A-scan display range inside a Transaction.
void CalculateRatioAScan(const ViewDataDims& dims, ViewState& state);
