#pragma once

#include "hcl/Device.h"
#include "hcl/Master.h"
#include "hcl/ScanBaseConfig.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <functional>

namespace zor::hcl::test {

inline ScanBaseConfig scanConfig(int beams, quint32 samples, quint8 decimation = 0, float beamOffset = 0.0f)
{
    ScanBaseConfig config;
    config.beams = QVector<BeamConfig>(beams);
    config.sampleCount = samples;
    config.decimation = decimation;
    config.beamOffset = beamOffset;
    return config;
}

// A sample file of R rows, W columns and F frames; sample (f, r, c) holds value(f, r, c).
inline bool writeSampleFile(const QString& path, qint32 rows, qint32 columns, qint32 frames,
                            const std::function<qint16(int, int, int)>& value)
{
    QByteArray bytes(12, '\0');
    qToLittleEndian<qint32>(rows, bytes.data());
    qToLittleEndian<qint32>(columns, bytes.data() + 4);
    qToLittleEndian<qint32>(frames, bytes.data() + 8);
    for (int f = 0; f < frames; ++f)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                char sample[2];
                qToLittleEndian<qint16>(value(f, r, c), sample);
                bytes.append(sample, 2);
            }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The threads the process runs now: a worker that was joined, or ended, is no longer among them.
inline int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

inline qint16 codedSample(int f, int r, int c)
{
    return qint16(f * 10000 + r * 1000 + c);
}

// Reads frames the way a session does: on every announcement it fetches each next frame up to the latest,
// records it and releases it (so the device may reuse its slot); in trigger mode 1 every release is followed by
// a software trigger. The end of acquisition (a null frame) releases the reader.
class FrameReader : public QObject
{
public:
    struct Seen
    {
        quint64 id;
        QByteArray bytes;
    };

    explicit FrameReader(Device& device, bool triggerAfterRelease = false, bool release = true)
        : m_device(device)
        , m_alive(&device)
        , m_trigger(triggerAfterRelease)
        , m_release(release)
    {
        connect(
            &device, &Device::latestCompletedFrameIdChanged, this, [this](quint64 id) { onFrame(id); },
            Qt::QueuedConnection);
    }

    QVector<Seen> frames;
    bool ended = false;
    bool releaseAtEnd = true;

private:
    void onFrame(quint64 id)
    {
        // An announcement queued before the device was destroyed still arrives.
        if (!m_alive)
            return;
        if (id == 0) {
            if (!frames.isEmpty())
                end();
            return;
        }
        const quint64 latest = m_device.latestCompletedFrameId();
        while (m_lastSent < latest) {
            const FrameData frame = m_device.frame(m_lastSent + 1);
            if (frame.isNull()) {
                end();
                return;
            }
            ++m_lastSent;
            frames.push_back({m_lastSent, QByteArray(reinterpret_cast<const char*>(frame.data()), int(frame.size()))});
            if (m_release) {
                m_device.setReaderPosition(m_lastSent);
                if (m_trigger && m_device.status() == Device::Running)
                    m_device.softwareTrig();
            }
        }
    }

    void end()
    {
        ended = true;
        if (releaseAtEnd)
            m_device.releaseReader();
    }

    Device& m_device;
    QPointer<Device> m_alive;
    bool m_trigger;
    bool m_release;
    quint64 m_lastSent = 0;
};

} // namespace zor::hcl::test
