// Opens a file in the program's real main window, waits until every view of its sheet has drawn and writes the
// window as a PNG. Fails, naming the view, when a view draws nothing. Usage: zor_screenshot <file> <png>
// scripts/screenshot.sh runs it under Xvfb with a home folder of its own.
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/draw/H2dDrawer.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QThread>

#include <cstdio>

namespace {

constexpr int drawingTimeoutMs = 30000;
// Past the first drawing, the views get a little longer to settle their cursors and tags.
constexpr int settleMs = 1500;

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// A view that drew shows more than the background its drawer clears to: the background covers less than all but a
// sliver of its widget (cursors, gates and grid dots alone stay inside that sliver), and a few colours show.
bool hasDrawn(HView* view)
{
    QWidget* widget = view->widget();
    H2dDrawer* drawer = view->drawer();
    if (!widget || !drawer || widget->width() < 8 || widget->height() < 8)
        return false;
    drawer->lock();
    const QRgb background = drawer->h2dBackgroundColor() | 0xFF000000u;
    drawer->unlock();
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    qint64 backgroundPixels = 0;
    qint64 all = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QRgb p = picture.pixel(x, y) | 0xFF000000u;
            colours.insert(p);
            backgroundPixels += p == background ? 1 : 0;
            ++all;
        }
    return colours.size() >= 3 && backgroundPixels * 100 < all * 97;
}

QList<HView*> viewsOf(QWidget* window)
{
    QList<HView*> views;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (HView* view = frame->view())
            views.append(view);
    return views;
}

int takeScreenshot(const QString& file, const QString& png)
{
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    window->showNormal();
    window->resize(1280, 960);
    if (!window->openFile(file)) {
        std::fprintf(stderr, "zor_screenshot: could not open %s\n", qPrintable(file));
        return 1;
    }
    const QList<HView*> views = viewsOf(window);
    if (views.isEmpty()) {
        std::fprintf(stderr, "zor_screenshot: %s opened without a view\n", qPrintable(file));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QList<HView*> blank = views;
    while (!blank.isEmpty() && timer.elapsed() < drawingTimeoutMs) {
        waitMs(100);
        for (int i = blank.size() - 1; i >= 0; --i)
            if (hasDrawn(blank.at(i)))
                blank.removeAt(i);
    }
    if (!blank.isEmpty()) {
        for (HView* view : blank)
            std::fprintf(stderr, "zor_screenshot: the view %s (type %d) drew nothing\n", qPrintable(view->viewName()),
                         view->viewType());
        return 1;
    }
    waitMs(settleMs);
    if (!window->grab().save(png, "PNG")) {
        std::fprintf(stderr, "zor_screenshot: could not write %s\n", qPrintable(png));
        return 1;
    }
    std::printf("zor_screenshot: %d views drawn, wrote %s\n", int(views.size()), qPrintable(png));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = zor::app::withAbsoluteFiles(QCoreApplication::arguments(), QDir::currentPath());
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: zor_screenshot <file> <png>\n");
        return 2;
    }
    zor::app::setIdentity();
    zor::app::registerHelpResource();
    zor::app::enterMyFilesPath();
    zor::app::initialise();
    const int result = takeScreenshot(arguments.at(1), arguments.at(2));
    for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::app::shutDown();
    return result;
}
