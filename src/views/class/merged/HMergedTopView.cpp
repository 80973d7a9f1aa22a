/*
 * Builds the top view by running the frames of the file through box-stripe extraction, soft gain
 * and a cumulator that places each slice by its encoder positions. The settings are filled in that
 * order, and the extractor step leaves a flag in mBoxStripes that the cumulator step reads. A
 * change of the master gate arrives through the critical breaker and updateParamSysCritical, which
 * relays the stripes and asks for a new picture. Limits and pixel lookups rest on the extent and
 * pass placement that view::merged computes.
 */
#include "views/class/merged/HMergedTopView.h"

#include "config/file/File.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewLookups.h"

using namespace zor;

namespace {

QList<datasource::StepCreator*> mergedTopStepCreators()
{
    // The creators are static, so the returned pointers stay valid for the life of the program,
    // are shared by the views of this class and must not be deleted by a receiver. The list order
    // is the processing order: extract, apply gain, cumulate.
    static datasource::ExtractorStepCreatorT<datasource::SpaceEnvelopeZoneExtractor,
                                             datasource::ExtractorType::SpaceEnvelopeZone>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::PositionBasedCumulator,
                                             datasource::CumulatorType::PositionBased>
        cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HMergedTopView::HMergedTopView(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(37, fileKey, scanId, false, false, cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::X),
              masterCursorName, mergedTopStepCreators())
{
    MDataSizeChanged = &HMergedTopView::dataSizeChangedLines;
    // Its stripes hold a line's samples by their X, from its first and last beams' near and far points on.
    mDataDims.spansBeamPaths = true;
}

HMergedTopView::~HMergedTopView()
{
    // Cut the feed before this class's part of the object is gone, as later calls would no longer
    // reach its overrides.
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HMergedTopView::linkableAxes() const
{
    return {cursor::AxisDescriptor{false, enums::Axis::AMPLITUDE, mFileKey, masterCursorName(), 0, 0}};
}

void HMergedTopView::subscribeToParamSys()
{
    // An exception is logged and swallowed: the view then keeps the dependencies added before it
    // and lacks the later ones.
    try {
        param::Transaction guard;
        HNCView::subscribeToParamSys();
        session::Cursor& master = view::viewMasterCursor(mDataDims);
        // A master cursor without points has no point 0 to depend on, so the measure dependency is
        // added only when one exists.
        if (master.pointQty.get().value() > 0)
            mMeasureBreaker->addDependency(&master.point[0u]->indexFrameLeaf());
        // The zone's corners and the level: the box and the threshold follow in the critical update.
        addMasterBoxDependencies(mCriticalBreaker);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HMergedTopView::subscribeToParamSys : ") + e.message());
    }
}

void HMergedTopView::updateParamSysCritical()
{
    // The lock covers the base update and the new stripe layout together, so the feed sees both
    // change as one.
    DatafeedMutexLocker locker(this);
    HNCView::updateParamSysCritical();
    // Relayed after the base update, because the stripes are cut from the box which that update
    // refreshes.
    relayStripes();
    requestRender();
}

void HMergedTopView::computeIndexScale()
{
    if (mViewState.orientation <= 3)
        CalculateRatioTopView(mDataDims, mViewState);
}

void HMergedTopView::horizontalLimits(float& start, float& end) const
{
    mergedAxisLimits(true, start, end);
}

void HMergedTopView::verticalLimits(float& start, float& end) const
{
    mergedAxisLimits(false, start, end);
}

void HMergedTopView::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    // For other orientations x and y stay as the caller passed them, apart from the mirroring.
    if (mViewState.orientation <= 3)
        FindCursorXYForMergedTopView(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

bool HMergedTopView::indexPositionUnderPixel(int x, int y, double& index) const
{
    // The bands flag is false: passes lie at their encoder positions and may overlap, so the pass
    // whose middle is nearest to the pixel wins.
    return view::merged::indexPositionAtPixel(mDataDims, mViewState, false, x, y, index);
}

QPoint HMergedTopView::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    // This works in unmirrored pixels, hence the mirroring after it.
    FindXYForStripeColumn(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HMergedTopView::addColouringCallback()
{
    if (mDataDims.dataResolution != 1)
        return;
    drawCallbacks.append(mDepthMode ? &colorAndDrawStripeListDepthTop16Bits : &colorAndDrawStripeList16Bits);
}

void HMergedTopView::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    // Runs after the base, so the list of all frames replaces any selection made there.
    fillEveryFrame(settings);
}

void HMergedTopView::fillExtractorSettings(const param::Transaction& transaction,
                                           datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    extractBoxStripes(transaction, settings);
    // Read by fillCumulatorSettings, so the extractor settings have to be filled before the
    // cumulator's.
    mBoxStripes = !settings.stripes.isEmpty();
}

void HMergedTopView::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    // The picture's size matters only as the fallback of indexCells, for a single beam or exits
    // without a span; the minimum of 1 keeps that fallback usable before the view has a size.
    param::Transaction guard;
    // A stripe a beam across the index, as the view counts its stripes, whatever the picture's size.
    view::merged::fillCumulator(
        mDataDims, mDepthMode,
        double(view::merged::indexCells(mDataDims, std::max(view::merged::indexPixels(mViewState), 1))), settings);
    // Every frame of the file comes in order: with stripes to extract, a frame the file lost is drawn as no data.
    settings.recording = mBoxStripes ? &view::viewFile(mDataDims).storage() : nullptr;
}
