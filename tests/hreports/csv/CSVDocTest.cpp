/*
 * Exercises the base CSV document: its common header, exports done in steps, cancelling, failed
 * writes, import and the save dialog. exportToFile hands build a QSaveFile, and the subclasses
 * here call CSVDoc::build first and then do their own work. Since a QSaveFile reaches its final
 * name only on commit, the tests judge an export by what lies at the target path afterwards as
 * well as by the answer. The save dialog is replaced by a function that works through two
 * file-level strings.
 */
#include "hreports/csv/CSVDoc.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hreports/csv/CSVTestKit.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace zor;
using csv::test::fileBytes;
using csv::test::SampleFixture;

namespace {

// The five lines CSVDoc writes before any rows. The version also picks the file name: "1.1" holds
// a dot and gives plate.duzozi, "1" gives plate.zudav.
QByteArray sampleHeader(const QString& unitSerial, const char* version)
{
    return "#Data export from file,plate." + QByteArray(QByteArray(version).contains('.') ? "duzozi" : "zudav") +
           "\n#Zentrel version," + QCoreApplication::applicationVersion().toUtf8() + "\n#Unit serial," +
           unitSerial.toUtf8() + "\n#DUZoziFile," + version + "\n#CSV File Version,1.3\n";
}

QString unitSerialOf(config::File* file)
{
    // The serial is only read, so the transaction ends without a commit.
    param::Transaction guard;
    return file->unitSerial().get().value();
}

// A stepped document of three one-cell rows whose user cancels at the given step (-1: never).
class SteppedDoc : public config::CSVDoc
{
public:
    SteppedDoc(int cancelAt)
        : CSVDoc(nullptr)
        , m_cancelAt(cancelAt)
    {}

protected:
    void build(QSaveFile& file) override
    {
        CSVDoc::build(file);
        // Without a file id no dialog is made and no step runs, so the file stays as the base
        // build left it.
        if (fileId().isEmpty())
            return;
        step = 0;
        // Three steps, 0 to 2; the same number is the upper end of the progress dialog.
        endStep = 3;
        createProgressDialog(QStringLiteral("Steps"), QStringLiteral("Cancel"), 0, endStep, QStringLiteral("Export"),
                             true);
        runSteps();
    }
    void exportFrame() override
    {
        // The row of the cancelled step is still handed to the writer below; the cancel takes
        // effect on the export as a whole. As step starts at 0, a cancelAt of -1 never matches.
        if (step == m_cancelAt)
            progressDialog->cancel();
        writer.writeRow(QString::number(step));
        ++step;
        setProgress(step);
    }

private:
    int m_cancelAt;
};

class CSVDocSampleTest : public SampleFixture
{
};

class CSVDocConfigurationTest : public SampleFixture
{
protected:
    // Loads the configuration sample instead of the default one, under an id of its own.
    CSVDocConfigurationTest()
        : SampleFixture("plate.zudav", "csvConfiguration")
    {}
};

QString answerSaveDialog(bool, QWidget*, const QString&, const QString& start, const QString&);
// The dialog is replaced by a plain function, which has no object to keep state in, so the start
// path it was given and the answer it returns live here. An empty answer stands for a cancelled
// dialog.
QString lastStart;
QString nextAnswer;

QString answerSaveDialog(bool, QWidget*, const QString&, const QString& start, const QString&)
{
    lastStart = start;
    return nextAnswer;
}

} // namespace

TEST_F(CSVDocSampleTest, theCommonHeaderNamesTheDataFileItsUnitAndTheFormatVersions)
{
    config::CSVDoc doc(nullptr);
    doc.setFileId(fileId());
    ASSERT_TRUE(doc.exportToFile(path("header.csv")));
    EXPECT_EQ(fileBytes(path("header.csv")), sampleHeader(unitSerialOf(open.file), "1.1"));
}

TEST_F(CSVDocConfigurationTest, aConfigurationFileGivesOneVersionNumber)
{
    config::CSVDoc doc(nullptr);
    doc.setFileId(fileId());
    ASSERT_TRUE(doc.exportToFile(path("header.csv")));
    EXPECT_EQ(fileBytes(path("header.csv")), sampleHeader(unitSerialOf(open.file), "1"));
}

TEST_F(CSVDocSampleTest, aWindowWithoutFileLogsTheFailureAndWritesAnEmptyFile)
{
    test::ErrorLog log(HLogger::Error);
    // An empty id and an id that no opened file bears must end alike.
    for (const QString& id : {QString(), QStringLiteral("noSuchFile")}) {
        SteppedDoc doc(-1);
        doc.setFileId(id);
        EXPECT_TRUE(doc.exportToFile(path("none.csv")));
        EXPECT_TRUE(QFile::exists(path("none.csv")));
        EXPECT_EQ(fileBytes(path("none.csv")), QByteArray());
    }
    const std::string text = log.take();
    EXPECT_NE(text.find("CSVDoc::build failed... "), std::string::npos) << text;
}

TEST_F(CSVDocSampleTest, aFinishedSteppedExportEndsWithAnEmptyLine)
{
    SteppedDoc doc(-1);
    doc.setFileId(fileId());
    ASSERT_TRUE(doc.exportToFile(path("steps.csv")));
    EXPECT_EQ(fileBytes(path("steps.csv")), sampleHeader(unitSerialOf(open.file), "1.1") + "0\n1\n2\n\n");
}

TEST_F(CSVDocSampleTest, aCancelledExportLeavesNoNewFileAndAnOlderOneUnchangedYetAnswersTrue)
{
    {
        // Row 0 is written before the cancel comes in step 1, so this also shows that a partly
        // written export is dropped.
        SteppedDoc doc(1);
        doc.setFileId(fileId());
        EXPECT_TRUE(doc.exportToFile(path("new.csv")));
        EXPECT_FALSE(QFile::exists(path("new.csv")));
    }
    {
        QFile old(path("old.csv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older\n");
    }
    SteppedDoc doc(0);
    doc.setFileId(fileId());
    // True here means that nothing failed, not that a file was written; a caller cannot tell a
    // cancel from a finished export by it.
    EXPECT_TRUE(doc.exportToFile(path("old.csv")));
    EXPECT_EQ(fileBytes(path("old.csv")), QByteArray("older\n"));
}

TEST_F(CSVDocSampleTest, aFileThatCannotBeWrittenAnswersFalse)
{
    config::CSVDoc doc(nullptr);
    doc.setFileId(fileId());
    EXPECT_FALSE(doc.exportToFile(path("missing/folder/out.csv")));

    // The folder moves away while the rows are written: the file cannot be put in place.
    class MovingDoc : public config::CSVDoc
    {
    public:
        MovingDoc(const QString& from, const QString& to)
            : CSVDoc(nullptr)
            , m_from(from)
            , m_to(to)
        {}
        void build(QSaveFile& file) override
        {
            CSVDoc::build(file);
            // The base build has already written the header, so opening succeeded. What fails is
            // the commit, which has to put the file at a path whose folder no longer exists.
            QDir().rename(m_from, m_to);
        }
        QString m_from, m_to;
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    MovingDoc moving(path("sub"), path("moved"));
    moving.setFileId(fileId());
    test::ErrorLog log(HLogger::Error);
    EXPECT_FALSE(moving.exportToFile(path("sub/out.csv")));
    EXPECT_FALSE(QFile::exists(path("moved/out.csv")));
}

TEST_F(CSVDocSampleTest, importIsRefusedByADocumentWithoutReader)
{
    {
        QFile file(path("in.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The version is the one the exports write, so the refusal below does not come from an
        // unknown format version.
        file.write("#CSV File Version,1.3\n");
    }
    config::CSVDoc doc(nullptr);
    EXPECT_FALSE(doc.importFromFile(path("in.csv")));
    EXPECT_FALSE(doc.importFromFile(path("absent.csv")));
}

TEST_F(CSVDocSampleTest, saveProposesTheFileScanAndSuffixInTheLastFolderAndRemembersTheChosenOne)
{
    QString scanName, scanLongName;
    {
        // The transaction closes with this block, before save starts its own work on the document.
        param::Transaction guard;
        param::Param* scan = open.file->config().scans().children().at(0);
        scanName = scan->objectName();
        scanLongName = scan->uiNameLong();
    }
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    // The last folder is kept in the settings beyond one run, so a value from an earlier run has
    // to go before the fallback to MyFilesPath can be seen.
    settings.remove(QStringLiteral("lastdirectorycsv"));
    qApp->setProperty("MyFilesPath", dir.path());
    config::CSVDoc::setFileDialog(&answerSaveDialog);

    config::CSVDoc doc(nullptr);
    doc.setFileId(fileId());
    // The scan is set by its object name, while the proposed file name shows its long display
    // name.
    doc.setScanName(scanName);
    nextAnswer.clear();
    EXPECT_FALSE(doc.save(QStringLiteral("C-scan")));
    EXPECT_EQ(lastStart,
              dir.path() + QDir::separator() + QStringLiteral("plate_") + scanLongName + QStringLiteral("_C-scan.csv"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "a cancel writes nothing";
    // A new QSettings object with the same names reads the same stored values, so this sees what
    // save has stored.
    EXPECT_FALSE(QSettings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6")).contains("lastdirectorycsv"));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("chosen")));
    nextAnswer = path("chosen/export");
    EXPECT_TRUE(doc.save(QStringLiteral("C-scan")));
    EXPECT_TRUE(QFile::exists(path("chosen/export"))) << "the name is used as typed";
    // The folder of the chosen file is remembered, not the file: chosen/export leaves chosen.
    EXPECT_EQ(QSettings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"))
                  .value(QStringLiteral("lastdirectorycsv"))
                  .toString(),
              path("chosen"));

    // A new document without a scan name: the remembered folder carries over between documents,
    // and the proposal shrinks to file and suffix, plate_Top.csv.
    config::CSVDoc next(nullptr);
    next.setFileId(fileId());
    nextAnswer.clear();
    EXPECT_FALSE(next.save(QStringLiteral("Top")));
    EXPECT_EQ(lastStart, path("chosen") + QDir::separator() + QStringLiteral("plate_Top.csv"));
    // The replacement dialog is set for the class and not for one document, so it would otherwise
    // stay in place for later tests.
    config::CSVDoc::setFileDialog(nullptr);
}
