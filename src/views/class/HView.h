#pragma once

#include "datasource/slice/SliceList.h"
#include "session/Axis.h"
#include "session/AxisDescriptor.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/DrawCallback.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class HViewGrid;
class QPainter;
class ViewThread;

namespace zor::datasource {
class StepCreator;
}

namespace zor::param {
class Breaker;
class ValueChangedBreaker;
} // namespace zor::param

namespace zor::session {
class Cursor;
class View2dData;
} // namespace zor::session

// The base of every 2D data view: a QObject, not a widget. It adds its model to its file's session, takes or makes
// the master cursor it extracts under, and owns its rendering thread, its data-feed lock, its drawer, its cursor
// manager, its chain of draw callbacks and the records that the drawing and geometry routines share.
// Lock order: the data-feed lock first, the parameter Transaction second; a thread that owns the Transaction never
// waits for the data-feed lock nor for the rendering thread.
class HView : public QObject, public zor::cursor::SliceValueSource
{
    Q_OBJECT

    friend class DatafeedMutexLocker;
    friend class ViewThread;

public:
    using DataSizeChanged = void (HView::*)();
    // The frame's notification: 0 adjust every ruler, 5 orientation changed, 8 show the hidden child, 9 ruler
    // indicator.
    using FrameNotifier = std::function<void(int code)>;

    struct StoredSliceList
    {
        zor::datasource::SliceList list;
        int first = 0;
        int second = 0;
    };

    // The file key names the file in the root's "files"; the master cursor is the session cursor of that name, or
    // a new one when the name is empty; the creators (extractor, transformers, cumulator) make the pipeline's
    // steps and are not owned. Encoded data drops stale live frames; a time-based file is never encoded.
    HView(int viewType, const QString& fileKey, const QString& scanId, bool encoded, bool lockInScanArea,
          const zor::cursor::Axis& firstAxis, const zor::cursor::Axis& secondAxis, const QString& masterCursorName,
          const QList<zor::datasource::StepCreator*>& stepCreators);
    ~HView() override;

    // The model in the session; null when the view could not add it, or once it is gone.
    zor::session::View2dData* model() const;
    // The cursor the model selects; the parameter system's exceptions pass. Inside a Transaction.
    zor::session::Cursor* masterCursor() const;
    QString masterCursorName() const;
    bool ownsMasterCursor() const { return mOwnsMasterCursor; }
    bool isEncoded() const { return mEncoded; }
    bool isLoading() const { return mLoading; }
    void setLoading(bool loading) { mLoading = loading; }
    void setResizing(bool resizing) { mResizing = resizing; }
    HViewCursorManager& cursorManager() { return mCursorManager; }
    HViewGrid* grid() const { return mViewState.grid; }
    // The type codes of the first and the last step creator; -1 for a creator without one.
    int extractorKind() const { return mExtractorKind; }
    int cumulatorKind() const { return mCumulatorKind; }

    // The depth axis asks the view for a value of its slices; none here.
    double sliceValue(int index) const override;

    int viewType() const { return mViewType; }
    const QString& fileKey() const { return mFileKey; }
    const QString& scanId() const { return mScanId; }
    const QString& viewName() const { return mViewName; }
    bool isAnalysisMode() const { return mAnalysisMode; }
    ViewThread* viewThread() const { return mViewThread; }
    const QList<zor::datasource::StepCreator*>& stepCreators() const { return mStepCreators; }

    // Read without the lock, hence atomic.
    bool isRendering() const { return mRendering.load(std::memory_order_acquire); }
    int datafeedLockDepth() const { return mDatafeedLockDepth.load(std::memory_order_acquire); }
    bool isStarted() const { return mStarted; }

    ViewState& viewState() { return mViewState; }
    const ViewDataDims& viewDataDims() const { return mDataDims; }
    H2dDrawer* drawer() const { return mViewState.drawer; }

    // Starts the rendering thread once the image has a size.
    virtual void start();
    // Stops the feed and the thread and waits for the rendering to end; the caller must not own the Transaction.
    void disconnectDataFeed();

    void setWidget(QWidget* widget);
    QWidget* widget() const { return mWidget; }
    // True without a widget, without an owning frame, or while the frame's "destroying" property is true.
    bool isWidgetDestroying() const;

    bool isDrawingSuspended() const { return mDrawingSuspended; }
    void suspendDrawing() { mDrawingSuspended = true; }
    void resumeDrawing() { mDrawingSuspended = false; }
    // The widget's visibility: a hidden view renders nothing.
    virtual void widgetHidden();
    virtual void widgetShown();

    // Lays the picture out for the widget's size (the view's widget when none is given): creates or resizes the
    // drawer, clears it, mirrors it by the orientation and starts the view. A size of 1 or less is only stored;
    // while stopped, or while the widget takes no updates, the resize waits for applyPendingResize.
    virtual void resize(int width, int height, QWidget* widget = nullptr);
    void applyPendingResize();
    // The widget's picture, then the overlays; nothing while stopped.
    virtual void paint(QPainter* painter);
    // The image pixel drawn at (x, y) once the picture is shown mirrored.
    void mirrorPoint(int& x, int& y) const;
    // The constructor's axes as the orientation places them; a scan-encoder axis of a file without encoder is
    // shown as a frame axis.
    virtual zor::cursor::Axis horizontalAxis() const;
    virtual zor::cursor::Axis verticalAxis() const;

    void updateCursorsFromSlice(const zor::datasource::Slice& slice);
    void updateCursorsFromSliceList(const zor::datasource::SliceList& list);
    void storeSliceList(const zor::datasource::SliceList& list, int first, int second);
    StoredSliceList storedSliceList() const;

    void setEncPos(double indexPosition, double scanPosition, double third);
    void rebuildDrawCallbacks();

    // Under the data-feed lock: the rendering thread notifies too.
    void setFrameNotifier(FrameNotifier notifier);
    void notifyAdjustRulers() { notifyFrame(0); }
    void notifyRulerIndicator() { notifyFrame(9); }

    // Colours the data through the named palette (else "Rainbow"), its first colour at the low threshold and its
    // last at the high one, in percent of full-screen height; unchanged name and thresholds apply nothing unless
    // forced. The reference scale places an unrectified amplitude ramp.
    void setPalette(const QString& name, double low, double high, double referenceScale, bool force);

    int orientation() const { return mViewState.orientation; }
    virtual bool isHorizontalAxisMirrored() const { return mViewState.orientation == 1; }
    virtual bool isVerticalAxisMirrored() const { return mViewState.orientation == 3; }
    virtual QList<zor::cursor::AxisDescriptor> linkableAxes() const { return {}; }

public Q_SLOTS:
    // Closes the view when its master cursor or that cursor's owner is gone.
    void masterCursorChanged();
    virtual void updateViewThreadSettings() {}
    void executeViewThread() {}

Q_SIGNALS:
    void signalCloseEvent(bool force);

protected:
    // The name of the master cursor to select: the named one, else a new "<model>cursor<n>"; empty on failure.
    QString createMasterCursor(const QString& masterCursorName);

    virtual void allocateAccumulation() {}
    // Called with every slice list the cursors are updated from; the views that read the data hook in here.
    virtual void sliceListHook(const zor::datasource::SliceList&) {}

    virtual void addPrepareCallback() {}
    virtual void addEnvelopeCallback() {}
    virtual void addClearCallback() {}
    virtual void addColouringCallback() {}
    virtual void addBackgroundCallback() {}
    virtual void addLineCallback() {}
    virtual void addOverlayCallback() {}
    virtual void addReferenceCallback() {}
    virtual void addFinishCallback() {}

    virtual void paintPartOverlay(QPainter*) {}
    virtual void paintOverlay(QPainter*) {}
    void notifyFrame(int code);

private:
    void addModel(const QString& masterCursorName);

protected:
    zor::param::ValueChangedBreaker* mMasterCursorBreaker = nullptr;
    zor::param::Breaker* mBasicBreaker = nullptr;
    zor::param::Breaker* mCriticalBreaker = nullptr;
    zor::param::Breaker* mMeasureBreaker = nullptr;
    zor::param::Breaker* mRuntimeBreaker = nullptr;
    zor::param::Breaker* mZoneParamsBreaker = nullptr;
    zor::param::Breaker* mPaletteBreaker = nullptr;
    zor::param::Breaker* mClearBreaker = nullptr;
    bool mLoading = false;
    bool mOwnsMasterCursor = false;
    // The cursor the view made, which it deletes; kept apart from the selection, which may name another.
    QString mOwnedMasterCursorName;
    bool mEncoded = false;
    bool mDataFeedDisconnected = false;
    int mExtractorKind = -1;
    int mCumulatorKind = -1;
    QTimer mRunTimer;
    HViewCursorManager mCursorManager;
    QRecursiveMutex mDatafeedMutex;
    std::atomic<int> mDatafeedLockDepth{0};
    ViewThread* mViewThread = nullptr;
    std::atomic<bool> mRendering{false};
    bool mStarted = false;
    bool mResizePending = false;
    bool mResizing = false;
    int mUserState = 0;
    bool mFrozenInPause = false;
    bool mDropStaleFrames = false;
    bool mAnalysisMode = false;
    int mDataSize = 0;
    DataSizeChanged MDataSizeChanged = nullptr;
    QPointer<QWidget> mWidget;
    bool mDrawingSuspended = true;
    bool mLockedInScanArea = false;
    // 0 for an unrectified signal.
    int mRectification = 0;
    // Colours by depth rather than by amplitude.
    bool mDepthMode = false;
    double mPaletteLowThreshold = 0.0;
    double mPaletteHighThreshold = 0.0;
    zor::cursor::Axis mFirstAxis;
    zor::cursor::Axis mSecondAxis;
    const int mViewType;
    const QString mFileKey;
    const QString mScanId;
    QString mViewName;
    QList<zor::datasource::StepCreator*> mStepCreators;
    QList<DrawCallback> drawCallbacks;
    ViewState mViewState;
    ViewDataDims mDataDims;
    std::unique_ptr<ExtendedProperties> mExtendedProperties;
    // The widget size of the last resize.
    int mRequestedWidth = 0;
    int mRequestedHeight = 0;
    bool mZoomMode = false;
    double mEncoderPositions[3] = {0.0, 0.0, 0.0};
    StoredSliceList mStoredSliceList;
    FrameNotifier mFrameNotifier;
};
