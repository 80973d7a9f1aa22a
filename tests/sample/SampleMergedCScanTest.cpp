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
    // One pass: its beams take every cell, one cell per pixel row.
    EXPECT_EQ(view->zoneResolution(), shown.height());
    const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * shown.height()); };
    const int hole = rowOfBeam(sample::SampleMaker::holes().first().beam);
    int columns = 0;
    for (int x = 0; x < shown.width(); ++x) {
        if (loud(shown.pixel(x, hole)) && !loud(shown.pixel(x, rowOfBeam(1))) && !loud(shown.pixel(x, rowOfBeam(6))))
            ++columns;
    }
    EXPECT_EQ(columns, shown.width());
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
