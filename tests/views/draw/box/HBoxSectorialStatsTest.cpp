/*
 * Checks the geometry behind a box's statistics in two ways. The static helpers of HBox are called
 * with plain numbers: the run of beam samples inside a rectangle, the area of one sample cell and
 * the convex hull of some points. The TOFD zone is checked through a fixture that commits cursors
 * and a box to the session, runs the calculation and reads the drop leaves back in a new
 * transaction. The zone's cursor names come back in the closed, counter-clockwise order that the
 * hull test expects.
 */
#include "views/draw/box/HBox.h"

#include "session/Box.h"
#include "session/CursorPos.h"
#include "views/draw/CursorTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor;
using namespace zor::views::test;
using math::Vector2d;
using param::Transaction;

namespace {

// A concrete box for the calculations alone: its two overrides have empty bodies, so calling them
// leaves the box as it was.
class TofdTestBox : public HBox
{
public:
    // The view's cursor manager must already have an axis frame, since the pointer it returns is
    // dereferenced here.
    TofdTestBox(HView* view, bool annotation)
        : HBox(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::BOX, annotation)
    {}
    void Minimize() override {}
    void setPosFromData() override {}
};

// Grows an empty rectangle by two opposite corners, so the arguments are four edges and not a
// position with a size.
GrownRect spanned(double left, double top, double right, double bottom)
{
    GrownRect r;
    r.grow(left, top);
    r.grow(right, bottom);
    return r;
}

} // namespace

TEST(HBoxBeamSpanTest, theSamplesOfABeamInsideTheBoxAreFoundAlongXOrAlongZForAVerticalBeam)
{
    // Ten samples from x 0 to 10 at z 5: sample k at x k, as the picture draws it and a cursor reads it; the beam
    // ends one step after its last sample.
    const struct
    {
        const char* what;
        Vector2d start;
        Vector2d end;
        // The step is the beam's length over n: the vertical beam's 20 over 10 samples puts sample
        // k at z 2 k, so z 3.5 to 12.5 holds samples 2 to 6.
        unsigned n;
        GrownRect box;
        // An empty run has a defined first too: 4 where the box falls between samples 3 and 4, and
        // 0 in the other empty cases.
        int first;
        int count;
    } cases[] = {
        {"crossing", {0, 5}, {10, 5}, 10, spanned(1.8, 0, 6.2, 10), 2, 5},
        {"crossing backwards", {10, 5}, {0, 5}, 10, spanned(1.8, 0, 6.2, 10), 4, 5},
        {"round one sample", {0, 5}, {10, 5}, 10, spanned(3.7, 0, 4.3, 10), 4, 1},
        {"between samples", {0, 5}, {10, 5}, 10, spanned(3.2, 0, 3.8, 10), 4, 0},
        {"past the last sample", {0, 5}, {10, 5}, 10, spanned(9.2, 0, 11, 10), 0, 0},
        {"the first sample on the start", {0, 5}, {10, 5}, 10, spanned(-1, 0, 0.2, 10), 0, 1},
        {"missing", {0, 5}, {10, 5}, 10, spanned(2, 6, 6, 10), 0, 0},
        {"wholly inside", {0, 5}, {10, 5}, 10, spanned(-1, 0, 11, 10), 0, 10},
        {"vertical", {3, 0}, {3, 20}, 10, spanned(0, 3.5, 10, 12.5), 2, 5},
        {"no length", {3, 3}, {3, 3}, 10, spanned(0, 0, 10, 10), 0, 0},
        {"no samples", {0, 5}, {10, 5}, 0, spanned(2, 0, 6, 10), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both start at -1, which no case expects, so an output left unwritten fails even where 0
        // is the answer.
        int first = -1;
        int count = -1;
        HBox::beamSpanInBox(c.start, c.end, c.n, c.box, first, count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(count, c.count);
        // The run stays within the beam's n samples; for the beam without samples this forces both
        // outputs to 0.
        EXPECT_LE(first + count, int(c.n));
    }
}

TEST(HBoxCellAreaTest, aSampleCellIsItsStepAlongTheBeamTimesTheDistanceAcrossToItsNeighbours)
{
    // Beams from (x, 0) to (x + dx, length): a band of parallel beams, or a fan from one exit point.
    const auto beams = [](const QVector<QPair<QPointF, QPointF>>& lines) {
        QVector<config::Scan::InterExitPoint> exits;
        for (const auto& line : lines) {
            config::Scan::InterExitPoint e;
            // The second coordinate of a point becomes its depth z; y stays 0, so the beams lie in
            // one plane.
            e.startPoint = math::Point3d(line.first.x(), 0.0, line.first.y());
            e.stopPoint = math::Point3d(line.second.x(), 0.0, line.second.y());
            exits.append(e);
        }
        return exits;
    };
    // Four vertical beams 0.5 mm apart, 20 samples over 10 mm: 0.5 x 0.5 mm, at the edges too.
    const auto band = beams({{{0, 0}, {0, 10}}, {{0.5, 0}, {0.5, 10}}, {{1, 0}, {1, 10}}, {{1.5, 0}, {1.5, 10}}});
    // Beams 0 and 3 are the edges and have a neighbour on one side, beam 1 has one on both.
    for (int beam : {0, 1, 3})
        EXPECT_NEAR(HBox::cellArea(band, 4, 20, beam, 7), 0.25, 1e-12) << beam;
    // Beams at 45 degrees 1 mm apart along x, a step of 1 mm in z: parallelograms of 1 x 1.
    const auto slanted = beams({{{0, 0}, {10, 10}}, {{1, 0}, {11, 10}}, {{2, 0}, {12, 10}}});
    // The step along the beam is 1.414 and the distance across to the next beam 0.707, and their
    // product is 1.
    EXPECT_NEAR(HBox::cellArea(slanted, 3, 10, 1, 4), 1.0, 1e-12);
    // A fan of 1 degree steps from one point, 0.1 mm samples: sample 99 lies at 9.9 mm, where a cell is
    // 9.9 x pi / 180 x 0.1.
    QVector<QPair<QPointF, QPointF>> rays;
    for (int j = 0; j < 5; ++j) {
        const double a = j * M_PI / 180.0;
        rays.append({{0, 0}, {20 * std::sin(a), 20 * std::cos(a)}});
    }
    const auto fan = beams(rays);
    // The expected value uses the arc between rays; the chord would differ by less than 1e-6, well
    // within the tolerance.
    EXPECT_NEAR(HBox::cellArea(fan, 5, 200, 2, 99), 9.9 * M_PI / 180.0 * 0.1, 1e-5);
    // A single beam has no neighbour to span a cell.
    EXPECT_DOUBLE_EQ(HBox::cellArea(band, 1, 20, 0, 3), 0.0);
}

TEST(HBoxConvexHullTest, theHullIsCounterClockwiseAndClosedByItsFirstVertex)
{
    // (2, 1) lies inside the triangle of the other three points and is dropped.
    const QVector<QPointF> hull = HBox::convexHull({{0, 0}, {4, 0}, {2, 1}, {2, 3}});
    EXPECT_EQ(hull, (QVector<QPointF>{{0, 0}, {4, 0}, {2, 3}, {0, 0}}));
    // Two points give a line out and back, which is closed like any hull but encloses no area.
    EXPECT_EQ(HBox::convexHull({{1, 1}, {3, 2}}), (QVector<QPointF>{{1, 1}, {3, 2}, {1, 1}}));
}

class HBoxTofdZoneTest : public CursorFixture
{
protected:
    // initCursor has to run before boxOf, which finds the session's box by this cursor's name.
    TofdTestBox* addBox()
    {
        auto* box = new TofdTestBox(&view, true);
        view.cursorManager().initCursor(box);
        return box;
    }
    // A TOFD cursor at scan s and depth z.
    QString addTofd(double s, double z)
    {
        auto* cursor = new TestCursor(&view, enums::CursorType::HYPERBOLIC);
        view.cursorManager().initCursor(cursor);
        Transaction guard;
        session::CursorPos* p = cursor->session().point[0u];
        p->setEncoderPosition(0.0, s);
        p->userCoordinateLeaf(2).setValue(datatype::Position(z));
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        // Reading the position back shows that the session kept it as written; the expected areas
        // and extents rest on these numbers.
        EXPECT_DOUBLE_EQ(p->scanEncoderUser.get().value(), s);
        EXPECT_NEAR(p->userCoordinateLeaf(2).get().value(), z, 1e-9);
        return cursor->name();
    }
    session::Box& boxOf(TofdTestBox* box) { return dynamic_cast<session::Box&>(*session().cursorByName(box->name())); }
    GrownRect reportedOf(TofdTestBox* box)
    {
        // boxRects fills two rectangles; the tests compare the drop leaves with the second, the
        // reported one.
        Transaction guard;
        GrownRect v;
        GrownRect r;
        box->boxRects(boxOf(box), v, r);
        return r;
    }
    void span(TofdTestBox* box, const GrownRect& around)
    {
        Transaction guard;
        session::Box& b = boxOf(box);
        b.point[0u]->setEncoderPosition(0.0, around.left);
        b.point[0u]->userCoordinateLeaf(2).setValue(datatype::Position(around.top));
        b.point[3u]->setEncoderPosition(0.0, around.right());
        b.point[3u]->userCoordinateLeaf(2).setValue(datatype::Position(around.bottom()));
        // A failure here leaves span alone, and the calling test goes on.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    CursorTestView view{QStringLiteral("file1"), 31};
};

TEST_F(HBoxTofdZoneTest, withoutTofdCursorsTheZoneIsTheBoxItself)
{
    TofdTestBox* box = addBox();
    // The box is not spanned, so the expected corners are read from wherever initCursor placed it.
    const GrownRect r = reportedOf(box);
    box->calculatePeaks(datasource::SliceList{{datasource::Slice::owning(4)}, 0, 0}, 1, 2);
    Transaction guard;
    session::Box& b = boxOf(box);
    EXPECT_TRUE(b.zoneCursorNames.isEmpty());
    ASSERT_TRUE(b.dbDropArea.hasResult());
    EXPECT_DOUBLE_EQ(b.dbDropArea.get().value(), b.boxArea.get().value());
    EXPECT_DOUBLE_EQ(b.dbDropScan1.get().value(), r.left);
    EXPECT_DOUBLE_EQ(b.dbDropScan2.get().value(), r.right());
    EXPECT_DOUBLE_EQ(b.dbDropDepth1.get().value(), r.top);
    EXPECT_DOUBLE_EQ(b.dbDropDepth2.get().value(), r.bottom());
    EXPECT_FALSE(b.dbDropIndex1.hasResult());
}

TEST_F(HBoxTofdZoneTest, threeTofdCursorsInsideSpanATriangleAndTwoAZoneOfNoArea)
{
    TofdTestBox* box = addBox();
    // Depths within those the test scan's points reach.
    const QString a = addTofd(10.0, 2.0);
    const QString b = addTofd(30.0, 2.0);
    const QString c = addTofd(20.0, 8.0);
    addTofd(500.0, 5.0); // outside
    span(box, spanned(0.0, 0.0, 40.0, 10.0));
    // No slices are passed: the zone follows from the committed positions of the cursors and the
    // box.
    box->calculateTofdZone();
    {
        Transaction guard;
        session::Box& s = boxOf(box);
        // The names run counter-clockwise, and the first is repeated at the end to close the
        // outline. The cursor at scan 500 is left out.
        EXPECT_EQ(s.zoneCursorNames, (QVector<QString>{a, b, c, a}));
        // Base 30 - 10 = 20 and height 8 - 2 = 6 give 20 x 6 / 2 = 60.
        EXPECT_NEAR(s.dbDropArea.get().value(), 60.0, 1e-9);
        EXPECT_DOUBLE_EQ(s.dbDropScan1.get().value(), 10.0);
        EXPECT_DOUBLE_EQ(s.dbDropScan2.get().value(), 30.0);
        EXPECT_NEAR(s.dbDropDepth1.get().value(), 2.0, 1e-9);
        EXPECT_NEAR(s.dbDropDepth2.get().value(), 8.0, 1e-9);
        EXPECT_FALSE(s.dbDropIndex1.hasResult());
    }
    {
        Transaction guard;
        session::Cursor* third = session().cursorByName(c);
        // Scan 600 is beyond the box's right edge at 40, so two cursors remain inside.
        third->point[0u]->setEncoderPosition(0.0, 600.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    box->calculateTofdZone();
    Transaction guard;
    session::Box& s = boxOf(box);
    // The outline from a to b and back has no area, yet the scan extent still runs from 10 to 30.
    EXPECT_DOUBLE_EQ(s.dbDropArea.get().value(), 0.0);
    EXPECT_DOUBLE_EQ(s.dbDropScan1.get().value(), 10.0);
    EXPECT_DOUBLE_EQ(s.dbDropScan2.get().value(), 30.0);
}
