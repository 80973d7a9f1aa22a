// A raster recording ("Scan and Index") in a real main window: three index lines 10 mm apart, line q recorded from
// 10q mm along the scan, the last one stopped early. Clicks, double clicks and arrow keys on its merged C-scan reach
// the line and the beam the picture shows, and the views that follow the cursor show that line's frames.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/FrameData.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"
#include "views/process/Roundings.h"
#include "views/process/ViewDataDims.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QSet>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace zor;
using shelltest::spin;

// While it lives, the messages posted for a user are dropped.
class SwallowedMessages : public gui::MessagePresenter
{
public:
    SwallowedMessages()
        : m_before(gui::MessageQueue::presenter())
    {
        gui::MessageQueue::setPresenter(this);
    }
    ~SwallowedMessages() override { gui::MessageQueue::setPresenter(m_before); }
    SwallowedMessages(const SwallowedMessages&) = delete;
    SwallowedMessages& operator=(const SwallowedMessages&) = delete;

    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString&, const QString&, const QString&) override { return gui::MessageQueue::Ok; }

private:
    gui::MessagePresenter* m_before;
};

constexpr double lineStepMm = 10.0;
constexpr int lineCount = 3;
// The scan positions recorded on each line: the last line stopped early.
constexpr int positionsOf[lineCount] = {24, 24, 12};
constexpr double scanLengthMm = 45.0;

class SampleRasterWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        sample::SampleMaker::Setup setup = sample::SampleMaker::plateSetup();
        const auto plate = setup.configure;
        setup.configure = [plate](config::Config& config) {
            plate(config);
            param::Transaction guard;
            config::EncodersConfig& encoders = config.encoders();
            encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
            encoders.scanAxis.distance.setValue(datatype::Length(scanLengthMm));
            encoders.indexAxis.coverage.setValue(config::EncoderCoverageValue(enums::Encoder::Coverage::SPOTS));
            encoders.indexAxis.start.setValue(datatype::Position(0));
            encoders.indexAxis.step.setValue(datatype::Length(lineStepMm));
            encoders.indexAxis.distance.setValue(datatype::Length(lineStepMm * (lineCount - 1)));
            sample::SampleMaker::commitOrThrow(guard, QStringLiteral("raster"));
        };
        setup.layoutPath = QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml");
        for (int q = 0; q < lineCount; ++q)
            setup.lines.append({q * lineStepMm, q * lineStepMm, positionsOf[q]});
        {
            SwallowedMessages swallowed;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        sample::SampleMaker maker(folder->path(), QStringLiteral("raster"), setup);
        try {
            maker.make();
            dataPath = maker.dataPath();
        } catch (const zor::Exception& e) {
            failure = e.message();
        }
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        shelltest::closeEveryWindowAndFile();
        ASSERT_TRUE(QFile::copy(dataPath, copy.filePath(QStringLiteral("raster.duzozi"))));
        window = shelltest::openSampleWindow(copy.filePath(QStringLiteral("raster.duzozi")));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                merged = shelltest::viewOf<HMergedCScan>(window);
                cScan = shelltest::viewOf<HCScan>(window);
                aScan = shelltest::viewOf<HAScan>(window);
                return merged && merged->widget() && cScan && cScan->widget() && aScan && aScan->widget();
            },
            15000))
            << "the layout's merged C-scan, C-scan and A-scan";
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        shelltest::closeEveryWindowAndFile();
    }

    config::File* file() const { return shelltest::fileWithId(window->fileId()); }
    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(file()->session());
    }
    // The view's crosshair, or null.
    static HViewCursor* crosshairOf(HView* view)
    {
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (HViewCursor* cursor = view->cursorManager().cursorAt(i);
                cursor && cursor->cursorType() == enums::CursorType::CROSS_HAIR)
                return cursor;
        return nullptr;
    }
    struct Reading
    {
        double index = 0.0;
        int indexFrame = -1;
        int law = -1;
        int scanFrame = -1;
    };
    Reading readingOf(const QString& cursorName) const
    {
        param::Transaction guard;
        Reading r;
        if (session::Cursor* cursor = session().cursorByName(cursorName)) {
            const session::CursorPos* point = cursor->point[0u];
            r.index = point->indexEncoder();
            r.indexFrame = point->indexFrame();
            r.law = point->focalLaw();
            r.scanFrame = point->scanFrame();
        }
        return r;
    }

    // The views' pictures as the X server shows them, the cursors hidden, once two grabs a while apart agree.
    static QImage settled(HView* view, bool drawsEchoes = true)
    {
        shelltest::hideCursors(view);
        // Each grab comes after the window handled its pending events: spin looks once before it handles any.
        QCoreApplication::processEvents();
        QImage last = shelltest::onScreen(view->widget());
        spin(
            [&] {
                QThread::msleep(150);
                QCoreApplication::processEvents();
                const QImage now = shelltest::onScreen(view->widget());
                const bool same =
                    !now.isNull() && now == last && !view->isRendering() && (!drawsEchoes || loudPixels(view, now) > 0);
                last = now;
                return same;
            },
            15000);
        return last;
    }
    static int loudPixels(HView* view, const QImage& picture)
    {
        int n = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                n += loud(view, picture.pixel(x, y)) ? 1 : 0;
        return n;
    }
    // A colour of the view's palette at 15 % of full screen height or more.
    static bool loud(HView* view, QRgb pixel)
    {
        static QVector<QRgb> table;
        static QSet<QRgb> colours;
        if (table != view->viewState().colorTable) {
            table = view->viewState().colorTable;
            colours.clear();
            for (int i = paletteIndex16Bits(qint16(amplitudeToSample16(15.0)));
                 i < nodataColorIndex && i < table.size(); ++i)
                colours.insert(table[i] | 0xFF000000u);
        }
        return colours.contains(pixel | 0xFF000000u);
    }
    // The rows of the merged picture's column that carry the hole's echo, in runs: one a line, top to bottom.
    static QVector<QPair<int, int>> loudRuns(HView* view, const QImage& picture, int x)
    {
        QVector<QPair<int, int>> runs;
        for (int y = 0; y < picture.height(); ++y) {
            if (!loud(view, picture.pixel(x, y)))
                continue;
            if (!runs.isEmpty() && runs.last().second == y - 1)
                runs.last().second = y;
            else
                runs.append({y, y});
        }
        return runs;
    }
    // A column of the merged picture that shows the hole on every line, and the rows of each line's echo there.
    bool echoColumn(const QImage& picture, int& x, QVector<QPair<int, int>>& runs) const
    {
        for (x = picture.width() / 3; x < picture.width() * 2 / 3; ++x) {
            runs = loudRuns(merged, picture, x);
            if (runs.size() == lineCount)
                return true;
        }
        return false;
    }
    // The merged picture once the view has drawn it for the layout it has now: a column shows the hole's echo on
    // every line and the view reads each echo's rows as the line drawn there. Under load the picture on the screen
    // may for a while be the one of the size before, whose bands a click is not to be aimed at. The aim is taken
    // from the view's own painting: the server's copy of the window may for a while still show a crosshair the
    // view has since hidden, whose line reads as an echo.
    QImage settledEchoes(int& x, QVector<QPair<int, int>>& runs) const
    {
        QImage picture;
        // The first picture found whole: spin looks once more when it ends, and a picture the view is drawing again
        // then (it redraws after every scan line) would replace it.
        QImage found;
        int foundX = 0;
        QVector<QPair<int, int>> foundRuns;
        spin(
            [&] {
                if (!found.isNull())
                    return true;
                settled(merged);
                shelltest::hideCursors(merged);
                picture = merged->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                if (!echoColumn(picture, x, runs))
                    return false;
                for (int q = 0; q < lineCount; ++q) {
                    int px = x;
                    int py = (runs[q].first + runs[q].second) / 2;
                    merged->mirrorPoint(px, py);
                    double index = -1.0;
                    if (!merged->indexPositionUnderPixel(px, py, index) || index != q * lineStepMm)
                        return false;
                }
                found = picture;
                foundX = x;
                foundRuns = runs;
                return true;
            },
            20000);
        if (found.isNull())
            return picture;
        x = foundX;
        runs = foundRuns;
        return found;
    }
    // Lays the window out at that size and waits until the merged picture took it.
    void resizeWindow(const QSize& size)
    {
        window->resize(size);
        const QSize before = merged->widget()->size();
        spin([&] { return size == QSize(1280, 960) || merged->widget()->size() != before; }, 5000);
        spin(
            [&] {
                return merged->viewState().imageWidth == merged->widget()->width() &&
                       merged->viewState().imageHeight == merged->widget()->height();
            },
            5000);
    }
    // A double click there: the merged view's current cursor goes there.
    void moveCurrentCursorTo(const QPoint& at)
    {
        const QString name = merged->cursorManager().currentCursorName();
        ASSERT_FALSE(name.isEmpty());
        QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    // The index frames the file holds for each line, as the user's frames: scan position k of line q at q x N + k.
    QVector<QSet<int>> recordedPositions() const
    {
        QVector<QSet<int>> lines(lineCount);
        param::Transaction guard;
        const int n = int(file()->config().encoders().scanAxis.frameQty.get().value());
        for (const quint64 id : file()->storage().frameIds())
            if (int(id / quint64(n)) < lineCount)
                lines[int(id / quint64(n))].insert(int(id % quint64(n)));
        return lines;
    }
    // The index-frame bars of the views, as the user reads them (counted from 1).
    QList<double> indexFrameBars() const
    {
        QList<double> read;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible())
                read.append(bar->spinBox()->value());
        return read;
    }
    // The scan positions whose columns of the C-scan carry the hole's echo, and those drawn without data.
    void cScanColumns(const QImage& picture, QSet<int>& echo, QSet<int>& empty) const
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
                echo.insert(dims.firstFrame + k);
            if (allEmpty)
                empty.insert(dims.firstFrame + k);
        }
    }

    static QTemporaryDir* folder;
    static QString dataPath;
    static QString failure;
    QTemporaryDir copy;
    shelltest::ShownMessages shown;
    // The other suites' pointer moves reach none of this window's views.
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
    HMergedCScan* merged = nullptr;
    HCScan* cScan = nullptr;
    HAScan* aScan = nullptr;
};

QTemporaryDir* SampleRasterWindowTest::folder = nullptr;
QString SampleRasterWindowTest::dataPath;
QString SampleRasterWindowTest::failure;

} // namespace

// A plain click on a line's echo puts the crosshair on that line and the hole's beam; the views that follow it show
// that line: their index-frame bars name it, the C-scan draws its recorded frames at their scan positions and the
// A-scan reads its frame. Again and again on one line, it stays there; at two window sizes.
TEST_F(SampleRasterWindowTest, aClickOnALinesEchoPutsTheCrosshairAndTheViewsThatFollowItOnThatLine)
{
    const int holeBeam = sample::SampleMaker::holes().first().beam;
    HViewCursor* cross = crosshairOf(merged);
    ASSERT_TRUE(cross);
    const QString crossName = cross->name();
    const QVector<QSet<int>> recorded = recordedPositions();
    ASSERT_EQ(recorded[0].size(), positionsOf[0]);
    ASSERT_EQ(recorded[2].size(), positionsOf[2]);
    // The A-scan at a scan position every line recorded.
    const int scanFrame = 21;
    for (const QSize size : {QSize(1280, 960), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        int x = 0;
        QVector<QPair<int, int>> runs;
        const QImage picture = settledEchoes(x, runs);
        ASSERT_TRUE(echoColumn(picture, x, runs)) << "the hole's echo on every line";
        // The layout's cursor out of the way, on the first line's first beam: a press on its line would take it.
        moveCurrentCursorTo(QPoint(2, 0));
        {
            param::Transaction guard;
            session::Cursor* aMaster = session().cursorByName(aScan->masterCursorName());
            ASSERT_TRUE(aMaster);
            aMaster->point[0u]->scanFrameLeaf().setValue(datatype::IntegerIndex(scanFrame));
            aMaster->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }

        QImage aScanBefore;
        int lineBefore = -1;
        for (const int line : {0, 0, 0, 0, 1, 2, 2, 1, 0}) {
            SCOPED_TRACE(line);
            const QPoint at(x, (runs[line].first + runs[line].second) / 2);
            QTest::mouseClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_TRUE(spin([&] { return readingOf(crossName).index == line * lineStepMm; }, 5000))
                << "the crosshair on line " << line << ", read " << readingOf(crossName).index << " mm";
            const Reading read = readingOf(crossName);
            EXPECT_EQ(read.indexFrame, line) << "the crosshair's index frame";
            EXPECT_NEAR(read.law, holeBeam, 3) << "the crosshair on the hole's beam";
            // The bars of every view name the line.
            EXPECT_TRUE(spin(
                [&] {
                    const QList<double> bars = indexFrameBars();
                    return !bars.isEmpty() &&
                           std::all_of(bars.begin(), bars.end(), [&](double v) { return v == line + 1; });
                },
                5000))
                << "the index-frame bars read "
                << QStringList([&] {
                       QStringList t;
                       for (double v : indexFrameBars())
                           t << QString::number(v);
                       return t;
                   }())
                       .join(QLatin1Char(' '))
                       .toStdString();
            EXPECT_EQ(readingOf(aScan->masterCursorName()).indexFrame, line) << "the A-scan on the line";
            EXPECT_EQ(readingOf(cScan->masterCursorName()).indexFrame, line) << "the C-scan on the line";
            // The C-scan draws the frames this line recorded, each at its scan position, and nothing elsewhere.
            QSet<int> echo;
            QSet<int> empty;
            EXPECT_TRUE(spin(
                [&] {
                    echo.clear();
                    empty.clear();
                    cScanColumns(settled(cScan), echo, empty);
                    return echo == recorded[line];
                },
                10000))
                << "line " << line << ": " << echo.size() << " columns with the echo, " << recorded[line].size()
                << " recorded";
            for (int k = 0; k < cScan->viewDataDims().frameQty; ++k)
                EXPECT_EQ(empty.contains(k), !recorded[line].contains(k)) << "scan position " << k;
            // The A-scan draws the line's frame at its scan position: a trace, another one on another line.
            // Its rendering thread may draw the new line's frame after the bars read it: wait for the picture.
            QImage aScanPicture = settled(aScan, false);
            if (!aScanBefore.isNull() && line != lineBefore)
                EXPECT_TRUE(spin(
                    [&] {
                        aScanPicture = settled(aScan, false);
                        return shelltest::differingPixels(aScanPicture, aScanBefore) > 0;
                    },
                    10000))
                    << "another line's frame";
            EXPECT_GT(shelltest::inkPixels(aScanPicture), 0);
            aScanBefore = aScanPicture;
            lineBefore = line;
        }
    }
}

// A double click moves the merged view's current cursor onto the line and beam clicked: it reads the clicked line's
// index and frame, and it is drawn in the clicked band at the clicked pixel.
TEST_F(SampleRasterWindowTest, aDoubleClickMovesTheCurrentCursorOntoTheClickedLinesBand)
{
    const QString name = merged->cursorManager().currentCursorName();
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* cursor = nullptr;
    for (int i = 0; i < merged->cursorManager().count(); ++i)
        if (merged->cursorManager().cursorAt(i)->name() == name)
            cursor = merged->cursorManager().cursorAt(i);
    ASSERT_TRUE(cursor);
    for (const QSize size : {QSize(1280, 960), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        int x = 0;
        QVector<QPair<int, int>> runs;
        const QImage picture = settledEchoes(x, runs);
        ASSERT_TRUE(echoColumn(picture, x, runs));
        for (const int line : {1, 2, 0, 1}) {
            SCOPED_TRACE(line);
            const QPoint at(x, (runs[line].first + runs[line].second) / 2);
            QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_TRUE(spin([&] { return readingOf(name).index == line * lineStepMm; }, 5000))
                << "on line " << line << ", read " << readingOf(name).index << " mm";
            EXPECT_EQ(readingOf(name).indexFrame, line);
            QPoint drawn;
            {
                param::Transaction guard;
                cursor->pixelOfPosition(session().cursorByName(name)->point[0u], drawn.rx(), drawn.ry());
            }
            EXPECT_GE(drawn.y(), runs[line].first - 1) << "drawn in the clicked echo's rows";
            EXPECT_LE(drawn.y(), runs[line].second + 1) << "drawn in the clicked echo's rows";
            EXPECT_LE(std::abs(drawn.y() - at.y()), 1) << "drawn on the clicked row's beam";
            const double column = double(picture.width()) / merged->viewDataDims().frameQty;
            EXPECT_LE(std::abs(drawn.x() - at.x()), column / 2 + 1) << "drawn on the clicked scan position's column";
            // What the user sees: the cursor's line along the clicked row.
            cursor->setVisible(true);
            merged->widget()->update();
            const auto changedAlong = [&](const QImage& shown) {
                int most = 0;
                for (int r = std::max(drawn.y() - 1, 0); r <= std::min(drawn.y() + 1, picture.height() - 1); ++r) {
                    int changed = 0;
                    for (int c = 0; c < picture.width(); ++c)
                        changed += shown.pixel(c, r) != picture.pixel(c, r) ? 1 : 0;
                    most = std::max(most, changed);
                }
                return most;
            };
            EXPECT_TRUE(spin(
                [&] { return changedAlong(shelltest::onScreen(merged->widget())) > picture.width() * 3 / 4; }, 5000))
                << "the cursor drawn along row " << drawn.y() << ": "
                << changedAlong(shelltest::onScreen(merged->widget())) << " pixels";
            cursor->setVisible(false);
        }
    }
}

// Arrow keys across the index reach every beam of every line in their order, each press the next one, whether or
// not the picture has a pixel for each beam, and past a line's last beam the next line's first.
TEST_F(SampleRasterWindowTest, arrowKeysAcrossTheIndexReachEveryBeamOfEveryLineInOrder)
{
    const QString name = merged->cursorManager().currentCursorName();
    ASSERT_FALSE(name.isEmpty());
    const int beams = merged->viewDataDims().beamCount;
    ASSERT_EQ(beams, 31);
    for (const QSize size : {QSize(1280, 960), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        int x = 0;
        QVector<QPair<int, int>> runs;
        ASSERT_TRUE(echoColumn(settledEchoes(x, runs), x, runs));
        // From the first line's top row, its first beam.
        QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 0));
        ASSERT_TRUE(spin([&] { return readingOf(name).law == 0 && readingOf(name).indexFrame == 0; }, 5000))
            << "on law " << readingOf(name).law << " of line " << readingOf(name).indexFrame;
        for (int step = 1; step < lineCount * beams; ++step) {
            QTest::keyClick(merged->widget(), Qt::Key_Down);
            const Reading read = readingOf(name);
            ASSERT_EQ(read.indexFrame, step / beams) << "press " << step;
            ASSERT_EQ(read.law, step % beams) << "press " << step;
            EXPECT_EQ(read.index, step / beams * lineStepMm) << "press " << step;
        }
        // At the picture's edge the cursor stays.
        QTest::keyClick(merged->widget(), Qt::Key_Down);
        EXPECT_EQ(readingOf(name).law, beams - 1);
        EXPECT_EQ(readingOf(name).indexFrame, lineCount - 1);
        // And back up the same way.
        for (int step = lineCount * beams - 2; step >= 0; --step) {
            QTest::keyClick(merged->widget(), Qt::Key_Up);
            const Reading read = readingOf(name);
            ASSERT_EQ(read.indexFrame, step / beams) << "back at " << step;
            ASSERT_EQ(read.law, step % beams) << "back at " << step;
        }
    }
}
