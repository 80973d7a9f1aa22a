#include "sample/SampleMaker.h"

#include "config/ConfigEnvironment.h"
#include "hcl/SampleFile.h"
#include "ptwutils/lib/Exception.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor;

namespace {

struct SampleRun
{
    // Stays -1 when the program did not start, ran out of time or crashed, so such a run matches
    // neither 1 nor 2.
    int exitCode = -1;
    QString errors;
};

SampleRun runSampleProgram(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZOR_MAKE_SAMPLE), arguments);
    SampleRun run;
    // Also false when the program could not be started. After the kill the second wait reaps the
    // process before its QProcess is destroyed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

struct Unwritable
{
    const char* what;
    QString folder;
    // Only the beginning of the expected output: the temporary folder's path differs from run to
    // run, so two of the cases stop before it.
    const char* message;
};

} // namespace

TEST(SampleProgramTest, aFolderItCannotWriteIntoFailsWithItsReasonAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The tests may run as root, for whom no permission bit refuses a write: the kernel's folders still do.
    const Unwritable cases[] = {
        {"kernel folder", QStringLiteral("/proc"), "zor_make_sample: Cannot write into the sample's folder /proc"},
        {"plain file", notAFolder, "zor_make_sample: The sample's folder"},
        {"missing folder", dir.filePath(QStringLiteral("no/such")), "zor_make_sample: The sample's folder"},
    };
    for (const Unwritable& c : cases) {
        const SampleRun run = runSampleProgram({c.folder});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.errors.startsWith(QLatin1String(c.message))) << c.what << ": " << run.errors.toStdString();
        // One line break means one line of reason, with no further output behind it.
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << c.what << ": " << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(c.folder + QStringLiteral("/plate.zudav"))) << c.what;
        EXPECT_FALSE(QFile::exists(c.folder + QStringLiteral("/plate.duzozi"))) << c.what;
    }
}

TEST(SampleProgramTest, aWrongCommandLineShowsTheUsage)
{
    const SampleRun run = runSampleProgram({});
    // A wrong command line gives 2, a folder that cannot be written 1, so a caller can tell them
    // apart.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.startsWith(QLatin1String("usage: zor_make_sample <folder>"))) << run.errors.toStdString();
}

// An emulator whose A-scans cannot be read cannot record: the previous sample stays whole and nothing of the
// attempt is left in the folder.
TEST(SampleMakerTest, aRecordingThatFailsKeepsThePreviousFilesWholeAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const sample::SampleMaker maker(dir.path());
    for (const QString& path : {maker.configPath(), maker.dataPath()}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous sample");
    }
    QString failure;
    try {
        sample::SampleMaker failing(dir.path());
        failing.setEmulatorScans(QByteArray("not a sample file"));
        failing.make();
    } catch (const zor::Exception& e) {
        failure = e.message();
    }
    // Without this the test would also pass if make() did nothing at all, as the files would be
    // untouched.
    EXPECT_FALSE(failure.isEmpty());
    for (const QString& path : {maker.configPath(), maker.dataPath()}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("previous sample"));
    }
    // Hidden entries are listed too, so a leftover whose name starts with a dot is found. The list
    // comes sorted by name, which puts plate.duzozi first.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("plate.duzozi"), QStringLiteral("plate.zudav")}));
}
