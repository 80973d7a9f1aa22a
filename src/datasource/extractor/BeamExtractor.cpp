/*
 * Answers each frame with one slice: the chosen beam as it lies, a copy aligned by the
 * synchronisation gate, or an empty slice when the frame cannot supply the beam.
 */
#include "datasource/extractor/BeamExtractor.h"

#include "hcl/FrameData.h"

namespace zor::datasource {

void BeamExtractor::input(const hcl::FrameData& frame)
{
    const ExtractorSettings& s = m_settings;
    if (!hasData(frame) || beamOutOfRange(frame)) {
        emit output(Slice());
        return;
    }
    const Group group = findGroup(frame);
    const hcl::Bucket* beam = group.beam(s.beamIndex);
    if (!s.syncGate.enabled) {
        emitSlice(Slice(beam, group.samplesPerBeam, frame.scanEncoder(), frame.indexEncoder()), s.copySamples);
        return;
    }
    // A beam that ends before the gate does is not aligned.
    if (group.samplesPerBeam < s.syncGate.end) {
        emit output(Slice());
        return;
    }
    Slice aligned = Slice::owning(group.samplesPerBeam, 0, frame.scanEncoder(), frame.indexEncoder());
    if (!aligned.isNull())
        alignBeam(beam, group.samplesPerBeam, aligned.mutableSamples(), 0);
    emit output(aligned);
}

} // namespace zor::datasource
