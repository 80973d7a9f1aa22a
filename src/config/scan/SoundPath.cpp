/*
 * Turns a scan's velocity, clock, sub-sampling and start path into a linear map between sound path
 * and buckets; unusable input leaves the map invalid.
 */
#include "config/scan/SoundPath.h"

#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <algorithm>
#include <cmath>

namespace zor::config {

SoundPath::SoundPath(double velocity, double clock, unsigned subSampling, double startPath)
{
    // The million turns mm/µs into mm/s: 5.9 at 100 MHz gives 5900000 / 200000000 = 0.0295 mm.
    const double perSample = velocity * 1000000.0 / (2.0 * clock);
    m_valid = subSampling > 0 && perSample > 0.0 && std::isfinite(perSample) && std::isfinite(startPath);
    if (!m_valid)
        return;
    m_perSample = perSample;
    m_perBucket = perSample * subSampling;
    m_startPath = startPath;
}

SoundPath SoundPath::of(const Scan& scan)
{
    param::Transaction guard;
    return SoundPath(scan.velocity.get().value(), scan.acquisitionFreq.get().value(),
                     unsigned(scan.subSampling.get().value()), scan.startPath.get().value());
}

quint32 SoundPath::startSample() const
{
    if (!m_valid)
        return 0;
    const double sample = std::floor(m_startPath / m_perSample + 0.5);
    // Clamped first, since converting a double outside quint32's range is undefined.
    return quint32(std::clamp(sample, 0.0, 4294967295.0));
}

double SoundPath::bucketOfPath(double path) const
{
    return m_valid ? (path - m_startPath) / m_perBucket : 0.0;
}

} // namespace zor::config
