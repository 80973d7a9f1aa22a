/*
 * Computes the focal points and surface points of a sectorial scan into a pipe, in a plane
 * cross-section centred on the pipe's axis. computeFocusPoints checks the set-up, lets the
 * subclass collect candidate foci and fill the receive halves from them, then copies that geometry
 * to the transmit halves. Focused elements get their exit points from a bounded root search over a
 * polar angle. Two variants place foci along a fan of angles; the third tests a grid of points.
 * Filling shrinks the shared law list, so work that needs its first law or full length must come
 * earlier.
 */
#include "flc/CurvedFocalisator.h"
#include "flc/NonReflectiveCurvedFocalisator.h"
#include "flc/PaSectorialConstantDepthCurvedFocalisator.h"
#include "flc/PaSectorialConstantPathCurvedFocalisator.h"
#include "flc/PaSectorialConstantResolutionCurvedFocalisator.h"

#include "flc/DirectBeam.h"
#include "flc/Error.h"
#include "flc/InnerReboundBeam.h"
#include "flc/ProbeSetup.h"
#include "flc/ProbeWedge3D.h"
#include "flc/ScanSetup.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zor::flc {

using math::Point3d;
using math::Vector2d;

namespace {

constexpr double RadToDeg = 180.0 / M_PI;
// A root the beam misses its target by more than this is no path (mm).
constexpr double MaxMiss = 0.01;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Common base

CurvedFocalisator::CurvedFocalisator(const ScanSetup* setup, QVector<FocalLawTxRx>* laws, const ProbeList* probes)
    : Focalisator(setup, laws, probes)
{
    const ProbeWedge3D& g = receiveGeometry();
    outerRadius = setup->partRadius;
    innerRadius = setup->partRadius - setup->partThickness;
    partVelocity = setup->velocity;
    wedgeVelocity = (*probes)[1].setup->wedge.wedgeVelocity;
    velocityRatio = wedgeVelocity / partVelocity;
    // axisDepth puts both ends of the contact edge on the outer circle. With a radius of 50 and an
    // edge from x = 0 to 60 at z = 0, the axis lies 40 deep, the ends map to (-30,40) and (30,40),
    // and the entry angles run from 53.13 to 126.87 degrees. toPlane reads halfWedgeLength and
    // axisDepth, so both must be set before it is called. An edge longer than the diameter gives a
    // NaN depth, which checkSetUp rejects.
    halfWedgeLength = (g.outline[0].x() - g.outline[1].x()) / 2;
    footprintY = g.outline[0].y();
    axisDepth = std::sqrt(outerRadius * outerRadius - halfWedgeLength * halfWedgeLength);
    const Vector2d a = toPlane(g.outline[0]);
    const Vector2d b = toPlane(g.outline[1]);
    const double angleA = std::acos(-a.x() / a.norm());
    const double angleB = std::acos(-b.x() / b.norm());
    minEntryAngle = std::min(angleA, angleB);
    maxEntryAngle = std::max(angleA, angleB);
}

const ProbeWedge3D& CurvedFocalisator::receiveGeometry() const
{
    return *(*probes)[1].geometry;
}

// Drops y and turns depth z into height above the axis. toPart undoes this for x and z but fills
// in footprintY, so a round trip loses the original y.
Vector2d CurvedFocalisator::toPlane(const Point3d& p) const
{
    return Vector2d(p.x() - halfWedgeLength, axisDepth - p.z());
}

Point3d CurvedFocalisator::toPart(const Vector2d& q) const
{
    return Point3d(q.x() + halfWedgeLength, footprintY, axisDepth - q.y());
}

// Reads the first law, so the list must not be empty; computeFocusPoints returns early in that
// case.
Vector2d CurvedFocalisator::apertureOrigin() const
{
    return toPlane(laws->first().rx.apertureCentre);
}

Vector2d CurvedFocalisator::elementInPlane(quint32 index) const
{
    return toPlane(receiveGeometry().elements[int(index)].centre);
}

void CurvedFocalisator::checkSetUp() const
{
    // The transmit indexes are checked against the receive probe because elementInPlane looks them
    // up there. The negated comparisons below also turn away NaN.
    const ScanSetup& s = *setup;
    const int elements = receiveGeometry().elements.size();
    // Values from a file: a cross-section needs a ring, positive velocities and the ends of the contact edge on
    // the outer circle; the end elements must exist before they are read.
    if (!(outerRadius > 0) || !std::isfinite(outerRadius) || !(innerRadius >= 0) || !(innerRadius < outerRadius) ||
        !(partVelocity > 0) || !(wedgeVelocity > 0) || !std::isfinite(velocityRatio) || !std::isfinite(axisDepth) ||
        !std::isfinite(minEntryAngle) || !std::isfinite(maxEntryAngle))
        throw Error::InvalidArguments;
    if (s.firstElementTx >= quint32(elements) || s.lastElementTx >= quint32(elements))
        throw Error::InvalidArguments;
    // The fill loops use an element's position in the law as its index into the probe's elements.
    for (const FocalLawTxRx& law : *laws) {
        if (law.rx.elements.size() > elements)
            throw Error::InvalidArguments;
    }
}

void CurvedFocalisator::computeFocusPoints()
{
    if (laws->isEmpty())
        return;
    checkSetUp();
    // alignToAperture sends a ray from the top of the pipe to the circle through the aperture
    // centre, so that circle must not be smaller than the pipe.
    if (apertureOrigin().norm() < outerRadius)
        throw Error::ConvexLimitsReached;

    const FocusCandidateList candidates = collectCandidates();
    fillLaws(candidates, receiveGeometry().elements);
    if (laws->isEmpty())
        return;

    // The plane carries no y, so the receive half is moved to the y of the probe's centre before
    // the transmit half copies it.
    const double y = receiveGeometry().centre.y();
    for (FocalLawTxRx& law : *laws) {
        FocalLaw& rx = law.rx;
        for (Point3d* p : {&rx.focusPoint, &rx.nominalFocusPoint, &rx.reboundPoint, &rx.exitPoint, &rx.secondaryPoint})
            p->y() = y;
        for (ElementLaw& e : rx.elements) {
            e.position.y() = y;
            e.interfacePoint.y() = y;
            e.auxPoint.y() = y;
        }
        FocalLaw& tx = law.tx;
        tx.beamKind = rx.beamKind;
        tx.focusPoint = rx.focusPoint;
        tx.nominalFocusPoint = rx.nominalFocusPoint;
        tx.reboundPoint = rx.reboundPoint;
        tx.exitPoint = rx.exitPoint;
        tx.secondaryPoint = rx.secondaryPoint;
        tx.incidenceAngleDeg = rx.incidenceAngleDeg;
        tx.incidenceAngle = rx.incidenceAngle;
        tx.refractedAngleDeg = rx.refractedAngleDeg;
        tx.refractedAngle = rx.refractedAngle;
        tx.nominalAngle = rx.nominalAngle;
        tx.partPath = rx.partPath;
        tx.nearField = rx.nearField;
        tx.apertureCentre = rx.apertureCentre;
        // The fill methods below end in keepLaws, which makes both halves equally long; the
        // smaller size covers a filler that does not.
        const int n = std::min(tx.elements.size(), rx.elements.size());
        for (int j = 0; j < n; ++j) {
            ElementLaw& t = tx.elements[j];
            const ElementLaw& r = rx.elements[j];
            t.position = r.position;
            t.interfacePoint = r.interfacePoint;
            t.auxPoint = r.auxPoint;
            t.partPath = r.partPath;
        }
    }
}

namespace {

// Counts the evaluations of a beam by a root search.
class CountedBeam : public Evaluator
{
public:
    // Keeps references, so the beam and the counter must outlive it; rootOf uses it as a temporary
    // for one search.
    CountedBeam(const FocusBeam& beam, quint64& count)
        : beam(beam)
        , count(count)
    {}
    double evaluate(double angle) const override
    {
        ++count;
        return beam.evaluate(angle);
    }

private:
    const FocusBeam& beam;
    quint64& count;
};

} // namespace

// A sign change is not enough: if the miss leaps from -3 to 4, the search can close in on the
// leap, and the miss of 3 or more found there is refused. The negated test refuses a NaN miss too.
// The final check calls the beam directly and is not counted in evaluations.
double CurvedFocalisator::rootOf(const FocusBeam& beam, double lo, double hi) const
{
    const double root = math::findRootBrent(CountedBeam(beam, evaluations), lo, hi, rootTolerance, maxIterations);
    // A source on the outer surface makes the miss jump where the surface point passes it: a sign change there is
    // no path to the target.
    if (!(std::abs(beam.evaluate(root)) <= MaxMiss))
        throw std::domain_error("The beam misses its target at the root");
    return root;
}

// The touching point lies acos(innerRadius / |p|) further round than p, written as 90 degrees less
// the arcsine. With p at 30 degrees and twice innerRadius from the axis, that is 30 + 90 - 30 = 90
// degrees. p must not lie inside the inner circle, where the arcsine has no value.
double CurvedFocalisator::tangentEntryAngle(const Vector2d& p) const
{
    const double angle = std::atan2(p.y(), p.x()) + M_PI / 2 - std::asin(innerRadius / p.norm());
    return std::max(angle, minEntryAngle);
}

bool CurvedFocalisator::reachesElement(const Vector2d& element, const Vector2d& focus) const
{
    const DirectBeam beam(outerRadius, focus, element, velocityRatio, partVelocity, wedgeVelocity);
    // Seen from a focus beyond the outer circle, the bore can hide part of the contact edge, so
    // the search starts at the tangent. A tangent past the end of the edge leaves nothing to
    // search.
    const double lower = focus.norm() > outerRadius ? tangentEntryAngle(focus) : minEntryAngle;
    if (lower > maxEntryAngle)
        return false;
    try {
        rootOf(beam, lower, maxEntryAngle);
        return true;
    } catch (const std::domain_error&) {
        return false;
    }
}

// Tests just the two ends of the transmit range; an element between them can still fail its own
// search in fillLaws.
bool CurvedFocalisator::reachesEndElements(const Vector2d& focus) const
{
    return reachesElement(elementInPlane(setup->firstElementTx), focus) &&
           reachesElement(elementInPlane(setup->lastElementTx), focus);
}

std::pair<Vector2d, Vector2d> CurvedFocalisator::alignToAperture(const Vector2d& origin, const Vector2d& idealFocus,
                                                                 double angle) const
{
    // Snell's law: with a velocity ratio of 0.5, 30 degrees in the part become asin(0.25), about
    // 14.5 degrees, in the wedge. An argument beyond 1 gives NaN, which means there is no wedge
    // beam.
    const double wedgeAngle = std::asin(std::sin(angle) * velocityRatio);
    if (std::isnan(wedgeAngle))
        throw Error::BeamReflectedIntoPart;
    const Vector2d top(0, outerRadius);
    const math::OptionalPoint2d w = math::rayCircleIntersection(Vector2d::Zero(), origin.norm(), top,
                                                                Vector2d(-std::sin(wedgeAngle), std::cos(wedgeAngle)));
    if (!w)
        throw std::runtime_error("Optional value not defined");
    // w is where the unturned beam reaches the aperture's distance from the axis. Turning about
    // the axis keeps the angles between beam and surface, so Snell's law still holds at the new
    // exit point. The cross product gives the sense of the turn: with w at 90 degrees and origin
    // at 100, beta is +10 degrees.
    double beta = math::angleBetween(*w, origin);
    if (w->x() * origin.y() - w->y() * origin.x() < 0)
        beta = -beta;
    Point3d focus = math::toPoint3d(idealFocus);
    Point3d exit = math::toPoint3d(top);
    math::rotateZ(focus, beta);
    math::rotateZ(exit, beta);
    return {math::toVector2d(focus), math::toVector2d(exit)};
}

void CurvedFocalisator::lawFromCandidate(FocalLaw& half, const FocusCandidate& c) const
{
    // The law's reboundPoint takes the candidate's marker and its secondaryPoint the rebound
    // point, so equal names do not pair up here. For a fan candidate the marker is the focus and
    // the rebound point is the pipe's axis.
    half.exitPoint = toPart(c.exitPoint);
    half.secondaryPoint = toPart(c.reboundPoint);
    half.reboundPoint = toPart(c.markerPoint);
    half.incidenceAngle = std::asin(std::sin(c.angle) * wedgeVelocity / partVelocity);
    half.incidenceAngleDeg = half.incidenceAngle * RadToDeg;
    half.refractedAngle = c.angle;
    half.refractedAngleDeg = c.angle * RadToDeg;
    half.partPath = c.partPathLength;
}

void CurvedFocalisator::keepLaws(int filled) const
{
    // Laws are filled from the front without gaps, so cutting the tail drops the unused ones.
    laws->resize(filled);
    const int n = int((*probes)[0].setup->nbElements);
    for (FocalLawTxRx& law : *laws) {
        law.tx.elements.resize(n);
        law.rx.elements.resize(n);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Constant path and constant depth

FocusCandidateList NonReflectiveCurvedFocalisator::collectAlongFan() const
{
    const ScanSetup& s = *setup;
    const Vector2d origin = apertureOrigin();
    // The sign makes the fan run from startAngle towards stopAngle: 40 to 70 degrees by 1 gives a
    // step of -1 and angles 40, 41, 42. Using k * step avoids the rounding a running sum would
    // gather, which matters because fillLaws compares angles exactly.
    const double step = s.startAngle > s.stopAngle ? s.angleStep : -s.angleStep;
    FocusCandidateList candidates;
    for (int k = 0; k < laws->size(); ++k) {
        const double angle = s.startAngle - k * step;
        const auto [focus, exit] = alignToAperture(origin, idealFocus(angle), angle);
        if (!reachesEndElements(focus))
            continue;
        FocusCandidate c;
        c.point = c.focusPoint = c.markerPoint = focus;
        c.exitPoint = exit;
        c.reboundPoint = Vector2d::Zero();
        // The turn keeps lengths, so this equals focalDistance for constant path and focalDistance
        // / cos(angle) for constant depth.
        c.partPathLength = (focus - exit).norm();
        c.partTime = c.partPathLength / partVelocity;
        c.wedgeTime = (origin - exit).norm() / wedgeVelocity;
        c.angle = angle;
        c.direction = (focus - exit) / c.partPathLength;
        c.kind = FocusCandidate::Direct;
        candidates.append(c);
    }
    return candidates;
}

void NonReflectiveCurvedFocalisator::fillLaws(const FocusCandidateList& candidates,
                                              const QVector<ElementGeometry>& elements)
{
    const ScanSetup& s = *setup;
    const double f = s.focalDistance;
    // Moves on once a law has been filled, so a candidate skipped below leaves its slot to the
    // following one.
    int next = 0;
    for (const FocusCandidate& c : candidates) {
        // Both ends included, compared exactly: the instrument counts these laws.
        if (!(s.startAngle <= c.angle && c.angle <= s.stopAngle) || next >= laws->size())
            continue;
        FocalLaw& half = (*laws)[next].rx;
        half.beamKind = FocalLaw::Direct;
        const double lower = c.focusPoint.norm() > outerRadius ? tangentEntryAngle(c.focusPoint) : minEntryAngle;
        if (lower > maxEntryAngle)
            continue;
        // The zero target is a placeholder, replaced before each search.
        DirectBeam beam(outerRadius, c.focusPoint, Vector2d::Zero(), velocityRatio, partVelocity, wedgeVelocity);
        half.focusPoint = toPart(c.focusPoint);
        half.nominalFocusPoint = half.focusPoint;
        for (int j = 0; j < half.elements.size(); ++j) {
            ElementLaw& e = half.elements[j];
            if (!e.active)
                continue;
            e.position = elements[j].centre;
            const Vector2d element = toPlane(e.position);
            if (half.natural) {
                // With natural set, elements share no focus: the beam at this angle is turned
                // until it passes through the element itself. The exit point depends on the angle
                // and the element, not on ideal, so the constant-path formula serves constant
                // depth as well.
                const Vector2d ideal(f * std::sin(c.angle), outerRadius - f * std::cos(c.angle));
                e.interfacePoint = toPart(alignToAperture(element, ideal, c.angle).second);
                e.partPath = 0;
                continue;
            }
            beam.target = element;
            try {
                const double root = rootOf(beam, lower, maxEntryAngle);
                const BeamPath p = beam.path(root);
                e.interfacePoint = toPart(p.refractionPoint);
                e.auxPoint = toPart(p.reboundPoint);
                e.partPath = p.sourcePathLength;
            } catch (const std::domain_error& error) {
                // The law still counts after a failed search; this element and those after it keep
                // the interface points and paths they already held.
                qWarning() << "Unexpected domain error in focal law computation" << error.what();
                break;
            }
        }
        lawFromCandidate(half, c);
        ++next;
    }
    keepLaws(next);
}

FocusCandidateList PaSectorialConstantPathCurvedFocalisator::collectCandidates()
{
    return collectAlongFan();
}

Vector2d PaSectorialConstantPathCurvedFocalisator::idealFocus(double angle) const
{
    // The focus lies focalDistance along a beam that leaves at the top: 20 at 30 degrees with a
    // radius of 50 gives (10, 32.68).
    const double f = setup->focalDistance;
    return Vector2d(f * std::sin(angle), outerRadius - f * std::cos(angle));
}

FocusCandidateList PaSectorialConstantDepthCurvedFocalisator::collectCandidates()
{
    return collectAlongFan();
}

Vector2d PaSectorialConstantDepthCurvedFocalisator::idealFocus(double angle) const
{
    // Here focalDistance is the depth below the top: 20 at 45 degrees with a radius of 50 gives
    // (20, 30), a path of 28.28.
    const double f = setup->focalDistance;
    return Vector2d(f * std::tan(angle), outerRadius - f);
}

// ---------------------------------------------------------------------------------------------------------------
// Constant resolution

void PaSectorialConstantResolutionCurvedFocalisator::buildGrid()
{
    const ScanSetup& s = *setup;
    const double r = outerRadius;
    const double rho = s.depthResolution;
    directGrid.clear();
    reboundGrid.clear();
    // With a radius of 50, an arc length of 30 and a probe arc of 20, phi0 lies 20 / 50 = 0.4 rad
    // before the top, at about 67.1 degrees. The surface points follow from there, rho apart along
    // the arc.
    const double phi0 = M_PI / 2 - (std::abs(s.resolutionArcLength) - s.resolutionProbeArc / 2) / r;
    for (int i = 0; i < s.resolutionArcCount; ++i) {
        const Vector2d p = math::polarToCartesian(phi0 + i * rho / r, r);
        directGrid.append(p);
        reboundGrid.append(p);
    }
    // Points strictly inside the wall: a thickness of 10 and a count of 5 give depths 2.5, 5 and
    // 7.5. A count below 3 has none, and the test also keeps a count of 1 from dividing by zero.
    if (s.resolutionDepthCount >= 3) {
        const double step = s.partThickness / (s.resolutionDepthCount - 1);
        for (int i = 1; i <= s.resolutionDepthCount - 2; ++i) {
            const Vector2d p = math::polarToCartesian(phi0, r - i * step);
            directGrid.append(p);
            reboundGrid.append(p);
        }
    }
    // The inner end serves direct beams alone, since on the reflecting circle a source could
    // coincide with its own rebound point.
    directGrid.append(math::polarToCartesian(phi0, innerRadius));
}

bool PaSectorialConstantResolutionCurvedFocalisator::pathClearOfBore(double angle, const Vector2d& p) const
{
    const Vector2d q = math::polarToCartesian(angle, outerRadius);
    // Crossings next to either end are ignored, because a grid point on the inner circle touches
    // it without the beam passing through the bore.
    for (const Vector2d& x : math::segmentCircleIntersections(Vector2d::Zero(), innerRadius, q, p)) {
        if ((x - q).squaredNorm() >= 0.001 && (x - p).squaredNorm() >= 0.001)
            return false;
    }
    return true;
}

std::pair<double, double> PaSectorialConstantResolutionCurvedFocalisator::reboundBracket(const Vector2d& p) const
{
    // The bracket starts just past the source's own polar angle, where the beam would return along
    // its radius, and spans the angle to the tangent point. For a source 50 from the axis and an
    // inner radius of 40 that is 90 - 53.13 = 36.87 degrees.
    const double lo = std::atan2(p.y(), p.x()) + 0.00017453292519943296;
    return {lo, lo + M_PI / 2 - std::asin(innerRadius / p.norm())};
}

double PaSectorialConstantResolutionCurvedFocalisator::directLowerEnd(const Vector2d& p) const
{
    // With a positive offset the search leaves out entry points before the tangent; otherwise it
    // covers the whole contact edge and leaves blocked paths to pathClearOfBore.
    return setup->focusOffset > 0 ? tangentEntryAngle(p) : minEntryAngle;
}

bool PaSectorialConstantResolutionCurvedFocalisator::reachesDirectly(const Vector2d& element, const Vector2d& p) const
{
    const DirectBeam beam(outerRadius, p, element, velocityRatio, partVelocity, wedgeVelocity);
    try {
        const double root = rootOf(beam, directLowerEnd(p), maxEntryAngle);
        return pathClearOfBore(root, p);
    } catch (const std::domain_error&) {
        return false;
    }
}

bool PaSectorialConstantResolutionCurvedFocalisator::reachesByRebound(const Vector2d& element, const Vector2d& p) const
{
    const InnerReboundBeam beam(outerRadius, innerRadius, p, element, velocityRatio, partVelocity, wedgeVelocity);
    const auto [lo, hi] = reboundBracket(p);
    try {
        rootOf(beam, lo, hi);
        return true;
    } catch (const std::domain_error&) {
        return false;
    }
}

void PaSectorialConstantResolutionCurvedFocalisator::shiftByFocusOffset(FocusCandidate& c) const
{
    const double offset = setup->focusOffset;
    if (!(offset > 0))
        return;
    // direction points along the beam towards the focus, so the shift lengthens the path without
    // turning it: 20 with an offset of 2 becomes 22. point keeps the unshifted place.
    c.focusPoint = c.point + offset * c.direction;
    c.partPathLength += offset;
    c.partTime = c.partPathLength / partVelocity;
}

FocusCandidate PaSectorialConstantResolutionCurvedFocalisator::candidateFrom(const FocusBeam& beam, double root,
                                                                             const Vector2d& p, int kind) const
{
    // The angle must be a root of this beam, or the path's wedge leg is not the refracted one.
    const BeamPath b = beam.path(root);
    FocusCandidate c;
    c.point = c.focusPoint = p;
    c.partTime = b.sourceTime;
    c.wedgeTime = b.targetTime;
    c.exitPoint = b.refractionPoint;
    c.reboundPoint = b.reboundPoint;
    c.markerPoint = b.markerPoint;
    c.partPathLength = b.sourcePathLength;
    c.angle = b.incidenceAngle;
    c.direction = b.towardsSource;
    c.kind = kind;
    return c;
}

FocusCandidateList PaSectorialConstantResolutionCurvedFocalisator::collectCandidates()
{
    const ScanSetup& s = *setup;
    const Vector2d origin = apertureOrigin();
    const Vector2d e1 = elementInPlane(s.firstElementTx);
    const Vector2d e2 = elementInPlane(s.lastElementTx);
    buildGrid();

    FocusCandidateList candidates;
    // Starts above any incidence angle, so without direct candidates the comparison refuses no
    // rebound.
    double lowestDirect = M_PI;
    for (const Vector2d& p : qAsConst(directGrid)) {
        if (!reachesDirectly(e1, p) || !reachesDirectly(e2, p))
            continue;
        try {
            const DirectBeam beam(outerRadius, p, origin, velocityRatio, partVelocity, wedgeVelocity);
            const double root = rootOf(beam, minEntryAngle, maxEntryAngle);
            if (!pathClearOfBore(root, p))
                continue;
            FocusCandidate c = candidateFrom(beam, root, p, FocusCandidate::Direct);
            shiftByFocusOffset(c);
            lowestDirect = std::min(lowestDirect, c.angle);
            candidates.append(c);
        } catch (const std::domain_error&) {
            qWarning() << "Unexpected domain error for direct beam ";
        }
    }
    // Rebounds come second because lowestDirect must already cover all direct candidates.
    for (const Vector2d& p : qAsConst(reboundGrid)) {
        if (!reachesByRebound(e1, p) || !reachesByRebound(e2, p))
            continue;
        try {
            const InnerReboundBeam beam(outerRadius, innerRadius, p, origin, velocityRatio, partVelocity,
                                        wedgeVelocity);
            const auto [lo, hi] = reboundBracket(p);
            const double root = rootOf(beam, lo, hi);
            FocusCandidate c = candidateFrom(beam, root, p, FocusCandidate::InnerRebound);
            // A rebound serves only angles below every direct path.
            if (!(lowestDirect > c.angle))
                continue;
            shiftByFocusOffset(c);
            candidates.append(c);
        } catch (const std::domain_error&) {
            qWarning() << "Unexpected domain error for rebound beam ";
        }
    }
    // fillLaws hands out laws in this order and stops when they run out, so the largest angles
    // lose theirs first. Equal angles keep their order, direct before rebound.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const FocusCandidate& a, const FocusCandidate& b) { return a.angle < b.angle; });
    return candidates;
}

bool PaSectorialConstantResolutionCurvedFocalisator::fillLawFromBeam(FocalLaw& half, FocusBeam& beam,
                                                                     const QVector<ElementGeometry>& elements,
                                                                     const FocusCandidate& c,
                                                                     std::pair<double, double> bracket,
                                                                     bool boreTest) const
{
    half.focusPoint = toPart(c.focusPoint);
    half.nominalFocusPoint = toPart(c.point);
    int attempts = 0;
    int successes = 0;
    for (int j = 0; j < half.elements.size(); ++j) {
        ElementLaw& e = half.elements[j];
        if (!e.active)
            continue;
        e.position = elements[j].centre;
        // Counted before the search, so a blocked or failed element leaves successes behind
        // attempts. Elements after a failed search are not counted at all.
        ++attempts;
        beam.target = toPlane(e.position);
        try {
            const double root = rootOf(beam, bracket.first, bracket.second);
            // The unshifted point is tested, because a focus moved by the offset may itself lie in
            // the bore.
            if (boreTest && !pathClearOfBore(root, c.point))
                continue;
            ++successes;
            const BeamPath p = beam.path(root);
            e.interfacePoint = toPart(p.refractionPoint);
            e.auxPoint = toPart(p.reboundPoint);
            e.partPath = p.sourcePathLength;
        } catch (const std::domain_error&) {
            qWarning() << "Unexpected domain error in focal law computation";
            break;
        }
    }
    lawFromCandidate(half, c);
    // Without an offset a single failure refuses the law. With one, somewhat more than half must
    // succeed: 16 attempts need 10 successes, and 15 need 9 because the division drops the half.
    // With no active element, the law is accepted without an offset and refused with one.
    if (setup->focusOffset > 0)
        return successes > attempts / 2 + 1;
    return successes == attempts;
}

void PaSectorialConstantResolutionCurvedFocalisator::fillLaws(const FocusCandidateList& candidates,
                                                              const QVector<ElementGeometry>& elements)
{
    const ScanSetup& s = *setup;
    int next = 0;
    for (const FocusCandidate& c : candidates) {
        // Both ends excluded, compared exactly: the instrument counts these laws.
        if (!(s.startAngle < c.angle && c.angle < s.stopAngle))
            continue;
        if (next >= laws->size())
            break;
        // A refused law does not advance next, so its slot is reused by a later candidate or cut
        // off by keepLaws.
        FocalLaw& half = (*laws)[next].rx;
        bool filled = false;
        if (c.kind == FocusCandidate::Direct) {
            DirectBeam beam(outerRadius, c.focusPoint, Vector2d::Zero(), velocityRatio, partVelocity, wedgeVelocity);
            filled = fillLawFromBeam(half, beam, elements, c, {directLowerEnd(c.focusPoint), maxEntryAngle}, true);
        } else {
            InnerReboundBeam beam(outerRadius, innerRadius, c.focusPoint, Vector2d::Zero(), velocityRatio, partVelocity,
                                  wedgeVelocity);
            filled = fillLawFromBeam(half, beam, elements, c, reboundBracket(c.focusPoint), false);
        }
        half.beamKind = c.kind;
        if (filled)
            ++next;
    }
    keepLaws(next);
}

} // namespace zor::flc
