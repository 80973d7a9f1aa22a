/*
 * Shows the samples of one beam over the frames of the master cursor's index line. For a pass, the
 * reader settings get that line's frame ids, the extractor settings the master beam and the
 * cumulator settings one slice per frame. clearBuffers prepares the matching index map of frame
 * stripes, which the colouring callback draws. Cursor placement and axis limits depend on the
 * orientation: frames run across in 0 and 1 and down when the view is turned.
 */
#include "views/class/HDScan.h"

#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"

using namespace zor;

namespace {

// The creators are static, so the returned pointers stay valid after the call and all D-scans
// share the same three objects.
QList<datasource::StepCreator*> dScanStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::BeamExtractor, datasource::ExtractorType::Beam> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::StaticCumulator, datasource::CumulatorType::Static> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HDScan::HDScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(8, fileKey, scanId, false, false, cursor::Axis(enums::Axis::SCAN_ENCODER),
              cursor::Axis(enums::Axis::METAL_PATH), masterCursorName, dScanStepCreators())
{
    // relayStripes calls the size handler through this pointer, so the constructor has to choose
    // the one that fits this view's layout.
    MDataSizeChanged = &HDScan::dataSizeChangedBeams;
    // Depth until the first critical update reads the option.
    mDepthPath = 1;
}

HDScan::~HDScan()
{
    // The base destructor disconnects too, but by then virtual calls no longer reach the overrides
    // of this class.
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HDScan::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

cursor::Axis HDScan::horizontalAxis() const
{
    return depthPathHorizontalAxis();
}

cursor::Axis HDScan::verticalAxis() const
{
    return depthPathVerticalAxis();
}

void HDScan::computeIndexScale()
{
    if (mViewState.orientation <= 3)
        CalculateRatioTopView(mDataDims, mViewState);
}

void HDScan::horizontalLimits(float& start, float& end) const
{
    // The limit functions take a state that is not const, hence the cast. In an orientation that
    // neither branch covers, start and end keep the caller's values.
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        FindHLimitsForScanAxis(mDataDims, state, start, end);
    else if (isTurned())
        FindVLimitsForSamples(mDataDims, state, start, end);
}

void HDScan::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        FindVLimitsForSamples(mDataDims, state, start, end);
    else if (isTurned())
        FindHLimitsForScanAxis(mDataDims, state, start, end);
}

void HDScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3)
        FindCursorXYForDScan(position, &mDataDims, &mViewState, x, y);
    // Mirroring comes last because it works on the finished pixel position.
    mirrorPoint(x, y);
}

QPoint HDScan::dataToPixel(const int& column, const int& row)
{
    return frameStripePixel(column, row);
}

void HDScan::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    // The base call sizes and zeroes the index map and fills it by frame lines; the stripes then
    // overwrite it. In the reverse order the base would wipe them out. The lock spans both steps.
    HNCView::clearBuffers();
    mapFrameStripes();
}

void HDScan::addColouringCallback()
{
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorAndDrawStripeList16Bits);
}

void HDScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    // Replaces the frame ids left by the base call; false leaves the encoder position alone.
    fillIndexLineFrames(settings, false);
}

void HDScan::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    // Runs after the base call so that the beam chosen here stands.
    takeMasterBeam(settings);
    setDepthPath(mDepthPath);
}

void HDScan::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    // A window of 50 frames needs 50 slices.
    settings.sliceCount = mDataDims.frameQty;
}

void HDScan::exportToCSV(QString fileName)
{
    config::ViewDataCSVDoc doc(widget(), storedSliceList().list, true);
    doc.setFileId(fileKey());
    doc.setScanName(scanId());
    // Has to come before the export; with no frames to cover, the document gets no frame range.
    coverIndexLine(doc);
    try {
        doc.saveOrExport(fileName, QStringLiteral("D-scan"));
    } catch (const Exception& e) {
        // A failed export is logged and not passed on to the caller.
        HLogger::error(QStringLiteral("HDScan::exportToCSV failed... ") + e.message());
    }
}
