/*
 * Searches each stripe of the settings for its maximum in the incoming frame's group and merges
 * the results into one accumulator slice, where slot i belongs to stripe i. The constructor and
 * setSettings() size that slice from the stripe list, so input() relies on one of them having run.
 * A frame without a usable group sends out an empty slice and leaves the accumulator as it was.
 */
#include "datasource/extractor/TimeAndSpaceEnvelopeZoneExtractor.h"

#include "datasource/cumulator/BucketStripeMax.h"
#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"

#include <algorithm>

namespace zor::datasource {

TimeAndSpaceEnvelopeZoneExtractor::TimeAndSpaceEnvelopeZoneExtractor(QObject* parent, const ExtractorSettings& settings)
    : Extractor(parent, settings)
    , m_accumulator(Slice::owning(quint32(settings.stripes.size())))
{}

void TimeAndSpaceEnvelopeZoneExtractor::setSettings(const ExtractorSettings& settings)
{
    m_accumulator = Slice::owning(quint32(settings.stripes.size()));
    Extractor::setSettings(settings);
}

void TimeAndSpaceEnvelopeZoneExtractor::input(const hcl::FrameData& frame)
{
    const Group group = hasData(frame) ? findGroup(frame) : Group();
    const ExtractorSettings& s = m_settings;
    if (group.isNull() || (s.syncGate.enabled && group.samplesPerBeam == 0)) {
        emit output(Slice());
        return;
    }
    const int threshold = qAbs(int(rawThreshold(s.dataGate.threshold)));
    const quint32 values = qMin(m_accumulator.count(), quint32(s.stripes.size()));
    if (values == 0) {
        emit output(m_accumulator);
        return;
    }
    hcl::Bucket* acc = m_accumulator.mutableSamples();
    // A nonzero threshold drops the previous frame's results first, so a stripe whose maximum
    // stays below it goes out as noData.
    if (s.dataGate.threshold != 0)
        std::fill(acc, acc + m_accumulator.count(), SampleSearch::noData);
    const QVector<qint32> interface = detectInterface(group);
    const quint32 count = group.sampleCount();
    for (quint32 i = 0; i < values; ++i) {
        const BucketStripe& stripe = s.stripes.at(int(i));
        const BucketStripeMax m =
            interface.isEmpty() ? BucketStripeMax::find(stripe, group.samples, count)
                                : BucketStripeMax::find(stripe, group.samples, count, interface, group.samplesPerBeam);
        if (qAbs(int(m.first)) < threshold)
            continue;
        // An equal maximum does not replace the held one, so source bucket and encoders stay those
        // of the earlier frame.
        if (acc[i] != SampleSearch::noData && acc[i] >= m.first)
            continue;
        acc[i] = m.first;
        m_accumulator.setSourceBucket(qint32(m.second), i);
        m_accumulator.setSourceEncoders(frame.scanEncoder(), frame.indexEncoder(), i);
        // Fetched again after the calls that modify the slice, so the next write goes to its
        // current samples.
        acc = m_accumulator.mutableSamples();
    }
    emit output(m_accumulator);
}

} // namespace zor::datasource
