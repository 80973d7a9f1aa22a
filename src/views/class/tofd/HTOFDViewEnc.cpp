/*
 * Shows TOFD data along an encoder axis against depth, in a window that either scrolls or covers
 * the encoder axis. Buffers, scales and the line painter come from the base's beam-position
 * helpers, while this class adds the depth limits, the cursor mapping and the straightening gate.
 * Cursor columns are counted from the window's firstColumn in the extended properties, so that
 * value must be current before a cursor is placed. Incoming slices also make the cursor manager
 * refresh its cursors.
 */
#include "views/class/tofd/HTOFDViewEnc.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/TOFD.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/ScanExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/Breaker.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/tofd/TofdViewGeometry.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/StripeAccumulation.h"
#include "views/process/AxisLimits.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <cmath>

using namespace zor;

namespace {

QList<datasource::StepCreator*> tofdEncStepCreators()
{
    // Static, so the pointers outlive the call and the views share the creators. Unlike the chain
    // in HTOFDView, this one has no lateral-wave remover.
    static datasource::ExtractorStepCreatorT<datasource::ScanExtractor, datasource::ExtractorType::Scan> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HTOFDViewEnc::HTOFDViewEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HSinglePassEncodedView(27, fileKey, scanId, false, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
                             cursor::Axis(enums::Axis::Z), masterCursorName, tofdEncStepCreators())
{
    MDataSizeChanged = static_cast<DataSizeChanged>(&HTOFDViewEnc::dataSizeChangedKeepingHeld);
    // Not through the virtual table: the derived parts do not exist yet.
    createBeamPositionProperties();
}

HTOFDViewEnc::~HTOFDViewEnc()
{
    // Done in the body, while the members and base parts are still whole.
    disconnectDataFeed();
}

void HTOFDViewEnc::createExtendedProperties()
{
    createBeamPositionProperties();
}

QList<cursor::AxisDescriptor> HTOFDViewEnc::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

bool HTOFDViewEnc::soundPathUnderPixel(int x, int y, double& path) const
{
    return tofdSoundPathOfPixel(mDataDims, mViewState, x, y, path);
}

QString HTOFDViewEnc::addHyperbolicCursor(int layoutId)
{
    return mCursorManager.addHyperbolicCursor(layoutId);
}

void HTOFDViewEnc::subscribeToParamSys()
{
    HNCView::subscribeToParamSys();
    param::Transaction guard;
    config::TOFD* scan = tofdScanOf(mDataDims);
    if (!scan)
        return;
    mMeasureBreaker->addDependency(&scan->lateralWavePosition);
    // Reaching the part's thickness can throw; the view then goes without that one dependency and
    // keeps those already added.
    try {
        mMeasureBreaker->addDependency(&view::viewFile(mDataDims).config().part().thickness);
    } catch (const Exception&) {
    }
}

void HTOFDViewEnc::updateParamSysCritical()
{
    // Held over the whole base update, so nothing else that takes this lock can run in the middle
    // of it.
    DatafeedMutexLocker locker(this);
    HSinglePassEncodedView::updateParamSysCritical();
}

void HTOFDViewEnc::computeIndexScale()
{
    beamPositionIndexScale();
}

void HTOFDViewEnc::encoderLimits(float& start, float& end) const
{
    // Both limit functions come through here, so the scrolling choice is made in one place and the
    // orientation decides only which screen axis receives it.
    if (isScrolling())
        scrollingWindowLimits(start, end);
    else
        encoderAxisLimits(start, end);
}

void HTOFDViewEnc::horizontalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        encoderLimits(start, end);
    else if (isTurned())
        tofdViewDepthLimits(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HTOFDViewEnc::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        tofdViewDepthLimits(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    else if (isTurned())
        encoderLimits(start, end);
}

void HTOFDViewEnc::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (position) {
        // The window as it stands now, which the cursor's column is counted from, not as the rulers last read it.
        if (isScrolling()) {
            // The two results are dropped; the call is made for its effect on the window, and so
            // must come before firstColumn is read below.
            float start = 0;
            float end = 0;
            scrollingWindowLimits(start, end);
        }
        const int firstColumn = mViewState.extendedProperties ? mViewState.extendedProperties->firstColumn : 0;
        // Counts from the first visible column: frame 150, with firstFrame 100 and firstColumn 30,
        // gives column 20. Without extended properties firstColumn counts as 0.
        const double frame = tofdFrameOf(mDataDims, *position) - mDataDims.firstFrame - firstColumn;
        tofdCursorPixel(mDataDims, mViewState, position, frame, x, y);
    }
    mirrorPoint(x, y);
}

QPoint HTOFDViewEnc::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForEncodedStripe(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HTOFDViewEnc::clearBuffers()
{
    clearBeamPositionBuffers();
}

void HTOFDViewEnc::addPrepareCallback()
{
    drawCallbacks.append(&accumulateSliceByBeam);
}

void HTOFDViewEnc::addColouringCallback()
{
    // Other data resolutions get no colouring step here.
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorData16BitsForPosition);
}

void HTOFDViewEnc::addLineCallback()
{
    addBeamPositionLineCallback();
}

void HTOFDViewEnc::orientationChanged(int)
{
    // The same map is set whatever the new orientation, so the argument is unused; without
    // extended properties there is nothing to update.
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->followUpIndexMap = &indexMapBeamSamples;
}

void HTOFDViewEnc::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HSinglePassEncodedView::fillExtractorSettings(transaction, settings);
    param::Transaction guard;
    config::TOFD* scan = tofdScanOf(mDataDims);
    if (!scan)
        return;
    const unsigned buckets = unsigned(scan->bucketsPerBeam.get().value());
    tofdStraighteningGate(*scan, buckets, settings.syncGate);
    // A disabled gate needs no reference, so the interpolation law is not built for it.
    if (!settings.syncGate.enabled)
        return;
    interpolation::Interpolator law;
    // If the law cannot be set up, the gate stays enabled and keeps the reference it already had.
    try {
        law.setTOFD(mFileKey, mScanId, false);
    } catch (const Exception&) {
        return;
    }
    // The law's inverse at 0 is scaled by the beam's length to give a bucket: 0.25 with 800
    // buckets gives 200.
    const double reference = law.inverse(0.0) * buckets;
    // The finite test comes first because infinity or NaN has no integer value; those give 0.
    // Other results are held within the beam: with 800 buckets, -3 becomes 0 and 900 becomes 800.
    settings.syncGate.reference =
        std::isfinite(reference) ? quint32(std::clamp(nearestHalfUp(reference), 0, int(buckets))) : 0u;
}

void HTOFDViewEnc::prepareSlicesForCursors(const datasource::SliceList&)
{
    // The slices themselves are not read; their arrival is just the signal to refresh.
    mCursorManager.refreshCursorsFromData();
}
