/*
 * Checks the plain sampling arithmetic, which takes numbers and clock sets and needs no open file
 * or device. The functions form a chain: a clock index gives a frequency, range, velocity and
 * frequency give a sample count, that count gives an automatic ratio, and a selector turns into
 * the ratio that divides the count. Most tests walk a table of cases and name the failing row
 * through SCOPED_TRACE.
 */
#include "config/scan/ScanSamplingMath.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zor::config::sampling;
using Clock = zor::enums::ClockFrequency;

namespace {

// Saturated count. It is 4294967295, so it is not rounded up to a multiple of four: the next one
// no longer fits in 32 bits.
constexpr unsigned maxCount = std::numeric_limits<unsigned>::max();

} // namespace

TEST(ScanSamplingTest, clockChoicesGiveTheirFrequencies)
{
    const double expected[] = {50e6, 62.5e6, 65e6, 100e6, 125e6, 200e6};
    for (int clock = 0; clock < 6; ++clock)
        EXPECT_DOUBLE_EQ(clockFrequency(clock), expected[clock]);
    // An index on either side of the table gives 0, a frequency that no listed clock has.
    EXPECT_DOUBLE_EQ(clockFrequency(-1), 0);
    EXPECT_DOUBLE_EQ(clockFrequency(6), 0);
    EXPECT_EQ(clocksWithoutDevice(), (ClockSet{Clock::CLOCK_50_MHZ, Clock::CLOCK_62_5_MHZ, Clock::CLOCK_65_MHZ,
                                               Clock::CLOCK_100_MHZ, Clock::CLOCK_200_MHZ}));
}

TEST(ScanSamplingTest, defaultClockFollowsTheProbeFrequencyAmongTheOfferedOnes)
{
    const ClockSet three{Clock::CLOCK_50_MHZ, Clock::CLOCK_100_MHZ, Clock::CLOCK_200_MHZ};
    const ClockSet slow{Clock::CLOCK_50_MHZ, Clock::CLOCK_100_MHZ};
    const ClockSet odd{Clock::CLOCK_62_5_MHZ, Clock::CLOCK_125_MHZ};
    // With the probe at 3.5 MHz or below the 50 MHz clock wins, 5 and 7 MHz take 100 or 125, and
    // 10 MHz takes 200. If that clock is not offered, the lowest offered one is taken, and an
    // empty set still gives 50 MHz. Adding 1e-10 to 3.5e6 changes nothing, as neighbouring doubles
    // lie about 4.7e-10 apart there; adding 1e-3 does cross the limit.
    const struct
    {
        ClockSet available;
        bool hasProbe;
        double probe;
        Clock::E expected;
    } cases[] = {
        {three, true, 3.5e6, Clock::CLOCK_50_MHZ},
        {three, true, 3.5e6 + 1e-10, Clock::CLOCK_50_MHZ},
        {three, true, 3.5e6 + 1e-3, Clock::CLOCK_100_MHZ},
        {three, true, 5e6, Clock::CLOCK_100_MHZ},
        {three, true, 7e6, Clock::CLOCK_100_MHZ},
        {three, true, 10e6, Clock::CLOCK_200_MHZ},
        {slow, true, 10e6, Clock::CLOCK_50_MHZ},
        {clocksWithoutDevice(), true, 10e6, Clock::CLOCK_200_MHZ},
        {clocksWithoutDevice(), true, 5e6, Clock::CLOCK_100_MHZ},
        {odd, true, 2e6, Clock::CLOCK_62_5_MHZ},
        {odd, true, 5e6, Clock::CLOCK_125_MHZ},
        {odd, true, 10e6, Clock::CLOCK_62_5_MHZ},
        {three, false, 10e6, Clock::CLOCK_50_MHZ},
        {ClockSet{Clock::CLOCK_65_MHZ}, true, 10e6, Clock::CLOCK_65_MHZ},
        {ClockSet{}, true, 10e6, Clock::CLOCK_50_MHZ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.probe << " " << c.hasProbe << " " << c.available.size());
        EXPECT_EQ(defaultClock(c.available, c.hasProbe, c.probe), c.expected);
    }
}

TEST(ScanSamplingTest, bucketsRoundTheRoundTripUpToAMultipleOfFour)
{
    const struct
    {
        double range, velocity, frequency;
        unsigned subSampling;
        bool ok;
        unsigned buckets;
    } cases[] = {
        // n = trunc(60 / 5.92 * 2 / 1e6 * 1e8 + 0.5) = 2027: (2027 + 1) div 1 = 2028, (2027 + 2) div 2 = 1014 -> 1016.
        {60, 5.92, 100e6, 1, true, 2028},
        {60, 5.92, 100e6, 2, true, 1016},
        {60, 5.92, 100e6, 128, true, 16},
        {0.5, 5.92, 50e6, 1, true, 12},
        {60, 5.92, 100e6, 0, false, 0},
        {60, 0, 100e6, 1, false, 0},
        {60, 5.92, 1e-10, 1, false, 0},
        // A window beyond the 32-bit count saturates, unless its ratio brings it back into range.
        {1e9, 0.001, 200e6, 1, true, maxCount},
        {1e300, 1, 200e6, 128, true, maxCount},
        {2.5e7, 1, 100e6, 2147483648u, true, 4},
        {std::numeric_limits<double>::infinity(), 1, 100e6, 1, true, maxCount},
        {std::numeric_limits<double>::quiet_NaN(), 1, 100e6, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.velocity << " " << c.frequency << " " << c.subSampling);
        // Starts at a value that no case expects, so a refused call must really write its 0.
        unsigned buckets = 7;
        EXPECT_EQ(bucketsPerBeam(c.range, c.velocity, c.frequency, c.subSampling, buckets), c.ok);
        EXPECT_EQ(buckets, c.buckets);
    }
}

TEST(ScanSamplingTest, automaticRatioKeepsASamplePerTenthOfAMillimetre)
{
    // 2028 samples over 60 mm are 3.38 a tenth: ratio 2 leaves 1.69, while 4 would leave fewer
    // than one. A long count goes further: 30000 over 1000 mm has 3 a tenth, yet the ratio is 4,
    // which stores 7500 samples.
    const struct
    {
        unsigned theoretical;
        double range;
        unsigned ratio;
    } cases[] = {
        {2028, 60, 2},
        {6000, 60, 8},
        {30000, 1000, 4},
        {100000, 10000, 16},
        {2000000, 1, 131072},
        {1200000, 10000, 128},
        // Ranges that give no finite quotient count 0; the stored samples still raise the ratio.
        {2028, 0, 1},
        {0, 0, 1},
        {20000, 0, 4},
        {2028, -1, 2147483648u},
        {2028, 1e-300, 2147483648u},
        {maxCount, 1e-5, 2147483648u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theoretical << " " << c.range);
        EXPECT_EQ(autoSubSampling(c.theoretical, c.range), c.ratio);
    }
}

TEST(ScanSamplingTest, ratioOfEachSubSamplingChoice)
{
    for (int selector = 0; selector < 8; ++selector)
        EXPECT_EQ(subSamplingRatio(selector, 5), 1u << selector);
    // Selector 8 hands back the automatic ratio passed in. Unknown selectors give 0, the ratio
    // that bucketsPerBeam refuses.
    EXPECT_EQ(subSamplingRatio(8, 5), 5u);
    EXPECT_EQ(subSamplingRatio(9, 5), 0u);
    EXPECT_EQ(subSamplingRatio(-1, 5), 0u);
}
