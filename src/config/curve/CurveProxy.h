#pragma once

#include <QList>
#include <QSharedPointer>

class Curve;

namespace zor {

// The entry of one focal law in a curve list: its curve and, while the curve is interpolated rather than edited,
// the curves of the two neighbouring focal laws it is computed from.
class CurveProxy
{
public:
    enum Side { Lower = 0, Upper = 1 };

    CurveProxy(bool interpolated, const QSharedPointer<Curve>& curve);
    virtual ~CurveProxy();

    // The upper neighbour's share: 1 without a lower neighbour, 0 without an upper one.
    void updateWeight();
    // Makes the entry interpolated; the same neighbour again leaves the weight as it is.
    void setNeighbour(const QSharedPointer<CurveProxy>& other, int side);
    void makeReal();
    void interpolateCurve();
    void interpolatePoint(int index);

    QSharedPointer<Curve> curve;
    int interpolated;
    QList<QSharedPointer<Curve>> neighbours;
    double weight = 1.0;
};

} // namespace zor
