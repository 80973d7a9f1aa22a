#pragma once

#include "session/Frame.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>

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

    // From the session's thread: a recording is asked for (busy from now) or ended.
    void requestBegin();
    void requestEnd();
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

public Q_SLOTS:
    void beginNewRecording();
    void endRecording();
    void slotNewFrame(zor::session::Frame frame);
    void flushIfDue();

private:
    void closeRecording();

    config::File* m_file;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_abandoned{false};
    // Guards the container against the file going: held for each write, taken by abandon().
    QMutex m_storageMutex;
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
};

} // namespace zor::session
