/*
 * Drives the display commands of a main window and checks what they change: units and background,
 * dragged pictures, the cursor property actions, the property docks and the palettes of the views.
 * Parameters are read and written while a Transaction is open, and the views follow later through
 * the event loop, which is why the palette tests wait with spin() before they look at names or
 * pixels. The preferences, globalViewPalettes() and the question hook of PaletteMonitor are shared
 * by the whole process, so each test puts back what it changed. Sample files are opened as copies
 * in a temporary directory.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "session/Session.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/View2dData.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "layout/doc/HLayoutDoc.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using zor::shelltest::container;
using zor::shelltest::spin;

namespace {

// The value is copied out as an int while the transaction is open, so callers can compare it after
// the guard has gone.
int unitSystem()
{
    zor::param::Transaction guard;
    return int(zor::param::Prefs::instance()->unitSystem()->get().value());
}

int uiPalette()
{
    zor::param::Transaction guard;
    return int(zor::param::Prefs::instance()->uiPalette()->get().value());
}

// Runs from black to white, so its colours have equal red, green and blue. The edited colour (17,
// 201, 93) can therefore never come from this ramp, and finding it in a view proves that another
// palette was drawn.
HColorPalette greyRamp(const QString& name)
{
    HColorPalette palette;
    palette.name = name;
    palette.stops = {{0.0, QColor(0, 0, 0)}, {1.0, QColor(255, 255, 255)}};
    return palette;
}

// The colour of a palette no view shows before the test: every stop of the edited palette.
const QRgb editedColour = qRgb(17, 201, 93);

// Counts exact matches in a rendering of the view's widget. The alpha byte is forced to 0xFF
// because the top byte of an RGB32 pixel carries no meaning, while qRgb() sets it to 0xFF; without
// this, equal colours could compare as different.
int pixelsOf(HView* view, QRgb colour)
{
    const QImage picture = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) | 0xFF000000u) == colour ? 1 : 0;
    return n;
}

// The palette views of a window: its C-scans and its sectorial views, in the order of their names.
QList<HView*> paletteViewsOf(QWidget* window)
{
    QList<HView*> views;
    // dynamic_cast of a null pointer is null, so a frame that holds no view is passed over.
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (dynamic_cast<HCScan*>(frame->view()) || dynamic_cast<zor::view::HSLScan*>(frame->view()))
            views.append(frame->view());
    // Sorting by name makes an index mean the same view on each run, instead of depending on where
    // the frames sit in the widget tree.
    std::sort(views.begin(), views.end(), [](HView* a, HView* b) { return a->viewName() < b->viewName(); });
    return views;
}

// Goes from the view on screen to its stored data: the file key finds the File, the File gives its
// Session, and the view's name finds the entry in session->views. A step that fails makes the
// result null. Callers hold a Transaction during the call and while they use the result.
zor::session::View2dData* modelOf(HView* view)
{
    auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(view->fileKey()));
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    return session ? dynamic_cast<zor::session::View2dData*>(session->views.findChild(view->viewName())) : nullptr;
}

} // namespace

// The start values are read rather than assumed, since the preferences are shared with other
// tests, and each value is toggled back before the test ends.
TEST(WindowDisplayTest, theUnitsAndTheBackgroundToggleBetweenTheirTwoValues)
{
    ZentrelMainWindow* window = container().createMainWindow();
    const int units = unitSystem();
    window->slotToggleUnits();
    EXPECT_EQ(unitSystem(), units == 1 ? 0 : 1);
    window->slotToggleUnits();
    EXPECT_EQ(unitSystem(), units);
    if (units == 0) {
        window->slotToggleUnits();
        ASSERT_EQ(unitSystem(), 1) << "Metric gives Imperial";
        window->slotToggleUnits();
        EXPECT_EQ(unitSystem(), 0) << "Imperial gives Metric";
    }
    const int background = uiPalette();
    window->slotToggleBackground();
    EXPECT_EQ(uiPalette(), background == 0 ? 1 : 0);
    window->slotToggleBackground();
    EXPECT_EQ(uiPalette(), background);
    // Through the tool bar's actions too (queued).
    window->actions().action("pref_units")->trigger();
    // The action reaches its slot through the event queue, so the new value can be read only after
    // the events have run. The second trigger below restores the units for later tests.
    QCoreApplication::processEvents();
    EXPECT_NE(unitSystem(), units);
    window->actions().action("pref_units")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(unitSystem(), units);
    delete window;
}

TEST(WindowDisplayTest, aDraggedPictureIsATemporaryPngWithItsUrlHtmlAndTheFileOfTheWindowRemovedWithIt)
{
    ZentrelMainWindow* window = container().createMainWindow();
    // The id belongs to no open file. It only has to turn up again in the data of the drag.
    window->setFileId(QStringLiteral("config_File042"));
    QPixmap picture(640, 480);
    picture.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixmap is handed on, since a pixmap must not
        // be copied while it is still being painted on.
        QPainter painter(&picture);
        painter.fillRect(100, 50, 200, 100, Qt::red);
    }
    // The caller owns the returned data, hence the unique_ptr. Two drags of the same picture are
    // made to show that the second does not reuse or overwrite the file of the first.
    std::unique_ptr<QMimeData> first(window->createDraggableImage(picture));
    std::unique_ptr<QMimeData> second(window->createDraggableImage(picture));
    ASSERT_EQ(first->urls().size(), 1);
    const QString path = first->urls().at(0).toLocalFile();
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + QStringLiteral("/tmpfile"))) << qPrintable(path);
    EXPECT_TRUE(path.endsWith(QStringLiteral(".png")));
    EXPECT_NE(second->urls().at(0).toLocalFile(), path) << "one file per drag";
    // The size in the HTML is that of the pixmap, 640 by 480, and the source is the plain local
    // path rather than the file URL.
    EXPECT_EQ(first->html(),
              QStringLiteral("<!--StartFragment--><IMG src=\"%1\" width=640 height=480><!--EndFragment-->").arg(path));
    // The file holds the picture.
    QImage stored(path, "PNG");
    ASSERT_EQ(stored.size(), QSize(640, 480));
    // The red rectangle covers x from 100 to 299 and y from 50 to 149, so (150, 100) lies inside
    // it and (10, 10) outside. The mask drops the alpha byte.
    EXPECT_EQ(stored.pixel(150, 100) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(stored.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    QByteArray payload = first->data(QStringLiteral("application/x-itemlayout"));
    QDataStream in(&payload, QIODevice::ReadOnly);
    // The serialised form of Qt types can differ between stream versions, so the reader fixes one
    // instead of taking the default of the Qt it is built with. Only the first field of the
    // payload is read here.
    in.setVersion(QDataStream::Qt_5_15);
    QString fileId;
    in >> fileId;
    EXPECT_EQ(fileId, QStringLiteral("config_File042"));

    const QString other = second->urls().at(0).toLocalFile();
    // The made-up id is cleared again, so the window does not go down with the id of a file it
    // never opened.
    window->setFileId(QString());
    delete window;
    // Both QMimeData objects are still alive at this point, so it is the end of the window, not
    // that of the drag data, that removes the files.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(other));
}

// An empty name and a name that is not found are separate cases for the slot. The file key is
// unknown too, so the lookup must cope with a missing file as well as a missing cursor.
TEST(WindowDisplayTest, noCursorOrAnUnknownOneLeavesTheCursorPropertyActionsDisabled)
{
    ZentrelMainWindow* window = container().createMainWindow();
    for (const QString& name : {QString(), QStringLiteral("nosuchcursor")}) {
        window->slotCursorChanged(QStringLiteral("config_File999"), name);
        for (const char* action : {"cursorprop_lock", "cursorprop_color", "cursorprop_triggeredby"})
            EXPECT_FALSE(window->actions().action(action)->isEnabled()) << action << qPrintable(name);
    }
    delete window;
}

TEST(WindowDisplayTest, aFocusedGateBindsItsThreeActionsAndACursorThatIsNoGateLeavesTriggeredByEmpty)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("plate.duzozi"));
    QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), data);
    ZentrelMainWindow* window = container().createMainWindow();
    ASSERT_TRUE(window->openFile(data));
    QString gateName;
    QString cursorName;
    bool gateLocked = false;
    {
        // One transaction spans the lookup, the new gate and the scan of the cursors. Only names
        // and a bool leave this block, so no parameter is touched after the guard has gone.
        zor::param::Transaction guard;
        auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(window->fileId()));
        ASSERT_NE(file, nullptr);
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        // A gate is added as a gate cursor of a view would be (the layout's own gates are left aside).
        new zor::session::Gate(&session->cursors, QStringLiteral("testGate"), -1, zor::enums::CursorType::GATE,
                               zor::cursor::MoveProperties(), QString());
        // Committed before the children are scanned, so the loop reads the gate as the session has
        // accepted it.
        guard.validateAndCommitOrCancel();
        for (zor::param::Param* child : session->cursors.children()) {
            // Gate is tried before Cursor. A gate from the layout therefore enters this branch and
            // is ignored by its name, and it cannot end up as cursorName, which must be a cursor
            // that is no gate.
            if (auto* gate = dynamic_cast<zor::session::Gate*>(child)) {
                if (gate->objectName() == QLatin1String("testGate")) {
                    gateName = gate->objectName();
                    gateLocked = gate->locked.get().value();
                }
            } else if (dynamic_cast<zor::session::Cursor*>(child) && cursorName.isEmpty()) {
                cursorName = child->objectName();
            }
        }
    }
    ASSERT_EQ(gateName, QStringLiteral("testGate"));
    ASSERT_FALSE(cursorName.isEmpty()) << "the sample has a cursor that is no gate";
    QAction* lock = window->actions().action("cursorprop_lock");
    QAction* color = window->actions().action("cursorprop_color");
    QAction* triggeredBy = window->actions().action("cursorprop_triggeredby");

    window->slotCursorChanged(window->fileId(), gateName);
    // The check mark has to mirror the gate's own locked parameter, whatever its initial value is.
    EXPECT_EQ(lock->isChecked(), gateLocked);
    ASSERT_NE(color->menu(), nullptr);
    EXPECT_FALSE(color->menu()->actions().isEmpty());
    ASSERT_NE(triggeredBy->menu(), nullptr);
    EXPECT_FALSE(triggeredBy->menu()->actions().isEmpty()) << "the gate's trigger choices";

    // Goes straight from the gate to another cursor without clearing in between, so trigger
    // choices left over from the gate would show up here.
    window->slotCursorChanged(window->fileId(), cursorName);
    EXPECT_FALSE(triggeredBy->isEnabled());
    // Either no menu or an empty one is accepted, as both offer no choice.
    EXPECT_TRUE(!triggeredBy->menu() || triggeredBy->menu()->actions().isEmpty()) << "no choices";
    ASSERT_NE(color->menu(), nullptr);
    EXPECT_FALSE(color->menu()->actions().isEmpty()) << "the new cursor's colours";

    // With the empty name even lock and colour, which a cursor of either kind can use, must be
    // switched off.
    window->slotCursorChanged(window->fileId(), QString());
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(color->isEnabled());
    EXPECT_FALSE(triggeredBy->isEnabled());
    delete window;
    // Delivers the deletions the window left in the queue, so they do not run in the middle of a
    // later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowDisplayTest, thePropertyCommandsBringTheirPageForwardAndTheDefectZoneShowsOnlyWithAFile)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    // The window has to be shown, since isVisible() is false for a child of a hidden window. The
    // dock is then closed, so the first command must open it again as well as choose the page.
    window->show();
    PropertiesDock* dock = window->propertiesDock();
    dock->close();
    // Page 1 comes first and page 0 second, so at least one of the two commands must really change
    // the page, whichever was current before.
    const struct
    {
        void (ZentrelMainWindow::*slot)();
        int page;
        const char* title;
    } cases[] = {{&ZentrelMainWindow::slotCursorDisplayProperties, 1, "Cursor Properties"},
                 {&ZentrelMainWindow::slotViewDisplayProperties, 0, "View Properties"}};
    for (const auto& c : cases) {
        (window->*c.slot)();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dock->isVisible()) << c.title;
        EXPECT_EQ(dock->tabs()->currentIndex(), c.page);
        EXPECT_EQ(dock->tabs()->tabText(dock->tabs()->currentIndex()), QLatin1String(c.title));
        // The page shown on screen is the one asked for.
        EXPECT_TRUE(dock->tabs()->widget(c.page)->isVisible()) << c.title;
        // There are two pages in question, so 1 - c.page is the other one: 0 for page 1, and 1 for
        // page 0.
        EXPECT_FALSE(dock->tabs()->widget(1 - c.page)->isVisible()) << c.title;
    }
    window->slotShowAnnotationPropertieDialog();
    // Without a file the command must do nothing, not even create the dock.
    EXPECT_EQ(window->defectZoneDock(), nullptr);

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("plate.zudav"));
    QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), config);
    ASSERT_TRUE(window->openFile(config));
    ASSERT_NE(window->defectZoneDock(), nullptr);
    // Opening the file creates the dock but leaves it hidden, so the visibility checked below is
    // the work of the command alone.
    EXPECT_TRUE(window->defectZoneDock()->isHidden());
    window->slotShowAnnotationPropertieDialog();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->defectZoneDock()->isVisible());
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowDisplayTest, aSavedPaletteRecoloursExactlyTheViewsUsingItInEveryFileWithoutAQuestion)
{
    int questions = 0;
    // Stands in for the dialog that would otherwise wait for a user. It counts the questions and
    // answers No, so the monitor changes nothing further on its own.
    zor::session::PaletteMonitor::setQuestionHook([&questions](const zor::session::PaletteMonitor::Question&) {
        ++questions;
        return zor::session::PaletteMonitor::noRole;
    });
    globalViewPalettes().insert(QStringLiteral("Edited"), greyRamp(QStringLiteral("Edited")));
    globalViewPalettes().insert(QStringLiteral("Untouched"), greyRamp(QStringLiteral("Untouched")));
    QTemporaryDir dir;
    QList<ZentrelMainWindow*> windows;
    for (const char* name : {"first.duzozi", "second.duzozi"}) {
        const QString data = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), data));
        // The first pass makes the window. The second opens its file through that same window, and
        // the container is asked again afterwards because the file is expected to appear in a new
        // one.
        ZentrelMainWindow* window = windows.isEmpty() ? container().createMainWindow() : windows.first();
        window->resize(1024, 768);
        window->show();
        ASSERT_TRUE(window->openFile(data)) << name;
        windows = container().windows();
    }
    ASSERT_EQ(windows.size(), 2) << "the second file opens in a window of its own";
    // In the first file the first view uses the palette that will be saved, in the second file the second view.
    QList<HView*> edited;
    QList<HView*> untouched;
    {
        zor::param::Transaction guard;
        for (int w = 0; w < 2; ++w) {
            const QList<HView*> views = paletteViewsOf(windows.at(w));
            ASSERT_GE(views.size(), 2) << w;
            for (int i = 0; i < views.size(); ++i) {
                zor::session::View2dData* model = modelOf(views.at(i));
                ASSERT_NE(model, nullptr);
                // With w = 0 view 0 gets "Edited", with w = 1 view 1 does, and the remaining views
                // get "Untouched". As the position differs between the files, a refresh that went
                // by position instead of palette name would be noticed.
                const bool uses = i == w;
                model->options.palette.setValue(zor::BaseType<QString>(uses ? "Edited" : "Untouched"));
                (uses ? edited : untouched).append(views.at(i));
            }
        }
        guard.validateAndCommitOrCancel();
    }
    for (HView* view : edited + untouched) {
        const QString name = edited.contains(view) ? QStringLiteral("Edited") : QStringLiteral("Untouched");
        // The commit changes the model, and the view takes up the name later, so the test waits
        // for each view before it relies on it.
        ASSERT_TRUE(spin([&] { return view->viewState().paletteName == name; }, 10000)) << qPrintable(view->viewName());
    }
    // The condition never comes true, so this simply lets events run for the full time and pending
    // repaints finish before the pixels are counted.
    spin([] { return false; }, 300);
    for (HView* view : edited + untouched)
        ASSERT_EQ(pixelsOf(view, editedColour), 0) << qPrintable(view->viewName());
    // Setting the palettes above may itself have raised questions; from here on only those caused
    // by the save are counted.
    questions = 0;

    // The palette editor saves "Edited" with a new look, then tells the window.
    HColorPalette saved = greyRamp(QStringLiteral("Edited"));
    // Both stops have the same colour, so interpolation gives that colour for any data value and
    // the pixels can be compared exactly.
    saved.stops = {{0.0, QColor(editedColour)}, {1.0, QColor(editedColour)}};
    globalViewPalettes()[QStringLiteral("Edited")] = saved;
    // The registry is updated first, because the slot receives only the name. It is called on the
    // second window alone, yet the view in the first window must be redrawn too.
    windows.at(1)->slotPalettesChanged(QStringLiteral("Edited"));
    for (HView* view : edited)
        EXPECT_TRUE(spin([&] { return pixelsOf(view, editedColour) > 500; }, 10000)) << qPrintable(view->viewName());
    // Gives a wrong repaint the time to appear. Checked at once, the views that must stay
    // unchanged could pass merely because nothing had been drawn yet.
    spin([] { return false; }, 300);
    for (HView* view : untouched)
        EXPECT_EQ(pixelsOf(view, editedColour), 0) << qPrintable(view->viewName());
    EXPECT_EQ(questions, 0) << "re-reading a palette is no choice of the user's";
    {
        // The monitor watches the views again afterwards.
        zor::param::Transaction guard;
        // This time the palette is changed in the model itself, which must raise a question.
        // Without this check, a monitor left switched off by the slot would also satisfy the zero
        // count above.
        modelOf(untouched.first())->options.palette.setValue(zor::BaseType<QString>("Edited"));
    }
    EXPECT_TRUE(spin([&] { return questions > 0; }, 3000));

    // A copy: each window unlists itself as it goes.
    const QList<ZentrelMainWindow*> shown = container().windows();
    for (ZentrelMainWindow* window : shown)
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    globalViewPalettes().remove(QStringLiteral("Edited"));
    globalViewPalettes().remove(QStringLiteral("Untouched"));
    // The hook installed above refers to a local variable of this test, so it must be replaced
    // before the function returns.
    zor::session::PaletteMonitor::setQuestionHook(&zor::app::askPaletteQuestion);
}

TEST(WindowDisplayTest, aRenamedPaletteIsFollowedByTheViewsThatShowedItUnderItsNewName)
{
    int questions = 0;
    zor::session::PaletteMonitor::setQuestionHook([&questions](const zor::session::PaletteMonitor::Question&) {
        ++questions;
        return zor::session::PaletteMonitor::noRole;
    });
    globalViewPalettes().insert(QStringLiteral("Before"), greyRamp(QStringLiteral("Before")));
    globalViewPalettes().insert(QStringLiteral("Untouched"), greyRamp(QStringLiteral("Untouched")));
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), data));
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(window->openFile(data));
    const QList<HView*> views = paletteViewsOf(window);
    ASSERT_GE(views.size(), 2);
    HView* renamed = views.at(0);
    HView* other = views.at(1);
    {
        zor::param::Transaction guard;
        modelOf(renamed)->options.palette.setValue(zor::BaseType<QString>("Before"));
        modelOf(other)->options.palette.setValue(zor::BaseType<QString>("Untouched"));
        guard.validateAndCommitOrCancel();
    }
    ASSERT_TRUE(spin([&] { return renamed->viewState().paletteName == QLatin1String("Before"); }, 10000));
    // Drops the questions that the set-up may have raised, so the count below belongs to the
    // rename alone.
    questions = 0;

    // The editor's Rename: the old entry goes, the palette is registered under the new name, the window is told.
    HColorPalette after = greyRamp(QStringLiteral("After"));
    // "After" looks different from "Before", so the pixels tell whether the view really draws the
    // new entry or only carries its name.
    after.stops = {{0.0, QColor(editedColour)}, {1.0, QColor(editedColour)}};
    globalViewPalettes().remove(QStringLiteral("Before"));
    globalViewPalettes().insert(QStringLiteral("After"), after);
    // The registry already holds the new name and no longer the old one when the slot runs. The
    // rename moves the references first; the change notice that follows then finds the views under
    // "After".
    window->slotPaletteRenamed(QStringLiteral("Before"), QStringLiteral("After"));
    window->slotPalettesChanged(QStringLiteral("After"));

    EXPECT_TRUE(spin([&] { return pixelsOf(renamed, editedColour) > 500; }, 10000)) << "drawn in the renamed palette";
    EXPECT_EQ(renamed->viewState().paletteName, QStringLiteral("After"));
    {
        // The name is checked in the model as well as in the view state: a view that merely drew
        // the new palette would fall back to the old name when its layout is stored.
        zor::param::Transaction guard;
        EXPECT_EQ(QString(modelOf(renamed)->options.palette.get()), QStringLiteral("After"))
            << "what the layout stores";
        EXPECT_EQ(QString(modelOf(other)->options.palette.get()), QStringLiteral("Untouched"));
    }
    // Looks for the new name in the serialised layout of the file, which is where a name has to
    // arrive to outlive the window.
    EXPECT_TRUE(window->tabWidget()->fileLayoutDoc(window->fileId()).toByteArray().contains("After"));
    EXPECT_EQ(pixelsOf(other, editedColour), 0);
    EXPECT_EQ(questions, 0) << "following a rename is no choice of the user's";

    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    globalViewPalettes().remove(QStringLiteral("After"));
    globalViewPalettes().remove(QStringLiteral("Untouched"));
    zor::session::PaletteMonitor::setQuestionHook(&zor::app::askPaletteQuestion);
}

// Renaming the palette that is the amplitude views' default: the default follows under the new name and nothing is
// asked, so even an answer of Yes, the question's default, cannot spread it to a view that showed another palette.
TEST(WindowDisplayTest, renamingTheDefaultPaletteAsksNothingAndLeavesAViewOfAnotherPaletteAlone)
{
    int questions = 0;
    int answer = zor::session::PaletteMonitor::noRole;
    // The answer is captured by reference so that it can change during the test: No while setting
    // up, Yes during the rename, and No again at the end.
    zor::session::PaletteMonitor::setQuestionHook([&questions, &answer](const zor::session::PaletteMonitor::Question&) {
        ++questions;
        return answer;
    });
    globalViewPalettes().insert(QStringLiteral("Before"), greyRamp(QStringLiteral("Before")));
    globalViewPalettes().insert(QStringLiteral("Untouched"), greyRamp(QStringLiteral("Untouched")));
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), data));
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(window->openFile(data));
    const QList<HView*> views = paletteViewsOf(window);
    ASSERT_GE(views.size(), 1);
    HView* other = views.at(0);
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance());
    ASSERT_NE(prefs, nullptr);
    QString oldDefault;
    {
        zor::param::Transaction guard;
        // Kept because the default palette is a preference shared with other tests and has to be
        // put back.
        oldDefault = prefs->defaultPalette.get();
        prefs->defaultPalette.setValue(zor::BaseType<QString>("Before"));
        modelOf(other)->options.palette.setValue(zor::BaseType<QString>("Untouched"));
        guard.validateAndCommitOrCancel();
    }
    ASSERT_TRUE(spin([&] { return other->viewState().paletteName == QLatin1String("Untouched"); }, 10000));
    // Questions raised by the new default or the new view palette get time to arrive here, before
    // the counter is cleared and the answer turns to Yes.
    spin([] { return false; }, 300);
    questions = 0;
    answer = zor::session::PaletteMonitor::yesRole;

    HColorPalette after = greyRamp(QStringLiteral("After"));
    after.stops = {{0.0, QColor(editedColour)}, {1.0, QColor(editedColour)}};
    globalViewPalettes().remove(QStringLiteral("Before"));
    globalViewPalettes().insert(QStringLiteral("After"), after);
    window->slotPaletteRenamed(QStringLiteral("Before"), QStringLiteral("After"));
    window->slotPalettesChanged(QStringLiteral("After"));
    // No state can be waited for when nothing is supposed to happen, so events run for a fixed
    // time before the count is read.
    spin([] { return false; }, 500);

    EXPECT_EQ(questions, 0) << "a rename renames";
    {
        zor::param::Transaction guard;
        // The default must have moved from "Before" to "After" while the view beside it keeps
        // "Untouched"; either check alone would miss a rename that spread too far or not far
        // enough.
        EXPECT_EQ(QString(prefs->defaultPalette.get()), QStringLiteral("After"));
        EXPECT_EQ(QString(modelOf(other)->options.palette.get()), QStringLiteral("Untouched"));
    }
    EXPECT_EQ(other->viewState().paletteName, QStringLiteral("Untouched"));
    EXPECT_EQ(pixelsOf(other, editedColour), 0) << "not drawn in the renamed palette";

    {
        // The monitor watches the default again afterwards.
        zor::param::Transaction guard;
        // Serves two ends: it restores the shared preference, and as an ordinary change of the
        // default it must raise a question again.
        prefs->defaultPalette.setValue(zor::BaseType<QString>(oldDefault));
        guard.validateAndCommitOrCancel();
    }
    // Set back before the wait, so that a question arriving during it is not answered with Yes.
    answer = zor::session::PaletteMonitor::noRole;
    EXPECT_TRUE(spin([&] { return questions > 0; }, 3000));

    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The palettes are removed only after the window and its deferred deletions are gone, so no
    // view is left that refers to them.
    globalViewPalettes().remove(QStringLiteral("After"));
    globalViewPalettes().remove(QStringLiteral("Untouched"));
    zor::session::PaletteMonitor::setQuestionHook(&zor::app::askPaletteQuestion);
}
