#pragma once

// Raster recordings ("Scan and Index") of index lines 10 mm apart, made once by the sample maker and opened in a
// real main window: the window's fixture, with a catcher of every message the user would be shown, the merged
// C-scan's picture once it is drawn whole, the C-scan's columns, the bars and the report's text.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "commonUI/MessageBox.h"
#include "hreports/csv/CSVDoc.h"
#include "param/System.h"
#include "param/enums/EnumsView.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "sample/SwallowedMessages.h"
#include "session/AnnotationMeasures.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "session/ViewTypeWords.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"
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
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPair>
#include <QPointer>
#include <QRegularExpression>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWindow>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
    // Called with each open box before it is closed, while set: the box stays open until it answers true (the
    // drawn boxes below grab it once the X server shows it).
    std::function<bool(QMessageBox*)> beforeClosing;

private:
    void closeBoxes()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                if (beforeClosing && !beforeClosing(box))
                    continue;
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

// Looks at a view's picture until it stands at rest: the view idle (not drawing, no pass queued or running: a merged
// view reads the recording again a while after its master cursor moved) before each of two looks, and the same
// picture in both. A look asks whether the view is idle before it handles the events the view posted (the new
// picture's signal, then the paint that asks for) and grabs: asked after the grab, the view may have gone idle over a
// picture it had already replaced. The screen, read through a connection of its own, may show a paint a while late:
// hence two idle looks. Once at rest it stays so, its picture kept: spin looks once more after the look that held.
class RestingPicture
{
public:
    RestingPicture(HView* view, std::function<QImage()> grab)
        : m_view(view)
        , m_grab(std::move(grab))
    {}
    // One look; whether the picture stood at rest over it and the one before (or over two looks before).
    bool look()
    {
        if (m_rest)
            return true;
        const bool idle = !m_view->isRendering() && !m_view->isPipelineBusy();
        handlePostedEvents();
        const QImage now = m_grab();
        m_rest = idle && m_idle && !now.isNull() && now == m_picture;
        m_idle = idle;
        m_picture = now;
        return m_rest;
    }
    // The picture of the look that found it at rest, else of the last look.
    const QImage& picture() const { return m_picture; }

private:
    HView* m_view;
    std::function<QImage()> m_grab;
    bool m_idle = false;
    bool m_rest = false;
    QImage m_picture;
};

// The view's picture as the X server shows it, the cursors hidden, once it stands at rest (and, for a view that draws
// echoes, it shows some).
inline QImage settled(HView* view, bool drawsEchoes = true)
{
    hideCursors(view);
    RestingPicture resting(view, [view] { return onScreen(view->widget()); });
    resting.look();
    spin(
        [&] {
            QThread::msleep(150);
            return resting.look() && (!drawsEchoes || loudPixels(view, resting.picture()) > 0);
        },
        15000);
    return resting.picture();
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

// Opens a writable copy of the recording at `path`, once every window and file before it is closed: the window, or
// null when there is no recording or no copy.
inline ZentrelMainWindow* openWritableCopy(const QString& source, const QString& path)
{
    closeEveryWindowAndFile();
    if (source.isEmpty() || !QFile::copy(source, path))
        return nullptr;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return openSampleWindow(path);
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

// The window's visible bar whose name starts so ("Focal Law", "Scan Frame"), as its tooltip gives it whole.
inline QDoubleSpinBox* barNamed(QWidget* window, const QString& prefix)
{
    for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
        if (bar->spinBox()->toolTip().startsWith(prefix) && bar->isVisible())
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

// Waits until two pictures of the view that `grab` takes a while apart agree and the view is idle before both
// (RestingPicture), 15 s at the most.
inline void standingStill(HView* view, const std::function<QImage()>& grab)
{
    RestingPicture resting(view, grab);
    spin(
        [&] {
            QThread::msleep(150);
            return resting.look();
        },
        15000);
}

// The view's picture once it stands still: two grabs a while apart agree and the view is idle before both (its
// cursors left as they are, its picture with or without echoes).
inline void stillPicture(HView* view)
{
    standingStill(view, [view] { return onScreen(view->widget()); });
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
        window = openWritableCopy(source, copy.filePath(name));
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

// ---------------------------------------------------------------------------------------------------------------
// Boxes read against the rulers: a user's box on every view a phased-array layout offers one on, its drawn edges
// read on the view's rulers and its table columns (SampleBoxCornersTest, SampleBoxKeyStepTest).
// ---------------------------------------------------------------------------------------------------------------

// Whether the cell of a view of that type offers an annotation box.
inline bool offersBox(int viewType)
{
    return LayoutContainerViewData2D::actionsOfViewType(viewType).contains(QStringLiteral("annotation_rectbox"));
}

// The view types a layout file opens.
inline std::set<int> viewTypesOf(const QString& path)
{
    std::set<int> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("view")) {
            const QString word = xml.attributes().value(QStringLiteral("type")).toString().toLower();
            if (session::viewFrameTypeWords().contains(word))
                types.insert(session::viewFrameTypeWords().value(word));
        }
    return types;
}

// The layouts of a folder of the resources, in name order.
inline QStringList layoutsIn(const QString& folder)
{
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

// The phased-array layouts of the resources, in name order.
inline QStringList phasedArrayLayouts()
{
    return layoutsIn(QStringLiteral(":/layouts/1pa"));
}

// Whether the cell of a view of that type offers a zone (an extraction box).
inline bool offersZone(int viewType)
{
    return LayoutContainerViewData2D::actionsOfViewType(viewType).contains(QStringLiteral("cursor_rectbox"));
}

// Of layouts in order, each with the kinds of view it holds, the few that between them hold every kind: the one with
// the most kinds not yet taken first, the earlier on a tie.
template <typename Kind>
QStringList layoutsCovering(const std::vector<std::pair<QString, std::set<Kind>>>& offered)
{
    std::set<Kind> wanted;
    for (const auto& [path, kinds] : offered)
        wanted.insert(kinds.begin(), kinds.end());
    QStringList chosen;
    while (!wanted.empty()) {
        size_t best = offered.size();
        size_t most = 0;
        for (size_t i = 0; i < offered.size(); ++i) {
            size_t n = 0;
            for (const Kind& kind : offered[i].second)
                n += wanted.count(kind);
            if (n > most) {
                most = n;
                best = i;
            }
        }
        if (best == offered.size())
            break;
        chosen << offered[best].first;
        for (const Kind& kind : offered[best].second)
            wanted.erase(kind);
    }
    return chosen;
}

// Layouts of one phased-array scan that between them open every view of those layouts whose type `offers` takes.
inline QStringList layoutsOfEveryViewThat(const std::function<bool(int)>& offers)
{
    std::vector<std::pair<QString, std::set<int>>> offered;
    for (const QString& path : phasedArrayLayouts()) {
        std::set<int> types;
        for (int type : viewTypesOf(path))
            if (offers(type))
                types.insert(type);
        offered.emplace_back(path, types);
    }
    return layoutsCovering(offered);
}

// A layout file as a document; an empty one when it cannot be read.
inline QDomDocument layoutDocument(const QString& path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QDomDocument();
    return document;
}

// The views of a layout that take their picture from a zone: those naming a plain box ("squarebox") of another view
// as their data cursor.
inline QList<QDomElement> zoneReadersOf(const QDomDocument& layout)
{
    QSet<QString> zones;
    const QDomNodeList cursors = layout.elementsByTagName(QStringLiteral("cursor"));
    for (int i = 0; i < cursors.size(); ++i) {
        const QDomElement cursor = cursors.at(i).toElement();
        if (cursor.attribute(QStringLiteral("type")) == QLatin1String("squarebox"))
            zones << cursor.attribute(QStringLiteral("id"));
    }
    QList<QDomElement> readers;
    const QDomNodeList views = layout.elementsByTagName(QStringLiteral("view"));
    for (int i = 0; i < views.size(); ++i) {
        const QDomElement view = views.at(i).toElement();
        if (zones.contains(view.attribute(QStringLiteral("datacursor"))))
            readers.append(view);
    }
    return readers;
}

// The view's master cursor when it is a zone of the window's file (a box of four points that is no annotation), or
// null.
inline session::Cursor* zoneOf(ZentrelMainWindow* window, HView* view)
{
    param::Transaction guard;
    auto& session = static_cast<session::Session&>(fileWithId(window->fileId())->session());
    session::Cursor* cursor = session.cursorByName(view->masterCursorName());
    if (!cursor || cursor->pointQty.get().value() < 4 || session.annotations.findChild(cursor->objectName()))
        return nullptr;
    return cursor;
}

// The window's views whose picture comes from a zone; with `drawnOnly`, only those that have their picture widget.
inline QList<HView*> zoneViewsOf(ZentrelMainWindow* window, bool drawnOnly = false)
{
    QList<HView*> views;
    for (HView* view : viewsOf<HView>(window))
        if ((!drawnOnly || view->widget()) && zoneOf(window, view))
            views.append(view);
    return views;
}

// The layouts that between them open every view that offers an annotation box.
inline QStringList layoutsOfEveryBoxView()
{
    return layoutsOfEveryViewThat(offersBox);
}

// The window's frame of that view (with its rulers), or null.
inline HViewFrame* frameOfView(QWidget* window, HView* view)
{
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (frame->view() == view)
            return frame;
    return nullptr;
}

// The view's drawn cursor of that name, or null.
inline HViewCursor* viewCursorNamed(HView* view, const QString& name)
{
    for (int i = 0; i < view->cursorManager().count(); ++i)
        if (HViewCursor* cursor = view->cursorManager().cursorAt(i); cursor && cursor->name() == name)
            return cursor;
    return nullptr;
}

// A point inside the session's box of that name as the view draws it, a few pixels from its edges, where a press
// takes the box; (-1, -1) when the view draws no such box or none of its inside is on the widget.
inline QPoint insideBox(HView* view, session::Session& session, const QString& name)
{
    QPoint c0, c3;
    {
        param::Transaction guard;
        session::Cursor* box = session.cursorByName(name);
        HViewCursor* drawn = viewCursorNamed(view, name);
        if (!box || !drawn)
            return QPoint(-1, -1);
        drawn->pixelOfPosition(box->point[0u], c0.rx(), c0.ry());
        drawn->pixelOfPosition(box->point[3u], c3.rx(), c3.ry());
    }
    const QRect r = QRect(c0, c3).normalized().adjusted(4, 4, -4, -4) & view->widget()->rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (view->cursorManager().cursorNameAt(QPoint(x, y)) == name)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// What a ruler reads at a pixel of the view's widget: its value map at the pixel's place along it.
inline double rulerAt(const Ruler* ruler, QWidget* widget, double pixel, bool horizontal)
{
    const QPoint origin = ruler->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0)));
    const double along = pixel + (horizontal ? origin.x() : origin.y());
    const int length = (horizontal ? ruler->width() : ruler->height()) - 1;
    double fraction = length > 0 ? along / length : 0.0;
    if (ruler->isInverted())
        fraction = 1.0 - fraction;
    return ruler->interpolator().map(fraction);
}

// The box dimension a ruler's axis reads, or -1.
inline int boxDimensionOfAxis(int kind)
{
    switch (kind) {
    case enums::Axis::X:
    case enums::Axis::INDEX_ENCODER:
        return session::Box::INDEX;
    case enums::Axis::Y:
    case enums::Axis::SCAN_ENCODER:
        return session::Box::SCAN;
    case enums::Axis::Z:
        return session::Box::DEPTH;
    default:
        return -1;
    }
}

// The number a table text starts with ("12.50 mm"), NaN for none ("--").
inline double leadingNumber(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// The box's texts in the annotation table by column header, the box's extents before the drop zone's, which share
// their headers (and the whole row in `row`); false without the box or the preferences. Inside a transaction.
inline bool boxTableTexts(session::Box* box, std::map<QString, QString>& columns, std::string* row = nullptr)
{
    auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
    if (!box || !prefs)
        return false;
    for (const session::AnnotationMeasure& measure : session::annotationMeasures(prefs->annotationPrefs)) {
        columns.emplace(measure.pref->uiNameShort(), measure.text(*box));
        if (row)
            *row += measure.pref->uiNameShort().toStdString() + " " + measure.text(*box).toStdString() + "; ";
    }
    return true;
}

// The widget under a point of the view's widget that takes its mouse, and the point in it.
inline QWidget* mouseTargetOfView(HView* view, QPoint& at)
{
    QWidget* target = view->widget();
    if (QWidget* child = target->childAt(at)) {
        at = child->mapFrom(target, at);
        target = child;
    }
    return target;
}

// A user's drag on the view's picture, the events straight to it: the one pointer of the X server stays.
inline void dragOnView(HView* view, const QPoint& from, const QPoint& to)
{
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* target = mouseTargetOfView(view, at);
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 6; ++k)
        send(QEvent::MouseMove, from + (to - from) * k / 6, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

// A raster of three lines recorded once for the suite `Suite` per layout, a copy of it opened in a real main window
// with the views that offer a box; readers of a box's table columns and of its edges as drawn.
template <class Suite>
class BoxRulersWindow : public Window<::testing::Test>
{
protected:
    // `name`: the start of the recordings' and the copies' file names.
    explicit BoxRulersWindow(const QString& name)
        : m_name(name)
    {}
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    // Three lines, the first from 5 mm, the last stopped early.
    static Raster raster() { return threeLines(); }
    // The raster recorded with that layout, once; empty after the maker failed.
    QString recording(const QString& layout)
    {
        if (made.count(layout))
            return made[layout];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made[layout] = record(folder->path(), m_name + QString::number(made.size()), raster(), layout, failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[layout];
    }

    QList<HView*> boxViews() const
    {
        QList<HView*> views;
        for (HView* view : viewsOf<HView>(window))
            if (offersBox(view->viewType()))
                views.append(view);
        return views;
    }
    HViewFrame* frameOf(HView* view) const { return frameOfView(window, view); }
    static HViewCursor* cursorOf(HView* view, const QString& name) { return viewCursorNamed(view, name); }
    session::Box* boxNamed(const QString& name) const
    {
        return dynamic_cast<session::Box*>(session().cursorByName(name));
    }
    QDoubleSpinBox* indexBar() const { return raster::indexBar(window); }
    // The view's own picture standing still: two grabs a while apart agree and the view is not drawing.
    static void settle(HView* view)
    {
        standingStill(view, [view] {
            view->widget()->repaint();
            return view->widget()->grab().toImage();
        });
    }
    static QWidget* mouseTarget(HView* view, QPoint& at) { return mouseTargetOfView(view, at); }
    static void drag(HView* view, const QPoint& from, const QPoint& to) { dragOnView(view, from, to); }
    // The box's drawn edges, across and down: the picture with only the box shown against the one with every cursor
    // hidden.
    static bool drawnEdges(HView* view, HViewCursor* box, double& left, double& right, double& top, double& bottom)
    {
        return drawnSpan(view, box, false, left, right, top, bottom);
    }
    // The same for a box that may be drawn flat, a line along an axis: there its edges are the line's middle across
    // it, and its ends along it.
    static bool drawnExtent(HView* view, HViewCursor* box, double& left, double& right, double& top, double& bottom)
    {
        return drawnSpan(view, box, true, left, right, top, bottom);
    }
    static bool drawnSpan(HView* view, HViewCursor* box, bool mayBeFlat, double& left, double& right, double& top,
                          double& bottom)
    {
        return spin(
            [&] {
                hideCursors(view);
                view->widget()->repaint();
                const QImage bare = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                box->setVisible(true);
                view->widget()->repaint();
                const QImage shown = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                // Its own pixels but its name's label (a filled box that may lie over an edge), as that paint drew
                // them.
                QVector<QRect> labels;
                for (const HViewCursorManager::DrawnLabel& label : view->cursorManager().labelsOfLastPaint())
                    labels.append(label.box.adjusted(-1, -1, 1, 1));
                // The picture under the box the same before and after: what differs is the box.
                hideCursors(view);
                view->widget()->repaint();
                const bool still = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32) == bare;
                box->setVisible(true);
                if (!still)
                    return false;
                const int w = std::min(bare.width(), shown.width());
                const int h = std::min(bare.height(), shown.height());
                QVector<int> columns(w, 0);
                QVector<int> rows(h, 0);
                // A flat box's line is told from its peak's mark, drawn over it in another colour, by its pen's.
                const QRgb pen = box->color() | 0xFF000000u;
                const auto drawn = [&](int x, int y) {
                    return bare.pixel(x, y) != shown.pixel(x, y) && (!mayBeFlat || shown.pixel(x, y) == pen) &&
                           std::none_of(labels.begin(), labels.end(), [&](const QRect& r) { return r.contains(x, y); });
                };
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (drawn(x, y)) {
                            ++columns[x];
                            ++rows[y];
                        }
                // The edges: the runs of lines of at least four fifths of the longest count (the pen is two pixels
                // wide while the box is the current cursor).
                const auto runs = [](const QVector<int>& count) {
                    const int longest = count.isEmpty() ? 0 : *std::max_element(count.begin(), count.end());
                    QVector<QPair<int, int>> found;
                    for (int i = 0; i < count.size();) {
                        if (longest <= 8 || count[i] < longest * 4 / 5) {
                            ++i;
                            continue;
                        }
                        int j = i;
                        while (j + 1 < count.size() && count[j + 1] >= longest * 4 / 5)
                            ++j;
                        found.append({i, j});
                        i = j + 1;
                    }
                    return found;
                };
                const auto longest = [](const QVector<int>& count) {
                    return count.isEmpty() ? 0 : *std::max_element(count.begin(), count.end());
                };
                const QVector<QPair<int, int>> across = runs(columns);
                const QVector<QPair<int, int>> down = runs(rows);
                const auto middle = [](const QPair<int, int>& run) { return (run.first + run.second) / 2.0; };
                // A box drawn flat is one line, longer than any other stroke: its place across it is the line's
                // middle, its ends along it the first and last of its pixels within the line's pen.
                const bool upright = mayBeFlat && across.size() == 1 && longest(columns) >= longest(rows);
                const bool level = mayBeFlat && !upright && down.size() == 1 && longest(rows) >= longest(columns);
                if (upright || level) {
                    const QPair<int, int> line = upright ? across.first() : down.first();
                    int first = -1;
                    int last = -1;
                    for (int along = 0; along < (upright ? h : w); ++along)
                        for (int at = line.first - 1; at <= line.second + 1; ++at)
                            if (at >= 0 && at < (upright ? w : h) &&
                                (upright ? drawn(at, along) : drawn(along, at))) {
                                if (first < 0)
                                    first = along;
                                last = along;
                            }
                    if (first < 0)
                        return false;
                    (upright ? left : top) = middle(line);
                    (upright ? right : bottom) = middle(line);
                    (upright ? top : left) = first;
                    (upright ? bottom : right) = last;
                    return !view->isRendering();
                }
                if (across.size() < 2 || down.size() < 2)
                    return false;
                left = middle(across.first());
                right = middle(across.last());
                top = middle(down.first());
                bottom = middle(down.last());
                return !view->isRendering();
            },
            10000);
    }

    // A fresh copy of the recording opened in a main window once every window and file before it is closed (the kit's
    // openCopy asks for a merged C-scan, which not every layout has); waits for the views that offer a box.
    void open(const QString& source)
    {
        shown.install();
        closeEveryWindowAndFile();
        const QString path = copy.filePath(m_name + QStringLiteral("%1.duzozi").arg(++opened));
        ASSERT_TRUE(QFile::copy(source, path));
        window = openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                const QList<HView*> views = boxViews();
                return !views.isEmpty() &&
                       std::all_of(views.begin(), views.end(), [](HView* v) { return v->widget(); });
            },
            15000))
            << "the layout's views that offer a box";
    }

    // The Scan Frame bar typed to a scan frame every line recorded, the middle one of those, as a user would look at
    // a flaw.
    void showMiddleFrameOfEveryLine()
    {
        const QVector<QSet<int>> recorded = recordedPositions(file(), raster().lines());
        QSet<int> every = recorded.value(0);
        for (const QSet<int>& positions : recorded)
            every.intersect(positions);
        QList<int> frames = every.values();
        std::sort(frames.begin(), frames.end());
        ASSERT_FALSE(frames.isEmpty()) << "a scan frame every line recorded";
        QDoubleSpinBox* frameBar = nullptr;
        for (AnalysisBarCursor* b : window->findChildren<AnalysisBarCursor*>())
            if (b->isVisible() && b->spinBox()->toolTip().startsWith(QStringLiteral("Scan Frame")))
                frameBar = b->spinBox();
        ASSERT_TRUE(frameBar) << "the Scan Frame bar";
        frameBar->setValue(frames.at(frames.size() / 2) + 1);
    }

    // The raster recorded with that layout opened in a window of 1280 x 1000, its Scan Frame bar on the middle of the
    // frames every line recorded.
    void openAtMiddleFrames(const QString& layout)
    {
        const QString source = recording(layout);
        ASSERT_FALSE(source.isEmpty());
        ASSERT_NO_FATAL_FAILURE(open(source));
        window->resize(1280, 1000);
        ASSERT_NO_FATAL_FAILURE(showMiddleFrameOfEveryLine());
    }
    // The open file saved to that path, every window closed, and the saved file opened again in a new window.
    void reopenSaved(const QString& path)
    {
        ASSERT_TRUE(window->saveFileTo(QFileInfo(path), window->fileId()));
        closeEveryWindowAndFile();
        window = openSampleWindow(path);
        ASSERT_NE(window, nullptr);
    }
    // The session saved to that path, every window closed, and the session loaded in a new window.
    void reloadSession(const QString& path)
    {
        window->saveSessionTo(path);
        ASSERT_TRUE(QFileInfo::exists(path));
        closeEveryWindowAndFile();
        window = showSampleWindow();
        window->loadSession(path);
        ASSERT_FALSE(window->fileId().isEmpty());
    }
    // Waits until a view that `onView` takes, at rest, draws a cursor of the session's annotations (else of its
    // cursors) that `takes` accepts: that view and the cursor's name, 15 s at the most.
    bool waitForDrawn(const std::function<bool(HView*)>& onView, bool annotation,
                      const std::function<bool(session::Cursor*)>& takes, HView*& view, QString& name)
    {
        return spin(
            [&] {
                for (HView* v : viewsOf<HView>(window)) {
                    if (!onView(v) || !v->widget() || v->isRendering())
                        continue;
                    v->cursorManager().refreshCursorsFromData();
                    param::Transaction guard;
                    for (param::Param* child :
                         (annotation ? session().annotations : session().cursors).children())
                        if (auto* c = dynamic_cast<session::Cursor*>(child);
                            c && takes(c) && cursorOf(v, c->objectName())) {
                            view = v;
                            name = c->objectName();
                            return true;
                        }
                }
                return false;
            },
            15000);
    }

    // The box's table texts by column header once the view measured it where it stands, the box's extents before
    // the drop zone's, which share their headers; false without the box or the preferences.
    bool tableColumns(HView* view, const QString& name, std::map<QString, QString>& columns, std::string* row = nullptr)
    {
        spin(
            [&] {
                param::Transaction guard;
                session::Box* b = boxNamed(name);
                return b && b->boxMaxValue.hasResult() && !view->isRendering();
            },
            8000);
        settle(view);
        param::Transaction guard;
        return boxTableTexts(boxNamed(name), columns, row);
    }

    int opened = 0;
    static inline std::map<QString, QString> made;
    static inline QTemporaryDir* folder = nullptr;

private:
    QString m_name;
};

// Waits until every one of the views drew its picture at its widget's size, as a resized window has them redraw; 5 s
// at the most.
inline bool viewsAtTheirSize(const QList<HView*>& views, int ms = 5000)
{
    return spin(
        [&] {
            return std::all_of(views.begin(), views.end(), [](HView* view) {
                return view->viewState().imageWidth == view->widget()->width() &&
                       view->viewState().imageHeight == view->widget()->height();
            });
        },
        ms);
}

// ---------------------------------------------------------------------------------------------------------------
// The layouts that show a recording merged (SampleMergedLinesTest, SampleRasterLinksTest), from the resources.
// ---------------------------------------------------------------------------------------------------------------

// Whether a view of that type shows a recording merged, every line of a raster in one picture: the merged kinds
// the program names.
inline bool showsMerged(int viewType)
{
    return viewType >= enums::View2dType::MERGED_C_SCAN && viewType <= enums::View2dType::MERGED_END_ENCODED;
}

// Every phased-array layout of the resources that opens a view of a merged kind, in name order.
inline QStringList mergedLayouts()
{
    static const QStringList layouts = [] {
        QStringList found;
        for (const QString& path : phasedArrayLayouts()) {
            const std::set<int> types = viewTypesOf(path);
            if (std::any_of(types.begin(), types.end(), showsMerged))
                found << path;
        }
        return found;
    }();
    return layouts;
}

// The merged layouts, then the box layouts not among them: between them every view that offers a box and every
// view that reads a raster's index.
inline QStringList mergedAndBoxLayouts()
{
    QStringList layouts = mergedLayouts();
    for (const char* layout : boxLayouts)
        if (!layouts.contains(QString::fromLatin1(layout)))
            layouts << QString::fromLatin1(layout);
    return layouts;
}

// The list of merged layouts holds some, among them those the walks over merged layouts covered when they were
// written, and every layout whose file names a merged view ("type=\"merged...").
inline ::testing::AssertionResult mergedLayoutsCovered()
{
    const QStringList layouts = mergedLayouts();
    if (layouts.isEmpty())
        return ::testing::AssertionFailure() << "no merged layout in the resources";
    QStringList missing;
    static const char* const walkedBefore[] = {
        ":/layouts/1pa/1PAV_1AH_1BH_1MCH.xml",     ":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml",
        ":/layouts/1pa/1PAV_1AH_1BH_2MCH.xml",     ":/layouts/1pa/1PAV_1AH_1BLOGH_1MCH.xml",
        ":/layouts/1pa/1PAV_1AH_1BLOGH_1MCH2.xml", ":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml",
        ":/layouts/1pa/1PAV_1AH_1MCV.xml",         ":/layouts/1pa/1PAV_1AH_1MTOPV.xml",
        ":/layouts/1pa/1PAV_1AH_1TOPV_1MTOPV.xml", ":/layouts/1pa/1PAV_1AV_1BV_1MCH.xml",
        ":/layouts/1pa/1PAV_1AV_1CV_1MCH.xml",
    };
    for (const char* layout : walkedBefore)
        if (!layouts.contains(QString::fromLatin1(layout)))
            missing << QString::fromLatin1(layout);
    for (const QString& path : phasedArrayLayouts()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("type=\"merged") && !layouts.contains(path))
            missing << path;
    }
    if (!missing.isEmpty())
        return ::testing::AssertionFailure()
               << "merged layouts left out: " << missing.join(QLatin1Char(' ')).toStdString();
    return ::testing::AssertionSuccess() << layouts.size() << " merged layouts";
}

// ---------------------------------------------------------------------------------------------------------------
// A view cell's frame exports (SampleExportTrialTest, SampleFrameExportTest): the cells, the bars typed to a
// frame, the program's file dialogs answered, and its refusals as the message box draws them.
// ---------------------------------------------------------------------------------------------------------------

// The window's cells that hold a view.
inline QList<LayoutContainerViewData2D*> viewCells(QWidget* window)
{
    QList<LayoutContainerViewData2D*> found;
    for (auto* cell : window->findChildren<LayoutContainerViewData2D*>())
        if (HViewFrame* frame = cell->findChild<HViewFrame*>(); frame && frame->view())
            found.append(cell);
    return found;
}

// That cell the focused one of them, as a user's click into it makes it.
inline void focusCell(const QList<LayoutContainerViewData2D*>& cells, LayoutContainerViewData2D* cell)
{
    for (LayoutContainerViewData2D* other : cells)
        if (other != cell)
            other->setFocused(false);
    cell->setFocused(true);
}

// The window's first visible Index Frame and Scan Frame bars, null where it shows none.
inline void frameBars(QWidget* window, AnalysisBarCursor*& indexBar, AnalysisBarCursor*& scanBar)
{
    indexBar = nullptr;
    scanBar = nullptr;
    for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
        if (bar->isVisible() && bar->descriptor().axis == enums::Axis::INDEX_ENCODER && !indexBar)
            indexBar = bar;
        else if (bar->isVisible() && bar->descriptor().axis == enums::Axis::SCAN_ENCODER && !scanBar)
            scanBar = bar;
}

// The bars typed to that line (when `typeIndex`) and scan position, counted from 0, once the A-scan's cursor stands
// there (on line 0 without the index typed).
inline void showFrameOnAScan(ZentrelMainWindow* window, HAScan* aScan, int line, int position, bool typeIndex = true)
{
    AnalysisBarCursor* indexBar = nullptr;
    AnalysisBarCursor* scanBar = nullptr;
    frameBars(window, indexBar, scanBar);
    ASSERT_NE(scanBar, nullptr);
    ASSERT_NE(aScan, nullptr);
    if (typeIndex) {
        ASSERT_NE(indexBar, nullptr);
        indexBar->spinBox()->setValue(line + 1);
    }
    scanBar->spinBox()->setValue(position + 1);
    session::CursorPos* point = nullptr;
    {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(fileWithId(window->fileId())->session());
        session::Cursor* master = session.cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        point = master->point[0u];
    }
    const int onLine = typeIndex ? line : 0;
    ASSERT_TRUE(spin(
        [&] {
            param::Transaction guard;
            return point->indexFrame() == onLine && point->scanFrame() == position;
        },
        10000))
        << "the A-scan's cursor at line " << onLine << ", position " << position;
}

// While it lives, the program's file dialogs are answered as a user would: the CSV exports' own (every start it
// proposed kept), and, between watchModalDialogs() and stopWatching(), a QFileDialog opened modally (a cell's own),
// each with `answer` (empty: cancel). `asks` counts the dialogs answered.
class FileDialogAnswers
{
public:
    FileDialogAnswers()
    {
        current() = this;
        config::CSVDoc::setFileDialog(&csvDialog);
    }
    ~FileDialogAnswers()
    {
        stopWatching();
        config::CSVDoc::setFileDialog(nullptr);
        current() = nullptr;
    }
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    // Answers the next modal QFileDialog that opens, looking again every 20 ms until stopWatching().
    void watchModalDialogs()
    {
        // The timers go with their context, so none fires into a later command's (or a finished loop's) state.
        m_watching = std::make_unique<QObject>();
        QTimer::singleShot(0, m_watching.get(), [this] { answerModal(); });
    }
    void stopWatching() { m_watching.reset(); }

    QString answer;
    QStringList proposals;
    int asks = 0;

private:
    static FileDialogAnswers*& current()
    {
        static FileDialogAnswers* answers = nullptr;
        return answers;
    }
    static QString csvDialog(bool, QWidget*, const QString&, const QString& start, const QString&)
    {
        FileDialogAnswers* self = current();
        if (!self)
            return QString();
        self->proposals.append(start);
        ++self->asks;
        return self->answer;
    }
    void answerModal()
    {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++asks;
            if (answer.isEmpty()) {
                static_cast<QDialog*>(dialog)->reject();
            } else {
                dialog->selectFile(answer);
                static_cast<QDialog*>(dialog)->accept();
            }
            return;
        }
        QTimer::singleShot(20, m_watching.get(), [this] { answerModal(); });
    }

    std::unique_ptr<QObject> m_watching;
};

// A message box as the program showed it: its words, whether the X server showed it, its text label as the server
// shows it and as the box draws it, and the label's font.
struct DrawnBox
{
    QString text;
    bool exposed = false;
    QImage onScreen;
    QImage drawn;
    QFont font;
};

// Runs `act` with the program's own presenter of the message queue: what it posts for its user is shown in the
// program's message box, which the catcher `shown` closes (and takes the words of, as ever) once the X server shows
// the box and its label reads there as the box draws it, or after 10 s. The boxes as they were shown.
inline QList<DrawnBox> drawnBoxesOf(UnexpectedMessages& shown, const std::function<void()>& act)
{
    shown.collect();
    QList<DrawnBox> boxes;
    QPointer<QMessageBox> seen;
    QElapsedTimer since;
    shown.beforeClosing = [&](QMessageBox* box) {
        if (seen != box) {
            // The server keeps what the box shows whatever other suites' windows cover it; drawn again so it does.
            seen = box;
            since.start();
            keepOnServer(box);
            box->repaint();
            return false;
        }
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        DrawnBox read;
        read.text = box->text();
        read.exposed = box->windowHandle() && box->windowHandle()->isExposed();
        if (label) {
            read.font = label->font();
            // The whole box drawn, then the label's place in it: a grab of the label's rect alone clips its glyphs.
            read.drawn = box->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
            if (read.exposed)
                read.onScreen = onScreen(label);
        }
        const bool agree = !read.onScreen.isNull() && read.onScreen == read.drawn;
        if (!agree && since.elapsed() < 10000)
            return false;
        boxes.append(read);
        return true;
    };
    gui::MessageBox::installQueuePresenter();
    act();
    // The queue shows what was posted through the program's presenter, which runs each box until it is closed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    shown.beforeClosing = nullptr;
    shown.collect();
    return boxes;
}

// Whether the box was shown with its words drawn: the X server shows its label as the box draws it, the label's
// ink reaches across the first line's first words and down as many rows of text as the words have lines.
inline ::testing::AssertionResult wordsDrawn(const DrawnBox& box)
{
    if (!box.exposed)
        return ::testing::AssertionFailure() << "the box was not shown";
    if (box.onScreen.isNull() || box.drawn.isNull())
        return ::testing::AssertionFailure() << "no picture of its label";
    if (box.onScreen != box.drawn)
        return ::testing::AssertionFailure()
               << differingPixels(box.onScreen, box.drawn) << " pixels of its label differ on the screen";
    if (contrastWithBackground(box.onScreen) < 100)
        return ::testing::AssertionFailure() << "no dark text on its label";
    const QImage& picture = box.onScreen;
    const QRgb background = picture.pixel(0, 0);
    int left = picture.width();
    int right = -1;
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < picture.width(); ++x)
            if (std::abs(qGray(picture.pixel(x, y)) - qGray(background)) >= 100) {
                ink = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    const QFontMetrics metrics(box.font);
    const QString lead = box.text.section(QLatin1Char('\n'), 0, 0).left(24);
    const int wanted = std::min(picture.width(), metrics.horizontalAdvance(lead)) * 4 / 5;
    if (right - left < wanted)
        return ::testing::AssertionFailure() << "its ink spans " << right - left + 1 << " px across, \""
                                             << lead.toStdString() << "\" " << wanted << " px or more";
    const int lines = int(box.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    if (runs < lines)
        return ::testing::AssertionFailure() << runs << " rows of text for " << lines << " lines";
    return ::testing::AssertionSuccess() << runs << " rows of text " << right - left + 1 << " px across";
}

// The boxes whose words hold `words`.
inline QList<DrawnBox> boxesSaying(const QList<DrawnBox>& boxes, const QString& words)
{
    QList<DrawnBox> found;
    for (const DrawnBox& box : boxes)
        if (box.text.contains(words))
            found.append(box);
    return found;
}

// The measurement rows of a report's text (reportText) by the row's name, "4: S1 C-Scan/E4" (or "5: S1 Merged
// C-Scan/" for a view's own cursor, which has no short name), each with its cells.
inline std::map<QString, QString> measurementRows(const QString& report)
{
    std::map<QString, QString> rows;
    const QRegularExpression row(QStringLiteral("(?:^|\\n)([0-9]+: [^/\\n]+/[^ \\n]*) ([^\\n]*)"));
    for (auto found = row.globalMatch(report); found.hasNext();) {
        const QRegularExpressionMatch m = found.next();
        rows.emplace(m.captured(1), m.captured(2).trimmed());
    }
    return rows;
}

} // namespace zor::shelltest::raster
