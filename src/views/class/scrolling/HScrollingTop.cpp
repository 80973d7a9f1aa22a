#include "views/class/scrolling/HScrollingTop.h"

#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/Transaction.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"

using namespace zor;

namespace {

QList<datasource::StepCreator*> scrollingTopStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::SpaceEnvelopeZoneExtractor,
                                             datasource::ExtractorType::SpaceEnvelopeZone>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HScrollingTop::HScrollingTop(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingTop(21, fileKey, scanId, masterCursorName)
{}

HScrollingTop::HScrollingTop(int viewType, const QString& fileKey, const QString& scanId,
                             const QString& masterCursorName)
    : HScrollingStripe(viewType, fileKey, scanId, cursor::Axis(viewType == 20 ? enums::Axis::Z : enums::Axis::X),
                       masterCursorName, scrollingTopStepCreators())
{}

HScrollingTop::~HScrollingTop()
{
    disconnectDataFeed();
}

void HScrollingTop::subscribeToParamSys()
{
    param::Transaction guard;
    HScrollingStripe::subscribeToParamSys();
    addMasterBoxDependencies(mMeasureBreaker);
}

void HScrollingTop::projectionAxisLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (isEndView())
        FindVLimitsForEndView(mDataDims, state, start, end);
    else
        FindVLimitsForTopView(mDataDims, state, start, end);
}

void HScrollingTop::horizontalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        FindHLimitsForPixels(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    else if (mViewState.orientation <= 3)
        projectionAxisLimits(start, end);
}

void HScrollingTop::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        projectionAxisLimits(start, end);
    else if (mViewState.orientation <= 3)
        FindHLimitsForPixels(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HScrollingTop::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3) {
        if (isEndView())
            FindCursorXYForScrollingEnd(position, &mDataDims, &mViewState, x, y);
        else
            FindCursorXYForScrollingTop(position, &mDataDims, &mViewState, x, y);
    }
    mirrorPoint(x, y);
}

void HScrollingTop::addColouringCallback()
{
    if (mDataDims.dataResolution != 1)
        return;
    if (!mDepthMode)
        drawCallbacks.append(&colorData16Bits);
    else
        drawCallbacks.append(isEndView() ? &colorData16BitsForDepthEnd : &colorData16BitsForDepthTop);
}

void HScrollingTop::fillExtractorSettings(const param::Transaction& transaction,
                                          datasource::ExtractorSettings& settings)
{
    HScrollingStripe::fillExtractorSettings(transaction, settings);
    extractBoxStripes(transaction, settings);
    // The top view's ruler shows where the box stands.
    if (!isEndView())
        notifyRulerIndicator();
}
