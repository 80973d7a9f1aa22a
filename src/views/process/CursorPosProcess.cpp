/*
 * Converts a cursor point's position in the scan data into the pixel x and y of a view's picture,
 * with one public function per kind of view. The public functions, directly or through a shared
 * helper, open a param::Transaction, read the point through CursorPoint, compute a pixel for
 * either side of the picture and assign the two by orientation. x and y are in-out: when a look-up
 * fails, a range has no length or an orientation is not handled, the affected coordinate keeps the
 * caller's value, so callers must initialise both. Results are mostly not limited to the picture,
 * so a point outside the shown range can land off it.
 */
#include "views/process/CursorPosProcess.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/process/AxisLimits.h"
#include "views/process/BeamsSpan.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

using namespace zor;
using session::CursorPos;

namespace {

// The leaves of a point, each read through its value so that a stale output recomputes first.
struct CursorPoint
{
    // The cast is needed because reading a leaf may recompute it, which a const position would not
    // allow. The pointer is borrowed and dereferenced without a check, so it must be non-null and
    // outlive this object.
    explicit CursorPoint(const CursorPos* position)
        : p(const_cast<CursorPos*>(position))
    {}

    int focalLaw() const { return int(p->focalLawLeaf().get().value()); }
    // Sample 0 for a point outside the scan area.
    int effectiveSample() const { return p->isInScanArea.get().value() ? int(p->sampleLeaf().get().value()) : 0; }
    double amplitude() const { return p->amplitudeLeaf().get().value(); }
    int scanFrame() const { return int(p->scanFrameLeaf().get().value()); }
    double metalPath() const { return p->metalPathLeaf().get().value(); }
    double scanEncoder() const { return p->scanEncoderLeaf().get().value(); }
    double indexEncoder() const { return p->indexEncoderLeaf.get().value(); }
    double xScan() const { return p->scanPos.xScan.get().value(); }
    double zScan() const { return p->scanPos.zScan.get().value(); }

    CursorPos* p;
};

// The neutral scale for states without extended properties, which lets the pixel helpers work
// without a null check of their own.
const ExtendedProperties cursorPosNoScale;

const ExtendedProperties& cursorPosScale(const ViewState* state)
{
    // The result is a reference into the state or to the shared default, so it must not be kept
    // beyond the state's own properties.
    return state->extendedProperties ? *state->extendedProperties : cursorPosNoScale;
}

int cursorPosRow(const ExtendedProperties& scale, double sample)
{
    // With firstRow 100 and rowsPerPixel 4, sample 300 gives (300 - 100) / 4 = row 50. A sample
    // before firstRow gives a negative row, and rowsPerPixel must not be zero.
    return halfUpTruncate((sample - scale.firstRow) / scale.rowsPerPixel);
}

// The middle of the column.
int cursorPosColumn(const ExtendedProperties& scale, double column)
{
    // With firstColumn 2, columnsPerPixel 0.125 and stripeWidth 8, column 5 starts at pixel 3 /
    // 0.125 = 24, and half a stripe more gives 28.
    return halfUpTruncate((column - scale.firstColumn) / scale.columnsPerPixel + scale.stripeWidth * 0.5);
}

// The middle of the frame's column of a position view.
int cursorPosFrameColumn(const ViewDataDims* dims, const ViewState* state, const CursorPoint& point)
{
    // Here the stripe width alone sets the scale; columnsPerPixel plays no part. Frame 13 with
    // firstFrame 10 and width 4 gives 3 x 4 + 2 = 14.
    const double width = cursorPosScale(state).stripeWidth;
    return halfUpTruncate(double(point.scanFrame() - dims->firstFrame) * width + width * 0.5);
}

// The refracted angle of the point's beam; a linear scan has one angle for all beams. False when the dimensions
// hold no angle for it.
bool cursorPosBeamAngle(const ViewDataDims* dims, const CursorPoint& point, double& angle)
{
    // Only scan type 0 with more than one beam looks up the angle by focal law; otherwise entry 0
    // serves. The range check below also covers an empty angle list.
    const int beam = dims->scanType == 0 && dims->beamCount > 1 ? point.focalLaw() : 0;
    if (beam < 0 || beam >= dims->beamAnglesRad.size())
        return false;
    angle = dims->beamAnglesRad[beam];
    return true;
}

// Orientations 0 and 1 put the first coordinate on x, 2 and 3 put it on y, and anything above 3
// leaves x and y as they were.
void cursorPosPlace(int orientation, int frameAxis, int lengthAxis, int& x, int& y)
{
    if (orientation <= 1) {
        x = frameAxis;
        y = lengthAxis;
    } else if (orientation <= 3) {
        x = lengthAxis;
        y = frameAxis;
    }
}

// The fraction of (lo, hi) at p; false for a range without length.
bool cursorPosFraction(double p, double lo, double hi, double& q)
{
    // The check prevents a division by zero. A reversed range is accepted and measured from lo: p
    // = 15 gives 0.25 in (10, 30) and 0.75 in (30, 10). q is not limited to 0..1, so a point
    // outside the range gives a fraction outside it too.
    if (!(hi - lo != 0.0))
        return false;
    q = (p - lo) / (hi - lo);
    return true;
}

// The master cursor's points 0 and 3 on the X (top) or Z (end) axis; false when a look-up fails.
bool cursorPosMasterRange(const ViewDataDims* dims, int axis, double& lo, double& hi)
{
    // Both pointers stay null until the look-ups succeed; the return in the handler keeps them
    // from being dereferenced after a failure.
    CursorPos* first = nullptr;
    CursorPos* last = nullptr;
    try {
        session::Cursor& master = view::viewMasterCursor(*dims);
        first = master.point[0u];
        last = master.point[3u];
    } catch (const Exception&) {
        return false;
    }
    lo = first->scanPos.coordinate(axis).get().value();
    hi = last->scanPos.coordinate(axis).get().value();
    return true;
}

// The index range the merged pictures and their rulers span: the beams' outermost exits moved by the index
// encoder's range (as the cells of the cumulated picture lie), for the merged top view its beams' near and far points,
// over which its stripes hold the samples by their X; false when a look-up fails.
bool cursorPosExitRange(const ViewDataDims* dims, double& lo, double& hi)
{
    QVector<config::Scan::InterExitPoint> points;
    double indexStart = 0.0;
    double indexStop = 0.0;
    try {
        config::File& file = view::viewFile(*dims);
        config::Scan& scan = view::viewScan(*dims);
        const config::EncodersConfig::Encoder& index = file.config().encoders().indexAxis;
        points = scan.interExitPointList.get();
        indexStart = index.start.get().value();
        indexStop = index.stop.get().value();
    } catch (const Exception&) {
        return false;
    }
    // Without exit points there is no span to measure, so this must come before beamsSpan.
    if (points.isEmpty())
        return false;
    view::merged::beamsSpan(points, dims->spansBeamPaths, lo, hi);
    // The lower end moves by the encoder's start and the upper by its stop: exits from -5 to 5
    // with an index range of 0 to 100 span -5 to 105. A position compared with this range must
    // therefore include the index encoder, as cursorPosMergedView does.
    lo += indexStart;
    hi += indexStop;
    return true;
}

// The frame on the time axis and, when the point has a length, its fraction of the other side.
void cursorPosPlaceFrame(const ViewState* state, int frame, bool hasLength, double q, int& x, int& y)
{
    // The frame is stored even when the point has no length fraction; only the other coordinate
    // then keeps its old value. Orientations above 3 would fall into the second branch, so the
    // callers turn them away first.
    if (state->orientation <= 1) {
        x = frame;
        if (hasLength)
            y = truncation(state->imageHeight * q);
    } else {
        if (hasLength)
            x = truncation(state->imageWidth * q);
        y = frame;
    }
}

// The top and end views, by frame column or frame number.
void cursorPosMasterView(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y, int axis,
                         bool frameNumber)
{
    // Q_ASSERT does nothing in release builds, so the return below is what keeps other
    // orientations out there.
    Q_ASSERT(state->orientation <= 3);
    if (state->orientation > 3)
        return;
    // Opened before the first leaf is read and held until the function returns, so the master
    // cursor and the point are read within one transaction.
    param::Transaction guard;
    double lo = 0.0;
    double hi = 0.0;
    if (!cursorPosMasterRange(dims, axis, lo, hi))
        return;
    const CursorPoint point(position);
    // Scrolling views have one pixel per frame and take the frame number itself; the others need
    // the middle of the frame's stripe, counted from firstFrame.
    const int frame = frameNumber ? point.scanFrame() : cursorPosFrameColumn(dims, state, point);
    const double p = axis == 0 ? point.xScan() : point.zScan();
    double q = 0.0;
    const bool hasLength = cursorPosFraction(p, lo, hi, q);
    cursorPosPlaceFrame(state, frame, hasLength, q, x, y);
}

// The scan fraction of the point's scan position over the scan axis widened by half a step at both ends, so that
// the first and last positions sit in the middle of their columns; false for an axis without length.
bool cursorPosScanFraction(const CursorPoint& point, const ViewDataDims* dims, double& q)
{
    // For positions 0 to 10 in steps of 1 the axis runs from -0.5 to 10.5, which is 11 columns.
    // Position 0 gives 0.5 / 11, so in a picture 110 pixels wide it lies at pixel 5, the middle of
    // the first column.
    const double step = dims->scanStep * 0.5;
    return cursorPosFraction(point.scanEncoder(), dims->scanStart - step, dims->scanEnd + step, q);
}

// Shared by the merged top view and both merged C-scans. The frame side comes from the scan frame
// or the scan position, the other side from the point's place in the index range of
// cursorPosExitRange.
void cursorPosMergedView(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y,
                         bool byScanPosition = false)
{
    Q_ASSERT(state->orientation <= 3);
    if (state->orientation > 3)
        return;
    param::Transaction guard;
    double lo = 0.0;
    double hi = 0.0;
    if (!cursorPosExitRange(dims, lo, hi))
        return;
    const CursorPoint point(position);
    int frame = cursorPosFrameColumn(dims, state, point);
    // A live point has no frame: an encoded view reads its column from the scan position.
    double qs = 0.0;
    // The frame column computed above stays in use as the fallback when the scan axis has no
    // length.
    if (byScanPosition && cursorPosScanFraction(point, dims, qs))
        frame = nearestHalfUp((state->orientation <= 1 ? state->imageWidth : state->imageHeight) * qs);
    double q = 0.0;
    // The index encoder is added because the range was moved by the encoder's limits. In a range
    // of -5 to 105, a point with X 0 at index 50 gives 55 / 110 = 0.5.
    const bool hasLength = cursorPosFraction(point.xScan() + point.indexEncoder(), lo, hi, q);
    cursorPosPlaceFrame(state, frame, hasLength, q, x, y);
}

// The C-scan beam-axis fraction over the axis limits; false without limits or with equal ones.
bool cursorPosBeamFraction(const CursorPoint& point, ViewDataDims* dims, ViewState* state, double& q)
{
    // NaN marks a limit as not set: whatever FindVLimitsForCScan leaves unwritten is still NaN
    // afterwards and makes the function return false.
    float lo = std::nanf("");
    float hi = std::nanf("");
    FindVLimitsForCScan(*dims, *state, lo, hi);
    if (std::isnan(lo) || std::isnan(hi))
        return false;
    // This decides the unit of the beam axis, focal law number or X position. The limits found
    // above must be in the same unit for the fraction to mean anything.
    bool acrossLaws = false;
    try {
        acrossLaws = cScanAcrossFocalLaws(view::viewScan(*dims));
    } catch (const Exception&) {
        return false;
    }
    return cursorPosFraction(acrossLaws ? double(point.focalLaw()) : point.xScan(), lo, hi, q);
}

// The A-scan's two coordinates: along the time axis and across the amplitude axis.
void cursorPosAScan(const CursorPos* position, ViewDataDims* dims, ViewState* state, bool skipSyncShift, int timeLast,
                    int amplitudeLast, int& t, int& u)
{
    const CursorPoint point(position);
    const ExtendedProperties& scale = cursorPosScale(state);
    const int a = amplitudeToSample16(point.amplitude());
    // The conversion to 16 bits unsigned keeps the index within 0 to 65535, so a negative sample
    // value wraps (-1 becomes 65535) and cannot index before the start of pixelMap.
    const int m = quint16(a);
    // The first operand is widened so that the whole sum is done in 64 bits and cannot overflow
    // int. Margin 10, shift -5 and sample 100 give index 105, or 110 when the shift is skipped.
    const long long i =
        static_cast<long long>(scale.sampleMargin) + (skipSyncShift ? 0 : scale.syncShift) + point.effectiveSample();
    // An index before the map goes to the first pixel and one past its end to timeLast, so the
    // cursor stays at the picture's edge; an empty map also gives timeLast for a non-negative
    // index.
    if (i < 0)
        t = 0;
    else if (i < state->indexMap.size())
        t = state->indexMap[int(i)];
    else
        t = timeLast;
    // An amplitude beyond the map keeps the u passed in, which the clamp below then limits as
    // well.
    if (m < state->pixelMap.size())
        u = state->pixelMap[m];
    // std::clamp requires its lower bound not to exceed the upper. An empty picture passes
    // amplitudeLast = -1, which std::max raises to 0.
    u = std::clamp(u, 0, std::max(amplitudeLast, 0));
    Q_UNUSED(dims)
}

} // namespace

void FindCursorXYForNCSScan(const CursorPos* position, ViewDataDims*, ViewState* state, int& x, int& y)
{
    param::Transaction guard;
    const CursorPoint point(position);
    const ExtendedProperties& scale = cursorPosScale(state);
    const int r = cursorPosRow(scale, point.effectiveSample());
    const int c = cursorPosColumn(scale, point.focalLaw());
    // The sample row goes in as the first coordinate, so samples run along x in orientations 0 and
    // 1 and along y in 2 and 3.
    cursorPosPlace(state->orientation, r, c, x, y);
}

// Finds the column by following the beam back from the point to where it left the surface, and
// turning that X position into a step number on the encoder axis. The row comes directly from the
// sample.
void FindCursorXYForBScan(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    param::Transaction guard;
    const CursorPoint point(position);
    double angle = 0.0;
    if (!cursorPosBeamAngle(dims, point, angle))
        return;
    // Takes the horizontal part of the sound path off the point's X: X 30, path 20 and an angle of
    // 30 degrees give 30 - 0.5 x 20 = 20.
    const double exitX = point.xScan() - std::sin(angle) * point.metalPath();
    int e = 0;
    // A useScanAxis of 0 selects the scan axis in any encoding mode but 0, and 1 selects the index
    // axis in mode 2 only. Other combinations leave step 0.
    if (dims->encodingMode == 2 && dims->useScanAxis == 1)
        e = truncation((exitX - dims->indexStart) / dims->indexStep);
    else if (dims->encodingMode != 0 && dims->useScanAxis == 0)
        e = truncation((exitX - dims->scanStart) / dims->scanStep);
    const ExtendedProperties& scale = cursorPosScale(state);
    const int r = cursorPosRow(scale, point.effectiveSample());
    const int k = cursorPosColumn(scale, double(e) - dims->firstFrame);
    const int w = state->imageWidth;
    const int h = state->imageHeight;
    // cursorPosPlace does not fit here because some orientations mirror an axis: 1 counts both
    // from the far edge, 2 only x, 3 only y. With a width of 400, column 28 lies at x = 372 in
    // orientation 1.
    switch (state->orientation) {
    case 0:
        x = k;
        y = r;
        break;
    case 1:
        x = w - k;
        y = h - r;
        break;
    case 2:
        x = w - r;
        y = k;
        break;
    case 3:
        x = r;
        y = h - k;
        break;
    default:
        break;
    }
}

void FindCursorXYForDScan(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    if (state->orientation > 3)
        return;
    param::Transaction guard;
    const CursorPoint point(position);
    const ExtendedProperties& scale = cursorPosScale(state);
    // Unlike cursorPosColumn, this counts from firstFrame alone and does not subtract firstColumn.
    const int k =
        halfUpTruncate(double(point.scanFrame() - dims->firstFrame) / scale.columnsPerPixel + scale.stripeWidth * 0.5);
    // Without a thickness gate the length side follows the sample; with one it follows the depth
    // as a fraction of the scan's path range.
    if (!dims->thicknessGateSet) {
        cursorPosPlace(state->orientation, k, cursorPosRow(scale, point.effectiveSample()), x, y);
        return;
    }
    const config::Scan* scan = point.p->scan();
    if (!scan)
        return;
    // A depth of 12.5 in a range of 50 gives 0.25, which is pixel 100 in a picture 400 high.
    const double q = point.zScan() / scan->rangePath.get().value();
    if (state->orientation <= 1)
        cursorPosPlace(state->orientation, k, truncation(state->imageHeight * q), x, y);
    else
        cursorPosPlace(state->orientation, k, truncation(state->imageWidth * q), x, y);
}

// Works out the sample from the point's depth instead of reading the sample leaf, so the rule that
// a point outside the scan area counts as sample 0 does not apply here.
void FindCursorXYForDScanEncScrolling(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    if (state->orientation > 3)
        return;
    param::Transaction guard;
    const CursorPoint point(position);
    double angle = 0.0;
    if (!cursorPosBeamAngle(dims, point, angle))
        return;
    // Converts depth to sound path along the beam: depth 10 at 60 degrees is 10 / 0.5 = 20.
    const double path = point.zScan() / std::cos(angle);
    // With 500 samples over paths 10 to 60, path 20 gives 500 x 10 / 50 = sample 100. The widening
    // to double keeps the division from being done in integers.
    const int s = truncation(double(dims->samplesPerBeam) *
                             ((path - dims->pathStart) / (double(dims->pathEnd) - dims->pathStart)));
    const ExtendedProperties& scale = cursorPosScale(state);
    const double c = double(point.scanFrame()) - dims->firstFrame - scale.firstColumn;
    const int k = halfUpTruncate(c / scale.columnsPerPixel + scale.stripeWidth * 0.5);
    cursorPosPlace(state->orientation, k, cursorPosRow(scale, s), x, y);
}

void FindCursorXYForScrollingBScan(const CursorPos* position, ViewDataDims*, ViewState* state, int& x, int& y)
{
    param::Transaction guard;
    const CursorPoint point(position);
    const ExtendedProperties& scale = cursorPosScale(state);
    // The row is counted from the state's firstSample, with firstRow added to it, whereas
    // cursorPosRow subtracts firstRow. Sample 300 with firstSample 100, firstRow 0 and
    // rowsPerPixel 4 gives row 50.
    const int r =
        halfUpTruncate((double(point.effectiveSample()) - state->firstSample + scale.firstRow) / scale.rowsPerPixel);
    if (state->orientation <= 1) {
        x = point.scanFrame();
        y = r;
    } else {
        x = r;
        y = point.scanFrame();
    }
}

void FindCursorXYForAScanHorizontal(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y,
                                    bool skipSyncShift)
{
    // Any other data resolution leaves x and y untouched.
    if (dims->dataResolution != 1)
        return;
    param::Transaction guard;
    // Seeding t and u with the current coordinates matters because cursorPosAScan may leave u
    // unset when the amplitude has no pixel.
    int t = x;
    int u = y;
    cursorPosAScan(position, dims, state, skipSyncShift, state->imageWidth - 1, state->imageHeight - 1, t, u);
    x = t;
    y = u;
}

void FindCursorXYForAScanVertical(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y,
                                  bool skipSyncShift)
{
    if (dims->dataResolution != 1)
        return;
    param::Transaction guard;
    // The same calculation as the horizontal form with the axes exchanged: time runs over the
    // height and amplitude over the width, so the seeds, limits and results are swapped together.
    int t = y;
    int u = x;
    cursorPosAScan(position, dims, state, skipSyncShift, state->imageHeight - 1, state->imageWidth - 1, t, u);
    x = u;
    y = t;
}

void FindCursorXYForCScan(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    if (state->orientation > 3)
        return;
    param::Transaction guard;
    const CursorPoint point(position);
    // The two fractions are independent: if the beam limits are missing, the scan side is still
    // placed, and the other way round.
    double qv = 0.0;
    const bool hasBeams = cursorPosBeamFraction(point, dims, state, qv);
    double qs = 0.0;
    const bool hasFrames = cursorPosScanFraction(point, dims, qs);
    const int w = state->imageWidth;
    const int h = state->imageHeight;
    if (state->orientation <= 1) {
        if (hasFrames)
            x = nearestHalfUp(w * qs);
        if (hasBeams)
            y = nearestHalfUp(h * qv);
    } else {
        if (hasBeams)
            x = nearestHalfUp(w * qv);
        if (hasFrames)
            y = nearestHalfUp(h * qs);
    }
}

void FindCursorXYForScrollingCScan(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    if (state->orientation > 3)
        return;
    param::Transaction guard;
    const CursorPoint point(position);
    double qv = 0.0;
    const bool hasBeams = cursorPosBeamFraction(point, dims, state, qv);
    if (state->orientation <= 1) {
        // The frame number is the pixel here, so this side needs no scan range and is written even
        // when the beam side has no limits.
        x = point.scanFrame();
        if (hasBeams)
            y = nearestHalfUp(state->imageHeight * qv);
    } else {
        if (hasBeams)
            x = nearestHalfUp(state->imageWidth * qv);
        y = point.scanFrame();
    }
}

void FindCursorXYForTopView(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMasterView(position, dims, state, x, y, 0, false);
}

void FindCursorXYForEndView(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMasterView(position, dims, state, x, y, 2, false);
}

void FindCursorXYForScrollingTop(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMasterView(position, dims, state, x, y, 0, true);
}

void FindCursorXYForScrollingEnd(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMasterView(position, dims, state, x, y, 2, true);
}

// The same calculation as the merged C-scan below; what tells the two apart is the span chosen
// through spansBeamPaths in the dimensions.
void FindCursorXYForMergedTopView(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMergedView(position, dims, state, x, y);
}

void FindCursorXYForMergedCScan(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMergedView(position, dims, state, x, y);
}

void FindCursorXYForMergedCScanEnc(const CursorPos* position, ViewDataDims* dims, ViewState* state, int& x, int& y)
{
    cursorPosMergedView(position, dims, state, x, y, true);
}

void FindCursorXYForPhysicalPlane(const CursorPos* position, ViewDataDims*, ViewState* state, int& x, int& y)
{
    param::Transaction guard;
    const CursorPoint point(position);
    // The offset is subtracted after the division, so it counts in pixels: X 25 at a resolution of
    // 0.5 with offset 10 gives 50 - 10 = 40. Orientation plays no part, and both resolutions must
    // be non-zero.
    x = halfUpTruncate(point.xScan() / state->horizontalResolution - state->xOffset);
    y = halfUpTruncate(point.zScan() / state->verticalResolution - state->yOffset);
}
