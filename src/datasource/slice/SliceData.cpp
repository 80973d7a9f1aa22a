/*
 * Manages where a payload's samples live: in the inline array, in a heap buffer or in memory it
 * only views. allocate() and view() each set pointer, count, byte size and ownership together, and
 * copying and ownSamples() build on allocate().
 */
#include "datasource/slice/SliceData.h"

#include <algorithm>

namespace zor::datasource {

// Fields are listed by hand, so a new one left out here would fall back to its default in every
// detached slice.
SliceData::SliceData(const SliceData& other)
    : QSharedData()
    , scanEncoder(other.scanEncoder)
    , indexEncoder(other.indexEncoder)
    , sourceBuckets(other.sourceBuckets)
    , sourceEncoders(other.sourceEncoders)
    , referenceGatePositions(other.referenceGatePositions)
    , dataGatePositions(other.dataGatePositions)
    , indexSteps(other.indexSteps)
    , minThickness(other.minThickness)
    , maxThickness(other.maxThickness)
    , meanThickness(other.meanThickness)
    , thickness(other.thickness)
    , thicknessStart(other.thicknessStart)
    , samplesPerBeam(other.samplesPerBeam)
    , noThickness(other.noThickness)
{
    allocate(other.count);
    if (count)
        std::copy(other.samples, other.samples + count, ownedSamples());
}

SliceData::~SliceData() = default;

void SliceData::allocate(quint32 sampleCount)
{
    // 32 samples still fit inline, 33 take a heap buffer. The inline array may hold earlier values
    // and is zeroed here; make_unique zeroes the heap buffer itself.
    if (sampleCount > 0 && sampleCount <= inlineCount) {
        buffer.reset();
        std::fill(inlineSamples, inlineSamples + sampleCount, hcl::Bucket(0));
        samples = inlineSamples;
    } else {
        buffer = sampleCount ? std::make_unique<hcl::Bucket[]>(sampleCount) : nullptr;
        samples = buffer.get();
    }
    count = sampleCount;
    byteSize = qint32(2 * quint64(sampleCount));
    ownsSamples = true;
}

void SliceData::view(const hcl::Bucket* frameSamples, quint32 sampleCount)
{
    buffer.reset();
    samples = sampleCount ? frameSamples : nullptr;
    count = samples ? sampleCount : 0;
    byteSize = qint32(2 * quint64(count));
    ownsSamples = false;
}

void SliceData::ownSamples()
{
    if (ownsSamples)
        return;
    // allocate() redirects samples, so the viewed address has to be kept for the copy.
    const hcl::Bucket* viewed = samples;
    allocate(count);
    if (count)
        std::copy(viewed, viewed + count, ownedSamples());
}

} // namespace zor::datasource
