#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"
#include "hcl/StoredFrame.h"
#include "storage/Storage.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QVector>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include <unistd.h>

using zor::Storage;
using zor::hcl::FrameData;
using zor::hcl::ScanHeader;
using zor::hcl::StoredFrameForm;

namespace {

constexpr quint64 anyId = std::numeric_limits<quint64>::max();

ScanHeader::Fields scanFields(quint32 scanIndex, quint32 samples)
{
    ScanHeader::Fields f;
    f.scanIndex = scanIndex;
    f.scanCount = 2;
    f.beamCount = 2;
    f.sampleCount = samples;
    return f;
}

// A frame as a recorder writes it: two scan blocks of two beams of ten samples (328 bytes each), every sample 7.
QByteArray recordedFrame()
{
    const QVector<ScanHeader::Fields> scans = {scanFields(0, 10), scanFields(1, 10)};
    QByteArray frame(int(FrameData::recordSize(scans)), '\x07');
    auto* bytes = reinterpret_cast<uchar*>(frame.data());
    std::memset(bytes, 0, ScanHeader::size);
    ScanHeader::write(bytes, scans[0]);
    const int second = int(ScanHeader::blockSize(2, 10, 0));
    std::memset(bytes + second, 0, ScanHeader::size);
    ScanHeader::write(bytes + second, scans[1]);
    return frame;
}

constexpr int secondBlock = 256 + 2 * 16 + 2 * 2 * 10;

// Bytes of the recorded frame from byte `from` written over by `byte`.
QByteArray writtenOver(int from, char byte = '\xff', int length = 64)
{
    QByteArray frame = recordedFrame();
    frame.replace(from, length, QByteArray(length, byte));
    return frame;
}

QByteArray withScan(int at, const ScanHeader::Fields& fields)
{
    QByteArray frame = recordedFrame();
    ScanHeader::write(reinterpret_cast<uchar*>(frame.data()) + at, fields);
    return frame;
}

struct Shape
{
    const char* what;
    QByteArray bytes;
    StoredFrameForm form;
};

// Every shape a stored frame's bytes can take, as a user's file may hold it after another program wrote into it.
QVector<Shape> shapes()
{
    ScanHeader::Fields oneScan = scanFields(0, 10);
    oneScan.scanCount = 1;
    return {
        {"whole", recordedFrame(), StoredFrameForm::Recorded},
        // Samples are not judged: any values are an echo (the last block's, up to the frame's end).
        {"samples written over", writtenOver(secondBlock + 256 + 2 * 16, '\xff', 2 * 2 * 10),
         StoredFrameForm::Recorded},
        {"written over from byte 0", writtenOver(0), StoredFrameForm::Damaged},
        {"written over from byte 16", writtenOver(16), StoredFrameForm::Damaged},
        {"written over inside the second block's header", writtenOver(secondBlock + 16), StoredFrameForm::Damaged},
        {"zeros from byte 0", writtenOver(0, '\0'), StoredFrameForm::Damaged},
        {"first header says one scan of the two", withScan(0, oneScan), StoredFrameForm::Damaged},
        {"second block ends before the frame does", withScan(secondBlock, scanFields(1, 5)), StoredFrameForm::Damaged},
        {"second block reaches past the frame", withScan(secondBlock, scanFields(1, 11)), StoredFrameForm::Damaged},
    };
}

class StoredFrameTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("frames.duzozi")); }

    // Frame id i holds shape i.
    std::unique_ptr<Storage> writeShapes(Storage::OpenMode mode)
    {
        auto storage = std::make_unique<Storage>(path(), Storage::ReadWriteTruncate);
        const QVector<Shape> all = shapes();
        for (int i = 0; i < all.size(); ++i)
            storage->writeFrame(quint64(i), all[i].bytes);
        if (mode == Storage::ReadWriteTruncate)
            return storage;
        storage->close(true);
        return std::make_unique<Storage>(path(), mode);
    }

    QTemporaryDir m_dir;
};

} // namespace

// Frames mapped from the opened file and frames written since it was opened (read from its descriptor) are judged
// alike, one at a time and over a range.
TEST_F(StoredFrameTest, everyShapeIsJudgedByItsHeadersAloneWhetherMappedOrWrittenSinceTheOpen)
{
    const QVector<Shape> all = shapes();
    for (const Storage::OpenMode mode : {Storage::ReadOnly, Storage::ReadWriteTruncate}) {
        const std::unique_ptr<Storage> storage = writeShapes(mode);
        for (int i = 0; i < all.size(); ++i) {
            const char* where = mode == Storage::ReadOnly ? " (mapped)" : " (written since the open)";
            EXPECT_EQ(zor::hcl::storedFrameForm(*storage, quint64(i)), all[i].form) << all[i].what << where;
            const qint64 expected = all[i].form == StoredFrameForm::Damaged ? i : -1;
            EXPECT_EQ(zor::hcl::firstDamagedFrame(*storage, quint64(i), quint64(i)), expected) << all[i].what << where;
        }
        // Shapes 0 and 1 keep the record's form, 2 is the first damaged.
        EXPECT_EQ(zor::hcl::firstDamagedFrame(*storage, 0, anyId), 2);
        EXPECT_EQ(zor::hcl::firstDamagedFrame(*storage, 0, 1), -1);
        EXPECT_EQ(zor::hcl::firstDamagedFrame(*storage, 5, anyId), 5);
    }
}

TEST_F(StoredFrameTest, anIdTheFileDoesNotHoldIsAbsentAndPassedOver)
{
    const std::unique_ptr<Storage> storage = writeShapes(Storage::ReadOnly);
    const quint64 past = quint64(shapes().size());
    EXPECT_EQ(zor::hcl::storedFrameForm(*storage, past), StoredFrameForm::Absent);
    EXPECT_EQ(zor::hcl::firstDamagedFrame(*storage, past, anyId), -1);
}

// An index entry whose offset holds no whole frame of the file (past its end) names a frame the recording claims and
// the file cannot give: judged damaged like a frame written over, so that the views note it and an export holding it
// is refused, as the open's warning says. Frames the index places inside the file keep their form.
TEST_F(StoredFrameTest, aFrameTheIndexPlacesOutsideTheFileIsDamaged)
{
    const QByteArray whole = recordedFrame();
    {
        Storage writer(path(), Storage::ReadWriteTruncate);
        for (quint64 id = 0; id < 4; ++id)
            writer.writeFrame(id, whole);
        writer.close(true);
    }
    QByteArray bytes;
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    const qint64 indexAt = qFromBigEndian<qint64>(bytes.constData() + 24);
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + indexAt);
    ASSERT_EQ(count, 4u);
    bool moved = false;
    for (quint32 i = 0; i < count; ++i) {
        char* entry = bytes.data() + indexAt + 4 + 16 * qint64(i);
        if (qFromBigEndian<qint64>(entry) == 2) {
            qToBigEndian<qint64>(qint64(bytes.size()) * 4, entry + 8);
            moved = true;
        }
    }
    ASSERT_TRUE(moved);
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const Storage storage(path(), Storage::ReadOnly);
    ASSERT_EQ(storage.unreadableFrameCount(), 1);
    EXPECT_EQ(zor::hcl::storedFrameForm(storage, 1), StoredFrameForm::Recorded);
    EXPECT_EQ(zor::hcl::storedFrameForm(storage, 2), StoredFrameForm::Damaged);
    EXPECT_EQ(zor::hcl::storedFrameForm(storage, 3), StoredFrameForm::Recorded);
    EXPECT_EQ(zor::hcl::firstDamagedFrame(storage, 0, anyId), 2);
    EXPECT_EQ(zor::hcl::firstDamagedFrame(storage, 0, 1), -1);
    EXPECT_EQ(zor::hcl::firstDamagedFrame(storage, 3, anyId), -1);
    EXPECT_EQ(zor::hcl::storedFrameForm(storage, 4), StoredFrameForm::Absent) << "an id the index does not hold";
}

// The lowest damaged id whatever order the frames were written in, across batches of many frames.
TEST_F(StoredFrameTest, theLowestDamagedFrameOfARangeIsFoundAmongManyFramesWrittenOutOfOrder)
{
    const QByteArray whole = recordedFrame();
    const QHash<quint64, QByteArray> damaged = {
        {1500, writtenOver(16)}, {300, writtenOver(secondBlock + 16)}, {2999, writtenOver(0)}};
    {
        Storage writer(path(), Storage::ReadWriteTruncate);
        for (quint64 id = 3000; id-- > 0;)
            writer.writeFrame(id, damaged.value(id, whole));
        EXPECT_EQ(zor::hcl::firstDamagedFrame(writer, 0, anyId), 300);
        writer.close(true);
    }
    const Storage storage(path(), Storage::ReadOnly);
    struct Case
    {
        quint64 lowest;
        quint64 highest;
        qint64 first;
    };
    const Case cases[] = {
        {0, anyId, 300},    {0, 299, -1},        {301, anyId, 1500}, {301, 1499, -1},
        {1500, 1500, 1500}, {1501, anyId, 2999}, {3000, anyId, -1},  {2999, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zor::hcl::firstDamagedFrame(storage, c.lowest, c.highest), c.first)
            << "frames " << c.lowest << " to " << c.highest;
}

// A frame another program cut from the file, wholly or in part, is refused as a single read refuses it, never judged
// damaged or passed over; the frames before the cut keep their form.
TEST_F(StoredFrameTest, aFrameTheFileLostIsRefusedAsAReadRefusesIt)
{
    struct Case
    {
        const char* what;
        qint64 keptOfFrame3;
    };
    const Case cases[] = {{"cut inside frame 3", 100}, {"cut before frame 3", 0}};
    for (const Case& c : cases) {
        const QByteArray whole = recordedFrame();
        {
            Storage writer(path(), Storage::ReadWriteTruncate);
            for (quint64 id = 0; id < 6; ++id)
                writer.writeFrame(id, whole);
            writer.close(true);
        }
        Storage storage(path(), Storage::ReadOnly);
        const qint64 offset = storage.lockFrameIndex().value(3, -1);
        storage.unlockFrameIndex(false);
        ASSERT_GE(offset, Storage::headerSize) << c.what;
        ASSERT_EQ(::truncate(QFile::encodeName(path()).constData(), offset + c.keptOfFrame3), 0) << c.what;
        EXPECT_EQ(zor::hcl::storedFrameForm(storage, 2), StoredFrameForm::Recorded) << c.what;
        EXPECT_EQ(zor::hcl::firstDamagedFrame(storage, 0, 2), -1) << c.what;
        EXPECT_THROW(zor::hcl::storedFrameForm(storage, 3), Storage::Exception) << c.what;
        EXPECT_THROW(zor::hcl::firstDamagedFrame(storage, 0, anyId), Storage::Exception) << c.what;
        EXPECT_EQ(storage.firstLostFrame(), 3) << c.what;
    }
}
