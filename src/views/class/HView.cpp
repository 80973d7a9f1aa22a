#include "views/class/HView.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "datasource/cumulator/CumulatorStepCreator.h"
#include "datasource/extractor/ExtractorStepCreator.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/style/PaletteGradientStops.h"
#include "math/NumericUtilities.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/ValueChangedBreaker.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HViewGrid.h"
#include "views/class/HViewWidget.h"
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
config::File* hviewTryFileOf(const QString& fileKey)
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

// The open file of that key; ChildNotFoundException when there is none.
config::File& hviewFileOf(const QString& fileKey)
{
    if (!param::System::exists())
        throw param::ChildNotFoundException(QStringLiteral("No parameter tree"));
    param::Param* files = (*param::System::instance())[param::filesName];
    auto* file = dynamic_cast<config::File*>((*files)[fileKey]);
    if (!file)
        throw param::ChildNotFoundException(fileKey + QStringLiteral(" is not a file"));
    return *file;
}

void hviewRemoveModel(session::View2dData* model)
{
    try {
        param::Transaction guard;
        if (auto* list = dynamic_cast<param::ParamList*>(model->parentParam()))
            list->removeChild(model);
    } catch (const Exception& e) {
        HLogger::error(e.message() + QStringLiteral(" (while deleting View in paramsys)"));
    }
}

const char* const hviewLiveSlot = SLOT(executePipelineLive(zor::session::Frame));

} // namespace

HView::HView(int viewType, const QString& fileKey, const QString& scanId, bool encoded, bool lockInScanArea,
             const cursor::Axis& firstAxis, const cursor::Axis& secondAxis, const QString& masterCursorName,
             const QList<datasource::StepCreator*>& stepCreators)
    : mEncoded(encoded)
    , mCursorManager(this, lockInScanArea, firstAxis, secondAxis)
    , mDropStaleFrames(encoded)
    , mLockedInScanArea(lockInScanArea)
    , mFirstAxis(firstAxis)
    , mSecondAxis(secondAxis)
    , mViewType(viewType)
    , mFileKey(fileKey)
    , mScanId(scanId)
    , mStepCreators(stepCreators)
{
    {
        param::Transaction guard;
        mMasterCursorBreaker = new param::ValueChangedBreaker(nullptr, QStringLiteral("mMasterCursorBreaker"));
        mBasicBreaker = new param::Breaker(nullptr, QStringLiteral("mBasicBreaker"), false);
        mCriticalBreaker = new param::Breaker(nullptr, QStringLiteral("mCriticalBreaker"), false);
        mMeasureBreaker = new param::Breaker(nullptr, QStringLiteral("mMeasureBreaker"), false);
        mRuntimeBreaker = new param::Breaker(nullptr, QStringLiteral("mRuntimeBreaker"), false);
        mZoneParamsBreaker = new param::Breaker(nullptr, QStringLiteral("mZoneParamsBreaker"), false);
        mPaletteBreaker = new param::Breaker(nullptr, QStringLiteral("mPaletteBreaker"), false);
        mClearBreaker = new param::Breaker(nullptr, QStringLiteral("mClearBreaker"), false);
    }
    mRunTimer.setSingleShot(true);
    connect(&mRunTimer, SIGNAL(timeout()), this, SLOT(executeViewThread()));
    addModel(masterCursorName);
    mViewState.grid = new HViewGrid;
    mDataDims.fileKey = fileKey;
    mDataDims.scanId = scanId;
    mDataDims.viewName = mViewName;
    try {
        param::Transaction guard;
        config::File& file = hviewFileOf(fileKey);
        mAnalysisMode = file.config().analysis().get().value();
    } catch (const Exception& e) {
        HLogger::fatal(QStringLiteral("Can't connect view to session data: %1").arg(e.message()));
    }
    // A view without its file still gets a thread: it finds no source and draws nothing.
    mViewThread = new ViewThread(mStepCreators, this);
    mViewThread->setObjectName(mViewName);
    if (!stepCreators.isEmpty()) {
        if (auto* extractor = dynamic_cast<const datasource::ExtractorStepCreator*>(stepCreators.first()))
            mExtractorKind = int(extractor->type());
        if (auto* cumulator = dynamic_cast<const datasource::CumulatorStepCreator*>(stepCreators.last()))
            mCumulatorKind = int(cumulator->type());
    }
    if (!mAnalysisMode)
        connect(mViewThread, SIGNAL(started()), mViewThread, SLOT(connectNewFrameLive()), Qt::QueuedConnection);
}

void HView::addModel(const QString& masterCursorName)
{
    session::View2dData* model = nullptr;
    try {
        param::Transaction guard;
        config::File& file = hviewFileOf(mFileKey);
        auto& session = static_cast<session::Session&>(file.session());
        model = dynamic_cast<session::View2dData*>(session.views.addNewItem(session::View2dData::staticTypeName()));
        if (!model)
            throw Exception(QStringLiteral("The views list made no 2D view model"), Exception::Misuse);
        model->viewType.setValue(session::View2dData::View2dTypeValue(enums::View2dType::E(mViewType)));
        model->setHView(this);
        model->scanRefId.setValue(BaseType<QString>(mScanId));
        model->setScan(dynamic_cast<config::Scan*>(static_cast<param::Param&>(file.config().scans())[mScanId]));
        const config::EncodersConfig& encoders = file.config().encoders();
        mEncoded = mEncoded && encoders.setup.isEncoded();
        mViewName = model->objectName();
        const QString master = createMasterCursor(masterCursorName);
        model->masterCursor.setValue(master);
        model->masterCursor.connectAffected(this, SLOT(masterCursorChanged()));
        if (auto* prefs = dynamic_cast<config::Prefs*>(param::Prefs::instance()))
            model->options.palette.setValue(prefs->defaultPalette.get());
        model->encoderPos.setActualPositions(encoders.scanAxis.resetPositionTo.get().value(),
                                             encoders.indexAxis.resetPositionTo.get().value());
    } catch (const Exception& e) {
        HLogger::fatal(QStringLiteral("Can't add view in ParamSys: %1").arg(e.message()));
        // A half-made model would stay in the session with nobody to remove it.
        if (model)
            hviewRemoveModel(model);
        mViewName.clear();
    }
}

HView::~HView()
{
    disconnectDataFeed();
    delete mViewState.drawer;
    mViewState.drawer = nullptr;
    delete mViewState.grid;
    mViewState.grid = nullptr;
    try {
        param::Transaction guard;
        for (param::Param* breaker : std::initializer_list<param::Param*>{
                 mMasterCursorBreaker, mBasicBreaker, mCriticalBreaker, mMeasureBreaker, mRuntimeBreaker,
                 mZoneParamsBreaker, mPaletteBreaker, mClearBreaker})
            delete breaker;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Can't destroy master cursor breaker: %1").arg(e.message()));
    }
    mCursorManager.deleteAllCursors();
    if (mOwnsMasterCursor) {
        try {
            param::Transaction guard;
            auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
            session.cursors.removeChild(session.cursors[mOwnedMasterCursorName]);
        } catch (const Exception& e) {
            HLogger::error(e.message() + QStringLiteral(" (while deleting master cursor)"));
        } catch (...) {
            HLogger::error(QStringLiteral("UNKNOWN EXCEPTION (while deleting master cursor)"));
        }
    }
    if (!mViewName.isEmpty()) {
        try {
            param::Transaction guard;
            auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
            session.views.removeChild(session.views[mViewName]);
        } catch (const Exception& e) {
            HLogger::error(e.message() + QStringLiteral(" (while deleting View in paramsys)"));
        } catch (...) {
            HLogger::error(QStringLiteral("UNKNOWN EXCEPTION (while deleting View in paramsys)"));
        }
    }
    delete mViewThread;
    mViewThread = nullptr;
}

session::View2dData* HView::model() const
{
    if (mViewName.isEmpty())
        return nullptr;
    try {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
        return dynamic_cast<session::View2dData*>(session.views[mViewName]);
    } catch (const Exception&) {
        return nullptr;
    }
}

session::Cursor* HView::masterCursor() const
{
    param::Transaction guard;
    auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
    auto* model = dynamic_cast<session::View2dData*>(session.views[mViewName]);
    if (!model)
        throw param::ChildNotFoundException(mViewName + QStringLiteral(" is not a 2D view model"));
    return dynamic_cast<session::Cursor*>(model->masterCursor.item());
}

QString HView::masterCursorName() const
{
    param::Transaction guard;
    auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
    auto* model = dynamic_cast<session::View2dData*>(session.views[mViewName]);
    if (!model)
        throw param::ChildNotFoundException(mViewName + QStringLiteral(" is not a 2D view model"));
    return model->masterCursor.get().value();
}

QString HView::createMasterCursor(const QString& masterCursorName)
{
    try {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
        session::CursorList& cursors = session.cursors;
        session::Cursor* cursor = nullptr;
        if (!masterCursorName.isEmpty()) {
            cursor = dynamic_cast<session::Cursor*>(cursors[masterCursorName]);
            if (!cursor)
                throw param::ChildNotFoundException(masterCursorName + QStringLiteral(" is not a cursor"));
            mOwnsMasterCursor = false;
        } else {
            QString name;
            for (int n = 1;; ++n) {
                name = QStringLiteral("%1cursor%2").arg(mViewName).arg(n);
                if (!cursors.hasChild(name))
                    break;
            }
            cursors.beginModifyChildren();
            cursor = new session::Cursor(&cursors, name, -1, enums::CursorType::MASTER, *mCursorManager.axisFrame(),
                                         mViewName);
            cursors.endModifyChildren();
            if (!guard.validateAndCommitOrCancel())
                throw Exception(QStringLiteral("The new master cursor was refused"), Exception::Misuse);
            cursor->pointQty.setValue(BaseType<unsigned>(1));
            cursor->point[0u]->calculateFromUTPos(0, 0);
            mOwnsMasterCursor = true;
            mOwnedMasterCursorName = name;
        }
        if (!guard.validateAndCommitOrCancel())
            HLogger::error(QStringLiteral("HView::createMasterCursor : can't create master cursor in paramsys"));
        if (mOwnsMasterCursor) {
            auto* point = cursor->point[0u];
            point->setScanFrame(0);
            point->setIndexFrame(0);
        }
        return cursor->objectName();
    } catch (const Exception& e) {
        HLogger::error(
            QStringLiteral("HView::createMasterCursor: The master cursor used by the view must exist before creating "
                           "the view - ") +
            e.message());
    } catch (...) {
        HLogger::error(QStringLiteral("HView::createMasterCursor: fatal error while creating the master cursor"));
    }
    return QString();
}

void HView::masterCursorChanged()
{
    try {
        param::Transaction guard;
        session::Cursor* cursor = masterCursor();
        if (!cursor)
            throw param::ChildNotFoundException(QStringLiteral("No master cursor"));
        cursor->ownerView.item();
    } catch (const param::ChildNotFoundException&) {
        Q_EMIT signalCloseEvent(true);
        blockSignals(true);
    }
}

double HView::sliceValue(int) const
{
    return 0.0;
}

void HView::widgetHidden()
{
    mDrawingSuspended = true;
}

void HView::widgetShown()
{
    mDrawingSuspended = false;
    if (mUserState != 1 && mUserState != 3 && !mLoading)
        updateViewThreadSettings();
}

void HView::setFrameNotifier(FrameNotifier notifier)
{
    DatafeedMutexLocker locker(this);
    mFrameNotifier = std::move(notifier);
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
    if (!mViewThread || mDataFeedDisconnected)
        return;
    mDataFeedDisconnected = true;
    mRunTimer.stop();
    if (auto* widget = qobject_cast<HViewWidget*>(mWidget.data()))
        widget->markDestroying();
    if (!mAnalysisMode) {
        bool disconnected = true;
        {
            param::Transaction guard;
            if (config::File* file = hviewTryFileOf(mFileKey)) {
                auto& session = static_cast<session::Session&>(file->session());
                disconnected = session.disconnectNewFrame(mViewThread, hviewLiveSlot);
            }
        }
        if (!disconnected && mViewThread->isRunning())
            HLogger::error(QStringLiteral("Can't disconnect view from session stream"));
    }
    mViewThread->stop();
    disconnect(this, nullptr, nullptr, nullptr);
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
    if (auto* viewWidget = qobject_cast<const HViewWidget*>(mWidget.data()))
        return viewWidget->isDestroying();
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
