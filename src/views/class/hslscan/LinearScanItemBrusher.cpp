/*
 * Levels both ends of a generic beam polygon by moving one corner at each end by an offset derived
 * from the slope of the far side.
 */
#include "views/class/hslscan/LinearScanItemBrusher.h"

#include "math/GeometryUtilities.h"

#include <cmath>

LinearScanItemBrusher::~LinearScanItemBrusher() = default;

QPolygonF LinearScanItemBrusher::drawnPolygon(const QPolygonF& polygon) const
{
    const QPolygonF q = GenericScanItemBrusher::drawnPolygon(polygon);
    if (q.size() < 4)
        return q;
    const QPointF q0 = q.at(0);
    const QPointF q1 = q.at(1);
    const QPointF q2 = q.at(2);
    const QPointF q3 = q.at(3);
    const zor::math::OptionalPoint2d x = zor::math::lineIntersection(
        zor::math::Line2d{q0.x(), q0.y(), q0.x() + 1.0, q0.y()}, zor::math::Line2d{q2.x(), q2.y(), q3.x(), q3.y()});
    // Parallel lines: a level far side has nothing to reshape, and throwing here would end the program from the
    // geometry update.
    if (!x)
        return q;
    const double s = q0.y() > q3.y() ? 1.0 : -1.0;
    const double e = (std::hypot(x->x() - q0.x(), x->y() - q0.y()) - (q3.x() - q0.x())) * s;
    const double m1 = (q1.y() + q2.y()) / 2.0;
    const double m0 = (q0.y() + q3.y()) / 2.0;
    const double sign = m1 > m0 ? 1.0 : (m1 < m0 ? -1.0 : 0.0);
    // With q0 (0, 0), q1 (1, 10), q2 (3, 11) and q3 (2, 1), the far side meets y = 0 at x = 1.9,
    // so the shift is (0.1, 1): q0 moves to (0.1, 1), level with q3, and q2 to (2.9, 10), level
    // with q1.
    const QPointF shift(e, std::abs(q2.y() - q1.y()) * sign);
    if (q0.y() > q3.y())
        return QPolygonF() << q0 << q1 - shift << q2 << q3 + shift;
    return QPolygonF() << q0 + shift << q1 << q2 - shift << q3;
}
