/*
 * Reads a frame record through its scan headers, checking the bytes that remain before a header is
 * touched. The frame-wide getters use the first header, isValid() bounds its scan count, and
 * scan() and recordSize() then step from block to block by the size each header gives.
 */
#include "hcl/FrameData.h"

namespace zor::hcl {

quint32 FrameData::scanCount() const
{
    return m_size >= ScanHeader::size ? ScanHeader(m_data).scanCount() : 0;
}

quint32 FrameData::frameNumber() const
{
    return m_size >= ScanHeader::size ? ScanHeader(m_data).frameNumber() : 0;
}

qint32 FrameData::scanEncoder() const
{
    return m_size >= ScanHeader::size ? ScanHeader(m_data).scanEncoder() : 0;
}

qint32 FrameData::indexEncoder() const
{
    return m_size >= ScanHeader::size ? ScanHeader(m_data).indexEncoder() : 0;
}

quint64 FrameData::frameInterval() const
{
    return m_size >= ScanHeader::size ? ScanHeader(m_data).frameInterval() : 0;
}

bool FrameData::isValid() const
{
    const quint32 count = scanCount();
    // A record too short for a header counts 0 scans and so fails here as well.
    return count >= 1 && count <= ScanHeader::maxScanCount;
}

ScanBlock FrameData::scan(quint32 scanIndex) const
{
    if (!isValid())
        return {};
    const quint32 count = scanCount();
    qint64 offset = 0;
    // At most as many blocks as the first header announces, each wholly inside the frame.
    for (quint32 visited = 0; visited < count; ++visited) {
        if (m_size - offset < ScanHeader::size)
            return {};
        const ScanHeader header(m_data + offset);
        const quint64 blockSize = header.blockSize();
        // The size comes from the record itself, so it is checked against what is left before the
        // offset moves; this also keeps the cast to qint64 in range.
        if (blockSize > quint64(m_size - offset))
            return {};
        const quint32 index = header.scanIndex();
        if (index == scanIndex)
            return ScanBlock(m_data + offset);
        // The search relies on ascending scan indices: looking for 1 among blocks 0 and 2 ends at
        // 2. The last announced index ends it too.
        if (index > scanIndex || index + 1 >= header.scanCount())
            return {};
        offset += qint64(blockSize);
    }
    return {};
}

qint64 FrameData::recordSize() const
{
    if (!isValid())
        return 0;
    const quint32 count = scanCount();
    qint64 offset = 0;
    for (quint32 visited = 0; visited < count; ++visited) {
        if (m_size - offset < ScanHeader::size)
            return 0;
        const quint64 blockSize = ScanHeader(m_data + offset).blockSize();
        if (blockSize > quint64(m_size - offset))
            return 0;
        offset += qint64(blockSize);
    }
    // Bytes beyond the last block are accepted here; hasRecordForm() is what compares the sum with
    // size().
    return offset;
}

quint64 FrameData::recordSize(const QVector<ScanHeader::Fields>& scans)
{
    quint64 total = 0;
    for (const ScanHeader::Fields& scan : scans)
        total += ScanHeader::blockSize(scan.beamCount, scan.sampleCount, scan.decimation);
    return total;
}

} // namespace zor::hcl
