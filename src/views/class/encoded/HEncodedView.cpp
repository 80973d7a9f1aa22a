/*
 * Shared behaviour of the encoded views, whose image grows position by position and is not redrawn
 * whole for every frame. The extended properties hold the accumulated samples and the flags of
 * acquired positions, which let a palette change repaint what is already there. clearBuffers
 * resets the drawing state, while the accumulation is wiped on entering the record state. Both
 * happen under the data-feed lock, shared with the rendering thread.
 */
#include "views/class/encoded/HEncodedView.h"

#include "param/enums/EnumsView.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/process/AxisLimits.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/StripeAccumulation.h"
#include "views/draw/StripePainters.h"

#include <algorithm>

using namespace zor;

HEncodedView::HEncodedView(int viewType, const QString& fileKey, const QString& scanId, bool encoded,
                           bool lockInScanArea, const cursor::Axis& firstAxis, const cursor::Axis& secondAxis,
                           const QString& masterCursorName, const QList<datasource::StepCreator*>& stepCreators)
    : HNCView(viewType, fileKey, scanId, encoded, lockInScanArea, firstAxis, secondAxis, masterCursorName, stepCreators)
{
    mZoomAllowed = false;
}

HEncodedView::~HEncodedView()
{
    disconnectDataFeed();
}

void HEncodedView::updatePalette()
{
    DatafeedMutexLocker locker(this);
    HNCView::updatePalette();
    // Before the start, or without a drawer, there is no image to recolour, and the new palette
    // simply applies to later drawing.
    if (!mStarted || !mViewState.drawer)
        return;
    repaintAcquiredPositions(&mDataDims, &mViewState, drawCallbacks);
    askForWidgetUpdate();
}

void HEncodedView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HNCView::clearBuffers();
    int width = 0;
    int height = 0;
    if (H2dDrawer* drawer = mViewState.drawer) {
        // The image is read under the drawer's own lock. Without a drawer both sizes stay 0 and
        // the index map becomes empty.
        drawer->lock();
        width = drawer->h2dImage()->width();
        height = drawer->h2dImage()->height();
        drawer->unlock();
    }
    // One entry per pixel across the stripes: an image of 800 by 300 needs 300 entries in
    // orientations 0 and 1, otherwise 800.
    mViewState.indexMap.fill(0, mViewState.orientation <= 1 ? height : width);
    // Marks every position as still to be drawn. The lower bound matters because Qt's fill takes a
    // size of -1 as "keep the present size".
    mViewState.positionPending.fill(1, std::max(mDataDims.positionCount[0], 0));
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->currentPosition = -1;
}

void HEncodedView::addColouringCallback()
{
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorData16BitsForPosition);
}

void HEncodedView::addLineCallback()
{
    // Stripes are columns in orientations 0 and 1 and rows in 2 and 3; other orientations add no
    // painter.
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        drawCallbacks.append(&drawEncodedStripeColumnsCallback);
    else if (mViewState.orientation == 2 || mViewState.orientation == 3)
        drawCallbacks.append(&drawEncodedStripeRowsCallback);
}

void HEncodedView::updateParamSysState()
{
    HView::updateParamSysState();
    // Only the record state starts a new acquisition; other states keep the accumulated picture.
    if (mUserState != enums::UserState::RECORD)
        return;
    {
        // The rendering thread writes the buffer under this lock.
        DatafeedMutexLocker locker(this);
        if (mViewState.extendedProperties) {
            QVector<qint16>& accumulation = mViewState.extendedProperties->accumulation;
            // Values are zeroed in place, so both buffers keep the size the drawing relies on.
            std::fill(accumulation.begin(), accumulation.end(), qint16(0));
            QVector<quint8>& acquired = mViewState.extendedProperties->acquiredPositions;
            std::fill(acquired.begin(), acquired.end(), quint8(0));
        }
    }
    // Reached after the lock above has been released, and skipped while the view is loading.
    if (!mLoading)
        updateViewThreadSettings();
}

void HEncodedView::encoderAxisLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    const int mode = mDataDims.encodingMode;
    // Mode 2 without a scan axis uses index columns; modes 1 and 2 with one use the scan axis. Any
    // other pairing, such as mode 1 with useScanAxis 0, leaves the limits as passed in.
    if (mode == 2 && mDataDims.useScanAxis == 0)
        FindHLimitsForIndexColumns(mDataDims, state, start, end);
    else if ((mode == 2 || mode == 1) && mDataDims.useScanAxis > 0)
        FindHLimitsForScanAxis(mDataDims, state, start, end);
}
