#pragma once

#include "hcl/EncoderBinding.h"
#include "hcl/Master.h"
#include "hcl/SampleFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QVector>

#include <atomic>
#include <vector>

namespace zor::hcl {

// The emulated acquisition device: frames built from a sample file of recorded A-scans, paced at the rate the
// configured scans would have on hardware, with sporadic frames in the encoder trigger modes and two encoder
// positions that every frame reports.
class Emu : public Master
{
public:
    static constexpr quint32 memoryBytes = 67108864;

    Emu(const QString& name, const QString& hwProfile);
    ~Emu() override;

    void beginTrig() override;
    void setEncoderTrigConfig(const EncoderTrigConfig& config) override;
    void setEncoderPositions(const int* scan, const int* index) override;
    void encoderPositions(int* scan, int* index) const override;
    QString type() const override { return QStringLiteral("emu"); }
    quint32 memorySize() const override { return memoryBytes; }
    int activeChannelQty() const override;

    int framePeriodMs() const { return m_framePeriodMs; }

    // Frames built as fast as the ring takes them, without the configured scans' pace: for measuring what the rest
    // of the program keeps up with. In the encoder trigger modes a frame as soon as an encoder position has moved
    // (and one at each time-out while none moves) instead of the sporadic frames. Off unless set; read at every
    // frame.
    static void setUnpaced(bool unpaced);
    static bool isUnpaced();
    const SampleFile& sampleFile() const { return m_sampleFile; }

protected:
    void endAcquisition() override;
    void acquireFrame() override;
    void waitFrame(int timeoutMs) override;
    void pace(double seconds) override;
    FrameData frameAt(unsigned slot) override;
    void recompute() override;

private:
    void bindEncoderWindow();
    // A position differs from the last frame's, or no frame was built yet (worker thread).
    bool encoderMoved() const;

    SampleFile m_sampleFile;
    QVector<QByteArray> m_ring;
    std::vector<uchar*> m_slots; // the ring's bytes, fixed for one acquisition
    qint64 m_slotBytes = 0;
    QElapsedTimer m_frameTimer;
    int m_framePeriodMs = 0;
    bool m_timeoutPending = false;
    emu::EncoderBinding::Position m_scanPosition{0};
    emu::EncoderBinding::Position m_indexPosition{0};
    // The positions of the last frame built, for the unpaced encoder modes (worker thread).
    qint32 m_builtScan = 0;
    qint32 m_builtIndex = 0;
    bool m_builtAny = false;
};

} // namespace zor::hcl
