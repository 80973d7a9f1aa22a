/*
 * Runs the file commands of MainWindowDbg against the process-wide FileList and checks the log,
 * the message boxes, the files on disk and the open configurations. One function stands in for the
 * save, open and folder choosers and returns the path in `chosen`; an empty path means cancelled.
 * Modal boxes are answered by a timer that must be started before the command. The list outlives
 * each test, so TearDown empties it.
 */
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "commonUI/mainwindowdbg/DebugFileQuestions.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "param/model/Model.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using zor::config::File;
using zor::config::FileList;
using zor::param::Transaction;

namespace {

class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Serves all three choosers, so `asked` shows that a question was put and with which
        // caption. `chosen` is read at the time of the question, so a test can change it between
        // commands.
        auto answer = [this](QWidget*, const QString& caption, const QString&, const QString&, QFileDialog::Options) {
            asked << caption;
            return chosen;
        };
        DebugFileQuestions::setSaveQuestion(answer);
        DebugFileQuestions::setOpenQuestion(answer);
        DebugFileQuestions::setFolderQuestion(answer);
        window = std::make_unique<MainWindowDbg>();
    }
    void TearDown() override
    {
        // The window goes first, while the choosers are still in place and before the files it
        // displays are removed.
        window.reset();
        DebugFileQuestions::setSaveQuestion({});
        DebugFileQuestions::setOpenQuestion({});
        DebugFileQuestions::setFolderQuestion({});
        Transaction guard;
        // The list is shared by all tests in the process; a file left over would spoil the counts
        // of the next one. The children are read afresh in each pass because every removal changes
        // them.
        while (!FileList::instance()->children().isEmpty())
            FileList::instance()->removeChild(FileList::instance()->children().last());
    }
    QString log() const { return window->findChild<QTextEdit*>()->toPlainText(); }
    // Takes a Transaction of its own, so the tests call it before they open theirs.
    int fileCount() const
    {
        Transaction guard;
        return FileList::instance()->children().size();
    }
    // Answers the next message box with that button and notes its title and text.
    void answerNextBox(QMessageBox::StandardButton button)
    {
        // Fires inside the box's own event loop, so it has to be started before the command that
        // blocks there. The wanted button must be one the box has.
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(button)->click();
        });
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so comparisons here need an expected content
        // that isn't.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindowDbg> window;
    QString chosen;
    QStringList asked;
    QStringList boxes;
};

} // namespace

TEST_F(FileCommandsTest, createMakesAFileWithAProbe1dAndAnSScanAdded)
{
    int probes = 0;
    int scans = 0;
    {
        // A file made the plain way gives the base counts, so the test doesn't fix how many probes
        // and scans a new file starts with. It is gone at the end of the block, which is why a
        // count of 1 below means the created file.
        zor::config::test::OpenFile fresh(QStringLiteral("fresh"), QString());
        Transaction guard;
        probes = fresh.file->config().probes().children().size();
        scans = fresh.file->config().scans().children().size();
    }
    window->runCreate();
    EXPECT_TRUE(log().startsWith("Created.\n")) << log().toStdString();
    ASSERT_EQ(fileCount(), 1);
    Transaction guard;
    File* file = File::defaultFile();
    ASSERT_EQ(file->config().probes().children().size(), probes + 1);
    ASSERT_EQ(file->config().scans().children().size(), scans + 1);
    // The added ones are expected at the end of their lists, behind whatever a new file already
    // holds.
    EXPECT_EQ(file->config().probes().children().last()->typeName(), "config::Probe1d");
    EXPECT_EQ(file->config().scans().children().last()->typeName(), "config::SScan");
}

TEST_F(FileCommandsTest, saveWithoutAFileLogsWhyAndUndoDoesNothing)
{
    // Run first: as the log must then begin with the message from saving, undo can't have written
    // anything before it.
    window->undo();
    window->runSave();
    EXPECT_TRUE(log().startsWith("there is no defaultFile!!")) << log().toStdString();
    EXPECT_TRUE(log().endsWith("\nNot Saved.\n"));
    EXPECT_TRUE(asked.isEmpty()) << "nothing to save asks no file";
}

TEST_F(FileCommandsTest, saveWritesTheFirstConfigurationAndACancelledChooserSavesNothing)
{
    zor::config::test::OpenFile open(QStringLiteral("saved"), QString());
    chosen = dir.filePath(QStringLiteral("config.xml"));
    window->runSave();
    EXPECT_EQ(log(), "Saved.\n");
    EXPECT_EQ(asked, QStringList{"Save config to XML file."});
    // Reads the file back from disk and parses it, so a damaged or empty file would have no
    // "config" element.
    zor::param::ParamDoc written(chosen);
    EXPECT_EQ(written.documentElement().tagName(), "config");
    EXPECT_TRUE(written.documentElement().elementsByTagName("probes").size() > 0 ||
                written.documentElement().childNodes().size() > 0);

    // The log keeps growing, so after the cancelled save it still begins with "Saved." and its end
    // is what counts.
    chosen.clear();
    window->runSave();
    EXPECT_TRUE(log().endsWith("\nNot Saved.\n")) << log().toStdString();
}

TEST_F(FileCommandsTest, saveCurrentItemSavesTheRowOfACellInAnotherColumn)
{
    zor::config::test::OpenFile open(QStringLiteral("rowFile"), QString());
    auto* tree = window->findChild<QTreeView*>(QStringLiteral("itemView"));
    // Run before a current row is set: the command must return without even asking for a file.
    window->runSaveItem();
    EXPECT_TRUE(asked.isEmpty()) << "no current row: nothing";

    // An unchecked cast: it relies on the tree showing the parameter model directly, with no proxy
    // in between.
    auto* model = static_cast<zor::param::Model*>(tree->model());
    const QModelIndex row = model->indexFromPath(QStringLiteral("files/rowFile/config"));
    ASSERT_TRUE(row.isValid());
    // The current cell is moved to column 3 of the same row; the command must still find the row's
    // parameter.
    tree->setCurrentIndex(row.sibling(row.row(), 3));
    chosen = dir.filePath(QStringLiteral("item.xml"));
    window->runSaveItem();
    EXPECT_EQ(asked, QStringList{"Save config to XML file."});
    QByteArray expected;
    {
        Transaction guard;
        // The expected bytes come from the live configuration with the same indent of 1, so the
        // comparison is exact down to the white space.
        expected = zor::param::ParamDoc(&open.file->config()).toByteArray(1);
    }
    EXPECT_EQ(contents(chosen), expected);

    // The second save aims at a missing folder, so it fails after the chooser and must report that
    // in a box.
    chosen = dir.filePath(QStringLiteral("no/such/folder/item.xml"));
    answerNextBox(QMessageBox::Ok);
    window->runSaveItem();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith("Error saving file|")) << boxes.first().toStdString();
}

TEST_F(FileCommandsTest, openAsksBeforeOverwritingAndAddsAFileOfAnUnknownName)
{
    zor::config::test::OpenFile open(QStringLiteral("present"), QString());
    QByteArray bytes;
    {
        Transaction guard;
        bytes = zor::param::ParamDoc(&open.file->config()).toByteArray(1);
    }
    // Writes a copy of the configuration under another top tag, which is the name that opening
    // goes by, and leaves its path in `chosen`. With "present" the name is already open and a
    // question follows; with "opened" it is new and the file is added. The file is closed when the
    // function ends, before runOpen() reads it.
    auto writeNamed = [&](const QString& tag) {
        zor::param::ParamDoc doc;
        doc.fromByteArray(bytes);
        QDomElement top = doc.documentElement();
        top.setTagName(tag);
        chosen = dir.filePath(tag + QStringLiteral(".xml"));
        QFile file(chosen);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doc.toByteArray(1));
    };

    writeNamed(QStringLiteral("present"));
    answerNextBox(QMessageBox::No);
    window->runOpen();
    EXPECT_EQ(boxes, QStringList{"Config already exists!|Overwrite config \"present\"?"});
    // After No the count stays at 1, the file opened at the start of the test.
    EXPECT_EQ(fileCount(), 1);

    writeNamed(QStringLiteral("opened"));
    boxes.clear();
    // No answer is scheduled this time, as a new name must raise no question.
    window->runOpen();
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(fileCount(), 2);
    Transaction guard;
    EXPECT_NE(FileList::instance()->findChild(QStringLiteral("opened")), nullptr);
}

TEST_F(FileCommandsTest, openOfBadXmlOrACancelledChooserShowsTheExceptionAndChangesNothing)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* text;
    };
    for (const Case& c : {Case{"cancelled", QByteArray(), "No Parameter file specified."},
                          Case{"bad xml", QByteArray("<files><unclosed>"), "XML parsing error"}}) {
        chosen.clear();
        // A null byte array marks the cancelled case: no file is written and `chosen` stays empty.
        // The other case leaves a file whose tags are never closed.
        if (!c.bytes.isNull()) {
            chosen = dir.filePath(QStringLiteral("bad.xml"));
            QFile file(chosen);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        boxes.clear();
        answerNextBox(QMessageBox::Ok);
        window->runOpen();
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_TRUE(boxes.first().startsWith("Exception caught!|")) << c.name;
        EXPECT_TRUE(boxes.first().contains(c.text)) << boxes.first().toStdString();
        // Checked after both failures, so a file that was added before the parser gave up would
        // show here.
        EXPECT_EQ(fileCount(), 0) << c.name;
    }
}

TEST_F(FileCommandsTest, updateConfigsCountsWhatItConvertedAndWhatFailed)
{
    // The folder is still empty, so the three counters must be 0 and the box must appear
    // nonetheless. The leading bar in the text means that the box has no title.
    chosen = dir.path();
    answerNextBox(QMessageBox::Ok);
    window->runUpdateConfigs();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), "|0 files updated successfully, 0 are still invalid, and 0 could not be converted at all. "
                             "See console for detailed output (dbg level=info)");

    QFile junk(dir.filePath(QStringLiteral("junk.zudav")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a configuration file at all");
    // Closed by hand because the object lives on: its content must be on disk before the command
    // reads it, and its name is used again below.
    junk.close();
    boxes.clear();
    answerNextBox(QMessageBox::Ok);
    window->runUpdateConfigs();
    ASSERT_EQ(boxes.size(), 1);
    // The same folder now holds one file that can't be read as a configuration, which moves the
    // last counter from 0 to 1 and leaves the others alone.
    EXPECT_TRUE(boxes.first().startsWith("|0 files updated successfully, 0 are still invalid, and 1 could not"));
    EXPECT_EQ(contents(junk.fileName()), "not a configuration file at all") << "a failed file stays as it was";
    EXPECT_EQ(fileCount(), 0) << "the Temp file never joins the tree";

    chosen.clear();
    boxes.clear();
    // No answer is scheduled here, since a cancelled folder choice must not bring up the summary
    // box.
    window->runUpdateConfigs();
    EXPECT_TRUE(boxes.isEmpty()) << "a cancelled chooser ends the command";
}
