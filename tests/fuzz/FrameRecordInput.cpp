/*
 * Views a private copy of the bytes as a frame record, checks that the record size and each scan
 * block stay inside it, and adds up the header values and samples it reads.
 */
#include "fuzz/FrameRecordInput.h"

#include "hcl/FrameData.h"

#include <algorithm>
#include <memory>

namespace zor::fuzz {

namespace {

// Volatile, so the compiler must store the sum and cannot drop the reads that feed it.
volatile unsigned sink = 0;

} // namespace

const char* frameRecordInput(const uint8_t* data, size_t size)
{
    // Copied so that AddressSanitizer sees the exact end of the record.
    std::unique_ptr<uchar[]> bytes(new uchar[size ? size : 1]);
    std::copy(data, data + size, bytes.get());
    const hcl::FrameData frame(bytes.get(), qint64(size));

    unsigned sum = frame.scanCount() + frame.frameNumber() + unsigned(frame.scanEncoder()) +
                   unsigned(frame.indexEncoder()) + unsigned(frame.frameInterval()) + unsigned(frame.isValid()) +
                   unsigned(frame.scanAxisPosition() < frame.indexAxisPosition());
    const qint64 recordSize = frame.recordSize();
    if (recordSize < 0 || recordSize > frame.size())
        return "record size beyond the frame";

    // Runs one index past maxScanCount, so a scan number that is too high is asked for as well.
    for (quint32 k = 0; k <= hcl::ScanHeader::maxScanCount + 1; ++k) {
        const hcl::ScanBlock block = frame.scan(k);
        if (block.isNull())
            continue;
        if (block.header().scanIndex() != k)
            return "found a block of another scan";
        if (block.data() < frame.data() || quint64(block.data() - frame.data()) + block.size() > quint64(frame.size()))
            return "found a block beyond the frame";
        for (quint32 beam = 0; beam < block.beamCount(); ++beam)
            for (quint32 j = 0; j < block.samplesPerBeam(); ++j)
                sum += unsigned(block.sample(beam, j));
        // Beams count from 0 to beamCount - 1, so beamCount itself is the first index that must
        // give null.
        if (block.beamSamples(block.beamCount()) != nullptr)
            return "a beam beyond the block";
    }
    sink = sink + sum;
    return nullptr;
}

} // namespace zor::fuzz
