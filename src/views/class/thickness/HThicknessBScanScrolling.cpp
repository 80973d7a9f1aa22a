/*
 * Builds a live thickness strip chart on top of the scrolling base view, with mLines supplying the
 * gates, the line colours and the B-scan option. A watched change arrives at
 * reconnectGatesOptions(), which renews the watches, stores in mDataDims.thicknessGateSet whether
 * a reference gate exists, and queues new settings. That flag decides where the depth axis starts,
 * while the B-scan option picks the colouring step of the draw chain.
 */
#include "views/class/thickness/HThicknessBScanScrolling.h"

#include "datasource/extractor/ExtractorSettings.h"
#include "param/Transaction.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/OverlayLines.h"
#include "views/draw/ScrollPainters.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"

using namespace zor;

HThicknessBScanScrolling::HThicknessBScanScrolling(const QString& fileKey, const QString& scanId,
                                                   const QString& masterCursorName)
    : HScrollingView(6, fileKey, scanId, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
                     cursor::Axis(enums::Axis::METAL_PATH), masterCursorName,
                     singleSliceStepCreators(datasource::ExtractorType::DepthThresholdBeam))
    , mLines(this, this)
{
    MDataSizeChanged = &HThicknessBScanScrolling::dataSizeChangedSingleBeam;
    // mLines is already constructed here, so its watchers exist; virtual calls made from this
    // constructor stop at this class's overrides.
    reconnectGatesOptions();
    mDepthPath = 1;
}

HThicknessBScanScrolling::~HThicknessBScanScrolling()
{
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HThicknessBScanScrolling::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

void HThicknessBScanScrolling::subscribeToParamSys()
{
    HView::subscribeToParamSys();
    // The gates are read before the lock is taken, so the lock covers just the assignment. The
    // present flag goes in as the fallback and survives when the model cannot be read.
    const bool reference = mLines.rewatchGates(mDataDims.thicknessGateSet);
    DatafeedMutexLocker locker(this);
    mDataDims.thicknessGateSet = reference;
}

void HThicknessBScanScrolling::updateParamSysBasic()
{
    HScrollingView::updateParamSysBasic();
    requestRender();
}

void HThicknessBScanScrolling::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    HScrollingView::updateParamSysCritical();
}

void HThicknessBScanScrolling::reconnectGatesOptions()
{
    const bool before = mDataDims.thicknessGateSet;
    subscribeToParamSys();
    // Queued, so it runs from the event loop after this function has returned, also when the
    // constructor is the caller.
    QMetaObject::invokeMethod(this, "updateViewThreadSettings", Qt::QueuedConnection);
    if (mDataDims.thicknessGateSet != before)
        updateParamSysCritical();
}

void HThicknessBScanScrolling::changingBScanViewMode()
{
    mLines.showBScanChanged();
}

void HThicknessBScanScrolling::computeIndexScale()
{
    HScrollingView::computeIndexScale();
    if (ExtendedProperties* ext = mViewState.extendedProperties) {
        ext->depthExtent = double(mDataDims.samplesPerBeam);
        ext->previousPosition = -1;
    }
}

void HThicknessBScanScrolling::depthLimits(const ViewDataDims& dims, ViewState& state, float& start, float& end)
{
    FindVLimitsForZoomedSamples(dims, state, start, end);
    if (dims.thicknessGateSet) {
        // Keeps the span and moves its origin: limits of 20 to 50 become 0 to 30. The subtraction
        // has to come before start is cleared, or the span is lost.
        end -= start;
        start = 0.0f;
    }
}

void HThicknessBScanScrolling::horizontalLimits(float& start, float& end) const
{
    scrollingLimits(true, &depthLimits, start, end);
}

void HThicknessBScanScrolling::verticalLimits(float& start, float& end) const
{
    scrollingLimits(false, &depthLimits, start, end);
}

void HThicknessBScanScrolling::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    // In other orientations x and y keep the values passed in, apart from the mirroring.
    if (mViewState.orientation <= 3)
        FindCursorXYForScrollingBScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

void HThicknessBScanScrolling::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HScrollingView::clearBuffers();
    indexMapBeamSamples(&mDataDims, &mViewState);
}

void HThicknessBScanScrolling::addColouringCallback()
{
    if (mLines.showBScan())
        HScrollingView::addColouringCallback();
    else
        drawCallbacks.append(&blankColorLineCallback);
}

void HThicknessBScanScrolling::addLineCallback()
{
    // The size shows whether the base added a painter; if it added none, the thickness lines are
    // left out too.
    const int before = drawCallbacks.size();
    HScrollingView::addLineCallback();
    if (drawCallbacks.size() == before)
        return;
    drawCallbacks.append(scrollingMode() == 0 ? &drawStackedThicknessLinesCallback
                                              : &drawShiftedThicknessLinesCallback);
}

void HThicknessBScanScrolling::fillExtractorSettings(const param::Transaction& transaction,
                                                     datasource::ExtractorSettings& settings)
{
    HScrollingView::fillExtractorSettings(transaction, settings);
    // Runs after the base, so the gates, beam and depth mode written here stand. The colours go
    // into mViewState, not into the settings.
    mLines.fillViewSettings(settings, mViewState.thicknessLineColors);
}
