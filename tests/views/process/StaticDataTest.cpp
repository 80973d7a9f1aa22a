/*
 * Pins down constant data used by the views: zero records, arrow symbols and the two tables of
 * tick steps, together with the search that finds the pair a step falls in. The expected indices
 * of the search depend on the table contents, so a change to a table must be carried through to
 * both of the last two tests.
 */
#include "views/process/DirectionSymbols.h"
#include "views/process/TickSteps.h"
#include "views/process/ValuePair.h"
#include "views/process/ValueTriple.h"

#include <gtest/gtest.h>

TEST(StaticDataTest, zeroRecordsHoldOnlyZeros)
{
    EXPECT_EQ(zeroPairInt.first, 0);
    EXPECT_EQ(zeroPairInt.second, 0);
    EXPECT_EQ(zeroPairFloat.second, 0.0f);
    EXPECT_EQ(zeroPairDouble.first, 0.0);
    EXPECT_EQ(zeroTripleInt.third, 0);
    EXPECT_EQ(zeroTripleFloat.second, 0.0f);
    EXPECT_EQ(zeroTripleDouble.first, 0.0);
    EXPECT_EQ(zeroTripleDouble.third, 0.0);
    // Built from the later members, the first starts at 0.
    const ValueTriple<double> triple(2.5, 3.5);
    EXPECT_EQ(triple.first, 0.0);
    EXPECT_EQ(triple.second, 2.5);
    EXPECT_EQ(triple.third, 3.5);
}

TEST(StaticDataTest, directionSymbolsAreTheirCodePoints)
{
    EXPECT_EQ(surfaceSymbol.unicode(), 0x21D2);
    EXPECT_EQ(depthSymbol.unicode(), 0x21D3);
    EXPECT_EQ(metalPathSymbol.unicode(), 0x21D8);
    EXPECT_EQ(correctedSymbol.unicode(), 0x22BB);
}

// Neighbouring pairs share a value: the second of one is the first of the next, so 26 pairs cover
// 27 steps without a gap.
TEST(StaticDataTest, tickStepTablesRunTheSeriesInPairs)
{
    ASSERT_EQ(decimalTickSteps.size(), 26);
    ASSERT_EQ(fractionalTickSteps.size(), 26);
    EXPECT_EQ(decimalTickSteps.first(), qMakePair(0.0001, 0.0002));
    EXPECT_EQ(decimalTickSteps[6], qMakePair(0.01, 0.02));
    EXPECT_EQ(decimalTickSteps.last(), qMakePair(20000.0, 50000.0));
    EXPECT_EQ(fractionalTickSteps[4], qMakePair(0.002, 0.005));
    // Here the fractional table leaves the decimal series: 0.015625 is 1/64. All compared values
    // must be equal to the last bit, as qMakePair compares doubles exactly.
    EXPECT_EQ(fractionalTickSteps[5], qMakePair(0.005, 0.015625));
    EXPECT_EQ(fractionalTickSteps[10], qMakePair(0.25, 0.5));
    EXPECT_EQ(fractionalTickSteps.last(), qMakePair(20000.0, 50000.0));
    for (int i = 1; i < 26; ++i) {
        EXPECT_EQ(decimalTickSteps[i].first, decimalTickSteps[i - 1].second);
        EXPECT_EQ(fractionalTickSteps[i].first, fractionalTickSteps[i - 1].second);
    }
}

TEST(StaticDataTest, aStepOutsideTheSeriesLiesInNoPair)
{
    // A pair includes its first value and excludes its second. So 0.015625 gives fractional pair 6
    // and not 5, and 50000, the end of the last pair, gives -1. The step 0.012 lies in 0.01 to
    // 0.02 of the decimal table but in 0.005 to 0.015625 of the other.
    const struct
    {
        double step;
        int decimal;
        int fractional;
    } cases[] = {{0.00009, -1, -1}, {50000, -1, -1}, {60000, -1, -1},  {0.0001, 0, 0},
                 {0.01, 6, 5},      {0.012, 6, 5},   {0.015625, 6, 6}, {49999, 25, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(tickStepPairIndex(decimalTickSteps, c.step), c.decimal) << c.step;
        EXPECT_EQ(tickStepPairIndex(fractionalTickSteps, c.step), c.fractional) << c.step;
    }
}
