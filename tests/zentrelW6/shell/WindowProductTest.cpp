/*
 * Checks the choice of the target product and the import of reference A-scans, including what is
 * stored for the next time. The slots block in modal dialogs, so ProductAnswer and FileAnswer look
 * for the active dialog every 10 ms and must be alive before the slot is called. Last product and
 * last folder live in the application's settings, which outlast a test; tests that depend on the
 * product key remove it first. Configuration values are read and set inside transactions, and
 * tests that open windows close them at the end.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/file/ReferenceAScan.h"
#include "config/file/ReferenceAScanList.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using zor::shelltest::Answers;
using zor::shelltest::container;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

// The guard covers only the lookup. Callers that read or set values through the returned reference
// hold a transaction of their own around them.
zor::config::Config& productConfigOf(ZentrelMainWindow* window)
{
    zor::param::Transaction guard;
    return zor::config::openFile(window->fileId()).config();
}

QString productOf(ZentrelMainWindow* window)
{
    zor::param::Transaction guard;
    return productConfigOf(window).productId().get().value();
}

// Each window gives up its file through an empty id before windows and files are closed.
void closeProductWindows()
{
    for (ZentrelMainWindow* window : container().windows())
        window->setFileId(QString());
    zor::shelltest::closeEveryWindowAndFile();
}

// Each call makes a new object on the same stored settings. QSettings cannot be copied, so
// returning it by value relies on the guaranteed elision of C++17.
QSettings productSettings()
{
    return QSettings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
}

// Answers the next product question with the choice, or cancels it; keeps what it showed.
class ProductAnswer
{
public:
    explicit ProductAnswer(const QString& choice)
    {
        // The lambda uses this, which is sound because the timer is a member and stops with the
        // object. It keeps ticking until then, so an answer should live only as long as the
        // question it is meant for.
        QObject::connect(&m_timer, &QTimer::timeout, [this, choice] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++shown;
            auto* combo = dialog->findChild<QComboBox*>();
            // "?" stands for a dialog without a combo box, which keeps that apart from a combo box
            // with nothing selected.
            preselected = combo ? combo->currentText() : QStringLiteral("?");
            if (choice.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setTextValue(choice);
            dialog->accept();
        });
        m_timer.start(10);
    }
    // Raised on each tick that finds a product dialog; 0 means that none was seen.
    int shown = 0;
    QString preselected;

private:
    QTimer m_timer;
};

// Answers the next file dialog with the path (cancels for an empty one) and keeps its folder.
class FileAnswer
{
public:
    explicit FileAnswer(const QString& path)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Folder and title are taken on the first tick only, before selectFile() can move the
            // dialog elsewhere. Later ticks may meet the same dialog again, as its closing is
            // queued below.
            if (!shown++) {
                folder = dialog->directory().absolutePath();
                title = dialog->windowTitle();
                // What was stored is what the user chose: the setting is written before the file is read.
            }
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // This is the name field of Qt's own file dialog. The full path is written there too,
            // so accept() finds it whatever folder is shown.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            // accept() is protected in QFileDialog, hence the call by name. Being queued, it runs
            // after this handler has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    int shown = 0;
    QString folder;
    QString title;

private:
    QTimer m_timer;
};

int referenceCount(ZentrelMainWindow* window)
{
    zor::param::Transaction guard;
    return productConfigOf(window).referencesAScansList().children().size();
}

} // namespace

// Asks twice, first cancelling and then choosing. The dialog deals in display names while the
// configuration and the settings hold ids: choosing "Lumet" stores "lumet".
TEST(WindowProductTest, aConfigurationTakesTheChosenProductAndACancelChangesNothing)
{
    productSettings().remove(QStringLiteral("lastproductid"));
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    {
        // The braces matter: with round brackets this line would declare a function. The block
        // ends this answer's timer before the second question is asked.
        ProductAnswer cancel{QString()};
        window->slotSelectTargetProduct();
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_EQ(cancel.preselected, QStringLiteral("Arvix+")) << "the file's own product";
    }
    EXPECT_EQ(productOf(window), QStringLiteral("arvixplus"));
    // The key was removed at the start, so its absence shows that a cancel writes nothing.
    EXPECT_FALSE(productSettings().contains(QStringLiteral("lastproductid")));
    {
        ProductAnswer lumet(QStringLiteral("Lumet"));
        window->slotSelectTargetProduct();
    }
    EXPECT_EQ(productOf(window), QStringLiteral("lumet"));
    EXPECT_EQ(productSettings().value(QStringLiteral("lastproductid")).toString(), QStringLiteral("lumet"));
    closeProductWindows();
}

// Calls the question directly, with no window and no product. A cancel returns a null string, and
// the empty preselection, not "?", shows that the combo box was there.
TEST(WindowProductTest, withoutAnyProductKnownTheQuestionPreselectsNothing)
{
    productSettings().remove(QStringLiteral("lastproductid"));
    ProductAnswer cancel{QString()};
    EXPECT_TRUE(ZentrelMainWindow::askTargetProduct(nullptr, QString()).isNull());
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(cancel.preselected, QString());
}

TEST(WindowProductTest, anAnalysisFileShowsItsProductAndOffersNoChoice)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    {
        zor::param::Transaction guard;
        productConfigOf(window).analysis().setValue(zor::BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    }
    // Would pick another product if the question appeared after all, so both its count and the
    // file's product would give that away.
    ProductAnswer never(QStringLiteral("Lumet"));
    Answers ok({QMessageBox::Ok});
    window->slotSelectTargetProduct();
    // Stops here if no message came, since at(0) on an empty list is not allowed.
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts.at(0), QStringLiteral("Select target product: Arvix+"));
    EXPECT_EQ(ok.titles.at(0), QStringLiteral("Select target product"));
    EXPECT_EQ(ok.offered.at(0), QStringLiteral("OK"));
    EXPECT_EQ(never.shown, 0);
    EXPECT_EQ(productOf(window), QStringLiteral("arvixplus"));
    closeProductWindows();
}

// Imports one readable and one refused file in turn, and follows the number of references, the
// message and the remembered folder through both.
TEST(WindowReferenceTest, anImportedFileAddsAReferenceNamedAfterItAndRemembersItsFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("weld_ref.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four lines follow the headers, one without a number in front and the last with neither a
        // second column nor a line end.
        file.write("#CSV File Version,1.3\n#Data Type,Amplitude\n#FL1\n100,1\n50,2\nlast,3\n-50");
    }
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    // Only the difference counts, whatever references a new file starts with.
    const int before = referenceCount(window);
    {
        FileAnswer answer(path);
        window->slotOpenRefAScanFile();
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.title, QStringLiteral("Import Reference A-Scan CSV File"));
    }
    ASSERT_EQ(referenceCount(window), before + 1);
    {
        zor::param::Transaction guard;
        auto* added = dynamic_cast<zor::config::ReferenceAScan*>(
            productConfigOf(window).referencesAScansList().children().last());
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->uiNameShort(), QStringLiteral("weld_ref"));
        // Only the first column is used: 100 becomes 16376, 50 half of it, 8188, and -50 becomes
        // -8188. The line "last,3" adds no value.
        EXPECT_EQ(added->get(), (QVector<short>{16376, 8188, -8188}));
    }
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Reference A-Scan file imported successfully, see A-Scan view properties panel."));
    EXPECT_EQ(productSettings().value(QStringLiteral("lastdirectoryrefascan")).toString(), dir.path());

    // The next dialog opens there; a file the reader refuses is told and adds nothing, its folder still kept.
    QTemporaryDir other;
    // This file exists and can be opened, so the refusal is about its content.
    const QString refused = other.filePath(QStringLiteral("notes.csv"));
    {
        QFile file(refused);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a reference\n");
    }
    ShownMessages shown;
    {
        FileAnswer answer(refused);
        window->slotOpenRefAScanFile();
        // The folder shown comes from the setting that the first import wrote.
        EXPECT_EQ(answer.folder, QDir(dir.path()).absolutePath());
    }
    spin([&] { return !shown.messages.isEmpty(); }, 50);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(
        shown.messages.at(0).text,
        QStringLiteral("File %1 cannot be opened. Only Dravik CSV Ref. A-Scan files can be imported.").arg(refused));
    EXPECT_EQ(referenceCount(window), before + 1);
    EXPECT_EQ(productSettings().value(QStringLiteral("lastdirectoryrefascan")).toString(), other.path());
    closeProductWindows();
}

// Fills the list up to its own limit, then asks for an import, which has to end in a message
// before a file dialog opens.
TEST(WindowReferenceTest, aFullListIsToldWithoutAFileDialog)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    unsigned limit = 0;
    {
        zor::param::Transaction guard;
        zor::config::ReferenceAScanList& list = productConfigOf(window).referencesAScansList();
        limit = list.maxQty();
        // Fills up from whatever is already there, so the loop ends exactly at the limit. size()
        // is signed and the limit is not, hence the cast.
        while (unsigned(list.children().size()) < limit)
            list.addReferenceAScan(QVector<short>{1, 2, 3});
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(limit, 100u);
    ASSERT_EQ(referenceCount(window), 100);
    ShownMessages shown;
    // If a dialog did open, this would answer it instead of leaving the test blocked, and the
    // count below would no longer be 0.
    FileAnswer never(QStringLiteral("/nonexistent.csv"));
    window->slotOpenRefAScanFile();
    spin([&] { return !shown.messages.isEmpty(); }, 50);
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("References A-Scan files imported limit (100) is already reached."));
    EXPECT_EQ(shown.messages.at(0).icon, int(QMessageBox::Critical));
    EXPECT_EQ(never.shown, 0);
    closeProductWindows();
}
