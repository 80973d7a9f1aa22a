/*
 * Shows recorded wall thickness as lines over, or instead of, a B-scan. Slices pass through a
 * depth-threshold extractor, a soft gain and a static cumulator, and the stored list that results
 * serves the value lookup, the cursor and the CSV export. The flag mDataDims.thicknessGateSet ties
 * the class together: it decides whether depth is measured from the start of the range or from a
 * reference echo, and the axes, limits, cursor and values must all follow it. It is changed in
 * reconnectGatesOptions(), which reruns the critical update when the flag flips.
 */
#include "views/class/thickness/HThicknessBScan.h"

#include "config/scan/Scan.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/DepthThresholdBeamExtractor.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/OverlayLines.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <cmath>
#include <limits>

using namespace zor;

namespace {

// The creators are function statics, so the returned pointers stay valid after the call and every
// view of this type shares the same three objects. The list order is extractor, gain, cumulator.
QList<datasource::StepCreator*> thicknessStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::DepthThresholdBeamExtractor,
                                             datasource::ExtractorType::DepthThresholdBeam>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::StaticCumulator, datasource::CumulatorType::Static> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HThicknessBScan::HThicknessBScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(4, fileKey, scanId, false, true, cursor::Axis(enums::Axis::SCAN_ENCODER),
              cursor::Axis(enums::Axis::METAL_PATH), masterCursorName, thicknessStepCreators())
    , mLines(this, this)
{
    MDataSizeChanged = &HThicknessBScan::dataSizeChangedBeams;
    // Called from the constructor body, when mLines already exists. The settings update it
    // requests is queued, so it does not run inside the constructor.
    reconnectGatesOptions();
    mDepthPath = 1;
}

HThicknessBScan::~HThicknessBScan()
{
    disconnectDataFeed();
}

// The picture itself spans scan and depth, so the axes offered for linking are the two it does not
// show, the beam and the index line.
QList<cursor::AxisDescriptor> HThicknessBScan::linkableAxes() const
{
    const QString master = masterCursorName();
    return {cursor::AxisDescriptor{false, enums::Axis::FOCAL_LAW, mFileKey, master, 0, 0},
            cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, master, 0, 0}};
}

cursor::Axis HThicknessBScan::shownAxis(const cursor::Axis& axis) const
{
    // Without encoding there is no encoder position to show, so the scan axis counts frames
    // instead.
    if (axis.type() == enums::Axis::SCAN_ENCODER && mDataDims.encodingMode == 0)
        return cursor::Axis(enums::Axis::FRAME);
    // The view is built on the metal path but presents depth; the second flag tells the axis
    // whether a reference gate is in use.
    if (axis.type() == enums::Axis::METAL_PATH) {
        cursor::Axis depth(enums::Axis::Z);
        depth.setSecondFlag(mDataDims.thicknessGateSet);
        return depth;
    }
    return axis;
}

cursor::Axis HThicknessBScan::horizontalAxis() const
{
    if (mViewState.orientation > 3)
        return cursor::Axis(enums::Axis::X);
    return shownAxis(isTurned() ? mSecondAxis : mFirstAxis);
}

cursor::Axis HThicknessBScan::verticalAxis() const
{
    if (mViewState.orientation > 3)
        return cursor::Axis(enums::Axis::X);
    return shownAxis(isTurned() ? mFirstAxis : mSecondAxis);
}

// Converts the stored thickness from samples to depth. With firstFrame 100, index 120 reads column
// 20; a thickness of 250 in 1000 samples over a range of 40 gives 10, and a start path of 5 makes
// it 15 when there is no reference gate. Indexes outside the stored columns, empty slices, slices
// marked without thickness and beams without samples give 0.
double HThicknessBScan::sliceValue(int index) const
{
    // Keep this object for the whole method, since data below is a reference into its list.
    const StoredSliceList stored = storedSliceList();
    const int column = index - mDataDims.firstFrame;
    if (column < 0 || column >= stored.list.slices.size() || stored.list.slices.at(column).isNull())
        return 0.0;
    const datasource::SliceData& data = stored.list.slices.at(column).payload();
    if (data.noThickness || data.samplesPerBeam <= 0)
        return 0.0;
    try {
        param::Transaction guard;
        const config::Scan& scan = view::viewScan(mDataDims);
        // With a reference gate the thickness is a difference between two echoes, so the start of
        // the range cancels out. A single gate gives a position within the range, which needs the
        // start added.
        const double offset = mDataDims.thicknessGateSet ? 0.0 : double(scan.startPath.get().value());
        return double(data.thickness) / double(data.samplesPerBeam) * scan.rangePath.get().value() + offset;
    } catch (const param::ChildNotFoundException&) {
        return 0.0;
    }
}

// Gives the reference echo as a fraction of the beam, so that callers can scale it to any image
// size: a start of 200 in 800 samples gives 0.25.
double HThicknessBScan::columnReferenceOffset(int column) const
{
    if (!mDataDims.thicknessGateSet)
        return 0.0;
    const StoredSliceList stored = storedSliceList();
    if (column < 0 || column >= stored.list.slices.size())
        return 0.0;
    const datasource::Slice& slice = stored.list.slices.at(column);
    // NaN rather than 0 keeps a missing record distinct from an echo at the very start;
    // cursorPosToPixel() then leaves the cursor unshifted.
    if (slice.isNull())
        return std::numeric_limits<double>::quiet_NaN();
    const datasource::SliceData& data = slice.payload();
    return double(quint32(data.thicknessStart)) / double(quint32(data.samplesPerBeam));
}

void HThicknessBScan::updateParamSysBasic()
{
    HNCView::updateParamSysBasic();
    requestRender();
}

void HThicknessBScan::updateParamSysCritical()
{
    HNCView::updateParamSysCritical();
}

// Compares the reference flag before and after watching the gates again. The new flag must be
// stored before the critical update, because the axes and limits read it.
void HThicknessBScan::reconnectGatesOptions()
{
    const bool before = mDataDims.thicknessGateSet;
    const bool reference = mLines.rewatchGates(before);
    {
        // The lock covers only the write of the flag and is released before the updates below.
        DatafeedMutexLocker locker(this);
        mDataDims.thicknessGateSet = reference;
    }
    // Queued, so the settings are refreshed from the event loop after the current call has
    // returned.
    QMetaObject::invokeMethod(this, "updateViewThreadSettings", Qt::QueuedConnection);
    if (reference != before)
        updateParamSysCritical();
}

void HThicknessBScan::changingBScanViewMode()
{
    mLines.showBScanChanged();
}

void HThicknessBScan::exportToCSV(QString fileName)
{
    config::ViewDataCSVDoc doc(widget(), storedSliceList().list, true);
    doc.setFileId(fileKey());
    doc.setScanName(scanId());
    coverIndexLine(doc);
    try {
        // A failed export that throws Exception is logged and goes no further, so the caller gets
        // no sign of it.
        doc.saveOrExport(fileName, viewTypeName());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HThicknessBScan::exportToCSV failed... ") + e.message());
    }
}

void HThicknessBScan::computeIndexScale()
{
    if (mViewState.orientation > 3)
        return;
    CalculateRatioTopView(mDataDims, mViewState);
    // The lines put a depth of d samples at d pixels per sample of the sampled range.
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->depthExtent = double(mDataDims.samplesPerBeam);
}

// With a reference gate the limits keep their span but begin at zero: 10 to 50 becomes 0 to 40.
// The end has to be reduced before the start is overwritten.
void HThicknessBScan::depthLimits(float& start, float& end) const
{
    FindVLimitsForSamples(mDataDims, const_cast<ViewState&>(mViewState), start, end);
    if (mDataDims.thicknessGateSet) {
        end -= start;
        start = 0.0f;
    }
}

// The scan axis lies horizontally in orientations 0 and 1 and depth does so when the view is
// turned; in other cases start and end keep the caller's values. verticalLimits() is the exact
// counterpart, and the two must change together.
void HThicknessBScan::horizontalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        FindHLimitsForScanAxis(mDataDims, state, start, end);
    else if (isTurned())
        depthLimits(start, end);
}

void HThicknessBScan::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        depthLimits(start, end);
    else if (isTurned())
        FindHLimitsForScanAxis(mDataDims, state, start, end);
}

// Places the cursor on the plain depth axis first, then moves it back by the start of the range
// and the reference echo, both as fractions of the range. With a start of 10, a range of 40 and an
// echo at 0.25, the shift is 0.5, or 200 pixels in an image 400 high.
void HThicknessBScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation > 3)
        return;
    FindCursorXYForDScan(position, &mDataDims, &mViewState, x, y);
    if (mDataDims.thicknessGateSet) {
        // The depth axis counts from the reference echo of the cursor's column.
        double ratio = 0.0;
        int column = 0;
        try {
            param::Transaction guard;
            const config::Scan& scan = view::viewScan(mDataDims);
            ratio = scan.startPath.get().value() / scan.rangePath.get().value();
            column = position->scanFrame() - mDataDims.firstFrame;
        } catch (const param::ChildNotFoundException&) {
        }
        const double shift = ratio + columnReferenceOffset(column);
        // A column without a record yields NaN and one without samples a non-finite quotient;
        // neither may reach the conversion to whole pixels.
        if (std::isfinite(shift)) {
            if (isTurned())
                x -= truncation(mViewState.imageWidth * shift);
            else
                y -= truncation(mViewState.imageHeight * shift);
        }
    }
    // Mirroring comes last because the shift above is counted in unmirrored pixels.
    mirrorPoint(x, y);
}

QPoint HThicknessBScan::dataToPixel(const int& column, const int& row)
{
    return frameStripePixel(column, row);
}

void HThicknessBScan::clearBuffers()
{
    // One lock spans the base's clearing and the new stripe map, so the two change as one step for
    // anyone else who takes it.
    DatafeedMutexLocker locker(this);
    HNCView::clearBuffers();
    mapFrameStripes();
}

void HThicknessBScan::addClearCallback()
{
    // An empty background is needed only when the lines stand alone, without a B-scan beneath
    // them.
    if (!mLines.showBScan())
        drawCallbacks.append(&clearDrawerCallback);
}

void HThicknessBScan::addColouringCallback()
{
    if (mLines.showBScan() && mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorAndDrawStripeList16Bits);
}

void HThicknessBScan::addFinishCallback()
{
    HNCView::addFinishCallback();
    // Appended after the base's finishing steps, so the thickness lines follow them in the
    // callback list.
    drawCallbacks.append(&drawThicknessListCallback);
}

void HThicknessBScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    fillIndexLineFrames(settings, false);
}

void HThicknessBScan::fillExtractorSettings(const param::Transaction& transaction,
                                            datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    mLines.fillViewSettings(settings, mViewState.thicknessLineColors);
    // The constructor assigns the field directly; the setter is run here with the same value
    // whenever the extractor settings are filled.
    setDepthPath(mDepthPath);
}

void HThicknessBScan::fillTransformerSettings(const param::Transaction&, datasource::TransformerSettings&)
{
    // The soft gain keeps its defaults.
}

void HThicknessBScan::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    // One slice per frame matches the lookups above, which find a column by subtracting firstFrame
    // from the frame number.
    settings.sliceCount = mDataDims.frameQty;
}
