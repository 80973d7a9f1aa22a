#pragma once

struct ViewDataDims;
struct ViewState;
namespace zor::config {
class Scan;
} // namespace zor::config

// The first and last value of a view axis, one member per kind of axis. A member that cannot find what it needs
// writes nothing, so the caller keeps its previous limits.

// The C-scan beam axis across the probe: from the first beam's to the last beam's position at the start of the
// sound path, whatever beams are shown; clamps the shown beams to the exit points. A sectorial scan's beams share
// one exit: its axis runs across the focal laws instead, half a law beyond the first and the last.
void FindVLimitsForCScan(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// Whether a scan's C-scan runs across its focal laws (sectorial) rather than along X.
bool cScanAcrossFocalLaws(const zor::config::Scan& scan);
// A scrolling window over the encoded scan axis that follows the current position past three quarters of it; sets
// the scale record's first column.
void FindHLimitsForEncodedWindow(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// Points 0 and 2 (X) of the master cursor; a failed look-up changes nothing.
void FindVLimitsForTopView(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// Points 0 and 1 (Z) of the master cursor.
void FindVLimitsForEndView(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// Each frame owns half a step on either side.
void FindHLimitsForScanAxis(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindVLimitsForSamples(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindVLimitsForZoomedSamples(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindHLimitsForPixels(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// The index axis in sound-path time: positions over half the velocity.
void FindHLimitsForIndexColumns(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindHLimitsForIndexBeams(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// The end view's index axis spans the shown beams, as the top view's does.
void FindHLimitsForIndexLine(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// The TOFD depth law at the window's two ends.
void FindVLimitsForTOFD(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// Percent of full screen height; the top level counts, so the default range ends at 100 %.
void FindVLimitsForCurveView(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindVLimitsForAScan(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindBeamLimits(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
void FindLimitsForWedgeDelayView(const ViewDataDims& dims, ViewState& state, float& lo, float& hi);
// The A-scan's sound-path range, from its first to its last shown sample less the margin and, unless skipped, the
// synchronisation shift.
void ConvertPixelToAxisValues(const ViewDataDims& dims, ViewState& state, float& lo, float& hi,
                              bool skipSyncShift = false);
