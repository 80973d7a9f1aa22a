// The readings of the cursors on the built-in TOFD recording in the real main window: the A-scan's gates and the
// TOFD view's cursors read the depth of their time by the TOFD law, under the probe pair's centre, where they are
// drawn and as the report prints them.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "commonUI/ParamTreeView.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "sample/TofdSample.h"
#include "session/AnnotationBox.h"
#include "session/Axis.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/tofd/HTOFDView.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/HyperbolicCursor.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using zor::param::Transaction;

QString tofdReportPath;

QString answerTofdReportDialog(QWidget*, const QString&, const QString&, const QString&)
{
    return tofdReportPath;
}

using zor::shelltest::PointerShield;

// The set-up's numbers of the TOFD law, read from the opened file, and the law itself: the time of flight
// corrected by the measured lateral wave, then half the root of (v t)^2 - PCS^2.
struct TofdNumbers
{
    double velocity = 0;
    double spacing = 0;
    double lateralWaveShift = 0;
    double start = 0;
    double stop = 0;
    double thickness = 0;
    zor::datatype::Point centre;

    double timeOfPath(double path) const { return 2 * path / velocity; }
    double depthAt(double t) const
    {
        const double tau = t + lateralWaveShift;
        const double f = velocity * tau * velocity * tau - spacing * spacing;
        return f > 0 ? 0.5 * std::sqrt(f) : 0.0;
    }
};

class SampleTofdReadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString source = QStringLiteral(ZOR_SAMPLE_DIR "/") + QLatin1String(zor::sample::TofdSample::baseName) +
                               QStringLiteral(".duzozi");
        path = dir.filePath(QStringLiteral("tofdplate.duzozi"));
        ASSERT_TRUE(QFile::copy(source, path));
        window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr) << "the TOFD sample opens";
        aScan = zor::shelltest::viewOf<HAScan>(window);
        tofdView = zor::shelltest::viewOf<HTOFDView>(window);
        ASSERT_TRUE(aScan && tofdView);
        ASSERT_TRUE(zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::Cursor* g1 = cursorNamed(QStringLiteral("G1"));
                return g1 && g1->peakFound.get().value();
            },
            15000))
            << "G1 finds the tip's echo";
        QApplication::processEvents();
        Transaction guard;
        auto* scan = dynamic_cast<zor::config::TOFD*>(file().config().scans()[0u]);
        ASSERT_NE(scan, nullptr);
        law.velocity = scan->velocity.get().value();
        law.spacing = scan->probeCenterSpacing.get().value();
        law.lateralWaveShift = scan->theoreticalTimeLateralWave.get().value() - scan->lateralWavePosition.get().value();
        law.start = scan->startTime.get().value();
        law.stop = scan->stopTime.get().value();
        law.thickness = file().config().part().thickness.get().value();
        // On the part, where the 3D views and the Geometry page put the pair: the centre's world companion.
        auto* world = dynamic_cast<zor::param::LeafT<zor::datatype::Point>*>(
            scan->probeCenter3d.findChild(QStringLiteral("probeCenter3d_world")));
        ASSERT_NE(world, nullptr);
        law.centre = world->get();
        ASSERT_NEAR(law.spacing, zor::sample::TofdSample::probeCenterSpacingMm, 1e-6);
    }
    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }

    zor::config::File& file() const { return zor::view::viewFile(aScan->viewDataDims()); }
    zor::session::Session& session() const { return dynamic_cast<zor::session::Session&>(file().session()); }
    // Inside a transaction.
    zor::session::Cursor* cursorNamed(const QString& shortName) const
    {
        for (zor::param::Param* child : session().cursors.children()) {
            auto* cursor = static_cast<zor::session::Cursor*>(child);
            if (cursor->shortName.get().value() == shortName)
                return cursor;
        }
        return nullptr;
    }
    // The reading of the file's measurement pool by name, as the measurement cell shows it. Inside a transaction.
    QString poolText(const QString& name) const
    {
        auto* leaf = dynamic_cast<zor::param::Leaf*>(file().measurementsPool().findChild(name));
        return leaf ? leaf->contentsString() : QStringLiteral("<none>");
    }
    static QString millimetres(double value) { return QString::number(value, 'f', 2) + QStringLiteral(" mm"); }

    // No test here moves the real pointer: the one the suites running beside share reaches none of the views.
    PointerShield pointer;
    QTemporaryDir dir;
    QString path;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
    HTOFDView* tofdView = nullptr;
    TofdNumbers law;
};

} // namespace

// Every computed point of every cursor of the file (the gates' ends and echoes, the extractors, the crosshair, the
// hyperbolic cursors) stands under the pair's centre at the depth of its time; G1's echo is the tip's, at 12 mm,
// and no end of G2 lies below the plate.
TEST_F(SampleTofdReadingTest, everyCursorPointReadsTheDepthOfItsTimeUnderThePairsCentre)
{
    Transaction guard;
    int checked = 0;
    for (zor::param::Param* child : session().cursors.children()) {
        auto* cursor = static_cast<zor::session::Cursor*>(child);
        QList<zor::session::CursorPos*> points = cursor->points();
        if (cursor->peakFound.get().value())
            points.append(&cursor->peak);
        for (zor::session::CursorPos* point : points) {
            if (!point->isPositionValid())
                continue;
            const QString name = cursor->shortName.get().value() + QLatin1Char('/') + point->objectName();
            const double t = law.timeOfPath(point->metalPath());
            EXPECT_NEAR(point->userPos.zUser.get().value(), law.depthAt(t), 1e-6) << qPrintable(name) << " at " << t;
            EXPECT_NEAR(point->trueDepthValue.get().value(), law.depthAt(t), 1e-6) << qPrintable(name);
            EXPECT_NEAR(point->userPos.xUser.get().value(), law.centre.x + point->indexEncoder(), 1e-6)
                << qPrintable(name) << ": the surface distance is the pair's centre";
            ++checked;
        }
    }
    EXPECT_GE(checked, 8);
    zor::session::Cursor* g1 = cursorNamed(QStringLiteral("G1"));
    ASSERT_TRUE(g1);
    EXPECT_NEAR(g1->peak.userPos.zUser.get().value(), zor::sample::TofdSample::tipDepthMm, 0.3);
    // What the measurement cell and the info bar read of it.
    const double t = law.timeOfPath(g1->peak.metalPath());
    EXPECT_EQ(poolText(QStringLiteral("G1peakDepthNonCorr")), millimetres(law.depthAt(t)));
    EXPECT_EQ(poolText(QStringLiteral("G1peakSurface")), millimetres(law.centre.x + g1->peak.indexEncoder()));
    // The sample's pair straddles the scan line: on the tip, G1 stands at 0 across it, as the plate's cursors read
    // their place on the part.
    EXPECT_NEAR(law.centre.x, 0.0, 1e-9);
    EXPECT_EQ(poolText(QStringLiteral("G1peakSurface")), QStringLiteral("0.00 mm"));
    zor::session::Cursor* g2 = cursorNamed(QStringLiteral("G2"));
    ASSERT_TRUE(g2);
    for (zor::session::CursorPos* end : g2->points())
        EXPECT_LE(end->userPos.zUser.get().value(), law.thickness + 1e-9);
}

// The TOFD view's cursors stand in the recorded window, inside the scan area, and are drawn at the column of their
// time (the view runs the scan down and the time across); the hyperbolic cursors' time lines are on the screen there.
TEST_F(SampleTofdReadingTest, theTofdViewsCursorsAreDrawnAtTheirTimeAndReadIt)
{
    const int width = tofdView->viewState().imageWidth;
    ASSERT_GT(width, 100);
    ASSERT_EQ(tofdView->orientation(), 2);
    HViewCursorManager& cursors = tofdView->cursorManager();
    int hyperbolic = 0;
    for (int i = 0; i < cursors.count(); ++i) {
        HViewCursor* shown = cursors.cursorAt(i);
        double t = 0;
        QString name;
        zor::session::CursorPos* point = nullptr;
        {
            Transaction guard;
            zor::session::Cursor* cursor = session().cursorByName(shown->name());
            if (!cursor || cursor->points().isEmpty())
                continue;
            name = cursor->shortName.get().value();
            point = cursor->point[0u];
            t = law.timeOfPath(point->metalPath());
            EXPECT_TRUE(point->isInScanArea.get().value()) << qPrintable(name);
        }
        EXPECT_GE(t, law.start) << qPrintable(name);
        EXPECT_LE(t, law.stop) << qPrintable(name);
        int x = -1;
        int y = -1;
        shown->pixelOfPosition(point, x, y);
        const double expected = (t - law.start) / (law.stop - law.start) * width;
        EXPECT_NEAR(x, expected, 1.0) << qPrintable(name) << " at " << t << " us";
        auto* arc = dynamic_cast<HyperbolicCursor*>(shown);
        if (!arc)
            continue;
        ++hyperbolic;
        const QRgb colour = arc->color() | 0xFF000000u;
        const QImage picture = tofdView->widget()->grab().toImage();
        // Two rows above its point, its target square's edges and the arc's apex between them: the square's middle
        // is the point's column.
        const int row = arc->position().y() - 2;
        int left = -1;
        int right = -1;
        for (int column = std::max(0, int(expected) - 20); column <= std::min(width - 1, int(expected) + 20);
             ++column) {
            if ((picture.pixel(column, row) | 0xFF000000u) != colour)
                continue;
            left = left < 0 ? column : left;
            right = column;
        }
        ASSERT_GE(left, 0) << qPrintable(name) << " is drawn near column " << expected;
        EXPECT_NEAR((left + right + 1) / 2.0, expected, 1.5)
            << qPrintable(name) << " drawn from " << left << " to " << right;
    }
    EXPECT_EQ(hyperbolic, 2);
}

// The report's measurement table prints G1's echo and each hyperbolic cursor at the depth of its time.
TEST_F(SampleTofdReadingTest, theReportPrintsTheDepthsOfTheirTimes)
{
    QList<QPair<QString, QString>> expected; // short name, depth
    {
        Transaction guard;
        for (const char* name : {"G1", "H1", "H2"}) {
            zor::session::Cursor* cursor = cursorNamed(QLatin1String(name));
            ASSERT_TRUE(cursor) << name;
            zor::session::CursorPos* point =
                QLatin1String(name) == QLatin1String("G1") ? &cursor->peak : cursor->point[0u];
            expected.append({QLatin1String(name), millimetres(law.depthAt(law.timeOfPath(point->metalPath())))});
        }
    }
    SheetReport::setFileDialog(&answerTofdReportDialog);
    tofdReportPath = dir.filePath(QStringLiteral("tofd"));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    window->findChildren<Sheet*>().value(0)->slotCreateReport();
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), tofdReportPath + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const auto& [name, depth] : expected) {
        const int row = text.indexOf(QLatin1Char('/') + name);
        ASSERT_GE(row, 0) << qPrintable(name) << " in " << qPrintable(text);
        const QString line = text.mid(row, text.indexOf(QLatin1Char('\n'), row) - row);
        EXPECT_TRUE(line.contains(QLatin1Char(' ') + depth)) << qPrintable(depth) << " in " << qPrintable(line);
    }
}

// An annotation box marked on the TOFD view: its centre reads the scan position of the frames it is drawn over and
// the depth midway between its corners' depths.
TEST_F(SampleTofdReadingTest, anAnnotationOnTheTofdViewReadsTheScanPositionItIsDrawnAt)
{
    // As Add Annotation does.
    const QString name = tofdView->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    tofdView->cursorManager().refreshCursorsFromData();
    const auto boxNamed = [&]() -> zor::session::AnnotationBox* {
        return session().annotations.hasChild(name)
                   ? dynamic_cast<zor::session::AnnotationBox*>(session().annotations[name])
                   : nullptr;
    };
    // The view places the box once it draws.
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            Transaction guard;
            zor::session::AnnotationBox* box = boxNamed();
            return box && box->pointQty.get().value() == 4u && box->centerScanText() != QLatin1String("--");
        },
        10000))
        << [&] {
               Transaction guard;
               std::string out;
               if (zor::session::AnnotationBox* b = boxNamed())
                   for (zor::session::CursorPos* p : b->points())
                       out += std::to_string(p->isPositionValid()) + " " + std::to_string(p->metalPath()) + " " +
                              std::to_string(p->scanFrame()) + "; ";
               return out;
           }();
    Transaction guard;
    zor::session::AnnotationBox* box = boxNamed();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->pointQty.get().value(), 4u);
    // Along the encoded scan axis the view draws a point at the stripe of its scan-encoder position.
    const auto drawnAt = [&](unsigned corner) { return box->point[corner]->scanEncoder(); };
    const double scan = (drawnAt(0) + drawnAt(3)) / 2;
    EXPECT_NE(drawnAt(0), drawnAt(3)) << "the box spans frames";
    EXPECT_TRUE(box->centerScanText().startsWith(QString::number(scan, 'f', 2)))
        << qPrintable(box->centerScanText()) << " for " << scan;
    const double depth =
        (box->point[0u]->userPos.zUser.get().value() + box->point[3u]->userPos.zUser.get().value()) / 2;
    EXPECT_TRUE(box->centerDepthText().startsWith(QString::number(depth, 'f', 2)))
        << qPrintable(box->centerDepthText()) << " for " << depth;
    for (unsigned corner : {0u, 3u}) {
        const double t = law.timeOfPath(box->point[corner]->metalPath());
        EXPECT_NEAR(box->point[corner]->userPos.zUser.get().value(), law.depthAt(t), 1e-6) << corner;
    }
}

// Before the lateral wave (the first microsecond of the window) every time has the depth 0. The A-scan's extractor
// E1 moved to 9.60 us keeps that time: its peak (the measurement cells) stands there too, reads the signal the
// recording holds at that time, and the report prints the same; the TOFD view's cursor dragged there stays there,
// drawn at its time, without a jump to the lateral wave.
TEST_F(SampleTofdReadingTest, aCursorBeforeTheLateralWaveKeepsItsTimeAndTheSignalOfThatTimeEverywhere)
{
    const double time = 9.60;
    ASSERT_LT(time, law.start + 1.0);
    ASSERT_GT(time, law.start);
    {
        Transaction guard;
        zor::session::Cursor* e1 = cursorNamed(QStringLiteral("E1"));
        ASSERT_NE(e1, nullptr);
        e1->point[0u]->setMetalPathAndSample(law.velocity * time / 2);
    }
    const auto peakAtPoint = [&] {
        Transaction guard;
        zor::session::Cursor* e1 = cursorNamed(QStringLiteral("E1"));
        return e1->peakFound.get().value() && e1->peak.metalPath() == e1->point[0u]->metalPath();
    };
    EXPECT_TRUE(zor::shelltest::spin(peakAtPoint, 10000)) << [&] {
        Transaction guard;
        zor::session::Cursor* e1 = cursorNamed(QStringLiteral("E1"));
        return std::to_string(law.timeOfPath(e1->peak.metalPath())) + " us for the peak of E1 at " +
               std::to_string(law.timeOfPath(e1->point[0u]->metalPath()));
    }();
    QString pathText;
    {
        Transaction guard;
        zor::session::Cursor* e1 = cursorNamed(QStringLiteral("E1"));
        zor::session::CursorPos* point = e1->point[0u];
        EXPECT_NEAR(law.timeOfPath(point->metalPath()), time, 1e-9);
        EXPECT_EQ(point->userPos.zUser.get().value(), 0.0);
        // What the measurement cells read of E1: its own time, the depth the law gives there, the signal there.
        pathText = point->metalPathLeaf().uiLeaf()->contentsString();
        EXPECT_EQ(poolText(QStringLiteral("E1peakMP")), pathText);
        EXPECT_EQ(poolText(QStringLiteral("E1peakDepthNonCorr")), QStringLiteral("0.00 mm"));
        const double recorded = zor::shelltest::recordedAmplitudeAt(file().objectName(), *point);
        ASSERT_FALSE(std::isnan(recorded));
        EXPECT_NEAR(e1->peak.amplitude(), recorded, 1e-9);
        EXPECT_EQ(poolText(QStringLiteral("E1peakAmp")), e1->peak.amplitudeLeaf().uiLeaf()->contentsString());
    }

    // The TOFD view's first hyperbolic cursor dragged to that time, across the view.
    HViewCursor* h1 = nullptr;
    for (int i = 0; i < tofdView->cursorManager().count(); ++i)
        if (auto* arc = dynamic_cast<HyperbolicCursor*>(tofdView->cursorManager().cursorAt(i)); arc && !h1)
            h1 = arc;
    ASSERT_NE(h1, nullptr);
    const int width = tofdView->viewState().imageWidth;
    const int column = int(std::lround((time - law.start) / (law.stop - law.start) * width));
    zor::session::CursorPos* h1Point = nullptr;
    int row = 0;
    {
        Transaction guard;
        h1Point = session().cursorByName(h1->name())->point[0u];
        int x = 0;
        h1->pixelOfPosition(h1Point, x, row);
    }
    h1->startMouseMove(column, row, 0);
    h1->mouseMoveTo(11, column, row, 0);
    {
        Transaction guard;
        const double dragged = law.timeOfPath(h1Point->metalPath());
        EXPECT_NEAR(dragged, time, (law.stop - law.start) / width) << "H1 stands where it was dragged";
        EXPECT_EQ(h1Point->userPos.zUser.get().value(), 0.0);
        int x = 0;
        int y = 0;
        h1->pixelOfPosition(h1Point, x, y);
        EXPECT_NEAR(x, column, 1.0) << "and is drawn there";
    }

    // The report prints E1 at its time, with the signal of that time, as every other cursor's.
    SheetReport::setFileDialog(&answerTofdReportDialog);
    tofdReportPath = dir.filePath(QStringLiteral("early"));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    window->findChildren<Sheet*>().value(0)->slotCreateReport();
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), tofdReportPath + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const zor::shelltest::ReportAmplitudes seen = zor::shelltest::checkReportAmplitudes(file().objectName(), text);
    const QString checked = seen.checked.join(QLatin1Char('\n'));
    EXPECT_TRUE(checked.contains(QStringLiteral("A-Scan/E1 "))) << qPrintable(checked);
    EXPECT_TRUE(checked.contains(QStringLiteral("Cartesian Extractor 1 (E1) "))) << qPrintable(checked);
    for (const QString& line : seen.checked)
        if (line.contains(QStringLiteral("E1")))
            EXPECT_TRUE(line.contains(QLatin1Char(' ') + pathText + QLatin1Char(' '))) << qPrintable(line);
}

// G2 finds no echo on the TOFD recording: its readings of an echo and its differences to G1 in the pool (the
// measurement cells and the Measurements page) read "--", as the report prints N/A; G1's are numbers.
TEST_F(SampleTofdReadingTest, aGateWithoutAnEchoReadsDashesInThePoolAndItsDifferences)
{
    Transaction guard;
    zor::session::Cursor* g2 = cursorNamed(QStringLiteral("G2"));
    ASSERT_NE(g2, nullptr);
    ASSERT_FALSE(g2->peakFound.get().value());
    for (const char* key : {"peakAmp", "peakDepthNonCorr", "peakDepthCorr", "peakMP", "peakSurface"}) {
        EXPECT_EQ(poolText(QStringLiteral("G2") + QLatin1String(key)), QStringLiteral("--")) << key;
        const QString g1 = poolText(QStringLiteral("G1") + QLatin1String(key));
        EXPECT_TRUE(g1 != QStringLiteral("--") && g1 != QStringLiteral("<none>")) << key << " " << qPrintable(g1);
        EXPECT_EQ(poolText(QStringLiteral("G1-G2") + QLatin1String(key)), QStringLiteral("--")) << key;
    }
}

// A cursor of the TOFD view taken before the lateral wave (its first microsecond, where every time has the depth 0)
// stays at the time it is taken to by every move: a drag of its time line, a drag of its square, keys both ways, a
// typed sound path and its lock in the scan area turned; it then reads the frame's own sample at that time. A key steps
// one recorded sample, as on the A-scan, and stops at the start of the window. The hyperbolic cursor there draws no
// arc: no hyperbola exists before the lateral wave, and the one of depth 0 stands on the wave.
TEST_F(SampleTofdReadingTest, aTofdViewCursorTakenBeforeTheLateralWaveStaysAtItsTimeByEveryMove)
{
    const double lateralWave = [&] {
        Transaction guard;
        return dynamic_cast<zor::config::TOFD*>(file().config().scans()[0u])->lateralWavePosition.get().value();
    }();
    ASSERT_GT(lateralWave, law.start + 0.5);
    const int width = tofdView->viewState().imageWidth;
    const double perPixel = (law.stop - law.start) / width;
    const auto columnOf = [&](double t) { return int(std::lround((t - law.start) / perPixel)); };
    HViewCursorManager& cursors = tofdView->cursorManager();
    const auto named = [&](const QString& shortName) -> HViewCursor* {
        for (int i = 0; i < cursors.count(); ++i) {
            Transaction guard;
            zor::session::Cursor* cursor = session().cursorByName(cursors.cursorAt(i)->name());
            if (cursor && cursor->shortName.get().value() == shortName)
                return cursors.cursorAt(i);
        }
        return nullptr;
    };
    const auto pointOf = [&](HViewCursor* shown) {
        Transaction guard;
        return session().cursorByName(shown->name())->point[0u];
    };
    const auto timeOf = [&](HViewCursor* shown) {
        Transaction guard;
        return law.timeOfPath(pointOf(shown)->metalPath());
    };
    // Where the cursor stands, what it reads there and where it is drawn.
    const auto expectAt = [&](HViewCursor* shown, double t, double tolerance, const char* how) {
        SCOPED_TRACE(how);
        zor::session::CursorPos* point = pointOf(shown);
        EXPECT_NEAR(timeOf(shown), t, tolerance);
        EXPECT_LT(timeOf(shown), lateralWave);
        int x = 0;
        int y = 0;
        shown->pixelOfPosition(point, x, y);
        EXPECT_NEAR(x, (timeOf(shown) - law.start) / perPixel, 1.0) << "drawn at its time";
        const double recorded = zor::shelltest::recordedAmplitudeAt(file().objectName(), *point);
        ASSERT_FALSE(std::isnan(recorded));
        EXPECT_TRUE(zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::Cursor* cursor = session().cursorByName(shown->name());
                return cursor->peakFound.get().value() && cursor->peak.metalPath() == point->metalPath() &&
                       std::abs(cursor->peak.amplitude() - recorded) < 1e-9;
            },
            10000))
            << "its peak reads the sample at its time, " << recorded << " %: " <<
            [&] {
                Transaction guard;
                zor::session::Cursor* cursor = session().cursorByName(shown->name());
                return std::to_string(cursor->peakFound.get().value()) + " peak " +
                       std::to_string(cursor->peak.amplitude()) + " at " +
                       std::to_string(law.timeOfPath(cursor->peak.metalPath())) + " frame " +
                       std::to_string(cursor->peak.scanFrame()) + " sample " + std::to_string(cursor->peak.sample()) +
                       "; point at " + std::to_string(law.timeOfPath(point->metalPath())) + " frame " +
                       std::to_string(point->scanFrame()) + " sample " + std::to_string(point->sample());
            }();
    };

    HViewCursor* e2 = named(QStringLiteral("E2"));
    auto* h1 = dynamic_cast<HyperbolicCursor*>(named(QStringLiteral("H1")));
    ASSERT_TRUE(e2 && h1);
    // E2 by its time line, far from its square, then by its square.
    {
        int x = 0;
        int y = 0;
        e2->pixelOfPosition(pointOf(e2), x, y);
        const int along = y > tofdView->viewState().imageHeight / 2 ? y - 40 : y + 40;
        int part = -1;
        for (const HitRegion& region : e2->hitRegions())
            if (region.part != 11 && region.area.containsPoint(QPoint(x, along), Qt::OddEvenFill))
                part = region.part;
        ASSERT_GE(part, 0) << "E2's time line is under the pointer";
        e2->startMouseMove(x, along, 0);
        e2->mouseMoveTo(part, columnOf(9.60), along, 0);
        expectAt(e2, 9.60, perPixel, "E2 dragged by its line");
        e2->pixelOfPosition(pointOf(e2), x, y);
        e2->startMouseMove(x, y, 0);
        // Down to the middle of the recording, where every row is a recorded frame.
        e2->mouseMoveTo(11, columnOf(9.80), tofdView->viewState().imageHeight / 2, 0);
        expectAt(e2, 9.80, perPixel, "E2 dragged by its square");
    }
    // A typed sound path, as Cursor Properties writes it.
    {
        Transaction guard;
        pointOf(e2)->metalPathLeaf().setValue(zor::datatype::TravelLength(law.velocity * 9.70 / 2));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    expectAt(e2, 9.70, 1e-9, "E2 typed");
    // Its lock in the scan area turned, which places its points again.
    {
        Transaction guard;
        auto& lock = session().cursorByName(e2->name())->lockInScanArea;
        lock.setValue(zor::BaseType<bool>(!lock.get().value()));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    expectAt(e2, 9.70, 1e-9, "E2's lock in the scan area turned");

    // H1 by keys: one sample a key, both ways, before the lateral wave and from it.
    const double sample = [&] {
        Transaction guard;
        return law.timeOfPath(zor::cursor::Axis(zor::enums::Axis::METAL_PATH).step(pointOf(h1)));
    }();
    ASSERT_GT(sample, 0.0);
    ASSERT_LT(sample, 0.1);
    {
        Transaction guard;
        pointOf(h1)->setMetalPathAndSample(law.velocity * 9.66 / 2);
    }
    cursors.setCurrentCursor(cursors.indexOfCursor(h1->name()));
    ASSERT_EQ(cursors.currentCursor(), h1);
    tofdView->widget()->setFocus();
    const double before = timeOf(h1);
    QTest::keyClick(tofdView->widget(), Qt::Key_Right);
    expectAt(h1, before + sample, sample / 2, "one Right key");
    QTest::keyClick(tofdView->widget(), Qt::Key_Left);
    expectAt(h1, before, sample / 2, "one Left key");
    {
        Transaction guard;
        pointOf(h1)->setMetalPathAndSample(law.velocity * 10.40 / 2);
    }
    const double from = timeOf(h1);
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(tofdView->widget(), Qt::Key_Left);
    expectAt(h1, std::max(law.start, from - 40 * sample), sample / 2, "40 Left keys from 10.40 us");
    for (int k = 0; k < 200; ++k)
        QTest::keyClick(tofdView->widget(), Qt::Key_Left);
    expectAt(h1, law.start, sample / 2, "Left keys to the start of the window");

    // H1 drawn where it reads: beside its square along its scan line, no pixel of its colour up to the lateral wave.
    {
        Transaction guard;
        pointOf(h1)->setMetalPathAndSample(law.velocity * 9.66 / 2);
    }
    cursors.setCurrentCursor(cursors.indexOfCursor(e2->name()));
    const int column = columnOf(9.66);
    // H1's pixels round its square, and those off its scan line from beyond the square to past the lateral wave.
    struct Drawn
    {
        int square = 0;
        int arc = 0;
    };
    const auto drawn = [&] {
        const QImage picture = tofdView->widget()->grab().toImage();
        const QRgb colour = h1->color() | 0xFF000000u;
        const int row = h1->position().y();
        const auto inside = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < picture.width() && y < picture.height();
        };
        Drawn d;
        for (int x = column - 8; x <= std::max(column + 8, columnOf(lateralWave) + 60); ++x)
            for (int y = row - 30; y <= row + 30; ++y) {
                if (!inside(x, y) || (picture.pixel(x, y) | 0xFF000000u) != colour)
                    continue;
                if (std::abs(x - column) <= 8 && std::abs(y - row) <= 8)
                    ++d.square;
                else if (std::abs(y - row) > 2)
                    ++d.arc;
            }
        return d;
    };
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            const Drawn d = drawn();
            return std::abs(h1->position().x() - column) <= 1 && d.square > 0 && d.arc == 0;
        },
        10000))
        << drawn().square << " pixels of H1's square at column " << column << ", " << drawn().arc
        << " of an arc up to the lateral wave at column " << columnOf(lateralWave);
}

// Cursor Properties of the TOFD view's hyperbolic cursor H1 lists its time as the extractor E2's lists its own: a
// "Time" row reading the cursor's time in microseconds; a time typed there moves H1 to it, as it moves E2.
TEST_F(SampleTofdReadingTest, cursorPropertiesListsTheHyperbolicCursorsTimeAsTheExtractorsAndATypedTimeMovesIt)
{
    auto* dock = window->findChild<PropertiesDock*>();
    ASSERT_TRUE(dock);
    const auto timeRow = [&](const QString& shortName, QStringList* names) {
        QString name;
        {
            Transaction guard;
            zor::session::Cursor* cursor = cursorNamed(shortName);
            if (cursor)
                name = cursor->objectName();
        }
        dock->slotCursorChanged(window->fileId(), name);
        QAbstractItemModel* model = dock->cursorTree()->model();
        QModelIndex found;
        QList<QModelIndex> pending{QModelIndex()};
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeFirst();
            if (model->canFetchMore(parent))
                model->fetchMore(parent);
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex row = model->index(r, 0, parent);
                *names << row.data().toString();
                if (row.data().toString() == QLatin1String("Time"))
                    found = row.sibling(r, 1);
                pending.append(row);
            }
        }
        return found;
    };
    for (const char* shortName : {"E2", "H1"}) {
        SCOPED_TRACE(shortName);
        QStringList names;
        const QModelIndex time = timeRow(QLatin1String(shortName), &names);
        ASSERT_TRUE(time.isValid()) << qPrintable(names.join(QStringLiteral(" | ")));
        auto* leaf =
            dynamic_cast<zor::param::Leaf*>(time.data(zor::param::Model::ParamRole).value<zor::param::Param*>());
        ASSERT_TRUE(leaf);
        double path = 0.0;
        {
            Transaction guard;
            path = cursorNamed(QLatin1String(shortName))->point[0u]->metalPath();
            EXPECT_NEAR(leaf->value().toDouble(), law.timeOfPath(path), 1e-9) << "the row reads the cursor's time";
        }
        // A time typed in the row, as a user types it.
        ASSERT_TRUE(dock->cursorTree()->model()->setData(time, QStringLiteral("10.40"), Qt::EditRole));
        EXPECT_TRUE(zor::shelltest::spin([&] {
            Transaction guard;
            return std::abs(law.timeOfPath(cursorNamed(QLatin1String(shortName))->point[0u]->metalPath()) - 10.40) <
                   1e-6;
        })) << "the cursor stands at the typed time";
    }
}

// The TOFD view's point cursors dragged with the mouse by their squares to the first and the last row of the view
// (the first and the last frame the view draws, each row reaching half a step beyond its frame) stand on the frame
// that row draws: at its scan position, in the scan area, drawn on its rows, and they read its sample at their time
// in the pool and in their labels, as the report prints it.
TEST_F(SampleTofdReadingTest, aPointCursorDraggedToAnEdgeRowOfTheTofdViewReadsTheFrameThatRowDraws)
{
    HViewCursorManager& cursors = tofdView->cursorManager();
    const auto named = [&](const QString& shortName) -> HViewCursor* {
        for (int i = 0; i < cursors.count(); ++i) {
            Transaction guard;
            zor::session::Cursor* cursor = session().cursorByName(cursors.cursorAt(i)->name());
            if (cursor && cursor->shortName.get().value() == shortName)
                return cursors.cursorAt(i);
        }
        return nullptr;
    };
    const ViewDataDims dims = tofdView->viewDataDims();
    const int height = tofdView->viewState().imageHeight;
    ASSERT_GT(dims.frameQty, 2);
    ASSERT_EQ(tofdView->viewState().orientation >= 2, true) << "the scan runs down the TOFD view";
    const double rowsPerFrame = double(height) / dims.frameQty;
    ASSERT_GT(rowsPerFrame, 1.0) << "an edge row lies beyond its frame's position";
    struct Edge
    {
        const char* name;
        int row;
        int frame;
        double position;
    };
    const int lastFrame = dims.firstFrame + dims.frameQty - 1;
    const std::vector<Edge> edges{{"last row", height - 1, lastFrame, dims.scanEnd},
                                  {"first row", 0, dims.firstFrame, dims.scanStart}};
    // Apart in time, so that each square is pressed alone.
    const std::vector<std::pair<const char*, double>> cursorsAt{{"H1", 0.6}, {"E2", 0.8}};
    for (const auto& [shortName, along] : cursorsAt) {
        HViewCursor* shown = named(QLatin1String(shortName));
        ASSERT_NE(shown, nullptr) << shortName;
        for (const Edge& edge : edges) {
            SCOPED_TRACE(std::string(shortName) + " to the " + edge.name);
            // Away from the edge first, at a time past the lateral wave where the recording has a signal.
            {
                Transaction guard;
                zor::session::CursorPos* point = session().cursorByName(shown->name())->point[0u];
                point->setMetalPathAndSample(law.velocity * (law.start + along * (law.stop - law.start)) / 2);
                zor::cursor::Axis(zor::enums::Axis::SCAN_ENCODER)
                    .setValue(point, 0.5 * (dims.scanStart + dims.scanEnd));
            }
            // Its square drawn there before it is pressed.
            ASSERT_TRUE(zor::shelltest::spin([&] {
                int x = 0;
                int y = 0;
                {
                    Transaction guard;
                    shown->pixelOfPosition(session().cursorByName(shown->name())->point[0u], x, y);
                }
                return shown->position() == QPoint(x, y) && std::abs(y - height / 2) <= rowsPerFrame + 1;
            })) << shown->position().y();
            const QPoint square = shown->position();
            const QWidget* widget = tofdView->widget();
            ASSERT_TRUE(zor::shelltest::drag(window, widget->mapTo(window, square),
                                             widget->mapTo(window, QPoint(square.x(), edge.row))));
            const auto standsThere = [&] {
                Transaction guard;
                zor::session::Cursor* cursor = session().cursorByName(shown->name());
                zor::session::CursorPos* point = cursor->point[0u];
                return point->scanFrame() == edge.frame && std::abs(point->scanEncoder() - edge.position) < 1e-9 &&
                       point->isInScanArea.get().value() && cursor->peakFound.get().value();
            };
            EXPECT_TRUE(zor::shelltest::spin(standsThere, 10000)) << [&] {
                Transaction guard;
                zor::session::Cursor* cursor = session().cursorByName(shown->name());
                zor::session::CursorPos* point = cursor->point[0u];
                return "at scan " + std::to_string(point->scanEncoder()) + " frame " +
                       std::to_string(point->scanFrame()) + " in the scan area " +
                       std::to_string(point->isInScanArea.get().value()) + ", peak found " +
                       std::to_string(cursor->peakFound.get().value()) + "; the frame is " +
                       std::to_string(edge.frame) + " at " + std::to_string(edge.position);
            }();
            {
                Transaction guard;
                zor::session::Cursor* cursor = session().cursorByName(shown->name());
                zor::session::CursorPos* point = cursor->point[0u];
                const double recorded = zor::shelltest::recordedAmplitudeAt(file().objectName(), *point);
                ASSERT_FALSE(std::isnan(recorded));
                EXPECT_NEAR(cursor->peak.amplitude(), recorded, 1e-9) << "it reads the frame's sample at its time";
                const QString amplitude = cursor->peak.amplitudeLeaf().uiLeaf()->contentsString();
                EXPECT_EQ(poolText(QLatin1String(shortName) + QStringLiteral("peakAmp")).toStdString(),
                          amplitude.toStdString());
                auto* label = dynamic_cast<HSinglePositionDisplay*>(shown->peakDisplay());
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(*cursor).toStdString(), shortName + (": " + amplitude.toStdString()));
            }
            // Drawn on the rows of its frame: the line it draws across the view (the time line of H1, the scan line
            // of E2), the rows where its picture differs from the picture without it nearly all the way across.
            const int frameTop = int(std::floor((edge.frame - dims.firstFrame) * rowsPerFrame));
            const int frameBottom = int(std::ceil((edge.frame - dims.firstFrame + 1) * rowsPerFrame));
            const auto lineRows = [&] {
                QCoreApplication::processEvents();
                const QImage with = tofdView->widget()->grab().toImage();
                shown->setVisible(false);
                const QImage without = tofdView->widget()->grab().toImage();
                shown->setVisible(true);
                std::vector<int> rows;
                for (int y = 0; y < std::min(with.height(), without.height()); ++y) {
                    int changed = 0;
                    for (int x = 0; x < with.width(); ++x)
                        changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
                    if (changed >= with.width() * 9 / 10)
                        rows.push_back(y);
                }
                return rows;
            };
            const auto onItsFrame = [&] {
                const std::vector<int> rows = lineRows();
                return !rows.empty() && rows.front() >= frameTop - 1 && rows.back() <= frameBottom + 1;
            };
            EXPECT_TRUE(zor::shelltest::spin(onItsFrame, 10000)) << [&] {
                std::string text;
                for (int row : lineRows())
                    text += std::to_string(row) + " ";
                return "its line on rows " + text + "where the frame's rows are " + std::to_string(frameTop) + " to " +
                       std::to_string(frameBottom);
            }();
        }
    }

    // Both on the first row: the report prints their readings there, as the cursor lists and the first page write
    // them, where it printed N/A.
    SheetReport::setFileDialog(&answerTofdReportDialog);
    tofdReportPath = dir.filePath(QStringLiteral("edge"));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    window->findChildren<Sheet*>().value(0)->slotCreateReport();
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), tofdReportPath + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const zor::shelltest::ReportAmplitudes seen = zor::shelltest::checkReportAmplitudes(file().objectName(), text);
    for (const char* row : {"Hyperbolic 1 (H1) ", "Cartesian Extractor 2 (E2) "}) {
        const auto line = std::find_if(seen.checked.begin(), seen.checked.end(),
                                       [&](const QString& checked) { return checked.contains(QLatin1String(row)); });
        ASSERT_NE(line, seen.checked.end()) << row << " among\n" << qPrintable(seen.checked.join(QLatin1Char('\n')));
        EXPECT_FALSE(line->contains(QStringLiteral("N/A"))) << qPrintable(*line);
    }
}

// The labels on the TOFD view lie clear of each other in a 1600 x 1200 window while its current cursor stands
// before the lateral wave, on every row, the last rows included, and while the mouse hovers beside it: the
// cursor's own (its reading, its depth "0.00 mm" and its scan position) and the crosshair's at the mouse, which
// read "0.00 mE2: -1.8%" where the reading started inside a depth label. No pixel of the picture lies under two of
// their boxes.
TEST_F(SampleTofdReadingTest, theLabelsOnTheTofdViewLieClearOfEachOtherByItsCursorBeforeTheLateralWave)
{
    // Wherever another suite leaves the pointer, or moves it meanwhile, only this test's mouse reaches the view (the
    // fixture's shield).
    window->showNormal();
    window->resize(1600, 1200);
    ASSERT_TRUE(zor::shelltest::spin([&] {
        QCoreApplication::processEvents();
        return tofdView->viewState().imageWidth > 400 &&
               tofdView->widget()->width() == tofdView->viewState().imageWidth;
    })) << "the TOFD view widened to "
        << tofdView->viewState().imageWidth;
    const double lateralWave = [&] {
        Transaction guard;
        return dynamic_cast<zor::config::TOFD*>(file().config().scans()[0u])->lateralWavePosition.get().value();
    }();
    HViewCursorManager& cursors = tofdView->cursorManager();
    HViewCursor* e2 = nullptr;
    HViewCursor* crosshair = nullptr;
    for (int i = 0; i < cursors.count(); ++i) {
        if (cursors.cursorAt(i)->cursorType() == zor::enums::CursorType::CROSS_HAIR)
            crosshair = cursors.cursorAt(i);
        Transaction guard;
        zor::session::Cursor* cursor = session().cursorByName(cursors.cursorAt(i)->name());
        if (cursor && cursor->shortName.get().value() == QLatin1String("E2"))
            e2 = cursors.cursorAt(i);
    }
    ASSERT_TRUE(e2 && crosshair);
    cursors.setCurrentCursor(cursors.indexOfCursor(e2->name()));
    QWidget* widget = tofdView->widget();
    const ViewDataDims dims = tofdView->viewDataDims();
    const int width = tofdView->viewState().imageWidth;
    const int height = tofdView->viewState().imageHeight;
    const double perPixel = (law.stop - law.start) / width;
    const double rowsPerFrame = double(height) / dims.frameQty;
    // The mouse away from the view, or hovering that far from the cursor's point, off its lines.
    const std::vector<QPoint> hovers{{-1, -1}, {45, 8}, {20, 6}, {-20, -6}, {8, 14}};
    for (const int column : {10, 62}) {
        const double time = law.start + (column + 0.5) * perPixel;
        ASSERT_LT(time, lateralWave) << "column " << column << " lies before the lateral wave";
        for (const int row : {height - 1, height - 10, height / 2, 0}) {
            const int frame = std::clamp(int(row / rowsPerFrame), 0, dims.frameQty - 1) + dims.firstFrame;
            {
                Transaction guard;
                zor::session::CursorPos* point = session().cursorByName(e2->name())->point[0u];
                point->setMetalPathAndSample(law.velocity * time / 2);
                zor::cursor::Axis(zor::enums::Axis::SCAN_ENCODER)
                    .setValue(point, dims.scanStart + (frame - dims.firstFrame) * dims.scanStep);
            }
            for (const QPoint& hover : hovers) {
                SCOPED_TRACE("at column " + std::to_string(column) + " on row " + std::to_string(row) +
                             ", the mouse at " + std::to_string(hover.x()) + ", " + std::to_string(hover.y()));
                const bool away = hover == QPoint(-1, -1);
                ASSERT_TRUE(zor::shelltest::spin([&] {
                    int x = 0;
                    int y = 0;
                    {
                        Transaction guard;
                        e2->pixelOfPosition(session().cursorByName(e2->name())->point[0u], x, y);
                    }
                    QCoreApplication::processEvents();
                    return e2->position() == QPoint(x, y);
                })) << "E2 drawn at its place";
                // Mirrored where the offset leaves the picture.
                const auto inside = [](int at, int by, int extent) {
                    return at + by >= 0 && at + by < extent ? at + by : at - by;
                };
                const QPoint mouse(inside(e2->position().x(), hover.x(), width),
                                   inside(e2->position().y(), hover.y(), height));
                // Two moves: the view shows its crosshair once the mouse moved over it. Away, the mouse leaves it.
                if (away) {
                    PointerShield::leave(widget);
                } else {
                    PointerShield::moveTo(widget, mouse + QPoint(1, 1));
                    PointerShield::moveTo(widget, mouse);
                }
                ASSERT_TRUE(zor::shelltest::spin([&] {
                    QCoreApplication::processEvents();
                    return away ? !crosshair->isVisible()
                                : crosshair->isVisible() && std::abs(crosshair->position().x() - mouse.x()) <= 1 &&
                                      std::abs(crosshair->position().y() - mouse.y()) <= 1;
                })) << "the crosshair at the mouse: "
                    << crosshair->isVisible() << " at " << crosshair->position().x() << ", "
                    << crosshair->position().y();
                // The picture with the cursor, the crosshair and their labels, against the same without them, once
                // the view drew them.
                zor::shelltest::LabelPixels labels;
                EXPECT_TRUE(zor::shelltest::spin([&] {
                    QCoreApplication::processEvents();
                    const QImage with = widget->grab().toImage();
                    const bool crosshairShown = crosshair->isVisible();
                    e2->setVisible(false);
                    crosshair->setVisible(false);
                    const QImage without = widget->grab().toImage();
                    e2->setVisible(true);
                    crosshair->setVisible(crosshairShown);
                    labels = zor::shelltest::pixelsUnderLabels(with, without);
                    return labels.once > 100;
                })) << "the labels drawn: "
                    << labels.once;
                EXPECT_EQ(labels.twice, 0) << "under two labels";
            }
        }
    }
}
