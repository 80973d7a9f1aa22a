#pragma once

#include <QtGlobal>

namespace zor::hcl {

// Reads the packed fields of one 256-byte scan header of a frame record (little-endian, no alignment), and writes
// them into a header while keeping every reserved bit as it was.
class ScanHeader
{
public:
    static constexpr int size = 256;
    static constexpr int beamHeaderSize = 16;
    static constexpr quint32 maxScanCount = 8;
    static constexpr quint32 maxBeamCount = 0x7FF;
    static constexpr quint32 maxScanIndex = 0xFFFF;
    static constexpr quint32 frameNumberMask = 0x3FFFFFFF;

    // The fields that a writer sets, as a reader gets them back.
    struct Fields
    {
        quint32 frameNumber = 0; // 30 bits
        quint32 scanCount = 0;
        qint32 scanEncoder = 0;        // thousandths of the axis unit
        qint32 indexEncoder = 0;       // thousandths of the axis unit
        quint32 beamCount = 0;         // 11 bits
        quint32 scanIndex = 0;         // 16 bits
        quint32 clockFrequency = 0;    // 2 bits
        quint32 configurationBits = 0; // 2 bits
        quint32 decimation = 0;        // 8 bits
        quint32 start = 0;             // 21 bits
        quint32 sampleCount = 0;       // 21 bits, before decimation
        quint64 frameInterval = 0;
    };

    explicit ScanHeader(const uchar* bytes)
        : m_bytes(bytes)
    {}

    quint32 frameNumber() const;
    quint32 scanCount() const;
    qint32 scanEncoder() const;
    qint32 indexEncoder() const;
    quint32 beamCount() const;
    quint32 scanIndex() const;
    quint32 clockFrequency() const;
    quint32 configurationBits() const;
    quint32 decimation() const;
    quint32 start() const;
    quint32 sampleCount() const;
    quint32 samplesPerBeam() const;
    quint64 frameInterval() const;
    quint8 marker() const;
    Fields fields() const;

    // Bytes of the scan block this header starts: header, beam headers and samples.
    quint64 blockSize() const;
    static quint64 blockSize(quint32 beamCount, quint32 sampleCount, quint32 decimation);

    // Frame ids count from 1; the header carries id - 1 modulo 2^30.
    static quint32 frameNumberOfId(quint64 frameId) { return quint32((frameId - 1) & frameNumberMask); }

    // Writes the fields (each cut to its width) and the marker byte into the 256 bytes at header.
    static void write(uchar* header, const Fields& fields);

private:
    const uchar* m_bytes;
};

} // namespace zor::hcl
