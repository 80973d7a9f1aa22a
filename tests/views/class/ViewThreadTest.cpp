#include "views/class/ViewThread.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "datasource/reader/Reader.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/Transformer.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "hcl/Emu.h"
#include "param/Transaction.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "support/ThreadKit.h"
#include "views/ViewsTestKit.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HViewWidget.h"
#include "views/class/TestView.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/SliceDrawInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaType>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <vector>
#include <mutex>

using namespace zor;
using namespace zor::views::test;
using config::test::OpenFile;
using datasource::Slice;
using datasource::SliceList;
using param::Transaction;

namespace {

// What the callbacks saw; written on the rendering thread, read after a blocking call into it.
struct ThreadTestSeen
{
    int calls = 0;
    int listCalls = 0;
    int listSlices = 0;
    bool paused = false;
    int firstSample = -1;
    int secondInputCount = -1;
    hcl::Bucket secondInputFirst = 0;
    quint32 infoSamples = 0;
};
ThreadTestSeen threadTestSeen;
hcl::Bucket threadTestReplacement[3] = {41, 42, 43};

void threadTestRecord(const ViewDataDims*, ViewState* state, const void* input, int count, const void**, int*,
                      SliceDrawInfo* info)
{
    ++threadTestSeen.calls;
    threadTestSeen.paused = state->paused;
    if (info) {
        threadTestSeen.infoSamples = info->sampleCount;
        threadTestSeen.firstSample = count > 0 ? static_cast<const hcl::Bucket*>(input)[0] : -1;
    } else {
        ++threadTestSeen.listCalls;
        threadTestSeen.listSlices = static_cast<const SliceList*>(input)->slices.size();
    }
}

void threadTestReplace(const ViewDataDims*, ViewState*, const void*, int, const void** output, int* outputCount,
                       SliceDrawInfo*)
{
    *output = threadTestReplacement;
    *outputCount = 3;
}

void threadTestReceive(const ViewDataDims*, ViewState*, const void* input, int count, const void**, int*,
                       SliceDrawInfo*)
{
    threadTestSeen.secondInputCount = count;
    threadTestSeen.secondInputFirst = static_cast<const hcl::Bucket*>(input)[0];
}

// Holds a Transaction on the rendering thread, as cursor updates do.
void threadTestTakeTransaction(const ViewDataDims*, ViewState*, const void*, int, const void**, int*, SliceDrawInfo*)
{
    Transaction guard;
    ++threadTestSeen.calls;
}

// Counts its draws; the first waits, on the rendering thread, until the test lets it go on.
std::atomic<int> threadTestHeldDraws{0};
zor::test::Semaphore threadTestHeldEntered;
zor::test::Semaphore threadTestHeldGoOn;
void threadTestHeld(const ViewDataDims*, ViewState*, const void*, int, const void**, int*, SliceDrawInfo*)
{
    if (++threadTestHeldDraws == 1) {
        threadTestHeldEntered.release();
        threadTestHeldGoOn.tryAcquire(60000);
    }
}

// A callback that fails in a way no std::exception handler sees.
void threadTestThrow(const ViewDataDims*, ViewState*, const void*, int, const void**, int*, SliceDrawInfo*)
{
    ++threadTestSeen.calls;
    throw 42;
}

// A white row across the whole picture at the slice's first sample, modulo the picture's height.
void threadTestDrawRow(const ViewDataDims*, ViewState* state, const void* input, int count, const void**, int*,
                       SliceDrawInfo*)
{
    ++threadTestSeen.calls;
    if (count <= 0 || !state->drawer)
        return;
    const int row = int(static_cast<const hcl::Bucket*>(input)[0]) % state->imageHeight;
    state->drawer->h2dSetPenSettings(0xFFFFFF, 1, false);
    state->drawer->h2dMoveTo(0, row);
    state->drawer->h2dDrawLine(state->imageWidth - 1, row);
}

// Notes the thread of every critical update and every resize.
class ThreadNotingView : public TestView
{
public:
    using TestView::TestView;

    void updateParamSysCritical() override
    {
        note();
        TestView::updateParamSysCritical();
    }
    void resize(int width, int height, QWidget* widget = nullptr) override
    {
        note();
        ++resizes;
        TestView::resize(width, height, widget);
    }
    // How many of the noted calls ran on another thread than the GUI thread.
    int offGuiThread() const
    {
        const std::lock_guard locker(mutex);
        return int(std::count_if(threads.begin(), threads.end(),
                                 [](QThread* t) { return t != QCoreApplication::instance()->thread(); }));
    }

    std::atomic<int> resizes{0};

private:
    void note()
    {
        const std::lock_guard locker(mutex);
        threads.push_back(QThread::currentThread());
    }

    mutable std::mutex mutex;
    std::vector<QThread*> threads;
};

TestStepCreator<FrameNumberExtractor> threadTestExtractor;
TestStepCreator<datasource::SoftGainTransformer> threadTestTransformer;
TestStepCreator<CountingCumulator> threadTestCumulator;

class ViewThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        threadTestSeen = ThreadTestSeen();
        CountingCumulator::resets = 0;
        CountingCumulator::outputKind = 2;
        FrameNumberExtractor::count = 8;
        emu.setStatus(hcl::Device::Running);
    }

    void setAnalysis(bool analysis)
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(analysis));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Runs the call on the view's rendering thread and waits for it.
    static void inThread(TestView& view, const std::function<void()>& call)
    {
        ASSERT_TRUE(zor::test::callBlocking(view.viewThread(), call));
    }

    // Waits until everything queued on the rendering thread so far has run.
    static void drain(TestView& view)
    {
        for (int i = 0; i < 3; ++i)
            inThread(view, [] {});
    }

    static void render(TestView& view, const Slice& slice)
    {
        inThread(view, [&] { view.viewThread()->renderSlice(slice); });
    }

    static QRgb pixel(TestView& view, int x, int y)
    {
        view.drawer()->lock();
        const QRgb rgb = view.drawer()->h2dImage()->pixel(x, y);
        view.drawer()->unlock();
        return rgb;
    }

    // A live view drawing through the recorder, laid out for 8-sample slices.
    std::unique_ptr<TestView> liveView(bool dropStaleFrames = false,
                                       const QList<datasource::StepCreator*>& creators = {&threadTestExtractor})
    {
        auto view = std::make_unique<TestView>(QStringLiteral("file1"), creators, dropStaleFrames);
        view->setCallbacks({&threadTestRecord});
        view->startPlaying(16, 8, 16);
        drain(*view);
        return view;
    }

    session::Frame frame(quint64 id, hcl::Device* device, int slack = 0)
    {
        const QByteArray bytes = session::test::frameRecord(id, 1, 8, 2000, 3000, 0, slack);
        return session::Frame(id, hcl::FrameData(bytes), nullptr, device);
    }

    void deliver(TestView& view, const session::Frame& f)
    {
        ViewThread* thread = view.viewThread();
        ASSERT_TRUE(zor::sync::invokeQueued(thread, [thread, f] { thread->executePipelineLive(f); }));
    }

    const OpenFile open{QStringLiteral("file1"), QString()};
    hcl::Emu emu{QStringLiteral("viewThreadTestEmu"), QStringLiteral("arvix1664")};
};

} // namespace

TEST(ViewThreadRegistrationTest, thePipelineRecordsAreRegisteredBeforeAnyThreadExists)
{
    const char* names[] = {"zor::datasource::ExtractorSettings",
                           "zor::datasource::TransformerSettings",
                           "zor::datasource::CumulatorSettings",
                           "zor::datasource::ReaderSettings",
                           "zor::session::Frame",
                           "zor::datasource::Slice",
                           "zor::datasource::SliceList"};
    for (const char* name : names)
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
    // The four settings records in the order of the pipeline, then the reader's.
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(QMetaType::type(names[i - 1]), QMetaType::type(names[i])) << names[i];
}

TEST_F(ViewThreadTest, requestsInARowGiveOneReaderRunAndTheCounterEndsAtZero)
{
    setAnalysis(true);
    TestView view(QStringLiteral("file1"), {&threadTestExtractor, &threadTestCumulator});
    ASSERT_TRUE(view.isAnalysisMode());
    view.startPlaying(16, 8, 16);
    drain(view);
    // Starting runs the pipeline once.
    const int started = CountingCumulator::resets.load();
    // The thread waits until all three are queued.
    std::atomic<bool> queued{false};
    ViewThread* thread = view.viewThread();
    zor::sync::invokeQueued(thread, [&] {
        while (!queued)
            QThread::msleep(1);
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(zor::sync::invokeQueued(thread, [thread] { thread->requestPipelineAnalysisExec(); }));
    queued = true;
    drain(view);
    EXPECT_EQ(CountingCumulator::resets.load(), started + 1);
    EXPECT_EQ(view.viewThread()->pendingAnalysisRequests(), 0);
}

TEST_F(ViewThreadTest, anEmptyCumulatorQueuesOneRunAndAFullOneRepaintsWithoutReading)
{
    setAnalysis(true);
    TestView view(QStringLiteral("file1"), {&threadTestExtractor, &threadTestCumulator});
    view.setCallbacks({&threadTestRecord});
    view.startPlaying(16, 8, 16);
    drain(view);
    const int started = CountingCumulator::resets.load();
    ASSERT_TRUE(
        zor::sync::invokeQueued(view.viewThread(), [&view] { view.viewThread()->requestCumulatedSlicesExec(); }));
    drain(view);
    EXPECT_EQ(CountingCumulator::resets.load(), started + 1);
    EXPECT_EQ(view.viewThread()->pendingCumulatedRequests(), 0);

    inThread(view, [&] {
        auto* cumulator = view.viewThread()->stepList()->last();
        cumulator->input(Slice::owning(8, 5));
        cumulator->input(Slice::owning(8, 6));
    });
    threadTestSeen = ThreadTestSeen();
    ASSERT_TRUE(
        zor::sync::invokeQueued(view.viewThread(), [&view] { view.viewThread()->requestCumulatedSlicesExec(); }));
    drain(view);
    EXPECT_EQ(CountingCumulator::resets.load(), started + 1);
    EXPECT_EQ(threadTestSeen.listCalls, 1);
    EXPECT_EQ(threadTestSeen.listSlices, 2);
    EXPECT_EQ(view.storedSliceList().list.slices.size(), 2);
}

TEST_F(ViewThreadTest, settingsGoToTheStepsByPosition)
{
    CountingCumulator::outputKind = 1;
    TestView view(QStringLiteral("file1"),
                  {&threadTestExtractor, &threadTestTransformer, &threadTestTransformer, &threadTestCumulator});
    view.startPlaying(16, 8, 16);
    drain(view);
    datasource::ExtractorSettings e;
    e.beamCount = 7;
    datasource::TransformerSettings t;
    t.softGain = 3.5;
    datasource::CumulatorSettings c;
    c.sliceCount = 9;
    ViewThread* thread = view.viewThread();
    ASSERT_TRUE(zor::sync::invokeQueued(thread, [thread, e, t, c] { thread->setSettingsLive(e, t, c); }));
    drain(view);
    inThread(view, [&] {
        datasource::StepList& steps = *view.viewThread()->stepList();
        ASSERT_EQ(steps.size(), 4);
        EXPECT_EQ(static_cast<datasource::Extractor*>(steps[0])->currentSettings().beamCount, 7u);
        EXPECT_EQ(static_cast<datasource::Transformer*>(steps[1])->currentSettings().softGain, 3.5);
        EXPECT_EQ(static_cast<datasource::Transformer*>(steps[2])->currentSettings().softGain, 3.5);
        EXPECT_EQ(static_cast<datasource::Cumulator*>(steps[3])->currentSettings().sliceCount, 9);
    });
}

TEST_F(ViewThreadTest, analysisSettingsGiveTheReaderTheFirstRecord)
{
    setAnalysis(true);
    TestView view(QStringLiteral("file1"), {&threadTestExtractor, &threadTestTransformer, &threadTestCumulator});
    view.startPlaying(16, 8, 16);
    drain(view);
    datasource::ReaderSettings r;
    r.frameIds = {4, 5};
    datasource::ExtractorSettings e;
    e.beamCount = 7;
    datasource::TransformerSettings t;
    t.softGain = 1.5;
    datasource::CumulatorSettings c;
    c.sliceCount = 9;
    ViewThread* thread = view.viewThread();
    ASSERT_TRUE(
        zor::sync::invokeQueued(thread, [thread, r, e, t, c] { thread->setSettingsAnalysis(r, e, t, c); }));
    drain(view);
    inThread(view, [&] {
        datasource::StepList& steps = *view.viewThread()->stepList();
        ASSERT_EQ(steps.size(), 4);
        EXPECT_EQ(static_cast<datasource::Reader*>(steps[0])->currentSettings().frameIds, (QList<quint32>{4, 5}));
        EXPECT_EQ(static_cast<datasource::Extractor*>(steps[1])->currentSettings().beamCount, 7u);
        EXPECT_EQ(static_cast<datasource::Transformer*>(steps[2])->currentSettings().softGain, 1.5);
        EXPECT_EQ(static_cast<datasource::Cumulator*>(steps[3])->currentSettings().sliceCount, 9);
    });
}

TEST_F(ViewThreadTest, liveFramesRenderOnlyWhenCurrentWholeAndTheDeviceTriggers)
{
    auto view = liveView();
    deliver(*view, frame(0, &emu));
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 0);

    // Without stale-frame dropping a record that is not whole is skipped.
    session::Frame broken(3, hcl::FrameData(QByteArray(10, '\0')), nullptr, &emu);
    deliver(*view, broken);
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 0);

    emu.setStatus(hcl::Device::Stopping);
    deliver(*view, frame(5, &emu));
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 0);

    emu.setStatus(hcl::Device::Running);
    deliver(*view, frame(6, &emu));
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_EQ(threadTestSeen.infoSamples, 8u);
}

TEST_F(ViewThreadTest, aLiveCumulatorReachesTheReceiverOfWhatItEmitsAndAPausedListIsDrawnAgain)
{
    struct Case
    {
        int outputKind;
        int sliceRenders;
        int listRenders;
    };
    for (const Case& c : {Case{1, 2, 0}, Case{2, 0, 2}}) {
        CountingCumulator::outputKind = c.outputKind;
        threadTestSeen = ThreadTestSeen();
        auto view = liveView(false, {&threadTestExtractor, &threadTestCumulator});
        ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::PLAY));
        emu.setStatus(hcl::Device::Running);
        deliver(*view, frame(6, &emu));
        deliver(*view, frame(7, &emu));
        drain(*view);
        EXPECT_EQ(threadTestSeen.calls - threadTestSeen.listCalls, c.sliceRenders) << c.outputKind;
        EXPECT_EQ(threadTestSeen.listCalls, c.listRenders) << c.outputKind;
        if (c.outputKind != 2)
            continue;
        EXPECT_EQ(threadTestSeen.listSlices, 2);
        EXPECT_EQ(view->storedSliceList().list.slices.size(), 2);

        // Paused, a settings change runs the session's last frame once more and the list is drawn again.
        session::test::sessionOf(*open.file).sendFrame(frame(8, &emu));
        drain(*view);
        ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::PAUSE));
        emu.setStatus(hcl::Device::Running);
        drain(*view);
        const int before = threadTestSeen.listCalls;
        view->executeViewThread();
        drain(*view);
        EXPECT_EQ(threadTestSeen.listCalls - before, 1);
    }
}

TEST_F(ViewThreadTest, withStaleFrameDroppingOnlyTheNewestOfTwoRenders)
{
    auto view = liveView(true);
    const session::Frame first = frame(11, &emu);
    const session::Frame second = frame(12, &emu);
    first.setHasSuccessor();
    deliver(*view, first);
    deliver(*view, second);
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_EQ(threadTestSeen.firstSample, int(hcl::FrameData(session::test::frameRecord(12, 1, 8)).frameNumber()));
}

TEST_F(ViewThreadTest, aSliceWithoutDataClearsTheImageAndStillDisplays)
{
    auto view = liveView();
    std::atomic<int> displayed{0};
    QObject::connect(view->viewThread(), &ViewThread::displayFrame, [&] { ++displayed; });
    view->drawer()->h2dSetPenSettings(0xFFFFFF, 1, false);
    view->drawer()->h2dMoveTo(0, 0);
    view->drawer()->h2dDrawLine(15, 0);
    ASSERT_EQ(pixel(*view, 3, 0), 0xFFFFFFFFu);
    render(*view, Slice());
    EXPECT_EQ(pixel(*view, 3, 0), 0xFF000000u);
    EXPECT_EQ(displayed.load(), 1);
    EXPECT_EQ(view->sliceLists.load(), 1);
    EXPECT_EQ(threadTestSeen.calls, 0);
    EXPECT_FALSE(view->isRendering());
}

TEST_F(ViewThreadTest, pauseKeepsAFrozenImageAndTellsTheOtherViewsTheyArePaused)
{
    auto view = liveView();
    view->setUserState(2);
    view->setFrozenInPause(true);
    render(*view, Slice::owning(8, 3));
    EXPECT_EQ(threadTestSeen.calls, 0);

    view->setFrozenInPause(false);
    render(*view, Slice::owning(8, 3));
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_TRUE(threadTestSeen.paused);

    view->setUserState(1);
    render(*view, Slice::owning(8, 3));
    EXPECT_FALSE(threadTestSeen.paused);
}

TEST_F(ViewThreadTest, aSizeChangeRelaysOutOnceAndDropsTheSliceThatStillDisagrees)
{
    auto view = liveView();
    view->setDataSizeChanged(static_cast<HView::DataSizeChanged>(&TestView::relayout));
    view->relayTo = 20;
    render(*view, Slice::owning(10, 3));
    EXPECT_EQ(view->relayouts.load(), 1);
    EXPECT_EQ(threadTestSeen.calls, 1);

    view->drawer()->h2dSetPenSettings(0xFFFFFF, 1, false);
    view->drawer()->h2dMoveTo(0, 0);
    view->drawer()->h2dDrawLine(15, 0);
    view->relayTo = 40;
    render(*view, Slice::owning(12, 3));
    EXPECT_EQ(view->relayouts.load(), 2);
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_EQ(pixel(*view, 3, 0), 0xFF000000u);
    EXPECT_FALSE(view->isRendering());
}

TEST_F(ViewThreadTest, aViewNotStartedOrStoppedNeverRunsItsCallbacks)
{
    auto view = liveView();
    const std::function<void()> refusals[] = {
        [&] { view->setStarted(false); }, [&] { view->setUserState(0); },           [&] { view->setResizing(true); },
        [&] { view->suspendDrawing(); },  [&] { view->frame.setDestroying(true); },
    };
    for (const auto& refuse : refusals) {
        refuse();
        render(*view, Slice::owning(8, 3));
        inThread(*view, [&] {
            SliceList list;
            list.slices.append(Slice::owning(8, 3));
            view->viewThread()->renderSliceList(list);
        });
        EXPECT_EQ(threadTestSeen.calls, 0);
        EXPECT_FALSE(view->isRendering());
        view->setStarted(true);
        view->setUserState(1);
        view->setResizing(false);
        view->resumeDrawing();
        view->frame.setDestroying(false);
    }
    render(*view, Slice::owning(8, 3));
    EXPECT_EQ(threadTestSeen.calls, 1);
}

// A sheet closing during live play marks its frames as going from the GUI thread while a view renders: the render
// under way ends, and none of the frames still queued is drawn for a widget about to go.
TEST_F(ViewThreadTest, aFrameMarkedAsGoingWhileItsViewRendersDrawsNoFrameAfterTheMark)
{
    auto view = liveView();
    view->setCallbacks({&threadTestHeld});
    threadTestHeldDraws = 0;
    for (quint64 id = 1; id <= 50; ++id)
        deliver(*view, frame(id, &emu));
    ASSERT_TRUE(threadTestHeldEntered.tryAcquire(15000));
    view->frame.setDestroying(true);
    threadTestHeldGoOn.release();
    drain(*view);
    EXPECT_EQ(threadTestHeldDraws.load(), 1);
    EXPECT_FALSE(view->isRendering());

    // Only the mark held the frames back: the feed still runs.
    view->frame.setDestroying(false);
    deliver(*view, frame(51, &emu));
    drain(*view);
    EXPECT_EQ(threadTestHeldDraws.load(), 2);
}

// A resize marks the view only while it holds the view's lock: a picture taken up by the rendering thread while the
// widget's resize waits for the lock, or just after the resize let it go, is drawn, not refused as a resizing view's
// (refused then, nothing asks for it again and the view keeps the picture of before).
TEST_F(ViewThreadTest, aPictureTakenUpWhileTheWidgetWaitsToResizeIsDrawn)
{
    HViewWidget widget;
    auto view = liveView();
    widget.setView(view.get());
    zor::test::Semaphore locked;
    zor::test::Semaphore done;
    ASSERT_TRUE(zor::sync::invokeQueued(view->viewThread(), [&] {
        DatafeedMutexLocker locker(view.get());
        locked.release();
        // Meanwhile the GUI thread takes up the resize and waits for the lock.
        QThread::msleep(200);
        view->viewThread()->renderSlice(Slice::owning(8, 3));
        done.release();
    }));
    ASSERT_TRUE(locked.tryAcquire(60000));
    QResizeEvent resize(QSize(20, 8), QSize(16, 8));
    QCoreApplication::sendEvent(&widget, &resize);
    ASSERT_TRUE(done.tryAcquire(60000));
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_EQ(view->drawer()->h2dImage()->width(), 20) << "and the resize is made after it";
}

TEST_F(ViewThreadTest, aCallbackThatReplacesTheDataFeedsTheNext)
{
    auto view = liveView();
    view->setCallbacks({&threadTestReplace, &threadTestReceive});
    render(*view, Slice::owning(8, 3));
    EXPECT_EQ(threadTestSeen.secondInputCount, 3);
    EXPECT_EQ(threadTestSeen.secondInputFirst, 41);
}

TEST_F(ViewThreadTest, anEncodedLiveViewFollowsTheSliceEncoders)
{
    auto view = liveView();
    view->setEncodingMode(1);
    render(*view, Slice::owning(8, 3, 2500, 1250));
    EXPECT_EQ(view->encoderPosition(0), 1.25);
    EXPECT_EQ(view->encoderPosition(1), 2.5);
}

TEST_F(ViewThreadTest, aFailedSubscriptionIsLogged)
{
    ErrorLog log;
    {
        TestView view(QStringLiteral("noSuchFile"), {&threadTestExtractor});
        view.startPlaying(16, 8, 16);
        drain(view);
    }
    const std::string text = log.take();
    EXPECT_NE(text.find("void ViewThread::connectNewFrameLive() cought exception: "), std::string::npos) << text;
}

TEST_F(ViewThreadTest, stoppingARenderingLiveViewEndsTheThread)
{
    auto view = liveView();
    view->setCallbacks({&threadTestTakeTransaction});
    for (quint64 id = 1; id <= 20; ++id)
        deliver(*view, frame(id, &emu));
    drain(*view);
    ASSERT_EQ(threadTestSeen.calls, 20);
    // Stopped while frames are queued and the thread renders them.
    for (quint64 id = 21; id <= 400; ++id)
        deliver(*view, frame(id, &emu));
    view->disconnectDataFeed();
    EXPECT_TRUE(view->viewThread()->isFinished());
    EXPECT_FALSE(view->isRendering());
    EXPECT_GE(threadTestSeen.calls, 20);
}

TEST_F(ViewThreadTest, aStuckRenderingHoldsTheDisconnectionForThirtySecondsInAll)
{
    auto view = liveView();
    ErrorLog log;
    view->setRenderingStuck();
    QElapsedTimer waited;
    waited.start();
    view->disconnectDataFeed();
    const qint64 ms = waited.elapsed();
    const std::string text = log.take();
    EXPECT_GE(ms, HView::disconnectWaitMs);
    // Both waits share the limit: the second gives up at once.
    EXPECT_LT(ms, HView::disconnectWaitMs + 10000);
    EXPECT_NE(text.find("disconnectDataFeed stuck first loop."), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("disconnectDataFeed stuck second loop."), std::string::npos) << text.substr(0, 300);
    EXPECT_TRUE(view->viewThread()->isFinished());
}

TEST_F(ViewThreadTest, stoppingWhileOwningTheTransactionIsReported)
{
    auto view = liveView();
    ErrorLog log;
    {
        Transaction guard;
        view->viewThread()->stop();
    }
    const std::string text = log.take();
    EXPECT_NE(text.find("EXTREME PROBABILITY OF DEADLOCK, ALWAYS CLOSE Transaction BEFORE LOCKING DATAFEEDMUTEX"),
              std::string::npos);
    EXPECT_TRUE(view->viewThread()->isFinished());
}

TEST_F(ViewThreadTest, aLiveFrameMovesTheModelsEncoderPositionAndTheEndFrameDoesNot)
{
    auto view = liveView();
    session::View2dData* model = view->model();
    ASSERT_NE(model, nullptr);
    auto positions = [&] {
        Transaction guard;
        return std::make_pair(model->encoderPos.scanAxisActual.get().value(),
                              model->encoderPos.indexAxisActual.get().value());
    };
    const auto before = positions();
    // frameRecord puts the scan count 2000 and the index count 3000 in every frame.
    session::Frame end(0, hcl::FrameData(session::test::frameRecord(0, 1, 8, 2000, 3000)), nullptr, &emu);
    deliver(*view, end);
    drain(*view);
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(threadTestSeen.calls, 0);

    deliver(*view, frame(7, &emu));
    drain(*view);
    EXPECT_EQ(positions(), std::make_pair(2.0, 3.0));
    EXPECT_EQ(threadTestSeen.calls, 1);
}

TEST_F(ViewThreadTest, aFrameForAViewWithoutModelIsLoggedAndStillRendered)
{
    auto view = liveView();
    {
        Transaction guard;
        session::test::sessionOf(*open.file).views.removeChild(view->model());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ErrorLog log;
    deliver(*view, frame(7, &emu));
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_NE(log.take().find("FATAL"), std::string::npos);
}

TEST_F(ViewThreadTest, anythingEscapingACallbackIsLoggedAndEndsTheRender)
{
    auto view = liveView();
    view->setCallbacks({&threadTestThrow});
    ErrorLog log;
    render(*view, Slice::owning(8, 3));
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_FALSE(view->isRendering());
    EXPECT_NE(log.take().find("Exception received in ViewThread::renderSlice unknown exception"), std::string::npos);
    // A view whose render failed closes at once rather than waiting for the render to end.
    QElapsedTimer closing;
    closing.start();
    view.reset();
    EXPECT_LT(closing.elapsed(), 10000);
}

TEST_F(ViewThreadTest, aPausedLiveViewRunsTheLastFrameOnceAndAPlayingOneNothing)
{
    auto view = liveView();
    session::test::sessionOf(*open.file).sendFrame(frame(7, &emu));
    drain(*view);
    struct Case
    {
        enums::UserState::E state;
        int runs;
    };
    for (const Case& c :
         {Case{enums::UserState::PLAY, 0}, Case{enums::UserState::RECORD, 0}, Case{enums::UserState::PAUSE, 1}}) {
        ASSERT_TRUE(session::test::setUserState(*open.file, c.state));
        emu.setStatus(hcl::Device::Running);
        drain(*view);
        const int before = threadTestSeen.calls;
        view->executeViewThread();
        drain(*view);
        EXPECT_EQ(threadTestSeen.calls - before, c.runs) << int(c.state);
    }
}

namespace {

// A view drawing rows, playing at 16 x 8, whose widget was made 24 wide while it took no updates: the new size
// waits. Updates stay disabled.
std::unique_ptr<ThreadNotingView> viewWaitingToWiden()
{
    auto view = std::make_unique<ThreadNotingView>(QStringLiteral("file1"),
                                                   QList<datasource::StepCreator*>{&threadTestExtractor});
    view->setCallbacks({&threadTestDrawRow});
    view->startPlaying(16, 8, 16);
    for (int i = 0; i < 3; ++i)
        zor::test::callBlocking(view->viewThread(), [] {});
    view->widgetInFrame->setUpdatesEnabled(false);
    view->resize(24, 8);
    return view;
}

// The GUI thread's events and the rendering thread's queue, until the condition holds or 15 s have passed.
bool spinBoth(HView& view, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        zor::test::callBlocking(view.viewThread(), [] {});
    }
    return done();
}

} // namespace

// A live frame that finds the view's resize pending hands it to the GUI thread and draws nothing at the old size;
// once the GUI thread has laid the view out, the newest frame held back is drawn at the new size.
TEST_F(ViewThreadTest, aPendingResizeIsMadeOnTheGuiThreadAndTheNewestFrameHeldBackIsDrawnAtTheNewSize)
{
    const auto view = viewWaitingToWiden();
    ASSERT_TRUE(view->isResizePending());
    view->widgetInFrame->setUpdatesEnabled(true);
    const int criticalBefore = view->criticalUpdates;
    const int resizesBefore = view->resizes;

    const auto rowOf = [](quint64 id) {
        return int(hcl::FrameData(session::test::frameRecord(id, 1, 8)).frameNumber()) % 8;
    };
    ASSERT_NE(rowOf(11), rowOf(12));
    deliver(*view, frame(11, &emu));
    deliver(*view, frame(12, &emu));
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, 0) << "a frame was drawn before the new layout";
    EXPECT_EQ(view->resizes.load(), resizesBefore) << "the rendering thread resized the view";
    EXPECT_EQ(view->viewState().imageWidth, 16);

    ASSERT_TRUE(spinBoth(*view, [] { return threadTestSeen.calls > 0; })) << "the frame held back was not drawn";
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_EQ(view->offGuiThread(), 0) << "a critical update or a resize ran on the rendering thread";
    EXPECT_EQ(view->resizes.load(), resizesBefore + 1);
    EXPECT_EQ(view->criticalUpdates, criticalBefore + 1) << "the new size reads the critical settings once";
    EXPECT_FALSE(view->isResizePending());
    view->drawer()->lock();
    const QImage picture = view->drawer()->h2dImage()->copy();
    view->drawer()->unlock();
    ASSERT_EQ(picture.size(), QSize(24, 8));
    for (int x : {0, 12, 23}) {
        EXPECT_EQ(picture.pixel(x, rowOf(12)) | 0xFF000000u, 0xFFFFFFFFu) << x;
        EXPECT_EQ(picture.pixel(x, rowOf(11)) | 0xFF000000u, 0xFF000000u) << "the older frame is drawn too, at " << x;
    }
}

// A resize the GUI thread still cannot make waits for the widget: the frame is not asked for again and again.
TEST_F(ViewThreadTest, aPendingResizeTheWidgetCannotTakeYetLeavesTheViewQuiet)
{
    const auto view = viewWaitingToWiden();
    const int resizesBefore = view->resizes;
    deliver(*view, frame(11, &emu));
    ASSERT_TRUE(spinBoth(*view, [&] { return view->resizes > resizesBefore; })) << "the resize was not tried";
    // What follows the try, if anything did, has come within these rounds.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        drain(*view);
    }
    EXPECT_EQ(threadTestSeen.calls, 0);
    EXPECT_EQ(view->resizes.load(), resizesBefore + 1) << "one try per frame refused";
    EXPECT_TRUE(view->isResizePending());
    EXPECT_EQ(view->offGuiThread(), 0);

    // Once the widget takes updates, the next frame lays the view out and is drawn at the new size.
    view->widgetInFrame->setUpdatesEnabled(true);
    deliver(*view, frame(12, &emu));
    EXPECT_TRUE(spinBoth(*view, [] { return threadTestSeen.calls > 0; }));
    EXPECT_EQ(threadTestSeen.calls, 1);
    EXPECT_EQ(view->viewState().imageWidth, 24);
}

// A sheet's tab turned away and back during live play hides the view's widget and shows it again while frames keep
// coming: nothing is drawn while it is hidden, and once shown it shows the newest frame that came meanwhile without
// waiting for the next one, which may be long to come (an encoder that stands still).
TEST_F(ViewThreadTest, aViewHiddenWhileItsThreadDrawsDrawsNothingUntilShownThenItsNewestFrame)
{
    constexpr int height = 64;
    const auto rowOf = [](quint64 id) {
        return int(hcl::FrameData(session::test::frameRecord(id, 1, 8)).frameNumber()) % height;
    };
    auto view = liveView();
    view->setCallbacks({&threadTestDrawRow});
    HViewWidget widget;
    widget.setView(view.get());
    widget.resize(16, height);
    widget.show();
    drain(*view);
    ASSERT_EQ(view->viewState().imageHeight, height);
    const auto whiteRows = [&](const QImage& image) {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(8, y) | 0xFF000000u) == 0xFFFFFFFFu)
                rows.append(y);
        }
        return rows;
    };
    const auto picture = [&] {
        view->drawer()->lock();
        const QImage image = view->drawer()->h2dImage()->copy();
        view->drawer()->unlock();
        return image;
    };

    // Hidden while the thread works through a queue of frames.
    for (quint64 id = 1; id <= 30; ++id)
        deliver(*view, frame(id, &emu));
    widget.hide();
    drain(*view);
    const int callsWhenHidden = threadTestSeen.calls;
    const QImage hiddenPicture = picture();
    std::set<int> rows;
    for (quint64 id = 31; id <= 33; ++id) {
        deliver(*view, frame(id, &emu));
        rows.insert(rowOf(id));
    }
    ASSERT_EQ(rows.size(), 3u);
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, callsWhenHidden) << "a frame was drawn while the view was hidden";
    EXPECT_EQ(picture(), hiddenPicture) << "the picture changed while the view was hidden";
    for (int row : rows)
        ASSERT_FALSE(whiteRows(hiddenPicture).contains(row)) << "the frames before the hide drew row " << row;

    // Shown again, with no frame after: the newest frame of the hidden time is on the widget, the older ones not.
    widget.show();
    // The count is the rendering thread's: read there.
    const auto callsNow = [&] {
        int calls = 0;
        zor::test::callBlocking(view->viewThread(), [&] { calls = threadTestSeen.calls; });
        return calls;
    };
    ASSERT_TRUE(spinBoth(*view, [&] { return callsNow() > callsWhenHidden; }))
        << "the frame that came while hidden was not drawn once shown";
    drain(*view);
    EXPECT_EQ(threadTestSeen.calls, callsWhenHidden + 1);
    const QList<int> shown = whiteRows(widget.grab().toImage());
    EXPECT_TRUE(shown.contains(rowOf(33))) << "the newest frame is not on the widget";
    EXPECT_FALSE(shown.contains(rowOf(31)));
    EXPECT_FALSE(shown.contains(rowOf(32)));
}
