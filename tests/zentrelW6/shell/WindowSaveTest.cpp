// Open, Save and Save As through their file dialogs, with the sample plate of the build.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "zentrelW6/SaveFilesDialog.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "layout/core/LayoutItem.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <unistd.h>

using zor::shelltest::container;
using zor::shelltest::differingPixels;
using zor::shelltest::sheetBody;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;
using zor::shelltest::viewsShowing;

namespace savetest {

using zor::shelltest::bytesOf;
using zor::shelltest::fileWithId;
using zor::shelltest::pathOf;

using zor::shelltest::FileDialogAnswer;

// Fresh copies of the two sample files in a temporary folder of their own, so a test may
// overwrite, link to or edit them while the samples stay as they are. The folder goes away with
// the object, so tests close their windows and files before a Plate leaves scope.
struct Plate
{
    Plate()
    {
        // The members are already built when this body runs, so `dir` can be used here although it
        // is declared below. The copies keep the names that config() and data() look up.
        for (const char* name : {"plate.zudav", "plate.duzozi"})
            QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/") + QLatin1String(name), dir.filePath(QLatin1String(name)));
    }
    QString config() const { return dir.filePath(QStringLiteral("plate.zudav")); }
    QString data() const { return dir.filePath(QStringLiteral("plate.duzozi")); }
    QTemporaryDir dir;
};

// The window's sheets built again on the plate's configuration, which holds no data, in a window of the same size
// on the same sheet, once drawn: the views' frames, rulers and tag bars with no data in them.
QImage sheetsWithoutData(ZentrelMainWindow* window, const Plate& plate)
{
    // The layout comes from the window, not from its file, so sheets that were added or changed
    // but not saved are copied too and the two pictures differ only by the data.
    const HLayoutDoc layout = window->tabWidget()->fileLayoutDoc(window->fileId());
    ZentrelMainWindow* bare = container().createMainWindow();
    bare->resize(window->size());
    bare->show();
    // A null picture is the failure value. drawsData() tests for it and then never reports
    // success, so a failed open here cannot pass for "no data drawn".
    if (!bare->openFile(plate.config()))
        return QImage();
    bare->tabWidget()->loadLayoutDoc(layout);
    // loadLayoutDoc() comes first, since the sheet to select has to exist. Both windows must be on
    // the same sheet, or the pictures would differ by their views and not by the data.
    bare->tabWidget()->setCurrentIndex(window->tabWidget()->currentIndex());
    return zor::shelltest::settledSheet(bare);
}

// Whether the window's current sheet draws its file's data within 8 s: more than 2000 pixels unlike the same
// sheets without data, of its size. `shown` gets the last picture. (The view frames alone, with their rulers and
// tag bars, differ from an empty sheet by some 225000 pixels; the plate's data from its frames by 43000 or more.)
bool drawsData(ZentrelMainWindow* window, const QImage& withoutData, QImage& shown)
{
    // The condition is tried again until it holds or the time is up, because the data may be drawn
    // some time after the file is opened.
    return spin(
        [&] {
            // Assigned on every try, before the comparison, so the caller has a picture even when
            // the result is false. The null and size checks come before differingPixels(), which
            // therefore gets two pictures of equal size.
            shown = sheetBody(window);
            return !withoutData.isNull() && withoutData.size() == shown.size() &&
                   differingPixels(withoutData, shown) > 2000;
        },
        8000);
}

// Drops the payload on the empty cell of a sheet added to the window for it: a cell with a view would first ask to
// close that one.
::testing::AssertionResult dropOnANewSheet(ZentrelMainWindow* window, const NewItemPayload& payload)
{
    // The added sheet is taken to be the last tab: with 2 tabs before, the count becomes 3 and
    // index 2 is selected. The search for a cell below starts from currentWidget() and so depends
    // on this selection.
    window->tabWidget()->slotAddTab();
    window->tabWidget()->setCurrentIndex(window->tabWidget()->count() - 1);
    UTChildSheet* cell = nullptr;
    // findChildren() goes down through nested child sheets, and those that are split further are
    // passed over by isLeaf(). There is no break, so the last leaf found is the one used.
    for (UTChildSheet* candidate : window->tabWidget()->currentWidget()->findChildren<UTChildSheet*>())
        if (candidate->isLeaf())
            cell = candidate;
    if (!cell)
        return ::testing::AssertionFailure() << "the added sheet has no cell";
    // The payload travels in its byte form under its own mime type, so the writing and reading of
    // NewItemPayload are exercised along with the drop. handleDrop() is called directly, with no
    // drag, and the mime data on the stack outlives that call.
    QMimeData drop;
    drop.setData(QLatin1String(NewItemPayload::mimeType), payload.toBytes());
    if (!cell->handleDrop(&drop))
        return ::testing::AssertionFailure() << "the cell refuses the drop";
    return ::testing::AssertionSuccess();
}

// The organisation and application names select the settings store and must match those the window
// uses. Each call makes a new QSettings; objects on the same store within one process see each
// other's changes at once, so a value set through a temporary is visible to the window. QSettings
// cannot be copied, and the return works because the object is built in the caller's place.
QSettings windowSettings()
{
    return QSettings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
}

} // namespace savetest

using namespace savetest;

// Runs two opens through the same dialog: first a configuration into an empty window, then a
// session into the window that now holds a file. The folder setting is written before each open
// and read back after the second.
TEST(WindowSaveTest, openOffersTheThreeKindsStartsInTheLastFolderAndAChosenSessionLoadsAsASession)
{
    Plate plate;
    windowSettings().setValue(QStringLiteral("lastdirectory"), plate.dir.path());
    ZentrelMainWindow* window = container().createMainWindow();
    {
        // Must stand before slotOpenFile(), which comes back only when its dialog has been
        // answered. The block ends its life, so it does not answer a later dialog.
        FileDialogAnswer answer(plate.config());
        window->slotOpenFile();
        // One caption means one dialog was shown. The check is an ASSERT because the at(0) calls
        // after it need a recorded entry.
        ASSERT_EQ(answer.captions, QStringList{QStringLiteral("Open File")});
        EXPECT_EQ(answer.filters.at(0),
                  (QStringList{QStringLiteral("Dravik files (*.zudav *.duzozi)"),
                               QStringLiteral("Config files (*.zudav)"), QStringLiteral("Data files (*.duzozi)")}));
        EXPECT_EQ(answer.directories.at(0), QDir(plate.dir.path()).absolutePath());
    }
    ASSERT_FALSE(window->fileId().isEmpty());
    EXPECT_EQ(pathOf(window->fileId()), QFileInfo(plate.config()).absoluteFilePath());

    // A session chosen there loads as a session: this window's file is closed and the session's file opens.
    const QString session = plate.dir.filePath(QStringLiteral("chosen.utsession"));
    // Written straight to a path, with no dialog, while the window shows plate.zudav, so that file
    // is the one the session brings back.
    window->saveSessionTo(session);
    QTemporaryDir other;
    // A folder other than the session's: the last check expects the plate's folder again, which
    // proves that choosing the session changed the setting. It is set with the window already
    // open, so the dialog's start folder has to be read at each open.
    windowSettings().setValue(QStringLiteral("lastdirectory"), other.path());
    {
        // Loading the session first asks whether to close the open file. This answers Yes, and has
        // to exist before slotOpenFile() for the same reason as the file dialog's answer.
        zor::shelltest::Answers closeFiles({QMessageBox::Yes});
        FileDialogAnswer answer(session);
        window->slotOpenFile();
        EXPECT_EQ(answer.directories.value(0), QDir(other.path()).absolutePath());
        EXPECT_EQ(closeFiles.titles, QStringList{QStringLiteral("Close Files?")});
    }
    EXPECT_EQ(window->currentSessionFile(), session);
    // The id is asked for again, not kept from before, since the session closed the first file and
    // opened it anew.
    EXPECT_EQ(pathOf(window->fileId()), QFileInfo(plate.config()).absoluteFilePath());
    EXPECT_EQ(windowSettings().value(QStringLiteral("lastdirectory")).toString(), plate.dir.path())
        << "the chosen folder is kept for the next time";
    // The container is shared by the tests, and some count its windows. Closing everything here
    // gives the next test an empty start and lets go of the files before their temporary folders
    // are removed.
    zor::shelltest::closeEveryWindowAndFile();
}

// Follows one new file through a first save, which has to ask for a name, and then a cancelled
// Save As, which asks again although the file has a path by then.
TEST(WindowSaveTest, saveAsOffersTheFilesKindsAndAppendsTheMissingSuffix)
{
    Plate plate;
    QTemporaryDir target;
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    const QString id = window->fileId();
    {
        // A new file has no name yet: Save asks for one.
        FileDialogAnswer answer(target.filePath(QStringLiteral("fresh")));
        // saveFile(), not saveFileAs(): with no path to write to, it has to go through the dialog.
        // The answer "fresh" has no suffix, and the file is expected as "fresh.zudav".
        EXPECT_TRUE(window->saveFile(id));
        ASSERT_EQ(answer.captions, QStringList{QStringLiteral("Save File")});
        // A file without data is offered the configuration kind only; compare the data file in the
        // next test, which is offered both.
        EXPECT_EQ(answer.filters.at(0), QStringList{QStringLiteral("Config files (*.zudav)")});
    }
    const QString written = QFileInfo(target.filePath(QStringLiteral("fresh.zudav"))).absoluteFilePath();
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(pathOf(id), written) << "the file now is the one written";
    EXPECT_EQ(windowSettings().value(QStringLiteral("lastdirectory")).toString(), QFileInfo(written).absolutePath());
    {
        // The braces matter: with round brackets this line would declare a function taking a
        // function, not an object. The empty path stands for a cancelled dialog.
        FileDialogAnswer cancel{QString()};
        EXPECT_FALSE(window->saveFileAs(id)) << "a cancelled Save As writes nothing and says so";
        EXPECT_EQ(cancel.captions.size(), 1);
    }

    zor::shelltest::closeEveryWindowAndFile();
}

// The save may end in two ways, and the test accepts both as long as the result, the window's path
// and the message agree. The copy must be on disk in either case, since a refusal here concerns
// the reload and not the writing.
TEST(WindowSaveTest, aDataFileIsOfferedBothKindsAndASaveUnderAnotherNameIsShownFromThereOrSaysWhyNot)
{
    Plate plate;
    QTemporaryDir target;
    ZentrelMainWindow* data = container().createMainWindow();
    data->resize(1024, 768);
    data->show();
    ASSERT_TRUE(data->openFile(plate.data()));
    const QString id = data->fileId();
    // A condition that is never true turns spin() into a plain wait that still handles events, so
    // the views can be drawn before the picture is taken.
    spin([] { return false; }, 300);
    const QImage shownBefore = sheetBody(data);
    // Made before the save so that a message raised by it is caught; the branch for the refused
    // reload reads it later.
    ShownMessages shown;
    bool saved = false;
    {
        // The name has no suffix, and the first kind offered decides it: "copy" becomes
        // "copy.duzozi", because the data kind heads the list for a file with data.
        FileDialogAnswer answer(target.filePath(QStringLiteral("copy")));
        saved = data->saveFileAs(id);
        ASSERT_EQ(answer.filters.size(), 1);
        EXPECT_EQ(answer.filters.at(0),
                  (QStringList{QStringLiteral("Data files (*.duzozi)"), QStringLiteral("Config files (*.zudav)")}));
    }
    const QString copy = QFileInfo(target.filePath(QStringLiteral("copy.duzozi"))).absoluteFilePath();
    EXPECT_TRUE(QFile::exists(copy));
    if (saved) {
        EXPECT_EQ(pathOf(id), copy) << "a success means the window shows the file written";
    } else {
        // The reload of the written file was refused: the window says so and still shows the file it showed.
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        EXPECT_TRUE(
            shown.messages.at(0).text.startsWith(QStringLiteral("Error saving file:\n%1 was written").arg(copy)))
            << qPrintable(shown.messages.at(0).text);
        EXPECT_EQ(pathOf(id), QFileInfo(plate.data()).absoluteFilePath());
    }
    // Either way the window still draws the file's views and their data, much as before the save; an added sheet
    // is empty.
    const QImage withoutData = sheetsWithoutData(data, plate);
    QImage shownAfter;
    EXPECT_TRUE(drawsData(data, withoutData, shownAfter)) << "the views draw the data";
    // Some change is allowed, but less than a quarter of the sheet: a sheet of 1000 by 600 pixels
    // would have to differ in fewer than 150000. This catches views that vanished or moved, which
    // drawsData() alone would let through.
    EXPECT_LT(differingPixels(shownBefore, shownAfter), shownAfter.width() * shownAfter.height() / 4);
    // The picture of a newly added sheet serves as the empty one. It is taken last, since adding
    // and selecting a tab changes what sheetBody() returns for this window.
    data->tabWidget()->slotAddTab();
    data->tabWidget()->setCurrentIndex(data->tabWidget()->count() - 1);
    spin([] { return false; }, 100);
    EXPECT_GT(differingPixels(sheetBody(data), shownAfter), 2000) << "the views are drawn";
    zor::shelltest::closeEveryWindowAndFile();
}

// A folder the user may not write in, for the life of the object. The superuser writes anywhere: for it, the
// process takes another user's identity while `asUser` runs.
class LockedFolder
{
public:
    // Order matters here: the inner folder must be made before its own write permission is
    // removed, and the outer one must be opened to others because QTemporaryDir creates it for its
    // owner alone.
    LockedFolder()
    {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // The outer folder keeps write permission for its owner, so the inner one can be created
        // now and removed at the end, as long as it is empty.
        QDir(dir.path()).mkdir(QStringLiteral("locked"));
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                          QFile::ReadGroup | QFile::ExeGroup);
    }
    QString path() const { return dir.filePath(QStringLiteral("locked")); }
    template <typename F>
    auto asUser(F run)
    {
        // Only the effective user id is changed. The real and saved ids remain the superuser's,
        // which is what permits the change back. Without superuser rights the function runs as it
        // is, and the folder's mode alone forbids writing.
        const bool root = ::geteuid() == 0;
        if (root)
            EXPECT_EQ(::seteuid(65534), 0);
        // The result is held while the identity is changed back, so `run` must return a value; a
        // function returning nothing would not compile.
        auto result = run();
        if (root)
            EXPECT_EQ(::seteuid(0), 0);
        return result;
    }
    QTemporaryDir dir;
};

// Checks both sides of a refused save: what the user is told, with the technical part kept to the
// details, and that nothing is left in the folder or recorded as the file's new path.
TEST(WindowSaveTest, aSaveIntoAFolderTheUserMayNotWriteNamesTheChosenFileAndTheReason)
{
    LockedFolder folder;
    ZentrelMainWindow* window = container().createMainWindow();
    window->createNewFile(QStringLiteral("arvixplus"));
    const QString id = window->fileId();
    const QString target = folder.path() + QStringLiteral("/setup.zudav");
    ShownMessages shown;
    // Only the save runs under the other identity. The window and the new file are made before,
    // and the messages are read after, as the original user.
    EXPECT_FALSE(folder.asUser([&] { return window->saveFileTo(QFileInfo(target), id); }));
    ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, 3);
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving file"));
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("Error saving file:\n\"%1\" could not be saved: permission denied (the folder \"%2\" may "
                             "not be written).")
                  .arg(target, folder.path()));
    // The hidden file the save was writing and the system's code are only the technical detail.
    EXPECT_TRUE(shown.messages.at(0).details.contains(QStringLiteral("/.setup.zudav.")))
        << qPrintable(shown.messages.at(0).details);
    EXPECT_FALSE(shown.messages.at(0).text.contains(QStringLiteral(".part")));
    // Hidden entries are listed on purpose: the save writes to a file whose name begins with a
    // dot, and a leftover of it would not show in a plain listing.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(pathOf(id).isEmpty() || pathOf(id) != target) << "the file is not taken for saved there";
    zor::shelltest::closeEveryWindowAndFile();
}

// Saving under another kind is an export: the call succeeds, yet the window keeps its file, id and
// path, and the copy gets a window of its own.
TEST(WindowSaveTest, anotherKindIsWrittenAsACopyThatOpensInANewWindow)
{
    Plate plate;
    QTemporaryDir target;
    ZentrelMainWindow* window = container().createMainWindow();
    ASSERT_TRUE(window->openFile(plate.config()));
    const QString id = window->fileId();
    // The same kind in other letters is another kind: the suffix is compared as it stands.
    const QString copy = target.filePath(QStringLiteral("copy.ZUDAV"));
    ShownMessages shown;
    EXPECT_TRUE(window->saveFileTo(QFileInfo(copy), id));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(pathOf(id), QFileInfo(plate.config()).absoluteFilePath()) << "the shown file keeps its path";
    EXPECT_EQ(window->fileId(), id);
    // The list is in the order the windows were made, so index 0 is the original window and index
    // 1 the one opened for the copy. The size is asserted before at(1) is used.
    const QList<ZentrelMainWindow*> windows = container().windows();
    ASSERT_EQ(windows.size(), 2) << "the copy opens in a window of its own";
    EXPECT_EQ(pathOf(windows.at(1)->fileId()), QFileInfo(copy).absoluteFilePath());
    // The new window shows the copy: its tool box is drawn.
    ASSERT_NE(windows.at(1)->instrumentToolbarDock(), nullptr);
    spin([] { return false; }, 100);
    EXPECT_GT(zor::shelltest::toolBoxInk(windows.at(1)), 300);
    // Gives a message that is still waiting in the event queue the chance to appear before the
    // check that there was none.
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// The added sheet is the mark that is followed: it is in the window, then in the file object's
// sessionLayout, then in the bytes on disk, and finally in a new window after everything was
// closed.
TEST(WindowSaveTest, aDataFileStoresItsSheetsBeforeItIsWrittenAndTheyComeBackEqual)
{
    Plate plate;
    ZentrelMainWindow* window = container().createMainWindow();
    ASSERT_TRUE(window->openFile(plate.data()));
    const QString id = window->fileId();
    MainTabWidget* tabs = window->tabWidget();
    const int sheets = tabs->count();
    ASSERT_GE(sheets, 1);
    tabs->slotAddTab();
    ASSERT_EQ(tabs->count(), sheets + 1);
    // Taken before the save and used twice: against the stored layout right after the save, and
    // against the layout of the reopened file at the end.
    const QByteArray shown = tabs->fileLayoutDoc(id).toByteArray();
    const QByteArray before = bytesOf(plate.data());
    ASSERT_TRUE(window->saveFile(id));
    {
        // The parameter is read with a Transaction in place. The block ends it before the windows
        // are closed.
        zor::param::Transaction guard;
        EXPECT_EQ(fileWithId(id)->sessionLayout().get(), shown) << "the sheets as shown are stored";
    }
    EXPECT_NE(bytesOf(plate.data()), before) << "the file is written";
    // Closing in the middle of the test makes the second open read from disk and not meet the file
    // still open.
    zor::shelltest::closeEveryWindowAndFile();

    ZentrelMainWindow* again = container().createMainWindow();
    again->resize(1024, 768);
    again->show();
    ASSERT_TRUE(again->openFile(plate.data()));
    EXPECT_EQ(again->tabWidget()->count(), sheets + 1) << "the added sheet comes back";
    // The user sees the first sheet's views drawn again, unlike the added sheet, which is empty.
    again->tabWidget()->setCurrentIndex(sheets);
    spin([] { return false; }, 100);
    const QImage added = sheetBody(again);
    // Back to the first sheet before sheetsWithoutData() is called, since that function copies the
    // current index to its own window.
    again->tabWidget()->setCurrentIndex(0);
    const QImage withoutData = sheetsWithoutData(again, plate);
    QImage first;
    EXPECT_TRUE(drawsData(again, withoutData, first)) << "the first sheet's views draw the data";
    EXPECT_GT(differingPixels(added, first), 2000) << "the views of the first sheet are drawn";
    HLayoutDoc reread;
    // Both layouts are read from bytes and compared by structure, that is by sheet names and the
    // number of views, not byte for byte. The sizes are asserted first, so the loop index is valid
    // in both lists.
    reread.loadFromByteArray(again->tabWidget()->fileLayoutDoc(again->fileId()).toByteArray());
    HLayoutDoc stored;
    stored.loadFromByteArray(shown);
    ASSERT_EQ(reread.windows.size(), stored.windows.size());
    ASSERT_EQ(reread.windows.at(0).size(), stored.windows.at(0).size());
    for (int i = 0; i < stored.windows.at(0).size(); ++i) {
        EXPECT_EQ(reread.windows.at(0).at(i).name, stored.windows.at(0).at(i).name) << i;
        EXPECT_EQ(reread.windows.at(0).at(i).views.size(), stored.windows.at(0).at(i).views.size()) << i;
    }
    zor::shelltest::closeEveryWindowAndFile();
}

// The sheet is made to mix files by a drop, and then the refusal is checked in every place a
// half-done save would show: the bytes on disk, the stored layout, the ids and paths, and the
// picture.
TEST(WindowSaveTest, aSheetShowingAnotherFilesViewRefusesTheSaveAndLeavesTheFileOnDiskAsItWas)
{
    Plate plate;
    const QString other = plate.dir.filePath(QStringLiteral("other.duzozi"));
    // The copy needs a name of its own: a file with the same name as an open one is refused by
    // openFile().
    ASSERT_TRUE(QFile::copy(plate.data(), other));
    ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(window->openFile(plate.data()));
    ASSERT_TRUE(window->openFile(other));
    ASSERT_EQ(container().windows().size(), 2) << "the second file opens in a window of its own";
    ZentrelMainWindow* second = container().windows().at(1);
    const QString own = window->fileId();
    const QString foreign = second->fileId();
    // None before the drop, so the count of one after it is due to the drop alone.
    ASSERT_EQ(viewsShowing(window, foreign), 0);
    // A new view dropped on a cell of this window whose layout context names the other file: the cell now shows a
    // view of that file.
    const HLayoutDoc theirs = second->tabWidget()->fileLayoutDoc(foreign);
    ASSERT_FALSE(theirs.windows.isEmpty());
    ASSERT_FALSE(theirs.windows.at(0).isEmpty());
    ASSERT_FALSE(theirs.windows.at(0).at(0).views.isEmpty());
    // Points to a view held by `theirs`, which must stay in scope while the payload is filled. The
    // three asserts above guard the at(0) calls.
    const StViewInfo* record = theirs.windows.at(0).at(0).views.at(0);
    NewItemPayload payload;
    // The payload names this window's file while its context names the other one. This mismatch is
    // what puts a foreign view on the sheet.
    payload.fileId = own;
    payload.className = QStringLiteral("HViewFrame");
    payload.view.id = record->id;
    payload.view.scanId = record->scanId;
    payload.view.className = record->className;
    payload.view.subType = record->subType;
    // QDom objects share their tree when they are assigned, so the node is cloned to give the
    // payload options of its own.
    payload.view.options = record->options.cloneNode().toDocument();
    payload.context.configName = foreign;
    ASSERT_TRUE(dropOnANewSheet(window, payload));
    ASSERT_EQ(viewsShowing(window, foreign), 1);
    // The same view dropped on a window showing the plate's configuration, which holds no data.
    ZentrelMainWindow* bare = container().createMainWindow();
    bare->resize(window->size());
    bare->show();
    ASSERT_TRUE(bare->openFile(plate.config()));
    // The same payload again, with both ids now naming the bare window's own file. The result is
    // the same view in the same place without data, which is the picture drawsData() needs for
    // comparison.
    payload.fileId = bare->fileId();
    payload.context.configName = bare->fileId();
    ASSERT_TRUE(dropOnANewSheet(bare, payload));
    const QImage withoutData = zor::shelltest::settledSheet(bare);
    QImage drawn;
    EXPECT_TRUE(drawsData(window, withoutData, drawn)) << "the other file's view draws its data";
    const QImage showing = window->tabWidget()->currentWidget()->grab().toImage();
    const QByteArray before = bytesOf(plate.data());
    QByteArray stored;
    {
        zor::param::Transaction guard;
        // The stored layout is kept to show that the refusal comes before anything is put into the
        // file object, not only before the write to disk.
        stored = fileWithId(own)->sessionLayout().get();
    }

    EXPECT_FALSE(window->saveFile(own));
    ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, 3);
    // The layout's own refusal: the view names a file the saved file's sheets do not list.
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(
        QStringLiteral("Error saving file:\nCannot find the configid used by the view in the list of configs.")))
        << qPrintable(shown.messages.at(0).text);
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving file"));
    EXPECT_EQ(bytesOf(plate.data()), before) << "the file on disk is unchanged";
    {
        zor::param::Transaction guard;
        EXPECT_EQ(fileWithId(own)->sessionLayout().get(), stored) << "no sheets were stored";
    }
    // Both files stay open and the sheet still shows the other file's view.
    EXPECT_EQ(window->fileId(), own);
    EXPECT_EQ(pathOf(own), QFileInfo(plate.data()).absoluteFilePath());
    EXPECT_EQ(second->fileId(), foreign);
    EXPECT_GT(viewsShowing(window, foreign), 0);
    spin([] { return false; }, 100);
    const QImage after = window->tabWidget()->currentWidget()->grab().toImage();
    EXPECT_TRUE(zor::shelltest::samePicture(showing, after));
    // A new window with no file gives the picture of an empty sheet. Without this comparison, two
    // equally empty pictures would also pass the check before it.
    ZentrelMainWindow* blank = container().createMainWindow();
    blank->resize(1024, 768);
    EXPECT_GT(differingPixels(blank->tabWidget()->currentWidget()->grab().toImage(), after), 2000)
        << "the views are drawn";
    zor::shelltest::closeEveryWindowAndFile();
}

// Answers the save questions of a session save: the changed-files dialog with its button, then each file dialog
// with the path for its caption (a session, or the new file), noting the captions.
class SessionSaveAnswers
{
public:
    // The dialogs run their own event loops while the save call waits, and timer events are still
    // handled there, so the answers come from a timer. The object must exist before the call and
    // is good for one save only within its scope.
    SessionSaveAnswers(QDialogButtonBox::StandardButton button, const QString& newFile, const QString& session)
    {
        // The function captures `this`, which holds because the connection ends with m_timer, a
        // member of the same object. With no modal widget both casts give null and the tick does
        // nothing.
        QObject::connect(&m_timer, &QTimer::timeout, [=] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<SaveFilesDialog*>(modal)) {
                ++offers;
                files->buttonBox()->button(button)->click();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            // The same dialog may be met on several ticks before it closes; remembering it notes
            // its caption only once, so the number of captions is the number of dialogs.
            if (dialog != m_last) {
                m_last = dialog;
                captions << dialog->windowTitle();
            }
            const bool forSession = dialog->windowTitle().contains(QStringLiteral("session"));
            // "fileNameEdit" is the object name of the name field in Qt's own file dialog. A
            // dialog without such a field is accepted with the name it has.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(forSession ? session : newFile);
            // accept() is protected in QFileDialog, so it is called by name. Queued, it runs after
            // this function has returned and not in the middle of it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    // Counts the ticks that met the changed-files dialog. A value of 1 therefore also says that
    // the click closed it at once.
    int offers = 0;
    QStringList captions;

private:
    QTimer m_timer;
    QFileDialog* m_last = nullptr;
};

// The same save is tried twice with different answers. Leaving the new file unsaved must stop the
// session before any name is asked for; saving it must let the session through with both files in
// it.
TEST(WindowSaveTest, aSessionFirstOffersToSaveAnUnsavedNewFileAndIsRefusedOnlyWhileItStaysUnsaved)
{
    Plate plate;
    ZentrelMainWindow* window = container().createMainWindow();
    ASSERT_TRUE(window->openFile(plate.config()));
    ZentrelMainWindow* other = container().createMainWindow();
    other->createNewFile(QStringLiteral("arvixplus"));
    const QString newId = other->fileId();
    const QString newFile = plate.dir.filePath(QStringLiteral("new.zudav"));
    const QString session = plate.dir.filePath(QStringLiteral("both.utsession"));
    ShownMessages shown;
    {
        SessionSaveAnswers notSaved(QDialogButtonBox::Ignore, newFile, session);
        EXPECT_FALSE(window->saveSessionAs());
        EXPECT_EQ(notSaved.offers, 1) << "the new file is offered for saving first";
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        EXPECT_EQ(shown.messages.at(0).text, QStringLiteral("Cannot save session containing unsaved new files."));
        EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving session"));
        EXPECT_TRUE(notSaved.captions.isEmpty()) << "no file is asked for";
        EXPECT_TRUE(window->currentSessionFile().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(session));
    }
    // Cleared so that the check for no messages at the end concerns the second try only.
    shown.messages.clear();
    {
        // Two file dialogs are expected here, told apart by the word "session" in the title, so
        // the new file and the session each get their own path.
        SessionSaveAnswers saved(QDialogButtonBox::Save, newFile, session);
        EXPECT_TRUE(window->saveSessionAs());
        EXPECT_EQ(saved.offers, 1);
        EXPECT_EQ(saved.captions.size(), 2) << "the new file's name, then the session's";
    }
    EXPECT_TRUE(QFileInfo::exists(newFile)) << "the new file is written";
    EXPECT_EQ(pathOf(newId), QFileInfo(newFile).absoluteFilePath());
    EXPECT_EQ(window->currentSessionFile(), session);
    QFile written(session);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(written.readAll());
    // The session names its files by absolute path, and the new file must appear under the name it
    // was given during this same save.
    EXPECT_TRUE(xml.contains(QStringLiteral("file=\"%1\"").arg(QFileInfo(newFile).absoluteFilePath())))
        << qPrintable(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("file=\"%1\"").arg(QFileInfo(plate.config()).absoluteFilePath())));
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

TEST(WindowSaveTest, saveAsOntoTheShownFileByAnotherSpellingOfItsPathSavesItInPlace)
{
    Plate plate;
    // The folder must exist, since the system can follow "sub/../plate.duzozi" only through a real
    // "sub".
    ASSERT_TRUE(QDir(plate.dir.path()).mkdir(QStringLiteral("sub")));
    const QString link = plate.dir.filePath(QStringLiteral("link.duzozi"));
    ASSERT_TRUE(QFile::link(plate.data(), link));
    ZentrelMainWindow* window = container().createMainWindow();
    ASSERT_TRUE(window->openFile(plate.data()));
    const QString id = window->fileId();
    const QString shown = pathOf(id);
    ShownMessages messages;
    // The order counts. The first and last spellings both end in "plate.duzozi" and give the same
    // sheet name; the link between them stores "Sheet by link.duzozi", so finding the name on the
    // third pass still proves a new save.
    for (const QString& spelling : {plate.dir.filePath(QStringLiteral("sub/../plate.duzozi")), link,
                                    plate.dir.filePath(QStringLiteral("./plate.duzozi"))}) {
        window->tabWidget()->setTabText(0, QStringLiteral("Sheet by ") + QFileInfo(spelling).fileName());
        EXPECT_TRUE(window->saveFileTo(QFileInfo(spelling), id)) << qPrintable(spelling);
        QApplication::processEvents();
        EXPECT_TRUE(messages.messages.isEmpty()) << qPrintable(messages.messages.value(0).text);
        messages.messages.clear();
        EXPECT_EQ(pathOf(id), shown) << "the file shown stays the one opened";
        // A save that put a new file in place of the given path would turn the link into a plain
        // file and leave the real one old.
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is left a link";
        // The sheets as shown went into the file itself.
        zor::Storage written(plate.data(), zor::Storage::ReadOnly);
        EXPECT_TRUE(written.value(QStringLiteral("sessionLayout"))
                        .toByteArray()
                        .contains(("Sheet by " + QFileInfo(spelling).fileName()).toUtf8()))
            << qPrintable(spelling);
    }
    zor::shelltest::closeEveryWindowAndFile();
}

TEST(WindowSaveTest, aFileOpenUnderALinkIsFoundOpenByItsOwnPathAndTheOtherWay)
{
    Plate plate;
    const QString link = plate.dir.filePath(QStringLiteral("link.zudav"));
    ASSERT_TRUE(QFile::link(plate.config(), link));
    // Both directions are tried, since the comparison has to hold whether the link is the path
    // already open or the one being opened.
    for (const auto& [first, second] : {std::pair{link, plate.config()}, std::pair{plate.config(), link}}) {
        ZentrelMainWindow* window = container().createMainWindow();
        ASSERT_TRUE(window->openFile(first));
        ShownMessages shown;
        EXPECT_FALSE(window->openFile(second)) << qPrintable(second);
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        // The message gives the path as the user chose it, not the one it leads to.
        EXPECT_EQ(shown.messages.at(0).text,
                  QStringLiteral("File %1 or a file with the same name is already opened.").arg(second));
        EXPECT_EQ(container().windows().size(), 1) << "no second window for the same file";
        // Inside the loop, because the next pass opens the same file again and would otherwise be
        // refused at its first open.
        zor::shelltest::closeEveryWindowAndFile();
    }
}

TEST(WindowSaveTest, aRecordingWithAnInvalidConfigurationOpensWithItsWarningAndWithoutAnalysis)
{
    Plate plate;
    {
        // A part of negative thickness: the configuration reads, but is not valid.
        zor::Storage storage(plate.data(), zor::Storage::ReadWrite);
        QByteArray config = storage.value(QStringLiteral("config")).toByteArray();
        const QByteArray thickness("<thickness leafValue=\"25\"/>");
        // Without this check a sample lacking the text would stay valid, and the replacement would
        // change nothing unnoticed.
        ASSERT_TRUE(config.contains(thickness));
        config.replace(thickness, QByteArray("<thickness leafValue=\"-5\"/>"));
        storage.setValue(QStringLiteral("config"), config);
        // Closed before the window opens the file, so the window reads the changed configuration.
        storage.close(true);
    }
    ShownMessages shown;
    ZentrelMainWindow* window = container().createMainWindow();
    // The open succeeds in spite of the warning: an invalid configuration costs the analysis, not
    // the access to the recorded data. The value -5 put in above comes back in the reason as
    // "-5.00 mm".
    EXPECT_TRUE(window->openFile(plate.data()));
    ASSERT_FALSE(window->fileId().isEmpty()) << "the file stays open";
    ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(
        QStringLiteral("This file contains acquisition data, but its configuration is invalid. Data analysis features "
                       "will not be available. \n\nReason: ")))
        << qPrintable(shown.messages.at(0).text);
    EXPECT_TRUE(shown.messages.at(0).text.contains(QStringLiteral("Thickness: -5.00 mm is out of range")))
        << "the reason names the thickness";
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error loading file"));
    {
        zor::param::Transaction guard;
        zor::config::File* file = fileWithId(window->fileId());
        EXPECT_NE(int(file->config().userState().get().value()), 1) << "no analysis";
        EXPECT_EQ(file->config().userState().lockState(), zor::param::Param::LOCKED);
    }
    zor::shelltest::closeEveryWindowAndFile();
}

// Goes through both kinds of file, each in a folder of its own. The file is opened and saved as a
// user who may not write it, while the window is made and the results are checked under the
// original identity.
TEST(WindowSaveTest, aSaveOfAFileTheUserMayNotWriteNamesTheFileAndTheReasonAndLeavesItAsItWas)
{
    for (const char* name : {"plate.duzozi", "plate.zudav"}) {
        SCOPED_TRACE(name);
        // Read-only for everyone (mode 444), in a folder others may reach; opened as another user, since the
        // superuser may write anything.
        QTemporaryDir dir(QStringLiteral("/tmp/zor-readonly-XXXXXX"));
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/") + QLatin1String(name), path));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // Set after the copy, which needs to write the file. The folder's mode lets others reach
        // the file but not write beside it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = bytesOf(path);
        ZentrelMainWindow* window = container().createMainWindow();
        // Real and effective identity both: the program asks the system whether it may write the file, and the
        // system answers for the real one. The superuser stays the saved one, to come back.
        const bool root = ::geteuid() == 0;
        if (root)
            ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        // The result is kept and asserted only after the identity is back: a failed ASSERT leaves
        // the test at once and would otherwise leave the process as the other user for the tests
        // that follow.
        const bool opened = window->openFile(path);
        if (root)
            ASSERT_EQ(::setresuid(0, 0, 0), 0);
        ASSERT_TRUE(opened);
        ShownMessages shown;
        // Ctrl+S, by the same user: the save asks the system again whether the file may be written.
        if (root)
            ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        const bool saved = window->saveFile(window->fileId());
        if (root)
            ASSERT_EQ(::setresuid(0, 0, 0), 0);
        EXPECT_FALSE(saved);
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving file"));
        EXPECT_EQ(shown.messages.at(0).text,
                  QStringLiteral("Error saving file:\n\"%1\" could not be saved: the file is read-only (you may not "
                                 "write it). Save it under another name with Save As.")
                      .arg(path));
        // The detail gives the canonical path, with links resolved, while the text above it uses
        // the path as it was opened.
        EXPECT_EQ(shown.messages.at(0).details,
                  QStringLiteral("Storage file \"%1\" Error: Cannot write value (key:appVersion), storage is read-only")
                      .arg(QFileInfo(path).canonicalFilePath()));
        // Compared with == inside EXPECT_TRUE, so a failure does not print the contents of both
        // files.
        EXPECT_TRUE(bytesOf(path) == before) << "the file stays as it was";
        zor::shelltest::closeEveryWindowAndFile();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// One window stays open while the file's mode goes from read-only to writable, to read-only and to
// writable again. Each save must follow the mode of that moment, not the one found when the file
// was opened or last saved.
TEST(WindowSaveTest, aFileMadeWritableSinceItWasOpenedSavesAndOneMadeReadOnlySinceIsToldSoAtTheSave)
{
    for (const char* name : {"plate.duzozi", "plate.zudav"}) {
        SCOPED_TRACE(name);
        // The superuser's file in a folder others may reach, opened and saved as another user, whom only its mode
        // lets write (the superuser may write anything).
        QTemporaryDir dir(QStringLiteral("/tmp/zor-writable-XXXXXX"));
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QLatin1String(name));
        // chmod() takes the name as bytes in the file system's encoding, not as a QString.
        const QByteArray path8 = QFile::encodeName(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/") + QLatin1String(name), path));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        ASSERT_EQ(::chmod(path8.constData(), 0444), 0);
        const bool root = ::geteuid() == 0;
        // Real and effective identity both, as the system answers for the real one; the saved one comes back.
        const auto asNobody = [&](const std::function<void()>& body) {
            // `body` returns nothing, and results come back through captured variables. When the
            // process is not the superuser it runs unchanged, and mode 0444 then stops the owner
            // as well.
            if (root)
                ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
            body();
            if (root)
                ASSERT_EQ(::setresuid(0, 0, 0), 0);
        };
        ZentrelMainWindow* window = container().createMainWindow();
        bool opened = false;
        asNobody([&] { opened = window->openFile(path); });
        ASSERT_TRUE(opened);
        ShownMessages shown;

        // Writable since: Ctrl+S saves, and says nothing.
        ASSERT_EQ(::chmod(path8.constData(), 0666), 0);
        // Read before the save and expected to differ after it: a save that reported success
        // without writing would be found here.
        const QByteArray before = bytesOf(path);
        bool saved = false;
        asNobody([&] { saved = window->saveFile(window->fileId()); });
        EXPECT_TRUE(saved);
        EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        EXPECT_FALSE(bytesOf(path) == before) << "the file was not saved";

        // Read-only since: the save is refused in words and the file stays as it was.
        ASSERT_EQ(::chmod(path8.constData(), 0444), 0);
        // Read again, because the save before has changed the file; `before` would no longer match
        // even if the refused save left it alone.
        const QByteArray held = bytesOf(path);
        asNobody([&] { saved = window->saveFile(window->fileId()); });
        EXPECT_FALSE(saved);
        ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
        EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error saving file"));
        EXPECT_EQ(shown.messages.at(0).text,
                  QStringLiteral("Error saving file:\n\"%1\" could not be saved: the file is read-only (you may not "
                                 "write it). Save it under another name with Save As.")
                      .arg(path));
        EXPECT_TRUE(bytesOf(path) == held) << "the file stays as it was";

        // Writable again: the same window saves.
        shown.messages.clear();
        ASSERT_EQ(::chmod(path8.constData(), 0666), 0);
        // A refused save must leave nothing behind that blocks the next one, so the same window
        // and file id are used again with no reopening.
        asNobody([&] { saved = window->saveFile(window->fileId()); });
        EXPECT_TRUE(saved);
        EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        EXPECT_FALSE(bytesOf(path) == held) << "the file was not saved";
        zor::shelltest::closeEveryWindowAndFile();
    }
}
