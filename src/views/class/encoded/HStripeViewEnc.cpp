/*
 * Keeps the beam and sample ranges and the stripe buffers of the encoded line views in step with
 * the parameters. A critical update also runs the measure update, which sizes the line first and
 * then derives the ranges from it. Clearing the buffers repaints the held positions through the
 * view's own draw callbacks.
 */
#include "views/class/encoded/HStripeViewEnc.h"

#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/StripeAccumulation.h"
#include "views/process/AxisLimits.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <algorithm>

using namespace zor;

HStripeViewEnc::HStripeViewEnc(int viewType, const QString& fileKey, const QString& scanId,
                               const cursor::Axis& secondAxis, const QString& masterCursorName,
                               const QList<datasource::StepCreator*>& stepCreators)
    : HSinglePassEncodedView(viewType, fileKey, scanId, false, false, cursor::Axis(enums::Axis::SCAN_ENCODER),
                             secondAxis, masterCursorName, stepCreators)
{
    MDataSizeChanged = &HStripeViewEnc::dataSizeChangedEncodedLines;
    // Relies on the base constructors having created the extended properties.
    mViewState.extendedProperties->followUpIndexMap = &indexMapLineSamples;
}

HStripeViewEnc::~HStripeViewEnc()
{
    disconnectDataFeed();
}

void HStripeViewEnc::subscribeToParamSys()
{
    HNCView::subscribeToParamSys();
    try {
        param::Transaction guard;
        session::Cursor& master = view::viewMasterCursor(mDataDims);
        // Point 0 exists only when the cursor has points; a missing cursor leaves just the
        // dependencies the base has added.
        if (master.pointQty.get().value() > 0)
            mMeasureBreaker->addDependency(&master.point[0u]->amplitudeLeaf());
    } catch (const param::ChildNotFoundException&) {
    }
}

void HStripeViewEnc::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysCritical();
    updateParamSysMeasure();
}

void HStripeViewEnc::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysMeasure();
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
    // The sizes must be current before the ranges are derived: 256 samples per line give a last
    // sample of 255. A scan from 0 to 100 in steps of 0.5 gives beams 0 to 200, and a zero step
    // leaves beam 0 alone rather than dividing by zero.
    mViewState.firstBeam = 0;
    mViewState.lastBeam =
        mDataDims.scanStep == 0.0 ? 0 : truncation((mDataDims.scanEnd - mDataDims.scanStart) / mDataDims.scanStep);
    mViewState.firstSample = 0;
    mViewState.lastSample = mViewState.samplesPerLine - 1;
    readMasterLevelThreshold();
    requestRender();
}

void HStripeViewEnc::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HSinglePassEncodedView::clearBuffers();
    // The base has just zeroed pixelMap, so the first pixels must be computed again before
    // anything is repainted.
    positionPixelMap(&mDataDims, &mViewState);
    if (mViewState.drawer)
        repaintAcquiredPositions(&mDataDims, &mViewState, drawCallbacks);
}

void HStripeViewEnc::addPrepareCallback()
{
    drawCallbacks.append(&accumulateSliceByLineCallback);
}

void HStripeViewEnc::orientationChanged(int)
{
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->followUpIndexMap = &indexMapLineSamples;
}

void HStripeViewEnc::fillExtractorSettings(const param::Transaction& transaction,
                                           datasource::ExtractorSettings& settings)
{
    HView::fillExtractorSettings(transaction, settings);
    extractBoxStripes(transaction, settings);
}
