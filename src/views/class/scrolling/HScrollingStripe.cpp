/*
 * Keeps the lines of bucket stripes in step with the parameters: a critical update ends in a
 * measure update, which renews threshold, scale and buffers in that order and then requests a
 * render. Each method takes the data-feed lock itself, so nested calls lock it repeatedly on one
 * thread and the lock must stay re-entrant.
 */
#include "views/class/scrolling/HScrollingStripe.h"

#include "views/class/DatafeedMutexLocker.h"
#include "views/process/IndexMaps.h"

HScrollingStripe::HScrollingStripe(int viewType, const QString& fileKey, const QString& scanId,
                                   const zor::cursor::Axis& secondAxis, const QString& masterCursorName,
                                   const QList<zor::datasource::StepCreator*>& stepCreators)
    : HScrollingView(viewType, fileKey, scanId, false, zor::cursor::Axis(zor::enums::Axis::SCAN_ENCODER), secondAxis,
                     masterCursorName, stepCreators)
{
    MDataSizeChanged = &HScrollingStripe::dataSizeChangedScrollingLines;
}

HScrollingStripe::~HScrollingStripe()
{
    disconnectDataFeed();
}

void HScrollingStripe::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysCritical();
    // A virtual call: a derived class that overrides the measure update gets its own version here.
    updateParamSysMeasure();
}

void HScrollingStripe::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysMeasure();
    readMasterLevelThreshold();
    computeIndexScale();
    clearBuffers();
    requestRender();
}

void HScrollingStripe::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HScrollingView::clearBuffers();
    indexMapLineSamples(&mDataDims, &mViewState);
}
