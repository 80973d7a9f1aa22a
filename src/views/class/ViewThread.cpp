/*
 * Runs one view's step pipeline in its own thread and draws what the last step emits. run() builds
 * the steps and then serves queued calls: an analysis pass is started at the reader, a live frame
 * is fed to the first step, and the resulting slice or slice list arrives at a render slot.
 * Rendering holds the view's DatafeedMutexLocker, runs its draw callbacks and emits displayFrame.
 * Analysis requests are counted, so that a burst collapses into its last one. An input that meets
 * a suspended view or a pending resize is kept for renderHeld().
 */
#include "views/class/ViewThread.h"

#include "config/file/File.h"
#include "datasource/cumulator/Cumulator.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/reader/Reader.h"
#include "datasource/step/AbstractStep.h"
#include "datasource/step/FrameRangePass.h"
#include "datasource/step/PassPool.h"
#include "datasource/step/StepCreator.h"
#include "datasource/step/StepList.h"
#include "hcl/Device.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/QueuedCall.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HView.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/SliceDrawInfo.h"

#include <QMetaObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

using namespace zor;
using datasource::CumulatorSettings;
using datasource::ExtractorSettings;
using datasource::ReaderSettings;
using datasource::Slice;
using datasource::SliceList;
using datasource::StepDataType;
using datasource::TransformerSettings;

namespace {

// The records cross to the rendering threads in queued calls; registered before main, in this order.
const bool viewThreadMetaTypesRegistered = [] {
    // A queued call looks its argument types up by name at run time, so these names have to agree
    // with the fully qualified ones in the slot signatures used below.
    qRegisterMetaType<ExtractorSettings>("zor::datasource::ExtractorSettings");
    qRegisterMetaType<TransformerSettings>("zor::datasource::TransformerSettings");
    qRegisterMetaType<CumulatorSettings>("zor::datasource::CumulatorSettings");
    qRegisterMetaType<ReaderSettings>("zor::datasource::ReaderSettings");
    qRegisterMetaType<session::Frame>("zor::session::Frame");
    qRegisterMetaType<Slice>("zor::datasource::Slice");
    qRegisterMetaType<SliceList>("zor::datasource::SliceList");
    return true;
}();

// A step that takes another settings type fails the cast and is left as it was, so a caller may
// offer one record to a whole range of steps.
template <class Settings>
void viewThreadApplySettings(datasource::AbstractStepQObject* step, const Settings& settings)
{
    if (auto* typed = dynamic_cast<datasource::AbstractStep<Settings>*>(step))
        typed->setSettings(settings);
}

// What escaped a draw callback or a step: the slot's own catch, so that nothing crosses the event loop.
void viewThreadLogEscaped(const char* slot, const QString& what)
{
    HLogger::error(QStringLiteral("Exception received in %1 %2\n%3")
                       .arg(QLatin1String(slot), what, Exception::backtrace(10).join(QLatin1Char('\n'))));
}

// A held input outlives the frame whose samples its slices may view.
Slice viewThreadHeldCopy(Slice slice)
{
    slice.ownSamples();
    return slice;
}

SliceList viewThreadHeldCopy(SliceList list)
{
    for (Slice& slice : list.slices)
        slice.ownSamples();
    return list;
}

// Throws rather than returning null, so callers use the result unchecked. Both callers take a
// Transaction first and use the file only while they hold it.
config::File* viewThreadFileOf(const QString& fileKey)
{
    if (!param::System::exists())
        throw Exception(QStringLiteral("No parameter tree"), Exception::MissingParent);
    param::Param* files = (*param::System::instance())[param::filesName];
    auto* file = dynamic_cast<config::File*>((*files)[fileKey]);
    if (!file)
        throw Exception(QStringLiteral("No file ") + fileKey, Exception::MissingChild);
    return file;
}

} // namespace

// The analysis mode is copied once, so run() goes by the mode the view had at construction. Moving
// the object into its own thread makes its queued slots run in the event loop of run(), not in the
// thread that created it.
ViewThread::ViewThread(const QList<datasource::StepCreator*>& stepCreators, HView* view)
    : QThread(nullptr)
    , mView(view)
    , mStepCreators(stepCreators)
    , mAnalysisMode(view->mAnalysisMode)
{
    Q_UNUSED(viewThreadMetaTypesRegistered)
    moveToThread(this);
}

ViewThread::~ViewThread() = default;

bool ViewThread::connectDisplayFrame(QObject* receiver, const char* slot)
{
    // displayFrame is emitted while rendering, so with AutoConnection a receiver living in another
    // thread gets it through its own event loop, and one living in the emitting thread gets it as
    // a direct call.
    mDisplayFrameConnected = bool(connect(this, SIGNAL(displayFrame()), receiver, slot, Qt::AutoConnection));
    return mDisplayFrameConnected;
}

bool ViewThread::disconnectDisplayFrame()
{
    // With these null arguments Qt drops the connections of all of this object's signals, not of
    // displayFrame alone.
    if (disconnect(this, nullptr, nullptr, nullptr))
        mDisplayFrameConnected = false;
    return true;
}

void ViewThread::stop()
{
    // Waiting here while owning the Transaction deadlocks when the rendering thread waits for it.
    if (param::Transaction::isOwnedByCurrentThread())
        DatafeedMutexLocker::reportTransactionOwned();
    disconnect(this, nullptr, nullptr, nullptr);
    mDisplayFrameConnected = false;
    // Set before quit(): a pass under way polls this flag through newerPassAsked(), while quit()
    // takes effect only once control is back in the event loop. Without the flag, wait() would
    // last until the whole pass was done.
    mStopping.store(true, std::memory_order_relaxed);
    quit();
    wait();
    // Qt tells the thread's end under its own mutex, unseen by the thread sanitizer; this is the hand-over it sees.
    mRunEnded.load(std::memory_order_acquire);
}

void ViewThread::run()
{
    // An earlier stop() leaves the flag set, and a pass of the new run would then be cancelled at
    // once.
    mStopping.store(false, std::memory_order_relaxed);
    auto* steps = new datasource::StepList;
    mStepList = steps;
    // In analysis a file reader stands before the created steps; live, the first created step
    // takes the raw frames itself. Three creators thus give four steps in analysis and three live,
    // and the two settings methods rely on these positions.
    if (mAnalysisMode)
        steps->append(new datasource::DuZoziFileReader(nullptr));
    for (const datasource::StepCreator* creator : qAsConst(mStepCreators))
        steps->append(creator->create(nullptr));
    steps->connectSteps();
    // By what the last step emits, live as in analysis: a slice-list cumulator connected to the slice receiver is
    // refused by Qt, and its view would never draw.
    if (!steps->isEmpty()) {
        // The leading 1 in the strings below is the code that Qt's SLOT() macro puts before a
        // signature. A last step with another output type gets no receiver.
        const StepDataType kind = steps->last()->outputType();
        if (kind == StepDataType::Slice)
            steps->setReceiver(this, "1renderSlice(const zor::datasource::Slice&)");
        else if (kind == StepDataType::SliceList)
            steps->setReceiver(this, "1renderSliceList(const zor::datasource::SliceList&)");
    }
    exec();
    // Cleared before the steps are deleted, as the slots take a null list to mean that there is no
    // pipeline.
    mStepList = nullptr;
    delete steps;
    // Pairs with the acquire load in stop(): what this thread wrote before this line is visible to
    // the stopping thread after that load.
    mRunEnded.store(true, std::memory_order_release);
}

void ViewThread::setSettingsLive(ExtractorSettings extractorSettings, TransformerSettings transformerSettings,
                                 CumulatorSettings cumulatorSettings)
{
    if (!mStepList || mStepList->isEmpty())
        return;
    // The first step is offered the extractor settings, the last the cumulator settings and those
    // between the transformer settings. With three steps last is 2, so index 1 is the only
    // transformer.
    const int last = mStepList->size() - 1;
    viewThreadApplySettings(mStepList->first(), extractorSettings);
    for (int i = 1; i < last; ++i)
        viewThreadApplySettings(mStepList->at(i), transformerSettings);
    // A live picture is laid out by its cumulator's geometry and no pass empties it: a new geometry starts a new
    // picture, as a new analysis pass would.
    if (auto* cumulator = dynamic_cast<datasource::Cumulator*>(mStepList->at(last))) {
        // The comparison has to come before the new settings are applied, while the cumulator
        // still holds the old geometry. A change in other fields keeps the picture gathered so
        // far.
        const CumulatorSettings& held = cumulator->currentSettings();
        if (held.indexPoints != cumulatorSettings.indexPoints ||
            held.scanPositions != cumulatorSettings.scanPositions || held.scanOrigin != cumulatorSettings.scanOrigin ||
            held.scanStep != cumulatorSettings.scanStep)
            cumulator->execute();
    }
    viewThreadApplySettings(mStepList->at(last), cumulatorSettings);
}

void ViewThread::setSettingsAnalysis(ReaderSettings readerSettings, ExtractorSettings extractorSettings,
                                     TransformerSettings transformerSettings, CumulatorSettings cumulatorSettings)
{
    if (!mStepList || mStepList->isEmpty())
        return;
    // With four steps last is 3: reader at 0, extractor at 1, transformer at 2, cumulator at 3.
    // With only two steps, index 1 is offered both extractor and cumulator settings, and the cast
    // in viewThreadApplySettings picks the one that fits.
    const int last = mStepList->size() - 1;
    viewThreadApplySettings(mStepList->first(), readerSettings);
    if (last >= 1)
        viewThreadApplySettings(mStepList->at(1), extractorSettings);
    for (int i = 2; i < last; ++i)
        viewThreadApplySettings(mStepList->at(i), transformerSettings);
    viewThreadApplySettings(mStepList->at(last), cumulatorSettings);
}

bool ViewThread::askQueued(void (ViewThread::*request)())
{
    // Raised before posting, because this thread may run the call and lower the count before
    // invokeQueued() has returned to the asker.
    mQueuedAsks.fetch_add(1);
    // The thread counts the request as pending before it stops counting it as queued.
    if (zor::sync::invokeQueued(this, [this, request] {
            (this->*request)();
            mQueuedAsks.fetch_sub(1);
        }))
        return true;
    // A refused post never runs the lambda, so its count is taken back here.
    mQueuedAsks.fetch_sub(1);
    return false;
}

void ViewThread::requestPipelineAnalysisExec()
{
    // Counted before it is posted, so that the slot finds its own request in the count; a failed
    // post takes it back.
    mPendingAnalysisRequests.fetch_add(1);
    if (!QMetaObject::invokeMethod(this, "executePipelineAnalysis", Qt::QueuedConnection)) {
        mPendingAnalysisRequests.fetch_sub(1);
        HLogger::error(QStringLiteral("Can't call executePipelineAnalysis slot"));
    }
}

void ViewThread::requestCumulatedSlicesExec()
{
    mPendingCumulatedRequests.fetch_add(1);
    if (!QMetaObject::invokeMethod(this, "executeCumulatorPipelineState", Qt::QueuedConnection)) {
        mPendingCumulatedRequests.fetch_sub(1);
        HLogger::error(QStringLiteral("Can't call executeCumulatorPipelineState slot"));
    }
}

namespace {

// Marks a pass under way from before its request is counted off, so that the view is never seen idle between them.
struct PassRunning
{
    std::atomic<bool>& running;
    explicit PassRunning(std::atomic<bool>& flag)
        : running(flag)
    {
        running.store(true);
    }
    // Being a destructor, it also lowers the flag on the early returns and when an exception
    // leaves the pass.
    ~PassRunning() { running.store(false); }
};

} // namespace

void ViewThread::executePipelineAnalysis()
{
    const PassRunning marked(mPassRunning);
    // fetch_sub returns the count before the subtraction, so the extra 1 gives what is left. With
    // three requests queued the calls see 2, 1 and 0, and only the last goes on to run a pass.
    if (mPendingAnalysisRequests.fetch_sub(1) - 1 != 0)
        return;
    if (!mStepList || mStepList->isEmpty())
        return;
    try {
        runAnalysisPass();
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Exception received in ViewThread::executePipelineAnalysis ") +
                       QString::fromLocal8Bit(e.what()));
    } catch (...) {
        viewThreadLogEscaped("ViewThread::executePipelineAnalysis", QStringLiteral("unknown exception"));
    }
}

bool ViewThread::newerPassAsked() const
{
    // The running pass has already counted off its own request, so anything above zero is a newer
    // one. Relaxed order is enough because no other data hangs on these values; seeing them late
    // only delays the cancel.
    return mPendingAnalysisRequests.load(std::memory_order_relaxed) > 0 || mStopping.load(std::memory_order_relaxed);
}

void ViewThread::runAnalysisPass()
{
    auto* cumulator = dynamic_cast<datasource::AbstractStep<CumulatorSettings>*>(mStepList->last());
    const auto cancelled = [this] { return newerPassAsked(); };
    // Waiting for the pool's threads is waiting for other threads: never with the Transaction held.
    datasource::PassPool* pool = datasource::PassPool::installed();
    // A single-threaded pool, a held Transaction or a step list that can't be split leads to the
    // sequential pass below. So does the result NotSplit; any other result means the pass has been
    // dealt with.
    if (pool && pool->threadCount() > 1 && !param::Transaction::isOwnedByCurrentThread() &&
        datasource::FrameRangePass::canSplit(*mStepList)) {
        if (datasource::FrameRangePass::run(*mStepList, mStepCreators, *pool, cancelled) !=
            datasource::FrameRangePass::NotSplit)
            return;
    }
    // Empties the cumulator, so that this pass doesn't add to the slices of the one before.
    if (cumulator)
        cumulator->execute();
    auto* reader = dynamic_cast<datasource::Reader*>(mStepList->first());
    if (!reader)
        return;
    // The check is set for this one pass and taken off afterwards; through it a newer request or
    // stop() can end the reading early.
    reader->setCancelCheck(cancelled);
    reader->execute();
    reader->setCancelCheck({});
    // A part of a pass would show as if it were the whole.
    if (reader->stoppedEarly() && cumulator)
        cumulator->execute();
}

void ViewThread::executeCumulatorPipelineState()
{
    const PassRunning marked(mPassRunning);
    // Same countdown as for analysis passes: only the last of a burst emits.
    if (mPendingCumulatedRequests.fetch_sub(1) - 1 != 0)
        return;
    if (!mStepList || mStepList->isEmpty())
        return;
    auto* cumulator = dynamic_cast<datasource::Cumulator*>(mStepList->last());
    // Nothing has been gathered to show again, so a full pass is asked for instead. It is posted,
    // not run here, and its count goes up before the PassRunning marker falls, so the view doesn't
    // look idle in between.
    if (!cumulator || cumulator->isEmpty()) {
        requestPipelineAnalysisExec();
        return;
    }
    try {
        cumulator->emitSlices();
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Exception received in ViewThread::executeCumulatorPipelineState ") +
                       QString::fromLocal8Bit(e.what()));
    } catch (...) {
        viewThreadLogEscaped("ViewThread::executeCumulatorPipelineState", QStringLiteral("unknown exception"));
    }
}

void ViewThread::connectNewFrameLive()
{
    const QString signature = QStringLiteral("void ViewThread::connectNewFrameLive()");
    try {
        bool connected = false;
        {
            // The inner block ends the Transaction before the result is logged; the file and
            // session lookups and the connect all happen inside it.
            param::Transaction guard;
            config::File* file = viewThreadFileOf(mView->mFileKey);
            auto& session = static_cast<session::Session&>(file->session());
            connected = session.connectNewFrame(this, SLOT(executePipelineLive(zor::session::Frame)));
        }
        if (!connected)
            HLogger::error(signature + QStringLiteral("session connectNewFrame failed"));
    } catch (const Exception& e) {
        HLogger::error(signature + QStringLiteral(" cought exception: ") + e.message());
    }
}

void ViewThread::executePipelineLive(session::Frame frame)
{
    if (frame.id() == 0)
        return;
    const hcl::FrameData* record = frame.rawFrame();
    // With mDropStaleFrames a frame that already has a successor is skipped, so a slow view jumps
    // to the newest one. Otherwise each frame needs a valid record. A null record can pass the
    // first branch and is stopped by the test before input().
    if (mView->mDropStaleFrames) {
        if (frame.hasSuccessor())
            return;
    } else if (!record || !record->isValid()) {
        return;
    }
    hcl::Device* device = frame.device();
    if (!device && frame.owner())
        device = frame.owner()->device();
    // Frames still waiting in the event queue when the device leaves the Running state are dropped
    // here.
    if (!device || device->status() != hcl::Device::Running)
        return;
    // Comes before the step list test, so the encoder positions follow the device even when there
    // is no pipeline to feed.
    updateEncoderPositions(frame);
    if (!mStepList || mStepList->isEmpty() || !record)
        return;
    try {
        mStepList->first()->input(*record);
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Exception received in ViewThread::executePipelineLive ") +
                       QString::fromLocal8Bit(e.what()));
    } catch (...) {
        viewThreadLogEscaped("ViewThread::executePipelineLive", QStringLiteral("unknown exception"));
    }
}

void ViewThread::updateEncoderPositions(const session::Frame& frame)
{
    const hcl::FrameData* record = frame.rawFrame();
    if (!record)
        return;
    try {
        param::Transaction guard;
        config::File* file = viewThreadFileOf(mView->mFileKey);
        auto& session = static_cast<session::Session&>(file->session());
        auto* model = dynamic_cast<session::View2dData*>(session.views[mView->mViewName]);
        if (!model)
            throw Exception(QStringLiteral("View ") + mView->mViewName + QStringLiteral(" has no 2D model"),
                            Exception::MissingChild);
        // Stored before the cursor is moved, because the cursor takes its rounded values from this
        // same encoderPos. Mind the argument order: scan comes first here, but index comes first
        // in setEncoderPosition() below.
        model->encoderPos.setActualPositions(record->scanAxisPosition(), record->indexAxisPosition());
        session::Cursor* master = model->masterCursor.item();
        // A master cursor that was never positioned stays untouched.
        if (master && master->wasPositioned.get().value()) {
            master->point[0u]->setEncoderPosition(model->encoderPos.indexAxisRounded.get().value(),
                                                  model->encoderPos.scanAxisRounded.get().value());
        }
    } catch (const Exception& e) {
        HLogger::fatal(e.message() + QStringLiteral("\n") + Exception::backtrace(10).join(QStringLiteral("\n")));
    }
}

void ViewThread::renderSlice(Slice slice)
{
    renderGuarded("ViewThread::renderSlice", slice);
}

void ViewThread::renderSliceList(SliceList list)
{
    renderGuarded("ViewThread::renderSliceList", list);
}

void ViewThread::renderHeld()
{
    // Moved out first, because renderGuarded() clears mHeld and a reference into it would lose its
    // object before the drawing. If the view still can't draw the input, renderGuarded() holds it
    // anew; with nothing held, neither branch runs.
    auto held = std::exchange(mHeld, std::monostate());
    if (const auto* slice = std::get_if<Slice>(&held))
        renderGuarded("ViewThread::renderHeld", *slice);
    else if (const auto* list = std::get_if<SliceList>(&held))
        renderGuarded("ViewThread::renderHeld", *list);
}

// Common frame for both input kinds: it takes the view's lock for the whole drawing, keeps
// exceptions in, and decides at the end whether the input is held.
template <typename Input>
void ViewThread::renderGuarded(const char* slot, const Input& input)
{
    DatafeedMutexLocker locker(mView);
    // A newer input makes the held one stale, drawn or not.
    mHeld = std::monostate();
    mHoldInput = false;
    // Tested after the held input is cleared, so a view that isn't started keeps nothing for
    // later.
    if (!mView->mStarted)
        return;
    mView->mRendering.store(true, std::memory_order_release);
    try {
        if constexpr (std::is_same_v<Input, Slice>)
            renderSliceLocked(input);
        else
            renderSliceListLocked(input);
    } catch (const std::exception& e) {
        viewThreadLogEscaped(slot, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        viewThreadLogEscaped(slot, QStringLiteral("unknown exception"));
    }
    // Covers the paths that returned early or threw; a completed drawing has already lowered the
    // flag itself.
    mView->mRendering.store(false, std::memory_order_release);
    // The functions called above only raise mHoldInput. The owned copy is made at this one place,
    // still under the lock, so inputs that were drawn normally cost no copy.
    if (mHoldInput)
        mHeld = viewThreadHeldCopy(input);
    mHoldInput = false;
}

// Raising mHoldInput makes renderGuarded() keep the current input, so that renderHeld() can draw
// it again at the new size.
void ViewThread::handBackResize()
{
    mHoldInput = true;
    mView->handBackPendingResize();
}

// A null slice or an empty list still reaches the display, with the buffer cleared and the cursors
// updated, so the last picture doesn't stay up as if it were current. This path skips
// readyToDraw(), hence its own test of the drawer.
template <typename Input>
void ViewThread::showEmptyInput(const Input& input)
{
    HView* view = mView;
    if (view->mViewState.drawer)
        view->mViewState.drawer->h2dClearBuffer();
    view->noDataShown();
    if constexpr (std::is_same_v<Input, Slice>)
        view->updateCursorsFromSlice(input);
    else
        view->updateCursorsFromSliceList(input);
    Q_EMIT displayFrame();
    view->mRendering.store(false, std::memory_order_release);
    if (view->mResizePending)
        handBackResize();
}

// Refusals come in two kinds. A view being destroyed, in user state 0, in the middle of a resize
// or without a drawer loses the input; a suspended view or a pending resize has it held. When both
// of the latter apply, suspension is tested first and the resize stays pending.
bool ViewThread::readyToDraw()
{
    HView* view = mView;
    if (view->isWidgetDestroying())
        return false;
    if (view->mUserState == 0 || view->mResizing)
        return false;
    // Held for the view's show, which asks for it.
    if (view->isDrawingSuspended()) {
        mHoldInput = true;
        return false;
    }
    if (view->mResizePending) {
        handBackResize();
        return false;
    }
    return view->mViewState.drawer != nullptr;
}

void ViewThread::renderSliceLocked(const Slice& slice)
{
    HView* view = mView;
    ViewState& state = view->mViewState;
    if (slice.isNull()) {
        showEmptyInput(slice);
        return;
    }
    // A frozen pause keeps its picture: the slice is neither drawn nor held. The null slice was
    // handled before this test, so it clears the view even then.
    if (view->mUserState == 2 && view->mFrozenInPause)
        return;
    SliceDrawInfo info(slice);
    // Live views only. The encoder values are divided by 1000, so 12500 becomes 12.5. This
    // precedes readyToDraw(), so the position is updated even when the slice itself isn't drawn.
    if (view->mDataDims.encodingMode != 0 && !view->mAnalysisMode)
        view->setEncPos(slice.indexEncoder() / 1000.0, slice.scanEncoder() / 1000.0, 0.0);
    if (!readyToDraw())
        return;
    // The view's handler gets the chance to adopt the new size. If mDataSize still differs
    // afterwards, or no handler is set, the slice is given up and the buffer stays cleared, so the
    // callbacks never run on a size that the view hasn't taken over.
    if (view->mDataSize != slice.byteSize()) {
        // Through std::invoke: GCC's vptr check misreads the nested member-pointer call form.
        if (const HView::DataSizeChanged changed = view->MDataSizeChanged)
            std::invoke(changed, view);
        state.drawer->h2dClearBuffer();
        if (view->mDataSize != slice.byteSize())
            return;
    }
    view->updateCursorsFromSlice(slice);
    state.paused = view->mUserState == 2;
    runDrawCallbacks(slice.samples(), int(slice.count()), &info);
    Q_EMIT displayFrame();
    // Lowered before a pending resize is handed back, so the view no longer counts as rendering at
    // that point.
    view->mRendering.store(false, std::memory_order_release);
    // Asked for while drawing: the picture is drawn again once the GUI thread has laid the view out.
    if (view->mResizePending)
        handBackResize();
}

// Follows the path of a single slice, but without the frozen-pause, encoder and data size steps: a
// list is drawn in user state 2 even when mFrozenInPause is set.
void ViewThread::renderSliceListLocked(const SliceList& list)
{
    HView* view = mView;
    if (list.slices.isEmpty()) {
        showEmptyInput(list);
        return;
    }
    if (!readyToDraw())
        return;
    // The view takes the list with its received and expected counts before the cursors are updated
    // and the callbacks run.
    view->storeSliceList(list, list.receivedCount, list.expectedCount);
    view->updateCursorsFromSliceList(list);
    view->mViewState.paused = view->mUserState == 2;
    // The null info is what marks the input as a list for runDrawCallbacks().
    runDrawCallbacks(&list, 0, nullptr);
    Q_EMIT displayFrame();
    view->mRendering.store(false, std::memory_order_release);
    // Asked for while drawing: the picture is drawn again once the GUI thread has laid the view out.
    if (view->mResizePending)
        handBackResize();
}

void ViewThread::runDrawCallbacks(const void* input, int count, SliceDrawInfo* info)
{
    HView* view = mView;
    // The callbacks are built on demand: an emptied list is filled again at the next drawing.
    if (view->drawCallbacks.isEmpty())
        view->rebuildDrawCallbacks();
    // For a slice the callbacks form a chain. Each gets data by value as its input and by address
    // as its output, so the second reads what the first left there. A callback that writes no
    // output passes its own input on unchanged.
    const void* data = input;
    int dataCount = count;
    // A slice list is the same input for every callback; the output slots are the callbacks' own.
    const void* listOutput = nullptr;
    int listOutputCount = 0;
    const bool isList = info == nullptr;
    for (DrawCallback callback : qAsConst(view->drawCallbacks)) {
        if (isList)
            callback(&view->mDataDims, &view->mViewState, input, 0, &listOutput, &listOutputCount, nullptr);
        else
            callback(&view->mDataDims, &view->mViewState, data, dataCount, &data, &dataCount, info);
    }
}
