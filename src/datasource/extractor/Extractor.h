#pragma once

#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/step/AbstractStep.h"
#include "hcl/ScanBlock.h"

#include <QVector>

namespace zor::datasource {

// Turns one device frame into a slice. Extractors never throw and never log when the data does not fit the
// settings: they emit a null slice, so the next step gets one output per frame. Every read stays inside the group
// found in the frame, whatever the settings expect.
class Extractor : public AbstractStep<ExtractorSettings>
{
public:
    // One group of a frame that lies wholly inside the frame's bytes.
    struct Group
    {
        const hcl::Bucket* samples = nullptr;
        quint32 beams = 0;
        quint32 samplesPerBeam = 0;

        bool isNull() const { return samples == nullptr; }
        quint32 sampleCount() const { return beams * samplesPerBeam; }
        const hcl::Bucket* beam(quint32 b) const { return samples + quint64(b) * samplesPerBeam; }
    };

    explicit Extractor(QObject* parent = nullptr)
        : AbstractStep(parent)
    {}
    Extractor(QObject* parent, const ExtractorSettings& settings)
        : AbstractStep(parent, settings)
    {}

    const char* inputSignature() const override { return frameInput; }
    const char* outputSignature() const override { return sliceOutput; }

    // The first group whose index is at least groupIndex; null when the chain ends before it or the group does not
    // lie wholly inside the frame.
    Group findGroup(const hcl::FrameData& frame) const;
    bool beamOutOfRange(const hcl::FrameData& frame) const;
    // One position per beam used, relative to its offset, -1 where nothing was found; zeros for a disabled gate;
    // empty for an unknown detection.
    QVector<qint32> detectGate(const Group& group, const ExtractorGate& gate, const QVector<qint32>& offsets) const;
    QVector<qint32> detectReferenceGate(const Group& group, const QVector<qint32>& offsets) const
    {
        return detectGate(group, m_settings.referenceGate, offsets);
    }
    QVector<qint32> detectDataGate(const Group& group, const QVector<qint32>& offsets) const
    {
        return detectGate(group, m_settings.dataGate, offsets);
    }
    // Both gates' positions as detectGate gives them, beam after beam in one pass over the group.
    void detectGates(const Group& group, const ExtractorGate& first, const ExtractorGate& second,
                     const QVector<qint32>& offsets, QVector<qint32>* firstPositions,
                     QVector<qint32>* secondPositions) const;
    // The interface position of every beam used (syncGate.end where none was found); empty with the gate off.
    QVector<qint32> detectInterface(const Group& group) const;
    // Moves one beam of n samples so that its interface echo lands at syncGate.reference, into row of out.
    void alignBeam(const hcl::Bucket* in, quint32 n, hcl::Bucket* out, quint32 row) const;

    // The gate's search on one beam: window [start + offset, end + offset], threshold before the soft gain.
    int searchGate(const hcl::Bucket* beam, quint32 n, const ExtractorGate& gate, qint64 offset) const;
    hcl::Bucket rawThreshold(hcl::Bucket threshold) const;
    // The gate's search on the first beams of the group, one position each.
    void searchBeams(const Group& group, quint32 beams, const ExtractorGate& gate, const QVector<qint32>& offsets,
                     qint32* positions) const;
    quint32 beamsUsed(const Group& group) const { return qMin(m_settings.beamCount, group.beams); }

protected:
    // A frame with at least a whole first header.
    static bool hasData(const hcl::FrameData& frame);
    static quint32 firstGroupCount(const hcl::FrameData& frame);
    void emitSlice(Slice slice, bool copy);

private:
    // 10^(softGain / 20) for the gain it was computed for: thresholds are converted for every beam of every frame.
    mutable double m_gainOf = 0.0;
    mutable double m_gainDivisor = 1.0;
};

} // namespace zor::datasource
