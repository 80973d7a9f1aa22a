/*
 * Shows a TOFD scan as a scrolling strip whose second axis is depth. The TOFD law enters twice, in
 * the axis limits and in the inverse look-up that places a cursor, and both keep the caller's
 * values when the law fails or gives no finite number. Subscribing ties the measure update to the
 * lateral wave position and the part thickness, so a change of either renews the scale.
 */
#include "views/class/scrolling/HScrollingTOFDScan.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/TOFD.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/process/AxisLimits.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <cmath>

using namespace zor;

namespace {

// A scan without the TOFD law, or a law that gives no number, keeps the limits.
void tofdDepthLimits(const ViewDataDims& dims, ViewState& state, float& start, float& end)
{
    try {
        // Worked on as copies, so an exception or a single non-finite limit leaves both originals:
        // a finite lo with a NaN hi changes neither.
        float lo = start;
        float hi = end;
        FindVLimitsForTOFD(dims, state, lo, hi);
        if (std::isfinite(lo) && std::isfinite(hi)) {
            start = lo;
            end = hi;
        }
    } catch (const Exception&) {
    }
}

} // namespace

HScrollingTOFDScan::HScrollingTOFDScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingView(23, fileKey, scanId, true, cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::Z),
                     masterCursorName, singleSliceStepCreators(datasource::ExtractorType::Scan))
{
    MDataSizeChanged = &HScrollingTOFDScan::dataSizeChangedSingleBeam;
}

HScrollingTOFDScan::~HScrollingTOFDScan()
{
    disconnectDataFeed();
}

void HScrollingTOFDScan::subscribeToParamSys()
{
    param::Transaction guard;
    HScrollingView::subscribeToParamSys();
    // The base is already subscribed by now, so a missing file or scan only loses the TOFD
    // dependencies.
    try {
        config::Scan& scan = view::viewScan(mDataDims);
        // A scan of another type needs neither dependency, and the base subscription stands.
        if (scan.classType() != enums::Scan::Type::TOFD)
            return;
        if (auto* tofd = dynamic_cast<config::TOFD*>(&scan))
            mMeasureBreaker->addDependency(&tofd->lateralWavePosition);
        mMeasureBreaker->addDependency(&view::viewFile(mDataDims).config().part().thickness);
    } catch (const param::ChildNotFoundException&) {
    }
}

QString HScrollingTOFDScan::addHyperbolicCursor(int layoutId)
{
    return mCursorManager.addHyperbolicCursor(layoutId);
}

void HScrollingTOFDScan::horizontalLimits(float& start, float& end) const
{
    scrollingLimits(true, &tofdDepthLimits, start, end);
}

void HScrollingTOFDScan::verticalLimits(float& start, float& end) const
{
    scrollingLimits(false, &tofdDepthLimits, start, end);
}

void HScrollingTOFDScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    const int orientation = mViewState.orientation;
    if (position && orientation <= 3) {
        try {
            param::Transaction guard;
            // The cast is there only to reach the point's leaves; they are read, not written.
            auto* point = const_cast<session::CursorPos*>(position);
            // The frame number is used directly as a pixel, one line a frame, with no scaling.
            const int frame = int(point->scanFrameLeaf().get().value());
            interpolation::Interpolator interpolator;
            interpolator.setTOFD(mFileKey, mScanId, false);
            const double depth = interpolator.inverse(point->scanPos.zScan.get().value());
            // All look-ups come before x and y are assigned, so a failure cannot leave one new
            // coordinate beside an old one.
            if (std::isfinite(depth)) {
                if (orientation <= 1) {
                    x = frame;
                    // The inverse gives a fraction of the depth axis: 0.25 on an image 400 pixels
                    // high gives y = 100.
                    y = truncation(depth * mViewState.imageHeight);
                } else {
                    x = truncation(depth * mViewState.imageWidth);
                    y = frame;
                }
            }
        } catch (const Exception&) {
        }
    }
    // Runs on every path, including a null position or a failed look-up, where it mirrors the
    // values the caller passed in.
    mirrorPoint(x, y);
}

void HScrollingTOFDScan::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HScrollingView::clearBuffers();
    // The samples are spread evenly over the pixels; the depth law does not enter this map.
    indexMapBeamSamples(&mDataDims, &mViewState);
}
