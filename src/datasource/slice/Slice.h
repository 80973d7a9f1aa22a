#pragma once

#include "datasource/slice/SliceData.h"
#include "hcl/Bucket.h"

#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QVector>
#include <QtGlobal>

namespace zor::hcl {
class FrameData;
}

namespace zor::datasource {

// An implicitly shared run of extracted samples with what the steps attach to it. Copying shares; every write
// first makes the payload private and owning its samples, so a slice that views a frame is never written.
// A null slice (no payload) has 0 samples.
class Slice
{
public:
    Slice() = default;
    // Views all samples of the frame's first group; null when the frame does not hold that group whole.
    Slice(const hcl::FrameData& frame, qint32 scanEncoder, qint32 indexEncoder);
    // Views count samples it does not own (valid while their owner keeps them); null for 0 samples.
    Slice(const hcl::Bucket* samples, quint32 count, qint32 scanEncoder = 0, qint32 indexEncoder = 0);

    // A slice owning count samples, all fill; null for 0 samples.
    static Slice owning(quint32 count, hcl::Bucket fill = 0, qint32 scanEncoder = 0, qint32 indexEncoder = 0);

    bool isNull() const { return !d; }
    quint32 count() const { return d ? d->count : 0; }
    qint32 byteSize() const { return d ? d->byteSize : 0; }
    bool ownsSamples() const { return d && d->ownsSamples; }
    const hcl::Bucket* samples() const { return d ? d->samples : nullptr; }
    hcl::Bucket at(quint32 i) const { return d->samples[i]; }
    qint32 scanEncoder() const { return payload().scanEncoder; }
    qint32 indexEncoder() const { return payload().indexEncoder; }
    // The payload for reading; a null slice reads as a new payload.
    const SliceData& payload() const;

    // The payload for writing: private, owning its samples (a null slice gets an empty payload).
    SliceData& data();
    hcl::Bucket* mutableSamples() { return data().ownedSamples(); }
    void setSample(quint32 i, hcl::Bucket value) { mutableSamples()[i] = value; }
    // Makes the slice own its samples: viewed ones are copied into a private buffer.
    void ownSamples();

    void setSourceBucket(qint32 value, quint32 i);
    void setIndexStep(qint32 value, quint32 i);
    void setSourceEncoders(qint32 scan, qint32 index, quint32 i);

    int peakIndex(quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset = 0) const;
    int peakIndex(bool absolute, quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset) const;
    int flankIndex(quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset = 0) const;
    int flankIndex(bool absolute, quint32 first, quint32 last, hcl::Bucket threshold, quint32 offset) const;
    // The last sample whose magnitude is at most full scale; -1 when none; 0 for a null slice.
    int lastValidIndex() const;

    // Owned copies of the source holding its samples at or above (below) the threshold and 0 elsewhere.
    static Slice keepAtOrAbove(const Slice& source, hcl::Bucket threshold);
    static Slice keepAtOrBelow(const Slice& source, hcl::Bucket threshold);

private:
    QExplicitlySharedDataPointer<SliceData> d;
};

} // namespace zor::datasource

Q_DECLARE_TYPEINFO(zor::datasource::Slice, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(zor::datasource::Slice)
