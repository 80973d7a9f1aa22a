/*
 * Drives main windows through creating, closing and quitting with files, and checks what the user
 * sees as well as what the file list holds. Windows come from the shared container() and files
 * live in the FileList singleton, so a window and its file are tied by an id string and looked up
 * again when needed. Modal questions are answered in advance, either by an Answers object alive
 * around the call or by a queued timer. Deletions and messages can arrive later, so the tests pump
 * events before checking them. closeAll() clears the shared windows and files so that counts in
 * the next test start fresh.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/file/ReferenceAScanList.h"
#include "param/Action.h"
#include "param/ActionList.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QInputDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using zor::shelltest::Answers;
using zor::shelltest::container;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

// The transaction covers the lookup alone; the returned pointer outlives it, so callers open their
// own transaction before reading or changing parameters. The result is null when the list has no
// file under this id, which is how a closed file shows up.
zor::config::File* fileNamed(const QString& id)
{
    zor::param::Transaction guard;
    return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(id));
}

int openFiles()
{
    zor::param::Transaction guard;
    return zor::config::FileList::instance()->children().size();
}

// Reads the title from the platform window rather than the widget's windowTitle property, so it
// sees what was really handed to the window system. Until the native window exists there is no
// handle and the result is an empty string.
QString shownTitle(ZentrelMainWindow* window)
{
    return window->windowHandle() ? window->windowHandle()->title() : QString();
}

void closeAll()
{
    // Unbound first: the files go with the list, not with their windows.
    for (ZentrelMainWindow* window : container().windows())
        window->setFileId(QString());
    zor::shelltest::closeEveryWindowAndFile();
}

} // namespace

TEST(WindowFilesTest, aNewFileIsAFreshConfigurationShownWithItsDocks)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    const QString first = window->fileId();
    // At least three digits: config_File001 and config_File1000 match, config_File12 does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^config_File\\d{3,}$")).match(first).hasMatch())
        << qPrintable(first);
    ASSERT_NE(fileNamed(first), nullptr);
    EXPECT_TRUE(fileNamed(first)->get().filePath().isEmpty());
    EXPECT_EQ(shownTitle(window), QStringLiteral("New File - Zentrel Standard 3.11.7"));
    QDockWidget* toolBox = window->instrumentToolbarDock();
    ASSERT_NE(toolBox, nullptr);
    // The dock's object name carries the file id, for example HInstrumentToolbar_config_File001,
    // so tool boxes of different files have different names.
    EXPECT_EQ(toolBox->objectName(), QStringLiteral("HInstrumentToolbar_") + first);
    EXPECT_EQ(window->dockWidgetArea(toolBox), Qt::LeftDockWidgetArea);
    // isVisible() also needs the window itself to be shown, so this covers the window too. The
    // test never calls show().
    EXPECT_TRUE(toolBox->isVisible());
    QDockWidget* defects = window->defectZoneDock();
    ASSERT_NE(defects, nullptr);
    EXPECT_EQ(defects->windowTitle(), QStringLiteral("Defect zone"));
    EXPECT_TRUE(defects->isHidden());
    EXPECT_TRUE(window->actions().action("file_saveFile")->isEnabled());
    EXPECT_FALSE(window->actions().action("view_zoomin")->isEnabled());

    // The first file is still open here, so the second must get an id of its own.
    ZentrelMainWindow* other = container().createMainWindow();
    other->createNewFile(QStringLiteral("lumet"));
    EXPECT_NE(other->fileId(), first);
    closeAll();
}

TEST(WindowFilesTest, newAsksTheProductAndUsesANewWindowWhenThisOneShowsAFile)
{
    ZentrelMainWindow* window = container().createMainWindow();
    QStringList offered;
    int width = 0;
    // slotNewFile() blocks in the dialog's own event loop, so the reply has to be queued before
    // the call. The zero timer fires inside that loop, when the dialog is the active modal widget.
    // choice is copied because the parameter is gone by then; offered and width are references to
    // locals of the test. An empty choice cancels the dialog.
    const auto answer = [&](const QString& choice) {
        QTimer::singleShot(0, [&, choice] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->comboBoxItems();
            width = dialog->width();
            if (choice.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setTextValue(choice);
            dialog->accept();
        });
    };
    answer(QString());
    window->slotNewFile();
    EXPECT_TRUE(window->fileId().isEmpty()) << "cancelled";
    EXPECT_EQ(offered, (QStringList{"Arvix+", "Lumet", "Arvix 16:64", "Arvix 16:128"}));
    EXPECT_GE(width, 600);

    answer(QStringLiteral("Lumet"));
    window->slotNewFile();
    ASSERT_FALSE(window->fileId().isEmpty());
    {
        zor::param::Transaction guard;
        // The dialog offers the label "Lumet", but the configuration stores the product id
        // "lumet"; the setting below keeps the id as well.
        EXPECT_EQ(fileNamed(window->fileId())->config().productId().get().value(), QStringLiteral("lumet"));
    }
    const QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    EXPECT_EQ(settings.value(QStringLiteral("lastproductid")).toString(), QStringLiteral("lumet"));

    // From here the window shows a file, so the next new file must go to a second window and leave
    // this id alone.
    const QString shown = window->fileId();
    answer(QStringLiteral("Arvix+"));
    window->slotNewFile();
    EXPECT_EQ(window->fileId(), shown) << "the first window is unchanged";
    ASSERT_EQ(container().windows().size(), 2);
    EXPECT_FALSE(container().windows().at(1)->fileId().isEmpty());
    // Lumet was the last product chosen, yet it keeps its place at index 1 instead of moving to
    // the front.
    EXPECT_EQ(offered.indexOf(QStringLiteral("Lumet")), 1);
    closeAll();
}

TEST(WindowFilesTest, closingAsksAsTheFileDeservesAndCancelOrAFailedSaveKeepsIt)
{
    QTemporaryDir dir;
    // Lives across the whole table, so the count at the end covers the messages of all rows
    // together.
    ShownMessages shown;
    struct Case
    {
        const char* name;
        bool saved;      // written once before, unchanged since
        bool unwritable; // its path cannot be written
        QMessageBox::StandardButton answer;
        // Expected result of closeCurrentFile(); it also decides the expected file count, dock,
        // Save action and title.
        bool closed;
        const char* question; // %1: the file name
        // Comma-separated in any order, since both sides are sorted before they are compared.
        const char* buttons;
    };
    const Case cases[] = {
        {"new file, cancel", false, false, QMessageBox::Cancel, false, "You have unsaved changes in file \"%1\".",
         "Save,Discard,Cancel"},
        {"new file, discard", false, false, QMessageBox::Discard, true, "You have unsaved changes in file \"%1\".",
         "Save,Discard,Cancel"},
        {"saved file, close", true, false, QMessageBox::Close, true, "Are you sure you want to close file \"%1\"?",
         "Close,Cancel"},
        {"saved file, cancel", true, false, QMessageBox::Cancel, false, "Are you sure you want to close file \"%1\"?",
         "Close,Cancel"},
        {"save that fails", false, true, QMessageBox::Save, false, "You have unsaved changes in file \"%1\".",
         "Save,Discard,Cancel"},
    };
    for (const Case& c : cases) {
        ZentrelMainWindow* window = container().createMainWindow();
        window->createNewFile(QStringLiteral("arvixplus"));
        const QString id = window->fileId();
        QString name = QStringLiteral("<New File>");
        if (c.saved) {
            // Saving leaves the file without unsaved changes, which turns the question into a
            // plain confirmation with Close in place of Save and Discard. Both saved rows write
            // the same plate.zudav.
            ASSERT_TRUE(window->saveFileTo(QFileInfo(dir.filePath(QStringLiteral("plate.zudav"))), id)) << c.name;
            name = QStringLiteral("plate.zudav");
        }
        if (c.unwritable) {
            zor::param::Transaction guard;
            // Gives the file a path without writing it. The folder is never created, so the later
            // Save fails, while the question already names weld.zudav.
            fileNamed(id)->setValue(QFileInfo(dir.filePath(QStringLiteral("missing/folder/weld.zudav"))));
            guard.validateAndCommitOrCancel();
            name = QStringLiteral("weld.zudav");
        }
        // Counted after the file was created, so a successful close must lower it by exactly one
        // and a refused close must leave it alone.
        const int files = openFiles();
        Answers answers({c.answer});
        EXPECT_EQ(window->closeCurrentFile(), c.closed) << c.name;
        ASSERT_EQ(answers.texts.size(), 1) << c.name;
        EXPECT_EQ(answers.texts.at(0), QString::fromLatin1(c.question).arg(name)) << c.name;
        EXPECT_EQ(answers.titles.at(0), QStringLiteral("Close File")) << c.name;
        QStringList offered = answers.offered.at(0).split(',');
        QStringList wanted = QString::fromLatin1(c.buttons).split(',');
        std::sort(offered.begin(), offered.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(offered.join(',').toStdString(), wanted.join(',').toStdString()) << c.name;
        EXPECT_EQ(window->fileId().isEmpty(), c.closed) << c.name;
        EXPECT_EQ(openFiles(), c.closed ? files - 1 : files) << c.name;
        EXPECT_EQ(window->instrumentToolbarDock() == nullptr, c.closed) << c.name;
        EXPECT_EQ(window->actions().action("file_saveFile")->isEnabled(), !c.closed) << c.name;
        // Must hold on the cancelled path too: a window left with updates disabled would no longer
        // repaint.
        EXPECT_TRUE(window->updatesEnabled()) << c.name;
        if (c.closed)
            EXPECT_EQ(shownTitle(window), QStringLiteral("Zentrel Standard 3.11.7")) << c.name;
        // Rows that keep their file still have a window open; clearing it here lets the next row
        // start empty.
        closeAll();
    }
    // The condition never holds, so this just runs events until the limit of 50, giving a late
    // error message time to arrive.
    spin([] { return false; }, 50);
    // One message for five rows: the failed save reports an error, while cancelling, discarding
    // and confirming stay silent.
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(QStringLiteral("Error saving file:\n")));
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving file"));
}

TEST(WindowFilesTest, closeEmptiesTheLastWindowAndClosesAnyOther)
{
    // QPointer turns null when the window is destroyed, which lets the test check for deletion
    // without touching a dangling pointer.
    QPointer<ZentrelMainWindow> first = container().createMainWindow();
    QPointer<ZentrelMainWindow> second = container().createMainWindow();
    first->createNewFile(QStringLiteral("arvixplus"));
    second->createNewFile(QStringLiteral("arvixplus"));
    {
        Answers answers({QMessageBox::Discard});
        second->slotCloseCurrentFile();
    }
    // Objects released with deleteLater() go only when their deferred delete event is delivered,
    // so it is forced here before looking at the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    {
        Answers answers({QMessageBox::Discard});
        first->slotCloseCurrentFile();
    }
    // The same flush as above, so a first window merely scheduled for deletion would be caught by
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull()) << "the last window stays";
    EXPECT_TRUE(first->fileId().isEmpty());
    EXPECT_EQ(container().windows().size(), 1);
    closeAll();
}

TEST(WindowFilesTest, exitWithTheFirstWindowCancellingKeepsItAndClosesTheSecond)
{
    QPointer<ZentrelMainWindow> first = container().createMainWindow();
    QPointer<ZentrelMainWindow> second = container().createMainWindow();
    first->createNewFile(QStringLiteral("arvixplus"));
    second->createNewFile(QStringLiteral("arvixplus"));
    const QString kept = first->fileId();
    {
        // Answers are used in window order: Cancel for the first, Discard for the second. Two
        // recorded questions prove that the first Cancel does not stop quit() from asking the
        // second window.
        Answers answers({QMessageBox::Cancel, QMessageBox::Discard});
        container().quit();
        EXPECT_EQ(answers.texts.size(), 2);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->fileId(), kept);
    EXPECT_NE(fileNamed(kept), nullptr);
    EXPECT_EQ(container().windows(), QList<ZentrelMainWindow*>{first.data()});
    EXPECT_TRUE(second.isNull());

    // A cancelled close of the window itself keeps window, file and listing too.
    {
        Answers answers({QMessageBox::Cancel});
        // close() returns false when the window refuses its close event, as it must after Cancel.
        EXPECT_FALSE(first->close());
    }
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->fileId(), kept);
    EXPECT_EQ(container().windows().size(), 1);
    closeAll();
}

// "Clear Reference A-Scan List" empties the list at once and nothing in the window brings it back: the status bar
// says how many references went, or that there were none.
TEST(WindowFilesTest, clearingTheReferenceListSaysHowManyReferencesWent)
{
    ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    window->show();
    const QString fileId = window->fileId();
    QPointer<zor::param::Action> clear;
    {
        zor::param::Transaction guard;
        zor::config::File* file = fileNamed(fileId);
        ASSERT_NE(file, nullptr);
        file->config().referencesAScansList().addReferenceAScan(QStringLiteral("Root"), QVector<short>{1, 2});
        file->config().referencesAScansList().addReferenceAScan(QStringLiteral("Cap"), QVector<short>{3});
        // Looked up inside the transaction but triggered after this block has ended it.
        clear = qobject_cast<zor::param::Action*>(file->action().findChild(QStringLiteral("clearRefAscanList")));
    }
    ASSERT_NE(clear, nullptr);
    // Opens a short transaction of its own for each count and finds the file again by id, so none
    // stays open while events run.
    const auto references = [&] {
        zor::param::Transaction guard;
        return fileNamed(fileId)->config().referencesAScansList().children().size();
    };
    ASSERT_EQ(references(), 2);
    clear->trigger();
    // The text may appear after trigger() returns, so it is polled; on timeout the message
    // actually shown is printed.
    EXPECT_TRUE(spin(
        [&] {
            return window->statusBar()->currentMessage() ==
                   QStringLiteral("Cleared the reference A-scan list: 2 references removed.");
        },
        10000))
        << qPrintable(window->statusBar()->currentMessage());
    EXPECT_EQ(references(), 0);
    // On an empty list the wording changes, rather than reporting 0 references removed.
    clear->trigger();
    EXPECT_TRUE(spin(
        [&] {
            return window->statusBar()->currentMessage() ==
                   QStringLiteral("The reference A-scan list is already empty.");
        },
        10000))
        << qPrintable(window->statusBar()->currentMessage());
    // Both outcomes are told in the status bar alone, with no message box.
    EXPECT_TRUE(shown.messages.isEmpty());
    closeAll();
}
