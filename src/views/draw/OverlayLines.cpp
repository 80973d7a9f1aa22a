/*
 * Draws the lines laid over a view's picture: level and depth lines, curves across the beams, wall
 * thickness lines, polygons and zoom icons. The callbacks first hand their input on unchanged, so
 * that an early return for a missing drawer or property leaves the data path intact, and then draw
 * through the H2dDrawer of the ViewState. Sample levels become rows through pixelMap, beams become
 * columns through indexMap. The thickness callbacks draw one segment per call and therefore keep
 * the last position and its pixels in ExtendedProperties; redrawHeldThicknessLines rebuilds that
 * memory from the stored thicknesses, so that the next slice can join on. The pen stays on the
 * drawer between calls, and drawCurveSegments and drawHeldPositions rely on it.
 */
#include "views/draw/OverlayLines.h"

#include "datasource/slice/SliceList.h"
#include "math/GeometryUtilities.h"
#include "session/ViewAppearance.h"
#include "views/class/HViewGrid.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"
#include "views/process/SliceDrawInfo.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QImage>
#include <QPaintDevice>
#include <QLine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr QRgb overlayGreen = 0x00FF00u;
constexpr QRgb overlayLightBlue = 0x00AAFFu;
constexpr QRgb overlayBlue = 0x0000FFu;
// The colours have no alpha bits. In thicknessSegmentPen that does no harm, since QColor::fromRgb
// ignores alpha and yields an opaque colour.
constexpr QRgb overlayWhite = 0xFFFFFFu;

// Hands on the pointer itself, not a copy, so the input has to stay alive for as long as the
// output is read. Either output pointer may be null when the caller has no use for it.
void overlayPassThrough(const void* input, int count, const void** output, int* outputCount)
{
    if (output)
        *output = input;
    if (outputCount)
        *outputCount = count;
}

quint8 overlayLineWidth()
{
    return quint8(viewAppearance.aScanLineWidth);
}

// The row of a level index, kept inside the map.
int overlayLevelRow(const ViewState* state, long long level)
{
    // The map must not be empty, or there is no entry to read; the callers test isEmpty first.
    // With 1000 entries, level 1200 reads entry 999 and level -5 reads entry 0.
    const int last = state->pixelMap.size() - 1;
    return state->pixelMap.at(int(qBound(0LL, level, (long long)last)));
}

// The four values of a thickness record in the order of its colours: current, minimum, maximum, average.
void overlayThicknessValues(qint32 minimum, qint32 maximum, qint32 mean, qint32 current, qint32 values[4])
{
    values[0] = current;
    values[1] = minimum;
    values[2] = maximum;
    values[3] = mean;
}

// A negative colour switches a thickness line off. With all four off, the callers skip the
// painting but the per-slice ones still update their position memory.
bool overlayAnyColour(const ViewState* state)
{
    return std::any_of(std::begin(state->thicknessLineColors), std::end(state->thicknessLineColors),
                       [](int colour) { return colour >= 0; });
}

// The index runs from 0 to 3 in the order up, down, left, right and is not checked here.
const QImage& overlayIcon(int which)
{
    // Loaded once, on first use; function statics are initialised thread-safely.
    static const QImage icons[4] = {
        QImage(QStringLiteral(":/icons/zoom/zoom_up.png")), QImage(QStringLiteral(":/icons/zoom/zoom_down.png")),
        QImage(QStringLiteral(":/icons/zoom/zoom_left.png")), QImage(QStringLiteral(":/icons/zoom/zoom_right.png"))};
    return icons[which];
}

} // namespace

void drawLevelLine(H2dDrawer* drawer, const ViewState* state, int y)
{
    // The line ends at the column of the last beam rather than at the image edge. The clamp keeps
    // a lastBeam beyond the map on a valid entry, and an empty map gives the end column 0.
    const int last =
        state->indexMap.isEmpty() ? 0 : state->indexMap.at(qBound(0, state->lastBeam, state->indexMap.size() - 1));
    drawer->h2dMoveTo(0, y);
    drawer->h2dDrawLine(last, y);
}

void drawLineXY(H2dDrawer* drawer, int x1, int y1, int x2, int y2)
{
    drawer->h2dMoveTo(x1, y1);
    drawer->h2dDrawLine(x2, y2);
}

void drawLineYX(H2dDrawer* drawer, int x1, int y1, int x2, int y2)
{
    drawer->h2dMoveTo(y1, x1);
    drawer->h2dDrawLine(y2, x2);
}

// The coordinates are given as if the view were not turned; with swapped set, x and y change
// places at both ends, so (10, 20) is drawn at (20, 10).
void drawLineOriented(H2dDrawer* drawer, bool swapped, int x1, int y1, int x2, int y2)
{
    if (swapped)
        drawLineYX(drawer, x1, y1, x2, y2);
    else
        drawLineXY(drawer, x1, y1, x2, y2);
}

void drawGridCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                      int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    if (state->grid && state->drawer)
        state->grid->draw(state->drawer, state, nullptr);
}

// Draws nothing itself: the pen is left on the drawer for a later step such as drawCurveSegments,
// which reads it back with h2dPen. It has to run before that step, with no other pen change in
// between.
void setCurvePenCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    if (state->drawer)
        state->drawer->h2dSetPenSettings(QRgb(viewAppearance.aScanLineColor), overlayLineWidth(), false);
}

void drawCurveSegments(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    if (!input || !state->drawer || state->pixelMap.isEmpty())
        return;
    // The input is read as 16-bit samples, one per beam; a callback chain that delivers another
    // type must not lead here.
    const auto* values = static_cast<const short*>(input);
    // The shorter of map and input sets the number of points, so neither is read past its end.
    // With fewer than two points no segment is drawn.
    const int n = std::min(state->indexMap.size(), count);
    // Turns a sample into a row with two special results: -1 is a real row just above the image,
    // so the segment is still drawn towards it, while INT_MIN means no point. Sample 16376 is
    // exactly 100 % and still goes through the map; 16377 gives -1.
    const auto row = [&](short v) {
        // Above 100 % the curve leaves the top of the image; negative values are not drawn.
        if (v * 200.0 / 32752.0 > 100.0)
            return -1;
        return v < 0 ? INT_MIN : overlayLevelRow(state, v);
    };
    H2dDrawer* drawer = state->drawer;
    drawer->lock();
    {
        // One painter serves the whole curve. The inner braces end it before unlock, so that no
        // painter is still active on the image once the lock is released.
        QPainter painter(drawer->h2dImage());
        painter.setPen(drawer->h2dPen());
        for (int i = 1; i < n; ++i) {
            const int y0 = row(values[i - 1]);
            const int y1 = row(values[i]);
            // A sample without a row drops the segments on both of its sides, which leaves a gap
            // instead of a line bridging it.
            if (y0 == INT_MIN || y1 == INT_MIN)
                continue;
            painter.drawLine(state->indexMap.at(i - 1), y0, state->indexMap.at(i), y1);
        }
    }
    drawer->unlock();
}

void drawToleranceLines(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                        int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !state->drawer || state->pixelMap.isEmpty())
        return;
    H2dDrawer* drawer = state->drawer;
    // Widened to 64 bits so that the sum and difference with the tolerance cannot overflow an int.
    const long long level = ext->referenceLevel;
    const long long tolerance = ext->toleranceLevels;
    drawer->h2dSetPenSettings(overlayGreen, overlayLineWidth(), false);
    // The band is clamped to the map, so a line beyond it sticks to the border level. Level 500
    // with tolerance 50 gives solid lines at levels 450 and 550 and a dashed one at 500; level 20
    // with the same tolerance has its lower line at level 0.
    drawLevelLine(drawer, state, overlayLevelRow(state, std::max(level - tolerance, 0LL)));
    drawLevelLine(drawer, state,
                  overlayLevelRow(state, std::min(level + tolerance, (long long)state->pixelMap.size() - 1)));
    drawer->h2dSetPenSettings(overlayGreen, overlayLineWidth(), true);
    drawLevelLine(drawer, state, overlayLevelRow(state, level));
}

void drawTcgLevelLines(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                       int* outputCount, SliceDrawInfo* info)
{
    // This call also passes the input on. Its early return is not reported back, which is why the
    // same conditions are tested again below before the properties and the map are used.
    drawToleranceLines(dims, state, input, count, output, outputCount, info);
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !state->drawer || state->pixelMap.isEmpty())
        return;
    // The colour follows the background, with the lighter blue on black, so that the line stays
    // visible on either.
    const QRgb colour = isBlackBackground(state->drawer) ? overlayLightBlue : overlayBlue;
    state->drawer->h2dSetPenSettings(colour, overlayLineWidth(), true);
    drawLevelLine(state->drawer, state, overlayLevelRow(state, truncation(ext->referenceAmplitude)));
}

void drawDepthLines(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                    int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !state->drawer)
        return;
    // Selector 1 takes the first pair of depthRanges as start and end; any other value takes the
    // second pair.
    const double start = ext->depthRangeSelector == 1 ? ext->depthRanges[0] : ext->depthRanges[2];
    const double end = ext->depthRangeSelector == 1 ? ext->depthRanges[1] : ext->depthRanges[3];
    const auto draw = [&](int which, bool dashed) {
        // The depth's share of the shown range. For a range from 10 to 30, depth 15 gives 0.25,
        // which is row 100 in an image 400 high.
        const double f = (ext->depthValues[which] - start) / (end - start);
        // Written as a negated test so that NaN is rejected too: a range of no length gives 0 / 0
        // for a depth equal to its start, and every comparison with NaN is false.
        if (!(f >= 0.0 && f <= 1.0))
            return;
        state->drawer->h2dSetPenSettings(overlayGreen, overlayLineWidth(), dashed);
        drawLevelLine(state->drawer, state, qRound(state->imageHeight * f));
    };
    // The dashed line of value 0 comes last, so it lies on top where it meets one of the solid
    // ones.
    draw(1, false);
    draw(2, false);
    draw(0, true);
}

void drawPipeDepthCurves(const ViewDataDims* dims, ViewState* state, const void* input, int count, const void** output,
                         int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !state->drawer)
        return;
    // The second pair of depthRanges is used here whatever depthRangeSelector says, unlike in
    // drawDepthLines.
    const double start = ext->depthRanges[2];
    const double end = ext->depthRanges[3];
    const int beams = std::min(dims->beamAnglesRad.size(), state->indexMap.size());
    const auto draw = [&](int which, bool dashed) {
        state->drawer->h2dSetPenSettings(overlayGreen, overlayLineWidth(), dashed);
        bool previousValid = false;
        int previousRow = 0;
        for (int i = 0; i < beams; ++i) {
            // The wall is curved, so the same depth lies at a different distance for each beam
            // angle; the line of drawDepthLines becomes a curve with one point per beam.
            const double d =
                zor::math::pipeInnerWallDistance(ext->depthValues[which], dims->beamAnglesRad.at(i), dims->outerRadius);
            // A negative distance is kept as it is and so fails the range test below. Scaled, it
            // could land inside a range that starts below zero: -1 in a range from -5 to 15 would
            // become 0.2 and be drawn.
            const double ratio = d > 0.0 ? (d - start) / (end - start) : d;
            const bool valid = ratio >= 0.0 && ratio <= 1.0;
            const int row = valid ? qRound(state->imageHeight * ratio) : 0;
            // Two neighbouring beams must both have a point. After a gap the curve starts afresh,
            // and the row 0 stored for an invalid beam is never used as an end point.
            if (valid && previousValid && i > 0)
                drawLineXY(state->drawer, state->indexMap.at(i - 1), previousRow, state->indexMap.at(i), row);
            previousValid = valid;
            previousRow = row;
        }
    };
    draw(1, false);
    draw(2, false);
    draw(0, true);
}

// Draws with whatever pen the drawer holds, so a caller sets it first, as
// drawHeldPositionsCallback does.
void drawHeldPositions(const ViewDataDims* dims, ViewState* state)
{
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !state->drawer || ext->beamWindowStart.isEmpty() || ext->beamWindowEnd.isEmpty())
        return;
    // Held as 64 bits so that beam * s below is computed without int overflow for large frames.
    const long long s = dims->samplesPerBeam;
    const int n = std::min({state->indexMap.size(), state->heldPositions.size(), ext->beamWindowStart.size() + 1,
                            ext->beamWindowEnd.size() + 1});
    // A beam without a window, or with one of no width, has no row: it would read as an echo at the zone start.
    const auto hasRow = [&](int beam) {
        return ext->beamWindowStart.at(beam) >= 0 && ext->beamWindowEnd.at(beam) > ext->beamWindowStart.at(beam);
    };
    // Valid for beams that pass hasRow, which rules out a division by a window of zero width.
    const auto row = [&](int beam) {
        const long long window = ext->beamWindowEnd.at(beam) - ext->beamWindowStart.at(beam);
        // A held position counts samples through the whole frame, so the beam's offset and the
        // window start are taken off. With 1000 samples per beam, position 2300 of beam 2 and a
        // window from 100 to 500 give sample 200 of 400, which is row 150 in an image 300 high.
        const long long sample = state->heldPositions.at(beam) - beam * s - ext->beamWindowStart.at(beam);
        return qRound(double(state->imageHeight) * sample / window);
    };
    H2dDrawer* drawer = state->drawer;
    const int windows = std::min(ext->beamWindowStart.size(), ext->beamWindowEnd.size());
    drawer->lock();
    {
        QPainter painter(drawer->h2dImage());
        painter.setPen(drawer->h2dPen());
        // hasRow and row read the windows of beam i itself, while n admits one beam more than
        // there are windows; the second condition keeps the access in range.
        for (int i = 1; i < n && i < windows; ++i) {
            if (hasRow(i - 1) && hasRow(i))
                painter.drawLine(state->indexMap.at(i - 1), row(i - 1), state->indexMap.at(i), row(i));
        }
    }
    drawer->unlock();
}

void drawHeldPositionsCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                               const void** output, int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    if (!state->drawer)
        return;
    state->drawer->h2dSetPenSettings(QRgb(viewAppearance.envelopeLineColor), quint8(viewAppearance.envelopeLineWidth),
                                     false);
    drawHeldPositions(dims, state);
}

namespace {

// One segment per shown line, from (x0, from[k]) to (x1, to[k]) along the columns (rows when swapped): first the
// white borders, then the colours. The borders end flat at the segment's ends and the colours run a pixel beyond
// them, so that the next segment's border never covers a colour already drawn.
QPen thicknessSegmentPen(const ViewState* state, int pass, int k)
{
    // Pass 1 must not be asked for a line that is switched off: its negative colour, cast to QRgb,
    // would turn into an arbitrary visible colour. The callers skip such lines.
    const QRgb colour = pass == 0 ? overlayWhite : QRgb(state->thicknessLineColors[k]);
    return QPen(QColor::fromRgb(colour), pass == 0 ? 4 : 2, Qt::SolidLine, pass == 0 ? Qt::FlatCap : Qt::SquareCap);
}

void paintThicknessSegments(QPainter& painter, const ViewState* state, bool swapped, int x0, const int from[4], int x1,
                            const int to[4])
{
    // The pass is the outer loop so that the borders of all four lines are down before the first
    // colour. With the loops exchanged, a later line's border would cut through an earlier line's
    // colour where they cross.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 4; ++k) {
            if (state->thicknessLineColors[k] < 0)
                continue;
            painter.setPen(thicknessSegmentPen(state, pass, k));
            painter.drawLine(swapped ? QLine(from[k], x0, to[k], x1) : QLine(x0, from[k], x1, to[k]));
        }
    }
}

} // namespace

void drawThicknessLinesCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                const void** output, int* outputCount, SliceDrawInfo* info)
{
    overlayPassThrough(input, count, output, outputCount);
    ExtendedProperties* ext = state->extendedProperties;
    // A slice off the scan axis has no column.
    if (!ext || !info || ext->currentPosition < 0)
        return;
    // In orientations 2 and 3 thickness runs along the image width and the positions run down its
    // height; otherwise it is the other way round.
    const bool turned = state->orientation == 2 || state->orientation == 3;
    const int width = state->imageWidth;
    const int height = state->imageHeight;
    const double r = ext->depthExtent;
    const long long n = dims->positionCount[0];
    const long long h = ext->currentPosition;
    const long long previous = ext->previousPosition;
    // Recorded ahead of the size checks below, so the position memory moves on even while there is
    // no image to draw into.
    ext->previousPosition = int(h);
    qint32 values[4];
    overlayThicknessValues(info->minThickness, info->maxThickness, info->meanThickness, info->thickness, values);
    if (h < n) {
        // Four values are kept per position, so position 3 occupies entries 12 to 15. A changed
        // position count clears the whole store, because the old entries belong to another axis.
        if (ext->positionThickness.size() != 4 * n)
            ext->positionThickness.fill(0, int(4 * n));
        std::copy(values, values + 4, ext->positionThickness.begin() + 4 * h);
    }
    // Comes after the storing on purpose: slices that arrive before the view has a size are still
    // there for redrawHeldThicknessLines. It also keeps the divisions below from dividing by zero.
    if (width == 0 || height == 0 || r == 0.0 || n <= 0)
        return;
    const double m = (turned ? width : height) / r;
    const double o = double(turned ? height : width) / n;
    int current[4];
    for (int k = 0; k < 4; ++k)
        current[k] = truncation(m * values[k]);
    // The same position again repainted its column over the end of the segment that came into it.
    const bool again = previous == h;
    // For the sequence 4, 5, 5 the second 5 takes its start from segmentStart, which is still 4,
    // and draws the segment from 4 to 5 again. Taking the previous position would give a segment
    // from 5 to 5.
    const long long from = again ? ext->segmentStart : previous;
    if (!again)
        ext->segmentStart = int(previous);
    int start[4];
    for (int k = 0; k < 4; ++k)
        start[k] = ext->previousLinePixels[k];
    // On a repeat, previousLinePixels already holds the pixels of the repeated position, so the
    // start is computed anew from the stored thicknesses of the position before it.
    if (again && from >= 0 && from < n && ext->positionThickness.size() == 4 * n)
        for (int k = 0; k < 4; ++k)
            start[k] = truncation(m * ext->positionThickness.at(int(4 * from + k)));
    // The first position drawn (previous -1) only keeps its pixels.
    if (from >= 0 && from != h && overlayAnyColour(state) && state->drawer) {
        // Half a step is added to reach the middle of the position's column: 10 positions on 100
        // pixels are 10 pixels each, and position 3 lies at 35.
        const int x0 = truncation(o * 0.5 + o * from);
        const int x1 = truncation(o * 0.5 + o * h);
        H2dDrawer* drawer = state->drawer;
        drawer->lock();
        if (QImage* image = drawer->h2dImage(); image && !image->isNull()) {
            QPainter painter(image);
            paintThicknessSegments(painter, state, turned, x0, start, x1, current);
        }
        drawer->unlock();
    }
    for (int k = 0; k < 4; ++k)
        ext->previousLinePixels[k] = current[k];
}

void redrawHeldThicknessLines(const ViewDataDims* dims, ViewState* state)
{
    ExtendedProperties* ext = state->extendedProperties;
    if (!ext)
        return;
    const QVector<quint8>& acquired = ext->acquiredPositions;
    // Limited by all three sources, since the store may still be empty or sized for another
    // position count than the flags.
    const int positions = std::min({dims->positionCount[0], acquired.size(), ext->positionThickness.size() / 4});
    const int last = ext->previousPosition;
    const bool lastHeld = last >= 0 && last < positions && acquired.at(last);
    ext->segmentStart = -1;
    // With the last position no longer held, -1 makes the next slice start a new line instead of
    // joining to something that is not on the picture. This is done before the size check so that
    // it takes effect without an image too.
    if (!lastHeld)
        ext->previousPosition = -1;
    const bool turned = state->orientation == 2 || state->orientation == 3;
    const int width = state->imageWidth;
    const int height = state->imageHeight;
    const double r = ext->depthExtent;
    if (width <= 0 || height <= 0 || r == 0.0 || positions <= 0)
        return;
    const double m = (turned ? width : height) / r;
    // Divided by the full position count, not by the possibly smaller positions, so that the
    // columns agree with those of drawThicknessLinesCallback.
    const double o = double(turned ? height : width) / dims->positionCount[0];
    const auto pixel = [&](int f, int k) { return truncation(m * ext->positionThickness.at(4 * f + k)); };
    // The next slice joins its segment to the last one drawn, at this layout's pixels.
    if (lastHeld)
        for (int k = 0; k < 4; ++k)
            ext->previousLinePixels[k] = pixel(last, k);
    H2dDrawer* drawer = state->drawer;
    if (!drawer || !overlayAnyColour(state))
        return;
    // Each held position joins the one held before it along the axis; one painting per line and pass.
    std::array<QVector<QLine>, 4> segments;
    int before = -1;
    for (int f = 0; f < positions; ++f) {
        if (!acquired.at(f))
            continue;
        // Gives the callback its start for a repeat of the last position. With 2, 3 and 7 held and
        // 7 the last, the segments are 2 to 3 and 3 to 7, and segmentStart becomes 3.
        if (f == last)
            ext->segmentStart = before;
        if (before >= 0) {
            const int x0 = truncation(o * 0.5 + o * before);
            const int x1 = truncation(o * 0.5 + o * f);
            for (int k = 0; k < 4; ++k) {
                if (state->thicknessLineColors[k] < 0)
                    continue;
                segments[k].append(turned ? QLine(pixel(before, k), x0, pixel(f, k), x1)
                                          : QLine(x0, pixel(before, k), x1, pixel(f, k)));
            }
        }
        before = f;
    }
    drawer->lock();
    if (QImage* image = drawer->h2dImage(); image && !image->isNull()) {
        QPainter painter(image);
        // Whole lines are painted per pass, so no border can cover a colour anywhere along the
        // axis.
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < 4; ++k) {
                if (segments[k].isEmpty())
                    continue;
                painter.setPen(thicknessSegmentPen(state, pass, k));
                painter.drawLines(segments[k]);
            }
        }
    }
    drawer->unlock();
}

namespace {

// The scrolling form: the segment from the previous frame's line to the newest one goes into the frame layer, so
// that it scrolls with the picture; no previous line (previousPosition -1) draws nothing.
void drawScrollingThicknessLines(ViewState* state, SliceDrawInfo* info, bool stacking)
{
    ExtendedProperties* ext = state->extendedProperties;
    H2dDrawer* drawer = state->drawer;
    if (!ext || !info || !drawer)
        return;
    const bool rowsForm = state->orientation == 2 || state->orientation == 3;
    // Stacking wrote at writePosition - 1, and a wrap moved the previous line with the picture; smooth writes the
    // first line and the previous one moved to the second.
    const int line = stacking ? ext->writePosition - 1 : 0;
    const int previousLine = stacking ? line - 1 : 1;
    // previousPosition serves here as a flag for an earlier line; where that line now lies follows
    // from the writing mode. In stacking mode a newest line at 0 has no line before it, so nothing
    // is joined.
    const bool joined = ext->previousPosition >= 0 && !state->paused && previousLine >= 0;
    ext->previousPosition = line;
    drawer->lock();
    QImage* layer = drawer->h2dFrameLayer();
    const double r = ext->depthExtent;
    // The thickness is scaled to the extent across the scrolling direction, and the line index is
    // checked against the extent along it. A missing layer gives 0 for both and leaves through the
    // check below.
    const int across = layer ? (rowsForm ? layer->width() : layer->height()) : 0;
    const int along = layer ? (rowsForm ? layer->height() : layer->width()) : 0;
    if (!layer || layer->isNull() || r == 0.0 || line < 0 || line >= along) {
        drawer->unlock();
        return;
    }
    const double m = across / r;
    qint32 values[4];
    overlayThicknessValues(info->minThickness, info->maxThickness, info->meanThickness, info->thickness, values);
    int current[4];
    for (int k = 0; k < 4; ++k)
        current[k] = truncation(m * values[k]);
    if (joined && overlayAnyColour(state)) {
        // The shown image shares the layer's pixels: painting it first leaves the layer unshared, so that neither
        // this painting nor the next line written into the layer copies the picture again.
        for (QImage* target : {drawer->h2dImage(), layer}) {
            QPainter painter(target);
            paintThicknessSegments(painter, state, rowsForm, previousLine, ext->previousLinePixels, line, current);
        }
    }
    drawer->unlock();
    // Kept even when no segment was painted, for instance while paused, so that the next joined
    // segment starts from the newest line.
    for (int k = 0; k < 4; ++k)
        ext->previousLinePixels[k] = current[k];
}

} // namespace

void drawStackedThicknessLinesCallback(const ViewDataDims*, ViewState* state, const void* input, int count,
                                       const void** output, int* outputCount, SliceDrawInfo* info)
{
    overlayPassThrough(input, count, output, outputCount);
    drawScrollingThicknessLines(state, info, true);
}

void drawShiftedThicknessLinesCallback(const ViewDataDims*, ViewState* state, const void* input, int count,
                                       const void** output, int* outputCount, SliceDrawInfo* info)
{
    overlayPassThrough(input, count, output, outputCount);
    drawScrollingThicknessLines(state, info, false);
}

void drawThicknessListCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void** output,
                               int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    const ExtendedProperties* ext = state->extendedProperties;
    // Here the input is a whole SliceList and not an array of samples; the pointer is cast without
    // a check, so the step before must deliver that type.
    const auto* list = static_cast<const zor::datasource::SliceList*>(input);
    if (!ext || !list || !state->drawer || !overlayAnyColour(state))
        return;
    const int n = list->slices.size();
    // Also true for an empty list, which keeps the division by n below from dividing by zero.
    if (std::none_of(list->slices.begin(), list->slices.end(),
                     [](const zor::datasource::Slice& slice) { return !slice.isNull(); }))
        return;
    const bool turned = state->orientation == 2 || state->orientation == 3;
    const int width = state->imageWidth;
    const int height = state->imageHeight;
    if (width == 0 || height == 0 || ext->depthExtent == 0.0)
        return;
    const double m = (turned ? width : height) / ext->depthExtent;
    const double e = double(turned ? height : width) / n;
    QVector<std::array<int, 4>> pixels(n);
    for (int k = 0; k < n; ++k) {
        const zor::datasource::Slice& slice = list->slices.at(k);
        qint32 values[4] = {0, 0, 0, 0};
        if (!slice.isNull()) {
            const zor::datasource::SliceData& d = slice.payload();
            overlayThicknessValues(d.minThickness, d.maxThickness, d.meanThickness, d.thickness, values);
        }
        // Pixel 0 stands for no value. A null slice keeps its four zeros and so gets no point on
        // any line.
        for (int c = 0; c < 4; ++c)
            pixels[k][c] = values[c] == 0 ? 0 : truncation(m * values[c]);
    }
    // One painting per line and pass: a painter per segment would cost more than the segments.
    std::array<QVector<QLine>, 4> segments;
    for (int c = 0; c < 4; ++c) {
        if (state->thicknessLineColors[c] < 0)
            continue;
        segments[c].reserve(n);
        for (int k = 1; k < n; ++k) {
            // A missing value at either end drops the segment, so the line shows a gap; the
            // per-slice form, in contrast, joins across positions that were not held.
            if (pixels[k - 1][c] == 0 || pixels[k][c] == 0)
                continue;
            // Both ends lie in the middle of their slices: with 8 pixels per slice, k = 3 runs
            // from 20 to 28.
            const int x0 = truncation(e * 0.5 + e * (k - 1));
            const int x1 = truncation(e * 0.5 + e * k);
            segments[c].append(turned ? QLine(pixels[k - 1][c], x0, pixels[k][c], x1)
                                      : QLine(x0, pixels[k - 1][c], x1, pixels[k][c]));
        }
    }
    H2dDrawer* drawer = state->drawer;
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < 4; ++c) {
            if (state->thicknessLineColors[c] < 0)
                continue;
            drawer->h2dSetPenSettings(pass == 0 ? overlayWhite : QRgb(state->thicknessLineColors[c]), pass == 0 ? 4 : 2,
                                      false);
            drawer->h2dDrawLines(segments[c]);
        }
    }
}

void drawOverlayPolygonsCallback(const ViewDataDims*, ViewState* state, const void* input, int count,
                                 const void** output, int* outputCount, SliceDrawInfo*)
{
    overlayPassThrough(input, count, output, outputCount);
    if (state->drawer)
        state->drawer->h2dDrawPolygons(state->overlayPolygons.toList(), state->overlayColors.toList());
}

void drawVerticalZoomIcons(QPainter* painter)
{
    const int w = painter->device()->width();
    const int h = painter->device()->height();
    const QImage& up = overlayIcon(0);
    const QImage& down = overlayIcon(1);
    // Centred across the device with a margin of 5 pixels to the edge: an icon 20 wide on a device
    // 200 wide starts at 90. An icon wider than the device gets a negative start and is cut on
    // both sides.
    painter->drawImage((w - up.width()) / 2, 5, up);
    painter->drawImage((w - down.width()) / 2, h - down.height() - 5, down);
}

void drawHorizontalZoomIcons(QPainter* painter)
{
    const int w = painter->device()->width();
    const int h = painter->device()->height();
    const QImage& left = overlayIcon(2);
    const QImage& right = overlayIcon(3);
    painter->drawImage(5, (h - left.height()) / 2, left);
    // drawImage takes the top left corner, so the icon's own width is taken off along with the
    // margin.
    painter->drawImage(w - right.width() - 5, (h - right.height()) / 2, right);
}
