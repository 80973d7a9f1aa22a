// The sample recording in a main window with the layout "PA-A-3D": its live 3D cell, read off the cell's picture.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/LegendBox.h"
#include "i3d/box/LegendDots.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/probe/VisibleBounds.h"
#include "i3d/scan/GateVTK.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutContainerView3D.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

// A gate's start and end sound paths as a failed check prints them.
inline void PrintTo(const QPair<double, double>& gate, std::ostream* out)
{
    *out << "(" << gate.first << " to " << gate.second << " mm)";
}

namespace {

using zor::shelltest::OpenedSample;

// Counts the mouse events and context menus that reach a widget, and keeps them from it: a cell that started a
// drag of its picture would wait for a release the test never gives.
class Swallowed : public QObject
{
public:
    // Both counters only grow, so a test that sends events in two stages must allow for the first
    // stage in the second check.
    int mouse = 0;
    int menus = 0;

protected:
    // Returning true makes Qt drop the event before the watched widget handles it; other event
    // types go through as usual. Qt offers a mouse event or context menu to the parent when the
    // child ignores it, so a filter on an ancestor counts just what the widgets below let through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            ++mouse;
            return true;
        case QEvent::ContextMenu:
            ++menus;
            return true;
        default:
            return false;
        }
    }
};

// Where the camera stands and looks, and its zoom.
struct CameraPose
{
    // The values are copied out of the camera when the pose is built, so an older pose stays as it
    // was while the same camera moves on.
    double position[3];
    double focalPoint[3];
    // In VTK this is half the height of the view in world units under parallel projection: a
    // smaller value means a closer zoom.
    double scale;
    explicit CameraPose(vtkCamera* camera)
    {
        camera->GetPosition(position);
        camera->GetFocalPoint(focalPoint);
        scale = camera->GetParallelScale();
    }
    // The cross product of the two view directions is zero when they are parallel, however long
    // they are, so a pan or a move along the line of sight is no turn. The limit grows with the
    // squared distance to the focal point, which makes it about a millionth of a radian at equal
    // distances. A roll about the line of sight goes unnoticed, since the up vector is not kept.
    bool turnedFrom(const CameraPose& o) const
    {
        double a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = position[k] - focalPoint[k];
            b[k] = o.position[k] - o.focalPoint[k];
        }
        return std::abs(a[0] * b[1] - a[1] * b[0]) + std::abs(a[1] * b[2] - a[2] * b[1]) +
                   std::abs(a[2] * b[0] - a[0] * b[2]) >
               1e-6 * (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    }
    // Only the focal point counts, in scene units. An orbit around that point shifts the position
    // but is not reported here, which lets a test tell a pan from a turn.
    bool movedFrom(const CameraPose& o) const
    {
        return std::abs(focalPoint[0] - o.focalPoint[0]) + std::abs(focalPoint[1] - o.focalPoint[1]) +
                   std::abs(focalPoint[2] - o.focalPoint[2]) >
               1e-6;
    }
    // The comparison is exact on purpose: it is used where nothing may have touched the camera,
    // and untouched doubles come back identical.
    bool operator==(const CameraPose& o) const
    {
        return std::equal(position, position + 3, o.position) && std::equal(focalPoint, focalPoint + 3, o.focalPoint) &&
               scale == o.scale;
    }
};

// The fixture adds to the opened sample the loading of the 3D layout and the check of gates
// against pixels. Tests call load3dLayout() first, since it replaces the sheet's contents and
// yields the item that the rest works on.
class Sample3dTest : public OpenedSample
{
protected:
    // The session's gates of the file by their start and end sound paths, ascending.
    static QList<QPair<double, double>> sessionGates(const QString& fileId)
    {
        // A gate with fewer than two points has no end and is left out. Sorting goes by start,
        // then by end, so the list compares equal to another one sorted the same way, whatever
        // order the gates were made in.
        QList<QPair<double, double>> gates;
        const zor::shelltest::GatePositions positions = zor::shelltest::gatePositionsOf(fileId);
        for (const QList<QPair<int, double>>& points : positions)
            if (points.size() >= 2)
                gates.append({points.at(0).second, points.at(1).second});
        std::sort(gates.begin(), gates.end());
        return gates;
    }

    // The Live View draws the given number of gates, those of the session, each on the picture in its colour
    // along its segment of its beam.
    static void expectGatesDrawn(LayoutItemModel3D* item, const QImage& picture, int count)
    {
        // The ASSERT macros below leave only this helper, not the calling test, so a test runs on
        // after a failure here.
        zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
        zor::i3d::GateVTK* gate = box->probe(0)->gate(box->probe(0)->firstSelectedScan());
        ASSERT_NE(gate, nullptr);
        QList<QPair<double, double>> drawn;
        for (const zor::i3d::GateVTK::GateRecord& r : gate->records())
            drawn.append({r.start, r.end});
        // The records are sorted like the session's list, so the comparison is about positions and
        // not about drawing order.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn.size(), count);
        EXPECT_EQ(drawn, sessionGates(item->fileId())) << "the gates' start and end sound paths";

        vtkActor* actor = gate->actorAt(1);
        // Updating the mapper brings its input up to date, so the cells and colours read next are
        // the current ones.
        actor->GetMapper()->Update();
        auto* data = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
        ASSERT_NE(data, nullptr);
        // Colours are held per cell: tuple c belongs to cell c, which is how a segment is matched
        // to its colour below.
        vtkDataArray* colours = data->GetCellData()->GetScalars();
        ASSERT_NE(colours, nullptr);
        vtkMatrix4x4* matrix = actor->GetMatrix();
        vtkRenderer* renderer = box->sceneRenderer();
        // The box's image is centred in the item's picture, so half the size difference leads from
        // one to the other: an item 500 wide with a box 460 wide gives an offset of 20.
        const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
        // Points of the poly data are in the actor's own coordinates, so its matrix must be
        // applied before the renderer projects them. VTK counts display rows from the bottom and
        // QImage from the top, hence the flip: in a box 300 high, display row 0 becomes picture
        // row 299.
        auto toPicture = [&](const double* p) {
            const double in[4] = {p[0], p[1], p[2], 1.0};
            double w[4];
            matrix->MultiplyPoint(in, w);
            renderer->SetWorldPoint(w[0], w[1], w[2], 1.0);
            renderer->WorldToDisplay();
            const double* d = renderer->GetDisplayPoint();
            return offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5));
        };
        QMap<QRgb, QPair<int, int>> segments; // colour: drawn, all
        auto ids = vtkSmartPointer<vtkIdList>::New();
        for (vtkIdType c = 0; c < data->GetNumberOfCells(); ++c) {
            data->GetCellPoints(c, ids);
            // Only cells with two points are segments with a midpoint to look for; others are
            // skipped and do not enter the totals.
            if (ids->GetNumberOfIds() != 2)
                continue;
            double a[3], b[3];
            data->GetPoint(ids->GetId(0), a);
            data->GetPoint(ids->GetId(1), b);
            const double mid[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
            double rgb[3];
            colours->GetTuple(c, rgb);
            const QRgb colour = qRgb(int(rgb[0]), int(rgb[1]), int(rgb[2]));
            const QPoint at = toPicture(mid);
            bool seen = false;
            // The search covers 5 by 5 pixels around the projected midpoint, which absorbs
            // rounding and thin lines. The colour must match exactly. The bounds test comes first
            // because QImage::pixel() is not valid outside the image.
            for (int dy = -2; dy <= 2 && !seen; ++dy)
                for (int dx = -2; dx <= 2 && !seen; ++dx)
                    seen = picture.rect().contains(at + QPoint(dx, dy)) && picture.pixel(at + QPoint(dx, dy)) == colour;
            // A colour met for the first time starts at 0 of 0, and gates of equal colour share
            // one entry.
            QPair<int, int>& n = segments[colour];
            n.first += seen;
            ++n.second;
        }
        // Without this check an empty map would skip the loop below and the test would pass with
        // nothing drawn.
        EXPECT_FALSE(segments.isEmpty());
        // At least half the segments of each colour must be found, as others may be covered by
        // something drawn over them: 3 of 6 passes (6 >= 6), 3 of 7 fails (6 < 7).
        for (auto it = segments.cbegin(); it != segments.cend(); ++it)
            EXPECT_GE(it.value().first * 2, it.value().second)
                << std::hex << it.key() << std::dec << ": " << it.value().first << " of " << it.value().second
                << " segments drawn where they lie";
    }

    // The sheet of the window with the 3D layout loaded for the sample; its 3D cell.
    LayoutItemModel3D* load3dLayout()
    {
        // The layout goes into whichever tab is current. The function returns a value, so it can
        // only use EXPECT; callers must assert that the result is not null before using it.
        Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        HLayoutDoc doc;
        doc.load(QStringLiteral(":/layouts/1pa/1PAV_1AH_3DVIEW.xml"));
        EXPECT_EQ(doc.name, QStringLiteral("PA-A-3D"));
        sheet->loadLayoutSheet(doc, 0);
        QElapsedTimer clock;
        clock.start();
        LayoutItemModel3D* item = nullptr;
        // Events are processed for up to three seconds until the window holds exactly one 3D item
        // whose box is not hidden. If that never happens, the item stays null.
        while (clock.elapsed() < 3000) {
            QCoreApplication::processEvents();
            const QList<LayoutItemModel3D*> items = window->findChildren<LayoutItemModel3D*>();
            if (items.size() == 1 && !items.first()->inspectionBox()->isHidden()) {
                item = items.first();
                break;
            }
        }
        // Further rounds let events posted while the box was being shown take effect before a test
        // takes its picture or its first camera pose.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        return item;
    }
};

TEST_F(Sample3dTest, theLiveViewShowsTheProbeItsElementsAndGatesOnBlackWithTheLegendAndNoFan)
{
    LayoutItemModel3D* item = load3dLayout();
    ASSERT_NE(item, nullptr);
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    ASSERT_EQ(box->probeCount(), 1);
    // In RGB32 each pixel reads as fully opaque, so it can be compared directly with a qRgb()
    // value, which also carries full alpha.
    const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(picture.width() - 3, picture.height() - 3), qRgb(0, 0, 0)) << "the black background";

    QStringList lines;
    for (QLabel* label : box->legendBox()->textLabels())
        lines << label->text();
    EXPECT_EQ(lines, (QStringList{"3D View", "Part Datum", "Wedge Ref", "Grp Ref", "Units:mm"}));
    const zor::i3d::test::LegendDots dots =
        zor::i3d::test::legendDotsIn(picture, QRect(picture.width() - 130, 0, 130, 100));
    EXPECT_GT(dots.yellow, 10);
    EXPECT_GT(dots.red, 10);
    EXPECT_GT(dots.green, 10);

    // Scene points on the picture: the box's image sits centred in the item's.
    const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
    // The scene point is taken in the plane z = 0, and dy shifts the result by picture rows, with
    // positive values going down.
    auto at = [&](double x, double y, int dy = 0) {
        vtkRenderer* renderer = box->sceneRenderer();
        renderer->SetWorldPoint(x, y, 0, 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return picture.pixel(offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5) + dy));
    };
    // The sum of the channels decides, so any hue counts: (60, 60, 60) gives 180 and is lit, (40,
    // 40, 40) gives 120 and is not.
    auto lit = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 150; };
    // A line one pixel thin: within a pixel of the point.
    auto lineAt = [&](double x, double y) { return lit(at(x, y, -1)) || lit(at(x, y)) || lit(at(x, y, 1)); };
    EXPECT_TRUE(lineAt(40, 0)) << "the plate's surface line";
    EXPECT_TRUE(lineAt(40, -25)) << "its first layer";
    EXPECT_FALSE(lineAt(40, -12)) << "nothing between them: no fan";
    // This point lies left of the plate's origin and above its surface line at y = 0, where the
    // wedge shows as mainly blue.
    const QRgb wedge = at(-10, 10);
    EXPECT_GT(qBlue(wedge), 150) << std::hex << wedge;
    EXPECT_LT(qRed(wedge), 150) << std::hex << wedge;
    // The element row: red and blue elements within the projection of the elements' bounds.
    double bounds[6];
    zor::i3d::test::visibleBounds(box->probe(0)->elements()->actors(), bounds);
    // A minimum above the maximum would mean bounds that enclose nothing, and the pixel counts
    // below would then say nothing about the elements.
    ASSERT_LE(bounds[0], bounds[1]);
    auto pixelAt = [&](double x, double y) {
        vtkRenderer* renderer = box->sceneRenderer();
        renderer->SetWorldPoint(x, y, 0, 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5));
    };
    // The corners are smallest x with largest y and largest x with smallest y, which are top left
    // and bottom right once the rows are flipped. Normalizing guards against a swapped projection,
    // and two pixels on each side allow for rounding.
    const QRect row =
        QRect(pixelAt(bounds[0], bounds[3]), pixelAt(bounds[1], bounds[2])).normalized().adjusted(-2, -2, 2, 2);
    int redElements = 0, blueElements = 0;
    // QRect's bottom() and right() are the last row and column inside it, so both loops include
    // them.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Each condition adds 0 or 1. The limits on the other two channels keep mixed colours
            // out: (200, 40, 40) counts as red, (200, 120, 40) does not.
            redElements += qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80;
            blueElements += qBlue(p) > 150 && qRed(p) < 80 && qGreen(p) < 80;
        }
    EXPECT_GT(redElements, 5);
    EXPECT_GT(blueElements, 50);

    // The gates on their beams between their start and end: the readings of the session's gates, each drawn in its
    // colour where its segment lies.
    expectGatesDrawn(item, picture, 2);
}

TEST_F(Sample3dTest, inTheSheetTheLeftDragTurnsTheMiddlePansTheWheelZoomsAndNothingStaysInADragMode)
{
    LayoutItemModel3D* item = load3dLayout();
    ASSERT_NE(item, nullptr);
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    QWidget* cell = item;
    while (cell && !qobject_cast<UTChildSheet*>(cell))
        cell = cell->parentWidget();
    ASSERT_NE(cell, nullptr) << "the 3D item sits in a cell of the sheet";
    Swallowed reachedCell;
    // The filter sits on the cell and not on the box, so a count above zero means that the box and
    // the widgets between let an event pass upwards.
    cell->installEventFilter(&reachedCell);
    vtkCamera* camera = box->sceneRenderer()->GetActiveCamera();
    const QPoint centre = box->rect().center();
    // Qt separates the button that caused an event from the buttons held after it: a move has no
    // causing button, and a release no longer lists its own among those held.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    // The last move already ends at (48, 32) from the centre, the point of the release, so the
    // release adds no motion of its own.
    auto drag = [&](Qt::MouseButton button) {
        send(QEvent::MouseButtonPress, centre, button, button);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, centre + QPoint(12 * step, 8 * step), Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, centre + QPoint(48, 32), button, Qt::NoButton);
    };

    const CameraPose start(camera);
    drag(Qt::LeftButton);
    const CameraPose turned(camera);
    EXPECT_TRUE(turned.turnedFrom(start)) << "the left drag turns the camera";
    // Hovering after the release moves nothing.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, centre - QPoint(10 * step, 10 * step), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(CameraPose(camera) == turned) << "the style left its rotation with the release";

    drag(Qt::MiddleButton);
    const CameraPose panned(camera);
    EXPECT_TRUE(panned.movedFrom(turned)) << "the middle drag pans";
    EXPECT_FALSE(panned.turnedFrom(turned)) << "without turning";
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, centre + QPoint(10 * step, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(CameraPose(camera) == panned);

    // An angle of 120 is one notch of a common wheel, and positive means away from the user.
    QWheelEvent wheel(QPointF(centre), QPointF(box->mapToGlobal(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_LT(camera->GetParallelScale(), panned.scale) << "the wheel forward zooms in";
    EXPECT_EQ(reachedCell.mouse, 0) << "no press, move or release reached the cell: it started no drag";

    // The cell moves by its title bar, as the other cells do.
    QWidget* frame = item->parentWidget();
    while (frame && !qobject_cast<LayoutFrame*>(frame))
        frame = frame->parentWidget();
    ASSERT_NE(frame, nullptr);
    // What the window hands a press on the title to, as the user's press finds it.
    QWidget* label = static_cast<LayoutFrame*>(frame)->titleBar()->titleLabel();
    // The title's centre is looked up through the window, because the topmost child there may be
    // another widget than the label, and that one would get a real press.
    const QPoint onTitle = window->mapFromGlobal(label->mapToGlobal(label->rect().center()));
    QWidget* title = window->childAt(onTitle);
    ASSERT_NE(title, nullptr);
    // No release follows. The filter keeps both events from the cell, so no drag is left open
    // there.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove}) {
        const QPoint at = title->mapFrom(window, onTitle) + (type == QEvent::MouseMove ? QPoint(20, 0) : QPoint());
        QMouseEvent event(type, at, title->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &event);
    }
    // The count was 0 after the drags in the scene, so exactly 2 means that both title events and
    // nothing else arrived.
    EXPECT_EQ(reachedCell.mouse, 2) << "the press and the move on the title bar reach the cell";
    cell->removeEventFilter(&reachedCell);
}

TEST_F(Sample3dTest, aRightClickInTheSceneOpensTheCellsMenuAndLeavesTheCameraAlone)
{
    LayoutItemModel3D* item = load3dLayout();
    ASSERT_NE(item, nullptr);
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    auto* container = qobject_cast<LayoutContainerView3D*>(item->parentWidget());
    QWidget* up = item->parentWidget();
    // The climb ends at the first container of the right type or, past the top-level widget, at
    // null, where the cast gives null as well.
    while (up && !container)
        container = qobject_cast<LayoutContainerView3D*>(up = up->parentWidget());
    ASSERT_NE(container, nullptr);
    Swallowed menus;
    container->installEventFilter(&menus);
    vtkCamera* camera = box->sceneRenderer()->GetActiveCamera();
    const CameraPose start(camera);
    const QPoint at = box->rect().center();
    // A full drag of 30 pixels with the right button is sent, not just a click, since a camera
    // that zooms by that button would only show it on the move.
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 30), box->mapToGlobal(at + QPoint(30, 30)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(30, 30), box->mapToGlobal(at + QPoint(30, 30)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
    // Mouse events made by hand bring no context menu request with them, so it is sent separately.
    // The filter on the container swallows it, so no menu opens and holds up the test.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &menu);
    EXPECT_EQ(menus.menus, 1) << "the menu of the 3D cell";
    EXPECT_TRUE(CameraPose(camera) == start) << "no zoom by the right button";
    container->removeEventFilter(&menus);
}

TEST_F(Sample3dTest, aStepOfTheScanBarPutsTheSessionAndTheLiveViewsProbeAtTheShownFramesScanPosition)
{
    LayoutItemModel3D* item = load3dLayout();
    ASSERT_NE(item, nullptr);
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    ASSERT_EQ(box->probeCount(), 1);
    // The loop does not stop at a match: if several visible bars run on the scan axis, the last
    // one is used.
    AnalysisBarCursor* bar = nullptr;
    for (AnalysisBarCursor* b : window->findChildren<AnalysisBarCursor*>())
        if (b->descriptor().axis == zor::enums::Axis::SCAN_ENCODER && b->isVisible())
            bar = b;
    ASSERT_NE(bar, nullptr) << "the S-scan's scan bar";
    auto& session = static_cast<zor::session::Session&>(zor::config::openFile(item->fileId()).session());
    auto sessionScan = [&] {
        zor::param::Transaction guard;
        return session.encoderPos.scanAxisRounded.get().value();
    };
    // Where the views are: the A-scan's frame on the scan axis.
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_NE(aScan, nullptr);
    auto shownScan = [&] {
        zor::param::Transaction guard;
        return aScan->masterCursor()->points().first()->scanEncoder();
    };
    // Painting once first puts the marker where the current position asks for it, so the reference
    // taken next is not a stale one.
    box->grabBoxImage();
    const float before = box->probe(0)->markerCentre().z();
    const double from = sessionScan();
    EXPECT_DOUBLE_EQ(from, shownScan()) << "the first frame's position";
    const double start = bar->spinBox()->value();

    // Frame after frame, as the replay steps it.
    const double step = bar->spinBox()->singleStep();
    // With a step of zero every target below would equal the start, and the test would pass
    // without any movement.
    ASSERT_GT(step, 0.0);
    // Each target counts from the start and not from the previous one: with a start of 10 and a
    // step of 1, the bar goes to 11, 12 and 15.
    for (int frames : {1, 2, 5}) {
        bar->spinBox()->setValue(start + frames * step);
        EXPECT_TRUE(zor::shelltest::spin([&] { return shownScan() == from + frames * step; }, 5000))
            << "the A-scan at frame " << frames;
        EXPECT_TRUE(zor::shelltest::spin([&] { return sessionScan() == shownScan(); }, 5000))
            << "the session's scan position " << sessionScan() << " at frame " << frames << ", shown " << shownScan();
        // The move reaches the scene through the session's queued notice, then the next paint.
        const float expected = before - float(frames * step);
        // The scene's z falls as the scan position grows: from z = 0, five frames of 1 lead to z =
        // -5. Each try paints again, because the marker follows only with a paint, and the float
        // result gets a small tolerance.
        EXPECT_TRUE(zor::shelltest::spin(
            [&] {
                box->grabBoxImage();
                return std::abs(box->probe(0)->markerCentre().z() - expected) <= 1e-3f;
            },
            5000))
            << "the probe along the scan axis at frame " << frames << ": " << box->probe(0)->markerCentre().z()
            << ", expected " << expected;
    }
}

TEST_F(Sample3dTest, aGateAddedInTheAScanWhileTheProbeMovesShowsInTheLiveViewAtOnce)
{
    LayoutItemModel3D* item = load3dLayout();
    ASSERT_NE(item, nullptr);
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    ASSERT_EQ(box->probeCount(), 1);
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_NE(aScan, nullptr);
    zor::i3d::GateVTK* gate = box->probe(0)->gate(box->probe(0)->firstSelectedScan());
    box->grabBoxImage();
    // Two gates are the known start, so the three expected at the end prove that the new one
    // arrived.
    ASSERT_EQ(gate->records().size(), 2);
    // While the encoder moves the probe: both reach the Live View in one paint.
    static_cast<zor::session::Session&>(zor::config::openFile(item->fileId()).session())
        .encoderPos.setActualPositions(3, 0);
    // No events are processed between the encoder's move and this call, so the paint that follows
    // has to deal with both changes together.
    ASSERT_FALSE(aScan->addGateCursor(-1).isEmpty());
    // Nothing but the events the addition posted: no refresh of the scan's beams.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The picture is taken before the records are checked, so the helper compares gates, actor and
    // pixels after the same paint. It also compares with the session, so the third gate must have
    // the right start and end and not just exist.
    const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    expectGatesDrawn(item, picture, 3);
}

} // namespace
