#pragma once

#include "session/Frame.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <mutex>

class QTimer;

namespace zor {
class Storage;
}

namespace zor::config {
class File;
class EncodersConfig;
} // namespace zor::config

namespace zor::session {

// The session's recording thread: while the acquisition records, it writes every frame into the file's temporary
// recording, under the next frame key or, encoded, under the key of the frame's grid position; at the end it
// concludes the recording and closes it with flush. Its slots run in its own thread.
class Recorder : public QThread
{
    Q_OBJECT

public:
    // The most time between two flushes of a recording.
    static constexpr int flushIntervalMs = 1000;

    explicit Recorder(config::File* file);
    ~Recorder() override;

    // The value of a recording that counts its frames that could not be recorded; older readers ignore it.
    static constexpr const char* lostFramesKey = "lostFrameQty";

    // From the session's thread: a recording is asked for (busy from now) or ended after the frames handed so far.
    void requestBegin();
    void requestEnd();
    // From the session's thread: hands a frame of the recording to this thread. The frames not yet stored are
    // bounded by the device's buffer (capacity): beyond it the frame is counted as lost. False when not recorded.
    bool enqueue(const Frame& frame);
    // Frames the device overwrote before they could be handed over.
    void countLost(quint64 frames);
    void setCapacity(quint32 frames);
    // Frames handed over and not yet stored: the device holds their slots.
    int queued() const;
    // The session has read the progress that framesTaken() announced; the next stored frame announces again.
    void progressSeen() { m_progressPosted.store(false); }
    // From begin to the close of the recording.
    bool isBusy() const { return m_busy.load(); }
    // Lets go of the file for good; nothing of it is touched afterwards. The session calls it before it goes.
    void abandon();

    // Writes one frame of the recording in progress; nothing without one. The recorder's thread.
    void storeFrame(const Frame& frame);

    // Abandons the recorder and deletes it, at once when its thread has ended, else later.
    static void dispose(Recorder* recorder);
    // Deletes the recorders that were abandoned while their thread ran, once the thread is done.
    static void reapAbandoned(bool wait);

protected:
    void run() override;

Q_SIGNALS:
    // Frames were stored since the last progressSeen(); once until then.
    void framesTaken();

public Q_SLOTS:
    void beginNewRecording();
    void endRecording();
    void slotNewFrame(zor::session::Frame frame);
    void flushIfDue();

private:
    // What the recorder's thread does next, in the order the session asked: a frame to store, or the begin or
    // end of a recording.
    struct Entry
    {
        enum Kind { Store, Begin, End };
        Kind kind = Store;
        Frame frame;
        quint64 lost = 0; // of an end: the frames of its recording that could not be kept
    };

    // With the queue's mutex held.
    void postDrain();

    void closeRecording();
    void drain();
    void endRecording(quint64 lost);

    config::File* m_file;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_abandoned{false};
    std::atomic<int> m_beginsPending{0};
    // Guards the container against the file going: held for each write, taken by abandon().
    std::mutex m_storageMutex;
    // Written under the mutex; read alone where only its presence matters.
    std::atomic<Storage*> m_storage{nullptr};
    const config::EncodersConfig* m_encoders = nullptr;
    bool m_encoded = false;
    bool m_badFrameLogged = false;
    bool m_warnedOutside = false;
    bool m_dirty = false;
    quint64 m_nextKey = 0;
    QElapsedTimer m_sinceFlush;
    QTimer* m_flushTimer = nullptr;
    // A standard mutex, which the thread sanitizer sees (Qt is not built for it).
    mutable std::mutex m_queueMutex;
    std::deque<Entry> m_queue;
    int m_queuedFrames = 0;
    bool m_drainPosted = false;
    quint32 m_capacity = 64;
    quint64 m_lost = 0; // since the last end asked for
    std::atomic<bool> m_progressPosted{false};
    // Set by the thread as its last write, read once it has ended.
    std::atomic<bool> m_ended{false};
};

} // namespace zor::session
