/*
 * Checks what a palette ruler paints, how its threshold range reacts to the mouse and to the
 * menu's actions, and how its tool tips read. Most tests build a `PaletteFixture`, set a palette
 * or place the range ends directly through the probe, then read pixels, end positions or signals.
 * Ends are held in pixels along the ruler, 0 to 100 here, while the setters of the base ruler take
 * fractions. The menu test needs a real main window around the ruler, because two entries end in
 * slots of that window.
 */
#include "views/class/PaletteRuler.h"

#include "param/model/Units.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zor::interpolation::Interpolator;
using zor::math::Vector2d;

class PaletteRulerProbe : public PaletteRuler
{
public:
    using PaletteRuler::PaletteRuler;
    using PaletteRuler::rangeToolTip;
    double first() const { return mIndicators[ThresholdIndicator].position; }
    double second() const { return mIndicators[ThresholdIndicator].secondPosition; }
    // Writes the ends in pixels past the ruler's own setters, so no signal is sent and signal
    // counts cover just the action under test.
    void setEnds(double first, double second)
    {
        mIndicators[ThresholdIndicator].position = first;
        mIndicators[ThresholdIndicator].secondPosition = second;
    }
};

// A palette ruler 101 pixels long (L = 100) with the frame's threshold range from the middle to the end.
struct PaletteFixture
{
    explicit PaletteFixture(int side = 1, int unit = zor::datatype::Millimetre)
        : ruler(nullptr, side, zor::cursor::Axis(zor::enums::Axis::X))
    {
        // The size comes first so that the fractions set below meet their final length. With 101
        // pixels the last one has index 100, and 0.5 falls exactly on pixel 50.
        if (side == 2 || side == 3)
            ruler.resize(40, 101);
        else
            ruler.resize(101, 40);
        // A grab of a widget never shown sends it a resize each time, which empties the cache.
        ruler.show();
        Interpolator map;
        map.setLinear(Vector2d(0, 0), Vector2d(1, 50));
        ruler.setInterpolator(map);
        ruler.setUnit(unit);
        ruler.setIndicatorColor(Ruler::ThresholdIndicator, Qt::cyan);
        ruler.setIndicatorPosition(Ruler::ThresholdIndicator, 0.5);
        ruler.setIndicatorSecondPosition(Ruler::ThresholdIndicator, 1.0);
        ruler.setIndicatorShape(Ruler::ThresholdIndicator, Ruler::RangeShape);
        ruler.showIndicator(Ruler::ThresholdIndicator);
        ruler.setIndicatorMovable(Ruler::ThresholdIndicator, true);
    }
    QImage image() { return ruler.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // Sends a mouse event at a distance along the ruler: x for a horizontal one, y from the top
    // for sides 2 and 3. As in Qt's own events, a move carries no button but keeps it in the held
    // set, and a release no longer holds it.
    void send(QEvent::Type type, int along, Qt::MouseButton button = Qt::LeftButton)
    {
        const bool vertical = ruler.side() == 2 || ruler.side() == 3;
        const QPointF at = vertical ? QPointF(10, along) : QPointF(along, 10);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(&ruler, &event);
    }
    PaletteRulerProbe ruler;
};

const QGradientStops redToBlue{{0.0, QColor(255, 0, 0)}, {1.0, QColor(0, 0, 255)}};

} // namespace

TEST(PaletteRulerTest, gradientRunsLeftToRightOrBottomToTopAndHalfShowsItsUpperHalf)
{
    PaletteFixture horizontal(1);
    // The fixture's range reaches up to pixel 100, where colours are read, so it is hidden first.
    horizontal.ruler.hideIndicators();
    horizontal.ruler.setPalette(redToBlue, false, 100);
    QImage image = horizontal.image();
    EXPECT_GT(qRed(image.pixel(0, 2)), 240);
    EXPECT_GT(qBlue(image.pixel(100, 2)), 240);

    horizontal.ruler.setPalette(redToBlue, true, 100);
    image = horizontal.image();
    // With the half flag the left end starts at the palette's midpoint, where red and blue are
    // both about 128.
    EXPECT_NEAR(qRed(image.pixel(0, 2)), 128, 4);
    EXPECT_NEAR(qBlue(image.pixel(0, 2)), 128, 4);
    EXPECT_GT(qBlue(image.pixel(100, 2)), 240);

    PaletteFixture vertical(2);
    vertical.ruler.hideIndicators();
    vertical.ruler.setPalette(redToBlue, false, 100);
    image = vertical.image();
    // On a vertical ruler y grows downwards, so the first stop is found near row 99 and the last
    // near row 1.
    EXPECT_GT(qRed(image.pixel(25, 99)), 240);
    EXPECT_GT(qBlue(image.pixel(25, 1)), 240);
}

TEST(PaletteRulerTest, ticksAreGrey170DrawnInDifferenceOverThePalette)
{
    struct Case
    {
        QColor palette;
        // Difference mode gives |170 - 0| = 170 over black and |170 - 255| = 85 over white, so
        // ticks stay visible on both.
        QRgb tick;
    } cases[] = {{Qt::black, qRgb(170, 170, 170)}, {Qt::white, qRgb(85, 85, 85)}};
    for (const Case& c : cases) {
        PaletteFixture fixture(1);
        fixture.ruler.hideIndicators();
        fixture.ruler.setPalette({{0.0, c.palette}, {1.0, c.palette}}, false, 100);
        const QImage image = fixture.image();
        const QList<int> ticks = fixture.ruler.bigTickPositions();
        ASSERT_GE(ticks.size(), 2);
        // Row 38 is close to the edge the ticks start from. A tick in column 0 is passed over for
        // the next one.
        EXPECT_EQ(image.pixel(ticks[1] == 0 ? ticks[2] : ticks[1], 38), c.tick) << c.palette.name().toStdString();
    }
}

TEST(PaletteRulerTest, thresholdRangeKeepsItsColourOverThePalette)
{
    PaletteFixture fixture(1);
    fixture.ruler.setPalette({{0.0, Qt::white}, {1.0, Qt::white}}, false, 100);
    const QImage image = fixture.image();
    // Drawn in difference mode like the ticks, cyan over white would come out red; plain cyan
    // shows that the range is painted normally.
    EXPECT_EQ(image.pixel(50, 20), QColor(Qt::cyan).rgb());
    EXPECT_EQ(image.pixel(99, 20), QColor(Qt::cyan).rgb());
}

TEST(PaletteRulerTest, expandAndShrinkMoveBothEndsByATenthWithoutLimits)
{
    PaletteFixture fixture;
    QSignalSpy moved(&fixture.ruler, &Ruler::signalIndicatorMoved);
    fixture.ruler.resetIndicator();
    EXPECT_EQ(fixture.ruler.first(), 0);
    EXPECT_EQ(fixture.ruler.second(), 100);
    fixture.ruler.expandIndicator();
    // The tenth is taken of the ruler's length, not of the range: 100 / 10 = 10 pixels at each
    // end, and the result may leave the ruler.
    EXPECT_EQ(fixture.ruler.first(), -10);
    EXPECT_EQ(fixture.ruler.second(), 110);
    fixture.ruler.setEnds(40.7, 60.2);
    fixture.ruler.shrinkIndicator();
    // Fractions of a pixel are dropped: 40.7 counts as 40 and 60.2 as 60, so ten pixels inwards
    // bring both ends to 50. Rounding 40.7 up would give 51.
    EXPECT_EQ(fixture.ruler.first(), 50);
    EXPECT_EQ(fixture.ruler.second(), 50);
    // One signal each for reset, expand and shrink; `setEnds` adds none.
    EXPECT_EQ(moved.count(), 3);
    for (const QList<QVariant>& signal : moved)
        EXPECT_EQ(signal[0].value<Ruler::Indicator>(), Ruler::ThresholdIndicator);

    fixture.ruler.setInverted(true);
    fixture.ruler.resetIndicator();
    EXPECT_EQ(fixture.ruler.first(), 100);
    EXPECT_EQ(fixture.ruler.second(), 0);
    fixture.ruler.expandIndicator();
    // Inverted, the first end is the one at 100, so expanding has to add to the first and subtract
    // from the second.
    EXPECT_EQ(fixture.ruler.first(), 110);
    EXPECT_EQ(fixture.ruler.second(), -10);
}

TEST(PaletteRulerTest, lowerEndCannotBeDraggedOntoTheUpperButTheMiddleMovesFreely)
{
    PaletteFixture fixture;
    fixture.ruler.setEnds(20, 60);
    QSignalSpy moved(&fixture.ruler, &Ruler::signalIndicatorMoved);
    fixture.send(QEvent::MouseButtonPress, 20);
    // 60 is the upper end itself and 70 is past it. Both moves are refused without a signal, yet
    // the drag stays alive, so the later move to 45 still works.
    fixture.send(QEvent::MouseMove, 60);
    fixture.send(QEvent::MouseMove, 70);
    EXPECT_EQ(fixture.ruler.first(), 20);
    EXPECT_EQ(moved.count(), 0);
    fixture.send(QEvent::MouseMove, 45);
    EXPECT_EQ(fixture.ruler.first(), 45);
    EXPECT_EQ(moved.count(), 1);
    fixture.send(QEvent::MouseButtonRelease, 45);

    // Pixel 50 is between the ends 45 and 60, so the press takes the whole range. A move of 200
    // shifts both ends to 245 and 260; the length of 15 is kept and the ruler's end does not stop
    // it.
    fixture.send(QEvent::MouseButtonPress, 50);
    fixture.send(QEvent::MouseMove, 250);
    fixture.send(QEvent::MouseButtonRelease, 250);
    EXPECT_EQ(fixture.ruler.first(), 245);
    EXPECT_EQ(fixture.ruler.second(), 260);

    // Vertical rulers keep the lower end below the upper one.
    PaletteFixture vertical(2);
    vertical.ruler.setEnds(80, 30);
    vertical.send(QEvent::MouseButtonPress, 80);
    vertical.send(QEvent::MouseMove, 30);
    EXPECT_EQ(vertical.ruler.first(), 80);
    vertical.send(QEvent::MouseMove, 50);
    EXPECT_EQ(vertical.ruler.first(), 50);
}

TEST(PaletteRulerTest, doubleClickOnTheMiddleResetsTheRange)
{
    PaletteFixture fixture;
    fixture.ruler.setEnds(20, 60);
    fixture.send(QEvent::MouseButtonDblClick, 40);
    EXPECT_EQ(fixture.ruler.first(), 0);
    EXPECT_EQ(fixture.ruler.second(), 100);

    fixture.ruler.setEnds(20, 60);
    // 90 is outside 20 to 60, so this double click must leave the range as it was.
    fixture.send(QEvent::MouseButtonDblClick, 90);
    EXPECT_EQ(fixture.ruler.first(), 20);
}

TEST(PaletteRulerTest, percentToolTipsReadTheRangeOfThePalette)
{
    PaletteFixture fixture(1, zor::datatype::PercentUnit);
    fixture.ruler.setPalette(redToBlue, false, 100);
    fixture.ruler.setEnds(25, 75);
    // A full palette runs from -100 % to 100 %: pixel 25 reads -100 + 200 x 0.25 = -50. The second
    // argument picks the first end (0), the second end (1) or both (2), and the spaces are part of
    // the comparison.
    EXPECT_EQ(fixture.ruler.rangeToolTip(Ruler::ThresholdIndicator, 2), QStringLiteral("-50%  50%"));
    EXPECT_EQ(fixture.ruler.rangeToolTip(Ruler::ThresholdIndicator, 0), QStringLiteral("-50% "));
    EXPECT_EQ(fixture.ruler.rangeToolTip(Ruler::ThresholdIndicator, 1), QStringLiteral("50%"));

    fixture.ruler.setPalette(redToBlue, true, 100);
    fixture.ruler.setEnds(0, 75);
    EXPECT_EQ(fixture.ruler.rangeToolTip(Ruler::ThresholdIndicator, 0), QStringLiteral("0% "));

    PaletteFixture vertical(2, zor::datatype::PercentUnit);
    vertical.ruler.setPalette(redToBlue, true, 100);
    vertical.ruler.setEnds(75, 25);
    // A half palette runs from 0 % to 100 %, and a vertical ruler counts from the bottom: y = 75
    // reads 25 % and y = 25 reads 75 %.
    EXPECT_EQ(vertical.ruler.rangeToolTip(Ruler::ThresholdIndicator, 2), QStringLiteral("25% 75%"));

    PaletteFixture millimetres(1, zor::datatype::Millimetre);
    // For a length unit the values come from the fixture's map of 0 to 50, so 0.25 reads 12.5 and
    // 0.75 reads 37.5.
    millimetres.ruler.setEnds(25, 75);
    EXPECT_EQ(millimetres.ruler.rangeToolTip(Ruler::ThresholdIndicator, 2),
              QStringLiteral("12.5") + zor::datatype::unitSymbol(zor::datatype::Millimetre, false) +
                  QStringLiteral(" 37.5") + zor::datatype::unitSymbol(zor::datatype::Millimetre, false));
}

// Stands in for the application's main window and counts the calls. The ruler is given neither
// this type nor a connection, so the slots have to be found by name at run time; renaming them
// breaks the test. Q_OBJECT in a source file also needs the moc include at the end.
class PaletteRulerWindow : public QMainWindow
{
    Q_OBJECT
public:
    int palettes = 0;
    int properties = 0;
public slots:
    void slotShowPalettesDialog() { ++palettes; }
    void slotViewDisplayProperties() { ++properties; }
};

TEST(PaletteRulerTest, menuOffersItsEntriesInOrderAndReachesTheMainWindow)
{
    PaletteRulerWindow window;
    auto* holder = new QWidget(&window);
    window.setCentralWidget(holder);
    auto* ruler = new PaletteRuler(holder);
    ruler->resize(101, 40);
    QStringList texts;
    QList<bool> icons;
    // The context menu holds up `sendEvent` until it closes, so the timer is queued beforehand and
    // fires in the menu's own event loop. Closing the menu there lets the test go on, and the
    // locals captured by reference are still alive.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            texts << action->text();
            icons << !action->icon().isNull();
        }
        menu->actions()[3]->trigger();
        menu->actions()[4]->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), ruler->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ruler, &event);
    EXPECT_EQ(texts, QStringList({QStringLiteral("&Shrink"), QStringLiteral("&Expand"), QStringLiteral("&Reset"),
                                  QStringLiteral("&Palette Editor"), QStringLiteral("&Properties")}));
    EXPECT_EQ(icons, QList<bool>({false, false, false, true, true}));
    EXPECT_EQ(window.palettes, 1);
    EXPECT_EQ(window.properties, 1);
}

#include "PaletteRulerTest.moc"
