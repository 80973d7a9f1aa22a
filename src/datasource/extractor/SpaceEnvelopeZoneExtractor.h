#pragma once

#include "datasource/cumulator/BucketStripe.h"
#include "datasource/extractor/Extractor.h"
#include "datasource/extractor/SliceThreadData.h"
#include "hcl/Bucket.h"

namespace zor::datasource {

// The maximum of every stripe: one half of the stripes on the global thread pool, the other on the calling thread.
class SpaceEnvelopeZoneExtractor : public Extractor
{
public:
    explicit SpaceEnvelopeZoneExtractor(QObject* parent = nullptr)
        : Extractor(parent)
    {}
    SpaceEnvelopeZoneExtractor(QObject* parent, const ExtractorSettings& settings)
        : Extractor(parent, settings)
    {}

    // A stripe without a cell of the frame, where noCellIsNoData: above full scale, where the views draw nothing
    // recorded (bucket -1).
    static constexpr hcl::Bucket noCellSample = 32753;

    void input(const zor::hcl::FrameData& frame) override;
    using Extractor::input;

    // Stripes [firstStripe, endStripe) of the group's samples into values and buckets, which hold one entry per
    // stripe; with interface positions each bucket is read moved by its beam's.
    static void computeStripeMaxima(const SliceThreadData& range, const hcl::Bucket* group, quint32 groupCount,
                                    hcl::Bucket* values, qint32* buckets, const QVector<qint32>& interface,
                                    const QList<BucketStripe>& stripes, bool noCellIsNoData);
};

} // namespace zor::datasource
