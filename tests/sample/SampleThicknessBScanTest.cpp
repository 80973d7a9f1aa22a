// The thickness B-scan on the data file the build recorded: with the data gate over the first hole on its beam,
// the current line runs at the hole's depth along the whole index line.
#include "views/class/thickness/HThicknessBScan.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hreports/csv/CSVDoc.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/SampleViewKit.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/DataViewKit.h"
#include "views/draw/H2dDrawer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace zor;

namespace {

constexpr QRgb white = 0xFFFFFFFFu;

class SampleThicknessBScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 4, 500, 400);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<HThicknessBScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        view->updatePalette();
        ownCursor = view->masterCursorName();
    }

    int bucketOf(double pathMm) const
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        return int(std::lround(config::SoundPath::of(*scan).bucketOfPath(pathMm)));
    }
    // G1 of the view, 12 samples either side of the hole on its beam at 10 % of full screen height, as the data gate.
    void gateOnTheFirstHole()
    {
        const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
        const int bucket = bucketOf(hole.pathMm);
        param::Transaction guard;
        auto* gate =
            new session::Gate(&session::test::sessionOf(*open.file).cursors, QStringLiteral("G1"), -1,
                              enums::CursorType::GATE, cursor::MoveProperties(), view->viewDataDims().viewName);
        gate->point[0u]->calculateFromUTPos(bucket - 12, hole.beam);
        gate->point[1u]->calculateFromUTPos(bucket + 12, hole.beam);
        gate->point[0u]->setAmplitude(10.0);
        view->model()->masterCursor.setValue(QStringLiteral("G1"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    void select(const QString& cursor)
    {
        param::Transaction guard;
        view->model()->masterCursor.setValue(cursor);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    void showBScan(bool on)
    {
        param::Transaction guard;
        view->model()->options.showBScan.setValue(BaseType<bool>(on));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The picture once two grabs a while apart agree and it passes the check (or as it stands after 20 s).
    QImage settled(const std::function<bool(const QImage&)>& done)
    {
        QElapsedTimer timer;
        timer.start();
        QImage before = picture();
        while (timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(100);
            view->updateViewThreadSettings();
            QCoreApplication::processEvents();
            QThread::msleep(100);
            const QImage now = picture();
            if (now == before && done(now))
                return now;
            before = now;
        }
        return before;
    }
    QImage picture() const
    {
        sampletest::hideCursors(*view);
        return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The run of white rows about `row` in column x: its first row and its length, 0 when there is none.
    static QPair<int, int> whiteRun(const QImage& image, int x, int row)
    {
        for (int y = std::max(row - 6, 0); y <= std::min(row + 6, image.height() - 1); ++y) {
            if (image.pixel(x, y) != white)
                continue;
            int end = y;
            while (end + 1 < image.height() && image.pixel(x, end + 1) == white)
                ++end;
            return {y, end - y + 1};
        }
        return {-1, 0};
    }
    static int countWhite(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == white ? 1 : 0;
        return n;
    }
    int holeRow(const QImage& image) const
    {
        const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
        return int(double(bucketOf(hole.pathMm)) / view->viewDataDims().samplesPerBeam * image.height());
    }
    // Columns of the whole index line where the current line runs 4 pixels wide at the hole's row.
    int columnsWithTheLine(const QImage& image) const
    {
        int columns = 0;
        const int row = holeRow(image);
        for (int x = 0; x < image.width(); ++x) {
            const QPair<int, int> run = whiteRun(image, x, row);
            columns += run.second >= 3 && run.second <= 6 && std::abs(run.first + run.second / 2 - row) <= 3 ? 1 : 0;
        }
        return columns;
    }

    const config::test::OpenFile open{QStringLiteral("thicknessSample"), QString()};
    const views::test::GreyFallbackPalette grey;
    std::unique_ptr<HViewFrame> frame;
    HThicknessBScan* view = nullptr;
    QString ownCursor;
};

} // namespace

TEST_F(SampleThicknessBScanTest, theCurrentLineRunsAtTheHolesDepthOverTheWholeLineOnlyWithAGate)
{
    EXPECT_EQ(view->viewDataDims().frameQty, 301);
    {
        param::Transaction guard;
        EXPECT_EQ(view->model()->options.curLineColor.get().value(), QStringLiteral("White"));
    }
    // The layout's own cursor is no gate: no line.
    const QImage without = settled([](const QImage&) { return true; });
    EXPECT_EQ(countWhite(without), 0);

    gateOnTheFirstHole();
    const QImage shown = settled([&](const QImage& image) { return columnsWithTheLine(image) > image.width() / 2; });
    const int row = holeRow(shown);
    EXPECT_NEAR(double(row) / shown.height(), 0.33, 0.03);
    // The frame's columns spread over the width: the line crosses every one, 4 pixels wide (the lines' white
    // border with the white current line on it). The ends may stop half a column short.
    EXPECT_GE(columnsWithTheLine(shown), shown.width() - 2 * (shown.width() / 301 + 2));
    // Under the line the beam's B-scan: the beam's samples down to the echo, in the palette's colours.
    QRgb background = 0;
    view->drawer()->lock();
    background = view->drawer()->h2dBackgroundColor() | 0xFF000000u;
    view->drawer()->unlock();
    const QSet<QRgb> palette = [&] {
        QSet<QRgb> colours;
        for (QRgb c : view->viewState().colorTable)
            colours.insert(c | 0xFF000000u);
        return colours;
    }();
    int inPalette = 0;
    int above = 0;
    for (int y = 2; y < row - 4; ++y) {
        for (int x = 0; x < shown.width(); x += 5) {
            ++above;
            inPalette += palette.contains(shown.pixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(inPalette, above * 9 / 10) << "the B-scan under the line";

    // "Show B-Scan" off: the line on the cleared background.
    showBScan(false);
    const QImage cleared = settled([&](const QImage& image) {
        int off = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                off += image.pixel(x, y) != white && image.pixel(x, y) != background ? 1 : 0;
        return off == 0;
    });
    EXPECT_FALSE(view->showBScan());
    EXPECT_GE(columnsWithTheLine(cleared), cleared.width() - 2 * (cleared.width() / 301 + 2));
    int off = 0;
    for (int y = 0; y < cleared.height(); ++y)
        for (int x = 0; x < cleared.width(); ++x)
            off += cleared.pixel(x, y) != white && cleared.pixel(x, y) != background ? 1 : 0;
    EXPECT_EQ(off, 0);

    // Back on the layout's cursor: no line again.
    select(ownCursor);
    const QImage again = settled([](const QImage& image) { return countWhite(image) == 0; });
    EXPECT_EQ(countWhite(again), 0);
}

TEST_F(SampleThicknessBScanTest, theExportWritesTheColumnsAndOtherwiseAsksUnderTheTypesName)
{
    gateOnTheFirstHole();
    settled([&](const QImage& image) { return columnsWithTheLine(image) > image.width() / 2; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thickness.csv"));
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
        EXPECT_TRUE(dialog.name().endsWith(QStringLiteral("Thickness B-Scan.csv"))) << dialog.name().toStdString();
    }
}
