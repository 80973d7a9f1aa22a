/*
 * Projects the samples of each frame inside the master cursor's box onto one line of stripes, with
 * the frames side by side. The same code serves the top view and, for view type 16, the end view:
 * isEndView() picks the axis limits, the cursor mapping, the depth colouring and the CSV document.
 * Data pass from the extractor through the gain to the cumulator, whose slices the draw callbacks
 * colour. A critical update reads the parameters in the base, lays the stripes out again and then
 * asks for a render, in that order.
 */
#include "views/class/HTopView.h"

#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hreports/csv/ThicknessCSVDoc.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/PixelScales.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <memory>

using namespace zor;

namespace {

QList<datasource::StepCreator*> topViewStepCreators()
{
    // The creators are function statics shared by the views of this class, and the list holds bare
    // pointers to them, so a view must not delete them. The order matters: HView's constructor
    // takes the extractor kind from the first entry and the cumulator kind from the last.
    static datasource::ExtractorStepCreatorT<datasource::SpaceEnvelopeZoneExtractor,
                                             datasource::ExtractorType::SpaceEnvelopeZone>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::StaticCumulator, datasource::CumulatorType::Static> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HTopView::HTopView(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HTopView(14, 0, fileKey, scanId, masterCursorName)
{}

HTopView::HTopView(int viewType, int projectionAxis, const QString& fileKey, const QString& scanId,
                   const QString& masterCursorName)
    : HNCView(viewType, fileKey, scanId, false, false, cursor::Axis(enums::Axis::SCAN_ENCODER),
              cursor::Axis(projectionAxis == 2 ? enums::Axis::Z : enums::Axis::X), masterCursorName,
              topViewStepCreators())
{
    // The base calls this when the frame count changes: it counts the stripes again and sizes the
    // buffers to stripes times frames.
    MDataSizeChanged = &HTopView::dataSizeChangedLines;
}

HTopView::~HTopView()
{
    // The feed stops here while the object is still an HTopView; in ~HView virtual calls would
    // already reach the base versions. The base destructor's second call returns at once.
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HTopView::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::AMPLITUDE, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

void HTopView::computeIndexScale()
{
    if (mViewState.orientation <= 3)
        CalculateRatioTopView(mDataDims, mViewState);
}

void HTopView::frameAxisLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mDataDims.encodingMode == 2 && mDataDims.useScanAxis == 0) {
        if (isEndView())
            FindHLimitsForIndexLine(mDataDims, state, start, end);
        else
            FindHLimitsForIndexBeams(mDataDims, state, start, end);
        return;
    }
    FindHLimitsForScanAxis(mDataDims, state, start, end);
}

void HTopView::projectionAxisLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (isEndView())
        FindVLimitsForEndView(mDataDims, state, start, end);
    else
        FindVLimitsForTopView(mDataDims, state, start, end);
}

void HTopView::horizontalLimits(float& start, float& end) const
{
    // Orientations 0 and 1 run the frames horizontally, 2 and 3 vertically. Above 3 start and end
    // stay as the caller set them, so callers initialise them first.
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        frameAxisLimits(start, end);
    else if (isTurned())
        projectionAxisLimits(start, end);
}

void HTopView::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        projectionAxisLimits(start, end);
    else if (isTurned())
        frameAxisLimits(start, end);
}

void HTopView::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3) {
        if (isEndView())
            FindCursorXYForEndView(position, &mDataDims, &mViewState, x, y);
        else
            FindCursorXYForTopView(position, &mDataDims, &mViewState, x, y);
    }
    // Mirroring comes last because the helpers work on the unmirrored picture.
    mirrorPoint(x, y);
}

QPoint HTopView::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForStripeColumn(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HTopView::addColouringCallback()
{
    // At another data resolution no colouring step joins the callback list.
    if (mDataDims.dataResolution != 1)
        return;
    if (!mDepthMode)
        drawCallbacks.append(&colorAndDrawStripeList16Bits);
    else
        drawCallbacks.append(isEndView() ? &colorAndDrawStripeListDepthEnd16Bits
                                         : &colorAndDrawStripeListDepthTop16Bits);
}

void HTopView::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    // Only the top view follows the cursor's encoder position.
    fillIndexLineFrames(settings, !isEndView());
}

void HTopView::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    extractBoxStripes(transaction, settings);
}

void HTopView::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    // One slice per frame of the shown window: a frameQty of 500 keeps 500 slices.
    settings.sliceCount = mDataDims.frameQty;
}

void HTopView::updateParamSysCritical()
{
    // Held over the three steps, so the rendering thread cannot see new parameters with the old
    // stripe layout. The base takes the same lock again, so it must be recursive.
    DatafeedMutexLocker locker(this);
    HNCView::updateParamSysCritical();
    relayStripes();
    requestRender();
}

void HTopView::subscribeToParamSys()
{
    HNCView::subscribeToParamSys();
    // After the base call, which clears the breaker's dependencies; added earlier, the box would
    // no longer be watched.
    addMasterBoxDependencies(mCriticalBreaker);
}

void HTopView::exportToCSV(QString fileName)
{
    // A copy, so a render that stores new slices meanwhile does not change the export. The
    // thickness document serves the top view in depth mode; the end view gets the amplitude
    // document in both modes.
    const datasource::SliceList slices = storedSliceList().list;
    std::unique_ptr<config::CSVDoc> doc;
    if (mDepthMode && !isEndView())
        doc = std::make_unique<config::ThicknessCSVDoc>(widget(), slices, 0.0, 1.0);
    else
        doc = std::make_unique<config::ViewDataCSVDoc>(widget(), slices, isEndView());
    doc->setFileId(fileKey());
    doc->setScanName(scanId());
    coverIndexLine(*doc);
    try {
        doc->saveOrExport(fileName, isEndView() ? QStringLiteral("End") : QStringLiteral("Top"));
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HTopView::exportToCSV failed... ") + e.message());
    }
}
