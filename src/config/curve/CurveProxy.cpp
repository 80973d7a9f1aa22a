/*
 * Keeps the weight by which a curve is blended from the curves of its two neighbours. setNeighbour
 * marks the entry interpolated and refreshes the weight, which interpolateCurve and
 * interpolatePoint then hand to the curve; makeReal clears the mark and drops both neighbours, and
 * those two calls do nothing while it is cleared.
 */
#include "config/curve/CurveProxy.h"

#include "config/curve/Curve.h"

namespace zor {

CurveProxy::CurveProxy(bool interpolated, const QSharedPointer<Curve>& curve)
    : curve(curve)
    , interpolated(interpolated ? 1 : 0)
    , neighbours{QSharedPointer<Curve>(), QSharedPointer<Curve>()}
{}

CurveProxy::~CurveProxy() = default;

void CurveProxy::updateWeight()
{
    const QSharedPointer<Curve>& lower = neighbours.at(Lower);
    const QSharedPointer<Curve>& upper = neighbours.at(Upper);
    if (!lower) {
        weight = 1.0;
    } else if (!upper) {
        weight = 0.0;
    } else {
        // Linear in the focal law: own law 5 between 4 and 8 gives (5 - 4) / 4 = 0.25; equal
        // neighbour laws give 0 instead of a division by zero.
        const double span = double(upper->focalLaw()) - double(lower->focalLaw());
        const double own = curve ? double(curve->focalLaw()) : double(lower->focalLaw());
        weight = span != 0.0 ? (own - double(lower->focalLaw())) / span : 0.0;
    }
}

void CurveProxy::setNeighbour(const QSharedPointer<CurveProxy>& other, int side)
{
    if (side != Lower && side != Upper)
        return;
    interpolated = 1;
    if (!other) {
        neighbours[side].reset();
    } else {
        if (neighbours.at(side) == other->curve)
            return;
        neighbours[side] = other->curve;
    }
    updateWeight();
}

void CurveProxy::makeReal()
{
    interpolated = 0;
    neighbours[Lower].reset();
    neighbours[Upper].reset();
}

void CurveProxy::interpolateCurve()
{
    if (interpolated && curve)
        curve->interpolatePoints(neighbours.at(Lower), neighbours.at(Upper), weight);
}

void CurveProxy::interpolatePoint(int index)
{
    if (interpolated && curve)
        curve->interpolatePoint(neighbours.at(Lower), neighbours.at(Upper), weight, index);
}

} // namespace zor
