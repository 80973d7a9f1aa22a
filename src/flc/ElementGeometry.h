#pragma once

#include "math/GeometryTypes.h"

#include <array>

namespace zor::flc {

// One element of a placed probe.
struct ElementGeometry
{
    math::Point3d centre = math::Point3d::Zero();
    math::Point3d normalTip = math::Point3d::Zero(); // one unit along the element normal
    std::array<math::Point3d, 4> corners{math::Point3d::Zero(), math::Point3d::Zero(), math::Point3d::Zero(),
                                         math::Point3d::Zero()};
    double width = 0.0;
    double length = 0.0;
    qint32 index = 0;
};

} // namespace zor::flc
