/*
 * Implements both the top view and the end view, which differ by view type 29 and the axis they
 * project onto. At orientations 0 and 1 the encoder runs horizontally and the projection
 * vertically; turned orientations swap the two. Scales, projection limits, cursor positions and
 * depth colours each branch on isEndView.
 */
#include "views/class/encoded/HTopViewEnc.h"

#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewLookups.h"

using namespace zor;

HTopViewEnc::HTopViewEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HTopViewEnc(28, fileKey, scanId, masterCursorName)
{}

// Tests the viewType argument, not isEndView(), because the members are not yet initialised while
// the base's arguments are evaluated.
HTopViewEnc::HTopViewEnc(int viewType, const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HStripeViewEnc(viewType, fileKey, scanId, cursor::Axis(viewType == 29 ? enums::Axis::Z : enums::Axis::X),
                     masterCursorName, singleSliceStepCreators(datasource::ExtractorType::SpaceEnvelopeZone))
{}

HTopViewEnc::~HTopViewEnc()
{
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HTopViewEnc::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::AMPLITUDE, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

void HTopViewEnc::subscribeToParamSys()
{
    // Held across both steps, so the base's own transaction opens inside this one.
    param::Transaction guard;
    HStripeViewEnc::subscribeToParamSys();
    addMasterBoxDependencies(mMeasureBreaker);
}

void HTopViewEnc::computeIndexScale()
{
    // Above orientation 3 the previous ratios stay.
    if (mViewState.orientation > 3)
        return;
    if (isEndView())
        CalculateRatioEndViewEnc(mDataDims, mViewState);
    else
        CalculateRatioCScan(mDataDims, mViewState);
}

void HTopViewEnc::projectionAxisLimits(float& start, float& end) const
{
    // The const_cast is needed because the limit functions take a mutable state. Their V names fit
    // orientations 0 and 1; when the view is turned, the same limits are used horizontally.
    auto& state = const_cast<ViewState&>(mViewState);
    if (isEndView())
        FindVLimitsForEndView(mDataDims, state, start, end);
    else
        FindVLimitsForTopView(mDataDims, state, start, end);
}

void HTopViewEnc::horizontalLimits(float& start, float& end) const
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        encoderAxisLimits(start, end);
    else if (isTurned())
        projectionAxisLimits(start, end);
}

void HTopViewEnc::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        projectionAxisLimits(start, end);
    else if (isTurned())
        encoderAxisLimits(start, end);
}

void HTopViewEnc::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3) {
        if (isEndView())
            FindCursorXYForEndView(position, &mDataDims, &mViewState, x, y);
        else
            FindCursorXYForTopView(position, &mDataDims, &mViewState, x, y);
    }
    mirrorPoint(x, y);
}

QPoint HTopViewEnc::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    // Mirroring comes last, as in cursorPosToPixel, so that cursors and data go through the same
    // flip.
    FindXYForStripeColumn(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HTopViewEnc::addColouringCallback()
{
    if (mDataDims.dataResolution != 1)
        return;
    // Depth mode needs the colouring that matches the projected axis, while the plain window
    // colouring serves both views.
    if (!mDepthMode)
        drawCallbacks.append(&colorData16BitsInWindow);
    else
        drawCallbacks.append(isEndView() ? &colorData16BitsForDepthEnd : &colorData16BitsForDepthTop);
}
