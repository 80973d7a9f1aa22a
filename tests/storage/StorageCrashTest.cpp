// What a killed recorder leaves: every flushed state stays readable, whatever was written after it.
#include "ptwutils/lib/HLogger.h"
#include "storage/RecordedFrame.h"
#include "storage/Storage.h"
#include "storage/StorageTestUtil.h"

#include <QBitArray>
#include <QDataStream>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

extern char** environ;

using zor::Storage;
using namespace zor::test;

namespace {

// Plays a kill without a process: snapshot copies the file while the writer still has it open, and
// checkFrames opens that copy as a reader would afterwards.
class StorageCrashTest : public StorageFileTest
{
protected:
    // The file as a kill at this moment would leave it: every frame write has reached the file already.
    QString snapshot(const QString& name)
    {
        const QString copy = path(name);
        // QFile::copy refuses to overwrite, so the copy of the step before has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path(), copy));
        return copy;
    }

    // Opens the file read-only and checks the frames 0 to count - 1; answers the problem, empty when none.
    static std::string checkFrames(const QString& file, int count, int frameSize)
    {
        try {
            Storage storage(file, Storage::ReadOnly);
            // More frames than asked for are fine here: a test that needs the exact number
            // compares frameCount itself.
            if (storage.frameCount() < count)
                return "opens with " + std::to_string(storage.frameCount()) + " frames, " + std::to_string(count) +
                       " were flushed";
            for (int id = 0; id < count; ++id)
                if (storage.readFrame(quint64(id)) != recordedFrame(quint64(id), frameSize))
                    return "frame " + std::to_string(id) + " differs";
        } catch (const Storage::Exception& e) {
            // A container that will not open becomes text too, so one comparison with an empty
            // string covers this as well as a wrong frame.
            return e.message().toStdString();
        }
        return std::string();
    }
};

// A recorder process, started with its standard output on a pipe.
class Recorder
{
public:
    // Leaves m_pid at -1 when the pipe or the process cannot be made, so callers have to ask
    // started() before they kill anything: kill with -1 would signal every process the user may
    // reach.
    Recorder(const QString& file, int frameSize, int perFlush, int frames, bool append)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string program = ZOR_STORAGE_RECORDER;
        const std::string path = QFile::encodeName(file).toStdString();
        std::vector<std::string> args{program,
                                      path,
                                      std::to_string(frameSize),
                                      std::to_string(perFlush),
                                      std::to_string(frames),
                                      append ? "append" : "new"};
        // argv points into the strings of args, so args must stay unchanged until the spawn is
        // done; the list ends with the null pointer that posix_spawn expects.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        // The test's own write end is closed as well: the read loop below ends only when no
        // process holds one any more.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
    }
    // Ends a recorder that was not killed before, and waits for it so that no zombie stays.
    ~Recorder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool started() const { return m_pid > 0; }

    // Kills the recorder (unless it ended first) and answers the frame count of the last flush it reported.
    int killAndReadFlushed()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        // Once waited for, the pid may belong to another process, so the destructor must not
        // signal it.
        m_pid = -1;
        std::string out;
        char buffer[4096];
        ssize_t got = 0;
        // Bytes written before the kill stay in the pipe, so the report can be read after the
        // process is gone.
        while ((got = ::read(m_out, buffer, sizeof buffer)) > 0)
            out.append(buffer, size_t(got));
        int flushed = 0;
        size_t at = 0;
        // The last report wins: from "flushed 200" and then "flushed 400" it keeps 400, and with
        // no report the answer is 0.
        while ((at = out.find("flushed ", at)) != std::string::npos) {
            at += 8;
            flushed = std::atoi(out.c_str() + at);
        }
        return flushed;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

} // namespace

TEST_F(StorageCrashTest, framesWrittenAfterAFlushLeaveTheFlushedStateReadable)
{
    const int frameSize = 512;
    Storage storage(path(), Storage::ReadWriteTruncate);
    storage.setValue(QStringLiteral("config"), QByteArray(3000, 'c'));
    int flushed = 0;
    for (int id = 0; id < 60; ++id) {
        storage.writeFrame(quint64(id), recordedFrame(quint64(id), frameSize));
        // Flushes come after ids 6, 13 and so on up to 55, so ids 56 to 59 are stored by the close
        // alone.
        if (id % 7 == 6) {
            storage.flush();
            flushed = id + 1;
        }
        // Until the first flush the count asked for is 0, but the copy must open even then.
        ASSERT_EQ(checkFrames(snapshot(QStringLiteral("killed.duzozi")), flushed, frameSize), "") << id;
    }
    storage.close(true);
    EXPECT_EQ(checkFrames(path(), 60, frameSize), "");
}

TEST_F(StorageCrashTest, containerReopenedForAppendKeepsItsStoredStateUntilTheNextFlush)
{
    const int frameSize = 256;
    {
        Storage storage(path(), Storage::ReadWriteTruncate);
        for (int id = 0; id < 10; ++id)
            storage.writeFrame(quint64(id), recordedFrame(quint64(id), frameSize));
        // The end of the scope stores the container; neither flush nor close is called for these
        // ten frames.
        storage.setValue(QStringLiteral("config"), QByteArray(1000, 'c'));
    }
    const QByteArray stored = readFile(path());
    Storage storage(path(), Storage::ReadWrite);
    for (int id = 10; id < 20; ++id) {
        storage.writeFrame(quint64(id), recordedFrame(quint64(id), frameSize));
        const QString copy = snapshot(QStringLiteral("killed.duzozi"));
        ASSERT_EQ(checkFrames(copy, 10, frameSize), "") << id;
        Storage killed(copy, Storage::ReadOnly);
        // checkFrames would accept more than ten, so this line shows that the frames appended
        // since are not counted yet.
        EXPECT_EQ(killed.frameCount(), 10);
        EXPECT_EQ(killed.value(QStringLiteral("config")).toByteArray(), QByteArray(1000, 'c'));
    }
    // The bytes the stored header names were never written over.
    const QByteArray now = readFile(path());
    EXPECT_EQ(now.left(stored.size()), stored);
    storage.close(true);
    EXPECT_EQ(checkFrames(path(), 20, frameSize), "");
}

TEST_F(StorageCrashTest, replacedTablesAreFilledWithLaterFrames)
{
    // The frames between two flushes outweigh a table, so that they can fill the one replaced.
    const int frameSize = 1000;
    const int frames = 2000;
    const int perFlush = 50;
    const QByteArray config(5000, 'c');
    {
        Storage storage(path(), Storage::ReadWriteTruncate);
        storage.setValue(QStringLiteral("config"), config);
        for (int id = 0; id < frames; ++id) {
            storage.writeFrame(quint64(id), recordedFrame(quint64(id), frameSize));
            if ((id + 1) % perFlush == 0)
                storage.flush();
        }
    }
    // Frames, the last table and its predecessor, and less than one frame per flush.
    const qint64 table = 4 + 16 * frames + config.size() + 200;
    // With these numbers a table is put at 37204 bytes and the bound at 2114440. Leaving every
    // replaced table behind would cost about 864000 bytes for the 40 flushes, far more than the
    // 114408 allowed beyond header and frames.
    const qint64 bound = 32 + qint64(frames) * frameSize + 2 * table + (frames / perFlush) * frameSize;
    EXPECT_LE(QFileInfo(path()).size(), bound);
    EXPECT_EQ(checkFrames(path(), frames, frameSize), "");

    // Values written again and again without frames take turns between two places.
    {
        Storage storage(path(), Storage::ReadWrite);
        for (int i = 0; i < 20; ++i) {
            storage.setValue(QStringLiteral("round"), i);
            storage.flush();
        }
    }
    // Twenty more flushes may add two tables at most, which holds only if the places are used
    // again.
    EXPECT_LE(QFileInfo(path()).size(), bound + 2 * table);
    Storage reopened(path(), Storage::ReadOnly);
    EXPECT_EQ(reopened.value(QStringLiteral("round")).toInt(), 19);
    EXPECT_EQ(reopened.value(QStringLiteral("config")).toByteArray(), config);
}

TEST_F(StorageCrashTest, killedRecorderKeepsEveryFlushedFrame)
{
    const int frameSize = 4096;
    const int perFlush = 200;
    const int frames = 20000;
    // The fixed seed repeats the same delays in each run; where the kill lands still depends on
    // the machine.
    std::mt19937 random(41);
    std::uniform_int_distribution<int> delayMicros(0, 300000);
    int previous = 0;
    int kills = 0;
    for (int trial = 0; trial < 40; ++trial) {
        // Every other trial appends to the file that the one before left.
        const bool append = trial % 2 == 1 && previous > 0;
        Recorder recorder(path(), frameSize, perFlush, frames, append);
        ASSERT_TRUE(recorder.started());
        const timespec pause{0, long(delayMicros(random)) * 1000};
        nanosleep(&pause, nullptr);
        const int reported = recorder.killAndReadFlushed();
        ++kills;
        // An appending recorder may die before its first report; the frames of the trial before
        // must be there all the same. With 0 reported and 1400 from before, 1400 are checked.
        const int flushed = std::max(reported, append ? previous : 0);
        if (flushed > 0) {
            EXPECT_EQ(checkFrames(path(), flushed, frameSize), "") << "trial " << trial;
        }
        // After an append the next trial starts a new file, and so does one that follows a trial
        // without any flush.
        previous = append ? 0 : flushed;
    }
    EXPECT_EQ(kills, 40);
}

TEST_F(StorageCrashTest, closeWithAFlushThatFailsClosesFirstAndTheObjectOpensAgain)
{
    struct Case
    {
        const char* name;
        QString file;
        QVariant value;
        QString text;
    };
    const QString refused = path(QStringLiteral("refused.duzozi"));
    // The first case fails on the value itself, the second on the device: /dev/full answers each
    // write with ENOSPC.
    const QVector<Case> cases{
        {"refused", refused, QVariant::fromValue(QEasingCurve(QEasingCurve::OutBounce)),
         QStringLiteral("Could not write file: the values cannot be stored")},
        {"failing", QStringLiteral("/dev/full"), QVariant(1),
         QStringLiteral("Could not write file: %1").arg(qt_error_string(ENOSPC))},
    };
    for (const Case& c : cases) {
        Storage storage(c.file, Storage::ReadWrite);
        storage.setValue(QStringLiteral("value"), c.value);
        // close passes the failure on only after it has closed the file, which the reopening of
        // the same object below relies on.
        EXPECT_EQ(failureOf([&] { storage.close(true); }), wrapped(c.file, c.text)) << c.name;
        EXPECT_FALSE(storage.isOpen()) << c.name;
        EXPECT_EQ(failureOf([&] { storage.open(c.file, Storage::ReadWrite); }), QString()) << c.name;
        EXPECT_TRUE(storage.isOpen()) << c.name;
        storage.close(false);
    }
}

TEST_F(StorageCrashTest, damagedTablesOpenEmptyWithAWarningAndSayTheyAreDamaged)
{
    QHash<QString, QVariant> values;
    values.insert(QStringLiteral("fixedFrameSize"), QVariant(8u));
    // Header and frame take 32 + 8 bytes, so the index starts at 40. Cutting at 50 keeps its count
    // of four bytes and six of the sixteen of its one entry.
    const QByteArray good = containerBytes({QByteArray(8, 'a')}, {{0, 32}}, streamedValues(values));
    // A bit array of 0xFFFFFFFF bits, which Qt would take as one of size -1.
    const QByteArray bits =
        be32(1) + streamedString(QStringLiteral("bits")) + be32(13) + QByteArray(1, '\0') + be32(0xFFFFFFFF);
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* what;
    } cases[] = {
        {"index cut short", good.left(40 + 10), "the frame index"},
        {"values cut short", good.left(good.size() - 3), "the value table"},
        {"bit array of 4G bits", containerBytes({QByteArray(8, 'a')}, {{0, 32}}, bits), "the value table"},
    };
    const int level = HLogger::runTimeLevel();
    // The warning has to pass the run-time level; the old level is put back after the loop, since
    // the setting outlives this test.
    HLogger::setRunTimeLevel(HLogger::Warn);
    for (const auto& c : cases) {
        writeFile(path(), c.bytes);
        // The capture spans the constructor alone, because the warning is given while opening.
        testing::internal::CaptureStderr();
        Storage storage(path(), Storage::ReadOnly);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(storage.isDamaged()) << c.name;
        EXPECT_TRUE(storage.values().isEmpty()) << c.name;
        // The frame's bytes are still in the file, yet a damaged value table alone is enough to
        // leave it out.
        EXPECT_TRUE(storage.readFrame(0).isNull()) << c.name;
        EXPECT_NE(log.find("WARN"), std::string::npos) << c.name << log;
        EXPECT_NE(log.find(path().toStdString()), std::string::npos) << c.name << log;
        EXPECT_NE(log.find(c.what), std::string::npos) << c.name << log;
    }
    HLogger::setRunTimeLevel(level);

    writeFile(path(), good);
    Storage healthy(path(), Storage::ReadOnly);
    EXPECT_FALSE(healthy.isDamaged());
    EXPECT_EQ(healthy.readFrame(0), QByteArray(8, 'a'));
    Storage fresh(path(QStringLiteral("new.duzozi")), Storage::ReadWrite);
    EXPECT_FALSE(fresh.isDamaged());
}

TEST_F(StorageCrashTest, bitArrayOfImpossibleSizeIsNeverStored)
{
    QBitArray impossible;
    // What Qt builds from a stream that declares 0xFFFFFFFF bits.
    QByteArray stream = be32(0xFFFFFFFF);
    QDataStream in(stream);
    in.setVersion(QDataStream::Qt_4_6);
    in >> impossible;
    if (impossible.size() >= 0)
        GTEST_SKIP() << "this Qt refuses the length itself";
    Storage storage(path(), Storage::ReadWrite);
    storage.setValue(QStringLiteral("bits"), impossible);
    EXPECT_EQ(failureOf([&] { storage.flush(); }),
              wrapped(path(), QStringLiteral("Could not write file: the values cannot be stored")));
}
