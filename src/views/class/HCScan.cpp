/*
 * Builds a picture from gated beam values through a chain of extractor, soft gain and cumulator,
 * chosen once at construction by whether the file is live or under analysis. The scales come
 * first, then the settings fills, where the base class fills its part before the gate handler adds
 * the gate windows and the stripe count is taken again. Limits, cursor positions and colouring all
 * read the shared data dimensions and view state. Parameter tree reads made here run inside a
 * Transaction, and their failures end in a default or a log entry.
 */
#include "views/class/HCScan.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hreports/csv/DepthCScanCSVDoc.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View2dData.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/PixelScales.h"

#include <algorithm>
#include <memory>

using namespace zor;

namespace {

// A file opened for analysis replays its frames in order, one column each; a live one places every frame in the
// column of its scan position, since frames come as the probe moves and no list of them ever completes.
bool cScanIsLive(const QString& fileKey)
{
    // Without a parameter system, with an unknown file or after an exception the answer is false,
    // so the view falls back to the replay chain instead of failing during construction.
    try {
        param::Transaction guard;
        if (!param::System::exists())
            return false;
        param::Param* files = (*param::System::instance())[param::filesName];
        const auto* file = dynamic_cast<config::File*>((*files)[fileKey]);
        return file && !file->config().analysis().get().value();
    } catch (const Exception&) {
        return false;
    }
}

// The list order is the processing order: gate extraction, then gain, then accumulation. The
// creators are function statics because the list carries bare pointers; they outlive each view and
// are shared by all of them, so they must not hold anything that belongs to one view.
QList<datasource::StepCreator*> cScanStepCreators(bool live)
{
    static datasource::ExtractorStepCreatorT<datasource::SpaceGatedZoneEnvelopeExtractor,
                                             datasource::ExtractorType::SpaceGatedZoneEnvelope>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::StaticCumulator, datasource::CumulatorType::Static> cumulator;
    static datasource::CumulatorStepCreatorT<datasource::PositionBasedCumulator,
                                             datasource::CumulatorType::PositionBased>
        byPosition;
    if (live)
        return {&extractor, &gain, &byPosition};
    return {&extractor, &gain, &cumulator};
}

} // namespace

// The step chain and the beam axis are computed while the base is being initialised, so both
// helpers must work without an object. They are fixed from then on: a later change of the file's
// analysis flag does not exchange the cumulator.
HCScan::HCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(7, fileKey, scanId, false, true, cursor::Axis(enums::Axis::SCAN_ENCODER), beamAxis(fileKey, scanId),
              masterCursorName, cScanStepCreators(cScanIsLive(fileKey)))
    , mHandler(this)
{
    // fillExtractorSettings calls this hook through the pointer once the stripe count is known.
    MDataSizeChanged = &HCScan::dataSizeChangedBeamFrames;
}

// Only a scan found in the tree and typed sectorial gives the focal law axis; a missing file or
// scan, or a failed look-up, ends at X like a linear scan.
cursor::Axis HCScan::beamAxis(const QString& fileKey, const QString& scanId)
{
    try {
        param::Transaction guard;
        if (!param::System::exists())
            return cursor::Axis(enums::Axis::X);
        param::Param* files = (*param::System::instance())[param::filesName];
        const auto* file = dynamic_cast<config::File*>((*files)[fileKey]);
        const config::Scan* scan = file ? file->config().scans()[scanId] : nullptr;
        if (scan && scan->classType() == enums::Scan::Type::SECTORIAL)
            return cursor::Axis(enums::Axis::FOCAL_LAW);
    } catch (const Exception&) {
    }
    return cursor::Axis(enums::Axis::X);
}

HCScan::~HCScan()
{
    // The feed is cut in this body because mHandler is destroyed right after it, and the overrides
    // of this class stop being reachable then too.
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HCScan::linkableAxes() const
{
    return {cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, masterCursorName(), 0, 0}};
}

// The outer transaction spans both subscriptions, and the handler opens its own inside it. The
// base subscribes first.
void HCScan::subscribeToParamSys()
{
    param::Transaction guard;
    HNCView::subscribeToParamSys();
    mHandler.subscribe();
}

void HCScan::computeIndexScale()
{
    // The beams per line come from the settings fill, which the first start runs only after the scales.
    calculateNbBucketStripes();
    CalculateRatioCScan(mDataDims, mViewState);
}

// Orientations 0 and 1 lay the scan axis horizontally, and turned ones lay the beams there. For
// any other orientation start and end keep the caller's values. The const_cast is needed because
// the limit helpers take a non-const state.
void HCScan::horizontalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        FindHLimitsForScanAxis(mDataDims, state, start, end);
    else if (isTurned())
        FindVLimitsForCScan(mDataDims, state, start, end);
}

// The exact counterpart of horizontalLimits: a change to the orientation cases must be made in
// both, or one axis would be shown twice.
void HCScan::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        FindVLimitsForCScan(mDataDims, state, start, end);
    else if (isTurned())
        FindHLimitsForScanAxis(mDataDims, state, start, end);
}

void HCScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    FindCursorXYForCScan(position, &mDataDims, &mViewState, x, y);
    // Mirroring works on the finished pixel, in place, so it has to follow the conversion.
    mirrorPoint(x, y);
}

QPoint HCScan::dataToPixel(const int& column, const int& row)
{
    return frameStripePixel(column, row);
}

void HCScan::addColouringCallback()
{
    // A resolution of 1 means sixteen-bit samples; other resolutions get no callback from here.
    if (mDataDims.dataResolution != 1)
        return;
    drawCallbacks.append(mDepthMode ? &colorAndDrawStripeListDepthCScan16Bits : &colorAndDrawStripeList16Bits);
}

void HCScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    fillIndexLineFrames(settings, true);
}

void HCScan::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    // Runs after the base fill so that the gate values written here are the ones that stay. The
    // handler does not use the step creator, hence the null.
    mHandler.fillExtractorSettings(nullptr, settings);
    calculateNbBucketStripes();
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
}

void HCScan::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    settings.sliceCount = mDataDims.frameQty;
    // Replay needs no more than the number of slices; the fields below serve placement by scan
    // position.
    if (mAnalysisMode)
        return;
    // One column of the view's stripes per scan position of the axis the view shows, and one past them for the
    // positions outside it, which is not drawn. The index axis is not placed: the rows are the beams.
    settings.indexPoints = std::max(mViewState.samplesPerLine, 0);
    // Negative quantities become 0. A step of 0 or below is replaced by 1.0, so the step handed on
    // is always positive: -0.5 gives 1.0, while 0.5 stays 0.5.
    settings.scanPositions = std::max(mDataDims.frameQty, 0);
    settings.scanOrigin = mDataDims.scanStart;
    settings.scanStep = mDataDims.scanStep > 0.0 ? mDataDims.scanStep : 1.0;
    settings.indexOrigin = 0.0;
    settings.indexStep = 1.0;
    settings.indexLength = 1.0;
    settings.exitSpan = 0.0;
    settings.earliestDataGate = false;
    settings.refreshOnProgress = false;
    // A live scan is never complete: the picture goes out after every frame.
    settings.sliceCount = 0;
}

void HCScan::exportToCSV(QString fileName)
{
    const datasource::SliceList slices = storedSliceList().list;
    try {
        std::unique_ptr<config::CSVDoc> doc;
        if (mDepthMode) {
            // Stays true when the view has no model, so depths then count from the start path. The
            // transaction covers only this look-up and has ended before the document is built and
            // saved.
            bool fromStartPath = true;
            {
                param::Transaction guard;
                if (session::View2dData* view = model())
                    fromStartPath = view->referenceCursor.isDefault();
            }
            doc = std::make_unique<config::DepthCScanCSVDoc>(widget(), slices, fromStartPath);
        } else {
            doc = std::make_unique<config::ViewDataCSVDoc>(widget(), slices, false);
        }
        doc->setFileId(fileKey());
        doc->setScanName(scanId());
        coverIndexLine(*doc);
        doc->saveOrExport(fileName, QStringLiteral("C-scan"));
    } catch (const Exception& e) {
        // A failed export ends here with a log entry; the caller gets no sign of it.
        HLogger::error(QStringLiteral("HCScan::exportToCSV failed... ") + e.message());
    }
}
