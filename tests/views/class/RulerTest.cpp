/*
 * Checks the base ruler: its tick step and values, the pixels of ticks, labels and background, its
 * indicators, and when its tick cache is dropped. `linearMap` builds the map from ruler fraction
 * to value, `RulerFixture` sizes a ruler by the width of a label, and the tests compare computed
 * values from `RulerProbe` with pixels read from a grabbed image. Because the label width depends
 * on the font, lengths along the ruler are mostly given in label units, not in fixed pixels.
 */
#include "views/class/Ruler.h"

#include "math/Interpolant.h"
#include "param/model/Units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zor::interpolation::Interpolator;
using zor::math::Vector2d;

constexpr QRgb rulerWhite = 0xFFFFFFFF;

// Opens the ruler's computations to the tests.
class RulerProbe : public Ruler
{
public:
    using Ruler::drawLabel;
    using Ruler::Ruler;
    using Ruler::stepFor;
    using Ruler::tickStep;
    using Ruler::tickValues;
    // Returns the cache as it stands and computes nothing, so an empty list shows that a setter
    // has dropped it.
    QList<double> cachedTicks() const { return mBigTicks; }
    int unitWidth() const { return labelUnit(); }
};

// A curved map whose step is a fixed share of its span whatever the spacing.
class SquareInterpolant : public zor::math::Interpolant
{
public:
    double at(double x) const override { return 100.0 * x * x; }
    // Values at or below zero map to the start, which keeps a tick below the start from giving the
    // root of a negative number.
    double inverseAt(double y) const override { return y > 0.0 ? std::sqrt(y / 100.0) : 0.0; }
    double slopeAt(double x) const override { return 200.0 * x; }
    // Compares by identity, so two separate objects count as different even though they compute
    // the same.
    bool isEqual(const Interpolant* other) const override { return other == this; }
};

// Maps fraction 0 to `from` and 1 to `to`; from 0 to 100, the middle of the ruler reads 50.
// Folding is off unless it is asked for.
Interpolator linearMap(double from, double to, bool folded = false, double fold = 0.0)
{
    Interpolator map;
    map.setLinear(Vector2d(0, from), Vector2d(1, to));
    map.setFolded(folded);
    map.setFoldDepth(fold);
    return map;
}

int unitWidth()
{
    RulerProbe probe(nullptr);
    return probe.unitWidth();
}

// A top ruler ten label units long and 40 pixels thick.
struct RulerFixture
{
    explicit RulerFixture(const Interpolator& map, int unit = zor::datatype::Millimetre, int side = 1)
        : ruler(nullptr, side, zor::cursor::Axis(zor::enums::Axis::X))
    {
        // The extra pixel makes the distance from first to last pixel exactly ten units, so a span
        // of 100 gives 10 per unit and ticks fall on whole multiples of the unit.
        const int along = 10 * unitWidth() + 1;
        if (side == 0 || side == 1)
            ruler.resize(along, 40);
        else
            ruler.resize(40, along);
        ruler.setUnit(unit);
        ruler.setInterpolator(map);
        // A grab of a widget never shown sends it a resize each time, which empties the cache.
        ruler.show();
    }
    QImage image() { return ruler.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    RulerProbe ruler;
};

// White pixels in the column from the bottom row upwards, stopping at the first other colour.
int tickRunFromBottom(const QImage& image, int x)
{
    // The row is tested before the pixel is read, so a fully white column ends at the top. The
    // result is 0 if the bottom pixel is not white, which means no tick in this column.
    int n = 0;
    for (int y = image.height() - 1; y >= 0 && image.pixel(x, y) == rulerWhite; --y)
        ++n;
    return n;
}

// The tick lengths found strictly between two columns of a top ruler.
QList<int> subTicksBetween(const QImage& image, int from, int to)
{
    // Each column with a white bottom pixel adds an entry, so the list gives one length per tick
    // as long as ticks are one pixel wide.
    QList<int> runs;
    for (int x = from + 1; x < to; ++x) {
        const int run = tickRunFromBottom(image, x);
        if (run > 0)
            runs.append(run);
    }
    return runs;
}

bool anyPixelOf(const QImage& image, const QRect& area, QRgb colour)
{
    // The area is cut to the image first, so callers may pass one that reaches past an edge; one
    // wholly outside finds nothing.
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// Antialiased text: a pixel near white.
bool anyTextIn(const QImage& image, const QRect& area)
{
    // Ticks are as bright as text and count too, so where text must be absent the area has to keep
    // clear of them.
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) > 160)
                return true;
    return false;
}

} // namespace

TEST(RulerTest, linearMillimetreRulerStepsByTenFromOneStepBelowTheStartToOneBeyondTheEnd)
{
    RulerFixture fixture(linearMap(0, 100));
    EXPECT_DOUBLE_EQ(fixture.ruler.tickStep(0, unitWidth(), false), 10.0);
    const QList<int> positions = fixture.ruler.bigTickPositions();
    const QList<double> expected{-10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};
    ASSERT_EQ(fixture.ruler.cachedTicks().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(fixture.ruler.cachedTicks()[i], expected[i], 1e-9) << i;
    ASSERT_EQ(positions.size(), expected.size());
    // Entry 0 is the tick of -10, one unit before the ruler, so 0 is entry 1 at pixel 0 and 100 is
    // entry 11 at the far end.
    EXPECT_EQ(positions[1], 0);
    EXPECT_EQ(positions[11], 10 * unitWidth());
}

// Big ticks are 30 pixels (round(0.75 x 39) + 1), small ones 11, medium ones 21.
TEST(RulerTest, subTicksFollowTheDigitsOfTheStep)
{
    // Nine ticks cut a step into tenths and seven cut it into eighths. A step of 10 has ones with
    // a medium tick at 5; a step of 5 has halves with medium ticks at the whole numbers; a step of
    // 2 has quarters with a medium tick at 1.
    const QList<int> tenthsWithMiddle{11, 11, 11, 11, 21, 11, 11, 11, 11};
    const QList<int> alternatingTenths{11, 21, 11, 21, 11, 21, 11, 21, 11};
    const QList<int> eighths{11, 11, 11, 21, 11, 11, 11};
    struct Case
    {
        double span;
        int unit;
        double step;
        QList<int> ticks;
    } cases[] = {
        {100, zor::datatype::Millimetre, 10, tenthsWithMiddle},
        {50, zor::datatype::Millimetre, 5, alternatingTenths},
        {20, zor::datatype::Millimetre, 2, eighths},
        {1.25, zor::datatype::Inch, 0.125, eighths},
    };
    for (const Case& c : cases) {
        RulerFixture fixture(linearMap(0, c.span), c.unit);
        EXPECT_DOUBLE_EQ(fixture.ruler.tickStep(0, unitWidth(), false), c.step) << c.span;
        const QImage image = fixture.image();
        const QList<int> positions = fixture.ruler.bigTickPositions();
        // The interval from entry 2 to entry 3 is measured because it lies wholly on the ruler,
        // while entry 0 is off it.
        ASSERT_GE(positions.size(), 4);
        EXPECT_EQ(tickRunFromBottom(image, positions[2]), 30) << c.span;
        EXPECT_EQ(subTicksBetween(image, positions[2], positions[3]), c.ticks) << c.span;
    }
}

TEST(RulerTest, foldedDepthTurnsAtTheFoldAndSubTicksRunFromBothSidesTowardsIt)
{
    RulerFixture fixture(linearMap(0, 100, true, 25));
    EXPECT_DOUBLE_EQ(fixture.ruler.tickStep(0, unitWidth(), true), 10.0);
    const QList<int> positions = fixture.ruler.bigTickPositions();
    const QList<double> values = fixture.ruler.cachedTicks();
    // Depth rises to 25 and comes back: path 30 reads 50 - 30 = 20, path 50 reads 0, path 70 reads
    // 20 again, and path 80 turns at the second wall to 100 - 80 = 20.
    const QList<double> expected{-10, 0, 10, 20, 20, 10, 0, 10, 20, 20};
    ASSERT_GE(values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-9) << i;
    // The second 20 lies ten units of path after the first: the far wall at 25 is half-way.
    const int unit = unitWidth();
    EXPECT_EQ(positions[3], 2 * unit);
    EXPECT_EQ(positions[4], 3 * unit);
    // The medium tick in the middle marks the wall itself at path 25, with four small ticks on
    // either side.
    EXPECT_EQ(subTicksBetween(fixture.image(), positions[3], positions[4]),
              QList<int>({11, 11, 11, 11, 21, 11, 11, 11, 11}));
}

TEST(RulerTest, foldedRulerWhoseStepStaysAboveTheFoldEndsItsTickList)
{
    Interpolator map;
    map.setInterpolant(new SquareInterpolant);
    map.setFolded(true);
    map.setFoldDepth(1.0);
    RulerFixture fixture(map);
    // The fold depth is 1 and the step is larger, so stepping by depth never meets another tick
    // before the fold. The list therefore needs a bound of its own.
    EXPECT_GT(fixture.ruler.tickStep(0, unitWidth(), true), 1.0);
    const QList<int> positions = fixture.ruler.bigTickPositions();
    // The bound is the ruler's length in pixels, one tick for each.
    EXPECT_LE(positions.size(), 10 * unitWidth() + 1);
    const QList<double> endless = fixture.ruler.tickValues(20, 0, 100, false);
    EXPECT_LE(endless.size(), 10 * unitWidth() + 1);
    EXPECT_FALSE(fixture.image().isNull());
}

TEST(RulerTest, backgroundIsTheAxisColourWhileFocusedAndDarkerOtherwise)
{
    RulerFixture fixture(linearMap(0, 100));
    const QColor axisColour = fixture.ruler.axis().color();
    // Big ticks fill the lowest 30 of 40 rows, up to row 10, so row 2 is above them.
    const QPoint clear(fixture.ruler.width() / 2 + 3, 2);
    EXPECT_EQ(fixture.image().pixel(clear), axisColour.darker(200).rgb());

    fixture.ruler.setFocusPolicy(Qt::StrongFocus);
    fixture.ruler.show();
    // Qt gives a widget the keyboard focus only in the active window, so the window is activated
    // first. The assertion stops the test if that fails, as the colour below would then mean
    // nothing.
    QApplication::setActiveWindow(&fixture.ruler);
    fixture.ruler.setFocus();
    ASSERT_TRUE(fixture.ruler.hasFocus());
    EXPECT_EQ(fixture.image().pixel(clear), axisColour.rgb());
}

TEST(RulerTest, ticksHangFromTheEdgeThatFacesTheView)
{
    const int big = 30; // round(0.75 x 39) + 1
    {
        RulerFixture bottom(linearMap(0, 100), zor::datatype::Millimetre, 0);
        const QImage image = bottom.image();
        const int x = bottom.ruler.bigTickPositions()[2];
        int run = 0;
        // On side 0 ticks start at row 0, so white pixels are counted from the top down to the
        // tick's length; the far edge must stay free.
        for (int y = 0; y < image.height(); ++y)
            run += image.pixel(x, y) == rulerWhite && y <= big ? 1 : 0;
        EXPECT_GE(run, big - 1);
        EXPECT_NE(image.pixel(x, image.height() - 1), rulerWhite);
    }
    {
        RulerFixture left(linearMap(0, 100), zor::datatype::Millimetre, 3);
        const QImage image = left.image();
        const int y = left.ruler.bigTickPositions()[2];
        int run = 0;
        // Side 3 has its ticks on the right-hand edge, so the run is followed from the last column
        // to the left.
        for (int x = image.width() - 1; x >= 0 && image.pixel(x, y) == rulerWhite; --x)
            ++run;
        EXPECT_GE(run, big - 1);
        EXPECT_NE(image.pixel(0, y), rulerWhite);
    }
}

TEST(RulerTest, unitSymbolIsDrawnOncePerPaintOnTheFirstLabelThatFits)
{
    RulerFixture fixture(linearMap(0, 100));
    const QImage image = fixture.image();
    const QFontMetrics metrics(fixture.ruler.font());
    const QList<int> positions = fixture.ruler.bigTickPositions();
    const int labelRows = metrics.height();
    // "0mm" at the tick of 0 (the -10 label starts off the ruler), "10" with no unit after it.
    const int zeroEnd = 1 + metrics.horizontalAdvance(QStringLiteral("0"));
    EXPECT_TRUE(
        anyTextIn(image, QRect(zeroEnd + 1, 0, metrics.horizontalAdvance(QStringLiteral("mm")) - 1, labelRows)));
    const int tenEnd = positions[2] + 1 + metrics.horizontalAdvance(QStringLiteral("10"));
    EXPECT_TRUE(anyTextIn(image, QRect(positions[2] + 1, 0, tenEnd - positions[2] - 1, labelRows)));
    // Eight rows are enough to find a symbol and end above row 10, where the big ticks begin; a
    // tick in the area would pass for text.
    EXPECT_FALSE(anyTextIn(image, QRect(tenEnd + 1, 0, metrics.horizontalAdvance(QStringLiteral("mm")) - 1, 8)));
}

TEST(RulerTest, labelAsWideAsItsRoomIsLeftOut)
{
    RulerProbe ruler(nullptr);
    ruler.resize(400, 40);
    const int width = QFontMetrics(ruler.font()).horizontalAdvance(QStringLiteral("12.5"));
    // The label has to be narrower than its room: at equal width it is dropped, and one pixel more
    // lets it appear.
    for (int room : {width, width + 1}) {
        QImage image(400, 40, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(ruler.font());
        // The unit counts as drawn already, so no symbol is added and the measured width of "12.5"
        // is the full width of the label.
        bool unitDrawn = true;
        QTransform frame;
        frame.translate(0, 20);
        ruler.drawLabel(painter, frame, 12.5, 10, room, unitDrawn);
        // Painting has to be finished before the image is read.
        painter.end();
        EXPECT_EQ(anyTextIn(image, image.rect()), room > width) << room;
    }
}

TEST(RulerTest, cursorIndicatorOffTheRulerIsNotDrawnButARangeShowsBothBoxes)
{
    RulerFixture fixture(linearMap(0, 100));
    const QRgb red = qRgb(255, 0, 0);
    fixture.ruler.setIndicatorColor(Ruler::CursorIndicator, Qt::red);
    fixture.ruler.setIndicatorPosition(Ruler::CursorIndicator, 1.5);
    fixture.ruler.showIndicator(Ruler::CursorIndicator);
    EXPECT_FALSE(anyPixelOf(fixture.image(), fixture.ruler.rect(), red));

    fixture.ruler.setIndicatorPosition(Ruler::CursorIndicator, 0.5);
    EXPECT_TRUE(anyPixelOf(fixture.image(), fixture.ruler.rect(), red));

    const int length = fixture.ruler.width() - 1;
    fixture.ruler.setIndicatorShape(Ruler::CursorIndicator, Ruler::RangeShape);
    fixture.ruler.setIndicatorPosition(Ruler::CursorIndicator, 0.25);
    // This puts the second end one pixel past the last one. A single cursor off the ruler is left
    // out, but the box of a range end still shows where it overlaps the ruler.
    fixture.ruler.setIndicatorSecondPosition(Ruler::CursorIndicator, 1.0 + 1.0 / length);
    const QImage image = fixture.image();
    const int quarter = qRound(0.25 * length);
    EXPECT_TRUE(anyPixelOf(image, QRect(quarter - 1, 5, 3, 5), red));
    EXPECT_TRUE(anyPixelOf(image, QRect(length - 1, 5, 2, 5), red));
}

TEST(RulerTest, dragMovesAMovableIndicatorBeyondTheEnds)
{
    RulerFixture fixture(linearMap(0, 100));
    fixture.ruler.setIndicatorPosition(Ruler::CursorIndicator, 0.9);
    fixture.ruler.setIndicatorMovable(Ruler::CursorIndicator, true);
    fixture.ruler.showIndicator(Ruler::CursorIndicator);
    QSignalSpy moved(&fixture.ruler, &Ruler::signalIndicatorMoved);
    const int length = fixture.ruler.width() - 1;
    const int x = qRound(0.9 * length);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fixture.ruler, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(x + length / 2, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fixture.ruler, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x + length / 2, 10), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&fixture.ruler, &release);
    // Press and release send no signal; the one counted comes from the move.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].value<Ruler::Indicator>(), Ruler::CursorIndicator);
    // The position is not held to the ruler: 0.9 plus half the length is about 1.4, which the map
    // turns into a value of about 140.
    EXPECT_NEAR(fixture.ruler.indicatorFraction(Ruler::CursorIndicator), double(x + length / 2) / length, 1e-9);
    EXPECT_GT(fixture.ruler.indicatorValue(Ruler::CursorIndicator), 100.0);
}

TEST(RulerTest, settingTheSameValuesAgainKeepsTheCachedTicks)
{
    const Interpolator map = linearMap(0, 100);
    RulerFixture fixture(map);
    QSignalSpy changed(&fixture.ruler, &Ruler::bigTicksChanged);
    fixture.image();
    ASSERT_EQ(changed.count(), 1);
    // A separate but equal copy must be seen as no change, otherwise the ticks would be computed
    // again each time the same map is set.
    fixture.ruler.setInterpolator(Interpolator(map));
    EXPECT_FALSE(fixture.ruler.cachedTicks().isEmpty());
    fixture.ruler.setUnit(zor::datatype::Millimetre);
    EXPECT_FALSE(fixture.ruler.cachedTicks().isEmpty());
    fixture.ruler.setSide(1);
    EXPECT_FALSE(fixture.ruler.cachedTicks().isEmpty());
    fixture.ruler.setAxis(zor::cursor::Axis(zor::enums::Axis::X));
    fixture.image();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(fixture.ruler.cachedTicks().isEmpty());

    fixture.ruler.setUnit(zor::datatype::Inch);
    // A real change empties the cache at once, but the signal waits for the next paint, which
    // fills it again.
    EXPECT_TRUE(fixture.ruler.cachedTicks().isEmpty());
    fixture.image();
    EXPECT_EQ(changed.count(), 2);
    // Hiding the ruler sends the signal by itself, without a paint.
    fixture.ruler.hideRuler();
    EXPECT_EQ(changed.count(), 3);
}

TEST(RulerTest, inchesAndFeetStepThroughBinaryFractions)
{
    struct Case
    {
        int unit;
        double span;
        double step;
    } cases[] = {
        {zor::datatype::Millimetre, 0.1, 0.01}, {zor::datatype::Inch, 0.1, 0.005}, {zor::datatype::Foot, 0.1, 0.005},
        {zor::datatype::Millimetre, 1, 0.1},    {zor::datatype::Inch, 1, 0.125},   {zor::datatype::Foot, 1, 0.125},
    };
    for (const Case& c : cases) {
        RulerFixture fixture(linearMap(0, c.span), c.unit);
        EXPECT_DOUBLE_EQ(fixture.ruler.stepFor(0, unitWidth()), c.step) << c.unit << " " << c.span;
    }
}

TEST(RulerTest, minimumThicknessIsTwoFontLinesLessFive)
{
    Ruler ruler(nullptr, 0, zor::cursor::Axis(zor::enums::Axis::X));
    // A font 15 pixels high, for example, gives 2 x 15 - 5 = 25. The minimum applies across the
    // ruler, so it is a height for side 0 and must become a width when `setSide` turns the ruler
    // upright.
    const int across = 2 * QFontMetrics(ruler.font()).height() - 5;
    EXPECT_EQ(ruler.font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(ruler.minimumSize(), QSize(0, across));
    ruler.setSide(3);
    EXPECT_EQ(ruler.minimumSize(), QSize(across, 0));
}
