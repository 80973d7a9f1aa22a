#include "hcl/Emu.h"

#include "hcl/EmuFrameBuilder.h"
#include "ptwutils/lib/CancelStateGuard.h"
#include "ptwutils/lib/Exception.h"

#include <QRandomGenerator>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>

namespace zor::hcl {

namespace {

// A condition that is never signalled, waited on with a time-out on the monotonic clock.
struct SleepCondition
{
    SleepCondition()
    {
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        pthread_cond_init(&condition, &attributes);
        pthread_condattr_destroy(&attributes);
    }
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t condition;
};

void unlockSleepMutex(void* mutex)
{
    pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex));
}

// A cancellation point, unlike sleeps that go through Qt. A timed condition wait rather than nanosleep: the thread
// sanitizer follows a thread cancelled in a condition wait, and loses every later lock and atomic of one cancelled
// in nanosleep (the clean-up's own hand-overs to the owner would read as races).
void sleepMs(qint64 ms)
{
    if (ms <= 0)
        return;
    static SleepCondition sleeping;
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += time_t(ms / 1000);
    until.tv_nsec += long(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    pthread_mutex_lock(&sleeping.mutex);
    pthread_cleanup_push(&unlockSleepMutex, &sleeping.mutex);
    // Nothing signals the condition: anything but a spurious wake-up (ETIMEDOUT, or an error) ends the sleep.
    while (pthread_cond_timedwait(&sleeping.condition, &sleeping.mutex, &until) == 0) {
    }
    pthread_cleanup_pop(1);
}

// Qt 4 on Windows drew from 0 to 32767.
int draw()
{
    return int(QRandomGenerator::global()->bounded(32768));
}

} // namespace

Emu::Emu(const QString& name, const QString& hwProfile)
    : Master(name, hwProfile)
{}

Emu::~Emu()
{
    // The worker uses the ring and the sample file: it must be gone before they are.
    shutdownAcquisition();
    bool anyBound = false;
    {
        const std::lock_guard locker(emu::EncoderBinding::mutex());
        if (emu::EncoderBinding::scanAxis() == &m_scanPosition)
            emu::EncoderBinding::setScanAxis(nullptr);
        if (emu::EncoderBinding::indexAxis() == &m_indexPosition)
            emu::EncoderBinding::setIndexAxis(nullptr);
        anyBound = emu::EncoderBinding::scanAxis() || emu::EncoderBinding::indexAxis();
    }
    if (!anyBound)
        emu::EncoderBinding::invoke("hideWidget");
    m_slots.clear();
    m_ring.clear();
    m_sampleFile.close();
}

int Emu::activeChannelQty() const
{
    return hwProfile() == QLatin1String("arvixplus") ? 32 : 16;
}

void Emu::recompute()
{
    Master::recompute();
    m_framePeriodMs = int(frameTime() * 1000.0 + 0.5);
}

void Emu::beginTrig()
{
    // Refuse a bad configuration before anything is loaded or allocated.
    checkStart();
    if (!m_sampleFile.open())
        throw zor::Exception(QStringLiteral("Error opening RAW data file."), zor::Exception::Misuse);
    const unsigned capacity = bufferFrameQty();
    const int size = int(frameSize());
    m_ring.resize(int(capacity));
    m_slots.resize(capacity);
    for (unsigned i = 0; i < capacity; ++i) {
        QByteArray& slot = m_ring[int(i)];
        if (slot.size() != size)
            slot = QByteArray(size, '\0');
        m_slots[i] = reinterpret_cast<uchar*>(slot.data());
    }
    m_slotBytes = size;
    m_frameTimer.restart();
    m_timeoutPending = false;
    m_builtAny = false;
    try {
        Master::beginTrig();
    } catch (...) {
        m_sampleFile.close();
        throw;
    }
    bindEncoderWindow();
}

void Emu::bindEncoderWindow()
{
    bool bound = false;
    {
        const std::lock_guard locker(emu::EncoderBinding::mutex());
        const EncoderTrigConfig& config = encoderTrigConfig();
        emu::EncoderBinding::setScanAxis(config.scan.enabled ? &m_scanPosition : nullptr);
        emu::EncoderBinding::setIndexAxis(config.index.enabled ? &m_indexPosition : nullptr);
        bound = config.scan.enabled || config.index.enabled;
    }
    emu::EncoderBinding::invoke(bound ? "showWidget" : "hideWidget");
}

void Emu::endAcquisition()
{
    Master::endAcquisition();
    m_sampleFile.close();
}

void Emu::setEncoderTrigConfig(const EncoderTrigConfig& config)
{
    Master::setEncoderTrigConfig(config);
    m_scanPosition = config.scan.preset;
    m_indexPosition = config.index.preset;
    emu::EncoderBinding::invoke("sync");
}

void Emu::setEncoderPositions(const int* scan, const int* index)
{
    if (scan)
        m_scanPosition = *scan;
    if (index)
        m_indexPosition = *index;
    emu::EncoderBinding::invoke("sync");
}

void Emu::encoderPositions(int* scan, int* index) const
{
    if (scan)
        *scan = m_scanPosition.load();
    if (index)
        *index = m_indexPosition.load();
}

void Emu::acquireFrame()
{
    zor::sync::CancelStateGuard enabled(PTHREAD_CANCEL_ENABLE);
    waitForRingSlot();
    const quint64 latest = latestCompletedFrameId();
    EmuFrameBuilder::Frame frame;
    frame.number = latest;
    frame.interval = latest != 0 ? quint64(m_frameTimer.elapsed()) : 0;
    m_frameTimer.restart();
    frame.scanPosition = m_scanPosition.load();
    frame.indexPosition = m_indexPosition.load();
    m_builtScan = frame.scanPosition;
    m_builtIndex = frame.indexPosition;
    m_builtAny = true;
    const unsigned slot = unsigned(latest % bufferFrameQty());
    // Built straight into its slot: the reader cannot fetch it until it completes.
    EmuFrameBuilder::build(m_slots[slot], frameSize(), scans(), m_sampleFile, frame);
}

namespace {

std::atomic<bool> g_unpaced{false};

} // namespace

void Emu::setUnpaced(bool unpaced)
{
    g_unpaced.store(unpaced, std::memory_order_relaxed);
}

bool Emu::isUnpaced()
{
    return g_unpaced.load(std::memory_order_relaxed);
}

void Emu::waitFrame(int timeoutMs)
{
    if (triggerPaused().value()) {
        m_timeoutPending = false;
        triggerPaused().waitUntil(false);
    }
    const qint64 elapsed = m_frameTimer.elapsed();
    if (elapsed < m_framePeriodMs && !isUnpaced())
        sleepMs(m_framePeriodMs - elapsed + draw() % 3);
    const int mode = trigMode();
    if (mode == 3 || mode == 4) {
        if (m_timeoutPending) {
            m_timeoutPending = false;
        } else if (isUnpaced()) {
            // As a hardware encoder triggers: a frame once a position has moved, and one a time-out standing still.
            while (isUnpaced() && !encoderMoved() && m_frameTimer.elapsed() < timeoutMs && !triggerPaused().value())
                sleepMs(1);
            acquireFrame();
        } else if (draw() / 32767.0 < 0.15) {
            acquireFrame();
        } else {
            sleepMs(timeoutMs - m_frameTimer.elapsed());
            m_timeoutPending = true;
            throw int(waitTimeout);
        }
    } else if (mode == 5) {
        acquireFrame();
    }
    frameCompleted(latestCompletedFrameId() + 1);
}

bool Emu::encoderMoved() const
{
    return !m_builtAny || m_scanPosition.load() != m_builtScan || m_indexPosition.load() != m_builtIndex;
}

void Emu::pace(double seconds)
{
    pthread_testcancel();
    if (isUnpaced())
        return;
    const double remaining = seconds * 1000.0 - double(m_frameTimer.elapsed());
    if (remaining > 0)
        sleepMs(qint64(remaining));
    pthread_testcancel();
}

FrameData Emu::frameAt(unsigned slot)
{
    if (slot >= m_slots.size())
        return FrameData();
    return FrameData(m_slots[slot], m_slotBytes);
}

} // namespace zor::hcl
