/*
 * Turns a frame number, an interval and two encoder positions into one complete frame record. The
 * scans' blocks are laid end to end, each a header, zeroed beam headers and samples copied from
 * the sample file. One recorded frame, picked by sampleFrameIndex(), serves all scans of the
 * record.
 */
#include "hcl/EmuFrameBuilder.h"

#include "hcl/SampleFile.h"
#include "hcl/ScanHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zor::hcl {

quint32 EmuFrameBuilder::sampleFrameIndex(quint64 number, qint32 sampleFrames)
{
    if (sampleFrames <= 1)
        return 0;
    // With 5 sample frames the modulus is 4: number 0 gives frame 1, number 3 gives frame 0, and
    // the last one, 4, never comes up. The early return keeps the modulus from being zero.
    return quint32(number + 1) % quint32(sampleFrames - 1);
}

void EmuFrameBuilder::build(uchar* out, quint64 size, const std::vector<ScanRecord>& scans, const SampleFile& samples,
                            const Frame& frame)
{
    const quint32 sampleFrame = sampleFrameIndex(frame.number, samples.frames());
    const qint64 middleRow = samples.rows() / 2;
    const qint64 columns = samples.columns();
    quint64 offset = 0;
    quint32 scanIndex = 0;
    for (const ScanRecord& scan : scans) {
        const ScanBaseConfig& base = scan.base;
        const quint32 beams = quint32(base.beamCount());
        // Samples per beam after decimation, from the low 21 bits of the count: 1000 samples with
        // decimation 1 leave 500.
        const quint32 perBeam = (base.sampleCount & 0x1FFFFF) / (quint32(base.decimation) + 1);
        const quint64 block = ScanHeader::blockSize(beams, base.sampleCount, base.decimation);
        // A block that would cross the end stops the build, and the space left is zeroed after the
        // loop.
        if (offset + block > size)
            break;
        uchar* header = out + offset;
        std::memset(header, 0, ScanHeader::size + quint64(ScanHeader::beamHeaderSize) * beams);
        ScanHeader::Fields fields;
        fields.frameNumber = quint32(frame.number & ScanHeader::frameNumberMask);
        fields.scanCount = quint32(scans.size());
        fields.scanEncoder = frame.scanPosition;
        fields.indexEncoder = frame.indexPosition;
        fields.beamCount = beams;
        fields.scanIndex = scanIndex;
        fields.clockFrequency = quint32(base.clockFrequency) & 3;
        fields.configurationBits = base.headerBits & 3;
        fields.decimation = base.decimation;
        fields.start = scan.acquisition.start;
        fields.sampleCount = base.sampleCount;
        fields.frameInterval = frame.interval;
        ScanHeader::write(header, fields);

        // The fraction of the offset is dropped toward zero; an offset no row can have leaves its beams zero.
        const bool offsetUsable = std::isfinite(base.beamOffset) && std::fabs(base.beamOffset) < 1e9f;
        // Beam offsets count from the middle row: with 64 rows and an offset of -8.7, the first
        // beam reads row 32 - 8 = 24.
        const qint64 firstRow = offsetUsable ? qint64(std::trunc(base.beamOffset)) + middleRow : -1;
        const qint64 start = qint64(scan.acquisition.start);
        // What the row still holds from start on. With 1000 columns, start 900 and 200 samples per
        // beam, 100 are copied and the other 100 zeroed; a start past the end gives 0.
        const qint64 available = std::clamp<qint64>(columns - start, 0, perBeam);
        uchar* beamSamples = header + ScanHeader::size + quint64(ScanHeader::beamHeaderSize) * beams;
        const size_t runBytes = size_t(perBeam) * 2;
        for (quint32 b = 0; b < beams; ++b, beamSamples += runBytes) {
            const uchar* row = offsetUsable ? samples.row(sampleFrame, firstRow + b) : nullptr;
            size_t copied = 0;
            if (row && available > 0) {
                copied = size_t(available) * 2;
                std::memcpy(beamSamples, row + start * 2, copied);
            }
            if (copied < runBytes)
                std::memset(beamSamples + copied, 0, runBytes - copied);
        }
        offset += block;
        ++scanIndex;
    }
    if (offset < size)
        std::memset(out + offset, 0, size - offset);
}

} // namespace zor::hcl
