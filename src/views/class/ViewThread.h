#pragma once

#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/slice/Slice.h"
#include "datasource/slice/SliceList.h"
#include "datasource/transformer/TransformerSettings.h"
#include "session/Frame.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <variant>

class HView;
struct SliceDrawInfo;

namespace zor::datasource {
class StepCreator;
class StepList;
} // namespace zor::datasource

// The rendering thread of one view. The object lives in its own thread, so its slots run there: the GUI thread
// reaches it only through queued calls by slot name. run() builds the view's pipeline (a file reader in front for
// an analysis file), whose last step hands its output to renderSlice or renderSliceList, which draw it through the
// view's callbacks under the view's data-feed lock.
class ViewThread : public QThread
{
    Q_OBJECT

public:
    ViewThread(const QList<zor::datasource::StepCreator*>& stepCreators, HView* view);
    ~ViewThread() override;

    bool connectDisplayFrame(QObject* receiver, const char* slot);
    bool disconnectDisplayFrame();
    bool isDisplayFrameConnected() const { return mDisplayFrameConnected; }
    // Quits the event loop and waits for the thread. The caller must not own the Transaction: the rendering thread
    // may be waiting for it.
    void stop();

    int pendingAnalysisRequests() const { return mPendingAnalysisRequests.load(); }
    int pendingCumulatedRequests() const { return mPendingCumulatedRequests.load(); }
    // Queues that request (requestPipelineAnalysisExec, requestCumulatedSlicesExec) to the thread, counted until the
    // thread takes it; false when it cannot be queued.
    bool askQueued(void (ViewThread::*request)());
    // A request queued or pending, or a pass (or the cumulator's slices handed on again) under way.
    bool isBusy() const
    {
        return mQueuedAsks.load() > 0 || mPendingAnalysisRequests.load() > 0 || mPendingCumulatedRequests.load() > 0 ||
               mPassRunning.load();
    }
    // The pipeline; only while run() is active, and only for the thread itself.
    zor::datasource::StepList* stepList() const { return mStepList; }

Q_SIGNALS:
    void displayFrame();

public Q_SLOTS:
    void executePipelineAnalysis();
    void executeCumulatorPipelineState();
    void executePipelineLive(zor::session::Frame frame);
    void requestCumulatedSlicesExec();
    void requestPipelineAnalysisExec();
    void setSettingsAnalysis(zor::datasource::ReaderSettings readerSettings,
                             zor::datasource::ExtractorSettings extractorSettings,
                             zor::datasource::TransformerSettings transformerSettings,
                             zor::datasource::CumulatorSettings cumulatorSettings);
    void setSettingsLive(zor::datasource::ExtractorSettings extractorSettings,
                         zor::datasource::TransformerSettings transformerSettings,
                         zor::datasource::CumulatorSettings cumulatorSettings);
    void renderSlice(zor::datasource::Slice slice);
    void renderSliceList(zor::datasource::SliceList list);
    // The input held back while the GUI thread laid the view out again or while the view was hidden, drawn now;
    // nothing when none is held.
    void renderHeld();
    void connectNewFrameLive();

protected:
    void run() override;

private:
    // Under the data-feed lock, while the view is started, with nothing escaping: one slice or one list.
    template <typename Input>
    void renderGuarded(const char* slot, const Input& input);
    // An empty input clears the picture and shows it.
    template <typename Input>
    void showEmptyInput(const Input& input);
    // False while the view cannot draw: going, stopped, resizing, suspended, waiting for its pending resize or
    // without a drawer. A pending resize is handed to the GUI thread and the input held until it is made; a
    // suspended view holds its input until it is shown.
    bool readyToDraw();
    // The view is laid out again by the GUI thread, never here; the input waits for the new layout.
    void handBackResize();
    void renderSliceLocked(const zor::datasource::Slice& slice);
    void renderSliceListLocked(const zor::datasource::SliceList& list);
    void updateEncoderPositions(const zor::session::Frame& frame);
    void runDrawCallbacks(const void* input, int count, SliceDrawInfo* info);
    // One analysis pass: over the frame ranges of the application's pass pool where the pipeline allows it, else
    // here; either ends early when a newer pass is asked for, leaving the cumulator empty.
    void runAnalysisPass();
    bool newerPassAsked() const;

    HView* mView;
    bool mDisplayFrameConnected = false;
    zor::datasource::StepList* mStepList = nullptr;
    QList<zor::datasource::StepCreator*> mStepCreators;
    const bool mAnalysisMode;
    std::atomic<int> mPendingAnalysisRequests{0};
    std::atomic<int> mPendingCumulatedRequests{0};
    std::atomic<bool> mPassRunning{false};
    std::atomic<int> mQueuedAsks{0};
    // Set by stop(): a running pass ends at its next frame.
    std::atomic<bool> mStopping{false};
    // Set by the thread as its last write, read by stop() once the thread has ended.
    std::atomic<bool> mRunEnded{false};
    // The newest input refused for a pending resize or while the view is hidden, and whether the render under way
    // refused its input for one of them; both only for the thread itself.
    std::variant<std::monostate, zor::datasource::Slice, zor::datasource::SliceList> mHeld;
    bool mHoldInput = false;
};
