/*
 * Draws a single frame as beams against samples and picks that frame from the master cursor's
 * first point. In analysis mode subscribeToParamSys makes the cursor's frame leaves dependencies
 * of the master cursor breaker, and fillReaderSettings turns the same two frames into one frame
 * id. clearBuffers builds the index map by beam rows or, when turned, by beam columns, and the
 * limits and pixel conversions follow the same orientation.
 */
#include "views/class/HNCSScan.h"

#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/ScanExtractor.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/ValueChangedBreaker.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewLookups.h"

#include <algorithm>

using namespace zor;

namespace {

// Static creators outlive the call, and all views of this class share them.
QList<datasource::StepCreator*> ncsScanStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::ScanExtractor, datasource::ExtractorType::Scan> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    return {&extractor, &gain, &cumulator};
}

} // namespace

HNCSScan::HNCSScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HNCView(17, fileKey, scanId, false, true, cursor::Axis(enums::Axis::METAL_PATH),
              cursor::Axis(enums::Axis::FOCAL_LAW), masterCursorName, ncsScanStepCreators())
{
    MDataSizeChanged = &HNCSScan::dataSizeChangedFrame;
}

HNCSScan::~HNCSScan()
{
    // Disconnects while the overrides of this class can still be reached; the base destructor
    // calls it again.
    disconnectDataFeed();
}

void HNCSScan::computeIndexScale()
{
    CalculateRatioNCSScan(mDataDims, mViewState);
}

void HNCSScan::focalLawLimits(float& start, float& end) const
{
    // With 4 beams the axis runs from -0.5 to 3.5, so beam 0 covers -0.5..0.5 and beam 3 covers
    // 2.5..3.5.
    start = -0.5f;
    end = float(mDataDims.beamCount) - 0.5f;
}

void HNCSScan::horizontalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation <= 1)
        FindVLimitsForSamples(mDataDims, state, start, end);
    else if (isTurned())
        focalLawLimits(start, end);
}

void HNCSScan::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (mViewState.orientation <= 1)
        focalLawLimits(start, end);
    else if (isTurned())
        FindVLimitsForSamples(mDataDims, state, start, end);
}

void HNCSScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    FindCursorXYForNCSScan(position, &mDataDims, &mViewState, x, y);
    mirrorPoint(x, y);
}

QPoint HNCSScan::dataToPixel(const int& column, const int& row)
{
    int x = 0;
    int y = 0;
    FindXYForColumnsAndRows(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

void HNCSScan::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    // Has to run first: it resizes and zeroes the map and fills it by frame lines, which the beam
    // map below then replaces.
    HNCView::clearBuffers();
    if (mViewState.orientation <= 1)
        indexMapBeamsByRow(&mDataDims, &mViewState);
    else if (isTurned())
        indexMapBeamsByColumn(&mDataDims, &mViewState);
}

void HNCSScan::subscribeToParamSys()
{
    HNCView::subscribeToParamSys();
    if (!mAnalysisMode)
        return;
    try {
        param::Transaction guard;
        session::Cursor& master = view::viewMasterCursor(mDataDims);
        // Takes the points the cursor has at this moment; both frames are needed, since either one
        // changes the frame id.
        for (session::CursorPos* point : master.points()) {
            mMasterCursorBreaker->addDependency(&point->scanFrameLeaf());
            mMasterCursorBreaker->addDependency(&point->indexFrameLeaf());
        }
    } catch (const Exception& e) {
        // The failure is logged, and the base subscriptions made above stay in place.
        HLogger::error(QStringLiteral("Exception received in HNCSScan::subscribeToParamSys : ") + e.message());
    }
}

void HNCSScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HNCView::fillReaderSettings(transaction, settings);
    // Drops the frames chosen by the base call, so a cursor without points, or a missing child,
    // leaves the list empty.
    settings.frameIds.clear();
    try {
        param::Transaction guard;
        session::Cursor& master = view::viewMasterCursor(mDataDims);
        if (master.pointQty.get().value() == 0)
            return;
        const session::CursorPos* point = master.point[0u];
        // With 100 frames per index line, index frame 2 and scan frame 5 give frame 205. The cast
        // makes the product 64 bits wide, and the lower bound of 1 keeps the index frame counting
        // when the scan count is 0.
        const long long frame = (long long)point->indexFrame() * std::max(mScanFrameCount, 1) + point->scanFrame();
        // A negative result would wrap to a huge id when made unsigned, so it becomes 0;
        // noteFrameShown still gets the unclamped value.
        settings.frameIds.append(quint32(std::max(frame, 0LL)));
        noteFrameShown(*point, frame);
    } catch (const param::ChildNotFoundException&) {
    }
}
