#pragma once

#include "views/class/hslscan/ScanItemBrusher.h"

#include <QLineF>

// Paints each beam's polygon, shortened to a fraction of its length, with a texture of the beam's row of sample
// colours stretched along the beam's axis. A polygon's corners P0, P3 lie at the beam's first sample, P1, P2 at
// its last.
class GenericScanItemBrusher : public ScanItemBrusher
{
public:
    GenericScanItemBrusher() = default;
    ~GenericScanItemBrusher() override;

    void setGeometry(const Grid* grid, const QVector<QPolygonF>& polygons) override;
    void setImage(QImage* image) override;
    bool isReady() const override { return !mBrushes.isEmpty(); }
    QRectF boundingRect() const override { return mBounds; }
    QVector<QBrush> brushes() const override { return mBrushes; }
    QVector<QPainterPath> paths() const override { return mPaths; }
    QPolygonF drawnPolygon(const QPolygonF& polygon) const override;

    double lengthFraction() const { return mLengthFraction; }
    QVector<QLineF> axes() const { return mAxes; }

private:
    void rebuildBrushes();

    double mLengthFraction = 0.9981;
    QVector<QPainterPath> mPaths;
    QVector<QLineF> mAxes;
    QVector<QBrush> mBrushes;
    QRectF mBounds;
    const Grid* mGrid = nullptr;
    QImage* mImage = nullptr;
};
