/*
 * Shows a recorded TOFD scan as one stripe per frame, with the scan encoder on one axis and depth
 * on the other. checkTofdScan() keeps in mTofdScan whether the scan is of the right kind;
 * subscription and settings updates renew it, and the colouring step depends on it. The fill
 * functions adapt the reader, extractor and cumulator to the frame window, and the extractor step
 * also renews the overlay bands. Orientations 0 and 1 run the frames horizontally, while the
 * turned ones swap the two axes.
 */
#include "views/class/tofd/HTOFDView.h"

#include "config/scan/TOFD.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/FunnelCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/transformer/LWRemoverTransformer.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/Breaker.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/tofd/TofdViewGeometry.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/OverlayLines.h"
#include "views/process/AxisLimits.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"

using namespace zor;

namespace {

QList<datasource::StepCreator*> tofdViewStepCreators()
{
    // Static, so the returned pointers stay valid and all views of this class share the same four
    // creators. The list runs from extraction through gain and lateral-wave removal to
    // accumulation.
    static datasource::ExtractorStepCreatorT<datasource::BeamExtractor, datasource::ExtractorType::Beam> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::TransformerStepCreatorT<datasource::LWRemoverTransformer> remover;
    static datasource::CumulatorStepCreatorT<datasource::FunnelCumulator, datasource::CumulatorType::Funnel> cumulator;
    return {&extractor, &gain, &remover, &cumulator};
}

} // namespace

HTOFDView::HTOFDView(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(31, fileKey, scanId, false, false, cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::Z),
              masterCursorName, tofdViewStepCreators())
{
    MDataSizeChanged = &HTOFDView::dataSizeChangedBeams;
}

HTOFDView::~HTOFDView()
{
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HTOFDView::linkableAxes() const
{
    return {cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, masterCursorName(), 0, 0}};
}

bool HTOFDView::soundPathUnderPixel(int x, int y, double& path) const
{
    return tofdSoundPathOfPixel(mDataDims, mViewState, x, y, path);
}

QString HTOFDView::addHyperbolicCursor(int layoutId)
{
    return mCursorManager.addHyperbolicCursor(layoutId);
}

bool HTOFDView::checkTofdScan()
{
    mTofdScan = tofdScanOf(mDataDims) != nullptr;
    // This check runs at each subscription and each settings update; the flag, which is not reset
    // here, keeps the log to one line per view.
    if (!mTofdScan && !mNotTofdReported) {
        mNotTofdReported = true;
        HLogger::error(
            QStringLiteral("TOFD view %1 shows nothing: its scan %2 is not a TOFD scan").arg(mViewName, mScanId));
    }
    return mTofdScan;
}

void HTOFDView::subscribeToParamSys()
{
    HNCView::subscribeToParamSys();
    if (!checkTofdScan())
        return;
    param::Transaction guard;
    config::TOFD* scan = tofdScanOf(mDataDims);
    // These settings are members of config::TOFD, so they can be watched only once the scan has
    // proved to be one.
    for (param::Param* setting : std::initializer_list<param::Param*>{
             &scan->lateralWavePosition, &scan->activateStraightening, &scan->lateralWaveIFTTolerance,
             &scan->lateralWaveIFTPeakPolarity, &scan->showStraighteningIndicators})
        mCriticalBreaker->addDependency(setting);
}

void HTOFDView::updateViewThreadSettings()
{
    if (!checkTofdScan())
        return;
    HNCView::updateViewThreadSettings();
}

void HTOFDView::computeIndexScale()
{
    if (mViewState.orientation <= 3)
        CalculateRatioTopView(mDataDims, mViewState);
}

void HTOFDView::horizontalLimits(float& start, float& end) const
{
    // The limit helpers take the view state by non-const reference, hence the casts in this const
    // method. An orientation that is neither 0 or 1 nor turned leaves start and end as passed in.
    if (mViewState.orientation <= 1)
        FindHLimitsForScanAxis(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    else if (isTurned())
        tofdViewDepthLimits(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HTOFDView::verticalLimits(float& start, float& end) const
{
    // The counterpart of horizontalLimits() with the axes exchanged; a change to one has to be
    // matched in the other.
    if (mViewState.orientation <= 1)
        tofdViewDepthLimits(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    else if (isTurned())
        FindHLimitsForScanAxis(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HTOFDView::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    // The scan's frame number becomes a column of the window: frame 120 in a window starting at
    // frame 100 is column 20. A null position leaves x and y as passed in, apart from the
    // mirroring.
    if (position)
        tofdCursorPixel(mDataDims, mViewState, position, tofdFrameOf(mDataDims, *position) - mDataDims.firstFrame, x,
                        y);
    mirrorPoint(x, y);
}

QPoint HTOFDView::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForColumnsAndRows(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HTOFDView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HNCView::clearBuffers();
    // The map must fit the direction of the stripes, so it is chosen by orientation. It is rebuilt
    // under the same lock as the clearing, so no other holder of that lock meets cleared buffers
    // with an outdated map.
    if (mViewState.orientation <= 1)
        indexMapStripesByColumn(&mDataDims, &mViewState);
    else if (isTurned())
        indexMapStripesByRow(&mDataDims, &mViewState);
}

void HTOFDView::addColouringCallback()
{
    // The 16-bit painter is added only for data resolution 1; otherwise, or without a TOFD scan,
    // no colouring step is added.
    if (mDataDims.dataResolution == 1 && mTofdScan)
        drawCallbacks.append(&colorAndDrawStripeList16Bits);
}

void HTOFDView::addFinishCallback()
{
    drawCallbacks.append(&drawOverlayPolygonsCallback);
}

void HTOFDView::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    fillIndexLineFrames(settings, false);
}

void HTOFDView::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    param::Transaction guard;
    // Emptied before the scan is checked, so that bands from an earlier call neither pile up nor
    // remain when there is no TOFD scan.
    mViewState.overlayPolygons.clear();
    mViewState.overlayColors.clear();
    config::TOFD* scan = tofdScanOf(mDataDims);
    if (!scan)
        return;
    tofdStraighteningGate(*scan, unsigned(scan->bucketsPerBeam.get().value()), settings.syncGate);
    tofdIndicatorBands(*scan, mViewState, mViewState.overlayPolygons, mViewState.overlayColors);
}

void HTOFDView::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    // The reader already starts at the window's first frame.
    settings.skipCount = 0;
    // One slice per frame of the window: if it starts at frame 40 and holds 100 frames, 100 slices
    // are collected with none skipped.
    settings.sliceCount = mDataDims.frameQty;
}
