/*
 * Raises a running maximum for every position of every stripe and emits the whole list after each
 * frame that has a group. Position and stripe entry coincide without the sync gate; with it, each
 * beam's entries are shifted by that beam's detected interface before they are compared. The
 * accumulators live from one rebuild() to the next, so new settings start the envelope afresh. A
 * frame without a group emits an empty slice and changes no maximum.
 */
#include "datasource/extractor/TimeEnvelopeZoneExtractor.h"
#include "datasource/slice/SampleAt.h"

#include "hcl/FrameData.h"

namespace zor::datasource {

TimeEnvelopeZoneExtractor::TimeEnvelopeZoneExtractor(QObject* parent, const ExtractorSettings& settings)
    : Extractor(parent, settings)
{
    rebuild(settings);
}

void TimeEnvelopeZoneExtractor::rebuild(const ExtractorSettings& settings)
{
    m_stripeAccumulators.slices.clear();
    for (const BucketStripe& stripe : settings.stripes)
        m_stripeAccumulators.slices.append(Slice::owning(quint32(stripe.size())));
}

void TimeEnvelopeZoneExtractor::setSettings(const ExtractorSettings& settings)
{
    rebuild(settings);
    Extractor::setSettings(settings);
}

void TimeEnvelopeZoneExtractor::input(const hcl::FrameData& frame)
{
    const Group group = hasData(frame) ? findGroup(frame) : Group();
    if (group.isNull()) {
        emit output(Slice());
        return;
    }
    const ExtractorSettings& s = m_settings;
    const quint32 count = group.sampleCount();
    const qint32 scan = frame.scanEncoder();
    const qint32 index = frame.indexEncoder();
    // The smaller size bounds both lists, which are indexed together below.
    const int stripes = qMin(s.stripes.size(), m_stripeAccumulators.slices.size());
    // Only where the stripe has an entry and its bucket lies in the group.
    const auto raise = [&](Slice& accumulator, const BucketStripe& stripe, qint64 position, qint64 entry) {
        if (entry < 0 || entry >= stripe.size() || position >= qint64(accumulator.count()))
            return;
        const quint32 bucket = stripe.at(int(entry));
        // A tie keeps the stored sample and with it the encoders of the frame that reached it
        // first.
        if (bucket >= count || sampleAt(group.samples, bucket) <= accumulator.at(quint32(position)))
            return;
        accumulator.setSample(quint32(position), sampleAt(group.samples, bucket));
        accumulator.setSourceEncoders(scan, index, quint32(position));
    };
    if (!s.syncGate.enabled) {
        for (int i = 0; i < stripes; ++i) {
            Slice& accumulator = m_stripeAccumulators.slices[i];
            const BucketStripe& stripe = s.stripes.at(i);
            for (int j = 0; j < stripe.size(); ++j)
                raise(accumulator, stripe, j, j);
        }
    } else {
        const QVector<qint32> interface = detectInterface(group);
        const qint64 n = group.samplesPerBeam;
        for (int i = 0; i < stripes; ++i) {
            Slice& accumulator = m_stripeAccumulators.slices[i];
            const BucketStripe& stripe = s.stripes.at(i);
            for (int j = 0; j < interface.size(); ++j) {
                const qint64 shift = interface.at(j);
                // The end shrinks by the shift so that a beam does not read into the next one:
                // with n = 100, beam 1 and shift 20, positions 100 to 179 read entries 120 to 199.
                const qint64 end = qMin(j * n + n - shift, qint64(accumulator.count()));
                for (qint64 k = j * n; k < end; ++k)
                    raise(accumulator, stripe, k, k + shift);
            }
        }
    }
    emit output(m_stripeAccumulators);
}

} // namespace zor::datasource
