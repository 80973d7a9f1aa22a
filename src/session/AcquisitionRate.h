#pragma once

#include <QtGlobal>

namespace zor::session {

// The acquisition rate as the frames report it: the largest non-zero frame interval seen since the last reset,
// in ticks of the device's reference clock, read as frames per second.
class AcquisitionRate
{
public:
    void reset() { m_largest = 0; }
    // Seconds per tick of the frame intervals.
    void setFactor(double secondsPerTick) { m_factor = secondsPerTick; }
    void add(quint64 interval)
    {
        if (interval > m_largest)
            m_largest = interval;
    }
    // 0 before the first non-zero interval or without a factor.
    double rate() const
    {
        const double period = m_factor * double(m_largest);
        return period > 0.0 ? 1.0 / period : 0.0;
    }

private:
    double m_factor = 0.0;
    quint64 m_largest = 0;
};

} // namespace zor::session
