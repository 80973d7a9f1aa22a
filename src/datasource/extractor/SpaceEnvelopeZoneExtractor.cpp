#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"

#include "datasource/cumulator/BucketStripeMax.h"
#include "hcl/FrameData.h"
#include "ptwutils/lib/QueuedCall.h"

#include <QThreadPool>

#include <atomic>
#include <exception>
#include <future>
#include <memory>

namespace zor::datasource {

namespace {

// The pool's half of the maxima, handed to the pool through zor::sync::startPooled, which the thread sanitizer sees;
// the task's end is told by a promise and, for the sanitizer, by the flag it sets last.
struct EnvelopePoolHalf
{
    const SliceThreadData* range = nullptr;
    const hcl::Bucket* group = nullptr;
    quint32 groupCount = 0;
    hcl::Bucket* values = nullptr;
    qint32* buckets = nullptr;
    const QVector<qint32>* interface = nullptr;
    const QList<BucketStripe>* stripes = nullptr;
    bool noCellIsNoData = false;
    std::shared_ptr<std::promise<void>> done;
    std::atomic<bool> finished{false};
};

void envelopePoolHalfRun(EnvelopePoolHalf* half)
{
    SpaceEnvelopeZoneExtractor::computeStripeMaxima(*half->range, half->group, half->groupCount, half->values,
                                                    half->buckets, *half->interface, *half->stripes,
                                                    half->noCellIsNoData);
    half->finished.store(true, std::memory_order_release);
}

} // namespace

void SpaceEnvelopeZoneExtractor::computeStripeMaxima(const SliceThreadData& range, const hcl::Bucket* group,
                                                     quint32 groupCount, hcl::Bucket* values, qint32* buckets,
                                                     const QVector<qint32>& interface,
                                                     const QList<BucketStripe>& stripes, bool noCellIsNoData)
{
    for (qint32 i = range.firstStripe; i < range.endStripe; ++i) {
        const BucketStripeMax m = interface.isEmpty() ? BucketStripeMax::find(stripes.at(i), group, groupCount)
                                                      : BucketStripeMax::find(stripes.at(i), group, groupCount,
                                                                              interface, quint32(range.samplesPerBeam));
        // Not a 0 named after bucket 0, a cell of another place.
        if (noCellIsNoData && m.readNone()) {
            values[i] = noCellSample;
            buckets[i] = -1;
            continue;
        }
        values[i] = m.first;
        buckets[i] = qint32(m.second);
    }
}

void SpaceEnvelopeZoneExtractor::input(const hcl::FrameData& frame)
{
    const ExtractorSettings& s = m_settings;
    const Group group = hasData(frame) && !s.stripes.isEmpty() ? findGroup(frame) : Group();
    if (group.isNull() || (s.syncGate.enabled && group.samplesPerBeam == 0)) {
        emit output(Slice());
        return;
    }
    const qint32 n = s.stripes.size();
    Slice result = Slice::owning(quint32(n), 0, frame.scanEncoder(), frame.indexEncoder());
    const QVector<qint32> interface = detectInterface(group);
    // Sized before the split: the two halves then write disjoint parts of buffers that never move.
    result.setSourceBucket(0, 0);
    SliceData& out = result.data();
    hcl::Bucket* values = out.ownedSamples();
    qint32* buckets = out.sourceBuckets.data();

    SliceThreadData firstHalf;
    firstHalf.firstStripe = 0;
    firstHalf.endStripe = n / 2;
    firstHalf.beams = qint32(beamsUsed(group));
    firstHalf.samplesPerBeam = qint32(group.samplesPerBeam);
    SliceThreadData secondHalf = firstHalf;
    secondHalf.firstStripe = n / 2;
    secondHalf.endStripe = n;

    const quint32 count = group.sampleCount();
    const QList<BucketStripe> stripes = s.stripes;
    // Waited for below, so the task may read everything of this call in place.
    EnvelopePoolHalf pooledHalf;
    pooledHalf.range = &firstHalf;
    pooledHalf.group = group.samples;
    pooledHalf.groupCount = count;
    pooledHalf.values = values;
    pooledHalf.buckets = buckets;
    pooledHalf.interface = &interface;
    pooledHalf.stripes = &stripes;
    pooledHalf.noCellIsNoData = s.noCellIsNoData;
    pooledHalf.done = std::make_shared<std::promise<void>>();
    std::future<void> pooledEnded = pooledHalf.done->get_future();
    zor::sync::startPooled(*QThreadPool::globalInstance(), [half = &pooledHalf] {
        // Held until it is set: the caller's frame, the half with it, may end as soon as it is.
        const std::shared_ptr<std::promise<void>> done = half->done;
        try {
            envelopePoolHalfRun(half);
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    computeStripeMaxima(secondHalf, group.samples, count, values, buckets, interface, s.stripes, s.noCellIsNoData);
    pooledEnded.get();
    pooledHalf.finished.load(std::memory_order_acquire);
    emit output(result);
}

} // namespace zor::datasource
