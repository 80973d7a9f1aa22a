/*
 * Checks how paletteGradientStops maps a palette, laid between two positions a and b, onto
 * gradient stops on the axis from 0 to 1. The tests call it directly, and where a whole list is
 * compared the number, order, positions and colours of the stops must all match exactly. One-sided
 * cases cut the palette at the axis ends, symmetric ones mirror it about 0.5, and the rest cover
 * truncation, palettes with a single position and empty input.
 */
#include "layout/style/PaletteGradientStops.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using zor::gui::paletteGradientStops;

const QGradientStops redBlue{{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::blue)}};

// QColor::name() gives #rrggbb without alpha, so lists that differ in alpha alone print alike in a
// failure message.
std::string text(const QGradientStops& stops)
{
    std::string s;
    for (const QGradientStop& stop : stops)
        s += "(" + std::to_string(stop.first) + " " + stop.second.name().toStdString() + ")";
    return s;
}

TEST(PaletteGradientStopsTest, oneSidedOnTheWholeAxisIsTheInput)
{
    EXPECT_EQ(paletteGradientStops(redBlue, 0.0, 1.0, false), redBlue);
}

TEST(PaletteGradientStopsTest, oneSidedCutsAtTheAxisWithTheMixedColour)
{
    // The palette runs from -1 to 1, so the axis starts halfway into it: w = 0.5, and 255 * 0.5 =
    // 127.5 is cut to 127.
    const QGradientStops out = paletteGradientStops(redBlue, -1.0, 1.0, false);
    const QGradientStops expected{{0.0, QColor(127, 0, 127)}, {1.0, QColor(Qt::blue)}};
    EXPECT_EQ(out, expected) << text(out);
}

TEST(PaletteGradientStopsTest, oneSidedCutsAtTheHighEndToo)
{
    const QGradientStops out = paletteGradientStops(redBlue, 0.0, 2.0, false);
    const QGradientStops expected{{0.0, QColor(Qt::red)}, {1.0, QColor(127, 0, 127)}};
    EXPECT_EQ(out, expected) << text(out);
}

TEST(PaletteGradientStopsTest, paletteBeyondTheAxisGivesItsLastColour)
{
    // The palette starts at 2, past the axis end at 1, yet both ends take its last colour and not
    // its first.
    const QGradientStops out = paletteGradientStops(redBlue, 2.0, 3.0, false);
    const QGradientStops expected{{0.0, QColor(Qt::blue)}, {1.0, QColor(Qt::blue)}};
    EXPECT_EQ(out, expected) << text(out);
}

TEST(PaletteGradientStopsTest, symmetricMirrorsAPaletteOfTwoEndColours)
{
    const QGradientStops out = paletteGradientStops(redBlue, 0.0, 1.0, true);
    // Both halves meet in red at 0.5. The comparison goes stop by stop, so the four coinciding
    // stops in the middle must all be there.
    const QGradientStops expected{{0.0, QColor(Qt::blue)}, {0.5, QColor(Qt::red)}, {0.5, QColor(Qt::red)},
                                  {0.5, QColor(Qt::red)},  {0.5, QColor(Qt::red)}, {1.0, QColor(Qt::blue)}};
    EXPECT_EQ(out, expected) << text(out);
}

TEST(PaletteGradientStopsTest, symmetricKeepsAPaletteOfEqualEndColoursAndReflectsItsUpperHalf)
{
    const QGradientStops grey{{0.0, QColor(Qt::white)}, {0.5, QColor(Qt::black)}, {1.0, QColor(Qt::white)}};
    const QGradientStops out = paletteGradientStops(grey, 0.0, 1.0, true);
    const QGradientStops expected{
        {0.0, QColor(Qt::white)}, {0.5, QColor(Qt::black)}, {0.5, QColor(Qt::black)}, {1.0, QColor(Qt::white)}};
    EXPECT_EQ(out, expected) << text(out);
}

TEST(PaletteGradientStopsTest, mixedComponentsAreCutTowardsZero)
{
    // w = 0.502: 255 * 0.498 = 126.99 for red, 255 * 0.502 = 128.01 for blue.
    const QGradientStops stops{{0.0, QColor(255, 0, 0)}, {1.0, QColor(0, 0, 255)}};
    // The palette is 1 / 0.502 long and position 0 lies 1 into it, which makes w = 0.502. Rounding
    // to nearest would give 127 for red.
    const QGradientStops out = paletteGradientStops(stops, -1.0, 1.0 / 0.502 - 1.0, false);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.first().first, 0.0);
    EXPECT_EQ(out.first().second.red(), 126);
    EXPECT_EQ(out.first().second.blue(), 128);
}

TEST(PaletteGradientStopsTest, onePositionPalettesTakeOneColourInsteadOfDividingByZero)
{
    const QGradientStops one{{0.3, QColor(Qt::green)}};
    const QGradientStops flat{{0.3, QColor(Qt::red)}, {0.3, QColor(Qt::green)}, {0.3, QColor(Qt::blue)}};
    for (bool symmetric : {false, true}) {
        const QGradientStops expected{{0.0, QColor(Qt::green)}, {1.0, QColor(Qt::green)}};
        EXPECT_EQ(paletteGradientStops(one, 0.0, 1.0, symmetric), expected);
    }
    // The middle colour when symmetric and a >= 1, the last otherwise.
    EXPECT_EQ(paletteGradientStops(flat, 1.0, 2.0, true),
              (QGradientStops{{0.0, QColor(Qt::green)}, {1.0, QColor(Qt::green)}}));
    EXPECT_EQ(paletteGradientStops(flat, 0.0, 1.0, true),
              (QGradientStops{{0.0, QColor(Qt::blue)}, {1.0, QColor(Qt::blue)}}));
}

TEST(PaletteGradientStopsTest, emptyInputGivesNoStops)
{
    EXPECT_TRUE(paletteGradientStops(QGradientStops(), 0.0, 1.0, false).isEmpty());
    EXPECT_TRUE(paletteGradientStops(QGradientStops(), 0.0, 1.0, true).isEmpty());
}

} // namespace
