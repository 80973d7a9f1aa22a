/*
 * Evaluates the straight line through two stored points in both directions, x to y and y to x. The
 * points are set at construction and the methods only read them, so calls may come in any order.
 * Values outside the two points are extrapolated.
 */
#include "math/LinearInterpolant.h"

#include "math/NumericUtilities.h"

#include <stdexcept>

namespace zor::math {

LinearInterpolant::LinearInterpolant(const Vector2d& first, const Vector2d& second)
    : m_first(first)
    , m_second(second)
{}

double LinearInterpolant::at(double x) const
{
    const double dx = m_second.x() - m_first.x();
    // The limit is absolute: points less than 1e-9 apart in x count as vertical, whatever the axis
    // unit.
    if (fuzzyIsNull(dx, 1e-9))
        throw std::domain_error("virtual double zor::math::LinearInterpolant::at(double) const Unable to calculate "
                                "value because of infinite slope.");
    return m_first.y() + (x - m_first.x()) * (m_second.y() - m_first.y()) / dx;
}

double LinearInterpolant::inverseAt(double y) const
{
    const double dy = m_second.y() - m_first.y();
    if (fuzzyIsNull(dy, 1e-9))
        throw std::domain_error("virtual double zor::math::LinearInterpolant::inverseAt(double) const Unable to "
                                "calculate value because of flat slope.");
    // With points (0, 0) and (2, 4), y = 6 gives 0 + 6 * 2 / 4 = 3.
    return m_first.x() + (y - m_first.y()) * (m_second.x() - m_first.x()) / dy;
}

double LinearInterpolant::slopeAt(double) const
{
    return (m_second.y() - m_first.y()) / (m_second.x() - m_first.x());
}

bool LinearInterpolant::isEqual(const Interpolant* other) const
{
    // A null pointer or another kind of interpolant gives a null cast and so compares unequal. The
    // same line given by other points, or by these two swapped, is unequal too.
    const auto* line = dynamic_cast<const LinearInterpolant*>(other);
    if (!line)
        return false;
    return m_first.x() == line->m_first.x() && m_first.y() == line->m_first.y() && m_second.x() == line->m_second.x() &&
           m_second.y() == line->m_second.y();
}

} // namespace zor::math
