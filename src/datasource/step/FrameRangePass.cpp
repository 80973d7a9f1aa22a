#include "datasource/step/FrameRangePass.h"

#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/Extractor.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/step/PassPool.h"
#include "datasource/step/StepCreator.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/Transformer.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace zor::datasource {

namespace {

// The settings of one step behind the reader, copied in the calling thread before the ranges start.
struct StepSettingsCopy
{
    bool isExtractor = false;
    bool isTransformer = false;
    bool isCumulator = false;
    ExtractorSettings extractor;
    TransformerSettings transformer;
    CumulatorSettings cumulator;

    explicit StepSettingsCopy(const AbstractStepQObject* step)
    {
        if (const auto* e = dynamic_cast<const AbstractStep<ExtractorSettings>*>(step)) {
            isExtractor = true;
            extractor = e->currentSettings();
        } else if (const auto* t = dynamic_cast<const AbstractStep<TransformerSettings>*>(step)) {
            isTransformer = true;
            transformer = t->currentSettings();
        } else if (const auto* c = dynamic_cast<const AbstractStep<CumulatorSettings>*>(step)) {
            isCumulator = true;
            cumulator = c->currentSettings();
        }
    }
    void applyTo(AbstractStepQObject* step) const
    {
        if (auto* e = dynamic_cast<AbstractStep<ExtractorSettings>*>(step); e && isExtractor)
            e->setSettings(extractor);
        else if (auto* t = dynamic_cast<AbstractStep<TransformerSettings>*>(step); t && isTransformer)
            t->setSettings(transformer);
        else if (auto* c = dynamic_cast<AbstractStep<CumulatorSettings>*>(step); c && isCumulator)
            c->setSettings(cumulator);
    }
};

struct FrameRange
{
    ReaderSettings reader;
    QList<Slice> slices;
};

// The range's own pipeline, built, run and deleted in the pool's thread.
FrameRangePass::Outcome runRangeSteps(FrameRange& range, const QList<StepCreator*>& creators,
                                      const std::vector<StepSettingsCopy>& settings,
                                      const std::function<bool()>& cancelled)
{
    StepList steps;
    auto* reader = new DuZoziFileReader(nullptr, range.reader);
    steps.append(reader);
    for (int i = 0; i < creators.size(); ++i) {
        AbstractStepQObject* step = creators.at(i)->create(nullptr);
        if (!step)
            return FrameRangePass::NotSplit;
        steps.append(step);
        settings[size_t(i)].applyTo(step);
    }
    auto* cumulator = dynamic_cast<StaticCumulator*>(steps.last());
    if (!cumulator || !FrameRangePass::canSplit(steps))
        return FrameRangePass::NotSplit;
    CumulatorSettings whole = cumulator->currentSettings();
    whole.sliceCount = range.reader.frameIds.size();
    cumulator->setSettings(whole);
    steps.connectSteps();
    reader->setCancelCheck(cancelled);
    cumulator->execute();
    reader->execute();
    if (reader->stoppedEarly())
        return FrameRangePass::Cancelled;
    range.slices = cumulator->sliceList().slices;
    // A step that gave no slice for a frame would shift the cut at the cumulator's count.
    return range.slices.size() == range.reader.frameIds.size() ? FrameRangePass::Done : FrameRangePass::NotSplit;
}

// What the ranges of one pass share, on the calling thread's stack until every range has stopped.
struct SplitPass
{
    const QList<StepCreator*>& creators;
    const std::vector<StepSettingsCopy>& settings;
    std::vector<FrameRange>& ranges;
    const std::function<bool()>& cancelled;
    std::atomic<bool> published{false};
    // One range failing or cancelled stops the others at their next frame.
    std::atomic<bool> stop{false};
    std::atomic<bool> unsplit{false};
    std::atomic<int> finished{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    // The ranges that have stopped, counted under a lock the thread sanitizer sees.
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    int done = 0;

    bool stopHere()
    {
        if (stop.load(std::memory_order_relaxed))
            return true;
        if (cancelled && cancelled()) {
            stop.store(true, std::memory_order_relaxed);
            return true;
        }
        return false;
    }
    void runRange(int r)
    {
        published.load(std::memory_order_acquire);
        try {
            const FrameRangePass::Outcome outcome =
                runRangeSteps(ranges[size_t(r)], creators, settings, [this] { return stopHere(); });
            if (outcome == FrameRangePass::NotSplit)
                unsplit.store(true, std::memory_order_relaxed);
            if (outcome != FrameRangePass::Done)
                stop.store(true, std::memory_order_relaxed);
        } catch (...) {
            stop.store(true, std::memory_order_relaxed);
            const std::lock_guard<std::mutex> locker(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
        finished.fetch_add(1, std::memory_order_acq_rel);
        // Told under the lock: the caller may end the pass, and this with it, once it has seen the count.
        const std::lock_guard<std::mutex> locker(doneMutex);
        ++done;
        doneChanged.notify_all();
    }
    void waitForAll(int count)
    {
        std::unique_lock<std::mutex> locker(doneMutex);
        doneChanged.wait(locker, [&] { return done == count; });
    }
};

} // namespace

bool FrameRangePass::canSplit(const StepList& steps)
{
    if (steps.size() < 2 || !dynamic_cast<const DuZoziFileReader*>(steps.first()) ||
        !dynamic_cast<const StaticCumulator*>(steps.last()))
        return false;
    for (int i = 1; i + 1 < steps.size(); ++i)
        if (!steps.at(i)->isFrameLocal())
            return false;
    return true;
}

FrameRangePass::Outcome FrameRangePass::run(StepList& steps, const QList<StepCreator*>& creators, PassPool& pool,
                                            const std::function<bool()>& cancelled)
{
    if (!canSplit(steps) || creators.size() != steps.size() - 1)
        return NotSplit;
    auto* reader = static_cast<DuZoziFileReader*>(steps.first());
    auto* cumulator = static_cast<StaticCumulator*>(steps.last());
    cumulator->execute();
    const ReaderSettings& readerSettings = reader->currentSettings();
    // Frames behind the ones the cumulator keeps change nothing it holds.
    const int frames = qMin(readerSettings.frameIds.size(), qMax(0, cumulator->currentSettings().sliceCount));
    if (frames == 0)
        return Done;
    std::vector<StepSettingsCopy> settings;
    for (int i = 1; i < steps.size(); ++i)
        settings.emplace_back(steps.at(i));

    const int rangeCount = qBound(1, pool.threadCount(), frames);
    std::vector<FrameRange> ranges(static_cast<size_t>(rangeCount));
    for (int r = 0; r < rangeCount; ++r) {
        const int first = int(qint64(frames) * r / rangeCount);
        const int end = int(qint64(frames) * (r + 1) / rangeCount);
        ranges[size_t(r)].reader = readerSettings;
        ranges[size_t(r)].reader.frameIds = readerSettings.frameIds.mid(first, end - first);
    }
    SplitPass pass{creators, settings, ranges, cancelled};
    // Everything the ranges read is in place: published to them through an atomic the sanitizer sees, as their
    // results come back through another (the pool hands its tasks over under a lock it does not see).
    pass.published.store(true, std::memory_order_release);
    for (int r = 0; r < rangeCount; ++r) {
        SplitPass* shared = &pass;
        pool.threads().start([shared, r] { shared->runRange(r); });
    }
    pass.waitForAll(rangeCount);
    pass.finished.load(std::memory_order_acquire);
    if (pass.failure)
        std::rethrow_exception(pass.failure);
    if (pass.unsplit.load(std::memory_order_relaxed))
        return NotSplit;
    if (pass.stop.load(std::memory_order_relaxed))
        return Cancelled;
    pool.countSplitPass();
    for (const FrameRange& range : ranges)
        cumulator->inputOwned(range.slices);
    return Done;
}

} // namespace zor::datasource
