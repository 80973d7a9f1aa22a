// Boxes on the TOFD view of the TOFD recording the build made of the sample's plate, in the real main window.
#include "zentrelW6/shell/AnnotatedBoxKit.h"

#include "param/Transaction.h"
#include "sample/TofdSample.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/tofd/HTOFDView.h"
#include "views/draw/HViewCursor.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using namespace zor::shelltest::annotated;
using zor::param::Transaction;

class SampleTofdBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString source =
            QDir(QStringLiteral(ZOR_SAMPLE_DIR))
                .filePath(QLatin1String(zor::sample::TofdSample::baseName) + QStringLiteral(".duzozi"));
        ASSERT_TRUE(QFile::exists(source));
        path = folder.filePath(QStringLiteral("tofd.duzozi"));
        ASSERT_TRUE(QFile::copy(source, path));
        window = zor::shelltest::openSampleWindow(path);
        ASSERT_TRUE(window);
        tofd = zor::shelltest::viewOf<HTOFDView>(window);
        ASSERT_TRUE(tofd);
    }
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }

    zor::session::Cursor* cursorNamed(const QString& name) { return sessionOf(window->fileId())->cursorByName(name); }

    // Corners 0 and 3 of the box at (scan, depth) places, through its move axes as a drag moves them.
    void placeBox(const QString& name, double scan0, double depth0, double scan3, double depth3)
    {
        Transaction guard;
        zor::session::Cursor* box = cursorNamed(name);
        ASSERT_TRUE(box);
        for (const auto& [point, scan, depth] :
             {std::make_tuple(0u, scan0, depth0), std::make_tuple(3u, scan3, depth3)}) {
            box->point[point]->moveToScanEncoder(scan);
            box->point[point]->moveAlongScanAxis(2, depth);
        }
        box->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // A TOFD cursor's first point at a (scan, depth) place.
    void placeCursor(const QString& name, double scan, double depth)
    {
        Transaction guard;
        zor::session::Cursor* cursor = cursorNamed(name);
        ASSERT_TRUE(cursor);
        cursor->point[0u]->moveToScanEncoder(scan);
        cursor->point[0u]->moveAlongScanAxis(2, depth);
        cursor->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Where the TOFD cursors of the view stand, (scan, depth) by short name.
    QMap<QString, QPointF> tofdCursors()
    {
        QMap<QString, QPointF> places;
        Transaction guard;
        for (int i = 0; i < tofd->cursorManager().count(); ++i) {
            HViewCursor* shown = tofd->cursorManager().cursorAt(i);
            zor::session::Cursor* cursor = shown ? cursorNamed(shown->name()) : nullptr;
            if (cursor && shown->cursorType() == int(zor::enums::CursorType::HYPERBOLIC))
                places.insert(cursor->shortName.get().value(),
                              QPointF(cursor->point[0u]->scanEncoderUser.get().value(),
                                      cursor->point[0u]->userCoordinateLeaf(2).get().value()));
        }
        return places;
    }

    // The zone the view published for the annotation: area, scan and depth extents; NaN for an unpublished value.
    struct Zone
    {
        double area = std::nan("");
        double scan1 = std::nan("");
        double scan2 = std::nan("");
        double depth1 = std::nan("");
        double depth2 = std::nan("");
        QVector<QString> names;
        QString text;
    };
    Zone zoneOnceMeasured()
    {
        Zone z;
        tofd->requestRender();
        zor::shelltest::spin([&] {
            Transaction guard;
            zor::session::AnnotationBox* box = onlyAnnotation(window->fileId());
            if (!box || !box->dbDropArea.hasResult())
                return false;
            const auto value = [](const auto& leaf) { return leaf.hasResult() ? leaf.get().value() : std::nan(""); };
            z = {value(box->dbDropArea),
                 value(box->dbDropScan1),
                 value(box->dbDropScan2),
                 value(box->dbDropDepth1),
                 value(box->dbDropDepth2),
                 box->zoneCursorNames,
                 box->dbDropAreaText() + QLatin1Char(' ') + box->dbDropScan1Text() + QLatin1Char(' ') +
                     box->dbDropScan2Text() + QLatin1Char(' ') + box->dbDropDepth1Text() + QLatin1Char(' ') +
                     box->dbDropDepth2Text()};
            return true;
        });
        return z;
    }

    // The annotation's zone after the view measured it anew (its results are dropped first).
    Zone zoneAfterMoves()
    {
        {
            Transaction guard;
            if (zor::session::AnnotationBox* box = onlyAnnotation(window->fileId()))
                box->invalidateResults();
        }
        return zoneOnceMeasured();
    }

    QTemporaryDir folder;
    QString path;
    ZentrelMainWindow* window = nullptr;
    HTOFDView* tofd = nullptr;
};

} // namespace

// A box on the TOFD view without a TOFD cursor inside reports itself as the zone: its area and its scan and depth
// extents. With three cursors inside, the zone is their triangle: its area, its extents and the cursors' names
// round it. Both come back the same after the file is saved and opened again and after a session.
TEST_F(SampleTofdBoxTest, aBoxsZoneIsItselfOrTheTriangleOfTheTofdCursorsInsideAndComesBackFromAFileAndASession)
{
    // The view's TOFD cursors, once it has placed them.
    QMap<QString, QPointF> before;
    ASSERT_TRUE(zor::shelltest::spin([&] {
        before = tofdCursors();
        Transaction guard;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            for (int i = 0; i < tofd->cursorManager().count(); ++i)
                if (HViewCursor* shown = tofd->cursorManager().cursorAt(i);
                    shown && cursorNamed(shown->name())->shortName.get().value() == it.key() &&
                    !cursorNamed(shown->name())->wasPositioned.get().value())
                    return false;
        return !before.isEmpty();
    }));
    const QString name = tofd->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    tofd->cursorManager().cursorAt(tofd->cursorManager().indexOfCursor(name))->updateGeometry();

    // Far from every TOFD cursor: scan 10..60 mm, depth 5..9 mm.
    for (const QPointF& at : before)
        ASSERT_TRUE(at.x() > 70.0 || at.y() > 10.0) << "a cursor in the empty box at " << at.x() << ", " << at.y();
    placeBox(name, 60.0, 9.0, 10.0, 5.0);
    double area = 0.0;
    double scans[2] = {0.0, 0.0};
    double depths[2] = {0.0, 0.0};
    {
        Transaction guard;
        zor::session::Cursor* box = cursorNamed(name);
        area = dynamic_cast<zor::session::Box*>(box)->boxArea.get().value();
        const double s0 = box->point[0u]->scanEncoderUser.get().value();
        const double s3 = box->point[3u]->scanEncoderUser.get().value();
        const double z0 = box->point[0u]->userCoordinateLeaf(2).get().value();
        const double z3 = box->point[3u]->userCoordinateLeaf(2).get().value();
        scans[0] = std::min(s0, s3);
        scans[1] = std::max(s0, s3);
        depths[0] = std::min(z0, z3);
        depths[1] = std::max(z0, z3);
    }
    EXPECT_NEAR(scans[0], 10.0, 1.0);
    EXPECT_NEAR(scans[1], 60.0, 1.0);
    EXPECT_NEAR(depths[0], 5.0, 0.5);
    EXPECT_NEAR(depths[1], 9.0, 0.5);
    EXPECT_NEAR(area, (scans[1] - scans[0]) * (depths[1] - depths[0]), 1e-6 * area);
    const Zone empty = zoneAfterMoves();
    EXPECT_DOUBLE_EQ(empty.area, area);
    EXPECT_DOUBLE_EQ(empty.scan1, scans[0]);
    EXPECT_DOUBLE_EQ(empty.scan2, scans[1]);
    EXPECT_DOUBLE_EQ(empty.depth1, depths[0]);
    EXPECT_DOUBLE_EQ(empty.depth2, depths[1]);
    EXPECT_TRUE(empty.names.isEmpty());

    // Three cursors round the tip: a triangle of known corners.
    QStringList added;
    for (int i = 0; i < 2; ++i)
        added << tofd->cursorManager().addHyperbolicCursor(-1);
    ASSERT_FALSE(added.contains(QString()));
    placeBox(name, 100.0, 6.0, 200.0, 20.0);
    placeCursor(added.at(0), 120.0, 8.0);
    placeCursor(added.at(1), 180.0, 10.0);
    // The third: a cursor of the view that already stood, moved into the box.
    QString third;
    for (int i = 0; i < tofd->cursorManager().count() && third.isEmpty(); ++i) {
        HViewCursor* shown = tofd->cursorManager().cursorAt(i);
        if (shown->cursorType() == int(zor::enums::CursorType::HYPERBOLIC) && !added.contains(shown->name()))
            third = shown->name();
    }
    ASSERT_FALSE(third.isEmpty());
    placeCursor(third, 150.0, 16.0);
    // No other TOFD cursor stays in the box.
    const QMap<QString, QPointF> places = tofdCursors();
    QVector<QPointF> inside;
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        if (it->x() >= 100.0 - 1.0 && it->x() <= 200.0 + 1.0 && it->y() >= 6.0 - 0.5 && it->y() <= 20.0 + 0.5)
            inside << *it;
    ASSERT_EQ(inside.size(), 3) << "the three cursors, and they only, in the box";
    double twice = 0.0;
    for (int i = 0; i < 3; ++i)
        twice += inside[i].x() * inside[(i + 1) % 3].y() - inside[(i + 1) % 3].x() * inside[i].y();
    const Zone triangle = zoneAfterMoves();
    EXPECT_NEAR(triangle.area, std::abs(twice) / 2.0, 1e-9 * std::abs(twice));
    EXPECT_NEAR(std::abs(twice) / 2.0, 0.5 * std::abs((180 - 120) * (16 - 8) - (150 - 120) * (10 - 8)), 5.0)
        << "near the triangle asked";
    double lowScan = 1e9, highScan = -1e9, lowDepth = 1e9, highDepth = -1e9;
    for (const QPointF& p : inside) {
        lowScan = std::min(lowScan, p.x());
        highScan = std::max(highScan, p.x());
        lowDepth = std::min(lowDepth, p.y());
        highDepth = std::max(highDepth, p.y());
    }
    EXPECT_DOUBLE_EQ(triangle.scan1, lowScan);
    EXPECT_DOUBLE_EQ(triangle.scan2, highScan);
    EXPECT_DOUBLE_EQ(triangle.depth1, lowDepth);
    EXPECT_DOUBLE_EQ(triangle.depth2, highDepth);
    EXPECT_EQ(triangle.names.size(), 4) << "three corners, the first again";

    // Saved and opened again, then through a session: the same zone, to the last digit.
    const QString copy = folder.filePath(QStringLiteral("annotated.duzozi"));
    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), window->fileId()));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(copy);
    ASSERT_TRUE(window);
    tofd = zor::shelltest::viewOf<HTOFDView>(window);
    ASSERT_TRUE(tofd);
    const Zone reopened = zoneOnceMeasured();
    EXPECT_EQ(reopened.text, triangle.text);
    EXPECT_EQ(reopened.area, triangle.area);
    EXPECT_EQ(reopened.scan1, triangle.scan1);
    EXPECT_EQ(reopened.scan2, triangle.scan2);
    EXPECT_EQ(reopened.depth1, triangle.depth1);
    EXPECT_EQ(reopened.depth2, triangle.depth2);

    const QString session = folder.filePath(QStringLiteral("annotated.utsession"));
    window->saveSessionTo(session);
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::showSampleWindow();
    window->loadSession(session);
    ASSERT_FALSE(window->fileId().isEmpty());
    tofd = zor::shelltest::viewOf<HTOFDView>(window);
    ASSERT_TRUE(tofd);
    const Zone loaded = zoneOnceMeasured();
    EXPECT_EQ(loaded.text, triangle.text);
    EXPECT_EQ(loaded.area, triangle.area);
    EXPECT_EQ(loaded.scan1, triangle.scan1);
    EXPECT_EQ(loaded.scan2, triangle.scan2);
    EXPECT_EQ(loaded.depth1, triangle.depth1);
    EXPECT_EQ(loaded.depth2, triangle.depth2);
}
