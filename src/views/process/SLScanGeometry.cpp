/*
 * Fits the fan of beams of a sectorial or linear scan into the image and converts between beam
 * samples, pixels and axis limits. CalculateRatioSLScan reads the exit points inside a transaction
 * and hands them to LayOutSLScan, which finds the bounding region of the shown beams, picks one
 * scale for both directions and stores offsets and resolutions in the state. FindXYForSLScan and
 * the limit functions read those stored values, so the layout has to run before them and again
 * when the image size or the shown range changes.
 */
#include "views/process/SLScanGeometry.h"

#include "config/scan/Scan.h"
#include "config/scan/ScanPA.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <cmath>
#include <new>

using namespace zor;

namespace {

constexpr double slHalfPi = M_PI / 2.0;

bool slInRange(double a, double lo, double hi)
{
    return a >= lo && a <= hi;
}

double slDistanceXZ(const math::Point3d& a, const math::Point3d& b)
{
    // Distance in the X-Z plane; Y is ignored.
    return std::hypot(a.x() - b.x(), a.z() - b.z());
}

} // namespace

void CalculateRatioSLScan(const ViewDataDims& dims, ViewState& state)
{
    param::Transaction guard;
    QVector<config::Scan::InterExitPoint> exits;
    try {
        config::Scan& scan = view::viewScan(dims);
        if (!dynamic_cast<config::ScanPA*>(&scan)) {
            HLogger::error(QStringLiteral("Not a PA scan in CalculateRatioSLScan()"));
            return;
        }
        // Copied out here, so the layout below works on its own list and reads no parameter.
        exits = scan.interExitPointList.get();
    } catch (const Exception&) {
        HLogger::error(QStringLiteral("Error accessing exit points in CalculateRatioSLScan()"));
        return;
    }
    LayOutSLScan(dims, state, exits);
}

void LayOutSLScan(const ViewDataDims& dims, ViewState& state, const QVector<config::Scan::InterExitPoint>& exits)
{
    auto* scale = dynamic_cast<StSLScanScale*>(state.extendedProperties);
    const int n = exits.size();
    // There must be one exit record per beam; otherwise the previous layout stays in place.
    if (n == 0 || n != dims.beamCount) {
        HLogger::error(QStringLiteral("No exit point found in CalculateRatioSLScan()"));
        return;
    }
    // The clamped range is written back to the state. The indices below are clamped again at the
    // opposite end, so they stay valid even when the range lies wholly outside the beams.
    state.firstBeam = std::max(state.firstBeam, 0);
    state.lastBeam = std::min(state.lastBeam, n - 1);
    const int i0 = std::min(state.firstBeam, n - 1);
    const int i1 = std::max(state.lastBeam, 0);
    const auto angle = [&](int i) { return i < dims.beamAnglesRad.size() ? double(dims.beamAnglesRad.at(i)) : 0.0; };
    const double a0 = angle(i0);
    const double a1 = angle(i1);
    const double s0 = dims.pathStart;
    const double s1 = dims.pathEnd;
    const double N = std::max(1u, dims.samplesPerBeam);
    // Path lengths at the near and far edge of the shown samples. With a path of 10 to 110 and 100
    // samples per beam, samples 20 to 80 give 30 and 90.
    const double pn = s0 + (s1 - s0) * state.firstSample / N;
    const double pf = s0 + (s1 - s0) * state.lastSample / N;
    const config::Scan::InterExitPoint& e0 = exits.at(i0);
    const config::Scan::InterExitPoint& e1 = exits.at(i1);
    // Offsets of the shown first and last beams' exits from beam 0; m - w is then the exit span of
    // the shown beams.
    const double w = slDistanceXZ(exits.at(0).leftExit, e0.leftExit);
    const double m = slDistanceXZ(exits.at(0).rightExit, e1.rightExit);

    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    // Angles are measured from the vertical, so sine moves sideways and cosine down. A first beam
    // leaning left has its leftmost point at the far end of the path.
    if (slInRange(a0, -slHalfPi, 0.0)) {
        left = e1.rightExit.x() < e0.leftExit.x() ? e1.rightExit.x() + pf * std::sin(a1)
                                                  : e0.leftExit.x() + pf * std::sin(a0);
        const double q = w + pf * std::sin(a0);
        // The whole fan leans left: the right edge is the last beam's near end and the bottom its
        // far end, as it is the steeper beam.
        if (slInRange(a1, -slHalfPi, 0.0)) {
            top = pn * std::cos(a0) + e0.leftExit.z();
            width = pn * std::sin(a1) + m - q;
            height = pf * std::cos(a1) - pn * std::cos(a0);
        } else {
            width = pf * std::sin(a1) + m - q;
            // Past 90 degrees the last beam points upwards, so its far end is the top of the
            // region.
            if (!slInRange(a1, 0.0, slHalfPi)) {
                top = pf * std::cos(a1) + e1.rightExit.z();
                // The fan contains the vertical, where the path reaches its full depth pf, and the
                // top is the shallower near end. With angles of -30 and 60 degrees, pn 10 and pf
                // 100, the near ends lie at 8.66 and 5, so the lower branch gives a height of 95.
                height = pf * std::cos(a0) - pf * std::cos(a1);
            } else if (pn * std::cos(a1) > pn * std::cos(a0)) {
                top = pn * std::cos(a0) + e0.leftExit.z();
                height = pf - pn * std::cos(a0);
            } else {
                top = pn * std::cos(a1) + e1.rightExit.z();
                height = pf - pn * std::cos(a1);
            }
        }
    } else {
        // The whole fan leans right, so the left edge comes from the near end of the path.
        left = e0.leftExit.x() > e1.rightExit.x() ? e1.rightExit.x() + pn * std::sin(a1)
                                                  : e0.leftExit.x() + pn * std::sin(a0);
        width = pf * std::sin(a1) + m - (pn * std::sin(a0) + w);
        if (slInRange(a1, 0.0, slHalfPi)) {
            height = pf * std::cos(a0) - pn * std::cos(a1);
            top = pn * std::cos(a1) + e1.rightExit.z();
        } else {
            height = pf * std::cos(a0) - pf * std::cos(a1);
            top = pf * std::cos(a1) + e1.rightExit.z();
        }
    }

    const bool wide =
        (scale && scale->wideMargins) ||
        (!dims.beamAnglesDeg.isEmpty() && dims.beamAnglesDeg.first() < -35.0f && dims.beamAnglesDeg.last() > 35.0f);
    const int heightMargin = wide ? 55 : 30;
    const int widthMargin = wide ? 55 : 40;
    // The smaller of the two fits keeps the proportions: a region 100 wide and 50 high in a 600 by
    // 400 image with narrow margins gets min(7.4, 5.6) = 5.6. An image smaller than its margins or
    // an empty region falls back to 1.
    double s = std::min((state.imageHeight - heightMargin) / height, (state.imageWidth - widthMargin) / width);
    if (!(s > 0.0) || !std::isfinite(s))
        s = 1.0;

    int exitSpan = saturatingInt(s * (m - w));
    if (scale) {
        scale->pathStartPx = float(s0 * s);
        scale->pathEndPx = float(s1 * s);
        scale->exitSpanPx = exitSpan;
    }
    state.verticalResolution = 1.0 / s;
    state.horizontalResolution =
        exitSpan != 0 && dims.velocity != 0.0 ? (m - w) / dims.velocity * 2.0 / exitSpan : 1.0 / s;
    // A pixel is the scaled coordinate minus the offset. With top 5, height 50 and scale 5.6 in
    // 400 pixels the offset is -32, which puts the top at pixel 60 with 60 left below.
    state.yOffset = saturatingInt(top * s - (state.imageHeight - height * s) * 0.5);
    state.xOffset = saturatingInt(left * s - (state.imageWidth - width * s) * 0.5);

    if (!scale)
        return;
    scale->scaledExits.clear();
    try {
        scale->scaledExits.resize(std::size_t(n));
    } catch (const std::bad_alloc&) {
        // The offsets and resolutions set above remain valid without the per-beam list.
        scale->scaledExits.clear();
        HLogger::errorf("thread:\"%s\" - %s", HLogger::threadName(), "Not enough Memory");
        return;
    }
    for (int i = 0; i < n; ++i) {
        const config::Scan::InterExitPoint& e = exits.at(i);
        ScaledExitPoint& p = scale->scaledExits[std::size_t(i)];
        p.startX = e.leftExit.x() * s;
        p.startZ = e.leftExit.z() * s;
        p.endX = e.rightExit.x() * s;
        p.endZ = e.rightExit.z() * s;
        p.startAngle = e.leftAngle;
        p.endAngle = e.rightAngle;
        p.startCos = e.leftCos;
        p.startSin = e.leftSin;
        p.endCos = e.rightCos;
        p.endSin = e.rightSin;
        p.nearX = e.startPoint.x() * s;
        p.nearZ = e.startPoint.z() * s;
        p.farX = e.stopPoint.x() * s;
        p.farZ = e.stopPoint.z() * s;
        p.angleCos = e.angleCos;
        p.angleSin = e.angleSin;
    }
    const ScaledExitPoint& b0 = scale->scaledExits.front();
    // Recomputed from the first beam's unscaled and scaled ends; a beam without vertical extent
    // would divide by zero.
    if (b0.nearZ != b0.farZ) {
        state.verticalResolution = (exits.at(0).stopPoint.z() - exits.at(0).startPoint.z()) / (b0.farZ - b0.nearZ);
    } else {
        HLogger::error(
            QStringLiteral("Start Path == StopPath???  CalculateRatioSLScan cannot calculate vertical resolution"));
        state.verticalResolution = 1.0;
    }
    if (n == 1) {
        state.horizontalResolution = state.verticalResolution;
    } else {
        const ScaledExitPoint& bn = scale->scaledExits.back();
        // The exits give the longest baseline; when they coincide, as in a fan from one point, the
        // far ends are used. If those coincide too, the resolution set before the loop stays.
        if (bn.startX != b0.startX)
            state.horizontalResolution =
                (exits.at(n - 1).leftExit.x() - exits.at(0).leftExit.x()) / (bn.startX - b0.startX);
        else if (bn.farX != b0.farX)
            state.horizontalResolution =
                (exits.at(n - 1).stopPoint.x() - exits.at(0).stopPoint.x()) / (bn.farX - b0.farX);
    }
}

QPointF FindXYForSLScan(const ViewDataDims& dims, const ViewState& state, const int& beam, const int& sample)
{
    QPointF result(0, 0);
    if (beam < 0 || beam >= dims.beamCount)
        return result;
    param::Transaction guard;
    QVector<config::Scan::InterExitPoint> exits;
    try {
        exits = view::viewScan(dims).interExitPointList.get();
    } catch (const Exception&) {
    }
    if (exits.isEmpty() || exits.size() != dims.beamCount || exits.size() <= beam) {
        HLogger::error(QStringLiteral("No exit point found in FindXYForSLScan()"));
        return result;
    }
    const config::Scan::InterExitPoint& e = exits.at(beam);
    // Position along the beam: sample 50 of 200 lies a quarter of the way from start to stop
    // point.
    const double ratio = dims.samplesPerBeam ? double(sample) / double(dims.samplesPerBeam) : 0.0;
    const double x = e.startPoint.x() + ratio * (e.stopPoint.x() - e.startPoint.x());
    const double z = e.startPoint.z() + ratio * (e.stopPoint.z() - e.startPoint.z());
    result.setX(truncation(x / state.horizontalResolution - state.xOffset + 0.5));
    result.setY(truncation(z / state.verticalResolution - state.yOffset + 0.5));
    return result;
}

void FindHLimitsForSLScan(const ViewDataDims&, const ViewState& state, float& lo, float& hi)
{
    const float r = float(state.horizontalResolution);
    // The inverse of the pixel mapping at columns 0 and imageWidth: resolution 0.5, offset -40 and
    // width 600 give -20 to 280.
    lo = r * state.xOffset;
    hi = r * (state.xOffset + state.imageWidth);
}

void FindHLimitsForSLScanAtIndex(const ViewDataDims& dims, const ViewState& state, float& lo, float& hi)
{
    FindHLimitsForSLScan(dims, state, lo, hi);
    const float index = float(dims.encoderAxes[1].position);
    lo += index;
    hi += index;
}

void FindHLimitsForSLScanInTime(const ViewDataDims& dims, const ViewState& state, float& lo, float& hi)
{
    FindHLimitsForSLScan(dims, state, lo, hi);
    // Half the velocity turns the index position into a round-trip time; a zero velocity gives no
    // shift.
    const float shift = dims.velocity != 0.0 ? float(dims.encoderAxes[1].position / (dims.velocity / 2.0)) : 0.0f;
    lo += shift;
    hi += shift;
}

void FindVLimitsForSLScan(const ViewDataDims&, const ViewState& state, float& lo, float& hi)
{
    lo = float(state.verticalResolution * state.yOffset);
    hi = float(state.verticalResolution * (state.yOffset + state.imageHeight));
}
