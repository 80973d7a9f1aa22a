#include "views/draw/box/HSquareBox.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "session/Axis.h"
#include "session/Box.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/HCartExtractorCursor.h"
#include "views/process/ViewLookups.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

class HSquareBoxTest : public CursorFixture
{
protected:
    HSquareBox* add(bool annotation)
    {
        const QString name = view.cursorManager().addSquareBox(-1, annotation);
        return dynamic_cast<HSquareBox*>(view.cursorManager().cursorOfKind(enums::CursorType::BOX)) && !name.isEmpty()
                   ? boxNamed(name)
                   : nullptr;
    }
    HSquareBox* boxNamed(const QString& name)
    {
        for (int i = 0; i < view.cursorManager().count(); ++i) {
            auto* box = dynamic_cast<HSquareBox*>(view.cursorManager().cursorAt(i));
            if (box && box->name() == name)
                return box;
        }
        return nullptr;
    }
    session::Cursor& sessionOf(HSquareBox* box) { return *session().cursorByName(box->name()); }

    QPointF xz(HSquareBox* box, unsigned point)
    {
        Transaction guard;
        session::CursorPos* p = sessionOf(box).point[point];
        return QPointF(p->scanCoordinate(0), p->scanCoordinate(2));
    }
    void moveCorner(HSquareBox* box, unsigned point, double x, double z)
    {
        Transaction guard;
        session::CursorPos* p = sessionOf(box).point[point];
        p->setScanCoordinate(0, x);
        p->setScanCoordinate(2, z);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    HSquareBoxTest() { view.verticalEnd = 10.0f; }

    // 200 x 100 pixels over X 0..200 and Z 0..10, inside the depths the test scan's points reach.
    CursorTestView view{QStringLiteral("file1"), 7};
};

} // namespace

TEST_F(HSquareBoxTest, aNewAnnotationBoxCoversTheMiddleFifthOfEachAxisOnceItIsPlaced)
{
    view.show();
    HSquareBox* box = add(true);
    ASSERT_NE(box, nullptr);
    {
        Transaction guard;
        EXPECT_FALSE(sessionOf(box).wasPositioned.get().value());
        EXPECT_TRUE(session().annotations.findChild(box->name()) != nullptr);
    }
    box->setPosFromData();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box->corner(i), QPoint(0, 0));
    box->updateGeometry();
    box->setPosFromData();
    const auto near = [](const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
    };
    EXPECT_TRUE(near(xz(box, 0), QPointF(80.0, 4.0)));
    EXPECT_TRUE(near(xz(box, 3), QPointF(120.0, 6.0)));
    // Points 1 and 2 are the other two corners.
    EXPECT_TRUE(near(xz(box, 1), QPointF(80.0, 6.0)));
    EXPECT_TRUE(near(xz(box, 2), QPointF(120.0, 4.0)));
    EXPECT_EQ(box->corner(0), QPoint(80, 40));
    EXPECT_EQ(box->corner(1), QPoint(120, 40));
    EXPECT_EQ(box->corner(2), QPoint(80, 60));
    EXPECT_EQ(box->corner(3), QPoint(120, 60));
    Transaction guard;
    EXPECT_TRUE(sessionOf(box).wasPositioned.get().value());
}

TEST_F(HSquareBoxTest, aNewPlainBoxSpansTheBeamsFromTheSmallestToTheLargestXAndZ)
{
    view.show();
    HSquareBox* box = add(false);
    ASSERT_NE(box, nullptr);
    box->updateGeometry();
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
    {
        Transaction guard;
        const auto exits = view::viewScan(view.viewDataDims()).interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        const math::Point3d ends[4] = {exits.first().startPoint, exits.first().stopPoint, exits.last().startPoint,
                                       exits.last().stopPoint};
        minX = maxX = ends[0].x();
        minZ = maxZ = ends[0].z();
        for (const auto& p : ends) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minZ = std::min(minZ, p.z());
            maxZ = std::max(maxZ, p.z());
        }
        ASSERT_LT(minZ, maxZ);
    }
    EXPECT_NEAR(xz(box, 0).x(), minX, 1e-9);
    EXPECT_NEAR(xz(box, 3).x(), maxX, 1e-9);
    // Z starts at the smallest; the largest lies outside the depths the test scan's points reach.
    EXPECT_NEAR(xz(box, 0).y(), minZ, 1e-9);
    EXPECT_GT(xz(box, 3).y(), minZ);
}

TEST_F(HSquareBoxTest, theCornersFollowTheirLinksAlsoAfterTheMovePropertiesChange)
{
    view.show();
    HSquareBox* box = add(true);
    box->updateGeometry();
    moveCorner(box, 0, 30.0, 2.0);
    EXPECT_EQ(xz(box, 1).x(), 30.0);
    EXPECT_NEAR(xz(box, 2).y(), 2.0, 1e-9);
    box->setMoveProperties(
        cursor::MoveProperties(cursor::Axis(enums::Axis::Z), cursor::Axis(enums::Axis::X), false, false, false));
    moveCorner(box, 0, 50.0, 1.0);
    // Horizontal now Z: point 1 takes point 0's Z, point 2 its X.
    EXPECT_NEAR(xz(box, 1).y(), 1.0, 1e-9);
    EXPECT_EQ(xz(box, 2).x(), 50.0);
    const cursor::Axis amplitude(enums::Axis::AMPLITUDE);
    {
        Transaction guard;
        amplitude.setValue(sessionOf(box).point[0u], 40.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        EXPECT_EQ(sessionOf(box).point[3u]->amplitude(), 40.0);
    }
    box->setMoveProperties(cursor::MoveProperties(cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::AMPLITUDE),
                                                  false, false, false));
    Transaction guard;
    amplitude.setValue(sessionOf(box).point[0u], 70.0);
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(sessionOf(box).point[3u]->amplitude(), 40.0);
}

TEST_F(HSquareBoxTest, theHitRegionsAreTheBodyEdgesAndCornersInTheirOrder)
{
    view.show();
    HSquareBox* box = add(true);
    box->updateGeometry();
    box->setPosFromData();
    QList<int> parts;
    QList<HitRegion> regions;
    {
        const std::lock_guard<std::recursive_mutex> locker(box->cursorMutex());
        regions = box->hitRegions();
    }
    for (const HitRegion& region : regions)
        parts.append(region.part);
    EXPECT_EQ(parts, (QList<int>{2, 5, 3, 4, 6, 10, 9, 7, 8}));
    ASSERT_EQ(regions.size(), 9);
    EXPECT_TRUE(regions[0].area.containsPoint(QPoint(100, 50), Qt::OddEvenFill));
    EXPECT_TRUE(regions[1].area.boundingRect().contains(QPoint(100, 40 - 5)));
    EXPECT_TRUE(regions[5].area.boundingRect().contains(QPoint(125, 65)));
    EXPECT_FALSE(regions[5].area.boundingRect().contains(QPoint(128, 68)));
}

TEST_F(HSquareBoxTest, aBodyDragMovesTheWholeBox)
{
    view.show();
    HSquareBox* box = add(true);
    box->updateGeometry();
    box->setPosFromData();
    box->startMouseMove(100, 50, 0);
    box->mouseMoveTo(2, 110, 70, 0);
    const QPointF first = xz(box, 0);
    const QPointF last = xz(box, 3);
    EXPECT_NEAR(last.x() - first.x(), 40.0, 1.0);
    EXPECT_NEAR(last.y() - first.y(), 2.0, 0.1);
    EXPECT_NEAR(first.x(), 90.0, 1.0);
    EXPECT_NEAR(first.y(), 6.0, 0.1);
}

TEST_F(HSquareBoxTest, theOutlineIsDrawnInTheCursorColourAndWiderWhileCurrent)
{
    view.show();
    HSquareBox* box = add(false);
    moveCorner(box, 0, 40.0, 2.0);
    moveCorner(box, 3, 160.0, 8.0);
    {
        Transaction guard;
        sessionOf(box).wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    box->setPosFromData();
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current);
        box->setCurrent(current);
        {
            Transaction guard;
            sessionOf(box).isCurrent.setValue(BaseType<bool>(current));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        const QImage image = drawn(box);
        const QRgb colour = current ? HViewCursor::highlightColor : 0xFF8400u;
        EXPECT_EQ(image.pixel(100, 20) & 0xFFFFFF, colour);
        EXPECT_EQ(image.pixel(40, 50) & 0xFFFFFF, colour);
        EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFF, 0u);
        // Doubled width while current.
        EXPECT_EQ((image.pixel(100, 21) & 0xFFFFFF) == colour || (image.pixel(100, 19) & 0xFFFFFF) == colour, current);
    }
}

TEST_F(HSquareBoxTest, aDoubleClickOnAnAnnotationBoxMovesTheViewsExtractorOntoTheBoxsMaximum)
{
    // An analysed file: its views get the cartesian extractor.
    write(open.file->config().analysis(), BaseType<bool>(true));
    CursorTestView analysed(QStringLiteral("file1"), 7);
    analysed.verticalEnd = 10.0f;
    analysed.show();
    HViewCursorManager& manager = analysed.cursorManager();
    const QString extractorName = manager.addCartExtractorCursor(-1);
    ASSERT_FALSE(extractorName.isEmpty());
    HViewCursor* extractor = manager.cursorAt(manager.indexOfCursor(extractorName));
    const QString boxName = manager.addSquareBox(-1, true);
    auto* box = dynamic_cast<HSquareBox*>(manager.cursorAt(manager.indexOfCursor(boxName)));
    ASSERT_NE(box, nullptr);
    box->updateGeometry();
    box->setPosFromData();
    // The maximum the box published, placed as the scan extractor's statistics place it: on a sample the picture
    // draws inside its 0..10 mm of depth.
    QPointF sample;
    {
        Transaction guard;
        for (const QPointF& p : view::viewScan(analysed.viewDataDims()).samplePoints.get())
            if (sample.isNull() && p.x() > 15.0 && p.y() > 2.0 && p.y() < 8.0)
                sample = p;
    }
    ASSERT_FALSE(sample.isNull());
    box->setPeakPhysical(false, true, &dynamic_cast<session::Box&>(sessionOf(box)).maxDepthValue, sample.x(), 0.0,
                         sample.y(), 0, 0, 80.0, 0.0);
    QPointF peak;
    {
        Transaction guard;
        session::CursorPos& p = dynamic_cast<session::Box&>(sessionOf(box)).maxDepthValue;
        ASSERT_TRUE(p.isPositionValid());
        peak = QPointF(p.scanCoordinate(0), p.scanCoordinate(2));
        const session::CursorPos* before = session().cursorByName(extractorName)->point[0u];
        ASSERT_GT(std::abs(peak.x() - before->scanCoordinate(0)) + std::abs(peak.y() - before->scanCoordinate(2)), 1.0);
    }
    manager.setCurrentCursor(manager.indexOfCursor(boxName));
    ASSERT_EQ(manager.currentCursor(), box);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(100, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    manager.mouseDoubleClickEvent(nullptr, &click);
    {
        Transaction guard;
        session::CursorPos* point = session().cursorByName(extractorName)->point[0u];
        EXPECT_NEAR(point->scanCoordinate(0), peak.x(), 1e-6);
        EXPECT_NEAR(point->scanCoordinate(2), peak.y(), 1e-6);
    }
    // On the picture: the extractor's centre lines cross at the maximum's pixel.
    extractor->setPosFromData();
    const QPoint at(int(std::lround(peak.x())), int(std::lround(peak.y() * 10.0)));
    EXPECT_EQ(extractor->position(), at);
    const QImage image = drawn(extractor);
    EXPECT_EQ(image.pixel(at.x(), 95) & 0xFFFFFF, HCartExtractorCursor::centreGrey);
    EXPECT_EQ(image.pixel(5, at.y()) & 0xFFFFFF, HCartExtractorCursor::centreGrey);
}

// A box flagged placed whose corners 0 and 3 share one value along a move axis has no place there yet: a bar typed
// before the view first placed the zone flags it placed at X 0, Z 0, an annotation made while its view spans nothing
// stands on the view's one value, and a session saved so restores both. Along that axis, and that axis only, the box
// takes its default place the first time the scan's beams (a zone) or the view's data (an annotation) span it; a box
// that had a span there keeps where the user puts it, flat or not.
TEST_F(HSquareBoxTest, aPlacedBoxWithoutASpanAlongAnAxisTakesItsDefaultPlaceThereOnlyOnceTheAxisSpans)
{
    struct Case
    {
        const char* what;
        bool annotation;
        // The corners 0 and 3 (X, Z) the box stands at, flagged placed, before its first geometry update.
        QPointF first;
        QPointF last;
        // The view spans nothing vertically at the first update; it spans 0..10 at the second.
        bool flatView;
    };
    const Case cases[] = {
        {"a zone the Index Frame bar flagged placed before its view placed it", false, {0, 0}, {0, 0}, false},
        {"an annotation restored with no span at all", true, {0, 0}, {0, 0}, false},
        {"an annotation restored spanning Z only", true, {100, 3}, {100, 7}, false},
        {"an annotation made while its view spanned nothing in depth", true, {0, 0}, {0, 0}, true},
    };
    double minX = 0.0, maxX = 0.0, minZ = 0.0;
    {
        Transaction guard;
        const auto exits = view::viewScan(view.viewDataDims()).interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        const std::initializer_list<math::Point3d> ends = {exits.first().startPoint, exits.first().stopPoint,
                                                           exits.last().startPoint, exits.last().stopPoint};
        const auto byX = [](const math::Point3d& a, const math::Point3d& b) { return a.x() < b.x(); };
        const auto byZ = [](const math::Point3d& a, const math::Point3d& b) { return a.z() < b.z(); };
        minX = std::min(ends, byX).x();
        maxX = std::max(ends, byX).x();
        minZ = std::min(ends, byZ).z();
    }
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.verticalStart = 0.0f;
        view.verticalEnd = c.flatView ? 0.0f : 10.0f;
        HSquareBox* box = add(c.annotation);
        ASSERT_NE(box, nullptr);
        if (c.flatView) {
            // Made on the view that spans nothing in depth: placed where the view shows it, its only place.
            box->updateGeometry();
            {
                Transaction guard;
                EXPECT_TRUE(sessionOf(box).wasPositioned.get().value());
            }
            EXPECT_NEAR(xz(box, 0).x(), 80.0, 1e-9);
            EXPECT_NEAR(xz(box, 3).x(), 120.0, 1e-9);
            EXPECT_EQ(xz(box, 0).y(), xz(box, 3).y());
            view.verticalEnd = 10.0f;
        } else {
            moveCorner(box, 0, c.first.x(), c.first.y());
            moveCorner(box, 3, c.last.x(), c.last.y());
            {
                Transaction guard;
                sessionOf(box).wasPositioned.storeDirectly(true);
            }
        }
        box->updateGeometry();
        const QPointF first = xz(box, 0);
        const QPointF last = xz(box, 3);
        const bool hadZ = c.first.y() != c.last.y();
        if (c.annotation) {
            // The middle fifth along the axis it had no span on; its Z where it stood.
            EXPECT_NEAR(first.x(), 80.0, 1e-9);
            EXPECT_NEAR(last.x(), 120.0, 1e-9);
            EXPECT_NEAR(first.y(), hadZ ? c.first.y() : 4.0, 1e-9);
            EXPECT_NEAR(last.y(), hadZ ? c.last.y() : 6.0, 1e-9);
        } else {
            // Over the beams.
            EXPECT_NEAR(first.x(), minX, 1e-9);
            EXPECT_NEAR(last.x(), maxX, 1e-9);
            EXPECT_NEAR(first.y(), minZ, 1e-9);
            EXPECT_GT(last.y(), minZ);
        }
        // From now on it has a place along both axes: the user's flat box stays as it is.
        moveCorner(box, 3, first.x(), first.y());
        box->updateGeometry();
        EXPECT_EQ(xz(box, 3), first);
        view.cursorManager().deleteCursorByName(box->name());
    }
}

// A saved box, an annotation or a zone, keeps beside its points the axes it had its place along: restored with that
// note, a box the user left flat stays flat along them; a note that does not read as two flags of 0 or 1 is no note,
// and the box restores as one of an older file, placed along its flat axis once its view spans it (an annotation at
// the middle fifth, a zone over the beams).
TEST_F(HSquareBoxTest, aBoxRestoredWithItsPlacedAxesNoteStaysFlatAlongThemAndABadNoteIsNone)
{
    struct Case
    {
        const char* note;
        bool keptFlat;
    };
    const Case cases[] = {
        {"1 1", true}, {"1 0", true},  {"0 1", false}, {"0 0", false},   {"", false},
        {"2 1", false}, {"1", false}, {"1 1 1", false}, {"a b", false}, {"1  1", false},
    };
    double minX = 0.0, maxX = 0.0;
    {
        Transaction guard;
        const auto exits = view::viewScan(view.viewDataDims()).interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        const std::initializer_list<math::Point3d> ends = {exits.first().startPoint, exits.first().stopPoint,
                                                           exits.last().startPoint, exits.last().stopPoint};
        const auto byX = [](const math::Point3d& a, const math::Point3d& b) { return a.x() < b.x(); };
        minX = std::min(ends, byX).x();
        maxX = std::max(ends, byX).x();
    }
    view.show();
    view.verticalStart = 0.0f;
    view.verticalEnd = 10.0f;
    for (const bool annotation : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(annotation ? "an annotation" : "a zone") + ", note \"" + c.note + "\"");
            HSquareBox* box = add(annotation);
            ASSERT_NE(box, nullptr);
            // Restored flat across at X 100, spanning Z 3..7.
            moveCorner(box, 0, 100.0, 3.0);
            moveCorner(box, 3, 100.0, 7.0);
            {
                Transaction guard;
                sessionOf(box).wasPositioned.storeDirectly(true);
            }
            box->restorePlacedAlongNote(QString::fromLatin1(c.note));
            box->updateGeometry();
            EXPECT_NEAR(xz(box, 0).x(), c.keptFlat ? 100.0 : annotation ? 80.0 : minX, 1e-9);
            EXPECT_NEAR(xz(box, 3).x(), c.keptFlat ? 100.0 : annotation ? 120.0 : maxX, 1e-9);
            EXPECT_NEAR(xz(box, 0).y(), 3.0, 1e-9);
            EXPECT_NEAR(xz(box, 3).y(), 7.0, 1e-9);
            // Placed along both axes now, as the note it is saved with says.
            EXPECT_EQ(box->placedAlongNote(), QStringLiteral("1 1"));
            view.cursorManager().deleteCursorByName(box->name());
        }
    }
}
