#pragma once

#include <QVector>
#include <QtGlobal>

class QImage;
struct ViewDataDims;
struct ViewState;

// Encoder-axis arithmetic shared by the encoded and scrolling views; axis 1 is the index axis, 0 the scan axis.
double axisStart(const ViewDataDims* dims, int axis);
double axisStop(const ViewDataDims* dims, int axis);
double axisResolution(const ViewDataDims* dims, int axis);
double axisPosition(const ViewDataDims* dims, int axis);
int axisPositionCount(const ViewDataDims* dims, int axis);
// Each position owns the half step on both sides of it: start - step/2 is in, stop + step/2 is out.
bool isPositionInAxisRange(double position, double start, double stop, double resolution);
// The position's index; a zero resolution puts every position at 0.
int positionIndex(double position, double start, double resolution);
// The first position of a scrolling window of `visible` positions over an axis of `count`, the current one at
// `position`: the window stands until the position passes three quarters of it, then keeps it in that slot until
// the window holds the axis's last positions. The painter draws by it and the rulers and cursors read by it.
int scrollWindowFirst(int position, int visible, int count);
// The pixels of position i's stripe, at least 1; the last stripe reaches the image edge.
int positionWidthPixels(int count, int size, const QVector<int>& pixels, int i);

QVector<int>& positionPixelsOf(ViewState* state);
QVector<int>& indexMapOf(ViewState* state);

// Image index maps: every pixel names a sample of the slice or of the slice list.
void indexMapBeamsByRow(const ViewDataDims* dims, ViewState* state);
void indexMapBeamsByColumn(const ViewDataDims* dims, ViewState* state);
void indexMapStripesByColumn(const ViewDataDims* dims, ViewState* state);
void indexMapStripesByRow(const ViewDataDims* dims, ViewState* state);
void indexMapLinesByColumn(const ViewDataDims* dims, ViewState* state);
void indexMapLinesByRow(const ViewDataDims* dims, ViewState* state);
// One-line maps over the size the view has given indexMap.
void indexMapLineSamples(const ViewDataDims* dims, ViewState* state);
void indexMapBeamSamples(const ViewDataDims* dims, ViewState* state);
// The first pixel of every encoder position, then the view's follow-up map.
void positionPixelMap(const ViewDataDims* dims, ViewState* state);
// Curve views: the row of every level and the column of every beam.
void indexMapCurve(const ViewDataDims* dims, ViewState* state);
// Wedge-delay curve view: the pixel of every beam.
void indexMapBeams(const ViewDataDims* dims, ViewState* state);
// A-scan: the amplitude axis pixel of every 16-bit amplitude and the time axis pixel of every sample. Opens a
// Transaction for the preferences' display range.
void indexMapAScan(const ViewDataDims* dims, ViewState* state);
// The A-scan amplitude map for a top amplitude, without the preferences.
void fillAScanPixelMap(ViewState* state, int top, bool rectified);
// The top amplitude of the preferences' A-scan display range, in the 16-bit scale.
int aScanTopAmplitude();

// Copy the colour line into one column (row) of an image of the drawer's size with unpadded 32-bit pixels.
void fillImageColumn(ViewState* state, QImage* image, int column);
void fillImageRow(ViewState* state, QImage* image, int row);

// Marks position q as drawn; true when every position drawn on q's pixel has its data.
bool isPositionGroupComplete(int q, const QVector<int>& pixels, QVector<quint8>& pending);
