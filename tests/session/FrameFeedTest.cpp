/*
 * Drives a session with a device whose frames come exactly when a test asks for them, to check
 * what receivers and the recorder get when they keep up, fall behind or meet a restart. A test
 * puts a HandDevice in place of the configured device, sets the user state, waits for Running,
 * completes frames and compares what arrived. The content of a frame depends on its id and on the
 * start it belongs to, so skipped, doubled or stale frames show up. TearDown stops the session
 * before the device goes and the emulator takes its place again.
 */
#include "session/SessionTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/InspectionTestKit.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/Device.h"
#include "hcl/Hcl.h"
#include "session/Recorder.h"
#include "storage/Storage.h"
#include "support/ThreadKit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace zor;
using namespace zor::session;
using namespace zor::session::test;
using config::test::OpenFile;
using param::Transaction;
using UserState = enums::UserState::E;

namespace {

// The usual frame; the test of a changed frame size adds one beam through HandDevice::beamQty.
constexpr quint32 beams = 2;
constexpr quint32 samples = 8;

// A device driven by the test: each complete() finishes frames at once, a ring of `capacity` frames that a newer
// frame overwrites whatever the reader holds (as hardware does), and an end on its own when asked.
class HandDevice : public hcl::Device
{
public:
    // Stands for "nobody reads". Left in place, the comparison id <= reader in frame() would
    // refuse every id, so frame() turns it into 0 first.
    static constexpr quint64 noReader = std::numeric_limits<quint64>::max();

    HandDevice(const QString& name, quint32 capacity)
        : Device(name, QStringLiteral("profile"))
        , m_ring(int(capacity))
    {
        // memorySize() multiplies this quantity by the frame size, so it has to agree with the
        // number of slots in the ring.
        Device::setBufferFrameQty(capacity);
    }

    void complete(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ++m_latest;
            // Ids count from 1, slots from 0: with 4 slots, frame 5 goes into slot (5 - 1) % 4 =
            // 0, over frame 1. The start is worked into the record's number, so frame 5 of the
            // first start is 1005 and that of the second 2005.
            m_ring[int((m_latest - 1) % quint64(m_ring.size()))] =
                frameRecord(m_latest + 1000 * quint64(starts), beamQty, samples);
        }
        // One announcement for the whole burst, with the newest id. After complete(10) on a ring
        // of 4, a listener first hears of frame 10 when frames 1 to 6 are already overwritten.
        Q_EMIT latestCompletedFrameIdChanged(m_latest);
    }
    void endOnItsOwn()
    {
        // Set before the signal, so a slot that asks latestCompletedFrameId() sees the same 0 as
        // its argument. The status turns Idle last, without a stopTrig() from the session.
        m_latest = 0;
        Q_EMIT latestCompletedFrameIdChanged(0);
        setStatus(Idle);
    }
    // The bytes of frame `id` of the acquisition that started `start` (from 1).
    static QByteArray bytesOf(quint64 id, int start, quint32 beamCount = beams)
    {
        // Has to build the number as complete() does. beamCount must be the beamQty in force when
        // that frame was completed, or the sizes differ.
        return frameRecord(id + 1000 * quint64(start), beamCount, samples);
    }

    void clearScans() override {}
    int addScan(const hcl::ScanBaseConfig&) override { return 0; }
    void setScanConfig(int, const hcl::ScanAcqConfig&) override {}
    // Measured on a record made for the purpose, so it follows beamQty as soon as a test changes
    // it.
    quint32 frameSize() const override { return quint32(frameRecord(1, beamQty, samples).size()); }
    void valueLimits(int, int, int* min, int* max) const override
    {
        if (min)
            *min = 0;
        if (max)
            *max = 0;
    }
    void setNamedSettings(const QHash<QString, QString>&) override {}
    void setTrigMode(int mode) override { m_trigMode = mode; }
    int trigMode() const override { return m_trigMode; }
    void setSrf(float) override {}
    void beginTrig() override
    {
        // Counted before this start makes a frame, so the first acquisition is number 1 and its
        // first record 1001. The ids begin at 1 again with each start. Old bytes stay in the ring,
        // but frame() does not hand them out, as their ids are above m_latest.
        ++starts;
        m_latest = 0;
        reader = noReader;
        setStatus(Running);
    }
    bool softwareTrig() override { return true; }
    void pauseTrig() override {}
    void resumeTrig() override {}
    void stopTrig() override { setStatus(Idle); }
    void setEncoderTrigConfig(const hcl::EncoderTrigConfig&) override {}
    void setEncoderPositions(const int*, const int*) override {}
    void encoderPositions(int* scan, int* index) const override
    {
        if (scan)
            *scan = 0;
        if (index)
            *index = 0;
    }
    hcl::FrameData frame(quint64 id) override
    {
        // Asking for a frame makes the caller a reader at position 0, for whom frames from id 1 on
        // are still unread.
        if (reader == noReader)
            reader = 0;
        // An empty FrameData answers id 0, a frame the reader has passed, one not finished yet and
        // one overwritten. With 4 slots and m_latest 10, frame 7 is still there (10 - 7 = 3) and
        // frame 6 is not (10 - 6 = 4). Testing id > m_latest first keeps the unsigned subtraction
        // from wrapping.
        if (id == 0 || id <= reader || id > m_latest || m_latest - id >= quint64(m_ring.size()))
            return hcl::FrameData();
        return hcl::FrameData(m_ring.at(int((id - 1) % quint64(m_ring.size()))));
    }
    // Position 0 means that there is no reader, not that nothing was read. Another id marks the
    // frames up to and including it as passed.
    void setReaderPosition(quint64 id) override { reader = id == 0 ? noReader : id; }
    void releaseReader() override { reader = noReader; }
    QString type() const override { return QStringLiteral("hand"); }
    quint32 memorySize() const override { return bufferFrameQty() * frameSize(); }
    quint64 latestCompletedFrameId() const override { return m_latest; }
    quint32 bufferFrameUsed() const override { return 0; }
    double referenceClockPeriod() const override { return 0.001; }

    int starts = 0;
    quint64 reader = noReader;
    // The beams of the frames of the next start.
    quint32 beamQty = beams;

private:
    QVector<QByteArray> m_ring;
    quint64 m_latest = 0;
    int m_trigMode = 0;
};

// Keeps every frame it receives in a thread of its own; the first frame waits until the test lets it go.
class SlowReceiver : public FrameCollector
{
    Q_OBJECT

public:
    // Released from the receiver's thread once it holds the first frame, so the test knows that
    // the frames it completes next meet a busy receiver.
    zor::test::Semaphore entered;
    zor::test::Semaphore release;
    bool holdFirst = false;

public Q_SLOTS:
    void take(zor::session::Frame frame)
    {
        // The frame is collected after this block, so the count is still 0 for the first one. The
        // wait blocks the receiver's thread and with it further slots; after 10 seconds it goes on
        // by itself, so a failed test does not hang here.
        if (holdFirst && count() == 0) {
            entered.release();
            release.tryAcquire(10000);
        }
        collect(frame);
    }
};

class FrameFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
        Transaction guard;
        // The name ties the test's device to the configuration: useDevice() gives it to the
        // HandDevice, and the emulator found under it is kept to be put back.
        name = config::Inspection::selectedDevice(&open.file->config().inspection())->objectName();
        emu = hcl::devices().value(name);
    }

    void TearDown() override
    {
        setUserState(*open.file, UserState::STOP);
        // The device may be destroyed only when neither the session nor the recorder works with it
        // any more. The recorder is asked just in tests that have one.
        waitFor([&] { return session.deviceIsFree() && !(hasRecorder() && session.recorder().isBusy()); });
        QCoreApplication::processEvents();
        device.reset();
        // Put back after the HandDevice is gone, so that the emulator has the last word on the
        // entry under this name.
        hcl::devices().insert(name, emu);
        // A QThread must not be destroyed while it runs. After stopThread() there is nothing left
        // to do here.
        if (thread.isRunning()) {
            thread.quit();
            thread.wait();
        }
    }

    // recorderSeen keeps the answer true for a test that has recorded, whatever isBusy() says by
    // then; TearDown then still waits for the recorder to finish its file.
    bool hasRecorder() const { return session.isBusy() || recorderSeen; }

    void useDevice(quint32 capacity) { device = std::make_unique<HandDevice>(name, capacity); }

    bool start(UserState state)
    {
        if (!setUserState(*open.file, state))
            return false;
        // A committed state does not mean that the device runs yet. Frames completed before
        // beginTrig() would be lost to the test, as it sets the latest id back to 0.
        return waitFor([&] { return device->status() == hcl::Device::Running; });
    }

    // Completes frames and waits until the session has handed the last of them on.
    bool completeAndDeliver(int frames)
    {
        device->complete(frames);
        const quint64 last = device->latestCompletedFrameId();
        // Looks at the session, not at the receivers: one in another thread may still be behind,
        // and a test that needs the frame there waits for its count. After a burst the last id
        // alone is awaited; the earlier ones may never have been read.
        return waitFor([&] { return session.lastFrame().id() == last; });
    }

    // Before a receiver of the thread goes.
    void stopThread()
    {
        thread.quit();
        thread.wait();
    }

    void inOwnThread(QObject* receiver)
    {
        // Queued slots run in the thread their receiver lives in. Qt does not move an object that
        // has a parent, so receivers are made without one.
        receiver->moveToThread(&thread);
        thread.start();
    }

    QString recordingFolder() const { return internal.folder.path(); }

    QStringList recordings() const
    {
        return QDir(recordingFolder()).entryList({QStringLiteral("*.duzozi*")}, QDir::Files, QDir::Name);
    }

    // First, so that they outlive the file and its recorder.
    zor::test::Semaphore recorderHeld;
    // The counterpart of recorderHeld: the test releases it to let the blocked recorder go on.
    zor::test::Semaphore recorderGo;
    const config::test::InternalStorageAt internal;
    QTemporaryDir dir;
    MessageCatcher messages;
    const OpenFile open{QStringLiteral("file1"), QString()};
    Session& session = sessionOf(*open.file);
    QString name;
    hcl::Device* emu = nullptr;
    std::unique_ptr<HandDevice> device;
    QThread thread;
    bool recorderSeen = false;
};

} // namespace

TEST_F(FrameFeedTest, aReceiverConnectedTwiceGetsEachFrameOnce)
{
    useDevice(16);
    FrameCollector here;
    SlowReceiver there;
    inOwnThread(&there);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(session.connectNewFrame(&here, SLOT(collect(zor::session::Frame))));
        ASSERT_TRUE(session.connectNewFrame(&there, SLOT(take(zor::session::Frame))));
    }
    ASSERT_TRUE(start(UserState::PLAY));
    for (int id = 1; id <= 5; ++id) {
        ASSERT_TRUE(completeAndDeliver(1));
        // Both receivers must have the frame before the next one is completed, since a receiver
        // that falls behind is given the newest frame and its list would have gaps.
        ASSERT_TRUE(waitFor([&] { return there.count() >= id && here.count() >= id; }));
    }
    // Time for a doubled delivery to arrive, in the other thread or in this one's event queue,
    // before the lists are compared.
    QThread::msleep(20);
    QCoreApplication::processEvents();
    for (const FrameCollector* receiver : {static_cast<FrameCollector*>(&here), static_cast<FrameCollector*>(&there)}) {
        QList<quint64> ids;
        for (const Frame& frame : receiver->frames())
            ids.append(frame.id());
        EXPECT_EQ(ids, (QList<quint64>{1, 2, 3, 4, 5}));
    }
    EXPECT_TRUE(session.disconnectNewFrame(&there, SLOT(take(zor::session::Frame))));
    // The second connect added nothing: one disconnect took the connection away and the next finds
    // none.
    EXPECT_FALSE(session.disconnectNewFrame(&there, SLOT(take(zor::session::Frame))));
    stopThread();
}

TEST_F(FrameFeedTest, aReceiverThatFallsBehindTakesTheNewestFrameAndTheEnd)
{
    // 64 slots keep all 40 frames in the device, so a frame missing at the receiver was passed
    // over by the delivery, not overwritten.
    useDevice(64);
    SlowReceiver slow;
    slow.holdFirst = true;
    inOwnThread(&slow);
    ASSERT_TRUE(session.connectNewFrame(&slow, SLOT(take(zor::session::Frame))));
    ASSERT_TRUE(start(UserState::PLAY));
    ASSERT_TRUE(completeAndDeliver(1));
    ASSERT_TRUE(slow.entered.tryAcquire(5000));
    // While the receiver works on frame 1, frames 2 to 40 come one after the other.
    for (int i = 0; i < 39; ++i)
        ASSERT_TRUE(completeAndDeliver(1));
    slow.release.release();
    // Frame 40 has to be taken before the stop, or the end frame could come in its place as the
    // newest.
    ASSERT_TRUE(waitFor([&] { return slow.count() >= 2; }));
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return slow.endFrames() == 1; }));
    QThread::msleep(20);
    QList<quint64> ids;
    for (const Frame& frame : slow.frames())
        ids.append(frame.id());
    EXPECT_EQ(ids, (QList<quint64>{1, 40, 0}));
    EXPECT_EQ(slow.frames().at(1).rawFrame()->scanCount(), 1u);
    stopThread();
}

namespace {

struct OverrunCase
{
    const char* name;
    // Frames completed at a time while the recorder cannot store.
    int burst;
};

} // namespace

TEST_F(FrameFeedTest, aRecorderThatFallsBehindHoldsTheDevicesSlotsAndCountsWhatItCouldNotKeep)
{
    const OverrunCase cases[] = {
        {"the session reads each frame, the recorder's slots are full", 1},
        {"the device overwrote frames before the session read them", 10},
    };
    for (const OverrunCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        for (const QString& old : recordings())
            QFile::remove(QDir(recordingFolder()).filePath(old));
        useDevice(4);
        ASSERT_TRUE(start(UserState::RECORD));
        recorderSeen = true;
        Recorder& recorder = session.recorder();
        // Queued behind the start of the recording: the recorder stores nothing until the test lets it go.
        zor::sync::invokeQueued(&recorder, [this] {
            recorderHeld.release();
            recorderGo.tryAcquire(10000);
        });
        ASSERT_TRUE(recorderHeld.tryAcquire(5000));
        // Ten frames in both cases, as ten announcements of one frame or one announcement of ten.
        // Either way 4 are stored and 6 are lost.
        for (int sent = 0; sent < 10; sent += c.burst)
            ASSERT_TRUE(completeAndDeliver(c.burst));
        if (c.burst == 1) {
            // Four frames wait in the recorder: the device keeps frames 7 to 10.
            EXPECT_EQ(recorder.queued(), 4);
            // The reader stands just before the oldest frame in the ring: 10 - 4 = 6. Frames 1 to
            // 4 are queued, 5 and 6 are out of reach already.
            EXPECT_EQ(device->reader, 6u);
        }
        recorderGo.release();
        ASSERT_TRUE(waitFor([&] { return recorder.queued() == 0; }));
        // In the slow recorder's case frames 7 to 10 are given up as well when the reader moves on
        // to 10; with 5 and 6 they make the 6 lost frames. In the burst's case these four are
        // stored and 1 to 6 are the lost ones.
        ASSERT_TRUE(waitFor([&] { return device->reader == 10u; }));
        ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
        ASSERT_TRUE(waitFor([&] { return !recorder.isBusy(); }));
        ASSERT_TRUE(waitFor([&] { return messages.has(QStringLiteral("6 frames could not be recorded.")); }));

        QString path;
        {
            Transaction guard;
            path = open.file->tmpRecordingFilePath();
        }
        Storage stored(path, Storage::ReadOnly);
        // The file numbers its frames from 0 without a gap, whatever ids they had at the device.
        ASSERT_EQ(stored.frameIds(), (QList<quint64>{0, 1, 2, 3}));
        // The burst keeps the frames the ring still held, the slow recorder the first ones.
        const quint64 first = c.burst == 1 ? 1 : 7;
        for (quint64 i = 0; i < 4; ++i)
            EXPECT_EQ(stored.readFrame(i), HandDevice::bytesOf(first + i, 1)) << i;
        EXPECT_EQ(stored.value(QLatin1String(Recorder::lostFramesKey)).toULongLong(), 6u);
        // Must go before the next useDevice(), which would otherwise build a second device of the
        // same name while this one still lives.
        device.reset();
        hcl::devices().insert(name, emu);
        {
            Transaction guard;
            open.file->discardTmpRecording();
        }
    }
}

TEST_F(FrameFeedTest, aSettingChangedWhileRecordingReachesTheFileWithoutEndingTheRecording)
{
    useDevice(64);
    ASSERT_TRUE(start(UserState::RECORD));
    recorderSeen = true;
    ASSERT_TRUE(completeAndDeliver(3));
    {
        // What the device does not need changes nothing of the acquisition.
        Transaction guard;
        config::Scan& scan = *open.file->config().scans()[0u];
        scan.refAmplitude.setValue(datatype::Amplitude(60));
        scan.gain.setValue(datatype::Gain(scan.gain.get().value() + 3));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // A restart would come through the event loop, so it gets the chance to happen before starts
    // is checked.
    QThread::msleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(device->starts, 1);
    ASSERT_TRUE(completeAndDeliver(2));
    {
        // A new frame rate needs the device to start again: the recording pauses, then goes on.
        Transaction guard;
        open.file->config().inspection().maxFrameRate->setValue(datatype::Frequency(15));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Both conditions are needed: Running is also true of the first acquisition, and beginTrig()
    // raises starts before it sets Running.
    ASSERT_TRUE(waitFor([&] { return device->starts == 2 && device->status() == hcl::Device::Running; }));
    ASSERT_TRUE(completeAndDeliver(3));
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return !session.recorder().isBusy(); }));
    QCoreApplication::processEvents();

    EXPECT_EQ(recordings().size(), 1) << recordings().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(messages.has(QStringLiteral("The previous recording was kept")));
    QString path;
    {
        Transaction guard;
        path = open.file->tmpRecordingFilePath();
    }
    Storage stored(path, Storage::ReadOnly);
    ASSERT_EQ(stored.frameCount(), 8);
    // Id and start of each stored frame. The ids begin at 1 again after the restart while the file
    // counts on, so its frame 5 is frame 1 of start 2, made with the number 2001.
    const QList<QPair<quint64, int>> expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {2, 2}, {3, 2}};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored.readFrame(quint64(i)), HandDevice::bytesOf(expected.at(i).first, expected.at(i).second)) << i;
    EXPECT_EQ(stored.value(QLatin1String(Recorder::lostFramesKey)).toULongLong(), 0u);
}

TEST_F(FrameFeedTest, aRestartThatChangesTheFrameSizeKeepsTheRecordingSoFarAndRecordsTheRestInANewFile)
{
    useDevice(64);
    ASSERT_TRUE(start(UserState::RECORD));
    recorderSeen = true;
    ASSERT_TRUE(completeAndDeliver(2));
    // Frames of another size cannot join the container of the first ones.
    device->beamQty = beams + 1;
    {
        Transaction guard;
        // The new rate serves to make the session restart. The device already has its other frame
        // size, and no frame is completed until it runs again.
        open.file->config().inspection().maxFrameRate->setValue(datatype::Frequency(15));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(waitFor([&] { return device->starts == 2 && device->status() == hcl::Device::Running; }));
    ASSERT_TRUE(completeAndDeliver(3));
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return !session.recorder().isBusy(); }));
    ASSERT_TRUE(waitFor([&] { return messages.has(QStringLiteral("The previous recording was kept as ")); }));

    const QStringList files = recordings();
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    QString second;
    {
        Transaction guard;
        // The temporary path now belongs to the second start's recording, so the other file in the
        // folder is the one that was kept.
        second = open.file->tmpRecordingFilePath();
    }
    QString first;
    for (const QString& name : files) {
        const QString path = QDir(recordingFolder()).filePath(name);
        if (QFileInfo(path).absoluteFilePath() != QFileInfo(second).absoluteFilePath())
            first = path;
    }
    const Storage before(first, Storage::ReadOnly);
    ASSERT_EQ(before.frameCount(), 2);
    EXPECT_EQ(before.readFrame(1), HandDevice::bytesOf(2, 1));
    const Storage after(second, Storage::ReadOnly);
    ASSERT_EQ(after.frameCount(), 3);
    // The new file counts from 0 again and begins with the first frame of start 2, which has three
    // beams; nothing of the first start is in it.
    EXPECT_EQ(after.readFrame(0), HandDevice::bytesOf(1, 2, beams + 1));
    EXPECT_EQ(after.readFrame(2), HandDevice::bytesOf(3, 2, beams + 1));
}

TEST_F(FrameFeedTest, aDeviceThatEndsOnItsOwnIsStartedAgainThreeTimesInARowThenTheUserIsTold)
{
    useDevice(16);
    FrameCollector frames;
    ASSERT_TRUE(session.connectNewFrame(&frames, SLOT(collect(zor::session::Frame))));
    ASSERT_TRUE(start(UserState::PLAY));
    // A frame between two ends starts the count again.
    device->endOnItsOwn();
    ASSERT_TRUE(waitFor([&] { return device->starts == 2 && device->status() == hcl::Device::Running; }));
    // A delivered frame clears the ends counted so far, so the loop below has the full allowance
    // and takes starts from 2 to 2 + maxRestarts.
    ASSERT_TRUE(completeAndDeliver(1));
    for (int restart = 1; restart <= Session::maxRestarts; ++restart) {
        device->endOnItsOwn();
        ASSERT_TRUE(waitFor([&] { return device->starts == 2 + restart && device->status() == hcl::Device::Running; }))
            << restart;
    }
    // Restarts within the allowance go unannounced.
    EXPECT_TRUE(messages.messages.isEmpty());
    // One end beyond the allowance with no frame in between. After three restarts it is the fourth
    // in a row, which is the number in the message.
    device->endOnItsOwn();
    ASSERT_TRUE(waitFor([&] { return userStateOf(*open.file) == UserState::STOP; }));
    ASSERT_TRUE(waitFor([&] { return !messages.messages.isEmpty(); }));
    QThread::msleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(device->starts, 2 + Session::maxRestarts);
    EXPECT_EQ(device->status(), hcl::Device::Idle);
    EXPECT_FALSE(device->isHeld());
    EXPECT_EQ(messages.messages.first().icon, gui::MessageQueue::Critical);
    EXPECT_EQ(messages.messages.first().text,
              QStringLiteral("The acquisition device %1 stopped on its own 4 times in a row. The acquisition is "
                             "stopped.")
                  .arg(name));
}

#include "FrameFeedTest.moc"
