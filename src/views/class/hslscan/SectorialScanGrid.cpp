/*
 * Finds the beam and the sample under a scene point. Two neighbouring rows form one quadrilateral
 * cell, built on the first lookup after a setter ran and then kept. A hit in a cell is measured
 * along the beam of the cell's first row, which gives the flat index row x width + column.
 */
#include "views/class/hslscan/SectorialScanGrid.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF sceneOf(const QVector3D& p)
{
    return QPointF(p.x(), p.z());
}

} // namespace

void SectorialScanGrid::setSize(int width, int height)
{
    // The base's setter is not virtual, so a call through a StructuredGrid reference would leave
    // stale cells here.
    StructuredGrid::setSize(width, height);
    mCellsDirty = true;
}

void SectorialScanGrid::setPoints(const QVector<QVector3D>& points)
{
    StructuredGrid::setPoints(points);
    mCellsDirty = true;
}

void SectorialScanGrid::updateCells() const
{
    if (!mCellsDirty)
        return;
    mCellsDirty = false;
    mCells.clear();
    // A grid without its points (width 0, or fewer points than its size) has no cell to build.
    if (!isValid())
        return;
    const QVector<QVector3D>& p = pointsRef();
    const int w = width();
    for (int r = 0; r + 1 < height(); ++r) {
        QPolygonF cell;
        cell << sceneOf(p.at(r * w)) << sceneOf(p.at(r * w + w - 1)) << sceneOf(p.at((r + 1) * w + w - 1))
             << sceneOf(p.at((r + 1) * w));
        mCells.append(cell);
    }
}

QVector<QPolygonF> SectorialScanGrid::cells() const
{
    updateCells();
    return mCells;
}

int SectorialScanGrid::cellIndexAt(const QPointF& p) const
{
    updateCells();
    for (int i = 0; i < mCells.size(); ++i) {
        if (mCells.at(i).containsPoint(p, Qt::OddEvenFill))
            return i;
    }
    return -1;
}

QLineF SectorialScanGrid::beamLine(int row) const
{
    if (!isValid() || row < 0 || row >= height())
        return QLineF();
    const QVector<QVector3D>& p = pointsRef();
    const int w = width();
    return QLineF(sceneOf(p.at(row * w)), sceneOf(p.at(row * w + w - 1)));
}

int SectorialScanGrid::sampleIndexAt(const QPointF& p) const
{
    const int i = cellIndexAt(p);
    if (i < 0)
        return -1;
    const QLineF line = beamLine(i);
    const int w = width();
    const double length = line.length();
    double t = 0.0;
    // Coinciding ends give no direction: t stays 0 and the row's first sample is taken.
    if (length > 0.0) {
        const QPointF d = (line.p2() - line.p1()) / length;
        const QPointF v = p - line.p1();
        const double along = v.x() * d.x() + v.y() * d.y();
        const QPointF foot = line.p1() + along * d;
        t = QLineF(line.p1(), foot).length() / length;
    }
    if (t > 1.0)
        return i * w + w - 1;
    // With w = 100, t = 0.5 gives sample 50, and t = 0.997 rounds to 100, which the minimum brings
    // back to 99.
    const int r = int(std::floor(t * w + 0.5));
    return i * w + std::min(r, w - 1);
}
