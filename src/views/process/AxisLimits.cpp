/*
 * Computes the low and high end of a view axis from the dataset's dimensions and the view's state,
 * handing both back through lo and hi. Most functions are plain arithmetic on the two structs;
 * those that read exit points, cursors or preferences hold a param::Transaction while they do.
 * When data is absent a function returns before writing, so the caller must pass limits that
 * already hold usable values. The state is mostly input, but the C-scan clamps its beam range, and
 * the encoded window stores the first column, which the index-column limits read from the same
 * field.
 */
#include "views/process/AxisLimits.h"

#include "config/curve/Interpolator.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

// Half the sound velocity: the index-axis members give positions as times.
double limitsHalfVelocity(const ViewDataDims& dims)
{
    // Dividing a position by this gives a time, so every index-axis function has to use it for its
    // limits to share one unit.
    return 0.5 * dims.velocity;
}

// Expects the caller to hold the transaction, as the top and end views do; axis 0 is X and 2 is Z.
double limitsScanCoordinate(session::Cursor& cursor, unsigned point, int axis)
{
    session::CursorPos* position = cursor.point[point];
    return position->scanPos.coordinate(axis).get().value();
}

} // namespace

bool cScanAcrossFocalLaws(const config::Scan& scan)
{
    return scan.classType() == enums::Scan::Type::SECTORIAL;
}

void FindVLimitsForCScan(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    param::Transaction guard;
    try {
        config::Scan& scan = view::viewScan(dims);
        const QVector<config::Scan::InterExitPoint> points = scan.interExitPointList.get();
        const int n = points.size();
        // The check comes before the clamping below, so a mismatch between exit points and beams
        // leaves the state as well as the limits untouched.
        if (n == 0 || n != dims.beamCount) {
            HLogger::error(QStringLiteral("No exit point found in FindVLimitsForCScan()"));
            return;
        }
        state.firstBeam = std::max(state.firstBeam, 0);
        state.lastBeam = std::min(state.lastBeam, n - 1);
        if (cScanAcrossFocalLaws(scan)) {
            // One row a beam, by focal law; the rulers read each law's refracted angle.
            lo = -0.5f;
            // Rows are centred on whole numbers: 64 laws run from -0.5 to 63.5, so law 0 and law
            // 63 each get a full row.
            hi = float(n) - 0.5f;
            return;
        }
        // Without angles both sines are 0 and the limits are the bare exit positions.
        const double first = dims.beamAnglesRad.isEmpty() ? 0.0 : dims.beamAnglesRad.first();
        const double last = dims.beamAnglesRad.isEmpty() ? 0.0 : dims.beamAnglesRad.last();
        // Moves the exit along the beam to where the path starts: an exit at 10 with a path start
        // of 20 at 30 degrees gives 10 + 20 * 0.5 = 20.
        lo = float(config::Scan::InterExitPointList::minExitX(points) + dims.pathStart * std::sin(first));
        hi = float(config::Scan::InterExitPointList::maxExitX(points) + dims.pathStart * std::sin(last));
    } catch (const Exception&) {
        HLogger::error(QStringLiteral("Error accessing exit points in FindVLimitsForCScan()"));
    }
}

void FindHLimitsForEncodedWindow(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    // The painter's window: whole slots of t pixels a position, its first position by the painter's rule, so that
    // the ruler and the cursors read the stripe a pixel shows at any width, not only where the slots divide it.
    const int extent = state.orientation <= 1 ? state.imageWidth : state.imageHeight;
    ExtendedProperties* ext = state.extendedProperties;
    // At least one pixel a slot, since the extent is divided by it below.
    const int t = std::max(ext ? truncation(ext->stripeWidth) : 1, 1);
    // The slots of this extent, as the scale gives the painter (its window may not be laid out for it yet).
    const int window = extent / t;
    const double start = axisStart(&dims, 0);
    const double step = axisResolution(&dims, 0);
    const int current = positionIndex(axisPosition(&dims, 0), start, step);
    const int first = scrollWindowFirst(current, window, axisPositionCount(&dims, 0));
    if (ext)
        ext->firstColumn = first;
    // Half a step earlier, because a position lies in the middle of its slot.
    lo = float(start + (first - 0.5) * step);
    // Uses the exact quotient, not the whole slots in window: 1000 pixels at 3 a slot make 333
    // slots, yet the axis spans 333.33 steps, so the pixels left over keep the same scale.
    hi = float(start + (first - 0.5 + double(extent) / t) * step);
}

void FindVLimitsForTopView(const ViewDataDims& dims, ViewState&, float& lo, float& hi)
{
    param::Transaction guard;
    // As the end view: no master cursor yet, the limits stay.
    session::Cursor* master = view::viewMasterCursorIfAny(dims, 3);
    if (!master)
        return;
    // Both coordinates are read before either limit is written, so a read that throws cannot leave
    // one new and one old limit.
    const double first = limitsScanCoordinate(*master, 0, 0);
    const double second = limitsScanCoordinate(*master, 2, 0);
    lo = float(first);
    hi = float(second);
}

void FindVLimitsForEndView(const ViewDataDims& dims, ViewState&, float& lo, float& hi)
{
    param::Transaction guard;
    // A view asked for its limits before its master cursor is there (or after it went) keeps them: there is nothing
    // to read yet, which is no error.
    session::Cursor* master = view::viewMasterCursorIfAny(dims, 2);
    if (!master)
        return;
    const double first = limitsScanCoordinate(*master, 0, 2);
    const double second = limitsScanCoordinate(*master, 1, 2);
    lo = float(first);
    hi = float(second);
}

void FindHLimitsForScanAxis(const ViewDataDims& dims, ViewState&, float& lo, float& hi)
{
    // Frames from 0 to 18 with a step of 2 give -1 to 19.
    lo = float(dims.scanStart - dims.scanStep / 2);
    hi = float(dims.scanEnd + dims.scanStep / 2);
}

void FindVLimitsForSamples(const ViewDataDims& dims, ViewState&, float& lo, float& hi)
{
    lo = dims.pathStart;
    hi = dims.pathEnd;
}

void FindVLimitsForZoomedSamples(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    const double range = double(dims.pathEnd) - dims.pathStart;
    const double samples = dims.samplesPerBeam;
    const int firstRow = state.extendedProperties ? state.extendedProperties->firstRow : 0;
    // The shown samples count from firstRow, so it comes off first: with a path of 0 to 100 over
    // 200 samples and firstRow 10, samples 60 to 110 give 25 to 50.
    lo = float(dims.pathStart + range * (state.firstSample - firstRow) / samples);
    hi = float(dims.pathStart + range * (state.lastSample - firstRow) / samples);
}

void FindHLimitsForPixels(const ViewDataDims&, ViewState& state, float& lo, float& hi)
{
    // Orientations up to 1 run along the image's width, 2 and 3 along its height; a higher value
    // leaves the limits alone.
    if (state.orientation > 3)
        return;
    lo = 0.0f;
    hi = float(state.orientation <= 1 ? state.imageWidth : state.imageHeight);
}

void FindHLimitsForIndexColumns(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    const double h = limitsHalfVelocity(dims);
    const int firstColumn = state.extendedProperties ? state.extendedProperties->firstColumn : 0;
    const int columns = state.extendedProperties ? state.extendedProperties->stripeCount : 0;
    const double first = (dims.indexStart + firstColumn * dims.indexStep) / h;
    lo = float(first);
    // The width comes from the stripe count, not from the last beam: start 10, step 1, first
    // column 2, six columns and a half velocity of 3 give 4 to 6.
    hi = float(first + columns * dims.indexStep / h);
}

void FindHLimitsForIndexBeams(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    const double h = limitsHalfVelocity(dims);
    lo = float((dims.indexStart + state.firstBeam * dims.indexStep) / h);
    hi = float((dims.indexStart + state.lastBeam * dims.indexStep) / h);
}

void FindHLimitsForIndexLine(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    FindHLimitsForIndexBeams(dims, state, lo, hi);
}

void FindVLimitsForTOFD(const ViewDataDims& dims, ViewState&, float& lo, float& hi)
{
    interpolation::Interpolator interpolator;
    interpolator.setTOFD(dims.fileKey, dims.scanId, false);
    // The law is asked at fractions 0 and 1 of the window, so the shown sample range plays no
    // part.
    lo = float(interpolator.map(0.0));
    hi = float(interpolator.map(1.0));
}

void FindVLimitsForCurveView(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    lo = float(double(state.amplitudeMin) / dims.valueLevels * 100.0);
    // The + 1 takes in the whole top level: with 256 levels, a maximum of 255 gives 256 / 256 =
    // 100 %.
    hi = float(double(state.amplitudeMax + 1) / dims.valueLevels * 100.0);
}

void FindVLimitsForAScan(const ViewDataDims& dims, ViewState& state, float& lo, float& hi)
{
    double maxAmplitude = 100.0;
    {
        param::Transaction guard;
        // If the instance is not a config::Prefs, the cast gives null and the scale stays at 100
        // %.
        if (const auto* prefs = dynamic_cast<const config::Prefs*>(param::Prefs::instance()))
            maxAmplitude = prefs->aScanDisplayRange.maxAmplitude();
    }
    lo = float(double(state.amplitudeMin) / dims.valueLevels * maxAmplitude);
    hi = float(double(state.amplitudeMax + 1) / dims.valueLevels * maxAmplitude);
}

void FindBeamLimits(const ViewDataDims& dims, ViewState&, float& lo, float& hi)
{
    // A nonzero scan type is labelled by beam number, counted from 1; type 0 uses the angles in
    // degrees and keeps the old limits when there are none.
    if (dims.scanType != 0) {
        lo = 1.0f;
        hi = float(dims.beamCount);
        return;
    }
    if (dims.beamAnglesDeg.isEmpty())
        return;
    lo = dims.beamAnglesDeg.first();
    hi = dims.beamAnglesDeg.last();
}

void FindLimitsForWedgeDelayView(const ViewDataDims&, ViewState& state, float& lo, float& hi)
{
    if (!state.extendedProperties)
        return;
    const ExtendedProperties& ext = *state.extendedProperties;
    // The array holds two low/high pairs: mode 1 takes entries 0 and 1, any other mode 2 and 3.
    const int pair = ext.wedgeDelayMode == 1 ? 0 : 2;
    lo = float(ext.wedgeDelayLimits[pair]);
    hi = float(ext.wedgeDelayLimits[pair + 1]);
}

void ConvertPixelToAxisValues(const ViewDataDims& dims, ViewState& state, float& lo, float& hi, bool skipSyncShift)
{
    const double k = (double(dims.pathEnd) - dims.pathStart) / dims.samplesPerBeam;
    const ExtendedProperties* ext = state.extendedProperties;
    // With 0.1 of path a sample from 0, a margin of 10 and a shift of 5, sample 35 reads 2.0, or
    // 2.5 when the shift is skipped.
    const int o = ext ? ext->sampleMargin + (skipSyncShift ? 0 : ext->syncShift) : 0;
    lo = float(dims.pathStart + k * (state.firstSample - o));
    hi = float(dims.pathStart + k * (state.lastSample - o));
}
