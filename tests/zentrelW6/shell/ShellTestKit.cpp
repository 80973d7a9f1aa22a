/*
 * Backs the shell tests with helpers that wait on the event loop, look up open files and turn
 * widgets into pictures whose pixels can be counted or compared. A grab goes through sheetBody
 * into settledSheet, which repeats it until the drawing stops changing. Waits go through spin, so
 * events are still handled meanwhile. Functions that reach into the file list hold a
 * param::Transaction while they do.
 */
#include "zentrelW6/shell/ShellTestKit.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/sheet/MainTabWidget.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QToolBar>
#include <QWindow>

namespace zor::shelltest {

bool focusIn(QWidget* widget)
{
    QWindow* window = widget->window()->windowHandle();
    // A widget has no window handle until its native window exists: one never shown answers false
    // at once instead of after 10 s.
    if (!window)
        return false;
    if (QGuiApplication::focusWindow() != window)
        widget->window()->activateWindow();
    return spin([&] { return QGuiApplication::focusWindow() == window; }, 10000);
}

zor::config::File* fileWithId(const QString& id)
{
    zor::param::Transaction guard;
    // The cast turns a child of another type into null too.
    return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(id));
}

QString pathOf(const QString& id)
{
    // The guard inside fileWithId ends when that returns; this one also covers the use of the
    // pointer.
    zor::param::Transaction guard;
    zor::config::File* file = fileWithId(id);
    return file ? file->get().absoluteFilePath() : QString();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    // Pictures of 10x4 and 8x6 are compared over 8x4 only and the rest counts nothing, which is
    // why samePicture checks the sizes first.
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

::testing::AssertionResult samePicture(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull())
        return ::testing::AssertionFailure() << "a null picture (" << (a.isNull() ? "first" : "second") << ")";
    if (a.size() != b.size())
        return ::testing::AssertionFailure()
               << "sizes " << a.width() << "x" << a.height() << " and " << b.width() << "x" << b.height();
    const int n = differingPixels(a, b);
    if (n != 0)
        return ::testing::AssertionFailure() << n << " pixels differ";
    return ::testing::AssertionSuccess();
}

void closeEveryWindow()
{
    const QList<ZentrelMainWindow*> windows = container().windows();
    for (ZentrelMainWindow* window : windows)
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeEveryWindowAndFile()
{
    closeEveryWindow();
    zor::param::Transaction guard;
    while (!zor::config::FileList::instance()->children().isEmpty())
        zor::config::FileList::instance()->removeChild();
}

int inkPixels(const QImage& image)
{
    if (image.isNull())
        return 0;
    // The corner must be background: 5 black pixels on a white 10x10 picture count 5, but 95 if
    // the corner is one of them.
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != background ? 1 : 0;
    return n;
}

QImage sheetBody(ZentrelMainWindow* window)
{
    const QImage sheet = window->tabWidget()->currentWidget()->grab().toImage();
    const int caption = 24;
    return sheet.copy(0, caption, sheet.width(), qMax(0, sheet.height() - caption));
}

QImage settledSheet(ZentrelMainWindow* window)
{
    QImage picture = sheetBody(window);
    spin(
        [&] {
            // The condition never holds, so this simply runs the events for 150 ms between two
            // grabs.
            spin([] { return false; }, 150);
            const QImage later = sheetBody(window);
            const bool same = later == picture;
            // Each grab is compared with the one before it, not with the first.
            picture = later;
            return same;
        },
        8000);
    // When the 8 s run out, the last grab is returned even if it was still changing.
    return picture;
}

int toolBoxInk(ZentrelMainWindow* window)
{
    QDockWidget* dock = window->instrumentToolbarDock();
    if (!dock || !dock->isVisible())
        return 0;
    window->resizeDocks({dock}, {320}, Qt::Horizontal);
    spin([] { return false; }, 50);
    return inkPixels(dock->grab().toImage());
}

QImage toolButtonPicture(ZentrelMainWindow* window, const char* action)
{
    QWidget* button = window->fileToolBar()->widgetForAction(window->actions().action(QLatin1String(action)));
    return button ? button->grab().toImage() : QImage();
}

int viewsShowing(ZentrelMainWindow* window, const QString& fileId)
{
    const HLayoutDoc doc = window->tabWidget()->sessionLayoutDoc();
    int n = 0;
    // Counts views, not sheets: a file in two views of one sheet counts twice.
    for (const HLayoutDoc::Window& sheets : doc.windows)
        for (const HLayoutDoc::Sheet& sheet : sheets)
            for (const StViewInfo* view : sheet.views)
                n += view->configName == fileId ? 1 : 0;
    return n;
}

QStringList stepLines(const std::string& log, const char* threadName)
{
    const QString prefix = QStringLiteral("thread:\"%1\" - ").arg(QString::fromLatin1(threadName));
    QStringList steps;
    for (QString line : QString::fromStdString(log).split(QLatin1Char('\n'))) {
        // The level mark is optional, because a message that begins with line breaks leaves its
        // "INFO " on an earlier line. With or without it, a line ending in `" - HCL INIT...`
        // yields "HCL INIT...".
        if (line.startsWith(QLatin1String("INFO ")))
            line = line.mid(5);
        if (line.startsWith(prefix))
            steps.append(line.mid(prefix.size()));
    }
    return steps;
}

} // namespace zor::shelltest
