/*
 * Converts the path lengths of each law half into travel times, then into delays relative to the
 * slowest time in that half. init() must come first, since calculate(), elementTime() and
 * wedgeDelayShift() read through its pointers. calculate() resets the output, then handles the
 * receive halves and after them the transmit halves, with or without a wedge. Both routes fill the
 * shared buffer m_times and pass it to delaysFromTimes(), which writes the delays.
 */
#include "flc/DelayCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

namespace {

constexpr float NanosecondsPerMicrosecond = 1000.0f;

// The whole nanoseconds of a rounded delay, when they fit in 32 bits after truncation toward zero.
bool toDelay(double rounded, qint32& delay)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too. The limits are one wider than the integer range because the cast truncates:
    // 2147483647.9 passes and becomes 2147483647, while 2147483648.0 fails.
    if (!(rounded > double(std::numeric_limits<qint32>::min()) - 1 &&
          rounded < double(std::numeric_limits<qint32>::max()) + 1))
        return false;
    delay = qint32(rounded);
    return true;
}

// A half as new, with its element delays' storage kept.
void resetHalf(FocalLawDelay& half, int elements)
{
    // The vector is moved out before the half is overwritten, otherwise the assignment would drop
    // its storage.
    QVector<ElementDelay> delays = std::move(half.delays);
    half = FocalLawDelay();
    delays.fill(ElementDelay(), elements);
    half.delays = std::move(delays);
}

// The first failure is the one reported.
void keepFirst(Result& result, Error::E code, int law, int side)
{
    if (result.isOk() && code != Error::OK)
        result = Result(code, law, side);
}

} // namespace

void DelayCalculator::init(const QVector<FocalLawTxRx>* laws, QVector<FocalLawDelayTxRx>* delays,
                           const DelaySettings* settings)
{
    // Only the pointers are kept, so all three objects must outlive the calls that use them.
    m_laws = laws;
    m_delays = delays;
    m_settings = settings;
}

Result DelayCalculator::calculate()
{
    Result result;
    // An earlier computation's delays are reset in place, their storage kept; a list a reader still shares is not
    // written through.
    if (!m_delays->isDetached())
        m_delays->clear();
    m_delays->resize(m_laws->size());
    for (int i = 0; i < m_laws->size(); ++i) {
        resetHalf((*m_delays)[i].tx, (*m_laws)[i].tx.elements.size());
        resetHalf((*m_delays)[i].rx, (*m_laws)[i].rx.elements.size());
    }
    // Receive runs before transmit, so with keepFirst() a receive failure in a late law is
    // reported ahead of a transmit failure in law 0. Later halves are still computed after a
    // failure.
    if (m_settings->rxHasWedge)
        calculateHalfWithWedge(1, m_settings->rxWedgeVelocity, result);
    else
        calculateHalfWithoutWedge(1, result);
    if (m_settings->txHasWedge)
        calculateHalfWithWedge(0, m_settings->txWedgeVelocity, result);
    else
        calculateHalfWithoutWedge(0, result);
    return result;
}

double DelayCalculator::elementTime(const FocalLaw& half, int element) const
{
    const ElementLaw& e = half.elements[element];
    if (half.natural) {
        // Projects the way from interface point to exit point onto the beam direction u, giving
        // the distance to the wave front through the exit point. With u = (0.6, 0, 0.8) and an
        // interface point 5 behind the exit along x, it is 3; at a part velocity of 6 that takes
        // 0.5 us.
        const Vector3d u = (half.focusPoint - half.exitPoint).normalized();
        return (half.exitPoint - e.interfacePoint).dot(u) / m_settings->partVelocity;
    }
    return e.partPath / m_settings->partVelocity;
}

Vector3d DelayCalculator::wedgeDelayShift(const FocalLaw& half, int lawIndex, double wedgeVelocity) const
{
    const QList<double>& corrections = m_settings->wedgeDelayCorrections;
    // A law without an entry in the list, or with a negligible one, is left unshifted, so an empty
    // list means no correction.
    if (lawIndex < 0 || lawIndex >= corrections.size() || std::abs(corrections[lawIndex]) <= 1e-9)
        return Vector3d::Zero();
    const Vector3d axis = (half.exitPoint - half.apertureCentre).normalized();
    // A positive correction moves the element back from the exit point: 0.5 us at wedge velocity
    // 2.0 is a shift of 1.0. For a ray along the axis this adds 500 ns to its time.
    return -corrections[lawIndex] * wedgeVelocity * axis;
}

void DelayCalculator::calculateHalfWithoutWedge(int side, Result& result)
{
    for (int i = 0; i < m_laws->size(); ++i) {
        const FocalLaw& half = (*m_laws)[i].half(side);
        FocalLawDelay& delay = (*m_delays)[i].half(side);
        m_times.resize(half.elements.size());
        for (int j = 0; j < half.elements.size(); ++j)
            m_times[j] = half.elements[j].active ? elementTime(half, j) * NanosecondsPerMicrosecond : -1.0;
        // wedgeTime and partTime must be set before delaysFromTimes(), which subtracts both from
        // the largest time to get the beam delay.
        delay.wedgeTime = 0.0;
        if (!half.natural)
            delay.partTime = half.partPath / m_settings->partVelocity * NanosecondsPerMicrosecond;
        keepFirst(result, delaysFromTimes(m_times, half, delay), i, side);
    }
}

void DelayCalculator::calculateHalfWithWedge(int side, double wedgeVelocity, Result& result)
{
    for (int i = 0; i < m_laws->size(); ++i) {
        const FocalLaw& half = (*m_laws)[i].half(side);
        FocalLawDelay& delay = (*m_delays)[i].half(side);
        m_times.resize(half.elements.size());
        const Vector3d shift = wedgeDelayShift(half, i, wedgeVelocity);
        for (int j = 0; j < half.elements.size(); ++j) {
            const ElementLaw& e = half.elements[j];
            if (!e.active) {
                // A finite placeholder: it takes part in the maximum and the finite check, but no
                // element delay is derived from it.
                m_times[j] = 0.0;
                continue;
            }
            const Point3d p = e.position + shift;
            m_times[j] =
                ((p - e.interfacePoint).norm() / wedgeVelocity + elementTime(half, j)) * NanosecondsPerMicrosecond;
        }
        // Measured from the unshifted aperture centre, so a wedge delay correction shows up in the
        // beam delay instead of cancelling out.
        delay.wedgeTime = (half.apertureCentre - half.exitPoint).norm() / wedgeVelocity * NanosecondsPerMicrosecond;
        if (!half.natural)
            delay.partTime = half.partPath / m_settings->partVelocity * NanosecondsPerMicrosecond;
        keepFirst(result, delaysFromTimes(m_times, half, delay), i, side);
    }
}

Error::E DelayCalculator::delaysFromTimes(const QVector<double>& times, const FocalLaw& half, FocalLawDelay& delay)
{
    // The slowest time is the reference. Active times of 1000, 1400.3 and 1250 ns give delays of
    // 400, 0 and 150 ns, the added 0.5 rounding to nearest before truncation.
    const double tmax = times.isEmpty() ? 0.0 : *std::max_element(times.begin(), times.end());
    const int n = std::min(times.size(), half.elements.size());
    if (delay.delays.size() < n)
        delay.delays.resize(n);
    // A NaN anywhere makes tmax meaningless; an infinite or huge time has no 32-bit delay.
    bool ok = std::all_of(times.begin(), times.end(), [](double t) { return std::isfinite(t); }) &&
              toDelay(tmax - (delay.wedgeTime + delay.partTime) + 0.5, delay.beamDelay);
    for (int j = 0; j < n && ok; ++j) {
        ElementDelay& d = delay.delays[j];
        if (half.elements[j].active) {
            ok = toDelay(tmax - times[j] + 0.5, d.delay);
            d.valid = true;
        } else {
            d.valid = false;
        }
    }
    if (ok)
        return Error::OK;
    // Elements handled before the failure already hold delays and valid flags, so the whole half
    // is wiped rather than left partly filled.
    for (int j = 0; j < n; ++j)
        delay.delays[j] = ElementDelay();
    delay.beamDelay = 0;
    return Error::InvalidArguments;
}

} // namespace zor::flc
