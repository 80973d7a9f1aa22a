#pragma once

#include "math/GeometryTypes.h"

namespace zor::flc {

// The wedge under a probe; every field zero without a wedge. Angles in radians.
struct WedgeSetup
{
    enum ContactSurface : qint32 {
        Planar = 0,
        AxialConcave = 1,
        CircumferenceConcave = 2,
        AxialConvex = 3,
        CircumferenceConvex = 4
    };

    bool hasWedge = false;
    qint32 contactSurface = Planar;
    double height = 0.0;
    double backHeight = 0.0;
    double width = 0.0;
    double length = 0.0;
    double cutAngle = 0.0;
    double roofAngle = 0.0;
    double probeBackDistance = 0.0;
    double probeSideDistance = 0.0;
    double radius = 0.0;
    double wedgeVelocity = 0.0;
    double sideSpacing = 0.0;
    double probeInset = 0.0;
    math::Point3d centre = math::Point3d::Zero();
};

} // namespace zor::flc
