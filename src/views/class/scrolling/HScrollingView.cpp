/*
 * Turns each delivered frame into one line of a moving picture by choosing the scroll painter,
 * colouring and scales that suit the orientation and scrolling mode. The view state carries a raw
 * pointer to the extended properties owned here, so the two are always set and cleared together.
 * Subclasses supply the limits along a line and reuse scrollingLimits() to place them horizontally
 * or vertically.
 */
#include "views/class/scrolling/HScrollingView.h"

#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/OverlayLines.h"
#include "views/draw/ScrollPainters.h"
#include "views/process/AxisLimits.h"
#include "views/process/DataToPixel.h"
#include "views/process/PixelScales.h"

HScrollingView::HScrollingView(int viewType, const QString& fileKey, const QString& scanId, bool lockInScanArea,
                               const zor::cursor::Axis& firstAxis, const zor::cursor::Axis& secondAxis,
                               const QString& masterCursorName,
                               const QList<zor::datasource::StepCreator*>& stepCreators)
    : HView(viewType, fileKey, scanId, false, lockInScanArea, firstAxis, secondAxis, masterCursorName, stepCreators)
{
    // Not through the virtual table: the derived parts do not exist yet.
    createScrollingExtendedProperties();
}

HScrollingView::~HScrollingView()
{
    // The feed is disconnected first, then the view state's raw pointer is cleared, and only then
    // is the object it pointed to freed.
    disconnectDataFeed();
    mViewState.extendedProperties = nullptr;
    mExtendedProperties.reset();
}

void HScrollingView::createScrollingExtendedProperties()
{
    auto properties = std::make_unique<ExtendedProperties>();
    properties->firstColumn = 0;
    properties->rowQty = 1024;
    properties->firstRow = 0;
    // This assignment frees any earlier properties, so the raw pointer in the view state must be
    // renewed right after it.
    mExtendedProperties = std::move(properties);
    mViewState.extendedProperties = mExtendedProperties.get();
}

void HScrollingView::createExtendedProperties()
{
    createScrollingExtendedProperties();
}

void HScrollingView::computeIndexScale()
{
    if (mViewState.orientation <= 3)
        CalculateRatioStripe(mDataDims, mViewState);
}

void HScrollingView::scrollingLimits(bool horizontal, LineLimits lineLimits, float& start, float& end) const
{
    const int orientation = mViewState.orientation;
    if (orientation > 3)
        return;
    // In orientation 0 the horizontal call gets the frame limits and the vertical call the line
    // limits; in orientation 2 it is the other way round.
    auto& state = const_cast<ViewState&>(mViewState);
    // Orientations 0-1 write the lines as columns: the frames run across.
    if (horizontal == (orientation <= 1))
        FindHLimitsForPixels(mDataDims, state, start, end);
    else
        lineLimits(mDataDims, state, start, end);
}

QPoint HScrollingView::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForScrollingBScan(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HScrollingView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    const bool rows = mViewState.orientation == 2 || mViewState.orientation == 3;
    const int n = rows ? mViewState.imageWidth : mViewState.imageHeight;
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
    // A negative image size gives an empty map.
    mViewState.indexMap.fill(0, std::max(n, 0));
}

void HScrollingView::addColouringCallback()
{
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorData16Bits);
}

void HScrollingView::addLineCallback()
{
    const int orientation = mViewState.orientation;
    if (orientation < 0 || orientation > 3)
        return;
    // The same split as in scrollingLimits(): orientations 0-1 write columns, 2-3 write rows, and
    // the painter must agree with it or lines would run across the axes.
    const bool rows = orientation >= 2;
    if (mScrollingMode == 0)
        drawCallbacks.append(rows ? &scrollWrapRows : &scrollWrapColumns);
    else if (mScrollingMode == 1)
        drawCallbacks.append(rows ? &scrollShiftRows : &scrollShiftColumns);
}

void HScrollingView::addFinishCallback()
{
    drawCallbacks.append(&drawGridCallback);
}
