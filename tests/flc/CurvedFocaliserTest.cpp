/*
 * Computes focal laws for a sectorial scan on a pipe and checks them by tracing the rays again
 * with independent geometry. The helpers build the probe and scan, compute() runs the calculation
 * with one probe for both transmission and reception, and inPlane() maps the resulting points into
 * a cross-section centred on the pipe axis. There checkElementRay() follows an element's ray from
 * the focus to the element by the laws of refraction and reflection. A few tests call a focaliser
 * or the factory directly to reach cases that the full calculation does not isolate.
 */
#include "flc/FocalLawsComputation.h"
#include "flc/FocalisatorFactory.h"
#include "flc/PaSectorialConstantDepthCurvedFocalisator.h"
#include "flc/PaSectorialConstantOffsetWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantPathCurvedFocalisator.h"
#include "flc/PaSectorialConstantResolutionCurvedFocalisator.h"

#include "flc/FlcTestSetups.h"
#include "flc/ProbeWedge3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zor::flc;
using namespace zor::flc::test;
using zor::math::Point3d;
using zor::math::Vector2d;

namespace {

// A steel pipe of 200 mm outside diameter and 20 mm wall, a 16-element probe on a circumferential wedge of 60 mm
// whose ends sit on the pipe.
constexpr double OuterRadius = 100;
constexpr double Wall = 20;
// 100 − 20 = 80, the circle on which the bounces have to lie.
constexpr double InnerRadius = OuterRadius - Wall;
// The ratio 2.33 / 3.24 is about 0.72, so a ray leaving the part bends towards the normal and a
// refracted ray exists at any angle.
constexpr double PartVelocity = 3.24;
constexpr double WedgeVelocity = 2.33;
constexpr double WedgeLength = 60;

ProbeSetup pipeProbe()
{
    ProbeSetup p = linearProbe(16, 0.6);
    mountOnAngledWedge(p, 36.0, WedgeVelocity);
    // Contact surface and radius make the wedge fit the pipe: inPlane() relies on both ends of the
    // contact edge lying on this same circle.
    p.wedge.contactSurface = WedgeSetup::CircumferenceConcave;
    p.wedge.radius = OuterRadius;
    return p;
}

ScanSetup pipeScan(double startDeg, double stopDeg, double stepDeg, qint32 focalisation, double focalDistance = 30)
{
    ScanSetup s = sectorialScan(startDeg, stopDeg, stepDeg, 16, focalisation, focalDistance, PartVelocity);
    s.curved = true;
    s.partRadius = OuterRadius;
    s.partThickness = Wall;
    // Natural focusing ignores the distance passed in and uses 2 for both halves; the test of that
    // mode reads it back as the law's path.
    if (focalisation == ScanSetup::Natural) {
        s.natural = true;
        s.focalDistance = s.focalDistanceTx = 2.0;
    }
    return s;
}

// A grid 2 mm apart from 60 mm along the surface up to the probe, and over the wall below its far end.
ScanSetup resolutionScan(double startDeg, double stopDeg, double focusOffset = 0)
{
    ScanSetup s = pipeScan(startDeg, stopDeg, 0.05, ScanSetup::ConstantResolution);
    s.depthResolution = 2;
    s.resolutionArcLength = 60;
    s.resolutionProbeArc = 60.5;
    // Eleven depths 2 mm apart span (11 − 1) · 2 = 20 mm, the whole wall. Thirty positions along
    // the arc span 58 mm.
    s.resolutionDepthCount = 11;
    s.resolutionArcCount = 30;
    s.focusOffset = focusOffset;
    return s;
}

// The cross-section through the pipe axis: the wedge's contact edge runs from x = 0 to its length at z = 0 with
// both ends on the outer circle, so the axis lies below its middle.
Vector2d inPlane(const Point3d& p)
{
    // Half the wedge is 30, so the axis lies at a depth of √(100² − 30²) ≈ 95.4. The contact
    // edge's end at x = 0, z = 0 becomes (-30, 95.4), whose length is 100 again. The y coordinate
    // is dropped, which is why another helper checks it separately.
    const double half = WedgeLength / 2;
    return Vector2d(p.x() - half, std::sqrt(OuterRadius * OuterRadius - half * half) - p.z());
}

// Positive when b lies counter-clockwise of a; for unit vectors it is the sine of the angle
// between them.
double cross(const Vector2d& a, const Vector2d& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Angle between a direction and a line direction, 0 to pi.
double angleTo(const Vector2d& a, const Vector2d& b)
{
    // Rounding can push the product of two unit vectors slightly beyond 1, where acos would return
    // NaN.
    return std::acos(std::clamp(a.normalized().dot(b.normalized()), -1.0, 1.0));
}

// Distance of the element from the ray that leaves the interface point by Snell's law, coming from `from`.
double missOfRefractedRay(const Vector2d& from, const Vector2d& interface, const Vector2d& element)
{
    // The circles are centred on the origin, so the direction to a point on one is also its
    // surface normal.
    const Vector2d n = interface.normalized();
    const Vector2d in = (interface - from).normalized();
    // The sine keeps its sign, so the refracted ray stays on the same side of the normal as the
    // incoming one.
    const double sinOut = cross(n, in) * WedgeVelocity / PartVelocity;
    const Vector2d out = std::sqrt(1 - sinOut * sinOut) * n + sinOut * Vector2d(-n.y(), n.x());
    // With a unit direction, the cross product is the perpendicular distance of the element from
    // the ray.
    return std::abs(cross(out, element - interface));
}

// Collects the deviations of one ray, which are zero for a perfect one. A direct ray has no bounce
// and leaves mirrorError at 0.
struct ElementRayCheck
{
    double miss = 0;         // of the element by the refracted ray
    double pathError = 0;    // of the part path against the geometry
    double mirrorError = 0;  // of the reflection at the bore
    double surfaceError = 0; // of the interface and rebound points against the walls
};

// Takes only the points and path from the law and works out the rest anew, so that a mistake in
// the calculation is not repeated in its check.
ElementRayCheck checkElementRay(const FocalLaw& half, const ElementLaw& e)
{
    ElementRayCheck c;
    const Vector2d focus = inPlane(half.focusPoint);
    const Vector2d interface = inPlane(e.interfacePoint);
    const Vector2d element = inPlane(e.position);
    c.surfaceError = std::abs(interface.norm() - OuterRadius);
    // A direct ray has one leg in the part, from focus to interface, and nothing more to compare.
    if (half.beamKind == FocalLaw::Direct) {
        c.miss = missOfRefractedRay(focus, interface, element);
        c.pathError = std::abs(e.partPath - (focus - interface).norm());
        return c;
    }
    const Vector2d bounce = inPlane(e.auxPoint);
    // The larger of the two deviations is kept, so one number covers both walls.
    c.surfaceError = std::max(c.surfaceError, std::abs(bounce.norm() - InnerRadius));
    // For a rebound, the leg that reaches the interface comes from the bounce and not from the
    // focus; the refraction has to be traced from there.
    c.miss = missOfRefractedRay(bounce, interface, element);
    c.pathError = std::abs(e.partPath - (focus - bounce).norm() - (bounce - interface).norm());
    // Equal angles on both sides of the normal at the bore.
    const Vector2d n = bounce.normalized();
    c.mirrorError = std::abs(angleTo(focus - bounce, -n) - angleTo(interface - bounce, -n));
    // Equal angles alone would also accept a ray that turns back on the same side of the normal.
    // Equal signs of the two cross products reveal that, and the value 1 is far above the
    // tolerance.
    if (cross(-n, focus - bounce) * cross(-n, interface - bounce) > 0)
        c.mirrorError = 1;
    return c;
}

// Looks at the receiving halves only; that transmission matches them is checked by the next
// function.
void expectPhysicalRays(const QVector<FocalLawTxRx>& laws)
{
    for (int k = 0; k < laws.size(); ++k) {
        const FocalLaw& half = laws[k].rx;
        for (const ElementLaw& e : half.elements) {
            if (!e.active)
                continue;
            const ElementRayCheck c = checkElementRay(half, e);
            EXPECT_LT(c.miss, 1e-3) << "law " << k;
            EXPECT_LT(c.pathError, 1e-9) << "law " << k;
            EXPECT_LT(c.mirrorError, 1e-6) << "law " << k;
            EXPECT_LT(c.surfaceError, 1e-9) << "law " << k;
        }
    }
}

// Both halves are computed from the same probe and settings, so they are compared exactly, without
// a tolerance. The y coordinate must also be exactly the given one, because the problem is solved
// in a plane.
void expectHalvesEqualOnTheProbeCentreLine(const QVector<FocalLawTxRx>& laws, double y)
{
    for (const FocalLawTxRx& law : laws) {
        for (const FocalLaw* half : {&law.tx, &law.rx}) {
            for (const Point3d* p : {&half->focusPoint, &half->nominalFocusPoint, &half->reboundPoint, &half->exitPoint,
                                     &half->secondaryPoint})
                EXPECT_EQ(p->y(), y);
            for (const ElementLaw& e : half->elements) {
                if (e.active) {
                    EXPECT_EQ(e.interfacePoint.y(), y);
                    EXPECT_EQ(e.position.y(), y);
                }
            }
        }
        EXPECT_EQ(law.tx.focusPoint, law.rx.focusPoint);
        EXPECT_EQ(law.tx.exitPoint, law.rx.exitPoint);
        EXPECT_EQ(law.tx.refractedAngle, law.rx.refractedAngle);
        EXPECT_EQ(law.tx.beamKind, law.rx.beamKind);
        // Stops this helper before the loop below could index past the shorter list.
        ASSERT_EQ(law.tx.elements.size(), law.rx.elements.size());
        for (int j = 0; j < law.rx.elements.size(); ++j) {
            EXPECT_EQ(law.tx.elements[j].interfacePoint, law.rx.elements[j].interfacePoint);
            EXPECT_EQ(law.tx.elements[j].partPath, law.rx.elements[j].partPath);
        }
    }
}

// Needs at least one law, so the caller asserts the number of laws first.
Vector2d apertureCentre(const QVector<FocalLawTxRx>& laws)
{
    return inPlane(laws.first().rx.apertureCentre);
}

Result compute(const ScanSetup& s, QVector<FocalLawTxRx>& laws)
{
    const ProbeSetup probe = pipeProbe();
    return calculateFocalLaws(s, probe, probe, laws, false);
}

} // namespace

TEST(CurvedFocaliserTest, constantPathFocusesAtTheFocalDistanceAlongEachAngle)
{
    QVector<FocalLawTxRx> laws;
    ASSERT_EQ(compute(pipeScan(31, 60, 0.5, ScanSetup::ConstantPath), laws).code, Error::OK);
    // 31° + 58 · 0.5° in radians lands just above 60°: the ends are compared exactly, so 58 laws.
    ASSERT_EQ(laws.size(), 58);
    const Vector2d origin = apertureCentre(laws);
    for (int k = 0; k < laws.size(); ++k) {
        const FocalLaw& h = laws[k].rx;
        EXPECT_NEAR(h.refractedAngleDeg, 31 + 0.5 * k, 1e-9);
        const Vector2d focus = inPlane(h.focusPoint);
        const Vector2d exit = inPlane(h.exitPoint);
        EXPECT_NEAR(exit.norm(), OuterRadius, 1e-9);
        EXPECT_NEAR((focus - exit).norm(), 30, 1e-9);
        EXPECT_NEAR(h.partPath, 30, 1e-9);
        // The refracted ray turns from the local normal by the law's angle, away from the probe...
        EXPECT_NEAR(angleTo(focus - exit, -exit), rad(31 + 0.5 * k), 1e-9);
        // angleTo() has no sign, so this decides on which side of the normal the ray leaves.
        EXPECT_GT(cross(-exit, focus - exit), 0);
        // ...and its wedge side comes from the aperture centre at the angle Snell's law gives.
        const double wedgeAngle = std::asin(std::sin(rad(31 + 0.5 * k)) * WedgeVelocity / PartVelocity);
        EXPECT_NEAR(angleTo(origin - exit, exit), wedgeAngle, 1e-9);
        EXPECT_NEAR(h.incidenceAngle, wedgeAngle, 1e-12);
        EXPECT_EQ(h.beamKind, FocalLaw::Direct);
    }
    expectPhysicalRays(laws);
    expectHalvesEqualOnTheProbeCentreLine(laws, pipeProbe().wedge.centre.y());
}

TEST(CurvedFocaliserTest, constantDepthFocusesAtTheDepthBelowTheExitTangent)
{
    QVector<FocalLawTxRx> laws;
    ASSERT_EQ(compute(pipeScan(35, 55, 5, ScanSetup::ConstantDepth, 15), laws).code, Error::OK);
    ASSERT_EQ(laws.size(), 5);
    for (int k = 0; k < laws.size(); ++k) {
        const FocalLaw& h = laws[k].rx;
        const Vector2d focus = inPlane(h.focusPoint);
        const Vector2d exit = inPlane(h.exitPoint);
        const double angle = rad(35 + 5 * k);
        // Projecting on the local normal measures the depth below the tangent at the exit point,
        // not below the top of the pipe.
        EXPECT_NEAR((exit - focus).dot(exit.normalized()), 15, 1e-9);
        EXPECT_NEAR(angleTo(focus - exit, -exit), angle, 1e-9);
        // The path is longer than the depth by 1 / cos: at 35° it is 15 / 0.819 ≈ 18.3.
        EXPECT_NEAR(h.partPath, 15 / std::cos(angle), 1e-9);
    }
    expectPhysicalRays(laws);
}

TEST(CurvedFocaliserTest, constantDepthBeyondTheBoreKeepsOnlyAnglesBothEndElementsReach)
{
    // 30 mm below the top lies past the 20 mm wall: whatever is kept must still be reached directly.
    QVector<FocalLawTxRx> laws;
    ASSERT_EQ(compute(pipeScan(35, 70, 5, ScanSetup::ConstantDepth, 30), laws).code, Error::OK);
    // 35° to 70° in steps of 5° makes eight candidates; those whose focus cannot be reached are
    // dropped, and so the number is only bounded.
    EXPECT_LE(laws.size(), 8);
    expectPhysicalRays(laws);
}

TEST(CurvedFocaliserTest, naturalFocusingSendsEveryElementItsOwnBeamAtTheLawAngle)
{
    QVector<FocalLawTxRx> laws;
    ASSERT_EQ(compute(pipeScan(40, 50, 5, ScanSetup::Natural), laws).code, Error::OK);
    ASSERT_EQ(laws.size(), 3);
    for (const FocalLawTxRx& law : laws) {
        const FocalLaw& h = law.rx;
        // The law still carries the short distance of 2 set by pipeScan(), while its elements
        // below have a path of 0 as they share no focus.
        EXPECT_NEAR(h.partPath, 2, 1e-9);
        const double wedgeAngle = std::asin(std::sin(h.refractedAngle) * WedgeVelocity / PartVelocity);
        for (const ElementLaw& e : h.elements) {
            ASSERT_TRUE(e.active);
            EXPECT_EQ(e.partPath, 0);
            const Vector2d interface = inPlane(e.interfacePoint);
            EXPECT_NEAR(interface.norm(), OuterRadius, 1e-9);
            // Each element is held to the same wedge angle, measured against the normal at its own
            // entry point.
            EXPECT_NEAR(angleTo(inPlane(e.position) - interface, interface), wedgeAngle, 1e-9);
        }
    }
    // Parallel beams: the elements' entry points are spread along the surface, not gathered on one focus.
    EXPECT_GT((laws[0].rx.elements.first().interfacePoint - laws[0].rx.elements.last().interfacePoint).norm(), 5);
}

TEST(CurvedFocaliserTest, equalStartAndStopGiveOneLawAtThatAngle)
{
    QVector<FocalLawTxRx> laws;
    // An empty range is still a valid request: the start angle alone gives one law, whatever the
    // step.
    ASSERT_EQ(compute(pipeScan(45, 45, 0.5, ScanSetup::ConstantPath), laws).code, Error::OK);
    ASSERT_EQ(laws.size(), 1);
    EXPECT_DOUBLE_EQ(laws[0].rx.refractedAngleDeg, 45);
    expectHalvesEqualOnTheProbeCentreLine(laws, pipeProbe().wedge.centre.y());
}

TEST(CurvedFocaliserTest, apertureInsideTheOuterWallReachesTheConvexLimitBeforeAnyCandidate)
{
    // The probe pressed 1 % of the radius into the pipe.
    ScanSetup s = pipeScan(40, 50, 5, ScanSetup::ConstantPath);
    ProbeSetup probe = pipeProbe();
    // The geometry is filled in by hand and the focaliser called directly, so that the aperture
    // can be placed at a chosen distance from the axis.
    ProbeWedge3D g;
    g.outline[0] = Point3d(WedgeLength, 0, 0);
    g.elements.resize(16);
    const double axisZ = std::sqrt(OuterRadius * OuterRadius - WedgeLength * WedgeLength / 4);
    for (double fraction : {0.99, 1.01}) {
        // The axis is at a depth of 95.4. A fraction of 0.99 puts the centre at −3.6, which is 99
        // from the axis and inside the pipe; 1.01 puts it at −5.6, which is 101 and outside.
        const Point3d centre(WedgeLength / 2, 0, axisZ - fraction * OuterRadius);
        for (ElementGeometry& e : g.elements)
            e.centre = centre;
        // Three laws, one each for 40°, 45° and 50°, must exist beforehand, as
        // computeFocusPoints() is called without the steps that normally come before it.
        QVector<FocalLawTxRx> laws(3);
        for (FocalLawTxRx& law : laws) {
            law.rx.apertureCentre = centre;
            law.rx.elements.resize(16);
        }
        ProbeList probes{ProbeEntry{&probe, &g}, ProbeEntry{&probe, &g}};
        // The focaliser is given pointers to the set-up, laws and probes, so those must outlive
        // it.
        PaSectorialConstantPathCurvedFocalisator f(&s, &laws, &probes);
        Error::E code = Error::OK;
        try {
            f.computeFocusPoints();
        } catch (Error::E e) {
            code = e;
        }
        if (fraction < 1) {
            EXPECT_EQ(code, Error::ConvexLimitsReached);
            // The error comes before any law is touched: none is removed and the first focus is
            // still at its initial zero.
            EXPECT_EQ(laws.size(), 3);
            EXPECT_EQ(laws[0].rx.focusPoint, Point3d::Zero());
        } else {
            // States only that the limit is not hit from outside; another result code would also
            // pass.
            EXPECT_NE(code, Error::ConvexLimitsReached);
        }
    }
}

TEST(CurvedFocaliserTest, setUpsWithoutACrossSectionAreInvalidArguments)
{
    QVector<FocalLawTxRx> laws;
    ScanSetup s = pipeScan(40, 50, 5, ScanSetup::ConstantPath);
    s.lastElementTx = s.lastElementRx = 16; // one past the probe's last element
    EXPECT_EQ(compute(s, laws).code, Error::InvalidArguments);

    // Each function breaks one value: a wall thicker than the radius, a radius of 20 that cannot
    // span the 60 mm wedge (20² is less than 30²), a velocity of zero and a radius that is not a
    // number.
    for (auto spoil : std::initializer_list<void (*)(ScanSetup&)>{
             [](ScanSetup& x) { x.partThickness = x.partRadius + 1; }, [](ScanSetup& x) { x.partRadius = 20; },
             [](ScanSetup& x) { x.velocity = 0; }, [](ScanSetup& x) { x.partRadius = std::nan(""); }}) {
        // A fresh set-up for each round keeps the faults from adding up, so each must be detected
        // by itself.
        ScanSetup bad = pipeScan(40, 50, 5, ScanSetup::ConstantPath);
        spoil(bad);
        laws.clear();
        EXPECT_EQ(compute(bad, laws).code, Error::InvalidArguments);
    }
}

TEST(CurvedFocaliserTest, constantResolutionLawsRiseStrictlyInsideTheRange)
{
    QVector<FocalLawTxRx> laws;
    ASSERT_EQ(compute(resolutionScan(20, 80), laws).code, Error::OK);
    // A fatal check, since the code below reads the second law and expects two fewer laws in the
    // narrowed range.
    ASSERT_GT(laws.size(), 10);
    for (int k = 1; k < laws.size(); ++k)
        EXPECT_LT(laws[k - 1].rx.refractedAngle, laws[k].rx.refractedAngle);
    // Both limits are exclusive, which the narrowed range below tests at the exact values.
    EXPECT_GT(laws.first().rx.refractedAngle, rad(20));
    EXPECT_LT(laws.last().rx.refractedAngle, rad(80));
    expectPhysicalRays(laws);
    expectHalvesEqualOnTheProbeCentreLine(laws, pipeProbe().wedge.centre.y());

    // A range starting or stopping exactly at a law's angle leaves that law out.
    ScanSetup s = resolutionScan(20, 80);
    // The angles are copied in radians from the laws themselves, so they equal the limits to the
    // last bit and the first and last law must drop out.
    s.startAngle = laws.first().rx.refractedAngle;
    s.stopAngle = laws.last().rx.refractedAngle;
    QVector<FocalLawTxRx> inner;
    ASSERT_EQ(compute(s, inner).code, Error::OK);
    EXPECT_EQ(inner.size(), laws.size() - 2);
    EXPECT_EQ(inner.first().rx.refractedAngle, laws[1].rx.refractedAngle);
}

TEST(CurvedFocaliserTest, constantResolutionReboundsServeOnlyAnglesBelowEveryDirectPath)
{
    QVector<FocalLawTxRx> laws;
    ASSERT_EQ(compute(resolutionScan(1, 89), laws).code, Error::OK);
    // Both start values lie outside the range of angles, so the first law of each kind replaces
    // them.
    double lowestDirect = M_PI;
    double highestRebound = -1;
    int rebounds = 0;
    for (const FocalLawTxRx& law : laws) {
        const FocalLaw& h = law.rx;
        if (h.beamKind == FocalLaw::Direct) {
            lowestDirect = std::min(lowestDirect, h.refractedAngle);
            EXPECT_EQ(h.focusPoint, h.nominalFocusPoint);
            // A direct law has no bounce; its secondary point is placed on the pipe axis, which
            // maps to the origin.
            EXPECT_EQ(inPlane(h.secondaryPoint), Vector2d::Zero());
        } else {
            ++rebounds;
            highestRebound = std::max(highestRebound, h.refractedAngle);
            // The central ray's bounce lies on the bore; the drawn ray ends halfway back up.
            EXPECT_NEAR(inPlane(h.secondaryPoint).norm(), InnerRadius, 1e-9);
            EXPECT_NEAR((inPlane(h.reboundPoint) - (inPlane(h.exitPoint) + inPlane(h.secondaryPoint)) / 2).norm(), 0,
                        1e-9);
        }
    }
    // Both kinds must occur, otherwise the comparison of the two extremes would hold merely
    // because of their start values.
    EXPECT_GT(rebounds, 0);
    EXPECT_LT(rebounds, laws.size());
    EXPECT_LT(highestRebound, lowestDirect);
    expectPhysicalRays(laws);
}

TEST(CurvedFocaliserTest, focusOffsetMovesTheFocusDeeperAlongTheCentralRay)
{
    QVector<FocalLawTxRx> plain;
    QVector<FocalLawTxRx> shifted;
    ASSERT_EQ(compute(resolutionScan(20, 80), plain).code, Error::OK);
    ASSERT_EQ(compute(resolutionScan(20, 80, 2), shifted).code, Error::OK);
    ASSERT_FALSE(shifted.isEmpty());
    for (const FocalLawTxRx& law : shifted) {
        const FocalLaw& h = law.rx;
        const Vector2d focus = inPlane(h.focusPoint);
        // The nominal point stays on the grid and only the focus moves, so their distance is the
        // offset of 2.
        const Vector2d grid = inPlane(h.nominalFocusPoint);
        EXPECT_NEAR((focus - grid).norm(), 2, 1e-9);
        // The direction of the shift is that of the last leg: from the exit point for a direct
        // ray, from the bounce for a rebound.
        const Vector2d from = h.beamKind == FocalLaw::Direct ? inPlane(h.exitPoint) : inPlane(h.secondaryPoint);
        EXPECT_NEAR(angleTo(focus - grid, grid - from), 0, 1e-6);
        // At least half of the elements and two more reach the moved focus.
        int attempted = 0;
        int reached = 0;
        for (const ElementLaw& e : h.elements) {
            if (!e.active)
                continue;
            ++attempted;
            const ElementRayCheck c = checkElementRay(h, e);
            // The rays are counted and not expected one by one, because some elements may fail to
            // reach the moved focus.
            reached += c.miss < 1e-3 && c.pathError < 1e-9 && c.mirrorError < 1e-6 ? 1 : 0;
        }
        // The division is on integers: with 16 active elements, at least 16 / 2 + 2 = 10 must
        // reach it.
        EXPECT_GE(reached, attempted / 2 + 2);
    }
}

TEST(CurvedFocaliserTest, curvedSetUpsGetTheCurvedFocalisersButConstantOffset)
{
    ScanSetup s = pipeScan(40, 50, 5, ScanSetup::ConstantPath);
    ProbeSetup probe = pipeProbe();
    QVector<FocalLawTxRx> laws;
    ProbeWedge3D g;
    // The geometry stays empty, as the factory only chooses a class here and nothing is computed.
    ProbeList probes{ProbeEntry{&probe, &g}, ProbeEntry{&probe, &g}};
    auto context = QSharedPointer<FocalLawsContext>::create();
    context->setup = &s;
    context->laws = &laws;
    context->probes = &probes;
    // The context points to s, so changing s here or below is enough for the next call to see it.
    auto made = [&](qint32 focalisation) {
        s.focalisation = focalisation;
        return createFocalisator(context);
    };
    EXPECT_TRUE(made(ScanSetup::ConstantPath).dynamicCast<PaSectorialConstantPathCurvedFocalisator>());
    // Natural focusing has no class of its own; it shares the one for constant path.
    EXPECT_TRUE(made(ScanSetup::Natural).dynamicCast<PaSectorialConstantPathCurvedFocalisator>());
    EXPECT_TRUE(made(ScanSetup::ConstantDepth).dynamicCast<PaSectorialConstantDepthCurvedFocalisator>());
    EXPECT_TRUE(made(ScanSetup::ConstantResolution).dynamicCast<PaSectorialConstantResolutionCurvedFocalisator>());
    // The set-up is still curved at this point, yet constant offset gets the class for a wedge
    // without curvature in its name.
    EXPECT_TRUE(made(ScanSetup::ConstantOffset).dynamicCast<PaSectorialConstantOffsetWithWedgeFocalisator>());
    // This comes last because it turns the shared set-up into a flat one, for which the calls
    // above would no longer apply.
    s.curved = false;
    try {
        made(ScanSetup::ConstantResolution);
        ADD_FAILURE() << "a flat set-up has no constant-resolution focaliser";
    } catch (Error::E code) {
        EXPECT_EQ(code, Error::InvalidFocalisation);
    }
}
