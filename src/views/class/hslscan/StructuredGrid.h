#pragma once

#include "views/class/hslscan/Grid.h"

#include <QRectF>
#include <QVector3D>
#include <QVector>

// Points stored row after row: row r holds the points r x width to r x width + width - 1. A point (x, y, z) is
// shown in the scene at (x, z).
class StructuredGrid : public Grid
{
public:
    StructuredGrid() = default;
    StructuredGrid(const StructuredGrid&) = default;
    StructuredGrid& operator=(const StructuredGrid&) = default;
    ~StructuredGrid() override = default;

    QSize size() const override { return QSize(d.width, d.height); }
    // A size without a row or a column holds no valid layout, whatever the points.
    bool isValid() const override;

    void setSize(int width, int height);
    void setPoints(const QVector<QVector3D>& points);
    QVector<QVector3D> points() const { return d.points; }
    const QVector<QVector3D>& pointsRef() const { return d.points; }
    int pointCount() const { return d.points.size(); }
    int width() const { return d.width; }
    int height() const { return d.height; }

    // Component-wise over all points; (0, 0, 0) for an empty grid.
    QVector3D minimum() const;
    QVector3D maximum() const;
    // From (minimum x, minimum z) to (maximum x, maximum z).
    QRectF boundingRect() const;
    // The first point of the smallest distance; (0, 0, 0) for an empty grid.
    QVector3D nearestPoint(const QVector3D& p) const;

    // Same size and the same points, component by component (a NaN makes grids unequal).
    bool operator==(const StructuredGrid& other) const;
    bool operator!=(const StructuredGrid& other) const { return !(*this == other); }

protected:
    // Whether the points changed since the last bounds.
    bool boundsDirty() const { return d.boundsDirty; }

private:
    void updateBounds() const;

    struct Private
    {
        int width = -1;
        int height = -1;
        QVector<QVector3D> points;
        mutable QVector3D minimum;
        mutable QVector3D maximum;
        mutable bool boundsDirty = true;
    } d;
};
