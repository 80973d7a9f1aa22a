// Raster recordings ("Scan and Index") of three and four index lines 10 mm apart in a real main window, the first
// line started at 5 mm, the last one stopped early: the user's first click after an open moves every view to the
// clicked line, and the merged C-scan's CSV holds every line's frames, a cell per beam and line.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "commonUI/MessageBox.h"
#include "config/scan/Scan.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/slice/SampleSearch.h"
#include "hreports/csv/CSVDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "session/Box.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include <QAbstractItemModel>
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace rasterlines {

using namespace zor;
using shelltest::spin;
using shelltest::raster::lineStepMm;
using shelltest::raster::loud;
using shelltest::raster::Raster;
using shelltest::raster::settled;

const Raster rasters[] = {{{5, 10, 20}, {24, 24, 12}}, {{5, 10, 20, 20}, {24, 24, 20, 12}}};

QString csvAnswer;
QString answerCsvDialog(bool, QWidget*, const QString&, const QString&, const QString&)
{
    return csvAnswer;
}

class SampleRasterLinesTest : public shelltest::raster::Window<::testing::TestWithParam<int>>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    // The parameter: the raster's place in the table times 10, plus a line counted from 1 for the tests of one.
    int rasterIndex() const { return GetParam() / 10; }
    const Raster& raster() const { return rasters[rasterIndex()]; }
    int lineCount() const { return raster().lines(); }

    // The recording of the raster, made once.
    QString recording()
    {
        if (made.count(rasterIndex()))
            return made[rasterIndex()];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made[rasterIndex()] =
            shelltest::raster::record(folder->path(), QStringLiteral("raster%1").arg(lineCount()), raster(),
                                      QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[rasterIndex()];
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open()); }
    // A fresh open of a copy of the recording, its views found.
    void open()
    {
        const QString source = recording();
        ASSERT_FALSE(source.isEmpty());
        openCopy(
            source, QStringLiteral("raster%1.duzozi").arg(++opened),
            [&] {
                cScan = shelltest::viewOf<HCScan>(window);
                return cScan && cScan->widget();
            },
            "the layout's merged C-scan, C-scan and A-scan");
    }
    void TearDown() override
    {
        config::CSVDoc::setFileDialog(nullptr);
        SheetReport::setFileDialog(nullptr);
        Window::TearDown();
    }

    static HViewCursor* cursorOf(HView* view, const std::function<bool(HViewCursor*)>& which)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (HViewCursor* cursor = view->cursorManager().cursorAt(i); cursor && which(cursor))
                return cursor;
        return nullptr;
    }
    int indexFrameOf(const QString& cursorName) const
    {
        param::Transaction guard;
        session::Cursor* cursor = session().cursorByName(cursorName);
        return cursor ? cursor->point[0u]->indexFrame() : -1;
    }
    double indexOf(const QString& cursorName) const
    {
        param::Transaction guard;
        session::Cursor* cursor = session().cursorByName(cursorName);
        return cursor ? cursor->point[0u]->indexEncoder() : std::nan("");
    }
    // Where the cursor is drawn on the merged picture, or (-100, -100) for a cursor not placed.
    QPoint drawnAt(HViewCursor* cursor) const
    {
        QPoint at(-100, -100);
        cursor->pixelOfPlacedFirstPoint(at.rx(), at.ry());
        return at;
    }

    // The merged picture once drawn with every line's echo, from the view's own painting, its cursors hidden.
    bool settledEchoes(int avoid, int& x, QVector<QPair<int, int>>& runs) const
    {
        return shelltest::raster::wholeMergedPicture(merged, lineCount(), avoid, x, runs);
    }
    // A row the view reads as the line's, at least 5 pixels from the row `avoid` (a press there would take that
    // cursor): the nearest such to the middle of the line's echo in that column.
    int rowOf(int line, int x, const QPair<int, int>& run, int avoid) const
    {
        const int middle = (run.first + run.second) / 2;
        for (int d = 0; d < merged->viewState().imageHeight; ++d)
            for (const int r : {middle - d, middle + d}) {
                if (r < 0 || r >= merged->viewState().imageHeight || std::abs(r - avoid) < 5)
                    continue;
                int px = x;
                int py = r;
                merged->mirrorPoint(px, py);
                double index = -1.0;
                if (merged->indexPositionUnderPixel(px, py, index) && index == line * lineStepMm)
                    return r;
            }
        return -1;
    }
    // The A-scan's gate of that short name.
    session::Cursor* aScanGate(const QString& shortName) const
    {
        param::Transaction guard;
        session::Cursor* gate = nullptr;
        for (session::Cursor* c : session().cursors.cursorsOfView(aScan->viewName()))
            if (c->shortName.get().value() == shortName)
                gate = c;
        return gate;
    }
    QDoubleSpinBox* barNamed(const QString& prefix) const { return shelltest::raster::barNamed(window, prefix); }
    // The first visible Index Frame bar the window lists.
    QDoubleSpinBox* firstIndexBar() const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible())
                return bar->spinBox();
        return nullptr;
    }
    // The bars a user sets the A-scan's beam, scan frame and line with.
    struct AScanBars
    {
        QDoubleSpinBox* law = nullptr;
        QDoubleSpinBox* frame = nullptr;
        QDoubleSpinBox* line = nullptr;
    };
    AScanBars aScanBars() const
    {
        return {barNamed(QStringLiteral("Focal Law")), barNamed(QStringLiteral("Scan Frame")), firstIndexBar()};
    }
    // What the A-scan's G1 reads, to one decimal, with the A-scan on that beam, scan frame and line (the bars set
    // there by the caller), once it reads `expected`: the gate's amplitude is written after its place, so the
    // reading is waited for to settle on the expected one, and the last one read is what a lasting difference
    // reports. Empty while G1's peak names no such beam and frames.
    QString g1Reading(session::Cursor* g1, int law, int scanFrame, int line, const QString& expected) const
    {
        QString gate;
        spin(
            [&] {
                param::Transaction guard;
                // The A-scan on this beam, frame and line, and G1's echo there.
                session::Cursor* master = session().cursorByName(aScan->masterCursorName());
                if (!master || aScan->isRendering())
                    return false;
                const session::CursorPos& at = *master->point[0u];
                // G1's peak record names the beam and the frames it was found on: a record of the last frame read
                // must not pass for this one.
                if (at.focalLaw() != law || at.scanFrame() != scanFrame || at.indexFrame() != line ||
                    !g1->peakFound.get().value() || g1->peak.focalLaw() != law || g1->peak.scanFrame() != scanFrame ||
                    g1->peak.indexFrame() != line)
                    return false;
                gate = QString::number(g1->peak.amplitude(), 'f', 1);
                return gate == expected;
            },
            5000);
        return gate;
    }
    QVector<QSet<int>> recordedPositions() const { return shelltest::raster::recordedPositions(file(), lineCount()); }
    QList<double> indexFrameBars() const { return shelltest::raster::indexFrameBars(window); }
    std::string barsText() const
    {
        QStringList t;
        for (const double v : indexFrameBars())
            t << QString::number(v);
        return t.join(QLatin1Char(' ')).toStdString();
    }
    bool everyBarReads(int line) const
    {
        const QList<double> bars = indexFrameBars();
        return bars.size() >= 2 && std::all_of(bars.begin(), bars.end(), [&](double v) { return v == line + 1; });
    }
    // Every view on the line: every Index Frame bar names it and the views' cursors read it.
    void expectEveryViewOn(int line)
    {
        EXPECT_TRUE(spin([&] { return everyBarReads(line); }, 5000)) << "the Index Frame bars read " << barsText();
        for (HView* view : {static_cast<HView*>(aScan), static_cast<HView*>(cScan), static_cast<HView*>(merged)})
            EXPECT_TRUE(spin([&] { return indexFrameOf(view->masterCursorName()) == line; }, 5000))
                << "the cursor of view type " << view->viewType() << " on line "
                << indexFrameOf(view->masterCursorName()) + 1;
    }
    QString reportText(const QString& name) { return shelltest::raster::reportText(window, copy.filePath(name)); }
    // The index frame bar of the first view that shows one, set as a user types it.
    void setIndexFrameBar(int line)
    {
        if (QDoubleSpinBox* bar = firstIndexBar())
            bar->setValue(line + 1);
    }
    void cScanColumns(const QImage& picture, QSet<int>& echo, QSet<int>& empty) const
    {
        shelltest::raster::cScanColumns(cScan, picture, 0, echo, empty);
    }
    // The C-scan draws the line's recorded frames, each at its scan position with the hole's echo, and no data at the
    // positions the line did not record: what the screen shows, and the view's own painting.
    void expectCScanShowsLine(int line, const QVector<QSet<int>>& recorded)
    {
        for (const bool ownPainting : {false, true}) {
            QSet<int> echo;
            QSet<int> empty;
            QElapsedTimer waited;
            waited.start();
            bool seen = false;
            const bool drawn = spin(
                [&] {
                    if (seen)
                        return true;
                    echo.clear();
                    empty.clear();
                    QImage picture = settled(cScan);
                    if (ownPainting) {
                        shelltest::hideCursors(cScan);
                        picture = cScan->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    }
                    cScanColumns(picture, echo, empty);
                    seen = echo == recorded[line];
                    return seen;
                },
                15000);
            EXPECT_TRUE(drawn) << (ownPainting ? "its painting: " : "on the screen: ") << "line " << line + 1 << ": "
                               << echo.size() << " columns with the echo, " << recorded[line].size()
                               << " recorded, after " << waited.elapsed() << " ms";
            if (!drawn)
                return;
            for (int k = 0; k < cScan->viewDataDims().frameQty; ++k)
                EXPECT_EQ(empty.contains(k), !recorded[line].contains(k)) << "scan position " << k;
        }
    }
    // A plain click on the line in the merged C-scan, by its echo, away from the view's own cursor.
    void clickOnLine(int line)
    {
        HViewCursor* own =
            cursorOf(merged, [&](HViewCursor* c) { return c->name() == merged->cursorManager().currentCursorName(); });
        const QPoint avoid = own ? drawnAt(own) : QPoint(-100, -100);
        int x = 0;
        QVector<QPair<int, int>> runs;
        ASSERT_TRUE(settledEchoes(avoid.x(), x, runs)) << "the hole's echo on every line";
        const int y = rowOf(line, x, runs[line], avoid.y());
        ASSERT_GE(y, 0) << "a row of line " << line + 1 << " off the view's cursor";
        QTest::mouseClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    static QTemporaryDir* folder;
    static std::map<int, QString> made;
    int opened = 0;
    HCScan* cScan = nullptr;
};

QTemporaryDir* SampleRasterLinesTest::folder = nullptr;
std::map<int, QString> SampleRasterLinesTest::made;

// A fresh open for each case, the first click on the line in its parameter.
class SampleRasterFirstClickTest : public SampleRasterLinesTest
{
protected:
    // The line clicked, counted from 0; the first one after a bar took the views to the last.
    int clickedLine() const { return GetParam() % 10 - 1; }
};

// After a fresh open, the user's first plain click on a line's echo moves the crosshair there and every view with
// it: the bars name the line and the views' cursors read it. So for each line but the first (where the views
// already stand), and after a bar took the views to the last line, for the first.
TEST_P(SampleRasterFirstClickTest, theFirstClickAfterAnOpenMovesEveryViewToTheClickedLine)
{
    const QVector<QSet<int>> recorded = recordedPositions();
    for (int q = 0; q < lineCount(); ++q)
        ASSERT_EQ(recorded[q].size(), raster().positions[q]) << "line " << q + 1;
    const int line = clickedLine();
    ASSERT_LT(line, lineCount());
    // After the open, as the user first sees them: every view on the first line.
    ASSERT_NO_FATAL_FAILURE(expectEveryViewOn(0));
    if (line == 0) {
        // The bar first: the views go to the last line.
        int x = 0;
        QVector<QPair<int, int>> runs;
        ASSERT_TRUE(settledEchoes(-100, x, runs));
        const int last = lineCount() - 1;
        setIndexFrameBar(last);
        ASSERT_TRUE(spin([&] { return everyBarReads(last); }, 5000)) << "the bars read " << barsText();
        expectEveryViewOn(last);
        expectCScanShowsLine(last, recorded);
    }
    HViewCursor* cross =
        cursorOf(merged, [](HViewCursor* c) { return c->cursorType() == enums::CursorType::CROSS_HAIR; });
    ASSERT_TRUE(cross);
    ASSERT_NO_FATAL_FAILURE(clickOnLine(line));
    ASSERT_TRUE(spin([&] { return indexOf(cross->name()) == line * lineStepMm; }, 5000))
        << "the crosshair on line " << line + 1 << ", read " << indexOf(cross->name()) << " mm";
    expectEveryViewOn(line);
    expectCScanShowsLine(line, recorded);
}

// View > Export to CSV... of the merged C-scan writes a row per scan position and, in each, a cell per beam of every
// line, the header naming each cell's line: a line's cells hold numbers at the positions it recorded (the beams its
// gate reads; the loudest the hole's beam where the hole shows) and none elsewhere.
// Told that another program cut the recording, the user reads the first frame it lost as the bars count it: by
// its line's Index Frame and its Scan Frame, both from 1.
TEST_P(SampleRasterLinesTest, theLossMessageNamesTheFirstLostFrameAsTheBarsCountIt)
{
    const QVector<QSet<int>> recorded = recordedPositions();
    const int last = lineCount() - 1;
    QString path;
    {
        param::Transaction guard;
        path = file()->get().absoluteFilePath();
    }
    // The cut keeps the file up to a frame in the middle of the last line, as the index places it; the frames it
    // takes away are those the index places behind the cut, the first of them the lowest id among them.
    qint64 cut = 0;
    quint64 firstLost = 0;
    int frames = 0;
    int lostCount = 0;
    {
        Storage reader(path, Storage::ReadOnly);
        const qint64 frameSize = reader.readFrame(reader.frameIds().first()).size();
        const QHash<quint64, qint64> index = reader.lockFrameIndex();
        reader.unlockFrameIndex(false);
        frames = index.size();
        int n = 0;
        {
            param::Transaction guard;
            n = int(file()->config().encoders().scanAxis.frameQty.get().value());
        }
        QVector<qint64> lastLine;
        for (auto it = index.begin(); it != index.end(); ++it)
            if (int(it.key() / quint64(n)) == last)
                lastLine.append(it.value());
        ASSERT_GT(lastLine.size(), 2);
        std::sort(lastLine.begin(), lastLine.end());
        cut = lastLine[lastLine.size() / 2];
        firstLost = std::numeric_limits<quint64>::max();
        for (auto it = index.begin(); it != index.end(); ++it)
            if (it.value() + frameSize > cut) {
                firstLost = std::min(firstLost, it.key());
                ++lostCount;
            }
        ASSERT_GT(lostCount, 0);
        ASSERT_LT(lostCount, frames);
    }
    // The lost frame's line and place on it, as the recording's lines hold them.
    int line = -1;
    int position = -1;
    for (int q = 0; q < lineCount(); ++q)
        for (const int k : recorded[q]) {
            param::Transaction guard;
            const quint64 n = file()->config().encoders().scanAxis.frameQty.get().value();
            if (quint64(q) * n + quint64(k) == firstLost) {
                line = q;
                position = k;
            }
        }
    ASSERT_GE(line, 0) << "frame " << firstLost << " is on no recorded line";

    ASSERT_TRUE(QFile::resize(path, cut));
    // The bars move the views to the first lost frame, whose read finds the loss.
    AnalysisBarCursor* indexBar = nullptr;
    AnalysisBarCursor* scanBar = nullptr;
    shelltest::raster::frameBars(window, indexBar, scanBar);
    ASSERT_NE(indexBar, nullptr);
    ASSERT_NE(scanBar, nullptr);
    ASSERT_LE(line + 1, indexBar->spinBox()->maximum());
    ASSERT_LE(position + 1, scanBar->spinBox()->maximum());
    indexBar->spinBox()->setValue(line + 1);
    scanBar->spinBox()->setValue(position + 1);
    // A read of the recording's first lost frame finds the loss, and is refused in the same words.
    const QString name = QStringLiteral("Index Frame %1, Scan Frame %2").arg(line + 1).arg(position + 1);
    QString refused;
    try {
        file()->storage().readFrame(firstLost);
    } catch (const zor::Exception& e) {
        refused = e.message();
    }
    EXPECT_TRUE(refused.endsWith(QStringLiteral("the file changed on disk: %1 lies past its present end").arg(name)))
        << qPrintable(refused);
    const auto box = [&] {
        for (const shelltest::Shown& message : shown.messages)
            if (message.title == QStringLiteral("Error reading file"))
                return message.text;
        return QString();
    };
    ASSERT_TRUE(spin([&] { return !box().isEmpty(); }, 15000)) << "no box tells the loss";
    const QString words = box();
    EXPECT_TRUE(words.endsWith(QStringLiteral("changed on disk: another program made it shorter while it was open, "
                                              "and %1 of its %2 frames cannot be read any more, the first of them "
                                              "%3. Close the file and open it again.")
                                   .arg(lostCount)
                                   .arg(frames)
                                   .arg(name)))
        << qPrintable(words);
    // The bars read the frame the words name.
    EXPECT_EQ(indexBar->spinBox()->value(), line + 1);
    EXPECT_EQ(scanBar->spinBox()->value(), position + 1);
    // The box the test looked for, again should another read find the loss; any other one fails the test.
    shown.collect();
    shown.take([&](const shelltest::Shown& message) {
        return message.title == QStringLiteral("Error reading file") && message.text == words;
    });
}

TEST_P(SampleRasterLinesTest, theMergedCsvHoldsEveryLinesFramesInItsOwnCells)
{
    const QVector<QSet<int>> recorded = recordedPositions();
    int beams = 0;
    int positions = 0;
    {
        param::Transaction guard;
        beams = view::viewScan(merged->viewDataDims()).interExitPointList.get().size();
        positions = int(file()->config().encoders().scanAxis.frameQty.get().value());
    }
    ASSERT_EQ(beams, 31);
    // Once the merged view drew every line's echo, as the user sees it before the export.
    int x = 0;
    QVector<QPair<int, int>> runs;
    ASSERT_TRUE(settledEchoes(-100, x, runs));
    // The menu's command, on the merged view's frame once a click made it the active one.
    QTest::mouseClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QAction* command = nullptr;
    ASSERT_TRUE(spin(
        [&] {
            command = gui::Actions::action(QStringLiteral("view_exportToCSV"), window->tabWidget());
            return command && command->isEnabled();
        },
        5000));
    csvAnswer = copy.filePath(QStringLiteral("merged.csv"));
    config::CSVDoc::setFileDialog(&answerCsvDialog);
    command->trigger();
    QFile written(csvAnswer);
    ASSERT_TRUE(spin([&] { return written.exists() && !merged->isExporting(); }, 30000));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArrayList rows = written.readAll().split('\n');
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    int header = -1;
    for (int k = 0; k < rows.size() && header < 0; ++k)
        header = rows.at(k).startsWith("# Scan Frame // Index Frame ->,") ? k : -1;
    ASSERT_GE(header, 0);
    const int cells = beams * lineCount();
    // The header: each cell's line (counted from 0, as the rows count the scan positions).
    const QByteArrayList lineOfCell = rows.at(header).split(',');
    ASSERT_EQ(lineOfCell.size(), cells + 1) << rows.at(header).constData();
    for (int c = 0; c < cells; ++c)
        ASSERT_EQ(lineOfCell.at(c + 1).toInt(), c / beams) << "cell " << c;
    // A row per scan position, no more.
    ASSERT_EQ(rows.size() - header - 1, positions);
    const int holeBeam = sample::SampleMaker::holes().first().beam;
    for (int k = 0; k < positions; ++k) {
        const QByteArrayList row = rows.at(header + 1 + k).split(',');
        ASSERT_EQ(row.size(), cells + 1) << "scan position " << k;
        ASSERT_EQ(row.at(0).toInt(), k);
        for (int line = 0; line < lineCount(); ++line) {
            int filled = 0;
            int loudest = -1;
            double most = -1.0;
            for (int b = 0; b < beams; ++b) {
                const QByteArray& cell = row.at(1 + line * beams + b);
                if (cell.isEmpty())
                    continue;
                ++filled;
                if (cell.toDouble() > most) {
                    most = cell.toDouble();
                    loudest = b;
                }
            }
            if (!recorded[line].contains(k)) {
                EXPECT_EQ(filled, 0) << "line " << line + 1 << " did not record scan position " << k;
                continue;
            }
            EXPECT_GT(filled, 0) << "line " << line + 1 << " at scan position " << k;
            if (most >= 15.0)
                EXPECT_NEAR(loudest, holeBeam, 2) << "line " << line + 1 << " at scan position " << k;
        }
    }
    // The hole shows on every line where it recorded the middle of the scan.
    for (int line = 0; line < lineCount(); ++line) {
        const int k = *std::min_element(recorded[line].begin(), recorded[line].end()) + raster().positions[line] / 2;
        const QByteArrayList row = rows.at(header + 1 + k).split(',');
        double most = 0.0;
        for (int b = 0; b < beams; ++b)
            most = std::max(most, row.at(1 + line * beams + b).toDouble());
        EXPECT_GT(most, 15.0) << "the hole's echo on line " << line + 1 << " at scan position " << k;
    }
    // Cell b of a line is beam b: each cell with a value reads what the A-scan's G1 reads on that beam, at that scan
    // position and line. Checked on the first and the last line, in the middle of each.
    session::Cursor* g1 = aScanGate(QStringLiteral("G1"));
    const AScanBars bars = aScanBars();
    ASSERT_TRUE(g1 && bars.law && bars.frame && bars.line);
    for (const int line : {0, lineCount() - 1}) {
        const int k = *std::min_element(recorded[line].begin(), recorded[line].end()) + raster().positions[line] / 2;
        const QByteArrayList row = rows.at(header + 1 + k).split(',');
        bars.line->setValue(line + 1);
        bars.frame->setValue(k + 1);
        int compared = 0;
        for (int b = 0; b < beams; ++b) {
            const QByteArray& cell = row.at(1 + line * beams + b);
            if (cell.isEmpty())
                continue;
            ++compared;
            bars.law->setValue(b + 1);
            const QString gate = g1Reading(g1, b, k, line, QString::number(cell.toDouble(), 'f', 1));
            EXPECT_EQ(QString::number(cell.toDouble(), 'f', 1).toStdString(), gate.toStdString())
                << "line " << line + 1 << ", scan position " << k << ": the CSV's cell of beam " << b + 1
                << " against the A-scan's G1 on that beam";
        }
        EXPECT_GT(compared, 0) << "line " << line + 1 << " at scan position " << k;
    }
}

// The merged picture holds beam b of a line in cell b of the line's cells, every beam, the first and the last
// included: at a scan position only that line recorded, each cell the view holds for the line with a value reads
// what the A-scan's G1 reads on its beam, and the merged cursor's look-up names that cell for the beam.
TEST_P(SampleRasterLinesTest, theMergedPictureHoldsEveryBeamOfALineInItsOwnCell)
{
    const QVector<QSet<int>> recorded = recordedPositions();
    int beams = 0;
    {
        param::Transaction guard;
        beams = view::viewScan(merged->viewDataDims()).interExitPointList.get().size();
    }
    ASSERT_GT(beams, 1);
    int x = 0;
    QVector<QPair<int, int>> runs;
    ASSERT_TRUE(settledEchoes(-100, x, runs));
    session::Cursor* g1 = aScanGate(QStringLiteral("G1"));
    const AScanBars bars = aScanBars();
    ASSERT_TRUE(g1 && bars.law && bars.frame && bars.line);
    const datasource::SliceList held = merged->storedSliceList().list;
    int checked = 0;
    for (int line = 0; line < lineCount(); ++line) {
        // The middle one of the scan positions no other line recorded: there the line's cells hold its beams alone.
        QList<int> alone;
        for (const int k : recorded[line]) {
            bool shared = false;
            for (int other = 0; other < lineCount(); ++other)
                shared |= other != line && recorded[other].contains(k);
            if (!shared)
                alone.append(k);
        }
        if (alone.isEmpty())
            continue;
        std::sort(alone.begin(), alone.end());
        const int k = alone.at(alone.size() / 2);
        SCOPED_TRACE(testing::Message() << "line " << line + 1 << ", scan position " << k);
        // The line's first cell, where the cumulator places the line.
        const int cells = merged->viewState().samplesPerLine;
        qint64 first = -1;
        {
            param::Transaction guard;
            datasource::CumulatorSettings settings;
            view::merged::fillCumulator(merged->viewDataDims(), false, double(cells), settings);
            first =
                datasource::PositionBasedCumulator::indexRow(settings, qint32(std::lround(line * lineStepMm * 1000.0)));
        }
        ASSERT_GE(first, 0);
        ASSERT_LE(first + beams, cells);
        ASSERT_GT(held.slices.size(), k);
        const datasource::Slice& column = held.slices.at(k);
        ASSERT_GE(qint64(column.count()), first + beams);
        bars.line->setValue(line + 1);
        bars.frame->setValue(k + 1);
        for (int b = 0; b < beams; ++b) {
            const hcl::Bucket sample = column.at(quint32(first + b));
            // The cell the merged cursor reads for the beam.
            EXPECT_EQ(merged->beamCellOfLine(line * lineStepMm, b), first + b)
                << "the look-up's cell of beam " << b + 1;
            if (sample > datasource::SampleSearch::fullScale)
                continue;
            bars.law->setValue(b + 1);
            const QString gate = g1Reading(g1, b, k, line, QString::number(double(sample) * 200.0 / 32752.0, 'f', 1));
            EXPECT_EQ(QString::number(double(sample) * 200.0 / 32752.0, 'f', 1).toStdString(), gate.toStdString())
                << "the picture's cell " << b + 1 << " of the line against the A-scan's G1 on beam " << b + 1;
            ++checked;
        }
    }
    // At least one line's echo was read against the A-scan.
    EXPECT_GT(checked, 0);
}

// The merged C-scan's cursor, put by a double click on a line's echo, reads the amplitude of the cell it is drawn on:
// there the hole's beam of that line, as the A-scan's G1 reads it on the same beam, frame and line; on every line.
TEST_P(SampleRasterLinesTest, theMergedCursorReadsTheAmplitudeOfTheLinesEchoItIsDrawnOn)
{
    const QString name = merged->cursorManager().currentCursorName();
    HViewCursor* cursor = cursorOf(merged, [&](HViewCursor* c) { return c->name() == name; });
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(dynamic_cast<HSinglePositionDisplay*>(cursor->peakDisplay())) << "the merged cursor's peak tag";
    // What the merged cursor's tag reads, its number or NaN when it reads no number.
    const auto mergedReading = [&](QString* text) {
        param::Transaction guard;
        session::Cursor* c = session().cursorByName(name);
        // The cursor makes its tag again as its view rebuilds its labels: the one it has now.
        auto* peak = dynamic_cast<HSinglePositionDisplay*>(cursor->peakDisplay());
        *text = c && peak ? peak->text(*c) : QString();
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("(-?[0-9]+(\\.[0-9]+)?) ?%$")).match(*text);
        return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
    };
    struct Point
    {
        int law = -1;
        int scanFrame = -1;
        int indexFrame = -1;
    };
    const auto pointOf = [&](const QString& cursorName) {
        param::Transaction guard;
        Point p;
        if (session::Cursor* c = session().cursorByName(cursorName)) {
            p.law = c->point[0u]->focalLaw();
            p.scanFrame = c->point[0u]->scanFrame();
            p.indexFrame = c->point[0u]->indexFrame();
        }
        return p;
    };
    HViewCursor* own = cursorOf(merged, [&](HViewCursor* c) { return c->name() == name; });
    int x = 0;
    QVector<QPair<int, int>> runs;
    ASSERT_TRUE(settledEchoes(own ? drawnAt(own).x() : -100, x, runs));
    const int holeBeam = sample::SampleMaker::holes().first().beam;
    for (int line = 0; line < lineCount(); ++line) {
        SCOPED_TRACE(QStringLiteral("line %1").arg(line + 1).toStdString());
        QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(x, (runs[line].first + runs[line].second) / 2));
        ASSERT_TRUE(spin([&] { return pointOf(name).indexFrame == line; }, 5000));
        const Point at = pointOf(name);
        ASSERT_NEAR(at.law, holeBeam, 3) << "on the hole's beam";
        // The A-scan on the same beam and frame, through its bars; the line follows the merged cursor.
        QDoubleSpinBox* lawBar = barNamed(QStringLiteral("Focal Law"));
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        ASSERT_TRUE(lawBar && frameBar);
        lawBar->setValue(at.law + 1);
        frameBar->setValue(at.scanFrame + 1);
        const QString aMaster = aScan->masterCursorName();
        ASSERT_TRUE(spin(
            [&] {
                const Point a = pointOf(aMaster);
                return a.law == at.law && a.scanFrame == at.scanFrame && a.indexFrame == line;
            },
            5000))
            << "the A-scan on law " << pointOf(aMaster).law << ", frame " << pointOf(aMaster).scanFrame << ", line "
            << pointOf(aMaster).indexFrame + 1;
        // G1's amplitude as its tag reads it, once the A-scan measured that frame.
        double gate = std::nan("");
        session::Cursor* g1 = aScanGate(QStringLiteral("G1"));
        ASSERT_TRUE(g1);
        QString text;
        double read = std::nan("");
        EXPECT_TRUE(spin(
            [&] {
                {
                    param::Transaction guard;
                    gate = g1->peakFound.get().value() ? std::round(g1->peak.amplitude() * 10.0) / 10.0 : std::nan("");
                }
                read = mergedReading(&text);
                return gate > 15.0 && read == gate;
            },
            5000))
            << "the merged cursor's tag reads \"" << qPrintable(text) << "\", the A-scan's G1 " << gate << " %";
    }
}

// An annotation box marked on the merged C-scan and left alone stays over the same stretch of the picture whichever
// Index Frame the bars show: its drawn edges across the index lie where the view's ruler puts its corners, inside
// the raster, its table row and the annotation CSV read the Center Index of its drawn middle, and it measures the
// echoes it covers.
TEST_P(SampleRasterLinesTest, aMergedBoxStaysWhereItWasPutAndMeasuresWhatItCoversOnEveryIndexFrame)
{
    AnnotationWidget* dock = window->annotationDock();
    ASSERT_TRUE(dock);
    dock->show();
    const QString name = merged->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = cursorOf(merged, [&](HViewCursor* c) { return c->name() == name; });
    ASSERT_TRUE(box);
    QDoubleSpinBox* indexBar = shelltest::raster::indexBar(window);
    ASSERT_TRUE(indexBar);
    const auto sessionBox = [&] { return dynamic_cast<session::Box*>(session().cursorByName(name)); };
    settled(merged);
    // The ruler across the index: its value at the two ends of the picture's index axis, before mirroring.
    const bool indexDown = merged->viewState().orientation <= 1;
    float lo = 0.0f;
    float hi = 0.0f;
    merged->axisLimits(!indexDown, lo, hi);
    const int across = indexDown ? merged->viewState().imageHeight : merged->viewState().imageWidth;
    ASSERT_GT(across, 0);
    const double mmPerPixel = std::abs(double(hi) - double(lo)) / across;
    // The pixels across the index where the ruler reads a value, the picture mirrored as the view shows it.
    const auto rulerPixel = [&](double value) {
        int x = int(std::floor((value - lo) / (double(hi) - lo) * across));
        int y = x;
        merged->mirrorPoint(x, y);
        return indexDown ? y : x;
    };
    // The rows (or columns) across the index where the box's own pixels lie: the picture with only the box shown
    // against the one with every cursor hidden.
    const auto drawnAcross = [&](int& first, int& last) {
        QImage bare;
        QImage shown;
        return spin(
            [&] {
                shelltest::hideCursors(merged);
                merged->widget()->repaint();
                bare = merged->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                box->setVisible(true);
                merged->widget()->repaint();
                shown = merged->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                // The box's edges along the scan are its longest runs of own pixels across the index; its name
                // and handles lie beside them.
                QVector<int> count(across + 1, 0);
                for (int y = 0; y < std::min(bare.height(), shown.height()); ++y)
                    for (int x = 0; x < std::min(bare.width(), shown.width()); ++x)
                        if (bare.pixel(x, y) != shown.pixel(x, y))
                            ++count[std::min(indexDown ? y : x, across)];
                const int longest = *std::max_element(count.begin(), count.end());
                first = across;
                last = -1;
                for (int i = 0; i < across; ++i)
                    if (longest > 4 && count[i] >= longest * 4 / 5) {
                        first = std::min(first, i);
                        last = std::max(last, i);
                    }
                return last >= 0 && !merged->isRendering();
            },
            10000);
    };
    const auto cellOfColumn = [](const QStringList& header, const QStringList& row, const QString& column) {
        const int c = int(header.indexOf(column));
        return c >= 0 && c < row.size() ? row[c] : QString();
    };
    int firstDrawn = -1;
    int lastDrawn = -1;
    QString firstCentre;
    for (int line = 0; line < lineCount(); ++line) {
        SCOPED_TRACE(QStringLiteral("Index Frame %1").arg(line + 1).toStdString());
        indexBar->setValue(line + 1);
        ASSERT_TRUE(spin([&] { return everyBarReads(line); }, 5000)) << "the bars read " << barsText();
        // Where it stands on this frame.
        double low = 0.0;
        double high = 0.0;
        QString centre;
        QString max;
        const auto read = [&] {
            param::Transaction guard;
            session::Box* b = sessionBox();
            if (!b || !b->wasPositioned.get().value())
                return false;
            low = b->minimumAlong(session::Box::INDEX);
            high = b->maximumAlong(session::Box::INDEX);
            centre = b->centerIndexText();
            max = b->maxText();
            return b->boxMaxValue.hasResult();
        };
        ASSERT_TRUE(spin(
            [&] { return read() || (sessionBox()->wasPositioned.get().value() && !merged->isRendering()); }, 10000))
            << "the box placed";
        EXPECT_GE(low, std::min(lo, hi) - 1e-6) << "the box inside the raster";
        EXPECT_LE(high, std::max(lo, hi) + 1e-6) << "the box inside the raster";
        EXPECT_GT(high - low, 4 * mmPerPixel) << "a box, not a line";
        int first = 0;
        int last = 0;
        ASSERT_TRUE(drawnAcross(first, last)) << "the box drawn";
        // Its edges where the ruler puts its corners, a pixel either way for the pen.
        const int a = rulerPixel(low);
        const int z = rulerPixel(high);
        EXPECT_NEAR(first, std::min(a, z), 1) << "the box's edge at " << std::min(low, high) << " mm";
        EXPECT_NEAR(last, std::max(a, z), 1) << "the box's edge at " << std::max(low, high) << " mm";
        // It measures the hole's echo where it covers a line's beams, as the picture shows them, and nothing
        // between the lines.
        bool coversALine = false;
        for (int i = first + 1; i < last && !coversALine; ++i) {
            int x = indexDown ? 0 : i;
            int y = indexDown ? i : 0;
            merged->mirrorPoint(x, y);
            double index = 0.0;
            coversALine = merged->indexPositionUnderPixel(x, y, index);
        }
        if (coversALine) {
            EXPECT_TRUE(spin(read, 10000)) << "the box measured";
            EXPECT_GT(QString(max).remove(QLatin1Char('%')).toDouble(), 15.0)
                << "its maximum reads " << qPrintable(max);
        } else {
            EXPECT_EQ(max.toStdString(), "--") << "a box between the lines";
        }
        // The Center Index is that of the drawn middle, within a pixel and a half.
        const auto rulerAt = [&](int pixel) {
            int x = pixel;
            int y = pixel;
            merged->mirrorPoint(x, y);
            return lo + ((indexDown ? y : x) + 0.5) / across * (double(hi) - lo);
        };
        EXPECT_NEAR(QString(centre).remove(QStringLiteral(" mm")).toDouble(), (rulerAt(first) + rulerAt(last)) / 2,
                    1.5 * mmPerPixel)
            << "Center Index " << qPrintable(centre);
        if (line == 0) {
            firstDrawn = first;
            lastDrawn = last;
            firstCentre = centre;
        } else {
            EXPECT_EQ(first, firstDrawn) << "drawn where it was on Index Frame 1";
            EXPECT_EQ(last, lastDrawn) << "drawn where it was on Index Frame 1";
            EXPECT_EQ(centre, firstCentre);
        }
        // The table row and the annotation CSV read the same Center Index.
        QAbstractItemModel* model = dock->table()->model();
        ASSERT_TRUE(spin([&] { return model->rowCount() == 1; }, 5000));
        QStringList header;
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c) {
            header << model->headerData(c, Qt::Horizontal).toString();
            row << model->index(0, c).data().toString();
        }
        const QString tableCentre = cellOfColumn(header, row, QStringLiteral("Center Index"));
        EXPECT_EQ(tableCentre, centre) << "the table row";
        const QString csvPath = copy.filePath(QStringLiteral("annotations%1.csv").arg(line));
        dock->exportAnnotCSV(csvPath);
        QFile csv(csvPath);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text)) << "the annotation CSV";
        const QStringList rows = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(rows.size(), 2);
        const QRegularExpression separator(QStringLiteral("[,;\t]"));
        int named = 0;
        while (named + 1 < rows.size() && !rows[named].startsWith(QStringLiteral("Name")))
            ++named;
        ASSERT_LT(named + 1, rows.size()) << "the CSV's header and the box's row";
        const QString csvCentre = cellOfColumn(rows[named].split(separator), rows[named + 1].split(separator),
                                               QStringLiteral("Center Index"));
        EXPECT_TRUE(csvCentre.startsWith(QString(centre).remove(QStringLiteral(" mm"))))
            << "the CSV's Center Index " << qPrintable(csvCentre) << ", the box's " << qPrintable(centre);
    }
}

// The fixture's catcher of messages, after the open and after the sample maker left the queue without a presenter
// (as a first recording in a process does): a message posted to the queue while none shows it, one posted through
// the widget layer (which then installs its own presenter) and a box the program opens itself each fail the
// fixture's check at the end of the test, by their words.
class SampleRasterCatcherTest : public SampleRasterLinesTest
{
};

TEST_P(SampleRasterCatcherTest, aMessageAfterTheOpenFailsTheFixture)
{
    EXPECT_EQ(gui::MessageQueue::presenter(), &shown) << "the catcher holds the queue after the open";
    gui::MessageQueue::setPresenter(nullptr);
    gui::postMessage(gui::MessageQueue::Warning, QStringLiteral("posted while none shows it"),
                     QStringLiteral("Queued"));
    gui::MessageBox::postMessage(gui::MessageQueue::Warning, QStringLiteral("posted through the widget layer"),
                                 QStringLiteral("Posted"));
    QTimer::singleShot(0, [] { gui::MessageBox::warning(QStringLiteral("a box of its own"), QStringLiteral("Box")); });
    ASSERT_TRUE(spin(
        [&] {
            shown.collect();
            return shown.messages.size() >= 3;
        },
        10000))
        << shown.messages.size() << " messages caught";
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is closed";
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        shown.expectNone();
    }
    QStringList told;
    for (int i = 0; i < failures.size(); ++i) {
        EXPECT_TRUE(failures.GetTestPartResult(i).nonfatally_failed());
        // Its words after the check's own first line ("Failed").
        told << QString::fromStdString(failures.GetTestPartResult(i).message()).section(QLatin1Char('\n'), 1);
    }
    told.sort();
    EXPECT_EQ(told, QStringList({QStringLiteral("unexpected message: Box: a box of its own"),
                                 QStringLiteral("unexpected message: Posted: posted through the widget layer"),
                                 QStringLiteral("unexpected message: Queued: posted while none shows it")}))
        << qPrintable(told.join(QLatin1Char('\n')));
    EXPECT_EQ(gui::MessageQueue::presenter(), &shown) << "the catcher holds the queue again";
}

INSTANTIATE_TEST_SUITE_P(Rasters, SampleRasterCatcherTest, ::testing::Values(0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(rasters[info.param / 10].lines()) + "Lines";
                         });

INSTANTIATE_TEST_SUITE_P(Rasters, SampleRasterLinesTest, ::testing::Values(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(rasters[info.param / 10].lines()) + "Lines";
                         });
// Lines 2 to the last of each raster, and line 1 after the bar (1).
INSTANTIATE_TEST_SUITE_P(Rasters, SampleRasterFirstClickTest, ::testing::Values(2, 3, 1, 12, 13, 14, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int line = info.param % 10;
                             return std::to_string(rasters[info.param / 10].lines()) + "LinesLine" +
                                    std::to_string(line) + (line == 1 ? "AfterTheBar" : "");
                         });

} // namespace rasterlines

namespace rasterlines {

// The measurement table of the report holds a row for each view's own cursor, its surface distance across the
// index among its cells: on every line it reads that line's index, so that a step of the Index Frame bar adds the
// lines' distance to each of them, the cursors staying on their beams. For every view of the layout that prints one.
TEST_P(SampleRasterLinesTest, everyViewsMasterRowInTheReportReadsTheShownLinesIndex)
{
    // The rows of the views' own cursors, which have no short name: "1: S1 C-Scan/ ... Surface Dist. -38.57 ...", by
    // the view's caption.
    const auto masterRows = [](const QString& report) {
        std::map<QString, std::pair<double, QString>> rows;
        const QRegularExpression row(
            QStringLiteral("(?:^|\\n)[0-9]+: ([^/\\n]+)/ [^\\n]*Surface Dist\\. (-?[0-9]+\\.[0-9]+)[^\\n]*"));
        for (auto found = row.globalMatch(report); found.hasNext();) {
            const QRegularExpressionMatch m = found.next();
            rows.emplace(m.captured(1), std::make_pair(m.captured(2).toDouble(), m.captured(0).trimmed()));
        }
        return rows;
    };
    const auto first = masterRows(reportText(QStringLiteral("line1")));
    QStringList captions;
    for (const auto& [caption, value] : first)
        captions << caption;
    // The sectorial view, the C-scan and the merged C-scan of the layout print one each.
    ASSERT_GE(first.size(), 3u) << qPrintable(captions.join(QStringLiteral(", ")));
    for (int line = 1; line < lineCount(); ++line) {
        SCOPED_TRACE(line + 1);
        setIndexFrameBar(line);
        ASSERT_TRUE(spin([&] { return everyBarReads(line); }, 5000)) << "the bars read " << barsText();
        expectEveryViewOn(line);
        const auto now = masterRows(reportText(QStringLiteral("line%1").arg(line + 1)));
        for (const auto& [caption, was] : first) {
            const auto found = now.find(caption);
            ASSERT_TRUE(found != now.end()) << qPrintable(caption);
            EXPECT_NEAR(found->second.first - was.first, line * lineStepMm, 0.005)
                << qPrintable(was.second) << " on line 1, " << qPrintable(found->second.second) << " on line "
                << line + 1;
        }
    }
}

} // namespace rasterlines
