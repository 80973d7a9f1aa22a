#pragma once

#include "math/LinearInterpolant.h"

#include <QList>

namespace zor::math {

// The geometry of one beam entering a pipe from its outer surface, for a depth ruler along the sound path: the
// depth grows down to the inner wall (or the beam's deepest point) and comes back up, leg after leg.
class CurvedDepthInterpolant : public LinearInterpolant
{
public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

    // The angle is in radians, to the normal of the outer surface; either side of the normal gives the same legs.
    CurvedDepthInterpolant(const double& thickness, const double& radius, const double& angle, const double& startPath,
                           const double& endPath, const Vector2d& p0, const Vector2d& p1);

    // No inverse: a depth lies on every leg.
    double inverseAt(double y) const override;
    bool isEqual(const Interpolant* other) const override;

    // The sound path from the entry point down to that depth on the first leg; a depth beyond the deepest one is
    // taken as the deepest.
    double pathOfDepth(double depth) const;
    QList<double> pathsOfDepths(const QList<double>& depths) const;
    // Places the paths of a ruler's rising and falling depths on the successive legs.
    void unfoldSkips(QList<double>& positions) const;

    bool reachesInnerWall() const { return m_reachesInnerWall; }
    double maxDepth() const { return m_maxDepth; }
    double startPath() const { return m_startPath; }
    double endPath() const { return m_endPath; }
    // The path of one descending (or rising) half of a leg.
    double legStep() const;

private:
    double m_thickness;
    double m_radius;
    double m_angle;
    double m_phi;
    bool m_reachesInnerWall;
    double m_startPath;
    double m_maxDepth;
    double m_endPath;
};

} // namespace zor::math
