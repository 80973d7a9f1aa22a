/*
 * Feeds an encoded C-scan from the extraction settings handler and maps it to pixels. In
 * orientations 0 and 1 the encoder runs horizontally and the beams vertically; a turned view swaps
 * the two limit calculations. fillExtractorSettings must let the handler write its settings before
 * the stripes are counted and the buffers sized.
 */
#include "views/class/encoded/HCScanEnc.h"

#include "param/Transaction.h"
#include "views/class/HCScan.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/PixelScales.h"

using namespace zor;

// The beam axis has to come from a static function, as no part of this object exists yet when the
// base arguments are evaluated.
HCScanEnc::HCScanEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HStripeViewEnc(25, fileKey, scanId, HCScan::beamAxis(fileKey, scanId), masterCursorName,
                     singleSliceStepCreators(datasource::ExtractorType::SpaceGatedZoneEnvelope))
    , mHandler(this)
{}

HCScanEnc::~HCScanEnc()
{
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HCScanEnc::linkableAxes() const
{
    return {cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, masterCursorName(), 0, 0}};
}

void HCScanEnc::subscribeToParamSys()
{
    // Opened first so that the base and the handler subscribe within one transaction.
    param::Transaction guard;
    HStripeViewEnc::subscribeToParamSys();
    mHandler.subscribe();
}

void HCScanEnc::computeIndexScale()
{
    if (mViewState.orientation <= 3)
        CalculateRatioCScan(mDataDims, mViewState);
}

void HCScanEnc::horizontalLimits(float& start, float& end) const
{
    // An orientation that fits neither branch leaves start and end as the caller set them.
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        encoderAxisLimits(start, end);
    else if (isTurned())
        FindVLimitsForCScan(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HCScanEnc::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        FindVLimitsForCScan(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    else if (isTurned())
        encoderAxisLimits(start, end);
}

void HCScanEnc::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    FindCursorXYForCScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

QPoint HCScanEnc::dataToPixel(const int&, const int&)
{
    return QPoint(0, 0);
}

void HCScanEnc::addColouringCallback()
{
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(mDepthMode ? &colorData16BitsForDepthCScan : &colorData16BitsInWindow);
}

void HCScanEnc::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    // Goes straight to HView, so the settings of HStripeViewEnc are not applied before the
    // handler's.
    HView::fillExtractorSettings(transaction, settings);
    mHandler.fillExtractorSettings(nullptr, settings);
    calculateNbBucketStripes();
    // The resize step is a member pointer that may be unset; it comes last because it depends on
    // the stripe count just calculated.
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
}
