/*
 * Takes frames from the session's thread and writes them to the file's temporary recording in a
 * thread of its own. Begins, ends and frames share one queue, so a frame lands in the recording it
 * was handed over for; drain() empties the queue in the recorder's thread. m_queueMutex guards the
 * queue and its counters, m_storageMutex the container and the writes to it, and the parameter
 * lock the file. abandon() cuts the link to the file, after which dispose() deletes the recorder
 * or parks it until its thread has ended.
 */
#include "session/Recorder.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "ptwutils/lib/QueuedCall.h"
#include "storage/Storage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <list>
#include <mutex>

namespace zor::session {

namespace {

QString recorderText(const char* text)
{
    return QCoreApplication::translate("zor::session::Recorder", text);
}

struct Abandoned
{
    std::mutex mutex;
    std::list<Recorder*> recorders;

    // Runs at program exit for the recorders still parked; deleting one waits for its thread to
    // end.
    ~Abandoned()
    {
        for (Recorder* recorder : recorders)
            delete recorder;
    }
};

Abandoned& abandoned()
{
    static Abandoned list;
    return list;
}

} // namespace

Recorder::Recorder(config::File* file)
    : m_file(file)
{
    setObjectName(QStringLiteral("Recorder"));
    // A QThread object belongs to the thread that created it. Without this move the slots and the
    // queued drain() would run in the session's thread.
    moveToThread(this);
    reapAbandoned(false);
    start();
}

Recorder::~Recorder()
{
    // Blocks until run() has returned, so a caller that holds a lock the thread is waiting for
    // would hang here; dispose() avoids that by parking the recorder.
    quit();
    wait();
    // Qt tells the thread's end under its own mutex, unseen by the thread sanitizer; this is the hand-over it sees.
    m_ended.load(std::memory_order_acquire);
    // The timer was made without a parent, so nothing else deletes it. It has to wait for the
    // thread's end, since the timer lives in that thread.
    delete m_flushTimer;
}

void Recorder::run()
{
    exec();
    // Stopped in the thread that runs it, before that thread ends.
    if (m_flushTimer)
        m_flushTimer->stop();
    m_ended.store(true, std::memory_order_release);
}

void Recorder::requestBegin()
{
    // Set before the entry is queued, so that enqueue() accepts frames at once; they line up
    // behind the begin. The pending count keeps the recorder busy while the end of an earlier
    // recording is still being worked off.
    m_busy = true;
    ++m_beginsPending;
    const std::lock_guard<std::mutex> locker(m_queueMutex);
    m_queue.push_back({Entry::Begin, Frame(), 0});
    postDrain();
}

void Recorder::requestEnd()
{
    const std::lock_guard<std::mutex> locker(m_queueMutex);
    // The lost frames counted so far belong to the recording that ends.
    m_queue.push_back({Entry::End, Frame(), m_lost});
    m_lost = 0;
    postDrain();
}

void Recorder::postDrain()
{
    // One posted call serves any number of entries. drain() clears the flag under the same mutex
    // under which it finds the queue empty, so a new entry is either seen by the running drain or
    // posts the next one.
    if (m_drainPosted)
        return;
    m_drainPosted = true;
    zor::sync::invokeQueued(this, [this] { drain(); });
}

bool Recorder::enqueue(const Frame& frame)
{
    if (!m_busy || m_abandoned)
        return false;
    const std::lock_guard<std::mutex> locker(m_queueMutex);
    // The count includes the frame being written at the moment. With a capacity of 64, the 65th
    // frame not yet stored is refused and counted as lost.
    if (m_queuedFrames >= int(m_capacity)) {
        ++m_lost;
        return false;
    }
    m_queue.push_back({Entry::Store, frame, 0});
    ++m_queuedFrames;
    postDrain();
    return true;
}

void Recorder::countLost(quint64 frames)
{
    if (!m_busy)
        return;
    const std::lock_guard<std::mutex> locker(m_queueMutex);
    m_lost += frames;
}

void Recorder::setCapacity(quint32 frames)
{
    const std::lock_guard<std::mutex> locker(m_queueMutex);
    // A capacity of 0 would refuse every frame, so at least one is let through.
    m_capacity = std::max<quint32>(1, frames);
}

int Recorder::queued() const
{
    const std::lock_guard<std::mutex> locker(m_queueMutex);
    return m_queuedFrames;
}

void Recorder::drain()
{
    for (;;) {
        Entry entry;
        {
            const std::lock_guard<std::mutex> locker(m_queueMutex);
            if (m_queue.empty()) {
                m_drainPosted = false;
                return;
            }
            // The mutex is held just to take an entry, so the session can queue more while a frame
            // is being written.
            entry = m_queue.front();
            m_queue.pop_front();
        }
        if (entry.kind == Entry::Begin) {
            beginNewRecording();
            continue;
        }
        if (entry.kind == Entry::End) {
            endRecording(entry.lost);
            continue;
        }
        storeFrame(entry.frame);
        {
            const std::lock_guard<std::mutex> locker(m_queueMutex);
            // Lowered after the write: Session::updateReaderPosition() reads this count to keep
            // the device from reusing slots, and the bytes are needed until storeFrame() returns.
            --m_queuedFrames;
        }
        if (!m_progressPosted.exchange(true))
            Q_EMIT framesTaken();
    }
}

void Recorder::abandon()
{
    {
        // Waits for a write in progress; a later one finds the null pointer under the same mutex
        // and does nothing.
        const std::lock_guard locker(m_storageMutex);
        m_abandoned = true;
        m_storage = nullptr;
    }
    {
        const std::lock_guard<std::mutex> locker(m_queueMutex);
        m_queue.clear();
        m_queuedFrames = 0;
    }
    quit();
}

void Recorder::dispose(Recorder* recorder)
{
    if (!recorder)
        return;
    recorder->abandon();
    if (recorder->isFinished()) {
        delete recorder;
        return;
    }
    // Its thread may wait for the parameter lock that the caller holds: it is deleted once it has ended.
    Abandoned& list = abandoned();
    const std::lock_guard locker(list.mutex);
    list.recorders.push_back(recorder);
}

void Recorder::reapAbandoned(bool wait)
{
    Abandoned& list = abandoned();
    // Collected under the mutex and deleted after it is released, because deleting may wait for a
    // thread and would hold up dispose() meanwhile.
    std::list<Recorder*> done;
    {
        const std::lock_guard locker(list.mutex);
        for (auto it = list.recorders.begin(); it != list.recorders.end();) {
            if (wait || (*it)->isFinished()) {
                done.push_back(*it);
                it = list.recorders.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Recorder* recorder : done)
        delete recorder;
}

void Recorder::beginNewRecording()
{
    if (m_abandoned)
        return;
    // A begin without an end closes the open recording first. That can clear m_busy, which is why
    // it is set again below.
    if (m_storage)
        endRecording();
    m_busy = true;
    // The slot can also be called without requestBegin(); the test keeps the count from going
    // below zero.
    if (m_beginsPending.load() > 0)
        --m_beginsPending;
    QString kept;
    QString failure;
    Storage* storage = nullptr;
    {
        param::Transaction guard;
        // The file is alive while this thread holds the lock and the recorder was not abandoned.
        if (m_abandoned) {
            m_busy = false;
            return;
        }
        try {
            kept = m_file->keepTmpRecording();
            storage = &m_file->beginTempRecording();
            m_encoders = &m_file->config().encoders();
            m_encoded = m_encoders->setup.isEncoded();
        } catch (const param::ChildNotFoundException& e) {
            storage = nullptr;
            failure = e.message();
        } catch (const zor::Exception& e) {
            storage = nullptr;
            failure = e.message();
            HLogger::warn(QStringLiteral("void zor::session::Recorder::beginNewRecording() exception: ") + failure);
        }
    }
    if (!kept.isEmpty())
        gui::postMessage(gui::MessageQueue::Information,
                         recorderText("The previous recording was kept as %1.").arg(kept));
    if (!storage) {
        m_busy = false;
        gui::postMessage(gui::MessageQueue::Warning, recorderText("The recording could not start."), QString(),
                         failure);
        return;
    }
    {
        // The parameter lock was released above. Holding one of the two while waiting for the
        // other could deadlock with abandon(), whose caller may hold the parameter lock.
        const std::lock_guard locker(m_storageMutex);
        m_storage = storage;
    }
    m_nextKey = 0;
    m_badFrameLogged = false;
    m_warnedOutside = false;
    m_dirty = false;
    m_sinceFlush.start();
    if (!m_flushTimer) {
        // Created here and not in the constructor, so that it belongs to the recorder's thread and
        // fires in its event loop.
        m_flushTimer = new QTimer();
        connect(m_flushTimer, &QTimer::timeout, this, &Recorder::flushIfDue);
    }
    m_flushTimer->start(flushIntervalMs / 2);
}

void Recorder::endRecording()
{
    quint64 lost = 0;
    {
        const std::lock_guard<std::mutex> locker(m_queueMutex);
        lost = m_lost;
        m_lost = 0;
    }
    endRecording(lost);
}

void Recorder::endRecording(quint64 lost)
{
    // Reached when the begin failed or no recording is open; the recorder stays busy just for
    // begins still queued.
    if (!m_storage) {
        m_busy = m_beginsPending.load() > 0;
        return;
    }
    QString failure;
    {
        param::Transaction guard;
        if (!m_abandoned) {
            try {
                m_file->concludeTmpRecording();
            } catch (const zor::Exception& e) {
                failure = e.message();
                HLogger::error(QStringLiteral("void zor::session::Recorder::endRecording() exception: ") + failure);
            }
        }
    }
    {
        // The file was concluded under the parameter lock; the container is closed under its own
        // mutex. The pointer is read again, as abandon() may have cleared it in between.
        const std::lock_guard locker(m_storageMutex);
        if (Storage* storage = m_storage.load()) {
            try {
                storage->setValue(QLatin1String(lostFramesKey), QVariant::fromValue(lost));
                storage->close(true);
            } catch (const zor::Exception& e) {
                failure = e.message();
                HLogger::error(QStringLiteral("void zor::session::Recorder::endRecording() close: ") + failure);
            }
        }
        m_storage = nullptr;
    }
    closeRecording();
    if (lost > 0)
        gui::postMessage(gui::MessageQueue::Warning, recorderText("%1 frames could not be recorded.").arg(lost));
    if (!failure.isEmpty())
        gui::postMessage(gui::MessageQueue::Warning, recorderText("The recording could not be concluded."), QString(),
                         failure);
}

void Recorder::closeRecording()
{
    if (m_flushTimer)
        m_flushTimer->stop();
    m_encoders = nullptr;
    // A recording asked for after this one keeps the recorder busy.
    m_busy = m_beginsPending.load() > 0;
}

void Recorder::slotNewFrame(zor::session::Frame frame)
{
    if (frame.id() == 0) {
        endRecording();
        return;
    }
    storeFrame(frame);
}

void Recorder::storeFrame(const Frame& frame)
{
    if (!m_storage || m_abandoned)
        return;
    const hcl::FrameData* record = frame.rawFrame();
    const qint64 size = record->recordSize();
    // The record must have a positive size and fit its buffer: 5000 bytes claimed in a buffer of
    // 4096 are refused.
    if (size <= 0 || size > record->size()) {
        if (!m_badFrameLogged) {
            m_badFrameLogged = true;
            HLogger::error(QStringLiteral("Recorder: frame %1 holds no valid record (%2 bytes); such frames are not "
                                          "recorded")
                               .arg(frame.id())
                               .arg(record->size()));
        }
        return;
    }
    quint64 key = 0;
    if (m_encoded) {
        const double scan = record->scanAxisPosition();
        const double index = record->indexAxisPosition();
        // m_encoders points into the file, so it is used under the lock and after another look at
        // m_abandoned.
        param::Transaction guard;
        if (m_abandoned || !m_encoders)
            return;
        if (!m_encoders->isInArea(scan, index)) {
            if (!m_warnedOutside) {
                m_warnedOutside = true;
                HLogger::warn(QStringLiteral("Recorder: frame %1 at scan %2, index %3 lies outside the encoding area; "
                                             "frames outside it are not recorded")
                                  .arg(frame.id())
                                  .arg(scan)
                                  .arg(index));
            }
            return;
        }
        key = quint64(qMax(0, m_encoders->frameIndexAt(scan, index)));
    } else {
        key = m_nextKey++;
    }
    const std::lock_guard locker(m_storageMutex);
    Storage* storage = m_storage.load();
    if (!storage)
        return;
    try {
        // fromRawData() wraps the record's bytes without copying them, so they must stay in place
        // until writeFrame() returns.
        storage->writeFrame(key, QByteArray::fromRawData(reinterpret_cast<const char*>(record->data()), int(size)));
        m_dirty = true;
        if (m_sinceFlush.elapsed() >= flushIntervalMs) {
            storage->flush();
            m_dirty = false;
            m_sinceFlush.restart();
        }
    } catch (const zor::Exception& e) {
        // Shares its flag with the invalid records above, so a recording reports the first bad
        // frame of either kind and stays quiet about the rest.
        if (!m_badFrameLogged) {
            m_badFrameLogged = true;
            HLogger::error(QStringLiteral("Recorder: could not store frame %1: %2").arg(frame.id()).arg(e.message()));
            gui::postMessage(gui::MessageQueue::Warning, recorderText("The recording could not store a frame."),
                             QString(), e.message());
        }
    }
}

void Recorder::flushIfDue()
{
    const std::lock_guard locker(m_storageMutex);
    Storage* storage = m_storage.load();
    // The timer ticks every 500 ms. Data is flushed once 500 ms have passed since the last flush,
    // so a tick at 499 ms passes and the one at 999 ms still keeps within flushIntervalMs.
    if (!storage || !m_dirty || m_sinceFlush.elapsed() < flushIntervalMs / 2)
        return;
    try {
        storage->flush();
        m_dirty = false;
        m_sinceFlush.restart();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Recorder: flush failed: ") + e.message());
    }
}

} // namespace zor::session
