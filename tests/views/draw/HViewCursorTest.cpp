/*
 * Checks a view cursor from its creation and naming through drawing, colours, mouse and step moves
 * to its mutex, using a real session behind a test view. Writes to session points reach the
 * cursor's pixel position through the event loop, so tests that look at pixels process events
 * first. Moves go the other way, from pixels through the view's range into the session points, and
 * are read back with axisValue. Most moves need view.show() beforehand, since a view without a
 * picture cancels them.
 */
#include "views/draw/HViewCursor.h"

#include "param/model/Prefs.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/H2dDrawer.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Carries full alpha because pixel() on an RGB32 image returns opaque colours; a plain 0 would
// never match.
const QRgb cursorTestBlack = 0xFF000000u;

// Adds to the shared fixture a view, an offscreen picture to draw the cursors on, and readers that
// convert a session point to a value on a given axis.
class HViewCursorTest : public CursorFixture
{
protected:
    TestCursor* add(int type = enums::CursorType::CARTESIAN, int points = 1,
                    const QString& sessionClass = QStringLiteral("Cursor"), bool annotation = false)
    {
        auto* cursor = new TestCursor(&view, type, true, points, sessionClass, annotation);
        cursor->baseSteps = true;
        view.cursorManager().initCursor(cursor);
        return cursor;
    }

    // What the cursors draw on a black 200 x 100 picture.
    QImage drawn()
    {
        // The size matches the view's picture, on which one pixel is one unit by default, so a
        // point placed at (40, 30) is expected at that very pixel.
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(cursorTestBlack);
        QPainter painter(&image);
        view.cursorManager().drawCursors(&painter);
        return image;
    }

    // Commits before returning, so that a drawing made right afterwards reads the new colour.
    static void setColor(session::Cursor& cursor, enums::Color::E color)
    {
        Transaction guard;
        cursor.color.setValue(param::EnumValueOf<enums::Color>(color));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Reads the session and not the cursor's pixel position, so a move can be checked to fractions
    // of a pixel and without waiting for the event loop.
    double axisValue(TestCursor* cursor, enums::Axis::E kind, unsigned point = 0)
    {
        Transaction guard;
        return cursor::Axis(kind).value(cursor->session().point[point]);
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

// ---- Names and life

TEST_F(HViewCursorTest, aCursorTakesTheFirstFreeNameOfItsViewAndTheNextNumberOfItsType)
{
    // The view's own master cursor is "<view>cursor1".
    ASSERT_EQ(view.masterCursorName(), view.viewName() + QStringLiteral("cursor1"));
    // The master cursor already holds number 1, so the names start at 2. The gates' short names
    // count separately, from G1.
    TestCursor* first = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    TestCursor* second = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    EXPECT_EQ(first->name(), view.viewName() + QStringLiteral("cursor2"));
    EXPECT_EQ(second->name(), view.viewName() + QStringLiteral("cursor3"));
    {
        Transaction guard;
        EXPECT_EQ(first->session().shortName.get().value(), QStringLiteral("G1"));
        EXPECT_EQ(second->session().longName.get().value(), QStringLiteral("Gate 2"));
        // Moves the highest gate number from 2 to 4, which leaves a gap to tell "one past the
        // highest" from "first free".
        second->session().shortName.setValue(BaseType<QString>(QStringLiteral("G4")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Frees "cursor2". The next gate takes that name again, yet is numbered G5: view names fill
    // gaps, short names do not.
    view.cursorManager().DeleteCursor(first);
    TestCursor* third = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    EXPECT_EQ(third->name(), view.viewName() + QStringLiteral("cursor2"));
    // Annotations have a series of their own for both names, so this one starts at 1 in spite of
    // the gates.
    TestCursor* annotation = add(enums::CursorType::BOX, 4, QStringLiteral("AnnotationBox"), true);
    EXPECT_EQ(annotation->name(), view.viewName() + QStringLiteral("annotation1"));
    Transaction guard;
    EXPECT_EQ(third->session().shortName.get().value(), QStringLiteral("G5"));
    EXPECT_EQ(third->session().longName.get().value(), QStringLiteral("Gate 5"));
    EXPECT_EQ(annotation->session().shortName.get().value(), QStringLiteral("AN1"));
    EXPECT_EQ(annotation->session().longName.get().value(), QStringLiteral("Annotation 1"));
    EXPECT_NE(session().annotations.findChild(annotation->name()), nullptr);
    EXPECT_EQ(third->session().ownerView.get().value(), view.viewName());
}

// The next number is one past the highest of the kind, but never past the largest a name takes: a number beyond it
// (a hand edit) is not counted, and at the largest the next cursor takes the lowest free number.
TEST_F(HViewCursorTest, theNextNumberNeverRunsPastTheLargestANameTakes)
{
    // The largest number a name takes is 999999999. There the next would be too large, so the
    // lowest free one, 2, is used. The larger values are ignored, including the 20-digit one that
    // fits no integer type, which leaves 1 as the highest and again gives 2. Only 5 is simply
    // followed by 6.
    struct Case
    {
        const char* other; // the number of the kind's second cursor
        int next;          // the number of the one made after it
    } const cases[] = {{"5", 6}, {"2147483647", 2}, {"1000000000", 2}, {"999999999", 2}, {"99999999999999999999", 2}};
    // Runs the same rows for gates and annotations, whose numbers are counted separately and
    // differ in prefix.
    struct Kind
    {
        int type;
        int points;
        const char* sessionClass;
        bool annotation;
        const char* prefix;
    } const kinds[] = {{enums::CursorType::GATE, 2, "Gate", false, "G"},
                       {enums::CursorType::BOX, 4, "AnnotationBox", true, "AN"}};
    for (const Kind& kind : kinds)
        for (const Case& c : cases) {
            // Adds the prefix and number to any failure message, since the same checks run for ten
            // combinations.
            SCOPED_TRACE(std::string(kind.prefix) + c.other);
            TestCursor* first = add(kind.type, kind.points, QLatin1String(kind.sessionClass), kind.annotation);
            TestCursor* second = add(kind.type, kind.points, QLatin1String(kind.sessionClass), kind.annotation);
            {
                Transaction guard;
                second->session().shortName.setValue(
                    BaseType<QString>(QLatin1String(kind.prefix) + QLatin1String(c.other)));
                // Committed before the next cursor is made, because its number is worked out from
                // the names present at that moment.
                ASSERT_TRUE(guard.validateAndCommitOrCancel());
            }
            TestCursor* next = add(kind.type, kind.points, QLatin1String(kind.sessionClass), kind.annotation);
            {
                Transaction guard;
                EXPECT_EQ(first->session().shortName.get().value().toStdString(), std::string(kind.prefix) + "1");
                EXPECT_EQ(next->session().shortName.get().value().toStdString(),
                          std::string(kind.prefix) + std::to_string(c.next));
            }
            // Empties the series again, so that the first cursor of each row gets number 1 and the
            // expected 2 is really the lowest free number.
            for (TestCursor* cursor : {next, second, first})
                view.cursorManager().DeleteCursor(cursor);
        }
}

TEST_F(HViewCursorTest, destroyingTheViewCursorRemovesItsSessionCursor)
{
    auto cursor = std::make_unique<TestCursor>(&view);
    // A copy, because the cursor that supplies the name is gone by the second lookup.
    const QString name = cursor->name();
    ASSERT_NE(sessionCursor(name), nullptr);
    cursor.reset();
    EXPECT_EQ(sessionCursor(name), nullptr);
}

// ---- Drawing

TEST_F(HViewCursorTest, aCursorDrawsFullLinesAndItsTargetInItsColourWiderWhenCurrent)
{
    view.show();
    TestCursor* other = add();
    TestCursor* cursor = add();
    setColor(cursor->session(), enums::Color::ORANGE);
    setColor(other->session(), enums::Color::GREEN);
    place(cursor->name(), 40.0, 30.0);
    place(other->name(), 150.0, 80.0);
    // A placed point moves the cursor only at the next turn of the event loop; without this the
    // picture would show the old position.
    QCoreApplication::processEvents();
    ASSERT_EQ(cursor->position(), QPoint(40, 30));
    // The index follows the order of adding: 0 is the green cursor and 1 the orange one.
    view.cursorManager().setCurrentCursor(0);
    QImage image = drawn();
    const QRgb orange = 0xFFFF8400u;
    for (int y : {0, 10, 50, 99})
        EXPECT_EQ(image.pixel(40, y), orange) << y;
    for (int x : {0, 100, 199})
        EXPECT_EQ(image.pixel(x, 30), orange) << x;
    // The target square runs 35..44 on both axes, one pixel wide.
    for (int t = 35; t <= 44; ++t) {
        EXPECT_EQ(image.pixel(t, 25), orange) << t;
        EXPECT_EQ(image.pixel(t, 34), orange) << t;
        EXPECT_EQ(image.pixel(35, t - 10), orange) << t;
        EXPECT_EQ(image.pixel(44, t - 10), orange) << t;
    }
    EXPECT_EQ(image.pixel(34, 25), cursorTestBlack);
    EXPECT_EQ(image.pixel(45, 25), cursorTestBlack);
    // Just inside the corner the picture stays black, so the target is an outline and not a filled
    // square.
    EXPECT_EQ(image.pixel(36, 26), cursorTestBlack);
    EXPECT_EQ(image.pixel(41, 10), cursorTestBlack);
    EXPECT_EQ(image.pixel(39, 10), cursorTestBlack);
    // The current one (green) is drawn two pixels wide and last, over the orange lines.
    EXPECT_EQ(image.pixel(150, 30), 0xFF00FF00u);
    // Counts over a band around column 150, as a line two pixels wide may take its second pixel on
    // either side. Row 10 is clear of both targets and both horizontal lines, so only the vertical
    // line is counted.
    int greenColumns = 0;
    for (int x = 146; x <= 154; ++x)
        greenColumns += image.pixel(x, 10) == 0xFF00FF00u ? 1 : 0;
    EXPECT_EQ(greenColumns, 2);
    // Swaps the roles: the orange line, one pixel wide before, must now be two.
    view.cursorManager().setCurrentCursor(1);
    image = drawn();
    int orangeColumns = 0;
    for (int x = 36; x <= 44; ++x)
        orangeColumns += image.pixel(x, 10) == orange ? 1 : 0;
    EXPECT_EQ(orangeColumns, 2);
}

TEST_F(HViewCursorTest, aSingleLineCursorDrawsOnlyTheLineOfItsOrientation)
{
    TestCursor* cursor = add();
    setColor(cursor->session(), enums::Color::WHITE);
    cursor->setSingle(true);
    // Orientation 0 keeps the vertical line and 2 the horizontal one.
    for (int orientation : {0, 2}) {
        view.show(orientation);
        cursor->setPosition({40, 30});
        const QImage image = drawn();
        const bool vertical = orientation == 0;
        // Each probe lies on one line only and away from the target: (40, 80) on the vertical,
        // (150, 30) on the horizontal. One must be coloured and the other black.
        EXPECT_EQ(image.pixel(40, 80) != cursorTestBlack, vertical) << orientation;
        EXPECT_EQ(image.pixel(150, 30) != cursorTestBlack, !vertical) << orientation;
    }
}

TEST_F(HViewCursorTest, theColourTableFollowsTheInterfacePaletteAndTheHighlight)
{
    // Values outside the table, such as -1 and 16, and the value 14 give black instead of failing.
    const struct
    {
        int value;
        QRgb rgb;
    } cases[] = {{0, 0x000000},  {1, 0x966208},  {2, 0xFF3333},  {3, 0xFF8400}, {4, 0xFFF000},  {5, 0x00FF00},
                 {6, 0x0007D0},  {7, 0x0080FF},  {8, 0x723CFF},  {9, 0x93919A}, {10, 0xFFFFFF}, {11, 0xFF28FF},
                 {15, 0x00B6DE}, {14, 0x000000}, {16, 0x000000}, {-1, 0x000000}};
    for (const auto& c : cases)
        EXPECT_EQ(HViewCursor::colorOf(c.value), c.rgb) << c.value;
    // 12 and 13 are taken from the interface palette. The mask drops the alpha, which the table's
    // colours do not carry.
    EXPECT_EQ(HViewCursor::colorOf(12), param::Prefs::uiPaletteForeground() & 0xFFFFFFu);
    EXPECT_EQ(HViewCursor::colorOf(13), param::Prefs::uiPaletteBackground() & 0xFFFFFFu);
}

TEST_F(HViewCursorTest, aCurrentSessionCursorIsHighlightedAndOnlyTheCurrentCursorBlinks)
{
    view.show();
    TestCursor* other = add();
    TestCursor* cursor = add();
    setColor(cursor->session(), enums::Color::ORANGE);
    // Both cursors are told to blink, but only the view's current one, here the one added last,
    // may run a timer.
    write(other->session().isBlinking, BaseType<bool>(true));
    write(cursor->session().isBlinking, BaseType<bool>(true));
    other->updateColor();
    cursor->updateColor();
    EXPECT_FALSE(other->isBlinkTimerActive());
    EXPECT_TRUE(cursor->isBlinkTimerActive());
    EXPECT_EQ(cursor->color(), 0xFF8400u);
    // In an unfocused view the blink phase keeps the colour the cursor had.
    cursor->blinkTime();
    ASSERT_TRUE(cursor->isBlinkPhase());
    cursor->updateColor();
    EXPECT_EQ(cursor->color(), 0xFF8400u);
    // A second tick ends the blink phase, so the highlight below is not tested during it.
    cursor->blinkTime();
    // This flag belongs to the session cursor and is separate from the view's choice of current
    // cursor: it changes the colour, while the view's choice decides on the timer.
    write(cursor->session().isCurrent, BaseType<bool>(true));
    cursor->updateColor();
    EXPECT_EQ(cursor->color(), HViewCursor::highlightColor);
    // Once another cursor is current, the next updateColor must stop the timer and also end the
    // phase, or the cursor could stay in its blinked state.
    view.cursorManager().setCurrentCursor(0);
    cursor->updateColor();
    EXPECT_FALSE(cursor->isBlinkTimerActive());
    EXPECT_FALSE(cursor->isBlinkPhase());
}

TEST_F(HViewCursorTest, aMovedPointReplacesTheCursorAtTheNextTurnOfTheEventLoop)
{
    view.show();
    TestCursor* cursor = add();
    place(cursor->name(), 40.0, 30.0);
    QCoreApplication::processEvents();
    ASSERT_EQ(cursor->position(), QPoint(40, 30));
    place(cursor->name(), 120.0, 70.0);
    // The session already holds the new point here, but the cursor has not moved: the change is
    // applied by the event loop and not inside the write.
    EXPECT_EQ(cursor->position(), QPoint(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(cursor->position(), QPoint(120, 70));
}

// ---- Moves

TEST_F(HViewCursorTest, aDragClampsToThePictureAndMirrorsOnARightHandView)
{
    // The picture is 200 by 100. The mouse is clamped first and then mirrored on orientation 1: 60
    // becomes 200 - 60 = 140, and 250 is held at 200 and becomes 0. On orientation 0, (-30, 150)
    // is held at (0, 100).
    const struct
    {
        int orientation;
        QPoint mouse;
        double x;
        double z;
    } cases[] = {
        {0, {60, 20}, 60.0, 20.0}, {0, {-30, 150}, 0.0, 100.0}, {1, {60, 20}, 140.0, 20.0}, {1, {250, 20}, 0.0, 20.0}};
    for (const auto& c : cases) {
        view.show(c.orientation);
        // The mirror flag has to agree with the orientation shown, and the frame is set before the
        // cursor is added.
        view.cursorManager().setAxisFrame(cursor::MoveProperties(
            cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z), false, c.orientation == 1, false));
        TestCursor* cursor = add();
        cursor->mouseMoveTo(8, c.mouse.x(), c.mouse.y(), 0);
        EXPECT_NEAR(axisValue(cursor, enums::Axis::X), c.x, 1e-9) << c.orientation << " " << c.mouse.x();
        EXPECT_NEAR(axisValue(cursor, enums::Axis::Z), c.z, 1e-9) << c.orientation << " " << c.mouse.x();
        view.cursorManager().DeleteCursor(cursor);
    }
}

TEST_F(HViewCursorTest, aWholeCursorDragKeepsTheGrabOffsetAndPartEightLeavesTheLastPointExact)
{
    view.show();
    TestCursor* cursor = add(enums::CursorType::FREEHAND, 2, QStringLiteral("Gate"));
    place(cursor->name(), 40.0, 30.0, 0);
    place(cursor->name(), 90.0, 60.0, 1);
    // The press lands at (45, 33) on a point at (40, 30), giving the offset (5, 3) that a
    // whole-cursor drag takes off again, so the cursor does not jump to the mouse.
    cursor->startMouseMove(45, 33, 0);
    EXPECT_EQ(cursor->grabOffset(), QPointF(5.0, 3.0));
    // Part 2 moves the whole cursor: 65 - 5 = 60 and 43 - 3 = 40 for the first point, and the
    // second shifts by the same (20, 10), from (90, 60) to (110, 70).
    cursor->mouseMoveTo(2, 65, 43, 0);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::X, 0), 60.0, 1e-9);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::Z, 0), 40.0, 1e-9);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::X, 1), 110.0, 1e-9);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::Z, 1), 70.0, 1e-9);
    // Fractions of a pixel on purpose: if the drag below sent this point through whole pixels,
    // 90.3 would come back changed.
    place(cursor->name(), 90.3, 60.7, 1);
    // Part 8 puts the point exactly under the mouse, with no grab offset, and must not write the
    // other point.
    cursor->mouseMoveTo(8, 20, 10, 0);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::X, 0), 20.0, 1e-9);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::Z, 0), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(axisValue(cursor, enums::Axis::X, 1), 90.3);
    EXPECT_DOUBLE_EQ(axisValue(cursor, enums::Axis::Z, 1), 60.7);
}

TEST_F(HViewCursorTest, aStepIsOnePixelsWorthOnTheViewsAxisElseOneUnitRaisedToTheAxisMinimum)
{
    view.show();
    // 400 units over 200 pixels make one pixel worth 2, so a step goes from 100 to 102. The
    // vertical axis keeps 1 per pixel, and its step goes from 50 to 49.
    view.horizontalEnd = 400.0f;
    TestCursor* cursor = add();
    place(cursor->name(), 100.0, 50.0);
    cursor->moveByStep(1, 1);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::X), 102.0, 1e-6);
    cursor->moveByStep(-1, 2);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::Z), 49.0, 1e-6);
    // On a focal-law axis that the view does not show the step is one law, whatever the zoom.
    cursor->setMoveProperties(
        cursor::MoveProperties(cursor::Axis(enums::Axis::FOCAL_LAW), cursor::Axis(enums::Axis::Z)));
    const double law = axisValue(cursor, enums::Axis::FOCAL_LAW);
    cursor->moveByStep(1, 1);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::FOCAL_LAW), law + 1.0, 1e-9);
    // A frame axis has a step of one: a tenth of a pixel's worth is raised to it, keeping its sign.
    view.horizontalEnd = 20.0f;
    cursor->setMoveProperties(cursor::MoveProperties(cursor::Axis(enums::Axis::FRAME), cursor::Axis(enums::Axis::Z)));
    // The view must show the frame axis too; otherwise the step would be one unit for an axis not
    // shown, and the raising to the minimum would go untested.
    view.cursorManager().setAxisFrame(
        cursor::MoveProperties(cursor::Axis(enums::Axis::FRAME), cursor::Axis(enums::Axis::Z)));
    write(cursor->session().point[0u]->scanFrameLeaf(), datatype::IntegerIndex(5));
    cursor->moveByStep(-1, 1);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::FRAME), 4.0, 1e-9);
}

TEST_F(HViewCursorTest, aHandMoveStopsAGateFollowingThePeakUnlessItsLeavesAreLocked)
{
    view.show();
    TestCursor* gate = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    write(gate->session().followPeak, BaseType<bool>(true));
    write(gate->session().adaptFollowPeak, BaseType<bool>(true));
    gate->mouseMoveTo(2, 50, 50, 0);
    {
        Transaction guard;
        EXPECT_FALSE(gate->session().followPeak.get().value());
        EXPECT_FALSE(gate->session().adaptFollowPeak.get().value());
    }
    // The drag above has cleared the flag, so it is set again before it is locked. A locked flag
    // must survive the step below, which otherwise would clear it.
    write(gate->session().followPeak, BaseType<bool>(true));
    {
        Transaction guard;
        gate->session().followPeak.setLockState(param::Param::LOCKED);
    }
    gate->moveByStep(1, 1);
    Transaction guard;
    EXPECT_TRUE(gate->session().followPeak.get().value());
}

// view.show() is left out here, which is what gives the view its null size.
TEST_F(HViewCursorTest, movesOnAViewWithoutPictureAreCancelledWithTheirLine)
{
    TestCursor* cursor = add();
    const struct
    {
        std::function<void()> move;
        const char* line;
    } cases[] = {
        {[&] { cursor->startMouseMove(1, 1, 0); }, "HViewCursor::startMouseMove cancelled because of view's null size"},
        {[&] { cursor->mouseMoveTo(2, 1, 1, 0); }, "HViewCursor::mouseMoveTo cancelled because of view's null size"},
        {[&] { cursor->moveByStep(1, 1); }, "HViewCursor::moveByStep cancelled because of view's null size"}};
    for (const auto& c : cases) {
        // A new capture for each move, so that a line logged by one cannot satisfy the check of
        // the next.
        LogCapture log;
        c.move();
        EXPECT_NE(log.take().find(c.line), std::string::npos) << c.line;
    }
}

TEST_F(HViewCursorTest, aDoubleClickMovesAOnePointCursorButNotAGate)
{
    view.show();
    TestCursor* gate = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    place(gate->name(), 10.0, 10.0);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(70, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    view.cursorManager().mouseDoubleClickEvent(view.widget(), &click);
    EXPECT_NEAR(axisValue(gate, enums::Axis::X), 10.0, 1e-9);
    // Calls the cursor directly, past the manager, so the gate itself must refuse and not only the
    // event handling.
    gate->Maximize(70, 20);
    EXPECT_NEAR(axisValue(gate, enums::Axis::X), 10.0, 1e-9);
    TestCursor* cursor = add();
    // The same event again: the cursor added last is now the one that receives it, and it moves to
    // (70, 20).
    view.cursorManager().mouseDoubleClickEvent(view.widget(), &click);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::X), 70.0, 1e-9);
    EXPECT_NEAR(axisValue(cursor, enums::Axis::Z), 20.0, 1e-9);
}

TEST_F(HViewCursorTest, readingTheHitRegionsLeavesTheCallersHoldOfTheCursorMutex)
{
    TestCursor* cursor = add();
    cursor->setRegions({squareRegion(2, {20, 20})});
    // The calls below run while this thread holds the mutex, so hitRegions must neither block on
    // it nor release the caller's hold.
    const std::lock_guard locker(cursor->cursorMutex());
    EXPECT_EQ(cursor->hitRegions().size(), 1);
    EXPECT_EQ(cursor->hitRegions().size(), 1);
    bool takenElsewhere = true;
    // Tried from another thread, because a mutex that its owner can lock again would also let this
    // thread in and prove nothing.
    std::thread other([&] {
        takenElsewhere = cursor->cursorMutex().try_lock();
        // If the lock was obtained after all, it is given back, so the test fails by its check and
        // not by a mutex left locked.
        if (takenElsewhere)
            cursor->cursorMutex().unlock();
    });
    // The join also makes the plain bool readable here, as the other thread has finished writing
    // it.
    other.join();
    EXPECT_FALSE(takenElsewhere);
}
