/*
 * Exercises QtFileAccessor on real files in a temporary folder, reading, replacing, looking up and
 * removing them. Failures arrive as zor::Exception and are caught by thrownBy for inspection:
 * severity 3 when a file is refused or cannot be opened, 5 when the transfer itself fails.
 * fileName() is the state carried between calls: a refused read leaves it alone, write and remove
 * set it even when they fail, and exists does not touch it. Each test gets a new fixture, so the
 * folder and the name start out empty.
 */
#include "ptwutils/lib/QtFileAccessor.h"

#include "ptwutils/lib/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

using zor::Exception;
using zor::io::QtFileAccessor;

namespace {

class QtFileAccessorTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // The ASSERT macros return from this helper only: a failure marks the test as failed, but the
    // calling test runs on.
    void createFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Reads through QFile and not the accessor, so that written content is checked independently.
    // The marker keeps an unreadable file from passing as an empty one.
    static QByteArray contentOf(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll();
    }

    // Runs the call and answers the exception it threw; fails the test when it threw none.
    static Exception thrownBy(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Exception& e) {
            return e;
        }
        // Severity 0 matches none of the expected values, so the caller's own checks fail as well.
        ADD_FAILURE() << "no exception";
        return Exception(QString(), 0);
    }

    QTemporaryDir dir;
    QtFileAccessor accessor;
};

} // namespace

TEST_F(QtFileAccessorTest, readAnswersTheWholeFileAndNamesIt)
{
    // The length is given because the literal holds a zero byte, at which a plain conversion would
    // stop: 5 for the opening tag, 3 raw bytes, 6 for the closing tag and 1 for the newline make
    // 15.
    const QByteArray bytes("<doc>\0\x01\xff</doc>\n", 15);
    createFile("prefs.xml", bytes);
    EXPECT_TRUE(accessor.fileName().isEmpty());
    EXPECT_EQ(accessor.read(path("prefs.xml")), bytes);
    EXPECT_EQ(accessor.fileName(), path("prefs.xml"));
}

TEST_F(QtFileAccessorTest, emptyFileReadsAsEmptyArray)
{
    createFile("empty.xml", QByteArray());
    const QByteArray bytes = accessor.read(path("empty.xml"));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(QtFileAccessorTest, readOfWhatIsNoReadableFileIsInvalidAndKeepsTheName)
{
    createFile("first.xml", "x");
    // This read succeeds and sets the name that the refused reads below must leave in place.
    accessor.read(path("first.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // A pipe or a device would block or never end: refused before anything is opened.
    const QString invalid[] = {dir.path(), path("missing.xml"), path("pipe"), QStringLiteral("/dev/zero"), QString()};
    for (const QString& p : invalid) {
        const Exception e = thrownBy([&] { accessor.read(p); });
        EXPECT_EQ(e.message(), QStringLiteral("File %1 is invalid").arg(p));
        EXPECT_EQ(e.severity(), 3) << p.toStdString();
        EXPECT_EQ(accessor.fileName(), path("first.xml"));
    }
}

TEST_F(QtFileAccessorTest, readFailureOfAnOpenFileIsSeverityFive)
{
    // A regular, readable file whose first bytes cannot be read (unmapped address 0).
    const Exception e = thrownBy([&] { accessor.read(QStringLiteral("/proc/self/mem")); });
    EXPECT_EQ(e.severity(), 5);
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error occurs while reading file\nBacktrace:\n")))
        << e.message().toStdString();
}

TEST_F(QtFileAccessorTest, writeReplacesTheWholeContent)
{
    // Far longer than its replacement, so bytes left over from the old content would show.
    createFile("prefs.xml", QByteArray(1000, 'a'));
    accessor.write(path("prefs.xml"), "short");
    EXPECT_EQ(contentOf(path("prefs.xml")), QByteArray("short"));
    EXPECT_EQ(accessor.fileName(), path("prefs.xml"));
    accessor.write(path("new.xml"), QByteArray());
    EXPECT_TRUE(QFile::exists(path("new.xml")));
    EXPECT_TRUE(contentOf(path("new.xml")).isEmpty());
    // Just prefs.xml and new.xml: no temporary file stays behind after a successful write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(QtFileAccessorTest, writeThatCannotOpenIsSeverityThree)
{
    createFile("keep.xml", "old");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // Three ways to fail at opening: a missing parent folder, an empty name and a name taken by a
    // directory.
    const QString unopenable[] = {path("no/such/folder/prefs.xml"), QString(), path("sub")};
    for (const QString& p : unopenable) {
        const Exception e = thrownBy([&] { accessor.write(p, "new"); });
        EXPECT_EQ(e.message(), QStringLiteral("Parameter file %1 could not be opened.").arg(p));
        EXPECT_EQ(e.severity(), 3) << p.toStdString();
        // Unlike a refused read, a write takes over the name before it fails.
        EXPECT_EQ(accessor.fileName(), p);
    }
    // The missing parent folder was not created on the way, and the directory was not replaced by
    // a file.
    EXPECT_FALSE(QDir(path("no")).exists());
    EXPECT_TRUE(QFileInfo(path("sub")).isDir());
}

TEST_F(QtFileAccessorTest, failedWriteLeavesTheOldFileWhole)
{
    // 64 kB fail in the write itself; 6,000 bytes sit in the file's buffer and fail only in the flush of the commit,
    // which QSaveFile alone would answer as a success over a short file.
    for (const int size : {1 << 16, 6000}) {
        SCOPED_TRACE(size);
        const QByteArray old(100, 'o');
        createFile("prefs.xml", old);
        // Limit the size of files this process may write, so that the write fails halfway.
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // By default this signal ends the process. While it is ignored, the write returns an error
        // that the accessor can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        // Both sizes, 65536 and 6000, exceed 4096 bytes. Only the soft limit is lowered, so the
        // process may raise it again without privileges.
        limited.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        // The limit applies to the whole process, so it is lifted before any expectation runs, and
        // no assertion that could return early stands in between.
        const Exception e = thrownBy([&] { accessor.write(path("prefs.xml"), QByteArray(size, 'n')); });
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_EQ(e.severity(), 5);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error occurs while saving file\nBacktrace:\n")));
        EXPECT_EQ(contentOf(path("prefs.xml")), old);
        // No half-written temporary file is left behind either.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"prefs.xml"});
    }
}

TEST_F(QtFileAccessorTest, existsAnswersForFilesAndDirectoriesWithoutNamingThem)
{
    createFile("a.xml", "a");
    EXPECT_TRUE(accessor.exists(path("a.xml")));
    EXPECT_TRUE(accessor.exists(dir.path()));
    EXPECT_FALSE(accessor.exists(path("missing.xml")));
    EXPECT_TRUE(accessor.fileName().isEmpty());
}

TEST_F(QtFileAccessorTest, removeDeletesAndAnswersSuccessAndNamesTheFile)
{
    createFile("a.xml", "a");
    EXPECT_TRUE(accessor.remove(path("a.xml")));
    EXPECT_FALSE(QFile::exists(path("a.xml")));
    EXPECT_FALSE(accessor.remove(path("missing.xml")));
    // The name follows the call even though nothing was there to remove.
    EXPECT_EQ(accessor.fileName(), path("missing.xml"));
    EXPECT_FALSE(accessor.remove(dir.path()));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(QtFileAccessorTest, relativePathsResolveAgainstTheCurrentDirectory)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    accessor.write(QStringLiteral("rel.xml"), "rel");
    const QByteArray bytes = accessor.read(QStringLiteral("rel.xml"));
    // The current directory belongs to the whole process, so it is put back before the results are
    // checked.
    QDir::setCurrent(previous);
    EXPECT_EQ(bytes, QByteArray("rel"));
    EXPECT_EQ(contentOf(path("rel.xml")), QByteArray("rel"));
}
