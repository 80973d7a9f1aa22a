/*
 * Carries one half of a beam through the calculation: the focalisators set its focus, exit point
 * and nominal angle, and the path tracing then fills the angles, paths and near field.
 */
#pragma once

#include "flc/ElementLaw.h"

#include <QVector>

namespace zor::flc {

// One half (transmit or receive) of a focal law.
struct FocalLaw
{
    enum BeamKind : qint32 { Direct = 0, InnerRebound = 1 };

    qint32 beamKind = Direct;
    math::Point3d focusPoint = math::Point3d::Zero();
    math::Point3d nominalFocusPoint = math::Point3d::Zero();
    math::Point3d reboundPoint = math::Point3d::Zero();
    math::Point3d exitPoint = math::Point3d::Zero();
    math::Point3d secondaryPoint = math::Point3d::Zero();
    double incidenceAngleDeg = 0.0;
    double incidenceAngle = 0.0;
    double refractedAngleDeg = 0.0;
    double refractedAngle = 0.0;
    // In radians; without a wedge its sign also becomes the sign of refractedAngle.
    double nominalAngle = 0.0;
    double partPath = 0.0;
    double nearField = 0.0;
    math::Point3d apertureCentre = math::Point3d::Zero();
    bool natural = false;
    QVector<ElementLaw> elements;
};

} // namespace zor::flc
