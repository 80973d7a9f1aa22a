#include "views/class/scrolling/HScrollingBScan.h"

#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/IndexMaps.h"

using namespace zor;

namespace {

QList<datasource::StepCreator*> scrollingBScanStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::BeamExtractor, datasource::ExtractorType::Beam> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HScrollingBScan::HScrollingBScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingView(22, fileKey, scanId, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
                     cursor::Axis(enums::Axis::METAL_PATH), masterCursorName, scrollingBScanStepCreators())
{
    MDataSizeChanged = &HScrollingBScan::dataSizeChangedSingleBeam;
}

HScrollingBScan::~HScrollingBScan()
{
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
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation <= 1)
        FindHLimitsForPixels(mDataDims, state, start, end);
    else if (mViewState.orientation <= 3)
        FindVLimitsForZoomedSamples(mDataDims, state, start, end);
}

void HScrollingBScan::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation <= 1)
        FindVLimitsForZoomedSamples(mDataDims, state, start, end);
    else if (mViewState.orientation <= 3)
        FindHLimitsForPixels(mDataDims, state, start, end);
}

void HScrollingBScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3)
        FindCursorXYForScrollingBScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

void HScrollingBScan::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HScrollingView::clearBuffers();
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
