/*
 * Computes the focus of single-element probes, bare, on a wedge or in a diffraction setup, and
 * writes it to the receive half of the first law. The wedge variants refract the cut angle by
 * Snell's law, get the entry point from entryAlong and project the returned direction into the
 * part. The aperture centre must be set beforehand; an empty law list is left alone.
 */
#include "flc/MonoConventionalFocalisator.h"
#include "flc/MonoConventionalWithWedgeFocalisator.h"
#include "flc/MonoTofdFocalisator.h"

#include "flc/Error.h"
#include "flc/FocalisatorFactory.h"
#include "flc/InterfacePositionCalculator.h"
#include "flc/ProbeSetup.h"
#include "flc/ProbeWedge3D.h"
#include "flc/ScanSetup.h"
#include "math/GeometryUtilities.h"

#include <cmath>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

namespace {

// The direction goes in as the refracted beam and comes back turned by the rotation the surface
// calculator reports, so callers place the focus with it after this call, not before.
Point3d entryAlong(const ProbeEntry& probe, const ScanSetup& setup, const Point3d& source, Vector3d& direction)
{
    const QSharedPointer<InterfacePositionCalculator> calculator =
        createInterfacePositionCalculator(probe.setup->wedge.contactSurface);
    if (!calculator)
        throw Error::InvalidArguments;
    double rotation = 0.0;
    const Point3d entry = calculator->positionFromDirection(source, probe.setup->wedge, setup.velocity, direction,
                                                            rotation, probe.geometry->curvatureReference);
    math::rotateY(direction, rotation);
    return entry;
}

} // namespace

void MonoConventionalFocalisator::computeFocusPoints()
{
    if (laws->isEmpty())
        return;
    FocalLaw& half = (*laws)[0].rx;
    const Point3d a = half.apertureCentre;
    half.focusPoint = a + Vector3d(0, 0, setup->focalDistance);
    half.nominalFocusPoint = half.focusPoint;
    half.refractedAngleDeg = 0.0;
    half.refractedAngle = 0.0;
    half.nominalAngle = 0.0;
    half.exitPoint = a;
}

void MonoConventionalWithWedgeFocalisator::computeFocusPoints()
{
    if (laws->isEmpty())
        return;
    FocalLaw& half = (*laws)[0].rx;
    const ProbeEntry& probe = (*probes)[1];
    const WedgeSetup& wedge = probe.setup->wedge;
    // With a cut angle of sine 0.6 and velocities of 3.2 in the part and 2.4 in the wedge, the
    // sine becomes 0.8 and theta 53.1 degrees. A part velocity of 6.0 would give 1.5, for which
    // asin returns NaN.
    const double theta = std::asin(std::sin(wedge.cutAngle) * setup->velocity / wedge.wedgeVelocity);
    if (std::isnan(theta))
        throw Error::BeamReflectedIntoWedge;
    half.nominalAngle = theta;
    half.refractedAngle = theta;
    half.refractedAngleDeg = theta * 180.0 / M_PI;
    // The vector's length is the focal distance, so the focus lies that far along the refracted
    // beam from the entry point, before the lateral offset.
    Vector3d w(0, 0, setup->focalDistance);
    math::rotateY(w, theta);
    const Point3d e = entryAlong(probe, *setup, half.apertureCentre, w);
    half.focusPoint = Point3d(e.x() + w.x(), e.y() + w.y() + setup->lateralOffset, e.z() + w.z());
    half.nominalFocusPoint = half.focusPoint;
    half.exitPoint = e;
}

void MonoTofdFocalisator::computeFocusPoints()
{
    if (laws->isEmpty())
        return;
    FocalLaw& half = (*laws)[0].rx;
    const ProbeEntry& probe = (*probes)[1];
    const WedgeSetup& wedge = probe.setup->wedge;
    const double theta = std::asin(std::sin(wedge.cutAngle) * setup->velocity / wedge.wedgeVelocity);
    // Without a refracted beam there is no crossing point to focus on.
    if (std::isnan(theta))
        throw Error::BeamReflectedIntoWedge;
    half.nominalAngle = theta;
    Vector3d u(0, 0, 1);
    math::rotateY(u, theta);
    const Point3d e = entryAlong(probe, *setup, half.apertureCentre, u);
    const Point3d q = e + u;
    const double fd = setup->focalDistance;
    // Here the focal distance is an x coordinate, and the beam line is extended to it: entry (10,
    // 0, 0), direction (0.6, 0, 0.8) and distance 40 give z = 30 * 0.8 / 0.6 = 40.
    const double z = e.z() + (fd - e.x()) * (q.z() - e.z()) / (q.x() - e.x());
    half.exitPoint = e;
    half.focusPoint = Point3d(fd, q.y() + setup->lateralOffset, z);
    half.nominalFocusPoint = half.focusPoint;
}

} // namespace zor::flc
