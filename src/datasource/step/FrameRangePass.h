#pragma once

#include <QList>

#include <functional>

namespace zor::datasource {

class PassPool;
class StepCreator;
class StepList;

// One analysis pass of a pipeline split into frame ranges, one per thread of a pass pool. It serves the pipelines
// whose reader is the data file's, whose steps are all frame-local and whose cumulator keeps the slices as they come
// (the static one): each range runs through a pipeline of its own, built by the same creators with the same
// settings, and the ranges' slices go to the pipeline's cumulator in frame order, so that it ends up holding what
// one pass on one thread gives and emits it from the calling thread.
class FrameRangePass
{
public:
    enum Outcome {
        Done,      // the cumulator holds the pass and has emitted what it emits
        Cancelled, // the cumulator is empty
        NotSplit   // the pipeline, or what its steps gave, does not allow the split: the cumulator is empty when it ran
    };

    static bool canSplit(const StepList& steps);
    // steps: the pipeline, reader first; creators: those of every step behind the reader, in order. cancelled is
    // asked from the pool's threads before every frame; once it answers true, the pass stops. The calling thread waits
    // for the ranges: it must not hold anything the steps take. What a step throws reaches the caller once every range
    // has stopped.
    static Outcome run(StepList& steps, const QList<StepCreator*>& creators, PassPool& pool,
                       const std::function<bool()>& cancelled = {});
};

} // namespace zor::datasource
