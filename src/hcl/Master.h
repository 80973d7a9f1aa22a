#pragma once

#include "hcl/Device.h"
#include "hcl/EncoderTrigConfig.h"
#include "hcl/ScanRecord.h"

#include "ptwutils/lib/CondVarBool.h"
#include "ptwutils/lib/CondVarT.h"
#include "ptwutils/lib/Semaphore.h"

#include <QHash>
#include <QString>

#include <pthread.h>

#include <atomic>
#include <limits>
#include <vector>

namespace zor::hcl {

// The hardware-independent half of an acquisition device: the scan list, the derived frame size, frame time and
// ring capacity, the acquisition worker thread with its trigger loops, the numbering of completed frames and the
// reader position that bounds which frames a reader may fetch.
//
// The configuration (scans, trigger mode, period, encoder trigger configuration, ring capacity) is read by the
// worker thread without a lock, so it cannot change while the device acquires: those calls are refused then.
// A concrete device's destructor must call shutdownAcquisition() before its own members go.
class Master : public Device
{
    Q_OBJECT

public:
    static constexpr quint64 noReader = std::numeric_limits<quint64>::max();
    static constexpr int maxScanQty = 8;
    // Thrown by waitFrame() when no frame arrived within its time-out.
    static constexpr int waitTimeout = 11;

    Master(const QString& name, const QString& hwProfile);
    ~Master() override;

    void release() override;
    void clearScans() override;
    int addScan(const ScanBaseConfig& config) override;
    void setScanConfig(int index, const ScanAcqConfig& config) override;
    quint32 frameSize() const override { return m_frameSize; }
    void valueLimits(int kind, int value, int* min, int* max) const override;
    void setNamedSettings(const QHash<QString, QString>& settings) override;
    void setTrigMode(int mode) override;
    int trigMode() const override { return m_trigMode; }
    void setSrf(float frequency) override;
    void beginTrig() override;
    bool softwareTrig() override;
    void pauseTrig() override;
    void resumeTrig() override;
    void stopTrig() override;
    void setEncoderTrigConfig(const EncoderTrigConfig& config) override;
    FrameData frame(quint64 id) override;
    void setReaderPosition(quint64 id) override;
    void releaseReader() override;
    quint64 latestCompletedFrameId() const override;
    quint32 bufferFrameUsed() const override;
    void setBufferFrameQty(unsigned qty) override;
    double referenceClockPeriod() const override { return m_referenceClockPeriod; }

    virtual int scanDataSize(const ScanRecord& scan) const;
    virtual int scanDataSizeAt(unsigned index) const;
    virtual bool checkScanBaseConfig(const ScanBaseConfig& config) const;

    bool isAcquiring() const { return status() == Running || status() == Stopping; }
    double period() const { return m_period; }
    double frameTime() const { return m_frameTime; }
    const EncoderTrigConfig& encoderTrigConfig() const { return m_encoderTrigConfig; }
    const QHash<QString, QString>& namedSettings() const { return m_namedSettings; }
    const std::vector<ScanRecord>& scans() const { return m_scans; }
    // Time-out of the encoder loop's waits, in milliseconds.
    int encoderLoopTimeoutMs() const;

    // Called by the concrete device's waitFrame() when frame id is complete.
    void frameCompleted(quint64 id);

public Q_SLOTS:
    void reapThread(pthread_t thread);

protected:
    virtual void* ScanThread();
    virtual void endAcquisition();
    virtual void runTriggerLoop();
    virtual void runEncoderLoop();
    virtual void acquireFrame() = 0;
    virtual void waitFrame(int timeoutMs) = 0;
    virtual void pace(double seconds) = 0;
    virtual void setReaderPositionValue(quint64 value);
    virtual FrameData frameAt(unsigned slot) = 0;
    virtual void recompute();
    virtual void recomputeFrameSize();
    virtual void recomputeTiming();

    // Refuses a start unless the device is idle and configured for one; reaps a finished earlier worker.
    void checkStart();
    // Waits until the ring slot of the next frame holds nothing the reader still has, then marks it as being
    // written so that frame() no longer hands it out. Worker thread; a cancellation point.
    void waitForRingSlot();
    // Stops an acquisition, lets go of its reader and joins its worker; nothing runs on the device afterwards.
    void shutdownAcquisition();
    // Refuses a configuration change while the worker reads the configuration.
    void checkNotAcquiring(const char* method);
    // A worker thread was started and has not been joined yet.
    bool workerJoinable() const { return m_threadJoinable; }

    const zor::sync::CondVarBool& triggerPaused() const { return m_triggerPaused; }
    const zor::sync::CondVarT<unsigned long long>& readerPosition() const { return m_readerPosition; }

private:
    static void* threadEntry(void* master);
    static void threadCleanup(void* master);
    quint32 heldCount() const; // with the reader-position mutex held
    void joinWorker();

    zor::sync::Semaphore m_allow{"HCL_Allow"};
    zor::sync::Semaphore m_start{"HCL_TRIG"};
    const double m_referenceClockPeriod = 0.001;
    quint32 m_frameSize = 0;
    double m_frameTime = 0.0;
    quint64 m_latestCompletedFrameId = 0; // guarded by the reader-position mutex
    bool m_slotBeingWritten = false;      // guarded by the reader-position mutex
    zor::sync::CondVarT<unsigned long long> m_readerPosition{"HCL reader pos w/condvar"};
    pthread_t m_thread{};
    bool m_threadJoinable = false;         // owner thread only
    std::atomic<bool> m_workerDone{false}; // the worker has ended its acquisition and is about to return
    std::vector<ScanRecord> m_scans;
    EncoderTrigConfig m_encoderTrigConfig{};
    int m_trigMode = 2;
    double m_period = 40.0;
    zor::sync::CondVarBool m_triggerPaused{"HCL trig paused"};
    std::atomic<bool> m_triggerIdle{false};
    QHash<QString, QString> m_namedSettings;
};

} // namespace zor::hcl
