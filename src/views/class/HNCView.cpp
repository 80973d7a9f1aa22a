/*
 * Common base for views that lay recorded frames along one image axis. Mouse, wheel and gesture
 * handlers convert pixels to frames with frameAt, then change the frame start or zoom option
 * through scrollFrames and zoomAt inside a Transaction. updateParamSysRuntime picks up the
 * resulting window and queues a settings update when the number of frames changed. For a pass,
 * clearBuffers builds the index map, and indexLineFrames supplies the frame range shared by the
 * reader settings and the CSV export. Orientations 0 and 1 run the frames across, turned ones run
 * them down.
 */
#include "views/class/HNCView.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "datasource/reader/ReaderSettings.h"
#include "hreports/csv/CSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/draw/H2dDrawer.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/ViewThread.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/OverlayLines.h"
#include "views/process/AxisLimits.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <QGesture>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace zor;

HNCView::HNCView(int viewType, const QString& fileKey, const QString& scanId, bool encoded, bool lockInScanArea,
                 const cursor::Axis& firstAxis, const cursor::Axis& secondAxis, const QString& masterCursorName,
                 const QList<datasource::StepCreator*>& stepCreators)
    : HView(viewType, fileKey, scanId, encoded, lockInScanArea, firstAxis, secondAxis, masterCursorName, stepCreators)
{
    mZoomAllowed = true;
    // Not through the virtual table: the derived parts do not exist yet.
    createNCExtendedProperties();
}

HNCView::~HNCView()
{
    // The feed is disconnected first and the state's raw pointer cleared next, so that nothing
    // still refers to the properties when they are freed.
    disconnectDataFeed();
    mViewState.extendedProperties = nullptr;
    mExtendedProperties.reset();
}

// mExtendedProperties owns the object and mViewState only borrows it. A repeated call frees the
// former object, so the borrowed pointer has to be set again right after the move.
void HNCView::createNCExtendedProperties()
{
    auto properties = std::make_unique<ExtendedProperties>();
    properties->firstColumn = 0;
    properties->rowQty = 1024;
    properties->columnQty = 1;
    properties->firstRow = 0;
    mExtendedProperties = std::move(properties);
    mViewState.extendedProperties = mExtendedProperties.get();
}

void HNCView::createExtendedProperties()
{
    createNCExtendedProperties();
}

void HNCView::start()
{
    // Held over the base start and the priority change.
    DatafeedMutexLocker locker(this);
    HView::start();
    // Qt sets the priority of a running thread only; an unsized view starts no thread yet.
    if (mViewThread->isRunning())
        mViewThread->setPriority(QThread::HighPriority);
}

// Converts a widget position to a frame. With 100 frames from frame 20 on an image 500 pixels
// wide, x = 250 gives 250 * 0.2 + 0.5 = 50.5, truncated to 50, so frame 70. The position is
// mirrored first, on local copies. The upper bound is inclusive, so the far edge, x = 500, gives
// 120, one past the last frame.
int HNCView::frameAt(int x, int y) const
{
    mirrorPoint(x, y);
    const int p = isTurned() ? y : x;
    const int extent = isTurned() ? mViewState.imageHeight : mViewState.imageWidth;
    const auto quantity = unsigned(mDataDims.frameQty);
    const long long first = mDataDims.firstFrame;
    const long long frame = first + truncation(p * (double(quantity) / extent) + 0.5);
    return int(std::clamp<long long>(frame, first, first + quantity));
}

// Moves the window's start by delta frames and limits it to the option's maximum and 0: from 10, a
// delta of -30 gives 0. The sum is 64 bits wide so that a negative result can be seen before the
// cast to unsigned. An exception leaves the view where it is.
void HNCView::scrollFrames(int delta)
{
    try {
        param::Transaction guard;
        session::ViewOptions2dData& options = view::viewModel(mDataDims).options;
        session::ViewOptions2dData::FrameStart& start = options.frameStart;
        const long long current = start.get().value();
        long long target = std::min<long long>(current + delta, start.max().value());
        target = std::max<long long>(target, 0);
        // The leaf refuses a locked start itself; an equal value is no change.
        if (target != current)
            start.setValue(session::ViewOptions2dData::FrameStart::TType(unsigned(target)));
    } catch (const Exception&) {
    }
}

// Zooms by a fixed step and then scrolls so that the given frame keeps its relative place in the
// window. With start 100 and range 200, frame 150 lies at ratio 0.25; if the new range is 160, k
// is 40 and the start goes to 110.
void HNCView::zoomAt(int frame, double direction)
{
    try {
        param::Transaction guard;
        session::ViewOptions2dData& options = view::viewModel(mDataDims).options;
        session::ViewOptions2dData::ZoomView& zoom = options.zoom;
        if (!zoom.optionEnabled())
            return;
        const double oldRange = options.frameRange.get().value();
        const double oldStart = options.frameStart.get().value();
        const double oldZoom = zoom.get().value();
        // Only the side of 1.0 matters: the wheel passes 2.0 or -2.0 and a pinch its scale factor,
        // so 0.8 lowers the zoom by 5 just as -2.0 does.
        const double newZoom = direction > 1.0 ? oldZoom + 5.0 : oldZoom - 5.0;
        if (!zoom.isLocked() && std::fabs(newZoom - oldZoom) > 1e-9)
            zoom.setValue(datatype::Percent(newZoom));
        QString reason;
        // Checked after the new value is set; cancelling the Transaction drops a zoom that the
        // option does not accept.
        if (!zoom.isValid(reason)) {
            param::Transaction::cancel();
            return;
        }
        // Read again because the zoom may have changed it. With a locked zoom the range stays the
        // same, k equals frame - oldStart and no scroll results.
        const double newRange = options.frameRange.get().value();
        const double ratio = oldRange == 0.0 ? 0.0 : (frame - oldStart) / oldRange;
        const int k = nearestHalfUp(newRange * ratio);
        const long long target = (long long)frame - k;
        // The distance is taken from the start as it is now, which the zoom may have moved, and
        // not from oldStart.
        scrollFrames(int(target - (long long)options.frameStart.get().value()));
    } catch (const Exception&) {
    }
}

void HNCView::mousePress(QWidget* widget, QMouseEvent* event)
{
    HView::mousePress(widget, event);
    if (mMouseState != 1 || !mAnalysisMode)
        return;
    // Clears the coordinate across the frame axis, which frameAt does not use for the frame.
    if (isTurned())
        mPressX = 0;
    else
        mPressY = 0;
    // Only Ctrl with the left button starts a frame drag; other presses stay with the base
    // handling.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        if (widget)
            widget->setCursor(Qt::ClosedHandCursor);
        mDragging = true;
    }
}

void HNCView::mouseMove(QWidget* widget, QMouseEvent* event)
{
    if (mUserState == 0)
        return;
    HView::mouseMove(widget, event);
    if (mMouseState == 1 && mDragging && mAnalysisMode) {
        // The frames follow the pointer: dragging from frame 60 to the place of frame 50 scrolls
        // by +10. Both calls count from the same first frame, so only the distance dragged
        // matters.
        scrollFrames(frameAt(mPressX, mPressY) - frameAt(event->x(), event->y()));
        // The next move is measured from here; keeping the first press point would apply the same
        // distance again.
        mPressX = event->x();
        mPressY = event->y();
    }
}

void HNCView::mouseRelease(QWidget* widget, QMouseEvent* event)
{
    if (widget)
        widget->unsetCursor();
    // Ends the drag whichever button was released.
    mDragging = false;
    HView::mouseRelease(widget, event);
}

void HNCView::wheel(QWidget*, QWheelEvent* event)
{
    const QPoint position = event->position().toPoint();
    const int frame = frameAt(position.x(), position.y());
    // Qt reports 120 per wheel notch. A smaller delta, such as 60, divides to 0 and is ignored,
    // and several notches in one event still make one zoom step.
    const int steps = event->angleDelta().y() / 120;
    if (frame != -1 && steps != 0)
        zoomAt(frame, steps > 0 ? 2.0 : -2.0);
}

void HNCView::pinch(QGesture* gesture)
{
    // Read by property name because the parameter is a plain QGesture; the names are those of
    // QPinchGesture.
    const double scale = gesture->property("scaleFactor").toDouble();
    const QPointF centre = gesture->property("centerPoint").toPointF();
    const int frame = frameAt(int(centre.x()), int(centre.y()));
    if (frame != -1 && scale != 1.0)
        zoomAt(frame, scale);
}

void HNCView::pan(QGesture* gesture)
{
    QPoint hotSpot = gesture->hotSpot().toPoint();
    // Qt gives the hot spot in screen coordinates, while frameAt expects widget coordinates.
    if (QWidget* widget = mWidget.data())
        hotSpot = widget->mapFromGlobal(hotSpot);
    const QPoint delta = gesture->property("delta").toPointF().toPoint();
    const int from = frameAt(hotSpot.x(), hotSpot.y());
    const int to = frameAt(hotSpot.x() + delta.x(), hotSpot.y() + delta.y());
    // The same direction as a mouse drag: the content moves with the finger.
    if (from != -1 && to != -1)
        scrollFrames(from - to);
}

// Scrolls only when the frames run down the image, and scrollHorizontal only when they run across.
// The fraction of delta is cut off, so 0.9 does nothing.
void HNCView::scrollVertical(double delta)
{
    if (isTurned())
        scrollFrames(int(delta));
}

void HNCView::scrollHorizontal(double delta)
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        scrollFrames(int(delta));
}

void HNCView::horizontalLimits(float& start, float& end) const
{
    // The limit functions take a state that is not const. verticalLimits makes the opposite
    // choice, so one axis always carries the samples and the other the frames.
    auto& state = const_cast<ViewState&>(mViewState);
    if (isTurned())
        FindVLimitsForSamples(mDataDims, state, start, end);
    else
        FindHLimitsForScanAxis(mDataDims, state, start, end);
}

void HNCView::verticalLimits(float& start, float& end) const
{
    auto& state = const_cast<ViewState&>(mViewState);
    if (isTurned())
        FindHLimitsForScanAxis(mDataDims, state, start, end);
    else
        FindVLimitsForSamples(mDataDims, state, start, end);
}

// The index map follows the frame lines: by column when the frames run across, by row when the view is turned.
void HNCView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    int pixels = 0;
    if (H2dDrawer* drawer = mViewState.drawer) {
        // The drawer is locked just long enough to read the image size; without a drawer the count
        // stays 0.
        drawer->lock();
        pixels = drawer->h2dImage()->width() * drawer->h2dImage()->height();
        drawer->unlock();
    }
    // Zeroes one entry per image pixel, so pixels the mapping below does not reach hold 0.
    mViewState.indexMap.fill(0, pixels);
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        indexMapLinesByColumn(&mDataDims, &mViewState);
    else if (isTurned())
        indexMapLinesByRow(&mDataDims, &mViewState);
}

QPoint HNCView::frameStripePixel(int column, int row)
{
    int x = 0;
    int y = 0;
    FindXYForColumnsAndRows(mDataDims, mViewState, column, row, x, y);
    mirrorPoint(x, y);
    return QPoint(x, y);
}

// Overwrites the line map that clearBuffers has filled, so it has to run after it; other
// orientations keep the existing map.
void HNCView::mapFrameStripes()
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        indexMapStripesByColumn(&mDataDims, &mViewState);
    else if (isTurned())
        indexMapStripesByRow(&mDataDims, &mViewState);
}

void HNCView::fillEveryFrame(datasource::ReaderSettings& settings)
{
    double index = 0.0;
    double scan = 0.0;
    try {
        param::Transaction guard;
        view::merged::everyFrame(mDataDims, settings);
        // Without encoders, or without a master position, the frames are still filled in and only
        // the encoder position is left as it was.
        if (mDataDims.encodingMode == 0 || !view::merged::masterEncoders(mDataDims, index, scan))
            return;
    } catch (const param::ChildNotFoundException&) {
        return;
    }
    // Runs after the scope of the Transaction guard has ended.
    setEncPos(index, scan, 0.0);
}

// When a child is missing, the exception is swallowed here and does not reach the caller.
void HNCView::mergedAxisLimits(bool horizontal, float& start, float& end) const
{
    try {
        param::Transaction guard;
        view::merged::mergedLimits(mDataDims, const_cast<ViewState&>(mViewState), horizontal, start, end);
    } catch (const param::ChildNotFoundException&) {
    }
}

void HNCView::relayStripes()
{
    // The size handler goes first because samplesPerLine is read after it: 512 samples give the
    // range 0..511.
    if (MDataSizeChanged)
        (this->*MDataSizeChanged)();
    mViewState.firstSample = 0;
    mViewState.lastSample = mViewState.samplesPerLine - 1;
    readMasterLevelThreshold();
}

void HNCView::paintOverlay(QPainter* painter)
{
    if (!mZoomMode)
        return;
    if (isTurned())
        drawVerticalZoomIcons(painter);
    else
        drawHorizontalZoomIcons(painter);
}

void HNCView::addColouringCallback()
{
    if (mDataDims.dataResolution == 1)
        drawCallbacks.append(&colorAndDrawIndexedImage16Bits);
}

void HNCView::addFinishCallback()
{
    drawCallbacks.append(&drawGridCallback);
}

void HNCView::orientationChanged(int)
{
    // Drops a follow-up map chosen for the former orientation.
    if (mViewState.extendedProperties)
        mViewState.extendedProperties->followUpIndexMap = nullptr;
}

// Makes the inspection's bonding and annotation settings dependencies of the critical breaker. The
// unique connection keeps a repeated subscription from starting the view thread twice for one
// loss. If an exception occurs, the dependencies added before it remain.
void HNCView::subscribeToParamSys()
{
    HView::subscribeToParamSys();
    try {
        param::Transaction guard;
        config::Inspection& inspection = view::viewFile(mDataDims).config().inspection();
        for (param::Param* setting : std::initializer_list<param::Param*>{
                 &inspection.bondingRatioReference, &inspection.annotationMinDepth, &inspection.annotationMaxDepth,
                 &inspection.annotationMinAmpl, &inspection.annotationMaxAmpl, &inspection.annotationAmplAbsolute,
                 &inspection.annotationdbAtt, &inspection.annotationDbInverted, &inspection.annotationDefectAmplDef})
            mCriticalBreaker->addDependency(setting);
        // Frames the file lost show as no data once a pass reads them again; without it the last pass stays.
        connect(&view::viewFile(mDataDims).storage(), &Storage::framesLost, this, &HView::executeViewThread,
                Qt::UniqueConnection);
    } catch (const Exception&) {
    }
}

void HNCView::updateParamSysRuntime()
{
    // Has to be read before the base update, which can change the frame count.
    const int previous = mDataDims.frameQty;
    HView::updateParamSysRuntime();
    // An index line holds the scan axis's frames.
    mDataDims.frameStep = std::max(mScanFrameCount, 1);
    if (previous != mDataDims.frameQty && !mLoading) {
        // Queued, so the settings update runs later from the event loop and not inside this one.
        // The slot is looked up by name, and a failed lookup shows only in the log.
        if (!QMetaObject::invokeMethod(this, "updateViewThreadSettings", Qt::QueuedConnection))
            HLogger::error(QStringLiteral("Can't call updateViewThreadSettings slot of HNCView"));
    }
}

void HNCView::fillIndexLineFrames(datasource::ReaderSettings& settings, bool setEncoderPosition)
{
    settings.frameIds.clear();
    long long first = 0;
    long long end = 0;
    double index = 0.0;
    double scan = 0.0;
    // When this fails, first and end are both still 0, so the loop adds nothing and the list stays
    // empty.
    const bool found = indexLineFrames(first, end, &index, &scan);
    // Frames before 0 are skipped: a range from -3 to 5 gives the ids 0..4.
    for (long long f = std::max(first, 0LL); f < end; ++f)
        settings.frameIds.append(quint32(f));
    if (found && setEncoderPosition && mDataDims.encodingMode != 0)
        setEncPos(index, scan, 0.0);
}

// Finds the half-open frame range of the index line under the master cursor's first point. With
// first frame 10, 100 frames per line, index frame 2 and a window of 50 it yields 210..260, where
// 260 is excluded. Without a point or with a missing child it returns false. The encoder outputs
// are optional and may be null.
bool HNCView::indexLineFrames(long long& first, long long& end, double* index, double* scan)
{
    try {
        param::Transaction guard;
        session::Cursor& master = view::viewMasterCursor(mDataDims);
        if (master.pointQty.get().value() == 0)
            return false;
        const session::CursorPos* point = master.point[0u];
        // The cast keeps the product from overflowing an int on long recordings.
        first = mDataDims.firstFrame + (long long)mDataDims.frameStep * point->indexFrame();
        end = first + mDataDims.frameQty;
        if (index)
            *index = point->indexEncoder();
        if (scan)
            *scan = point->scanEncoder();
        return true;
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
}

void HNCView::coverIndexLine(config::CSVDoc& doc)
{
    long long first = 0;
    long long end = 0;
    // The document takes an inclusive last frame, hence end - 1: the range 210..260 is passed as
    // 210 and 259. A negative start is raised to 0, and a range that is empty after that sets
    // nothing.
    if (indexLineFrames(first, end) && end > std::max(first, 0LL))
        doc.setFramesCovered(quint64(std::max(first, 0LL)), quint64(end - 1));
}
