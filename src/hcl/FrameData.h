#pragma once

#include "hcl/ScanBlock.h"
#include "hcl/ScanHeader.h"

#include <QByteArray>
#include <QMetaType>
#include <QVector>
#include <QtGlobal>

namespace zor::hcl {

// A handle on one acquired frame record: the address of its first byte and the number of bytes that are there.
// It never owns the bytes; they stay valid while their owner keeps them (the device's frame ring until the
// reader releases the frame, or the byte array a frame was read into). A null handle means no frame.
// Every reading walk stays within size(): a short, empty or damaged record yields "not found", never a read
// beyond its bytes.
class FrameData
{
public:
    FrameData() = default;
    FrameData(const uchar* data, qint64 size)
        : m_data(size > 0 ? data : nullptr)
        , m_size(m_data ? size : 0)
    {}
    explicit FrameData(const QByteArray& bytes)
        : FrameData(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size())
    {}

    bool isNull() const { return m_data == nullptr; }
    const uchar* data() const { return m_data; }
    qint64 size() const { return m_size; }

    // Frame-wide fields of the first scan header; 0 when the frame has no whole first header.
    quint32 scanCount() const;
    quint32 frameNumber() const;
    qint32 scanEncoder() const;
    qint32 indexEncoder() const;
    quint64 frameInterval() const;
    // Encoder positions in the axis unit (the header holds thousandths).
    double scanAxisPosition() const { return scanEncoder() / 1000.0; }
    double indexAxisPosition() const { return indexEncoder() / 1000.0; }

    // A frame that the readers walk: a whole first header whose scan count is 1 to 8.
    bool isValid() const;
    // A frame as a recorder writes it: valid, and its scan blocks, as their headers give them, fill it exactly. A
    // stored frame without that form had its bytes written over.
    bool hasRecordForm() const { return isValid() && recordSize() == size(); }

    // The block of the scan with this scan index, or a null block when the frame does not hold it whole.
    ScanBlock scan(quint32 scanIndex) const;

    // Bytes of the record as its headers give them (the sum of its scan blocks); 0 when the headers do not
    // describe a valid record within size().
    qint64 recordSize() const;

    // Frame size of a configuration: the sum of the scan block sizes of its scans.
    static quint64 recordSize(const QVector<ScanHeader::Fields>& scans);

private:
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
};

} // namespace zor::hcl

Q_DECLARE_METATYPE(zor::hcl::FrameData)
