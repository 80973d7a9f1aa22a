/*
 * Checks the labels that cursors paint beside their points, at the view's edges and next to gates
 * and boxes, by painting them on a black 200 by 100 image and measuring which pixels changed. The
 * fixture holds one view: add() puts a cursor into it, drawn() paints a single display, and
 * labelBox() works out the rectangle that the painting should have filled. Expected words are read
 * from session leaves under a Transaction. Where a test moves a point through the session, it
 * commits and delivers pending events before it reads the cursor's pixel position. The last two
 * tests cover the crosshair's placement and lines.
 */
#include "views/draw/HLabelDisplay.h"

#include "views/ViewsTestKit.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/MeasurementLeaves.h"
#include "param/model/Prefs.h"
#include "param/model/Units.h"
#include "views/draw/Crosshair.h"
#include "views/draw/HCursorNameDisplay.h"
#include "views/draw/HFHCPositionDisplay.h"
#include "views/draw/HSinglePositionDisplay.h"

#include "config/Config.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Opaque black, because QImage::pixel() reports an alpha of 0xFF for an RGB32 image. Pixels that
// differ from this value count as lit.
const QRgb labelTestBlack = 0xFF000000u;

// The box drawLabel fills for a text at a baseline origin, as the pixels show it (the pen adds a pixel right and
// below).
QRect labelBox(const QString& text, const QPoint& origin)
{
    // A default QFont takes the application's font, so the expected box changes with
    // QApplication::setFont() just as the drawn label has to.
    QFont font;
    font.setPointSize(10);
    // The text's bounding rectangle grows by one pixel left and right, then by the pen's pixel: a
    // text of 50 by 15 pixels gives a box of 53 by 16.
    const QRect rect = QFontMetrics(font).boundingRect(text).translated(origin).adjusted(-1, 0, 1, 0);
    return rect.adjusted(0, 0, 1, 1);
}

// Gives each test its own view and the helpers that paint on black. The view is a member of the
// derived class, so it is built after CursorFixture and destroyed before it.
class HLabelDisplayTest : public CursorFixture
{
protected:
    // Makes the cursor and registers it through initCursor(), as a cursor has to be known to the
    // manager before a test can make it current or delete it. A type with several points needs the
    // matching session class: the gates here pass 2 points and "Gate", the box 4 points and "Box".
    TestCursor* add(int type = enums::CursorType::CARTESIAN, int points = 1,
                    const QString& sessionClass = QStringLiteral("Cursor"))
    {
        auto* cursor = new TestCursor(&view, type, true, points, sessionClass);
        view.cursorManager().initCursor(cursor);
        return cursor;
    }

    static QImage black()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(labelTestBlack);
        return image;
    }

    // Paints this one display alone, without the cursor's lines or its other labels, so the lit
    // rectangle of the result is the label's own box.
    QImage drawn(HLabelDisplay& display)
    {
        QImage image = black();
        QPainter painter(&image);
        display.Draw(&painter);
        return image;
    }

    // The name is copied into the returned QString before the guard ends, so callers can use it
    // without a Transaction of their own.
    QString shortName(TestCursor* cursor)
    {
        Transaction guard;
        return cursor->session().shortName.get().value();
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

TEST_F(HLabelDisplayTest, aLabelIsBlackTextOnAHalfTransparentWhiteBoxOnePixelWiderEachSide)
{
    QImage image = black();
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        HLabelDisplay::drawLabel(&painter, 20, 40, QStringLiteral("    Ab 12"));
    }
    const QRect box = labelBox(QStringLiteral("    Ab 12"), {20, 40});
    EXPECT_EQ(litRect(image, labelTestBlack), box);
    // Inside the box, where the leading blanks are, half white over black; the text is black.
    const QRgb grey = image.pixel(box.left() + 3, box.center().y());
    // White at half opacity over black gives about 255 / 2 = 128; the tolerance of 2 leaves room
    // for rounding in the blend. Equal red and green then show that the box has no tint.
    EXPECT_NEAR(qRed(grey), 128, 2);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    // Counts exact black strictly inside the border. The box has turned its ground grey, so a
    // pixel that is still black there is ink of the text. Smoothed glyph edges are not counted,
    // hence the low limit of 10.
    int blackInside = 0;
    for (int y = box.top() + 1; y < box.bottom(); ++y) {
        for (int x = box.left() + 1; x < box.right(); ++x)
            blackInside += image.pixel(x, y) == labelTestBlack ? 1 : 0;
    }
    EXPECT_GT(blackInside, 10);
}

TEST_F(HLabelDisplayTest, aLabelFollowsAChangeOfTheApplicationFont)
{
    const QString text = QStringLiteral("    Ab 12");
    // Paints the same text at the same origin on a fresh image, so that only the font can change
    // the result between calls.
    const auto drawnBox = [&] {
        QImage image = black();
        {
            QPainter painter(&image);
            HLabelDisplay::drawLabel(&painter, 20, 40, text);
        }
        return litRect(image, labelTestBlack);
    };
    const QRect before = drawnBox();
    // The application font is shared by the whole process, so it is kept here to be put back for
    // the tests that run later.
    const QFont saved = QApplication::font();
    QFont wide = saved;
    wide.setBold(true);
    wide.setStretch(QFont::UltraExpanded);
    QApplication::setFont(wide);
    const QRect after = drawnBox();
    // If the platform rendered both fonts at the same width, the comparisons below would prove
    // nothing.
    ASSERT_NE(QFontMetrics(wide).horizontalAdvance(text), QFontMetrics(saved).horizontalAdvance(text));
    EXPECT_EQ(after, labelBox(text, {20, 40}));
    EXPECT_GT(after.width(), before.width());
    QApplication::setFont(saved);
    // Drawing once more after the font is restored shows that drawLabel() does not hold on to the
    // metrics of an earlier font.
    EXPECT_EQ(drawnBox(), before);
}

// Moves the point to four places and compares the box of the peak label with a worked origin. The
// usual origin is 12 pixels right of the point and 10 above it, so (40, 30) gives (52, 20); the
// row at x = 150 goes to the left side instead, while x = 135 still fits on the right with 147.
TEST_F(HLabelDisplayTest, thePeakLabelSitsBesideThePointAndMovesAwayFromTheRightAndTopEdges)
{
    view.show();
    TestCursor* cursor = add();
    const QString name = shortName(cursor);
    auto* beside = dynamic_cast<HSinglePositionDisplay*>(cursor->peakDisplay());
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->direction(), 2);
    EXPECT_TRUE(beside->isPrefixed());
    const struct
    {
        QPoint point;
        QPoint origin;
    } cases[] = {{{40, 30}, {52, 20}},
                 {{150, 30}, {92, 20}},
                 // Below the point, a line under the row of the cursor's label at the left edge.
                 {{40, 9}, {52, 32 + HLabelDisplay::lineHeight()}},
                 {{135, 50}, {147, 40}}};
    for (const auto& c : cases) {
        cursor->setPosition(c.point);
        // The peak was never found: the prefixed label says it has no reading, as the info bar does.
        const QRect peak = litRect(drawn(*beside), labelTestBlack);
        EXPECT_EQ(peak, labelBox(name + QStringLiteral(": --"), c.origin)) << c.point.x() << "," << c.point.y();
        // Never over the cursor's label at the left edge.
        ASSERT_NE(cursor->verticalDisplay(), nullptr);
        const QRect left = litRect(drawn(*cursor->verticalDisplay()), labelTestBlack);
        // An empty rectangle intersects nothing, so without this check the next one would pass
        // even if the left label were not drawn.
        ASSERT_FALSE(left.isEmpty());
        EXPECT_FALSE(peak.intersects(left)) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(HLabelDisplayTest, theAxisLabelsShowThePointsValuesAtTheBottomAndTheLeftOfTheCurrentCursorOnly)
{
    view.show();
    TestCursor* cursor = add();
    // On the test scan's 70 degree beam, 8 mm deep.
    {
        Transaction guard;
        // The depth of 8 mm on a 70 degree beam lies 8 * tan(70) = 21.98 mm along the surface. The
        // view shows one millimetre per pixel here, which is why the point is expected near (22,
        // 8).
        cursor->session().point[0u]->calculateFromPhysPos(8.0 * std::tan(70.0 * M_PI / 180.0), 0.0, 8.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Lets a queued refresh bring the committed session point into the cursor's pixel position
    // before it is read.
    QCoreApplication::processEvents();
    const QPoint at = cursor->position();
    ASSERT_LE((at - QPoint(22, 8)).manhattanLength(), 1) << at.x() << "," << at.y();
    auto* horizontal = dynamic_cast<HSinglePositionDisplay*>(cursor->horizontalDisplay());
    auto* vertical = dynamic_cast<HSinglePositionDisplay*>(cursor->verticalDisplay());
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(horizontal->kind(), int(enums::Axis::X));
    EXPECT_EQ(vertical->kind(), int(enums::Axis::Z));
    QString x;
    QString z;
    {
        Transaction guard;
        x = horizontal->text(cursor->session());
        z = vertical->text(cursor->session());
        // Index 0 is the coordinate along X and index 2 the one along Z, matching the two kinds
        // checked above.
        EXPECT_EQ(x, cursor->session().point[0u]->userCoordinateLeaf(0).contentsString());
        EXPECT_EQ(z, cursor->session().point[0u]->userCoordinateLeaf(2).contentsString());
    }
    ASSERT_FALSE(x.isEmpty());
    // x - 60 < 0: the bottom label starts right of the point; the left one below it.
    const QPoint bottom(at.x() + 12, 94);
    EXPECT_EQ(litRect(drawn(*horizontal), labelTestBlack), labelBox(x, bottom));
    EXPECT_EQ(litRect(drawn(*vertical), labelTestBlack), labelBox(z, {8, at.y() + 23}));
    // Drawn with the cursor only while it is current.
    view.cursorManager().setCurrentCursor(0);
    ASSERT_TRUE(cursor->isCurrent());
    QImage withLabels = black();
    {
        QPainter painter(&withLabels);
        cursor->draw(&painter);
    }
    // The probe lies inside the bottom label's box, one row under its baseline at 94. A single
    // pixel is tested because draw() paints the whole cursor, so the lit rectangle would not be
    // the label's alone.
    EXPECT_NE(withLabels.pixel(labelBox(x, bottom).right() - 1, 95), labelTestBlack);
    // The same pixel has to stay black once the cursor is no longer current, although nothing else
    // about it has changed.
    cursor->setCurrent(false);
    QImage without = black();
    {
        QPainter painter(&without);
        cursor->draw(&painter);
    }
    EXPECT_EQ(without.pixel(labelBox(x, bottom).right() - 1, 95), labelTestBlack);
}

// Builds a display for each kind and compares its text with the leaf that the kind stands for.
// Kind 9, the length, is tested apart because its result depends on the cursor's type as well.
TEST_F(HLabelDisplayTest, theKindChoosesTheValueAndTheLengthIsAFreeHandCursorsOnly)
{
    TestCursor* cursor = add();
    TestCursor* freeHand = add(enums::CursorType::FREEHAND, 2, QStringLiteral("Gate"));
    {
        Transaction guard;
        cursor->session().point[0u]->calculateFromUTPos(12, 0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Stays open to the end of the test: the displays read session leaves, and the free hand point
    // is moved below without a commit, so its length is visible only inside this Transaction.
    Transaction guard;
    session::CursorPos* point = cursor->session().point[0u];
    const struct
    {
        int kind;
        param::Leaf* leaf;
    } cases[] = {{0, &point->userCoordinateLeaf(0)}, {1, &point->userCoordinateLeaf(1)},
                 {2, &point->userCoordinateLeaf(2)}, {4, &point->metalPathLeaf()},
                 {5, &point->amplitudeLeaf()},       {6, &point->scanEncoderUser},
                 {7, &point->indexEncoderUser},      {8, &point->scanFrameLeaf()}};
    for (const auto& c : cases) {
        // The last argument turns the name prefix off, so the text can be compared with the leaf's
        // contents alone.
        HSinglePositionDisplay display(cursor, cursor->name(), point, 2, c.kind, false);
        EXPECT_EQ(display.text(cursor->session()), view::measurement::displayLeaf(*c.leaf)->contentsString()) << c.kind;
    }
    HSinglePositionDisplay length(cursor, cursor->name(), point, 2, 9, true);
    // A Cartesian cursor has no length to show, so the prefixed label falls back to the name and
    // "--".
    EXPECT_EQ(length.text(cursor->session()), cursor->session().shortName.get().value() + QStringLiteral(": --"));
    session::CursorPos* freePoint = freeHand->session().point[0u];
    freePoint->calculateFromUTPos(10, 0);
    HSinglePositionDisplay freeLength(freeHand, freeHand->name(), freePoint, 2, 9, false);
    EXPECT_EQ(freeLength.text(freeHand->session()), freeHand->session().abs3dLength.contentsString());
    // Keeps the comparison above from passing on two empty strings.
    EXPECT_FALSE(freeLength.text(freeHand->session()).isEmpty());
}

TEST_F(HLabelDisplayTest, theLabelsShowTheirValuesInTheUsersUnits)
{
    TestCursor* cursor = add();
    double path = 0.0;
    {
        Transaction guard;
        cursor->session().point[0u]->calculateFromUTPos(120, 0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        path = cursor->session().point[0u]->metalPath();
    }
    // A text without a number is read as 0 below; a path above 1 mm makes sure that such a 0
    // cannot match.
    ASSERT_GT(path, 1.0);
    const auto textOf = [&](int kind) {
        Transaction guard;
        HSinglePositionDisplay display(cursor, cursor->name(), cursor->session().point[0u], 2, kind, false);
        return display.text(cursor->session());
    };
    // Takes what stands before the first blank, so "25.40 mm" gives 25.4.
    const auto numberIn = [](const QString& text) { return text.section(QLatin1Char(' '), 0, 0).toDouble(); };
    const QString metric = textOf(4);
    EXPECT_NEAR(numberIn(metric), path, 0.01) << metric.toStdString();
    EXPECT_TRUE(metric.endsWith(datatype::unitSymbol(datatype::Millimetre, false))) << metric.toStdString();
    {
        // The block closes this Transaction before textOf() opens its own.
        Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(
            param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::IMPERIAL));
    }
    const QString imperial = textOf(4);
    {
        // The preferences are a single shared instance, so metric units return before the imperial
        // text is checked; a failed check then leaves no inches behind for other tests.
        Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(
            param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::METRIC));
    }
    // One inch is 25.4 mm, so a path of 50.8 mm has to read 2.
    EXPECT_NEAR(numberIn(imperial), path / 25.4, 0.001) << imperial.toStdString();
    EXPECT_TRUE(imperial.endsWith(datatype::unitSymbol(datatype::Inch, false))) << imperial.toStdString();
}

TEST_F(HLabelDisplayTest, aDeletedPositionIsLoggedAndDrawsNothing)
{
    TestCursor* cursor = add();
    auto position = std::make_unique<session::Peak>();
    HSinglePositionDisplay display(cursor, cursor->name(), position.get(), 2, 5, true);
    // The display does not own its position. It has to notice the deletion instead of reading
    // through the old pointer, and although it is prefixed it must not paint even the name.
    position.reset();
    // Starts after the deletion, so the line it finds comes from the drawing.
    LogCapture log;
    EXPECT_TRUE(litRect(drawn(display), labelTestBlack).isNull());
    EXPECT_NE(log.take().find("NULL in HSinglePositionDisplay::Draw"), std::string::npos);
}

TEST_F(HLabelDisplayTest, aGateLabelShowsItsLevelWithThePeakOrTheFlankByItsTrigger)
{
    view.show();
    TestCursor* gate = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    auto& session = static_cast<session::Gate&>(gate->session());
    QString level;
    QString peak;
    QString shortName;
    {
        Transaction guard;
        // Three different values let the texts below show which leaf was read: the gate's level,
        // its peak and its flank.
        session.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(40.0));
        session.peak.amplitudeLeaf().setValue(datatype::Amplitude(75.0));
        session.flank.scanCoordinateLeaf(0).setValue(datatype::Position(12.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        level = session.point[0u]->amplitudeLeaf().contentsString();
        peak = session.peak.amplitudeLeaf().contentsString();
        shortName = session.shortName.get().value();
    }
    HFHCPositionDisplay display(gate, gate->name(), session.point[0u], 2);
    // Sets trigger and found flag without committing them; gateText() sees the values because it
    // runs inside the same Transaction.
    const auto textFor = [&](int trigger, bool found) {
        Transaction guard;
        session.triggeredBy.setValue(session::GateTriggerValue(enums::GateTriggerReferenceType::E(trigger)));
        session.peakFound.setValue(BaseType<bool>(found));
        return display.gateText(session);
    };
    EXPECT_EQ(textFor(0, true), shortName + QStringLiteral(": ") + level + QStringLiteral(" ^ ") + peak);
    QString flank;
    {
        Transaction guard;
        // The flank is shown by the leaf that the view's horizontal axis picks, so the expected
        // text is fetched through that axis.
        flank = view.horizontalAxis().displayLeaf(&session.flank)->contentsString();
    }
    EXPECT_EQ(textFor(1, true), shortName + QStringLiteral(": ") + level + QStringLiteral(" / ") + flank);
    // With nothing found the text ends after the level, without the sign or a "--".
    EXPECT_EQ(textFor(0, false), shortName + QStringLiteral(": ") + level);
}

TEST_F(HLabelDisplayTest, aGateLabelIsPlacedByTheGatesSegment)
{
    view.show();
    TestCursor* gate = add(enums::CursorType::GATE, 2, QStringLiteral("Gate"));
    HFHCPositionDisplay display(gate, gate->name(), gate->session().point[0u], 2);
    // Rows one to three are horizontal segments: the label goes 7 right and 5 below the right end,
    // (60, 40) to (67, 45), is held at y = 17 near the top, and moves to (15, 27) when the right
    // end at 150 leaves too little room. Rows four and five are vertical: 15 below the lower end,
    // or 8 above it when that end is at 90. The last row is a slanted segment.
    const struct
    {
        QPoint p2;
        QPoint p3;
        QPoint origin;
    } cases[] = {{{20, 40}, {60, 40}, {67, 45}}, {{20, 3}, {60, 3}, {67, 17}},   {{80, 40}, {150, 40}, {15, 27}},
                 {{30, 20}, {30, 60}, {37, 75}}, {{30, 20}, {30, 90}, {37, 82}}, {{10, 10}, {20, 30}, {7, 12}}};
    for (const auto& c : cases) {
        gate->setPositions(c.p2, c.p3);
        EXPECT_EQ(display.origin(), c.origin) << c.p2.x() << "," << c.p2.y() << " " << c.p3.x() << "," << c.p3.y();
    }
}

TEST_F(HLabelDisplayTest, aBoxNameSitsAboveTheBoxAndAtAFixedHeightNearTheTop)
{
    view.show();
    TestCursor* box = add(enums::CursorType::BOX, 4, QStringLiteral("Box"));
    HCursorNameDisplay display(box, box->name());
    const QString name = shortName(box);
    box->setPositions({50, 40}, {120, 70});
    // The box spans x from 50 to 120 with its middle at 85, and the name starts 2 pixels right of
    // that and 10 above the top edge at 40. With the top edge at 3 that would leave the image, so
    // the baseline is 13.
    EXPECT_EQ(litRect(drawn(display), labelTestBlack), labelBox(name, {87, 30}));
    box->setPositions({50, 3}, {120, 70});
    EXPECT_EQ(litRect(drawn(display), labelTestBlack), labelBox(name, {87, 13}));
}

// ---- Crosshair

TEST_F(HLabelDisplayTest, aCrosshairIsHiddenNeverCurrentAndFirstPlacedInTheMiddleOfBothAxes)
{
    // The ranges are set before the view is shown. Their middles, 50 across and 10 + (30 - 10) / 2
    // = 20 down, are the coordinates expected from the crosshair.
    view.horizontalEnd = 100.0f;
    view.verticalStart = 10.0f;
    view.verticalEnd = 30.0f;
    view.show();
    TestCursor* cursor = add();
    auto* crosshair = new Crosshair(&view, *view.cursorManager().axisFrame(), enums::CursorType::CROSS_HAIR);
    view.cursorManager().initCursor(crosshair);
    EXPECT_FALSE(crosshair->isVisible());
    EXPECT_FALSE(crosshair->isCurrent());
    // Registering the crosshair must not take the current role from the cursor that was added
    // before it.
    EXPECT_EQ(view.cursorManager().currentCursor(), cursor);
    {
        // The hit regions are read under the cursor's own mutex.
        const std::lock_guard locker(crosshair->cursorMutex());
        EXPECT_TRUE(crosshair->hitRegions().isEmpty());
    }
    view.cursorManager().refreshCursorsFromData();
    {
        Transaction guard;
        session::CursorPos* point = session().cursorByName(crosshair->name())->point[0u];
        EXPECT_NEAR(cursor::Axis(enums::Axis::X).value(point), 50.0, 1e-9);
        EXPECT_NEAR(cursor::Axis(enums::Axis::Z).value(point), 20.0, 1e-9);
    }
    // An add on a file that is not analysed makes none; on an analysed one a single one.
    view.cursorManager().addCrosshair();
    // The count of 2 is the Cartesian cursor and the crosshair made by hand above.
    EXPECT_EQ(view.cursorManager().count(), 2);
    write(open.file->config().analysis(), BaseType<bool>(true));
    CursorTestView analysed(QStringLiteral("file1"));
    analysed.cursorManager().addCrosshair();
    analysed.cursorManager().addCrosshair();
    // The second call finds the crosshair of the first and adds nothing.
    ASSERT_EQ(analysed.cursorManager().count(), 1);
    EXPECT_EQ(analysed.cursorManager().cursorAt(0)->cursorType(), int(enums::CursorType::CROSS_HAIR));
    EXPECT_FALSE(analysed.cursorManager().cursorAt(0)->isVisible());
    EXPECT_EQ(analysed.cursorManager().currentCursor(), nullptr);
}

TEST_F(HLabelDisplayTest, aCrosshairDrawsTwoDashedFullLinesAndItsLabelsWithoutItsName)
{
    for (int orientation : {0, 2}) {
        view.show(orientation);
        auto* crosshair = new Crosshair(&view, *view.cursorManager().axisFrame(), enums::CursorType::CROSS_HAIR);
        view.cursorManager().initCursor(crosshair);
        // A crosshair starts hidden, so it has to be shown before draw() is tested.
        crosshair->setVisible(true);
        crosshair->mouseMoveTo(2, 120, 35, 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(crosshair->position(), QPoint(120, 35)) << orientation;
        QImage image = black();
        {
            QPainter painter(&image);
            crosshair->draw(&painter);
        }
        int litColumn = 0;
        int litRow = 0;
        for (int y = 0; y < 100; ++y)
            litColumn += image.pixel(120, y) != labelTestBlack ? 1 : 0;
        for (int x = 0; x < 200; ++x)
            litRow += image.pixel(x, 35) != labelTestBlack ? 1 : 0;
        // Dashed: lit along the whole length, with gaps.
        EXPECT_GT(litColumn, 30) << orientation;
        // A solid line would light all 100 pixels of the column, so a count below 95 proves gaps,
        // and one above 30 proves more than a short stroke.
        EXPECT_LT(litColumn, 95) << orientation;
        EXPECT_GT(litRow, 60) << orientation;
        auto* beside = dynamic_cast<HSinglePositionDisplay*>(crosshair->peakDisplay());
        ASSERT_NE(beside, nullptr);
        EXPECT_FALSE(beside->isPrefixed());
        // Removes the crosshair so that the next orientation starts without one.
        view.cursorManager().DeleteCursor(crosshair);
    }
}
