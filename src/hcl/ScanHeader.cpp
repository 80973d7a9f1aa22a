/*
 * Decodes and encodes the bit-packed scan header in place. A reader borrows a pointer, checks
 * neither null nor length, and decodes again at each call, so the bytes must outlive it. The masks
 * and shifts in write() mirror those of the getters; a change to one side needs the same change on
 * the other. blockSize() turns the decoded counts into the length of the whole block.
 */
#include "hcl/ScanHeader.h"

#include <QtEndian>

namespace zor::hcl {

namespace {

quint32 u32(const uchar* bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes + at);
}

// Replaces the bits of mask in a byte by value's bits, leaving the others.
void setBits(uchar* byte, quint32 mask, quint32 value)
{
    *byte = uchar((*byte & ~mask) | (value & mask));
}

} // namespace

quint32 ScanHeader::frameNumber() const
{
    return u32(m_bytes, 0) & frameNumberMask;
}

quint32 ScanHeader::scanCount() const
{
    return u32(m_bytes, 4);
}

qint32 ScanHeader::scanEncoder() const
{
    return qFromLittleEndian<qint32>(m_bytes + 8);
}

qint32 ScanHeader::indexEncoder() const
{
    return qFromLittleEndian<qint32>(m_bytes + 12);
}

quint32 ScanHeader::beamCount() const
{
    // The low eight bits fill byte 16 and the top three sit in the low bits of byte 17: 300
    // (0x12C) is stored as 0x2C and 1.
    return m_bytes[16] | quint32(m_bytes[17] & 0x07) << 8;
}

quint32 ScanHeader::scanIndex() const
{
    // Sixteen bits over three bytes: five from the top of byte 17, eight from byte 18 and three
    // from the bottom of byte 19.
    return quint32(m_bytes[17] >> 3) | quint32(m_bytes[18]) << 5 | quint32(m_bytes[19] & 0x07) << 13;
}

quint32 ScanHeader::clockFrequency() const
{
    return (m_bytes[19] >> 5) & 0x03;
}

quint32 ScanHeader::configurationBits() const
{
    return m_bytes[20] & 0x03;
}

quint32 ScanHeader::decimation() const
{
    // Bit 0 is the top bit of byte 20, the other seven are in byte 21: a decimation of 3 sets that
    // top bit and puts 1 into byte 21.
    return quint32(m_bytes[20] >> 7) | quint32(m_bytes[21] & 0x7F) << 1;
}

quint32 ScanHeader::start() const
{
    return m_bytes[24] | quint32(m_bytes[25]) << 8 | quint32(m_bytes[26] & 0x1F) << 16;
}

quint32 ScanHeader::sampleCount() const
{
    return m_bytes[28] | quint32(m_bytes[29]) << 8 | quint32(m_bytes[30] & 0x1F) << 16;
}

quint32 ScanHeader::samplesPerBeam() const
{
    // The division drops the remainder: 1000 samples at decimation 2 give 333. The divisor runs
    // from 1 to 256, so it is not zero.
    return sampleCount() / (decimation() + 1);
}

quint64 ScanHeader::frameInterval() const
{
    return qFromLittleEndian<quint64>(m_bytes + 32);
}

quint8 ScanHeader::marker() const
{
    return m_bytes[48];
}

ScanHeader::Fields ScanHeader::fields() const
{
    Fields f;
    f.frameNumber = frameNumber();
    f.scanCount = scanCount();
    f.scanEncoder = scanEncoder();
    f.indexEncoder = indexEncoder();
    f.beamCount = beamCount();
    f.scanIndex = scanIndex();
    f.clockFrequency = clockFrequency();
    f.configurationBits = configurationBits();
    f.decimation = decimation();
    f.start = start();
    f.sampleCount = sampleCount();
    f.frameInterval = frameInterval();
    return f;
}

quint64 ScanHeader::blockSize() const
{
    return blockSize(beamCount(), sampleCount(), decimation());
}

quint64 ScanHeader::blockSize(quint32 beamCount, quint32 sampleCount, quint32 decimation)
{
    // Widened before the 1 is added, so that the largest quint32 decimation does not wrap to a
    // zero divisor.
    const quint64 samplesPerBeam = sampleCount / (quint64(decimation) + 1);
    // A sample takes two bytes: 2 beams of 100 samples at decimation 1 keep 50 each, which gives
    // 256 + 2 * (16 + 100) = 488.
    return quint64(size) + quint64(beamCount) * (beamHeaderSize + 2 * samplesPerBeam);
}

void ScanHeader::write(uchar* header, const Fields& f)
{
    const quint32 number = f.frameNumber & frameNumberMask;
    header[0] = uchar(number);
    header[1] = uchar(number >> 8);
    header[2] = uchar(number >> 16);
    // Byte 3 holds the top six bits of the number; its upper two bits are reserved and stay.
    setBits(header + 3, 0x3F, number >> 24);
    qToLittleEndian<quint32>(f.scanCount, header + 4);
    qToLittleEndian<qint32>(f.scanEncoder, header + 8);
    qToLittleEndian<qint32>(f.indexEncoder, header + 12);

    const quint32 beams = f.beamCount & maxBeamCount;
    const quint32 index = f.scanIndex & maxScanIndex;
    header[16] = uchar(beams);
    // Shared by the top three beam bits and the low five index bits, which fill it, so it is
    // written whole; the cast drops the higher index bits.
    header[17] = uchar((beams >> 8) | (index << 3));
    header[18] = uchar(index >> 5);
    setBits(header + 19, 0x07, index >> 13);
    setBits(header + 19, 0x60, f.clockFrequency << 5);

    const quint32 decimation = f.decimation & 0xFF;
    setBits(header + 20, 0x03, f.configurationBits);
    setBits(header + 20, 0x80, decimation << 7);
    setBits(header + 21, 0x7F, decimation >> 1);

    header[24] = uchar(f.start);
    header[25] = uchar(f.start >> 8);
    setBits(header + 26, 0x1F, f.start >> 16);
    header[28] = uchar(f.sampleCount);
    header[29] = uchar(f.sampleCount >> 8);
    setBits(header + 30, 0x1F, f.sampleCount >> 16);

    qToLittleEndian<quint64>(f.frameInterval, header + 32);
    // Fields has no marker, so fields() does not return it and a caller cannot choose its value.
    header[48] = 1;
}

} // namespace zor::hcl
