#pragma once

#include "flc/ElementGeometry.h"

#include <QVector>

#include <array>

namespace zor::flc {

// A probe's elements placed on its wedge, with the wedge's outline, in the calculation frame.
struct ProbeWedge3D
{
    qint32 contactSurface = 0;
    std::array<math::Point3d, 10> outline = zeroOutline();
    double radius = 0.0;
    math::Point3d centre = math::Point3d::Zero();
    math::Point3d curvatureReference = math::Point3d::Zero();
    double elementOriginX = 0.0;
    double elementOriginY = 0.0;
    bool flag = false;
    double probeInset = 0.0;
    math::Point3d elementNormal = math::Point3d::Zero();
    QVector<ElementGeometry> elements;

private:
    static std::array<math::Point3d, 10> zeroOutline()
    {
        std::array<math::Point3d, 10> points;
        points.fill(math::Point3d::Zero());
        return points;
    }
};

} // namespace zor::flc

Q_DECLARE_METATYPE(zor::flc::ProbeWedge3D)
