// The readings of the sample's A-scan cursors in the real main window: on the beam the A-scan shows from the first
// picture on, after a gate is dragged as a user drags it, and after a gate end is typed in Cursor Properties.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamTreeView.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/inspection/MeasureItemSelection.h"
#include "hreports/hreportmaker/HReportMaker.h"
#include "param/leaf/Leaf.h"
#include "param/Transaction.h"
#include "param/model/Model.h"
#include "sample/TofdSample.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewTag.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/ViewLookups.h"
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/frame/LayoutItemMeasurement.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using zor::param::Transaction;

zor::session::Session& aScanSessionOf(HAScan* aScan)
{
    return dynamic_cast<zor::session::Session&>(zor::view::viewFile(aScan->viewDataDims()).session());
}

// The A-scan's session cursor of that short name, or null. Inside a transaction.
zor::session::Cursor* aScanCursorNamed(HAScan* aScan, const QString& shortName)
{
    for (zor::session::Cursor* cursor : aScanSessionOf(aScan).cursors.cursorsOfView(aScan->viewName()))
        if (cursor->shortName.get().value() == shortName)
            return cursor;
    return nullptr;
}

// A reading of the file's measurement pool as the user reads it: its value in the user's unit (millimetres here)
// and its text. Inside a transaction.
struct PoolReading
{
    bool present = false;
    double value = 0;
    QString text;
};

PoolReading poolReadingOf(HAScan* aScan, const QString& name)
{
    PoolReading reading;
    auto* leaf =
        dynamic_cast<zor::param::Leaf*>(zor::view::viewFile(aScan->viewDataDims()).measurementsPool().findChild(name));
    if (!leaf)
        return reading;
    reading.present = true;
    reading.value = leaf->value().toDouble();
    reading.text = leaf->contentsString();
    return reading;
}

// The beam the A-scan shows: its master cursor's point, through which every beam point of the plate is known: a
// point at another sound path of the same straight beam lies (path difference) x cos(angle) deeper and x sin(angle)
// further along the surface.
struct ShownBeam
{
    int law = -1;
    double angle = 0;
    double path = 0;
    double depth = 0;
    double surface = 0;

    double depthAt(double p) const { return depth + (p - path) * std::cos(angle * M_PI / 180); }
    double surfaceAt(double p) const { return surface + (p - path) * std::sin(angle * M_PI / 180); }
};

ShownBeam shownBeamOf(HAScan* aScan)
{
    Transaction guard;
    ShownBeam beam;
    zor::session::CursorPos* point = zor::view::viewMasterCursor(aScan->viewDataDims()).point[0u];
    beam.law = point->focalLaw();
    beam.angle = point->angleValue();
    beam.path = point->metalPath();
    beam.depth = point->userPos.zUser.get().value();
    beam.surface = point->userPos.xUser.get().value();
    return beam;
}

// The sound paths of a gate's ends and its level.
struct GateEnds
{
    double start = 0;
    double stop = 0;
    double level = 0;
};

GateEnds gateEndsOnAScan(HAScan* aScan, const QString& shortName)
{
    Transaction guard;
    GateEnds ends;
    if (zor::session::Cursor* gate = aScanCursorNamed(aScan, shortName)) {
        ends.start = gate->point[0u]->metalPath();
        ends.stop = gate->point[1u]->metalPath();
        ends.level = gate->point[0u]->amplitude();
    }
    return ends;
}

// The depth and surface readings of a gate's start and stop stand on the shown beam at their sound paths.
void expectEndReadingsOnTheBeam(HAScan* aScan, const QString& g, const ShownBeam& beam, const char* when)
{
    Transaction guard;
    for (const char* end : {"start", "stop"}) {
        const QString key = g + QLatin1String(end);
        const PoolReading path = poolReadingOf(aScan, key + QStringLiteral("MP"));
        const PoolReading depth = poolReadingOf(aScan, key + QStringLiteral("DepthNonCorr"));
        const PoolReading surface = poolReadingOf(aScan, key + QStringLiteral("Surface"));
        ASSERT_TRUE(path.present && depth.present && surface.present) << qPrintable(key) << " " << when;
        EXPECT_NEAR(depth.value, beam.depthAt(path.value), 1e-3) << qPrintable(key) << " depth " << when;
        EXPECT_NEAR(surface.value, beam.surfaceAt(path.value), 1e-3) << qPrintable(key) << " surface " << when;
    }
}

// G1's ends and echo read the A-scan's shown beam.
void expectG1OnTheShownBeam(HAScan* aScan, const char* when)
{
    const ShownBeam beam = shownBeamOf(aScan);
    expectEndReadingsOnTheBeam(aScan, QStringLiteral("G1"), beam, when);
    Transaction guard;
    const PoolReading depth = poolReadingOf(aScan, QStringLiteral("G1peakDepthNonCorr"));
    const PoolReading path = poolReadingOf(aScan, QStringLiteral("G1peakMP"));
    EXPECT_NEAR(depth.value, beam.depthAt(path.value), 1e-3) << "the hole's echo " << when;
}

// The rows of a parameter tree, walked whole: the text of each row's name column and its index.
void walkTreeRows(QAbstractItemModel* model, const QModelIndex& parent, QList<QPair<QString, QModelIndex>>& rows)
{
    if (model->canFetchMore(parent))
        model->fetchMore(parent);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex name = model->index(r, 0, parent);
        rows.append({name.data().toString(), name});
        walkTreeRows(model, name, rows);
    }
}

// The sectorial view's bar of its cursor's scan position.
AnalysisBarCursor* scanBarOf(QWidget* window, zor::view::HSLScan* fan)
{
    AnalysisBarCursor* bar = nullptr;
    for (AnalysisBarCursor* candidate : window->findChildren<AnalysisBarCursor*>()) {
        const zor::enums::Axis::E axis = candidate->descriptor().axis;
        if (candidate->descriptor().cursorName == fan->masterCursorName() &&
            (axis == zor::enums::Axis::SCAN_ENCODER || axis == zor::enums::Axis::FRAME))
            bar = candidate;
    }
    return bar;
}

// Whether the A-scan's gate of that short name finds an echo within the wait.
bool findsAnEcho(HAScan* aScan, const QString& gate)
{
    return zor::shelltest::spin(
        [&] {
            Transaction guard;
            zor::session::Cursor* cursor = aScanCursorNamed(aScan, gate);
            return cursor && cursor->peakFound.get().value();
        },
        10000);
}

} // namespace

class SampleGateReadingTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_TRUE(window);
        ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
        aScan = zor::shelltest::viewOf<HAScan>(window);
        ASSERT_TRUE(aScan);
        // G1 has found the hole's echo on the shown beam.
        ASSERT_TRUE(findsAnEcho(aScan, QStringLiteral("G1")));
        QApplication::processEvents();
    }

    HViewCursor* viewCursorOf(const QString& shortName)
    {
        QString name;
        {
            Transaction guard;
            if (zor::session::Cursor* cursor = aScanCursorNamed(aScan, shortName))
                name = cursor->objectName();
        }
        for (int i = 0; i < aScan->cursorManager().count(); ++i)
            if (HViewCursor* cursor = aScan->cursorManager().cursorAt(i); cursor && cursor->name() == name)
                return cursor;
        return nullptr;
    }

    // A left-button drag on the A-scan through the window, as the mouse makes it.
    void dragOnAScan(const QPoint& from, const QPoint& to)
    {
        QWidget* widget = aScan->widget();
        ASSERT_EQ(window->childAt(widget->mapTo(window, from)), widget) << "the pressed pixel is the A-scan's";
        ASSERT_TRUE(zor::shelltest::drag(window, widget->mapTo(window, from), widget->mapTo(window, to)));
    }

    HAScan* aScan = nullptr;
};

TEST_F(SampleGateReadingTest, theAScansGatesAndCursorsReadTheBeamItShowsFromTheFirstPicture)
{
    const ShownBeam beam = shownBeamOf(aScan);
    // The angular cursor of the sectorial view stands on the middle beam, 55 degrees.
    EXPECT_EQ(beam.law, 15);
    EXPECT_NEAR(beam.angle, 55.0, 1e-9);
    {
        Transaction guard;
        for (const char* name : {"G1", "G2", "E2"}) {
            zor::session::Cursor* cursor = aScanCursorNamed(aScan, QLatin1String(name));
            ASSERT_TRUE(cursor) << name;
            for (zor::session::CursorPos* point : cursor->points()) {
                EXPECT_EQ(point->focalLaw(), beam.law) << name;
                EXPECT_NEAR(point->angleValue(), beam.angle, 1e-9) << name;
            }
            EXPECT_EQ(cursor->peak.focalLaw(), beam.law) << name << "'s peak";
        }
        // G1's echo: the hole at 8.20 mm of sound path, 8.20 cos 55 deep.
        const PoolReading path = poolReadingOf(aScan, QStringLiteral("G1peakMP"));
        const PoolReading depth = poolReadingOf(aScan, QStringLiteral("G1peakDepthNonCorr"));
        const PoolReading surface = poolReadingOf(aScan, QStringLiteral("G1peakSurface"));
        EXPECT_EQ(path.text, QStringLiteral("8.20 mm"));
        EXPECT_EQ(depth.text, QStringLiteral("4.70 mm"));
        EXPECT_EQ(surface.text, QStringLiteral("-31.01 mm"));
        EXPECT_NEAR(depth.value, beam.depthAt(path.value), 1e-3);
        EXPECT_NEAR(surface.value, beam.surfaceAt(path.value), 1e-3);
        // E2, the A-scan's extractor, reads the angle of the shown beam.
        zor::session::Cursor* e2 = aScanCursorNamed(aScan, QStringLiteral("E2"));
        EXPECT_EQ(e2->point[0u]->angle.uiLeaf()->contentsString(), QStringLiteral("55.00°"));
    }
    expectEndReadingsOnTheBeam(aScan, QStringLiteral("G1"), beam, "at the first picture");
    // G2 finds no echo: its ends still read the shown beam.
    expectEndReadingsOnTheBeam(aScan, QStringLiteral("G2"), beam, "at the first picture");
}

// A step of the sectorial view's analysis bar moves the A-scan to another frame: its gates measure that frame.
TEST_F(SampleGateReadingTest, afterAStepOfTheAnalysisBarTheGatesReadTheFrameTheAScanShows)
{
    auto* fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_TRUE(fan);
    AnalysisBarCursor* bar = scanBarOf(window, fan);
    ASSERT_TRUE(bar);
    // The bar counts frames from 1; the sample's encoder starts at 0 with a step of 1 mm.
    bar->spinBox()->setValue(41);
    const auto onFrame = [&] {
        Transaction guard;
        zor::session::CursorPos* shown = zor::view::viewMasterCursor(aScan->viewDataDims()).point[0u];
        if (shown->scanFrame() != 40)
            return false;
        for (const char* name : {"G1", "G2"}) {
            zor::session::Cursor* gate = aScanCursorNamed(aScan, QLatin1String(name));
            for (zor::session::CursorPos* point : gate->points())
                if (point->scanFrame() != 40 || point->scanEncoder() != 40.0 || point->focalLaw() != shown->focalLaw())
                    return false;
        }
        zor::session::Cursor* g1 = aScanCursorNamed(aScan, QStringLiteral("G1"));
        return g1->peakFound.get().value() && g1->peak.scanEncoder() == 40.0;
    };
    EXPECT_TRUE(zor::shelltest::spin(onFrame, 10000));
    expectG1OnTheShownBeam(aScan, "on frame 40");
}

// Each drag as the mouse makes it on the A-scan, from the gate's pixels: by the body (along and across the trace),
// by each end, and an end dragged past the other.
TEST_F(SampleGateReadingTest, aDraggedGateMovesAsThePointerDoesAndItsReadingsFollowAtOnce)
{
    HViewCursor* g1 = viewCursorOf(QStringLiteral("G1"));
    ASSERT_TRUE(g1);
    const ShownBeam beam = shownBeamOf(aScan);
    struct Drag
    {
        const char* what;
        int grab; // 0 the body's middle, 1 the start square, 2 the stop square
        QPoint by;
        // What moves: the start, the stop (in pixels of the pointer's travel, or to the other end), the level.
        bool startMoves;
        bool stopMoves;
        bool levelMoves;
        bool stopsAtTheOtherEnd;
    };
    const Drag drags[] = {
        {"body along the trace", 0, QPoint(23, 0), true, true, false, false},
        {"body back and a little down", 0, QPoint(-31, 0), true, true, false, false},
        {"body up", 0, QPoint(0, -20), false, false, true, false},
        {"start square", 1, QPoint(-17, 0), true, false, false, false},
        {"stop square", 2, QPoint(19, 0), false, true, false, false},
        {"start square past the stop", 1, QPoint(400, 0), true, false, false, true},
    };
    for (const Drag& d : drags) {
        const GateEnds before = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        const QPoint start = g1->position2();
        const QPoint stop = g1->position3();
        ASSERT_LT(start.x(), stop.x() - 4) << d.what;
        const double mmPerPixel = (before.stop - before.start) / double(stop.x() - start.x());
        const QPoint from = d.grab == 0 ? QPoint((start.x() + stop.x()) / 2, start.y()) : d.grab == 1 ? start : stop;
        dragOnAScan(from, from + d.by);
        const GateEnds after = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        const double travel = d.by.x() * mmPerPixel;
        if (d.stopsAtTheOtherEnd) {
            EXPECT_EQ(after.start, before.stop) << d.what;
        } else if (d.startMoves) {
            EXPECT_NEAR(after.start, before.start + travel, std::abs(mmPerPixel)) << d.what;
        } else {
            EXPECT_EQ(after.start, before.start) << d.what;
        }
        if (d.stopMoves)
            EXPECT_NEAR(after.stop, before.stop + travel, std::abs(mmPerPixel)) << d.what;
        else
            EXPECT_EQ(after.stop, before.stop) << d.what;
        if (d.startMoves && d.stopMoves)
            EXPECT_NEAR(after.stop - after.start, before.stop - before.start, 1e-9) << d.what << ": the width";
        if (d.levelMoves)
            EXPECT_GT(after.level, before.level + 5) << d.what;
        else
            EXPECT_EQ(after.level, before.level) << d.what;
        // The readings of the moved gate at once: its ends' paths and depths on the shown beam.
        {
            Transaction guard;
            EXPECT_NEAR(poolReadingOf(aScan, QStringLiteral("G1startMP")).value, after.start, 1e-9) << d.what;
            EXPECT_NEAR(poolReadingOf(aScan, QStringLiteral("G1stopMP")).value, after.stop, 1e-9) << d.what;
            EXPECT_NEAR(poolReadingOf(aScan, QStringLiteral("G1length")).value, after.stop - after.start, 1e-9)
                << d.what;
        }
        expectEndReadingsOnTheBeam(aScan, QStringLiteral("G1"), beam, d.what);
        // The picture follows: the gate's pixels moved by the pointer's travel.
        if (d.startMoves && !d.stopsAtTheOtherEnd)
            EXPECT_TRUE(zor::shelltest::spin([&] { return std::abs(g1->position2().x() - start.x() - d.by.x()) <= 1; }))
                << d.what << ": the start at " << g1->position2().x() << " from " << start.x();
    }
}

// Cursor Properties of the A-scan's extractor E2 names the height it is drawn at for what it is: its label reads the
// signal under it, which is no row of the dialog.
TEST_F(SampleGateReadingTest, cursorPropertiesNamesAnExtractorsDrawnHeightAsAHeightNotAnAmplitude)
{
    auto* dock = window->findChild<PropertiesDock*>();
    ASSERT_TRUE(dock);
    QString e2Name;
    double height = 0;
    {
        Transaction guard;
        zor::session::Cursor* e2 = aScanCursorNamed(aScan, QStringLiteral("E2"));
        ASSERT_TRUE(e2);
        e2Name = e2->objectName();
        height = e2->point[0u]->amplitude();
    }
    dock->slotCursorChanged(window->fileId(), e2Name);
    QList<QPair<QString, QModelIndex>> rows;
    walkTreeRows(dock->cursorTree()->model(), QModelIndex(), rows);
    QStringList names;
    QModelIndex heightRow;
    for (const auto& row : rows) {
        names << row.first;
        if (row.first == QLatin1String("Height"))
            heightRow = row.second;
    }
    EXPECT_FALSE(names.contains(QStringLiteral("Amplitude"))) << qPrintable(names.join(QStringLiteral(" | ")));
    ASSERT_TRUE(heightRow.isValid()) << qPrintable(names.join(QStringLiteral(" | ")));
    auto* leaf = dynamic_cast<zor::param::Leaf*>(
        heightRow.sibling(heightRow.row(), 1).data(zor::param::Model::ParamRole).value<zor::param::Param*>());
    ASSERT_TRUE(leaf);
    Transaction guard;
    EXPECT_DOUBLE_EQ(leaf->value().toDouble(), height);
}

TEST_F(SampleGateReadingTest, aGateEndTypedInCursorPropertiesThatTheGateCannotTakeIsRefusedWithItsReason)
{
    auto* dock = window->findChild<PropertiesDock*>();
    ASSERT_TRUE(dock);
    QString g1Name;
    {
        Transaction guard;
        g1Name = aScanCursorNamed(aScan, QStringLiteral("G1"))->objectName();
    }
    dock->slotCursorChanged(window->fileId(), g1Name);
    QAbstractItemModel* model = dock->cursorTree()->model();
    QList<QPair<QString, QModelIndex>> rows;
    walkTreeRows(model, QModelIndex(), rows);
    QModelIndex startRow;
    QModelIndex stopRow;
    int metalPathRows = 0;
    for (const auto& row : rows) {
        if (row.first == QLatin1String("Start (Metal Path)"))
            startRow = row.second;
        if (row.first == QLatin1String("End (Metal Path)"))
            stopRow = row.second;
        metalPathRows += row.first == QLatin1String("Metal Path") ? 1 : 0;
    }
    ASSERT_TRUE(startRow.isValid() && stopRow.isValid()) << "the two ends are told apart";
    EXPECT_EQ(metalPathRows, 0);
    const GateEnds placed = gateEndsOnAScan(aScan, QStringLiteral("G1"));
    ASSERT_EQ(placed.start, 6.0);
    ASSERT_EQ(placed.stop, 10.0);
    double first = 0;
    double last = 0;
    {
        Transaction guard;
        ASSERT_TRUE(
            dynamic_cast<zor::session::Gate*>(aScanCursorNamed(aScan, QStringLiteral("G1")))->pathRange(first, last));
    }
    const QString range =
        QStringLiteral("its beam is recorded from %1 mm to %2 mm only").arg(first, 0, 'f', 2).arg(last, 0, 'f', 2);
    struct Entry
    {
        const char* what;
        QModelIndex row;
        double value;
        const char* message; // empty: accepted
        QString detail;
    };
    const Entry entries[] = {
        {"a start after the end", startRow, 12.0, "G1 cannot start at 12.00 mm, after its end at 10.00 mm.", {}},
        {"an end before the start", stopRow, 5.0, "G1 cannot end at 5.00 mm, before its start at 6.00 mm.", {}},
        {"an end far beyond the beam", stopRow, 999.0, "G1 cannot end at 999.00 mm: ", range},
        {"a start before the beam", startRow, first - 1.0, "G1 cannot start at ", range},
        {"an end inside the beam", stopRow, 11.0, "", {}},
    };
    for (const Entry& e : entries) {
        shown.messages.clear();
        const GateEnds before = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        model->setData(e.row.sibling(e.row.row(), 1), e.value, Qt::EditRole);
        QApplication::processEvents();
        const GateEnds after = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        if (*e.message == '\0') {
            EXPECT_TRUE(shown.messages.isEmpty()) << e.what;
            EXPECT_EQ(after.stop, e.value) << e.what;
            Transaction guard;
            EXPECT_EQ(poolReadingOf(aScan, QStringLiteral("G1length")).text, QStringLiteral("5.00 mm")) << e.what;
            continue;
        }
        ASSERT_EQ(shown.messages.size(), 1) << e.what;
        EXPECT_TRUE(shown.messages.first().text.startsWith(QLatin1String(e.message)))
            << e.what << ": " << qPrintable(shown.messages.first().text);
        EXPECT_TRUE(shown.messages.first().text.contains(e.detail))
            << e.what << ": " << qPrintable(shown.messages.first().text);
        EXPECT_EQ(after.start, before.start) << e.what << ": nothing changes";
        EXPECT_EQ(after.stop, before.stop) << e.what << ": nothing changes";
    }
    shown.messages.clear();
}

namespace {

// Every point of the A-scan's gates and extractors stands on the beam and frame of its master cursor; what does not,
// and a view without them, is named.
QString offTheShownBeam(HAScan* aScan)
{
    Transaction guard;
    zor::session::CursorPos* shown = zor::view::viewMasterCursor(aScan->viewDataDims()).point[0u];
    QString off;
    int gates = 0;
    for (zor::session::Cursor* cursor : aScanSessionOf(aScan).cursors.cursorsOfView(aScan->viewName())) {
        const int type = int(cursor->cursorType.get().value());
        if (type != zor::enums::CursorType::GATE && type != zor::enums::CursorType::CARTESIAN_EXTRACTOR)
            continue;
        gates += type == zor::enums::CursorType::GATE ? 1 : 0;
        for (zor::session::CursorPos* point : cursor->points())
            if (point->focalLaw() != shown->focalLaw() || point->scanFrame() != shown->scanFrame())
                off += QStringLiteral("%1 on law %2 frame %3; ")
                           .arg(cursor->shortName.get().value())
                           .arg(point->focalLaw())
                           .arg(point->scanFrame());
    }
    return gates == 2 ? off : QStringLiteral("%1 gates").arg(gates);
}

} // namespace

class SampleGateFirstReadingTest : public zor::shelltest::OpenedSample
{
};

// Before the views have drawn, as a report made at once reads them, and again in the file saved then and reopened.
TEST_F(SampleGateFirstReadingTest, theGatesStandOnTheShownBeamRightAfterTheOpeningAndAfterASaveAndAReopening)
{
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(aScan);
    EXPECT_EQ(offTheShownBeam(aScan).toStdString(), "") << "right after the opening";
    QTemporaryDir target;
    const QString saved = target.filePath(QStringLiteral("saved.duzozi"));
    ASSERT_TRUE(window->saveFileTo(QFileInfo(saved), window->fileId()));
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    EXPECT_EQ(offTheShownBeam(aScan).toStdString(), "") << "once drawn";
    zor::shelltest::closeEveryWindowAndFile();

    window = zor::shelltest::openSampleWindow(saved);
    ASSERT_TRUE(window);
    aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(aScan);
    EXPECT_EQ(offTheShownBeam(aScan).toStdString(), "") << "right after the reopening";
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    EXPECT_EQ(offTheShownBeam(aScan).toStdString(), "") << "reopened and drawn";
}

// A copy of the sheet builds a new A-scan with gates of its own: they measure its beam from its first picture on.
TEST_F(SampleGateFirstReadingTest, theGatesOfACopiedSheetStandOnTheBeamItsAScanShows)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const QList<HAScan*> before = zor::shelltest::viewsOf<HAScan>(window);
    ASSERT_EQ(before.size(), 1);
    window->tabWidget()->slotCopyTab();
    HAScan* copied = nullptr;
    for (HAScan* aScan : zor::shelltest::viewsOf<HAScan>(window))
        if (aScan != before.first())
            copied = aScan;
    ASSERT_TRUE(copied) << "the copy holds an A-scan of its own";
    EXPECT_EQ(offTheShownBeam(copied).toStdString(), "") << "right after the copy";
    EXPECT_TRUE(zor::shelltest::spin([&] { return copied->widget() && copied->widget()->isVisible(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(offTheShownBeam(copied).toStdString(), "") << "once shown";
    EXPECT_EQ(offTheShownBeam(before.first()).toStdString(), "") << "the original's";
}

namespace {

// The short names of the A-scan's gates and of its extractor, in session order (G1, G2 and E2 on the first sheet).
QStringList aScanGateNames(HAScan* aScan, QString& extractor)
{
    Transaction guard;
    QStringList gates;
    for (zor::session::Cursor* cursor : aScanSessionOf(aScan).cursors.cursorsOfView(aScan->viewName())) {
        const int type = int(cursor->cursorType.get().value());
        if (type == zor::enums::CursorType::GATE)
            gates << cursor->shortName.get().value();
        else if (type == zor::enums::CursorType::CARTESIAN_EXTRACTOR)
            extractor = cursor->shortName.get().value();
    }
    return gates;
}

// The gates' readings a user reads of an A-scan: the first gate on the hole's echo of the shown beam, every end of
// both gates on that beam, the extractor's angle that of the beam.
void expectGateReadingsOnTheShownBeam(HAScan* aScan, const char* when)
{
    QString e;
    const QStringList gates = aScanGateNames(aScan, e);
    ASSERT_EQ(gates.size(), 2) << when;
    ASSERT_FALSE(e.isEmpty()) << when;
    const QString& g = gates.first();
    ASSERT_TRUE(findsAnEcho(aScan, g)) << qPrintable(g) << " finds the hole's echo " << when;
    const ShownBeam beam = shownBeamOf(aScan);
    EXPECT_EQ(beam.law, 15) << when;
    {
        Transaction guard;
        EXPECT_EQ(poolReadingOf(aScan, g + QStringLiteral("peakMP")).text, QStringLiteral("8.20 mm")) << when;
        EXPECT_EQ(poolReadingOf(aScan, g + QStringLiteral("peakDepthNonCorr")).text, QStringLiteral("4.70 mm")) << when;
        EXPECT_EQ(poolReadingOf(aScan, g + QStringLiteral("peakSurface")).text, QStringLiteral("-31.01 mm")) << when;
        EXPECT_EQ(aScanCursorNamed(aScan, e)->point[0u]->angle.uiLeaf()->contentsString(), QStringLiteral("55.00°"))
            << qPrintable(e) << " " << when;
    }
    for (const QString& gate : gates)
        expectEndReadingsOnTheBeam(aScan, gate, beam, when);
}

// The parameter trees' value delegate drawing a text of the test's choosing in place of the leaf's: the row as it
// looks with that text, and, when unmarked, without the mark of an invalid value beside it.
class TextDelegate : public zor::param::ParamItemDelegate
{
public:
    TextDelegate(QObject* parent, const QString& text, bool unmarked)
        : ParamItemDelegate(parent, 28)
        , m_text(text)
        , m_unmarked(unmarked)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        ParamItemDelegate::initStyleOption(option, index);
        option->text = m_text;
        if (m_unmarked) {
            option->features &= ~QStyleOptionViewItem::HasDecoration;
            option->icon = QIcon();
        }
    }

private:
    QString m_text;
    bool m_unmarked;
};

// The picture of a tree view's cell drawn with that text in place of its own; unmarked: as a valid value's cell.
QImage cellDrawnWith(ParamTreeView* view, const QModelIndex& index, const QString& text, bool unmarked = false)
{
    QAbstractItemDelegate* own = view->itemDelegateForColumn(index.column());
    TextDelegate drawn(view, text, unmarked);
    view->setItemDelegateForColumn(index.column(), &drawn);
    const QImage picture = view->viewport()->grab(view->visualRect(index)).toImage();
    view->setItemDelegateForColumn(index.column(), own);
    return picture;
}

// An item of the views tree, searched whole, of that type and, when given, whose path ends so.
QTreeWidgetItem* treeItem(QTreeWidgetItem* parent, int type, const QString& pathEnd = QString())
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->type() == type && (pathEnd.isEmpty() || child->text(ConfigTreeItem::PathColumn).endsWith(pathEnd)))
            return child;
        if (QTreeWidgetItem* found = treeItem(child, type, pathEnd))
            return found;
    }
    return nullptr;
}

// Drops a views tree item on the one cell of a new sheet, as a user drops it; the new sheet.
Sheet* dropOnANewSheet(ZentrelMainWindow* window, QTreeWidgetItem* item)
{
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    MainTabWidget* tabs = window->tabWidget();
    const int index = tabs->count();
    tabs->slotAddTab();
    if (tabs->count() != index + 1)
        return nullptr;
    tabs->setCurrentIndex(index);
    Sheet* sheet = tabs->sheet(index);
    UTChildSheet* cell = nullptr;
    for (UTChildSheet* leaf : sheet->findChildren<UTChildSheet*>())
        if (leaf->isLeaf())
            cell = leaf;
    if (!cell || !dock)
        return nullptr;
    std::unique_ptr<QMimeData> data(dock->toolBox()->viewsTree()->mimeData({item}));
    const QPoint middle = cell->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    if (!enter.isAccepted())
        return nullptr;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &drop);
    return sheet;
}

QTreeWidgetItem* viewsTreeRoot(ZentrelMainWindow* window)
{
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    return dock ? dock->toolBox()->viewsTree()->invisibleRootItem() : nullptr;
}

} // namespace

// A standard layout dropped on a cell of a new sheet builds an A-scan with gates of its own: they read its beam from
// its first picture on.
TEST_F(SampleGateFirstReadingTest, theGatesOfALayoutDroppedOnACellReadTheBeamItsAScanShows)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    QTreeWidgetItem* layout =
        treeItem(viewsTreeRoot(window), ConfigTreeItem::LayoutFile, QStringLiteral("/1PAV_1AH.xml"));
    ASSERT_TRUE(layout) << "the views tree offers the sectorial view beside an A-scan";
    Sheet* sheet = dropOnANewSheet(window, layout);
    ASSERT_TRUE(sheet);
    HAScan* dropped = nullptr;
    ASSERT_TRUE(zor::shelltest::spin([&] { return (dropped = zor::shelltest::viewOf<HAScan>(sheet)) != nullptr; }));
    EXPECT_EQ(offTheShownBeam(dropped).toStdString(), "") << "right after the drop";
    EXPECT_TRUE(zor::shelltest::spin([&] { return dropped->widget() && dropped->widget()->isVisible(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(offTheShownBeam(dropped).toStdString(), "") << "once shown";
    expectGateReadingsOnTheShownBeam(dropped, "in the dropped layout");
}

// A measurement cell dropped on a sheet lists what "Add Measurement" adds by the names the window gives the readings,
// with the numbers of the beam the A-scan shows.
TEST_F(SampleGateFirstReadingTest, aMeasurementCellShowsTheGatesReadingsOfTheShownBeamByTheirNames)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(aScan);
    QTreeWidgetItem* measurement = treeItem(viewsTreeRoot(window), ConfigTreeItem::Measurement);
    ASSERT_TRUE(measurement);
    Sheet* sheet = dropOnANewSheet(window, measurement);
    ASSERT_TRUE(sheet);
    LayoutItemMeasurement* cell = nullptr;
    ASSERT_TRUE(zor::shelltest::spin([&] { return (cell = sheet->findChild<LayoutItemMeasurement*>()) != nullptr; }));
    ASSERT_TRUE(cell->selector());
    ASSERT_TRUE(findsAnEcho(aScan, QStringLiteral("G1")));
    const QStringList added{QStringLiteral("G1peakMP"), QStringLiteral("G1peakDepthNonCorr"),
                            QStringLiteral("G1peakSurface")};
    for (const QString& name : added) {
        {
            Transaction guard;
            cell->selector()->setValue(name);
            guard.validateAndCommitOrCancel();
        }
        cell->addButton()->click();
    }
    QApplication::processEvents();
    QAbstractItemModel* model = cell->poolView()->model();
    ASSERT_EQ(model->rowCount(), added.size());
    QSet<QString> objectNames;
    {
        Transaction guard;
        for (zor::param::Param* child : zor::view::viewFile(aScan->viewDataDims()).measurementsPool().children())
            objectNames << child->objectName();
    }
    const QString expected[] = {QStringLiteral("8.20 mm"), QStringLiteral("4.70 mm"), QStringLiteral("-31.01 mm")};
    // The same echo on the 70-degree beam: same path, other depth and surface distance.
    const QString wrong[] = {expected[0], QStringLiteral("2.80 mm"), QStringLiteral("-29.42 mm")};
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 0).data().toString();
        EXPECT_TRUE(name.startsWith(QLatin1String("G1 ^ "))) << qPrintable(name);
        EXPECT_FALSE(objectNames.contains(name)) << qPrintable(name);
        // The value column draws its leaf's text in the user's unit and decimals.
        auto* leaf = dynamic_cast<zor::param::Leaf*>(
            model->index(row, 1).data(zor::param::Model::ParamRole).value<zor::param::Param*>());
        ASSERT_TRUE(leaf) << qPrintable(name);
        {
            Transaction guard;
            EXPECT_EQ(leaf->contentsString(), expected[row]) << qPrintable(name);
        }
        // On the picture: the cell looks as it does drawn with the expected text, and not as with the 70-degree one.
        const QModelIndex value = model->index(row, 1);
        ASSERT_FALSE(cell->poolView()->visualRect(value).isEmpty()) << qPrintable(name) << " is on the screen";
        const QImage shown = cell->poolView()->viewport()->grab(cell->poolView()->visualRect(value)).toImage();
        ASSERT_FALSE(shown.isNull()) << qPrintable(name);
        EXPECT_EQ(shown, cellDrawnWith(cell->poolView(), value, expected[row])) << qPrintable(name);
        if (wrong[row] != expected[row])
            EXPECT_NE(shown, cellDrawnWith(cell->poolView(), value, wrong[row])) << qPrintable(name);
    }
}

// A session saved and loaded into a new window builds the A-scan again: its gates read its beam from the first
// picture on.
TEST_F(SampleGateFirstReadingTest, theGatesOfALoadedSessionReadTheBeamTheAScanShows)
{
    QTemporaryDir target;
    const QString session = target.filePath(QStringLiteral("sample.utsession"));
    window->saveSessionTo(session);
    ASSERT_TRUE(QFileInfo::exists(session));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::showSampleWindow();
    window->loadSession(session);
    ASSERT_FALSE(window->fileId().isEmpty());
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(aScan);
    EXPECT_EQ(offTheShownBeam(aScan).toStdString(), "") << "right after the load";
    zor::shelltest::placeOnServer(window);
    expectGateReadingsOnTheShownBeam(aScan, "in the loaded session");
}

// The play button of the sectorial view's scan bar steps the frame on its timer: the A-scan's gates measure the frame
// it shows.
TEST_F(SampleGateFirstReadingTest, aReplayStepMovesTheGatesToTheFrameTheAScanShows)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    auto* fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_TRUE(aScan && fan);
    AnalysisBarCursor* bar = scanBarOf(window, fan);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(zor::shelltest::spin([&] { return bar->isVisible() && bar->playButton()->isVisible(); }));
    const auto shownFrame = [&] {
        Transaction guard;
        return zor::view::viewMasterCursor(aScan->viewDataDims()).point[0u]->scanFrame();
    };
    ASSERT_EQ(shownFrame(), 0);
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->isPlaying());
    EXPECT_TRUE(zor::shelltest::spin([&] { return shownFrame() >= 3; }, 10000));
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    ASSERT_FALSE(bar->isPlaying());
    const int frame = shownFrame();
    ASSERT_GT(frame, 0);
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            Transaction guard;
            zor::session::Cursor* g1 = aScanCursorNamed(aScan, QStringLiteral("G1"));
            return offTheShownBeam(aScan).isEmpty() && g1->peakFound.get().value() &&
                   g1->peak.scanEncoder() == double(frame);
        },
        10000))
        << qPrintable(offTheShownBeam(aScan)) << " on frame " << frame;
    expectG1OnTheShownBeam(aScan, "after the replay");
}

using zor::shelltest::dashesOf;
using zor::shelltest::gateTags;

// G2 finds no echo on the plate: its four readings in the info bar are "--", as the report prints N/A; G1's, with
// its echo, are numbers.
TEST_F(SampleGateReadingTest, aGateWithoutAnEchoReadsDashesInTheInfoBar)
{
    {
        Transaction guard;
        ASSERT_FALSE(aScanCursorNamed(aScan, QStringLiteral("G2"))->peakFound.get().value());
    }
    for (const char* name : {"G1", "G2"}) {
        const QList<HViewTag*> tags = gateTags(aScan, QLatin1String(name));
        ASSERT_EQ(tags.size(), 4) << name;
        for (HViewTag* tag : tags) {
            const bool dashes = tag->grab().toImage() == dashesOf(tag);
            EXPECT_EQ(dashes, QLatin1String(name) == QLatin1String("G2")) << name << " " << qPrintable(tag->label());
        }
    }
}

// After Toggle Units every line of the gate readings in the info bar is in inches, the depth line too.
// G2's readings of its echo and its differences to G1 in the pool read "--" as its info-bar lines do, on the
// Measurements page and in a dropped measurement cell alike; G1's, with its echo, are numbers, and so are G1-G2's
// while G2 holds an echo.
TEST_F(SampleGateReadingTest, aGateWithoutAnEchoReadsDashesInThePoolItsDifferencesThePageAndACell)
{
    {
        Transaction guard;
        ASSERT_FALSE(aScanCursorNamed(aScan, QStringLiteral("G2"))->peakFound.get().value());
    }
    const QStringList ownKeys{QStringLiteral("peakAmp"),       QStringLiteral("peakAmpRef"),
                              QStringLiteral("peakAmpRefDb"),  QStringLiteral("peakDepthNonCorr"),
                              QStringLiteral("peakDepthCorr"), QStringLiteral("peakMP"),
                              QStringLiteral("peakSurface")};
    const QStringList pairKeys{
        QStringLiteral("peakAmp"),        QStringLiteral("peakDepthNonCorr"), QStringLiteral("peakDepthCorr"),
        QStringLiteral("peakMP"),         QStringLiteral("peakSurface"),      QStringLiteral("flankDepthNonCorr"),
        QStringLiteral("flankDepthCorr"), QStringLiteral("flankMP"),          QStringLiteral("flankSurface")};
    {
        Transaction guard;
        for (const QString& key : ownKeys) {
            const PoolReading g1 = poolReadingOf(aScan, QStringLiteral("G1") + key);
            const PoolReading g2 = poolReadingOf(aScan, QStringLiteral("G2") + key);
            ASSERT_TRUE(g1.present && g2.present) << qPrintable(key);
            EXPECT_EQ(g2.text, QStringLiteral("--")) << "G2" << qPrintable(key);
            EXPECT_TRUE(g1.text.contains(QRegularExpression(QStringLiteral("\\d"))))
                << "G1" << qPrintable(key) << " " << qPrintable(g1.text);
        }
        for (const QString& key : pairKeys) {
            const PoolReading pair = poolReadingOf(aScan, QStringLiteral("G1-G2") + key);
            ASSERT_TRUE(pair.present) << qPrintable(key);
            EXPECT_EQ(pair.text, QStringLiteral("--")) << "G1-G2" << qPrintable(key);
        }
    }
    {
        Transaction guard;
        auto& found = aScanCursorNamed(aScan, QStringLiteral("G2"))->peakFound;
        found.setValue(zor::BaseType<bool>(true));
        const QString amplitude = poolReadingOf(aScan, QStringLiteral("G1-G2peakAmp")).text;
        EXPECT_TRUE(amplitude.contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d ?%$")))) << qPrintable(amplitude);
        found.setValue(zor::BaseType<bool>(false));
        guard.validateAndCommitOrCancel();
    }

    // The Measurements page of the tool box: its rows of G2 and of the pair show the dashes.
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_TRUE(dock);
    ParamTreeView* page = dock->toolBox()->measurementPoolView();
    ASSERT_TRUE(page);
    const auto rowOf = [](ParamTreeView* view, const QString& label) {
        QList<QPair<QString, QModelIndex>> rows;
        walkTreeRows(view->model(), QModelIndex(), rows);
        for (const auto& row : rows)
            if (row.first == label)
                return row.second.sibling(row.second.row(), 1);
        return QModelIndex();
    };
    const auto drawsDashes = [](ParamTreeView* view, const QModelIndex& value) {
        view->scrollTo(value);
        const QImage shown = view->viewport()->grab(view->visualRect(value)).toImage();
        return !view->visualRect(value).isEmpty() && shown == cellDrawnWith(view, value, QStringLiteral("--"));
    };
    const QString g2Amp = QStringLiteral("G2 ^ %FSH");
    const QString pairAmp = QStringLiteral("G1-G2 ^ %");
    const QString g1Amp = QStringLiteral("G1 ^ %FSH");
    ASSERT_TRUE(zor::shelltest::spin([&] { return rowOf(page, g2Amp).isValid() && rowOf(page, pairAmp).isValid(); }));
    // The text its value delegate draws: the row's leaf's.
    const auto pageText = [&](const QString& label) {
        auto* leaf = dynamic_cast<zor::param::Leaf*>(
            rowOf(page, label).data(zor::param::Model::ParamRole).value<zor::param::Param*>());
        Transaction guard;
        return leaf ? leaf->contentsString() : QStringLiteral("<none>");
    };
    EXPECT_EQ(pageText(g2Amp), QStringLiteral("--")) << "on the page";
    EXPECT_EQ(pageText(pairAmp), QStringLiteral("--")) << "on the page";
    EXPECT_TRUE(pageText(g1Amp).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d ?%$"))))
        << "on the page: " << qPrintable(pageText(g1Amp));

    // A measurement cell of a new sheet with G2's amplitude and the pair's.
    QTreeWidgetItem* measurement = treeItem(viewsTreeRoot(window), ConfigTreeItem::Measurement);
    ASSERT_TRUE(measurement);
    Sheet* sheet = dropOnANewSheet(window, measurement);
    ASSERT_TRUE(sheet);
    LayoutItemMeasurement* cell = nullptr;
    ASSERT_TRUE(zor::shelltest::spin([&] { return (cell = sheet->findChild<LayoutItemMeasurement*>()) != nullptr; }));
    ASSERT_TRUE(cell->selector());
    for (const QString& name :
         {QStringLiteral("G2peakAmp"), QStringLiteral("G1-G2peakAmp"), QStringLiteral("G1peakAmp")}) {
        {
            Transaction guard;
            cell->selector()->setValue(name);
            guard.validateAndCommitOrCancel();
        }
        cell->addButton()->click();
    }
    QApplication::processEvents();
    ASSERT_EQ(cell->poolView()->model()->rowCount(), 3);
    EXPECT_TRUE(drawsDashes(cell->poolView(), rowOf(cell->poolView(), g2Amp))) << "in the cell";
    EXPECT_TRUE(drawsDashes(cell->poolView(), rowOf(cell->poolView(), pairAmp))) << "in the cell";
    EXPECT_FALSE(drawsDashes(cell->poolView(), rowOf(cell->poolView(), g1Amp))) << "in the cell";
}

TEST_F(SampleGateReadingTest, afterToggleUnitsTheGatesDepthLineReadsInInchesAsTheOthers)
{
    const QList<HViewTag*> tags = gateTags(aScan, QStringLiteral("G1"));
    ASSERT_EQ(tags.size(), 4);
    HViewTag* depth = tags.at(2);
    const QImage inMillimetres = depth->grab().toImage();
    QString before;
    QString after;
    QString surface;
    {
        Transaction guard;
        before = aScanCursorNamed(aScan, QStringLiteral("G1"))->peak.trueDepthString.get().value();
    }
    window->slotToggleUnits();
    QApplication::processEvents();
    {
        Transaction guard;
        zor::session::Cursor* g1 = aScanCursorNamed(aScan, QStringLiteral("G1"));
        after = g1->peak.trueDepthString.get().value();
        surface = g1->peak.userPos.xUser.uiLeaf()->contentsString();
        const double inches = g1->peak.trueDepthValue.get().value() / 25.4;
        EXPECT_EQ(after, g1->peak.trueDepthValue.uiLeaf()->contentsString());
        EXPECT_TRUE(after.startsWith(QString::number(inches, 'f', 3))) << qPrintable(after);
    }
    // The bar builds its tags again for the new unit.
    const QList<HViewTag*> rebuilt = gateTags(aScan, QStringLiteral("G1"));
    ASSERT_EQ(rebuilt.size(), 4);
    const QImage inInches = rebuilt.at(2)->grab().toImage();
    window->slotToggleUnits();
    QApplication::processEvents();
    EXPECT_EQ(before, QStringLiteral("4.70 mm"));
    EXPECT_TRUE(after.endsWith(QStringLiteral("in"))) << qPrintable(after);
    EXPECT_TRUE(surface.endsWith(QStringLiteral("in"))) << qPrintable(surface);
    EXPECT_NE(inInches, inMillimetres) << "the tag shows the new text";
}

// Keys move a clicked gate's active end a step a press: however many presses, the start stops at the stop and at the
// first recorded sample of the beam, the stop at the start and at its last; the picture follows.
TEST_F(SampleGateReadingTest, keyStepsOfEitherEndStopAtTheOtherEndAndAtTheBeamsRecordedRange)
{
    HViewCursor* g1 = viewCursorOf(QStringLiteral("G1"));
    ASSERT_TRUE(g1);
    double first = 0;
    double last = 0;
    {
        Transaction guard;
        ASSERT_TRUE(
            dynamic_cast<zor::session::Gate*>(aScanCursorNamed(aScan, QStringLiteral("G1")))->pathRange(first, last));
    }
    QWidget* widget = aScan->widget();
    const QPoint middle((g1->position2().x() + g1->position3().x()) / 2, g1->position2().y());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, middle);
    QApplication::processEvents();
    ASSERT_FALSE(g1->lastPointActive());
    const auto press = [&](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(widget, key);
        QApplication::processEvents();
    };
    struct Step
    {
        const char* what;
        bool stopActive;
        Qt::Key key;
        // Where the moved end ends: 0 at the other end, 1 at the beam's first sample, 2 at its last.
        int endsAt;
    };
    const Step steps[] = {{"start right", false, Qt::Key_Right, 0},
                          {"start left", false, Qt::Key_Left, 1},
                          {"stop right", true, Qt::Key_Right, 2},
                          {"stop left", true, Qt::Key_Left, 0}};
    for (const Step& s : steps) {
        if (g1->lastPointActive() != s.stopActive)
            QTest::keyClick(widget, Qt::Key_Return);
        ASSERT_EQ(g1->lastPointActive(), s.stopActive) << s.what;
        const GateEnds before = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        press(s.key, 400);
        const GateEnds after = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        const double moved = s.stopActive ? after.stop : after.start;
        const double kept = s.stopActive ? before.start : before.stop;
        EXPECT_EQ(s.stopActive ? after.start : after.stop, kept) << s.what << ": the other end stays";
        // Far below the hundredth of a millimetre the readings print.
        EXPECT_NEAR(moved, s.endsAt == 0 ? kept : s.endsAt == 1 ? first : last, 1e-9) << s.what;
        EXPECT_LE(after.start, after.stop + 1e-9) << s.what;
        EXPECT_TRUE(zor::shelltest::spin([&] { return g1->position2().x() <= g1->position3().x(); }))
            << s.what << ": drawn from " << g1->position2().x() << " to " << g1->position3().x();
    }
}

// A gate dragged to no width (its start onto its stop, or its stop onto its start) keeps one square for both ends:
// dragged from it to either side, it widens again.
TEST_F(SampleGateReadingTest, aGateDraggedToNoWidthWidensAgainFromEitherSide)
{
    HViewCursor* g1 = viewCursorOf(QStringLiteral("G1"));
    ASSERT_TRUE(g1);
    struct Case
    {
        bool closedByTheStart;
        int side;
    };
    const Case cases[] = {{true, 1}, {true, -1}, {false, 1}, {false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.closedByTheStart ? "start" : "stop") << " dragged, then " << c.side);
        if (c.closedByTheStart)
            dragOnAScan(g1->position2(), g1->position3() + QPoint(40, 0));
        else
            dragOnAScan(g1->position3(), g1->position2() - QPoint(40, 0));
        const GateEnds closed = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        ASSERT_EQ(closed.start, closed.stop);
        ASSERT_TRUE(zor::shelltest::spin([&] { return g1->position2() == g1->position3(); }));
        dragOnAScan(g1->position2(), g1->position2() + QPoint(25 * c.side, 0));
        const GateEnds opened = gateEndsOnAScan(aScan, QStringLiteral("G1"));
        EXPECT_GT(opened.stop - opened.start, 0.5);
        if (c.side > 0) {
            EXPECT_EQ(opened.start, closed.start);
            EXPECT_GT(opened.stop, closed.stop);
        } else {
            EXPECT_EQ(opened.stop, closed.stop);
            EXPECT_LT(opened.start, closed.start);
        }
        // Back to a width for the next case.
        if (opened.stop - opened.start < 2.0)
            dragOnAScan(g1->position3(), g1->position3() + QPoint(60, 0));
    }
}

namespace {

// A row of the file's measurement pool as the user finds it: its key, its label and the text it reads.
struct PoolRow
{
    QString name;
    QString label;
    QString text;
};

// Whether a row reads an echo: its label marks a peak (" ^ ") or a flank (" / ") reading. The gate's own ends,
// level and width have no such mark and read always.
bool readsAnEcho(const QString& label)
{
    return label.contains(QLatin1String(" ^ ")) || label.contains(QLatin1String(" / "));
}

// The short names of the cursors a row reads: its label's first word, a pair's two names joined by "-".
QStringList cursorsOfRow(const QString& label)
{
    return label.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-'));
}

// Every row of the pool that reads the cursor of that short name, alone or in a pair, in the pool's order.
QList<PoolRow> poolRowsOf(zor::config::File& file, const QString& shortName)
{
    Transaction guard;
    QList<PoolRow> rows;
    for (zor::param::Param* child : file.measurementsPool().children()) {
        auto* leaf = dynamic_cast<zor::param::Leaf*>(child);
        if (leaf && cursorsOfRow(leaf->uiNameShort()).contains(shortName))
            rows.append({leaf->objectName(), leaf->uiNameShort(), leaf->contentsString()});
    }
    return rows;
}

// The cells pdftotext reads in the PDF's text, one word a line.
QStringList pdfWords(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

// The sample's A-scan gates on the plate and on the TOFD plate.
class SampleGateRowsTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const QString source = QLatin1String(GetParam()) == QLatin1String("tofd")
                                   ? QStringLiteral(ZOR_SAMPLE_DIR "/") +
                                         QLatin1String(zor::sample::TofdSample::baseName) + QStringLiteral(".duzozi")
                                   : zor::shelltest::samplePath();
        path = dir.filePath(QStringLiteral("sample.duzozi"));
        ASSERT_TRUE(QFile::copy(source, path));
        window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        aScan = zor::shelltest::viewOf<HAScan>(window);
        ASSERT_TRUE(aScan);
        ASSERT_TRUE(findsAnEcho(aScan, QStringLiteral("G1")));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }
    zor::config::File& file() const { return zor::view::viewFile(aScan->viewDataDims()); }

    // Whether each gate a row reads has found its echo. Inside no transaction.
    bool allFound(const QStringList& gates)
    {
        Transaction guard;
        for (const QString& g : gates) {
            zor::session::Cursor* cursor = aScanCursorNamed(aScan, g);
            if (cursor && !cursor->peakFound.get().value())
                return false;
        }
        return true;
    }

    // The values the report's first page prints in its measurement bar for the rows, each chosen in the bar as a user
    // chooses a measurement, as many at a time as the bar holds; against the words each round should print there:
    // the rows' texts, "--" for a place of the bar left without a choice.
    struct BarRound
    {
        QStringList printed;
        QStringList expected;
    };
    QList<BarRound> barRounds(const QList<PoolRow>& rows)
    {
        QList<zor::config::Inspection::MeasurementBarItem*> items;
        {
            Transaction guard;
            for (zor::param::Param* child : file().config().inspection().measurementBarItem.children())
                items.append(static_cast<zor::config::Inspection::MeasurementBarItem*>(child));
        }
        QList<BarRound> rounds;
        for (int from = 0; !items.isEmpty() && from < rows.size(); from += int(items.size())) {
            QStringList texts;
            {
                Transaction guard;
                for (int i = 0; i < items.size(); ++i) {
                    const bool chosen = from + i < rows.size();
                    items[i]->select.setValue(chosen ? rows[from + i].name : QString());
                    texts << (chosen ? rows[from + i].text : QStringLiteral("--"));
                }
                guard.validateAndCommitOrCancel();
            }
            QApplication::processEvents();
            const QString pdf = dir.filePath(QStringLiteral("bar.pdf"));
            {
                HReportMaker maker(window->fileId(), QString());
                if (!maker.beginPainting(pdf))
                    return {};
                maker.drawMeasurementBar();
                maker.endPainting();
            }
            BarRound round;
            round.expected = texts.join(QLatin1Char(' ')).split(QLatin1Char(' '));
            // The bar's labels come first, its values last.
            const QStringList words = pdfWords(pdf);
            round.printed = words.mid(std::max(0, int(words.size() - round.expected.size())));
            rounds.append(round);
        }
        return rounds;
    }

    QTemporaryDir dir;
    QString path;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
};

// Every row the pool offers for G1, read from the pool, with G1 on its echo and moved onto G2's span where it finds
// none: a row that reads an echo says "--" while a gate it reads has none, and a number while all have one, as the
// info bar does; the gate's own ends, level and width read numbers always. Each row reads the same text in the pool,
// on the Measurements page and in a measurement cell (their pixels, where a "--" bears no mark of an invalid value),
// and in the report's measurement bar once a user chooses it there.
TEST_P(SampleGateRowsTest, everyRowOfAGateReadsDashesWithoutAnEchoAndItsNumberWithOneInEveryPlace)
{
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_TRUE(dock);
    ParamTreeView* page = dock->toolBox()->measurementPoolView();
    ASSERT_TRUE(page);
    for (int i = 0; i < dock->toolBox()->count(); ++i)
        if (dock->toolBox()->widget(i)->isAncestorOf(page))
            dock->toolBox()->setCurrentIndex(i);
    const auto rowOf = [](ParamTreeView* view, const QString& label) {
        QList<QPair<QString, QModelIndex>> rows;
        walkTreeRows(view->model(), QModelIndex(), rows);
        for (const auto& row : rows)
            if (row.first == label)
                return row.second.sibling(row.second.row(), 1);
        return QModelIndex();
    };
    // Whether the view draws the row's value cell with that text, and what it draws otherwise.
    const auto drawsText = [&](ParamTreeView* view, const QString& label, const QString& text) {
        const QModelIndex value = rowOf(view, label);
        if (!value.isValid())
            return false;
        view->scrollTo(value);
        const QRect place = view->visualRect(value);
        // A row without a reading has no value to find fault with: its "--" stands without the invalid mark.
        return !place.isEmpty() && view->viewport()->grab(place).toImage() ==
                                       cellDrawnWith(view, value, text, text == zor::view::measurement::missingReading);
    };
    MainTabWidget* tabs = window->tabWidget();
    LayoutItemMeasurement* cell = nullptr;
    Sheet* cellSheet = nullptr;
    const QRegularExpression number(QStringLiteral("\\d"));

    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "G1 moved onto G2's span" : "G1 on its echo");
        tabs->setCurrentIndex(0);
        if (moved) {
            {
                Transaction guard;
                zor::session::Cursor* g1 = aScanCursorNamed(aScan, QStringLiteral("G1"));
                zor::session::Cursor* g2 = aScanCursorNamed(aScan, QStringLiteral("G2"));
                ASSERT_TRUE(g1 && g2);
                ASSERT_FALSE(g2->peakFound.get().value());
                const double start = g2->point[0u]->metalPath();
                const double stop = g2->point[1u]->metalPath();
                g1->point[1u]->metalPathLeaf().setValue(zor::datatype::TravelLength(stop));
                g1->point[0u]->metalPathLeaf().setValue(zor::datatype::TravelLength(start));
                g1->point[1u]->metalPathLeaf().setValue(zor::datatype::TravelLength(stop));
                guard.validateAndCommitOrCancel();
            }
            ASSERT_TRUE(zor::shelltest::spin([&] { return !allFound({QStringLiteral("G1")}); }, 10000))
                << "G1 finds no echo on G2's span";
        }
        const QList<PoolRow> rows = poolRowsOf(file(), QStringLiteral("G1"));
        ASSERT_GE(rows.size(), 20);
        int dashes = 0;
        for (const PoolRow& row : rows) {
            SCOPED_TRACE(qPrintable(row.label));
            if (readsAnEcho(row.label) && !allFound(cursorsOfRow(row.label))) {
                EXPECT_EQ(row.text.toStdString(), "--");
                ++dashes;
            } else {
                EXPECT_TRUE(row.text.contains(number)) << qPrintable(row.text);
            }
        }
        // G1-G2's rows lack G2's echo in both states; G1's own echo rows lack G1's once it is moved.
        EXPECT_GT(dashes, 0);

        // The Measurements page draws each row's text.
        for (const PoolRow& row : rows)
            EXPECT_TRUE(zor::shelltest::spin([&] { return drawsText(page, row.label, row.text); }))
                << "on the page: " << qPrintable(row.label) << " " << qPrintable(row.text);

        // A measurement cell on a new sheet, with every row added, draws each row's text.
        if (!cell) {
            QTreeWidgetItem* measurement = treeItem(viewsTreeRoot(window), ConfigTreeItem::Measurement);
            ASSERT_TRUE(measurement);
            cellSheet = dropOnANewSheet(window, measurement);
            ASSERT_TRUE(cellSheet);
            ASSERT_TRUE(zor::shelltest::spin(
                [&] { return (cell = cellSheet->findChild<LayoutItemMeasurement*>()) != nullptr; }));
            ASSERT_TRUE(cell->selector());
            for (const PoolRow& row : rows) {
                {
                    Transaction guard;
                    cell->selector()->setValue(row.name);
                    guard.validateAndCommitOrCancel();
                }
                cell->addButton()->click();
            }
            QApplication::processEvents();
            ASSERT_EQ(cell->poolView()->model()->rowCount(), rows.size());
        }
        tabs->setCurrentWidget(cellSheet);
        for (const PoolRow& row : rows)
            EXPECT_TRUE(zor::shelltest::spin([&] { return drawsText(cell->poolView(), row.label, row.text); }))
                << "in the cell: " << qPrintable(row.label) << " " << qPrintable(row.text);

        // The report's measurement bar.
        const QList<BarRound> rounds = barRounds(rows);
        ASSERT_FALSE(rounds.isEmpty());
        for (const BarRound& round : rounds)
            EXPECT_EQ(round.printed, round.expected) << "in the report";
    }
}

INSTANTIATE_TEST_SUITE_P(BothSamples, SampleGateRowsTest, ::testing::Values("plate", "tofd"));

namespace {

QString angularReportPath;

QString answerAngularReportDialog(QWidget*, const QString&, const QString&, const QString&)
{
    return angularReportPath;
}

// The number a reading's text starts with: "12.05" of "12.05 mm" or of "12.05mm".
QString numberOf(const QString& text)
{
    return QRegularExpression(QStringLiteral("^-?\\d+(\\.\\d+)?")).match(text.trimmed()).captured(0);
}

} // namespace

// The sectorial view's angular cursor, moved by its keys onto focal law 7 and law 21, reads on the Measurements page
// the sound path its info bar shows and the path, depth and surface distance the report prints for it: one number in
// every place, where the page took its echo's sample, up to half a sample's path away.
TEST_F(SampleGateReadingTest, theAngularCursorReadsOnThePageWhatItsInfoBarAndTheReportReadOnTwoLaws)
{
    zor::view::HSLScan* fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    ASSERT_TRUE(fan);
    HViewCursor* angular = nullptr;
    for (int i = 0; i < fan->cursorManager().count(); ++i)
        if (HViewCursor* c = fan->cursorManager().cursorAt(i); c && c->cursorType() == zor::enums::CursorType::ANGULAR)
            angular = c;
    ASSERT_TRUE(angular);
    auto& session = dynamic_cast<zor::session::Session&>(zor::view::viewFile(fan->viewDataDims()).session());
    QString shortName;
    const auto law = [&] {
        Transaction guard;
        zor::session::Cursor* cursor = session.cursorByName(angular->name());
        return cursor ? cursor->point[0u]->focalLaw() : -1;
    };
    {
        Transaction guard;
        shortName = session.cursorByName(angular->name())->shortName.get().value();
    }
    // The key axis that steps the cursor across the focal laws.
    int lawAxis = 0;
    for (int axis : {1, 2}) {
        const int before = law();
        angular->moveByStep(1, axis);
        if (law() != before) {
            lawAxis = axis;
            angular->moveByStep(-1, axis);
            break;
        }
        angular->moveByStep(-1, axis);
    }
    ASSERT_NE(lawAxis, 0) << "a key steps the angular cursor across the laws";

    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_TRUE(dock);
    ParamTreeView* page = dock->toolBox()->measurementPoolView();
    ASSERT_TRUE(page);
    for (int i = 0; i < dock->toolBox()->count(); ++i)
        if (dock->toolBox()->widget(i)->isAncestorOf(page))
            dock->toolBox()->setCurrentIndex(i);
    const auto pageRow = [&](const QString& label) {
        QList<QPair<QString, QModelIndex>> rows;
        walkTreeRows(page->model(), QModelIndex(), rows);
        for (const auto& row : rows)
            if (row.first == label)
                return row.second.sibling(row.second.row(), 1);
        return QModelIndex();
    };
    // The text the page draws in a row: the row's leaf's text, drawn as the value delegate draws it.
    const auto pageText = [&](const QString& label) {
        const QModelIndex value = pageRow(label);
        auto* leaf =
            dynamic_cast<zor::param::Leaf*>(value.data(zor::param::Model::ParamRole).value<zor::param::Param*>());
        if (!leaf)
            return QStringLiteral("<none>");
        QString text;
        {
            Transaction guard;
            text = leaf->contentsString();
        }
        page->scrollTo(value);
        const QRect place = page->visualRect(value);
        if (place.isEmpty() || page->viewport()->grab(place).toImage() != cellDrawnWith(page, value, text))
            return QStringLiteral("<not drawn>");
        return text;
    };
    const QString sp = QStringLiteral(" ");

    for (const int target : {7, 21}) {
        SCOPED_TRACE(testing::Message() << "law " << target);
        for (int steps = 0; steps < 200 && law() != target; ++steps)
            angular->moveByStep(law() < target ? 1 : -1, lawAxis);
        ASSERT_EQ(law(), target);
        QApplication::processEvents();

        // The info bar's sound path line of the cursor reads its point's path in the user's unit.
        QString barPath;
        QString depth;
        QString surface;
        {
            Transaction guard;
            zor::session::CursorPos* point = session.cursorByName(angular->name())->point[0u];
            barPath = zor::view::measurement::displayLeaf(point->metalPathLeaf())->contentsString();
            depth = zor::view::measurement::displayLeaf(point->userCoordinateLeaf(2))->contentsString();
            surface = zor::view::measurement::displayLeaf(point->userCoordinateLeaf(0))->contentsString();
        }
        bool tagFound = false;
        for (HViewTag* tag : window->findChildren<HViewTag*>())
            tagFound = tagFound || tag->label() == shortName + QString(QChar(0x21D8));
        EXPECT_TRUE(tagFound) << "the info bar shows the cursor's sound path";

        // The report's row of the cursor prints its path, depth and surface distance.
        SheetReport::setFileDialog(&answerAngularReportDialog);
        angularReportPath = sample.dir.filePath(QStringLiteral("law%1").arg(target));
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        window->findChildren<Sheet*>().value(0)->slotCreateReport();
        QCoreApplication::processEvents();
        SheetReport::setFileDialog(nullptr);
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-raw"), angularReportPath + QStringLiteral(".pdf"), QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        const int at = text.indexOf(QLatin1Char('/') + shortName + sp);
        ASSERT_GE(at, 0) << qPrintable(text);
        const QString row = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
        for (const QString& printed : {barPath, depth, surface})
            EXPECT_TRUE(row.contains(sp + printed)) << qPrintable(printed) << " in " << qPrintable(row);

        // The page: the same numbers.
        const struct
        {
            QChar symbol;
            QString expected;
        } rows[] = {{QChar(0x21D8), barPath}, {QChar(0x21D3), depth}, {QChar(0x21D2), surface}};
        for (const auto& r : rows) {
            const QString label = shortName + sp + r.symbol;
            QString shown;
            EXPECT_TRUE(zor::shelltest::spin([&] { return numberOf(shown = pageText(label)) == numberOf(r.expected); }))
                << qPrintable(label) << " reads " << qPrintable(shown) << " on the page, " << qPrintable(r.expected)
                << " in the info bar and the report";
        }
    }
}
