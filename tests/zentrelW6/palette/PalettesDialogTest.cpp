/*
 * Tests the palette editor dialog through its real widgets: choosing palettes, switching scales,
 * dragging stops, and the questions asked before edits are lost. Each test starts with the
 * built-in palettes plus one editable palette, "Mine", and a visible dialog showing the new
 * palette. Tests reach into the private part for widgets and compare them with the global registry
 * and the files on disk. A ModalAnswer has to be alive before an action that opens a dialog, and
 * its count then tells how often the question came up.
 */
#include "zentrelW6/palette/PalettesDialog.h"

#include "layout/palette/HColorPalette.h"
#include "zentrelW6/palette/PaletteColor.h"
#include "zentrelW6/palette/PaletteColorSlider.h"
#include "zentrelW6/palette/PaletteTestKit.h"
#include "zentrelW6/palette/PalettesDialogPrivate.h"

#include <QColorDialog>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using zor::palettetest::click;
using zor::palettetest::grabbed;
using zor::palettetest::ModalAnswer;
using zor::palettetest::near;
using namespace zor::palettetest::mouse;

// A missing button gives an empty text, so a comparison fails without dereferencing null.
QString buttonText(QAbstractButton* button)
{
    return button ? button->text() : QString();
}

// Adds an editable palette and a shown dialog to the registry fixture. The base constructor runs
// first, so the palette folder exists before Mine.xml is written; on the way out the dialog is
// destroyed before the base destructor empties the registry.
class PalettesDialogTest : public zor::palettetest::PaletteRegistryFixture
{
protected:
    PalettesDialogTest()
    {
        HColorPalette mine;
        mine.name = QStringLiteral("Mine");
        // Mirrored around 0.5 in both colour and position, so this palette counts as symmetric and
        // works on both scales. On "0-100" it shows three stops, on "100-0-100" all five.
        mine.stops = {{0.0, Qt::blue}, {0.25, Qt::green}, {0.5, Qt::white}, {0.75, Qt::green}, {1.0, Qt::blue}};
        mine.fileName = inFolder(QStringLiteral("Mine.xml"));
        HXmlColorPalette().save(mine, mine.fileName);
        // Registered before the dialog is built, because the dialog fills its list from the
        // registry.
        globalViewPalettes().insert(mine.name, mine);
        dialog = std::make_unique<PalettesDialog>(nullptr, QStringLiteral("palettesDialog"));
        d = dialog->privatePart();
        dialog->show();
        // Lets pending show and layout events run, so that the stop markers have their final
        // geometry before a test drags them.
        QApplication::processEvents();
    }

    // Slider values are in units of the current scale, 0 to 100 or -100 to 100, whereas ramp()
    // gives positions from 0 to 1.
    std::vector<double> values() const
    {
        std::vector<double> list;
        for (int i = 0; i < d->ramp->count(); ++i)
            list.push_back(d->ramp->stop(i).slider->value());
        return list;
    }
    // Drags the middle stop of the ramp a little to the right.
    void moveMiddleStop()
    {
        // Integer division picks the middle: index 1 of 3 stops, index 2 of 5. The rectangle is
        // copied before the press, so the drag is 40 pixels from the original centre even though
        // the marker moves meanwhile.
        const QRect marker = d->ramp->stop(d->ramp->count() / 2).slider->geometry();
        press(*d->ramp, QPoint(marker.center().x(), 30));
        drag(*d->ramp, QPoint(marker.center().x() + 40, 30));
        release(*d->ramp, QPoint(marker.center().x() + 40, 30));
    }

    // Owns the window under test. The pointer below is borrowed from it and must not be used after
    // it is gone.
    std::unique_ptr<PalettesDialog> dialog;
    PalettesDialogPrivate* d = nullptr;
};

TEST_F(PalettesDialogTest, aFreshDialogShowsTheNewPaletteOverEveryRegisteredOneInKeyOrder)
{
    EXPECT_EQ(dialog->objectName(), QStringLiteral("palettesDialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
    QComboBox& list = *d->paletteCombo;
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.itemText(0), QStringLiteral("-- New Palette --"));
    EXPECT_EQ(list.itemData(0).toString(), QString());
    EXPECT_EQ(list.itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    const QStringList names = globalViewPalettes().keys();
    // Twenty built-in palettes plus Mine; adding or removing a built-in palette changes this
    // number.
    ASSERT_EQ(names.size(), 21);
    // Two rows come before the names, the new palette and a separator, so name i sits in row 2 +
    // i.
    ASSERT_EQ(list.count(), 2 + names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.itemText(2 + i), names[i]);
        EXPECT_EQ(list.itemData(2 + i).toString(), names[i]);
        // The icon marks the built-in entries: it must be missing for Mine and present for the
        // rest.
        EXPECT_EQ(list.itemIcon(2 + i).isNull(), names[i] == QLatin1String("Mine")) << names[i].toStdString();
    }
    EXPECT_EQ(d->scaleCombo->currentText(), QStringLiteral("0-100"));
    EXPECT_EQ(d->scaleCombo->itemText(1), QStringLiteral("100-0-100"));
    EXPECT_TRUE(d->scaleCombo->isEnabled());
    EXPECT_EQ(d->ramp->ramp(), (QGradientStops{{0.0, Qt::green}, {0.5, Qt::yellow}, {1.0, Qt::red}}));
    EXPECT_EQ(d->noDataButton->color, QColor(Qt::black));
    EXPECT_EQ(d->noIftButton->color, QColor(Qt::yellow));
    EXPECT_EQ(d->filteredButton->color, QColor(Qt::red));
    EXPECT_FALSE(d->saveButton->isEnabled());
    EXPECT_FALSE(d->renameButton->isVisible());
    EXPECT_TRUE(d->saveAsButton->isEnabled());
    EXPECT_TRUE(d->readOnly);

    const QList<QMenuBar*> bars = dialog->findChildren<QMenuBar*>();
    ASSERT_EQ(bars.size(), 1);
    const QList<QAction*> menus = bars[0]->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    const QList<QAction*> entries = menus[0]->menu()->actions();
    ASSERT_EQ(entries.size(), 6);
    // The expected menu in order; a null text stands for a separator, for which neither text,
    // shortcut nor icon is checked.
    const std::pair<const char*, QKeySequence::StandardKey> wanted[] = {
        {"&New Palette", QKeySequence::New},     {nullptr, QKeySequence::UnknownKey},
        {"&Import Palette", QKeySequence::Open}, {"&Export Palette", QKeySequence::Save},
        {nullptr, QKeySequence::UnknownKey},     {"&Close", QKeySequence::Quit}};
    for (int i = 0; i < 6; ++i) {
        if (!wanted[i].first) {
            EXPECT_TRUE(entries[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(entries[i]->text(), QString::fromLatin1(wanted[i].first));
        // Building the expected sequence from the standard key lets the check follow the key
        // bindings of the platform the test runs on.
        EXPECT_EQ(entries[i]->shortcut(), QKeySequence(wanted[i].second));
        EXPECT_TRUE(entries[i]->isEnabled());
        EXPECT_FALSE(entries[i]->icon().isNull()) << wanted[i].first;
    }
}

TEST_F(PalettesDialogTest, anAsymmetricPaletteForcesTheBipolarScaleUntilASymmetricOneIsChosen)
{
    dialog->selectPalette(QStringLiteral("TOFD"));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("TOFD"));
    EXPECT_EQ(d->scaleCombo->currentIndex(), 1);
    // Half of an asymmetric palette would not describe the whole, so the scale is locked while it
    // is shown.
    EXPECT_FALSE(d->scaleCombo->isEnabled());
    EXPECT_EQ(d->ramp->scaleMin(), -100.0);
    EXPECT_EQ(values(), (std::vector<double>{-100.0, 100.0}));
    EXPECT_EQ(d->filteredButton->color, QColor(0x88, 0x88, 0x88));
    EXPECT_FALSE(d->saveButton->isEnabled());

    dialog->selectPalette(QStringLiteral("Rainbow"));
    EXPECT_TRUE(d->scaleCombo->isEnabled());
    // Unlocking does not switch back: the bipolar scale stays selected until someone changes it.
    EXPECT_EQ(d->scaleCombo->currentIndex(), 1);
    // The bipolar scale shows the full palette, so the counts match. On "0-100" only the stops
    // from 0.5 upwards would be shown.
    EXPECT_EQ(d->ramp->count(), globalViewPalettes()[QStringLiteral("Rainbow")].stops.size());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
}

TEST_F(PalettesDialogTest, aSymmetricPaletteOnTheUnipolarScaleShowsItsUpperHalf)
{
    dialog->selectPalette(QStringLiteral("Grayscale"));
    EXPECT_EQ(d->scaleCombo->currentIndex(), 0);
    // The upper half is stretched over the whole scale: a position p becomes 2p - 1, so 0.5, 0.75
    // and 1.0 turn into 0, 0.5 and 1, shown as 0, 50 and 100.
    EXPECT_EQ(values(), (std::vector<double>{0.0, 50.0, 100.0}));
    EXPECT_EQ(d->ramp->ramp(),
              (QGradientStops{{0.0, QColor(0x10, 0x10, 0x10)}, {0.5, QColor(0xDD, 0xDD, 0xDD)}, {1.0, Qt::white}}));
    EXPECT_EQ(d->noDataButton->color, QColor(Qt::red));
    // Colours mirrored, positions not: still symmetric.
    HColorPalette skewed;
    skewed.name = QStringLiteral("Skewed");
    skewed.stops = {{0.0, Qt::red}, {0.1, Qt::white}, {0.8, Qt::white}, {1.0, Qt::red}};
    globalViewPalettes().insert(skewed.name, skewed);
    // selectPalette works on the entries of the list, so a palette registered after the dialog was
    // built needs a refill first.
    d->fillPaletteList();
    dialog->selectPalette(QStringLiteral("Skewed"));
    EXPECT_TRUE(d->scaleCombo->isEnabled());
    EXPECT_EQ(d->scaleCombo->currentIndex(), 0);
    // Only the stops at 0.8 and 1.0 lie in the upper half. Stretching alone would put 0.8 at 0.6,
    // but the shown ramp has to begin at 0.0, so the white stop sits at the start.
    EXPECT_EQ(d->ramp->ramp(), (QGradientStops{{0.0, Qt::white}, {1.0, Qt::red}}));
}

TEST_F(PalettesDialogTest, aUserPaletteMayBeSavedAndRenamedInPlace)
{
    dialog->selectPalette(QStringLiteral("Mine"));
    EXPECT_FALSE(d->readOnly);
    EXPECT_TRUE(d->saveButton->isEnabled());
    EXPECT_TRUE(d->renameButton->isVisible());
    // The dialog remembers the file the palette came from, which is where saving in place writes.
    EXPECT_EQ(d->fileName, inFolder(QStringLiteral("Mine.xml")));
    dialog->selectPalette(QStringLiteral("Rainbow"));
    EXPECT_TRUE(d->readOnly);
    EXPECT_FALSE(d->renameButton->isVisible());
    // A text no entry shows leaves the list where it is.
    dialog->selectPalette(QStringLiteral("rainbow"));
    // The label of the first entry is not taken as a palette name either; the new palette is
    // reached through its menu action.
    dialog->selectPalette(QStringLiteral("-- New Palette --"));
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Rainbow"));
}

TEST_F(PalettesDialogTest, onlyEditsOfTheStopsMarkTheTitle)
{
    dialog->selectPalette(QStringLiteral("Mine"));
    {
        ModalAnswer<QColorDialog> answer([](QColorDialog& colours) {
            colours.setCurrentColor(Qt::magenta);
            colours.accept();
        });
        // Blocks until the hook has accepted the colour dialog, so the count and the new colour
        // can be checked straight afterwards.
        d->noIftButton->click();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_EQ(d->noIftButton->color, QColor(Qt::magenta));
    // Changing a special colour or the scale leaves the title unmarked; the asterisk appears only
    // after the drag below.
    d->scaleCombo->setCurrentIndex(1);
    EXPECT_EQ(d->ramp->scaleMin(), -100.0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
    moveMiddleStop();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor *"));
}

TEST_F(PalettesDialogTest, aColourButtonShowsItsColourInsideAOnePixelBlackFrame)
{
    d->noIftButton->setColor(QColor(0x20, 0x80, 0xC0));
    const QImage icon = d->noIftButton->icon().pixmap(d->noIftButton->iconSize()).toImage();
    ASSERT_FALSE(icon.isNull());
    const int w = icon.width();
    const int h = icon.height();
    // The centre is tested on the icon at its normal size, where scaling may blur the thin frame
    // but not the middle.
    EXPECT_TRUE(near(icon.pixel(w / 2, h / 2), QColor(0x20, 0x80, 0xC0), 2));
    // The frame: the pixmap's outermost ring.
    const QRect frame(0, 0, d->noIftButton->width() - 1, d->noIftButton->height() - 1);
    const QImage own = d->noIftButton->icon().pixmap(frame.size()).toImage();
    EXPECT_TRUE(near(own.pixel(0, own.height() / 2), Qt::black, 2));
    EXPECT_TRUE(near(own.pixel(own.width() - 1, own.height() / 2), Qt::black, 2));
    EXPECT_TRUE(near(own.pixel(own.width() / 2, 0), Qt::black, 2));
    // One pixel in from the left the colour has already begun, which proves that the frame is a
    // single pixel wide.
    EXPECT_TRUE(near(own.pixel(1, own.height() / 2), QColor(0x20, 0x80, 0xC0), 2));
    // And the button on screen shows it.
    const QImage shown = grabbed(*d->noIftButton);
    // Matching pixels are counted over the whole button because where the icon lands inside it
    // depends on the widget style.
    int inColour = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inColour += near(shown.pixel(x, y), QColor(0x20, 0x80, 0xC0), 2) ? 1 : 0;
    EXPECT_GT(inColour, 20);
}

// Covers the wording, the button roles and the default button, then two outcomes: cancelling keeps
// the window open, discarding closes it.
TEST_F(PalettesDialogTest, closingWithEditsAsksTheThreeButtonQuestion)
{
    moveMiddleStop();
    QStringList seen;
    {
        ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
            seen << box.text() << box.informativeText();
            for (const char* text : {"&Discard Changes", "&Cancel", "&Save"}) {
                QAbstractButton* b = zor::palettetest::boxButton(box, text);
                // A missing button is recorded as -1, so the list keeps its length and the failure
                // shows which button was absent.
                seen << QString::number(b ? int(box.buttonRole(b)) : -1);
            }
            seen << buttonText(box.defaultButton());
            EXPECT_EQ(box.buttons().size(), 3);
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            click(box, "&Cancel");
        });
        dialog->close();
        // The scope ends after this check, which stops the first timer. Otherwise both answers
        // would compete for the next box.
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_EQ(seen,
              (QStringList{"The palette has been modified.", "Do you want to save your changes?",
                           QString::number(QMessageBox::DestructiveRole), QString::number(QMessageBox::RejectRole),
                           QString::number(QMessageBox::AcceptRole), "&Save"}));
    EXPECT_TRUE(dialog->isVisible());
    {
        ModalAnswer<QMessageBox> answer([](QMessageBox& box) { click(box, "&Discard Changes"); });
        d->closeButton->click();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_FALSE(dialog->isVisible());
}

// Escape is a deliberate exception to the question asked by close() and by the close button.
TEST_F(PalettesDialogTest, escapeClosesWithoutTheQuestion)
{
    moveMiddleStop();
    // Expected never to run; it is here so that an unexpected box is closed and counted instead of
    // blocking the test.
    ModalAnswer<QMessageBox> answer([](QMessageBox& box) { box.reject(); });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(answer.count(), 0);
}

TEST_F(PalettesDialogTest, newWithEditsAsksOnceAndReturnsToTheNewPalette)
{
    dialog->selectPalette(QStringLiteral("Mine"));
    moveMiddleStop();
    ModalAnswer<QMessageBox> answer([](QMessageBox& box) { click(box, "&Discard Changes"); });
    // Triggered through the action, the same path the menu entry and its shortcut take.
    d->actions.action(QStringLiteral("file_newPalette"))->trigger();
    // Going back to the first entry also changes the list's selection, and that change must not
    // raise the question a second time.
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(d->paletteCombo->currentIndex(), 0);
    EXPECT_TRUE(d->readOnly);
    EXPECT_FALSE(d->renameButton->isVisible());
    EXPECT_EQ(d->ramp->ramp(), (QGradientStops{{0.0, Qt::green}, {0.5, Qt::yellow}, {1.0, Qt::red}}));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
    // The stored palette is untouched.
    EXPECT_EQ(globalViewPalettes()[QStringLiteral("Mine")].stops.size(), 5);
}

TEST_F(PalettesDialogTest, cancellingTheQuestionOfTheListKeepsTheEditedPaletteAndItsEntry)
{
    dialog->selectPalette(QStringLiteral("Mine"));
    moveMiddleStop();
    // Taken after the drag and before the choice, so the comparison below would notice both a
    // reload of Mine and a switch to Rainbow.
    const QGradientStops edited = d->ramp->ramp();
    ModalAnswer<QMessageBox> answer([](QMessageBox& box) { click(box, "&Cancel"); });
    dialog->selectPalette(QStringLiteral("Rainbow"));
    EXPECT_EQ(answer.count(), 1);
    // The list has to return to Mine; otherwise its entry would name a palette other than the one
    // on the ramp.
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Mine"));
    EXPECT_EQ(d->ramp->ramp(), edited);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor *"));
}

// When the question appears the user has already picked another entry, so saving must use the
// palette on the ramp and not the list's current text.
TEST_F(PalettesDialogTest, savingFromTheListStoresTheShownPaletteNotTheChosenOne)
{
    dialog->selectPalette(QStringLiteral("Mine"));
    moveMiddleStop();
    const QGradientStops edited = d->ramp->ramp();
    // Set up before the choice, because the signal is emitted while selectPalette is still
    // running.
    QSignalSpy changed(dialog.get(), &PalettesDialog::palettesChanged);
    ModalAnswer<QMessageBox> answer([](QMessageBox& box) { click(box, "&Save"); });
    dialog->selectPalette(QStringLiteral("Rainbow"));
    EXPECT_EQ(answer.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Mine"));
    // The chosen palette is shown, untouched; the edits went to Mine and its file.
    EXPECT_EQ(d->paletteCombo->currentText(), QStringLiteral("Rainbow"));
    // Still read-only, so the save did not replace the built-in entry with the edited palette.
    EXPECT_TRUE(globalViewPalettes()[QStringLiteral("Rainbow")].readOnly);
    // Its upper half, on the "0-100" scale.
    const QGradientStops rainbow = globalViewPalettes()[QStringLiteral("Rainbow")].stops;
    EXPECT_EQ(d->ramp->count(),
              std::count_if(rainbow.begin(), rainbow.end(), [](const QGradientStop& s) { return s.first >= 0.5; }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Palette Editor"));
    HColorPalette reread;
    HXmlColorPalette().load(reread, inFolder(QStringLiteral("Mine.xml")));
    EXPECT_EQ(reread.name, QStringLiteral("Mine"));
    // The ramp holds only the upper half, so saving mirrors it and shares the centre stop: 3
    // edited stops give 3 * 2 - 1 = 5 stored ones.
    EXPECT_EQ(reread.stops.size(), edited.size() * 2 - 1);
    const QGradientStops stored = globalViewPalettes()[QStringLiteral("Mine")].stops;
    // Must be an ASSERT, since the loop below indexes both lists by the same i.
    ASSERT_EQ(stored.size(), reread.stops.size());
    for (int i = 0; i < stored.size(); ++i) {
        // Positions pass through text in the file and may lose their last digits, so they get a
        // small tolerance; colours have to match exactly.
        EXPECT_NEAR(stored[i].first, reread.stops[i].first, 1e-6);
        EXPECT_EQ(stored[i].second, reread.stops[i].second);
    }
}

// A read-only palette has no file of its own to overwrite, so Save turns into a save under a new
// name. Giving up at the name prompt must also give up closing, or the edits would be lost.
TEST_F(PalettesDialogTest, savingABuiltInFromTheQuestionAsksForANewNameAndCancellingItCancels)
{
    dialog->selectPalette(QStringLiteral("Rainbow"));
    moveMiddleStop();
    {
        ModalAnswer<QMessageBox> box([](QMessageBox& b) { click(b, "&Save"); });
        // Both answers are alive at once: the message box closes first, then the name prompt
        // opens, and each timer reacts to its own type.
        ModalAnswer<QInputDialog> name([](QInputDialog& input) { input.reject(); });
        dialog->close();
        EXPECT_EQ(box.count(), 1);
        EXPECT_EQ(name.count(), 1);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(folderFiles().contains(QStringLiteral("Mine.xml")));
    // Mine.xml comes from the fixture, so a count of one means that the cancelled save wrote
    // nothing.
    EXPECT_EQ(folderFiles().size(), 1);
    {
        // The edits survived the cancelled attempt, so closing again raises the same question.
        ModalAnswer<QMessageBox> box([](QMessageBox& b) { click(b, "&Save"); });
        ModalAnswer<QInputDialog> name([](QInputDialog& input) {
            // The suggested name is the palette's name with " (Copy)" appended, and it is accepted
            // unchanged.
            EXPECT_EQ(input.textValue(), QStringLiteral("Rainbow (Copy)"));
            input.accept();
        });
        dialog->close();
    }
    EXPECT_FALSE(dialog->isVisible());
    // The file name drops the space that the palette name keeps.
    EXPECT_TRUE(folderFiles().contains(QStringLiteral("Rainbow(Copy).xml")));
    // The copy is registered under its full name and is editable, unlike the palette it came from.
    EXPECT_FALSE(globalViewPalettes()[QStringLiteral("Rainbow (Copy)")].readOnly);
}

} // namespace
