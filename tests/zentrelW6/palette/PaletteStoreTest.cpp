/*
 * Runs the palette dialog against a palette folder on disk and a global registry, and checks that
 * file, registry, combo box, status bar and signals agree after saving, renaming, exporting and
 * importing. Most cases go through the dialog's real buttons and actions: answers for the modal
 * questions are prepared first, the click then runs the whole operation, and the results are read
 * back afterwards. Names and file names are made unique separately, so a palette's name and its
 * file can differ. Several cases end by clearing the registry and loading the folder again, as a
 * new start would. The last cases test the naming rules directly, without files.
 */
#include "zentrelW6/palette/PalettesDialog.h"

#include "layout/palette/HColorPalette.h"
#include "zentrelW6/palette/PaletteColor.h"
#include "zentrelW6/palette/PaletteColorSlider.h"
#include "zentrelW6/palette/PaletteTestKit.h"
#include "zentrelW6/palette/PalettesDialogPrivate.h"

#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using zor::palettetest::ModalAnswer;
using namespace zor::palettetest::mouse;

// Parses the file into a fresh palette, so that a case sees what reached the disk and not what the
// registry holds in memory.
HColorPalette readBack(const QString& path)
{
    HColorPalette palette;
    HXmlColorPalette().load(palette, path);
    return palette;
}

// A fatal assertion needs a function returning void and leaves just this helper, not the calling
// case. The file is flushed and closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The base fixture is constructed before the dialog and destroyed after it, so the dialog lives
// entirely within the registry and folder that the base provides.
class PaletteStoreTest : public zor::palettetest::PaletteRegistryFixture
{
protected:
    PaletteStoreTest()
    {
        dialog = std::make_unique<PalettesDialog>(nullptr, QStringLiteral("palettesDialog"));
        d = dialog->privatePart();
        dialog->show();
        QApplication::processEvents();
    }

    // Save As answered with the text; returns the proposal the question offered.
    QString saveAs(const QString& text)
    {
        QString proposal;
        ModalAnswer<QInputDialog> answer([&](QInputDialog& input) {
            EXPECT_EQ(input.windowTitle(), QStringLiteral("Save As New Palette"));
            EXPECT_EQ(input.labelText(), QStringLiteral("Palette name:"));
            proposal = input.textValue();
            input.setTextValue(text);
            input.accept();
        });
        // The click returns once the question has been answered, so the proposal is filled in by
        // then, and a count of 1 proves that the question was asked exactly once.
        d->saveAsButton->click();
        EXPECT_EQ(answer.count(), 1);
        return proposal;
    }
    // Makes a real edit by dragging the middle stop 30 pixels to the right. The ramp shown needs
    // an inner stop: with three stops index 1 is dragged, while with two stops count / 2 would
    // pick the end stop. Row 30 lies on the marker, below its number and above the bar.
    void editRamp()
    {
        const QRect marker = d->ramp->stop(d->ramp->count() / 2).slider->geometry();
        press(*d->ramp, QPoint(marker.center().x(), 30));
        drag(*d->ramp, QPoint(marker.center().x() + 30, 30));
        release(*d->ramp, QPoint(marker.center().x() + 30, 30));
        ASSERT_TRUE(d->ramp->isModified());
    }
    // Import answered with the file; returns the texts of the refusal box, empty when none opened.
    QStringList import(const QString& path)
    {
        // The queued path is what the file dialog will return. The message box handler runs only
        // when a box opens, so an empty list means that the import was accepted, and a refusal
        // yields two entries, the text and the informative text.
        openAnswers << path;
        QStringList box;
        ModalAnswer<QMessageBox> answer([&](QMessageBox& b) {
            box << b.text() << b.informativeText();
            EXPECT_EQ(b.icon(), QMessageBox::Critical);
            EXPECT_EQ(b.standardButtons(), QMessageBox::Ok);
            b.accept();
        });
        d->actions.action(QStringLiteral("file_importPalette"))->trigger();
        return box;
    }

    std::unique_ptr<PalettesDialog> dialog;
    // Borrowed from the dialog, so it is valid only as long as the dialog exists.
    PalettesDialogPrivate* d = nullptr;
};

TEST_F(PaletteStoreTest, saveAsWritesANewFileUnderTheNextFreeFileName)
{
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    // The file name is the typed text without its space, and a number is added when that file
    // exists already.
    for (const char* file : {"MyPalette.xml", "MyPalette2.xml", "MyPalette3.xml"}) {
        saveAs(QStringLiteral("My Palette"));
        EXPECT_TRUE(QFileInfo::exists(inFolder(QLatin1String(file)))) << file;
    }
    EXPECT_EQ(folderFiles(), (QStringList{"MyPalette.xml", "MyPalette2.xml", "MyPalette3.xml"}));
    // The name was taken from the second save on: each got a free one.
    EXPECT_EQ(readBack(inFolder(QStringLiteral("MyPalette.xml"))).name, QStringLiteral("My Palette"));
    // File and name are numbered independently: the third save gets file number 3 but only "(Copy
    // 2)", because the first copy carries no number.
    EXPECT_EQ(readBack(inFolder(QStringLiteral("MyPalette2.xml"))).name, QStringLiteral("My Palette (Copy)"));
    EXPECT_EQ(readBack(inFolder(QStringLiteral("MyPalette3.xml"))).name, QStringLiteral("My Palette (Copy 2)"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("My Palette (Copy 2)"));
    // A palette just saved becomes the current one and is the user's own, so Save and Rename are
    // available for it.
    EXPECT_FALSE(d->readOnly);
    EXPECT_TRUE(d->saveButton->isEnabled());
    EXPECT_TRUE(d->renameButton->isVisible());
    EXPECT_EQ(d->fileName, inFolder(QStringLiteral("MyPalette3.xml")));
}

TEST_F(PaletteStoreTest, fileNamesDropRefusedCharactersAndNeverStartHidden)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a b/c:d?e*f\\g@h", "abcdefgh.xml"}, {"x\u00bdy\u00a3z", "xyz.xml"},
        {"keep-_.'()+", "keep-_.'()+.xml"},   {"???", "Palette.xml"},
        {"..hidden", "hidden.xml"},           {". .", "Palette2.xml"},
    };
    for (const auto& [typed, file] : cases) {
        saveAs(QString::fromUtf8(typed));
        EXPECT_TRUE(QFileInfo::exists(inFolder(QString::fromUtf8(file))))
            << typed << " " << folderFiles().join(' ').toStdString();
    }
    // Every file is listed again at the next start.
    globalViewPalettes().clear();
    HXmlColorPalette::loadDirectory(folder, false);
    // The registry was emptied, built-in palettes included, so the six entries are exactly the six
    // files saved above.
    EXPECT_EQ(globalViewPalettes().size(), 6);
}

TEST_F(PaletteStoreTest, saveAsUnderATakenNameWritesAFreeCopyNameAndLeavesTheBuiltInAlone)
{
    dialog->selectPalette(QStringLiteral("Rainbow"));
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    QStringList messages;
    QObject::connect(d->statusBar, &QStatusBar::messageChanged, [&](const QString& m) { messages << m; });
    // saveAs returns the proposal, not the name stored. The typed "Rainbow" is taken by the
    // built-in palette, so the palette is stored as "Rainbow (Copy)", while the file is still
    // named after the typed text.
    EXPECT_EQ(saveAs(QStringLiteral("Rainbow")), QStringLiteral("Rainbow (Copy)"));
    EXPECT_EQ(readBack(inFolder(QStringLiteral("Rainbow.xml"))).name, QStringLiteral("Rainbow (Copy)"));
    ASSERT_GE(messages.size(), 2);
    // The renaming is announced first and then replaced by the message about the save, so all
    // messages are collected; the status bar alone would show just the last one.
    EXPECT_EQ(messages[0], QStringLiteral("Palette renamed to 'Rainbow (Copy)'."));
    EXPECT_EQ(messages.last(),
              QStringLiteral("Palette 'Rainbow (Copy)' saved as '%1'.").arg(inFolder(QStringLiteral("Rainbow.xml"))));
    EXPECT_EQ(d->statusBar->currentMessage(), messages.last());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Rainbow"));
    const HColorPalette& builtIn = globalViewPalettes()[QStringLiteral("Rainbow")];
    EXPECT_TRUE(builtIn.readOnly);
    // The built-in entry must still point at the compiled-in resource, not at the new Rainbow.xml
    // in the user's folder.
    EXPECT_TRUE(builtIn.fileName.startsWith(QLatin1String(":/palettes")));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Rainbow (Copy)"));

    // The next proposals.
    dialog->selectPalette(QStringLiteral("Rainbow"));
    // Two checks in one: the proposal already skips the name taken by the first save, and typing
    // that taken name all the same leads to the same free one.
    EXPECT_EQ(saveAs(QStringLiteral("Rainbow (Copy)")), QStringLiteral("Rainbow (Copy 2)"));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Rainbow (Copy 2)"));
    // Frees the first copy name in the registry; the combo box has to be filled again to follow.
    // The file stays on disk.
    globalViewPalettes().remove(QStringLiteral("Rainbow (Copy)"));
    d->fillPaletteList();
    dialog->selectPalette(QStringLiteral("Rainbow (Copy 2)"));
    ModalAnswer<QInputDialog> cancel([&](QInputDialog& input) {
        // With "Rainbow (Copy 2)" selected, the suffix is dropped before a free name is searched
        // from the start. The proposal is therefore the gap just made, not "(Copy 3)" and not a
        // doubled suffix.
        EXPECT_EQ(input.textValue(), QStringLiteral("Rainbow (Copy)"));
        input.reject();
    });
    d->saveAsButton->click();
    EXPECT_EQ(cancel.count(), 1);
}

TEST_F(PaletteStoreTest, aRampEditedOnTheUnipolarScaleIsStoredMirroredOverTheWholeScale)
{
    // Index 0 is the scale from 0 to 100, on which the editor shows just the upper half of what is
    // stored.
    ASSERT_EQ(d->scaleCombo->currentIndex(), 0);
    editRamp();
    const QGradientStops edited = d->ramp->ramp();
    saveAs(QStringLiteral("Half"));
    const HColorPalette stored = readBack(inFolder(QStringLiteral("Half.xml")));
    ASSERT_EQ(stored.stops.size(), 5);
    // On the full scale a position p moves to 0.5 + p / 2 and its mirror to 1 minus that. A stop
    // dragged to 0.56 is stored at 0.78 and again at 0.22, both yellow; the green start lands once
    // in the middle and red stands at both ends.
    const double moved = 0.5 + edited[1].first / 2.0;
    const QGradientStops wanted{
        {0.0, Qt::red}, {1.0 - moved, Qt::yellow}, {0.5, Qt::green}, {moved, Qt::yellow}, {1.0, Qt::red}};
    for (int i = 0; i < 5; ++i) {
        // Positions pass through the text of the XML file, so they are compared with a tolerance,
        // while colours must come back exactly.
        EXPECT_NEAR(stored.stops[i].first, wanted[i].first, 1e-6) << i;
        EXPECT_EQ(stored.stops[i].second, wanted[i].second) << i;
    }
    EXPECT_EQ(stored.noDataColor, QColor(Qt::black));
    EXPECT_EQ(stored.noIftColor, QColor(Qt::yellow));
    EXPECT_EQ(stored.filteredColor, QColor(Qt::red));
    // The editor still shows the half ramp it edited, saved.
    EXPECT_EQ(d->scaleCombo->currentIndex(), 0);
    // Saving must not load the five mirrored stops into the editor.
    EXPECT_EQ(d->ramp->count(), 3);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
}

TEST_F(PaletteStoreTest, saveWritesInPlaceAndRenameTakesAFreeName)
{
    saveAs(QStringLiteral("Mine"));
    saveAs(QStringLiteral("Other"));
    dialog->selectPalette(QStringLiteral("Mine"));
    editRamp();
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    QSignalSpy savedInPlace(dialog.get(), &PalettesDialog::paletteRenamed);
    d->saveButton->click();
    // One change signal tells listeners that the content is new. No rename signal may come, since
    // the name stays the same.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(savedInPlace.count(), 0) << "a save keeps the name";
    EXPECT_EQ(folderFiles(), (QStringList{"Mine.xml", "Other.xml"}));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Mine"));

    // Answers with the name of another existing palette, to force the search for a free one.
    ModalAnswer<QInputDialog> rename([](QInputDialog& input) {
        EXPECT_EQ(input.windowTitle(), QStringLiteral("Rename Palette"));
        EXPECT_EQ(input.textValue(), QStringLiteral("Mine"));
        input.setTextValue(QStringLiteral("Other"));
        input.accept();
    });
    QStringList messages;
    QObject::connect(d->statusBar, &QStatusBar::messageChanged, [&](const QString& m) { messages << m; });
    // Created just before the click, so that it counts the rename alone.
    QSignalSpy renamed(dialog.get(), &PalettesDialog::paletteRenamed);
    d->renameButton->click();
    EXPECT_EQ(messages.value(0), QStringLiteral("Palette renamed to 'Other (Copy)'."));
    ASSERT_EQ(renamed.count(), 1) << "the views that showed Mine follow it";
    // The signal carries the old name and then the name finally given, not the one typed.
    EXPECT_EQ(renamed.at(0).at(0).toString(), QStringLiteral("Mine"));
    EXPECT_EQ(renamed.at(0).at(1).toString(), QStringLiteral("Other (Copy)"));
    EXPECT_FALSE(globalViewPalettes().contains(QStringLiteral("Mine")));
    EXPECT_EQ(globalViewPalettes()[QStringLiteral("Other")].fileName, inFolder(QStringLiteral("Other.xml")));
    // Renaming changes the name inside the file and the registry key, but the file keeps its path:
    // "Other (Copy)" lives on in Mine.xml.
    EXPECT_EQ(globalViewPalettes()[QStringLiteral("Other (Copy)")].fileName, inFolder(QStringLiteral("Mine.xml")));
    EXPECT_EQ(readBack(inFolder(QStringLiteral("Mine.xml"))).name, QStringLiteral("Other (Copy)"));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Other (Copy)"));
    // One from the save and one from the rename.
    EXPECT_EQ(changed.count(), 2);
    // Both survive the next start.
    globalViewPalettes().clear();
    HXmlColorPalette::loadDirectory(folder, false);
    // Reloading takes the names from inside the files. Had the file kept its old name, "Mine"
    // would reappear here.
    EXPECT_EQ(globalViewPalettes().keys(), (QStringList{"Other", "Other (Copy)"}));
}

TEST_F(PaletteStoreTest, aFailedWriteReportsInTheStatusBarAndChangesNothing)
{
    // Without its folder the file cannot be created, which makes the write fail.
    QDir(folder).removeRecursively();
    const int before = globalViewPalettes().size();
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    editRamp();
    saveAs(QStringLiteral("Lost"));
    EXPECT_TRUE(d->statusBar->currentMessage().startsWith(QLatin1String("Can't save palette, error: ")))
        << d->statusBar->currentMessage().toStdString();
    EXPECT_EQ(globalViewPalettes().size(), before);
    // The spy was set before the edit, so this count covers the edit and the failed save together.
    EXPECT_EQ(changed.count(), 1);
    // The edit must survive the failure: the ramp stays modified, the title keeps its star and the
    // list stays on its first entry, so the user can try again.
    EXPECT_TRUE(d->ramp->isModified());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor *"));
    EXPECT_EQ(d->paletteCombo->currentIndex(), 0);
}

TEST_F(PaletteStoreTest, exportWritesTheChosenFileWithoutRegisteringIt)
{
    editRamp();
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    const int before = globalViewPalettes().size();
    // Answers for two exports, one path without an extension and one with it in capitals. A third
    // export finds no answer left and counts as cancelled.
    saveAnswers << documents.path() + QStringLiteral("/mine") << documents.path() + QStringLiteral("/MINE.XML");
    d->actions.action(QStringLiteral("file_exportPalette"))->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (QStringList{"Save Palette As", folder, "Xml files (*.xml)"}));
    // ".xml" was appended to the bare path, and the palette is exported under the name it has in
    // the editor.
    EXPECT_EQ(readBack(documents.path() + QStringLiteral("/mine.xml")).name, QStringLiteral("-- New Palette --"));
    // An export clears the mark for unsaved changes, although the palette has not been registered.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
    d->actions.action(QStringLiteral("file_exportPalette"))->trigger();
    // The extension is recognised in either case, so no second one is added.
    EXPECT_TRUE(QFileInfo::exists(documents.path() + QStringLiteral("/MINE.XML")));
    EXPECT_EQ(globalViewPalettes().size(), before);
    EXPECT_EQ(changed.count(), 0);
    // An export does not make the chosen file the palette's own file.
    EXPECT_TRUE(d->fileName.isEmpty());
    // Cancelled: nothing.
    d->actions.action(QStringLiteral("file_exportPalette"))->trigger();
    // The two names differ only in case, so a count of 2 relies on a file system that tells them
    // apart.
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(PaletteStoreTest, importCopiesIntoThePaletteFolderAndRegistersAFreeNameSilently)
{
    QTemporaryDir elsewhere;
    HColorPalette outside;
    // The name of a built-in palette, so that the import has to find a free one.
    outside.name = QStringLiteral("Rainbow");
    outside.stops = {{0.0, Qt::black}, {0.5, Qt::white}, {1.0, Qt::black}};
    HXmlColorPalette().save(outside, elsewhere.path() + QStringLiteral("/fancy.xml"));
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    EXPECT_TRUE(import(elsewhere.path() + QStringLiteral("/fancy.xml")).isEmpty());
    EXPECT_EQ(asked.value(0), (QStringList{"Open Palette File", folder, "Xml Files (*.xml)"}));
    // An import adds a palette but does not announce it through palettesChanged.
    EXPECT_EQ(changed.count(), 0);
    const HColorPalette& imported = globalViewPalettes()[QStringLiteral("Rainbow (Copy)")];
    EXPECT_FALSE(imported.readOnly);
    EXPECT_EQ(imported.fileName, inFolder(QStringLiteral("fancy.xml")));
    // The new name is written into the copy as well. With just the registry key changed, the copy
    // would come back as "Rainbow" on the next start and clash with the built-in one.
    EXPECT_EQ(readBack(inFolder(QStringLiteral("fancy.xml"))).name, QStringLiteral("Rainbow (Copy)"));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Rainbow (Copy)"));
    EXPECT_EQ(d->statusBar->currentMessage(), QStringLiteral("Palette file 'Rainbow (Copy)' loaded."));
    EXPECT_TRUE(globalViewPalettes()[QStringLiteral("Rainbow")].readOnly);

    // Another file of that file name goes beside it.
    outside.name = QStringLiteral("Fancy");
    // Overwrites the source file with other content, so the same file name now meets a different
    // file in the palette folder. The newcomer goes to fancy2.xml and the earlier import stays
    // untouched.
    HXmlColorPalette().save(outside, elsewhere.path() + QStringLiteral("/fancy.xml"));
    EXPECT_TRUE(import(elsewhere.path() + QStringLiteral("/fancy.xml")).isEmpty());
    EXPECT_EQ(folderFiles(), (QStringList{"fancy.xml", "fancy2.xml"}));
    EXPECT_EQ(globalViewPalettes()[QStringLiteral("Fancy")].fileName, inFolder(QStringLiteral("fancy2.xml")));
    EXPECT_EQ(readBack(inFolder(QStringLiteral("fancy.xml"))).name, QStringLiteral("Rainbow (Copy)"));

    globalViewPalettes().clear();
    // Built-in palettes are loaded first and marked read-only, then the user's folder.
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    HXmlColorPalette::loadDirectory(folder, false);
    EXPECT_TRUE(globalViewPalettes().contains(QStringLiteral("Rainbow (Copy)")));
    EXPECT_TRUE(globalViewPalettes().contains(QStringLiteral("Fancy")));
}

TEST_F(PaletteStoreTest, anUnregisteredCopyWithTheSameBytesIsReadWhereItIs)
{
    QTemporaryDir elsewhere;
    HColorPalette outside;
    outside.name = QStringLiteral("Twin");
    outside.stops = {{0.0, Qt::black}, {1.0, Qt::white}};
    HXmlColorPalette().save(outside, elsewhere.path() + QStringLiteral("/twin.xml"));
    // Puts identical bytes into the palette folder without registering them.
    QFile::copy(elsewhere.path() + QStringLiteral("/twin.xml"), inFolder(QStringLiteral("twin.xml")));
    EXPECT_TRUE(import(elsewhere.path() + QStringLiteral("/twin.xml")).isEmpty());
    // The existing file is taken over instead of being copied to twin2.xml; compare the import
    // above, where the contents differed.
    EXPECT_EQ(folderFiles(), (QStringList{"twin.xml"}));
    EXPECT_EQ(globalViewPalettes()[QStringLiteral("Twin")].fileName, inFolder(QStringLiteral("twin.xml")));
}

TEST_F(PaletteStoreTest, aRefusedFileLeavesRegistryListAndEditorAsTheyWereAndRemovesItsCopy)
{
    // Positions in the file run from 0 to 100, so 100.5 lies beyond the scale. "flat" has two
    // colours but no distance between them. "nan" needs a check of its own, as Qt reads that text
    // as a valid number and range comparisons with it are false. "deep" opens 5000 nested elements
    // and closes none of them, which tries the parser's depth as well as its error handling.
    const std::pair<const char*, QByteArray> cases[] = {
        {"notxml", "this is not XML"},
        {"wrongroot",
         "<palette name=\"X\"><color pos=\"0\" value=\"red\"/><color pos=\"100\" value=\"red\"/></palette>"},
        {"none", "<ColorPalette name=\"X\"/>"},
        {"one", "<ColorPalette name=\"X\"><color pos=\"0\" value=\"red\"/></ColorPalette>"},
        {"flat", "<ColorPalette name=\"X\"><color pos=\"10\" value=\"red\"/><color pos=\"10\" value=\"blue\"/>"
                 "</ColorPalette>"},
        {"beyond", "<ColorPalette name=\"X\"><color pos=\"0\" value=\"red\"/><color pos=\"100.5\" value=\"red\"/>"
                   "</ColorPalette>"},
        {"nan", "<ColorPalette name=\"X\"><color pos=\"nan\" value=\"red\"/><color pos=\"100\" value=\"red\"/>"
                "</ColorPalette>"},
        {"truncated", "<ColorPalette name=\"X\"><color pos=\"0\" value=\"red\"/><color pos=\"10"},
        {"deep", QByteArray("<ColorPalette name=\"X\">") + QByteArray(5000, 'x').replace('x', "<a>") +
                     QByteArray("</ColorPalette>")},
    };
    QTemporaryDir elsewhere;
    // A known, unedited palette gives something to compare against, and without edits the import
    // asks no question beforehand.
    dialog->selectPalette(QStringLiteral("Thermal"));
    const QGradientStops shown = d->ramp->ramp();
    const QStringList registered = globalViewPalettes().keys();
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    for (const auto& [name, bytes] : cases) {
        const QString path = elsewhere.path() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".xml");
        writeFile(path, bytes);
        const QStringList box = import(path);
        // Fatal, because the lines below index both entries.
        ASSERT_EQ(box.size(), 2) << name;
        // The message names the copy in the palette folder, not the file that was picked.
        EXPECT_EQ(box[0], QStringLiteral("Palette file '%1' could not be imported.")
                              .arg(inFolder(QLatin1String(name) + QStringLiteral(".xml"))))
            << name;
        EXPECT_FALSE(box[1].isEmpty()) << name;
        // Wrapping the name in a QByteArray compares the text; two char pointers would compare
        // addresses. Only these two cases have their exact reason checked, the others just need
        // some reason.
        if (QByteArray(name) == "none" || QByteArray(name) == "one") {
            EXPECT_EQ(box[1], QStringLiteral("Empty palette: Palette must have at least 2 color elements."));
        }
        // The copy has to be removed again, or the broken file would be met at each later start.
        EXPECT_TRUE(folderFiles().isEmpty()) << name;
        EXPECT_EQ(globalViewPalettes().keys(), registered) << name;
        EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Thermal")) << name;
        EXPECT_EQ(d->ramp->ramp(), shown) << name;
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PaletteStoreTest, importAsksAboutEditsFirstAndCancellingEndsIt)
{
    editRamp();
    // A path is queued although it must not be used: the empty "asked" list below shows that the
    // file dialog was not even opened.
    openAnswers << inFolder(QStringLiteral("never.xml"));
    ModalAnswer<QMessageBox> question([](QMessageBox& box) { zor::palettetest::click(box, "&Cancel"); });
    d->actions.action(QStringLiteral("file_importPalette"))->trigger();
    EXPECT_EQ(question.count(), 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(d->ramp->isModified());
}

TEST_F(PaletteStoreTest, aRefusedFilePickedInThePaletteFolderItselfStays)
{
    writeFile(inFolder(QStringLiteral("bad.xml")), "<ColorPalette name=\"X\"/>");
    // Picked inside the palette folder the file is the user's original and not a copy made by the
    // import, so the refusal must not delete it.
    EXPECT_EQ(import(inFolder(QStringLiteral("bad.xml"))).size(), 2);
    EXPECT_EQ(folderFiles(), (QStringList{"bad.xml"}));
}

// The registry holds the built-in palettes and whatever a case adds.
class CopyNameTest : public zor::palettetest::PaletteRegistryFixture
{
protected:
    // Takes the names, asks a new dialog for the copy name and gives the names back before
    // returning, so that one row of the table cannot influence the next.
    QString copyName(const QStringList& taken, const QString& base, int n)
    {
        for (const QString& name : taken)
            globalViewPalettes().insert(name, HColorPalette());
        PalettesDialog dialog(nullptr, QStringLiteral("palettesDialog"));
        const QString result = dialog.privatePart()->copyName(base, n);
        for (const QString& name : taken)
            globalViewPalettes().remove(name);
        return result;
    }
};

TEST_F(CopyNameTest, theFirstFreeCopyNumberFromTheGivenOneWins)
{
    struct Case
    {
        QStringList taken;
        QString base;
        int n;
        QString wanted;
    };
    // Together with the unnumbered first copy this takes fifty names, up to "(Copy 50)", so the
    // search has to go on to 51.
    QStringList fifty;
    fifty << QStringLiteral("Rainbow (Copy)");
    for (int k = 2; k <= 50; ++k)
        fifty << QStringLiteral("Rainbow (Copy %1)").arg(k);
    // The number 1 stands for the form without a number. A gap is filled first: with "(Copy)" and
    // "(Copy 3)" taken the answer is 2. Starting from 2 skips a free "(Copy)". An existing suffix
    // in the base is kept, so it doubles, and names differing only in case or spaces do not count
    // as taken.
    const Case cases[] = {
        {{}, "Rainbow", 1, "Rainbow (Copy)"},
        {{"Rainbow (Copy)"}, "Rainbow", 1, "Rainbow (Copy 2)"},
        {{"Rainbow (Copy)", "Rainbow (Copy 2)"}, "Rainbow", 1, "Rainbow (Copy 3)"},
        {{"Rainbow (Copy)", "Rainbow (Copy 3)"}, "Rainbow", 1, "Rainbow (Copy 2)"},
        {{}, "Rainbow", 2, "Rainbow (Copy 2)"},
        {{}, "", 1, " (Copy)"},
        {{" (Copy)"}, "", 1, " (Copy 2)"},
        {{}, "Rainbow (Copy)", 1, "Rainbow (Copy) (Copy)"},
        {{"rainbow (copy)", "Rainbow  (Copy)", "Rainbow (Copy) "}, "Rainbow", 1, "Rainbow (Copy)"},
        {fifty, "Rainbow", 1, "Rainbow (Copy 51)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(copyName(c.taken, c.base, c.n), c.wanted) << c.base.toStdString() << " " << c.n;
}

TEST_F(CopyNameTest, aNameIsKeptWhenFreeAndItsCopySuffixIsDroppedFirst)
{
    PalettesDialog dialog(nullptr, QStringLiteral("palettesDialog"));
    PalettesDialogPrivate& d = *dialog.privatePart();
    EXPECT_EQ(d.uniqueName(QStringLiteral("Mine")), QStringLiteral("Mine"));
    // A taken name gets the first free copy suffix.
    EXPECT_EQ(d.uniqueName(QStringLiteral("Rainbow")), QStringLiteral("Rainbow (Copy)"));
    globalViewPalettes().insert(QStringLiteral("Rainbow (Copy)"), HColorPalette());
    EXPECT_EQ(d.uniqueName(QStringLiteral("Rainbow (Copy)")), QStringLiteral("Rainbow (Copy 2)"));
    globalViewPalettes().insert(QStringLiteral("Rainbow (Copy 7)"), HColorPalette());
    // The 7 is not counted on to 8: the suffix is dropped and the search starts again at the first
    // copy. "(Copy 2)" is still free, because uniqueName only returns a name and does not register
    // it.
    EXPECT_EQ(d.uniqueName(QStringLiteral("Rainbow (Copy 7)")), QStringLiteral("Rainbow (Copy 2)"));
    EXPECT_EQ(PalettesDialogPrivate::baseName(QStringLiteral("Rainbow (Copy 12)")), QStringLiteral("Rainbow"));
    // The suffix is recognised only in its exact spelling, so a lower-case one stays part of the
    // name.
    EXPECT_EQ(PalettesDialogPrivate::baseName(QStringLiteral("Rainbow (copy)")), QStringLiteral("Rainbow (copy)"));
}

} // namespace
