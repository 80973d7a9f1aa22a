// Every layout of the resources whose views take their picture from a zone (a plain box of the sectorial view that
// they name as their data cursor), opened on a three-line raster with the Index Frame and Scan Frame bars typed at
// once, before the sectorial view has placed the zone, and an annotation box added on each zone view at once too:
// the zone still stretches over the beams, each view draws the echoes of its zone, and its box comes to lie over
// them and reads a measured Max (not "Max --").

#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/box/HSquareBox.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zonebarfirst {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

// The one-probe layouts of the resources in which a view names a plain box ("squarebox") of another view as its data
// cursor, with the types of those views.
const QList<QPair<QString, QStringList>>& zoneLayouts()
{
    static const QList<QPair<QString, QStringList>> layouts = [] {
        QList<QPair<QString, QStringList>> found;
        for (const QString& path : raster::phasedArrayLayouts()) {
            QStringList types;
            for (const QDomElement& view : raster::zoneReadersOf(raster::layoutDocument(path)))
                types << view.attribute(QStringLiteral("type"));
            if (!types.isEmpty())
                found.append({path, types});
        }
        return found;
    }();
    return layouts;
}

class SampleZoneBarFirstTest : public ::testing::TestWithParam<int>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    QString layout() const { return zoneLayouts().value(GetParam()).first; }

    QString recordedOnce()
    {
        if (made.count(GetParam()))
            return made[GetParam()];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        made[GetParam()] = raster::record(folder->path(), QStringLiteral("zonebar%1").arg(GetParam()),
                                          raster::threeLines(), layout(), failure);
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[GetParam()];
    }
    void TearDown() override
    {
        shown.expectNone();
        shelltest::closeEveryWindowAndFile();
    }

    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(shelltest::fileWithId(window->fileId())->session());
    }
    session::Cursor* zoneOf(HView* view) const { return raster::zoneOf(window, view); }
    QList<HView*> zoneViews() const { return raster::zoneViewsOf(window); }

    // Whether the zone's corners 0 and 3 span the beams' ends from the smallest to the largest X and Z, as the
    // sectorial view places a new zone; its corners in `trace`.
    static bool enclosesTheBeams(session::Cursor* zone, QString& trace)
    {
        param::Transaction guard;
        const config::Scan* scan = zone->scan();
        if (!scan)
            return false;
        const QVector<config::Scan::InterExitPoint> exits = scan->interExitPointList.get();
        if (exits.isEmpty())
            return false;
        double minX = exits.first().startPoint.x(), maxX = minX, minZ = exits.first().startPoint.z(), maxZ = minZ;
        for (const config::Scan::InterExitPoint& exit : exits)
            for (const math::Point3d& p : {exit.startPoint, exit.stopPoint}) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minZ = std::min(minZ, p.z());
                maxZ = std::max(maxZ, p.z());
            }
        const double x0 = zone->point[0u]->scanCoordinate(0), x3 = zone->point[3u]->scanCoordinate(0);
        const double z0 = zone->point[0u]->scanCoordinate(2), z3 = zone->point[3u]->scanCoordinate(2);
        trace = QStringLiteral("%1: X %2..%3, Z %4..%5; the beams X %6..%7, Z %8..%9")
                    .arg(zone->objectName())
                    .arg(x0)
                    .arg(x3)
                    .arg(z0)
                    .arg(z3)
                    .arg(minX)
                    .arg(maxX)
                    .arg(minZ)
                    .arg(maxZ);
        const double eps = 1e-6;
        return x0 <= minX + eps && x3 >= maxX - eps && z0 <= minZ + eps && z3 > z0 && z3 <= maxZ + eps;
    }

    // The echo pixels of the view's picture once it settled with echoes (every second pixel); none after the wait is
    // a picture without the zone's echoes.
    static int echoPixels(HView* view)
    {
        const QImage picture = raster::settled(view);
        const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
        int echo = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2) {
                const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
                echo += pixel != nodata && raster::loud(view, pixel) ? 1 : 0;
            }
        return echo;
    }

    static inline std::map<int, QString> made;
    static inline QTemporaryDir* folder = nullptr;
    QTemporaryDir copy;
    raster::UnexpectedMessages shown;
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
};

TEST_P(SampleZoneBarFirstTest, theBarsTypedAtOnceLeaveTheZoneOverTheBeamsAndItsViewsBoxesMeasureTheirEchoes)
{
    SCOPED_TRACE(layout().toStdString());
    const QString source = recordedOnce();
    ASSERT_FALSE(source.isEmpty());
    shown.install();
    window = raster::openWritableCopy(source, copy.filePath(QFileInfo(source).fileName()));
    ASSERT_NE(window, nullptr);
    const int line = 1;
    const int middle = raster::middleRecordedFrame(shelltest::fileWithId(window->fileId()), line);
    ASSERT_GE(middle, 0);
    // The bars as soon as the window shows them, as a user types them right after the open.
    QDoubleSpinBox* lineBar = nullptr;
    QDoubleSpinBox* frameBar = nullptr;
    ASSERT_TRUE(spin(
        [&] {
            lineBar = raster::indexBar(window);
            frameBar = raster::barNamed(window, QStringLiteral("Scan Frame"));
            return lineBar && frameBar;
        },
        15000))
        << "the Index Frame and Scan Frame bars";
    lineBar->setValue(line + 1);
    frameBar->setValue(middle + 1);
    // A box on each zone view as soon as the view is there, before its zone spans the beams.
    QList<HView*> views;
    ASSERT_TRUE(spin(
        [&] {
            views = zoneViews();
            return views.size() == zoneLayouts().value(GetParam()).second.size();
        },
        15000))
        << "the views that name a zone: " << zoneLayouts().value(GetParam()).second.join(' ').toStdString();
    std::map<HView*, QString> boxes;
    for (HView* view : views) {
        boxes[view] = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(boxes[view].isEmpty()) << "a box on view type " << view->viewType();
    }
    for (HView* view : views) {
        session::Cursor* zone = zoneOf(view);
        ASSERT_NE(zone, nullptr);
        QString corners;
        const bool over = spin([&] { return enclosesTheBeams(zone, corners); }, 15000);
        SCOPED_TRACE(QStringLiteral("view %1, zone %2").arg(view->viewType()).arg(corners).toStdString());
        EXPECT_TRUE(over) << "the zone spans the beams";
        EXPECT_GT(echoPixels(view), 0) << "echo pixels on the view's picture";
        // Its box, added before the zone spanned the beams, lies over the data with a span along both axes and
        // measures a peak there.
        QString state;
        const bool measured = spin(
            [&] {
                view->cursorManager().refreshCursorsFromData();
                param::Transaction guard;
                auto* box = dynamic_cast<session::Box*>(session().cursorByName(boxes[view]));
                if (!box)
                    return false;
                const cursor::MoveProperties properties = box->moveProperties();
                const auto along = [&](const cursor::Axis& axis) {
                    return QStringLiteral("%1..%2").arg(axis.value(box->point[0u])).arg(axis.value(box->point[3u]));
                };
                state = QStringLiteral("Max %1, its peak %2, the box %3 by %4")
                            .arg(box->maxText(), box->maxDepthValue.isPositionValid() ? "placed" : "not placed",
                                 along(properties.horizontal), along(properties.vertical));
                return box->boxMaxValue.hasResult() && box->maxDepthValue.isPositionValid();
            },
            15000);
        EXPECT_TRUE(measured) << "the box reads " << state.toStdString();
        float h0 = 0.0f, h1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
        view->axisLimits(true, h0, h1);
        view->axisLimits(false, v0, v1);
        param::Transaction guard;
        auto* box = dynamic_cast<session::Box*>(session().cursorByName(boxes[view]));
        ASSERT_NE(box, nullptr);
        const cursor::MoveProperties properties = box->moveProperties();
        for (const auto& [axis, low, high] : {std::tuple{&properties.horizontal, std::min(h0, h1), std::max(h0, h1)},
                                              std::tuple{&properties.vertical, std::min(v0, v1), std::max(v0, v1)}}) {
            const double a = axis->value(box->point[0u]);
            const double b = axis->value(box->point[3u]);
            EXPECT_NE(a, b) << "a span along each axis: " << state.toStdString();
            EXPECT_TRUE(std::min(a, b) >= low - 1e-6 && std::max(a, b) <= high + 1e-6)
                << state.toStdString() << " inside the view's " << low << ".." << high;
        }
    }
}

// A file saved while the fault was there holds its zone flagged placed with its corners at X 0, Z 0: opened again,
// the zone spans the beams and its views draw their echoes.
TEST_P(SampleZoneBarFirstTest, aZoneSavedWithNoAreaSpansTheBeamsWhenTheFileOpensAgain)
{
    SCOPED_TRACE(layout().toStdString());
    const QString source = recordedOnce();
    ASSERT_FALSE(source.isEmpty());
    shown.install();
    window = raster::openWritableCopy(source, copy.filePath(QFileInfo(source).fileName()));
    ASSERT_NE(window, nullptr);
    QList<HView*> views;
    QString corners;
    ASSERT_TRUE(spin(
        [&] {
            views = zoneViews();
            return views.size() == zoneLayouts().value(GetParam()).second.size() &&
                   std::all_of(views.begin(), views.end(),
                               [&](HView* view) { return enclosesTheBeams(zoneOf(view), corners); });
        },
        15000))
        << "the zones over the beams after the open: " << corners.toStdString();
    QStringList zones;
    {
        param::Transaction guard;
        for (HView* view : views) {
            session::Cursor* zone = zoneOf(view);
            if (zones.contains(zone->objectName()))
                continue;
            zones << zone->objectName();
            zone->wasPositioned.storeDirectly(true);
            for (unsigned i = 0; i < 4; ++i) {
                zone->point[i]->setScanCoordinate(0, 0.0);
                zone->point[i]->setScanCoordinate(2, 0.0);
            }
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // A zone the user left with no area stays so in the window it was placed in.
    for (HView* view : views)
        view->cursorManager().refreshCursorsFromData();
    // Saved by the program of then, the zone holds no note of the axes it had its place along: as none, it is saved
    // noting none.
    for (const QString& name : qAsConst(zones)) {
        int drawn = 0;
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (auto* box = dynamic_cast<HSquareBox*>(raster::viewCursorNamed(view, name))) {
                box->restorePlacedAlongNote(QStringLiteral("0 0"));
                ++drawn;
            }
        ASSERT_GT(drawn, 0) << "the zone " << name.toStdString() << " drawn on a view";
    }
    {
        param::Transaction guard;
        for (HView* view : views)
            ASSERT_EQ(zoneOf(view)->point[3u]->scanCoordinate(0), 0.0) << "the zone as it is saved";
    }
    const QString saved = QFileInfo(copy.filePath(QStringLiteral("flatzone.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(saved), window->fileId()));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::openSampleWindow(saved);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(spin(
        [&] {
            views = zoneViews();
            return views.size() == zoneLayouts().value(GetParam()).second.size();
        },
        15000));
    for (HView* view : views) {
        session::Cursor* zone = zoneOf(view);
        ASSERT_NE(zone, nullptr);
        const bool over = spin([&] { return enclosesTheBeams(zone, corners); }, 15000);
        SCOPED_TRACE(QStringLiteral("view %1, zone %2").arg(view->viewType()).arg(corners).toStdString());
        EXPECT_TRUE(over) << "the zone spans the beams";
        EXPECT_GT(echoPixels(view), 0) << "echo pixels on the view's picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleZoneBarFirstTest, ::testing::Range(0, int(zoneLayouts().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return QFileInfo(zoneLayouts().value(info.param).first).baseName().toStdString();
                         });

} // namespace zonebarfirst
