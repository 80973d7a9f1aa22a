#pragma once

#include "datasource/slice/SliceList.h"
#include "session/Axis.h"
#include "session/AxisDescriptor.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/DrawCallback.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QObject>
#include <QPoint>
#include <QRgb>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class HViewGrid;
class QDomNode;
class QGesture;
class QGestureEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;
class ViewThread;

namespace zor {
class Storage;
}

namespace zor::datasource {
struct CumulatorSettings;
struct ExtractorSettings;
struct ReaderSettings;
class StepCreator;
struct TransformerSettings;
} // namespace zor::datasource

namespace zor::interpolation {
class Interpolator;
}

namespace zor::param {
class Breaker;
class Transaction;
class ValueChangedBreaker;
} // namespace zor::param

namespace zor::session {
class Cursor;
class CursorPos;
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
    friend class HViewCursor;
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
    // Whether the view zooms (the wheel, the zoom actions and bar); the views that do set it.
    bool zoomEnabled() const { return mZoomEnabled; }
    // Why the depth mode cannot colour this view's scan, for the user; empty when it can.
    virtual QString depthModeRefusal() const { return QString(); }
    bool isEncoded() const { return mEncoded; }
    bool isLoading() const { return mLoading; }
    void setLoading(bool loading) { mLoading = loading; }
    // Set under the data-feed lock by the widget's resize; read by the rendering thread before it draws.
    void setResizing(bool resizing) { mResizing.store(resizing); }
    HViewCursorManager& cursorManager() { return mCursorManager; }
    HViewGrid* grid() const { return mViewState.grid; }
    // The type codes of the first and the last step creator; -1 for a creator without one.
    int extractorKind() const { return mExtractorKind; }
    int cumulatorKind() const { return mCumulatorKind; }

    // The depth axis asks the view for a value of its slices; none here.
    double sliceValue(int index) const override;

    int viewType() const { return mViewType; }
    // The display name of the view's type, as exports propose it; the out-of-range text past the named types.
    QString viewTypeName() const;
    const QString& fileKey() const { return mFileKey; }
    const QString& scanId() const { return mScanId; }
    const QString& viewName() const { return mViewName; }
    bool isAnalysisMode() const { return mAnalysisMode; }
    // The words the view shows on its picture where the line it shows recorded no frame at its cursor's scan
    // position; empty while the frame is there.
    const QString& missingFrameNote() const { return mMissingFrameNote; }
    // Words in white on a dark box in the middle of the painter's device (from its top when taller).
    static void paintNote(QPainter* painter, const QString& note);
    // The dark box of that note on a device of that size, its words in that font made bold.
    static QRect noteBox(QFont font, int width, int height, const QString& note);
    ViewThread* viewThread() const { return mViewThread; }
    const QList<zor::datasource::StepCreator*>& stepCreators() const { return mStepCreators; }

    // Read without the lock, hence atomic.
    bool isRendering() const { return mRendering.load(std::memory_order_acquire); }
    // Whether the picture and the cursors' readings may still change on their own: a change of the pipeline's
    // settings not yet handed over, a run waiting on the refresh timer, a pass asked for or running, or a list being
    // drawn. A merged view's pass draws its lines one after the other. Only in the GUI thread.
    bool isPipelineBusy() const;
    int datafeedLockDepth() const { return mDatafeedLockDepth.load(std::memory_order_acquire); }
    bool isStarted() const { return mStarted; }
    // The rendering thread handed its pending resize to the GUI thread, which has not made it yet.
    bool isResizeHandedBack() const { return mResizeHandedBack.load(); }

    ViewState& viewState() { return mViewState; }
    const ViewDataDims& viewDataDims() const { return mDataDims; }
    H2dDrawer* drawer() const { return mViewState.drawer; }

    // Starts the rendering thread once the image has a size.
    virtual void start();
    // The longest disconnectDataFeed() waits for a rendering to end, in all.
    static constexpr int disconnectWaitMs = 30000;

    // Stops the feed and the thread and waits for the rendering to end, at most disconnectWaitMs; the caller must
    // not own the Transaction.
    void disconnectDataFeed();

    // Views that show a widget of their own put it in the host here.
    virtual void setWidget(QWidget* widget);
    QWidget* widget() const { return mWidget; }
    // True without a widget, without an owning frame, or while a frame that is a layout cell is marked as going.
    bool isWidgetDestroying() const;

    // Written by the GUI thread, read by the rendering thread before every draw.
    bool isDrawingSuspended() const { return mDrawingSuspended.load(); }
    void suspendDrawing() { mDrawingSuspended.store(true); }
    void resumeDrawing() { mDrawingSuspended.store(false); }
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
    // The same, with the sound path shown as depth while the view's Depth/Path option is 1.
    zor::cursor::Axis depthPathHorizontalAxis() const;
    zor::cursor::Axis depthPathVerticalAxis() const;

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

    // Subscribes to the update classes, runs every update once and decides whether a pause freezes the picture.
    virtual void startView();
    // Basic, measure, critical, run-time, state, then palette.
    void updateAll();
    // Sorts what the view depends on into its update classes; may run again.
    virtual void subscribeToParamSys();
    // Draws again without new settings: the cumulated slices of an analysis file, the last frame of a paused one.
    void requestRender();
    // The clear class: the image is cleared after the Transaction.
    void requestClear();
    void requestViewThreadSettingsUpdate();
    void setOrientation(int orientation, bool force);
    // 1 shows the material path as depth.
    void setDepthPath(int depthPath);
    int depthPath() const { return mDepthPath; }
    // 0 none, 1 sensitivity, 2 TCG wizard, 3 wedge delay.
    void setCalibrationZone(int kind);
    void clearCalibrationZone() { setCalibrationZone(0); }
    int calibrationZone() const { return mCalibrationZone; }
    bool isFrozenInPause() const { return mFrozenInPause; }
    int userState() const { return mUserState.load(); }
    int unitSystem() const { return mUnitSystem; }
    int travelMode() const { return mTravelMode; }
    double partThickness() const { return mPartThickness; }
    double partRadius() const { return mPartRadius; }
    int scanFrameCount() const { return mScanFrameCount; }
    int linesPerFrame() const { return mLinesPerFrame; }
    int scrollingMode() const { return mScrollingMode; }
    bool isEncodedScrollStacking() const { return mEncodedScrollingMode == 0; }
    void setScrollingMode(int mode);
    void setEncodedScrollingMode(int mode);
    void setDepthMode(bool depthMode);
    void setPartOverlay(int shown) { mViewState.partOverlayShown = shown != 0; }
    void setAntialiasing(int on) { mViewState.antialiasedTrace = on != 0; }
    void setDragging(bool dragging) { mDragging = dragging; }
    void setEnvelope(bool shown);
    void setReferenceAScan(bool shown);
    // The number of bucket stripes of the stripe views; 1 for the other extractors.
    int nbBucketStripes() const { return mViewState.samplesPerLine; }
    double depthWindowStart() const { return mDepthWindowStart; }
    double depthWindowEnd() const { return mDepthWindowEnd; }
    void calculateNbBucketStripes();

    // The unit code of an axis's values.
    int axisUnit(const zor::cursor::Axis& axis) const;
    // The units of the constructor's axes as the orientation places them.
    virtual int horizontalUnit() const;
    virtual int verticalUnit() const;
    bool isHorizontalAxisTimeBased() const;
    bool isVerticalAxisTimeBased() const;

    // The map of one direction of the picture (1 horizontal) from 0..1 to its axis's values: linear between the
    // axis limits, or a TOFD view's time-to-depth mapping on a depth axis.
    void setupInterpolator(zor::interpolation::Interpolator& interpolator, int direction);

    // Links two session cursors of the view's file along what the views share; the other view shows the second.
    virtual void linkCursors(HView* otherView, const QString& cursorA, const QString& cursorB);
    // Empty on success, else a text for the user.
    virtual QString unlinkCursor(const QString& cursorName);
    // A wheel notch in zoom mode, else one step of the current cursor.
    virtual void wheelStep(bool forward);
    // In zoom mode a scroll by 5 x step (direction 1 horizontal), else a step of the current cursor.
    virtual void stepKey(int step, int direction);
    virtual void toggleAction();
    virtual void keyAction(int key, int modifiers);
    virtual void leaveInteraction();
    virtual void setZoomMode(bool on);
    bool zoomMode() const { return mZoomMode; }
    void toggleZoomMode() { setZoomMode(!mZoomMode); }
    bool zoomAllowed() const { return mZoomAllowed; }
    bool widgetHasFocus() const;
    int mouseState() const { return mMouseState; }

    // Cursors by kind; each answers the new cursor's name, empty when none was made.
    QString addCursorOfType(int type, const QDomNode& settings, int layoutId);
    QString addCartesianCursor(int layoutId) { return mCursorManager.addCartesianCursor(layoutId); }
    QString addCCursor(int layoutId) { return mCursorManager.addCCursor(layoutId); }
    QString addFrameExtractor(int layoutId) { return mCursorManager.addFrameExtractor(layoutId); }
    QString addCartExtractorCursor(int layoutId) { return mCursorManager.addCartExtractorCursor(layoutId); }
    QString addGateCursor(int layoutId) { return mCursorManager.addGateCursor(layoutId); }
    QString addSquareBox(int layoutId, bool annotation) { return mCursorManager.addSquareBox(layoutId, annotation); }
    void addCrosshair() { mCursorManager.addCrosshair(); }
    // Null deletes the current cursor.
    void deleteCursor(HViewCursor* cursor);
    virtual QString addAngularCursor(int layoutId) { return mCursorManager.addAngularCursor(layoutId); }
    virtual QString addFreeHandCursor(int layoutId) { return mCursorManager.addFreeHandCursor(layoutId); }
    virtual QString addAngularBox(int) { return QString(); }
    virtual QString addCorrectedBox(int) { return QString(); }
    virtual QString addHyperbolicCursor(int) { return QString(); }

    virtual void mousePress(QWidget* widget, QMouseEvent* event);
    virtual void mouseMove(QWidget* widget, QMouseEvent* event);
    virtual void mouseRelease(QWidget* widget, QMouseEvent* event);
    virtual void hover(QWidget* widget, QMouseEvent* event);
    virtual void wheel(QWidget*, QWheelEvent*) {}
    virtual void pinch(QGesture*) {}
    virtual void pan(QGesture*) {}
    // The widget's gesture event: its pinch first, then its pan.
    void gesture(QGestureEvent* event);
    // The frame calls it once it has set the circular-ruler flag of the layout record.
    virtual void circularRulerShown() {}

    // What the cursors' peak search reads of the views that set it: the cells across a zone of a zone extractor,
    // whether a reference gate is chosen (thickness views), the sample offset of the drawing and the call that the
    // master cursor moved (run by the views that follow it).
    virtual int zoneResolution() const { return 0; }
    // The beam whose data lies under that picture pixel (before mirroring) for the point, on views that draw the
    // beams elsewhere than where they pass (the merged C-scans); -1 on the others.
    virtual int beamUnderPixel(const zor::session::CursorPos&, int, int) const { return -1; }
    // The index position of the index line or pass whose data the picture shows at that pixel (before mirroring),
    // on views that show several of them side by side (the merged C-scans); false on the others and beside them.
    virtual bool indexPositionUnderPixel(int, int, double&) const { return false; }
    // The beam next to (index position, beam) across the index on those views, towards the larger pixels (towards
    // > 0) or the smaller: the line's neighbouring beam, past the line's last one the nearest beam of the next line;
    // false at the picture's edge and on the others.
    virtual bool nextBeamAcross(double&, int&, int) const { return false; }
    // The beam of the line at that index position that those views draw at that pixel (before mirroring), -1
    // beside the line; the middle pixel across the index of a beam's data of that line, false where none shows.
    virtual int beamAtPixelOfLine(double, int, int) const { return -1; }
    virtual bool beamPixelOfLine(double, int, int&) const { return false; }
    // The cell of the view's slices that holds the beam's data of the line at that index position, where the picture
    // draws a cursor on that beam of that line; -1 where none does and on the views that show one line.
    virtual qint64 beamCellOfLine(double, int) const { return -1; }
    // Whether the picture spreads each line's beams evenly over the exits' span at the line's index position (the
    // merged C-scan): its cursors then read across the index where the picture and its ruler place them, not the X
    // where the beam meets the gate.
    virtual bool spreadsBeamsOverExits() const { return false; }
    // The sound path of the time that picture pixel (before mirroring) stands for, on views whose one direction runs
    // in time while their rulers read depth (the TOFD views, whose depth is 0 all before the lateral wave); false
    // on the others.
    virtual bool soundPathUnderPixel(int, int, double&) const { return false; }
    virtual bool hasReferenceGate() const { return false; }
    virtual int drawingSampleOffset() const { return 0; }
    virtual void masterCursorMoved() {}
    // In the view thread, when an input with no data arrived (a frame the file does not hold, or lost): a view
    // that keeps a picture of its own besides the drawer's lets it go, so that no other frame passes for this one.
    virtual void noDataShown() {}

    // What the frame asks of its view: the raw limits of one direction (true horizontal) as the rulers read them,
    // the rulers' big-tick pixels that the grid is drawn at, and the input the widget hands over.
    void axisLimits(bool horizontal, float& start, float& end) const;
    // Under the data-feed lock; new thread settings when a grid is shown and the view is not being set up.
    void setRulerTicks(bool horizontal, const QList<int>& pixels);
    QList<int> rulerTicks(bool horizontal) const;
    virtual void mouseDoubleClick(QWidget* widget, QMouseEvent* event);
    // The pointer left the widget: the crosshair hides.
    virtual void mouseLeave(QWidget* widget, QEvent* event);
    // "Z" held down; nothing in the base.
    virtual void zoomKeyRepeat() {}

public Q_SLOTS:
    // Closes the view when its master cursor or that cursor's owner is gone.
    void masterCursorChanged();
    virtual void updateParamSysBasic();
    virtual void updateParamSysCritical();
    virtual void updateParamSysMeasure();
    virtual void updateParamSysRuntime();
    virtual void updateParamSysState();
    // Sends the thread new settings from the model and runs the pipeline.
    virtual void updateViewThreadSettings();
    virtual void refreshCalibrationZone();
    virtual void refreshEncPos();
    virtual void updatePalette();
    virtual void askForWidgetUpdate();
    void slotClear();
    // The master cursor the view owns, when it shows another one, on the frame of the one shown.
    void followOwnedMasterCursor();
    // Runs the pipeline once.
    void executeViewThread();
    // Data export and the reference A-scan, for the views that have them; each shorter form passes the defaults.
    // The refusal of the views that colour their depths as stripe lists (C-scans).
    QString stripeDepthRefusal() const;
    virtual void exportToCSV(QString) {}
    void exportToCSV() { exportToCSV(QString()); }
    virtual void saveRefAScanToCSV(QString, QVector<signed short>*) {}
    void saveRefAScanToCSV(QString fileName) { saveRefAScanToCSV(fileName, nullptr); }
    void saveRefAScanToCSV() { saveRefAScanToCSV(QString(), nullptr); }
    // saveRefAScanToCSV to a named file, answering why no file was written (empty when it was).
    virtual QString saveRefAScanFile(const QString& fileName, QVector<signed short>* samples)
    {
        saveRefAScanToCSV(fileName, samples);
        return QString();
    }
    virtual void saveEnvelopeToRefAScan(QVector<signed short>&, bool) {}
    void saveEnvelopeToRefAScan(QVector<signed short>& data) { saveEnvelopeToRefAScan(data, true); }
    virtual void getRefAScanData(QVector<signed short>*) {}
    void getRefAScanData() { getRefAScanData(nullptr); }
    virtual void loadRefAScan(QVector<signed short>) {}

Q_SIGNALS:
    void signalCloseEvent(bool force);

protected:
    // The name of the master cursor to select: the named one, else a new "<model>cursor<n>"; empty on failure.
    QString createMasterCursor(const QString& masterCursorName);

    // The concrete views' layout: index scale, pixel tables, axis limits and pixel positions.
    virtual void computeIndexScale() = 0;
    virtual void clearBuffers() = 0;
    virtual void horizontalLimits(float& start, float& end) const = 0;
    virtual void verticalLimits(float& start, float& end) const = 0;
    virtual void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) = 0;
    virtual QPoint dataToPixel(const int& a, const int& b) = 0;
    virtual void createExtendedProperties() = 0;
    virtual void orientationChanged(int) {}
    // The orientation the view takes for a requested one; a view that cannot turn its picture keeps it upright.
    virtual int placedOrientation(int requested) const { return requested; }
    virtual void scrollVertical(double) {}
    virtual void scrollHorizontal(double) {}

    // In analysis the session's encoder position is that of the frame the view shows.
    void followShownFrame();
    // The master cursor the view owns, when it shows another one (`master`), on the frame of that one.
    void moveOwnedMasterCursorTo(zor::session::Cursor* master);
    // The step settings; the Transaction is the one the settings update holds.
    virtual void fillReaderSettings(const zor::param::Transaction& transaction,
                                    zor::datasource::ReaderSettings& settings);
    virtual void fillExtractorSettings(const zor::param::Transaction& transaction,
                                       zor::datasource::ExtractorSettings& settings);
    virtual void fillTransformerSettings(const zor::param::Transaction& transaction,
                                         zor::datasource::TransformerSettings& settings);
    virtual void fillCumulatorSettings(const zor::param::Transaction& transaction,
                                       zor::datasource::CumulatorSettings& settings);

    // Data-size callbacks: each lays the line bytes and the colour line out for the data's dimensions.
    void dataSizeChangedSingleBeam();
    void dataSizeChangedFrame();
    void dataSizeChangedBeams();
    void dataSizeChangedPositions();
    void dataSizeChangedBeamFrames();
    void dataSizeChangedLines();
    void dataSizeChangedScrollingLines();
    // The encoded stripe views' lines: one colour line per encoder position; the accumulation is made anew only
    // when its size changes, so a new layout keeps the samples held.
    void dataSizeChangedEncodedLines();
    // The colour line takes `length` entries of `fill` at its next write.
    void resizeCellBuffer(int length, QRgb fill);

    // The measuring box of the master cursor (a square box) cut into the view's bucket stripes, with the data
    // gate's level and polarity. A missing cursor, point, file or scan gives no stripes; exit points that do not
    // match the beams throw.
    void extractBoxStripes(const zor::param::Transaction& transaction, zor::datasource::ExtractorSettings& settings);

    // The beam of the master cursor's first point while that point lies in the scan area; else, or without a
    // cursor or point, the beam stays.
    void takeMasterBeam(zor::datasource::ExtractorSettings& settings);
    // The data gate's level as the 16-bit amplitude threshold; a gate without a point, or none, keeps it.
    void readMasterLevelThreshold();
    // The breaker follows the box the master cursor spans (X and Z of its points 0 and 3) and its level.
    void addMasterBoxDependencies(zor::param::Breaker* breaker);

    virtual void allocateAccumulation() {}
    // Called with every slice list the cursors are updated from; the views that read the data hook in here.
    virtual void prepareSlicesForCursors(const zor::datasource::SliceList&) {}

    virtual void addPrepareCallback() {}
    // The envelope of the rendered signals, kept while the envelope or a calibration zone is shown (16-bit data).
    virtual void addEnvelopeCallback();
    virtual void addClearCallback() {}
    virtual void addColouringCallback() {}
    virtual void addBackgroundCallback() {}
    virtual void addLineCallback() {}
    virtual void addOverlayCallback() {}
    virtual void addReferenceCallback() {}
    virtual void addFinishCallback() {}

    // Called by the envelope callback's appender while the envelope is shown.
    virtual void envelopeHook() {}
    virtual void paintPartOverlay(QPainter*) {}
    // A frame the master cursor names that the view cannot show: on an encoded recording one its line did not record
    // (a raster's line, or a scan stopped before its end), on any recording one the file lost or one whose bytes
    // another program wrote over. The view then says so on its picture instead of showing an empty one that reads
    // as no echo. Inside the caller's Transaction; the frame is the file's (index frame x scan positions + scan
    // frame). True when the note changed.
    bool noteFrameShown(const zor::session::CursorPos& point, long long frame);
    // Whether the file holds that frame with bytes that do not have the form of a recorded frame (another program
    // wrote over them); a lost frame is not. Read once per frame, not at each call.
    bool frameWrittenOver(const zor::Storage& storage, quint64 id);
    void paintMissingFrameNote(QPainter* painter) const { paintNote(painter, mMissingFrameNote); }
    virtual void paintOverlay(QPainter*) {}
    void notifyFrame(int code);

private:
    void addModel(const QString& masterCursorName);
    // The queued run of the last frame of a paused live file; nothing in the other states.
    void runLastFrameIfPaused();
    // Queues that request to the rendering thread.
    void askThread(void (ViewThread::*request)(), const char* name);
    void updateParamSysCriticalLocked();
    // The rendering thread's pending resize, made here on the GUI thread by a queued call; the thread draws what it
    // held back once the view is laid out. One call at a time is queued.
    void handBackPendingResize();
    void applyHandedBackResize();
    void updateParamSysRuntimeLocked(bool& lineCountChanged);
    // The encoder axes and their position counts from the scan and index ranges the run-time update read.
    void fillEncoderAxes();

protected:
    zor::param::ValueChangedBreaker* mMasterCursorBreaker = nullptr;
    zor::param::Breaker* mBasicBreaker = nullptr;
    zor::param::Breaker* mCriticalBreaker = nullptr;
    zor::param::Breaker* mMeasureBreaker = nullptr;
    zor::param::Breaker* mRuntimeBreaker = nullptr;
    zor::param::Breaker* mZoneParamsBreaker = nullptr;
    zor::param::Breaker* mPaletteBreaker = nullptr;
    zor::param::Breaker* mOwnedMasterBreaker = nullptr;
    zor::param::Breaker* mClearBreaker = nullptr;
    bool mLoading = false;
    bool mOwnsMasterCursor = false;
    // The cursor the view made, which it deletes; kept apart from the selection, which may name another.
    QString mOwnedMasterCursorName;
    bool mEncoded = false;
    bool mZoomEnabled = false;
    bool mDataFeedDisconnected = false;
    int mExtractorKind = -1;
    int mCumulatorKind = -1;
    QTimer mRunTimer;
    // Starts of mRunTimer queued and not yet made.
    std::atomic<int> mRunStartsQueued{0};
    bool mZoomAllowed = false;
    bool mDragging = false;
    int mMouseState = 0;
    int mPressX = -1;
    int mPressY = -1;
    int mUnitSystem = 0;
    // 0 Full Path, 1 Half Path, 2 Full Time, 3 Half Time.
    int mTravelMode = 2;
    int mLinesPerFrame = 1;
    int mScanFrameCount = 1;
    QString mMissingFrameNote;
    // The frame frameWrittenOver last read (-1 for none), and whether its bytes lacked a frame's form.
    qint64 mCheckedFrame = -1;
    bool mCheckedFrameMalformed = false;
    qint16 mEncodedRuntimeMark = -1;
    bool mCurvedPA = false;
    double mPartThickness = 0.0;
    double mPartRadius = 0.0;
    int mScrollingMode = 0;
    int mEncodedScrollingMode = 0;
    int mDepthPath = 0;
    double mDepthWindowStart = 0.0;
    double mDepthWindowEnd = 0.0;
    int mCalibrationZone = 0;
    bool mCalibrationZoneShown = false;
    bool mInCriticalUpdate = false;
    // What the last critical update read, for the picture size it read it at, and no start has laid out yet.
    bool mCriticalReadUnused = false;
    int mCriticalReadWidth = 0;
    int mCriticalReadHeight = 0;
    HViewCursorManager mCursorManager;
    // A standard mutex, so that the thread sanitizer sees what it orders.
    std::recursive_mutex mDatafeedMutex;
    std::atomic<int> mDatafeedLockDepth{0};
    ViewThread* mViewThread = nullptr;
    std::atomic<bool> mRendering{false};
    bool mStarted = false;
    // The missing palette last told of, so that it is logged once.
    QString mMissingPalette;
    // The rendering thread reads the resize marks and the user state before every draw, while the GUI thread sets
    // them, not always under the data-feed lock.
    std::atomic<bool> mResizePending{false};
    std::atomic<bool> mResizeHandedBack{false};
    std::atomic<bool> mResizing{false};
    std::atomic<int> mUserState{0};
    bool mFrozenInPause = false;
    bool mDropStaleFrames = false;
    bool mAnalysisMode = false;
    // The scan and index frames of the master cursor the session's encoder position was last set from.
    std::pair<int, int> mShownFrame{-1, -1};
    int mDataSize = 0;
    DataSizeChanged MDataSizeChanged = nullptr;
    QPointer<QWidget> mWidget;
    std::atomic<bool> mDrawingSuspended{true};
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
    // The slices last drawn, read by the cursors' axes inside a transaction: guarded by a lock of their own, which
    // is taken under the data-feed mutex and never holds another, so a reader inside a transaction keeps the order.
    mutable std::mutex mStoredSliceMutex;
    StoredSliceList mStoredSliceList;
    FrameNotifier mFrameNotifier;
};
