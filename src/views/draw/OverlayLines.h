#pragma once

#include "views/process/DrawCallback.h"

class H2dDrawer;
class QPainter;
struct ViewDataDims;
struct ViewState;
struct SliceDrawInfo;

// Lines and decorations over a view's data: the grid, the calibration curves and their levels, the thickness
// lines and the overlay polygons (draw callbacks, passing their input on), and the zoom icons (painted on the
// widget while zoom mode is on).

void drawGridCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                      int* outputCount, SliceDrawInfo* info);
void setCurvePenCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo* info);
void drawCurveSegments(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo* info);
void drawTcgLevelLines(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo* info);
void drawToleranceLines(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                        int* outputCount, SliceDrawInfo* info);
void drawDepthLines(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                    int* outputCount, SliceDrawInfo* info);
void drawPipeDepthCurves(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo* info);
void drawHeldPositionsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                               const void** output, int* outputCount, SliceDrawInfo* info);
void drawHeldPositions(const ViewDataDims* dims, ViewState* state);
// One position at a time (encoded thickness B-scan): from the previous position's pixels to the current one's.
void drawThicknessLinesCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info);
// Every held position of the encoded thickness B-scan joined to the one held before it, as its slices drew them, for
// a new layout; the position last drawn takes this layout's pixels for the next slice to join.
void redrawHeldThicknessLines(const ViewDataDims* dims, ViewState* state);
// One frame at a time (scrolling thickness B-scan), after the scroll painter of the same mode (stacking, smooth):
// from the previous frame's line to the newest, into the frame layer so that the lines scroll with the picture.
void drawStackedThicknessLinesCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                       const void** output, int* outputCount, SliceDrawInfo* info);
void drawShiftedThicknessLinesCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                       const void** output, int* outputCount, SliceDrawInfo* info);
// Over a slice list (thickness B-scan): the input is the list.
void drawThicknessListCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                               const void** output, int* outputCount, SliceDrawInfo* info);
void drawOverlayPolygonsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                 const void** output, int* outputCount, SliceDrawInfo* info);

// A level line at row y, from the left edge to the column of the last shown beam.
void drawLevelLine(H2dDrawer* drawer, const ViewState* state, int y);
void drawLineXY(H2dDrawer* drawer, int x1, int y1, int x2, int y2);
void drawLineYX(H2dDrawer* drawer, int x1, int y1, int x2, int y2);
void drawLineOriented(H2dDrawer* drawer, bool swapped, int x1, int y1, int x2, int y2);

// The two icons at the middle of the top and bottom edges, or of the left and right edges, 5 pixels in.
void drawVerticalZoomIcons(QPainter* painter);
void drawHorizontalZoomIcons(QPainter* painter);
