#pragma once

#include "math/GeometryTypes.h"

namespace zor::flc {

// The path of one element of a law half.
struct ElementLaw
{
    math::Point3d position = math::Point3d::Zero();
    math::Point3d interfacePoint = math::Point3d::Zero(); // where the element's ray enters the part
    math::Point3d auxPoint = math::Point3d::Zero();
    double partPath = 0.0; // interface point to focus; 0 when natural
    bool active = false;
};

} // namespace zor::flc
