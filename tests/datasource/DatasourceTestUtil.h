#pragma once

#include "datasource/slice/Slice.h"
#include "datasource/slice/SliceList.h"
#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVector>
#include <QtEndian>

#include <vector>

namespace zor::test {

// One group of a test frame: beam after beam, samplesPerBeam samples each.
struct TestGroup
{
    quint32 beams = 1;
    quint32 samplesPerBeam = 0;
    std::vector<qint16> samples; // zeros where shorter than beams x samplesPerBeam
    quint32 index = 0;
};

// A frame record of the given groups in chain order; the first header carries the encoder values.
inline QByteArray frameOf(const std::vector<TestGroup>& groups, qint32 scanEncoder = 0, qint32 indexEncoder = 0)
{
    QByteArray bytes;
    for (const TestGroup& g : groups) {
        hcl::ScanHeader::Fields f;
        f.scanCount = quint32(groups.size());
        f.scanEncoder = scanEncoder;
        f.indexEncoder = indexEncoder;
        f.beamCount = g.beams;
        f.scanIndex = g.index;
        f.sampleCount = g.samplesPerBeam;
        QByteArray block(int(hcl::ScanHeader::blockSize(g.beams, g.samplesPerBeam, 0)), '\0');
        hcl::ScanHeader::write(reinterpret_cast<uchar*>(block.data()), f);
        uchar* samples =
            reinterpret_cast<uchar*>(block.data()) + hcl::ScanHeader::size + hcl::ScanHeader::beamHeaderSize * g.beams;
        for (size_t i = 0; i < g.samples.size() && i < size_t(g.beams) * g.samplesPerBeam; ++i)
            qToLittleEndian<qint16>(g.samples[i], samples + 2 * i);
        bytes += block;
    }
    return bytes;
}

inline QByteArray frameOf(const TestGroup& group, qint32 scanEncoder = 0, qint32 indexEncoder = 0)
{
    return frameOf(std::vector<TestGroup>{group}, scanEncoder, indexEncoder);
}

inline std::vector<qint16> samplesOf(const datasource::Slice& slice)
{
    return std::vector<qint16>(slice.samples(), slice.samples() + slice.count());
}

inline datasource::Slice ownedSlice(const std::vector<qint16>& samples, qint32 scanEncoder = 0, qint32 indexEncoder = 0)
{
    datasource::Slice slice = datasource::Slice::owning(quint32(samples.size()), 0, scanEncoder, indexEncoder);
    for (size_t i = 0; i < samples.size(); ++i)
        slice.setSample(quint32(i), samples[i]);
    return slice;
}

// Collects what a step emits through the receiver slots a rendering thread offers.
class StepReceiver : public QObject
{
    Q_OBJECT

public:
    QList<datasource::Slice> slices;
    QList<datasource::SliceList> lists;
    QList<QByteArray> frames; // copies: a frame is valid only during its emission
    QList<int> progress;

public slots:
    void renderSlice(const zor::datasource::Slice& slice)
    {
        datasource::Slice kept = slice;
        kept.ownSamples();
        slices.append(kept);
    }
    void renderSliceList(const zor::datasource::SliceList& list) { lists.append(list); }
    void receiveFrame(const zor::hcl::FrameData& frame)
    {
        frames.append(frame.isNull() ? QByteArray()
                                     : QByteArray(reinterpret_cast<const char*>(frame.data()), int(frame.size())));
    }
    void slicesProcess(int received) { progress.append(received); }
};

} // namespace zor::test
