// A file opened into a window is drawn at once, whatever way it is opened and whatever sheets it brings: the window
// shows its own picture, not the one that lay there before, and its sheet tabs repaint on a click.
//
// A window manager maps a new window a moment after the program shows it, and its expose then comes while the
// program is still busy opening the file (restoring two sheets lets the event loop run at the tab change). Qt drops
// an expose that comes while the window's own updates are off and draws that window again only at the next expose:
// the window kept the picture of whatever lay below it until it was minimized and restored. The test run's X server
// has no window manager, so the exposes come at other moments: besides the pixels, each way of opening is watched for
// an event loop turn while the shown window's updates are off, which is what lets the window system's word be lost.
#include "zentrelW6/ZentrelMainWindow.h"

#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using zor::shelltest::onScreen;
using zor::shelltest::spin;

// While it lives, notes every event the application delivers while a main window other than `known` is shown with
// its own updates off (a turn of the event loop in which an expose would be lost), and has the server keep the
// picture of each new main window from its first show on, without drawing it.
class UpdatesWatch : public QObject
{
public:
    explicit UpdatesWatch(QList<ZentrelMainWindow*> known)
        : m_known(std::move(known))
    {
        qApp->installEventFilter(this);
    }
    ~UpdatesWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (m_inside)
            return false;
        m_inside = true;
        for (ZentrelMainWindow* window : zor::shelltest::container().windows()) {
            if (event->type() == QEvent::Show && object == window && !m_kept.contains(window)) {
                m_kept << window;
                zor::shelltest::keepOnServer(window);
            }
            if (window->isVisible() && !window->updatesEnabled() && offWhile.size() < 10)
                offWhile << QStringLiteral("%1 (event %2 to a %3)")
                                .arg(window->objectName())
                                .arg(int(event->type()))
                                .arg(QString::fromLatin1(object->metaObject()->className()));
        }
        m_inside = false;
        return false;
    }
    QStringList offWhile;

private:
    QList<ZentrelMainWindow*> m_known;
    QList<QPointer<ZentrelMainWindow>> m_kept;
    bool m_inside = false;
};

// Widgets of the window whose screen updates are off now.
QStringList updatesOff(QWidget* window)
{
    QStringList off;
    if (!window->updatesEnabled())
        off << QStringLiteral("the window");
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->isWindow() && !child->updatesEnabled())
            off << QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(' ') + child->objectName();
    return off;
}

// The sample saved with two sheets: its own, and a second one holding a Summary cell.
QString savedWithSummarySheet(const QString& path)
{
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
    if (!window)
        return QStringLiteral("the sample does not open");
    MainTabWidget* tabs = window->tabWidget();
    tabs->slotAddTab();
    tabs->setCurrentIndex(1);
    UTChildSheet* cell = nullptr;
    for (UTChildSheet* leaf : tabs->sheet(1)->findChildren<UTChildSheet*>())
        if (leaf->isLeaf())
            cell = leaf;
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    if (!cell || !dock)
        return QStringLiteral("no empty cell or no tool box");
    ViewsAndExtractionsTreeView* tree = dock->toolBox()->viewsTree();
    QTreeWidgetItem* summary = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->type() == ConfigTreeItem::Summary)
            summary = *it;
    if (!summary)
        return QStringLiteral("the views tree offers no Summary");
    std::unique_ptr<QMimeData> data(tree->mimeData({summary}));
    const QPoint middle = cell->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &drop);
    if (!spin([&] { return !tabs->sheet(1)->findChildren<QTextEdit*>().isEmpty(); }))
        return QStringLiteral("the Summary cell did not come");
    tabs->setCurrentIndex(0);
    const bool saved = window->saveFile(window->fileId());
    zor::shelltest::closeEveryWindowAndFile();
    return saved ? QString() : QStringLiteral("the save failed");
}

ZentrelMainWindow* windowOtherThan(const QList<ZentrelMainWindow*>& known)
{
    for (ZentrelMainWindow* window : zor::shelltest::container().windows())
        if (!known.contains(window))
            return window;
    return nullptr;
}

struct OpenPath
{
    const char* name;
    // The window the user opens from shows a file first (else it is empty and takes the file itself).
    bool fromWindowWithFile;
    // Opens the path from the window; answers the window that shows it, null when none does.
    std::function<ZentrelMainWindow*(ZentrelMainWindow* from, const QString& path, const QString& sessionDir)> open;
};

ZentrelMainWindow* shownBy(const QString& path, int ms = 30000)
{
    ZentrelMainWindow* shown = nullptr;
    spin(
        [&] {
            for (ZentrelMainWindow* window : zor::shelltest::container().windows())
                if (!window->fileId().isEmpty() && zor::shelltest::pathOf(window->fileId()) == path)
                    shown = window;
            return shown != nullptr;
        },
        ms);
    return shown;
}

ZentrelMainWindow* byRecentFiles(ZentrelMainWindow* from, const QString& path, const QString&)
{
    // Opened before, in this run or an earlier one.
    from->addRecentFile(path);
    from->updateRecentFileActions();
    for (QAction* action : from->recentFileActions())
        if (action->data().toString() == path && action->isVisible()) {
            action->trigger();
            return shownBy(path);
        }
    ADD_FAILURE() << "the Recent Files menu does not offer " << qPrintable(path);
    return nullptr;
}

ZentrelMainWindow* byCtrlO(ZentrelMainWindow* from, const QString& path, const QString&)
{
    zor::shelltest::FileDialogAnswer answer(path);
    QAction* open = from->actions().action(QStringLiteral("file_openFile"));
    if (!open || open->shortcut() != QKeySequence(QKeySequence::Open)) {
        ADD_FAILURE() << "no Open File action on Ctrl+O";
        return nullptr;
    }
    open->trigger();
    return shownBy(path);
}

ZentrelMainWindow* bySecondStart(ZentrelMainWindow* from, const QString& path, const QString&)
{
    from->handleMessageReceived(path);
    return shownBy(path);
}

ZentrelMainWindow* byLoadSession(ZentrelMainWindow* from, const QString& path, const QString& sessionDir)
{
    // A session of the file alone, saved from a window that shows it, then loaded into the window.
    const QString session = sessionDir + QStringLiteral("/one.utsession");
    {
        ZentrelMainWindow* saver = zor::shelltest::container().createMainWindow();
        if (!saver->openFile(path))
            return nullptr;
        saver->saveSessionTo(session);
        const zor::shelltest::Answers close({QMessageBox::Close});
        zor::shelltest::container().closeMainWindow(saver, true);
        // The file the saver showed goes with it; the window the user loads into is the one left.
        if (!spin([&] { return shownBy(path, 0) == nullptr; }))
            return nullptr;
    }
    zor::shelltest::Answers answers({QMessageBox::Yes});
    from->loadSession(session);
    return shownBy(path);
}

const OpenPath openPaths[] = {
    {"Recent Files of another window", true, byRecentFiles},
    {"Ctrl+O in another window", true, byCtrlO},
    {"Ctrl+O in an empty window", false, byCtrlO},
    {"a second start naming the file", true, bySecondStart},
    {"Load Session into a window with a file", true, byLoadSession},
};

class SampleOpenDrawnTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }

    // Opens `path` the named way from a window (showing `first`, or empty), then checks that the window that shows
    // it has its updates on and shows its own picture, and that a click on `tabToClick` draws that sheet.
    void openAndLook(const OpenPath& way, const QString& path, const QString& first, int sheets)
    {
        SCOPED_TRACE(way.name);
        ZentrelMainWindow* from =
            way.fromWindowWithFile ? zor::shelltest::openSampleWindow(first) : zor::shelltest::showSampleWindow();
        ASSERT_NE(from, nullptr);
        const QList<ZentrelMainWindow*> before = zor::shelltest::container().windows();
        QTemporaryDir sessionDir;
        ZentrelMainWindow* window = nullptr;
        QStringList offWhile;
        {
            UpdatesWatch watch(before);
            window = way.open(from, path, sessionDir.path());
            offWhile = watch.offWhile;
        }
        ASSERT_NE(window, nullptr) << "no window shows the file";
        EXPECT_TRUE(offWhile.isEmpty()) << "the event loop ran while a shown window's updates were off:\n"
                                        << qPrintable(offWhile.join(QLatin1Char('\n')));
        const QStringList off = updatesOff(window);
        EXPECT_TRUE(off.isEmpty()) << "updates left off: " << qPrintable(off.join(QStringLiteral(", ")));
        ASSERT_EQ(window->tabWidget()->count(), sheets);
        EXPECT_TRUE(window->windowTitle().contains(QFileInfo(path).fileName())) << qPrintable(window->windowTitle());
        if (windowOtherThan(before) == window)
            zor::shelltest::keepOnServer(window);

        // What the server shows of the window is what the window draws now: the same pixels, once its views are done.
        QImage screen;
        QImage drawn;
        const auto showsItsOwnPicture = [&] {
            drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            screen = onScreen(window);
            return !screen.isNull() && screen.size() == drawn.size() &&
                   zor::shelltest::differingPixels(screen, drawn) == 0;
        };
        EXPECT_TRUE(spin(showsItsOwnPicture, 15000))
            << zor::shelltest::differingPixels(screen, drawn) << " pixels of the window on the screen are not its own";
        if (sheets < 2)
            return;

        // A click on the second sheet's tab draws that sheet: its Summary's text on the screen.
        QTabBar* bar = window->tabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        ASSERT_TRUE(spin([&] { return window->tabWidget()->currentIndex() == 1; }));
        const QList<QTextEdit*> texts = window->tabWidget()->sheet(1)->findChildren<QTextEdit*>();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_GE(zor::shelltest::contrastOnScreen(texts.first()->viewport(), 100, 15000), 100)
            << "the Summary's text is not on the screen";
        EXPECT_TRUE(spin(showsItsOwnPicture, 15000))
            << zor::shelltest::differingPixels(screen, drawn) << " pixels of the window on the screen are not its own";
    }

    zor::shelltest::ShownMessages shown;
};

TEST_F(SampleOpenDrawnTest, aDataFileWithTwoSheetsOpenedAnyWayIsDrawnAtOnceAndItsSecondSheetOnItsTabClick)
{
    zor::shelltest::SampleCopy sample;
    ASSERT_EQ(savedWithSummarySheet(sample.path()), QString());
    for (const OpenPath& way : openPaths) {
        openAndLook(way, sample.path(), zor::shelltest::sampleConfigurationPath(), 2);
        zor::shelltest::closeEveryWindowAndFile();
    }
}

TEST_F(SampleOpenDrawnTest, aConfigurationWithoutStoredSheetsOpenedFromAnotherWindowIsDrawnAtOnce)
{
    zor::shelltest::SampleCopy sample;
    for (const OpenPath& way : openPaths) {
        if (!way.fromWindowWithFile)
            continue;
        openAndLook(way, zor::shelltest::sampleConfigurationPath(), sample.path(), 1);
        zor::shelltest::closeEveryWindowAndFile();
    }
}

} // namespace
