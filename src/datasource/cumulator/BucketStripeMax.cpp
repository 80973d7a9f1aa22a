#include "datasource/cumulator/BucketStripeMax.h"

#include "datasource/slice/SampleAt.h"
#include "datasource/slice/Slice.h"

namespace zor::datasource {

BucketStripeMax::BucketStripeMax(const BucketStripe& stripe, const Slice& slice)
    : BucketStripeMax(find(stripe, slice.samples(), slice.count()))
{}

BucketStripeMax::BucketStripeMax(const BucketStripe& stripe, const Slice& slice, const QVector<qint32>& shifts,
                                 quint32 samplesPerBeam)
    : BucketStripeMax(find(stripe, slice.samples(), slice.count(), shifts, samplesPerBeam))
{}

BucketStripeMax BucketStripeMax::find(const BucketStripe& stripe, const hcl::Bucket* samples, quint32 count)
{
    BucketStripeMax best;
    // Below any: a stripe of zeros names the first bucket it read, not bucket 0 of another place.
    int bestMagnitude = -1;
    for (const quint32 b : stripe) {
        if (b >= count)
            continue;
        const hcl::Bucket v = sampleAt(samples, b);
        const int magnitude = v < 0 ? -int(v) : int(v);
        if (magnitude > bestMagnitude) {
            best = BucketStripeMax(v, b);
            bestMagnitude = magnitude;
            if (magnitude > 32751)
                break;
        }
    }
    return best;
}

BucketStripeMax BucketStripeMax::find(const BucketStripe& stripe, const hcl::Bucket* samples, quint32 count,
                                      const QVector<qint32>& shifts, quint32 samplesPerBeam)
{
    BucketStripeMax best;
    if (samplesPerBeam == 0)
        return best;
    // Below any: a stripe of zeros names the first bucket it read, not bucket 0 of another place.
    int bestMagnitude = -1;
    for (const quint32 b : stripe) {
        if (b >= count)
            continue;
        const quint32 beam = b / samplesPerBeam;
        // A beam without a detected interface is read where it lies, as the gate search does.
        const qint64 shift = beam < quint32(shifts.size()) ? shifts.at(int(beam)) : 0;
        const qint64 f = qint64(b) + shift;
        if (f < 0 || f >= qint64(samplesPerBeam) * (qint64(beam) + 1) || f >= qint64(count))
            continue;
        const hcl::Bucket v = sampleAt(samples, f);
        const int magnitude = v < 0 ? -int(v) : int(v);
        if (magnitude > bestMagnitude) {
            best = BucketStripeMax(v, b);
            bestMagnitude = magnitude;
            if (magnitude > 32751)
                break;
        }
    }
    return best;
}

} // namespace zor::datasource
