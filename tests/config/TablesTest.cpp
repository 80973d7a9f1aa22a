/*
 * Checks fixed lookup tables: wave velocities by material name, and the legacy filter bands that
 * turn a frequency into a band name. The tables are reached through static functions, so no file
 * or transaction is needed.
 */
#include "config/inspection/FilterSettingSelection.h"
#include "config/part/Part.h"

#include <gtest/gtest.h>

using zor::config::FilterSettingSelection;
using zor::config::Part;

TEST(MaterialTablesTest, tablesHoldTheirMaterialsWithSteelFromTheDefaults)
{
    const Part::VelocityTable& longitudinal = *Part::longWaveVelocities();
    const Part::VelocityTable& shear = *Part::shearWaveVelocities();
    EXPECT_EQ(longitudinal.size(), 31);
    EXPECT_EQ(shear.size(), 30);
    // The plain "Steel" entries must equal the part's default velocities; the graded steels have
    // figures of their own.
    EXPECT_EQ(longitudinal.value(QStringLiteral("Steel")), Part::defaultLongWaveVelocity);
    EXPECT_EQ(shear.value(QStringLiteral("Steel")), Part::defaultShearWaveVelocity);
    EXPECT_EQ(longitudinal.value(QStringLiteral("Steel, 1020")), 5.89);
    EXPECT_EQ(shear.value(QStringLiteral("Steel, 1020")), 3.24);
    EXPECT_EQ(longitudinal.value(QStringLiteral("Air")), 3.3);
    // A second call returns the same address, so the table is shared and not rebuilt per call.
    EXPECT_EQ(Part::longWaveVelocities(), &longitudinal);
}

TEST(MaterialTablesTest, namesMatchExactly)
{
    const Part::VelocityTable& longitudinal = *Part::longWaveVelocities();
    const Part::VelocityTable& shear = *Part::shearWaveVelocities();
    // Case and punctuation count: the key is "Steel, 302"-style text with a comma, not "Steel
    // 302".
    EXPECT_FALSE(longitudinal.contains(QStringLiteral("steel")));
    EXPECT_FALSE(longitudinal.contains(QStringLiteral("Steel 302")));
    // Gases and liquids carry no shear waves, so these two appear in the longitudinal table only.
    for (const char* name : {"Air", "Glycerine"}) {
        EXPECT_TRUE(longitudinal.contains(QLatin1String(name)));
        EXPECT_FALSE(shear.contains(QLatin1String(name)));
    }
    EXPECT_FALSE(longitudinal.contains(QStringLiteral("Glass")));
    EXPECT_TRUE(shear.contains(QStringLiteral("Glass")));
    EXPECT_TRUE(longitudinal.contains(QStringLiteral("Glass (plate)")));
    EXPECT_TRUE(shear.contains(QStringLiteral("Glass (plate)")));
}

TEST(LegacyFilterBandsTest, firstBandInKeyOrderThatHoldsTheFrequencyGivesItsName)
{
    EXPECT_EQ(FilterSettingSelection::legacyFilterBands()->size(), 10);
    // A band reaches beyond the figure in its name: 1.6 MHz gives "_1.0_MHz" and 22 MHz gives
    // "_15.0_MHz".
    const struct
    {
        double hertz;
        const char* band;
    } cases[] = {{1600000, "_1.0_MHz"}, {3500000, "WIDE"},    {5000000, "_5.0_MHz"},   {8000000, "_7.5_MHz"},
                 {25000000, ""},        {220000, "_0.5_MHz"}, {22000000, "_15.0_MHz"}, {100, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FilterSettingSelection::legacyBandOf(c.hertz), QLatin1String(c.band)) << c.hertz;
}
