#pragma once

#include "config/scan/Scan.h"
#include "views/process/BeamsSpan.h"

#include <QVector>
#include <QtGlobal>

struct ViewDataDims;
struct ViewState;

namespace zor::session {
class CursorPos;
} // namespace zor::session

namespace zor::datasource {
struct CumulatorSettings;
struct ReaderSettings;
} // namespace zor::datasource

// How the merged views place the passes of a raster inspection: each pass at its index-encoder position within the
// index travel plus the span of the beams' exits. Everything here runs inside the caller's Transaction and raises
// the tree's child-not-found exception when the file, scan or encoders are missing.
namespace zor::view::merged {

struct Extent
{
    // The outermost exits of the first and last beams, or their near and far points for a view that spansBeamPaths (0
    // without exit points).
    double minExitX = 0.0;
    double maxExitX = 0.0;
    double indexStart = 0.0;
    double indexStop = 0.0;
    // A conventional or TOFD scan: one bucket a frame.
    bool singleBeam = false;

    double span() const { return maxExitX - minExitX; }
    double travel() const { return indexStop - indexStart; }
};

Extent extentOf(const ViewDataDims& dims);
// The physical index range the image spans: the index start plus the first exit to the stop plus the last.
void indexLimits(const ViewDataDims& dims, float& start, float& end);
// The pixels across the index direction: the height in orientations 0-1, else the width.
int indexPixels(const ViewState& state);
// The beams' share of the index pixels: the buckets of one frame.
int spanBuckets(const Extent& extent, int pixels);
// The cells across the index of the cumulated merged C-scan: a cell a beam over the beams' span wherever the index
// places a pass (spanBuckets of it gives the beam count), whatever the picture's size; the painter's index map
// scales them to the pixels, and a box reads them. `pixels` for a scan whose exits span nothing.
int indexCells(const ViewDataDims& dims, int pixels);
// The same for `beams` beams over the extent and `positions` scan positions: at most maxCellsAcross cells, and
// maxCells over every scan position (fewer, beams then share cells, at the same resolution at any picture size).
constexpr int maxCellsAcross = 32768;
constexpr long long maxCells = 1LL << 26;
int cellsForBeams(const Extent& extent, int beams, int positions, int pixels);
// The beam in that cell of a frame's `width` cells: with a cell a beam, beam b in cell b (counted from the far end
// when reversed), as the extractor gives the beams unresampled; with other widths, as the extractor spreads them.
int beamOfCell(quint32 cell, quint32 width, qint32 beams, bool reversed);
// Whether a frame of that many beams is resampled to `width` cells: not when there is a cell a beam, for the
// resampler's nearest-beam rule would give one beam two cells and the last beam none.
bool resamplesBeams(quint32 width, qint32 beams);
// The scan range along one direction and the index range along the other, by the orientation; other orientations
// leave the limits as they are.
void mergedLimits(const ViewDataDims& dims, ViewState& state, bool horizontal, float& start, float& end);
// The encoder positions of the master cursor's first point; false without one.
bool masterEncoders(const ViewDataDims& dims, double& index, double& scan);
// The beam whose data the merged C-scan shows at that pixel across its index direction (before mirroring), for the
// pass or index line at that index position; -1 where the picture shows none of that pass there. `bands`: the
// encoded view, a band of the picture per index line that the line's beams fill; otherwise the cumulated picture,
// each pass at its index position within the index travel plus the exits' span, its beams spread over the span.
int beamAtPixel(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition, int pixel);
// The middle pixel across the index direction of the beam's data at that index position; for a beam the picture
// has no pixel for, the place between its nearest drawn neighbours of that line; false where the picture holds
// nothing of the line.
bool beamDataPixel(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition, int beam,
                   int& pixel);
// The cell of the cumulated picture's slices (not the encoded view's bands) that holds the beam's data of the pass
// at that index position: the middle one of the cells the extractor gives the beam; for a beam with no cell of its
// own, the cell the picture shows where it draws the beam. -1 where the picture holds nothing of the pass.
qint64 beamDataCell(const ViewDataDims& dims, const ViewState& state, double indexPosition, int beam);
// The cell of a column's slice that the picture shows at that pixel across the index direction (before mirroring):
// the painter's index map read on its first column (its first row when turned), so that a pixel at a cell's edge
// reads the cell drawn there; -1 off the picture.
qint64 cellAtPixel(const ViewState& state, int pixel);
// The beam under that pixel for a pointer on the picture: the nearest beam of the pass when the pixel lies beside
// it; -1 when the pass shows nowhere.
int beamUnderPointer(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition, int pixel);
// Moves the pixel's index-direction coordinate onto the data of the point's beam at its index position, where the
// picture holds it (opens its own Transaction; a failed look-up leaves the pixel).
void placeOnBeamData(const ViewDataDims& dims, const ViewState& state, bool bands,
                     const zor::session::CursorPos& position, int& x, int& y);
// The beam under the picture pixel (x, y) for the point's index position; -1 when none.
int beamUnderPixel(const ViewDataDims& dims, const ViewState& state, bool bands,
                   const zor::session::CursorPos& position, int x, int y);
// The index position of the index line (`bands`) or pass whose data the picture shows at that pixel across the
// index direction (before mirroring): a line's band, or the pass whose beams' cells hold the pixel, the one whose
// middle is nearest where passes overlap. False beside every one (opens its own Transaction; a failed look-up
// answers false).
bool indexPositionAtPixel(const ViewDataDims& dims, const ViewState& state, bool bands, int x, int y,
                          double& indexPosition);
// The beam next to (index position, beam) across the index direction (before mirroring), towards the larger pixels
// (towards > 0) or the smaller, whether or not the picture has a pixel for it: the line's neighbouring beam in the
// order the picture draws them, past the line's last beam the nearest beam of the next line whose data the picture
// shows. False at the picture's edge, and for a position or a beam the picture shows no line of.
bool nextBeamAcross(const ViewDataDims& dims, const ViewState& state, bool bands, double& indexPosition, int& beam,
                    int towards);
// Every frame of the file, in file order.
void everyFrame(const ViewDataDims& dims, zor::datasource::ReaderSettings& settings);
// The cumulation of the whole file into `cells` cells across the index, drawn after every scan line for a
// phased-array scan; the earliest data gate wins in depth display with a leading-flank gate.
void fillCumulator(const ViewDataDims& dims, bool depthDisplay, double cells,
                   zor::datasource::CumulatorSettings& settings);
// The cell of `cells` across the index that the merged top view's cumulation gives a zone stripe: its line's first
// cell, as the cumulator places the line at that index-encoder position (mm), then the stripe of the line's X (mm,
// from the probe) among the stripes the view cuts the beams' paths into. -1 off the line's stripes.
qint64 zoneCellOfX(const ViewDataDims& dims, int cells, double indexEncoder, double x);

} // namespace zor::view::merged
