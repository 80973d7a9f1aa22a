/*
 * Places the focus point and the point where the beam enters the part for focal laws, holding the
 * path length, the depth or the x offset constant over the laws. Without a wedge, a shared loop
 * builds the focus relative to the aperture centre, and two hooks, signedAngleStep and
 * completeLaw, make it linear (one angle for all laws) or sectorial (one step further per law).
 * With a wedge, runWedgeLaws calls wedgeLaw for each law and takes the angle from a lambda. These
 * variants write the receive half; the tandem one writes both halves and may repeat until its
 * angle settles. Aperture centres must be set beforehand.
 */
#include "flc/PaLinearConstantDepthFocalisator.h"
#include "flc/PaLinearConstantDepthWithWedgeFocalisator.h"
#include "flc/PaLinearConstantOffsetFocalisator.h"
#include "flc/PaLinearConstantOffsetWithWedgeFocalisator.h"
#include "flc/PaLinearConstantPathFocalisator.h"
#include "flc/PaLinearConstantPathWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantDepthFocalisator.h"
#include "flc/PaSectorialConstantDepthWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantOffsetFocalisator.h"
#include "flc/PaSectorialConstantOffsetWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantPathFocalisator.h"
#include "flc/PaSectorialConstantPathWithWedgeFocalisator.h"
#include "flc/TandemPaLinearConstantDepthFocalisator.h"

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

// Angles are in radians from +z, positive towards +x, and the beam stays in the x-z plane: 30
// degrees with length 20 gives about (10, 0, 17.3).
Vector3d beamDirection(double angle, double length = 1.0)
{
    return Vector3d(length * std::sin(angle), 0.0, length * std::cos(angle));
}

// Tells how focalDistance is read: as the length from entry point to focus, as the z of the focus,
// or as its x.
enum class WedgeMode { Path, Depth, Offset };

// One law half through a wedge: the beam leaves the aperture centre so that it runs at the angle in the part.
void wedgeLaw(WedgeMode mode, double angle, FocalLaw& half, const ProbeEntry& probe, const ScanSetup& setup,
              const InterfacePositionCalculator& calculator)
{
    const double f = setup.focalDistance;
    const double yL = setup.lateralOffset;
    half.nominalAngle = angle;
    // Path mode adds d to the entry point as it stands, so d must carry the full focal distance.
    // The other modes need just a second point on the ray and extend the line through it.
    Vector3d d = beamDirection(angle, mode == WedgeMode::Path ? f : 1.0);
    double rotation = 0.0;
    // The call receives rotation, and the value it then holds turns d about y. The entry point
    // must therefore be found before d is used to build the focus.
    const Point3d entry = calculator.positionFromDirection(half.apertureCentre, probe.setup->wedge, setup.velocity, d,
                                                           rotation, probe.geometry->curvatureReference);
    math::rotateY(d, rotation);
    const Point3d g = entry + d;
    switch (mode) {
    case WedgeMode::Path:
        half.focusPoint = entry + d + Vector3d(0, yL, 0);
        break;
    case WedgeMode::Depth:
        // Extends the line through entry and g to z = f. With entry (10, 0, 0), 45 degrees and f =
        // 20 the slope is 1, so x becomes 30.
        half.focusPoint =
            Point3d(g.x() + (f - g.z()) * (entry.x() - g.x()) / (entry.z() - g.z()), entry.y() + d.y() + yL, f);
        break;
    case WedgeMode::Offset:
        // Extends the same line to x = f, where f is a coordinate and not a distance from the
        // entry point. With entry (10, 0, 0), 45 degrees and f = 30, z becomes 20. A vertical beam
        // would divide by zero here.
        half.focusPoint =
            Point3d(f, entry.y() + d.y() + yL, g.z() + (f - g.x()) * (entry.z() - g.z()) / (entry.x() - g.x()));
        break;
    }
    half.exitPoint = entry;
    half.nominalFocusPoint = half.focusPoint;
    // An entry point deeper than the focus means that the line meets x = f behind the beam. With
    // entry (10, 0, 0), 45 degrees and f = 5, z becomes -5 and the law is refused.
    if (mode == WedgeMode::Offset && entry.z() > half.focusPoint.z())
        throw Error::FocusExitPointMismatch;
}

// angleOf maps a law's index to its angle, which is all that separates linear from sectorial scans
// here. Only rx is filled, from the probe at index 1.
template <typename AngleOf>
void runWedgeLaws(WedgeMode mode, const ScanSetup& setup, QVector<FocalLawTxRx>& laws, const ProbeList& probes,
                  AngleOf angleOf)
{
    const ProbeEntry& probe = probes[1];
    for (int k = 0; k < laws.size(); ++k) {
        const QSharedPointer<InterfacePositionCalculator> calculator =
            createInterfacePositionCalculator(probe.setup->wedge.contactSurface);
        // The contact surface is the same for all laws, so one without a calculator already fails
        // at the first law.
        if (!calculator)
            throw Error::InvalidArguments;
        wedgeLaw(mode, angleOf(k), laws[k].rx, probe, setup, *calculator);
    }
}

} // namespace

// Without wedge.

void PaConstantPathFocalisator::computeFocusPoints()
{
    for (int k = 0; k < laws->size(); ++k) {
        FocalLaw& half = (*laws)[k].rx;
        // The step is subtracted, so an angle that has to rise needs a negative step: from 30 to
        // 60 degrees by 1 the sectorial hook yields -1, and law 2 gets 32 degrees.
        const double angle = setup->startAngle - k * signedAngleStep();
        half.focusPoint = beamDirection(angle, setup->focalDistance);
        // In this family completeLaw adds the aperture centre, so the nominal copy has to be taken
        // after it.
        completeLaw(half);
        half.nominalFocusPoint = half.focusPoint;
        half.nominalAngle = angle;
        half.exitPoint = half.apertureCentre;
    }
}

void PaConstantDepthFocalisator::computeFocusPoints()
{
    const double f = setup->focalDistance;
    for (int k = 0; k < laws->size(); ++k) {
        FocalLaw& half = (*laws)[k].rx;
        const double angle = setup->startAngle - k * signedAngleStep();
        half.focusPoint = Point3d(f * std::tan(angle), 0.0, f);
        // Must run while the focus is still relative to the aperture centre: the sectorial
        // override reads the angle from its x and z, and adding the centre first would falsify
        // that angle.
        completeLaw(half);
        half.exitPoint = half.apertureCentre;
        half.focusPoint += half.apertureCentre;
        half.nominalFocusPoint = half.focusPoint;
    }
}

void PaConstantOffsetFocalisator::computeFocusPoints()
{
    // The offset takes the sign of the angle so that z comes out positive: -45 degrees with a
    // distance of 20 gives x = -20 and z = -20 / -1 = 20.
    const double e = setup->startAngle > 0 ? setup->focalDistance : -setup->focalDistance;
    for (int k = 0; k < laws->size(); ++k) {
        FocalLaw& half = (*laws)[k].rx;
        const double angle = setup->startAngle + k * signedAngleStep();
        half.focusPoint = Point3d(e, 0.0, e / std::tan(angle));
        completeLaw(half);
        half.exitPoint = half.apertureCentre;
        half.focusPoint += half.apertureCentre;
        half.nominalFocusPoint = half.focusPoint;
        // Past 90 degrees the tangent changes sign and the focus rises above the aperture: an
        // offset of 20 at 100 degrees gives a z of about -3.5 from the centre.
        if (half.apertureCentre.z() > half.focusPoint.z())
            throw Error::FocusExitPointMismatch;
    }
}

double PaLinearConstantPathFocalisator::signedAngleStep() const
{
    return 0.0;
}

void PaLinearConstantPathFocalisator::completeLaw(FocalLaw& half) const
{
    half.focusPoint += half.apertureCentre - Vector3d(0, setup->lateralOffset, 0);
}

// Positive when the angles fall, because the calling loop subtracts it. Equal start and stop
// angles give a single law, for which the sign has no effect.
double PaSectorialConstantPathFocalisator::signedAngleStep() const
{
    return setup->startAngle > setup->stopAngle ? setup->angleStep : -setup->angleStep;
}

void PaSectorialConstantPathFocalisator::completeLaw(FocalLaw& half) const
{
    half.focusPoint += half.apertureCentre;
}

double PaLinearConstantDepthFocalisator::signedAngleStep() const
{
    return 0.0;
}

// Keeps the requested angle as given instead of recomputing it from the focus.
void PaLinearConstantDepthFocalisator::completeLaw(FocalLaw& half) const
{
    half.nominalAngle = setup->startAngle;
}

double PaSectorialConstantDepthFocalisator::signedAngleStep() const
{
    return setup->startAngle > setup->stopAngle ? setup->angleStep : -setup->angleStep;
}

// Taking x before z measures the angle from +z, as beamDirection does: (20, 0, 20) gives 45
// degrees.
void PaSectorialConstantDepthFocalisator::completeLaw(FocalLaw& half) const
{
    half.nominalAngle = std::atan2(half.focusPoint.x(), half.focusPoint.z());
}

double PaLinearConstantOffsetFocalisator::signedAngleStep() const
{
    return 0.0;
}

void PaLinearConstantOffsetFocalisator::completeLaw(FocalLaw& half) const
{
    half.nominalAngle = setup->startAngle;
}

// Negative when the angles fall, the reverse of the path and depth hooks, because the offset loop
// adds the step.
double PaSectorialConstantOffsetFocalisator::signedAngleStep() const
{
    return setup->startAngle > setup->stopAngle ? -setup->angleStep : setup->angleStep;
}

void PaSectorialConstantOffsetFocalisator::completeLaw(FocalLaw& half) const
{
    half.nominalAngle = std::atan2(half.focusPoint.x(), half.focusPoint.z());
}

// With wedge.

void PaSectorialConstantPathWithWedgeFocalisator::computeFocusPoints()
{
    // This step is subtracted while the depth and offset variants add theirs; with the signs
    // chosen to match, all three run from startAngle towards stopAngle.
    const double s = setup->startAngle > setup->stopAngle ? setup->angleStep : -setup->angleStep;
    runWedgeLaws(WedgeMode::Path, *setup, *laws, *probes, [&](int k) { return setup->startAngle - k * s; });
}

void PaSectorialConstantDepthWithWedgeFocalisator::computeFocusPoints()
{
    const double s = setup->stopAngle > setup->startAngle ? setup->angleStep : -setup->angleStep;
    runWedgeLaws(WedgeMode::Depth, *setup, *laws, *probes, [&](int k) { return setup->startAngle + k * s; });
}

void PaSectorialConstantOffsetWithWedgeFocalisator::computeFocusPoints()
{
    const double s = setup->startAngle > setup->stopAngle ? -setup->angleStep : setup->angleStep;
    runWedgeLaws(WedgeMode::Offset, *setup, *laws, *probes, [&](int k) { return setup->startAngle + k * s; });
}

void PaLinearConstantPathWithWedgeFocalisator::computeFocusPoints()
{
    // The index is ignored, so the laws differ only through their aperture centres.
    runWedgeLaws(WedgeMode::Path, *setup, *laws, *probes, [&](int) { return setup->startAngle; });
}

void PaLinearConstantDepthWithWedgeFocalisator::computeFocusPoints()
{
    runWedgeLaws(WedgeMode::Depth, *setup, *laws, *probes, [&](int) { return setup->startAngle; });
}

void PaLinearConstantOffsetWithWedgeFocalisator::computeFocusPoints()
{
    runWedgeLaws(WedgeMode::Offset, *setup, *laws, *probes, [&](int) { return setup->startAngle; });
}

// Tandem.

void TandemPaLinearConstantDepthFocalisator::computeFocusPoints()
{
    const double f = setup->focalDistance;
    const double fTx = setup->focalDistanceTx;
    const double yL = setup->lateralOffset;
    const ProbeEntry& probeA = (*probes)[0];
    const ProbeEntry& probeB = (*probes)[1];
    m_iterations = 0;
    m_lastAngle = 0.0;
    // Each pass traces both beams at the current angle and then corrects it. The entry points move
    // with the angle, so the correction is repeated; without tandemAutoAngle one pass is enough.
    for (;;) {
        for (FocalLawTxRx& law : *laws) {
            FocalLaw& a = law.tx;
            FocalLaw& b = law.rx;
            // Two zero angles count as no estimate yet, and the law then starts from startAngle.
            // Otherwise the pass goes on from the angle found before.
            if (!setup->tandemAutoAngle || (a.nominalAngle == 0.0 && b.nominalAngle == 0.0)) {
                a.nominalAngle = setup->startAngle;
                b.nominalAngle = setup->startAngle;
            }
            Vector3d dB = beamDirection(b.nominalAngle);
            Vector3d dA = beamDirection(a.nominalAngle);
            const auto calcB = createInterfacePositionCalculator(probeB.setup->wedge.contactSurface);
            const auto calcA = createInterfacePositionCalculator(probeA.setup->wedge.contactSurface);
            if (!calcA || !calcB)
                throw Error::InvalidArguments;
            double rB = 0.0, rA = 0.0;
            const Point3d entryB = calcB->positionFromDirection(b.apertureCentre, probeB.setup->wedge, setup->velocity,
                                                                dB, rB, probeB.geometry->curvatureReference);
            const Point3d entryA = calcA->positionFromDirection(a.apertureCentre, probeA.setup->wedge, setup->velocity,
                                                                dA, rA, probeA.geometry->curvatureReference);
            math::rotateY(dB, rB);
            math::rotateY(dA, rA);
            // Equal focal depths would divide by zero in the next step, so they keep the current
            // angle.
            if (setup->tandemAutoAngle && entryB.x() > entryA.x() && f != fTx) {
                // x0 is where two parallel beams reach their own depths at the same x. With
                // entries A at 0 and B at 20, f = 10 and fTx = 30, x0 = (0 - 600) / -20 = 30, and
                // alpha = atan2(10, 10) = 45 degrees.
                const double x0 = (entryA.x() * f - entryB.x() * fTx) / (f - fTx);
                double alpha = std::atan2(x0 - entryB.x(), f);
                if (alpha < 0)
                    alpha = 0;
                const double turn = alpha - b.nominalAngle;
                math::rotateY(dB, turn);
                math::rotateY(dA, turn);
                a.nominalAngle = alpha;
                b.nominalAngle = alpha;
            }
            // The tangents below have no usable value at 90 degrees and change sign beyond it.
            if (std::abs(b.nominalAngle) >= M_PI / 2 || std::abs(a.nominalAngle) >= M_PI / 2)
                throw Error::NoSolutionFound;
            const double xB = entryB.x() + std::tan(b.nominalAngle) * (f - entryB.z());
            const double xA = entryA.x() + std::tan(a.nominalAngle) * (fTx - entryA.z());
            b.focusPoint = Point3d(xB, entryB.y() + dB.y() + yL, f);
            b.exitPoint = entryB;
            a.focusPoint = Point3d(xA, entryA.y() + dA.y() + yL, fTx);
            a.exitPoint = entryA;
            a.nominalFocusPoint = a.focusPoint;
            b.nominalFocusPoint = b.focusPoint;
        }
        // The empty test also guards the call to first() below.
        if (!setup->tandemAutoAngle || laws->isEmpty())
            return;
        const double angle = laws->first().rx.nominalAngle;
        ++m_iterations;
        // Angles that agree in four decimals of a radian end the search, so 0.78531 and 0.78539
        // match; five passes are the limit. The first law's receive angle stands for all laws.
        if (m_iterations >= 5 || std::trunc(1e4 * m_lastAngle) == std::trunc(1e4 * angle)) {
            m_lastAngle = angle;
            return;
        }
        m_lastAngle = angle;
    }
}

} // namespace zor::flc
