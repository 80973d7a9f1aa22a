#pragma once

#include "hcl/Bucket.h"
#include "hcl/ScanHeader.h"

#include <QtEndian>
#include <QtGlobal>

namespace zor::hcl {

// One scan block of a frame record that lies wholly inside its frame: the scan header, the beam headers and the
// samples of every beam. A null block stands for a scan that the frame does not hold.
class ScanBlock
{
public:
    ScanBlock() = default;
    // bytes must hold the whole block as its header gives it.
    explicit ScanBlock(const uchar* bytes)
        : m_bytes(bytes)
    {}

    bool isNull() const { return m_bytes == nullptr; }
    const uchar* data() const { return m_bytes; }
    ScanHeader header() const { return ScanHeader(m_bytes); }
    quint64 size() const { return header().blockSize(); }
    quint32 beamCount() const { return header().beamCount(); }
    quint32 samplesPerBeam() const { return header().samplesPerBeam(); }

    // The samples-per-beam little-endian samples of a beam, or null for a beam the block does not have.
    const uchar* beamSamples(quint32 beam) const
    {
        const ScanHeader h = header();
        if (beam >= h.beamCount())
            return nullptr;
        return m_bytes + ScanHeader::size + quint64(ScanHeader::beamHeaderSize) * h.beamCount() +
               2 * quint64(beam) * h.samplesPerBeam();
    }

    // Sample j of a beam; both must be in range.
    Bucket sample(quint32 beam, quint32 j) const
    {
        return qFromLittleEndian<Bucket>(beamSamples(beam) + 2 * quint64(j));
    }

private:
    const uchar* m_bytes = nullptr;
};

} // namespace zor::hcl
