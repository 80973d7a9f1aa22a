#include "flc/DelayCalculator.h"

#include <algorithm>
#include <cmath>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

namespace {
constexpr float NanosecondsPerMicrosecond = 1000.0f;
}

void DelayCalculator::init(const QVector<FocalLawTxRx>* laws, QVector<FocalLawDelayTxRx>* delays,
                           const DelaySettings* settings)
{
    m_laws = laws;
    m_delays = delays;
    m_settings = settings;
}

void DelayCalculator::calculate()
{
    m_delays->clear();
    m_delays->resize(m_laws->size());
    for (int i = 0; i < m_laws->size(); ++i) {
        (*m_delays)[i].tx.delays.resize((*m_laws)[i].tx.elements.size());
        (*m_delays)[i].rx.delays.resize((*m_laws)[i].rx.elements.size());
    }
    if (m_settings->rxHasWedge)
        calculateHalfWithWedge(1, m_settings->rxWedgeVelocity);
    else
        calculateHalfWithoutWedge(1);
    if (m_settings->txHasWedge)
        calculateHalfWithWedge(0, m_settings->txWedgeVelocity);
    else
        calculateHalfWithoutWedge(0);
}

double DelayCalculator::elementTime(const FocalLaw& half, int element) const
{
    const ElementLaw& e = half.elements[element];
    if (half.natural) {
        const Vector3d u = (half.focusPoint - half.exitPoint).normalized();
        return (half.exitPoint - e.interfacePoint).dot(u) / m_settings->partVelocity;
    }
    return e.partPath / m_settings->partVelocity;
}

Vector3d DelayCalculator::wedgeDelayShift(const FocalLaw& half, int lawIndex, double wedgeVelocity) const
{
    const QList<double>& corrections = m_settings->wedgeDelayCorrections;
    if (lawIndex < 0 || lawIndex >= corrections.size() || std::abs(corrections[lawIndex]) <= 1e-9)
        return Vector3d::Zero();
    const Vector3d axis = (half.exitPoint - half.apertureCentre).normalized();
    return -corrections[lawIndex] * wedgeVelocity * axis;
}

void DelayCalculator::calculateHalfWithoutWedge(int side)
{
    for (int i = 0; i < m_laws->size(); ++i) {
        const FocalLaw& half = (*m_laws)[i].half(side);
        FocalLawDelay& delay = (*m_delays)[i].half(side);
        m_times.resize(half.elements.size());
        for (int j = 0; j < half.elements.size(); ++j)
            m_times[j] = half.elements[j].active ? elementTime(half, j) * NanosecondsPerMicrosecond : -1.0;
        delay.wedgeTime = 0.0;
        if (!half.natural)
            delay.partTime = half.partPath / m_settings->partVelocity * NanosecondsPerMicrosecond;
        delaysFromTimes(m_times, half, delay);
    }
}

void DelayCalculator::calculateHalfWithWedge(int side, double wedgeVelocity)
{
    for (int i = 0; i < m_laws->size(); ++i) {
        const FocalLaw& half = (*m_laws)[i].half(side);
        FocalLawDelay& delay = (*m_delays)[i].half(side);
        m_times.resize(half.elements.size());
        const Vector3d shift = wedgeDelayShift(half, i, wedgeVelocity);
        for (int j = 0; j < half.elements.size(); ++j) {
            const ElementLaw& e = half.elements[j];
            if (!e.active) {
                m_times[j] = 0.0;
                continue;
            }
            const Point3d p = e.position + shift;
            m_times[j] =
                ((p - e.interfacePoint).norm() / wedgeVelocity + elementTime(half, j)) * NanosecondsPerMicrosecond;
        }
        delay.wedgeTime = (half.apertureCentre - half.exitPoint).norm() / wedgeVelocity * NanosecondsPerMicrosecond;
        if (!half.natural)
            delay.partTime = half.partPath / m_settings->partVelocity * NanosecondsPerMicrosecond;
        delaysFromTimes(m_times, half, delay);
    }
}

void DelayCalculator::delaysFromTimes(const QVector<double>& times, const FocalLaw& half, FocalLawDelay& delay)
{
    const double tmax = times.isEmpty() ? 0.0 : *std::max_element(times.begin(), times.end());
    const int n = std::min(times.size(), half.elements.size());
    if (delay.delays.size() < n)
        delay.delays.resize(n);
    for (int j = 0; j < n; ++j) {
        ElementDelay& d = delay.delays[j];
        if (half.elements[j].active) {
            d.delay = qint32(tmax - times[j] + 0.5);
            d.valid = true;
        } else {
            d.valid = false;
        }
    }
    delay.beamDelay = qint32(tmax - (delay.wedgeTime + delay.partTime) + 0.5);
}

} // namespace zor::flc
