/*
 * Checks a cursor made of a segment between two free points, each with its own X and Z. The tests
 * place both points through the session, run the event loop so the cursor's pixels follow, and
 * then compare hit regions, mouse handling, drawing and published readings. Mouse events go
 * through the cursor manager, which picks the handle, and the resulting move is read back from the
 * session. The expected numbers rely on one coordinate unit being one pixel in the 200 x 100 view.
 */
#include "views/draw/HFreeHandCursor.h"

#include "config/file/File.h"
#include "views/ViewsTestKit.h"
#include "views/draw/CursorTestKit.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Opaque black with its alpha byte, as QImage::pixel returns it for an RGB32 image, so pixels can
// be compared without masking.
const QRgb freeHandTestBlack = 0xFF000000u;

class HFreeHandCursorTest : public CursorFixture
{
protected:
    // An empty name is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    HFreeHandCursor* add()
    {
        const QString name = view.cursorManager().addFreeHandCursor(-1);
        EXPECT_FALSE(name.isEmpty());
        return dynamic_cast<HFreeHandCursor*>(view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name)));
    }

    // Reads through the X and Z axes, while placeBoth writes scan coordinates 0 and 2; the tests
    // depend on these being the same values.
    QPointF pointOf(HViewCursor* cursor, unsigned point)
    {
        Transaction guard;
        session::CursorPos* position = session().cursorByName(cursor->name())->point[point];
        return QPointF(cursor::Axis(enums::Axis::X).value(position), cursor::Axis(enums::Axis::Z).value(position));
    }

    // Writes both ends in one transaction, so the cursor is not seen with one end moved and the
    // other still at its old place.
    void placeBoth(HViewCursor* cursor, const QPointF& first, const QPointF& last)
    {
        {
            Transaction guard;
            session::Cursor* session = this->session().cursorByName(cursor->name());
            for (unsigned i : {0u, 1u}) {
                const QPointF p = i == 0 ? first : last;
                session->point[i]->setScanCoordinate(0, p.x());
                session->point[i]->setScanCoordinate(2, p.y());
            }
            // Marks the cursor as placed, so that a later refresh keeps these points instead of
            // giving it the default ones.
            session->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        QCoreApplication::processEvents();
    }

    // The button is given both as the event's own and as the one held, so a move built with the
    // left button counts as a drag.
    QMouseEvent mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button)
    {
        return QMouseEvent(type, QPointF(at), button, button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button),
                           Qt::NoModifier);
    }

    // Counts the children by name instead of looking one up, because a lookup would not reveal a
    // duplicate.
    int poolCount(const QString& name)
    {
        Transaction guard;
        int n = 0;
        for (param::Param* child : open.file->measurementsPool().children())
            n += child->objectName() == name ? 1 : 0;
        return n;
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

// On an extent of 200 by 100 the ends are at 40 % and 60 % across and at 60 % and 40 % down: (80,
// 60) and (120, 40).
TEST_F(HFreeHandCursorTest, aNewCursorRunsFromFortySixtyToSixtyFortyAndAPlacedOneKeepsItsPoints)
{
    view.show();
    HFreeHandCursor* cursor = add();
    view.cursorManager().refreshCursorsFromData();
    EXPECT_NEAR(pointOf(cursor, 0).x(), 80.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 0).y(), 60.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 1).x(), 120.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 1).y(), 40.0, 1e-9);
    QCoreApplication::processEvents();
    EXPECT_EQ(cursor->position2(), QPoint(80, 60));
    EXPECT_EQ(cursor->position3(), QPoint(120, 40));
    // The cursor's own position is neither end: it is 2 pixels left of the second one and 4 below
    // it.
    EXPECT_EQ(cursor->position(), QPoint(118, 44));
    placeBoth(cursor, {10.0, 20.0}, {30.0, 25.0});
    // The same refresh that placed the new cursor must now leave it alone.
    view.cursorManager().refreshCursorsFromData();
    EXPECT_NEAR(pointOf(cursor, 0).x(), 10.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 1).y(), 25.0, 1e-9);
}

// The body comes first in the region list and the end squares after it. A press at (50, 50) lies
// in both and must give the square.
TEST_F(HFreeHandCursorTest, theEndSquaresWinOverTheBodyAndADragOfTheBodyMovesBothPoints)
{
    view.show();
    HFreeHandCursor* cursor = add();
    placeBoth(cursor, {50.0, 50.0}, {120.0, 50.0});
    QList<HitRegion> regions;
    {
        const std::lock_guard locker(cursor->cursorMutex());
        regions = cursor->hitRegions();
    }
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions.at(0).part, 2);
    // The body reaches 4 pixels beyond the segment on each side: 50 - 4 = 46 to 120 + 4 = 124
    // across, and 46 to 54 down.
    EXPECT_EQ(regions.at(0).area.boundingRect(), QRect(QPoint(46, 46), QPoint(124, 54)));
    EXPECT_EQ(regions.at(1).part, 11);
    // An 11 x 11 square around the first point.
    for (const QPoint& in : {QPoint(45, 45), QPoint(55, 55), QPoint(45, 55)})
        EXPECT_TRUE(regions.at(1).area.containsPoint(in, Qt::OddEvenFill)) << in.x() << "," << in.y();
    // Each of these is one pixel beyond a different side of the square, which covers 45 to 55.
    for (const QPoint& out : {QPoint(44, 50), QPoint(56, 50), QPoint(50, 56), QPoint(50, 44)})
        EXPECT_FALSE(regions.at(1).area.containsPoint(out, Qt::OddEvenFill)) << out.x() << "," << out.y();
    EXPECT_EQ(regions.at(2).pointIndex, 1);
    const struct
    {
        QPoint at;
        int code;
        int id;
    } cases[] = {{{50, 50}, 11, 0}, {{120, 52}, 11, 1}, {{85, 53}, 2, 0}, {{85, 58}, 0, 0}};
    // The presses cover each end, the body 3 pixels off the line, and a point 8 pixels off that
    // hits nothing. With no hit the handle id is not checked.
    HViewCursorManager& manager = view.cursorManager();
    for (const auto& c : cases) {
        QMouseEvent press = mouse(QEvent::MouseButtonPress, c.at, Qt::LeftButton);
        manager.mousePressEvent(view.widget(), &press);
        EXPECT_EQ(manager.handleCode(), c.code) << c.at.x() << "," << c.at.y();
        if (c.code != 0)
            EXPECT_EQ(manager.handleId(), c.id) << c.at.x() << "," << c.at.y();
        // Ends the press, so the next case starts without a handle held.
        QMouseEvent release = mouse(QEvent::MouseButtonRelease, c.at, Qt::LeftButton);
        manager.mouseReleaseEvent(view.widget(), &release);
    }
    QMouseEvent press = mouse(QEvent::MouseButtonPress, {85, 50}, Qt::LeftButton);
    ASSERT_TRUE(manager.mousePressEvent(view.widget(), &press));
    // The drag goes from (85, 50) to (95, 60), so both ends must shift by 10 in each direction and
    // the segment keeps its length and slope.
    QMouseEvent drag = mouse(QEvent::MouseMove, {95, 60}, Qt::LeftButton);
    manager.mouseMoveEvent(view.widget(), &drag);
    EXPECT_NEAR(pointOf(cursor, 0).x(), 60.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 0).y(), 60.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 1).x(), 130.0, 1e-9);
    EXPECT_NEAR(pointOf(cursor, 1).y(), 60.0, 1e-9);
}

// Looks at single pixels just inside and just outside each circle, so a change of radius by one
// pixel is noticed.
TEST_F(HFreeHandCursorTest, theSegmentIsDrawnWithTenPixelCirclesAtItsEnds)
{
    view.show();
    HFreeHandCursor* cursor = add();
    placeBoth(cursor, {50.0, 50.0}, {120.0, 50.0});
    cursor->setCurrent(false);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(freeHandTestBlack);
    {
        // The painter has its own scope, so painting has ended before the pixels are read.
        QPainter painter(&image);
        cursor->draw(&painter);
    }
    EXPECT_NE(image.pixel(85, 50), freeHandTestBlack);
    // The first circle: from x - 5 to x + 5 and y - 5 to y + 5 on its left and top.
    EXPECT_NE(image.pixel(45, 50), freeHandTestBlack);
    EXPECT_EQ(image.pixel(44, 50), freeHandTestBlack);
    EXPECT_NE(image.pixel(50, 45), freeHandTestBlack);
    EXPECT_EQ(image.pixel(50, 44), freeHandTestBlack);
    // Inside the circle but off the segment: dark, so the circle is an outline and not a filled
    // disc.
    EXPECT_EQ(image.pixel(50, 48), freeHandTestBlack);
    EXPECT_NE(image.pixel(125, 50), freeHandTestBlack);
    EXPECT_EQ(image.pixel(126, 50), freeHandTestBlack);
}

TEST_F(HFreeHandCursorTest, theOneReadingIsTheLengthWhateverTheRebuildsAndThereIsNoPeak)
{
    view.show();
    HFreeHandCursor* cursor = add();
    QString shortName;
    {
        Transaction guard;
        shortName = session().cursorByName(cursor->name())->shortName.get().value();
    }
    ASSERT_EQ(shortName, QStringLiteral("FH1"));
    // Repeated rebuilds must replace the reading, not add another under the same name.
    for (int i = 0; i < 3; ++i)
        cursor->rebuildMeasurementList();
    EXPECT_EQ(poolCount(QStringLiteral("FH1length")), 1);
    {
        Transaction guard;
        param::Param* leaf = open.file->measurementsPool().findChild(QStringLiteral("FH1length"));
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->uiNameShort(), QStringLiteral("FH1 Length"));
        EXPECT_EQ(cursor->measurementLeaves().size(), 1);
    }
    placeBoth(cursor, {50.0, 50.0}, {120.0, 50.0});
    // Neither a request to maximise nor a beam of data may move this cursor or leave a peak
    // waiting.
    cursor->Maximize(10, 10);
    EXPECT_NEAR(pointOf(cursor, 0).x(), 50.0, 1e-9);
    datasource::SliceList list;
    // The value 16376 is twice the 8188 that the gate tests take as 50 %, so a peak search would
    // have something to find.
    list.slices.append(datasource::Slice::owning(64, 16376));
    cursor->calculatePeaks(list, 1, 2);
    EXPECT_FALSE(cursor->isPeakPending());
    // Deleting the cursor must also take its reading out of the file's pool. The pointer is not
    // used after this.
    view.cursorManager().DeleteCursor(cursor);
    EXPECT_EQ(poolCount(QStringLiteral("FH1length")), 0);
}
