#pragma once

#include "i3d/geometry/ReboundPoint.h"

#include <QVector>

namespace zor::i3d {

// The path of one beam through the part with its rebounds: corners ordered along the path, whose `path` values
// never decrease. A plain, implicitly shared value.
class ReboundRay
{
public:
    // The leg in which a path value lies: 1 for path 0, else the smallest index whose point's path is not below it
    // (0 when it lies at or before the first point). Throws zor::Exception (misuse) for a negative path or one
    // beyond the last point.
    int segmentIndex(double path) const;
    // Re-measures one point from its predecessor: calling it for 0, 1, 2, ... with accumulated starting at 0
    // re-measures the whole path. Throws zor::Exception (misuse) for an index outside the path.
    void updateLength(int index, double& accumulated);
    // The point at a path value; throws what segmentIndex throws, and the "outside" failure on an empty path.
    math::Point3f pointAt(double path) const;
    // The piece from path on, and the piece up to path; path values stay those of this path. Empty where the
    // value lies outside the path.
    ReboundRay fromPath(double path) const;
    ReboundRay toPath(double path) const;

    QVector<ReboundPoint> points;

private:
    // segmentIndex without the failure: -1 where it would throw.
    int findSegment(double path) const;
};

} // namespace zor::i3d
