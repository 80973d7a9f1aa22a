#pragma once

#include "hcl/Bucket.h"

#include <QSharedData>
#include <QVector>
#include <QtGlobal>

#include <memory>

namespace zor::datasource {

// The encoder values of the frame that supplied one sample of a slice.
struct SourceEncoder
{
    qint32 scan = 0;
    qint32 index = 0;
};

// The shared payload of a Slice. Its samples are either a buffer of its own or a view into a device frame, which
// stays valid only while the frame's emission runs. A copy always owns a copy of the samples.
class SliceData : public QSharedData
{
public:
    SliceData() = default;
    SliceData(const SliceData& other);
    SliceData& operator=(const SliceData&) = delete;
    ~SliceData();

    // Replaces the samples by a zeroed buffer of count samples of its own.
    void allocate(quint32 sampleCount);
    // Points the payload at samples it does not own.
    void view(const hcl::Bucket* frameSamples, quint32 sampleCount);
    // Copies viewed samples into a buffer of its own; nothing when it owns them already.
    void ownSamples();
    // The samples for writing; only for a payload that owns them.
    hcl::Bucket* ownedSamples() { return ownsSamples ? const_cast<hcl::Bucket*>(samples) : nullptr; }

    const hcl::Bucket* samples = nullptr;
    quint32 count = 0;
    qint32 byteSize = 0;
    bool ownsSamples = false;
    qint32 scanEncoder = 0;
    qint32 indexEncoder = 0;
    QVector<qint32> sourceBuckets;
    QVector<SourceEncoder> sourceEncoders;
    QVector<qint32> referenceGatePositions;
    QVector<qint32> dataGatePositions;
    QVector<qint32> indexSteps;
    qint32 minThickness = 0;
    qint32 maxThickness = 0;
    qint32 meanThickness = 0;
    qint32 thickness = 0;
    qint32 thicknessStart = 0;
    qint32 samplesPerBeam = 0;
    bool noThickness = true;

private:
    // A slice of one value per beam keeps its samples here: no allocation of their own, for the payloads made and
    // dropped with every frame and the thousands a cumulator keeps.
    static constexpr quint32 inlineCount = 32;

    std::unique_ptr<hcl::Bucket[]> buffer;
    hcl::Bucket inlineSamples[inlineCount] = {};
};

} // namespace zor::datasource
