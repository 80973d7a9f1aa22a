#include "views/class/merged/HMergedCScan.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/slice/SliceData.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hreports/csv/DepthCScanCSVDoc.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <memory>

using namespace zor;

namespace {

QList<datasource::StepCreator*> mergedCScanStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::SpaceGatedZoneEnvelopeExtractor,
                                             datasource::ExtractorType::SpaceGatedZoneEnvelope>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::PositionBasedCumulator,
                                             datasource::CumulatorType::PositionBased>
        cumulator;
    return {&extractor, &gain, &cumulator};
}

template <class Settings>
void applyStepSettings(datasource::AbstractStepQObject* step, const Settings& settings)
{
    if (auto* typed = dynamic_cast<datasource::AbstractStep<Settings>*>(step))
        typed->setSettings(settings);
}

} // namespace

HMergedCScan::HMergedCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(36, fileKey, scanId, false, false, cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::X),
              masterCursorName, mergedCScanStepCreators())
    , mHandler(this)
{
    MDataSizeChanged = &HMergedCScan::dataSizeChangedBeamFrames;
}

HMergedCScan::~HMergedCScan()
{
    delete mProgressDialog;
    disconnectDataFeed();
}

QList<cursor::AxisDescriptor> HMergedCScan::linkableAxes() const
{
    return {cursor::AxisDescriptor{false, enums::Axis::INDEX_ENCODER, mFileKey, masterCursorName(), 0, 0}};
}

void HMergedCScan::subscribeToParamSys()
{
    try {
        param::Transaction guard;
        HNCView::subscribeToParamSys();
        mHandler.subscribe();
        session::Cursor& master = view::viewMasterCursor(mDataDims);
        if (master.pointQty.get().value() > 0)
            mMeasureBreaker->addDependency(&master.point[0u]->indexFrameLeaf());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HMergedCScan::subscribeToParamSys : ") + e.message());
    }
}

void HMergedCScan::computeIndexScale()
{
    calculateNbBucketStripes();
    CalculateRatioCScan(mDataDims, mViewState);
}

void HMergedCScan::horizontalLimits(float& start, float& end) const
{
    mergedAxisLimits(true, start, end);
}

void HMergedCScan::verticalLimits(float& start, float& end) const
{
    mergedAxisLimits(false, start, end);
}

void HMergedCScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (mViewState.orientation <= 3) {
        FindCursorXYForMergedCScan(position, &mDataDims, &mViewState, x, y);
        // Across the index the data of a beam lies where the picture spreads it, not under its X.
        view::merged::placeOnBeamData(mDataDims, mViewState, false, *position, x, y);
    }
    mirrorPoint(x, y);
}

int HMergedCScan::beamUnderPixel(const session::CursorPos& position, int x, int y) const
{
    return view::merged::beamUnderPixel(mDataDims, mViewState, false, position, x, y);
}

bool HMergedCScan::indexPositionUnderPixel(int x, int y, double& index) const
{
    return view::merged::indexPositionAtPixel(mDataDims, mViewState, false, x, y, index);
}

bool HMergedCScan::nextBeamAcross(double& index, int& beam, int towards) const
{
    try {
        param::Transaction guard;
        return view::merged::nextBeamAcross(mDataDims, mViewState, false, index, beam, towards);
    } catch (const Exception&) {
        return false;
    }
}

int HMergedCScan::beamAtPixelOfLine(double index, int x, int y) const
{
    if (mViewState.orientation > 3)
        return -1;
    try {
        param::Transaction guard;
        return view::merged::beamAtPixel(mDataDims, mViewState, false, index, mViewState.orientation <= 1 ? y : x);
    } catch (const Exception&) {
        return -1;
    }
}

bool HMergedCScan::beamPixelOfLine(double index, int beam, int& pixel) const
{
    try {
        param::Transaction guard;
        return view::merged::beamDataPixel(mDataDims, mViewState, false, index, beam, pixel);
    } catch (const Exception&) {
        return false;
    }
}

qint64 HMergedCScan::beamCellOfLine(double index, int beam) const
{
    if (mViewState.orientation > 3)
        return -1;
    try {
        param::Transaction guard;
        return view::merged::beamDataCell(mDataDims, mViewState, index, beam);
    } catch (const Exception&) {
        return -1;
    }
}

QPoint HMergedCScan::dataToPixel(const int& column, const int& row)
{
    return frameStripePixel(column, row);
}

void HMergedCScan::addColouringCallback()
{
    if (mDataDims.dataResolution != 1)
        return;
    drawCallbacks.append(mDepthMode ? &colorAndDrawStripeListDepthCScan16Bits : &colorAndDrawStripeList16Bits);
}

void HMergedCScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    fillEveryFrame(settings);
}

void HMergedCScan::fillMergedExtractor(datasource::ExtractorSettings& settings)
{
    mHandler.fillExtractorSettings(nullptr, settings);
    param::Transaction guard;
    // A cell a beam, whatever the picture's size: what a box reads does not depend on the pixels.
    settings.resampleWidth = quint32(
        std::max(view::merged::spanBuckets(view::merged::extentOf(mDataDims),
                                           view::merged::indexCells(mDataDims, view::merged::indexPixels(mViewState))),
                 0));
    // Beam b in cell b of its line: resampled to as many cells as beams, a cell would take the beam nearest its left
    // edge, so that one beam came twice and the last never. Only a scan too long for a cell a beam is resampled.
    const qint32 beams = mDataDims.beamCount > 0 ? mDataDims.beamCount
                                                 : qint32(view::viewScan(mDataDims).interExitPointList.get().size());
    settings.resample = view::merged::resamplesBeams(settings.resampleWidth, beams);
}

void HMergedCScan::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HNCView::fillExtractorSettings(transaction, settings);
    fillMergedExtractor(settings);
    calculateNbBucketStripes();
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
}

void HMergedCScan::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings& settings)
{
    param::Transaction guard;
    const view::merged::Extent extent = view::merged::extentOf(mDataDims);
    const double cells = extent.singleBeam
                             ? double(view::viewFile(mDataDims).config().encoders().indexAxis.frameQty.get().value())
                             : double(view::merged::indexCells(mDataDims, view::merged::indexPixels(mViewState)));
    view::merged::fillCumulator(mDataDims, mDepthMode, cells, settings);
    // The reader hands every frame of the file over in order, and the extractor gives no slice only for a frame
    // without data: a frame the file lost is drawn as no data.
    static_assert(datasource::PositionBasedCumulator::lostSample == nodataSample);
    settings.recording = &view::viewFile(mDataDims).storage();
}

void HMergedCScan::exportToCSV(QString fileName)
{
    if (mExporting) {
        HLogger::error(QStringLiteral("HMergedCScan::exportToCSV refused... an export is running"));
        return;
    }
    datasource::ReaderSettings reader;
    datasource::ExtractorSettings extractor;
    datasource::CumulatorSettings cumulator;
    cumulator.sliceCount = 1;
    cumulator.earliestDataGate = false;
    cumulator.refreshOnProgress = true;
    try {
        param::Transaction guard;
        fillReaderSettings(guard, reader);
        HNCView::fillExtractorSettings(guard, extractor);
        fillMergedExtractor(extractor);
        fillCumulatorSettings(guard, cumulator);
        // One cell per beam and index frame, whatever the picture's size; one output, at the end. Each index line
        // gets cells of its own, one after the other: placed at their index positions, as the picture places them,
        // lines closer than the beams' span would share cells and the louder would hide the other.
        const view::merged::Extent extent = view::merged::extentOf(mDataDims);
        mExportBeams = 0;
        mExportPositions = cumulator.scanPositions;
        if (!extent.singleBeam) {
            const int beams = view::viewScan(mDataDims).interExitPointList.get().size();
            const double lines =
                std::max(double(view::viewFile(mDataDims).config().encoders().indexAxis.frameQty.get().value()), 1.0);
            // Each beam's own value in its cell: resampled to as many cells as beams, a cell would take the beam
            // nearest its left edge, so that one beam came twice and the last never.
            extractor.resample = false;
            extractor.resampleWidth = quint32(beams);
            cumulator.indexPoints = double(beams) * lines;
            // Line k's first cell is k x step / (length + span) x cells: k x beams with a span of one step.
            const double step = cumulator.indexStep != 0.0 ? cumulator.indexStep : 1.0;
            cumulator.indexStep = step;
            cumulator.exitSpan = step;
            cumulator.indexLength = step * (lines - 1.0);
            mExportBeams = beams;
        }
        cumulator.refreshOnProgress = false;
        if (view::viewFile(mDataDims).storage().frameCount() == 0) {
            HLogger::error(QStringLiteral("HMergedCScan::exportToCSV failed... no frame to export"));
            return;
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HMergedCScan::exportToCSV failed... ") + e.message());
        return;
    }
    delete mProgressDialog;
    mExportFileName = fileName;
    mExporting = true;
    mProgressDialog = new QProgressDialog(tr("Processing Data..."), QString(), 0, std::max(cumulator.sliceCount, 0));
    mProgressDialog->setWindowTitle(tr("Export"));
    mProgressDialog->setMinimumDuration(0);
    mProgressDialog->setCancelButton(nullptr);
    mProgressDialog->setValue(0);
    mProgressDialog->show();

    // The export's own pipeline, run here to its end; the view thread's is not touched.
    datasource::StepList steps;
    auto* fileReader = new datasource::DuZoziFileReader(nullptr);
    steps.append(fileReader);
    for (const datasource::StepCreator* creator : mergedCScanStepCreators())
        steps.append(creator->create(nullptr));
    steps.connectSteps();
    steps.setReceiver(this, SLOT(exportSliceList(zor::datasource::SliceList)));
    auto* last = dynamic_cast<datasource::Cumulator*>(steps.last());
    if (last)
        connect(last, SIGNAL(sliceProcessed(int)), this, SLOT(slicesProcess(int)));
    applyStepSettings(steps.at(0), reader);
    applyStepSettings(steps.at(1), extractor);
    applyStepSettings(steps.last(), cumulator);
    try {
        if (last)
            last->execute();
        fileReader->execute();
        // A recording stopped short of the planned frames never completes the cumulation: what came is written.
        if (mProgressDialog && last) {
            if (last->received() > 0 && !last->isEmpty())
                exportSliceList(last->sliceList());
            else
                HLogger::error(QStringLiteral("HMergedCScan::exportToCSV failed... no frame to export"));
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HMergedCScan::exportToCSV failed... ") + e.message());
    }
    closeProgress();
    mExportFileName.clear();
    mExporting = false;
}

void HMergedCScan::closeProgress()
{
    delete mProgressDialog;
}

void HMergedCScan::exportSliceList(datasource::SliceList list)
{
    if (!mProgressDialog || !mExporting || list.slices.isEmpty())
        return;
    closeProgress();
    // The cumulator's column past the last scan position gathers the frames outside the scan: no row of the file.
    if (mExportPositions > 0 && list.slices.size() == mExportPositions + 1)
        list.slices.removeLast();
    // Every cell of a line is that line's, whether or not a frame reached it: the header names it.
    if (mExportBeams > 0) {
        for (datasource::Slice& slice : list.slices) {
            datasource::SliceData& data = slice.data();
            data.indexSteps.resize(int(data.count));
            qint32* lines = data.indexSteps.data();
            for (quint32 i = 0; i < data.count; ++i)
                lines[i] = qint32(i / quint32(mExportBeams));
        }
    }
    try {
        std::unique_ptr<config::CSVDoc> doc;
        if (mDepthMode) {
            bool fromStartPath = true;
            {
                param::Transaction guard;
                fromStartPath = view::viewModel(mDataDims).referenceCursor.isDefault();
            }
            doc = std::make_unique<config::DepthCScanCSVDoc>(widget(), list, fromStartPath);
        } else {
            doc = std::make_unique<config::ViewDataCSVDoc>(widget(), list, false);
        }
        doc->setFileId(fileKey());
        doc->setScanName(scanId());
        doc->saveOrExport(mExportFileName, viewTypeName());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HMergedCScan::exportToCSV failed... ") + e.message());
    }
    mExportFileName.clear();
}

void HMergedCScan::slicesProcess(int processed)
{
    if (!mProgressDialog)
        return;
    mProgressDialog->setValue(processed);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
}
