/*
 * Turns beam polygons and a colour image into one path, one axis and, once both fit together, one
 * textured brush per beam. setGeometry and setImage may come in either order, as each ends in
 * rebuildBrushes. The brushes read the image's rows in place, so the image must outlive them or be
 * withdrawn with setImage(nullptr) first.
 */
#include "views/class/hslscan/GenericScanItemBrusher.h"

#include "views/class/hslscan/Grid.h"

#include <QImage>
#include <QTransform>

#include <algorithm>

GenericScanItemBrusher::~GenericScanItemBrusher() = default;

QPolygonF GenericScanItemBrusher::drawnPolygon(const QPolygonF& p) const
{
    if (p.size() < 4)
        return p;
    const double f = mLengthFraction;
    // With a fraction of 0.9981, a side 100 units long is cut to 99.81, measured from the
    // first-sample end.
    return QPolygonF() << p.at(0) << p.at(0) + f * (p.at(1) - p.at(0)) << p.at(3) + f * (p.at(2) - p.at(3)) << p.at(3);
}

void GenericScanItemBrusher::setGeometry(const Grid* grid, const QVector<QPolygonF>& polygons)
{
    mGrid = grid;
    bool first = true;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    for (const QPolygonF& polygon : polygons) {
        for (const QPointF& c : polygon) {
            if (first) {
                x0 = x1 = c.x();
                y0 = y1 = c.y();
                first = false;
            }
            x0 = std::min(x0, c.x());
            x1 = std::max(x1, c.x());
            y0 = std::min(y0, c.y());
            y1 = std::max(y1, c.y());
        }
    }
    mBounds = first ? QRectF(0, 0, 0, 0) : QRectF(x0, y0, x1 - x0, y1 - y0);
    mPaths.clear();
    mAxes.clear();
    for (const QPolygonF& polygon : polygons) {
        QPainterPath path;
        path.addPolygon(drawnPolygon(polygon));
        path.closeSubpath();
        mPaths.append(path);
        // A polygon without four corners gets a null axis, so axis i still belongs to image row i.
        if (polygon.size() >= 4)
            mAxes.append(QLineF((polygon.at(0) + polygon.at(3)) / 2.0, (polygon.at(1) + polygon.at(2)) / 2.0));
        else
            mAxes.append(QLineF());
    }
    rebuildBrushes();
}

void GenericScanItemBrusher::setImage(QImage* image)
{
    mImage = image;
    rebuildBrushes();
}

void GenericScanItemBrusher::rebuildBrushes()
{
    mBrushes.clear();
    if (!mImage || !mGrid || mImage->isNull())
        return;
    const QSize gridSize = mGrid->size();
    if (mImage->size() != gridSize || gridSize.height() != mAxes.size() || gridSize.width() <= 0)
        return;
    if (mImage->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int w = gridSize.width();
    const QLineF unit(0.0, 0.0, 1.0, 0.0);
    for (int i = 0; i < gridSize.height(); ++i) {
        // The row's own memory: a new frame shows without rebuilding the brushes.
        const QImage row(mImage->constScanLine(i), w, 1, mImage->bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        QBrush brush(row);
        const QLineF& axis = mAxes.at(i);
        QTransform t;
        t.translate(axis.p1().x(), axis.p1().y());
        // angleTo counts counter-clockwise, rotate clockwise with y pointing down: an axis
        // straight down gives 270, hence a turn of 90.
        t.rotate(360.0 - unit.angleTo(axis));
        // One texture pixel covers one sample's share of the axis: 200 samples on 50 units scale
        // by 0.25.
        t.scale(axis.length() / w, 1.0);
        brush.setTransform(t);
        mBrushes.append(brush);
    }
}
