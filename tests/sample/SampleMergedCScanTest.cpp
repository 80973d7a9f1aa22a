// The merged C-scan on the data file the build recorded: the one pass of the sample at its index position, the
// beams spread over the span of their exits, G1's echo of the first hole along the whole scan.
#include "views/class/merged/HMergedCScan.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/SampleViewKit.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "support/ErrorLog.h"
#include "views/class/DataViewKit.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <memory>

using namespace zor;

namespace {

// What the export's progress dialog showed itself with.
struct ShownProgress : public QObject
{
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // The first one: the document shows one of its own while it writes.
            if (auto* dialog = qobject_cast<QProgressDialog*>(watched); dialog && ++shown == 1) {
                title = dialog->windowTitle();
                label = dialog->labelText();
                maximum = dialog->maximum();
                cancel = !dialog->findChildren<QPushButton*>().isEmpty();
            }
        }
        return false;
    }
    int shown = 0;
    QString title;
    QString label;
    int maximum = -1;
    bool cancel = true;
};

class SampleMergedCScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 36, 500, 400);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<HMergedCScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        view->updatePalette();
    }

    config::Scan& scan() const { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }
    int bucketOf(double pathMm) const
    {
        param::Transaction guard;
        return int(std::lround(config::SoundPath::of(scan()).bucketOfPath(pathMm)));
    }
    // G1, 12 samples either side of the first hole's path at 10 % of full screen height, as the data gate.
    void gateOnTheFirstHole()
    {
        const int bucket = bucketOf(sample::SampleMaker::holes().first().pathMm);
        views::test::addTestGate(*open.file, QStringLiteral("G1"), bucket - 12, bucket + 12, 10.0, 0, false,
                                 view->viewDataDims().viewName);
        param::Transaction guard;
        view->model()->masterCursor.setValue(QStringLiteral("G1"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QImage picture() const
    {
        sampletest::hideCursors(*view);
        return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The picture once it holds loud colours and two grabs a while apart agree (or as it stands after 20 s).
    QImage settled()
    {
        QElapsedTimer timer;
        timer.start();
        QImage before = picture();
        while (timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(150);
            const QImage now = picture();
            if (now == before && loudPixels(now) > 0)
                return now;
            before = now;
        }
        return before;
    }
    // A colour of the palette at 15 % of full screen height or more.
    bool loud(QRgb pixel)
    {
        const QVector<QRgb>& table = view->viewState().colorTable;
        if (table != loudTable) {
            loudTable = table;
            loudColours.clear();
            for (int i = paletteIndex16Bits(qint16(amplitudeToSample16(15.0))); i < nodataColorIndex; ++i)
                loudColours.insert(table[i] | 0xFF000000u);
        }
        return loudColours.contains(pixel | 0xFF000000u);
    }
    int loudPixels(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                n += loud(image.pixel(x, y)) ? 1 : 0;
        return n;
    }

    const config::test::OpenFile open{QStringLiteral("mergedSample"), QString()};
    const views::test::GreyFallbackPalette grey;
    std::unique_ptr<HViewFrame> frame;
    HMergedCScan* view = nullptr;
    QVector<QRgb> loudTable;
    QSet<QRgb> loudColours;
};

} // namespace

TEST_F(SampleMergedCScanTest, everyScanColumnCarriesTheHoleAtTheCellsOfItsBeamsAcrossTheExitSpan)
{
    gateOnTheFirstHole();
    const QImage shown = settled();
    // The index direction runs over the pass's index range plus the exits of its first and last beams.
    float start = 0.0f;
    float stop = 0.0f;
    view->axisLimits(false, start, stop);
    double minExit = 0.0;
    double maxExit = 0.0;
    double indexStart = 0.0;
    double indexStop = 0.0;
    int beams = 0;
    {
        param::Transaction guard;
        const QVector<config::Scan::InterExitPoint>& exits = scan().interExitPointList.get();
        beams = exits.size();
        minExit = config::Scan::InterExitPointList::minExitX(exits);
        maxExit = config::Scan::InterExitPointList::maxExitX(exits);
        const config::EncodersConfig::Encoder& index = open.file->config().encoders().indexAxis;
        indexStart = index.start.get().value();
        indexStop = index.stop.get().value();
    }
    ASSERT_GT(beams, 20);
    EXPECT_FLOAT_EQ(start, float(indexStart + minExit));
    EXPECT_FLOAT_EQ(stop, float(indexStop + maxExit));
    // One pass: its beams take every cell, a cell a beam whatever the picture's height, spread over its rows.
    EXPECT_EQ(view->zoneResolution(), beams);
    EXPECT_GT(shown.height(), beams);
    const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * shown.height()); };
    const int hole = rowOfBeam(sample::SampleMaker::holes().first().beam);
    int columns = 0;
    for (int x = 0; x < shown.width(); ++x) {
        if (loud(shown.pixel(x, hole)) && !loud(shown.pixel(x, rowOfBeam(1))) && !loud(shown.pixel(x, rowOfBeam(6))))
            ++columns;
    }
    EXPECT_EQ(columns, shown.width());
}

// A cursor on the first hole (its beam, its path) is drawn on the hole's band of the merged picture, at its loudest
// rows, not under the hole's X, which lies far off the exits of the angled beams; a click on other rows puts the cursor
// on the data of the beam drawn there, its sound path kept, and it is drawn where the click was.
TEST_F(SampleMergedCScanTest, aCursorOnTheHoleIsDrawnOnItsBandAndAClickPutsItOnTheBeamUnderThePointer)
{
    gateOnTheFirstHole();
    const QImage shown = settled();
    const int beams = view->viewDataDims().beamCount;
    ASSERT_GT(beams, 20);
    // The hole's band: the rows loud along most of the scan.
    QVector<int> bandRows;
    for (int y = 0; y < shown.height(); ++y) {
        int n = 0;
        for (int x = 0; x < shown.width(); x += 4)
            n += loud(shown.pixel(x, y)) ? 1 : 0;
        if (n > shown.width() / 4 * 3 / 4)
            bandRows.append(y);
    }
    ASSERT_FALSE(bandRows.isEmpty());
    // The hole's own beam is the loudest (within two beams): the row of the strongest colours along the scan.
    QHash<QRgb, int> levelOf;
    for (int i = 0; i < nodataColorIndex; ++i)
        levelOf.insert(view->viewState().colorTable[i] | 0xFF000000u, i);
    int loudestRow = -1;
    long long loudestSum = -1;
    for (int y = 0; y < shown.height(); ++y) {
        long long sum = 0;
        for (int x = 0; x < shown.width(); x += 4)
            sum += levelOf.value(shown.pixel(x, y) | 0xFF000000u, 0);
        if (sum > loudestSum) {
            loudestSum = sum;
            loudestRow = y;
        }
    }

    const QString name = view->addCartesianCursor(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* cursor = sampletest::cursorNamed(*view, name);
    ASSERT_TRUE(cursor);
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    auto& session = static_cast<session::Session&>(open.file->session());
    double path = 0.0;
    {
        param::Transaction guard;
        session::Cursor* placed = session.cursorByName(name);
        ASSERT_TRUE(placed);
        session::CursorPos* point = placed->point[0u];
        point->calculateFromUTPos(bucketOf(hole.pathMm), hole.beam);
        point->setScanFrame(150);
        placed->wasPositioned.storeDirectly(true);
        path = point->metalPath();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    cursor->updateGeometry();
    cursor->setVisible(true);
    const auto pixelOfCursor = [&] { return sampletest::drawnAt(*cursor, *open.file, name); };
    const QPoint onHole = pixelOfCursor();
    EXPECT_GE(onHole.y(), bandRows.first()) << "the hole's band from " << bandRows.first() << " to " << bandRows.last();
    EXPECT_LE(onHole.y(), bandRows.last()) << "the hole's band from " << bandRows.first() << " to " << bandRows.last();
    EXPECT_LE(std::abs(onHole.y() - loudestRow), 2 * shown.height() / beams + 1) << "the loudest row " << loudestRow;
    EXPECT_GT(onHole.x(), 0);
    EXPECT_LT(onHole.x(), shown.width());
    // What the user sees: the cursor's line across the scan at that row.
    QCoreApplication::processEvents();
    const QImage withCursor = view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    for (int x = 0; x < shown.width(); ++x) {
        bool differs = false;
        for (int d = -1; d <= 1; ++d)
            differs = differs || withCursor.pixel(x, std::clamp(onHole.y() + d, 0, shown.height() - 1)) !=
                                     shown.pixel(x, std::clamp(onHole.y() + d, 0, shown.height() - 1));
        changed += differs ? 1 : 0;
    }
    EXPECT_GT(changed, shown.width() / 2) << "the cursor is drawn along its row";

    // A click a quarter down: the cursor goes onto the beam drawn there, at its sound path, and stands there.
    const int clicked = shown.height() / 4;
    cursor->Maximize(shown.width() / 2, clicked);
    int law = -1;
    {
        param::Transaction guard;
        session::CursorPos* point = session.cursorByName(name)->point[0u];
        law = point->focalLaw();
        EXPECT_NEAR(point->metalPath(), path, 1e-6) << "the sound path kept";
        EXPECT_TRUE(point->isInScanArea.get().value());
    }
    EXPECT_NE(law, hole.beam);
    EXPECT_NEAR(law, double(clicked) / shown.height() * beams, 1.5);
    const QPoint afterClick = pixelOfCursor();
    EXPECT_LE(std::abs(afterClick.y() - clicked), shown.height() / beams + 1) << afterClick.y();
    EXPECT_NEAR(afterClick.x(), shown.width() / 2, 2);
}

TEST_F(SampleMergedCScanTest, theExportCumulatesTheFileAtOneCellPerBeamAndIndexFrameBehindADialog)
{
    gateOnTheFirstHole();
    settled();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merged.csv"));
    const QString second = dir.filePath(QStringLiteral("second.csv"));
    ShownProgress progress;
    // A second export asked while the first runs is refused.
    struct Again : public QObject
    {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) && view)
                view->exportToCSV(name);
            return false;
        }
        HMergedCScan* view = nullptr;
        QString name;
    } again;
    again.view = view;
    again.name = second;
    qApp->installEventFilter(&progress);
    qApp->installEventFilter(&again);
    test::ErrorLog log;
    view->exportToCSV(path);
    const std::string logged = log.take();
    qApp->removeEventFilter(&again);
    qApp->removeEventFilter(&progress);
    EXPECT_NE(logged.find("HMergedCScan::exportToCSV refused... an export is running"), std::string::npos);
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_FALSE(view->isExporting());
    EXPECT_GE(progress.shown, 1);
    EXPECT_EQ(progress.title, QStringLiteral("Export"));
    EXPECT_EQ(progress.label, QStringLiteral("Processing Data..."));
    EXPECT_FALSE(progress.cancel);
    int frames = 0;
    int indexFrames = 0;
    int beams = 0;
    {
        param::Transaction guard;
        frames = int(open.file->config().encoders().frameQty.get().value());
        indexFrames = int(open.file->config().encoders().indexAxis.frameQty.get().value());
        beams = scan().interExitPointList.get().size();
    }
    EXPECT_EQ(progress.maximum, frames);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(widget), nullptr) << "the dialog closes at the end";

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArrayList lines = written.readAll().split('\n');
    int header = -1;
    for (int k = 0; k < lines.size() && header < 0; ++k)
        header = lines.at(k).startsWith("# Scan Frame // Index Frame ->") ? k : -1;
    ASSERT_GE(header, 0);
    ASSERT_GT(lines.size(), header + 1);
    // A row per scan position: its number, then a cell per beam and index frame, whatever the picture's size; the
    // first hole's beam the loudest, near the hole's echo.
    const int cells = beams * std::max(indexFrames, 1);
    EXPECT_EQ(lines.at(header).count(','), cells);
    const QByteArrayList first = lines.at(header + 1).split(',');
    ASSERT_EQ(first.size(), cells + 1) << lines.at(header + 1).constData();
    int loudest = -1;
    double value = -1.0;
    for (int c = 1; c < first.size(); ++c) {
        if (!first.at(c).isEmpty() && first.at(c).toDouble() > value) {
            value = first.at(c).toDouble();
            loudest = c - 1;
        }
    }
    EXPECT_NEAR(loudest, sample::SampleMaker::holes().first().beam, 2);
    EXPECT_NEAR(value, sample::SampleMaker::holeEchoPercent, 12.0);

    // Without an export running, or empty, a slice list writes nothing.
    const sampletest::ProposedCsvName dialog;
    datasource::SliceList stray;
    stray.slices = {datasource::Slice::owning(3, 100)};
    view->exportSliceList(stray);
    view->exportSliceList(datasource::SliceList());
    EXPECT_TRUE(dialog.name().isEmpty());
    // Without a name the save dialog proposes the type's name.
    view->exportToCSV();
    EXPECT_TRUE(dialog.name().endsWith(QStringLiteral("Merged C-Scan.csv"))) << dialog.name().toStdString();

    // In depth display the export writes the depths.
    {
        param::Transaction guard;
        view->model()->options.depthPathMode.setValue(
            session::ViewOptions2dData::DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QString depths = dir.filePath(QStringLiteral("depths.csv"));
    view->exportToCSV(depths);
    QFile depthFile(depths);
    ASSERT_TRUE(depthFile.open(QIODevice::ReadOnly));
    const QByteArray depthRows = depthFile.readAll();
    EXPECT_NE(depthRows.indexOf("#Data Type,Depth\n"), -1) << depthRows.left(400).constData();
}

// A recording with fewer frames than its encoders planned still ends its export with what it holds; one without
// any frame writes nothing and says so.
TEST_F(SampleMergedCScanTest, aShortRecordingExportsWhatItHoldsAndAnEmptyOneNothing)
{
    gateOnTheFirstHole();
    settled();
    QTemporaryDir dir;
    const auto keepFrames = [&](int kept) {
        param::Transaction guard;
        QHash<quint64, qint64>& index = open.file->storage().lockFrameIndex();
        for (auto it = index.begin(); it != index.end();)
            it = it.key() >= quint64(kept) ? index.erase(it) : std::next(it);
        open.file->storage().unlockFrameIndex(false);
    };
    keepFrames(120);
    const QString half = dir.filePath(QStringLiteral("half.csv"));
    view->exportToCSV(half);
    EXPECT_FALSE(view->isExporting());
    QFile written(half);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray rows = written.readAll();
    EXPECT_NE(rows.indexOf("# Scan Frame // Index Frame ->"), -1);
    EXPECT_NE(rows.indexOf("\n0,"), -1) << "the first scan position's row";
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(widget), nullptr);

    keepFrames(0);
    const QString none = dir.filePath(QStringLiteral("none.csv"));
    test::ErrorLog log;
    view->exportToCSV(none);
    EXPECT_NE(log.take().find("HMergedCScan::exportToCSV failed... no frame to export"), std::string::npos);
    EXPECT_FALSE(QFile::exists(none));
}

// Wherever the picture changes colour from one row to the next, the two rows show two beams: a click on either
// reads the beam its row shows, so the two clicks read two beams, also where a row lies on a cell's edge.
TEST_F(SampleMergedCScanTest, aClickOnEitherSideOfAColourEdgeReadsTheBeamEachRowShows)
{
    gateOnTheFirstHole();
    const QImage shown = settled();
    const QString name = view->addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(*view, name);
    ASSERT_TRUE(cursor);
    auto& session = static_cast<session::Session&>(open.file->session());
    {
        param::Transaction guard;
        session::Cursor* placed = session.cursorByName(name);
        placed->point[0u]->calculateFromUTPos(bucketOf(sample::SampleMaker::holes().first().pathMm), 20);
        placed->point[0u]->setScanFrame(150);
        placed->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const auto lawAt = [&](int x, int y) {
        cursor->Maximize(x, y);
        param::Transaction guard;
        return session.cursorByName(name)->point[0u]->focalLaw();
    };
    int edges = 0;
    for (const int x : {shown.width() / 3, shown.width() / 2}) {
        for (int y = 0; y + 1 < shown.height(); ++y) {
            if (shown.pixel(x, y) == shown.pixel(x, y + 1))
                continue;
            ++edges;
            const int above = lawAt(x, y);
            const int below = lawAt(x, y + 1);
            EXPECT_NE(above, below) << "column " << x << ": rows " << y << " and " << y + 1
                                    << " show two beams, both read law " << above;
        }
    }
    EXPECT_GT(edges, 4) << "the hole's echo has edges across the beams";
}

// An arrow key across the index moves the cursor a pixel across the merged picture, onto the beam the picture
// shows there, as on the C-scan: beam after beam, one at most a press, its drawn place following the presses.
TEST_F(SampleMergedCScanTest, arrowKeysAcrossTheIndexStepTheCursorFromBeamToBeam)
{
    gateOnTheFirstHole();
    settled();
    const QString name = view->addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(*view, name);
    ASSERT_TRUE(cursor);
    auto& session = static_cast<session::Session&>(open.file->session());
    {
        param::Transaction guard;
        session::Cursor* placed = session.cursorByName(name);
        placed->point[0u]->calculateFromUTPos(bucketOf(sample::SampleMaker::holes().first().pathMm), 20);
        placed->point[0u]->setScanFrame(150);
        placed->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const auto law = [&] {
        param::Transaction guard;
        return session.cursorByName(name)->point[0u]->focalLaw();
    };
    const QPoint start = sampletest::drawnAt(*cursor, *open.file, name);
    const int presses = 40;
    QVector<int> laws{law()};
    for (int i = 0; i < presses; ++i) {
        cursor->moveByStep(1, 2);
        laws.append(law());
    }
    const int step = laws.last() > laws.first() ? 1 : -1;
    for (int i = 1; i < laws.size(); ++i)
        EXPECT_TRUE(laws[i] == laws[i - 1] || laws[i] == laws[i - 1] + step)
            << "press " << i << " went from law " << laws[i - 1] << " to " << laws[i];
    EXPECT_GE(std::abs(laws.last() - laws.first()), 3) << "40 presses move the cursor over several beams";
    const QPoint end = sampletest::drawnAt(*cursor, *open.file, name);
    // Drawn at its beam's middle: within a beam's pixels of the 40 it was moved.
    const int beams = view->viewDataDims().beamCount;
    const double perBeam = double(presses) / std::abs(laws.last() - laws.first());
    EXPECT_LE(std::abs(std::abs(end.y() - start.y()) - presses), perBeam + 1)
        << "from " << start.y() << " to " << end.y() << ", " << beams << " beams";
}
