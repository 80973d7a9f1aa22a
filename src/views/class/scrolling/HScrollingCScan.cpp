#include "views/class/scrolling/HScrollingCScan.h"

#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/Transaction.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"

using namespace zor;

namespace {

QList<datasource::StepCreator*> scrollingCScanStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::SpaceGatedZoneEnvelopeExtractor,
                                             datasource::ExtractorType::SpaceGatedZoneEnvelope>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HScrollingCScan::HScrollingCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingStripe(19, fileKey, scanId, cursor::Axis(enums::Axis::X), masterCursorName,
                       scrollingCScanStepCreators())
    , mHandler(this)
{}

HScrollingCScan::~HScrollingCScan()
{
    disconnectDataFeed();
}

void HScrollingCScan::subscribeToParamSys()
{
    param::Transaction guard;
    HScrollingStripe::subscribeToParamSys();
    mHandler.subscribe();
}

void HScrollingCScan::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysMeasure();
    computeIndexScale();
    clearBuffers();
    requestRender();
}

void HScrollingCScan::horizontalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation <= 1)
        FindHLimitsForPixels(mDataDims, state, start, end);
    else if (mViewState.orientation <= 3)
        FindVLimitsForCScan(mDataDims, state, start, end);
}

void HScrollingCScan::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation <= 1)
        FindVLimitsForCScan(mDataDims, state, start, end);
    else if (mViewState.orientation <= 3)
        FindHLimitsForPixels(mDataDims, state, start, end);
}

void HScrollingCScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3)
        FindCursorXYForScrollingCScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

void HScrollingCScan::addColouringCallback()
{
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(mDepthMode ? &colorData16BitsForDepthCScan : &colorData16Bits);
}

void HScrollingCScan::fillExtractorSettings(const param::Transaction& transaction,
                                            datasource::ExtractorSettings& settings)
{
    HScrollingStripe::fillExtractorSettings(transaction, settings);
    mHandler.fillExtractorSettings(nullptr, settings);
    calculateNbBucketStripes();
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
}
