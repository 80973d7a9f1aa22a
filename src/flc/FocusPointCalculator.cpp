/*
 * Runs the focaliser chosen for a scan and turns its exceptions into a Result, next to helper
 * functions that measure angles against the contact surface. The focaliser writes through the
 * context's law list while the copying afterwards goes through the calculator's own pointer, so
 * both must name the same list.
 */
#include "flc/FocusPointCalculator.h"

#include "flc/Focalisator.h"
#include "flc/FocalisatorFactory.h"
#include "flc/ScanSetup.h"
#include "flc/SurfaceAngles.h"
#include "math/GeometryUtilities.h"

#include <Eigen/Geometry>

#include <cmath>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

// Cylinder normals run from the axis to the point, with the axis along x for surfaces 1 and 3 and
// along y for 2 and 4. Their length is the distance from the axis, not 1, and an unknown surface
// gives a zero vector.
Vector3d surfaceNormal(const Point3d& point, qint32 contactSurface, const Point3d& centre)
{
    switch (contactSurface) {
    case 0:
        return Vector3d(0, 0, 1);
    case 1:
    case 3:
        return Vector3d(0, point.y() - centre.y(), point.z() - centre.z());
    case 2:
    case 4:
        return Vector3d(point.x() - centre.x(), 0, point.z() - centre.z());
    default:
        return Vector3d::Zero();
    }
}

// On a cylinder, a also serves as the centre from which the normal at k is drawn. The sign comes
// from the cross product: with axis +y, v = (1, 0, 1) and n = (0, 0, 1) give (0, -1, 0), so the
// angle is negative. Reversing the axis flips it.
double signedAngleToNormal(const Point3d& a, const Point3d& b, qint32 contactSurface, const Point3d& k,
                           const Vector3d& axis)
{
    const Vector3d n = surfaceNormal(k, contactSurface, a);
    const Vector3d v = b - a;
    const double angle = math::vectorAngle(v, n);
    return v.cross(n).dot(axis) < 0 ? -angle : angle;
}

double angleToNormal(const Point3d& a, const Point3d& b, qint32 contactSurface, const Point3d& k)
{
    return math::angleBetween(Vector3d(b - a), surfaceNormal(k, contactSurface, b));
}

// Coinciding points define no direction, so they are answered with 0 before a zero-length vector
// reaches the angle function.
double angleToAxis(const Point3d& a, const Vector3d& v, const Point3d& b)
{
    if (a == b)
        return 0.0;
    return math::angleBetween(Vector3d(b - a), v);
}

FocusPointCalculator::FocusPointCalculator(QSharedPointer<FocalLawsContext> context, QVector<FocalLawTxRx>* laws)
    : m_context(std::move(context))
    , m_laws(laws)
{}

FocusPointCalculator::~FocusPointCalculator() = default;

Result FocusPointCalculator::calculate()
{
    try {
        m_focaliser = createFocalisator(m_context);
        // Bare error codes from both the factory and the focaliser end up in the catch below;
        // other exception types pass through.
        m_focaliser->computeFocusPoints();
    } catch (Error::E code) {
        return Result(code, 0, 0);
    }
    const ScanSetup& setup = *m_context->setup;
    // Here transmitter and receiver share one beam, so the receive side is the source of the copy.
    // Tandem and curved scans keep whatever their focaliser stored for the transmitter.
    if (!setup.tandem && !setup.curved) {
        for (FocalLawTxRx& law : *m_laws) {
            law.tx.focusPoint = law.rx.focusPoint;
            law.tx.nominalFocusPoint = law.rx.nominalFocusPoint;
            law.tx.exitPoint = law.rx.exitPoint;
            law.tx.refractedAngleDeg = law.rx.refractedAngleDeg;
            law.tx.refractedAngle = law.rx.refractedAngle;
            law.tx.nominalAngle = law.rx.nominalAngle;
        }
    }
    return Result(Error::OK);
}

} // namespace zor::flc
