#pragma once

#include "hcl/ScanRecord.h"

#include <QtGlobal>

#include <vector>

namespace zor::hcl {

class SampleFile;

// Builds the emulator's frame records from a sample file: for every scan its header, zeroed beam headers and,
// per beam, a run of consecutive samples of one row of a sample frame. Samples that the file does not have
// (a row outside it, a run past the end of a row) stay zero.
class EmuFrameBuilder
{
public:
    struct Frame
    {
        quint64 number = 0; // the frame's id - 1
        qint32 scanPosition = 0;
        qint32 indexPosition = 0;
        quint64 interval = 0;
    };

    // The sample frame of frame number n: the frames cycle through the first F - 1 of the file.
    static quint32 sampleFrameIndex(quint64 number, qint32 sampleFrames);

    // Writes every byte of the record into out, which holds size bytes (the frame size of the scans); writes
    // nothing past size.
    static void build(uchar* out, quint64 size, const std::vector<ScanRecord>& scans, const SampleFile& samples,
                      const Frame& frame);
};

} // namespace zor::hcl
