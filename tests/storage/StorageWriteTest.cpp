/*
 * Checks what a container writes, what it refuses to write and what the file holds after a
 * failure. Most tests fill a Storage in an inner scope, whose destructor flushes it, and then look
 * at the result as raw bytes or through a second Storage on the same path. Failures come from the
 * system itself: a device that is full, a limit on the file size, changed modes and user ids. The
 * later tests change the file behind an open container and check both the DiskChange it reports
 * and whether its flush goes ahead. The digest hook and the user id belong to the whole process,
 * so they are put back after use.
 */
#include "ptwutils/lib/HLogger.h"
#include "storage/Storage.h"
#include "storage/StorageTestUtil.h"

#include "support/FileSizeLimit.h"

#include <QEasingCurve>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using zor::Storage;
using namespace zor::test;

namespace {

class StorageWriteTest : public StorageFileTest
{
};

// Linux lets this device be opened for writing and fails the writes with ENOSPC, so a full disk
// can be had without filling one.
const QString deviceFull = QStringLiteral("/dev/full");

using zor::test::FileSizeLimit;

} // namespace

TEST_F(StorageWriteTest, closedContainerRefusesEveryAccess)
{
    Storage storage;
    // Only names the file. The container stays closed until open is called, so the accesses below
    // meet the closed state and not a missing file.
    storage.setFilePath(path());
    const QString file = path();
    EXPECT_EQ(failureOf([&] { storage.value(QStringLiteral("k")); }),
              wrapped(file, QStringLiteral("Cannot read value (key:k), storage is closed")));
    EXPECT_EQ(failureOf([&] { storage.setValue(QStringLiteral("k"), 1); }),
              wrapped(file, QStringLiteral("Cannot write value (key:k), storage is closed")));
    EXPECT_EQ(failureOf([&] { storage.writeFrame(12, QByteArray(4, 'a')); }),
              wrapped(file, QStringLiteral("Cannot write frame 12, storage is closed")));
    // The largest quint64, 2^64 - 1. Formatted as a signed number it would appear as -1 in the
    // message.
    EXPECT_EQ(failureOf([&] { storage.readFrame(18446744073709551615ULL); }),
              wrapped(file, QStringLiteral("Cannot read frame 18446744073709551615, storage is closed")));
    // With nothing open there is nothing to save, so flush and close count as done and do not
    // throw, unlike the four accesses above.
    EXPECT_NO_THROW(storage.flush());
    EXPECT_NO_THROW(storage.close(true));
    // None of the calls may have created the file on the way to its refusal.
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(StorageWriteTest, readOnlyContainerRefusesWritesAndItsFlushWritesNothing)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.writeFrame(0, QByteArray(16, 'a'));
    }
    // Taken after the inner container's destructor has flushed, so these are the bytes of a
    // complete file.
    const QByteArray before = readFile(path());
    Storage storage(path(), Storage::ReadOnly);
    EXPECT_EQ(failureOf([&] { storage.setValue(QStringLiteral("k"), 1); }),
              wrapped(path(), QStringLiteral("Cannot write value (key:k), storage is read-only")));
    EXPECT_EQ(failureOf([&] { storage.writeFrame(3, QByteArray(16, 'b')); }),
              wrapped(path(), QStringLiteral("Cannot write frame 3, storage is read-only")));
    // Neither call is wrapped in failureOf: an exception from a read-only container would fail the
    // test here.
    storage.flush();
    storage.close(true);
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(StorageWriteTest, frameOfAnotherSizeIsRefusedAndItsNeighbourKept)
{
    Storage storage(path(), Storage::ReadWrite);
    storage.writeFrame(1, QByteArray(8, 'a'));
    storage.writeFrame(2, QByteArray(8, 'b'));
    // The frames stored so far have 8 bytes. Written in place, 16 bytes for frame 1 would run 8
    // bytes into frame 2; 4 and 0 would leave old bytes behind the new ones.
    for (int size : {16, 4, 0}) {
        const QString failure = failureOf([&] { storage.writeFrame(1, QByteArray(size, 'x')); });
        EXPECT_TRUE(failure.startsWith(wrapped(path(), QStringLiteral("Could not write frame: ")))) << size;
        // An id that is not stored yet has no place to overrun, but its size is held to the same
        // rule.
        EXPECT_TRUE(failureOf([&] { storage.writeFrame(3, QByteArray(size, 'x')); }).contains(QStringLiteral("bytes")))
            << size;
    }
    // Still two: the refused writes of frame 3 must not leave an entry in the index.
    EXPECT_EQ(storage.frameCount(), 2);
    EXPECT_EQ(storage.readFrame(1), QByteArray(8, 'a'));
    EXPECT_EQ(storage.readFrame(2), QByteArray(8, 'b'));
}

TEST_F(StorageWriteTest, unknownIdAndZeroOffsetReadAsNull)
{
    Storage storage(path(), Storage::ReadWrite);
    storage.writeFrame(1, QByteArray(8, 'a'));
    EXPECT_TRUE(storage.readFrame(2).isNull());
    // Puts an entry into the index by hand. Offset 0 lies in the 32-byte header, so it cannot be
    // the place of a frame.
    storage.lockFrameIndex().insert(9, 0);
    storage.unlockFrameIndex(false);
    EXPECT_TRUE(storage.readFrame(9).isNull());
    // The entry with offset 0 counts as a frame although it reads as null, so frameCount is no
    // promise that a frame has bytes.
    EXPECT_EQ(storage.frameCount(), 2);
}

TEST_F(StorageWriteTest, closeWithoutFlushLeavesOnlyWhatEarlierFlushesWrote)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.setValue(QStringLiteral("kept"), 1);
        storage.close(true);
    }
    const QByteArray flushed = readFile(path());
    Storage storage(path(), Storage::ReadWrite);
    storage.setValue(QStringLiteral("dropped"), 2);
    // Closes without saving, so the value set just before exists in memory only and is lost.
    storage.close(false);
    EXPECT_EQ(readFile(path()), flushed);
    EXPECT_TRUE(storage.isModified());

    // The modified flag outlives the close: the next flush writes even without new changes.
    storage.open(Storage::ReadWrite);
    // Opening takes the values from the file again, which never received this one.
    EXPECT_FALSE(storage.values().contains(QStringLiteral("dropped")));
    // The flush stamps a new save date (milliseconds): make sure it differs from the first one.
    QThread::msleep(5);
    storage.flush();
    EXPECT_FALSE(storage.isModified());
    storage.close(false);
    // The values are the same as in the first save, so the difference in bytes comes from the new
    // save date.
    EXPECT_NE(readFile(path()), flushed);
}

TEST_F(StorageWriteTest, failedFrameWriteReportsTheErrorAndIndexesNothing)
{
    Storage storage(deviceFull, Storage::ReadWrite);
    // The error comes out of writeFrame itself: the frame's bytes go to the file at once and do
    // not wait for a flush.
    const QString failure = failureOf([&] { storage.writeFrame(4, QByteArray(8, 'a')); });
    EXPECT_EQ(failure, wrapped(deviceFull, QStringLiteral("Could not write frame: %1").arg(qt_error_string(ENOSPC))));
    // The index entry must follow a successful write. Entered before it, frame 4 would point at
    // bytes that were never stored.
    EXPECT_EQ(storage.frameCount(), 0);
    EXPECT_FALSE(storage.isModified());
}

TEST_F(StorageWriteTest, failedFlushReportsTheSystemsErrorAndKeepsTheContainerOpenAndModified)
{
    Storage storage(deviceFull, Storage::ReadWrite);
    storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.7"));
    Storage::Exception* caught = nullptr;
    try {
        storage.flush();
    } catch (Storage::Exception& e) {
        // The caught object ends with its handler, so a copy is kept for the checks below. It also
        // shows that message and system error survive copying.
        caught = new Storage::Exception(e);
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->message(),
              wrapped(deviceFull, QStringLiteral("Could not write file: %1").arg(qt_error_string(ENOSPC))));
    EXPECT_EQ(caught->systemError(), ENOSPC);
    // The assertion above returns from the test only when there is no copy, so nothing is left
    // undeleted on that way out.
    delete caught;
    // The caller reads why from the container, and may try again.
    EXPECT_TRUE(storage.isOpen());
    EXPECT_TRUE(storage.isWritable());
    EXPECT_TRUE(storage.isModified());
    // The value is still held in memory after the failure, so a later flush has something to save.
    EXPECT_EQ(storage.value(QStringLiteral("appVersion")).toString(), QStringLiteral("3.11.7"));
}

TEST_F(StorageWriteTest, valueThatCannotBeReadBackIsRefusedBeforeAnythingIsWritten)
{
    Storage storage(path(), Storage::ReadWrite);
    storage.writeFrame(0, QByteArray(8, 'a'));
    // setValue accepts the curve; that it cannot be stored comes out only when the flush turns the
    // values into bytes.
    storage.setValue(QStringLiteral("curve"), QVariant::fromValue(QEasingCurve(QEasingCurve::OutBounce)));
    EXPECT_EQ(failureOf([&] { storage.flush(); }),
              wrapped(path(), QStringLiteral("Could not write file: the values cannot be stored")));
    EXPECT_TRUE(storage.isOpen());
    EXPECT_TRUE(storage.isModified());
    // The header's 32 bytes and the one frame of 8. Any part of an index or value table written
    // before the refusal would make the file longer than 40 bytes.
    EXPECT_EQ(QFileInfo(path()).size(), 32 + 8);
    // Replacing the value under the same key removes the obstacle, and the container saves without
    // being reopened.
    storage.setValue(QStringLiteral("curve"), QStringLiteral("OutBounce"));
    storage.close(true);
    Storage reopened(path(), Storage::ReadOnly);
    EXPECT_EQ(reopened.readFrame(0), QByteArray(8, 'a'));
    EXPECT_EQ(reopened.value(QStringLiteral("curve")).toString(), QStringLiteral("OutBounce"));
}

TEST_F(StorageWriteTest, failedFlushKeepsTheStoredHeaderAsItWas)
{
    const int frameSize = 1000;
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.writeFrame(0, QByteArray(frameSize, 'a'));
        storage.writeFrame(1, QByteArray(frameSize, 'b'));
        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.7"));
    }
    const QByteArray storedHeader = readFile(path()).left(32);
    // The last header field, bytes 24 to 31, holds the index offset. Two frames of 1000 bytes put
    // it at 2032, which confirms that the first save was complete before its header serves as the
    // reference.
    ASSERT_EQ(qFromBigEndian<qint64>(storedHeader.constData() + 24), 32 + 2 * frameSize);

    Storage storage(path(), Storage::ReadWrite);
    // Written before the size limit is set, so the failure below belongs to the tables and not to
    // the frame.
    storage.writeFrame(2, QByteArray(frameSize, 'c'));
    QString failure;
    {
        // The new frame fits; the index behind it does not.
        FileSizeLimit limit(32 + 3 * frameSize);
        failure = failureOf([&] { storage.close(true); });
    }
    EXPECT_EQ(failure, wrapped(path(), QStringLiteral("Could not write file: %1").arg(qt_error_string(EFBIG))));
    // close(true) closes the container even when its flush throws, whereas a failed flush alone
    // leaves it open.
    EXPECT_FALSE(storage.isOpen());
    // The header names the index, so it may change only after the new tables are written. Changed
    // earlier, it would point at an incomplete index. Hex strings make a mismatch readable.
    EXPECT_EQ(readFile(path()).left(32).toHex().toStdString(), storedHeader.toHex().toStdString());
}

TEST_F(StorageWriteTest, aFlushThatDidNotFitLeavesNoTableBytesBehindTheFileAndSucceedsOnceThereIsRoom)
{
    const int frameSize = 1000;
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.writeFrame(0, QByteArray(frameSize, 'a'));
        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.7"));
    }
    Storage storage(path(), Storage::ReadWrite);
    storage.writeFrame(1, QByteArray(frameSize, 'b'));
    storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.8"));
    // Taken after frame 1 was written and before the flush, so it contains the new frame but still
    // the old value table with 3.11.7.
    const QByteArray before = readFile(path());
    QString failure;
    {
        // The new table is written behind the old one, which stays until the header names the new: half of it fits.
        FileSizeLimit limit(before.size() + 40);
        failure = failureOf([&] { storage.flush(); });
    }
    EXPECT_EQ(failure, wrapped(path(), QStringLiteral("Could not write file: %1").arg(qt_error_string(EFBIG))));
    EXPECT_TRUE(storage.isOpen());
    // Exact equality covers the length too: the bytes that did fit under the limit must be gone
    // again. Comparing inside EXPECT_TRUE keeps thousands of bytes out of the failure text.
    EXPECT_TRUE(readFile(path()) == before) << "the file as the last complete flush and the frame left it";

    // Room again: the same container saves, and what it saved reads back.
    EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
    EXPECT_FALSE(storage.isModified());
    // Closed without another flush, so the reopened container sees exactly what the repeated flush
    // stored.
    storage.close(false);
    Storage reopened(path(), Storage::ReadOnly);
    EXPECT_EQ(reopened.value(QStringLiteral("appVersion")).toString(), QStringLiteral("3.11.8"));
    EXPECT_EQ(reopened.readFrame(1), QByteArray(frameSize, 'b'));
    EXPECT_EQ(reopened.frameCount(), 2);
}

TEST_F(StorageWriteTest, destructorLogsAFailedFlushInsteadOfEndingTheProgram)
{
    HLogger::setRunTimeLevel(HLogger::Error);
    // The capture has to surround the inner scope, because the flush that fails is the one made by
    // the destructor at its end.
    testing::internal::CaptureStderr();
    {
        Storage storage(deviceFull, Storage::ReadWrite);
        storage.setValue(QStringLiteral("a"), 1);
    }
    // Reaching this line is part of the test: an exception leaving a destructor would normally end
    // the program through std::terminate.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Exception received in zor::Storage::~Storage"), std::string::npos) << log;
    EXPECT_NE(log.find("Could not write file"), std::string::npos) << log;
}

TEST_F(StorageWriteTest, readersAndAccessorsRunWhileTheRecorderWrites)
{
    const int frames = 3000;
    const int frameSize = 64;
    // The bytes follow from the id, so a reader can check a frame without sharing data with the
    // recorder. Frame 2 starts with 62, 63, 64.
    auto frameFor = [](quint64 id) {
        QByteArray frame(frameSize, '\0');
        for (int i = 0; i < frameSize; ++i)
            frame[i] = char((id * 31 + quint64(i)) & 0xFF);
        return frame;
    };
    {
        // A hundred frames stored beforehand give the readers something to check from their first
        // round on.
        Storage seed(path(), Storage::ReadWrite);
        for (quint64 id = 0; id < 100; ++id)
            seed.writeFrame(id, frameFor(id));
    }
    Storage storage(path(), Storage::ReadWrite);
    // The threads only count. The counters are judged in the test's own thread once all of them
    // have been joined.
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> checked{0};
    std::thread recorder([&] {
        for (quint64 id = 100; id < quint64(frames); ++id) {
            storage.writeFrame(id, frameFor(id));
            if (id % 100 == 0)
                storage.setValue(QStringLiteral("progress"), id);
        }
        // Set after the last write, so readers keep running for the whole recording.
        done.store(true);
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            // At least one round each: on a loaded machine the recorder may be done before a reader first runs.
            do {
                const QList<quint64> ids = storage.frameIds();
                if (ids.isEmpty())
                    continue;
                // Picks a place near the end of the list, a different one for each reader: with
                // 100 ids, reader 2 takes (99 - 14) % 100 = 85. The list never has fewer than the
                // 100 seeded ids, so the index cannot become negative.
                const quint64 id = ids.at((ids.size() - 1 - r * 7) % ids.size());
                if (storage.readFrame(id) != frameFor(id))
                    ++wrong;
                // The calls after this have no expected result while the recorder is setting
                // values. They are there to run against its writes.
                ++checked;
                (void)storage.values();
                (void)storage.isModified();
                (void)storage.isWritable();
                (void)storage.value(QStringLiteral("progress"));
            } while (!done.load());
        });
    }
    recorder.join();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(checked.load(), 0);
    EXPECT_EQ(storage.frameCount(), frames);
    storage.close(true);
    Storage reopened(path(), Storage::ReadOnly);
    // The second container knows only the file, so this shows that frames recorded under
    // concurrent reads were also indexed on disk.
    EXPECT_EQ(reopened.frameCount(), frames);
    EXPECT_EQ(reopened.readFrame(frames - 1), frameFor(frames - 1));
}

// Views read frames in their own threads while the user may close the file.
TEST_F(StorageWriteTest, framesHeldStayReadableWhileAnotherThreadClosesAndReopens)
{
    constexpr int frames = 64;
    constexpr int frameSize = 4096;
    const auto frameFor = [](quint64 id) {
        QByteArray frame(frameSize, Qt::Uninitialized);
        for (int i = 0; i < frameSize; ++i)
            frame[i] = char((id * 17 + quint64(i) * 3) & 0xFF);
        return frame;
    };
    {
        Storage seed(path(), Storage::ReadWrite);
        for (quint64 id = 0; id < quint64(frames); ++id)
            seed.writeFrame(id, frameFor(id));
    }

    // One frame outlives the container that handed it out.
    Storage::Frame kept;
    {
        Storage storage(path(), Storage::ReadOnly);
        // The assignment lets the frame leave the scope, while the container that read it is
        // destroyed at the brace.
        kept = storage.readFrame(5);
    }
    EXPECT_EQ(kept, frameFor(5));

    Storage storage(path(), Storage::ReadOnly);
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> checked{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            quint64 id = quint64(r);
            while (!done.load()) {
                // 7 and 64 have no common factor, so a reader passes through all 64 frames before
                // it repeats one: from 0 it goes 7, 14, up to 63, then 6.
                id = (id + 7) % frames;
                Storage::Frame frame;
                try {
                    // Only the read is inside the try block. The comparison further down runs with
                    // no regard to whether the container is open, which is the point of the test.
                    frame = storage.readFrame(id);
                } catch (const Storage::Exception&) {
                    continue; // closed at this moment
                }
                // A null frame holds no bytes to compare, so it counts neither as checked nor as
                // wrong.
                if (frame.isNull())
                    continue;
                // Read the bytes while the closer goes on.
                std::this_thread::yield();
                // By now the closer may have closed and reopened the container. The frame must
                // still hold the bytes it had when it was read.
                if (frame != frameFor(id))
                    ++wrong;
                ++checked;
            }
        });
    }
    std::thread closer([&] {
        for (int i = 0; i < 300; ++i) {
            storage.close(false);
            std::this_thread::yield();
            storage.open(Storage::ReadOnly);
        }
        // Set only after the last open, so the readers meet closing and opening throughout their
        // loops.
        done.store(true);
    });
    closer.join();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // Without this, readers that met a closed container each time would pass the test with zero
    // wrong frames.
    EXPECT_GT(checked.load(), 0);
}

namespace {

// A stored container of two frames and a value, as another program would find it.
QByteArray storedTwoFrames(const QString& path)
{
    {
        // ReadWrite keeps what an existing file holds, so callers that use a path repeatedly
        // remove the file first.
        Storage storage(path, Storage::ReadWrite);
        storage.writeFrame(0, QByteArray(500, 'a'));
        storage.writeFrame(1, QByteArray(500, 'b'));
        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.7"));
    }
    QFile file(path);
    // An empty result stands for a file that could not be opened; callers assert that it is not
    // empty before they go on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(StorageWriteTest, aFileAnotherProgramReplacedOrChangedIsNeverWrittenAndOnlyAWholeOneIsCopied)
{
    struct Case
    {
        const char* name;
        // What the other program does to the open file at path; other is another container beside it.
        std::function<void(const QString& path, const QString& other)> change;
        Storage::DiskChange seen;
    };
    // The open mode decides what happens to the old contents. With Truncate the same file is
    // emptied and refilled, so it keeps its identity while its bytes change.
    const auto writeAll = [](const QString& file, const QByteArray& bytes, QIODevice::OpenMode mode) {
        QFile out(file);
        ASSERT_TRUE(out.open(mode));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };
    // The expected values follow one line: Replaced when the path no longer leads to the opened
    // file, Changed when it does but the contents are not the container's.
    const QVector<Case> cases{
        {"renamed over",
         [](const QString& path, const QString& other) {
             // rename puts the other file under this path. The file the container has open loses
             // its name but keeps its bytes for as long as it is open.
             ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
         },
         Storage::DiskChange::Replaced},
        {"moved away",
         [](const QString& path, const QString&) { ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved"))); },
         Storage::DiskChange::Replaced},
        {"copied over",
         [&](const QString& path, const QString& other) {
             QFile in(other);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             writeAll(path, in.readAll(), QIODevice::WriteOnly | QIODevice::Truncate);
         },
         Storage::DiskChange::Changed},
        {"shortened", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::resize(path, 600)); },
         Storage::DiskChange::Changed},
        // Same size, same header: only the frames' bytes tell.
        {"one frame byte written",
         [](const QString& path, const QString&) {
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             // Offset 40 is byte 8 of frame 0, behind the 32 header bytes. It held an 'a', so the
             // 'q' is a real change.
             ASSERT_TRUE(out.seek(40));
             ASSERT_EQ(out.write("q", 1), 1);
         },
         Storage::DiskChange::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left over from the previous case, the file would be opened and extended instead of being
        // made anew.
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral(".moved"));
        ASSERT_FALSE(storedTwoFrames(path()).isEmpty());
        const QString other = path(QStringLiteral("other.duzozi"));
        QFile::remove(other);
        {
            Storage storage(other, Storage::ReadWrite);
            storage.writeFrame(0, QByteArray(700, 'z'));
            storage.setValue(QStringLiteral("appVersion"), QStringLiteral("other"));
        }
        Storage storage(path(), Storage::ReadWrite);
        ASSERT_EQ(storage.diskChange(), Storage::DiskChange::None);
        // Its own writes are not another program's.
        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.8"));
        storage.flush();
        ASSERT_EQ(storage.diskChange(), Storage::DiskChange::None);
        // The file after the container's own flush, with 3.11.8. A copy made later is compared
        // with this, not with what lies at the path by then.
        const QByteArray saved = readFile(path());
        // A moment, so that a change made now carries another time than the flush.
        QThread::msleep(10);
        c.change(path(), other);
        // For "moved away" there is no file, so this is empty, and the later comparisons then
        // check that the flush did not put contents back at the path.
        const QByteArray theirs = readFile(path());
        EXPECT_EQ(storage.diskChange(), c.seen);

        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.9"));
        // Compared by its beginning only, because the message goes on after these words.
        EXPECT_TRUE(failureOf([&] {
                        storage.flush();
                    }).startsWith(wrapped(path(), QStringLiteral("Could not write file: the file changed on disk"))));
        EXPECT_TRUE(readFile(path()) == theirs) << "the file at the path is left as the other program left it";
        EXPECT_TRUE(storage.isOpen());

        const QString copy = path(QStringLiteral("copy.duzozi"));
        QFile::remove(copy);
        const QString copied = failureOf([&] { storage.copyTo(copy); });
        // A replaced file is still whole behind the open container, so copyTo can deliver it. A
        // changed one no longer holds what the container stored, so no copy may come out of it.
        if (c.seen == Storage::DiskChange::Replaced) {
            EXPECT_EQ(copied, QString());
            EXPECT_TRUE(readFile(copy) == saved) << "the opened file as this container left it";
        } else {
            EXPECT_FALSE(copied.isEmpty());
            // A refused copy must not leave a file behind that could be taken for a complete one.
            EXPECT_FALSE(QFile::exists(copy));
        }
        storage.close(false);
        EXPECT_TRUE(readFile(path()) == theirs);
    }
}

TEST_F(StorageWriteTest, aChangeOfTheFilesMetadataOrAnotherContainersSaveNeverBlocksAFlushThatThenWritesItsOwn)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& path)> change;
        Storage::DiskChange seen;
    };
    // The system calls below take the file name as bytes in the local encoding.
    const QByteArray path8 = QFile::encodeName(path());
    // The mask 07777 keeps the permission bits and drops the file type that st_mode carries as
    // well.
    const auto mode = [&] {
        struct stat now = {};
        ::stat(path8.constData(), &now);
        return now.st_mode & 07777;
    };
    // The first four cases alter times, mode or link count but no byte of the contents, so they
    // must be seen as None. Grown and Resaved do alter the file, yet leave the frames as they
    // were, so a flush may still go ahead.
    const QVector<Case> cases{
        {"chmod to the same mode", [&](const QString&) { ASSERT_EQ(::chmod(path8.constData(), mode()), 0); },
         Storage::DiskChange::None},
        {"made read-only and writable again",
         [&](const QString&) {
             const mode_t was = mode();
             ASSERT_EQ(::chmod(path8.constData(), 0444), 0);
             ASSERT_EQ(::chmod(path8.constData(), was), 0);
         },
         Storage::DiskChange::None},
        {"touched", [&](const QString&) { ASSERT_EQ(::utimensat(AT_FDCWD, path8.constData(), nullptr, 0), 0); },
         Storage::DiskChange::None},
        {"a hard link beside it",
         [&](const QString& path) {
             // A second name raises the link count and with it the file's status change time,
             // while the contents stay the same.
             ASSERT_EQ(::link(path8.constData(), QFile::encodeName(path + QStringLiteral(".bak")).constData()), 0);
         },
         Storage::DiskChange::None},
        {"grown",
         [&](const QString& path) {
             // Ten bytes behind the end, where no header or index refers to them.
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::Append));
             ASSERT_EQ(out.write(QByteArray(10, 'x')), 10);
         },
         Storage::DiskChange::Grown},
        {"saved by a second container",
         [&](const QString& path) {
             Storage other(path, Storage::ReadWrite);
             other.setValue(QStringLiteral("appVersion"), QStringLiteral("second"));
             // Makes the second container's value table larger than the one it replaces, so the
             // file differs by more than a version text of another length.
             other.setValue(QStringLiteral("padding"), QByteArray(64, 'p'));
             other.flush();
         },
         Storage::DiskChange::Resaved},
        // The second save of the other container goes where the first container's stored table lies.
        {"saved twice by a second container",
         [&](const QString& path) {
             Storage other(path, Storage::ReadWrite);
             for (const char* version : {"second", "third"}) {
                 other.setValue(QStringLiteral("appVersion"), QString::fromLatin1(version));
                 other.flush();
             }
         },
         Storage::DiskChange::Resaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral(".bak"));
        ASSERT_FALSE(storedTwoFrames(path()).isEmpty());
        Storage storage(path(), Storage::ReadWrite);
        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.8"));
        storage.flush();
        // A moment, so that a change made now carries another time than the flush.
        QThread::msleep(10);
        c.change(path());
        EXPECT_EQ(storage.diskChange(), c.seen);

        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.9"));
        // The flush stores this container's own values: 3.11.9 is expected below, not the version
        // the second container saved.
        EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
        EXPECT_EQ(storage.diskChange(), Storage::DiskChange::None) << "what it wrote is its own";
        // And once more, from the state that flush left.
        storage.setValue(QStringLiteral("operator"), QStringLiteral("B"));
        EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());

        const QString copy = path(QStringLiteral("copy.duzozi"));
        QFile::remove(copy);
        EXPECT_EQ(failureOf([&] { storage.copyTo(copy); }), QString());
        // The copy goes through the same checks as the file itself, so copyTo has to follow the
        // state after both flushes.
        for (const QString& file : {path(), copy}) {
            SCOPED_TRACE(qPrintable(file));
            Storage reread(file, Storage::ReadOnly);
            EXPECT_FALSE(reread.isDamaged());
            EXPECT_EQ(reread.value(QStringLiteral("appVersion")).toString(), QStringLiteral("3.11.9"));
            EXPECT_EQ(reread.value(QStringLiteral("operator")).toString(), QStringLiteral("B"));
            EXPECT_EQ(reread.frameCount(), 2);
            EXPECT_EQ(reread.readFrame(0), QByteArray(500, 'a'));
            EXPECT_EQ(reread.readFrame(1), QByteArray(500, 'b'));
        }
    }
}

TEST_F(StorageWriteTest, onceTheTimesMovedOnTheFramesBytesDecideWithTheContainersOwnWritesCounted)
{
    ASSERT_FALSE(storedTwoFrames(path()).isEmpty());
    const QByteArray path8 = QFile::encodeName(path());
    Storage storage(path(), Storage::ReadWrite);
    // Two kinds of own write: frame 1 is overwritten in place, frame 2 is new. Both must enter the
    // container's record of its frames, or the comparison below would take them for another
    // program's.
    storage.writeFrame(1, QByteArray(500, 'c'));
    storage.writeFrame(2, QByteArray(500, 'f'));
    storage.flush();
    QThread::msleep(10);
    // A null time argument sets both times to now. The times then no longer match those of the
    // flush, and the contents have to settle the question.
    ASSERT_EQ(::utimensat(AT_FDCWD, path8.constData(), nullptr, 0), 0);
    EXPECT_EQ(storage.diskChange(), Storage::DiskChange::None);

    // Another program writes one byte of a frame: same size, header and tables.
    QThread::msleep(10);
    {
        QFile out(path());
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        // Byte 17 of frame 1, at 32 + 500 + 17 = 549. It turns a 'c' into a 'd'.
        ASSERT_TRUE(out.seek(32 + 500 + 17));
        ASSERT_EQ(out.write("d", 1), 1);
    }
    EXPECT_EQ(storage.diskChange(), Storage::DiskChange::Changed);
    storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.9"));
    // Refused because a save would otherwise accept a frame that this container did not write.
    EXPECT_FALSE(failureOf([&] { storage.flush(); }).isEmpty());

    // Written again in place, the frame is the container's own.
    storage.writeFrame(1, QByteArray(500, 'e'));
    // The whole frame was overwritten, the foreign byte included, so all bytes are again the ones
    // the container knows. The refusal before is not permanent.
    EXPECT_EQ(storage.diskChange(), Storage::DiskChange::None);
    EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
    storage.close(false);
    Storage reread(path(), Storage::ReadOnly);
    EXPECT_EQ(reread.readFrame(1), QByteArray(500, 'e'));
    EXPECT_EQ(reread.readFrame(2), QByteArray(500, 'f'));
}

namespace {

// A recording of frameQty frames of 600 bytes, frame i filled with the byte 'A' + i % 26.
void storeFrames(const QString& path, int frameQty)
{
    QFile::remove(path);
    Storage storage(path, Storage::ReadWriteTruncate);
    for (int id = 0; id < frameQty; ++id)
        storage.writeFrame(quint64(id), QByteArray(600, char('A' + id % 26)));
    storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.7"));
}

void setTime(const QString& path, time_t seconds)
{
    // Sets access and modification time alike. The status change time cannot be chosen; the system
    // sets it to the moment of the call.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Clears the digests' hook when the test ends, whatever it asserted.
struct DigestHookScope
{
    // The hook refers to local variables of the test. Left in place, it would reach into variables
    // that no longer exist.
    ~DigestHookScope() { Storage::setDigestHook(nullptr); }
};

} // namespace

TEST_F(StorageWriteTest, aTouchOrAnotherSaveBeforeWhileOrAfterTheFramesDigestsAreMadeNeverBlocksTheFlushes)
{
    constexpr int frameQty = 30;
    // The three moments differ in what the container knows when the change arrives: nothing read
    // yet, digests under way, or digests complete.
    enum class When { BeforeAnyRead, WhileTheDigestsAreMade, AfterTheDigests };
    struct Change
    {
        const char* name;
        std::function<void(const QString& path)> apply;
        // Whether the file still holds the container's bytes afterwards.
        bool unchanged;
    };
    const QByteArray path8 = QFile::encodeName(path());
    const QVector<Change> changes{
        {"touched", [](const QString& path) { setTime(path, 1200000000); }, true},
        {"chmod to the same mode",
         [&](const QString&) {
             struct stat now = {};
             ASSERT_EQ(::stat(path8.constData(), &now), 0);
             ASSERT_EQ(::chmod(path8.constData(), now.st_mode & 07777), 0);
         },
         true},
        {"saved by a second container",
         [](const QString& path) {
             Storage other(path, Storage::ReadWrite);
             other.setValue(QStringLiteral("appVersion"), QStringLiteral("second"));
             other.flush();
         },
         true},
        // The control: the first frame's bytes are another program's; nothing may be saved over them.
        {"a frame written by another program",
         [](const QString& path) {
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             // Byte 100 of frame 0, at offset 132.
             ASSERT_TRUE(out.seek(32 + 100));
             ASSERT_EQ(out.write("#", 1), 1);
             // QFile may hold the byte back until it is closed. Closing first makes sure the write
             // does not move the modification time after setTime has set it.
             out.close();
             setTime(path, 1300000000);
         },
         false},
    };
    // Declared outside the loops so that it also clears the hook when an assertion returns from
    // the middle of a round.
    const DigestHookScope hookScope;
    for (const Change& change : changes) {
        for (const When when : {When::BeforeAnyRead, When::WhileTheDigestsAreMade, When::AfterTheDigests}) {
            SCOPED_TRACE(std::string(change.name) + (when == When::BeforeAnyRead            ? ", before any read"
                                                     : when == When::WhileTheDigestsAreMade ? ", while digests are made"
                                                                                            : ", after the digests"));
            storeFrames(path(), frameQty);
            // Only the first run of the hook applies the change. A second run must not reach
            // set_value, because a promise can be fulfilled only once.
            std::atomic<int> hookRuns{0};
            std::promise<void> applied;
            // Set before the container is opened, so no digest can be made before the hook is
            // there.
            Storage::setDigestHook([&] {
                if (when == When::WhileTheDigestsAreMade && hookRuns++ == 0) {
                    change.apply(path());
                    applied.set_value();
                }
            });
            // Declared after the counter and the promise and therefore destroyed before them,
            // while the hook's references are still valid.
            Storage storage(path(), Storage::ReadWrite);
            if (when == When::BeforeAnyRead)
                change.apply(path());
            // The first read starts the digests; a flush waits for them. A file whose frames another program
            // wrote may refuse its frames from then on.
            const QString read = failureOf([&] {
                // Frame 2 holds 'A' + 2, a 'C'. Other bytes are turned into an exception, so a
                // failed read and a wrong one both arrive as text in the same variable.
                if (storage.readFrame(2) != QByteArray(600, 'C'))
                    throw Storage::Exception(path(), QStringLiteral("frame 2 reads other bytes"));
            });
            if (change.unchanged)
                ASSERT_EQ(read, QString());
            // The digests' thread has made the change and goes on reading the frames.
            if (when == When::WhileTheDigestsAreMade)
                ASSERT_EQ(applied.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
            // The flush waits for the digests, so they are complete when it returns, and the
            // change comes certainly after them.
            if (when == When::AfterTheDigests) {
                storage.setValue(QStringLiteral("operator"), QStringLiteral("0"));
                ASSERT_EQ(failureOf([&] { storage.flush(); }), QString());
                change.apply(path());
            }
            storage.setValue(QStringLiteral("operator"), QStringLiteral("A"));
            const QString first = failureOf([&] { storage.flush(); });
            if (when == When::WhileTheDigestsAreMade)
                EXPECT_GE(hookRuns.load(), 1) << "the change was made while the digests were";
            Storage::setDigestHook(nullptr);
            // For the control case the refusal is the result, so the later saves are skipped for
            // it.
            if (!change.unchanged) {
                EXPECT_TRUE(first.startsWith(wrapped(path(), QStringLiteral("Could not write file: the file changed "
                                                                            "on disk"))))
                    << qPrintable(first);
                continue;
            }
            EXPECT_EQ(first, QString());
            // Every later save as well, and with a touch between them.
            setTime(path(), 1400000000);
            // The touch before this leaves times that no flush of the container has produced, so
            // this save has to recognise its own contents again.
            storage.setValue(QStringLiteral("operator"), QStringLiteral("B"));
            EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
            storage.setValue(QStringLiteral("operator"), QStringLiteral("C"));
            EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
            storage.close(false);
            Storage reread(path(), Storage::ReadOnly);
            EXPECT_EQ(reread.value(QStringLiteral("operator")).toString(), QStringLiteral("C"));
            ASSERT_EQ(reread.frameCount(), frameQty);
            for (int id = 0; id < frameQty; ++id)
                EXPECT_EQ(reread.readFrame(quint64(id)), QByteArray(600, char('A' + id % 26))) << id;
        }
    }
}

TEST_F(StorageWriteTest, twoContainersSavingOneFileInTurnKeepItsSizeOnceTheirTablesHaveFoundTheirPlaces)
{
    constexpr int frameQty = 50;
    storeFrames(path(), frameQty);
    Storage a(path(), Storage::ReadWrite);
    Storage b(path(), Storage::ReadWrite);
    QVector<qint64> sizes;
    for (int save = 0; save < 10; ++save) {
        SCOPED_TRACE(save);
        // Container a saves in the even rounds and b in the odd ones, so from the second round on
        // the other container has saved in between.
        Storage& saver = save % 2 == 0 ? a : b;
        saver.setValue(QStringLiteral("operator"), QString::number(save));
        // 3000 bytes make the value table large enough that appending it with every save would
        // show clearly in the file size. The letter alternates between 'a' and 'b', so the two
        // containers' tables differ.
        saver.setValue(QStringLiteral("config"), QByteArray(3000, char('a' + save % 2)));
        ASSERT_EQ(failureOf([&] { saver.flush(); }), QString());
        // Taken right after the save. Ten sizes are collected, and those of saves 4 to 9 are
        // compared with that of save 3.
        sizes.append(QFileInfo(path()).size());
        Storage reread(path(), Storage::ReadOnly);
        EXPECT_FALSE(reread.isDamaged());
        EXPECT_EQ(reread.value(QStringLiteral("operator")).toString(), QString::number(save));
        ASSERT_EQ(reread.frameCount(), frameQty);
        EXPECT_EQ(reread.readFrame(frameQty - 1), QByteArray(600, char('A' + (frameQty - 1) % 26)));
    }
    // The first saves may each put a table behind the last; from then on every save finds room in front.
    for (int save = 4; save < sizes.size(); ++save)
        EXPECT_EQ(sizes.at(save), sizes.at(3))
            << "save " << save << ": " << sizes.at(save - 1) << " -> " << sizes.at(save);
}

namespace {

// Runs body as the user nobody (real and effective, as the system asks whether a file may be written), the
// superuser kept as the saved identity to come back; as it is when the test does not run as the superuser.
template <typename Body>
void asNobody(Body body)
{
    // Only the superuser can change to another user id. Otherwise body simply runs as the current
    // user.
    const bool root = ::geteuid() == 0;
    // The third argument keeps 0 as the saved id. Without it the process could not return to the
    // superuser.
    if (root)
        ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
    // An assertion that fails inside a lambda returns from the lambda only, so the identity is
    // still restored below.
    body();
    if (root)
        ASSERT_EQ(::setresuid(0, 0, 0), 0);
}

} // namespace

TEST_F(StorageWriteTest, aFileOpenedReadOnlyAndMadeWritableSavesAndOneMadeReadOnlyWhileOpenIsRefusedAtTheFlush)
{
    // A folder and a file others may reach; the file is the superuser's, so that only its mode lets nobody write.
    QTemporaryDir dir(QStringLiteral("/tmp/zor-writable-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // QTemporaryDir makes its folder for the owner alone. Others need to enter and read it, or
    // nobody would fail at the folder before the file's mode mattered.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                      QFile::ExeGroup));
    const QString file = dir.filePath(QStringLiteral("plate.duzozi"));
    storeFrames(file, 8);
    const QByteArray file8 = QFile::encodeName(file);
    const QByteArray before = readFile(file);

    // Read-only when opened, writable since.
    ASSERT_EQ(::chmod(file8.constData(), 0444), 0);
    asNobody([&] {
        Storage storage(file, Storage::ReadOnly);
        EXPECT_FALSE(storage.makeWritable()) << "nobody may write it yet";
        EXPECT_FALSE(storage.isWritable());
        // Only the owner or the superuser may change a mode, so the failure also proves that the
        // change of user took effect.
        ASSERT_EQ(::chmod(file8.constData(), 0666), -1) << "nobody cannot change its mode";
        // The mode has to be changed as the superuser, and the id goes back to nobody before the
        // container is asked again. As the superuser, makeWritable would succeed whatever the mode
        // was.
        ASSERT_EQ(::setresuid(0, 0, 0), 0);
        ASSERT_EQ(::chmod(file8.constData(), 0666), 0);
        ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        // The same container becomes writable without being closed, and asking it again after an
        // earlier refusal is allowed.
        EXPECT_TRUE(storage.makeWritable());
        EXPECT_TRUE(storage.isWritable());
        storage.setValue(QStringLiteral("operator"), QStringLiteral("A"));
        EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
        // Frames 0 to 7 were stored before, so this is the ninth and a new one. It shows that
        // appending works as well as saving values.
        storage.writeFrame(8, QByteArray(600, 'z'));
        EXPECT_EQ(failureOf([&] { storage.close(true); }), QString());
    });
    {
        Storage reread(file, Storage::ReadOnly);
        EXPECT_EQ(reread.value(QStringLiteral("operator")).toString(), QStringLiteral("A"));
        EXPECT_EQ(reread.frameCount(), 9);
        EXPECT_EQ(reread.readFrame(8), QByteArray(600, 'z'));
    }

    // Writable when opened, read-only since: nothing is written through the descriptor opened before.
    asNobody([&] {
        Storage storage(file, Storage::ReadWrite);
        ASSERT_TRUE(storage.isWritable());
        ASSERT_EQ(::setresuid(0, 0, 0), 0);
        ASSERT_EQ(::chmod(file8.constData(), 0444), 0);
        ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        // Read after the mode was changed and before the flush, so a difference can only come from
        // the flush.
        const QByteArray held = readFile(file);
        storage.setValue(QStringLiteral("operator"), QStringLiteral("B"));
        // The system checks the mode when a file is opened, not at later writes. A write through
        // the open descriptor would succeed, so the container has to ask about the permission
        // itself.
        EXPECT_EQ(failureOf([&] { storage.flush(); }),
                  wrapped(file, QStringLiteral("Could not write file: the file may not be written any more (it was "
                                               "made read-only)")));
        // The refused flush has turned the container read-only, and makeWritable has to be called
        // before it saves again.
        EXPECT_FALSE(storage.isWritable());
        EXPECT_TRUE(readFile(file) == held) << "the file stays as it was";
        EXPECT_FALSE(storage.makeWritable());
        // Writable again: the same container saves.
        ASSERT_EQ(::setresuid(0, 0, 0), 0);
        ASSERT_EQ(::chmod(file8.constData(), 0666), 0);
        ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        EXPECT_TRUE(storage.makeWritable());
        storage.setValue(QStringLiteral("operator"), QStringLiteral("C"));
        EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
        storage.close(false);
    });
    Storage reread(file, Storage::ReadOnly);
    EXPECT_EQ(reread.value(QStringLiteral("operator")).toString(), QStringLiteral("C"));
    // The eight frames and the one added: neither the refused flush nor the save after it changed
    // the number.
    EXPECT_EQ(reread.frameCount(), 9);
    EXPECT_NE(before, readFile(file));
}

TEST_F(StorageWriteTest, framesWrittenSinceTheLastFlushStayReadableAfterATouchAndTheNextFlushKeepsThem)
{
    storeFrames(path(), 10);
    Storage storage(path(), Storage::ReadWrite);
    ASSERT_EQ(storage.readFrame(0), QByteArray(600, 'A'));
    // A recorder goes on: frames the stored tables do not index yet.
    for (int id = 10; id < 15; ++id)
        storage.writeFrame(quint64(id), QByteArray(600, char('A' + id % 26)));
    // Moves the file's times while frames 10 to 14 are known only to the container's index in
    // memory. Taking the stored tables over at this point would lose them.
    setTime(path(), 1500000000);
    std::vector<quint64> ids;
    for (quint64 id = 0; id < 15; ++id)
        ids.push_back(id);
    // Reads all 15 frames in one call, so stored and not yet indexed frames pass through the same
    // batch.
    Storage::FrameBatch batch;
    storage.readFrames(ids.data(), int(ids.size()), batch);
    // k is both the place in the batch and the frame id, because ids holds 0 to 14 in order.
    for (int k = 0; k < int(ids.size()); ++k) {
        EXPECT_FALSE(batch.isLost(k)) << k;
        ASSERT_NE(batch.data(k), nullptr) << k;
        // The batch hands out a bare pointer, so the frame size of 600 has to be given here.
        EXPECT_TRUE(QByteArray(batch.data(k), 600) == QByteArray(600, char('A' + k % 26))) << k;
    }
    // The container's own new frames and a touch together must not be reported as a change by
    // another program.
    EXPECT_FALSE(storage.hasChangedOnDisk());
    EXPECT_EQ(failureOf([&] { storage.flush(); }), QString());
    storage.close(false);
    Storage reread(path(), Storage::ReadOnly);
    // Ten frames from the first recording and five from the second, now read from the stored
    // index.
    ASSERT_EQ(reread.frameCount(), 15);
    EXPECT_EQ(reread.readFrame(14), QByteArray(600, char('A' + 14)));
}
