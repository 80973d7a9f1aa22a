// Opens a file in the program's real main window, waits until every view of its sheet has drawn and writes the
// window as a PNG. Fails, naming the view, when a view draws nothing. Then, as asked: an annotation box on the
// sectorial view with the annotation table shown (--annotated <png>), that table alone with every column at its
// width (--annotation-table <png>), the sheet's report (--report <pdf>) and the sheet with a 3D cell (--3d <png>).
// Usage: zor_screenshot <file> <png> [--annotated <png>] [--annotation-table <png>] [--report <pdf>] [--3d <png>];
// scripts/screenshot.sh runs it under Xvfb with a home folder of its own.
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "param/Transaction.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/items/LayoutItemModel3D.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/draw/H2dDrawer.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <functional>

#include <cstdio>

namespace {

using zor::view::HSLScan;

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

// Runs the event loop until `done` answers true, at most `ms`; whether it did.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        waitMs(50);
    }
    return true;
}

bool save(QWidget* window, const QString& png)
{
    waitMs(settleMs);
    if (window->grab().save(png, "PNG"))
        return true;
    std::fprintf(stderr, "zor_screenshot: could not write %s\n", qPrintable(png));
    return false;
}

// A new annotation box on the sectorial view, as its context menu adds one, with the annotation table beside it.
bool annotated(ZentrelMainWindow* window, const QString& png)
{
    HSLScan* fan = nullptr;
    for (HView* view : viewsOf(window))
        fan = fan ? fan : dynamic_cast<HSLScan*>(view);
    if (!fan || fan->addSquareBox(-1, true).isEmpty()) {
        std::fprintf(stderr, "zor_screenshot: no annotation box on a sectorial view\n");
        return false;
    }
    AnnotationWidget* dock = window->annotationDock();
    dock->show();
    dock->raise();
    if (!waitFor([dock] { return dock->table()->model()->rowCount() > 0; }, drawingTimeoutMs)) {
        std::fprintf(stderr, "zor_screenshot: the annotation table shows no row\n");
        return false;
    }
    return save(window, png);
}

// The annotation table alone, each column as wide as what it shows, so that every value can be read.
bool annotationTable(ZentrelMainWindow* window, const QString& png)
{
    AnnotationTableView* table = window->annotationDock()->table();
    if (table->model()->rowCount() == 0) {
        std::fprintf(stderr, "zor_screenshot: the annotation table shows no row\n");
        return false;
    }
    table->resizeColumnsToContents();
    const int width = table->verticalHeader()->width() + table->horizontalHeader()->length() + 2 * table->frameWidth();
    int height = table->horizontalHeader()->height() + 2 * table->frameWidth();
    for (int row = 0; row < table->model()->rowCount(); ++row)
        height += table->rowHeight(row);
    // Out of the dock's layout for the picture: the dock keeps it no wider than the window.
    QWidget* parent = table->parentWidget();
    const QRect geometry = table->geometry();
    table->setParent(nullptr);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->resize(width, height);
    table->show();
    waitMs(settleMs);
    const bool saved = table->grab().save(png, "PNG");
    table->hide();
    table->setParent(parent);
    table->setGeometry(geometry);
    table->show();
    if (!saved)
        std::fprintf(stderr, "zor_screenshot: could not write %s\n", qPrintable(png));
    return saved;
}

QString reportAnswer;
QString answerReportDialog(QWidget*, const QString&, const QString&, const QString&)
{
    return reportAnswer;
}

// Report > Create Report... with the report dialog accepted as it comes.
bool report(ZentrelMainWindow* window, const QString& pdf)
{
    reportAnswer = pdf;
    SheetReport::setFileDialog(&answerReportDialog);
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    accept.start(20);
    QFile::remove(pdf);
    zor::gui::Actions::action(QStringLiteral("report_createreport"), window->tabWidget())->trigger();
    const bool written = waitFor([&pdf] { return QFileInfo(pdf).size() > 0; }, drawingTimeoutMs);
    accept.stop();
    SheetReport::setFileDialog(nullptr);
    if (!written)
        std::fprintf(stderr, "zor_screenshot: no report written to %s\n", qPrintable(pdf));
    return written;
}

// The sheet with the sectorial view, an A-scan and a live 3D cell of the set-up.
bool withScene(ZentrelMainWindow* window, const QString& png)
{
    Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
    HLayoutDoc doc;
    doc.load(QStringLiteral(":/layouts/1pa/1PAV_1AH_3DVIEW.xml"));
    sheet->loadLayoutSheet(doc, 0);
    const bool shown = waitFor(
        [window] {
            const QList<LayoutItemModel3D*> items = window->findChildren<LayoutItemModel3D*>();
            return items.size() == 1 && !items.first()->inspectionBox()->isHidden();
        },
        drawingTimeoutMs);
    if (!shown) {
        std::fprintf(stderr, "zor_screenshot: the 3D cell shows nothing\n");
        return false;
    }
    return save(window, png);
}

int takeScreenshot(const QString& file, const QString& png, const QHash<QString, QString>& more)
{
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    window->showNormal();
    window->resize(1280, 960);
    if (!window->openFile(file)) {
        std::fprintf(stderr, "zor_screenshot: could not open %s\n", qPrintable(file));
        return 1;
    }
    QString unreadable;
    {
        zor::param::Transaction guard;
        for (zor::param::Param* child : zor::config::FileList::instance()->children())
            if (auto* shown = dynamic_cast<zor::config::File*>(child); shown && shown->objectName() == window->fileId())
                unreadable = shown->unreadableFrames();
    }
    // Views over frames that cannot be read draw their background and grid, which is not a picture of the data.
    if (!unreadable.isEmpty()) {
        std::fprintf(stderr, "zor_screenshot: %s: %s\n", qPrintable(file), qPrintable(unreadable));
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
    if (!save(window, png))
        return 1;
    std::printf("zor_screenshot: %d views drawn, wrote %s\n", int(views.size()), qPrintable(png));
    if (more.contains(QStringLiteral("--annotated")) && !annotated(window, more.value(QStringLiteral("--annotated"))))
        return 1;
    if (more.contains(QStringLiteral("--annotation-table")) &&
        !annotationTable(window, more.value(QStringLiteral("--annotation-table"))))
        return 1;
    if (more.contains(QStringLiteral("--report")) && !report(window, more.value(QStringLiteral("--report"))))
        return 1;
    if (more.contains(QStringLiteral("--3d")) && !withScene(window, more.value(QStringLiteral("--3d"))))
        return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The files by absolute path, the options as they stand.
    QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size() && i < 3; ++i)
        arguments[i] = QFileInfo(arguments.at(i)).absoluteFilePath();
    QHash<QString, QString> more;
    for (int i = 3; i + 1 < arguments.size(); i += 2)
        more.insert(arguments.at(i), QFileInfo(arguments.at(i + 1)).absoluteFilePath());
    const QStringList known{QStringLiteral("--annotated"), QStringLiteral("--annotation-table"),
                            QStringLiteral("--report"), QStringLiteral("--3d")};
    bool wellFormed = arguments.size() >= 3 && arguments.size() % 2 == 1;
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        wellFormed = wellFormed && known.contains(it.key());
    if (!wellFormed) {
        std::fprintf(stderr, "usage: zor_screenshot <file> <png> [--annotated <png>] [--annotation-table <png>] "
                             "[--report <pdf>] [--3d <png>]\n");
        return 2;
    }
    zor::app::setIdentity();
    zor::app::registerHelpResource();
    zor::app::enterMyFilesPath();
    zor::app::initialise();
    const int result = takeScreenshot(arguments.at(1), arguments.at(2), more);
    for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::app::shutDown();
    return result;
}
