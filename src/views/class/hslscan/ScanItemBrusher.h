#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

class Grid;
class QImage;

// Turns a scan's focal-law polygons, its sample grid and its colour image into the paths and brushes that paint
// every beam.
class ScanItemBrusher
{
public:
    virtual ~ScanItemBrusher() = default;
    // The grid is not owned and must outlive the brusher's use of it.
    virtual void setGeometry(const Grid* grid, const QVector<QPolygonF>& polygons) = 0;
    // Not owned; the brushes share its rows, so it must outlive them and keep its pixels in place.
    virtual void setImage(QImage* image) = 0;
    virtual bool isReady() const = 0;
    virtual QRectF boundingRect() const = 0;
    virtual QVector<QBrush> brushes() const = 0;
    virtual QVector<QPainterPath> paths() const = 0;
    // The polygon drawn for one focal-law polygon.
    virtual QPolygonF drawnPolygon(const QPolygonF& polygon) const = 0;
};
