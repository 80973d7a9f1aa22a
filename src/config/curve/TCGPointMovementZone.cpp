/*
 * Works out which samples and gains a curve point may take between its neighbours. Each neighbour
 * that is set opens a cone whose gain limits widen by the slope per sample, and the cones are cut
 * with the fixed limits. gainRangeAt reads that region at a sample and sampleRangeForGain at a
 * gain; the test, clamp and step methods build on them, so the neighbours have to be set first.
 */
#include "config/curve/TCGPointMovementZone.h"

#include "math/NumericUtilities.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TCGPointMovementZone::TCGPointMovementZone(double slope, double minSpacing, const int sampleRange[2],
                                           const double gainRange[2])
    : m_slope(slope)
    , m_minSpacing(minSpacing)
    , m_sampleLow(sampleRange[0])
    , m_sampleHigh(sampleRange[1])
    , m_gainLow(gainRange[0])
    , m_gainHigh(gainRange[1])
{
    if (slope <= 0)
        throw std::runtime_error("TCGPointMovementZone slope must be greater than 0");
}

void TCGPointMovementZone::setPrevious(const QPointF& previous)
{
    m_previous = previous;
    m_hasPrevious = true;
}

void TCGPointMovementZone::setNext(const QPointF& next)
{
    m_next = next;
    m_hasNext = true;
}

std::pair<double, double> TCGPointMovementZone::gainRangeAt(double x) const
{
    double low = m_gainLow;
    double high = m_gainHigh;
    // With slope 0.5, a previous point at (100, 10) and a next one at (120, 14), x = 110 allows 5
    // to 15 from the first and 9 to 19 from the second, so 9 to 15.
    if (m_hasPrevious) {
        const double d = (x - m_previous.x()) * m_slope;
        low = std::max(low, m_previous.y() - d);
        high = std::min(high, m_previous.y() + d);
    }
    if (m_hasNext) {
        const double d = (x - m_next.x()) * m_slope;
        low = std::max(low, m_next.y() + d);
        high = std::min(high, m_next.y() - d);
    }
    return {low, high};
}

std::pair<int, int> TCGPointMovementZone::sampleRange() const
{
    int low = m_sampleLow;
    int high = m_sampleHigh;
    if (m_hasPrevious)
        low = std::max(low, zor::math::truncatedInt(m_previous.x() + m_minSpacing));
    if (m_hasNext)
        high = std::min(high, zor::math::truncatedInt(m_next.x() - m_minSpacing));
    return {low, high};
}

std::pair<int, int> TCGPointMovementZone::sampleRangeForGain(double y) const
{
    auto [low, high] = sampleRange();
    if (m_hasPrevious) {
        // t is negative when y lies below the neighbour, so the larger of the two sums is the one
        // |t| samples away. Rounding up here, and down for the next point, stays within the slope.
        const double t = (y - m_previous.y()) / m_slope;
        low = std::max(low, std::max(zor::math::truncatedInt(std::ceil(m_previous.x() + t)),
                                     zor::math::truncatedInt(std::ceil(m_previous.x() - t))));
    }
    if (m_hasNext) {
        const double t = (y - m_next.y()) / m_slope;
        high = std::min(high, std::min(zor::math::truncatedInt(std::floor(m_next.x() + t)),
                                       zor::math::truncatedInt(std::floor(m_next.x() - t))));
    }
    return {low, high};
}

bool TCGPointMovementZone::contains(const QPointF& p) const
{
    const auto [sLow, sHigh] = sampleRangeForGain(p.y());
    const auto [gLow, gHigh] = gainRangeAt(p.x());
    const int s = zor::math::truncatedInt(p.x());
    return sLow <= s && s <= sHigh && gLow <= p.y() && p.y() <= gHigh;
}

void TCGPointMovementZone::clampPoint(QPointF& p) const
{
    const auto [low, high] = sampleRange();
    const int s = zor::math::truncatedInt(p.x());
    if (s < low || s > high) {
        // Halved before adding, because high may be INT_MAX and the sum could overflow.
        const int mid = low / 2 + high / 2;
        p.setX(s < mid ? low : high);
    }
    // Read only now, since the gain limits depend on the sample just set.
    const auto [gLow, gHigh] = gainRangeAt(p.x());
    if (p.y() < gLow || p.y() > gHigh)
        p.setY(p.y() < gHigh * 0.5 + gLow * 0.5 ? gLow : gHigh);
}

void TCGPointMovementZone::stepGain(QPointF& p, const double& delta) const
{
    const auto [gLow, gHigh] = gainRangeAt(p.x());
    p.setY(std::max(gLow, std::min(gHigh, p.y() + delta)));
}

void TCGPointMovementZone::moveSample(QPointF& p, const int& delta) const
{
    const auto [low, high] = sampleRangeForGain(p.y());
    p.setX(std::max(low, std::min(high, zor::math::truncatedInt(p.x() + delta))));
}

// Needs the previous neighbour to be set, since m_previous enters without a test. From (100, 10)
// with slope 0.5, a next point at sample 120 may have a gain from 0 to 20.
bool TCGPointMovementZone::neighboursCompatible(const QPointF& next) const
{
    if (next.x() < sampleRange().first)
        return false;
    const double d = (next.x() - m_previous.x()) * m_slope;
    if (next.y() > m_previous.y() + d)
        return false;
    return next.y() >= m_previous.y() - d;
}

bool TCGPointMovementZone::isEmpty() const
{
    // With fewer than two neighbours only the sample limits are tested, not the gain limits.
    if (m_hasPrevious && m_hasNext)
        return !neighboursCompatible(m_next);
    const auto [low, high] = sampleRange();
    return high < low;
}
