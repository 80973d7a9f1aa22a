/*
 * Holds the samples of every scan position on every index line and paints each line as a band
 * across the image. The settings pass drives the layout: fillExtractorSettings fixes one bucket
 * per beam, then calls the size handler, which sizes the colour line and, when the sample count
 * has changed, the accumulation. At draw time the prepare callback accumulates slices, and the
 * colouring and line callbacks turn them into stripes. Cursor and beam queries go to view::merged
 * with the bands flag set, so they follow the same band layout as the painters.
 */
#include "views/class/merged/HMergedCScanEnc.h"

#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorType.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/SingleSliceStepCreators.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/StripeAccumulation.h"
#include "views/draw/StripePainters.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewLookups.h"

#include <algorithm>
#include <limits>

using namespace zor;

HMergedCScanEnc::HMergedCScanEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HStripeViewEnc(40, fileKey, scanId, cursor::Axis(enums::Axis::X), masterCursorName,
                     singleSliceStepCreators(datasource::ExtractorType::SpaceGatedZoneEnvelope))
    , mHandler(this)
{
    // fillExtractorSettings reaches the layout through this pointer, so the handler set here
    // decides how much is held: every index line.
    MDataSizeChanged = static_cast<DataSizeChanged>(&HMergedCScanEnc::dataSizeChangedEveryIndexLine);
}

HMergedCScanEnc::~HMergedCScanEnc()
{
    // The feed is cut in the destructor body, while mHandler still exists; members are destroyed
    // only after it, and the base classes after them.
    disconnectDataFeed();
}

void HMergedCScanEnc::subscribeToParamSys()
{
    param::Transaction guard;
    HStripeViewEnc::subscribeToParamSys();
    mHandler.subscribe();
}

void HMergedCScanEnc::computeIndexScale()
{
    // For other orientations bandRows keeps its former value.
    if (mViewState.orientation > 3)
        return;
    CalculateRatioCScan(mDataDims, mViewState);
    // Each index line is a band across the image, which a line's beams fill row by row.
    const int across = isTurned() ? mViewState.imageWidth : mViewState.imageHeight;
    // A fractional height, which beamMapOf truncates: 400 pixels over 3 lines give 133.33, so 133
    // rows are used. The minimum of one line avoids a division by zero before any index line is
    // known.
    mViewState.bandRows = double(across) / std::max(mDataDims.positionCount[1], 1);
}

void HMergedCScanEnc::horizontalLimits(float& start, float& end) const
{
    mergedAxisLimits(true, start, end);
}

void HMergedCScanEnc::verticalLimits(float& start, float& end) const
{
    mergedAxisLimits(false, start, end);
}

void HMergedCScanEnc::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3) {
        FindCursorXYForMergedCScanEnc(position, &mDataDims, &mViewState, x, y);
        // Across the index the data of a beam lies where the picture spreads it, not under its X.
        view::merged::placeOnBeamData(mDataDims, mViewState, true, *position, x, y);
    }
    // Mirroring comes last because both placements above work in unmirrored pixels.
    mirrorPoint(x, y);
}

int HMergedCScanEnc::beamUnderPixel(const session::CursorPos& position, int x, int y) const
{
    return view::merged::beamUnderPixel(mDataDims, mViewState, true, position, x, y);
}

bool HMergedCScanEnc::indexPositionUnderPixel(int x, int y, double& index) const
{
    return view::merged::indexPositionAtPixel(mDataDims, mViewState, true, x, y, index);
}

bool HMergedCScanEnc::nextBeamAcross(double& index, int& beam, int towards) const
{
    // The index and beam are written only once a target has been found, so a failed parameter read
    // leaves the caller's values as they were.
    try {
        param::Transaction guard;
        return view::merged::nextBeamAcross(mDataDims, mViewState, true, index, beam, towards);
    } catch (const Exception&) {
        return false;
    }
}

int HMergedCScanEnc::beamAtPixelOfLine(double index, int x, int y) const
{
    if (mViewState.orientation > 3)
        return -1;
    try {
        param::Transaction guard;
        // Orientations 0 and 1 run the index down the image, so y is the pixel across it; 2 and 3
        // run it along x.
        return view::merged::beamAtPixel(mDataDims, mViewState, true, index, mViewState.orientation <= 1 ? y : x);
    } catch (const Exception&) {
        return -1;
    }
}

bool HMergedCScanEnc::beamPixelOfLine(double index, int beam, int& pixel) const
{
    try {
        param::Transaction guard;
        return view::merged::beamDataPixel(mDataDims, mViewState, true, index, beam, pixel);
    } catch (const Exception&) {
        return false;
    }
}

QPoint HMergedCScanEnc::dataToPixel(const int& column, const int& row)
{
    return frameStripePixel(column, row);
}

void HMergedCScanEnc::addColouringCallback()
{
    // With another data resolution no colouring callback is added at all.
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(mDepthMode ? &colorData16BitsForDepthCScan : &colorData16BitsInWindow);
}

void HMergedCScanEnc::addLineCallback()
{
    // A single beam fills its whole band in one colour, so it has painters of its own and needs no
    // spread of buckets over the rows.
    const bool single = mDataDims.beamCount == 1;
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        drawCallbacks.append(single ? &drawMergedSingleBeamStripeColumnsCallback : &drawMergedStripeColumnsCallback);
    else if (isTurned())
        drawCallbacks.append(single ? &drawMergedSingleBeamStripeRowsCallback : &drawMergedStripeRowsCallback);
}

void HMergedCScanEnc::fillExtractorSettings(const param::Transaction& transaction,
                                            datasource::ExtractorSettings& settings)
{
    // Base and handler fill first, so that the bucket count set below stands whatever they put
    // there.
    HView::fillExtractorSettings(transaction, settings);
    mHandler.fillExtractorSettings(nullptr, settings);
    {
        param::Transaction guard;
        const config::Scan& scan = view::viewScan(mDataDims);
        // One bucket per beam: the screen's resolution plays no part. Beam b in bucket b: resampled to as many
        // buckets as beams, a bucket would take the beam nearest its left edge, and the last beam would have none.
        settings.resampleWidth = scan.isUT() ? 1u : quint32(scan.beamQty.get().value());
        // With 64 beams the width is 64 and nothing is resampled; a UT scan compares 1 with 1,
        // with the same result. Only a beam count of zero or less turns resampling on here.
        settings.resample =
            view::merged::resamplesBeams(settings.resampleWidth, scan.isUT() ? 1 : qint32(scan.beamQty.get().value()));
    }
    calculateNbBucketStripes();
    // The layout depends on the bucket count, so it runs after the settings and
    // calculateNbBucketStripes.
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
}

void HMergedCScanEnc::addPrepareCallback()
{
    drawCallbacks.append(&accumulateSliceEveryIndexLineCallback);
}

long long HMergedCScanEnc::heldPositions() const
{
    // The product is taken in 64 bits because two int counts can exceed an int. No scan positions
    // give 0, while a missing index count still counts as one line: 2000 positions on 30 lines
    // hold 60000.
    return static_cast<long long>(std::max(mDataDims.positionCount[0], 0)) * std::max(mDataDims.positionCount[1], 1);
}

void HMergedCScanEnc::allocateAccumulation()
{
    // The buffers are replaced under the datafeed lock, so that a slice is not written into them
    // halfway through.
    DatafeedMutexLocker locker(this);
    ExtendedProperties* ext = mViewState.extendedProperties;
    if (!ext)
        return;
    const long long positions = heldPositions();
    // A count of 0 stands for nothing to hold as well as for too much; the check below logs only
    // the second case, where samples and positions both exist.
    const int count =
        positions <= std::numeric_limits<int>::max() ? accumulationSize(mDataDims.samplesPerBeam, int(positions)) : 0;
    if (count == 0 && mDataDims.samplesPerBeam != 0 && positions > 0)
        HLogger::error(QStringLiteral("HMergedCScanEnc::allocateAccumulation: %1 x %2 samples is too large")
                           .arg(mDataDims.samplesPerBeam)
                           .arg(positions));
    // Both containers are reset together: samples without their acquired marks, or marks without
    // samples, would break the match that dataSizeChangedEveryIndexLine checks.
    ext->accumulation = QVector<qint16>(count, qint16(0));
    ext->acquiredPositions.fill(0, count > 0 ? int(positions) : 0);
    // Nothing held is nothing shown.
    if (mViewState.drawer)
        mViewState.drawer->h2dClearBuffer();
}

void HMergedCScanEnc::dataSizeChangedEveryIndexLine()
{
    // Two bytes per sample, as the accumulation holds qint16 values.
    if (mDataDims.dataResolution == 1)
        mDataSize = mViewState.samplesPerLine * 2;
    calculateNbBucketStripes();
    mDataDims.samplesPerBeam = unsigned(mViewState.samplesPerLine);
    const int positions = std::max(mDataDims.positionCount[0], 0);
    // The colour line of one index line: the painters read a position at its offset within it.
    resizeCellBuffer(mViewState.samplesPerLine * positions, 0);
    // A layout of unchanged size keeps the samples of every line (a resize or turn repaints them).
    const ExtendedProperties* ext = mViewState.extendedProperties;
    const long long held = heldPositions();
    const long long samples = static_cast<long long>(mDataDims.samplesPerBeam) * held;
    // Data survives only if both sizes match exactly: 64 beams over 60000 positions need 3840000
    // samples and 60000 marks. An empty layout always goes through the allocation, which also
    // clears the drawer.
    if (!ext || ext->accumulation.size() != samples || samples == 0 || ext->acquiredPositions.size() != held)
        allocateAccumulation();
}
