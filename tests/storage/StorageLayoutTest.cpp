/*
 * Pins the container file down to its bytes and checks how an open container behaves when the file
 * changes under it. The usual pattern is to store values or frames in an inner scope, so that the
 * first Storage is gone, and then to look at the raw bytes or open the file again. The layout
 * relied on is a header of 32 bytes with the index offset at byte 24, big-endian, then the frames,
 * the index and the values. The truncation cases cut the file while a Storage has it open and
 * expect lost frames to be refused.
 */
#include "storage/Storage.h"
#include "storage/StorageTestUtil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using zor::Storage;
using namespace zor::test;

namespace {

class StorageLayoutTest : public StorageFileTest
{
};

QByteArray variantHeader(quint32 type)
{
    // QVariant's stream form: the type number as four big-endian bytes, then a null flag, so type
    // 10 gives 00 00 00 0a 00.
    return be32(type) + QByteArray(1, '\0');
}

} // namespace

TEST_F(StorageLayoutTest, newContainerWithOneValueHasTheGoldenBytes)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.setValue(QStringLiteral("appVersion"), QStringLiteral("3.11.7"));
        storage.close(true);
    }
    QByteArray bytes = readFile(path());

    // The fourth group is the index offset, 0x20 = 32: without frames the index starts right
    // behind the header, and the last four bytes are its count of 0.
    const QByteArray expectedHead = QByteArray::fromHex("a33dfa861e94e4d1"
                                                        "0000000000000003"
                                                        "0000000000000000"
                                                        "0000000000000020"
                                                        "00000000");
    ASSERT_GE(bytes.size(), expectedHead.size());
    EXPECT_EQ(bytes.left(expectedHead.size()).toHex().toStdString(), expectedHead.toHex().toStdString());

    // The save date differs from run to run: its nine bytes (date, time, timeSpec) are masked.
    const QByteArray dateKey = streamedString(QStringLiteral("save date")) + variantHeader(16);
    // The key carries the type header too, so the masked bytes begin exactly at the value.
    const int dateAt = bytes.indexOf(dateKey);
    ASSERT_GE(dateAt, 0);
    bytes.replace(dateAt + dateKey.size(), 9, QByteArray(9, 'X'));

    // Order of the entries: Qt's hash order with the tests' fixed seed, streamed last to first.
    const QByteArray appVersion =
        streamedString(QStringLiteral("appVersion")) + variantHeader(10) + streamedString(QStringLiteral("3.11.7"));
    // Only appVersion was set; storing adds this entry and the save date, hence the count of 3.
    // The size is 0 because no frame was written.
    const QByteArray frameSize = streamedString(QStringLiteral("fixedFrameSize")) + variantHeader(3) + be32(0);
    const QByteArray saveDate = dateKey + QByteArray(9, 'X');
    const QByteArray expected = expectedHead + be32(3) + frameSize + appVersion + saveDate;
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());
}

TEST_F(StorageLayoutTest, saveDateIsTheLocalTimeOfTheFlush)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    {
        Storage storage(path(), Storage::ReadWrite);
        // An unmodified container is not written at all, so some value has to be set for a save
        // date to exist.
        storage.setValue(QStringLiteral("a"), 1);
    }
    Storage storage(path(), Storage::ReadOnly);
    const QVariant saved = storage.value(QStringLiteral("save date"));
    EXPECT_EQ(saved.userType(), QMetaType::QDateTime);
    EXPECT_GE(saved.toDateTime(), before);
    EXPECT_LE(saved.toDateTime(), QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(storage.value(QStringLiteral("fixedFrameSize")).userType(), QMetaType::UInt);
}

TEST_F(StorageLayoutTest, framesFollowTheHeaderAndTheIndexFollowsTheFrames)
{
    const int frameSize = 472;
    {
        Storage storage(path(), Storage::ReadWriteTruncate);
        // The ids are out of order to show that frames lie in the order of writing, not of their
        // ids.
        storage.writeFrame(7, frameOf(frameSize, 'a'));
        storage.writeFrame(3, frameOf(frameSize, 'b'));
        storage.writeFrame(9, frameOf(frameSize, 'c'));
        storage.close(true);
    }
    const QByteArray bytes = readFile(path());
    const qint64 indexOffset = qFromBigEndian<qint64>(bytes.constData() + 24);
    // 32 + 3 * 472 = 1448; the index then begins with its entry count, as the last check reads it.
    EXPECT_EQ(indexOffset, 32 + 3 * frameSize);
    EXPECT_EQ(bytes.mid(32, frameSize), frameOf(frameSize, 'a'));
    EXPECT_EQ(bytes.mid(32 + frameSize, frameSize), frameOf(frameSize, 'b'));
    EXPECT_EQ(bytes.mid(32 + 2 * frameSize, frameSize), frameOf(frameSize, 'c'));
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + indexOffset), 3u);
}

TEST_F(StorageLayoutTest, createdAndClosedWithoutChangesStaysEmpty)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.close(true);
    }
    EXPECT_TRUE(QFileInfo::exists(path()));
    // Not even a header is written when nothing was changed.
    EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(StorageLayoutTest, valuesAndFramesSurviveReopeningReadOnly)
{
    const QDateTime recorded(QDate(2024, 5, 17), QTime(8, 30, 15), Qt::UTC);
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.setValue(QStringLiteral("unitSerial"), QStringLiteral("ZX-0042"));
        storage.setValue(QStringLiteral("configFileVersion"), QVariant(qulonglong(12)));
        storage.setValue(QStringLiteral("config"), QByteArray("<config/>"));
        storage.setValue(QStringLiteral("frameVersion"), QVariant(uint(1)));
        storage.setValue(QStringLiteral("dateOfRecording"), recorded);
        for (quint64 id = 0; id < 5; ++id)
            storage.writeFrame(id, frameOf(100, char('0' + id)));
        storage.close(true);
    }
    Storage storage(path(), Storage::ReadOnly);
    EXPECT_FALSE(storage.isWritable());
    EXPECT_EQ(storage.value(QStringLiteral("unitSerial")).toString(), QStringLiteral("ZX-0042"));
    // The type has to survive with the number: toULongLong alone would convert from other types
    // and hide a change.
    EXPECT_EQ(storage.value(QStringLiteral("configFileVersion")).userType(), QMetaType::ULongLong);
    EXPECT_EQ(storage.value(QStringLiteral("configFileVersion")).toULongLong(), 12u);
    EXPECT_EQ(storage.value(QStringLiteral("config")).toByteArray(), QByteArray("<config/>"));
    EXPECT_EQ(storage.value(QStringLiteral("frameVersion")).userType(), QMetaType::UInt);
    EXPECT_EQ(storage.value(QStringLiteral("dateOfRecording")).toDateTime(), recorded);
    EXPECT_EQ(storage.value(QStringLiteral("fixedFrameSize")).toUInt(), 100u);
    // Five values were set here; fixedFrameSize, taken from the frames' 100 bytes, and the save
    // date make seven.
    EXPECT_EQ(storage.values().size(), 7);
    EXPECT_EQ(storage.value(QStringLiteral("missing"), 5).toInt(), 5);
    ASSERT_EQ(storage.frameCount(), 5);
    for (quint64 id = 0; id < 5; ++id)
        EXPECT_EQ(storage.readFrame(id), frameOf(100, char('0' + id))) << id;
}

TEST_F(StorageLayoutTest, rewritingAnIndexedIdReplacesTheFrameInPlace)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.writeFrame(1, frameOf(64, 'a'));
        storage.writeFrame(2, frameOf(64, 'b'));
        storage.close(true);
    }
    const QByteArray before = readFile(path());
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.writeFrame(1, frameOf(64, 'z'));
        EXPECT_EQ(storage.frameCount(), 2);
        EXPECT_EQ(storage.readFrame(1), frameOf(64, 'z'));
        storage.close(true);
    }
    // The frames stay where they were; the new index goes behind the stored one.
    const QByteArray after = readFile(path());
    // An offset at or past the old file's end means the new index overwrote none of the old file;
    // the two frames keep their places at 32 and 32 + 64 = 96.
    EXPECT_GE(qFromBigEndian<qint64>(after.constData() + 24), before.size());
    EXPECT_EQ(after.mid(32, 64), frameOf(64, 'z'));
    EXPECT_EQ(after.mid(96, 64), frameOf(64, 'b'));
    Storage storage(path(), Storage::ReadOnly);
    EXPECT_EQ(storage.frameCount(), 2);
}

TEST_F(StorageLayoutTest, aFileShortenedWhileOpenRefusesTheFramesItLostAndKeepsTheRest)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        for (quint64 id = 0; id < 4; ++id)
            storage.writeFrame(id, frameOf(4096, char('a' + id)));
        storage.close(true);
    }
    Storage storage(path(), Storage::ReadOnly);
    // The frame is fetched before the cut, since it must refer to the mapped file for the zeros
    // below to mean anything.
    const Storage::Frame held = storage.readFrame(3);
    ASSERT_EQ(held, frameOf(4096, 'd'));
    ASSERT_FALSE(storage.hasChangedOnDisk());

    // Another program cuts the file inside the second frame.
    ASSERT_EQ(::truncate(QFile::encodeName(path()).constData(), 32 + 4096 + 100), 0);

    // A frame held from the mapping whose pages the file lost reads as zeros instead of killing the process.
    EXPECT_EQ(held, QByteArray(4096, '\0'));
    EXPECT_TRUE(storage.hasChangedOnDisk());
    EXPECT_EQ(storage.readFrame(0), frameOf(4096, 'a'));
    // Frame 1 starts at 4128 and the file now ends at 4228, so 100 of its bytes are left; it is
    // refused whole, not returned short.
    for (quint64 id : {1, 2, 3}) {
        const QString failure = failureOf([&] { storage.readFrame(id); });
        EXPECT_TRUE(failure.contains(QStringLiteral("the file changed on disk"))) << id << qPrintable(failure);
    }
    EXPECT_TRUE(storage.hasChangedOnDisk());
    // Nothing was written to the file meanwhile.
    EXPECT_EQ(QFileInfo(path()).size(), 32 + 4096 + 100);
}

// A loss that only a read of zeros in place found is told once the reader asks, and framesLost says it once: a
// view of every frame then draws those frames again as lost.
TEST_F(StorageLayoutTest, aLossReadOnlyAsZerosInPlaceIsToldWhenTheReaderAsksAndSaidOnce)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        for (quint64 id = 0; id < 4; ++id)
            storage.writeFrame(id, frameOf(4096, char('a' + id)));
        storage.close(true);
    }
    Storage storage(path(), Storage::ReadOnly);
    int said = 0;
    QObject::connect(&storage, &Storage::framesLost, [&] { ++said; });
    const Storage::Frame held = storage.readFrame(2);
    ASSERT_EQ(::truncate(QFile::encodeName(path()).constData(), 32 + 2 * 4096), 0);
    // The file now ends at 8224, where frame 2 begins, so its whole content is gone and reading
    // the handle gives zeros without an exception.
    EXPECT_EQ(held, QByteArray(4096, '\0'));
    // The read in place throws nothing, so noticeLoss has to find the loss; the second call checks
    // that it is not announced again.
    storage.noticeLoss();
    storage.noticeLoss();
    // Delivers a signal that may have been queued before the counter is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(said, 1);
    EXPECT_EQ(storage.firstLostFrame(), 2);
    // A refused read is another way to meet the same loss and must not raise the count either.
    EXPECT_FALSE(failureOf([&] { storage.readFrame(3); }).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(said, 1) << "the loss is said once";
}

TEST_F(StorageLayoutTest, aShortenedFileIsNotFlushedOverAsIfItsFramesWereStillThere)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        for (quint64 id = 0; id < 4; ++id)
            storage.writeFrame(id, frameOf(4096, char('a' + id)));
        storage.close(true);
    }
    Storage storage(path(), Storage::ReadWrite);
    ASSERT_EQ(::truncate(QFile::encodeName(path()).constData(), 32 + 4096), 0);
    const QByteArray cut = readFile(path());
    // Gives the flush a reason to write: an index written now would name frames 1 to 3, which the
    // cut removed.
    storage.setValue(QStringLiteral("appVersion"), QStringLiteral("9.9"));
    const QString failure = failureOf([&] { storage.flush(); });
    EXPECT_TRUE(failure.contains(QStringLiteral("the file changed on disk"))) << qPrintable(failure);
    EXPECT_TRUE(storage.hasChangedOnDisk());
    EXPECT_TRUE(readFile(path()) == cut) << "an index of frames that are gone is never written";
    // close(true) would run the refused flush again.
    storage.close(false);
}

TEST_F(StorageLayoutTest, framesShowWhatWasWrittenLast)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        for (quint64 id = 0; id < 3; ++id)
            storage.writeFrame(id, frameOf(256, char('a' + id)));
        storage.close(true);
    }
    Storage storage(path(), Storage::ReadWrite);
    // This frame was stored before opening and so comes from the mapping; frame 3 below is
    // appended afterwards and comes as a copy.
    const Storage::Frame first = storage.readFrame(1);
    EXPECT_EQ(first, frameOf(256, 'b'));
    storage.writeFrame(3, frameOf(256, 'd'));
    EXPECT_EQ(storage.readFrame(3), frameOf(256, 'd'));

    // A frame rewritten in place shows the new bytes, also through the handle read before: it refers to the
    // mapped file; one read from the file after opening is a copy and keeps the old ones.
    const Storage::Frame appended = storage.readFrame(3);
    storage.writeFrame(1, frameOf(256, 'q'));
    storage.writeFrame(3, frameOf(256, 'r'));
    EXPECT_EQ(storage.readFrame(1), frameOf(256, 'q'));
    EXPECT_EQ(first, frameOf(256, 'q'));
    EXPECT_EQ(storage.readFrame(3), frameOf(256, 'r'));
    EXPECT_EQ(appended, frameOf(256, 'd'));
}

TEST_F(StorageLayoutTest, legacyIndexEditingIsWrittenByTheNextFlush)
{
    {
        Storage storage(path(), Storage::ReadWrite);
        storage.writeFrame(10, frameOf(32, 'a'));
        storage.writeFrame(11, frameOf(32, 'b'));
        storage.close(true);
    }
    {
        Storage storage(path(), Storage::ReadWrite);
        // Edits go straight into the hash behind this reference; unlockFrameIndex ends them, and
        // its argument tells whether they count as a modification to be stored.
        QHash<quint64, qint64>& index = storage.lockFrameIndex();
        const qint64 first = index.value(10);
        const qint64 second = index.value(11);
        index.clear();
        // The ids 10 and 11 become 0 and 1 at the same offsets, so the frames are renamed without
        // moving a byte.
        index.insert(0, first);
        index.insert(1, second);
        storage.unlockFrameIndex(true);
        EXPECT_TRUE(storage.isModified());
        storage.setValue(QStringLiteral("patched"), true);
        storage.flush();
    }
    Storage storage(path(), Storage::ReadOnly);
    EXPECT_EQ(storage.frameCount(), 2);
    EXPECT_EQ(storage.readFrame(0), frameOf(32, 'a'));
    EXPECT_EQ(storage.readFrame(1), frameOf(32, 'b'));
    EXPECT_TRUE(storage.readFrame(10).isNull());

    // Read-only: the edited index lives in memory only.
    QHash<quint64, qint64>& index = storage.lockFrameIndex();
    index.insert(5, index.value(0));
    storage.unlockFrameIndex(false);
    EXPECT_FALSE(storage.isModified());
    // Two ids may share an offset: 5 now reads the frame of 0.
    EXPECT_EQ(storage.readFrame(5), frameOf(32, 'a'));
}

TEST_F(StorageLayoutTest, relativePathIsStoredAbsolute)
{
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back before the checks. The
    // path therefore has to be made absolute when it is set, not when it is asked for.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    Storage storage;
    storage.setFilePath(QStringLiteral("sub/../relative.zudav"));
    QDir::setCurrent(previous);
    EXPECT_EQ(storage.filePath(), QFileInfo(m_dir.filePath(QStringLiteral("relative.zudav"))).absoluteFilePath());
    // An empty path stays empty instead of becoming the current directory.
    storage.setFilePath(QString());
    EXPECT_TRUE(storage.filePath().isEmpty());
}

TEST_F(StorageLayoutTest, settingThePathOfAnOpenContainerFailsAndKeepsTheOldPath)
{
    Storage storage(path(), Storage::ReadWrite);
    const QString other = m_dir.filePath(QStringLiteral("other.zudav"));
    try {
        storage.setFilePath(other);
        FAIL() << "no failure";
    } catch (const Storage::Exception& e) {
        EXPECT_EQ(e.fileName(), other);
        EXPECT_EQ(
            e.message(),
            wrapped(other,
                    QStringLiteral("Trying to set file path (%1) on an already open file (%2)").arg(other, path())));
    }
    // A refused change must have no effect: path and open state are as before.
    EXPECT_EQ(storage.filePath(), path());
    EXPECT_TRUE(storage.isOpen());
}
