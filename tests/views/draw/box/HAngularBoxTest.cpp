/*
 * Adds angular boxes through the cursor manager and checks both the points they store in the
 * session and the arcs and drawing made from those points. A test shows the view, adds a box and
 * calls updateGeometry to place it. Tests that reshape it then commit a new focal law for one
 * point and call setPosFromData before reading the arcs. Each Transaction is scoped so that none
 * is open while the box recomputes.
 */
#include "views/draw/box/HAngularBox.h"

#include "config/scan/Scan.h"
#include "session/Axis.h"
#include "session/Box.h"
#include "views/draw/CursorTestKit.h"
#include "views/process/ViewLookups.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The test views draw focal law f, sample s at pixel (f, s).
class HAngularBoxTest : public CursorFixture
{
protected:
    // Gives null when the cursor found under the new name is not an HAngularBox. An empty name
    // only records a failure, so the lookup still runs.
    HAngularBox* add()
    {
        const QString name = view.cursorManager().addAngularBox(-1);
        EXPECT_FALSE(name.isEmpty());
        return dynamic_cast<HAngularBox*>(view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name)));
    }
    session::Cursor& sessionOf(HAngularBox* box) { return *session().cursorByName(box->name()); }
    struct Point
    {
        int focalLaw;
        double path;
    };
    // Opens its own transaction and returns plain copies, so the result stays usable after the
    // transaction ends.
    Point pointOf(HAngularBox* box, unsigned i)
    {
        Transaction guard;
        session::CursorPos* p = sessionOf(box).point[i];
        return {p->focalLaw(), p->metalPath()};
    }

    CursorTestView view{QStringLiteral("file1"), 0};
};

} // namespace

TEST_F(HAngularBoxTest, aNewBoxSpansEveryFocalLawAndTheMiddleFifthOfThePathRange)
{
    view.show();
    HAngularBox* box = add();
    ASSERT_NE(box, nullptr);
    double start = 0.0;
    double range = 0.0;
    int beams = 0;
    {
        Transaction guard;
        config::Scan& scan = view::viewScan(view.viewDataDims());
        start = scan.startPath.get().value();
        range = scan.rangePath.get().value();
        beams = int(scan.beamQty.get().value());
        EXPECT_EQ(sessionOf(box).cursorType.get().value(), enums::CursorType::ANGULAR_BOX);
    }
    // With a single beam the first and last focal laws would coincide and the table below could
    // not tell the box's two sides apart.
    ASSERT_GT(beams, 1);
    box->updateGeometry();
    // The middle fifth runs from 40% to 60% of the range: a start of 10 and a range of 50 would
    // give 30 and 40.
    const double near = start + 0.4 * range;
    const double far = start + 0.6 * range;
    const struct
    {
        unsigned point;
        int focalLaw;
        double path;
    } expected[] = {{0, 0, near}, {1, 0, far}, {2, beams - 1, near}, {3, beams - 1, far}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.point);
        const Point p = pointOf(box, e.point);
        EXPECT_EQ(p.focalLaw, e.focalLaw);
        EXPECT_NEAR(p.path, e.path, 1e-6);
    }
    Transaction guard;
    EXPECT_TRUE(sessionOf(box).wasPositioned.get().value());
}

TEST_F(HAngularBoxTest, theArcsHoldOnePixelPerFocalLawAfterTheirCornerAndFollowAMovedCorner)
{
    view.show();
    HAngularBox* box = add();
    box->updateGeometry();
    {
        Transaction guard;
        sessionOf(box).point[3u]->setFocalLaw(40);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Only point 3 was written; point 2 lies on the same beam line and has to follow it.
    EXPECT_EQ(pointOf(box, 2).focalLaw, 40);
    box->setPosFromData();
    // One corner plus the focal laws 0 to 40 inclusive makes 1 + 41 = 42 points.
    ASSERT_EQ(box->pathArc0().size(), 42);
    ASSERT_EQ(box->pathArc1().size(), 42);
    EXPECT_EQ(box->pathArc0()[0], box->corner(0));
    EXPECT_EQ(box->pathArc1()[0], box->corner(2));
    int sample0 = 0;
    int sample1 = 0;
    {
        Transaction guard;
        sample0 = sessionOf(box).point[0u]->sample();
        sample1 = sessionOf(box).point[1u]->sample();
    }
    for (int f = 0; f <= 40; ++f) {
        // Entry 0 is the corner, so focal law f sits at index f + 1 and law 40 fills the last
        // index, 41.
        EXPECT_EQ(box->pathArc0()[f + 1], QPoint(f, sample0));
        EXPECT_EQ(box->pathArc1()[f + 1], QPoint(f, sample1));
    }
    // Corners are numbered along the arcs but session points along the beams, so corner 1 matches
    // session point 2.
    EXPECT_EQ(box->corner(1), QPoint(40, sample0));
    EXPECT_EQ(box->corner(3).x(), 40);
    QList<int> parts;
    {
        // The regions are read under the cursor's mutex and only their part numbers are kept,
        // which lets the comparison run after the lock is released.
        const std::lock_guard<std::recursive_mutex> locker(box->cursorMutex());
        for (const HitRegion& region : box->hitRegions())
            parts.append(region.part);
    }
    EXPECT_EQ(parts, (QList<int>{2, 10}));
}

TEST_F(HAngularBoxTest, equalFocalLawsGiveArcsOfTwoPointsAndOnlyTheBeamLinesAreDrawn)
{
    view.show();
    HAngularBox* box = add();
    box->updateGeometry();
    {
        Transaction guard;
        // Points 0 and 1 already stand on focal law 0, so this closes the box to zero width.
        sessionOf(box).point[3u]->setFocalLaw(0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    box->setPosFromData();
    EXPECT_EQ(box->pathArc0().size(), 2);
    EXPECT_EQ(box->pathArc1().size(), 2);
    const QImage image = drawn(box);
    int lit = 0;
    // Column 0 is skipped, leaving at most one lit column to count. The mask drops alpha, so
    // opaque black counts as unlit.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            lit += (image.pixel(x, y) & 0xFFFFFF) != 0u;
    // Everything drawn stands on the one focal law, at x 0 (its doubled pen may reach x 1).
    EXPECT_LE(lit, image.height());
}

TEST_F(HAngularBoxTest, itKeepsItsAxesAndCannotBeMaximizedOrMinimized)
{
    view.show();
    HAngularBox* box = add();
    box->updateGeometry();
    const Point before = pointOf(box, 3);
    box->setMoveProperties(
        cursor::MoveProperties(cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z), false, true, false));
    {
        Transaction guard;
        const cursor::MoveProperties properties = sessionOf(box).moveProperties();
        EXPECT_EQ(properties.horizontal.type(), enums::Axis::FOCAL_LAW);
        EXPECT_EQ(properties.vertical.type(), enums::Axis::METAL_PATH);
        EXPECT_TRUE(properties.lockInScanArea);
        EXPECT_TRUE(properties.mirrorH);
    }
    // Capturing starts before the calls because their log messages are the only effect expected;
    // point 3 must read the same afterwards.
    LogCapture log;
    box->Maximize(0, 0);
    box->Minimize();
    const std::string text = log.take();
    EXPECT_NE(text.find("TODO PARAMSYS: HAngularBox::Maximize()"), std::string::npos);
    EXPECT_NE(text.find("TODO PARAMSYS: HAngularBox::Minimize()"), std::string::npos);
    const Point after = pointOf(box, 3);
    EXPECT_EQ(after.focalLaw, before.focalLaw);
    EXPECT_DOUBLE_EQ(after.path, before.path);
}
