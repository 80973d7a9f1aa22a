/*
 * Sizes, clears and refills the per-position buffers of views that hold one block of samples per
 * scan position. Allocation replaces the accumulation and the acquired flags together, so the two
 * agree on how many positions can be held. The beam-position helpers choose between a scrolling
 * window and a fit to the whole axis through isEncodedScrollStacking. Clearing and allocating run
 * under the data-feed lock, and clearBeamPositionBuffers ends by repainting what is still held.
 */
#include "views/class/encoded/HSinglePassEncodedView.h"

#include "ptwutils/lib/HLogger.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/StripeAccumulation.h"
#include "views/draw/StripePainters.h"
#include "views/process/AxisLimits.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"

#include <algorithm>

namespace {

// 256 Mi samples (512 MiB): far beyond any scan, short of what would exhaust the machine.
constexpr long long singlePassMaxSamples = 1LL << 28;

} // namespace

HSinglePassEncodedView::~HSinglePassEncodedView()
{
    disconnectDataFeed();
}

int HSinglePassEncodedView::accumulationSize(unsigned samplesPerBeam, int positionCount)
{
    // The product is taken in 64 bits: 100000 samples by 50000 positions is 5000000000, which
    // would not fit an int. 1024 by 262144 is exactly the limit and is kept; one position more
    // returns 0, and a negative position count is treated as none.
    const long long count = static_cast<long long>(samplesPerBeam) * std::max(positionCount, 0);
    return count <= singlePassMaxSamples ? int(count) : 0;
}

void HSinglePassEncodedView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    mViewState.pixelMap.fill(0, std::max(mDataDims.positionCount[0], 0));
    HEncodedView::clearBuffers();
}

void HSinglePassEncodedView::allocateAccumulation()
{
    DatafeedMutexLocker locker(this);
    if (!mViewState.extendedProperties)
        return;
    const int count = accumulationSize(mDataDims.samplesPerBeam, mDataDims.positionCount[0]);
    // A zero count with both dimensions positive can only mean that the limit was exceeded, so an
    // empty scan is not logged as an error.
    if (count == 0 && mDataDims.samplesPerBeam != 0 && mDataDims.positionCount[0] > 0)
        HLogger::error(QStringLiteral("HSinglePassEncodedView::allocateAccumulation: %1 x %2 samples is too large")
                           .arg(mDataDims.samplesPerBeam)
                           .arg(mDataDims.positionCount[0]));
    mViewState.extendedProperties->accumulation = QVector<qint16>(count, qint16(0));
    mViewState.extendedProperties->acquiredPositions.fill(0, count > 0 ? std::max(mDataDims.positionCount[0], 0) : 0);
    // Nothing held is nothing shown.
    if (mViewState.drawer)
        mViewState.drawer->h2dClearBuffer();
}

void HSinglePassEncodedView::createBeamPositionProperties()
{
    HNCView::createExtendedProperties();
    mViewState.extendedProperties->columnsPerPixel = 0.33333334f;
    mViewState.extendedProperties->stripeWidth = 3.0f;
    mViewState.extendedProperties->followUpIndexMap = &indexMapBeamSamples;
}

void HSinglePassEncodedView::beamPositionIndexScale()
{
    if (isEncodedScrollStacking())
        CalculateRatioStripe(mDataDims, mViewState);
    else
        CalculateRatioEncodedStripe(mDataDims, mViewState);
}

void HSinglePassEncodedView::scrollingWindowLimits(float& start, float& end) const
{
    FindHLimitsForEncodedWindow(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HSinglePassEncodedView::clearBeamPositionBuffers()
{
    DatafeedMutexLocker locker(this);
    // Named explicitly to bypass virtual dispatch: an override of clearBuffers that calls this
    // method would otherwise recurse without end.
    HSinglePassEncodedView::clearBuffers();
    positionPixelMap(&mDataDims, &mViewState);
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
    if (mViewState.drawer)
        repaintAcquiredPositions(&mDataDims, &mViewState, drawCallbacks);
}

void HSinglePassEncodedView::dataSizeChangedKeepingHeld()
{
    ExtendedProperties* ext = mViewState.extendedProperties;
    const QVector<qint16> held = ext ? ext->accumulation : QVector<qint16>();
    const QVector<quint8> acquired = ext ? ext->acquiredPositions : QVector<quint8>();
    dataSizeChangedPositions();
    // Both sizes must match: going from 100 samples by 50 positions to 50 by 100 keeps 5000
    // samples, but the flags grow from 50 to 100, so the old block is not put back under the new
    // layout.
    if (ext && !held.isEmpty() && ext->accumulation.size() == held.size() &&
        ext->acquiredPositions.size() == acquired.size()) {
        ext->accumulation = held;
        ext->acquiredPositions = acquired;
    }
}

void HSinglePassEncodedView::addBeamPositionLineCallback()
{
    if (!isEncodedScrollStacking()) {
        HEncodedView::addLineCallback();
        return;
    }
    if (mViewState.orientation <= 1)
        drawCallbacks.append(&drawScrollingStripeColumnsCallback);
    else if (mViewState.orientation == 2 || mViewState.orientation == 3)
        drawCallbacks.append(&drawScrollingStripeRowsCallback);
}
