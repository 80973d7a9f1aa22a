#pragma once

#include "param/leaf/LeafRTInput.h"
#include "param/list/ParamListT.h"
#include "session/AcquisitionRate.h"
#include "session/CursorList.h"
#include "session/EncoderPos.h"
#include "session/Frame.h"
#include "session/view/View.h"

#include <QMetaMethod>
#include <QPointer>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

class QEvent;

namespace zor::config {
class File;
}

namespace zor::hcl {
class Device;
}

namespace zor::session {

class Recorder;

// The session of one open file. A live file's session holds the acquisition device the configuration selects,
// drives it through the states the user asks for and hands every frame to its receivers (views, the recorder);
// a data file's session holds cursors, annotations and views and no device.
class Session : public param::Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(Session, param::Param)

public:
    // The event that carries a frame to the receivers in the session's own thread.
    static constexpr int frameEventType = 5329;
    // How long a stop waits for the device to become idle.
    static constexpr int idleTimeoutMs = 2000;
    // How often in a row a device that ends on its own while acquiring is started again before the user is told.
    static constexpr int maxRestarts = 3;

    Session(config::File* parent, const QString& name);
    ~Session() override;

    config::File* file() const { return m_file; }

    // The annotation of that name when there is one, else the cursor; ChildNotFoundException when neither has it.
    Cursor* cursorByName(const QString& name);

    // Subscribes a receiver's slot ("1slot(zor::session::Frame)") to the frames, once however often it is asked: a
    // receiver of the session's thread is called directly from a posted frame event with every frame; any other gets
    // queued calls with the newest frame when it is ready for one (a receiver that falls behind skips frames, never
    // queues them), and each end frame. False for a slot it does not have.
    bool connectNewFrame(QObject* receiver, const char* slot);
    bool disconnectNewFrame(QObject* receiver, const char* slot);

    // A copy of the last frame delivered.
    Frame lastFrame() const;
    // Frames per second measured since the last start.
    double acquisitionRate() const;
    // True when the session holds no device or its device is idle. Takes the lock.
    bool deviceIsFree() const;
    hcl::Device* device() const { return m_device; }
    // The recorder is made by the first recording: ask hasRecorder() before.
    bool hasRecorder() const { return m_recorder != nullptr; }
    Recorder& recorder() const { return *m_recorder; }
    // True while a re-synchronisation waits for the device.
    bool isBusy() const { return m_busy.load(); }

    // Stops acquiring (the user state goes to 0) and, with true, keeps the session from starting again until
    // called with false. Must not be called inside a transaction: it waits for the device.
    void setSuspended(bool suspended);
    void setPulsersEnabled(bool enabled);

    // Hands a frame to every receiver; it becomes the last frame, and its header gives the encoder positions and
    // the frame interval. The session's thread.
    void sendFrame(const Frame& frame);

    // Param
    TypeE type() const override;

    param::LeafRTInput<BaseType<bool>> enabled;
    EncoderPos encoderPos;
    CursorList cursors;
    CursorList annotations;
    param::ParamListT<View> views;

public Q_SLOTS:
    // Asks for a re-synchronisation with the device: unless the device is free while acquisition is asked for or
    // the recorder is busy, stops the device and queues syncState().
    void requestSyncState(bool force = false);
    // Follows a changed set-up: a change that the device's set-up does not show changes nothing; another stops the
    // device and queues syncState(), which starts it again. A recording goes on across the restart, in one file.
    void followSetUp();
    // Brings the device to the state the user asks for.
    void syncState();
    // Delivers every completed frame after the last one sent.
    void prepareAndSendNewFrame();
    void handleAsyncHclError(QString text);
    // An axis reset of the encoders: the device's position of that axis becomes the axis's reset position.
    void resetEncoderPositions();

Q_SIGNALS:
    void newFrame(zor::session::Frame frame);

protected:
    bool event(QEvent* event) override;

private Q_SLOTS:
    // The recorder stored frames: the device may reuse their slots.
    void recorderProgressed();

private:
    struct Plan;
    struct Mailbox;
    struct Receiver
    {
        QPointer<QObject> object;
        QMetaMethod method;
        // For a receiver of another thread: the frames waiting for it.
        std::shared_ptr<Mailbox> mailbox;
    };

    void syncStateSteps();
    // Reads what the device is to do, under the lock.
    void readPlan(Plan& plan) const;
    void obtainDevice(const QString& utName);
    void releaseDevice();
    void configureAndStart(const Plan& plan);
    // Stops the acquisition, delivers its end frame once and waits, boundedly, for the device to be idle; a kept
    // recording goes on with the next acquisition.
    void stopAcquisition(bool keepRecording = false);
    void finishAcquisition(bool keepRecording = false);
    // Tells the device which frames it may overwrite: those delivered and, while recording, stored.
    void updateReaderPosition();
    // Ends a recording that a restart kept going.
    void endKeptRecording();
    static bool sameDeviceSetUp(const Plan& a, const Plan& b);
    void deliverDirect(const Frame& frame);
    void failed(const QString& text);
    int userState() const;
    void setUserStateStop();

    config::File* m_file;
    hcl::Device* m_device = nullptr;
    std::unique_ptr<Recorder, void (*)(Recorder*)> m_recorder;
    mutable std::mutex m_frameMutex; // guards m_lastFrame and m_rate
    Frame m_lastFrame;
    AcquisitionRate m_rate;
    mutable std::mutex m_receiverMutex;
    QVector<Receiver> m_receivers;
    std::atomic<bool> m_busy{false};
    bool m_acquiring = false;
    bool m_paused = false;
    bool m_recording = false;
    bool m_syncing = false;
    int m_trigMode = 0;
    // The set-up the device runs with.
    std::unique_ptr<Plan> m_applied;
    // Starts in a row of a device that ended on its own.
    int m_restarts = 0;
    bool m_endedOnItsOwn = false;
    quint32 m_recordedFrameSize = 0;
    quint64 m_lastSentId = 0;
    double m_lastScan = 0.0;
    double m_lastIndex = 0.0;
    bool m_positionsKnown = false;
    // Reset positions not yet given to a device, thousandths of the axis unit.
    bool m_resetPending[2] = {false, false};
    int m_resetTo[2] = {0, 0};
};

} // namespace zor::session
