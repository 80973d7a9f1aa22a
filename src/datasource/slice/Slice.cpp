/*
 * Creates slices that view samples in place or own a copy, and keeps writes off viewed memory and
 * off other slices. The setters reach the payload through data(), which first copies what is
 * shared or viewed, while the filters fill a payload they have just made. Peak and flank searches
 * go on to SampleSearch.
 */
#include "datasource/slice/Slice.h"

#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"

#include <QtEndian>

#include <algorithm>

namespace zor::datasource {

// Slices view the little-endian samples of a frame in place.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "frame samples are read in place");

Slice::Slice(const hcl::FrameData& frame, qint32 scanEncoder, qint32 indexEncoder)
{
    if (frame.isNull() || frame.size() < hcl::ScanHeader::size)
        return;
    const hcl::ScanHeader header(frame.data());
    if (header.blockSize() > quint64(frame.size()))
        return;
    const quint64 count = quint64(header.beamCount()) * header.samplesPerBeam();
    // The beam headers lie together between the scan header and the samples, so the samples of all
    // beams form one run.
    const uchar* first = frame.data() + hcl::ScanHeader::size + hcl::ScanHeader::beamHeaderSize * header.beamCount();
    *this = Slice(reinterpret_cast<const hcl::Bucket*>(first), quint32(count), scanEncoder, indexEncoder);
}

Slice::Slice(const hcl::Bucket* samples, quint32 count, qint32 scanEncoder, qint32 indexEncoder)
{
    if (!samples || count == 0)
        return;
    d = new SliceData;
    d->view(samples, count);
    d->scanEncoder = scanEncoder;
    d->indexEncoder = indexEncoder;
}

Slice Slice::owning(quint32 count, hcl::Bucket fill, qint32 scanEncoder, qint32 indexEncoder)
{
    Slice slice;
    if (count == 0)
        return slice;
    slice.d = new SliceData;
    slice.d->allocate(count);
    // allocate() has already zeroed the samples.
    if (fill != 0)
        std::fill(slice.d->ownedSamples(), slice.d->ownedSamples() + count, fill);
    slice.d->scanEncoder = scanEncoder;
    slice.d->indexEncoder = indexEncoder;
    return slice;
}

const SliceData& Slice::payload() const
{
    static const SliceData empty;
    return d ? *d : empty;
}

SliceData& Slice::data()
{
    // The explicitly shared pointer does not detach by itself. Copying a shared payload copies its
    // samples too, so only a view held by this slice alone still needs ownSamples().
    if (!d)
        d = new SliceData;
    else if (d->ref.loadRelaxed() != 1)
        d = new SliceData(*d);
    else if (!d->ownsSamples)
        d->ownSamples();
    return *d;
}

void Slice::ownSamples()
{
    // A shared payload that owns its samples stays shared: every write detaches it first.
    if (d && !d->ownsSamples)
        data();
}

namespace {

// The first write gives an empty vector one entry per sample; an index past the end grows it
// further. With count 4, a first write at index 6 makes 4 entries, then 7.
template <class T>
T& sizedElement(QVector<T>& vector, quint32 count, quint32 i)
{
    if (vector.isEmpty())
        vector.resize(int(count));
    if (int(i) >= vector.size())
        vector.resize(int(i) + 1);
    return vector[int(i)];
}

} // namespace

void Slice::setSourceBucket(qint32 value, quint32 i)
{
    SliceData& p = data();
    sizedElement(p.sourceBuckets, p.count, i) = value;
}

void Slice::setIndexStep(qint32 value, quint32 i)
{
    SliceData& p = data();
    sizedElement(p.indexSteps, p.count, i) = value;
}

void Slice::setSourceEncoders(qint32 scan, qint32 index, quint32 i)
{
    SliceData& p = data();
    sizedElement(p.sourceEncoders, p.count, i) = SourceEncoder{scan, index};
}

int Slice::peakIndex(quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset) const
{
    return peakIndex(false, first, last, threshold, offset);
}

int Slice::peakIndex(bool absolute, quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset) const
{
    // The bounds widen to 64 bits in this call, so adding offset to a large first or last does not
    // wrap.
    return SampleSearch::peakIndex(samples(), count(), absolute, first, last, threshold, offset);
}

int Slice::flankIndex(quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset) const
{
    return flankIndex(false, first, last, threshold, offset);
}

int Slice::flankIndex(bool absolute, quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset) const
{
    return SampleSearch::flankIndex(samples(), count(), absolute, first, last, threshold, offset);
}

int Slice::lastValidIndex() const
{
    if (!d)
        return 0;
    // The signed index can drop below 0 and end the loop. For {5, 7, 32755} the last sample is
    // beyond full scale and the answer is 1; a payload without samples gives -1.
    for (qint64 i = qint64(d->count) - 1; i >= 0; --i) {
        const int v = d->samples[i];
        if (v >= -SampleSearch::fullScale && v <= SampleSearch::fullScale)
            return int(i);
    }
    return -1;
}

// Threshold 10 turns {4, 10, 12} into {0, 10, 12}. For an empty source kept has no payload, but
// then the loop does not run. The encoders of the source are not carried over.
Slice Slice::keepAtOrAbove(const Slice& source, hcl::Bucket threshold)
{
    Slice kept = owning(source.count());
    for (quint32 i = 0; i < source.count(); ++i)
        if (source.at(i) >= threshold)
            kept.d->ownedSamples()[i] = source.at(i);
    return kept;
}

// Threshold 10 turns {4, 10, 12} into {4, 10, 0}.
Slice Slice::keepAtOrBelow(const Slice& source, hcl::Bucket threshold)
{
    Slice kept = owning(source.count());
    for (quint32 i = 0; i < source.count(); ++i)
        if (source.at(i) <= threshold)
            kept.d->ownedSamples()[i] = source.at(i);
    return kept;
}

} // namespace zor::datasource
