/*
 * Checks the DGS diagram tables through their two lookups: a distance for each of 44 columns and a
 * gain for each of 39 rows and 44 columns. An index outside the tables gives 0.
 */
#include "config/curve/DgsDiagram.h"

#include <gtest/gtest.h>

using zor::dgsDiagramDistance;
using zor::dgsDiagramGain;

TEST(DgsDiagramTest, theDistancesRunFromSevenTenthsToAHundredNearFields)
{
    EXPECT_DOUBLE_EQ(dgsDiagramDistance(0), 0.7);
    EXPECT_DOUBLE_EQ(dgsDiagramDistance(3), 1.0);
    EXPECT_DOUBLE_EQ(dgsDiagramDistance(43), 100);
    EXPECT_DOUBLE_EQ(dgsDiagramDistance(44), 0);
    // The conversion wraps to the largest unsigned value, so a negative index must end up out of
    // range too.
    EXPECT_DOUBLE_EQ(dgsDiagramDistance(unsigned(-1)), 0);
    for (unsigned c = 1; c < 44; ++c)
        EXPECT_LT(dgsDiagramDistance(c - 1), dgsDiagramDistance(c)) << c;
}

TEST(DgsDiagramTest, theGainsAreTheDiagramsAndNothingOutsideIt)
{
    EXPECT_DOUBLE_EQ(dgsDiagramGain(0, 0), 2);
    EXPECT_DOUBLE_EQ(dgsDiagramGain(1, 43), 124.1);
    EXPECT_DOUBLE_EQ(dgsDiagramGain(38, 3), 2.4);
    EXPECT_DOUBLE_EQ(dgsDiagramGain(38, 43), 60.8);
    EXPECT_DOUBLE_EQ(dgsDiagramGain(39, 0), 0);
    EXPECT_DOUBLE_EQ(dgsDiagramGain(0, 44), 0);
    EXPECT_DOUBLE_EQ(dgsDiagramGain(unsigned(-1), unsigned(-1)), 0);
}

// Sums worked out from the printed tables: a value copied wrongly changes them.
TEST(DgsDiagramTest, everyValueIsCarriedAsPrinted)
{
    // The tolerances only leave room for the rounding of 1716 and 44 additions; a single entry off
    // by 0.1 would exceed them.
    double gains = 0;
    for (unsigned r = 0; r < 39; ++r)
        for (unsigned c = 0; c < 44; ++c)
            gains += dgsDiagramGain(r, c);
    double distances = 0;
    for (unsigned c = 0; c < 44; ++c)
        distances += dgsDiagramDistance(c);
    EXPECT_NEAR(gains, 65141.3, 1e-6);
    EXPECT_NEAR(distances, 1127.1, 1e-9);
}
