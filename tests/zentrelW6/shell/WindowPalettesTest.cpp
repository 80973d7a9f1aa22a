/*
 * Opens the palette editor from the window and from a C-scan's colour ruler, saves palettes with
 * it and counts pixels to see whether the view follows. The dialogs are modal and block their
 * caller, so each ModalAnswer is created before the action that opens its dialog. Results are
 * carried out of the answers in local variables. The global palette map, the palette folder and
 * the question hook are shared by the process, so the longer test puts them back at its end.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "layout/palette/HXmlColorPalette.h"
#include "param/Transaction.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/View2dData.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/PaletteRuler.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/palette/PaletteColor.h"
#include "zentrelW6/palette/PaletteTestKit.h"
#include "zentrelW6/palette/PalettesDialog.h"
#include "zentrelW6/palette/PalettesDialogPrivate.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using zor::palettetest::ModalAnswer;
using zor::shelltest::container;
using zor::shelltest::spin;

namespace {

// How many pixels of the view's picture show the colour.
int shownIn(HView* view, QRgb colour)
{
    // RGB32 takes four bytes per pixel and so leaves no padding at the end of a row. The picture
    // can therefore be read as one flat array of sizeInBytes() / 4 pixels. The top byte is set on
    // both sides, so alpha plays no part in the comparison.
    const QImage picture = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto* first = reinterpret_cast<const QRgb*>(picture.constBits());
    return int(std::count_if(first, first + picture.sizeInBytes() / 4,
                             [colour](QRgb pixel) { return (pixel | 0xFF000000u) == (colour | 0xFF000000u); }));
}

QString paletteOf(HView* view)
{
    // The parameter is read inside a transaction and handed out as a QString of its own.
    zor::param::Transaction guard;
    return QString(view->model()->options.palette.get());
}

// Pixel counts prove something only if the C-scan does not show these colours by itself; the first
// is checked for zero pixels before its palette is chosen.
const QRgb firstColour = qRgb(17, 201, 93);
const QRgb secondColour = qRgb(203, 41, 160);

// Both ends have the same colour, so every value between them maps to it too and exact pixel
// matching works.
QGradientStops flat(QRgb colour)
{
    return {{0.0, QColor(colour)}, {1.0, QColor(colour)}};
}

} // namespace

TEST(WindowPalettesTest, withoutAViewTheEditorOpensOnTheDefaultPaletteAndIsGoneAfterwards)
{
    ZentrelMainWindow* window = container().createMainWindow();
    QString shown;
    QWidget* parent = nullptr;
    {
        // Runs while the dialog is open. Text and parent are copied out here because the dialog is
        // expected to be gone afterwards.
        ModalAnswer<PalettesDialog> answer([&](PalettesDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("palettesDialog"));
            parent = dialog.parentWidget();
            shown = dialog.privatePart()->paletteCombo->currentText();
            dialog.reject();
        });
        window->actions().action("edit_palettes")->trigger();
        ASSERT_TRUE(spin([&] { return answer.count() == 1; }));
    }
    EXPECT_EQ(shown, QStringLiteral("Rainbow"));
    EXPECT_EQ(parent, window);
    // Looks among the window's children, so an editor that was merely hidden and kept would be
    // found.
    EXPECT_TRUE(window->findChildren<PalettesDialog*>().isEmpty());
    delete window;
}

// Follows one palette through its life: saved as a copy, chosen for the view, saved again in
// another colour, and read back from its file.
TEST(WindowPalettesTest, aPaletteSavedFromTheCScansRulerColoursTheCScanAndEverySaveRedrawsIt)
{
    // Choosing a palette for the C-scan asks whether other views should follow; they need not.
    int questions = 0;
    // The hook counts the questions and answers each with no role. It refers to a local variable,
    // so it has to be replaced before this test returns.
    zor::session::PaletteMonitor::setQuestionHook([&questions](const zor::session::PaletteMonitor::Question&) {
        ++questions;
        return zor::session::PaletteMonitor::noRole;
    });
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("sample.duzozi"));
    // The window works on a copy in the temporary folder, which leaves the sample itself
    // untouched.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), data));
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(window->openFile(data));
    HCScan* cScan = nullptr;
    HViewFrame* frame = nullptr;
    // The views may appear some time after openFile() has returned, so the frames are searched
    // again until one holds a C-scan. The frame is kept as well, since the ruler is reached
    // through it.
    ASSERT_TRUE(spin(
        [&] {
            for (HViewFrame* f : window->findChildren<HViewFrame*>())
                if (auto* view = dynamic_cast<HCScan*>(f->view())) {
                    cScan = view;
                    frame = f;
                }
            return cScan != nullptr;
        },
        10000));
    // Tells the window which view is meant. The later slotShowPalettesDialog() call names none and
    // is expected to open on this view's palette.
    window->slotViewChanged(window->fileId(), cScan->viewName());
    const QString before = paletteOf(cScan);
    ASSERT_TRUE(globalViewPalettes().contains(before));

    // The ruler's menu opens the editor on the C-scan's palette; a copy of it is saved in one colour.
    QString shown;
    {
        // Must exist before the editor opens: "Save as" asks for the name while the editor's own
        // answer is still running, so the two dialogs are nested.
        ModalAnswer<QInputDialog> name([](QInputDialog& input) {
            input.setTextValue(QStringLiteral("Sample Ramp"));
            input.accept();
        });
        ModalAnswer<PalettesDialog> editor([&](PalettesDialog& dialog) {
            PalettesDialogPrivate& d = *dialog.privatePart();
            shown = d.paletteCombo->currentText();
            // The second argument passes on the scale the dialog already shows, so only the
            // colours change.
            d.ramp->setRamp(flat(firstColour), d.scaleCombo->currentIndex() == 1);
            d.saveAsButton->click();
            dialog.reject();
        });
        // Queued before the event is sent, since the context menu blocks in its own loop.
        // Triggering the action runs the whole editor before the menu is closed, which is why
        // editor.count() can be checked without waiting.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("&Palette Editor"))
                    action->trigger();
            menu->close();
        });
        PaletteRuler* ruler = frame->paletteRuler();
        ASSERT_NE(ruler, nullptr);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), ruler->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ruler, &event);
        ASSERT_EQ(editor.count(), 1);
        EXPECT_EQ(name.count(), 1);
    }
    EXPECT_EQ(shown, before);
    ASSERT_TRUE(globalViewPalettes().contains(QStringLiteral("Sample Ramp")));
    // Saving only adds the palette to the map; the view keeps its own until the new name is set in
    // its options.
    EXPECT_EQ(shownIn(cScan, firstColour), 0);

    {
        zor::param::Transaction guard;
        cScan->model()->options.palette.setValue(zor::BaseType<QString>("Sample Ramp"));
        guard.validateAndCommitOrCancel();
    }
    EXPECT_TRUE(spin([&] { return shownIn(cScan, firstColour) > 500; }, 10000));
    // Choosing the palette may have asked a question. The count starts afresh so that only the
    // second save is judged.
    questions = 0;

    // Saved again in place with another colour: the C-scan follows without anything reopened.
    {
        ModalAnswer<PalettesDialog> editor([&](PalettesDialog& dialog) {
            PalettesDialogPrivate& d = *dialog.privatePart();
            shown = d.paletteCombo->currentText();
            d.ramp->setRamp(flat(secondColour), d.scaleCombo->currentIndex() == 1);
            d.saveButton->click();
            dialog.reject();
        });
        window->slotShowPalettesDialog();
        ASSERT_EQ(editor.count(), 1);
    }
    EXPECT_EQ(shown, QStringLiteral("Sample Ramp"));
    // The old colour must be gone completely, so a view that is only partly redrawn does not pass.
    EXPECT_TRUE(spin([&] { return shownIn(cScan, secondColour) > 500 && shownIn(cScan, firstColour) == 0; }, 10000));
    EXPECT_EQ(questions, 0) << "a stored palette is read again without a question";

    // The next start reads it from the palette folder.
    const HColorPalette stored = globalViewPalettes()[QStringLiteral("Sample Ramp")];
    const QString folder = QFileInfo(stored.fileName).absolutePath();
    // With the entry taken out of the map, finding it again after loadDirectory() proves that it
    // came from the file. The folder was taken from the copy made before the removal.
    globalViewPalettes().remove(QStringLiteral("Sample Ramp"));
    HXmlColorPalette::loadDirectory(folder, false);
    ASSERT_TRUE(globalViewPalettes().contains(QStringLiteral("Sample Ramp")));
    const HColorPalette reread = globalViewPalettes()[QStringLiteral("Sample Ramp")];
    EXPECT_EQ(reread.stops.first().second, QColor(secondColour));
    EXPECT_EQ(reread.stops.last().second, QColor(secondColour));

    delete window;
    // Destroys what was left to deleteLater() now, before the palette and its file are removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    globalViewPalettes().remove(QStringLiteral("Sample Ramp"));
    QFile::remove(stored.fileName);
    zor::session::PaletteMonitor::setQuestionHook(&zor::app::askPaletteQuestion);
}
