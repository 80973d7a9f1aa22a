#include "session/SessionTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/InspectionTestKit.h"
#include "session/Recorder.h"
#include "storage/Storage.h"
#include "support/ThreadKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::session;
using namespace zor::session::test;
using config::test::OpenFile;
using param::Transaction;
using UserState = enums::UserState::E;

namespace {

// Drives a recorder by hand: each call runs in the recorder's thread and returns when it is done there.
class RecorderTest : public ::testing::Test
{
protected:
    void SetUp() override { open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true); }

    void call(const char* slot)
    {
        bool called = false;
        ASSERT_TRUE(zor::test::callBlocking(
            &recorder, [&] { called = QMetaObject::invokeMethod(&recorder, slot, Qt::DirectConnection); }));
        ASSERT_TRUE(called) << slot;
    }
    void store(const QByteArray& bytes, quint64 id)
    {
        const Frame frame(id, hcl::FrameData(bytes), nullptr);
        ASSERT_TRUE(zor::test::callBlocking(&recorder, [&] { recorder.slotNewFrame(frame); }));
    }
    QString tmpPath() const
    {
        Transaction guard;
        return open.file->tmpRecordingFilePath();
    }

    const config::test::InternalStorageAt internal;
    QTemporaryDir dir;
    MessageCatcher messages;
    const OpenFile open{QStringLiteral("file1"), QString()};
    Recorder recorder{open.file};
};

void setEncodedGrid(config::File& file)
{
    Transaction guard;
    config::EncodersConfig& encoders = file.config().encoders();
    encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
    encoders.scanAxis.start.setValue(datatype::Position(0));
    encoders.scanAxis.step.setValue(datatype::Length(1));
    encoders.scanAxis.distance.setValue(datatype::Length(10));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

} // namespace

TEST_F(RecorderTest, framesGoUnderTheNextKeysWithExactlyTheBytesTheirHeadersGive)
{
    call("beginNewRecording");
    EXPECT_TRUE(recorder.isBusy());
    const QByteArray first = frameRecord(1, 4, 32, 0, 0, 0, 100);
    const QByteArray second = frameRecord(2, 4, 32);
    store(first, 1);
    store(second, 2);
    call("endRecording");
    EXPECT_FALSE(recorder.isBusy());
    const qint64 size = hcl::FrameData(second).recordSize();
    Storage stored(tmpPath(), Storage::ReadOnly);
    EXPECT_EQ(stored.frameIds(), (QList<quint64>{0, 1}));
    EXPECT_EQ(stored.readFrame(0), first.left(int(size)));
    EXPECT_EQ(stored.readFrame(1), second);
    EXPECT_TRUE(stored.values().contains(QStringLiteral("dateOfRecording")));
}

TEST_F(RecorderTest, framesWithoutAWholeValidRecordAreSkipped)
{
    call("beginNewRecording");
    QByteArray tooManyScans = frameRecord(3, 2, 16);
    hcl::ScanHeader::Fields fields = hcl::ScanHeader(reinterpret_cast<const uchar*>(tooManyScans.constData())).fields();
    fields.scanCount = 9;
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(tooManyScans.data()), fields);
    const QByteArray cases[] = {
        QByteArray(10, '\x01'),          // shorter than a header
        QByteArray(600, '\0'),           // only zeros
        frameRecord(4, 4, 64).left(400), // a header that promises more bytes than there are
        tooManyScans,
    };
    quint64 id = 1;
    for (const QByteArray& bad : cases)
        store(bad, id++);
    const QByteArray good = frameRecord(id, 2, 16);
    store(good, id);
    call("endRecording");
    Storage stored(tmpPath(), Storage::ReadOnly);
    EXPECT_EQ(stored.frameIds(), (QList<quint64>{0}));
    EXPECT_EQ(stored.readFrame(0), good);
}

TEST_F(RecorderTest, encodedFramesGoUnderTheirGridPositionAndOutsideTheAreaAreSkipped)
{
    setEncodedGrid(*open.file);
    call("beginNewRecording");
    store(frameRecord(1, 2, 16, 3000), 1);
    store(frameRecord(2, 2, 16, 0), 2);
    store(frameRecord(3, 2, 16, 50000), 3);
    store(frameRecord(4, 2, 16, -7000), 4);
    call("endRecording");
    int expectedThree = 0;
    {
        Transaction guard;
        expectedThree = open.file->config().encoders().frameIndexAt(3.0, 0.0);
    }
    Storage stored(tmpPath(), Storage::ReadOnly);
    QList<quint64> ids = stored.frameIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<quint64>{0, quint64(expectedThree)}));
}

TEST_F(RecorderTest, aRecordingIsFlushedWithinASecondWhileItRuns)
{
    call("beginNewRecording");
    store(frameRecord(1, 2, 16), 1);
    QThread::msleep(Recorder::flushIntervalMs + 300);
    store(frameRecord(2, 2, 16), 2);
    QThread::msleep(Recorder::flushIntervalMs + 300);
    {
        Storage reader(tmpPath(), Storage::ReadOnly);
        EXPECT_EQ(reader.frameCount(), 2);
    }
    call("endRecording");
}

TEST_F(RecorderTest, aConcludedUnsavedRecordingIsKeptWhenTheNextOneStarts)
{
    call("beginNewRecording");
    store(frameRecord(1, 2, 16), 1);
    call("endRecording");
    const QString first = tmpPath();
    ASSERT_TRUE(first.endsWith(QStringLiteral(".duzozi.tmp")));
    call("beginNewRecording");
    const QString kept = first.left(first.size() - 4);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_NE(tmpPath(), first);
    ASSERT_TRUE(waitFor([&] { return !messages.messages.isEmpty(); }));
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("The previous recording was kept as %1.").arg(kept));
    {
        Storage stored(kept, Storage::ReadOnly);
        EXPECT_EQ(stored.frameCount(), 1);
    }
    call("endRecording");
}

TEST(RecorderStartTest, aRecordingThatCannotStartIsToldToTheUser)
{
    MessageCatcher messages;
    const OpenFile open{QStringLiteral("file1"), QString()};
    Recorder recorder(open.file);
    {
        // No medium to record on.
        const config::test::WithoutInternalStorage noMedium;
        ASSERT_TRUE(zor::test::callBlocking(&recorder, [&] { recorder.beginNewRecording(); }));
    }
    EXPECT_FALSE(recorder.isBusy());
    ASSERT_TRUE(waitFor([&] { return !messages.messages.isEmpty(); }));
    EXPECT_EQ(messages.messages.first().icon, gui::MessageQueue::Warning);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("The recording could not start."));
    EXPECT_FALSE(messages.messages.first().details.isEmpty());
    Transaction guard;
    EXPECT_TRUE(open.file->tmpRecordingFilePath().isEmpty());
}

namespace {

class RecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open.file->saveAs(dir.filePath(QStringLiteral("weld.zudav")), true);
        ASSERT_TRUE(session.connectNewFrame(&frames, SLOT(collect(zor::session::Frame))));
    }
    void TearDown() override
    {
        setUserState(*open.file, UserState::STOP);
        waitFor([&] { return session.deviceIsFree(); });
    }

    const SampleFileAt samples;
    const config::test::InternalStorageAt internal;
    QTemporaryDir dir;
    MessageCatcher messages;
    const OpenFile open{QStringLiteral("file1"), QString()};
    Session& session = sessionOf(*open.file);
    FrameCollector frames;
};

} // namespace

TEST_F(RecordTest, aRecordingHoldsEveryDeliveredFrameByteForByteAlsoOnceSaved)
{
    ASSERT_TRUE(setUserState(*open.file, UserState::RECORD));
    ASSERT_TRUE(waitFor([&] { return frames.count() >= 4; }));
    EXPECT_TRUE(session.recorder().isBusy());
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return frames.endFrames() == 1 && !session.recorder().isBusy(); }));
    QList<Frame> delivered = frames.frames();
    delivered.removeLast();
    QString tmp;
    {
        Transaction guard;
        tmp = open.file->tmpRecordingFilePath();
    }
    ASSERT_FALSE(tmp.isEmpty());
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    open.file->saveAs(data, true);
    Transaction guard;
    Storage& stored = open.file->storage();
    ASSERT_EQ(stored.frameCount(), delivered.size());
    for (int i = 0; i < delivered.size(); ++i) {
        const hcl::FrameData* record = delivered.at(i).rawFrame();
        const QByteArray bytes(reinterpret_cast<const char*>(record->data()), int(record->recordSize()));
        EXPECT_EQ(stored.readFrame(quint64(i)), bytes) << i;
    }
}
