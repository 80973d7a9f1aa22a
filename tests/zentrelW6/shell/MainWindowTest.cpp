/*
 * Checks the main window from outside: each test has the shared container make a real window,
 * drives it through its slots, docks and signals, then reads back widget state, painted pixels,
 * log text or stored settings. Several things outlive a single test: the settings store, the file
 * list, the log level and the container's list of windows. A test therefore clears or sets what it
 * depends on before it makes its window, and gets rid of its windows at the end. Queued signals
 * and deferred deletes take effect when events are handled, so the place of each event call
 * between an action and its check matters.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/shell/ShellTestKit.h"
#include "zentrelW6/sheet/MainTabWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QResource>
#include <QSignalSpy>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWindow>

#include <gtest/gtest.h>

using zor::shelltest::spin;

using zor::shelltest::container;

namespace {

// The title the platform shows, with the modified mark resolved.
QString shownTitle(ZentrelMainWindow& window)
{
    // The native window is asked because windowTitle() would still hold the [*] placeholder.
    // Before the native window exists the answer is an empty string.
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}

// Counts the pixels whose colour differs from the background. The mask drops the alpha byte, so
// 0xFF202020 and 0x00202020 count as equal; the tests use the count to tell painted text from an
// empty area.
int inkPixels(const QImage& image, QRgb background)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF) ? 1 : 0;
    return n;
}

// The file is built on the process-wide file list inside a transaction that ends on return. The
// caller has to pass the pointer to removeFile, or the entry stays for later tests.
zor::config::File* newFile(const QString& name)
{
    zor::param::Transaction guard;
    return new zor::config::File(zor::config::FileList::instance(), name, QStringLiteral("arvixplus"));
}

void removeFile(zor::config::File* file)
{
    zor::param::Transaction guard;
    zor::config::FileList::instance()->removeChild(file);
}

} // namespace

TEST(MainWindowTest, theWindowPlacesItsThreeDocksAndItsDockOptions)
{
    ZentrelMainWindow* window = container().createMainWindow();
    // In Qt's flags 0x15 is 0x01 + 0x04 + 0x10: AnimatedDocks, AllowTabbedDocks and VerticalTabs.
    // AllowNestedDocks (0x02) is off.
    EXPECT_EQ(int(window->dockOptions()), 0x15);
    AnnotationWidget* annotations = window->annotationDock();
    HelpDisplayDock* help = window->helpDock();
    PropertiesDock* properties = window->propertiesDock();
    // Fatal, since all three pointers are dereferenced below.
    ASSERT_TRUE(annotations && help && properties);
    EXPECT_EQ(annotations->objectName(), QStringLiteral("AnnotationWidget"));
    EXPECT_EQ(help->objectName(), QStringLiteral("HelpDisplayDock"));
    EXPECT_EQ(help->browser()->objectName(), QStringLiteral("HelpDisplayDock_browser"));
    EXPECT_EQ(properties->objectName(), QStringLiteral("PropertiesDock"));
    EXPECT_EQ(window->dockWidgetArea(annotations), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(help), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(properties), Qt::RightDockWidgetArea);
    EXPECT_TRUE(annotations->isHidden());
    EXPECT_TRUE(help->isHidden());
    // isVisible() also needs every ancestor to be shown, so this proves that the window came up,
    // which isHidden() on the other two docks does not.
    EXPECT_TRUE(properties->isVisible());
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("Properties"));
    EXPECT_EQ(properties->tabs()->tabText(0), QStringLiteral("View Properties"));
    EXPECT_EQ(properties->tabs()->tabText(1), QStringLiteral("Cursor Properties"));
    EXPECT_EQ(help->toggleViewAction()->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(properties->toggleViewAction()->shortcut(), QKeySequence(QStringLiteral("F4")));
    EXPECT_EQ(annotations->toggleViewAction()->shortcut(), QKeySequence(QStringLiteral("F5")));

    // What the user sees: the sheets in the middle, the properties dock with its two tabs at the right edge.
    window->layout()->activate();
    // The grab follows the layout's activation, so that the picture and the geometries compared
    // with it come from the same arrangement.
    const QImage shot = window->grab().toImage();
    EXPECT_GT(properties->geometry().left(), shot.width() / 2);
    EXPECT_LT(window->tabWidget()->geometry().left(), shot.width() / 4);
    // Cuts out the strip of the tab bar: the tab widget's corner in window coordinates, its full
    // width, and only the bar's height.
    const QImage tabs = shot.copy(properties->tabs()->mapTo(window, QPoint(0, 0)).x(),
                                  properties->tabs()->mapTo(window, QPoint(0, 0)).y(), properties->tabs()->width(),
                                  properties->tabs()->tabBar()->height());
    // The background is sampled at the strip's right end, half way down, beyond the two tabs at
    // the left.
    EXPECT_GT(inkPixels(tabs, tabs.pixel(tabs.width() - 1, tabs.height() / 2)), 50) << "tab titles drawn";
    delete window;
}

TEST(MainWindowTest, theHelpRequestsOfThePropertiesDockReachTheHelpDockAfterTheEmitterReturns)
{
    ZentrelMainWindow* window = container().createMainWindow();
    HelpDisplayDock* help = window->helpDock();
    help->show();
    emit window->propertiesDock()->signalHelpWanted(QStringLiteral("<html><body>Gate start</body></html>"));
    // A direct connection would have filled the browser before emit returned. The text may arrive
    // only once spin() handles events.
    EXPECT_TRUE(help->browser()->toPlainText().isEmpty()) << "queued, not direct";
    ASSERT_TRUE(spin([&] { return help->browser()->toPlainText() == QStringLiteral("Gate start"); }));
    const QImage page = help->browser()->viewport()->grab().toImage();
    // One short line of text leaves the bottom left corner blank, so that pixel serves as the
    // background.
    EXPECT_GT(inkPixels(page, page.pixel(0, page.height() - 1)), 30) << "the text is drawn";

    // Any other text names a page of the help resource.
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(ZOR_HELP_RCC)));
    // The page is looked up in the resource registered just above; the registration is undone
    // afterwards so that it does not reach later tests.
    help->setHtml(QStringLiteral("help/en/index.html"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Zentrel Standard")));
    QResource::unregisterResource(QStringLiteral(ZOR_HELP_RCC));
    delete window;
}

TEST(MainWindowTest, theTitleNamesTheProgramAndTheFileShown)
{
    ZentrelMainWindow* window = container().createMainWindow();
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Zentrel Standard 3.11.7"));
    zor::config::File* file = newFile(QStringLiteral("config_File001"));
    window->setFileId(file->objectName());
    window->slotRefreshWindowTitle();
    // The file has no path yet, hence the placeholder name.
    EXPECT_EQ(shownTitle(*window), QStringLiteral("New File - Zentrel Standard 3.11.7"));
    {
        // The braces end this transaction before the title is refreshed, so the slot reads the
        // committed path.
        zor::param::Transaction guard;
        file->setValue(QFileInfo(QStringLiteral("/data/weld.duzozi")));
        guard.validateAndCommitOrCancel();
    }
    window->slotRefreshWindowTitle();
    // Only the last part of the path is shown: /data/weld.duzozi gives weld.duzozi. Nothing is
    // opened, so the path need not exist.
    EXPECT_EQ(shownTitle(*window), QStringLiteral("weld.duzozi - Zentrel Standard 3.11.7"));
    // The window lets go of the file before removeFile takes it out of the list.
    window->setFileId(QString());
    window->slotRefreshWindowTitle();
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Zentrel Standard 3.11.7"));
    removeFile(file);
    delete window;
}

TEST(MainWindowTest, aFirstStartShowsTheWindowMaximisedOverA1024By768Place)
{
    // A first start: no window of an earlier test in this process has left its place.
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    // QSettings objects naming the same organisation and application share their values within a
    // process, so the removal is seen at once by the window made below.
    settings.remove(QStringLiteral("geometry"));
    settings.remove(QStringLiteral("state"));
    ZentrelMainWindow* window = container().createMainWindow();
    EXPECT_TRUE(window->isMaximized());
    // While the window is maximised geometry() gives the maximised size; normalGeometry() gives
    // the place it would return to.
    EXPECT_EQ(window->normalGeometry(), QRect(0, 0, 1024, 768));
    delete window;
}

TEST(MainWindowTest, theNextWindowTakesThePlaceOfTheWindowClosedLast)
{
    // QPointer turns null when its window is destroyed, which is how the deletion on close is
    // checked below.
    QPointer<ZentrelMainWindow> first = container().createMainWindow();
    QPointer<ZentrelMainWindow> second = container().createMainWindow();
    for (ZentrelMainWindow* window : {first.data(), second.data()})
        window->showNormal();
    // Set after showNormal(), because a maximised window would not keep this rectangle as its own.
    // The two places differ in every number, so the check at the end can tell which one was
    // stored.
    first->setGeometry(QRect(40, 60, 640, 480));
    second->setGeometry(QRect(300, 200, 700, 500));
    first->close();
    // Closed last, so its place has to replace the one the first window left.
    second->close();
    // A window deleted on close is only scheduled for deletion; this carries out the pending
    // deletes without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() && second.isNull());
    const QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    EXPECT_FALSE(settings.value(QStringLiteral("state")).toByteArray().isEmpty());

    ZentrelMainWindow* next = container().createMainWindow();
    EXPECT_FALSE(next->isMaximized());
    EXPECT_EQ(next->geometry(), QRect(300, 200, 700, 500));
    delete next;
}

TEST(MainWindowTest, destroyingAWindowSavesThePreferencesAndRemovesItsTemporaryFiles)
{
    QTemporaryDir dir;
    QStringList temporary;
    for (const char* name : {"tmpfileA.png", "tmpfileB.png"}) {
        temporary << dir.filePath(QLatin1String(name));
        QFile file(temporary.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Cleared first, so that the document found after the delete can only have been written during
    // this test.
    QSettings().remove(QStringLiteral("prefs/doc"));
    ZentrelMainWindow* window = container().createMainWindow();
    for (const QString& path : temporary)
        window->addTemporaryFile(path);
    // The capture starts after the window is made, so the log holds only what its destruction
    // prints at this level.
    HLogger::setRunTimeLevel(HLogger::Info);
    ::testing::internal::CaptureStdout();
    delete window;
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(zor::shelltest::stepLines(log, HLogger::threadName()), QStringList{"Saving preferences file"}) << log;
    EXPECT_TRUE(QSettings().value(QStringLiteral("prefs/doc")).toByteArray().contains("prefs"));
    // The temporary folder is still alive here, so the files are gone because of the window and
    // not because of the folder's own clean-up.
    for (const QString& path : temporary)
        EXPECT_FALSE(QFile::exists(path)) << qPrintable(path);
    // Also requires that no earlier test left a window behind in the container.
    EXPECT_TRUE(container().windows().isEmpty());
}

TEST(MainWindowTest, aWindowOpensTheFileItIsMadeForAndRemakesTheFilesFolder)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("weld.duzozi"));
    {
        // The inner scope closes the file, leaving zero bytes on disk before the window opens it.
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString files = qApp->property("MyFilesPath").toString();
    // Removed beforehand, so that finding the folder later proves it was made again.
    ASSERT_TRUE(QDir(files).removeRecursively());
    // Has to exist before the window does, since opening the file may already raise the message.
    zor::shelltest::ShownMessages shown;
    HLogger::setRunTimeLevel(HLogger::Trace);
    ::testing::internal::CaptureStdout();
    ZentrelMainWindow* window = container().createMainWindow(data);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // The level is shared by the whole process, so Trace is kept only while the window is made.
    HLogger::setRunTimeLevel(HLogger::Info);
    EXPECT_NE(log.find("ZentrelMainWindow::openFile " + data.toStdString()), std::string::npos) << log;
    EXPECT_TRUE(QDir(files).exists());
    // The empty file is refused, with its reason.
    ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(QStringLiteral("Error loading file: ")))
        << qPrintable(shown.messages.at(0).text);
    delete window;
}

TEST(MainWindowTest, theSheetsAreTheCentralWidgetStartingWithSheetOne)
{
    ZentrelMainWindow* window = container().createMainWindow();
    MainTabWidget* tabs = window->tabWidget();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->objectName(), QStringLiteral("mptrTabWidget"));
    EXPECT_EQ(window->centralWidget(), tabs);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Sheet 1"));
    // The tab the user sees carries its title.
    const QImage bar = tabs->tabBar()->grab().toImage();
    const QRect first = tabs->tabBar()->tabRect(0);
    // The background is taken just inside the tab's top right corner, clear of the title; only the
    // first tab's rectangle is counted.
    EXPECT_GT(inkPixels(bar.copy(first), bar.pixel(first.right() - 1, first.top() + 1)), 20);
    delete window;
}

TEST(MainWindowTest, theTabWidgetsNewsReachTheDocksQueuedAndTheWindowAsTheTableSays)
{
    ZentrelMainWindow* window = container().createMainWindow();
    MainTabWidget* tabs = window->tabWidget();
    AnnotationWidget* annotations = window->annotationDock();
    PropertiesDock* properties = window->propertiesDock();
    QSignalSpy layouts(window, &ZentrelMainWindow::refreshAllLayoutLists);
    // What the first sheet announced when it was added.
    QCoreApplication::processEvents();
    // Taken after the events above are handled. Otherwise the first sheet's own queued news would
    // arrive together with the signals below and blur the comparison.
    const QStringList cursorBefore = annotations->currentCursor();
    const QStringList idsBefore = annotations->annotationIds();
    const QStringList viewBefore = properties->shownView();
    const QString windowViewBefore = window->currentViewId();

    emit tabs->signalCursorChanged(QStringLiteral("config_File007"), QStringLiteral("gate1"));
    emit tabs->signalAnnotationListChanged({QStringLiteral("files/config_File007/session/annotations/a1")});
    emit tabs->signalViewChanged(QStringLiteral("config_File007"), QStringLiteral("view3"));
    emit tabs->layoutFilesChanged();
    // Nothing queued has arrived while the emitter runs; the layout news is relayed at once.
    EXPECT_EQ(annotations->currentCursor(), cursorBefore);
    EXPECT_EQ(annotations->annotationIds(), idsBefore);
    EXPECT_EQ(properties->shownCursor(), cursorBefore);
    EXPECT_EQ(properties->shownView(), viewBefore);
    EXPECT_EQ(window->currentViewId(), windowViewBefore);
    // The exception among the four signals: the layout news is passed on directly, so the spy has
    // counted it before any event is handled.
    EXPECT_EQ(layouts.count(), 1);

    QCoreApplication::processEvents();
    EXPECT_EQ(annotations->currentCursor(), (QStringList{"config_File007", "gate1"}));
    EXPECT_EQ(annotations->annotationIds(), QStringList{"files/config_File007/session/annotations/a1"});
    EXPECT_EQ(properties->shownCursor(), (QStringList{"config_File007", "gate1"}));
    EXPECT_EQ(properties->shownView(), (QStringList{"config_File007", "view3"}));
    // The window keeps only the view's id, while the properties dock keeps the file's id and the
    // view's id as a pair.
    EXPECT_EQ(window->currentViewId(), QStringLiteral("view3"));
    delete window;
}
