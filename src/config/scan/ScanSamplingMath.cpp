/*
 * Pure arithmetic from a window and a clock to sample counts, ratios, frame sizes and cycle times,
 * with no state but constant tables. autoSubSampling turns a count of buckets into a ratio,
 * subSamplingRatio hands that ratio on when the choice is automatic, and bucketsPerBeam divides by
 * a ratio of this kind. Counts that would not fit are clamped, and input that cannot be used gives
 * false or a fixed value instead of an exception.
 */
#include "config/scan/ScanSamplingMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zor::config::sampling {

namespace {

using Clock = enums::ClockFrequency;

constexpr unsigned maxCount = std::numeric_limits<unsigned>::max();
// Ratios of 2^7 and more come only from the range; the stored samples alone raise it up to 1:128.
constexpr int largestRaisedShift = 7;
constexpr unsigned long long storedSampleLimit = 8192;

bool nearlyZero(double value)
{
    return std::abs(value) <= 1e-9;
}

} // namespace

const ClockSet& clocksWithoutDevice()
{
    static const ClockSet set{Clock::CLOCK_50_MHZ, Clock::CLOCK_62_5_MHZ, Clock::CLOCK_65_MHZ, Clock::CLOCK_100_MHZ,
                              Clock::CLOCK_200_MHZ};
    return set;
}

double clockFrequency(int clock)
{
    // The position is the value of the enum, so a new clock needs its entry in the same place.
    static const double hertz[] = {50000000, 62500000, 65000000, 100000000, 125000000, 200000000};
    if (clock < 0 || clock >= int(sizeof(hertz) / sizeof(hertz[0])))
        return 0;
    return hertz[clock];
}

Clock::E lowestClock(const ClockSet& available)
{
    for (int clock = 0; clock < Clock::_E_COUNT; ++clock) {
        if (available.contains(Clock::E(clock)))
            return Clock::E(clock);
    }
    return Clock::CLOCK_50_MHZ;
}

Clock::E defaultClock(const ClockSet& available, bool hasProbe, double probeFrequency)
{
    if (available.isEmpty())
        return Clock::CLOCK_50_MHZ;
    if (available.size() == 1)
        return *available.begin();
    if (!hasProbe)
        return lowestClock(available);
    const auto notAbove = [probeFrequency](double bound) {
        return probeFrequency <= bound || std::abs(probeFrequency - bound) <= 1e-9;
    };
    int clock = notAbove(3500000)   ? Clock::CLOCK_50_MHZ
                : notAbove(7000000) ? Clock::CLOCK_100_MHZ
                                    : Clock::CLOCK_200_MHZ;
    // Climbs towards the faster clocks first. A 5 MHz probe aims at 100 MHz; if only 50 and 200
    // MHz are offered it ends at 200, and with only 50 and 65 it finds none and falls back to 50.
    while (!available.contains(Clock::E(clock)) && clock < Clock::CLOCK_200_MHZ)
        ++clock;
    return available.contains(Clock::E(clock)) ? Clock::E(clock) : lowestClock(available);
}

bool bucketsPerBeam(double range, double velocity, double frequency, unsigned subSampling, unsigned& buckets)
{
    buckets = 0;
    if (subSampling == 0 || nearlyZero(velocity) || nearlyZero(frequency))
        return false;
    const double samples = range / velocity * 2 / 1000000 * frequency + 0.5;
    // Counted in 64 bits and saturated at the 32-bit maximum, never wrapped, so that a sample limit refuses a huge
    // window.
    if (!(samples >= 0)) {
        // NaN also ends here, since it fails the comparison.
        buckets = 0;
        return true;
    }
    // Tested before the conversion, because converting a double beyond the integer's range is
    // undefined.
    if (samples >= 9223372036854775808.0) {
        buckets = maxCount;
        return true;
    }
    const unsigned long long n = static_cast<unsigned long long>(std::trunc(samples));
    // A window of 2000 samples at ratio 3 gives 2003 / 3 = 667, then 668. An exact division still
    // gains one: at ratio 1 the count is 2001, then 2004.
    const unsigned long long rounded = ((n + subSampling) / subSampling + 3) & ~3ull;
    buckets = rounded > maxCount ? maxCount : unsigned(rounded);
    return true;
}

unsigned autoSubSampling(unsigned theoreticalBuckets, double range)
{
    const double quotient = double(theoreticalBuckets) / (range * 10);
    const double q = std::isfinite(quotient) ? std::trunc(quotient) : 0.0;
    if (q < 0 || q >= 2147483648.0)
        return 2147483648u;
    const unsigned whole = unsigned(q);
    // Finds the highest set bit: 20000 buckets over a range of 100 give 20, so shift 4 and ratio
    // 16. Over a range of 2000 the quotient is 1; the loop further down then raises the ratio to
    // 4, where 5000 samples are left.
    int shift = 0;
    while (shift < 31 && (whole >> (shift + 1)) != 0)
        ++shift;
    if (shift <= 6) {
        while (shift < largestRaisedShift && (theoreticalBuckets >> shift) > storedSampleLimit)
            ++shift;
    }
    return 1u << shift;
}

unsigned subSamplingRatio(int selector, unsigned automatic)
{
    if (selector == enums::Scan::SubSampling::AUTO)
        return automatic;
    if (selector >= 0 && selector < enums::Scan::SubSampling::AUTO)
        return 1u << selector;
    return 0;
}

unsigned frameDataSize(unsigned beams, unsigned buckets, int resolution)
{
    const double width = resolution == 0 ? 1 : resolution == 1 ? 2 : 0;
    // Exact in double up to 2^53, far beyond the 32-bit bound.
    const double bytes = double(beams) * buckets * width + 16.0 * beams + 256;
    return bytes >= double(std::numeric_limits<unsigned>::max()) ? std::numeric_limits<unsigned>::max()
                                                                 : unsigned(bytes);
}

bool cycleDuration(unsigned repetitions, double prf, unsigned beams, double& duration)
{
    if (!(prf > 0) || !std::isfinite(prf))
        return false;
    duration = repetitions * ((1000000 / prf) * beams);
    return true;
}

} // namespace zor::config::sampling
