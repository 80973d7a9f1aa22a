#pragma once

#include "param/enums/EnumsScan.h"

#include <QSet>

namespace zor::config {

// The arithmetic of a scan's digitising chain: the clock choices, the stored samples per beam and the automatic
// sub-sampling ratio. Recorded files carry these counts, so the formulas are kept exactly; only what would wrap or
// be undefined is bounded.
namespace sampling {

using ClockSet = QSet<enums::ClockFrequency::E>;

// The clocks offered when no acquisition device is selected: all but 125 MHz.
const ClockSet& clocksWithoutDevice();

// The frequency of a clock choice in hertz; 0 for a value that names none.
double clockFrequency(int clock);

// The first clock of the set in increasing order; 50 MHz for an empty set.
enums::ClockFrequency::E lowestClock(const ClockSet& available);

// The clock a new scan starts with: 50 MHz up to a 3.5 MHz probe, 100 MHz up to 7 MHz, else 200 MHz (both bounds
// met within 1e-9 Hz), or the next faster one offered; the lowest one offered when none is, or when there is no
// probe. An empty set gives 50 MHz, a set of one value that value.
enums::ClockFrequency::E defaultClock(const ClockSet& available, bool hasProbe, double probeFrequency);

// The stored samples of one beam: the round trip of the range at the velocity, in samples of the frequency rounded
// half up (n), divided by the sub-sampling ratio as (n + s) div s, and rounded up to a multiple of 4. False (and 0)
// when the ratio is 0 or the velocity or the frequency is 0 within 1e-9. A count beyond the 32-bit range saturates
// at 4294967295, so that a sample limit refuses it; a window that gives no finite sample count counts none.
bool bucketsPerBeam(double range, double velocity, double frequency, unsigned subSampling, unsigned& buckets);

// The automatic sub-sampling ratio: the largest power of two that keeps one stored sample per 0.1 mm of range,
// raised while the stored samples would exceed 8192, up to 1:128. A quotient that is not a finite number counts 0;
// one that is negative or reaches 2^31 gives 2^31.
unsigned autoSubSampling(unsigned theoreticalBuckets, double range);

// The ratio of a sub-sampling choice: 2^selector for 0 to 7, the automatic ratio for 8 ("Auto"), 0 otherwise.
unsigned subSamplingRatio(int selector, unsigned automatic);

// The bytes of one acquired frame: every beam's samples (one byte each at 8-bit resolution 0, two at 16-bit
// resolution 1, none for any other value) and 16 bytes per beam, plus 256; saturates at 4294967295.
unsigned frameDataSize(unsigned beams, unsigned buckets, int resolution);

// One acquisition cycle in microseconds: repetitions · ((1000000 / prf) · beams). False, and nothing written, for a
// rate that is not a positive finite number.
bool cycleDuration(unsigned repetitions, double prf, unsigned beams, double& duration);

} // namespace sampling

} // namespace zor::config
