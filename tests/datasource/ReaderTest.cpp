/*
 * Runs a file reader over a small storage and checks the frames it emits. The fixture stores the
 * ids 2, 3 and 5 and collects the reader's output in a receiver; each test fills in the ids, hands
 * the settings over with setSettings and calls execute. The rule behind most checks is one frame
 * per listed id in list order, with an empty frame in place of one that is missing or invalid. The
 * last test keeps a pass running while another thread closes and reopens the file.
 */
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/reader/HCLReader.h"

#include "datasource/DatasourceTestUtil.h"
#include "ptwutils/lib/Exception.h"
#include "storage/Storage.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace zor::datasource;

namespace {

class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        storage = std::make_unique<zor::Storage>(dir.filePath("data.duzozi"), zor::Storage::ReadWriteTruncate);
        for (quint64 id : {2, 3, 5})
            storage->writeFrame(id, frameOfId(id));
        // The reader gets a bare pointer, so the fixture keeps the storage alive: it is declared
        // before the reader and destroyed after it.
        settings.storage = storage.get();
        // Connected before what a test connects itself. Qt calls slots in the order of their
        // connection, so the receiver has a frame before a test's own lambda sees it.
        QObject::connect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output), &receiver,
                         &zor::test::StepReceiver::receiveFrame);
    }

    // A frame whose one sample is its id.
    static QByteArray frameOfId(quint64 id) { return zor::test::frameOf(zor::test::TestGroup{1, 2, {qint16(id), 0}}); }

    QTemporaryDir dir;
    std::unique_ptr<zor::Storage> storage;
    ReaderSettings settings;
    DuZoziFileReader reader;
    zor::test::StepReceiver receiver;
};

} // namespace

TEST_F(ReaderTest, emitsNothingWithoutIdsOrWithAClosedStorage)
{
    reader.setSettings(settings);
    reader.execute();
    settings.frameIds = {2, 3};
    // The ids stay set, so this time it is the closed storage alone that keeps frames from coming.
    storage->close(false);
    reader.setSettings(settings);
    reader.execute();
    EXPECT_TRUE(receiver.frames.isEmpty());
    // Not connected to the receiver: the check is that execute returns without failing.
    HCLReader live(nullptr, settings);
    live.execute();
}

TEST_F(ReaderTest, emitsOneFramePerIdInListOrderAndTheEmptyFrameForAMissingOne)
{
    // A repeated id comes twice, and 7 was not stored, so its place is taken by the empty frame.
    settings.frameIds = {5, 5, 7, 2};
    reader.setSettings(settings);
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(5), frameOfId(5), QByteArray(), frameOfId(2)}));
}

TEST_F(ReaderTest, deliversOnlyValidFrames)
{
    QByteArray noGroups = frameOfId(3);
    noGroups[4] = 0; // group count 0
    // Replaces the stored frame 3. It is found in the file but isn't valid, and is delivered like
    // a missing one, so the frame after it keeps its place.
    storage->writeFrame(3, noGroups);
    settings.frameIds = {3, 2};
    reader.setSettings(settings);
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{QByteArray(), frameOfId(2)}));
}

TEST_F(ReaderTest, aDownstreamFailureGivesTheEmptyFrameOnceAndTheNextFrameStillComes)
{
    int calls = 0;
    QObject::connect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output),
                     [&calls](const zor::hcl::FrameData& frame) {
                         // Call 1 is id 2. Call 2 is id 3, which the receiver already has when
                         // this throws. Call 3 is the empty frame that reports the failure, and
                         // call 4 is id 5. Three ids thus give four entries.
                         if (++calls == 2 && !frame.isNull())
                             throw zor::Exception(QStringLiteral("downstream"), 2);
                     });
    settings.frameIds = {2, 3, 5};
    reader.setSettings(settings);
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(2), frameOfId(3), QByteArray(), frameOfId(5)}));
}

TEST_F(ReaderTest, aCancelCheckThatTurnsTrueStopsBeforeTheNextFrameUntilTheNextExecute)
{
    settings.frameIds = {2, 3, 5, 2};
    reader.setSettings(settings);
    int asked = 0;
    // Asked before each frame: the first two answers are false and the third is true, which leaves
    // two of the four frames.
    reader.setCancelCheck([&] { return ++asked > 2; });
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(2), frameOfId(3)}));
    EXPECT_TRUE(reader.stoppedEarly());
    reader.setCancelCheck({});
    receiver.frames.clear();
    reader.execute();
    EXPECT_EQ(receiver.frames.size(), 4);
    EXPECT_FALSE(reader.stoppedEarly());
}

// The reader reads frames many at a time; a receiver that changes the list meanwhile still gets the frames of the
// list as it stands at each frame.
TEST_F(ReaderTest, aListChangedByAReceiverDuringThePassIsFollowedFromTheNextFrame)
{
    settings.frameIds = {2, 3, 5, 2, 3};
    reader.setSettings(settings);
    int calls = 0;
    QObject::connect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output), [&] {
        // Changes the list in the reader's own settings after two frames. The third place now
        // holds 7, which isn't stored, and the fourth holds 5; the pass ends there, with the new
        // list's length and not the old five.
        if (++calls == 2)
            reader.settings()->frameIds = {2, 3, 7, 5};
    });
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(2), frameOfId(3), QByteArray(), frameOfId(5)}));
}

// A view's pass reads the file while the user closes and reopens it: every frame comes whole or as the empty
// frame, nothing reads freed memory (run under the sanitizers), and once the file stays open a pass reads it whole.
TEST_F(ReaderTest, aPassReadsOnWhileAnotherThreadClosesAndReopensTheFile)
{
    const QString file = storage->filePath();
    QList<quint32> ids;
    for (quint64 id = 10; id < 600; ++id) {
        storage->writeFrame(id, frameOfId(id));
        ids.append(quint32(id));
    }
    storage->close(true);
    storage->open(zor::Storage::ReadOnly); // its frames mapped
    settings.frameIds = ids;
    reader.setSettings(settings);
    std::atomic<bool> done{false};
    std::atomic<int> whole{0};
    std::atomic<int> empty{0};
    std::atomic<int> wrong{0};
    // No atomic needed: the lambda counts in the thread that runs the pass, and the test reads the
    // count after join.
    int emitted = 0;
    QObject::connect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output),
                     [&](const zor::hcl::FrameData& frame) {
                         // Each pass emits one frame per id, so the running count modulo the
                         // list's 590 ids tells which frame is due, even when it arrives empty.
                         const quint64 id = ids.at(emitted++ % ids.size());
                         if (frame.isNull()) {
                             ++empty;
                             return;
                         }
                         // Gives the other thread a chance to close the file between the frame's
                         // arrival and the reading of its bytes.
                         std::this_thread::yield();
                         const QByteArray bytes(reinterpret_cast<const char*>(frame.data()), int(frame.size()));
                         ++(bytes == frameOfId(id) ? whole : wrong);
                     });
    // The receiver lives in the test's thread, so frames emitted from the other thread would be
    // queued for it, and thousands of them would pile up.
    QObject::disconnect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output), &receiver,
                        &zor::test::StepReceiver::receiveFrame);
    std::thread pass([&] {
        // At least 20 passes, and further ones until the closing and reopening is over, so the two
        // threads overlap however they are scheduled.
        for (int run = 0; run < 20 || !done.load(); ++run)
            reader.execute();
    });
    for (int i = 0; i < 200; ++i) {
        storage->close(false);
        std::this_thread::yield();
        storage->open(file, zor::Storage::ReadOnly);
    }
    done.store(true);
    pass.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(whole.load() + empty.load(), emitted);
    // How many passes fell in the short times the file was open is the scheduler's choice; after the last reopen
    // every frame of a pass comes whole.
    const int wholeBefore = whole.load();
    // Starts the count again, so that the emissions can be compared with a single pass, run in
    // this thread now that the file stays open.
    emitted = 0;
    reader.execute();
    EXPECT_EQ(emitted, ids.size());
    EXPECT_EQ(whole.load() - wholeBefore, ids.size());
    EXPECT_EQ(wrong.load(), 0);
}
