/*
 * Emits the chosen group as one slice, or a null slice when the group is missing or smaller than
 * the settings expect. With the synchronisation gate off the slice is built on the frame's own
 * samples; with it on, the beams used are first aligned into a new buffer.
 */
#include "datasource/extractor/ScanExtractor.h"

#include "hcl/FrameData.h"

namespace zor::datasource {

void ScanExtractor::input(const hcl::FrameData& frame)
{
    const ExtractorSettings& s = m_settings;
    if (!hasData(frame) || s.groupIndex >= firstGroupCount(frame)) {
        emit output(Slice());
        return;
    }
    const Group group = findGroup(frame);
    const quint32 total = group.sampleCount();
    if (group.isNull() || total < s.dataSize || (s.syncGate.enabled && group.samplesPerBeam < s.syncGate.end)) {
        emit output(Slice());
        return;
    }
    // Of 1000 samples with dataSize 800, the first 800 are shown.
    const quint32 shown = total > s.dataSize ? s.dataSize : total;
    if (!s.syncGate.enabled) {
        emitSlice(Slice(group.samples, shown, frame.scanEncoder(), frame.indexEncoder()), s.copySamples);
        return;
    }
    // Sized by total, not shown, because alignBeam writes whole rows.
    Slice aligned = Slice::owning(total, 0, frame.scanEncoder(), frame.indexEncoder());
    if (aligned.isNull()) {
        emit output(aligned);
        return;
    }
    hcl::Bucket* rows = aligned.mutableSamples();
    for (quint32 i = 0; i < beamsUsed(group); ++i)
        alignBeam(group.beam(i), group.samplesPerBeam, rows, i);
    if (shown < total) {
        // A view of the first samples; the aligned buffer lives until the emission returns.
        emit output(Slice(aligned.samples(), shown, frame.scanEncoder(), frame.indexEncoder()));
        return;
    }
    emit output(aligned);
}

} // namespace zor::datasource
