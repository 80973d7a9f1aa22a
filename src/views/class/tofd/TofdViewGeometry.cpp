/*
 * Converts between the times of a TOFD scan and the pixels of a view, and turns the scan's
 * lateral-wave settings into an extractor gate and coloured bands. The forward path takes a time
 * to a fraction of the scan's window, then that fraction to a pixel, a bucket or a polygon;
 * tofdSoundPathOfPixel runs it backwards. Orientations 0 and 1 put time on the vertical axis, 2
 * and 3 on the horizontal one. The functions keep no state between calls and work from the scan,
 * the ViewDataDims and the ViewState they are given.
 */
#include "views/class/tofd/TofdViewGeometry.h"

#include "config/scan/TOFD.h"
#include "datasource/extractor/ExtractorGate.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/CursorPos.h"
#include "views/process/AxisLimits.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

// The window of the scan's times as fractions: start 0, stop 1.
double tofdTimeFraction(const config::TOFD& scan, double time)
{
    const double start = scan.startTime.get().value();
    const double stop = scan.stopTime.get().value();
    // A window without length divides by zero and gives an infinity or NaN; the functions that
    // consume the fraction test for that.
    return (time - start) / (stop - start);
}

quint32 tofdBucket(double fraction, unsigned buckets)
{
    if (!std::isfinite(fraction))
        return 0;
    // Of 500 buckets, 0.25 gives 125 and 1.2 is held at 500, so the upper bound is the count
    // itself. The cap of 2^30 keeps a huge count positive as an int.
    return quint32(std::clamp(truncation(fraction * buckets), 0, int(std::min(buckets, 1u << 30))));
}

} // namespace

config::TOFD* tofdScanOf(const ViewDataDims& dims)
{
    try {
        param::Transaction guard;
        return dynamic_cast<config::TOFD*>(&view::viewScan(dims));
    } catch (const Exception&) {
        return nullptr;
    }
}

double tofdFrameOf(const ViewDataDims& dims, const session::CursorPos& position)
{
    param::Transaction guard;
    // Start 100, step 0.5 and encoder 110 give frame 20. A step of 0 or below falls through to the
    // scan frame instead of being divided by.
    if (dims.encodingMode != 0 && dims.scanStep > 0.0)
        return (position.scanEncoder() - dims.scanStart) / dims.scanStep;
    return position.scanFrame();
}

void tofdViewDepthLimits(const ViewDataDims& dims, ViewState& state, float& start, float& end)
{
    if (!tofdScanOf(dims))
        return;
    try {
        FindVLimitsForTOFD(dims, state, start, end);
    } catch (const Exception&) {
    }
}

int tofdFractionPixel(double fraction, int extent)
{
    return std::isfinite(fraction) ? truncation(fraction * extent) : 0;
}

bool tofdCursorPixel(const ViewDataDims& dims, const ViewState& state, const session::CursorPos* position, double frame,
                     int& x, int& y)
{
    if (state.orientation > 3 || !position)
        return false;
    param::Transaction guard;
    const config::TOFD* scan = tofdScanOf(dims);
    if (!scan)
        return false;
    const double q = state.extendedProperties ? state.extendedProperties->stripeWidth : 1.0;
    const int along = truncation(q * frame + q * 0.5 + 0.5);
    // The time is that of twice the path: path 30 at velocity 6 gives time 10. A zero velocity
    // makes the fraction infinite or NaN, which ends as pixel 0.
    const double fraction = tofdTimeFraction(*scan, 2.0 * position->metalPath() / scan->velocity.get().value());
    if (state.orientation <= 1) {
        x = along;
        y = tofdFractionPixel(fraction, state.imageHeight);
    } else {
        x = tofdFractionPixel(fraction, state.imageWidth);
        y = along;
    }
    return true;
}

bool tofdSoundPathOfPixel(const ViewDataDims& dims, const ViewState& state, int x, int y, double& path)
{
    if (state.orientation > 3)
        return false;
    param::Transaction guard;
    const config::TOFD* scan = tofdScanOf(dims);
    if (!scan)
        return false;
    const double fraction = state.orientation <= 1 ? double(y) / state.imageHeight : double(x) / state.imageWidth;
    const double start = scan->startTime.get().value();
    const double stop = scan->stopTime.get().value();
    // For a window of 10 to 30 and velocity 6, fraction 0.5 gives (10 + 10) * 6 / 2 = 60. An image
    // extent of 0 makes the result non-finite, and path is then left untouched.
    const double found = (start + fraction * (stop - start)) * scan->velocity.get().value() / 2.0;
    if (!std::isfinite(found))
        return false;
    path = found;
    return true;
}

QPolygonF tofdBand(const ViewState& state, double from, double to)
{
    // NaN would pass through std::clamp unchanged, so it is turned away before the clamping.
    if (state.orientation > 3 || !std::isfinite(from) || !std::isfinite(to))
        return {};
    // Far outside the image is as good as its edge, and keeps the painter's coordinates small.
    from = std::clamp(from, -1.0, 2.0);
    to = std::clamp(to, -1.0, 2.0);
    const double w = state.imageWidth;
    const double h = state.imageHeight;
    if (state.orientation <= 1)
        return QPolygonF({{0, from * h}, {w, from * h}, {w, to * h}, {0, to * h}, {0, from * h}});
    return QPolygonF({{from * w, 0}, {from * w, h}, {to * w, h}, {to * w, 0}, {from * w, 0}});
}

void tofdStraighteningGate(const config::TOFD& scan, unsigned bucketsPerBeam, datasource::ExtractorGate& gate)
{
    param::Transaction guard;
    // The gate is reset first, so a call with straightening off leaves nothing of an earlier
    // window in it.
    gate = datasource::ExtractorGate();
    gate.detection = datasource::ExtractorGate::Peak;
    if (!scan.activateStraightening.get().value())
        return;
    const double p = scan.lateralWavePosition.get().value();
    const double t = scan.lateralWaveIFTTolerance.get().value();
    gate.enabled = true;
    // With a window of 0 to 16, position 4, tolerance 2 and 800 buckets, start is 100, end 300 and
    // reference 200.
    gate.start = tofdBucket(tofdTimeFraction(scan, p - t), bucketsPerBeam);
    gate.end = tofdBucket(tofdTimeFraction(scan, p + t), bucketsPerBeam);
    gate.reference = tofdBucket(tofdTimeFraction(scan, p), bucketsPerBeam);
    const bool positive = int(scan.lateralWaveIFTPeakPolarity.get().value()) == enums::LWPeakPolarity::POSITIVE;
    gate.threshold = positive ? 1 : -1;
}

void tofdIndicatorBands(const config::TOFD& scan, const ViewState& state, QVector<QPolygonF>& polygons,
                        QVector<QColor>& colours)
{
    param::Transaction guard;
    const auto add = [&](double from, double to, const QColor& colour) {
        const QPolygonF band = tofdBand(state, tofdTimeFraction(scan, from), tofdTimeFraction(scan, to));
        // A refused band adds to neither list, which keeps polygon i paired with colour i. Entries
        // already in the caller's lists stay.
        if (band.isEmpty())
            return;
        polygons.append(band);
        colours.append(colour);
    };
    if (scan.activateStraightening.get().value() && scan.showStraighteningIndicators.get().value()) {
        const double p = scan.lateralWavePosition.get().value();
        const double t = scan.lateralWaveIFTTolerance.get().value();
        add(p - t, p + t, QColor(0, 128, 0, 64));
    }
    if (scan.lwRemovalActive.get().value() && scan.lWRemovalIndicators.get().value()) {
        const double start = scan.lwRemovalZoneStart.get().value();
        // The removal zone is given as a start and a length, unlike the straightening window,
        // which is a centre and a half width.
        add(start, start + scan.lwRemovalZoneRange.get().value(), QColor(255, 165, 0, 80));
    }
}
