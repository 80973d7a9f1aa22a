// A raster recording ("Scan and Index") in a real main window, read as a user reads it: three index lines 10 mm
// apart, each started further along the scan, the last one stopped early. The rulers, the cursors' labels and the
// cursors stepped by the keys agree with the line the picture shows.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HNCSScan.h"
#include "views/class/HTopView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "config/scan/Scan.h"
#include "config/curve/Interpolator.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace rasterreadings {

using namespace zor;
using shelltest::spin;
using shelltest::raster::lineStepMm;

constexpr int lineCount = 3;
// Each line's first scan position and how many it recorded: the last line stopped early.
constexpr double lineStartMm[lineCount] = {5.0, 15.0, 25.0};
constexpr int positionsOf[lineCount] = {24, 24, 12};
constexpr double scanLengthMm = 50.0;

// The sectorial view with its data cursor and a box; the A-scan and, under it, the non-corrected sectorial view, both
// of its cursor and half high; the Top view on the box and, under it, the merged C-scan, too low for a row per beam
// of each line.
const char* const layoutXml = R"(<ViewLayout version="1" name="PA-A-Top-MC" desc="">
    <window>
        <sheet>
            <col width="34">
                <view id="1" type="sscan" height="100" scanid="0">
                    <options>
                        <topRuler leafValue="true"/>
                        <leftRuler leafValue="true"/>
                        <orientation leafValue="Horizontal Left"/>
                    </options>
                    <cursor type="angular" id="1"/>
                    <cursor type="squarebox" id="4"/>
                </view>
            </col>
            <col width="33">
                <view id="2" type="ascan" height="50" scanid="0" datacursor="1">
                    <options>
                        <topRuler leafValue="true"/>
                        <leftRuler leafValue="true"/>
                        <orientation leafValue="Horizontal Left"/>
                    </options>
                    <cursor type="gate" id="2"/>
                    <cursor type="gate" id="3"/>
                </view>
                <view id="6" type="ncsscan" height="50" scanid="0" datacursor="1">
                    <options>
                        <topRuler leafValue="true"/>
                        <leftRuler leafValue="true"/>
                    </options>
                </view>
            </col>
            <col width="33">
                <view id="5" type="topview" height="70" scanid="0" datacursor="4">
                    <options>
                        <topRuler leafValue="true"/>
                        <leftRuler leafValue="true"/>
                        <orientation leafValue="Horizontal Left"/>
                    </options>
                </view>
                <view id="3" type="mergedcscan" height="30" scanid="0">
                    <options>
                        <topRuler leafValue="true"/>
                        <leftRuler leafValue="true"/>
                        <orientation leafValue="Horizontal Left"/>
                        <refGate leafValue="Absolute"/>
                        <dataGate leafValue="G1"/>
                    </options>
                </view>
            </col>
        </sheet>
    </window>
</ViewLayout>
)";

class SampleRasterReadingsTest : public shelltest::raster::Window<::testing::Test>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const QString layout = folder->filePath(QStringLiteral("layout.xml"));
        {
            QFile out(layout);
            if (!out.open(QIODevice::WriteOnly) || out.write(layoutXml) < 0) {
                failure = QStringLiteral("cannot write the layout");
                return;
            }
        }
        shelltest::raster::Raster raster;
        for (int q = 0; q < lineCount; ++q) {
            raster.startMm.append(lineStartMm[q]);
            raster.positions.append(positionsOf[q]);
        }
        raster.scanLengthMm = scanLengthMm;
        dataPath = shelltest::raster::record(folder->path(), QStringLiteral("raster"), raster, layout, failure);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        openCopy(
            dataPath, QStringLiteral("raster.duzozi"),
            [&] {
                top = shelltest::viewOf<HTopView>(window);
                sScan = shelltest::viewOf<view::HSLScan>(window);
                ncsScan = shelltest::viewOf<HNCSScan>(window);
                return top && top->widget() && sScan && sScan->widget() && ncsScan && ncsScan->widget();
            },
            "the layout's merged C-scan, Top view, A-scan and sectorial views");
    }
    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        Window::TearDown();
    }

    static HViewFrame* frameOf(QWidget* window, HView* view) { return shelltest::raster::frameOfView(window, view); }
    static HViewCursor* cursorNamed(HView* view, const QString& name)
    {
        return shelltest::raster::viewCursorNamed(view, name);
    }

    // Lays the window out at that size and waits until the merged and the Top view's pictures took it.
    void resizeWindow(const QSize& size)
    {
        window->resize(size);
        spin(
            [&] {
                for (HView* view : {static_cast<HView*>(merged), static_cast<HView*>(top)})
                    if (view->viewState().imageWidth != view->widget()->width() ||
                        view->viewState().imageHeight != view->widget()->height() ||
                        view->widget()->size() == QSize(0, 0))
                        return false;
                return window->size() == size || window->isMaximized();
            },
            5000);
    }
    // The Index Frame as the user sets it, on the first bar of that axis (counted from 1 there).
    void setIndexFrame(int line)
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible()) {
                bar->spinBox()->setValue(line + 1);
                return;
            }
        ADD_FAILURE() << "no Index Frame bar";
    }
    // Waits until the view read the frames of that line (it then takes the line's index position and adjusts its
    // rulers to it), and until its frame handled what that asked for.
    static bool viewOnLine(HView* view, int line)
    {
        const bool on = spin([&] { return view->viewDataDims().encoderAxes[1].position == line * lineStepMm; }, 10000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return on;
    }
    // The Scan Frame as the user sets it on the sectorial view's bar (counted from 1 there).
    void setScanFrame(int frame)
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->spinBox()->toolTip().startsWith(QStringLiteral("Scan Frame")) && bar->isVisible()) {
                bar->spinBox()->setValue(frame + 1);
                return;
            }
        ADD_FAILURE() << "no Scan Frame bar";
    }
    // The view's note as the screen shows it: its glyphs' core pixels in white, and the box around them dark.
    struct NoteShown
    {
        int glyphs = 0;
        int white = 0;
        int box = 0;
        int dark = 0;
        bool shown() const { return glyphs > 50 && white == glyphs && dark >= box * 95 / 100; }
    };
    static NoteShown noteOnScreen(HView* view, const QString& note)
    {
        const QImage shown = shelltest::onScreen(view->widget());
        // The note alone, drawn the same way on nothing.
        QImage alone(shown.size(), QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            painter.setFont(view->widget()->font());
            HView::paintNote(&painter, note);
        }
        NoteShown read;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                if (alone.pixel(x, y) == 0xFFFFFFFFu) {
                    ++read.glyphs;
                    read.white += (pixel | 0xFF000000u) == 0xFFFFFFFFu ? 1 : 0;
                } else if (qAlpha(alone.pixel(x, y)) > 0 && qRed(alone.pixel(x, y)) == 0) {
                    ++read.box;
                    read.dark += std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) <= 0x48 ? 1 : 0;
                }
            }
        return read;
    }
    struct Point
    {
        int indexFrame = -1;
        double index = 0.0;
        double x = 0.0;
        int law = -1;
    };
    Point pointOf(const QString& name) const
    {
        param::Transaction guard;
        Point p;
        if (session::Cursor* cursor = session().cursorByName(name)) {
            p.indexFrame = cursor->point[0u]->indexFrame();
            p.index = cursor->point[0u]->indexEncoder();
            p.x = cursor->point[0u]->scanCoordinate(0);
            p.law = cursor->point[0u]->focalLaw();
        }
        return p;
    }
    // What the cursor's label across the index reads, in millimetres; NaN without a number.
    static double labelAcross(HViewCursor* cursor, QString* text = nullptr)
    {
        param::Transaction guard;
        auto* display = dynamic_cast<HSinglePositionDisplay*>(cursor->verticalDisplay());
        session::Session& s =
            static_cast<session::Session&>(shelltest::fileWithId(cursor->view()->fileKey())->session());
        session::Cursor* c = s.cursorByName(cursor->name());
        if (!display || !c)
            return std::nan("");
        const QString read = display->text(*c);
        if (text)
            *text = read;
        if (!read.endsWith(QStringLiteral(" mm")))
            return std::nan("");
        bool ok = false;
        const double value = read.left(read.size() - 3).section(QLatin1Char(' '), -1).toDouble(&ok);
        return ok ? value : std::nan("");
    }
    // The cursor's pixel on the picture, as it is drawn.
    QPoint drawnAt(HViewCursor* cursor) const
    {
        param::Transaction guard;
        QPoint at;
        cursor->pixelOfPosition(session().cursorByName(cursor->name())->point[0u], at.rx(), at.ry());
        return at;
    }
    // What the left ruler reads level with that row of the view's picture, and how much one row spans on it.
    static double rulerAtRow(HViewFrame* frame, int row, double* perRow = nullptr)
    {
        HView* view = frame->view();
        const double rows = view->viewState().imageHeight;
        const interpolation::Interpolator& map = frame->leftRuler()->interpolator();
        if (perRow)
            *perRow = std::abs(map.map(1.0) - map.map(0.0)) / rows;
        return map.map((row + 0.5) / rows);
    }

    // How many pixels of the label's glyphs the label draws, and how many of them the screen shows black; aside,
    // the cursor's own line across the scan, drawn over the label in that column. The cursor's peak tag, drawn after
    // it, keeps clear of it (a low view puts both near the cursor's row).
    static void labelOnScreen(HView* view, HViewCursor* cursor, int lineColumn, int& glyphs, int& black)
    {
        const QImage shown = shelltest::onScreen(view->widget());
        const auto drawn = [&](HLabelDisplay* label) {
            QImage alone(shown.size(), QImage::Format_ARGB32);
            alone.fill(Qt::transparent);
            if (label) {
                QPainter painter(&alone);
                label->Draw(&painter);
            }
            return alone;
        };
        const QImage alone = drawn(cursor->verticalDisplay());
        glyphs = 0;
        black = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (alone.pixel(x, y) == 0xFF000000u && std::abs(x - lineColumn) > 1) {
                    ++glyphs;
                    black += (shown.pixel(x, y) | 0xFF000000u) == 0xFF000000u ? 1 : 0;
                }
    }
    QString reportText(const QString& name) { return shelltest::raster::reportText(window, copy.filePath(name)); }
    // The merged picture as the X server shows it, the cursors hidden, once two grabs a while apart agree.
    static QImage settled(HView* view) { return shelltest::raster::settled(view, false); }
    // The first and last rows the merged picture gives the line's beams in that column; -1, -1 without any.
    QPair<int, int> bandOf(int line, int x) const
    {
        QPair<int, int> band(-1, -1);
        for (int y = 0; y < merged->viewState().imageHeight; ++y)
            if (merged->beamAtPixelOfLine(line * lineStepMm, x, y) >= 0)
                band = {band.first < 0 ? y : band.first, y};
        return band;
    }
    // The runs of rows of the picture's column that hold data, top to bottom: a line's band each. Beside the
    // lines the picture shows its background, the commonest colour of the column.
    static QVector<QPair<int, int>> dataRuns(const QImage& picture, int x)
    {
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            ++counts[picture.pixel(x, y)];
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background))
                background = it.key();
        return shelltest::raster::runsOf(picture, x, [background](QRgb pixel) { return pixel != background; });
    }

    static QTemporaryDir* folder;
    static QString dataPath;
    static QString failure;
    HTopView* top = nullptr;
    view::HSLScan* sScan = nullptr;
    HNCSScan* ncsScan = nullptr;
};

QTemporaryDir* SampleRasterReadingsTest::folder = nullptr;
QString SampleRasterReadingsTest::dataPath;
QString SampleRasterReadingsTest::failure;

// The merged C-scan draws every line at its own index position: its index ruler reads the same millimetres over the
// same picture whatever line the Index Frame names, each line's band level with its index position, at two window
// sizes. What the user sees: the ruler's labels and ticks, grabbed from the screen.
TEST_F(SampleRasterReadingsTest, theMergedViewsIndexRulerReadsTheSameWhateverLineTheIndexFrameNames)
{
    HViewFrame* frame = frameOf(window, merged);
    ASSERT_TRUE(frame && frame->leftRuler());
    Ruler* ruler = frame->leftRuler();
    ASSERT_EQ(ruler->axis().type(), enums::Axis::X);
    double minExit = 0.0;
    double maxExit = 0.0;
    {
        param::Transaction guard;
        const QVector<config::Scan::InterExitPoint> exits =
            view::viewScan(merged->viewDataDims()).interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        minExit = config::Scan::InterExitPointList::minExitX(exits);
        maxExit = config::Scan::InterExitPointList::maxExitX(exits);
    }
    const QString master = merged->masterCursorName();
    for (const QSize size : {QSize(1280, 960), QSize(1013, 777)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        QImage first;
        for (const int line : {0, 1, 2, 0}) {
            SCOPED_TRACE(line);
            setIndexFrame(line);
            ASSERT_TRUE(spin([&] { return pointOf(master).indexFrame == line; }, 5000));
            EXPECT_EQ(pointOf(master).index, line * lineStepMm);
            ASSERT_TRUE(viewOnLine(merged, line));
            // The whole raster, from the first line's first exit to the last line's last one.
            const auto readsRaster = [&] {
                return std::abs(ruler->interpolator().map(0.0) - minExit) < 1e-3 &&
                       std::abs(ruler->interpolator().map(1.0) - (maxExit + (lineCount - 1) * lineStepMm)) < 1e-3;
            };
            EXPECT_TRUE(spin(readsRaster, 5000))
                << "reads " << ruler->interpolator().map(0.0) << " .. " << ruler->interpolator().map(1.0)
                << " mm for exits " << minExit << " .. " << maxExit;
            QImage shown;
            spin(
                [&] {
                    shown = shelltest::onScreen(ruler);
                    return !shown.isNull() && (first.isNull() || shown == first);
                },
                3000);
            ASSERT_FALSE(shown.isNull());
            if (first.isNull())
                first = shown;
            EXPECT_TRUE(shown == first) << shelltest::differingPixels(shown, first) << " pixels of the ruler differ";
        }
    }
}

// A cursor's label across the index and the ruler under it read the same on every line: the Top view shows the line
// the Index Frame names, its cursor the scan's X plus that line's index position, and so does its ruler there.
TEST_F(SampleRasterReadingsTest, aTopViewCursorsLabelReadsWhatTheRulerUnderItReadsOnEveryLine)
{
    HViewFrame* frame = frameOf(window, top);
    ASSERT_TRUE(frame && frame->leftRuler());
    ASSERT_EQ(frame->leftRuler()->axis().type(), enums::Axis::X);
    const QString name = top->cursorManager().currentCursorName();
    HViewCursor* cursor = cursorNamed(top, name);
    ASSERT_TRUE(cursor);
    for (const QSize size : {QSize(1280, 960), QSize(1013, 777)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        for (const int line : {0, 1, 2}) {
            SCOPED_TRACE(line);
            setIndexFrame(line);
            ASSERT_TRUE(spin([&] { return pointOf(name).indexFrame == line; }, 5000));
            ASSERT_TRUE(viewOnLine(top, line));
            // The cursor on a third of the picture's height, where the user double clicks.
            const int h = top->viewState().imageHeight;
            QTest::mouseDClick(top->widget(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(top->viewState().imageWidth / 2, h / 3));
            QCoreApplication::processEvents();
            QString text;
            double label = labelAcross(cursor, &text);
            const QPoint at = drawnAt(cursor);
            double perRow = 0.0;
            const double ruler = rulerAtRow(frame, at.y(), &perRow);
            EXPECT_EQ(pointOf(name).index, line * lineStepMm);
            EXPECT_NEAR(label, ruler, perRow + 0.005) << qPrintable(text);
        }
    }
}

// On the merged C-scan, which spreads a line's beams over the exits' span at the line's index position, the cursor's
// label across the index reads where the picture draws it, what the ruler reads level with it, on every line; the
// report's row for the cursor prints the same; in the wedge's reference and in the part's.
TEST_F(SampleRasterReadingsTest, theMergedViewsCursorLabelAndReportRowReadTheRulerUnderItOnEveryLine)
{
    HViewFrame* frame = frameOf(window, merged);
    ASSERT_TRUE(frame && frame->leftRuler());
    ASSERT_EQ(frame->leftRuler()->axis().type(), enums::Axis::X);
    const QString name = merged->cursorManager().currentCursorName();
    HViewCursor* cursor = cursorNamed(merged, name);
    ASSERT_TRUE(cursor);
    const QString shortName = [&] {
        param::Transaction guard;
        return session().cursorByName(name)->shortName.get().value();
    }();
    // A scan position every line recorded.
    const int scanFrame = 26;
    struct Case
    {
        enums::Inspection::EncodedAxisReference::E reference;
        QSize size;
    };
    for (const Case c : {Case{enums::Inspection::EncodedAxisReference::E(0), QSize(1280, 960)},
                         Case{enums::Inspection::EncodedAxisReference::E(0), QSize(1013, 777)},
                         Case{enums::Inspection::EncodedAxisReference::E(1), QSize(1280, 960)}}) {
        const QSize size = c.size;
        SCOPED_TRACE(QStringLiteral("reference %1, window %2 x %3")
                         .arg(int(c.reference))
                         .arg(size.width())
                         .arg(size.height())
                         .toStdString());
        {
            param::Transaction guard;
            file()->config().inspection().encodedAxisReference.setValue(config::EncodedAxisReferenceValue(c.reference));
        }
        resizeWindow(size);
        QImage picture;
        int x = 0;
        spin(
            [&] {
                picture = settled(merged);
                x = int((scanFrame + 0.5) * picture.width() / merged->viewDataDims().frameQty);
                return dataRuns(picture, x).size() == lineCount;
            },
            15000);
        for (int line = 0; line < lineCount; ++line) {
            SCOPED_TRACE(line);
            // Two places on the line's band: a third and two thirds across it.
            const QPair<int, int> band = bandOf(line, x);
            ASSERT_GE(band.first, 0);
            for (const int y :
                 {band.first + (band.second - band.first) / 3, band.first + 2 * (band.second - band.first) / 3}) {
                QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                ASSERT_TRUE(spin([&] { return pointOf(name).indexFrame == line; }, 5000));
                QString text;
                const double label = labelAcross(cursor, &text);
                const QPoint at = drawnAt(cursor);
                ASSERT_GE(at.y(), band.first);
                ASSERT_LE(at.y(), band.second);
                double perRow = 0.0;
                const double ruler = rulerAtRow(frame, at.y(), &perRow);
                EXPECT_NEAR(label, ruler, perRow + 0.005)
                    << qPrintable(text) << " on law " << pointOf(name).law << " drawn at row " << at.y();
                // What the user sees: the cursor's line drawn along that row.
                cursor->setVisible(true);
                merged->widget()->update();
                EXPECT_TRUE(spin(
                    [&] {
                        const QImage shown = shelltest::onScreen(merged->widget());
                        int changed = 0;
                        for (int c = 0; c < picture.width(); ++c)
                            changed += shown.pixel(c, at.y()) != picture.pixel(c, at.y()) ? 1 : 0;
                        return changed > picture.width() * 3 / 4;
                    },
                    5000))
                    << "the cursor drawn along row " << at.y();
                // And its label's glyphs, as the label draws that text, black on the screen.
                int glyphs = 0;
                int black = 0;
                EXPECT_TRUE(spin(
                    [&] {
                        labelOnScreen(merged, cursor, at.x(), glyphs, black);
                        return glyphs > 15 && black == glyphs;
                    },
                    5000))
                    << black << " of the label's " << glyphs << " glyph pixels black on the screen";

                cursor->setVisible(false);
                merged->widget()->update();
            }
            // The report's row of the cursor in the merged view's table prints the label's number.
            if (size != QSize(1280, 960))
                continue;
            const QString label = [&] {
                QString read;
                labelAcross(cursor, &read);
                return read.section(QLatin1Char(' '), -2);
            }();
            const QString report = reportText(QStringLiteral("reference%1line%2").arg(int(c.reference)).arg(line));
            const QString number = label.section(QLatin1Char(' '), 0, 0);
            const auto rowAfter = [&](const QString& words) {
                const int row = report.indexOf(words);
                return row < 0 ? QString() : report.mid(row, report.indexOf(QLatin1Char('\n'), row) - row);
            };
            // Its row in the view's cursor table, and in the measurement table, whose cells may end cut short.
            const QString listed = rowAfter(QStringLiteral("(%1) ").arg(shortName));
            EXPECT_TRUE(listed.contains(QLatin1Char(' ') + label)) << qPrintable(label) << " in " << qPrintable(listed);
            const QString measured = rowAfter(QStringLiteral("Merged C-Scan/%1 ").arg(shortName));
            EXPECT_TRUE(measured.contains(QLatin1Char(' ') + number + QLatin1Char(' ')))
                << qPrintable(number) << " in " << qPrintable(measured);
        }
    }
}

// A cursor stepped by the arrow keys across the merged picture is drawn on its own line's band at every one of the
// (line, beam) pairs the keys reach, those the picture has no row for among them, at three window sizes.
TEST_F(SampleRasterReadingsTest, aKeySteppedCursorIsDrawnOnItsOwnLinesBandAtEveryBeam)
{
    const QString name = merged->cursorManager().currentCursorName();
    HViewCursor* cursor = cursorNamed(merged, name);
    ASSERT_TRUE(cursor);
    const int beams = merged->viewDataDims().beamCount;
    ASSERT_EQ(beams, 31);
    // A scan position every line recorded.
    const int scanFrame = 26;
    for (const QSize size : {QSize(1280, 960), QSize(1013, 777), QSize()}) {
        SCOPED_TRACE(size.isValid()
                         ? QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString()
                         : std::string("maximized"));
        if (size.isValid()) {
            window->showNormal();
            resizeWindow(size);
        } else {
            window->showMaximized();
            resizeWindow(window->size());
        }
        QImage picture;
        int x = 0;
        QVector<QPair<int, int>> echoes;
        // The picture once it drew every line: the hole's echo on each.
        spin(
            [&] {
                picture = settled(merged);
                x = int((scanFrame + 0.5) * picture.width() / merged->viewDataDims().frameQty);
                echoes = dataRuns(picture, x);
                return echoes.size() == lineCount;
            },
            15000);
        ASSERT_EQ(echoes.size(), lineCount) << "the hole's echo on every line at scan position " << scanFrame;
        // Each line's band: the rows the picture gives its beams, around the line's echo.
        QVector<QPair<int, int>> bands;
        for (int line = 0; line < lineCount; ++line) {
            const QPair<int, int> band = bandOf(line, x);
            ASSERT_LE(band.first, echoes[line].first) << "line " << line;
            ASSERT_GE(band.second, echoes[line].second) << "line " << line;
            bands.append(band);
        }
        ASSERT_LT(bands[0].second - bands[0].first + 1, beams) << "fewer rows than beams on a line";
        // From the first line's first beam, on its band's top row.
        QTest::mouseDClick(merged->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, bands[0].first));
        ASSERT_TRUE(spin([&] { return pointOf(name).law == 0 && pointOf(name).indexFrame == 0; }, 5000))
            << "on law " << pointOf(name).law << " of line " << pointOf(name).indexFrame;
        int outside = 0;
        for (int step = 1; step < lineCount * beams; ++step) {
            QTest::keyClick(merged->widget(), Qt::Key_Down);
            const Point read = pointOf(name);
            ASSERT_EQ(read.indexFrame * beams + read.law, step) << "press " << step;
            const QPoint at = drawnAt(cursor);
            const QPair<int, int> band = bands[read.indexFrame];
            if (at.y() < band.first || at.y() > band.second) {
                ++outside;
                ADD_FAILURE() << "line " << read.indexFrame << " law " << read.law << " drawn at y " << at.y()
                              << ", its band rows " << band.first << " .. " << band.second;
            }
            // What the user sees, now and then: the cursor's line along its row.
            if (step % 20 == 7) {
                cursor->setVisible(true);
                merged->widget()->update();
                const auto changedAlong = [&](const QImage& shown) {
                    int changed = 0;
                    for (int c = 0; c < picture.width(); ++c)
                        changed += shown.pixel(c, at.y()) != picture.pixel(c, at.y()) ? 1 : 0;
                    return changed;
                };
                EXPECT_TRUE(
                    spin([&] { return changedAlong(shelltest::onScreen(merged->widget())) > picture.width() * 3 / 4; },
                         5000))
                    << "the cursor drawn along row " << at.y();
                cursor->setVisible(false);
                merged->widget()->update();
            }
        }
        EXPECT_EQ(outside, 0);
    }
    window->showNormal();
}

// Where the line the views show recorded no frame at the scan position their cursor stands on, the sectorial views
// and the A-scan say so in words on their pictures, which line and which position; on a recorded frame they do not.
// The non-corrected view, half high under the half-high A-scan, follows its cursor's frame as the bars step it.
TEST_F(SampleRasterReadingsTest, theViewsOfAFrameTheLineDidNotRecordSaySoOnTheirPictures)
{
    const QString master = sScan->masterCursorName();
    for (const QSize size : {QSize(1280, 960), QSize(1013, 777)}) {
        SCOPED_TRACE(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()).toStdString());
        resizeWindow(size);
        struct Case
        {
            int line;
            int scanFrame;
            bool recorded;
        };
        // The last line starts at 25 mm and stops at 36 mm; the first starts at 5 mm.
        for (const Case c :
             {Case{2, 10, false}, Case{2, 30, true}, Case{0, 2, false}, Case{0, 10, true}, Case{2, 40, false}}) {
            SCOPED_TRACE(QStringLiteral("line %1 at %2 mm").arg(c.line).arg(c.scanFrame).toStdString());
            setIndexFrame(c.line);
            setScanFrame(c.scanFrame);
            ASSERT_TRUE(spin(
                [&] {
                    param::Transaction guard;
                    const session::CursorPos* p = session().cursorByName(master)->point[0u];
                    return p->indexFrame() == c.line && p->scanFrame() == c.scanFrame;
                },
                5000));
            const QString words =
                QStringLiteral("Line %1 recorded no frame at %2.00 mm").arg(c.line + 1).arg(c.scanFrame);
            for (HView* view : {static_cast<HView*>(sScan), static_cast<HView*>(aScan), static_cast<HView*>(ncsScan)}) {
                SCOPED_TRACE(view->viewType());
                EXPECT_TRUE(spin([&] { return view->missingFrameNote() == (c.recorded ? QString() : words); }, 5000))
                    << "reads \"" << qPrintable(view->missingFrameNote()) << "\"";
                // What the user sees: the words' glyphs in white on the picture, or none of them.
                NoteShown read;
                EXPECT_TRUE(spin(
                    [&] {
                        read = noteOnScreen(view, words);
                        return read.shown() != c.recorded;
                    },
                    5000))
                    << read.white << " of the words' " << read.glyphs << " glyph pixels white, " << read.dark << " of "
                    << read.box << " of their box dark on the screen";
            }
        }
    }
}

// The recording holds the frames of its lines' scan positions and no other: none before a line's start, where the
// encoder stood when the recording began. On the merged picture no line shows data before its start.
TEST_F(SampleRasterReadingsTest, theRecordingHoldsNoFrameBeforeALinesStart)
{
    QVector<QSet<int>> recorded(lineCount);
    QSet<quint64> others;
    int positions = 0;
    {
        param::Transaction guard;
        positions = int(file()->config().encoders().scanAxis.frameQty.get().value());
        for (const quint64 id : file()->storage().frameIds()) {
            const int line = int(id / quint64(positions));
            if (line < lineCount)
                recorded[line].insert(int(id % quint64(positions)));
            else
                others.insert(id);
        }
    }
    EXPECT_TRUE(others.isEmpty()) << others.size() << " frames beyond the last line";
    for (int line = 0; line < lineCount; ++line) {
        QSet<int> expected;
        for (int k = 0; k < positionsOf[line]; ++k)
            expected.insert(int(lineStartMm[line]) + k);
        EXPECT_EQ(recorded[line], expected) << "line " << line << ": " << recorded[line].size() << " positions, "
                                            << (recorded[line] - expected).size() << " of them not the line's";
    }
    // What the user sees: the merged picture's columns before the first line's start show no echo on that line.
    const QImage picture = settled(merged);
    const int frames = merged->viewDataDims().frameQty;
    ASSERT_EQ(frames, positions);
    int echoes = 0;
    for (int k = 0; k < int(lineStartMm[0]); ++k)
        echoes += dataRuns(picture, int((k + 0.5) * picture.width() / frames)).size();
    EXPECT_EQ(echoes, 0) << "echo runs before the first line's start";
}

} // namespace rasterreadings
