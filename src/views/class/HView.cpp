#include "views/class/HView.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/style/PaletteGradientStops.h"
#include "math/NumericUtilities.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/ViewThread.h"
#include "views/draw/H2dDrawer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <algorithm>

using namespace zor;

namespace {

// The open file of that key, or null.
config::File* hviewFileOf(const QString& fileKey)
{
    if (!param::System::exists())
        return nullptr;
    try {
        param::Param* files = (*param::System::instance())[param::filesName];
        return dynamic_cast<config::File*>((*files)[fileKey]);
    } catch (const Exception&) {
        return nullptr;
    }
}

const char* const hviewLiveSlot = SLOT(executePipelineLive(zor::session::Frame));

} // namespace

HView::HView(int viewType, const QString& fileKey, const QString& scanId, bool dropStaleFrames, bool lockedInScanArea,
             const cursor::Axis& firstAxis, const cursor::Axis& secondAxis, const QString& viewName,
             const QList<datasource::StepCreator*>& stepCreators)
    : mDropStaleFrames(dropStaleFrames)
    , mLockedInScanArea(lockedInScanArea)
    , mFirstAxis(firstAxis)
    , mSecondAxis(secondAxis)
    , mViewType(viewType)
    , mFileKey(fileKey)
    , mScanId(scanId)
    , mViewName(viewName)
    , mStepCreators(stepCreators)
{
    {
        param::Transaction guard;
        if (config::File* file = hviewFileOf(fileKey))
            mAnalysisMode = file->config().analysis().get().value();
    }
    mDataDims.fileKey = fileKey;
    mDataDims.scanId = scanId;
    mDataDims.viewName = viewName;
    mViewThread = new ViewThread(mStepCreators, this);
    mViewThread->setObjectName(viewName);
    if (!mAnalysisMode)
        connect(mViewThread, SIGNAL(started()), mViewThread, SLOT(connectNewFrameLive()), Qt::QueuedConnection);
}

HView::~HView()
{
    disconnectDataFeed();
    delete mViewThread;
    delete mViewState.drawer;
}

void HView::start()
{
    {
        DatafeedMutexLocker locker(this);
        if (mViewState.imageWidth == 0 || mViewState.imageHeight == 0)
            return;
        rebuildDrawCallbacks();
        mStarted = true;
        notifyFrame(0);
    }
    mViewThread->start(QThread::InheritPriority);
}

void HView::disconnectDataFeed()
{
    if (!mViewThread)
        return;
    if (!mAnalysisMode) {
        bool disconnected = true;
        {
            param::Transaction guard;
            if (config::File* file = hviewFileOf(mFileKey)) {
                auto& session = static_cast<session::Session&>(file->session());
                disconnected = session.disconnectNewFrame(mViewThread, hviewLiveSlot);
            }
        }
        if (!disconnected && mViewThread->isRunning())
            HLogger::error(QStringLiteral("Can't disconnect view from session stream"));
    }
    mViewThread->stop();
    QElapsedTimer timer;
    timer.start();
    bool reported = false;
    while (isRendering()) {
        HLogger::debug(QStringLiteral("HView::disconnectDataFeed(): yielding thread... (A)"));
        if (!reported && timer.elapsed() > 30000) {
            HLogger::error(QStringLiteral("disconnectDataFeed") +
                           QStringLiteral(" stuck first loop. %1").arg(Exception::backtrace(30).join('\n')));
            reported = true;
            break;
        }
        QThread::yieldCurrentThread();
    }
    timer.restart();
    reported = false;
    for (;;) {
        {
            DatafeedMutexLocker locker(this);
            if (!isRendering())
                break;
        }
        HLogger::debug(QStringLiteral("HView::disconnectDataFeed(): yielding thread... (B)"));
        if (!reported && timer.elapsed() > 30000) {
            HLogger::error(QStringLiteral("disconnectDataFeed") +
                           QStringLiteral(" stuck second loop. %1").arg(Exception::backtrace(30).join('\n')));
            break;
        }
        QThread::yieldCurrentThread();
    }
}

void HView::setWidget(QWidget* widget)
{
    mWidget = widget;
    if (widget)
        mViewThread->connectDisplayFrame(widget, SLOT(update()));
}

bool HView::isWidgetDestroying() const
{
    const QWidget* widget = mWidget.data();
    const QWidget* frame = widget ? widget->parentWidget() : nullptr;
    return !frame || frame->property("destroying").toBool();
}

void HView::resize(int width, int height, QWidget* widget)
{
    DatafeedMutexLocker locker(this);
    QWidget* target = widget ? widget : mWidget.data();
    mRequestedWidth = width;
    mRequestedHeight = height;
    if (width <= 1 || height <= 1)
        return;
    // The drawer draws for a widget; without one the resize stays pending too.
    if (mUserState == 0 || !target || target->testAttribute(Qt::WA_UpdatesDisabled)) {
        mResizePending = true;
        return;
    }
    mViewState.imageWidth = width;
    mViewState.imageHeight = height;
    if (!mViewState.drawer)
        mViewState.drawer = new H2dDrawer(target, width, height);
    else
        mViewState.drawer->h2dResizeDrawer(target, width, height);
    mViewState.drawer->h2dClearBuffer();
    mViewState.drawer->h2dSetMirror(isHorizontalAxisMirrored(), isVerticalAxisMirrored());
    mResizePending = false;
    start();
}

void HView::applyPendingResize()
{
    DatafeedMutexLocker locker(this);
    if (mResizePending || mRequestedWidth != mViewState.imageWidth || mRequestedHeight != mViewState.imageHeight)
        resize(mRequestedWidth, mRequestedHeight);
}

void HView::paint(QPainter* painter)
{
    if (mUserState == 0)
        return;
    DatafeedMutexLocker locker(this);
    applyPendingResize();
    // The sectorial and linear scans draw on a scene of their own.
    if (mViewState.drawer && mViewType != 0 && mViewType != 9)
        mViewState.drawer->h2dBlit(0, 0, mViewState.imageWidth, mViewState.imageHeight, painter);
    if (mViewState.partOverlayShown)
        paintPartOverlay(painter);
    if (mZoomMode)
        paintOverlay(painter);
}

void HView::mirrorPoint(int& x, int& y) const
{
    if (isHorizontalAxisMirrored())
        x = mViewState.imageWidth - x;
    if (isVerticalAxisMirrored())
        y = mViewState.imageHeight - y;
}

namespace {

cursor::Axis hviewShownAxis(const cursor::Axis& axis, int encodingMode)
{
    if (axis.type() == enums::Axis::SCAN_ENCODER && encodingMode == 0)
        return cursor::Axis(enums::Axis::FRAME);
    return axis;
}

} // namespace

cursor::Axis HView::horizontalAxis() const
{
    const bool vertical = mViewState.orientation == 2 || mViewState.orientation == 3;
    return hviewShownAxis(vertical ? mSecondAxis : mFirstAxis, mDataDims.encodingMode);
}

cursor::Axis HView::verticalAxis() const
{
    const bool vertical = mViewState.orientation == 2 || mViewState.orientation == 3;
    return hviewShownAxis(vertical ? mFirstAxis : mSecondAxis, mDataDims.encodingMode);
}

void HView::updateCursorsFromSlice(const datasource::Slice& slice)
{
    datasource::SliceList list;
    list.slices.append(slice);
    updateCursorsFromSliceList(list);
}

void HView::updateCursorsFromSliceList(const datasource::SliceList& list)
{
    sliceListHook(list);
}

void HView::storeSliceList(const datasource::SliceList& list, int first, int second)
{
    DatafeedMutexLocker locker(this);
    mStoredSliceList.list = list;
    mStoredSliceList.first = first;
    mStoredSliceList.second = second;
}

HView::StoredSliceList HView::storedSliceList() const
{
    DatafeedMutexLocker locker(const_cast<HView*>(this));
    return mStoredSliceList;
}

void HView::setEncPos(double indexPosition, double scanPosition, double third)
{
    const double previousIndex = mEncoderPositions[0];
    mEncoderPositions[0] = indexPosition;
    mEncoderPositions[1] = scanPosition;
    mEncoderPositions[2] = third;
    mDataDims.encoderAxes[1].position = indexPosition;
    mDataDims.encoderAxes[0].position = scanPosition;
    bool indexAxis = false;
    bool scanAxis = false;
    for (const cursor::AxisDescriptor& descriptor : linkableAxes()) {
        indexAxis = indexAxis || descriptor.axis == enums::Axis::INDEX_ENCODER;
        scanAxis = scanAxis || descriptor.axis == enums::Axis::SCAN_ENCODER;
    }
    if (indexAxis && !scanAxis && indexPosition != previousIndex) {
        allocateAccumulation();
        if (mViewState.drawer)
            mViewState.drawer->h2dClearBuffer();
    }
    notifyFrame(9);
    notifyFrame(0);
}

void HView::rebuildDrawCallbacks()
{
    drawCallbacks.clear();
    addPrepareCallback();
    addEnvelopeCallback();
    addClearCallback();
    addColouringCallback();
    addBackgroundCallback();
    if (mViewState.referenceShown)
        addReferenceCallback();
    addLineCallback();
    if (mViewState.envelopeShown)
        addOverlayCallback();
    addFinishCallback();
}

void HView::setPalette(const QString& name, double low, double high, double referenceScale, bool force)
{
    if (!force && name == mViewState.paletteName && math::fuzzyCompare(low, mPaletteLowThreshold, 1e-9) &&
        math::fuzzyCompare(high, mPaletteHighThreshold, 1e-9))
        return;
    DatafeedMutexLocker locker(this);
    const QMap<QString, HColorPalette>& palettes = globalViewPalettes();
    QString chosen = name;
    if (!palettes.contains(chosen)) {
        HLogger::error(QStringLiteral("palette \"%1\" does not exist, reverting to Rainbow palette").arg(name));
        chosen = QStringLiteral("Rainbow");
        // The built-in palettes hold it; without it the view keeps its colours.
        if (!palettes.contains(chosen))
            return;
    }
    const HColorPalette& palette = palettes[chosen];
    mViewState.paletteName = chosen;
    mPaletteLowThreshold = low;
    mPaletteHighThreshold = high;
    const bool symmetric = mRectification != 0 || mDepthMode;
    const double offset = symmetric ? 0.0 : (200.0 - referenceScale) / 400.0;
    mViewState.paletteStops =
        gui::paletteGradientStops(palette.stops, offset + low / 200.0, offset + high / 200.0, symmetric);

    QImage ramp(8190, 1, QImage::Format_RGB32);
    {
        QLinearGradient gradient(0, 0, 8184, 0);
        gradient.setStops(mViewState.paletteStops);
        QPainter painter(&ramp);
        painter.fillRect(ramp.rect(), gradient);
    }
    QVector<QRgb>& table = mViewState.colorTable;
    table.resize(ramp.width() + 3);
    const auto* line = reinterpret_cast<const QRgb*>(ramp.constScanLine(0));
    std::copy(line, line + ramp.width(), table.begin());
    table[8190] = palette.noDataColor.rgb();
    table[8191] = palette.noIftColor.rgb();
    table[8192] = palette.filteredColor.rgb();
}

void HView::notifyFrame(int code)
{
    if (mFrameNotifier)
        mFrameNotifier(code);
}
