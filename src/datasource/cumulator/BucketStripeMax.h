#pragma once

#include "datasource/cumulator/BucketStripe.h"
#include "hcl/Bucket.h"

#include <QPair>
#include <QVector>
#include <QtGlobal>

namespace zor::datasource {

class Slice;

// The sample of greatest magnitude among a stripe's buckets (its signed value) and that bucket. Buckets beyond the
// group's samples are skipped: stripes are built for the expected configuration, not for the frame at hand.
// A stripe of zeros names the first bucket it read; one that read none (no bucket of the frame, or every read moved
// out of its beam) is (0, 0) and says so.
class BucketStripeMax : public QPair<hcl::Bucket, quint32>
{
public:
    BucketStripeMax()
        : QPair(0, 0)
    {}
    BucketStripeMax(hcl::Bucket value, quint32 bucket)
        : QPair(value, bucket)
        , m_read(true)
    {}
    BucketStripeMax(const BucketStripe& stripe, const Slice& slice);
    // Each bucket read moved by the shift of its beam; a bucket moved out of its beam is skipped.
    BucketStripeMax(const BucketStripe& stripe, const Slice& slice, const QVector<qint32>& shifts,
                    quint32 samplesPerBeam);
    virtual ~BucketStripeMax() = default;

    static BucketStripeMax find(const BucketStripe& stripe, const hcl::Bucket* samples, quint32 count);
    static BucketStripeMax find(const BucketStripe& stripe, const hcl::Bucket* samples, quint32 count,
                                const QVector<qint32>& shifts, quint32 samplesPerBeam);

    // No bucket of the stripe was read: the stripe holds no cell of the frame.
    bool readNone() const { return !m_read; }

private:
    bool m_read = false;
};

} // namespace zor::datasource
