#pragma once

#include "hcl/FrameData.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace zor::hcl {

struct EncoderTrigConfig;
struct ScanAcqConfig;
struct ScanBaseConfig;

// An acquisition device as the rest of the system sees it: a name in the device registry, a hardware profile,
// a status, a holder, a frame ring, and the operations through which a session configures scans, triggers and
// reads frames. Devices register themselves under their name when they are built.
class Device : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double referenceClockPeriod READ referenceClockPeriod)
    Q_PROPERTY(Status status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString holder READ holder WRITE setHolder NOTIFY holderChanged)
    Q_PROPERTY(quint64 latestCompletedFrameId READ latestCompletedFrameId NOTIFY latestCompletedFrameIdChanged)
    Q_PROPERTY(uint bufferFrameUsed READ bufferFrameUsed NOTIFY bufferFrameUsedChanged)

public:
    enum Status { Idle = 0, Running = 1, Stopping = 2 };
    Q_ENUM(Status)

    Device(const QString& name, const QString& hwProfile);
    ~Device() override;

    QString hwProfile() const { return m_hwProfile; }

    Status status() const { return Status(m_status.load()); }
    void setStatus(Status status);
    QString holder() const;
    void setHolder(const QString& holder);
    quint32 bufferFrameQty() const { return m_bufferFrameQty.load(); }

    // Takes the device for a client; a held device refuses every further hold, by anyone.
    virtual void hold(const QString& holder);
    virtual void release();
    bool isHeld() const { return !holder().isNull(); }

    virtual void clearScans() = 0;
    virtual int addScan(const ScanBaseConfig& config) = 0;
    virtual void setScanConfig(int index, const ScanAcqConfig& config) = 0;
    virtual quint32 frameSize() const = 0;
    virtual void valueLimits(int kind, int value, int* min, int* max) const = 0;
    virtual void setNamedSettings(const QHash<QString, QString>& settings) = 0;
    virtual void setTrigMode(int mode) = 0;
    virtual int trigMode() const = 0;
    virtual void setSrf(float frequency) = 0;
    virtual void beginTrig() = 0;
    virtual bool softwareTrig() = 0;
    virtual void pauseTrig() = 0;
    virtual void resumeTrig() = 0;
    virtual void stopTrig() = 0;
    virtual void setEncoderTrigConfig(const EncoderTrigConfig& config) = 0;
    // Thousandths of the axis unit; a null pointer leaves or skips that axis.
    virtual void setEncoderPositions(const int* scan, const int* index) = 0;
    virtual void encoderPositions(int* scan, int* index) const = 0;
    virtual FrameData frame(quint64 id) = 0;
    virtual void setReaderPosition(quint64 id) = 0;
    virtual void releaseReader() = 0;
    virtual QString type() const = 0;
    virtual quint32 memorySize() const = 0;
    virtual QString firmwareVersion() const { return QStringLiteral("unknown"); }
    virtual quint64 latestCompletedFrameId() const = 0;
    virtual quint32 bufferFrameUsed() const = 0;
    virtual bool pulsersEnabled() const { return m_pulsersEnabled.load(); }
    virtual void setPulsersEnabled(bool enabled);
    virtual int activeChannelQty() const { return 16; }
    virtual void setBufferFrameQty(unsigned qty);
    virtual double referenceClockPeriod() const = 0;

public Q_SLOTS:
    virtual void notifyUtVoltageChanged(int voltage) { Q_UNUSED(voltage) }
    virtual void notifyPaVoltageChanged(int voltage) { Q_UNUSED(voltage) }

Q_SIGNALS:
    void statusChanged(zor::hcl::Device::Status status);
    void holderChanged(QString holder);
    void latestCompletedFrameIdChanged(quint64 id);
    void bufferFrameQtyChanged(uint qty);
    void bufferFrameUsedChanged(uint qty);
    void pulsersEnabledChanged(bool enabled);
    void error(QString msg);

protected:
    // Moves the status from expected to desired and signals it; false (and nothing changes) when the status
    // was something else. Status changes come from the owner thread and the acquisition thread.
    bool exchangeStatus(Status expected, Status desired);

private:
    const QString m_hwProfile;
    std::atomic<int> m_status{Idle};
    mutable std::mutex m_stateMutex;
    QString m_holder;
    std::atomic<quint32> m_bufferFrameQty{0};
    std::atomic<bool> m_pulsersEnabled{true};
};

} // namespace zor::hcl
