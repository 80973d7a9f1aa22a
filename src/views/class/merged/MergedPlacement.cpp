/*
 * Converts between index positions, beams, cells and pixels for the merged pictures. An Extent
 * joins the index travel with the span of the exits; spanBuckets gives the cells one pass covers,
 * and fillCumulator the settings that place its first cell. beamMapOf combines them with the
 * painter's index map into a pixel-to-beam function, and most queries walk the pixels through it,
 * so that they agree with what is drawn. A bands flag selects the encoded view's equal bands
 * instead of passes placed by encoder. No state is kept between calls; some queries turn an
 * exception into a failure result, the others let it reach the caller.
 */
#include "views/class/merged/MergedPlacement.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/reader/ReaderSettings.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/view/View2dData.h"
#include "views/class/HCScanExtractionSettingsHandler.h"
#include "views/process/AxisLimits.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace zor::view::merged {

namespace {

Extent extentOver(const ViewDataDims& dims, bool paths)
{
    Extent extent;
    const config::Scan& scan = viewScan(dims);
    extent.singleBeam = scan.isUT();
    const QVector<config::Scan::InterExitPoint>& exits = scan.interExitPointList.get();
    // Without exit points the extent keeps its default exit limits and only the encoder travel is
    // set.
    if (!exits.isEmpty())
        beamsSpan(exits, paths, extent.minExitX, extent.maxExitX);
    const config::EncodersConfig::Encoder& index = viewFile(dims).config().encoders().indexAxis;
    extent.indexStart = index.start.get().value();
    extent.indexStop = index.stop.get().value();
    return extent;
}

} // namespace

Extent extentOf(const ViewDataDims& dims)
{
    // A view that spans the beam paths gets a wider extent than the exits alone; indexCells asks
    // for the exits regardless of that flag.
    return extentOver(dims, dims.spansBeamPaths);
}

void indexLimits(const ViewDataDims& dims, float& start, float& end)
{
    // The exits ride on the encoder position, so the ends add up: a travel of 0 to 300 with exits
    // from -10 to 30 covers -10 to 330.
    const Extent extent = extentOf(dims);
    start = float(extent.indexStart + extent.minExitX);
    end = float(extent.indexStop + extent.maxExitX);
}

int indexPixels(const ViewState& state)
{
    return state.orientation == 0 || state.orientation == 1 ? state.imageHeight : state.imageWidth;
}

int spanBuckets(const Extent& extent, int pixels)
{
    if (extent.singleBeam)
        return 1;
    // The share of one pass in the whole width: a span of 40 with a travel of 360 takes a tenth,
    // so 80 of 800 pixels. The truncation can give 0 for a narrow span, which callers check for.
    // The negated test also sends a NaN width to the fallback of all pixels.
    const double whole = extent.span() + extent.travel();
    if (!(whole > 0.0))
        return pixels;
    return int(std::trunc(extent.span() / whole * pixels));
}

int cellsForBeams(const Extent& extent, int beams, int positions, int pixels)
{
    const double whole = extent.span() + extent.travel();
    // Without several beams spread over a positive span there is no resolution to derive, so the
    // picture's own size is used.
    if (extent.singleBeam || beams <= 0 || !(extent.span() > 0.0) || !(whole > 0.0))
        return pixels;
    // A bound on memory for a travel thousands of spans long over a long scan, the same at any size of the picture.
    const double most =
        std::max(1.0, std::min(double(maxCellsAcross), std::floor(double(maxCells) / std::max(positions, 1))));
    // First estimate: 64 beams over a span of 40 in a whole of 400 need 64 x 400 / 40 = 640 cells,
    // of which a pass covers 64.
    int cells = int(std::min(std::ceil(double(beams) * whole / extent.span()), most));
    // spanBuckets truncates, so the estimate can fall one bucket short; grow until each beam has
    // one. At the memory bound the loop stops, and a pass may then have fewer buckets than beams.
    while (cells < int(most) && spanBuckets(extent, cells) < beams)
        ++cells;
    // Then shrink to the smallest count that still suffices: 639 cells would give 63 buckets for
    // 64 beams, so 640 stays.
    while (cells > 1 && spanBuckets(extent, cells - 1) >= beams)
        --cells;
    return std::max(cells, 1);
}

int indexCells(const ViewDataDims& dims, int pixels)
{
    // The exit list stands in for the beam count until the dimensions carry one.
    const qint32 beams = dims.beamCount > 0 ? dims.beamCount : qint32(viewScan(dims).interExitPointList.get().size());
    const auto positions = qint64(viewFile(dims).config().encoders().scanAxis.frameQty.get().value());
    // As many cells as a beam each over the exits, for the picture across the beams' paths too: the resolution.
    return cellsForBeams(extentOver(dims, false), beams, int(std::min<qint64>(positions, 2147483647)), pixels);
}

void mergedLimits(const ViewDataDims& dims, ViewState& state, bool horizontal, float& start, float& end)
{
    if (state.orientation > 3)
        return;
    const bool upright = state.orientation <= 1;
    // The scan axis is horizontal when upright and vertical when turned, so equal flags mean the
    // scan axis is asked for and unequal flags the index. Beyond orientation 3 the limits are left
    // untouched.
    if (upright == horizontal)
        FindHLimitsForScanAxis(dims, state, start, end);
    else
        indexLimits(dims, start, end);
}

bool masterEncoders(const ViewDataDims& dims, double& index, double& scan)
{
    session::Cursor& master = viewMasterCursor(dims);
    // Without a point both outputs keep the caller's values.
    if (master.pointQty.get().value() == 0)
        return false;
    index = master.point[0u]->indexEncoder();
    scan = master.point[0u]->scanEncoder();
    return true;
}

int beamOfCell(quint32 cell, quint32 width, qint32 beams, bool reversed)
{
    // With a cell for each beam the match is direct and only the order can differ: in a reversed
    // scan of 64 beams, cell 0 is beam 63. Any other width uses the extractor's own rule, so that
    // lookups and extracted data name the same beam.
    if (beams > 0 && width == quint32(beams) && cell < width)
        return reversed ? beams - 1 - qint32(cell) : qint32(cell);
    return int(datasource::SpaceGatedZoneEnvelopeExtractor::cellBeam(cell, width, beams, reversed));
}

bool resamplesBeams(quint32 width, qint32 beams)
{
    // The counterpart of the direct match in beamOfCell: equal counts need no resampling, and an
    // unknown beam count is always treated as resampled.
    return beams <= 0 || width != quint32(beams);
}

namespace {

// The pixel-to-beam map across the index direction for one pass or index line; -1 beside it.
std::function<int(int)> beamMapOf(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition)
{
    // The returned functions capture by value, the index map included, so they remain valid after
    // dims and state have changed or gone. They describe the layout at the time of the call and
    // must be built again after a resize.
    const int across = indexPixels(state);
    const QVector<config::Scan::InterExitPoint>& exits = viewScan(dims).interExitPointList.get();
    const qint32 beams = dims.beamCount > 0 ? dims.beamCount : qint32(exits.size());
    const bool reversed = HCScanExtractionSettingsHandler::beamsReversed(exits);
    const int cells = state.samplesPerLine;
    if (across <= 0 || cells <= 0 || beams <= 0)
        return [](int) { return -1; };
    if (bands) {
        // The painter's bands: a line's rows take the buckets through the index map, a bucket per beam.
        const double resolution = axisResolution(&dims, 1);
        // Both end positions count as lines: 0 to 300 in steps of 10 makes 31. A resolution of 0
        // means a single line.
        const int lines =
            resolution == 0.0 ? 1 : truncation((axisStop(&dims, 1) - axisStart(&dims, 1)) / resolution + 1.0);
        const int line = positionIndex(indexPosition, axisStart(&dims, 1), resolution);
        const int rows = truncation(state.bandRows);
        if (lines <= 0 || line < 0 || rows <= 0)
            return [](int) { return -1; };
        const long long first = static_cast<long long>(line) * (across / lines);
        const QVector<int> map = state.indexMap;
        return [=](int pixel) {
            const long long j = pixel - first;
            if (j < 0 || j >= rows)
                return -1;
            // The index map covers the full image, so a row within the band is first stretched to
            // it: row 5 of 25 in 800 pixels reads entry 160.
            const int i = truncation(double(j) / rows * across);
            const int bucket = i >= 0 && i < map.size() ? map[i] : -1;
            if (bucket < 0 || bucket >= cells)
                return -1;
            return beamOfCell(quint32(bucket), quint32(cells), beams, reversed);
        };
    }
    // The cumulator's placement of the pass, then the extractor's spread of the beams over its cells.
    datasource::CumulatorSettings settings;
    // Depth display is passed as false because only the placement is wanted here, and that flag
    // does not affect it.
    fillCumulator(dims, false, cells, settings);
    // indexRow takes the position in thousandths as an integer, so 12.5 becomes 12500; rounding
    // keeps a value such as 12.4999999 from dropping to the code below. The result is the first
    // cell of the pass, negative when it has none.
    const qint64 row =
        datasource::PositionBasedCumulator::indexRow(settings, qint32(std::lround(indexPosition * 1000.0)));
    const int width = spanBuckets(extentOf(dims), cells);
    if (row < 0 || width <= 0)
        return [](int) { return -1; };
    // The cell the picture shows at each pixel across: the painter's index map, read on its first column (its
    // first row when turned), so that a pixel at a cell's edge reads the cell drawn there.
    const QVector<int> map = state.indexMap;
    const bool upright = state.orientation <= 1;
    const long long stride = upright ? std::max(state.imageWidth, 0) : 1;
    return [=](int pixel) {
        if (pixel < 0 || pixel >= across)
            return -1;
        // In an upright image 1000 pixels wide, pixel row 3 reads entry 3000, the first of its
        // row; turned, the pixel itself is the entry.
        const long long at = static_cast<long long>(pixel) * stride;
        // A map too short for this pixel falls back to a proportional cell: pixel 200 of 800 with
        // 640 cells is cell 160.
        const long long cell =
            at < map.size() ? map[int(at)] : static_cast<long long>(truncation(double(pixel) / across * cells));
        // Offset inside the pass: with its first cell at 100 and a width of 64, cells 100 to 163
        // belong to it and others give -1.
        const long long d = cell - row;
        if (d < 0 || d >= width)
            return -1;
        return beamOfCell(quint32(d), quint32(width), beams, reversed);
    };
}

} // namespace

int beamAtPixel(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition, int pixel)
{
    // The whole map is built for one lookup. Code that walks many pixels should take the function
    // from beamMapOf once and reuse it.
    return beamMapOf(dims, state, bands, indexPosition)(pixel);
}

bool beamDataPixel(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition, int beam,
                   int& pixel)
{
    // One walk across the picture gathers the beam's own rows and those of its nearest drawn
    // neighbours. The output pixel is written only when the result is true.
    const std::function<int(int)> beamAt = beamMapOf(dims, state, bands, indexPosition);
    // The rows of the beam, and of the nearest beams on either side of it that the line shows.
    struct Rows
    {
        int beam = -1;
        int first = -1;
        int last = -1;
        int middle() const { return (first + last) / 2; }
    };
    Rows own;
    Rows below;
    Rows above;
    const auto take = [](Rows& rows, int b, int r) {
        // A different beam restarts the range, while the same beam only moves its end, so first
        // and last enclose the rows seen.
        if (rows.beam != b) {
            rows.beam = b;
            rows.first = r;
        }
        rows.last = r;
    };
    for (int r = 0; r < indexPixels(state); ++r) {
        const int b = beamAt(r);
        if (b < 0)
            continue;
        // A neighbour is replaced only by a beam at least as close, and equality extends its
        // range. This holds for ascending and for reversed beams alike.
        if (b == beam)
            take(own, b, r);
        else if (b < beam && (below.beam < 0 || b >= below.beam))
            take(below, b, r);
        else if (b > beam && (above.beam < 0 || b <= above.beam))
            take(above, b, r);
    }
    // A drawn beam is placed at the middle of its rows: rows 10 to 13 give pixel 11.
    if (own.first >= 0) {
        pixel = own.middle();
        return true;
    }
    // A beam the picture has no row for lies between its drawn neighbours, in its line's band.
    if (below.first >= 0 && above.first >= 0) {
        // Linear between the middles of the neighbours: beam 5 between beam 3 at pixel 10 and beam
        // 7 at pixel 20 has a share of 0.5 and lands on 15.
        const double share = double(beam - below.beam) / double(above.beam - below.beam);
        pixel = int(std::lround(below.middle() + share * (above.middle() - below.middle())));
        return true;
    }
    if (below.first < 0 && above.first < 0)
        return false;
    // With drawn beams on one side only, the nearest of them gives the position.
    pixel = (below.first >= 0 ? below : above).middle();
    return true;
}

qint64 beamDataCell(const ViewDataDims& dims, const ViewState& state, double indexPosition, int beam)
{
    const int across = indexPixels(state);
    const QVector<config::Scan::InterExitPoint>& exits = viewScan(dims).interExitPointList.get();
    const qint32 beams = dims.beamCount > 0 ? dims.beamCount : qint32(exits.size());
    const int cells = state.samplesPerLine;
    // Unlike beamDataPixel, which can settle on a neighbour, a beam number outside the scan is
    // refused here.
    if (across <= 0 || cells <= 0 || beams <= 0 || beam < 0 || beam >= beams)
        return -1;
    // As the cumulator places the pass and the extractor spreads its beams (beamMapOf).
    datasource::CumulatorSettings settings;
    fillCumulator(dims, false, cells, settings);
    const qint64 row =
        datasource::PositionBasedCumulator::indexRow(settings, qint32(std::lround(indexPosition * 1000.0)));
    const int width = spanBuckets(extentOf(dims), cells);
    if (row < 0 || width <= 0)
        return -1;
    const bool reversed = HCScanExtractionSettingsHandler::beamsReversed(exits);
    int first = -1;
    int last = -1;
    // Works on cells instead of pixels, so the answer does not depend on how many pixels the
    // picture has, as long as the beam owns a cell.
    for (int d = 0; d < width; ++d) {
        if (beamOfCell(quint32(d), quint32(width), beams, reversed) != beam)
            continue;
        first = first < 0 ? d : first;
        last = d;
    }
    // The middle cell of the beam: with the pass at 100 and offsets 8 to 11 this is 100 + 19 / 2 =
    // 109. A middle beyond the last cell counts as none.
    if (first >= 0)
        return row + (first + last) / 2 < cells ? row + (first + last) / 2 : -1;
    // Fewer cells than beams: the cell under the pixel the cursor is drawn at, through the painter's index map.
    int pixel = 0;
    if (!beamDataPixel(dims, state, false, indexPosition, beam, pixel))
        return -1;
    return cellAtPixel(state, pixel);
}

qint64 cellAtPixel(const ViewState& state, int pixel)
{
    const int across = indexPixels(state);
    const int cells = state.samplesPerLine;
    if (pixel < 0 || pixel >= across || cells <= 0)
        return -1;
    // The same reading of the index map as in beamMapOf, so a pixel resolves to one cell whichever
    // way it is asked.
    const long long at = static_cast<long long>(pixel) * (state.orientation <= 1 ? std::max(state.imageWidth, 0) : 1);
    const qint64 cell =
        at < state.indexMap.size() ? state.indexMap[int(at)] : qint64(truncation(double(pixel) / across * cells));
    // The map's entry is checked too, so the caller gets a valid cell or -1.
    return cell >= 0 && cell < cells ? cell : -1;
}

int beamUnderPointer(const ViewDataDims& dims, const ViewState& state, bool bands, double indexPosition, int pixel)
{
    const std::function<int(int)> beamAt = beamMapOf(dims, state, bands, indexPosition);
    const int across = indexPixels(state);
    // Outward from the pointer to the nearest pixel of the pass.
    for (int k = 0; k <= across; ++k) {
        for (int r : {pixel - k, pixel + k}) {
            const int beam = r >= 0 && r < across ? beamAt(r) : -1;
            if (beam >= 0)
                return beam;
        }
    }
    return -1;
}

void placeOnBeamData(const ViewDataDims& dims, const ViewState& state, bool bands, const session::CursorPos& position,
                     int& x, int& y)
{
    try {
        param::Transaction guard;
        // A box's corner stands where its length puts it against the ruler: a box covers a stretch of the index, not
        // one beam's row of the line its corner was last set on. Its peak is a beam's cell like any other point.
        if (const session::Cursor* cursor = position.myCursor();
            cursor && cursor->pointQty.get().value() >= 4 &&
            cursor->points().contains(const_cast<session::CursorPos*>(&position)))
            return;
        int pixel = 0;
        // Only the coordinate across the index is replaced below; the one along the scan keeps
        // what the caller computed. With no pixel found, both stay.
        if (!beamDataPixel(dims, state, bands, position.indexEncoder(), position.focalLaw(), pixel))
            return;
        (state.orientation <= 1 ? y : x) = pixel;
    } catch (const Exception&) {
        // The pixel the length range gave stays.
    }
}

int beamUnderPixel(const ViewDataDims& dims, const ViewState& state, bool bands, const session::CursorPos& position,
                   int x, int y)
{
    if (state.orientation > 3)
        return -1;
    try {
        param::Transaction guard;
        // The index position comes from the given point, not from the pixel, so the answer is the
        // nearest beam of that point's line even when the pointer is over another one.
        return beamUnderPointer(dims, state, bands, position.indexEncoder(), state.orientation <= 1 ? y : x);
    } catch (const Exception&) {
        return -1;
    }
}

bool indexPositionAtPixel(const ViewDataDims& dims, const ViewState& state, bool bands, int x, int y,
                          double& indexPosition)
{
    if (state.orientation > 3)
        return false;
    const int pixel = state.orientation <= 1 ? y : x;
    const int across = indexPixels(state);
    if (pixel < 0 || pixel >= across)
        return false;
    if (bands) {
        // The painter's bands: line q from q x (across / lines) on, the pixels below the last band none.
        const double resolution = axisResolution(&dims, 1);
        const int lines =
            resolution == 0.0 ? 1 : truncation((axisStop(&dims, 1) - axisStart(&dims, 1)) / resolution + 1.0);
        // With fewer pixels than lines the band height is 0 and no line can be told apart, so the
        // query fails.
        const int band = lines > 0 ? across / lines : 0;
        // With 31 bands of 25 pixels in 800, pixels 775 to 799 lie past the last band and belong
        // to no line.
        if (band <= 0 || pixel / band >= lines)
            return false;
        // Pixel 80 falls in band 3, which gives the axis start plus 3 resolutions.
        indexPosition = axisStart(&dims, 1) + (pixel / band) * resolution;
        return true;
    }
    try {
        param::Transaction guard;
        const config::EncodersConfig::Encoder& index = viewFile(dims).config().encoders().indexAxis;
        const auto passes = qint64(index.frameQty.get().value());
        const double origin = index.firstFramePos.get().value();
        const double step = index.step.get().value();
        bool found = false;
        int nearest = 0;
        for (qint64 k = 0; k < passes; ++k) {
            const double position = origin + double(k) * step;
            // A map is built for every pass, so the cost grows with their number; passes that do
            // not show the pixel are dropped after a single lookup.
            const std::function<int(int)> beamAt = beamMapOf(dims, state, false, position);
            if (beamAt(pixel) < 0)
                continue;
            // The pass's middle pixel: half way between its first and last pixel of data.
            int first = pixel;
            int last = pixel;
            // The pixels of a pass are contiguous, so walking outwards from the pointer until the
            // map gives -1 finds both its ends.
            while (first > 0 && beamAt(first - 1) >= 0)
                --first;
            while (last + 1 < across && beamAt(last + 1) >= 0)
                ++last;
            // Twice the distance to the middle, which avoids halves in integers: at pixel 120 a
            // pass from 100 to 163 scores 23 and one from 110 to 173 scores 43, so the first is
            // chosen. On a tie the earlier pass stays, as the comparison is strict.
            const int distance = std::abs(2 * pixel - first - last);
            if (!found || distance < nearest) {
                found = true;
                nearest = distance;
                indexPosition = position;
            }
        }
        return found;
    } catch (const Exception&) {
        return false;
    }
}

namespace {

// The index positions of the picture's lines: the encoded view's bands, or the passes of the file.
QVector<double> linePositions(const ViewDataDims& dims, bool bands)
{
    QVector<double> positions;
    if (bands) {
        const double resolution = axisResolution(&dims, 1);
        const int lines =
            resolution == 0.0 ? 1 : truncation((axisStop(&dims, 1) - axisStart(&dims, 1)) / resolution + 1.0);
        // Computed with the axis formula that indexPositionAtPixel uses for bands, so a position
        // from there matches one here within the tolerance of nextBeamAcross.
        for (int q = 0; q < lines; ++q)
            positions.append(axisStart(&dims, 1) + q * resolution);
        return positions;
    }
    const config::EncodersConfig::Encoder& index = viewFile(dims).config().encoders().indexAxis;
    const auto passes = qint64(index.frameQty.get().value());
    // The bound keeps the list, and the map built later for each entry, finite for a very large
    // frame count.
    for (qint64 k = 0; k < passes && k < 1000000; ++k)
        positions.append(index.firstFramePos.get().value() + double(k) * index.step.get().value());
    return positions;
}

// Where a line's data lies across the picture: its first and last pixels and the beams drawn there.
struct LineAcross
{
    double position = 0.0;
    int first = -1;
    int last = -1;
    int firstBeam = -1;
    int lastBeam = -1;
};

LineAcross lineAcross(const ViewDataDims& dims, const ViewState& state, bool bands, double position)
{
    LineAcross line;
    line.position = position;
    // A line with no pixel in the picture keeps first at -1, which callers take as not drawn. A
    // first beam above the last one shows that the beams run backwards across the picture.
    const std::function<int(int)> beamAt = beamMapOf(dims, state, bands, position);
    for (int r = 0; r < indexPixels(state); ++r) {
        const int beam = beamAt(r);
        if (beam < 0)
            continue;
        if (line.first < 0) {
            line.first = r;
            line.firstBeam = beam;
        }
        line.last = r;
        line.lastBeam = beam;
    }
    return line;
}

} // namespace

bool nextBeamAcross(const ViewDataDims& dims, const ViewState& state, bool bands, double& indexPosition, int& beam,
                    int towards)
{
    const qint32 beams = dims.beamCount;
    // A direction of 0 or a beam outside the scan has no neighbour. Here the count comes from dims
    // alone, without the exit list as a substitute.
    if (towards == 0 || beams <= 0 || beam < 0 || beam >= beams)
        return false;
    QVector<LineAcross> lines;
    int current = -1;
    for (const double position : linePositions(dims, bands)) {
        const LineAcross line = lineAcross(dims, state, bands, position);
        if (line.first < 0)
            continue;
        // The index is taken before the append, so it is the slot this line is about to fill. The
        // position has to be that of a line, within 1e-9; a position between lines, or on a line
        // with no drawn pixel, ends in false.
        if (std::abs(position - indexPosition) < 1e-9)
            current = lines.size();
        lines.append(line);
    }
    if (current < 0)
        return false;
    // Within the line the beams follow the picture's order, which a reversed scan runs backwards.
    const LineAcross& line = lines.at(current);
    // On a line drawn from beam 63 to beam 0, a step towards larger pixels is beam - 1. A line
    // showing a single beam counts as ascending.
    const int inLine = (line.firstBeam <= line.lastBeam ? 1 : -1) * (towards > 0 ? 1 : -1);
    // The limit is the scan's beam count, not the drawn beams, so beams without a pixel of their
    // own are stepped through as well.
    if (beam + inLine >= 0 && beam + inLine < beams) {
        beam += inLine;
        return true;
    }
    // Past the line's last beam: the line whose data comes next that way, at its nearest beam.
    int next = -1;
    for (int k = 0; k < lines.size(); ++k) {
        if (k == current)
            continue;
        // Lines are compared by their first pixel rather than by position or list order, so a
        // negative index step still moves the way the caller asked.
        const bool beyond = towards > 0 ? lines.at(k).first > line.first : lines.at(k).first < line.first;
        if (beyond &&
            (next < 0 || std::abs(lines.at(k).first - line.first) < std::abs(lines.at(next).first - line.first)))
            next = k;
    }
    if (next < 0)
        return false;
    // The next line's edge beam on this side, drawn or not.
    const LineAcross& entered = lines.at(next);
    const bool ascending = entered.firstBeam <= entered.lastBeam;
    indexPosition = entered.position;
    // Going towards larger pixels enters an ascending line at beam 0 and a reversed one at the
    // last beam; going the other way swaps the two.
    beam = (towards > 0) == ascending ? 0 : beams - 1;
    return true;
}

void everyFrame(const ViewDataDims& dims, datasource::ReaderSettings& settings)
{
    // Cleared first, so the list holds the ids from 0 to the frame count minus 1 once each,
    // whatever it held before. A count of zero leaves it empty.
    settings.frameIds.clear();
    const auto frames = qint64(viewFile(dims).config().encoders().frameQty.get().value());
    settings.frameIds.reserve(int(std::max<qint64>(frames, 0)));
    for (qint64 f = 0; f < frames; ++f)
        settings.frameIds.append(quint32(f));
}

void fillCumulator(const ViewDataDims& dims, bool depthDisplay, double cells, datasource::CumulatorSettings& settings)
{
    // The placement code here fills its settings through this same function, so a pass is looked
    // up where the cumulator puts it, provided the cell count is the same.
    const Extent extent = extentOf(dims);
    const config::EncodersConfig& encoders = viewFile(dims).config().encoders();
    settings.indexPoints = cells;
    settings.sliceCount = qint32(encoders.frameQty.get().value());
    settings.scanPositions = qint32(encoders.scanAxis.frameQty.get().value());
    settings.scanOrigin = encoders.scanAxis.firstFramePos.get().value();
    settings.scanStep = encoders.scanAxis.step.get().value();
    settings.exitSpan = extent.span();
    // The origin is the first frame's position, while the length below comes from the encoder's
    // start and stop in the extent.
    settings.indexOrigin = encoders.indexAxis.firstFramePos.get().value();
    settings.indexStep = encoders.indexAxis.step.get().value();
    settings.indexLength = extent.travel();
    bool leadingFlank = false;
    // A master cursor that is missing or not a gate makes the cast null, and leadingFlank then
    // stays false.
    if (const auto* gate = dynamic_cast<const session::Gate*>(viewModel(dims).masterCursor.tryItem()))
        leadingFlank = int(gate->triggeredBy.get().value()) == 1;
    // Both conditions are needed, so callers that only want the placement can pass false for the
    // depth display.
    settings.earliestDataGate = depthDisplay && leadingFlank;
    settings.refreshOnProgress = !extent.singleBeam;
}

qint64 zoneCellOfX(const ViewDataDims& dims, int cells, double indexEncoder, double x)
{
    datasource::CumulatorSettings settings;
    fillCumulator(dims, false, double(cells), settings);
    const double code = std::round(indexEncoder * 1000.0);
    // The range is checked before the cast, as converting an out-of-range double to qint32 is
    // undefined; the negated form refuses NaN as well.
    if (!(std::fabs(code) < 2147483647.0))
        return -1;
    const qint64 first = datasource::PositionBasedCumulator::indexRow(settings, qint32(code));
    const Extent extent = extentOf(dims);
    // At least one stripe, so that a pass narrower than a cell still has a cell to return.
    const int stripes = std::max(spanBuckets(extent, cells), 1);
    if (first < 0 || !(extent.span() > 0.0))
        return -1;
    // The stripe a bucket at that X went into (computeBoxStripes' rule).
    const double stripe = std::trunc((x - extent.minExitX) * stripes / extent.span());
    // With exits from -10, a span of 40 and 64 stripes, an X of 15 gives 25 x 64 / 40 = stripe 40.
    // Truncation goes towards zero, so an X less than one stripe before the span still counts as
    // stripe 0, while one exactly at its far end gives 64 and is refused.
    if (!(stripe >= 0.0 && stripe < stripes))
        return -1;
    return first + qint64(stripe);
}

} // namespace zor::view::merged
