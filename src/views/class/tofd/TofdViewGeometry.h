#pragma once

#include <QColor>
#include <QPolygonF>
#include <QVector>

struct ViewDataDims;
struct ViewState;

namespace zor::config {
class TOFD;
}
namespace zor::datasource {
struct ExtractorGate;
}
namespace zor::session {
class CursorPos;
}

// What the TOFD views share: their scan, the pixels of their depth axis and cursors, and the lateral-wave
// straightening and removal settings with their bands.

// The view's scan when it is a TOFD scan; null for another kind or a missing scan. Inside the caller's Transaction.
zor::config::TOFD* tofdScanOf(const ViewDataDims& dims);

// The depth limits of the scan's time law (FindVLimitsForTOFD); nothing, so the caller keeps its limits, for a scan
// that is not a TOFD scan.
void tofdViewDepthLimits(const ViewDataDims& dims, ViewState& state, float& start, float& end);

// A fraction of an image extent as a pixel, toward zero; a fraction that is not finite (a window without length,
// a zero velocity) gives 0.
int tofdFractionPixel(double fraction, int extent);

// The frame a cursor point stands on: along an encoded scan axis the frame of its scan-encoder position (a cursor
// moved along that axis moves its encoder position only), else its scan frame.
double tofdFrameOf(const ViewDataDims& dims, const zor::session::CursorPos& position);

// The pixel of a cursor point: the frame's column centre along the scan direction (q pixels per column:
// truncate(q f + q / 2 + 0.5)) and the point's time (of its sound path) along the time direction, where the
// scan's time law draws its depth and, before the lateral wave, where it stands; not mirrored. False, leaving x and y,
// above orientation 3 or without a TOFD scan.
bool tofdCursorPixel(const ViewDataDims& dims, const ViewState& state, const zor::session::CursorPos* position,
                     double frame, int& x, int& y);

// The sound path of the time at a pixel (before mirroring) along the time direction; false above orientation 3 or
// without a TOFD scan whose window and velocity give one.
bool tofdSoundPathOfPixel(const ViewDataDims& dims, const ViewState& state, int x, int y, double& path);

// The band between two fractions of the time window across the image as a closed polygon of five points; none
// above orientation 3 or for fractions that are not finite.
QPolygonF tofdBand(const ViewState& state, double from, double to);

// The straightening gate: on, the trigger window round the measured lateral wave within its tolerance, the
// reference bucket at it, Peak detection and the polarity's sign as threshold; off, everything 0. A window of the
// scan's times maps times to buckets; buckets are kept inside the window.
void tofdStraighteningGate(const zor::config::TOFD& scan, unsigned bucketsPerBeam,
                           zor::datasource::ExtractorGate& gate);

// The bands the scan's indicators ask for: the straightening window (green) while straightening and its
// indicators are on, the removal zone (orange) while removal and its indicators are both on.
void tofdIndicatorBands(const zor::config::TOFD& scan, const ViewState& state, QVector<QPolygonF>& polygons,
                        QVector<QColor>& colours);
