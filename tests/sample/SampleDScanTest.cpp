// The D-scan on the data file the build recorded: the beam under the data gate along the scan, where the sample's
// holes lie at their sound paths in every frame.
#include "views/class/HDScan.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hreports/csv/CSVDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/SampleViewKit.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HFrameExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>

using namespace zor;

namespace {

class SampleDScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 8, 500, 400);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<HDScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        view->updatePalette();
    }

    // Puts the data gate on the beam at the path and waits until the picture shows the beam's frames.
    void gateOn(int beam, double pathMm)
    {
        {
            param::Transaction guard;
            auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
            const int bucket = int(std::lround(config::SoundPath::of(*scan).bucketOfPath(pathMm)));
            view->masterCursor()->point[0u]->calculateFromUTPos(bucket, beam);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        view->updateViewThreadSettings();
        QElapsedTimer timer;
        timer.start();
        QImage before = picture();
        // The picture has settled once two grabs a while apart agree and it is no longer blank.
        while (timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
            const QImage now = picture();
            if (now == before && now.pixel(now.width() / 2, now.height() / 3) != now.pixel(0, now.height() - 1))
                break;
            before = now;
        }
    }
    QImage picture() const { return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // How far from silence the pixel's colour table entry lies (entry 4095 is 0; either sign of the signal counts).
    int strengthAt(const QImage& image, int x, int y) const { return std::abs(entryAt(image, x, y) - 4095); }
    int entryAt(const QImage& image, int x, int y) const
    {
        const QVector<QRgb>& table = view->viewState().colorTable;
        const QRgb p = image.pixel(x, y) | 0xFF000000u;
        for (int i = 0; i < nodataColorIndex; ++i)
            if ((table[i] | 0xFF000000u) == p)
                return i;
        return -1;
    }
    int bucketRow(const QImage& image, double pathMm) const
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        const double bucket = config::SoundPath::of(*scan).bucketOfPath(pathMm);
        return int(bucket / view->viewDataDims().samplesPerBeam * image.height());
    }

    const config::test::OpenFile open{QStringLiteral("dScanSample"), QString()};
    // The grey ramp under the name the views fall back to.
    const views::test::GreyFallbackPalette grey;
    std::unique_ptr<HViewFrame> frame;
    HDScan* view = nullptr;
};

} // namespace

// Each hole is a band of strong colours at its sound path on its beam, in every frame column, weak elsewhere.
TEST_F(SampleDScanTest, theBeamUnderTheGateShowsItsHoleAsABandAlongTheWholeScan)
{
    const QList<sample::SampleMaker::Hole> holes = sample::SampleMaker::holes();
    ASSERT_GE(holes.size(), 2);
    EXPECT_EQ(view->viewDataDims().frameQty, 301);
    for (const sample::SampleMaker::Hole& hole : holes) {
        gateOn(hole.beam, hole.pathMm);
        QImage shown = picture();
        const int band = bucketRow(shown, hole.pathMm);
        ASSERT_GT(band, 2);
        ASSERT_LT(band, shown.height() - 2);
        // Under load two grabs of the former gate's picture can agree before the new one is drawn: wait for the
        // band the checks read, in the first column.
        auto loudestInBand = [&](const QImage& image, int x) {
            int loudest = -1;
            for (int y = band - 2; y <= band + 2; ++y)
                loudest = std::max(loudest, strengthAt(image, x, y));
            return loudest;
        };
        QElapsedTimer settling;
        settling.start();
        while (loudestInBand(shown, 12) <= 400 && settling.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
            shown = picture();
        }
        // Clear of the gate's own line at the first frame.
        for (int x : {12, shown.width() / 3, shown.width() / 2, shown.width() - 3}) {
            EXPECT_GT(loudestInBand(shown, x), 400) << "beam " << hole.beam << " column " << x;
            // Away from the band nearly every row is weak (another echo of the plate may cross a row or two).
            int away = 0;
            int weak = 0;
            for (int y = 0; y < shown.height(); ++y) {
                if (std::abs(y - band) <= 4)
                    continue;
                ++away;
                weak += strengthAt(shown, x, y) < 200 ? 1 : 0;
            }
            EXPECT_GE(weak, away * 9 / 10) << "beam " << hole.beam << " column " << x;
        }
    }
}

TEST_F(SampleDScanTest, depthModeShowsADepthAxisAndPathModeTheMetalPath)
{
    view->setDepthPath(1);
    EXPECT_EQ(view->verticalAxis().type(), enums::Axis::Z);
    EXPECT_EQ(view->horizontalAxis().type(), enums::Axis::SCAN_ENCODER);
    view->setDepthPath(0);
    EXPECT_EQ(view->verticalAxis().type(), enums::Axis::METAL_PATH);
    view->setOrientation(2, true);
    EXPECT_EQ(view->horizontalAxis().type(), enums::Axis::METAL_PATH);
    EXPECT_EQ(view->verticalAxis().type(), enums::Axis::SCAN_ENCODER);
}

TEST_F(SampleDScanTest, theExportWritesANamedFileDirectlyAndOtherwiseAsksUnderItsName)
{
    gateOn(sample::SampleMaker::holes().first().beam, sample::SampleMaker::holes().first().pathMm);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dscan.csv"));
    view->exportToCSV(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("#Data export from file,plate.duzozi\n")) << bytes.left(200).constData();
    EXPECT_NE(bytes.indexOf("#Depth (mm):,"), -1);
    {
        // Without a name the save dialog proposes the view type's name.
        const sampletest::ProposedCsvName dialog;
        view->exportToCSV();
        EXPECT_TRUE(dialog.name().endsWith(QStringLiteral("D-scan.csv"))) << dialog.name().toStdString();
    }
}

// The frame extracted views take, marked on the recording's D-scan.
TEST_F(SampleDScanTest, aNewFrameExtractorStandsAtTheMiddleOfTheRecordingAsADashedLineAcrossTheDScan)
{
    gateOn(sample::SampleMaker::holes().first().beam, sample::SampleMaker::holes().first().pathMm);
    double start = 0;
    double stop = 0;
    double step = 0;
    {
        param::Transaction guard;
        const config::EncodersConfig& encoders = open.file->config().encoders();
        start = encoders.scanAxis.start.get().value();
        stop = encoders.scanAxis.stop.get().value();
        step = encoders.scanAxis.step.get().value();
    }
    ASSERT_DOUBLE_EQ(start, 0.0);
    ASSERT_DOUBLE_EQ(stop, 300.0);
    HViewCursorManager& cursors = view->cursorManager();
    const QString name = cursors.addFrameExtractor(-1);
    auto* extractor = dynamic_cast<HFrameExtractor*>(cursors.cursorAt(cursors.indexOfCursor(name)));
    ASSERT_NE(extractor, nullptr);
    cursors.refreshCursorsFromData();
    QCoreApplication::processEvents();
    const auto scanPosition = [&] {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        return session.cursorByName(name)->point[0u]->scanEncoder();
    };
    EXPECT_NEAR(scanPosition(), 150.0, 1e-9);
    const QImage shown = picture();
    const int x = extractor->position().x();
    EXPECT_NEAR(x, shown.width() / 2, 2);
    extractor->setCurrent(false);
    const QImage drawnOnce = picture();
    const QRgb colour = extractor->color() | 0xFF000000u;
    const auto inColour = [&](const QImage& image, int column) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += (image.pixel(column, y) | 0xFF000000u) == colour ? 1 : 0;
        return n;
    };
    // Dashed over the whole height: from the top to the bottom, gaps between.
    const int lit = inColour(drawnOnce, x);
    EXPECT_GT(lit, drawnOnce.height() / 4);
    EXPECT_LT(lit, drawnOnce.height() - 2);
    EXPECT_EQ((drawnOnce.pixel(x, 0) | 0xFF000000u), colour);
    for (int beside : {x - 6, x + 6})
        EXPECT_LT(inColour(drawnOnce, beside), lit / 4) << beside;
    // Twice as wide when current.
    extractor->setCurrent(true);
    const QImage current = picture();
    EXPECT_GT(std::max(inColour(current, x - 1), inColour(current, x + 1)), lit / 2);
    QList<HitRegion> regions;
    {
        const std::lock_guard locker(extractor->cursorMutex());
        regions = extractor->hitRegions();
    }
    ASSERT_EQ(regions.size(), 1);
    const int middle = shown.height() / 2;
    for (int dx : {-3, 0, 3})
        EXPECT_TRUE(regions[0].area.containsPoint(QPoint(x + dx, middle), Qt::OddEvenFill)) << dx;
    for (int dx : {-5, 5})
        EXPECT_FALSE(regions[0].area.containsPoint(QPoint(x + dx, middle), Qt::OddEvenFill)) << dx;
    // A key moves it along the scan axis onto the next frame's place, where a pixel is worth less than a frame (it
    // stood between two frames, 150.60 mm, on the next frame's column), and its line goes with it.
    ASSERT_LT((stop - start) / shown.width(), step);
    extractor->stepAlongMoveAxis(true);
    QCoreApplication::processEvents();
    EXPECT_NEAR(scanPosition(), 150.0 + step, 1e-9);
    EXPECT_GT(extractor->position().x(), x);
}
