#pragma once

#include "math/GeometryTypes.h"

#include <QVector>

namespace zor::flc {

// A focus point of a curved scan with the central ray that reaches it, in the pipe cross-section.
struct FocusCandidate
{
    enum Kind : int { Direct = 0, InnerRebound = 1 };

    math::Vector2d point = math::Vector2d::Zero();
    math::Vector2d focusPoint = math::Vector2d::Zero(); // the point, moved deeper by a focus offset
    double partTime = 0.0;
    double wedgeTime = 0.0;
    math::Vector2d exitPoint = math::Vector2d::Zero();
    math::Vector2d reboundPoint = math::Vector2d::Zero(); // (0, 0) for a direct path
    math::Vector2d markerPoint = math::Vector2d::Zero();
    double partPathLength = 0.0;
    double angle = 0.0;                                // of the central ray in the part
    math::Vector2d direction = math::Vector2d::Zero(); // of the ray in the part towards the point
    int kind = Direct;
};

using FocusCandidateList = QVector<FocusCandidate>;

} // namespace zor::flc
