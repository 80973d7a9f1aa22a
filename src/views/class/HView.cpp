/*
 * Keeps the picture of one scan in step with the session: parameter changes trip breakers, whose
 * slots read the values again, lay out the buffers and queue new pipeline settings for the
 * rendering thread. startView() subscribes and runs the updates once; resize() makes the drawer
 * and calls start(), which builds the draw callbacks and starts the thread. Analysis mode replays
 * frames through reader settings, while live frames come from the session. The GUI and rendering
 * threads share layout and drawer under the data-feed lock. Input goes to the cursor manager or,
 * in zoom mode, to the view's scrolling.
 */
#include "views/class/HView.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/Colouring16Bits.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "datasource/cumulator/CumulatorStepCreator.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreator.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/transformer/TransformerSettings.h"
#include "flc/FocalLawTxRx.h"
#include "hcl/StoredFrame.h"
#include "layout/core/LayoutItem.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/style/PaletteGradientStops.h"
#include "math/NumericUtilities.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/enums/Enum.h"
#include "param/ValueChangedBreaker.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/QueuedCall.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/DepthThreshold.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HViewGrid.h"
#include "views/class/HViewWidget.h"
#include "views/class/ViewThread.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/class/tofd/TofdViewGeometry.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/HViewCursor.h"
#include "views/process/Roundings.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QImage>
#include <QLinearGradient>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPolygonF>
#include <QPainter>
#include <QThread>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace zor;

namespace {

// The open file of that key, or null.
config::File* hviewTryFileOf(const QString& fileKey)
{
    return config::findOpenFile(fileKey);
}

// The open file of that key; ChildNotFoundException when there is none.
config::File& hviewFileOf(const QString& fileKey)
{
    return config::openFile(fileKey);
}

// Takes a model out of the list that holds it. A model whose parent is not a ParamList is left
// where it is, and an exception is logged rather than passed on, because the caller is already
// handling a failure.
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

// The caller's encoded flag is kept twice: mDropStaleFrames holds it as given, while addModel()
// clears mEncoded when the file's encoder set-up is not an encoded one. The two can therefore
// differ.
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
        // The breakers are made before addModel() and start with a value of false, untripped. They
        // watch nothing until subscribeToParamSys() gives them dependencies and connects their
        // slots.
        param::Transaction guard;
        mMasterCursorBreaker = new param::ValueChangedBreaker(nullptr, QStringLiteral("mMasterCursorBreaker"));
        mBasicBreaker = new param::Breaker(nullptr, QStringLiteral("mBasicBreaker"), false);
        mCriticalBreaker = new param::Breaker(nullptr, QStringLiteral("mCriticalBreaker"), false);
        mMeasureBreaker = new param::Breaker(nullptr, QStringLiteral("mMeasureBreaker"), false);
        mRuntimeBreaker = new param::Breaker(nullptr, QStringLiteral("mRuntimeBreaker"), false);
        mZoneParamsBreaker = new param::Breaker(nullptr, QStringLiteral("mZoneParamsBreaker"), false);
        mPaletteBreaker = new param::Breaker(nullptr, QStringLiteral("mPaletteBreaker"), false);
        mClearBreaker = new param::Breaker(nullptr, QStringLiteral("mClearBreaker"), false);
        mOwnedMasterBreaker = new param::Breaker(nullptr, QStringLiteral("mOwnedMasterBreaker"), false);
    }
    mRunTimer.setSingleShot(true);
    connect(&mRunTimer, SIGNAL(timeout()), this, SLOT(executeViewThread()));
    // Must come before the lines below: it sets mViewName, which the data dimensions and the
    // thread's object name copy. After a failure the name is empty, and model() and the destructor
    // take that as having no model.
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
    // The first and last creators tell how samples are cut and gathered; their kinds are kept for
    // the peak computation and the stripe count. An empty list, or creators of another class,
    // leaves the members at their initial values.
    if (!stepCreators.isEmpty()) {
        if (auto* extractor = dynamic_cast<const datasource::ExtractorStepCreator*>(stepCreators.first()))
            mExtractorKind = int(extractor->type());
        if (auto* cumulator = dynamic_cast<const datasource::CumulatorStepCreator*>(stepCreators.last()))
            mCumulatorKind = int(cumulator->type());
    }
    // Live views take their frames from the session's stream, so the thread connects to it once it
    // runs. An analysis view has no such connection: its frames come from the storage named in the
    // reader settings.
    if (!mAnalysisMode)
        connect(mViewThread, SIGNAL(started()), mViewThread, SLOT(connectNewFrameLive()), Qt::QueuedConnection);
}

// Makes the view's model in the session and its master cursor within one transaction. The steps
// depend on each other: the model's object name becomes mViewName, and createMasterCursor() builds
// the new cursor's name from it. On failure the model is removed and the name cleared, so the view
// object lives on without a model.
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
        // An encoded view of a file recorded without encoders falls back to the unencoded
        // behaviour.
        mEncoded = mEncoded && encoders.setup.isEncoded();
        mViewName = model->objectName();
        const QString master = createMasterCursor(masterCursorName);
        model->masterCursor.setValue(master);
        model->masterCursor.connectAffected(this, SLOT(masterCursorChanged()));
        if (auto* prefs = dynamic_cast<config::Prefs*>(param::Prefs::instance()))
            model->options.palette.setValue(prefs->defaultPalette.get());
        // The model starts at the positions the axes are reset to, the scan axis first and the
        // index axis second, the reverse of the argument order of setEncPos().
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

// The order is fixed by who uses what: the feed stops first so the rendering thread no longer
// draws, then the drawer and grid go, then the session objects, and the thread object last.
// Deleting the drawer before disconnectDataFeed() would take it from under a render in progress.
HView::~HView()
{
    disconnectDataFeed();
    delete mViewState.drawer;
    mViewState.drawer = nullptr;
    delete mViewState.grid;
    mViewState.grid = nullptr;
    // The cursors are taken out of the manager here and deleted inside the transaction below, so
    // their removal falls into the same commit as that of the model.
    const std::vector<HViewCursor*> cursors = mCursorManager.takeAllCursors();
    {
        // One commit takes the view's watchers, cursors, master cursor and model out of the session: the views that
        // follow them hear of it once.
        param::Transaction guard;
        try {
            // The watchers go before the cursors and the model, so that removing those does not
            // trip a breaker and call back into a view being destroyed.
            for (param::Param* breaker : std::initializer_list<param::Param*>{
                     mMasterCursorBreaker, mBasicBreaker, mCriticalBreaker, mMeasureBreaker, mRuntimeBreaker,
                     mZoneParamsBreaker, mPaletteBreaker, mClearBreaker, mOwnedMasterBreaker})
                delete breaker;
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't destroy master cursor breaker: %1").arg(e.message()));
        }
        for (HViewCursor* cursor : cursors)
            delete cursor;
        // Takes the session's list as a pointer to member, so one body serves cursors and views.
        // It catches everything, because an exception leaving a destructor ends the program; a
        // file already closed makes hviewFileOf() throw and is just logged.
        const auto removeFromSession = [this](auto list, const QString& name, const char* what) {
            try {
                auto& items = static_cast<session::Session&>(hviewFileOf(mFileKey).session()).*list;
                items.removeChild(items[name]);
            } catch (const Exception& e) {
                HLogger::error(e.message() + QStringLiteral(" (while deleting %1)").arg(QLatin1String(what)));
            } catch (...) {
                HLogger::error(QStringLiteral("UNKNOWN EXCEPTION (while deleting %1)").arg(QLatin1String(what)));
            }
        };
        // A master cursor joined from another view stays in the session. The view removes the one
        // it made, by the name it gave it, even if its model shows another cursor by then.
        if (mOwnsMasterCursor)
            removeFromSession(&session::Session::cursors, mOwnedMasterCursorName, "master cursor");
        if (!mViewName.isEmpty())
            removeFromSession(&session::Session::views, mViewName, "View in paramsys");
    }
    delete mViewThread;
    mViewThread = nullptr;
}

// Null when the model was never made, is gone or is of another class, or when the file is closed;
// nothing is thrown. The session owns the object, so the pointer must not be kept past the model's
// removal.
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

// Fails in two ways that callers must both handle: it throws when the file or the model is
// missing, and returns null when the model's reference leads to something that is not a cursor.
session::Cursor* HView::masterCursor() const
{
    param::Transaction guard;
    auto& session = static_cast<session::Session&>(hviewFileOf(mFileKey).session());
    auto* model = dynamic_cast<session::View2dData*>(session.views[mViewName]);
    if (!model)
        throw param::ChildNotFoundException(mViewName + QStringLiteral(" is not a 2D view model"));
    return dynamic_cast<session::Cursor*>(model->masterCursor.item());
}

// A type outside the list of names gives a text with the enum's type name and the number, so the
// result can be logged or shown for a bad type as well.
QString HView::viewTypeName() const
{
    const QStringList& names = enums::View2dType::strings.list();
    return mViewType >= 0 && mViewType < names.size()
               ? names.at(mViewType)
               : detail::outOfRangeEnumText(typeid(enums::View2dType::E).name(), mViewType);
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

// With a name, the view joins that existing cursor and does not own it; without one it makes its
// own. The result is the name of the cursor, or an empty string after a failure, which is logged
// here and not thrown, so addModel() goes on with an empty name.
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
            // Takes the first free number: for a view named V the names tried are Vcursor1,
            // Vcursor2 and so on, so a leftover cursor of an earlier view does not clash.
            for (int n = 1;; ++n) {
                name = QStringLiteral("%1cursor%2").arg(mViewName).arg(n);
                if (!cursors.hasChild(name))
                    break;
            }
            // The list is opened for the insertion and closed again, and the result committed,
            // before the cursor gets its point: a refused cursor throws before anything is set on
            // it.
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
        // Just the view's own cursor is placed on the first frame of both axes. A joined cursor
        // keeps the frame it stands on, since the views sharing it would move along.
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

// Runs when the model's master cursor reference changes. A cursor that cannot be found, or whose
// owner view is gone, means that this view has lost what it follows and must close.
void HView::masterCursorChanged()
{
    try {
        param::Transaction guard;
        session::Cursor* cursor = masterCursor();
        if (!cursor)
            throw param::ChildNotFoundException(QStringLiteral("No master cursor"));
        // Called for its exception alone: a cursor without its owner view ends in the catch below.
        cursor->ownerView.item();
    } catch (const param::ChildNotFoundException&) {
        // The close request goes out before the signals are blocked; in the other order nobody
        // would hear it. Blocking then keeps further changes from asking for the close again.
        Q_EMIT signalCloseEvent(true);
        blockSignals(true);
    }
}

// The base has no value to give for a slice, so views that need one have to override this.
double HView::sliceValue(int) const
{
    return 0.0;
}

// Sets an atomic flag and nothing else, so hiding does not wait for the data-feed lock while a
// slice is being drawn.
void HView::widgetHidden()
{
    mDrawingSuspended.store(true);
}

// The flag is cleared before anything is asked for, or the thread could still refuse the render
// requested here. In states other than 1 and 3 no new frame is coming, so the settings are sent
// again, which reruns the pipeline; during loading that is left to the updates that follow.
void HView::widgetShown()
{
    mDrawingSuspended.store(false);
    const int state = mUserState.load();
    if (state != 1 && state != 3) {
        if (!mLoading)
            updateViewThreadSettings();
        return;
    }
    // Playing or recording, the newest frame refused while hidden is drawn now: the next one may be long to come.
    if (!QMetaObject::invokeMethod(mViewThread, "renderHeld", Qt::QueuedConnection))
        HLogger::error(QStringLiteral("Can't call renderHeld slot of mViewThread"));
}

// The notifier is replaced under the lock. Several callers of notifyFrame(), start() among them,
// hold that lock during the call, so a notifier must not wait for the rendering thread.
void HView::setFrameNotifier(FrameNotifier notifier)
{
    DatafeedMutexLocker locker(this);
    mFrameNotifier = std::move(notifier);
}

// Lays the view out for the current picture size and starts the thread. It runs again after a
// resize or a change of layout: the callbacks, scale and buffers are then rebuilt, and
// QThread::start() does nothing on a thread already running.
void HView::start()
{
    {
        DatafeedMutexLocker locker(this);
        // Without a picture size there is nothing to lay out; resize() calls this again once it
        // has one.
        if (mViewState.imageWidth == 0 || mViewState.imageHeight == 0)
            return;
        // The critical update may lay the view out again, which starts it again. A start that first lays out
        // what the last one read, at the size it read it for, reads nothing again: some views size their data by
        // the picture.
        const bool readFresh = mCriticalReadUnused && mCriticalReadWidth == mViewState.imageWidth &&
                               mCriticalReadHeight == mViewState.imageHeight;
        // The flag breaks a loop: the critical update's setters call resize(), which calls
        // start(), which would run the critical update again.
        if (!mInCriticalUpdate && !readFresh)
            updateParamSysCritical();
        mCriticalReadUnused = false;
        rebuildDrawCallbacks();
        computeIndexScale();
        clearBuffers();
        updateViewThreadSettings();
        mStarted = true;
        notifyFrame(0);
    }
    // Outside the lock, so the new thread does not at once wait for the one that starts it.
    mViewThread->start(QThread::InheritPriority);
}

// Cuts the view off from its data and waits until no render is in progress. It runs once: later
// calls, such as the one from the base destructor after a subclass's, return at the flag. If a
// render does not end within disconnectWaitMs, the backtrace is logged and the teardown goes on.
void HView::disconnectDataFeed()
{
    if (!mViewThread || mDataFeedDisconnected)
        return;
    mDataFeedDisconnected = true;
    mRunTimer.stop();
    // The mark comes first, since isWidgetDestroying() then makes the update and render requests
    // return early and no new work is queued during the waits.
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
    // Stopping is just a request here, so the loops below wait for a render that has already
    // begun.
    mViewThread->stop();
    disconnect(this, nullptr, nullptr, nullptr);
    // One time limit for both waits, not one each.
    QElapsedTimer timer;
    timer.start();
    // The waits sleep a millisecond between looks and say so once: a yield alone kept a core busy, and wrote a line a
    // turn, for as long as a stuck view rendered.
    if (isRendering())
        HLogger::debug(QStringLiteral("HView::disconnectDataFeed(): yielding thread... (A)"));
    while (isRendering()) {
        if (timer.elapsed() > disconnectWaitMs) {
            HLogger::error(QStringLiteral("disconnectDataFeed") +
                           QStringLiteral(" stuck first loop. %1").arg(Exception::backtrace(30).join('\n')));
            break;
        }
        QThread::msleep(1);
    }
    // The second wait looks at the rendering state while holding the lock. The first one looks
    // without it, so a render could begin between its last look and the next step; under the lock
    // the answer holds while it is read.
    for (bool said = false;; said = true) {
        {
            DatafeedMutexLocker locker(this);
            if (!isRendering())
                break;
        }
        if (!said)
            HLogger::debug(QStringLiteral("HView::disconnectDataFeed(): yielding thread... (B)"));
        if (timer.elapsed() > disconnectWaitMs) {
            HLogger::error(QStringLiteral("disconnectDataFeed") +
                           QStringLiteral(" stuck second loop. %1").arg(Exception::backtrace(30).join('\n')));
            break;
        }
        QThread::msleep(1);
    }
}

// Connects the thread's finished pictures to the widget's update(). A null widget is stored too,
// and isWidgetDestroying() then counts the view as being destroyed, so it asks nothing of the
// pipeline.
void HView::setWidget(QWidget* widget)
{
    mWidget = widget;
    if (widget)
        mViewThread->connectDisplayFrame(widget, SLOT(update()));
}

// An HViewWidget carries its own mark. For another widget the mark of its parent frame counts: no
// widget or no parent means destroyed, and a parent that is not a LayoutItem means alive.
bool HView::isWidgetDestroying() const
{
    if (auto* viewWidget = qobject_cast<const HViewWidget*>(mWidget.data()))
        return viewWidget->isDestroying();
    const QWidget* widget = mWidget.data();
    const QWidget* frame = widget ? widget->parentWidget() : nullptr;
    // Only the frame's atomic mark: the rendering thread must not read a QObject's properties.
    if (!frame)
        return true;
    const auto* item = qobject_cast<const LayoutItem*>(frame);
    return item && item->isDestroying();
}

// Sizes the drawer and restarts the view. The wanted size is remembered even when nothing can be
// done yet, so that applyPendingResize() can repeat the call later. Sizes of 1 or less are noted
// but do not lay the view out, and the old picture stays.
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
    // The drawer is made at the first usable resize and adapted afterwards, so until then code
    // that draws has to test it for null.
    if (!mViewState.drawer)
        mViewState.drawer = new H2dDrawer(target, width, height);
    else
        mViewState.drawer->h2dResizeDrawer(target, width, height);
    mViewState.drawer->h2dClearBuffer();
    mViewState.drawer->h2dSetMirror(isHorizontalAxisMirrored(), isVerticalAxisMirrored());
    mResizePending = false;
    // The image size, the drawer and the mirroring must be in place first, because start() lays
    // the buffers out from them. The cursors are placed after it, from the new layout.
    start();
    mCursorManager.refreshCursorsFromData();
    if (mDataDims.scanType < 2 && (mViewType == 0 || mViewType == 9))
        refreshCalibrationZone();
    if ((mAnalysisMode || mUserState == 2) && !mLoading)
        updateViewThreadSettings();
    // Cleared a second time because start() may have run the critical update, which marks a resize
    // as pending; left set, the next paint would lay the view out once more.
    mResizePending = false;
}

// Also catches a wanted size that differs from the picture although no flag is set, as after a
// call with a size of 1 or less. The resize may leave itself pending again, so a caller that needs
// the result has to look at the flag.
void HView::applyPendingResize()
{
    DatafeedMutexLocker locker(this);
    if (mResizePending || mRequestedWidth != mViewState.imageWidth || mRequestedHeight != mViewState.imageHeight)
        resize(mRequestedWidth, mRequestedHeight);
}

void HView::handBackPendingResize()
{
    // The exchange lets one request through at a time: while a call is queued, further ones return
    // here and do not flood the event queue. If queuing fails, the flag is cleared so that a later
    // request can try again.
    if (mResizeHandedBack.exchange(true))
        return;
    if (!zor::sync::invokeQueued(this, [this] { applyHandedBackResize(); })) {
        mResizeHandedBack.store(false);
        HLogger::error(QStringLiteral("Can't hand the pending resize to the GUI thread"));
    }
}

void HView::applyHandedBackResize()
{
    // Cleared first: a refusal after this one hands the resize back again.
    mResizeHandedBack.store(false);
    // The queued call can arrive after the feed was cut or while the widget goes; laying out then
    // would start a view that is ending.
    if (mDataFeedDisconnected || isWidgetDestroying())
        return;
    {
        DatafeedMutexLocker locker(this);
        applyPendingResize();
        // Still pending, the resize waits for the widget as one made while stopped does.
        if (mResizePending)
            return;
    }
    // The frame refused for its picture size is still held by the thread, and with the resize done
    // it can be drawn now.
    if (!QMetaObject::invokeMethod(mViewThread, "renderHeld", Qt::QueuedConnection))
        HLogger::error(QStringLiteral("Can't call renderHeld slot of mViewThread"));
}

// Copies the finished picture and lays the cursors and overlays over it, the missing-frame note
// last so that nothing covers it. A pending resize is carried out first under the same lock, so
// the drawer is not copied at an outdated size.
void HView::paint(QPainter* painter)
{
    if (mUserState == 0)
        return;
    DatafeedMutexLocker locker(this);
    applyPendingResize();
    // The sectorial and linear scans draw on a scene of their own.
    if (mViewState.drawer) {
        if (mViewType != 0 && mViewType != 9)
            mViewState.drawer->h2dBlit(0, 0, mViewState.imageWidth, mViewState.imageHeight, painter);
        mCursorManager.drawCursors(painter);
    }
    if (mViewState.partOverlayShown)
        paintPartOverlay(painter);
    if (mZoomMode)
        paintOverlay(painter);
    paintMissingFrameNote(painter);
}

// Chooses the text that explains an empty picture and reports whether it changed. A frame that is
// present and well formed gives an empty note, which removes the earlier one, and so does an
// exception while the file is read. Live views get no note.
bool HView::noteFrameShown(const session::CursorPos& point, long long frame)
{
    QString note;
    try {
        param::Transaction guard;
        config::File& file = hviewFileOf(mFileKey);
        const config::EncodersConfig& encoders = file.config().encoders();
        const bool raster = int(encoders.setup.get().value()) == enums::Encoder::Setup::SCAN_AND_INDEX_AXES;
        const Storage& storage = file.storage();
        // Asked for a range of one frame, firstLostFrame() returns that frame if it is lost. The
        // case is tested first, so a lost frame gets its own words and not those of a position
        // never reached.
        if (mAnalysisMode && frame >= 0 && storage.firstLostFrame(quint64(frame), quint64(frame)) == frame) {
            // Recorded, but another program cut it from the file since it was opened: not a frame a line missed.
            note = tr("%1 cannot be read any more").arg(storage.frameName(quint64(frame)));
        } else if (mAnalysisMode && encoders.setup.isEncoded() && frame >= 0 && !storage.holdsFrame(quint64(frame))) {
            // A position the encoder never reached: a raster's line that did not cover it, or a scan stopped before
            // its end (the scan keeps its length). Frames counted in time are all held. The scan position in the
            // user's unit, as the bars and labels give it.
            param::Leaf& position = const_cast<session::CursorPos&>(point).scanEncoderUser;
            const QString at = (position.uiLeaf() ? position.uiLeaf() : &position)->contentsString();
            note = raster ? tr("Line %1 recorded no frame at %2").arg(point.indexFrame() + 1).arg(at)
                          : tr("No frame was recorded at %1").arg(at);
        } else if (mAnalysisMode && frame >= 0 && frameWrittenOver(storage, quint64(frame))) {
            // Recorded and in the file, but another program wrote over its bytes: the view has no echo of it to
            // draw. Named as the exports that refuse it name it ("frame n" on a one-line recording).
            note = tr("%1 is damaged: its bytes do not have the form of a recorded frame")
                       .arg(storage.frameName(quint64(frame)));
        }
    } catch (const Exception&) {
        // Without the file's set-up nothing is told.
    }
    // A sentence: "Frame 12 ..." where the exports' sentences read "... frame 12 of".
    if (!note.isEmpty())
        note[0] = note[0].toUpper();
    // The settings are filled far more often than the note changes; the repaint and the true
    // result are kept for a real change.
    if (note == mMissingFrameNote)
        return false;
    mMissingFrameNote = note;
    if (QWidget* shown = widget())
        shown->update();
    return true;
}

// The verdict on the bytes is kept for one frame, the last one asked about, and formed again when
// the id changes. The test for a lost frame is made anew at each call that gets that far, because
// the file can lose a frame after the verdict was formed.
bool HView::frameWrittenOver(const Storage& storage, quint64 id)
{
    // Its bytes are read once per frame shown: the settings are also filled for each beam, gate or gain the view
    // follows.
    if (mCheckedFrame != qint64(id)) {
        // As the open and the exports judge it.
        mCheckedFrameMalformed = hcl::storedFrameForm(storage, id) == hcl::StoredFrameForm::Damaged;
        mCheckedFrame = qint64(id);
    }
    // A frame the file lost since reads as zeros in place: it keeps its own words.
    return mCheckedFrameMalformed && storage.firstLostFrame(id, id) < 0;
}

// Gives the box for the note centred in a picture of w by h pixels. The font is taken by value
// since it is made bold here; paintNote() must draw with the same bold font and flags, or the
// words would not fit the box.
QRect HView::noteBox(QFont font, int w, int h, const QString& note)
{
    font.setBold(true);
    // Broken into lines where the picture is narrower than the words.
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The words wrap 12 pixels short of the width and the box then grows by 6 on either side: in a
    // picture 200 wide the text has 188 and the padded box at most fills the width, unless a
    // single word is longer.
    const QRect text =
        QFontMetrics(font).boundingRect(QRect(0, 0, std::max(w - 12, 1), h), flags, note).adjusted(-6, -4, 6, 4);
    // Taller than the picture, it starts at the top: its opening words name the frame.
    return QRect(QPoint((w - text.width()) / 2, std::max((h - text.height()) / 2, 0)), text.size());
}

void HView::paintNote(QPainter* painter, const QString& note)
{
    if (note.isEmpty() || !painter || !painter->device())
        return;
    // The state is saved because the transform, font, pen and brush are changed below, and the
    // painter belongs to the caller.
    painter->save();
    // In the widget's pixels, whatever the scene's transform the painter came with.
    painter->resetTransform();
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    const QRect box = noteBox(font, painter->device()->width(), painter->device()->height(), note);
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 190));
    painter->drawRect(box);
    painter->setPen(Qt::white);
    painter->drawText(box, flags, note);
    painter->restore();
}

// Reflects a pixel inside the picture along the mirrored axes: at a width of 800, x = 100 becomes
// 700. Applied twice it gives the pixel back, so it also leads from a mirrored pixel to the plain
// one, and must be applied just once on the way to the screen.
void HView::mirrorPoint(int& x, int& y) const
{
    if (isHorizontalAxisMirrored())
        x = mViewState.imageWidth - x;
    if (isVerticalAxisMirrored())
        y = mViewState.imageHeight - y;
}

namespace {

// Without encoders the scan axis has no positions, so it is shown as an axis of frames. Other axes
// pass through unchanged.
cursor::Axis hviewShownAxis(const cursor::Axis& axis, int encodingMode)
{
    if (axis.type() == enums::Axis::SCAN_ENCODER && encodingMode == 0)
        return cursor::Axis(enums::Axis::FRAME);
    return axis;
}

} // namespace

// Orientations 2 and 3 swap the two axes given to the constructor. The result may be FRAME where
// the constructor was given SCAN_ENCODER, so code that looks for the scan axis itself must test
// mFirstAxis and mSecondAxis.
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

// Shows depth in place of the metal path when the depth path option is 1. The call names HView
// explicitly and so bypasses virtual dispatch: an override of horizontalAxis() can return this
// result without calling itself.
cursor::Axis HView::depthPathHorizontalAxis() const
{
    const cursor::Axis axis = HView::horizontalAxis();
    return mDepthPath == 1 && axis.type() == enums::Axis::METAL_PATH ? cursor::Axis(enums::Axis::Z) : axis;
}

cursor::Axis HView::depthPathVerticalAxis() const
{
    const cursor::Axis axis = HView::verticalAxis();
    return mDepthPath == 1 && axis.type() == enums::Axis::METAL_PATH ? cursor::Axis(enums::Axis::Z) : axis;
}

// Takes the beam the master cursor's first point stands on. When there is no cursor or point, or
// the point lies outside the scan area, beamIndex keeps the value it came with, so the caller's
// default holds.
void HView::takeMasterBeam(datasource::ExtractorSettings& settings)
{
    try {
        param::Transaction guard;
        session::Cursor* master = masterCursor();
        if (master && master->pointQty.get().value() > 0) {
            const session::CursorPos* point = master->point[0u];
            // The sign is tested before the conversion: a law of -1 cast to quint32 would become
            // 4294967295.
            if (point->isInScanArea.get().value() && point->focalLaw() >= 0)
                settings.beamIndex = quint32(point->focalLaw());
        }
    } catch (const param::ChildNotFoundException&) {
    }
}

// Wraps the slice in a list of one, so that peaks come from the same path as for a full list.
void HView::updateCursorsFromSlice(const datasource::Slice& slice)
{
    datasource::SliceList list;
    list.slices.append(slice);
    updateCursorsFromSliceList(list);
}

void HView::updateCursorsFromSliceList(const datasource::SliceList& list)
{
    prepareSlicesForCursors(list);
    int extractor = mExtractorKind;
    int cumulator = mCumulatorKind;
    mCursorManager.calculatePeaks(list, extractor, cumulator);
}

// Keeps the slices last drawn for exports and similar readers. The data-feed lock is taken before
// the slice mutex, and code that needs both must keep that order or two threads can block each
// other.
void HView::storeSliceList(const datasource::SliceList& list, int first, int second)
{
    DatafeedMutexLocker locker(this);
    std::lock_guard<std::mutex> guard(mStoredSliceMutex);
    mStoredSliceList.list = list;
    mStoredSliceList.first = first;
    mStoredSliceList.second = second;
}

// Returns a copy and takes the slice mutex alone, so a reader does not wait for the data-feed
// lock.
HView::StoredSliceList HView::storedSliceList() const
{
    std::lock_guard<std::mutex> guard(mStoredSliceMutex);
    return mStoredSliceList;
}

// The index position comes first and the scan position second. mEncoderPositions keeps that order,
// but in encoderAxes the scan axis is entry 0 and the index axis entry 1, so the two must not be
// copied across by index.
void HView::setEncPos(double indexPosition, double scanPosition, double third)
{
    const double previousIndex = mEncoderPositions[0];
    bool indexAxis = false;
    bool scanAxis = false;
    for (const cursor::AxisDescriptor& descriptor : linkableAxes()) {
        indexAxis = indexAxis || descriptor.axis == enums::Axis::INDEX_ENCODER;
        scanAxis = scanAxis || descriptor.axis == enums::Axis::SCAN_ENCODER;
    }
    // Concerns live views along the index axis alone: a view that also has the scan axis keeps its
    // picture, and in analysis mode the frames are read again anyway.
    if (indexAxis && !scanAxis && !mAnalysisMode) {
        // A new index line starts a new picture: the frames of the two positions tell.
        bool newLine = indexPosition != previousIndex;
        try {
            param::Transaction guard;
            const config::EncodersConfig::Encoder& axis = hviewFileOf(mFileKey).config().encoders().indexAxis;
            // Positions are compared by grid step, so a small movement of the encoder inside one
            // step keeps the picture. If the file cannot be read, the plain comparison above
            // decides.
            newLine = axis.stepAt(indexPosition) != axis.stepAt(previousIndex);
        } catch (const Exception&) {
        }
        if (newLine) {
            DatafeedMutexLocker locker(this);
            if (mViewState.drawer)
                mViewState.drawer->h2dClearBuffer();
            allocateAccumulation();
            // The length and fill colour stay as they were and just the contents are dropped, as
            // the layout itself has not changed.
            resizeCellBuffer(mViewState.colorLineLength, mViewState.colorLineFill);
        }
    }
    mEncoderPositions[0] = indexPosition;
    mEncoderPositions[1] = scanPosition;
    mEncoderPositions[2] = third;
    mDataDims.encoderAxes[1].position = indexPosition;
    mDataDims.encoderAxes[0].position = scanPosition;
    notifyFrame(9);
    notifyFrame(0);
}

// The envelope trace and the calibration zone share one callback, so it is added when either is
// shown. envelopeForZone is set in both cases, also back to false when the zone is gone.
void HView::addEnvelopeCallback()
{
    mViewState.envelopeForZone = mCalibrationZoneShown;
    if (mDataDims.dataResolution == 1 && (mViewState.envelopeShown || mCalibrationZoneShown))
        drawCallbacks.append(&updateEnvelopeCallback);
}

// The order of the calls is the order of drawing: preparation and clearing come before the
// colouring, background, reference and lines follow, and later steps lie over earlier ones.
// Callers hold the data-feed lock, because the rendering thread runs through this list.
void HView::rebuildDrawCallbacks()
{
    drawCallbacks.clear();
    addPrepareCallback();
    addEnvelopeCallback();
    if (mViewState.envelopeShown)
        envelopeHook();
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

// Builds the table that turns a sample value into a colour: the palette's stops are squeezed
// between the two thresholds, drawn as a gradient one pixel high, and the pixels copied out.
void HView::setPalette(const QString& name, double low, double high, double referenceScale, bool force)
{
    // The thresholds are compared with a tolerance. The rectification and the depth mode also
    // shape the table but are not compared, so a caller that changed those has to pass force.
    if (!force && name == mViewState.paletteName && math::fuzzyCompare(low, mPaletteLowThreshold, 1e-9) &&
        math::fuzzyCompare(high, mPaletteHighThreshold, 1e-9))
        return;
    DatafeedMutexLocker locker(this);
    const QMap<QString, HColorPalette>& palettes = globalViewPalettes();
    QString chosen = name;
    // Without the named palette the view draws at once with the default one, or with a grey ramp when even that is
    // missing, never with no colours at all.
    HColorPalette grey;
    grey.stops = {{0.0, Qt::black}, {1.0, Qt::white}};
    const HColorPalette* palette = &grey;
    if (const auto found = palettes.constFind(chosen); found != palettes.constEnd()) {
        palette = &found.value();
        mMissingPalette.clear();
    } else {
        // Said once, not at every update that asks for the same missing palette.
        if (mMissingPalette != name)
            HLogger::error(QStringLiteral("palette \"%1\" does not exist, reverting to Rainbow palette").arg(name));
        mMissingPalette = name;
        chosen = QStringLiteral("Rainbow");
        if (const auto rainbow = palettes.constFind(chosen); rainbow != palettes.constEnd())
            palette = &rainbow.value();
    }
    mViewState.paletteName = chosen;
    mPaletteLowThreshold = low;
    mPaletteHighThreshold = high;
    const bool symmetric = mRectification != 0 || mDepthMode;
    // Thresholds are divided by 200 to give places on the ramp. For a signed signal and a
    // reference scale of 100 the offset is (200 - 100) / 400 = 0.25, so thresholds of 0 and 100
    // lie at 0.25 and 0.75; rectified or in depth mode they lie at 0 and 0.5.
    const double offset = symmetric ? 0.0 : (200.0 - referenceScale) / 400.0;
    mViewState.paletteStops =
        gui::paletteGradientStops(palette->stops, offset + low / 200.0, offset + high / 200.0, symmetric);

    QImage ramp(8190, 1, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read. The gradient stops at 8184
        // and the last pixels repeat its end colour.
        QLinearGradient gradient(0, 0, 8184, 0);
        gradient.setStops(mViewState.paletteStops);
        QPainter painter(&ramp);
        painter.fillRect(ramp.rect(), gradient);
    }
    QVector<QRgb>& table = mViewState.colorTable;
    // Three entries follow the 8190 ramp colours, at 8190, 8191 and 8192: no data, no interface
    // echo and filtered. Code that looks colours up relies on these places, so the ramp's width
    // cannot change alone.
    table.resize(ramp.width() + 3);
    const auto* line = reinterpret_cast<const QRgb*>(ramp.constScanLine(0));
    std::copy(line, line + ramp.width(), table.begin());
    table[8190] = palette->noDataColor.rgb();
    table[8191] = palette->noIftColor.rgb();
    table[8192] = palette->filteredColor.rgb();
}

void HView::notifyFrame(int code)
{
    // A view without a notifier is normal, for instance before setFrameNotifier() is called; the
    // codes are then dropped.
    if (mFrameNotifier)
        mFrameNotifier(code);
}

// ---- Update classes

namespace {

// The session of the view's file.
session::Session& hviewSessionOf(const QString& fileKey)
{
    return static_cast<session::Session&>(hviewFileOf(fileKey).session());
}

config::Scan& hviewScanOf(const QString& fileKey, const QString& scanId)
{
    auto* scan = dynamic_cast<config::Scan*>(static_cast<param::Param&>(hviewFileOf(fileKey).config().scans())[scanId]);
    if (!scan)
        throw param::ChildNotFoundException(scanId + QStringLiteral(" is not a scan"));
    return *scan;
}

session::View2dData& hviewModelOf(const QString& fileKey, const QString& viewName)
{
    auto* model = dynamic_cast<session::View2dData*>(hviewSessionOf(fileKey).views[viewName]);
    if (!model)
        throw param::ChildNotFoundException(viewName + QStringLiteral(" is not a 2D view model"));
    return *model;
}

// The value of a leaf child of that name; the child must exist.
double hviewNumber(param::Param& owner, const QString& name)
{
    return owner[name]->value().toDouble();
}

// Makes the breaker watch the children of that name that the owner has.
void hviewWatch(param::Param* breaker, param::Param* owner, std::initializer_list<const char*> names)
{
    // The preferences or the wedge position can be missing, and a null owner then simply adds
    // nothing. A name the owner lacks is skipped as well, without a log line, so a misspelt name
    // here goes unnoticed.
    if (!owner)
        return;
    for (const char* name : names) {
        if (param::Param* child = owner->findChild(QString::fromLatin1(name)))
            breaker->addDependency(child);
    }
}

void hviewWatch(param::Param* breaker, param::Param& leaf)
{
    breaker->addDependency(&leaf);
}

// A threshold in percent of full-screen height as a sample value, halves up.
qint16 hviewThresholdSample(double percent)
{
    // 100 percent gives 16376, the amplitudeMax of the 16-bit layout, and 80 percent gives
    // floor(13100.8 + 0.5) = 13101.
    return qint16(std::floor(percent * 32752.0 * 0.005 + 0.5));
}

// The refracted angles of the scan's beams, in degrees.
QVector<float> hviewBeamAngles(const config::Scan& scan)
{
    const QVector<flc::FocalLawTxRx>& laws = scan.focalLawList.get();
    QVector<float> angles;
    angles.reserve(laws.size());
    for (const flc::FocalLawTxRx& law : laws)
        angles.append(float(law.tx.refractedAngleDeg));
    return angles;
}

// The spread of the beams' exit points along X.
double hviewExitSpan(const config::Scan& scan)
{
    const QVector<config::Scan::InterExitPoint>& points = scan.interExitPointList.get();
    if (points.isEmpty())
        return 0.0;
    // Starts from the first point and widens both ways, so the order of the beams does not matter:
    // exits at 2.0, 5.5 and 3.0 span 3.5. One point spans 0.
    double low = points.first().startPoint.x();
    double high = low;
    for (const config::Scan::InterExitPoint& point : points) {
        low = std::min(low, point.startPoint.x());
        high = std::max(high, point.startPoint.x());
    }
    return high - low;
}

} // namespace

// To be called once the view is built. It subscribes before it reads, so a change that arrives
// during the updates trips a breaker and is not lost.
void HView::startView()
{
    subscribeToParamSys();
    updateAll();
    // The view types that are frozen in pause; a new type that needs this has to be added here.
    static const int freezingKinds[] = {5, 6, 7, 18, 20, 21, 22, 24, 26, 28, 29, 41, 42};
    mFrozenInPause =
        std::find(std::begin(freezingKinds), std::end(freezingKinds), mViewType) != std::end(freezingKinds);
}

// Runs the update slots in an order they rely on. The critical update sets the rectification and
// the depth mode, from which the palette computes its offset, so the palette comes last. The state
// comes late too: a resize refused while the state was 0 is still pending then, and a change of
// state asks for the paint that carries it out.
void HView::updateAll()
{
    updateParamSysBasic();
    updateParamSysMeasure();
    updateParamSysCritical();
    updateParamSysRuntime();
    updateParamSysState();
    updatePalette();
}

// Ties each breaker to its slot and to the parameters that concern it, so one commit that changes
// several of them leads to one update per breaker. What a parameter touches decides its breaker:
// the layout is critical, the frame window runtime, and what merely reruns the pipeline belongs to
// the master cursor breaker.
void HView::subscribeToParamSys()
{
    try {
        param::Transaction guard;
        const std::pair<param::Param*, const char*> connections[] = {
            {mMasterCursorBreaker, SLOT(updateViewThreadSettings())}, {mBasicBreaker, SLOT(updateParamSysBasic())},
            {mCriticalBreaker, SLOT(updateParamSysCritical())},       {mMeasureBreaker, SLOT(updateParamSysMeasure())},
            {mRuntimeBreaker, SLOT(updateParamSysRuntime())},         {mClearBreaker, SLOT(slotClear())},
            {mZoneParamsBreaker, SLOT(refreshCalibrationZone())},     {mPaletteBreaker, SLOT(updatePalette())},
            {mOwnedMasterBreaker, SLOT(followOwnedMasterCursor())}};
        // The old dependencies are dropped first, so subscribing again after the master cursor
        // changed stops watching the former one. A subclass that adds its own must do so after
        // calling the base.
        for (const auto& connection : connections) {
            connection.first->clearDependencies();
            connection.first->connectAffected(this, connection.second);
        }
        param::Param* prefs = param::Prefs::instance();
        config::File& file = hviewFileOf(mFileKey);
        config::Config& config = file.config();
        config::EncodersConfig& encoders = config.encoders();
        config::Inspection& inspection = config.inspection();
        config::Part& part = config.part();
        config::Scan& scan = hviewScanOf(mFileKey, mScanId);
        auto* model = dynamic_cast<session::View2dData*>(hviewSessionOf(mFileKey).views.findChild(mViewName));
        if (!model) {
            HLogger::fatal(QStringLiteral("HView::subscribeToParamSys: NO VIEW?!?"));
            return;
        }
        session::ViewOptions2dData& options = model->options;
        session::Cursor* master = nullptr;
        param::Param* wedgePosition = nullptr;
        // A missing cursor or probe is logged and the rest still subscribed. If just the probe
        // lookup fails, master keeps its value and its points are watched below; without a master
        // those blocks are skipped.
        try {
            master = dynamic_cast<session::Cursor*>(model->masterCursor.item());
            param::Param* probe = scan.probeNameRx.item();
            wedgePosition = probe ? (*probe)[QStringLiteral("wedgePos")] : nullptr;
            if (!master)
                throw param::ChildNotFoundException(QStringLiteral("No master cursor"));
        } catch (const Exception&) {
            HLogger::fatal(QStringLiteral("HView::subscribeToParamSys: NO MASTER CURSOR, or NO RX PROBE?!?"));
        }
        config.userState().connectAffected(this, SLOT(updateParamSysState()));

        const int kind = int(scan.type.get().value());
        const int setup = int(encoders.setup.get().value());
        const bool encoded =
            setup == enums::Encoder::Setup::SCAN_AXIS_ONLY || setup == enums::Encoder::Setup::SCAN_AND_INDEX_AXES;

        hviewWatch(mCriticalBreaker, prefs, {"uiPalette"});
        hviewWatch(mCriticalBreaker, inspection.encodedAxisReference);
        for (param::Param* option : std::initializer_list<param::Param*>{
                 &options.partOverlay, &options.antialiasing, &options.nbSkips, &options.orientation,
                 &options.scrollingMode, &options.encodedScrollingMode, &options.depthPathMode, &options.depthPath})
            hviewWatch(mCriticalBreaker, *option);
        // The frame window is watched twice in analysis mode: here because the layout depends on
        // it, and by the runtime breaker because positions and frame count do.
        if (mAnalysisMode) {
            hviewWatch(mCriticalBreaker, options.frameStart);
            hviewWatch(mCriticalBreaker, options.frameRange);
        }
        hviewWatch(mCriticalBreaker, &scan,
                   {"startPath", "rangePath", "bucketsPerBeam", "samplesPerBeam", "beamQty", "signalRectification"});
        if (kind == enums::Scan::Type::SECTORIAL)
            hviewWatch(mCriticalBreaker, &scan, {"angularResolution", "effectiveStartAngle", "effectiveStopAngle"});
        else if (kind == enums::Scan::Type::LINEAR)
            hviewWatch(mCriticalBreaker, &scan, {"angle"});

        hviewWatch(mBasicBreaker, encoders.setup);

        // An unencoded live view gets no runtime dependency from these branches: it has neither
        // encoder positions nor a replay window that could change.
        if (encoded) {
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.start);
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.stop);
            if (mAnalysisMode) {
                hviewWatch(mRuntimeBreaker, options.frameStart);
                hviewWatch(mRuntimeBreaker, options.frameRange);
            }
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.step);
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.invert);
            if (setup == enums::Encoder::Setup::SCAN_AND_INDEX_AXES) {
                hviewWatch(mRuntimeBreaker, encoders.indexAxis.start);
                hviewWatch(mRuntimeBreaker, encoders.indexAxis.stop);
                hviewWatch(mRuntimeBreaker, encoders.indexAxis.step);
                hviewWatch(mRuntimeBreaker, encoders.indexAxis.invert);
            }
        } else if (mAnalysisMode) {
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.start);
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.step);
            hviewWatch(mRuntimeBreaker, encoders.scanAxis.stop);
            hviewWatch(mRuntimeBreaker, options.frameStart);
            hviewWatch(mRuntimeBreaker, options.frameRange);
        }

        hviewWatch(mMeasureBreaker, prefs, {"unitSystem"});
        hviewWatch(mMeasureBreaker, wedgePosition, {"rotationZ"});
        hviewWatch(mMeasureBreaker, &scan, {"travelMode", "velocity"});
        hviewWatch(mMeasureBreaker, options.aspectRatioModeToggle);

        hviewWatch(mBasicBreaker, &scan, {"gain"});
        hviewWatch(mBasicBreaker, part.thickness);

        if (master) {
            const QList<session::CursorPos*> points = master->points();
            for (const cursor::AxisDescriptor& descriptor : linkableAxes()) {
                const bool frameAxis = descriptor.axis == enums::Axis::SCAN_ENCODER ||
                                       descriptor.axis == enums::Axis::INDEX_ENCODER ||
                                       descriptor.axis == enums::Axis::FRAME;
                // Live, the encoders move these leaves all the time; watched, each move would send
                // the pipeline settings again.
                if (frameAxis && !mAnalysisMode)
                    continue;
                const cursor::Axis axis(descriptor.axis);
                for (session::CursorPos* point : points) {
                    // An axis without a leaf for the point gives null and is left out.
                    if (param::Leaf* leaf = axis.displayLeaf(point))
                        mMasterCursorBreaker->addDependency(leaf);
                }
            }
            // A view on the scan axis reads the frame of the frame leaves, which the analysis bar steps without
            // moving the encoder position.
            const QList<cursor::AxisDescriptor> linked = linkableAxes();
            const bool onScanAxis = std::any_of(linked.begin(), linked.end(), [](const cursor::AxisDescriptor& d) {
                return d.axis == enums::Axis::SCAN_ENCODER || d.axis == enums::Axis::FRAME;
            });
            if (mAnalysisMode && onScanAxis) {
                for (session::CursorPos* point : points) {
                    mMasterCursorBreaker->addDependency(&point->scanFrameLeaf());
                    mMasterCursorBreaker->addDependency(&point->indexFrameLeaf());
                }
            }
            // A view on one index line of a raster reads the frames of the line the index frame names.
            const bool onIndexAxis = std::any_of(linked.begin(), linked.end(), [](const cursor::AxisDescriptor& d) {
                return d.axis == enums::Axis::INDEX_ENCODER;
            });
            if (mAnalysisMode && onIndexAxis && !onScanAxis) {
                for (session::CursorPos* point : points)
                    mMasterCursorBreaker->addDependency(&point->indexFrameLeaf());
            }
            // The cursor the view owns follows every frame step of the one it shows, the scan's too, which does not
            // rerun the view.
            if (mAnalysisMode && mOwnsMasterCursor && master->objectName() != mOwnedMasterCursorName &&
                !points.isEmpty()) {
                mOwnedMasterBreaker->addDependency(&points.first()->scanFrameLeaf());
                mOwnedMasterBreaker->addDependency(&points.first()->indexFrameLeaf());
            }
        }
        hviewWatch(mMasterCursorBreaker, &scan, {"iftActive", "iftGateStart", "iftGateRange", "iftGateThreshold"});
        hviewWatch(mMasterCursorBreaker, options.iftCulling);
        hviewWatch(mMasterCursorBreaker, &scan, {"softwareGain"});
        if (kind == enums::Scan::Type::TOFD) {
            hviewWatch(mMasterCursorBreaker, &scan,
                       {"lwRemovalActive", "lWRemovalIndicators", "lwRemovalThreshold", "lwRemovalZoneStart",
                        "lwRemovalZoneRange"});
        }

        // These leaves are connected to refreshEncPos() directly and without a breaker, and live
        // too: the displayed position follows an encoder even where the pipeline is not rerun.
        if (master) {
            const enums::Axis::E horizontal = horizontalAxis().type();
            const enums::Axis::E vertical = verticalAxis().type();
            const auto either = [&](enums::Axis::E kind) { return horizontal == kind || vertical == kind; };
            if (either(enums::Axis::SCAN_ENCODER) || either(enums::Axis::FRAME)) {
                for (session::CursorPos* point : master->points()) {
                    if (param::Leaf* leaf = cursor::Axis(enums::Axis::SCAN_ENCODER).displayLeaf(point))
                        leaf->connectAffected(this, SLOT(refreshEncPos()));
                }
            }
            if (either(enums::Axis::INDEX_ENCODER)) {
                for (session::CursorPos* point : master->points()) {
                    if (param::Leaf* leaf = cursor::Axis(enums::Axis::INDEX_ENCODER).displayLeaf(point))
                        leaf->connectAffected(this, SLOT(refreshEncPos()));
                }
            }
        }

        // The calibration zones are drawn by view types 0 and 9 on sectorial and linear scans, so
        // other views do not watch their parameters.
        if ((kind == enums::Scan::Type::SECTORIAL || kind == enums::Scan::Type::LINEAR) &&
            (mViewType == 0 || mViewType == 9)) {
            hviewWatch(mZoneParamsBreaker, &scan,
                       {"sensitivityZoneStart", "sensitivityZoneRange", "wedgeDelayZoneStart", "wedgeDelayZoneRange",
                        "wedgeDelayZoneBeamStart", "wedgeDelayZoneBeamRange", "tcgWizardZoneStart",
                        "tcgWizardZoneRange", "sensitivityZoneBeamStart", "sensitivityZoneBeamRange"});
        }

        hviewWatch(mPaletteBreaker, options.palette);
        hviewWatch(mPaletteBreaker, options.lowThreshold);
        hviewWatch(mPaletteBreaker, options.highThreshold);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::subscribeToParamSys  : %1").arg(e.message()));
    }
}

void HView::updateParamSysBasic()
{
    // The cursors read the part thickness in the rendering thread, under this lock.
    DatafeedMutexLocker locker(this);
    try {
        param::Transaction guard;
        // Setting the breaker back inside the transaction that reads the values arms it for the
        // next change. The other update slots do the same.
        mBasicBreaker->setValue(BaseType<bool>(false));
        config::Part& part = hviewFileOf(mFileKey).config().part();
        mPartThickness = part.thickness.get().value();
        mPartRadius = part.radius.get().value();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::updateParamSysBasic  : %1").arg(e.message()));
    }
}

// Reads again what the layout depends on. Its setters may resize the view and call start(), so the
// call can come round again through the flag; the old value is saved and put back, as the end of
// an inner update must not clear it for the outer one.
void HView::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    const bool nested = mInCriticalUpdate;
    mInCriticalUpdate = true;
    try {
        updateParamSysCriticalLocked();
        // Tells start() that fresh values are waiting, read for this picture size, so it need not
        // read them again. After a failure start() makes its own attempt.
        mCriticalReadUnused = true;
        mCriticalReadWidth = mViewState.imageWidth;
        mCriticalReadHeight = mViewState.imageHeight;
    } catch (const Exception& e) {
        mCriticalReadUnused = false;
        HLogger::error(QStringLiteral("Failed in HView::updateParamSysCritical  : %1").arg(e.message()));
    }
    mInCriticalUpdate = nested;
}

// Works in two halves: inside the transaction the parameters are read and the options copied to
// locals, and after it the layout is rebuilt and the options applied. The setters resize and
// restart the view, which is kept out of the reading transaction.
void HView::updateParamSysCriticalLocked()
{
    bool dataSizeDue = false;
    bool haveModel = false;
    int orientation = 0;
    bool partOverlay = false;
    bool antialiasing = false;
    int scrollingMode = 0;
    int encodedScrollingMode = 0;
    bool depthMode = false;
    int depthPath = 0;
    {
        param::Transaction guard;
        mCriticalBreaker->setValue(BaseType<bool>(false));
        config::File& file = hviewFileOf(mFileKey);
        config::Scan& scan = hviewScanOf(mFileKey, mScanId);
        mDataDims.scanType = int(scan.type.get().value());
        mCurvedPA = scan.isCurvedPA();
        mDataDims.pathEnd = float(scan.stopPath.get().value());
        mDataDims.pathStart = float(scan.startPath.get().value());
        // TOFD scans and conventional scans without focal laws have no list of beam angles, and
        // the arrays keep their former content.
        if (mDataDims.scanType != enums::Scan::Type::TOFD &&
            (mDataDims.scanType != enums::Scan::Type::CONVENTIONAL || !scan.focalLawList.get().isEmpty())) {
            mDataDims.beamAnglesDeg = hviewBeamAngles(scan);
            mDataDims.beamAnglesRad.resize(mDataDims.beamAnglesDeg.size());
            for (int i = 0; i < mDataDims.beamAnglesDeg.size(); ++i)
                mDataDims.beamAnglesRad[i] = float(mDataDims.beamAnglesDeg[i] * 3.141592653589793 / 180.0);
        }
        const auto samples = unsigned(hviewNumber(scan, QStringLiteral("bucketsPerBeam")));
        // A new sample count shows the full path again: 512 samples give a window of 0 to 511. The
        // buffers are rebuilt here just for the layouts compared below; the call is put off with
        // dataSizeDue until the transaction has ended.
        if (samples != mDataDims.samplesPerBeam) {
            mDataDims.samplesPerBeam = samples;
            mViewState.firstSample = 0;
            mViewState.lastSample = int(samples) - 1;
            dataSizeDue = dataSizeDue || MDataSizeChanged == &HView::dataSizeChangedSingleBeam ||
                          MDataSizeChanged == &HView::dataSizeChangedFrame ||
                          MDataSizeChanged == &HView::dataSizeChangedBeams;
        }
        // As for the samples: a new beam count resets the shown beams to the whole range, and for
        // the two layouts named here the buffers follow.
        const int beams = int(hviewNumber(scan, QStringLiteral("beamQty")));
        if (beams != mDataDims.beamCount) {
            mDataDims.beamCount = beams;
            mViewState.firstBeam = 0;
            mViewState.lastBeam = beams - 1;
            dataSizeDue = dataSizeDue || MDataSizeChanged == &HView::dataSizeChangedFrame ||
                          MDataSizeChanged == &HView::dataSizeChangedBeamFrames;
        }
        // An enum leaf converts to int, not to double.
        mRectification = scan[QStringLiteral("signalRectification")]->value().toInt();
        mDataDims.rectifiedSignal = mRectification != 0;
        const int resolution = int(file.config().inspection().dataRes.get().value());
        if (resolution == enums::DataResolution::BITS_16) {
            mDataDims.dataResolution = resolution;
            // Signed signals run from -16376 to 16376 and rectified ones from 0. 16376 is what
            // hviewThresholdSample() gives for 100 percent, and the 16377 levels count 0 to 16376.
            mViewState.amplitudeMin = mRectification == 0 ? -16376 : 0;
            mViewState.amplitudeMax = 16376;
            mDataDims.valueLevels = 16377;
        } else {
            HLogger::error(QStringLiteral("Unsupported DataResolution"));
        }
        notifyFrame(0);
        if (mViewState.drawer)
            mViewState.drawer->h2dSetForegroundColor(param::Prefs::uiPaletteForeground());
        // Has the next paint lay the view out again even when none of the options below changed. A
        // resize() that completes clears the mark.
        mResizePending = true;
        if (auto* model = dynamic_cast<session::View2dData*>(hviewSessionOf(mFileKey).views.findChild(mViewName))) {
            haveModel = true;
            const session::ViewOptions2dData& options = model->options;
            orientation = int(options.orientation.get().value());
            partOverlay = options.partOverlay.get().value();
            antialiasing = options.antialiasing.get().value();
            scrollingMode = int(options.scrollingMode.get().value());
            encodedScrollingMode = int(options.encodedScrollingMode.get().value());
            depthMode = int(options.depthPathMode.get().value()) == 1;
            depthPath = int(options.depthPath.get().value());
        }
    }
    if (dataSizeDue) {
        if (MDataSizeChanged)
            (this->*MDataSizeChanged)();
        else
            HLogger::error(QStringLiteral("MDataSizeChanged != NULL"));
    }
    if (haveModel) {
        // Orientation first: the later setters may call resize(), which lays the picture out by
        // the orientation in force. They return early when their value is unchanged and the view
        // is not loading, so an ordinary update does not restart the view several times.
        setOrientation(orientation, false);
        mViewState.partOverlayShown = partOverlay;
        mViewState.antialiasedTrace = antialiasing;
        setScrollingMode(scrollingMode);
        setEncodedScrollingMode(encodedScrollingMode);
        setDepthMode(depthMode);
        setDepthPath(depthPath);
        notifyFrame(0);
    }
    requestRender();
}

// During loading an equal value is applied too, since the view may not have been laid out with it
// yet. The wanted size is used, not the current one, so a resize still pending is not undone.
void HView::setScrollingMode(int mode)
{
    if (!mLoading && mode == mScrollingMode)
        return;
    mScrollingMode = mode;
    resize(mRequestedWidth, mRequestedHeight);
}

// Works like setScrollingMode(), for the mode of encoded recordings.
void HView::setEncodedScrollingMode(int mode)
{
    if (!mLoading && mode == mEncodedScrollingMode)
        return;
    mEncodedScrollingMode = mode;
    resize(mRequestedWidth, mRequestedHeight);
}

// Gives the sentence to show when depth mode cannot colour this scan, and an empty string when it
// can. A scan that cannot be read, or a data resolution other than 1, refuses nothing.
QString HView::stripeDepthRefusal() const
{
    int type = 0;
    try {
        param::Transaction guard;
        type = int(hviewScanOf(mFileKey, mScanId).type.get().value());
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HView::stripeDepthRefusal : ") + e.message());
        return QString();
    }
    if (mDataDims.dataResolution != 1 || depthCScanStripesDrawable(type))
        return QString();
    return tr("Depth Mode colours the C-scan of a linear or conventional scan only; this view shows a %1 scan.")
        .arg(type == enums::Scan::Type::TOFD ? tr("TOFD") : tr("sectorial"));
}

void HView::setDepthMode(bool depthMode)
{
    if (!mLoading && depthMode == mDepthMode)
        return;
    {
        DatafeedMutexLocker locker(this);
        // A new choice of mode may log its refusal again; until then the rendering thread says it
        // once and not per slice.
        mViewState.depthRefusalLogged = false;
    }
    mDepthMode = depthMode;
    resize(mRequestedWidth, mRequestedHeight);
}

// The orientation is applied again by force although it is unchanged, because the cursors' axes
// depend on the depth path and setOrientation() is where they are set.
void HView::setDepthPath(int depthPath)
{
    mDepthPath = depthPath;
    setOrientation(mViewState.orientation, true);
    if (!mLoading)
        notifyFrame(0);
}

// The wanted orientation first passes through placedOrientation(), so the one in force may differ
// from the argument. orientationChanged() is called even when nothing changed, while the cursors'
// axis frame is rebuilt just on a change, during loading or by force.
void HView::setOrientation(int orientation, bool force)
{
    orientation = placedOrientation(orientation);
    const bool changed = orientation != mViewState.orientation;
    if (changed) {
        // The rendering thread reads the orientation while it colours a slice. Only a change takes the lock: the
        // extractor settings ask for the same orientation again inside their transaction.
        DatafeedMutexLocker locker(this);
        mViewState.orientation = orientation;
    }
    orientationChanged(orientation);
    if (force || mLoading || changed) {
        cursor::Axis vertical = verticalAxis();
        cursor::Axis horizontal = horizontalAxis();
        bool depthPathEnabled = false;
        try {
            param::Transaction guard;
            depthPathEnabled = hviewModelOf(mFileKey, mViewName).options.depthPath.optionEnabled();
        } catch (const Exception&) {
        }
        // The picture may be labelled in depth while the cursors need the metal path axis, so Z is
        // replaced for them. At most one axis is replaced, and the vertical one is looked at
        // first. If the option cannot be read, the axes stay as they are.
        if (mDepthPath == 1 && depthPathEnabled) {
            if (vertical.type() == enums::Axis::Z)
                vertical = cursor::Axis(enums::Axis::METAL_PATH);
            else if (horizontal.type() == enums::Axis::Z)
                horizontal = cursor::Axis(enums::Axis::METAL_PATH);
        }
        mCursorManager.setAxisFrame(cursor::MoveProperties(horizontal, vertical, mLockedInScanArea,
                                                           isHorizontalAxisMirrored(), isVerticalAxisMirrored()));
    }
    if (changed && !mLoading) {
        notifyFrame(0);
        notifyFrame(5);
    }
}

// Acts on what really changed: another unit system needs a new layout and a repaint, another
// travel mode just a repaint, and another velocity a new layout at the next paint.
void HView::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    try {
        param::Transaction guard;
        mMeasureBreaker->setValue(BaseType<bool>(false));
        config::Scan& scan = hviewScanOf(mFileKey, mScanId);
        param::Param* prefs = param::Prefs::instance();
        const int unitSystem = prefs ? int(hviewNumber(*prefs, QStringLiteral("unitSystem"))) : 0;
        if (unitSystem != mUnitSystem) {
            mUnitSystem = unitSystem;
            mResizePending = true;
            askForWidgetUpdate();
        }
        const int travelMode = int(scan.travelMode.get().value());
        if (travelMode != mTravelMode) {
            mTravelMode = travelMode;
            askForWidgetUpdate();
        }
        const double velocity = scan.velocity.get().value();
        // Written as a negated equality, so a velocity that is not a number counts as a change
        // too.
        if (!(velocity == mDataDims.velocity)) {
            mDataDims.velocity = velocity;
            mResizePending = true;
        }
        notifyFrame(0);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::updateParamSysMeasure  : %1").arg(e.message()));
    }
}

// The reading happens in the helper and its transaction; the size callback runs after that has
// closed but still under the lock, so the rendering thread does not meet a new frame count with
// old buffers. If the reading throws, the count is not reported as changed and no buffers are
// rebuilt.
void HView::updateParamSysRuntime()
{
    DatafeedMutexLocker locker(this);
    bool lineCountChanged = false;
    try {
        updateParamSysRuntimeLocked(lineCountChanged);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::updateParamSysRuntime  : %1").arg(e.message()));
    }
    if (lineCountChanged && MDataSizeChanged)
        (this->*MDataSizeChanged)();
}

// Derives the positions of the frame window from the encoder set-up. An unencoded live view
// changes nothing here.
void HView::updateParamSysRuntimeLocked(bool& lineCountChanged)
{
    param::Transaction guard;
    mRuntimeBreaker->setValue(BaseType<bool>(false));
    config::File& file = hviewFileOf(mFileKey);
    config::Config& config = file.config();
    config::EncodersConfig& encoders = config.encoders();
    const session::ViewOptions2dData& options = hviewModelOf(mFileKey, mViewName).options;
    const int setup = int(encoders.setup.get().value());
    const int previousLines = mDataDims.frameQty;
    const int frameRange = int(options.frameRange.get().value());
    const int frameStart = int(options.frameStart.get().value());
    if (setup == enums::Encoder::Setup::SCAN_AXIS_ONLY || setup == enums::Encoder::Setup::SCAN_AND_INDEX_AXES) {
        const config::EncodersConfig::Encoder& scanAxis = encoders.scanAxis;
        mDataDims.scanStep = scanAxis.step.get().value();
        const double firstPosition = scanAxis.firstFramePos.get().value();
        const int scanFrames = int(scanAxis.frameQty.get().value());
        if (mAnalysisMode) {
            // In analysis mode the window starts at frameStart: with a first position of 10, a
            // step of 0.5, a start of 100 and a range of 200 frames it runs from 60 to 199 * 0.5 +
            // 60 = 159.5. The end is the position of the last frame, not one step beyond.
            mDataDims.firstFrame = frameStart;
            mDataDims.scanStart = frameStart * mDataDims.scanStep + firstPosition;
            mDataDims.scanEnd = (frameRange - 1) * mDataDims.scanStep + mDataDims.scanStart;
        } else {
            // Live, the axis covers the whole scan, so that the picture fills while the encoder
            // moves.
            mDataDims.firstFrame = 0;
            mDataDims.scanStart = firstPosition;
            mDataDims.scanEnd = (scanFrames - 1) * mDataDims.scanStep + mDataDims.scanStart;
        }
        mEncodedRuntimeMark = 1;
        mDataDims.useScanAxis = mEncodedRuntimeMark;
        mLinesPerFrame = 1;
        // Two counts that must not be confused: mScanFrameCount is the whole scan, while frameQty
        // further down is the shown window.
        mScanFrameCount = scanFrames;
        mDataDims.encodingMode = 1;
        if (setup == enums::Encoder::Setup::SCAN_AND_INDEX_AXES) {
            const config::EncodersConfig::Encoder& indexAxis = encoders.indexAxis;
            mDataDims.indexStart = indexAxis.start.get().value();
            mDataDims.indexStep = indexAxis.step.get().value();
            mDataDims.indexEnd = indexAxis.stop.get().value();
            mDataDims.encodingMode = 2;
        }
        mDataDims.frameQty = frameRange;
        // After the lines above, since it copies the starts, ends and steps they have just set.
        fillEncoderAxes();
    } else if (mAnalysisMode) {
        mDataDims.firstFrame = frameStart;
        mDataDims.scanStep = 1.0;
        mDataDims.scanStart = frameStart;
        // Frame positions, as on an encoded axis: the last is the window's last frame, not one beyond.
        mDataDims.scanEnd = (frameRange - 1) * 1.0 + mDataDims.scanStart;
        mLinesPerFrame = 1;
        mScanFrameCount = int(config.inspection().frameQty.get().value());
        mDataDims.frameQty = frameRange;
    }
    lineCountChanged = mDataDims.frameQty != previousLines;
}

namespace {

// The positions of an axis, each owning half a step on either side; an empty or backward axis has one.
int hviewPositionCount(double start, double stop, double step)
{
    // Written so that a step that is not a number also ends here and does not reach the division.
    if (!(step > 0.0) || !(stop >= start))
        return 1;
    // From 0 to 0.3 in steps of 0.1 there are four positions. The quotient in floating point can
    // be a hair under 3 and would be cut to 2, giving three; the small addition prevents that.
    return truncation((stop - start) / step + 1e-9) + 1;
}

} // namespace

// Turns the amplitude of the master cursor's first point into a sample value for the painters.
// Without a cursor or a point the former threshold stays.
void HView::readMasterLevelThreshold()
{
    try {
        param::Transaction guard;
        session::Cursor* master = masterCursor();
        if (master && master->pointQty.get().value() > 0)
            mViewState.amplitudeThreshold = qint16(amplitudeToSample16(master->point[0u]->amplitude()));
    } catch (const param::ChildNotFoundException&) {
    }
}

// Makes a breaker react when the master box moves or its level changes. Points 0 and 3 are
// opposite corners, so coordinates 0 and 2 of both cover the extent of the box. A cursor with
// fewer points adds those it has, and a missing one adds nothing.
void HView::addMasterBoxDependencies(param::Breaker* breaker)
{
    try {
        param::Transaction guard;
        session::Cursor* master = masterCursor();
        if (!master)
            return;
        const unsigned points = master->pointQty.get().value();
        for (unsigned i : {0u, 3u}) {
            if (i >= points)
                continue;
            session::CursorPos* point = master->point[i];
            breaker->addDependency(&point->scanCoordinateLeaf(0));
            breaker->addDependency(&point->scanCoordinateLeaf(2));
        }
        if (points > 0)
            breaker->addDependency(&master->point[0u]->amplitudeLeaf());
    } catch (const param::ChildNotFoundException&) {
    }
}

// Copies the scan and index ranges into the per-axis table, scan at 0 and index at 1, and counts
// the positions on either. The ranges must have been read before.
void HView::fillEncoderAxes()
{
    ViewDataDims::EncoderAxis& scan = mDataDims.encoderAxes[0];
    scan.start = mDataDims.scanStart;
    scan.stop = mDataDims.scanEnd;
    scan.resolution = mDataDims.scanStep;
    mDataDims.positionCount[0] = hviewPositionCount(scan.start, scan.stop, scan.resolution);
    ViewDataDims::EncoderAxis& index = mDataDims.encoderAxes[1];
    if (mDataDims.encodingMode == 2) {
        index.start = mDataDims.indexStart;
        index.stop = mDataDims.indexEnd;
        index.resolution = mDataDims.indexStep;
    } else {
        // Without an index axis a single position at 0 stands in, with a step of 1, so the count
        // is 1 and code that multiplies by it needs no special case.
        index.start = 0.0;
        index.stop = 0.0;
        index.resolution = 1.0;
    }
    mDataDims.positionCount[1] = hviewPositionCount(index.start, index.stop, index.resolution);
}

// Follows the user state. A state that cannot be read changes nothing, and an equal one returns
// early, so the actions below belong to a real change.
void HView::updateParamSysState()
{
    int state = 0;
    try {
        param::Transaction guard;
        state = int(hviewFileOf(mFileKey).config().userState().get().value());
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::updateParamSysState  : %1").arg(e.message()));
        return;
    }
    if (state == mUserState)
        return;
    mUserState = state;
    switch (state) {
    case enums::UserState::STOP:
    case enums::UserState::RECORD:
        break;
    case enums::UserState::PLAY:
        notifyFrame(8);
        break;
    case enums::UserState::PAUSE:
        // Sending the settings leads to executeViewThread(), which in pause runs the last live
        // frame through the pipeline again.
        if (!mLoading)
            updateViewThreadSettings();
        break;
    default:
        HLogger::errorf("thread:\"%s\" - Unknown mode", HLogger::threadName());
        break;
    }
    // A resize made while stopped waits for the next paint, which nothing else asks for when the widget's size
    // stays: without it a view laid out before the file played would never start.
    if (mUserState != enums::UserState::STOP && mResizePending)
        askForWidgetUpdate();
}

// Empties the picture and what was accumulated. The breaker is set back even when the view has not
// started, or it would stay tripped and a later request could go unnoticed.
void HView::slotClear()
{
    {
        param::Transaction guard;
        mClearBreaker->setValue(BaseType<bool>(false));
    }
    if (!mStarted)
        return;
    DatafeedMutexLocker locker(this);
    // A resize to the same size clears the drawer and starts the view anew. The accumulation and
    // the cells are emptied after it, this time with a fill of 0.
    resize(mViewState.imageWidth, mViewState.imageHeight);
    allocateAccumulation();
    resizeCellBuffer(mViewState.colorLineLength, 0);
    askForWidgetUpdate();
}

// Trips the breaker and leaves the work to slotClear(), which the subscription calls. Before
// subscribeToParamSys() has connected them, a request has no effect.
void HView::requestClear()
{
    param::Transaction guard;
    mClearBreaker->setValue(BaseType<bool>(true));
}

// 0 hides the zone, and 1 to 3 choose which of the scan's zones is drawn. Changing from one shown
// zone to another keeps the callbacks and replaces just the polygon.
void HView::setCalibrationZone(int kind)
{
    DatafeedMutexLocker locker(this);
    mCalibrationZone = kind;
    const bool shown = kind != 0;
    // The zone keeps the envelope: the callbacks change with it.
    if (shown != mCalibrationZoneShown) {
        mCalibrationZoneShown = shown;
        rebuildDrawCallbacks();
    }
    refreshCalibrationZone();
}

// Turns the chosen zone into a polygon in pixels. For kind 0 no points are read and an empty
// polygon replaces the old one, which is how a zone disappears.
void HView::refreshCalibrationZone()
{
    DatafeedMutexLocker locker(this);
    try {
        QPolygonF points;
        {
            param::Transaction guard;
            mZoneParamsBreaker->setValue(BaseType<bool>(false));
            const char* name = nullptr;
            switch (mCalibrationZone) {
            case 0:
                break;
            case 1:
                name = "sensitivityZonePoints";
                break;
            case 2:
                name = "tcgWizardZonePoints";
                break;
            case 3:
                name = "wedgeDelayZonePoints";
                break;
            default:
                // An unknown kind leaves the polygon drawn so far in place.
                return;
            }
            if (name) {
                config::Scan& scan = hviewScanOf(mFileKey, mScanId);
                points = scan[QString::fromLatin1(name)]->value().value<QPolygonF>();
            }
        }
        // Given values because the limit methods may leave them untouched, as HTopView's do for
        // orientations above 3; the scale then still has a range to divide by.
        float horizontalStart = 0.0f;
        float horizontalEnd = 1.0f;
        float verticalStart = 0.0f;
        float verticalEnd = 1.0f;
        horizontalLimits(horizontalStart, horizontalEnd);
        verticalLimits(verticalStart, verticalEnd);
        QPolygonF shape;
        // Maps a value linearly to a pixel: with limits 10 to 50 over 800 pixels, 30 falls on 400.
        // Limits that run backwards work as well, and an empty range puts everything at 0 instead
        // of dividing by zero.
        const auto scale = [](double value, float start, float end, int pixels) {
            return end == start ? 0.0 : (value - start) / (end - start) * pixels;
        };
        for (const QPointF& point : qAsConst(points)) {
            shape.append(QPointF(scale(point.x(), horizontalStart, horizontalEnd, mViewState.imageWidth),
                                 scale(point.y(), verticalStart, verticalEnd, mViewState.imageHeight)));
        }
        mViewState.overlayPolygons = {shape};
        mViewState.overlayColors = {QColor(0, 255, 0, 64)};
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::refreshCalibrationZone  : %1").arg(e.message()));
    }
}

// In analysis mode the position is that of the master cursor's first point; live it is set
// elsewhere and just the notification goes out. The values are copied out of the transaction
// before setEncPos() is called, since that calls the notifier.
void HView::refreshEncPos()
{
    if (mAnalysisMode) {
        bool found = false;
        double index = 0.0;
        double scan = 0.0;
        try {
            param::Transaction guard;
            session::Cursor* master = masterCursor();
            if (master && master->pointQty.get().value() > 0) {
                session::CursorPos* point = master->point[0u];
                index = point->indexEncoder();
                scan = point->scanEncoder();
                found = true;
            }
        } catch (const Exception&) {
        }
        if (found)
            setEncPos(index, scan, 0.0);
    }
    notifyFrame(9);
}

// ---- Data feed

void HView::askThread(void (ViewThread::*request)(), const char* name)
{
    // A request that cannot be queued is logged and dropped; the caller is not told.
    if (!mViewThread->askQueued(request))
        HLogger::error(QStringLiteral("Can't call %1 slot of mViewThread").arg(QLatin1String(name)));
}

// Starts a run with the settings last queued, either straight from updateViewThreadSettings() or
// from the run timer. Those settings were queued to the same thread before, so they are in place
// when the run begins.
void HView::executeViewThread()
{
    if (isWidgetDestroying())
        return;
    DatafeedMutexLocker locker(this);
    try {
        if (mAnalysisMode) {
            askThread(&ViewThread::requestPipelineAnalysisExec, "requestPipelineAnalysisExec");
            refreshEncPos();
        } else {
            runLastFrameIfPaused();
        }
    } catch (const Exception& e) {
        HLogger::error(e.message());
    }
}

// Live, a new picture normally comes with the next frame, so there is something to do in pause
// alone. The last frame is copied inside the transaction and handed over by value, and the lambda
// holds the thread's pointer rather than the view's.
void HView::runLastFrameIfPaused()
{
    session::Frame frame;
    {
        param::Transaction guard;
        config::File& file = hviewFileOf(mFileKey);
        if (int(file.config().userState().get().value()) != enums::UserState::PAUSE)
            return;
        frame = static_cast<session::Session&>(file.session()).lastFrame();
    }
    ViewThread* thread = mViewThread;
    if (!zor::sync::invokeQueued(thread, [thread, frame] { thread->executePipelineLive(frame); }))
        HLogger::error(QStringLiteral("Can't call executePipelineLive slot of mViewThread"));
}

// Asks for a new drawing after a change of look, such as the palette. In analysis mode this is a
// smaller request than the full run of executeViewThread(), made for the slices already gathered.
// During loading it is skipped.
void HView::requestRender()
{
    if (mLoading || isWidgetDestroying())
        return;
    try {
        if (mAnalysisMode) {
            askThread(&ViewThread::requestCumulatedSlicesExec, "requestCumulatedSlicesExec");
        } else {
            runLastFrameIfPaused();
        }
    } catch (const Exception& e) {
        HLogger::error(e.message());
    }
}

void HView::askForWidgetUpdate()
{
    // Queued, because a widget may be updated from the GUI thread alone and this can be called
    // from another one.
    if (QWidget* widget = mWidget.data())
        QMetaObject::invokeMethod(widget, "update", Qt::QueuedConnection);
}

void HView::requestViewThreadSettingsUpdate()
{
    if (!mLoading)
        updateViewThreadSettings();
}

// ---- Pipeline settings

void HView::updateViewThreadSettings()
{
    // Collects the settings of the pipeline steps, queues them to the rendering thread and then
    // starts a run. A view without a widget, or with one being destroyed, sends nothing.
    if (isWidgetDestroying())
        return;
    {
        DatafeedMutexLocker locker(this);
        try {
            param::Transaction guard;
            // Set back before the settings are filled, so a change that comes after this
            // transaction trips it again and leads to another update.
            mMasterCursorBreaker->setValue(BaseType<bool>(false));
            datasource::ReaderSettings reader;
            datasource::ExtractorSettings extractor;
            datasource::TransformerSettings transformer;
            datasource::CumulatorSettings cumulator;
            // The reader step exists for replays; live settings go without it, as the frames
            // arrive from the session.
            if (mAnalysisMode)
                fillReaderSettings(guard, reader);
            fillExtractorSettings(guard, extractor);
            fillTransformerSettings(guard, transformer);
            fillCumulatorSettings(guard, cumulator);
            // The settings go to the rendering thread by value, handed over where the thread sanitizer sees it.
            bool queued = false;
            ViewThread* thread = mViewThread;
            if (mAnalysisMode) {
                queued = zor::sync::invokeQueued(thread, [thread, reader, extractor, transformer, cumulator] {
                    thread->setSettingsAnalysis(reader, extractor, transformer, cumulator);
                });
            } else {
                queued = zor::sync::invokeQueued(thread, [thread, extractor, transformer, cumulator] {
                    thread->setSettingsLive(extractor, transformer, cumulator);
                });
            }
            if (!queued)
                HLogger::error(QStringLiteral("Can't call setSettings slot of mViewThread"));
            // After the hand-over, as it may move the owned cursor and the session's position. An
            // exception from it is logged below, and the settings are queued all the same.
            if (mAnalysisMode)
                followShownFrame();
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Failed in HView::updateViewThreadSettings  : %1").arg(e.message()));
        }
    }
    // For these view types the run waits until 500 ms have passed without a new request:
    // restarting the single-shot timer pushes it back, so a burst of changes costs one run. The
    // start is queued because a timer must be started in its own thread.
    if (mViewType >= 36 && mViewType <= 42) {
        mRunStartsQueued.fetch_add(1);
        QMetaObject::invokeMethod(
            &mRunTimer,
            [this] {
                // The timer is started before the count goes down. In the other order
                // isPipelineBusy() could look in between and find neither a queued start nor an
                // active timer.
                mRunTimer.start(500);
                mRunStartsQueued.fetch_sub(1);
            },
            Qt::QueuedConnection);
    } else
        executeViewThread();
}

bool HView::isPipelineBusy() const
{
    // Goes along the path of a request: a start still queued, the timer running, a render under
    // way, then the thread's own work and last the breaker. If the parameters cannot be read, the
    // view counts as idle.
    if (mRunStartsQueued.load() > 0 || mRunTimer.isActive() || isRendering())
        return true;
    if (mViewThread && mViewThread->isBusy())
        return true;
    try {
        param::Transaction guard;
        // Tripped until updateViewThreadSettings hands the new settings over.
        return mMasterCursorBreaker && mMasterCursorBreaker->get().value();
    } catch (const Exception&) {
        return false;
    }
}

// Makes the session's encoder position follow the frame this view shows. The frame last handled is
// remembered as a pair of scan and index frame.
void HView::followShownFrame()
{
    param::Transaction guard;
    session::Cursor* master = nullptr;
    try {
        master = masterCursor();
    } catch (const param::ChildNotFoundException&) {
        // The view or its master cursor is going: it shows no frame any more.
        return;
    }
    if (!master || master->points().isEmpty())
        return;
    const session::CursorPos& point = *master->points().first();
    const std::pair<int, int> frame(point.scanFrame(), point.indexFrame());
    moveOwnedMasterCursorTo(master);
    // Only a step of this view's frame moves the session: other changes of its settings leave the position that
    // another view's step gave.
    if (frame == mShownFrame)
        return;
    mShownFrame = frame;
    const config::EncodersConfig& encoders = hviewFileOf(mFileKey).config().encoders();
    // The frame's place on each axis's grid; an axis without a grid keeps the session's position.
    auto& session = hviewSessionOf(mFileKey);
    // With a first position of 10 and a step of 0.5, frame 100 lies at 60. The magnitude of the
    // step is tested, so an axis running backwards has a grid as well; a step of practically zero
    // keeps the old position.
    const auto place = [](const config::EncodersConfig::Encoder& axis, int index, double kept) {
        const double step = axis.step.get().value();
        return std::abs(step) > 1e-9 ? axis.firstFramePos.get().value() + double(index) * step : kept;
    };
    session.encoderPos.setActualPositions(
        place(encoders.scanAxis, frame.first, session.encoderPos.scanAxisActual.get().value()),
        place(encoders.indexAxis, frame.second, session.encoderPos.indexAxisActual.get().value()));
}

void HView::moveOwnedMasterCursorTo(session::Cursor* master)
{
    // The master cursor the view owns while it shows another one (a C-scan its data gate) stands on the frame shown:
    // the report's row for the view reads its scan and index positions there.
    if (!mOwnsMasterCursor || master->objectName() == mOwnedMasterCursorName || master->points().isEmpty())
        return;
    session::Cursor* owned = hviewSessionOf(mFileKey).cursorByName(mOwnedMasterCursorName);
    if (!owned || owned->points().isEmpty())
        return;
    const session::CursorPos& shown = *master->points().first();
    session::CursorPos* own = owned->points().first();
    // The frames are compared first, so a cursor already in place is not moved and what watches it
    // is not told of a change. The index line is set before the scan frame.
    if (own->indexFrame() != shown.indexFrame())
        own->moveToIndexFrame(shown.indexFrame());
    if (own->scanFrame() != shown.scanFrame())
        own->moveToScanFrame(shown.scanFrame());
}

// Needed beside followShownFrame(): a step along the scan does not rerun every view, and then the
// owned cursor would stay behind. Just the cursor is moved here; the session's position and the
// pipeline are left alone.
void HView::followOwnedMasterCursor()
{
    if (isWidgetDestroying())
        return;
    try {
        param::Transaction guard;
        mOwnedMasterBreaker->setValue(BaseType<bool>(false));
        if (mAnalysisMode)
            moveOwnedMasterCursorTo(masterCursor());
    } catch (const param::ChildNotFoundException&) {
        // The view or its master cursor is going.
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HView::followOwnedMasterCursor  : %1").arg(e.message()));
    }
}

void HView::fillReaderSettings(const param::Transaction&, datasource::ReaderSettings& settings)
{
    param::Transaction guard;
    // A pointer into the open file, not a copy, so the file has to stay open while the pipeline
    // reads with these settings. An override calls this first and then adds its frames.
    settings.storage = &hviewFileOf(mFileKey).storage();
}

// Describes one frame's data for the extractor: the scan's group, its beams, the number of samples
// over all of them, and the gate for synchronising on the interface echo. Overrides call this
// first and adjust the result.
void HView::fillExtractorSettings(const param::Transaction&, datasource::ExtractorSettings& settings)
{
    param::Transaction guard;
    config::File& file = hviewFileOf(mFileKey);
    config::Scan& scan = hviewScanOf(mFileKey, mScanId);
    settings.copySamples = file.config().analysis().get().value();
    settings.groupIndex = quint32(hviewNumber(scan, QStringLiteral("index")));
    const auto beams = quint32(hviewNumber(scan, QStringLiteral("beamQty")));
    settings.beamCount = beams;
    settings.dataSize = quint32(hviewNumber(scan, QStringLiteral("bucketsPerBeam"))) * beams;
    settings.softGain = scan.softwareGain.get().value();
    const bool iftActive = scan.iftActive.get().value();
    datasource::ExtractorGate& gate = settings.syncGate;
    // Culling takes both the scan's gate and the view's option. The gate's position and threshold
    // are filled in as soon as the scan's gate is active, whatever the option says.
    gate.enabled = iftActive && bool(hviewModelOf(mFileKey, mViewName).options.iftCulling.get().value());
    if (iftActive) {
        // Gate times become sample numbers, rounded to the nearest. At a frequency of 100000000
        // and a sub-sampling of 2 the rate is 50000000, so a start of 2.0 gives sample 100 and a
        // range of 1.0 an end of 150.
        const double rate = scan.acquisitionFreq.get().value() / double(scan.subSampling.get().value());
        gate.start = qint32(scan.iftGateStart.get().value() / 1000000.0 * rate + 0.5);
        gate.end = gate.start + qint32(scan.iftGateRange.get().value() / 1000000.0 * rate + 0.5);
        gate.threshold = hviewThresholdSample(scan.iftGateThreshold.get().value());
    } else {
        gate.start = 0;
        gate.end = 0;
        gate.threshold = 0;
    }
    gate.reference = 0;
    gate.detection = 1;
    gate.absolute = false;
}

void HView::fillTransformerSettings(const param::Transaction&, datasource::TransformerSettings& settings)
{
    // 32752 is twice the 16376 of full scale, so gain may lift a sample to 200 percent before it
    // is cut. Rectified signals are also cut at 0. For another rectification value the limits keep
    // the settings' defaults.
    if (mRectification == 0) {
        settings.clampMax = 32752;
        settings.clampMin = -32752;
    } else if (mRectification >= 1 && mRectification <= 3) {
        settings.clampMax = 32752;
        settings.clampMin = 0;
    }
    param::Transaction guard;
    config::Scan& scan = hviewScanOf(mFileKey, mScanId);
    settings.frameCount = mScanFrameCount;
    settings.softGain = scan.softwareGain.get().value();
    // Read through the leaf for the user's unit, unlike pathStart and pathEnd of the critical
    // update, which come from the parameter itself.
    settings.startPath = scan.startPath.uiLeaf()->value().toDouble();
    settings.rangePath = scan.rangePath.uiLeaf()->value().toDouble();
    // The scan has these parameters for TOFD, where hviewNumber() needs them to exist. For other
    // scans they are set to off and zero.
    if (int(scan.type.get().value()) == enums::Scan::Type::TOFD) {
        settings.lwRemovalActive = hviewNumber(scan, QStringLiteral("lwRemovalActive")) != 0.0;
        settings.lwRemovalIndicators = hviewNumber(scan, QStringLiteral("lWRemovalIndicators")) != 0.0;
        settings.lwRemovalThreshold = hviewNumber(scan, QStringLiteral("lwRemovalThreshold"));
        settings.lwRemovalZoneStart = hviewNumber(scan, QStringLiteral("lwRemovalZoneStart"));
        settings.lwRemovalZoneRange = hviewNumber(scan, QStringLiteral("lwRemovalZoneRange"));
    } else {
        settings.lwRemovalActive = false;
        settings.lwRemovalIndicators = false;
        settings.lwRemovalThreshold = 0.0;
        settings.lwRemovalZoneStart = 0.0;
        settings.lwRemovalZoneRange = 0.0;
    }
}

// Empty, as the base knows no cumulator. A view that gathers several slices overrides it, as
// HTopView does to set the slice count.
void HView::fillCumulatorSettings(const param::Transaction&, datasource::CumulatorSettings&) {}

namespace {

// The most stripes a view of stripes keeps per frame over `frames` frames: a bound on memory, the same at any size
// of the picture (the painter's index map scales the stripes to the pixels).
int stripeCellCap(long long frames)
{
    // The total of cells is shared among the frames, so more frames mean fewer stripes each, up to
    // the limit across. No frames count as one, which avoids a division by zero, and the result
    // does not fall under 1.
    const double most = std::min(double(view::merged::maxCellsAcross),
                                 std::floor(double(view::merged::maxCells) / double(std::max(frames, 1LL))));
    return int(std::max(1.0, most));
}

} // namespace

// Decides how many stripes a line has, by view type. Extractor kinds other than 3 and 4 have one.
// For the others it also sets the sample count, and for some the shown range or the depth window,
// so buffers must be sized after this call, not before.
void HView::calculateNbBucketStripes()
{
    if (mExtractorKind != 3 && mExtractorKind != 4) {
        mViewState.samplesPerLine = 1;
        return;
    }
    const bool vertical = mViewState.orientation == 2 || mViewState.orientation == 3;
    const int extent = vertical ? mViewState.imageWidth : mViewState.imageHeight;
    try {
        param::Transaction guard;
        config::Scan& scan = hviewScanOf(mFileKey, mScanId);
        const auto depthWindow = [&] {
            const session::ViewOptions2dData& options = hviewModelOf(mFileKey, mViewName).options;
            if (options.lowDepthThreshold && options.highDepthThreshold) {
                // The second option is a length, not an end, in spite of its name: a low value of
                // 5 and a high value of 10 give a window from 5 to 15. A model lacking either
                // option keeps the former window.
                mDepthWindowStart = options.lowDepthThreshold->get().value();
                mDepthWindowEnd = mDepthWindowStart + options.highDepthThreshold->get().value();
            }
        };
        const auto indexSpan = [&](double exitSpan) {
            const config::EncodersConfig::Encoder& index = hviewFileOf(mFileKey).config().encoders().indexAxis;
            // The index travel plus the spread of the exit points, cut to a whole number: 0 to 100
            // with a spread of 12.7 gives 112. It can be negative on a backward axis, so the
            // callers raise it to 0 before they make it unsigned.
            return int(index.stop.get().value() - index.start.get().value() + exitSpan);
        };
        const auto boxStripes = [&](int first, int second, int axis) {
            session::Cursor* master = masterCursor();
            if (!master)
                throw param::ChildNotFoundException(QStringLiteral("No master cursor"));
            const double span = master->point[unsigned(second)]->scanCoordinate(axis) -
                                master->point[unsigned(first)]->scanCoordinate(axis);
            // Four stripes a millimetre whatever the picture's size, so that a box measures the same cells at any
            // size; only memory caps them. A reversed or undefined box is one stripe.
            const int cap =
                stripeCellCap(std::max<long long>(mDataDims.frameQty, std::max(mDataDims.positionCount[0], 0)));
            // A span of 10.3 gives ceil(41.2) = 42 stripes, or the cap if that is lower. The cap
            // is applied before the conversion to int, so a huge span cannot overflow, and a span
            // that is not a number fails the comparison and gives one stripe.
            int n = span > 0.0 ? int(std::min(std::ceil(4.0 * span), double(cap))) : 1;
            n = std::max(n, 1);
            mViewState.samplesPerLine = n;
            mViewState.firstSample = 0;
            mViewState.lastSample = n - 1;
            // From here on a stripe takes the place of a sample in the layout, so the sample count
            // is no longer the scan's buckets per beam.
            mDataDims.samplesPerBeam = unsigned(n);
        };
        switch (mViewType) {
        case 43:
        case 44:
        case 45:
        case 46:
            mViewState.samplesPerLine = int(hviewNumber(scan, QStringLiteral("beamQty")));
            break;
        // These types project onto coordinate 0, whose extent lies between points 0 and 2 of the
        // box.
        case 14:
        case 21:
        case 28:
            boxStripes(0, 2, 0);
            break;
        // These types project onto coordinate 2, whose extent lies between points 0 and 1 of the
        // box.
        case 16:
        case 20:
        case 29:
            boxStripes(0, 1, 2);
            break;
        case 7:
        case 19:
        case 25:
        case 40: {
            // A stripe per beam here, while the sample count holds the length covered along the
            // index, or 1 for a UT scan.
            mViewState.samplesPerLine = int(hviewNumber(scan, QStringLiteral("beamQty")));
            depthWindow();
            const double exitSpan = hviewExitSpan(scan);
            mDataDims.samplesPerBeam = scan.isUT() ? 1u : unsigned(std::max(indexSpan(exitSpan), 0));
            break;
        }
        case 37:
        case 41: {
            // A stripe a beam across the beams' span wherever the index places a line, as the merged C-scan has a
            // cell a beam: the index map scales them to the pixels, and a box reads them at any picture size.
            const int n = std::max(view::merged::indexCells(mDataDims, extent > 0 ? extent : 1), 1);
            mViewState.samplesPerLine = n;
            mDataDims.samplesPerBeam = unsigned(n);
            mViewState.firstSample = 0;
            mViewState.lastSample = n - 1;
            break;
        }
        case 36: {
            const double exitSpan = hviewExitSpan(scan);
            // A UT scan has one cell per line, so its stripes are the frames of the index axis.
            if (scan.isUT()) {
                mViewState.samplesPerLine =
                    int(hviewFileOf(mFileKey).config().encoders().indexAxis.frameQty.get().value());
                mDataDims.samplesPerBeam = 1;
            } else {
                mDataDims.samplesPerBeam = unsigned(std::max(indexSpan(exitSpan), 0));
                // A cell a beam across the index, as the cumulator fills them; the index map scales them to pixels.
                mViewState.samplesPerLine = view::merged::indexCells(mDataDims, extent);
            }
            depthWindow();
            mViewState.firstSample = 0;
            mViewState.lastSample = mViewState.samplesPerLine - 1;
            break;
        }
        default:
            break;
        }
    } catch (const param::ChildNotFoundException& e) {
        // A missing cursor, scan or model leaves the stripe count as it was, and the caller goes
        // on to size its buffers with that.
        HLogger::error(QStringLiteral("error in calculateNbBucketStripes: ") + e.message());
    }
}

// ---- Data-size callbacks

void HView::resizeCellBuffer(int length, QRgb fill)
{
    // Records the wanted length and fill and empties the vector; the cells themselves are not made
    // here. Data drawn so far is gone after this call.
    mViewState.colorLineLength = length;
    mViewState.colorLineFill = int(fill);
    mViewState.colorLine.clear();
}

// mDataSize is in bytes, two per 16-bit sample: 512 samples make 1024. At another resolution it
// keeps its value.
void HView::dataSizeChangedSingleBeam()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = int(mDataDims.samplesPerBeam) * 2;
    resizeCellBuffer(int(mDataDims.samplesPerBeam) * mDataDims.beamCount, 0);
    allocateAccumulation();
}

// For layouts that hold a whole frame: 512 samples in 64 beams make 65536 bytes and 32768 cells.
void HView::dataSizeChangedFrame()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = int(mDataDims.samplesPerBeam) * mDataDims.beamCount * 2;
    resizeCellBuffer(int(mDataDims.samplesPerBeam) * mDataDims.beamCount, 0);
    allocateAccumulation();
}

// Here the lines are the frames of the window, so the buffers grow with frameQty and have to
// follow a change of the window.
void HView::dataSizeChangedBeams()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = int(mDataDims.samplesPerBeam) * mDataDims.frameQty * 2;
    resizeCellBuffer(int(mDataDims.samplesPerBeam) * mDataDims.frameQty, 0);
    allocateAccumulation();
}

// The data of one line, but cells for the frames of the whole window, filled with the foreground
// colour and not with 0.
void HView::dataSizeChangedPositions()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = int(mDataDims.samplesPerBeam) * 2;
    resizeCellBuffer(int(mDataDims.samplesPerBeam) * mDataDims.frameQty, param::Prefs::uiPaletteForeground());
    allocateAccumulation();
}

// Holds one value per beam and frame. Unlike its neighbours it does not allocate an accumulation.
void HView::dataSizeChangedBeamFrames()
{
    const int n = mDataDims.beamCount * mDataDims.frameQty;
    if (mDataDims.dataResolution == 1)
        mDataSize = 2 * n;
    resizeCellBuffer(n, 0);
}

void HView::dataSizeChangedLines()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = mViewState.samplesPerLine * mDataDims.frameQty * 2;
    calculateNbBucketStripes();
    // Overwrites the bucket count that the critical update read. The next critical update puts the
    // scan's count back, so a view with this layout must lay its stripes out again after it, as
    // HTopView does through relayStripes().
    mDataDims.samplesPerBeam = unsigned(mViewState.samplesPerLine);
    resizeCellBuffer(mViewState.samplesPerLine * mDataDims.frameQty, 0);
    allocateAccumulation();
}

void HView::dataSizeChangedScrollingLines()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = mViewState.samplesPerLine * 2;
    calculateNbBucketStripes();
    // A line per beam, and the sample count is left as calculateNbBucketStripes() set it.
    resizeCellBuffer(mViewState.samplesPerLine * mDataDims.beamCount, 0);
    allocateAccumulation();
}

void HView::dataSizeChangedEncodedLines()
{
    if (mDataDims.dataResolution == 1)
        mDataSize = mViewState.samplesPerLine * 2;
    calculateNbBucketStripes();
    mDataDims.samplesPerBeam = unsigned(mViewState.samplesPerLine);
    // One line per encoder position, which the stripe painters read at the position's offset.
    const int positions = std::max(mDataDims.positionCount[0], 0);
    resizeCellBuffer(mViewState.samplesPerLine * positions, 0);
    // A layout of unchanged size keeps the samples held (a resize or turn during an acquisition repaints them).
    const ExtendedProperties* ext = mViewState.extendedProperties;
    // Multiplied as long long, since stripes times positions may not fit an int. An empty layout
    // counts as changed and is allocated, too.
    const long long samples = static_cast<long long>(mDataDims.samplesPerBeam) * positions;
    if (!ext || ext->accumulation.size() != samples || samples == 0 || ext->acquiredPositions.size() != positions)
        allocateAccumulation();
}

// ---- Palette

void HView::updatePalette()
{
    // Reads the palette options in a short transaction and builds the colour table after it. If
    // the view's model is gone, the colours stay.
    DatafeedMutexLocker locker(this);
    try {
        QString name;
        double low = 0.0;
        double high = 0.0;
        double scale = 0.0;
        {
            param::Transaction guard;
            mPaletteBreaker->setValue(BaseType<bool>(false));
            auto* model = dynamic_cast<session::View2dData*>(hviewSessionOf(mFileKey).views.findChild(mViewName));
            if (!model)
                return;
            const session::ViewOptions2dData& options = model->options;
            name = options.palette.get().value();
            low = options.lowThreshold.get().value();
            high = options.highThreshold.get().value();
            scale = options.amplitudeReferenceScale.scaleMax();
        }
        // Forced, because a change of rectification or depth mode moves the colours while the name
        // and thresholds stay equal, which setPalette() alone would take for no change.
        setPalette(name, low, high, scale, true);
        requestRender();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed to update the palette: %1").arg(e.message()));
    }
}

// ---- Master cursor links

namespace {

// Kinds that lie in the cross-section of the part. linkCursors() lets them stand for one another,
// so an X axis can be linked to a view that shows depth.
bool hviewIsSpatial(enums::Axis::E kind)
{
    return kind == enums::Axis::X || kind == enums::Axis::Z || kind == enums::Axis::METAL_PATH;
}

session::Cursor& hviewCursorOf(session::CursorList& cursors, const QString& name)
{
    auto* cursor = dynamic_cast<session::Cursor*>(static_cast<param::Param&>(cursors)[name]);
    if (!cursor)
        throw param::ChildNotFoundException(name + QStringLiteral(" is not a cursor"));
    return *cursor;
}

} // namespace

// Ties two cursors together so that they move as one. It handles two cursors of one point, and a
// gate with a box in either order; other pairs are left unlinked without a message. A null
// otherView means this view, and a missing cursor is logged and not thrown.
void HView::linkCursors(HView* otherView, const QString& cursorA, const QString& cursorB)
{
    try {
        param::Transaction guard;
        session::CursorList& cursors = hviewSessionOf(mFileKey).cursors;
        session::Cursor& a = hviewCursorOf(cursors, cursorA);
        session::Cursor& b = hviewCursorOf(cursors, cursorB);
        const unsigned pointsA = a.pointQty.get().value();
        const unsigned pointsB = b.pointQty.get().value();
        const int typeA = int(a.cursorType.get().value());
        const int typeB = int(b.cursorType.get().value());
        if (pointsA == 1 && pointsB == 1) {
            const auto isExtractor = [](int type) {
                return type == enums::CursorType::FRAME_EXTRACTOR || type == enums::CursorType::CARTESIAN_EXTRACTOR;
            };
            // Two cursors of the same view stay independent, or neither could be moved alone. An
            // extractor is the exception and may be linked within its view.
            if (a.ownerView.get().value() == b.ownerView.get().value() && !isExtractor(typeA) && !isExtractor(typeB))
                return;
            session::CursorPos* pointA = a.point[0u];
            session::CursorPos* pointB = b.point[0u];
            if (typeA == enums::CursorType::ANGULAR || typeB == enums::CursorType::ANGULAR) {
                // An angular cursor stands on a beam, so the focal law is linked and not the
                // coordinates.
                pointA->focalLawLeaf().linkTo(&pointB->focalLawLeaf());
            } else {
                const HView* other = otherView ? otherView : this;
                const enums::Axis::E others[2] = {other->mFirstAxis.type(), other->mSecondAxis.type()};
                // An axis of this view is linked if the other view has the same kind, or if both
                // have a spatial one. With X and scan here and X and Z there, X is linked and the
                // scan position is not.
                for (const cursor::Axis* axis : {&mFirstAxis, &mSecondAxis}) {
                    const enums::Axis::E kind = axis->type();
                    const bool sameKind = kind == others[0] || kind == others[1];
                    const bool bothSpatial =
                        hviewIsSpatial(kind) && (hviewIsSpatial(others[0]) || hviewIsSpatial(others[1]));
                    if (sameKind || bothSpatial)
                        axis->link(pointA, pointB);
                }
            }
            // Done for angular and other cursors alike, so linked cursors stay on the same index
            // line.
            cursor::Axis(enums::Axis::INDEX_ENCODER).link(pointA, pointB);
        } else if ((typeA == enums::CursorType::GATE && typeB == enums::CursorType::BOX) ||
                   (typeA == enums::CursorType::BOX && typeB == enums::CursorType::GATE)) {
            session::Cursor& gate = typeA == enums::CursorType::GATE ? a : b;
            session::Cursor& box = typeA == enums::CursorType::GATE ? b : a;
            // The links come from layout files: counts that do not fit are refused, never assumed.
            if (gate.pointQty.get().value() != 2 || box.pointQty.get().value() != 4) {
                throw param::ChildNotFoundException(QStringLiteral("gate %1 with %2 points and box %3 with %4 points")
                                                        .arg(gate.objectName())
                                                        .arg(gate.pointQty.get().value())
                                                        .arg(box.objectName())
                                                        .arg(box.pointQty.get().value()));
            }
            session::CursorPos* gateStart = gate.point[0u];
            session::CursorPos* gateEnd = gate.point[1u];
            session::CursorPos* boxFirst = box.point[0u];
            session::CursorPos* boxFourth = box.point[3u];
            // The gate's two ends are tied to the box's first and fourth points, opposite corners,
            // so the gate spans the depth of the box. The level is linked once, through the first
            // points.
            gateStart->scanPos.linkableZ()->linkTo(boxFirst->scanPos.linkableZ());
            gateEnd->scanPos.linkableZ()->linkTo(boxFourth->scanPos.linkableZ());
            gateStart->amplitudeLeaf().linkTo(&boxFirst->amplitudeLeaf());
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Error linking cursors (probably not in the same file): %1").arg(e.message()));
    }
}

// Returns an empty string on success and otherwise a sentence for the user. Extractors are refused
// before a link is touched.
QString HView::unlinkCursor(const QString& cursorName)
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = hviewCursorOf(hviewSessionOf(mFileKey).cursors, cursorName);
        const int type = int(cursor.cursorType.get().value());
        if (type == enums::CursorType::FRAME_EXTRACTOR || type == enums::CursorType::CARTESIAN_EXTRACTOR)
            return QCoreApplication::translate("HView", "Cannot unlink extractors.");
        for (session::CursorPos* point : cursor.points())
            point->unlinkAll();
        // Unlinking removes the links a cursor is born with as well; they are made again, so the
        // cursor ends up as if new and not cut off.
        mCursorManager.createDefaultLinksOf(cursorName);
        return QString();
    } catch (const param::ChildNotFoundException& e) {
        return QStringLiteral("Cannot unlink cursor, cursor not found?: %1").arg(e.message());
    }
}

// One step of a wheel or a button without pointer position. Outside zoom mode it steps the current
// cursor; in zoom mode it goes through the view's own wheel handler, so both ways of zooming
// behave alike.
void HView::wheelStep(bool forward)
{
    if (!mZoomMode) {
        mCursorManager.stepCurrent(forward);
        return;
    }
    // The centre of the picture stands for the pointer. Without a widget the local point also
    // serves as the global one.
    const QPointF centre(mViewState.imageWidth / 2, mViewState.imageHeight / 2);
    QWidget* widget = mWidget.data();
    const QPointF global = widget ? QPointF(widget->mapToGlobal(centre.toPoint())) : centre;
    // 120 is Qt's angle delta for one notch of an ordinary wheel, positive for forward.
    QWheelEvent event(centre, global, QPoint(), QPoint(0, forward ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel(widget, &event);
}

// ---- Operations

QString HView::addCursorOfType(int type, const QDomNode& settings, int layoutId)
{
    QString name;
    switch (type) {
    case enums::CursorType::MASTER:
        try {
            param::Transaction guard;
            // The record is of the master cursor the view owns; the view may show another one (a C-scan its data
            // gate, an A-scan the sectorial view's cursor), which must not take the record's id and settings: a
            // hand-edited record there would make that cursor a master and break every link through it.
            session::Cursor* master =
                mOwnsMasterCursor ? hviewSessionOf(mFileKey).cursorByName(mOwnedMasterCursorName) : nullptr;
            if (!master)
                throw param::ChildNotFoundException(QStringLiteral("No master cursor"));
            master->layoutId.setValue(BaseType<int>(layoutId));
            name = master->objectName();
        } catch (const param::ChildNotFoundException&) {
            return QString();
        }
        break;
    case enums::CursorType::CARTESIAN:
        name = addCartesianCursor(layoutId);
        break;
    case enums::CursorType::CORRECTED:
        name = addCCursor(layoutId);
        break;
    case enums::CursorType::ANGULAR:
        name = addAngularCursor(layoutId);
        break;
    case enums::CursorType::FREEHAND:
        name = addFreeHandCursor(layoutId);
        break;
    case enums::CursorType::GATE:
        name = addGateCursor(layoutId);
        break;
    case enums::CursorType::BOX:
        name = addSquareBox(layoutId, false);
        break;
    case enums::CursorType::ANGULAR_BOX:
        name = addAngularBox(layoutId);
        break;
    case enums::CursorType::CORRECTED_BOX:
        name = addCorrectedBox(layoutId);
        break;
    case enums::CursorType::HYPERBOLIC:
        name = addHyperbolicCursor(layoutId);
        break;
    case enums::CursorType::CARTESIAN_EXTRACTOR:
        name = addCartExtractorCursor(layoutId);
        break;
    case enums::CursorType::FRAME_EXTRACTOR: {
        // Only a view along the scan axis holds one: elsewhere it would mark nothing.
        if (mFirstAxis.type() != enums::Axis::SCAN_ENCODER && mSecondAxis.type() != enums::Axis::SCAN_ENCODER)
            return QString();
        name = addFrameExtractor(layoutId);
        break;
    }
    case enums::CursorType::CROSS_HAIR: {
        // The crosshair is built with a fresh id, but the stored links name it by the stored one: it takes that id
        // as the master cursor does, or every link through it is lost on reopening.
        addCrosshair();
        HViewCursor* crosshair = mCursorManager.cursorOfKind(enums::CursorType::CROSS_HAIR);
        if (!crosshair)
            return QString();
        try {
            param::Transaction guard;
            session::Cursor* cursor = hviewSessionOf(mFileKey).cursorByName(crosshair->name());
            if (!cursor)
                return QString();
            cursor->layoutId.setValue(BaseType<int>(layoutId));
            name = crosshair->name();
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't give the crosshair its stored layout id: ") + e.message());
            return QString();
        }
        break;
    }
    default:
        return QString();
    }
    // Settings are applied to a cursor that exists. A failure in here is logged and the name still
    // returned, so the cursor stays in the view with its initial values.
    if (!settings.isNull() && !name.isEmpty()) {
        param::Transaction guard;
        session::Cursor* cursor = nullptr;
        std::unique_ptr<param::ParamDoc> built;
        try {
            cursor = hviewSessionOf(mFileKey).cursorByName(name);
            // Settings that fail half-way must not leave a half-set cursor: it goes back to what it was built with.
            built = std::make_unique<param::ParamDoc>(cursor, param::ParamDoc::normal);
            QDomDocument document;
            document.appendChild(document.importNode(settings, true));
            // The settings were saved from another view's cursor: the cursor stays this view's.
            const BaseType<QString> owner = cursor->ownerView.get();
            param::ParamDoc(document, 0).applyTo(cursor);
            cursor->ownerView.setValue(owner);
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("Can't load the settings of cursor %1: %2").arg(name, e.message()));
            // No snapshot means that the lookup or the snapshot itself failed, before a setting
            // was applied, so there is nothing to put back.
            if (built) {
                try {
                    built->applyTo(cursor);
                } catch (const Exception& again) {
                    HLogger::error(
                        QStringLiteral("Can't load the settings of cursor %1: %2").arg(name, again.message()));
                }
            }
        }
    }
    return name;
}

void HView::deleteCursor(HViewCursor* cursor)
{
    // Null stands for the current cursor, not for nothing to delete.
    if (cursor)
        mCursorManager.DeleteCursor(cursor);
    else
        mCursorManager.deleteCurrentCursor();
}

namespace {

// The constructor's axis the orientation puts along one direction of the picture.
const cursor::Axis& hviewPlacedAxis(const cursor::Axis& first, const cursor::Axis& second, int orientation,
                                    bool horizontal)
{
    const bool swapped = orientation == 2 || orientation == 3;
    // The first axis lies horizontally in orientations 0 and 1 and vertically in 2 and 3, so it is
    // the answer when exactly one of the two flags is set.
    return horizontal != swapped ? first : second;
}

} // namespace

// Returns the unit code to label an axis with. It works from the constructor's axis kind and the
// recording, not from the shown axis, which may already have been replaced by frames.
int HView::axisUnit(const cursor::Axis& axis) const
{
    const enums::Axis::E kind = axis.type();
    const int length = mUnitSystem == 1 ? 8 : 2;
    // Tested before the switch, which would give a scan axis a length unit although without
    // encoders it has no length.
    if (kind == enums::Axis::SCAN_ENCODER && mDataDims.encodingMode == 0)
        return 44;
    // The metal path has a unit of its own in travel modes 2 and 3, and a length in the others.
    if (kind == enums::Axis::METAL_PATH)
        return mTravelMode == 2 || mTravelMode == 3 ? 21 : length;
    switch (kind) {
    case enums::Axis::X:
    case enums::Axis::Y:
    case enums::Axis::Z:
    case enums::Axis::SCAN_ENCODER:
    case enums::Axis::INDEX_ENCODER:
        return length;
    default:
        return axis.valueType();
    }
}

int HView::horizontalUnit() const
{
    return axisUnit(hviewPlacedAxis(mFirstAxis, mSecondAxis, mViewState.orientation, true));
}

int HView::verticalUnit() const
{
    return axisUnit(hviewPlacedAxis(mFirstAxis, mSecondAxis, mViewState.orientation, false));
}

// Looks at the constructor's axis on purpose: horizontalAxis() has already turned the scan axis
// into FRAME when there are no encoders, and this test would then never hold.
bool HView::isHorizontalAxisTimeBased() const
{
    return hviewPlacedAxis(mFirstAxis, mSecondAxis, mViewState.orientation, true).type() == enums::Axis::SCAN_ENCODER &&
           mDataDims.encodingMode == 0;
}

bool HView::isVerticalAxisTimeBased() const
{
    return hviewPlacedAxis(mFirstAxis, mSecondAxis, mViewState.orientation, false).type() ==
               enums::Axis::SCAN_ENCODER &&
           mDataDims.encodingMode == 0;
}

// Ends zoom mode and offers the press to the cursors first. The mouse state remembers the outcome
// until the release: 2 when a cursor took it, 0 for the right button, 1 for a press on the bare
// picture.
void HView::mousePress(QWidget* widget, QMouseEvent* event)
{
    setZoomMode(false);
    if (mCursorManager.mousePressEvent(widget, event)) {
        mMouseState = 2;
    } else if (event->button() == Qt::RightButton) {
        mMouseState = 0;
    } else {
        mMouseState = 1;
        mPressX = event->x();
        mPressY = event->y();
    }
}

void HView::mouseMove(QWidget* widget, QMouseEvent* event)
{
    // A press on the bare picture keeps its moves from the cursors, so none is picked up on the
    // way.
    if (mUserState == 0 || mMouseState == 1)
        return;
    mCursorManager.mouseMoveEvent(widget, event);
}

// The state is cleared after the cursor manager has seen the release, and the press position goes
// back to -1, meaning none.
void HView::mouseRelease(QWidget* widget, QMouseEvent* event)
{
    setZoomMode(false);
    mPressX = -1;
    mPressY = -1;
    mCursorManager.mouseReleaseEvent(widget, event);
    mMouseState = 0;
}

void HView::hover(QWidget* widget, QMouseEvent* event)
{
    mCursorManager.hoverEvent(widget, event);
}

// One event can carry a pinch and a pan together, so both are looked for.
void HView::gesture(QGestureEvent* event)
{
    if (QGesture* pinchGesture = event->gesture(Qt::PinchGesture))
        pinch(pinchGesture);
    if (QGesture* panGesture = event->gesture(Qt::PanGesture))
        pan(panGesture);
}

// Arrow steps move the current cursor or, in zoom mode, scroll the view by 5 per step: 3 steps
// scroll by 15. Direction 1 is horizontal and other values are vertical.
void HView::stepKey(int step, int direction)
{
    if (!mZoomMode) {
        mCursorManager.moveCurrentByStep(step, direction);
        return;
    }
    if (direction == 1)
        scrollHorizontal(5.0 * step);
    else
        scrollVertical(5.0 * step);
}

// Leaves zoom mode if it is on; otherwise the same action switches the point mode of the cursors.
void HView::toggleAction()
{
    if (mZoomMode)
        setZoomMode(false);
    else
        mCursorManager.togglePointMode();
}

void HView::keyAction(int key, int modifiers)
{
    mCursorManager.crosshairAction(key, modifiers);
}

// Ends what a lost focus or similar would leave half done: both the zoom mode and a drag in
// progress.
void HView::leaveInteraction()
{
    setZoomMode(false);
    mDragging = false;
}

void HView::setZoomMode(bool on)
{
    // Where zooming is not allowed the mode is not touched, and no repaint is asked for either.
    if (!mZoomAllowed)
        return;
    mZoomMode = on;
    askForWidgetUpdate();
}

bool HView::widgetHasFocus() const
{
    const QWidget* widget = mWidget.data();
    return widget && widget->hasFocus();
}

// The callbacks are rebuilt under the lock that guards the list while slices are drawn. The
// settings go out after it is released, and during loading that is left to the loading code.
void HView::setEnvelope(bool shown)
{
    if (shown == mViewState.envelopeShown)
        return;
    {
        DatafeedMutexLocker locker(this);
        mViewState.envelopeShown = shown;
        rebuildDrawCallbacks();
    }
    if (!mLoading)
        updateViewThreadSettings();
}

// Follows setEnvelope(): the flag and the callback list change together under the lock, then the
// pipeline runs again.
void HView::setReferenceAScan(bool shown)
{
    if (shown == mViewState.referenceShown)
        return;
    {
        DatafeedMutexLocker locker(this);
        mViewState.referenceShown = shown;
        rebuildDrawCallbacks();
    }
    if (!mLoading)
        updateViewThreadSettings();
}

// Prepares the mapping from a place along the axis, 0 to 1, to the value shown there. Direction 1
// is the horizontal axis and other values mean the vertical one.
void HView::setupInterpolator(interpolation::Interpolator& interpolator, int direction)
{
    float start = 0.0f;
    float end = 0.0f;
    cursor::Axis axis;
    if (direction == 1) {
        horizontalLimits(start, end);
        axis = horizontalAxis();
    } else {
        verticalLimits(start, end);
        axis = verticalAxis();
    }
    const bool tofdView = mViewType == 23 || mViewType == 27 || mViewType == 31;
    // A TOFD view on another kind of scan has said so once already.
    if (tofdView && axis.type() == enums::Axis::Z && tofdScanOf(mDataDims)) {
        try {
            interpolator.setTOFD(mFileKey, mScanId, false);
            return;
        } catch (const Exception& e) {
            // A failed depth mapping is not the end: control falls through to the linear one
            // below, so the interpolator is set in both cases.
            HLogger::error(QStringLiteral("No TOFD depth mapping, the axis stays linear: %1").arg(e.message()));
        }
    }
    // Limits of 10 and 50 put 20 at a quarter of the axis. The points are the two ends, so a
    // mirrored axis with the larger limit first works too.
    interpolator.setLinear(math::Vector2d(0.0, start), math::Vector2d(1.0, end));
}

// ---- What the frame asks of its view

void HView::axisLimits(bool horizontal, float& start, float& end) const
{
    // Start and end may come back unchanged when the view has no limits to give, so the caller
    // should initialise them.
    if (horizontal)
        horizontalLimits(start, end);
    else
        verticalLimits(start, end);
}

// Stores where the ruler has its ticks, in pixels, for the grid drawn in the picture. The grid
// state is read under the lock, but the pipeline is asked after its release.
void HView::setRulerTicks(bool horizontal, const QList<int>& pixels)
{
    bool gridShown = false;
    {
        DatafeedMutexLocker locker(this);
        (horizontal ? mViewState.horizontalTicks : mViewState.verticalTicks) = pixels.toVector();
        gridShown = mViewState.grid && mViewState.grid->isEnabled();
    }
    // With the grid hidden the ticks do not show in the picture, so moving a ruler then costs no
    // run of the pipeline.
    if (gridShown && !mLoading)
        requestViewThreadSettingsUpdate();
}

QList<int> HView::rulerTicks(bool horizontal) const
{
    // The locker needs a view that is not const; the ticks themselves are just read and returned
    // as a copy.
    DatafeedMutexLocker locker(const_cast<HView*>(this));
    return (horizontal ? mViewState.horizontalTicks : mViewState.verticalTicks).toList();
}

void HView::mouseDoubleClick(QWidget* widget, QMouseEvent* event)
{
    mCursorManager.mouseDoubleClickEvent(widget, event);
}

void HView::mouseLeave(QWidget*, QEvent*)
{
    // The crosshair follows the pointer, so it goes when the pointer leaves the widget.
    mCursorManager.hideCrosshair();
}
