#include "storage/GuardedMapping.h"
#include "storage/Storage.h"
#include "storage/StorageTestUtil.h"
#include "support/DeathTestReports.h"

#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

extern char** environ;

using zor::GuardedMapping;
using zor::Storage;
using namespace zor::test;

namespace {

class StorageReadTest : public StorageFileTest
{
};

// The messages posted for the user while it lives.
class MessageCatcher : public zor::gui::MessagePresenter
{
public:
    MessageCatcher() { zor::gui::MessageQueue::setPresenter(this); }
    ~MessageCatcher() override { zor::gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString& text, const QString&, const QString& detail) override
    {
        texts.append(text);
        details.append(detail);
        return zor::gui::MessageQueue::Ok;
    }
    // Lets the queue show what was posted.
    void settle() const
    {
        QDeadlineTimer deadline(300);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QStringList texts;
    QStringList details;
};

// Bytes that never read as zeros, different in every frame.
QByteArray patternFrame(quint64 id, int size)
{
    QByteArray frame(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        frame[i] = char(1 + (id * 7 + quint64(i) * 13) % 251);
    return frame;
}

// Another program cuts the file: `truncate` run as a process of its own.
bool truncateByAnotherProcess(const QString& file, qint64 size)
{
    const QByteArray name = QFile::encodeName(file);
    const QByteArray length = QByteArray::number(size);
    char* argv[] = {const_cast<char*>("truncate"), const_cast<char*>("-s"), const_cast<char*>(length.constData()),
                    const_cast<char*>(name.constData()), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "truncate", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the file's own stored index puts each frame: read from the bytes on disk (header, then the streamed index).
QHash<quint64, qint64> indexOnDisk(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QDataStream stream(&in);
    stream.setVersion(QDataStream::Qt_4_6);
    quint64 words[4] = {};
    for (quint64& word : words)
        stream >> word;
    QHash<quint64, qint64> index;
    if (!in.seek(qint64(words[3])))
        return {};
    stream >> index;
    return index;
}

// Another program writes a few bytes into the frames of the given ids where the file's index puts them, leaving
// its size and tables as they are.
void writeIntoFrames(const QString& file, const QList<quint64>& ids)
{
    const QHash<quint64, qint64> index = indexOnDisk(file);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    for (const quint64 id : ids) {
        ASSERT_TRUE(index.contains(id)) << id;
        ASSERT_TRUE(out.seek(index.value(id) + 3));
        ASSERT_EQ(out.write("\x7f\x7f\x7f\x7f", 4), 4);
    }
}

} // namespace

// The passes read many frames a call; every one must be the frame readFrame gives, wherever it lies: in the mapped
// frames, written after opening (at the file's end), across the mapping's end, or not indexed at all.
TEST_F(StorageReadTest, framesReadInBatchesEqualFramesReadOneByOne)
{
    constexpr int size = 100; // frames that straddle pages
    QVector<QByteArray> frames;
    QVector<std::pair<quint64, qint64>> index;
    for (quint64 id = 0; id < 8; ++id) {
        frames.append(patternFrame(id, size));
        if (id != 3) // a hole in the index
            index.append({id, 32 + qint64(id) * size});
    }
    const qint64 indexOffset = 32 + 8 * size;
    index.append({9, 0});                       // offset 0 holds no frame
    index.append({10, 1 << 20});                // past the end
    index.append({11, indexOffset - size / 2}); // runs into the tables, which the file holds
    index.append({12, 16});                     // in the header
    const QByteArray table = streamedValues({{QStringLiteral("fixedFrameSize"), QVariant(uint(size))}});
    // The index as the tables will hold it once its entries are in.
    const QByteArray tail = streamedIndex(index) + table;
    writeFile(path(), containerBytes(frames, index, table));

    Storage storage(path(), Storage::ReadWrite);
    // Frames written since opening lie behind the tables, the last at the file's end; one more replaces a mapped
    // frame in place.
    for (quint64 id = 20; id < 23; ++id)
        storage.writeFrame(id, patternFrame(id, size));
    storage.writeFrame(1, patternFrame(101, size));
    ASSERT_EQ(QFileInfo(path()).size(), indexOffset + tail.size() + 3 * size);

    const QVector<QVector<quint64>> cases = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1, 0},
        {5, 6, 7, 11, 20, 21, 22},
        {22, 21, 20},
        {20, 0, 21, 1, 22, 3},
        {9, 10, 11, 12, 3, 99},
        {22},
        {},
    };
    Storage::FrameBatch batch; // one batch for all, as a pass reuses it
    for (const QVector<quint64>& ids : cases) {
        storage.readFrames(ids.constData(), ids.size(), batch);
        ASSERT_EQ(batch.count(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            const Storage::Frame single = storage.readFrame(ids[i]);
            EXPECT_FALSE(batch.isLost(i));
            if (single.isNull()) {
                EXPECT_EQ(batch.data(i), nullptr) << "id " << ids[i];
                continue;
            }
            ASSERT_NE(batch.data(i), nullptr) << "id " << ids[i];
            ASSERT_EQ(batch.frameSize(), single.size());
            EXPECT_EQ(QByteArray(batch.data(i), batch.frameSize()), single.toByteArray()) << "id " << ids[i];
        }
    }
    // What the ids name, by what was written.
    storage.readFrames(QVector<quint64>{1, 2, 22}.constData(), 3, batch);
    EXPECT_EQ(QByteArray(batch.data(0), size), patternFrame(101, size));
    EXPECT_EQ(QByteArray(batch.data(1), size), patternFrame(2, size));
    EXPECT_EQ(QByteArray(batch.data(2), size), patternFrame(22, size));
    EXPECT_EQ(storage.readFrame(11).toByteArray(), frames[7].right(size / 2) + tail.left(size / 2));
    EXPECT_FALSE(storage.hasChangedOnDisk());
}

TEST_F(StorageReadTest, aClosedContainerRefusesABatch)
{
    Storage storage(path(), Storage::ReadWrite);
    storage.writeFrame(4, patternFrame(4, 64));
    storage.close(true);
    Storage::FrameBatch batch;
    const quint64 ids[] = {4};
    EXPECT_EQ(failureOf([&] { storage.readFrames(ids, 1, batch); }),
              wrapped(path(), QStringLiteral("Cannot read frame 4, storage is closed")));
}

// Another program shortens the recording while a pass reads it on every thread: the process lives, the frames the
// file lost are refused from then on (those in flight at the cut read as zeros, never as other bytes), the frames
// it kept still read whole, and the user is told once.
TEST_F(StorageReadTest, aFileShortenedByAnotherProcessWhileEveryPassThreadReadsItLivesAndRefusesTheLostFrames)
{
    constexpr int size = 4096;
    constexpr int frameQty = 1536;
    const int threadQty = int(std::clamp(std::thread::hardware_concurrency(), 2u, 15u));
    {
        Storage seed(path(), Storage::ReadWriteTruncate);
        for (quint64 id = 0; id < quint64(frameQty); ++id)
            seed.writeFrame(id, patternFrame(id, size));
    }
    const QByteArray file = readFile(path());
    // Inside frame 700, off a page boundary.
    const qint64 cut = 32 + 700 * qint64(size) + 1000;
    const int firstLost = 700;

    MessageCatcher messages;
    Storage storage(path(), Storage::ReadOnly);
    std::atomic<bool> cutDone{false};
    std::atomic<bool> stop{false};
    std::atomic<int> passesBeforeCut{0};
    std::atomic<int> wrong{0};
    std::vector<int> refusedAfter(size_t(threadQty), 0);
    std::vector<int> keptAfter(size_t(threadQty), 0);
    std::vector<int> wrongAfter(size_t(threadQty), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadQty; ++t) {
        threads.emplace_back([&, t] {
            const int from = frameQty * t / threadQty;
            const int to = frameQty * (t + 1) / threadQty;
            Storage::FrameBatch batch;
            std::vector<quint64> ids;
            int passesAfterCut = 0;
            bool counted = false;
            while (passesAfterCut < 3 && !stop.load()) {
                const bool afterCut = cutDone.load();
                for (int first = from; first < to; first += 32) {
                    ids.clear();
                    for (int id = first; id < std::min(first + 32, to); ++id)
                        ids.push_back(quint64(id));
                    storage.readFrames(ids.data(), int(ids.size()), batch);
                    for (int i = 0; i < batch.count(); ++i) {
                        const int id = int(ids[size_t(i)]);
                        const char* data = batch.data(i);
                        const bool lost = id >= firstLost;
                        if (!data) {
                            // Refused: only what the file lost, and only as lost.
                            if (!lost || !batch.isLost(i))
                                ++wrong;
                            if (afterCut && passesAfterCut > 0)
                                ++refusedAfter[size_t(t)];
                            continue;
                        }
                        // Every byte the frame's own, or a zero of a page the file lost.
                        const char* expected = file.constData() + 32 + qint64(id) * size;
                        for (int b = 0; b < size; ++b) {
                            if (data[b] != expected[b] && !(data[b] == 0 && 32 + qint64(id) * size + b >= cut)) {
                                ++wrong;
                                break;
                            }
                        }
                        if (afterCut && passesAfterCut > 0) {
                            if (lost)
                                ++wrongAfter[size_t(t)];
                            else if (std::memcmp(data, expected, size) == 0)
                                ++keptAfter[size_t(t)];
                        }
                    }
                }
                if (afterCut)
                    ++passesAfterCut;
                else if (!counted) {
                    counted = true;
                    ++passesBeforeCut;
                }
            }
        });
    }
    QDeadlineTimer deadline(30000);
    while (passesBeforeCut.load() < threadQty && !deadline.hasExpired())
        std::this_thread::yield();
    const bool truncated = truncateByAnotherProcess(path(), cut);
    cutDone.store(true);
    if (!truncated)
        stop.store(true);
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(truncated);
    ASSERT_EQ(QFileInfo(path()).size(), cut);

    EXPECT_EQ(wrong.load(), 0);
    int refused = 0;
    int kept = 0;
    for (int t = 0; t < threadQty; ++t) {
        refused += refusedAfter[size_t(t)];
        kept += keptAfter[size_t(t)];
        EXPECT_EQ(wrongAfter[size_t(t)], 0) << "a lost frame was handed out after the cut was known, thread " << t;
    }
    // Two whole passes after the cut: each lost frame refused twice, each kept one read whole twice.
    EXPECT_EQ(refused, 2 * (frameQty - firstLost));
    EXPECT_EQ(kept, 2 * firstLost);
    EXPECT_TRUE(storage.hasChangedOnDisk());
    EXPECT_TRUE(failureOf([&] { storage.readFrame(firstLost); }).contains(QStringLiteral("the file changed on disk")));
    EXPECT_EQ(storage.readFrame(firstLost - 1).toByteArray(), file.mid(32 + (firstLost - 1) * size, size));

    // Told once, in words, naming the file, how many frames it lost and the first of them, counted from 1.
    messages.settle();
    const QStringList told = messages.texts.filter(path());
    ASSERT_EQ(told.size(), 1) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    EXPECT_EQ(told.first(), QStringLiteral("\"%1\" changed on disk: another program made it shorter while it was open, "
                                           "and %2 of its %3 frames cannot be read any more, the first of them frame "
                                           "%4. Close the file and open it again.")
                                .arg(path())
                                .arg(frameQty - firstLost)
                                .arg(frameQty)
                                .arg(firstLost + 1));
    // Its details name the frame whose read found the loss as the words do, counted from 1, beside its stored id.
    const int at = messages.texts.indexOf(told.first());
    const QRegularExpressionMatch detail =
        QRegularExpression(QStringLiteral("^frame (\\d+) \\(id (\\d+)\\) at offset \\d+ needs %1 bytes").arg(size))
            .match(messages.details.at(at));
    ASSERT_TRUE(detail.hasMatch()) << qPrintable(messages.details.at(at));
    EXPECT_EQ(detail.captured(1).toInt(), detail.captured(2).toInt() + 1);
    EXPECT_GE(detail.captured(2).toInt(), firstLost);
}

// The guard of the mapped pages alone: a lost page reads as zeros and says where the loss begins, and a fault on a
// mapping it does not guard still ends the process as before.
TEST_F(StorageReadTest, aGuardedMappingReadsLostPagesAsZerosAndOtherFaultsStillKill)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    writeFile(path(), QByteArray(int(page * 4), 'x'));
    const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        const GuardedMapping mapped(fd, 100, page * 4 - 100);
        ASSERT_TRUE(mapped.isValid());
        EXPECT_EQ(mapped.data()[0], 'x');
        EXPECT_FALSE(mapped.isLost());
        const int writer = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_EQ(::ftruncate(writer, page + 10), 0);
        ::close(writer);
        // The last page the file holds in part reads its bytes and zeros; the pages behind it are lost.
        const volatile char* bytes = mapped.data();
        EXPECT_EQ(bytes[page - 100 + 9], 'x');
        EXPECT_EQ(bytes[page - 100 + 10], 0);
        EXPECT_FALSE(mapped.isLost());
        EXPECT_EQ(bytes[3 * page], 0);
        EXPECT_TRUE(mapped.isLost());
        EXPECT_EQ(mapped.lostFrom(), 3 * page);
        EXPECT_EQ(bytes[2 * page - 100], 0);
        EXPECT_EQ(mapped.lostFrom(), 2 * page);
        EXPECT_EQ(bytes[page - 100 + 9], 'x');
    }
    ::close(fd);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const zor::test::DeathTestReportsToStderr childReports;
    EXPECT_EXIT(
        {
            const int raw = ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_CLOEXEC);
            const GuardedMapping guarded(raw, 0, page);
            void* unguarded = ::mmap(nullptr, size_t(page * 4), PROT_READ, MAP_SHARED, raw, 0);
            const volatile char* bytes = static_cast<const char*>(unguarded);
            std::fprintf(stderr, "%d\n", bytes[3 * page]);
            std::_Exit(0);
        },
        // Killed by the signal, or by a sanitizer's report of it.
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");
}

// The value table is walked from a mapping when the file opens: another program that cuts the file meanwhile (here
// again and again, the bytes put back in between) makes the open fail or the table read as damaged, never kills
// the process.
TEST_F(StorageReadTest, aValueTableCutWhileItIsReadNeverKillsTheOpening)
{
    QHash<QString, QVariant> values;
    for (int i = 0; i < 100000; ++i)
        values.insert(QStringLiteral("key %1").arg(i), QVariant(i));
    writeFile(path(), containerBytes({}, {}, streamedValues(values)));
    const QByteArray bytes = readFile(path());
    const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        const qint64 keep = 32 + 4 + 4096;
        while (!stop.load()) {
            if (::ftruncate(fd, keep) != 0 ||
                ::pwrite(fd, bytes.constData() + keep, size_t(bytes.size() - keep), keep) != bytes.size() - keep)
                break;
        }
    });
    int whole = 0;
    int refused = 0;
    QDeadlineTimer deadline(1500);
    while (!deadline.hasExpired()) {
        try {
            const Storage storage(path(), Storage::ReadOnly);
            if (!storage.isDamaged()) {
                // A table read whole is the table written.
                EXPECT_EQ(storage.values().size(), values.size());
                ++whole;
            } else {
                EXPECT_TRUE(storage.values().isEmpty());
                ++refused;
            }
        } catch (const Storage::Exception&) {
            ++refused;
        }
    }
    stop.store(true);
    cutter.join();
    ::close(fd);
    EXPECT_GT(whole + refused, 0);
}

// A cut that ends inside a page the file still holds gives no fault there: the bytes behind the new end read as
// zeros. It is found before the frames are handed out, in the last page of the frames as in a page in the middle
// read alone, and told once.
TEST_F(StorageReadTest, aCutEndingInsideAPageTheFileStillHoldsIsRefusedBeforeItsFramesAreHandedOut)
{
    constexpr int size = 832;
    constexpr int frameQty = 40;
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    struct Case
    {
        const char* name;
        quint64 cutFrame;
        // Read through readFrames of the frames up to the cut one, or readFrame of the cut one alone.
        bool batch;
        // The first page behind the cut frame lies behind the mapped frames.
        bool lastPage;
    };
    const QVector<Case> cases{
        {"the last frame, by a pass", frameQty - 1, true, true},
        {"the last frame, alone", frameQty - 1, false, true},
        {"a frame in the middle, by a pass that reads no later page", 20, true, false},
        {"a frame in the middle, alone", 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        {
            Storage seed(path(), Storage::ReadWriteTruncate);
            for (quint64 id = 0; id < quint64(frameQty); ++id)
                seed.writeFrame(id, patternFrame(id, size));
        }
        MessageCatcher messages;
        Storage storage(path(), Storage::ReadOnly);
        const qint64 offset = storage.lockFrameIndex().value(c.cutFrame);
        storage.unlockFrameIndex(false);
        const qint64 framesEnd = storage.lockFrameIndex().value(frameQty - 1) + size;
        storage.unlockFrameIndex(false);
        const qint64 cut = offset + 300;
        // The case as named: off a page boundary, the frame's last page kept in part.
        ASSERT_NE(cut % page, 0);
        ASSERT_EQ(cut / page, (offset + size - 1) / page);
        ASSERT_EQ((offset + size + page - 1) / page * page >= framesEnd, c.lastPage);
        ASSERT_TRUE(truncateByAnotherProcess(path(), cut));

        if (c.batch) {
            std::vector<quint64> ids;
            for (quint64 id = c.cutFrame - 3; id <= c.cutFrame; ++id)
                ids.push_back(id);
            Storage::FrameBatch batch;
            storage.readFrames(ids.data(), int(ids.size()), batch);
            for (int k = 0; k + 1 < int(ids.size()); ++k) {
                ASSERT_NE(batch.data(k), nullptr) << ids[size_t(k)];
                EXPECT_TRUE(QByteArray(batch.data(k), size) == patternFrame(ids[size_t(k)], size)) << ids[size_t(k)];
            }
            EXPECT_TRUE(batch.isLost(int(ids.size()) - 1));
            EXPECT_EQ(batch.data(int(ids.size()) - 1), nullptr);
        } else {
            EXPECT_TRUE(failureOf([&] {
                            storage.readFrame(c.cutFrame);
                        }).endsWith(QStringLiteral("frame %1 lies past its present end").arg(c.cutFrame + 1)));
            EXPECT_EQ(storage.readFrame(c.cutFrame - 1), patternFrame(c.cutFrame - 1, size));
        }
        EXPECT_TRUE(storage.hasChangedOnDisk());
        EXPECT_EQ(storage.firstLostFrame(), qint64(c.cutFrame));
        QDeadlineTimer deadline(10000);
        while (messages.texts.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts.at(0).contains(QStringLiteral("and %1 of its %2 frames cannot be read any more, the "
                                                                 "first of them frame %3.")
                                                      .arg(frameQty - int(c.cutFrame))
                                                      .arg(frameQty)
                                                      .arg(c.cutFrame + 1)))
            << qPrintable(messages.texts.at(0));
    }
}

// The words that tell of a lost frame name it by the namer set from above (as the bars count frames), in the
// message and in the refusal, on the thread whose read found the loss; the namer stays over close and open, and
// without one the frame is named by its count from 1.
TEST_F(StorageReadTest, aLostFrameIsToldInTheNamersWords)
{
    constexpr int size = 832;
    constexpr int frameQty = 40;
    constexpr quint64 perLine = 8;
    constexpr quint64 cutFrame = 19;
    QFile::remove(path());
    {
        Storage seed(path(), Storage::ReadWriteTruncate);
        for (quint64 id = 0; id < quint64(frameQty); ++id)
            seed.writeFrame(id, patternFrame(id, size));
    }
    MessageCatcher messages;
    Storage storage;
    storage.setFrameNamer([](quint64 id) {
        return QStringLiteral("Index Frame %1, Scan Frame %2").arg(id / perLine + 1).arg(id % perLine + 1);
    });
    storage.open(path(), Storage::ReadOnly);
    storage.close(false);
    storage.open(path(), Storage::ReadOnly);
    const QString name = QStringLiteral("Index Frame 3, Scan Frame 4");
    EXPECT_EQ(storage.frameName(cutFrame), name);
    const qint64 offset = storage.lockFrameIndex().value(cutFrame);
    storage.unlockFrameIndex(false);
    ASSERT_TRUE(truncateByAnotherProcess(path(), offset + 100));

    QString refused;
    std::thread reader([&] { refused = failureOf([&] { storage.readFrame(cutFrame); }); });
    reader.join();
    EXPECT_TRUE(refused.endsWith(QStringLiteral("the file changed on disk: %1 lies past its present end").arg(name)))
        << qPrintable(refused);
    QDeadlineTimer deadline(10000);
    while (messages.texts.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.at(0),
              QStringLiteral("\"%1\" changed on disk: another program made it shorter while it was open, and %2 of its "
                             "%3 frames cannot be read any more, the first of them %4. Close the file and open it "
                             "again.")
                  .arg(path())
                  .arg(frameQty - int(cutFrame))
                  .arg(frameQty)
                  .arg(name));
    // Show Details names the frame in the same words, the stored id beside them.
    EXPECT_EQ(messages.details.at(0),
              QStringLiteral("%1 (id %2) at offset %3 needs %4 bytes, the file now ends after 100 of them")
                  .arg(name)
                  .arg(cutFrame)
                  .arg(offset)
                  .arg(size));

    storage.setFrameNamer(nullptr);
    EXPECT_EQ(storage.frameName(cutFrame), QStringLiteral("frame 20"));
    EXPECT_TRUE(failureOf([&] {
                    storage.readFrame(cutFrame + 1);
                }).endsWith(QStringLiteral("the file changed on disk: frame 21 lies past its present end")));
}

namespace {

std::atomic<int> sentBusErrors{0};

void countBusError(int)
{
    sentBusErrors.fetch_add(1);
}

} // namespace

// A SIGBUS another process sends names no page: it takes the action that was there before the guard, the default
// one ending the process, and a handler of the program's own is called while the guard stays on.
TEST_F(StorageReadTest, aBusErrorSentToTheProcessTakesItsEarlierActionAndTheGuardStaysOn)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    writeFile(path(), QByteArray(int(page * 4), 'x'));
    const QByteArray name = QFile::encodeName(path());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const zor::test::DeathTestReportsToStderr childReports;
    // The first guard of the process (a death test's child starts afresh) finds no handler before it.
    EXPECT_EXIT(
        {
            const int raw = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            const GuardedMapping guarded(raw, 0, page * 4);
            ::kill(::getpid(), SIGBUS);
            std::fprintf(stderr, "survived\n");
            std::_Exit(0);
        },
        // Killed by the signal, or by a sanitizer's report of it.
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");

    EXPECT_EXIT(
        {
            std::signal(SIGBUS, countBusError);
            const int raw = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            const GuardedMapping guarded(raw, 0, page * 4);
            ::kill(::getpid(), SIGBUS);
            // Then the file is cut under the mapping: its lost pages still read as zeros.
            const int writer = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
            const bool cut = ::ftruncate(writer, page) == 0;
            const volatile char* bytes = guarded.data();
            const int behind = bytes[2 * page];
            std::fprintf(stderr, "sent %d, cut %d, read %d, lost %d\n", sentBusErrors.load(), int(cut), behind,
                         int(guarded.isLost()));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "sent 1, cut 1, read 0, lost 1");
}

// Another recording copied over the open one (truncated and written again) brings its own header: from the first
// frame read on, every frame is refused, also those whose place now holds the other recording's bytes, and the
// user is told the file was replaced. Another window's save, or the container's own, changes no frame.
TEST_F(StorageReadTest, anotherRecordingCopiedOverTheOpenOneIsToldAsReplacedFromItsFirstFrameRead)
{
    constexpr int size = 832;
    constexpr int frameQty = 40;
    // What the user is told of the frames: nothing (they stay readable), another file's contents, or frames of
    // this recording that another program wrote into.
    enum class Told { Nothing, Replaced, WrittenInto };
    struct Case
    {
        const char* name;
        std::function<void(const QString& path, Storage& opened)> change;
        Told told;
        // The change is made after a save of its own, which knows the digests of all frames: before them only a
        // few sampled frames tell whether one was written into.
        bool afterASave = false;
    };
    // Other recordings of frames of the same size: fewer, more (their tables behind this one's frames, in a
    // longer file), and as many (the same header, tables of the same size: the frames and values differ). Each
    // records its own operator, as long as the seed's.
    const auto recording = [&](const QString& name, int frames, quint64 firstPattern) {
        const QString file = path(name);
        QFile::remove(file);
        Storage theirs(file, Storage::ReadWriteTruncate);
        for (int id = 0; id < frames; ++id)
            theirs.writeFrame(quint64(id), patternFrame(firstPattern + quint64(id), size));
        theirs.setValue(QStringLiteral("operator"), QStringLiteral("them"));
        return file;
    };
    // Times of their own, whatever the clock's resolution: the changes below never carry the seed's.
    const auto setTime = [](const QString& file, time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    // As cp -p does: the same file, truncated and written again, with the other file's time.
    const auto copyOver = [&](const QString& from, const QString& to) {
        const QByteArray theirs = readFile(from);
        {
            QFile out(to);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(theirs), theirs.size());
        }
        setTime(to, 1000000000);
    };
    const QString smaller = recording(QStringLiteral("smaller.duzozi"), 12, 1000);
    const QString larger = recording(QStringLiteral("larger.duzozi"), frameQty + 20, 2000);
    const QString same = recording(QStringLiteral("same.duzozi"), frameQty, 3000);
    std::vector<quint64> allIds;
    for (quint64 id = 0; id < quint64(frameQty); ++id)
        allIds.push_back(id);
    const QVector<Case> cases{
        {"a smaller recording copied over it", [&](const QString& path, Storage&) { copyOver(smaller, path); },
         Told::Replaced},
        {"a larger recording copied over it", [&](const QString& path, Storage&) { copyOver(larger, path); },
         Told::Replaced},
        {"a recording of the same size copied over it", [&](const QString& path, Storage&) { copyOver(same, path); },
         Told::Replaced},
        {"another program wrote into every frame",
         [&](const QString& path, Storage&) {
             writeIntoFrames(path, QList<quint64>(allIds.begin(), allIds.end()));
             setTime(path, 1200000000);
         },
         Told::WrittenInto},
        {"another program wrote into one frame",
         [&](const QString& path, Storage&) {
             writeIntoFrames(path, {17});
             setTime(path, 1200000000);
         },
         Told::WrittenInto, true},
        {"saved by another container",
         [](const QString& path, Storage&) {
             Storage second(path, Storage::ReadWrite);
             second.setValue(QStringLiteral("appVersion"), QStringLiteral("second"));
             second.flush();
         },
         Told::Nothing},
        {"saved by itself",
         [](const QString&, Storage& opened) {
             opened.setValue(QStringLiteral("appVersion"), QStringLiteral("own"));
             opened.flush();
         },
         Told::Nothing},
        {"touched", [&](const QString& path, Storage&) { setTime(path, 1100000000); }, Told::Nothing},
    };
    for (const Case& c : cases) {
        // Before any frame was read (no digest of the frames is made yet) and after.
        for (const bool readFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (readFirst ? ", after a frame was read" : ", before any frame read"));
            QFile::remove(path());
            {
                Storage seed(path(), Storage::ReadWriteTruncate);
                for (quint64 id = 0; id < quint64(frameQty); ++id)
                    seed.writeFrame(id, patternFrame(id, size));
                seed.setValue(QStringLiteral("operator"), QStringLiteral("seed"));
            }
            MessageCatcher messages;
            Storage storage(path(), Storage::ReadWrite);
            if (readFirst)
                ASSERT_EQ(storage.readFrame(3), patternFrame(3, size));
            if (c.afterASave) {
                storage.setValue(QStringLiteral("operator"), QStringLiteral("mine"));
                ASSERT_EQ(failureOf([&] { storage.flush(); }), QString());
            }
            c.change(path(), storage);
            const bool replaced = c.told != Told::Nothing;

            std::vector<quint64> ids;
            for (quint64 id = 0; id < 8; ++id)
                ids.push_back(id);
            Storage::FrameBatch batch;
            storage.readFrames(ids.data(), int(ids.size()), batch);
            for (int k = 0; k < int(ids.size()); ++k) {
                EXPECT_EQ(batch.isLost(k), replaced) << k;
                if (batch.data(k))
                    EXPECT_TRUE(QByteArray(batch.data(k), size) == patternFrame(quint64(k), size))
                        << "frame " << k << " is another recording's";
                else
                    EXPECT_TRUE(replaced) << k;
            }
            const QString refused = failureOf([&] { storage.readFrame(5); });
            EXPECT_EQ(storage.hasChangedOnDisk(), replaced);
            if (!replaced) {
                EXPECT_EQ(refused, QString());
                EXPECT_EQ(storage.readFrame(frameQty - 1), patternFrame(frameQty - 1, size));
                storage.setValue(QStringLiteral("operator"), QStringLiteral("A"));
                EXPECT_EQ(failureOf([&] { storage.flush(); }), QString()) << "nothing of its bytes changed";
                continue;
            }
            EXPECT_TRUE(refused.endsWith(
                c.told == Told::Replaced
                    ? QStringLiteral("another file's bytes lie where frame 6 was")
                    : QStringLiteral("another program wrote into its frames, and frame 6 cannot be read any more")))
                << qPrintable(refused);
            EXPECT_EQ(storage.firstLostFrame(), 0);
            QDeadlineTimer deadline(10000);
            while (messages.texts.isEmpty() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts.at(0),
                      QStringLiteral("\"%1\" changed on disk: another program %3 while it was open, and %2 of its "
                                     "%2 frames cannot be read any more, the first of them frame 1. Close the file "
                                     "and open it again.")
                          .arg(path())
                          .arg(frameQty)
                          .arg(c.told == Told::Replaced ? QStringLiteral("replaced its contents with another file's")
                                                        : QStringLiteral("wrote into its frames")));
            EXPECT_EQ(storage.diskChange(), Storage::DiskChange::Changed);
        }
    }
}
