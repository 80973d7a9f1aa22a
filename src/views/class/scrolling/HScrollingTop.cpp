/*
 * Draws the contents of the master box as live stripes for two views that share one class, the top
 * view (type 21) and the end view (type 20). The view type fixes the projection axis at
 * construction, and isEndView() then selects the matching limits, cursor mapping and depth
 * colouring. Box changes reach the view through the dependencies added on subscription, and the
 * extractor settings carry the box to the data side.
 */
#include "views/class/scrolling/HScrollingTop.h"

#include "param/Transaction.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"

using namespace zor;

HScrollingTop::HScrollingTop(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingTop(21, fileKey, scanId, masterCursorName)
{}

// The axis is chosen from the viewType parameter because isEndView() reads mViewType, which the
// base has not set while its arguments are evaluated.
HScrollingTop::HScrollingTop(int viewType, const QString& fileKey, const QString& scanId,
                             const QString& masterCursorName)
    : HScrollingStripe(viewType, fileKey, scanId, cursor::Axis(viewType == 20 ? enums::Axis::Z : enums::Axis::X),
                       masterCursorName, singleSliceStepCreators(datasource::ExtractorType::SpaceEnvelopeZone))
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

void HScrollingTop::horizontalLimits(float& start, float& end) const
{
    // Both directions pass the same line limits: scrollingLimits() uses them only along the lines
    // and takes the frame limits for the other direction.
    scrollingLimits(true, isEndView() ? &FindVLimitsForEndView : &FindVLimitsForTopView, start, end);
}

void HScrollingTop::verticalLimits(float& start, float& end) const
{
    scrollingLimits(false, isEndView() ? &FindVLimitsForEndView : &FindVLimitsForTopView, start, end);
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
    // Data of another resolution gets no colouring step at all, in depth mode or out of it.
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
