#pragma once

#include "math/GeometryTypes.h"

#include <QtGlobal>

namespace zor::i3d {

// One corner of a path: the point, the path length from the path's first point, the length of the segment ending here.
class ReboundPoint
{
public:
    ReboundPoint()
        : point(0, 0, 0)
    {}
    ReboundPoint(const math::Point3f& point, double path, double length)
        : point(point)
        , path(path)
        , length(length)
    {}

    math::Point3f point;
    double path = 0.0;
    double length = 0.0;
};

} // namespace zor::i3d

Q_DECLARE_TYPEINFO(zor::i3d::ReboundPoint, Q_MOVABLE_TYPE);
