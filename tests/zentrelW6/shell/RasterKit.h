#pragma once

// Raster recordings ("Scan and Index") of index lines 10 mm apart, made once by the sample maker and opened in a
// real main window: the window's fixture, with a catcher of every message the user would be shown, the merged
// C-scan's picture once it is drawn whole, the C-scan's columns, the bars and the report's text.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "sample/SwallowedMessages.h"
#include "session/Box.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HView.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace zor::shelltest::raster {

constexpr double lineStepMm = 10.0;

// While it lives, the messages posted for a user are dropped (the sample view tests below the window use it too).
using SwallowedMessages = sampletest::SwallowedMessages;

// Every message the program would show its user while it lives: those posted to the queue and the boxes it opens
// itself (shown through the widget presenter or as a QMessageBox of its own), which it closes. Whoever replaced it
// as the queue's presenter (the sample maker uninstalls its own, leaving none, and the queue then holds what is
// posted back until one is installed), collect() takes the queue again and with it what waited there.
class UnexpectedMessages : public gui::MessagePresenter
{
public:
    UnexpectedMessages()
    {
        install();
        QObject::connect(&m_boxes, &QTimer::timeout, [this] { closeBoxes(); });
        m_boxes.start(20);
    }
    ~UnexpectedMessages() override
    {
        if (gui::MessageQueue::presenter() == this)
            gui::MessageQueue::setPresenter(nullptr);
    }
    UnexpectedMessages(const UnexpectedMessages&) = delete;
    UnexpectedMessages& operator=(const UnexpectedMessages&) = delete;

    // The queue's presenter again, should another have taken its place; the messages waiting are shown to it.
    void install()
    {
        if (gui::MessageQueue::presenter() != this)
            gui::MessageQueue::setPresenter(this);
    }
    // Takes what is posted or open now.
    void collect()
    {
        install();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        closeBoxes();
    }
    // Takes out the messages a test expects (it checks them itself); answers them.
    QList<Shown> take(const std::function<bool(const Shown&)>& expected)
    {
        QList<Shown> taken;
        for (int i = 0; i < messages.size();)
            if (expected(messages[i]))
                taken.append(messages.takeAt(i));
            else
                ++i;
        return taken;
    }
    // A failure for each message left once what is posted or open now is taken.
    void expectNone()
    {
        collect();
        for (const Shown& message : messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.title) << ": " << qPrintable(message.text);
        messages.clear();
    }

    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& title, const QString& details) override
    {
        messages.append({icon, text, title, details});
        return gui::MessageQueue::Ok;
    }
    QList<Shown> messages;

private:
    void closeBoxes()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                messages.append({int(box->icon()), box->text(), box->windowTitle(), box->detailedText()});
                box->done(QMessageBox::Cancel);
            }
    }

    QTimer m_boxes;
};

// A raster: each line's first scan position and how many it recorded, along a scan of that length.
struct Raster
{
    QVector<double> startMm;
    QVector<int> positions;
    double scanLengthMm = 45.0;
    int lines() const { return int(startMm.size()); }
};

// Records the raster, line q at index q x 10 mm, with the plate's set-up and that layout, into the folder as `name`:
// the recording's path, or empty with the maker's words in `failure`.
inline QString record(const QString& folder, const QString& name, const Raster& raster, const QString& layoutPath,
                      QString& failure)
{
    sample::SampleMaker::Setup setup = sample::SampleMaker::plateSetup();
    const auto plate = setup.configure;
    setup.configure = [plate, raster](config::Config& config) {
        plate(config);
        param::Transaction guard;
        config::EncodersConfig& encoders = config.encoders();
        encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
        encoders.scanAxis.distance.setValue(datatype::Length(raster.scanLengthMm));
        encoders.indexAxis.coverage.setValue(config::EncoderCoverageValue(enums::Encoder::Coverage::SPOTS));
        encoders.indexAxis.start.setValue(datatype::Position(0));
        encoders.indexAxis.step.setValue(datatype::Length(lineStepMm));
        encoders.indexAxis.distance.setValue(datatype::Length(lineStepMm * (raster.lines() - 1)));
        sample::SampleMaker::commitOrThrow(guard, QStringLiteral("raster"));
    };
    setup.layoutPath = layoutPath;
    for (int q = 0; q < raster.lines(); ++q)
        setup.lines.append({q * lineStepMm, raster.startMm[q], raster.positions[q]});
    {
        SwallowedMessages swallowed;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    sample::SampleMaker maker(folder, name, setup);
    try {
        maker.make();
        return maker.dataPath();
    } catch (const zor::Exception& e) {
        failure = e.message();
        return QString();
    }
}

// A colour of the view's palette at 15 % of full screen height or more.
inline bool loud(HView* view, QRgb pixel)
{
    static QVector<QRgb> table;
    static QSet<QRgb> colours;
    if (table != view->viewState().colorTable) {
        table = view->viewState().colorTable;
        colours.clear();
        for (int i = paletteIndex16Bits(qint16(amplitudeToSample16(15.0))); i < nodataColorIndex && i < table.size();
             ++i)
            colours.insert(table[i] | 0xFF000000u);
    }
    return colours.contains(pixel | 0xFF000000u);
}

inline int loudPixels(HView* view, const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            n += loud(view, picture.pixel(x, y)) ? 1 : 0;
    return n;
}

// The view's picture as the X server shows it, the cursors hidden, once two grabs a while apart agree (and, for a
// view that draws echoes, it shows some).
inline QImage settled(HView* view, bool drawsEchoes = true)
{
    hideCursors(view);
    // Each grab comes after the window handled its pending events: spin looks once before it handles any.
    QCoreApplication::processEvents();
    QImage last = onScreen(view->widget());
    spin(
        [&] {
            QThread::msleep(150);
            QCoreApplication::processEvents();
            const QImage now = onScreen(view->widget());
            const bool same =
                !now.isNull() && now == last && !view->isRendering() && (!drawsEchoes || loudPixels(view, now) > 0);
            last = now;
            return same;
        },
        15000);
    return last;
}

// The runs of rows of the picture's column whose pixels `inRun` takes, top to bottom.
inline QVector<QPair<int, int>> runsOf(const QImage& picture, int x, const std::function<bool(QRgb)>& inRun)
{
    QVector<QPair<int, int>> runs;
    for (int y = 0; y < picture.height(); ++y) {
        if (!inRun(picture.pixel(x, y)))
            continue;
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

// The rows of the picture's column that carry the hole's echo, in runs: one a line, top to bottom.
inline QVector<QPair<int, int>> loudRuns(HView* view, const QImage& picture, int x)
{
    return runsOf(picture, x, [view](QRgb pixel) { return loud(view, pixel); });
}

// A column of the merged picture, away from the column `avoid`, that shows the hole's echo on each of the lines,
// each echo read by the view as its line's; the rows of each line's echo there.
inline bool echoColumn(HMergedCScan* merged, int lines, const QImage& picture, int avoid, int& x,
                       QVector<QPair<int, int>>& runs)
{
    for (x = picture.width() / 3; x < picture.width() * 2 / 3; ++x) {
        if (std::abs(x - avoid) < 8)
            continue;
        runs = loudRuns(merged, picture, x);
        if (runs.size() != lines)
            continue;
        bool read = true;
        for (int q = 0; q < lines && read; ++q) {
            int px = x;
            int py = (runs[q].first + runs[q].second) / 2;
            merged->mirrorPoint(px, py);
            double index = -1.0;
            read = merged->indexPositionUnderPixel(px, py, index) && index == q * lineStepMm;
        }
        if (read)
            return true;
    }
    return false;
}

// The merged picture once the view has drawn it whole for the layout it has now, from the view's own painting, its
// cursors hidden: a column away from `avoid` shows every line's echo, each read as its line. Under load the picture
// on the screen may for a while be the one of the size before, whose bands a click is not to be aimed at, and the
// server's copy of the window may still show a crosshair the view has since hidden, whose line reads as an echo.
inline bool wholeMergedPicture(HMergedCScan* merged, int lines, int avoid, int& x, QVector<QPair<int, int>>& runs,
                               QImage* picture = nullptr)
{
    // Held once found: spin looks once more when it ends, when the view may be drawing its picture again (it
    // redraws after every scan line).
    bool found = false;
    return spin(
        [&] {
            if (found)
                return true;
            settled(merged);
            hideCursors(merged);
            const QImage drawn = merged->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            found = echoColumn(merged, lines, drawn, avoid, x, runs);
            if (found && picture)
                *picture = drawn;
            return found;
        },
        20000);
}

// The scan positions the file holds for each line: frame q x N + k is position k of line q.
inline QVector<QSet<int>> recordedPositions(config::File* file, int lines)
{
    QVector<QSet<int>> positions(lines);
    param::Transaction guard;
    const int n = int(file->config().encoders().scanAxis.frameQty.get().value());
    for (const quint64 id : file->storage().frameIds())
        if (int(id / quint64(n)) < lines)
            positions[int(id / quint64(n))].insert(int(id % quint64(n)));
    return positions;
}

// The index-frame bars of the window's views, as the user reads them (counted from 1).
inline QList<double> indexFrameBars(QWidget* window)
{
    QList<double> read;
    for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
        if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible())
            read.append(bar->spinBox()->value());
    return read;
}

// The scan positions whose columns of the C-scan's picture carry the hole's echo, and those drawn without data;
// column k counted as position first + k.
inline void cScanColumns(HCScan* cScan, const QImage& picture, int first, QSet<int>& echo, QSet<int>& empty)
{
    const ViewDataDims& dims = cScan->viewDataDims();
    const QRgb nodata = cScan->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
    const auto echoAt = [&](QRgb pixel) { return (pixel | 0xFF000000u) != nodata && loud(cScan, pixel); };
    for (int k = 0; k < dims.frameQty; ++k) {
        const int x = int((k + 0.5) * picture.width() / dims.frameQty);
        bool loudHere = false;
        bool allEmpty = true;
        for (int y = 0; y < picture.height(); ++y) {
            loudHere = loudHere || echoAt(picture.pixel(x, y));
            allEmpty = allEmpty && (picture.pixel(x, y) | 0xFF000000u) == nodata;
        }
        if (loudHere)
            echo.insert(first + k);
        if (allEmpty)
            empty.insert(first + k);
    }
}

inline QString& reportAnswer()
{
    static QString path;
    return path;
}
inline QString answerReportFile(QWidget*, const QString&, const QString&, const QString&)
{
    return reportAnswer();
}
// The report of the window's sheet, written to that path, as pdftotext reads it, its pages' text in reading order.
// The caller's TearDown gives SheetReport its own file dialog back.
inline QString reportText(ZentrelMainWindow* window, const QString& path)
{
    SheetReport::setFileDialog(&answerReportFile);
    reportAnswer() = path;
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    window->findChildren<Sheet*>().value(0)->slotCreateReport();
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), path + QStringLiteral(".pdf"), QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A copy of a raster recording opened in a real main window with its merged C-scan and A-scan found; at the end no
// message may have been shown. The other suites' pointer moves reach none of this window's views.
template <class Base>
class Window : public Base
{
protected:
    // A fresh copy of the recording, named `name` in the test's folder, opened once every window and file before
    // it is closed; waits until the layout's merged C-scan, A-scan and whatever `others` looks for are there.
    void openCopy(const QString& source, const QString& name, const std::function<bool()>& others, const char* what)
    {
        shown.install();
        closeEveryWindowAndFile();
        const QString path = copy.filePath(name);
        ASSERT_TRUE(QFile::copy(source, path));
        window = openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                merged = viewOf<HMergedCScan>(window);
                aScan = viewOf<HAScan>(window);
                return merged && merged->widget() && aScan && aScan->widget() && others();
            },
            15000))
            << what;
    }
    void TearDown() override
    {
        shown.expectNone();
        closeEveryWindowAndFile();
    }

    config::File* file() const { return fileWithId(window->fileId()); }
    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(file()->session());
    }

    QTemporaryDir copy;
    UnexpectedMessages shown;
    StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
    HMergedCScan* merged = nullptr;
    HAScan* aScan = nullptr;
};

// The layouts that hold, between them, every view a raster recording opens with that offers an annotation box.
inline const char* const boxLayouts[] = {
    ":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml",
    ":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml",
    ":/layouts/1pa/1PAV_1AH_1BH_1TOPH_1ENDH.xml",
};

// The raster of three lines the box suites record: the first line from 5 mm, the last one stopped early.
inline const Raster& threeLines()
{
    static const Raster raster{{5, 10, 20}, {24, 24, 12}};
    return raster;
}

// The window's visible bar whose prefix starts so ("Focal Law", "Scan Frame"), as a user finds it.
inline QDoubleSpinBox* barNamed(QWidget* window, const QString& prefix)
{
    for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
        if (bar->spinBox()->prefix().startsWith(prefix) && bar->isVisible())
            return bar->spinBox();
    return nullptr;
}
// The window's visible Index Frame bar.
inline QDoubleSpinBox* indexBar(QWidget* window)
{
    for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
        if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible())
            return bar->spinBox();
    return nullptr;
}

// The view's picture once it stands still: two grabs a while apart agree and the view is not drawing (its cursors
// left as they are, its picture with or without echoes).
inline void stillPicture(HView* view)
{
    QImage last;
    spin(
        [&] {
            QThread::msleep(150);
            QCoreApplication::processEvents();
            const QImage now = onScreen(view->widget());
            const bool same = !now.isNull() && now == last && !view->isRendering();
            last = now;
            return same;
        },
        15000);
}

// The middle one of the scan frames the recording holds of that line; of a recording of one line (`byLine` false),
// of all its frames. -1 where it holds none.
inline int middleRecordedFrame(config::File* file, int line, bool byLine = true)
{
    param::Transaction guard;
    const quint64 n = byLine ? quint64(file->config().encoders().scanAxis.frameQty.get().value()) : 0;
    QList<int> recorded;
    for (const quint64 id : file->storage().frameIds())
        if (!byLine || int(id / n) == line)
            recorded.append(int(byLine ? id % n : id));
    std::sort(recorded.begin(), recorded.end());
    return recorded.isEmpty() ? -1 : recorded.at(recorded.size() / 2);
}

// A recording per parameter (a layout of a table, most often of a raster), made once for the suite `Suite`, a copy
// of it opened in a real main window with the A-scan and every view that offers an annotation box found.
template <class Suite, class Base = ::testing::TestWithParam<int>>
class BoxViewsWindow : public Base
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }

    // The raster recorded with that layout as `name` for the parameter, made once; empty after the maker failed.
    static QString recordedOnce(int key, const QString& layoutPath, const QString& name,
                                const Raster& raster = threeLines())
    {
        if (made.count(key))
            return made[key];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made[key] = record(folder->path(), name, raster, layoutPath, failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[key];
    }

    // Opens a writable copy of the recording, named `name` in the test's folder, once every window and file before
    // it is closed; waits until the A-scan and the views that offer a box are there.
    void openWithBoxViews(const QString& source, const QString& name)
    {
        ASSERT_FALSE(source.isEmpty());
        closeEveryWindowAndFile();
        const QString path = copy.filePath(name);
        ASSERT_TRUE(QFile::copy(source, path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        window = openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = viewOf<HAScan>(window);
                const QList<HView*> views = boxViews();
                return aScan && aScan->widget() && !views.isEmpty() &&
                       std::all_of(views.begin(), views.end(), [](HView* v) { return v->widget(); });
            },
            15000))
            << "the layout's A-scan and its views that hold a box";
    }
    void TearDown() override { closeEveryWindowAndFile(); }

    // The window's views that offer an annotation box, by the actions their cells offer.
    QList<HView*> boxViews() const
    {
        QList<HView*> views;
        for (HView* view : viewsOf<HView>(window))
            if (LayoutContainerViewData2D::actionsOfViewType(view->viewType())
                    .contains(QStringLiteral("annotation_rectbox")))
                views.append(view);
        return views;
    }
    // "views 8 7 36": the box views' types, for a failure's trace.
    std::string boxViewsTrace() const
    {
        QStringList types;
        for (HView* view : boxViews())
            types << QString::number(view->viewType());
        return ("views " + types.join(QLatin1Char(' '))).toStdString();
    }
    config::File* file() const { return fileWithId(window->fileId()); }
    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(file()->session());
    }
    session::Box* boxNamed(const QString& name) const
    {
        return dynamic_cast<session::Box*>(session().cursorByName(name));
    }
    static void settle(HView* view) { stillPicture(view); }
    QDoubleSpinBox* barNamed(const QString& prefix) const { return raster::barNamed(window, prefix); }
    QDoubleSpinBox* indexBar() const { return raster::indexBar(window); }

    static inline std::map<int, QString> made;
    static inline QTemporaryDir* folder = nullptr;
    QTemporaryDir copy;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
};

} // namespace zor::shelltest::raster
