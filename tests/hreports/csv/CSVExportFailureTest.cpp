// Every kind of CSV document written whole or not at all: a folder that takes no file and a full disk are told to
// the user with the reason and leave nothing new, an older file as it was; new files take the umask, replaced ones
// keep their mode.
#include "hreports/csv/AnnotationTableCSVDoc.h"
#include "hreports/csv/CSVTestKit.h"
#include "hreports/csv/ConfigCSVDoc.h"
#include "hreports/csv/DataCSVDoc.h"
#include "hreports/csv/DepthCScanCSVDoc.h"
#include "hreports/csv/ThicknessCSVDoc.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "session/SessionTestKit.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zor;
using csv::test::fileBytes;

namespace {

// A label for the failure messages and a factory. A factory is needed because exportTo makes a new
// document for every export, so that no error text or progress carries over from one to the next.
struct DocKind
{
    const char* name;
    std::function<std::unique_ptr<config::CSVDoc>()> make;
};

// Every test below loops over this list, so a kind added here is checked for all the failures at
// once. DataCSVDoc stands in it twice, its last argument choosing between amplitudes and raw data.
const QList<DocKind>& kinds()
{
    static const QList<DocKind> list = {
        {"configuration", [] { return std::make_unique<config::ConfigCSVDoc>(nullptr, -1); }},
        {"amplitudes", [] { return std::make_unique<session::DataCSVDoc>(nullptr, 0, 0, 2, 0, 4, false); }},
        {"raw data", [] { return std::make_unique<session::DataCSVDoc>(nullptr, 0, 0, 2, 0, 4, true); }},
        {"view data", [] { return std::make_unique<config::ViewDataCSVDoc>(nullptr, datasource::SliceList(), true); }},
        {"thickness", [] { return std::make_unique<config::ThicknessCSVDoc>(nullptr, datasource::SliceList(), 0, 1); }},
        {"depth C-scan",
         [] { return std::make_unique<config::DepthCScanCSVDoc>(nullptr, datasource::SliceList(), false); }},
        {"annotation table", [] { return std::make_unique<session::AnnotationTableCSVDoc>(nullptr); }},
    };
    return list;
}

mode_t modeOf(const QString& path)
{
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. A file
    // that cannot be examined gives 0, which matches none of the modes the tests expect.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QStringList entries(const QString& folder)
{
    // Hidden entries are listed too, so a temporary file left behind by an export would be
    // noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString reason(int error)
{
    // The expected text is taken from the system at run time, so the tests hold whatever language
    // its messages come in.
    return QString::fromLocal8Bit(std::strerror(error));
}

class CSVExportFailureTest : public csv::test::SampleFixture
{
protected:
    // Exports the kind to the path; the messages the user was shown.
    bool exportTo(const DocKind& kind, const QString& target, QList<session::test::PostedMessage>* shown,
                  QString* error = nullptr)
    {
        session::test::MessageCatcher catcher;
        // What earlier tests posted is shown first.
        QCoreApplication::processEvents();
        catcher.messages.clear();
        std::unique_ptr<config::CSVDoc> doc = kind.make();
        doc->setFileId(fileId());
        const bool written = doc->exportToFile(target);
        // Messages are posted and arrive through the event loop; without this second run the list
        // would be copied before they are in it.
        QCoreApplication::processEvents();
        if (shown)
            *shown = catcher.messages;
        // The error text belongs to the document, which is gone once this function returns, so it
        // is copied out here.
        if (error)
            *error = doc->errorString();
        return written;
    }
};

} // namespace

TEST_F(CSVExportFailureTest, aFolderThatTakesNoFileIsToldWithTheReasonAndGetsNothing)
{
    const QString folder = path("readonly");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Mode 0555 allows listing and entering the folder but not creating anything in it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // The superuser writes into any folder of its own; a folder of the kernel's takes no file from anyone.
    const QString target = (::geteuid() == 0 ? QStringLiteral("/sys") : folder) + QStringLiteral("/export.csv");
    for (const DocKind& kind : kinds()) {
        QList<session::test::PostedMessage> shown;
        QString error;
        EXPECT_FALSE(exportTo(kind, target, &shown, &error)) << kind.name;
        EXPECT_TRUE(error.startsWith(target + QStringLiteral(": "))) << kind.name << " " << qPrintable(error);
        EXPECT_TRUE(error.contains(reason(EACCES))) << kind.name << " " << qPrintable(error);
        // Exactly one message per failed export: the loop would stop here both for a silent
        // failure and for one told twice.
        ASSERT_EQ(shown.size(), 1) << kind.name;
        EXPECT_EQ(shown.at(0).text, QStringLiteral("Error writing CSV file.\n") + error) << kind.name;
        EXPECT_EQ(shown.at(0).icon, int(gui::MessageQueue::Critical)) << kind.name;
        EXPECT_FALSE(QFile::exists(target)) << kind.name;
        EXPECT_TRUE(entries(folder).isEmpty()) << kind.name;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST_F(CSVExportFailureTest, aFullDiskIsToldWithTheReasonAndLeavesTheOlderFileAsItWas)
{
    const QString target = path("export.csv");
    for (const DocKind& kind : kinds()) {
        {
            // Written anew for each kind, so that every export starts from the same older file.
            QFile older(target);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("an older export\n");
        }
        // A file newly created under the usual umask 022 would have mode 0644, so 0640 also shows
        // whether the older file was exchanged for another.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        QList<session::test::PostedMessage> shown;
        QString error;
        // Starts as true so that the check below can only pass on the answer of exportTo.
        bool written = true;
        {
            // Less than the common header.
            test::FileSizeLimit limit(64);
            // The limit ends with this block, before the checks and before the next round writes
            // its older file.
            written = exportTo(kind, target, &shown, &error);
        }
        EXPECT_FALSE(written) << kind.name;
        // Writing past a size limit fails with EFBIG, where a disk really out of space gives
        // ENOSPC; the test needs some write error whose reason it knows.
        EXPECT_EQ(error, target + QStringLiteral(": ") + reason(EFBIG)) << kind.name;
        ASSERT_EQ(shown.size(), 1) << kind.name;
        EXPECT_EQ(shown.at(0).text, QStringLiteral("Error writing CSV file.\n") + error) << kind.name;
        EXPECT_EQ(fileBytes(target), QByteArray("an older export\n")) << kind.name;
        EXPECT_EQ(modeOf(target), mode_t(0640)) << kind.name;
        // The older file is the only entry, so the unfinished new one was removed as well.
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("export.csv")}) << kind.name;
    }
}

TEST_F(CSVExportFailureTest, aNewFileTakesTheUmaskAndAReplacedOneKeepsItsMode)
{
    // The umask holds for the whole process, so it is fixed for the loop and put back after it.
    // With 022 a new file gets 0666 without the write bits of group and others, which is 0644.
    const mode_t previous = ::umask(022);
    for (const DocKind& kind : kinds()) {
        const QString fresh = path("fresh.csv");
        const QString kept = path("kept.csv");
        // Removes the file of the previous kind; otherwise the export would replace a file instead
        // of creating one.
        QFile::remove(fresh);
        {
            QFile older(kept);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older\n");
        }
        // The umask would take away the group's write bit, so 0660 can only come out if the mode
        // is carried over from the older file.
        ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0660), 0);
        QList<session::test::PostedMessage> shown;
        EXPECT_TRUE(exportTo(kind, fresh, &shown)) << kind.name;
        EXPECT_TRUE(exportTo(kind, kept, &shown)) << kind.name;
        EXPECT_TRUE(shown.isEmpty()) << kind.name;
        EXPECT_TRUE(fileBytes(fresh).startsWith("#Data export from file,plate.duzozi\n")) << kind.name;
        EXPECT_EQ(fileBytes(kept), fileBytes(fresh)) << kind.name;
        EXPECT_EQ(modeOf(fresh), mode_t(0644)) << kind.name;
        EXPECT_EQ(modeOf(kept), mode_t(0660)) << kind.name;
    }
    ::umask(previous);
}

TEST_F(CSVExportFailureTest, anExportOverALinkWritesTheFileItPointsToAndKeepsTheLink)
{
    for (const DocKind& kind : kinds()) {
        const QString target = path("target.csv");
        const QString link = path("link.csv");
        // QFile::link does not overwrite an existing name, so the link of the previous round has
        // to go first.
        QFile::remove(link);
        {
            QFile older(target);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
            older.write("older\n");
        }
        ASSERT_TRUE(QFile::link(target, link));
        QList<session::test::PostedMessage> shown;
        EXPECT_TRUE(exportTo(kind, link, &shown)) << kind.name;
        EXPECT_TRUE(shown.isEmpty()) << kind.name;
        // Putting a finished file in place by renaming it over the link's own name would turn the
        // link into a plain file and leave the target old; this check and the next rule out both.
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << kind.name;
        EXPECT_TRUE(fileBytes(target).startsWith("#Data export from file,plate.duzozi\n")) << kind.name;
    }
}
