/*
 * Stores a grid of points and answers questions about its extent and nearest point. Setters only
 * mark the extent as outdated; the next query of it walks the points once and caches the result.
 * Size and points are set separately, so the grid is valid only while the two agree.
 */
#include "views/class/hslscan/StructuredGrid.h"

#include <algorithm>
#include <limits>

bool StructuredGrid::isValid() const
{
    // Multiplied in 64 bits so that a large width and height cannot overflow; a 3 x 4 grid needs
    // exactly 12 points.
    return d.width > 0 && d.height > 0 && qint64(d.width) * d.height == d.points.size();
}

void StructuredGrid::setSize(int width, int height)
{
    d.width = width;
    d.height = height;
    d.boundsDirty = true;
}

void StructuredGrid::setPoints(const QVector<QVector3D>& points)
{
    d.points = points;
    d.boundsDirty = true;
}

void StructuredGrid::updateBounds() const
{
    if (!d.boundsDirty)
        return;
    d.boundsDirty = false;
    if (d.points.isEmpty()) {
        d.minimum = QVector3D();
        d.maximum = QVector3D();
        return;
    }
    QVector3D lo = d.points.first();
    QVector3D hi = lo;
    for (const QVector3D& p : d.points) {
        // std::min and std::max keep their first argument when the second is NaN, so a NaN after
        // the first point does not change the bounds.
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    }
    d.minimum = lo;
    d.maximum = hi;
}

QVector3D StructuredGrid::minimum() const
{
    updateBounds();
    return d.minimum;
}

QVector3D StructuredGrid::maximum() const
{
    updateBounds();
    return d.maximum;
}

QRectF StructuredGrid::boundingRect() const
{
    const QVector3D lo = minimum();
    const QVector3D hi = maximum();
    return QRectF(QPointF(lo.x(), lo.z()), QPointF(hi.x(), hi.z()));
}

QVector3D StructuredGrid::nearestPoint(const QVector3D& p) const
{
    QVector3D best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const QVector3D& q : d.points) {
        const float distance = (q - p).lengthSquared();
        // The strict comparison keeps the earlier of two equally near points and passes over a NaN
        // distance.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = q;
        }
    }
    return best;
}

bool StructuredGrid::operator==(const StructuredGrid& other) const
{
    if (d.width != other.d.width || d.height != other.d.height || d.points.size() != other.d.points.size())
        return false;
    for (int i = 0; i < d.points.size(); ++i) {
        const QVector3D& a = d.points.at(i);
        const QVector3D& b = other.d.points.at(i);
        // Exact, so that a NaN never equals anything.
        if (!(a.x() == b.x() && a.y() == b.y() && a.z() == b.z()))
            return false;
    }
    return true;
}
