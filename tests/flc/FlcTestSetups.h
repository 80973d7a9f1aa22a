/*
 * Builds the probe and scan set-ups of the focal law tests from a few numbers and leaves the other
 * fields at their defaults. A test makes a bare probe, may mount it on one of two wedges, and
 * pairs it with a sectorial or linear scan over a chosen element range. The mounting helpers
 * change the probe in place, and the flat one reads its dimensions, so these must be set first.
 * Angles are passed in degrees and stored in radians.
 */
#pragma once

#include "flc/FocalLawTxRx.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"

#include <cmath>

namespace zor::flc::test {

constexpr double Deg = M_PI / 180.0;

// Degrees to radians as the scans convert them (multiply, then divide).
inline double rad(double degrees)
{
    // The order of operations fixes the last bits, and one law count case sits on a rounding tie,
    // so degrees * Deg is no substitute here.
    return degrees * M_PI / 180.0;
}

// A linear array of n elements along x at the given pitch, 10 mm long across.
inline ProbeSetup linearProbe(quint32 n, double pitch, double gap = 0.1, double frequency = 5.0)
{
    ProbeSetup p;
    p.userType = ProbeSetup::PhasedArray1D;
    p.nbElements = n;
    p.nbElementsDim1 = n;
    p.nbElementsDim2 = 1;
    // Size plus gap must give the pitch back: a pitch of 0.6 becomes a 0.5 element and a 0.1 gap.
    p.elementSizeDim1 = pitch - gap;
    p.gapDim1 = gap;
    p.elementSizeDim2 = 10.0;
    p.frequency = frequency;
    return p;
}

// An angled wedge of rexolite-like velocity whose elements rise towards the front (x grows).
inline void mountOnAngledWedge(ProbeSetup& p, double cutAngleDeg = 36.0, double velocity = 2.33)
{
    WedgeSetup& w = p.wedge;
    w.hasWedge = true;
    w.contactSurface = WedgeSetup::Planar;
    w.cutAngle = cutAngleDeg * Deg;
    w.backHeight = 5.0;
    w.height = 30.0;
    w.length = 60.0;
    w.width = 20.0;
    w.probeBackDistance = 2.0;
    w.probeSideDistance = 5.0;
    w.wedgeVelocity = velocity;
    w.centre = math::Point3d(w.length / 2, w.width / 2, -w.backHeight / 2);
}

// A wedge of constant height with the probe in the middle: mirror-symmetric about the probe centre.
inline void mountOnFlatWedge(ProbeSetup& p, double height = 10.0, double velocity = 2.33)
{
    WedgeSetup& w = p.wedge;
    w.hasWedge = true;
    w.contactSurface = WedgeSetup::Planar;
    w.height = height;
    w.backHeight = height;
    w.length = 80.0;
    w.width = 20.0;
    // No gap follows the last element: 16 elements at pitch 0.6 span 16 * 0.6 - 0.1 = 9.5, which
    // leaves (80 - 9.5) / 2 = 35.25 at either end.
    const double probeLength = p.nbElementsDim1 * (p.elementSizeDim1 + p.gapDim1) - p.gapDim1;
    w.probeBackDistance = (w.length - probeLength) / 2;
    w.probeSideDistance = 5.0;
    w.wedgeVelocity = velocity;
    w.centre = math::Point3d(w.length / 2, w.width / 2, -height / 2);
}

inline ScanSetup sectorialScan(double startDeg, double stopDeg, double stepDeg, quint32 elements,
                               qint32 focalisation = ScanSetup::ConstantPath, double focalDistance = 50.0,
                               double velocity = 3.24)
{
    ScanSetup s;
    s.kind = ScanSetup::Sectorial;
    s.focalisation = focalisation;
    s.startAngle = rad(startDeg);
    s.stopAngle = rad(stopDeg);
    s.angleStep = rad(stepDeg);
    s.focalDistance = focalDistance;
    s.focalDistanceTx = focalDistance;
    s.velocity = velocity;
    s.firstElementTx = s.firstElementRx = 0;
    // The last index is inclusive and unsigned, so elements must be at least 1; 0 would wrap to
    // the largest quint32.
    s.lastElementTx = s.lastElementRx = elements - 1;
    // A set bit keeps its element active; tests switch elements off by clearing bits.
    s.masks.words.fill(0xffffffffu);
    return s;
}

inline ScanSetup linearScan(quint32 first, quint32 last, quint32 aperture, bool doubleResolution, double angleDeg = 0,
                            qint32 focalisation = ScanSetup::ConstantDepth, double focalDistance = 30.0,
                            double velocity = 5.9)
{
    ScanSetup s;
    s.kind = ScanSetup::Linear;
    s.focalisation = focalisation;
    s.startAngle = s.stopAngle = rad(angleDeg);
    s.apertureSize = aperture;
    s.doubleResolution = doubleResolution;
    s.focalDistance = focalDistance;
    s.focalDistanceTx = focalDistance;
    s.velocity = velocity;
    // Both ends count: 0 to 63 is 64 elements, which an aperture of 16 can cover in 64 - 16 + 1 =
    // 49 positions.
    s.firstElementTx = s.firstElementRx = first;
    s.lastElementTx = s.lastElementRx = last;
    s.masks.words.fill(0xffffffffu);
    return s;
}

inline int activeCount(const FocalLaw& half)
{
    int n = 0;
    for (const ElementLaw& e : half.elements)
        n += e.active ? 1 : 0;
    return n;
}

} // namespace zor::flc::test
