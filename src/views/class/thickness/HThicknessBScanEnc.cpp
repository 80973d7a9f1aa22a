/*
 * Builds the thickness lines of a live encoded scan position by position. Each slice is
 * accumulated by beam, coloured and painted if the B-scan is shown, and finally the thickness
 * lines are drawn over the column. A subscription also watches the gates again and stores the
 * reference flag under the data-feed lock, and a changed flag leads to the critical update. After
 * a layout change, the held positions and their lines are drawn anew.
 */
#include "views/class/thickness/HThicknessBScanEnc.h"

#include "datasource/extractor/ExtractorSettings.h"
#include "param/Transaction.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/OverlayLines.h"
#include "views/draw/StripeAccumulation.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"

using namespace zor;

HThicknessBScanEnc::HThicknessBScanEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HSinglePassEncodedView(5, fileKey, scanId, false, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
                             cursor::Axis(enums::Axis::METAL_PATH), masterCursorName,
                             singleSliceStepCreators(datasource::ExtractorType::DepthThresholdBeam))
    , mLines(this, this)
{
    // The cast turns a pointer to this class's member into the base's member pointer type, which
    // the language does not do implicitly.
    MDataSizeChanged = static_cast<DataSizeChanged>(&HThicknessBScanEnc::dataSizeChangedKeepingHeld);
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->followUpIndexMap = &indexMapBeamSamples;
    // During construction the virtual calls made inside resolve to this class's own overrides, and
    // mLines, which they use, already exists.
    reconnectGatesOptions();
    mDepthPath = 1;
}

HThicknessBScanEnc::~HThicknessBScanEnc()
{
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HThicknessBScanEnc::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

// Calls the HNCView subscription directly, so an override in a class between the two does not run
// here. The gates are watched again on each subscription, and the result replaces the stored
// reference flag.
void HThicknessBScanEnc::subscribeToParamSys()
{
    HNCView::subscribeToParamSys();
    const bool reference = mLines.rewatchGates(mDataDims.thicknessGateSet);
    // Taken only after the gates have been watched again, and held to the end of the method just
    // for the flag. It is released before reconnectGatesOptions() goes on to the critical update,
    // which takes the lock itself.
    DatafeedMutexLocker locker(this);
    mDataDims.thicknessGateSet = reference;
}

void HThicknessBScanEnc::updateParamSysBasic()
{
    HSinglePassEncodedView::updateParamSysBasic();
    requestRender();
}

void HThicknessBScanEnc::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    HSinglePassEncodedView::updateParamSysCritical();
}

void HThicknessBScanEnc::reconnectGatesOptions()
{
    // Must be read before subscribing, because subscribeToParamSys() overwrites the flag and the
    // change could no longer be detected.
    const bool before = mDataDims.thicknessGateSet;
    subscribeToParamSys();
    QMetaObject::invokeMethod(this, "updateViewThreadSettings", Qt::QueuedConnection);
    if (mDataDims.thicknessGateSet != before)
        updateParamSysCritical();
}

void HThicknessBScanEnc::changingBScanViewMode()
{
    mLines.showBScanChanged();
}

void HThicknessBScanEnc::computeIndexScale()
{
    CalculateRatioEncodedStripe(mDataDims, mViewState);
    // The lines put a depth of d samples at d pixels per sample of the beam.
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->depthExtent = double(mDataDims.samplesPerBeam);
}

// Works on the zoomed part of the beam. With a reference gate a window from 12 to 30 is labelled 0
// to 18: the span stays and only the origin moves.
void HThicknessBScanEnc::depthLimits(float& start, float& end) const
{
    FindVLimitsForZoomedSamples(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    if (mDataDims.thicknessGateSet) {
        end -= start;
        start = 0.0f;
    }
}

// The encoder axis runs across in orientations 0 and 1, and depth does when the view is turned.
// verticalLimits() mirrors this choice, so each direction gets a different axis.
void HThicknessBScanEnc::horizontalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        encoderAxisLimits(start, end);
    else if (isTurned())
        depthLimits(start, end);
}

void HThicknessBScanEnc::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        depthLimits(start, end);
    else if (isTurned())
        encoderAxisLimits(start, end);
}

void HThicknessBScanEnc::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3)
        FindCursorXYForDScan(position, &mDataDims, &mViewState, x, y);
    // Applied after the position has been found, as in dataToPixel(), so that cursor and data are
    // mirrored alike.
    mirrorPoint(x, y);
}

QPoint HThicknessBScanEnc::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForEncodedStripe(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HThicknessBScanEnc::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    // A new layout draws again what is held: each position's B-scan, then the lines over them; without anything
    // held the lines start again at the next position that comes.
    clearBeamPositionBuffers();
    redrawHeldThicknessLines(&mDataDims, &mViewState);
}

void HThicknessBScanEnc::addPrepareCallback()
{
    // The base's prepare step is not called, so this accumulation takes its place instead of
    // adding to it.
    drawCallbacks.append(&accumulateSliceByBeam);
}

void HThicknessBScanEnc::addColouringCallback()
{
    // Without the B-scan the placed samples stay uncoloured: the columns keep the background.
    if (mLines.showBScan() && mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorData16BitsForPosition);
}

void HThicknessBScanEnc::addLineCallback()
{
    // The painter reads the colour line, which only the colouring step fills.
    if (mLines.showBScan())
        HSinglePassEncodedView::addLineCallback();
}

void HThicknessBScanEnc::addFinishCallback()
{
    HSinglePassEncodedView::addFinishCallback();
    // The lines come after the base's finishing steps in the callback list, and they are added
    // whether or not the B-scan is shown.
    drawCallbacks.append(&drawThicknessLinesCallback);
}

// Sets the same follow-up map as the constructor, whatever the new orientation, so the map by beam
// samples stays in force after a turn. Without extended properties there is nothing to set.
void HThicknessBScanEnc::orientationChanged(int)
{
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->followUpIndexMap = &indexMapBeamSamples;
}

void HThicknessBScanEnc::fillExtractorSettings(const param::Transaction& transaction,
                                               datasource::ExtractorSettings& settings)
{
    HSinglePassEncodedView::fillExtractorSettings(transaction, settings);
    // Runs after the base has filled the settings, so what the thickness lines write there is not
    // overwritten by it.
    mLines.fillViewSettings(settings, mViewState.thicknessLineColors);
}
