/*
 * Converts between a position on the time axis and a depth, using the right triangle of half the
 * sound path, half the probe spacing and the depth. timeOfFlight shifts the time so that the
 * measured lateral wave falls on the theoretical one; at and slopeAt start from its result, and
 * inverseAt runs the same steps backwards. With conversion on, the unit preference is read at each
 * call, so results can change while the object stays the same.
 */
#include "config/curve/TOFDInterpolant.h"

#include "math/NumericUtilities.h"
#include "param/enums/EnumsPrefs.h"
#include "param/model/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <cmath>

namespace zor::math {

namespace {

constexpr double inchPerMillimetre = 0.03937007874015748;

bool imperialUnits()
{
    param::Transaction guard;
    param::System* root = param::System::instance();
    // A missing root, preferences object or unit setting counts as metric.
    auto* prefs = root ? dynamic_cast<param::Prefs*>(root->findChild(QStringLiteral("prefs"))) : nullptr;
    return prefs && prefs->unitSystem() &&
           int(prefs->unitSystem()->get().value()) == enums::Prefs::UnitSystem::IMPERIAL;
}

} // namespace

TOFDInterpolant::TOFDInterpolant(const double& range, const double& start, const double& lateralWavePosition,
                                 const double& theoreticalLateralWaveTime, const double& probeCenterSpacing,
                                 const double& velocity, bool convertUnits)
    : m_range(range)
    , m_start(start)
    , m_lateralWavePosition(lateralWavePosition)
    , m_theoreticalLateralWaveTime(theoreticalLateralWaveTime)
    , m_halfSpacing(probeCenterSpacing / 2.0)
    , m_velocity(velocity)
    , m_convertUnits(convertUnits)
{}

double TOFDInterpolant::timeOfFlight(double x) const
{
    const double t = x * m_range + m_start;
    // Before the lateral wave the time is 0, which leaves f at 0 or below in at and slopeAt, so
    // both give 0. With the wave measured at 7 and expected at 6.8, a time of 10 becomes 9.8.
    return t < m_lateralWavePosition ? 0.0 : t - m_lateralWavePosition + m_theoreticalLateralWaveTime;
}

double TOFDInterpolant::unitFactor() const
{
    return m_convertUnits && imperialUnits() ? inchPerMillimetre : 1.0;
}

double TOFDInterpolant::at(double x) const
{
    const double tau = timeOfFlight(x);
    // A spacing of 60 and a sound path of 100 give f = 10000 - 3600 = 6400 and a depth of 40.
    const double f = m_velocity * m_velocity * tau * tau - 4.0 * m_halfSpacing * m_halfSpacing;
    const double depth = f > 0.0 ? 0.5 * std::sqrt(f) : 0.0;
    return depth * unitFactor();
}

double TOFDInterpolant::inverseAt(double depth) const
{
    double y = depth < 0.0 ? 0.0 : depth;
    // Back to millimetres, the unit of the spacing and the velocity.
    if (m_convertUnits && imperialUnits())
        y *= 25.4;
    const double tau = 2.0 * std::sqrt(m_halfSpacing * m_halfSpacing + y * y) / m_velocity;
    const double h = m_lateralWavePosition + tau - m_theoreticalLateralWaveTime - m_start;
    return h < 0.0 ? (m_lateralWavePosition - m_start) / m_range : h / m_range;
}

double TOFDInterpolant::slopeAt(double x) const
{
    const double tau = timeOfFlight(x);
    const double f = m_velocity * m_velocity * tau * tau - 4.0 * m_halfSpacing * m_halfSpacing;
    // At depth 0 the derivative of 0.5 * sqrt(f) would divide by zero.
    if (f < 0.0 || 2.0 * std::sqrt(f) == 0.0)
        return 0.0;
    return m_velocity * m_velocity * tau / (2.0 * std::sqrt(f)) * unitFactor();
}

bool TOFDInterpolant::isEqual(const Interpolant* other) const
{
    const auto* tofd = dynamic_cast<const TOFDInterpolant*>(other);
    return tofd && fuzzyCompare(m_range, tofd->m_range, 1e-9) && fuzzyCompare(m_start, tofd->m_start, 1e-9) &&
           fuzzyCompare(m_lateralWavePosition, tofd->m_lateralWavePosition, 1e-9) &&
           fuzzyCompare(m_theoreticalLateralWaveTime, tofd->m_theoreticalLateralWaveTime, 1e-9) &&
           fuzzyCompare(m_halfSpacing, tofd->m_halfSpacing, 1e-9) && fuzzyCompare(m_velocity, tofd->m_velocity, 1e-9) &&
           m_convertUnits == tofd->m_convertUnits;
}

} // namespace zor::math
