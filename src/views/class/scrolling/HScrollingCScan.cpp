/*
 * Shows the gated value of the beams as scrolling lines, with the handler member supplying the
 * gate part of both the subscriptions and the extractor settings. Filling those settings also
 * recounts the stripes and then runs the data-size method chosen by the stripe base. A measure
 * update rebuilds scale and buffers before it asks for a render.
 */
#include "views/class/scrolling/HScrollingCScan.h"

#include "param/Transaction.h"
#include "views/class/HCScan.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"

using namespace zor;

HScrollingCScan::HScrollingCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingStripe(19, fileKey, scanId, HCScan::beamAxis(fileKey, scanId), masterCursorName,
                       singleSliceStepCreators(datasource::ExtractorType::SpaceGatedZoneEnvelope))
    , mHandler(this)
{}

HScrollingCScan::~HScrollingCScan()
{
    disconnectDataFeed();
}

void HScrollingCScan::subscribeToParamSys()
{
    // Held over both calls, so the base's and the handler's subscriptions are made within one
    // transaction.
    param::Transaction guard;
    HScrollingStripe::subscribeToParamSys();
    mHandler.subscribe();
}

void HScrollingCScan::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    // Calls HView directly to pass over HScrollingStripe's version, which would read the threshold
    // from the master cursor's gate. The stripe base's critical update ends in this override too,
    // so it also leaves the threshold alone.
    HView::updateParamSysMeasure();
    computeIndexScale();
    clearBuffers();
    requestRender();
}

void HScrollingCScan::horizontalLimits(float& start, float& end) const
{
    scrollingLimits(true, &FindVLimitsForCScan, start, end);
}

void HScrollingCScan::verticalLimits(float& start, float& end) const
{
    scrollingLimits(false, &FindVLimitsForCScan, start, end);
}

void HScrollingCScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3)
        FindCursorXYForScrollingCScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

void HScrollingCScan::addColouringCallback()
{
    // Other data resolutions get no colouring callback from here.
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(mDepthMode ? &colorData16BitsForDepthCScan : &colorData16Bits);
}

void HScrollingCScan::fillExtractorSettings(const param::Transaction& transaction,
                                            datasource::ExtractorSettings& settings)
{
    HScrollingStripe::fillExtractorSettings(transaction, settings);
    mHandler.fillExtractorSettings(nullptr, settings);
    // The stripe count is renewed before the data-size method runs, so that method works with the
    // new count.
    calculateNbBucketStripes();
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
}
