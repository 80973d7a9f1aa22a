/*
 * Computes sound paths of a beam inside a pipe wall from the triangle of pipe centre, entry point
 * and beam point. The constructor settles whether the beam reaches the inner wall and how deep it
 * gets, and the path methods rely on that. unfoldSkips then uses legStep to spread folded paths,
 * such as pathsOfDepths returns, over successive legs.
 */
#include "math/CurvedDepthInterpolant.h"

#include "math/NumericUtilities.h"

#include <algorithm>
#include <cmath>

namespace zor::math {

namespace {

// Rounding may push a sine just past 1 at the deepest depth.
double boundedAsin(double value)
{
    return std::asin(std::clamp(value, -1.0, 1.0));
}

} // namespace

CurvedDepthInterpolant::CurvedDepthInterpolant(const double& thickness, const double& radius, const double& angle,
                                               const double& startPath, const double& endPath, const Vector2d& p0,
                                               const Vector2d& p1)
    : LinearInterpolant(p0, p1)
    , m_thickness(thickness)
    , m_radius(radius)
    , m_angle(angle)
    , m_phi(std::asin((radius - thickness) / radius))
    , m_reachesInnerWall(false)
    , m_startPath(startPath)
    , m_maxDepth(0.0)
    , m_endPath(endPath)
{
    // A beam steered to the other side of the normal has the same geometry: compare and measure with |angle|.
    const double steer = std::fabs(angle);
    // The inner wall is met while sin(steer) is at most (radius - thickness) / radius. With radius
    // 100 and thickness 20, a beam at 30 degrees reaches depth 20, while one at 60 degrees turns
    // back at 100 * (1 - 0.866) = 13.4.
    m_reachesInnerWall = m_phi >= steer;
    m_maxDepth = m_reachesInnerWall ? thickness : radius * (1.0 - std::sin(steer));
}

double CurvedDepthInterpolant::inverseAt(double) const
{
    return 0.0;
}

bool CurvedDepthInterpolant::isEqual(const Interpolant* other) const
{
    const auto* curved = dynamic_cast<const CurvedDepthInterpolant*>(other);
    return curved && LinearInterpolant::isEqual(other) && m_thickness == curved->m_thickness &&
           m_radius == curved->m_radius && m_angle == curved->m_angle && m_phi == curved->m_phi &&
           m_reachesInnerWall == curved->m_reachesInnerWall && m_startPath == curved->m_startPath &&
           m_maxDepth == curved->m_maxDepth && m_endPath == curved->m_endPath;
}

double CurvedDepthInterpolant::pathOfDepth(double depth) const
{
    const double x = std::min(depth, m_maxDepth);
    // Along the normal the formula below would divide by zero; path and depth are equal there.
    if (fuzzyIsNull(m_angle, 1e-5))
        return x;
    const double steer = std::fabs(m_angle);
    const double r = m_radius - x;
    // Law of sines, with beta - steer the angle at the pipe centre. For radius 100, 30 degrees and
    // depth 20, r is 80, beta 38.7 degrees and the path 24.15.
    const double beta = boundedAsin(m_radius * std::sin(steer) / r);
    return r * std::sin(beta - steer) / std::sin(steer);
}

QList<double> CurvedDepthInterpolant::pathsOfDepths(const QList<double>& depths) const
{
    QList<double> paths;
    paths.reserve(depths.size());
    for (double depth : depths)
        paths.append(pathOfDepth(depth));
    return paths;
}

double CurvedDepthInterpolant::legStep() const
{
    const double across = m_radius * std::cos(m_angle);
    if (!m_reachesInnerWall)
        return across;
    // The squared half chord of the inner circle; for a grazing beam, rounding can make it
    // slightly negative.
    const double radicand = across * across - m_thickness * (2.0 * m_radius - m_thickness);
    return across - std::sqrt(std::max(radicand, 0.0));
}

void CurvedDepthInterpolant::unfoldSkips(QList<double>& positions) const
{
    if (positions.size() < 2)
        return;
    const double step = legStep();
    // Neighbours are compared in this copy because positions is overwritten. Only a zero moves k
    // to the next leg: with step 10, the paths 0, 5, 10, 5, 0, 5 become 0, 5, 10, 15, 20, 25.
    const QList<double> orig = positions;
    int k = 1;
    for (int i = 1; i < orig.size(); ++i) {
        const double o = orig[i];
        if (o > orig[i - 1])
            positions[i] = (2 * k - 2) * step + o;
        else if (fuzzyIsNull(o, 1e-9))
            positions[i] = 2 * k++ * step;
        else if (positions[i - 1] >= o)
            positions[i] = 2 * k * step - o;
    }
}

} // namespace zor::math
