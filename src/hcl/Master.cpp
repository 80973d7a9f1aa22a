/*
 * Runs the acquisition of a device on a worker thread that the owner thread configures, starts and
 * stops. beginTrig() creates the worker, whose loop repeats acquireFrame() and waitFrame() of the
 * concrete device; a completed frame comes back through frameCompleted(). The mutex of
 * m_readerPosition ties the two sides together: it guards the latest frame id and the slot mark,
 * so that the writer waits for the reader and frame() refuses overwritten slots. stopTrig() only
 * requests the end; the worker then runs threadCleanup(), which waits for the reader to let go,
 * sets the device idle and queues its own joining on the owner thread.
 */
#include "hcl/Master.h"

#include "ptwutils/lib/CancelStateGuard.h"
#include "ptwutils/lib/CancelTypeGuard.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/QueuedCall.h"
#include "ptwutils/lib/SetRealTimeWithPriority.h"
#include "ptwutils/lib/SyncException.h"

#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <exception>

namespace zor::hcl {

namespace {

// Registered by name so that Qt can carry a pthread_t in a queued call to a slot such as
// reapThread().
const int threadMetaType = qRegisterMetaType<pthread_t>("pthread_t");

constexpr const char* scanThreadSignature = "virtual void* zor::hcl::Master::ScanThread()";

// checkStart() demands a triggering axis for modes 3 and 4 only, so mode 5 can enter the encoder
// loop without one, with a time-out of 0.
bool runsEncoderLoop(int mode)
{
    return mode == 3 || mode == 4 || mode == 5;
}

// The reader-position mutex for a scope; also released when the scope is left by an exception.
class ReaderLock
{
public:
    explicit ReaderLock(const zor::sync::CondVar& condition)
        : m_condition(condition)
    {
        m_condition.lock();
    }
    // m_locked is false between unlock() and relock(), so an exception thrown in that stretch does
    // not unlock the mutex a second time.
    ~ReaderLock()
    {
        if (m_locked)
            m_condition.unlock();
    }
    void unlock()
    {
        m_condition.unlock();
        m_locked = false;
    }
    void relock()
    {
        m_condition.lock();
        m_locked = true;
    }

private:
    const zor::sync::CondVar& m_condition;
    bool m_locked = true;
};

} // namespace

// Virtual calls made here reach the versions of this class, not those of a concrete device, which
// is not built yet. With no scans, recompute() leaves a frame size of 0.
Master::Master(const QString& name, const QString& hwProfile)
    : Device(name, hwProfile)
{
    Q_UNUSED(threadMetaType)
    m_scans.reserve(maxScanQty);
    recompute();
}

Master::~Master()
{
    shutdownAcquisition();
}

// Each setter calls this before it touches anything, so a refused call leaves the configuration as
// it was.
void Master::checkNotAcquiring(const char* method)
{
    if (isAcquiring())
        throw zor::Exception(QStringLiteral("%1.%2 refused while acquiring").arg(objectName(), QLatin1String(method)),
                             zor::Exception::Misuse);
    // The settings are the worker's until it has returned: a finished worker whose reaping is still queued is
    // joined first, so that the change is ordered after its last read also for a thread stopped by cancellation.
    if (m_threadJoinable)
        joinWorker();
}

void Master::release()
{
    if (status() == Running)
        stopTrig();
    Device::release();
}

void Master::clearScans()
{
    checkNotAcquiring("clearScans");
    m_scans.clear();
    recompute();
}

// Accepts 1 to 2047 beams and 1 to 2097151 samples.
bool Master::checkScanBaseConfig(const ScanBaseConfig& config) const
{
    // The header fields that carry them are 11 and 21 bits wide.
    return config.beamCount() > 0 && config.sampleCount != 0 && quint32(config.beamCount()) <= 0x7FF &&
           config.sampleCount <= 0x1FFFFF;
}

// Returns the index that setScanConfig() takes, 0 for the first scan. The acquisition settings
// start at their defaults, and a ninth scan is refused.
int Master::addScan(const ScanBaseConfig& config)
{
    checkNotAcquiring("addScan");
    if (!checkScanBaseConfig(config))
        throw zor::Exception(QStringLiteral("Sanity checks on scan base config %1 failed").arg(m_scans.size()),
                             zor::Exception::Misuse);
    if (m_scans.size() >= size_t(maxScanQty))
        throw zor::Exception(QStringLiteral("HCL max scan quantity exceeded"), zor::Exception::Misuse);
    ScanRecord record;
    record.base = config;
    m_scans.push_back(record);
    recompute();
    return int(m_scans.size()) - 1;
}

void Master::setScanConfig(int index, const ScanAcqConfig& config)
{
    checkNotAcquiring("setScanConfig");
    if (index < 0 || size_t(index) >= m_scans.size())
        throw zor::Exception(QStringLiteral("%1.setScanConfig no scan %2").arg(objectName()).arg(index),
                             zor::Exception::Misuse);
    m_scans[size_t(index)].acquisition = config;
    // The frame size depends on the base configuration alone, so only the timing changes and a
    // ring capacity set by hand survives.
    recomputeTiming();
}

// The lower limit is the negated value, for example -5 for 5. Negating the smallest int would
// overflow, so it gives the largest int instead. Either pointer may be null.
void Master::valueLimits(int kind, int value, int* min, int* max) const
{
    Q_UNUSED(kind)
    if (min)
        *min = value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -value;
    if (max)
        *max = std::numeric_limits<int>::max();
}

void Master::setNamedSettings(const QHash<QString, QString>& settings)
{
    checkNotAcquiring("setNamedSettings");
    m_namedSettings = settings;
}

void Master::setTrigMode(int mode)
{
    checkNotAcquiring("setTrigMode");
    m_trigMode = mode;
    recompute();
}

void Master::setSrf(float frequency)
{
    checkNotAcquiring("setSrf");
    // Also refuses negative and non-finite frequencies: a period must be positive.
    if (!(frequency > 0.0f && frequency <= 100000.0f))
        throw zor::Exception(QStringLiteral("%1.%2 freq '%3' out of range")
                                 .arg(objectName(), QStringLiteral("setSrf"), QString::number(frequency, 'g')),
                             zor::Exception::Misuse);
    // 50 Hz gives 0.02 s. The trigger loop paces itself by this period in modes other than 2.
    m_period = 1.0 / double(frequency);
}

void Master::setEncoderTrigConfig(const EncoderTrigConfig& config)
{
    checkNotAcquiring("setEncoderTrigConfig");
    m_encoderTrigConfig = config;
}

// Twice the frame time, but at least 300 ms: a frame of 0.5 s gives 1000 ms, one of 0.01 s gives
// 300 ms. The value is capped while still a double, because converting an out-of-range double to
// int is undefined.
int Master::encoderLoopTimeoutMs() const
{
    if (!m_encoderTrigConfig.anyAxisTriggers())
        return 0;
    const double ms = m_frameTime * 1000.0 * 2.0;
    const int timeout = ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
    return std::max(timeout, 300);
}

void Master::checkStart()
{
    if (status() != Idle)
        throw zor::Exception(QStringLiteral("Master::beginTrig refused: the device is not idle"),
                             zor::Exception::Misuse);
    if ((m_trigMode == 3 || m_trigMode == 4) && !m_encoderTrigConfig.anyAxisTriggers())
        throw zor::Exception(
            QStringLiteral("Invalid configuration: no encoder trig enabled while in encoder or CKM trig mode"),
            zor::Exception::Misuse);
    if (m_scans.empty() || m_frameSize == 0)
        throw zor::Exception(QStringLiteral("Master::beginTrig refused: no scan is configured"),
                             zor::Exception::Misuse);
    // The integer division in recomputeFrameSize() yields 0 when a single frame is larger than the
    // memory.
    if (bufferFrameQty() == 0)
        throw zor::Exception(QStringLiteral("Master::beginTrig refused: a frame of %1 bytes does not fit in the frame "
                                            "memory of %2 bytes")
                                 .arg(m_frameSize)
                                 .arg(memorySize()),
                             zor::Exception::Misuse);
    // The previous worker has finished (the status is idle); join it unless its queued reaping came first.
    if (m_threadJoinable)
        joinWorker();
}

void Master::beginTrig()
{
    checkStart();
    m_triggerIdle = false;
    m_triggerPaused.set(false);
    // Both semaphores can hold posts from the previous run: stopTrig() posts m_allow, and m_start
    // is posted by the loop and again by threadCleanup(). A left-over post would trigger a frame
    // or end the wait below too early.
    m_allow.reset();
    m_start.reset();
    {
        ReaderLock lock(m_readerPosition);
        setReaderPositionValue(noReader);
        m_latestCompletedFrameId = 0;
        m_slotBeingWritten = false;
    }
    Q_EMIT bufferFrameUsedChanged(0);
    Q_EMIT latestCompletedFrameIdChanged(0);
    // Set before the thread exists: a worker that fails at once sets Idle itself, and a later
    // Running would overwrite that.
    setStatus(Running);
    m_workerDone = false;
    const int result = pthread_create(&m_thread, nullptr, &Master::threadEntry, this);
    if (result != 0) {
        setStatus(Idle);
        throw zor::Exception(QStringLiteral("Master::beginTrig Scan thread create error: %1 - %2")
                                 .arg(result)
                                 .arg(qt_error_string(result)),
                             zor::Exception::Misuse);
    }
    m_threadJoinable = true;
    // Returns once the loop is entered or the worker has given up, since threadCleanup() posts
    // too. The encoder loop has worked out its time-out by then.
    m_start.wait();
}

void* Master::threadEntry(void* master)
{
    return static_cast<Master*>(master)->ScanThread();
}

// Runs on the worker, both when it is cancelled and when its loop ends by an exception.
// Cancellation is disabled so that a late stopTrig() cannot cut short the wait for the reader in
// endAcquisition().
void Master::threadCleanup(void* master)
{
    zor::sync::CancelStateGuard disabled(PTHREAD_CANCEL_DISABLE);
    auto* self = static_cast<Master*>(master);
    // Failures are only logged, so that the steps below still run and the device becomes idle.
    try {
        self->endAcquisition();
    } catch (const std::exception& failure) {
        qCritical("%s endAcquisition: %s", scanThreadSignature, failure.what());
    } catch (...) {
        qCritical("%s endAcquisition: unknown exception", scanThreadSignature);
    }
    // A loop that failed before it started must not leave beginTrig() waiting.
    try {
        self->m_start.post();
    } catch (...) {
    }
    // An idle device may be started again at once. The reaping is queued only after the status, so that it finds
    // the worker with nothing left to do but return, whichever of the two the owner thread sees first.
    self->setStatus(Idle);
    // This store cannot reach into the next acquisition: checkStart() joins this worker before
    // beginTrig() clears the flag.
    self->m_workerDone = true;
    zor::sync::invokeQueued(self, [self, thread = pthread_self()] { self->reapThread(thread); });
}

void* Master::ScanThread()
{
    // The push and pop are macros that open and close one block, so they must stay paired in the
    // same scope. The inner block puts the cancellation guards out of scope before the handler is
    // popped.
    pthread_cleanup_push(&Master::threadCleanup, this);
    {
        zor::sync::CancelTypeGuard deferred(PTHREAD_CANCEL_DEFERRED);
        zor::sync::CancelStateGuard enabled(PTHREAD_CANCEL_ENABLE);
        try {
            zor::sync::thread::SetRealTimeWithPriority(40);
            if (runsEncoderLoop(m_trigMode))
                runEncoderLoop();
            else
                runTriggerLoop();
        } catch (int e) {
            qCritical("%s int exception: %d (maybe:%s)", scanThreadSignature, e, qPrintable(qt_error_string(e)));
        } catch (unsigned int e) {
            qCritical("%s unsigned exception: %d (maybe:%s)", scanThreadSignature, int(e),
                      qPrintable(qt_error_string(int(e))));
        } catch (const char* text) {
            qCritical("%s char* exception: %s", scanThreadSignature, text);
        } catch (const zor::Exception& failure) {
            qCritical("%s Exception: \"%s\" severity: %d", scanThreadSignature, qPrintable(failure.message()),
                      failure.severity());
        } catch (const std::exception& failure) {
            qCritical("%s std::exception: %s", scanThreadSignature, failure.what());
        } catch (...) {
            // The unwinding of a cancellation is no C++ exception object: it must pass on.
            if (!std::current_exception())
                throw;
            qCritical("%s unknown exception", scanThreadSignature);
        }
        // Acts on a cancellation that arrived while an exception was being handled. The unwinding
        // then runs threadCleanup() in place of the pop below.
        pthread_testcancel();
    }
    pthread_cleanup_pop(1);
    return nullptr;
}

// Mode 0 runs freely, paced by the period. Mode 1 takes one m_allow post for each frame and is
// paced as well; mode 2 takes one post for each frame and starts the next without pacing.
void Master::runTriggerLoop()
{
    m_start.post();
    const int mode = m_trigMode;
    for (;;) {
        // A pause takes hold between frames. A loop already waiting for a post below still
        // acquires one frame when the post comes.
        m_triggerPaused.waitUntil(false);
        if (mode != 0) {
            // Not cancelled inside sem_wait: the thread sanitizer loses every later hand-over of a thread cancelled
            // there, the clean-up's too. stopTrig posts after the cancel, so the wait ends and the test below stops.
            zor::sync::CancelStateGuard disabled(PTHREAD_CANCEL_DISABLE);
            m_allow.wait();
        }
        pthread_testcancel();
        acquireFrame();
        waitFrame(0);
        if (mode != 2)
            pace(m_period);
        m_triggerIdle = m_allow.getValue() == 0;
    }
}

// waitFrame() returns normally when a frame has arrived. When none came within the time-out it
// throws the int 11, and the loop then acquires a frame itself, unless paused. The loop does not
// block while paused; it goes on waiting for frames.
void Master::runEncoderLoop()
{
    const int timeout = encoderLoopTimeoutMs();
    m_start.post();
    for (;;) {
        pthread_testcancel();
        try {
            waitFrame(timeout);
        } catch (int e) {
            // Other codes pass on to ScanThread(), which logs them and ends the acquisition.
            if (e != waitTimeout)
                throw;
            if (!m_triggerPaused.value())
                acquireFrame();
        }
    }
}

// With the latest id back at 0, frame() finds nothing more to hand out. The device then stays in
// its present status until the reader is released, so no new acquisition can start over frames a
// reader still holds.
void Master::endAcquisition()
{
    {
        ReaderLock lock(m_readerPosition);
        m_latestCompletedFrameId = 0;
        m_slotBeingWritten = false;
    }
    Q_EMIT bufferFrameUsedChanged(0);
    Q_EMIT latestCompletedFrameIdChanged(0);
    m_readerPosition.waitWhile([this] { return m_readerPosition.value() != noReader; });
}

// The queued call may come late: if checkStart() or checkNotAcquiring() has joined the worker
// already, m_threadJoinable is false or belongs to a newer worker.
void Master::reapThread(pthread_t thread)
{
    // Only a finished worker: a newer acquisition's thread may carry the same handle while it runs.
    if (!m_threadJoinable || !pthread_equal(thread, m_thread) || !m_workerDone)
        return;
    joinWorker();
}

// Blocks until the worker has returned. Clearing the flag matters because joining a thread twice
// is undefined.
void Master::joinWorker()
{
    const int result = pthread_join(m_thread, nullptr);
    if (result != 0)
        qFatal("Master::reapThread pthread_join: %d - %s\n", result, qPrintable(qt_error_string(result)));
    m_threadJoinable = false;
}

void Master::shutdownAcquisition()
{
    if (!m_threadJoinable)
        return;
    try {
        if (status() == Running)
            stopTrig();
        // Needed before the join also when the device is already stopping: the worker waits in
        // endAcquisition() for the reader to go, and the join would wait for the worker.
        releaseReader();
    } catch (const std::exception& failure) {
        qCritical("Master::shutdownAcquisition: %s", failure.what());
    }
    joinWorker();
}

void Master::stopTrig()
{
    // The exchange lets just one caller go on to cancel; a repeated call, or one on an idle
    // device, does nothing.
    if (!exchangeStatus(Running, Stopping))
        return;
    const int result = pthread_cancel(m_thread);
    if (result != 0)
        throw zor::Exception(QStringLiteral("Master::stopTrig pthread_cancel error: %1").arg(qt_error_string(result)),
                             zor::Exception::Misuse);
    // Posted after the cancel, so that a loop woken here finds the request at its next test
    // instead of acquiring another frame. Clearing the pause likewise frees a loop held there.
    m_allow.post();
    m_triggerPaused.set(false);
}

// The result tells whether no trigger was left over when the last frame ended. It is false from
// beginTrig() until the trigger loop has finished its first frame.
bool Master::softwareTrig()
{
    if (m_trigMode != 1 && m_trigMode != 2)
        return false;
    m_allow.post();
    return m_triggerIdle;
}

void Master::pauseTrig()
{
    m_triggerPaused.set(true);
}

void Master::resumeTrig()
{
    m_triggerPaused.set(false);
}

// With the latest frame 10 and the reader at 7, three frames are held. A reader ahead of the
// latest frame counts as 0, since the unsigned subtraction would wrap.
quint32 Master::heldCount() const
{
    const quint64 reader = m_readerPosition.value();
    if (reader == noReader || reader > m_latestCompletedFrameId)
        return 0;
    return quint32(std::min<quint64>(m_latestCompletedFrameId - reader, std::numeric_limits<quint32>::max()));
}

// Cancellation is held off so that the new id and both signals go out together. The signals are
// emitted after the mutex is released, so connected slots do not run under it.
void Master::frameCompleted(quint64 id)
{
    zor::sync::CancelStateGuard disabled(PTHREAD_CANCEL_DISABLE);
    quint32 held = 0;
    {
        ReaderLock lock(m_readerPosition);
        m_latestCompletedFrameId = id;
        m_slotBeingWritten = false;
        held = heldCount();
    }
    Q_EMIT bufferFrameUsedChanged(held);
    Q_EMIT latestCompletedFrameIdChanged(id);
}

void Master::waitForRingSlot()
{
    const quint64 capacity = bufferFrameQty();
    // With 4 slots, the latest frame 10 and the reader at 6, the ring is full until the reader
    // moves to 7. Without a reader there is no wait and old frames are overwritten. The mark is
    // set inside the test, under the mutex, so that frame() cannot fetch the slot between the test
    // and the write.
    m_readerPosition.waitWhile([this, capacity] {
        const quint64 reader = m_readerPosition.value();
        const bool full =
            reader != noReader && m_latestCompletedFrameId > reader && m_latestCompletedFrameId - reader >= capacity;
        if (!full)
            m_slotBeingWritten = true;
        return full;
    });
}

// The first fetch attaches a reader at position 0, which from then on holds the writer back. An
// empty FrameData means the frame is already released, not complete yet or overwritten.
FrameData Master::frame(quint64 id)
{
    ReaderLock lock(m_readerPosition);
    if (m_readerPosition.value() == noReader) {
        setReaderPositionValue(0);
        lock.unlock();
        Q_EMIT bufferFrameUsedChanged(bufferFrameUsed());
        lock.relock();
    }
    // Read afresh, as the mutex was free during the signal. If the reader was released meanwhile,
    // the position is the largest quint64 and the test below refuses every id.
    const quint64 reader = m_readerPosition.value();
    const quint64 latest = m_latestCompletedFrameId;
    const quint64 capacity = bufferFrameQty();
    if (capacity == 0 || id <= reader || id > latest)
        return FrameData();
    // Frames older than the ring, and the one whose slot the writer is filling, are gone.
    const quint64 kept = capacity - (m_slotBeingWritten ? 1 : 0);
    // With 4 slots and the latest frame 10, frames 7 to 10 are kept. While frame 11 is being
    // written only 8 to 10 are, because 7 and 11 share slot 2.
    if (latest - id >= kept)
        return FrameData();
    return frameAt(unsigned((id - 1) % capacity));
}

// Gives up the frames up to and including id, which may free slots for the writer. An id of 0
// detaches the reader, unlike the stored value 0, which means attached with nothing released yet.
void Master::setReaderPosition(quint64 id)
{
    quint32 held = 0;
    {
        ReaderLock lock(m_readerPosition);
        setReaderPositionValue(id == 0 ? noReader : id);
        held = heldCount();
    }
    Q_EMIT bufferFrameUsedChanged(held);
}

void Master::releaseReader()
{
    setReaderPosition(0);
}

// beginTrig(), frame() and setReaderPosition() call this with the reader-position mutex held; an
// override runs under it too.
void Master::setReaderPositionValue(quint64 value)
{
    m_readerPosition.set(value);
}

quint64 Master::latestCompletedFrameId() const
{
    ReaderLock lock(m_readerPosition);
    return m_latestCompletedFrameId;
}

quint32 Master::bufferFrameUsed() const
{
    ReaderLock lock(m_readerPosition);
    return heldCount();
}

// The capacity lasts until the next recomputeFrameSize(): adding or clearing scans or setting the
// trigger mode brings back the largest one that fits.
void Master::setBufferFrameQty(unsigned qty)
{
    checkNotAcquiring("setBufferFrameQty");
    if (quint64(qty) * m_frameSize > memorySize())
        throw zor::Exception(QStringLiteral("setBufferFrameQty(%1): cannot fit this many frames in memory").arg(qty),
                             zor::Exception::Misuse);
    Device::setBufferFrameQty(qty);
}

// Two bytes for each kept sample and 16 for each beam, plus 256 for the scan. 1000 samples with
// decimation 1 and 64 beams give (500 * 2 + 16) * 64 + 256 = 65280 bytes. The largest accepted
// scan exceeds an int, hence the 64-bit sum and the cap.
int Master::scanDataSize(const ScanRecord& scan) const
{
    const quint64 size = (quint64(scan.base.sampleCount) / (quint64(scan.base.decimation) + 1) * 2 + 16) *
                             quint64(scan.base.beamCount()) +
                         256;
    return int(std::min<quint64>(size, std::numeric_limits<int>::max()));
}

int Master::scanDataSizeAt(unsigned index) const
{
    return index < m_scans.size() ? scanDataSize(m_scans[index]) : 0;
}

void Master::recompute()
{
    recomputeTiming();
    recomputeFrameSize();
}

void Master::recomputeFrameSize()
{
    quint64 total = 0;
    for (const ScanRecord& scan : m_scans)
        total += quint64(scanDataSize(scan));
    m_frameSize = quint32(std::min<quint64>(total, std::numeric_limits<quint32>::max()));
    // Calls the base class directly, past the checks of the override. A frame of 65280 bytes in a
    // memory of 1000000 gives 15 slots; without scans the largest value stands in for a division
    // by zero.
    Device::setBufferFrameQty(m_frameSize == 0 ? std::numeric_limits<quint32>::max() : memorySize() / m_frameSize);
}

// Each firing lasts as long as its samples, counted from the start offset, or the minimum beam
// period if that is longer. 1000 samples of 10 ns take 10 µs, so the default minimum of 1 ms
// applies, and 64 beams fired once take 0.064 s.
void Master::recomputeTiming()
{
    double total = 0.0;
    for (const ScanRecord& scan : m_scans) {
        const double acquisition = ScanBaseConfig::samplePeriod(scan.base.clockFrequency) *
                                   (double(scan.acquisition.start) + double(scan.base.sampleCount));
        total += std::max(scan.acquisition.minimumBeamPeriod, acquisition) * scan.base.beamCount() *
                 double(scan.acquisition.firingsPerBeam);
    }
    m_frameTime = total;
}

} // namespace zor::hcl
