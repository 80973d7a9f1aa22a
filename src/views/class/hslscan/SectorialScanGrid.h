#pragma once

#include "views/class/hslscan/StructuredGrid.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

// The sample grid of a sectorial or linear scan: one row per beam, one point per sample, with one cell between
// each two neighbouring beams.
class SectorialScanGrid : public StructuredGrid
{
public:
    SectorialScanGrid() = default;
    SectorialScanGrid(const SectorialScanGrid&) = default;
    SectorialScanGrid& operator=(const SectorialScanGrid&) = default;
    ~SectorialScanGrid() override = default;

    void setSize(int width, int height);
    void setPoints(const QVector<QVector3D>& points);

    // h - 1 quadrilaterals for h rows: first and last point of row r, last and first point of row r + 1. An
    // invalid grid has none.
    QVector<QPolygonF> cells() const;
    // The first cell holding p (odd-even rule), or -1.
    int cellIndexAt(const QPointF& p) const;
    // The sample nearest along the beam of the first cell holding p, or -1.
    int sampleIndexAt(const QPointF& p) const;
    // From the first to the last point of row r; a null line outside the grid.
    QLineF beamLine(int row) const;

private:
    void updateCells() const;

    mutable QVector<QPolygonF> mCells;
    mutable bool mCellsDirty = true;
};
