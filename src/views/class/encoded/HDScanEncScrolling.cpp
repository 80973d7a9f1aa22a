/*
 * Builds a scrolling D-scan by accumulating the slices of the master cursor's beam over the
 * encoder positions. Settings are filled first by the base, then narrowed to the master beam, and
 * last the Depth/Path option reapplies orientation and axes. scanLimits serves whichever direction
 * carries the scan axis, and the sample limits serve the other. Cursor and data positions both
 * pass through mirrorPoint, which keeps overlays aligned with the mirrored image. Much of the
 * beam-position work, such as scales, buffers and lines, is shared through the base class.
 */
#include "views/class/encoded/HDScanEncScrolling.h"

#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/StripeAccumulation.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"

using namespace zor;

HDScanEncScrolling::HDScanEncScrolling(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HSinglePassEncodedView(26, fileKey, scanId, false, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
                             cursor::Axis(enums::Axis::METAL_PATH), masterCursorName,
                             singleSliceStepCreators(datasource::ExtractorType::Beam))
{
    // Selects the resize step that keeps held data. The cast is needed because the pointer type
    // belongs to a base class.
    MDataSizeChanged = static_cast<DataSizeChanged>(&HDScanEncScrolling::dataSizeChangedKeepingHeld);
    // Not through the virtual table: the derived parts do not exist yet.
    createBeamPositionProperties();
}

HDScanEncScrolling::~HDScanEncScrolling()
{
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HDScanEncScrolling::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

cursor::Axis HDScanEncScrolling::horizontalAxis() const
{
    return depthPathHorizontalAxis();
}

cursor::Axis HDScanEncScrolling::verticalAxis() const
{
    return depthPathVerticalAxis();
}

void HDScanEncScrolling::updateParamSysCritical()
{
    // Taken before the base update so that the data feed cannot work on half-changed settings.
    DatafeedMutexLocker locker(this);
    HSinglePassEncodedView::updateParamSysCritical();
}

void HDScanEncScrolling::computeIndexScale()
{
    beamPositionIndexScale();
}

void HDScanEncScrolling::scanLimits(float& start, float& end) const
{
    // The scrolling window takes precedence over the encoding mode; the full scan axis is used
    // only when the view is not stacking and the mode is 1 or 2.
    if (isEncodedScrollStacking())
        scrollingWindowLimits(start, end);
    else if (mDataDims.encodingMode == 1 || mDataDims.encodingMode == 2)
        FindHLimitsForScanAxis(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HDScanEncScrolling::horizontalLimits(float& start, float& end) const
{
    // Orientations 0 and 1 have the scan axis horizontal. If the view is neither that nor turned,
    // both limits stay untouched, and verticalLimits follows the same split.
    if (mViewState.orientation <= 1)
        scanLimits(start, end);
    else if (isTurned())
        FindVLimitsForZoomedSamples(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HDScanEncScrolling::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        FindVLimitsForZoomedSamples(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    else if (isTurned())
        scanLimits(start, end);
}

void HDScanEncScrolling::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (position) {
        // The window as it stands now, which the cursor's column is counted from, not as the rulers last read it.
        if (isEncodedScrollStacking()) {
            // The two results are discarded; the call is made for the window it brings up to date
            // before the cursor's column is calculated.
            float start = 0;
            float end = 0;
            scrollingWindowLimits(start, end);
        }
        FindCursorXYForDScanEncScrolling(position, &mDataDims, &mViewState, x, y);
    }
    // Runs without a position too, in which case the incoming x and y are mirrored as they are.
    mirrorPoint(x, y);
}

QPoint HDScanEncScrolling::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForEncodedStripe(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HDScanEncScrolling::clearBuffers()
{
    clearBeamPositionBuffers();
}

void HDScanEncScrolling::createExtendedProperties()
{
    createBeamPositionProperties();
}

void HDScanEncScrolling::addPrepareCallback()
{
    // Gathers the incoming slice in the prepare step, ahead of colouring, since the picture is
    // built up over many positions and one slice holds just its own.
    drawCallbacks.append(&accumulateSliceByBeam);
}

void HDScanEncScrolling::addLineCallback()
{
    addBeamPositionLineCallback();
}

void HDScanEncScrolling::orientationChanged(int)
{
    // The map is by beam samples whatever the orientation, so the argument is ignored. The test
    // covers a change that arrives before the properties exist.
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->followUpIndexMap = &indexMapBeamSamples;
}

void HDScanEncScrolling::fillExtractorSettings(const param::Transaction& transaction,
                                               datasource::ExtractorSettings& settings)
{
    HSinglePassEncodedView::fillExtractorSettings(transaction, settings);
    // Must follow the base call, which would otherwise overwrite the beam chosen here.
    takeMasterBeam(settings);
    // Reapplies the orientation and the axes for the Depth/Path option.
    setDepthPath(mDepthPath);
}

void HDScanEncScrolling::prepareSlicesForCursors(const datasource::SliceList&)
{
    // The slices themselves are not needed; their arrival is the signal to place the cursors
    // again.
    mCursorManager.refreshCursorsFromData();
}
