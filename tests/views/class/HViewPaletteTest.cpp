/*
 * Checks how setPalette turns a named entry of globalViewPalettes into the view's table of 8193
 * colours. SetUp replaces the process-wide collection with two known palettes and TearDown puts
 * the old one back. The tests pass a name, two limits, a reference scale and a force flag, then
 * read the table in viewState: ramp colours up to index 8189, with 4092 as the middle of 0 to
 * 8184, and three special colours at the end.
 */
#include "views/class/HView.h"

#include "layout/palette/GlobalViewPalettes.h"
#include "views/ViewsTestKit.h"
#include "views/class/TestView.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace zor;
using namespace zor::views::test;

namespace {

const QColor paletteTestFirst(255, 0, 0);
const QColor paletteTestLast(0, 0, 255);

// Two palettes in the collection, "Rainbow" among them, for the life of a test.
class HViewPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The collection is global to the process, so it is copied before being cleared; otherwise
        // later tests would see these palettes.
        saved = globalViewPalettes();
        globalViewPalettes().clear();
        HColorPalette rainbow;
        rainbow.name = QStringLiteral("Rainbow");
        rainbow.stops = {{0.0, QColor(0, 255, 0)}, {1.0, QColor(255, 255, 255)}};
        globalViewPalettes().insert(rainbow.name, rainbow);
        HColorPalette ramp;
        ramp.name = QStringLiteral("Ramp");
        ramp.stops = {{0.0, paletteTestFirst}, {1.0, paletteTestLast}};
        // Three colours that differ from each other and from the ramp, so that a swapped index in
        // the table's tail shows up.
        ramp.noDataColor = QColor(1, 2, 3);
        ramp.noIftColor = QColor(4, 5, 6);
        ramp.filteredColor = QColor(7, 8, 9);
        globalViewPalettes().insert(ramp.name, ramp);
    }
    void TearDown() override { globalViewPalettes() = saved; }

    // A reference to the live table: a later setPalette or a direct write to viewState is visible
    // without asking for anything but table() again.
    const QVector<QRgb>& table() { return view.viewState().colorTable; }

    // Allows two steps per channel for rounding in the interpolation and ignores alpha.
    static bool near(QRgb rgb, const QColor& color)
    {
        return std::abs(qRed(rgb) - color.red()) <= 2 && std::abs(qGreen(rgb) - color.green()) <= 2 &&
               std::abs(qBlue(rgb) - color.blue()) <= 2;
    }

    QMap<QString, HColorPalette> saved;
    // A member, hence built before SetUp swaps the palettes and destroyed after TearDown has
    // restored them.
    TestView view{QStringLiteral("noFile"), {}};
};

} // namespace

TEST_F(HViewPaletteTest, aRectifiedViewLaysThePaletteOutOnBothSidesOfTheMiddle)
{
    view.setRectification(2);
    view.setPalette(QStringLiteral("Ramp"), 0, 100, 100, false);
    // An ASSERT, because the indexes read below would be out of range in a smaller table.
    ASSERT_EQ(table().size(), 8193);
    EXPECT_TRUE(near(table()[4092], paletteTestFirst)) << std::hex << table()[4092];
    // Both ends, 4092 - 4092 = 0 and 4092 + 4092 = 8184, carry the last colour, while the middle
    // has the first.
    EXPECT_TRUE(near(table()[0], paletteTestLast)) << std::hex << table()[0];
    EXPECT_TRUE(near(table()[8184], paletteTestLast)) << std::hex << table()[8184];
}

TEST_F(HViewPaletteTest, anUnrectifiedAmplitudeViewPlacesTheRampByItsReferenceScale)
{
    view.setPalette(QStringLiteral("Ramp"), 0, 100, 100, false);
    // Without rectification the ramp runs once across the table. 2040 and 6140 lie just outside
    // the quarter points 2046 and 6138 of the range 0 to 8184, and there the end colours are
    // already reached.
    for (int i : {0, 1000, 2040})
        EXPECT_TRUE(near(table()[i], paletteTestFirst)) << i << " " << std::hex << table()[i];
    for (int i : {6140, 7000, 8184})
        EXPECT_TRUE(near(table()[i], paletteTestLast)) << i << " " << std::hex << table()[i];
    // The middle is a blend, so it matches neither end.
    EXPECT_FALSE(near(table()[4092], paletteTestFirst));
    EXPECT_FALSE(near(table()[4092], paletteTestLast));

    // Colouring by depth takes the symmetric form whatever the rectification.
    view.setDepthMode(true);
    // The name and limits repeat the first call, so the force flag is what guarantees a rebuild.
    view.setPalette(QStringLiteral("Ramp"), 0, 100, 100, true);
    EXPECT_TRUE(near(table()[4092], paletteTestFirst));
}

TEST_F(HViewPaletteTest, theTableEndsWithTheRampsEndColourAndTheThreeSpecialColours)
{
    view.setPalette(QStringLiteral("Ramp"), 0, 100, 100, false);
    for (int i = 8184; i < 8190; ++i)
        EXPECT_EQ(table()[i], table()[8184]) << i;
    // The tail has a fixed order: no data at 8190, no IFT at 8191, filtered at 8192.
    EXPECT_EQ(table()[8190], qRgb(1, 2, 3));
    EXPECT_EQ(table()[8191], qRgb(4, 5, 6));
    EXPECT_EQ(table()[8192], qRgb(7, 8, 9));
}

TEST_F(HViewPaletteTest, anUnchangedPaletteIsNotRebuiltUnlessForced)
{
    view.setPalette(QStringLiteral("Ramp"), 10, 90, 100, false);
    const QRgb built = table()[100];
    // A foreign colour is planted as a marker: it survives a skipped call and is overwritten by a
    // rebuild.
    view.viewState().colorTable[100] = 0xFF123456u;
    // The limits are compared with a tolerance, so a difference of 1e-10 still counts as
    // unchanged.
    view.setPalette(QStringLiteral("Ramp"), 10 + 1e-10, 90, 100, false);
    EXPECT_EQ(table()[100], 0xFF123456u);
    // The reference scale alone does not count as a change.
    view.setPalette(QStringLiteral("Ramp"), 10, 90, 150, false);
    EXPECT_EQ(table()[100], 0xFF123456u);
    view.setPalette(QStringLiteral("Ramp"), 10, 90, 100, true);
    EXPECT_EQ(table()[100], built);
    view.viewState().colorTable[100] = 0xFF123456u;
    // A changed limit, 80 instead of 90, is enough to rebuild without force.
    view.setPalette(QStringLiteral("Ramp"), 10, 80, 100, false);
    EXPECT_NE(table()[100], 0xFF123456u);
}

TEST_F(HViewPaletteTest, anUnknownPaletteFallsBackToRainbow)
{
    {
        ErrorLog log;
        view.setPalette(QStringLiteral("NoSuch"), 0, 100, 100, false);
        EXPECT_NE(log.take().find("palette \"NoSuch\" does not exist, reverting to Rainbow palette"),
                  std::string::npos);
    }
    // The state keeps the name of the palette in use, not the one asked for.
    EXPECT_EQ(view.viewState().paletteName, QStringLiteral("Rainbow"));
    EXPECT_TRUE(near(table()[0], QColor(0, 255, 0)));
    // Told once: the same missing palette asked again logs nothing.
    {
        ErrorLog again;
        // Force here and a new lower limit in the next call both get past the unchanged check, so
        // the silence does not come from a skipped call.
        view.setPalette(QStringLiteral("NoSuch"), 0, 100, 100, true);
        view.setPalette(QStringLiteral("NoSuch"), 10, 100, 100, false);
        EXPECT_EQ(again.take().find("does not exist"), std::string::npos);
    }

    // Without "Rainbow" either the view draws at once with a grey ramp, never with an empty table.
    globalViewPalettes().remove(QStringLiteral("Rainbow"));
    view.setPalette(QStringLiteral("Other"), 0, 100, 100, false);
    // The name still reads "Rainbow" although the collection no longer holds it.
    EXPECT_EQ(view.viewState().paletteName, QStringLiteral("Rainbow"));
    ASSERT_EQ(table().size(), 8193);
    for (int i : {0, 4095, 8189})
        EXPECT_TRUE(qRed(table()[i]) == qGreen(table()[i]) && qGreen(table()[i]) == qBlue(table()[i])) << i;
    // Differing ends show a real ramp and not one flat grey.
    EXPECT_NE(table()[0], table()[8189]);
}
