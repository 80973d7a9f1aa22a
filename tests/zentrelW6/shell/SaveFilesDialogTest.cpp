/*
 * Puts the two save questions to the test, first as dialogs of their own and then through the
 * window's askToSaveModifiedFiles and askToSaveSession. A modal dialog blocks the test that opens
 * it, so OnDialog is set up beforehand: its timer answers from inside the dialog's event loop and
 * counts the answers. TwoFiles supplies one unchanged and one changed configuration, of which only
 * the second may be offered. Open windows and files are shared by the whole process, so the tests
 * that open some close them at their end.
 */
#include "zentrelW6/SaveFilesDialog.h"
#include "zentrelW6/SaveSessionDialog.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using zor::shelltest::Answers;
using zor::shelltest::container;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

// Counts the files open in the whole process, not those of one window.
int countOpenFiles()
{
    zor::param::Transaction guard;
    return zor::config::FileList::instance()->children().size();
}

// A saved configuration (unchanged) in one window and a new one (changed: never written) in another.
struct TwoFiles
{
    // The sample is opened from a copy in dir, so that a save in a test cannot touch the original.
    // The ids are read right after each open, for the tests to compare with what the dialog lists
    // and returns.
    TwoFiles()
    {
        const QString saved = dir.filePath(QStringLiteral("plate.zudav"));
        QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), saved);
        window = container().createMainWindow();
        window->openFile(saved);
        savedId = window->fileId();
        other = container().createMainWindow();
        other->createNewFile(QStringLiteral("arvixplus"));
        newId = other->fileId();
    }
    // The destructor's body runs before the members are destroyed, so the files close while dir is
    // still on the disk.
    ~TwoFiles() { zor::shelltest::closeEveryWindowAndFile(); }
    QTemporaryDir dir;
    ZentrelMainWindow* window = nullptr;
    ZentrelMainWindow* other = nullptr;
    QString savedId;
    QString newId;
};

// Runs the handler on each modal dialog of the given class that comes up, while it lives.
template <class D>
class OnDialog
{
public:
    // Has to be constructed before the call that opens the dialog, since that call does not return
    // until the dialog ends. The timer goes on firing in the dialog's own event loop.
    explicit OnDialog(std::function<void(D*)> handler)
    {
        // The lambda holds this, which is sound because the connection ends with m_timer, a member
        // of the same object.
        QObject::connect(&m_timer, &QTimer::timeout, [this, handler] {
            // The cast lets through only the class asked for, so several OnDialog objects can wait
            // side by side, each for its own dialog in a chain.
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
                // Counts ticks that find the dialog, not dialogs: a handler that left it open
                // would be called again 10 ms later and raise the count. The checks for exactly 1
                // therefore need handlers that end the dialog.
                ++shown;
                handler(dialog);
            }
        });
        m_timer.start(10);
    }
    int shown = 0;

private:
    QTimer m_timer;
};

// Counts the pixels that have exactly a selection colour. Both the active and the inactive colour
// are taken, because the window need not have the focus during a test. Text over the selected row
// lowers the count, so it is less than the row's area.
int highlighted(QTreeWidget* tree)
{
    const QImage image = tree->viewport()->grab().toImage();
    const QRgb highlight = tree->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = tree->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) == highlight || image.pixel(x, y) == inactive) ? 1 : 0;
    return n;
}

} // namespace

TEST(SaveFilesDialogTest, listsOnlyTheChangedConfigurationsAllSelectedAndTheSaveButtonFollowsTheSelection)
{
    // The files come before the dialog, which is checked for its rows without being shown first.
    TwoFiles files;
    SaveFilesDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveFilesDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Changes"));
    EXPECT_EQ(dialog.size(), QSize(457, 200));
    EXPECT_EQ(dialog.result(), 0x400000) << "Cancel until a button is pressed";
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("msgLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("The following files have unsaved changes.  Select files to save:"));
    QTreeWidget* tree = dialog.treeWidget();
    ASSERT_EQ(tree->topLevelItemCount(), 1) << "the unchanged configuration is not offered";
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("<New File>"));
    // The row's text does not tell which file it stands for; the id in the user role does.
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), files.newId);
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    QPushButton* save = dialog.buttonBox()->button(QDialogButtonBox::Save);
    EXPECT_EQ(dialog.buttonBox()->button(QDialogButtonBox::Ignore)->text(), QStringLiteral("Do not Save"));
    EXPECT_GE(save->minimumWidth(), 130);
    EXPECT_TRUE(save->isDefault());
    // The one row is selected, which means all rows are, hence "Save All". With nothing selected
    // the button below reads "Save" and is disabled.
    EXPECT_EQ(save->text(), QStringLiteral("Save All"));
    EXPECT_TRUE(save->isEnabled());
    // show() returns at once, unlike exec(), so the test itself has to run the events before it
    // takes the picture.
    dialog.show();
    QApplication::processEvents();
    // A loose lower limit, since the exact count depends on the font and the style.
    EXPECT_GT(highlighted(tree), 50) << "the selected row is drawn highlighted";

    tree->clearSelection();
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    EXPECT_FALSE(save->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(highlighted(tree), 0);
}

TEST(SaveFilesDialogTest, eachButtonEndsTheDialogWithItsCodeAndSaveNamesTheSelectedFiles)
{
    TwoFiles files;
    const struct
    {
        QDialogButtonBox::StandardButton button;
        // The codes are the values of Qt's own standard buttons: Save is 0x800, Ignore 0x100000
        // and Cancel 0x400000.
        int code;
    } cases[] = {
        {QDialogButtonBox::Save, 0x800}, {QDialogButtonBox::Ignore, 0x100000}, {QDialogButtonBox::Cancel, 0x400000}};
    for (const auto& c : cases) {
        // A new dialog for each case, so that the result of one button cannot pass for that of the
        // next.
        SaveFilesDialog dialog;
        OnDialog<SaveFilesDialog> press([&](SaveFilesDialog* shown) { shown->buttonBox()->button(c.button)->click(); });
        dialog.exec();
        EXPECT_EQ(dialog.result(), c.code);
        // The row starts out selected in all three cases, but only Save may hand its id over.
        EXPECT_EQ(dialog.selectedFileIds(), c.code == 0x800 ? QStringList{files.newId} : QStringList());
    }
    // reject() is what Escape calls. The result must then be the Cancel code and not
    // QDialog::Rejected, which is 0.
    SaveFilesDialog escaped;
    OnDialog<SaveFilesDialog> close([](SaveFilesDialog* shown) { shown->reject(); });
    escaped.exec();
    EXPECT_EQ(escaped.result(), 0x400000);
}

TEST(SaveFilesDialogTest, theWindowAsksOnlyForChangedConfigurationsAndAFailedSaveStopsTheCommand)
{
    {
        // The unchanged file is tried alone and closed again before TwoFiles opens, because a
        // changed file in any window would bring up the question.
        QTemporaryDir dir;
        QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), dir.filePath(QStringLiteral("plate.zudav")));
        ZentrelMainWindow* window = container().createMainWindow();
        ASSERT_TRUE(window->openFile(dir.filePath(QStringLiteral("plate.zudav"))));
        // Rejects a dialog that should not come, so that a wrong question fails the count instead
        // of blocking the run.
        OnDialog<SaveFilesDialog> none([](SaveFilesDialog* shown) { shown->reject(); });
        EXPECT_TRUE(window->askToSaveModifiedFiles());
        EXPECT_EQ(none.shown, 0) << "nothing changed: no question";
        zor::shelltest::closeEveryWindowAndFile();
    }
    TwoFiles files;
    const struct
    {
        QDialogButtonBox::StandardButton button;
        // True lets the command that asked go on. Save gives false here because the new file needs
        // a name and the name dialog is cancelled.
        bool answer;
    } cases[] = {{QDialogButtonBox::Ignore, true}, {QDialogButtonBox::Cancel, false}, {QDialogButtonBox::Save, false}};
    // None of the three cases writes the new file, so it is still changed and the question comes
    // up again in the next round.
    for (const auto& c : cases) {
        OnDialog<SaveFilesDialog> press([&](SaveFilesDialog* shown) { shown->buttonBox()->button(c.button)->click(); });
        // Saving the new file asks for its name; cancelling that writes nothing.
        OnDialog<QFileDialog> cancelName([](QFileDialog* shown) { shown->reject(); });
        // Asked of the window with the unchanged file: the question still comes, for the changed
        // file of the other window.
        EXPECT_EQ(files.window->askToSaveModifiedFiles(), c.answer) << int(c.button);
        EXPECT_EQ(press.shown, 1);
        EXPECT_EQ(cancelName.shown, c.button == QDialogButtonBox::Save ? 1 : 0);
    }
    // A session load the user cancels in that question closes nothing.
    const QString session = files.dir.filePath(QStringLiteral("any.utsession"));
    {
        // The session names no configuration, so a load that went through could not keep both
        // files open. The end of the block closes the file, which puts the text on the disk before
        // loadSession reads it.
        QFile file(session);
        file.open(QIODevice::WriteOnly);
        file.write("<ViewLayout version=\"1\"><ConfigFiles/><window/></ViewLayout>");
    }
    // Holds a Yes ready for a message box during the load, so that the save question is where the
    // load stops.
    Answers yes({QMessageBox::Yes});
    OnDialog<SaveFilesDialog> cancel(
        [](SaveFilesDialog* shown) { shown->buttonBox()->button(QDialogButtonBox::Cancel)->click(); });
    files.window->loadSession(session);
    EXPECT_EQ(cancel.shown, 1);
    // Two open files and the same file in the window show that the load gave up before it closed
    // anything.
    EXPECT_EQ(countOpenFiles(), 2);
    EXPECT_EQ(files.window->fileId(), files.savedId);
}

TEST(SaveSessionDialogTest, showsItsMessageOverThreeButtonsAndEachButtonEndsItWithItsCode)
{
    SaveSessionDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Session..."));
    EXPECT_EQ(dialog.result(), 0x400000) << "Cancel until a button is pressed";
    QPushButton* save = dialog.buttonBox()->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isDefault());
    EXPECT_EQ(dialog.buttonBox()->button(QDialogButtonBox::Ignore)->text(), QStringLiteral("Do not Save"));
    ASSERT_NE(dialog.buttonBox()->button(QDialogButtonBox::Cancel), nullptr);
    dialog.show();
    QApplication::processEvents();
    // The reference picture without a text; the second one is taken after setText, so the pixels
    // that differ inside the label are the message.
    const QImage blank = dialog.grab().toImage();
    dialog.setText(QStringLiteral("File \"/some/where.utsession\" has unsaved changes."));
    QApplication::processEvents();
    const QImage shown = dialog.grab().toImage();
    // The message is drawn above the buttons.
    const QRect label = dialog.messageLabel()->geometry();
    EXPECT_LT(label.bottom(), dialog.buttonBox()->geometry().top());
    int changed = 0;
    // bottom() and right() of a QRect name its last row and column, hence the <= in both loops.
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            changed += blank.pixel(x, y) != shown.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100);
    dialog.hide();

    const struct
    {
        QDialogButtonBox::StandardButton button;
        int code;
        // exec() and result() give different answers: for Save the first returns Accepted, which
        // is 1, and the second 0x800. Ignore and Cancel both return Rejected, so only result()
        // tells them apart.
        int accepted;
    } cases[] = {{QDialogButtonBox::Save, 0x800, QDialog::Accepted},
                 {QDialogButtonBox::Ignore, 0x100000, QDialog::Rejected},
                 {QDialogButtonBox::Cancel, 0x400000, QDialog::Rejected}};
    for (const auto& c : cases) {
        SaveSessionDialog asked;
        OnDialog<SaveSessionDialog> press([&](SaveSessionDialog* on) { on->buttonBox()->button(c.button)->click(); });
        EXPECT_EQ(asked.exec(), c.accepted) << c.code;
        EXPECT_EQ(asked.result(), c.code);
    }
    SaveSessionDialog escaped;
    OnDialog<SaveSessionDialog> close([](SaveSessionDialog* on) { on->reject(); });
    escaped.exec();
    EXPECT_EQ(escaped.result(), 0x400000);
}

TEST(SaveSessionDialogTest, theWindowAsksWithASessionOrFilesAndSavesOnlyWhenEverythingIsWritten)
{
    QTemporaryDir dir;
    ZentrelMainWindow* window = container().createMainWindow();
    {
        // Only there to catch a question that should not come; see the count of 0 below.
        OnDialog<SaveSessionDialog> none([](SaveSessionDialog* on) { on->reject(); });
        EXPECT_TRUE(window->askToSaveSession());
        EXPECT_EQ(none.shown, 0) << "no session and no file: no question";
    }
    const QString config = dir.filePath(QStringLiteral("plate.zudav"));
    QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), config);
    ASSERT_TRUE(window->openFile(config));

    // No session yet: Do not Save goes on, Cancel stops, Save asks where and stops when that is cancelled.
    const struct
    {
        QDialogButtonBox::StandardButton button;
        bool answer;
    } newSession[] = {
        {QDialogButtonBox::Ignore, true}, {QDialogButtonBox::Cancel, false}, {QDialogButtonBox::Save, false}};
    for (const auto& c : newSession) {
        QString text;
        OnDialog<SaveSessionDialog> press([&](SaveSessionDialog* on) {
            // The text is copied before the click, while the dialog is certain to exist.
            text = on->messageLabel()->text();
            on->buttonBox()->button(c.button)->click();
        });
        OnDialog<QFileDialog> cancelName([](QFileDialog* on) { on->reject(); });
        EXPECT_EQ(window->askToSaveSession(), c.answer) << int(c.button);
        EXPECT_EQ(press.shown, 1);
        EXPECT_EQ(text, QStringLiteral("<New Session>"));
        EXPECT_EQ(cancelName.shown, c.button == QDialogButtonBox::Save ? 1 : 0);
    }

    // With a session file, Save writes it again there.
    const QString session = dir.filePath(QStringLiteral("work.utsession"));
    // The first save gives the window its session path. The file is then removed, so that finding
    // it again below proves a new write.
    window->saveSessionTo(session);
    ASSERT_TRUE(QFile::remove(session));
    {
        QString text;
        // No file dialog is awaited here: the path is known, so Save must not ask for one.
        OnDialog<SaveSessionDialog> press([&](SaveSessionDialog* on) {
            text = on->messageLabel()->text();
            on->buttonBox()->button(QDialogButtonBox::Save)->click();
        });
        EXPECT_TRUE(window->askToSaveSession());
        EXPECT_EQ(text, QStringLiteral("File \"%1\" has unsaved changes.").arg(session));
        EXPECT_TRUE(QFile::exists(session));
    }

    // A changed file whose save is cancelled stops it, and the session is not written.
    ZentrelMainWindow* other = container().createMainWindow();
    other->createNewFile(QStringLiteral("arvixplus"));
    // Removed again, this time so that its absence after the cancelled save shows that the session
    // was not written.
    ASSERT_TRUE(QFile::remove(session));
    {
        // Three dialogs follow one another: the session question and the file question are
        // answered with Save, then the name dialog is cancelled. That cancel has to come back
        // through both questions as false.
        OnDialog<SaveSessionDialog> press(
            [](SaveSessionDialog* on) { on->buttonBox()->button(QDialogButtonBox::Save)->click(); });
        OnDialog<SaveFilesDialog> saveFiles(
            [](SaveFilesDialog* on) { on->buttonBox()->button(QDialogButtonBox::Save)->click(); });
        OnDialog<QFileDialog> cancelName([](QFileDialog* on) { on->reject(); });
        EXPECT_FALSE(window->askToSaveSession());
        EXPECT_EQ(saveFiles.shown, 1);
        EXPECT_FALSE(QFile::exists(session));
    }
    // The window with the changed file goes, because the next part awaits no file question.
    delete other;
    // Deferred deletions otherwise wait for the event loop, so they are carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A session file that cannot be written is reported and is no success.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    const QString lost = dir.filePath(QStringLiteral("gone/work.utsession"));
    // The save has to work once to set the path; the folder is removed afterwards, so the next
    // write to it fails.
    window->saveSessionTo(lost);
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
    {
        ShownMessages shown;
        OnDialog<SaveSessionDialog> press(
            [](SaveSessionDialog* on) { on->buttonBox()->button(QDialogButtonBox::Save)->click(); });
        EXPECT_FALSE(window->askToSaveSession());
        // Runs events until the message arrives, since it need not be there yet when
        // askToSaveSession returns.
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        EXPECT_TRUE(shown.messages.at(0).text.startsWith(QStringLiteral("Error saving session: ")))
            << qPrintable(shown.messages.at(0).text);
        EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving session"));
    }
    zor::shelltest::closeEveryWindowAndFile();
}
