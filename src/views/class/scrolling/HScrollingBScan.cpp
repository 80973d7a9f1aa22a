/*
 * Shows one beam's samples as a scrolling strip by giving the scrolling base its axes, limits,
 * cursor mapping and pixel-to-sample map. Filling the extractor settings picks the beam first and
 * then sets the axes again, because the Depth/Path option decides them. Buffers and map are
 * renewed together under the data-feed lock.
 */
#include "views/class/scrolling/HScrollingBScan.h"

#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/IndexMaps.h"

using namespace zor;

HScrollingBScan::HScrollingBScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingView(22, fileKey, scanId, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
                     cursor::Axis(enums::Axis::METAL_PATH), masterCursorName,
                     singleSliceStepCreators(datasource::ExtractorType::Beam))
{
    MDataSizeChanged = &HScrollingBScan::dataSizeChangedSingleBeam;
}

HScrollingBScan::~HScrollingBScan()
{
    // Done in this body because virtual calls made after it no longer reach this class's
    // overrides.
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HScrollingBScan::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

cursor::Axis HScrollingBScan::horizontalAxis() const
{
    return depthPathHorizontalAxis();
}

cursor::Axis HScrollingBScan::verticalAxis() const
{
    return depthPathVerticalAxis();
}

void HScrollingBScan::horizontalLimits(float& start, float& end) const
{
    scrollingLimits(true, &FindVLimitsForZoomedSamples, start, end);
}

void HScrollingBScan::verticalLimits(float& start, float& end) const
{
    scrollingLimits(false, &FindVLimitsForZoomedSamples, start, end);
}

void HScrollingBScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    // For orientations above 3 nothing is computed: x and y keep the caller's values, yet are
    // still mirrored below.
    if (mViewState.orientation <= 3)
        FindCursorXYForScrollingBScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

void HScrollingBScan::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HScrollingView::clearBuffers();
    // With 4 samples over 8 pixels, pixel 5 shows sample trunc(5 x 4 / 8) = 2, so neighbouring
    // pixels share a sample.
    indexMapBeamSamples(&mDataDims, &mViewState);
}

void HScrollingBScan::fillExtractorSettings(const param::Transaction& transaction,
                                            datasource::ExtractorSettings& settings)
{
    HView::fillExtractorSettings(transaction, settings);
    takeMasterBeam(settings);
    // Reapplies the orientation and the axes for the Depth/Path option.
    setDepthPath(mDepthPath);
}
