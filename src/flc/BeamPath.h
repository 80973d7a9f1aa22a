#pragma once

#include "math/GeometryTypes.h"

namespace zor::flc {

// The path of a beam through a pipe cross-section at one polar angle.
struct BeamPath
{
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

    double sourceTime = 0.0;
    double targetTime = 0.0;
    math::Vector2d refractionPoint = math::Vector2d::Zero();
    math::Vector2d reboundPoint = math::Vector2d::Zero();
    math::Vector2d markerPoint = math::Vector2d::Zero();
    double sourcePathLength = 0.0;
    double incidenceAngle = 0.0;
    math::Vector2d towardsSource = math::Vector2d::Zero();
};

} // namespace zor::flc
