/*
 * Lets tests drive an HView: TestView opens protected state through setters, draws through
 * callbacks the test supplies and counts calls it then passes on to HView. Frames reach it through
 * steps built by TestStepCreator: FrameNumberExtractor turns a frame into a slice, and
 * CountingCumulator can gather slices into a list. The steps' knobs and counters are static, so
 * they are shared by all views in the process and a test has to reset them first. A view gets its
 * callbacks, then startPlaying, and its data feed must be disconnected before it goes.
 */
#pragma once

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/ScanList.h"
#include "layout/core/LayoutItem.h"
#include "datasource/cumulator/Cumulator.h"
#include "datasource/extractor/Extractor.h"
#include "datasource/step/StepCreator.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "views/class/HView.h"

#include "param/Breaker.h"
#include "param/ValueChangedBreaker.h"
#include "views/class/ViewThread.h"

#include <QAtomicInt>
#include <QSet>
#include <QWidget>

#include <atomic>
#include <memory>

namespace zor::views::test {

// Emits, for every frame, an owned slice of `count` samples holding the frame's number.
class FrameNumberExtractor : public datasource::Extractor
{
public:
    // Counted in samples, not bytes: the default 8 matches a view laid out for 16 bytes.
    static inline std::atomic<int> count{8};

    void input(const hcl::FrameData& frame) override
    {
        Q_EMIT output(datasource::Slice::owning(quint32(count.load()), hcl::Bucket(frame.frameNumber()),
                                                frame.scanEncoder(), frame.indexEncoder()));
    }
};

// Keeps every slice and hands on the whole list; counts its resets, one per analysis run.
class CountingCumulator : public datasource::Cumulator
{
public:
    static inline std::atomic<int> resets{0};
    static inline std::atomic<int> outputKind{2};

    // Kind 1 announces single slices, any other value the growing list. Set the kind before
    // building the view, as the tests do.
    const char* outputSignature() const override { return outputKind == 1 ? sliceOutput : sliceListOutput; }
    void execute() override
    {
        ++resets;
        Cumulator::execute();
    }
    void input(const datasource::Slice& slice) override
    {
        // The list goes out after each slice, so two slices in a row give a list of one and then a
        // list of two.
        m_slices.slices.append(privateCopy(slice));
        emitSlices();
    }
};

template <class Step>
class TestStepCreator : public datasource::StepCreator
{
public:
    datasource::AbstractStepQObject* create(QObject* parent) const override
    {
        auto* step = new Step;
        // A non-null parent deletes the step through Qt's ownership; with a null parent the caller
        // has to.
        step->setParent(parent);
        return step;
    }
};

// The name of the first scan of the open file of that key; "scan1" when there is none.
inline QString firstScanOf(const QString& fileKey)
{
    param::Transaction guard;
    param::Param* files = (*param::System::instance())[param::filesName];
    // An unknown key and a child that is not a File both give null here and end at the fallback,
    // as does a file without scans.
    if (auto* file = dynamic_cast<config::File*>(files->findChild(fileKey))) {
        const QList<param::Param*>& scans = file->config().scans().children();
        if (!scans.isEmpty())
            return scans.first()->objectName();
    }
    return QStringLiteral("scan1");
}

// A view that draws through the callbacks the test gives it, with a widget inside a frame.
class TestView : public HView
{
public:
    // An empty scanId selects the file's first scan. The lookup is a free function because its
    // result is needed before the HView base exists.
    TestView(const QString& fileKey, const QList<datasource::StepCreator*>& creators, bool dropStaleFrames = false,
             int viewType = 1, const cursor::Axis& firstAxis = cursor::Axis(),
             const cursor::Axis& secondAxis = cursor::Axis(), const QString& masterCursorName = QString(),
             const QString& scanId = QString())
        : HView(viewType, fileKey, scanId.isEmpty() ? firstScanOf(fileKey) : scanId, dropStaleFrames, false, firstAxis,
                secondAxis, masterCursorName, creators)
        , widgetInFrame(new QWidget(&frame))
    {
        setWidget(widgetInFrame);
    }
    // Ends the rendering thread while the overrides and members below still exist; left to the
    // base destructor, a render under way could reach them after they are gone.
    ~TestView() override { disconnectDataFeed(); }

    // Sized, drawing, playing, laid out for slices of `bytes`, then started.
    void startPlaying(int width, int height, int bytes)
    {
        // The resize comes last, so that the layout finds the state and data size already set.
        // With 16, 8, 16 the picture is 16 x 8 and takes 8 samples of two bytes.
        resumeDrawing();
        mUserState = 1;
        mDataSize = bytes;
        resize(width, height);
    }

    void setUserState(int state) { mUserState = state; }
    void setFrozenInPause(bool frozen) { mFrozenInPause = frozen; }
    void setResizing(bool resizing) { mResizing = resizing; }
    void setDataSize(int bytes) { mDataSize = bytes; }
    int dataSize() const { return mDataSize; }
    void setDataSizeChanged(DataSizeChanged changed) { MDataSizeChanged = changed; }
    void setEncodingMode(int mode) { mDataDims.encodingMode = mode; }
    void setFirstFrame(int frame) { mDataDims.firstFrame = frame; }
    void setStarted(bool started) { mStarted = started; }
    void setOrientation(int orientation) { mViewState.orientation = orientation; }
    bool isResizePending() const { return mResizePending; }
    void setRectification(int rectification) { mRectification = rectification; }
    void setDepthMode(bool depthMode) { mDepthMode = depthMode; }
    void setCallbacks(const QList<DrawCallback>& callbacks)
    {
        // Emptying drawCallbacks drops the previous chain; the new one gets in through
        // addLineCallback.
        chain = callbacks;
        drawCallbacks.clear();
    }
    // Entry 0 follows the index encoder and entry 1 the scan encoder: counts of 2500 (scan) and
    // 1250 (index) read as 2.5 in entry 1 and 1.25 in entry 0.
    double encoderPosition(int i) const { return mEncoderPositions[i]; }
    const QList<DrawCallback>& callbacks() const { return drawCallbacks; }
    QString makeMasterCursor(const QString& name) { return createMasterCursor(name); }

    // Re-lays out for `relayTo` bytes and counts the calls.
    void relayout()
    {
        // Installed through setDataSizeChanged. A 10-sample slice with relayTo 20 then fits and is
        // drawn; a 12-sample one (24 bytes) with relayTo 40 still disagrees and is dropped.
        ++relayouts;
        mDataSize = relayTo;
    }

    bool isRunTimerActive() const { return mRunTimer.isActive(); }
    // A rendering that never ends, as a thread stuck in a drawer would leave it.
    void setRenderingStuck() { mRendering.store(true); }
    QSet<param::Param*> watchedBy(int breaker) const
    {
        param::Transaction guard;
        // The argument is a position in this array, 0 to 7: 0 is the master cursor's breaker, 7
        // the clear breaker.
        const param::Param* breakers[] = {mMasterCursorBreaker, mBasicBreaker,      mCriticalBreaker, mMeasureBreaker,
                                          mRuntimeBreaker,      mZoneParamsBreaker, mPaletteBreaker,  mClearBreaker};
        return breakers[breaker]->dependencies();
    }
    void setExtractorKindForTest(int kind) { mExtractorKind = kind; }
    void allowZoom() { mZoomAllowed = true; }
    // The member has to be named through TestView, since C++ refuses a pointer to a protected base
    // member named through the base.
    void relayOutByFrame() { MDataSizeChanged = &TestView::dataSizeChangedFrame; }
    void setImageSize(int width, int height)
    {
        // Changes only the recorded size; the drawer's image is not resized.
        mViewState.imageWidth = width;
        mViewState.imageHeight = height;
    }

    void updateParamSysCritical() override
    {
        ++criticalUpdates;
        HView::updateParamSysCritical();
    }
    void updateParamSysRuntime() override
    {
        ++runtimeUpdates;
        HView::updateParamSysRuntime();
    }
    void updateViewThreadSettings() override
    {
        ++settingsUpdates;
        HView::updateViewThreadSettings();
    }

    // Must stay declared before widgetInFrame, which is created as its child and deleted by it.
    LayoutItem frame;
    QWidget* const widgetInFrame;
    int criticalUpdates = 0;
    int runtimeUpdates = 0;
    int settingsUpdates = 0;
    std::atomic<int> accumulations{0};
    bool throwInExtractorFill = false;
    int readerFills = 0;
    datasource::ExtractorSettings extractorSettings;
    datasource::TransformerSettings transformerSettings;
    float horizontalStart = 0.0f;
    float horizontalEnd = 1.0f;
    float verticalStart = 0.0f;
    float verticalEnd = 1.0f;
    QList<DrawCallback> chain;
    // Atomic because relayout runs on the rendering thread while the test sets relayTo and reads
    // the count from its own.
    std::atomic<int> relayouts{0};
    std::atomic<int> relayTo{0};
    std::atomic<int> sliceLists{0};

protected:
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override
    {
        start = horizontalStart;
        end = horizontalEnd;
    }
    void verticalLimits(float& start, float& end) const override
    {
        start = verticalStart;
        end = verticalEnd;
    }
    void cursorPosToPixel(const session::CursorPos*, int& x, int& y, bool) override
    {
        x = 0;
        y = 0;
    }
    QPoint dataToPixel(const int& a, const int& b) override { return QPoint(a, b); }
    void createExtendedProperties() override {}
    void allocateAccumulation() override { ++accumulations; }
    void fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings) override
    {
        ++readerFills;
        HView::fillReaderSettings(transaction, settings);
    }
    void fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings) override
    {
        // Thrown before HView fills anything, so extractorSettings keeps the values of the last
        // successful fill.
        if (throwInExtractorFill)
            throw Exception(QStringLiteral("the fill failed"), Exception::Misuse);
        HView::fillExtractorSettings(transaction, settings);
        // Copied after the base call, so the test sees the values HView filled in.
        extractorSettings = settings;
    }
    void fillTransformerSettings(const param::Transaction& transaction,
                                 datasource::TransformerSettings& settings) override
    {
        HView::fillTransformerSettings(transaction, settings);
        transformerSettings = settings;
    }
    void addLineCallback() override
    {
        // Appends without clearing, so a second call without setCallbacks or another clearing
        // between would make each callback run twice per render.
        for (DrawCallback callback : qAsConst(chain))
            drawCallbacks.append(callback);
    }
    // Counts even a slice without data, for which no draw callback runs.
    void prepareSlicesForCursors(const datasource::SliceList&) override { ++sliceLists; }
};

} // namespace zor::views::test
