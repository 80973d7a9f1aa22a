#pragma once

namespace zor::session {
class CursorPos;
}
struct ViewDataDims;
struct ViewState;

// The pixel of a view image at which a cursor point is drawn, before the view's mirroring: one routine per view
// kind. Each reads the point's leaves inside one parameter Transaction and writes x and y, one of them, or none;
// a point outside the scan area is placed at sample 0. Exceptions of the leaf reads pass to the caller.

// The sample-axis views: samples against beams or frames.
void FindCursorXYForNCSScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                            int& y);
// Handles all four orientations itself; the view's mirroring then puts the point back on its datum.
void FindCursorXYForBScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                          int& y);
void FindCursorXYForDScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                          int& y);
// The sample is recomputed from the depth, so that a point keeps its depth when the sample range changes.
void FindCursorXYForDScanEncScrolling(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state,
                                      int& x, int& y);
// The frame coordinate is the frame number itself.
void FindCursorXYForScrollingBScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state,
                                   int& x, int& y);
// The A-scan for orientations 0-1 and 2-3; 16-bit data only (another resolution changes nothing).
void FindCursorXYForAScanHorizontal(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state,
                                    int& x, int& y, bool skipSyncShift);
void FindCursorXYForAScanVertical(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                                  int& y, bool skipSyncShift);

// The position-axis views: a fraction of a length range scaled to the image. A range that cannot be found or
// has no length leaves its coordinate unchanged.
void FindCursorXYForCScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                          int& y);
void FindCursorXYForScrollingCScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state,
                                   int& x, int& y);
void FindCursorXYForTopView(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                            int& y);
void FindCursorXYForEndView(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                            int& y);
void FindCursorXYForScrollingTop(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                                 int& y);
void FindCursorXYForScrollingEnd(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                                 int& y);
// The merged views: the point's X moved by its index position over the index range their rulers span, the beams'
// outermost exits at the index start to them at the index stop.
void FindCursorXYForMergedTopView(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                                  int& y);
void FindCursorXYForMergedCScan(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                                int& y);
// The same with the scan axis's coordinate from the point's scan position, as the encoded C-scan places it.
void FindCursorXYForMergedCScanEnc(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state,
                                   int& x, int& y);
// The point's physical coordinates through the length-per-pixel scale of a sectorial image.
void FindCursorXYForPhysicalPlane(const zor::session::CursorPos* position, ViewDataDims* dims, ViewState* state, int& x,
                                  int& y);
