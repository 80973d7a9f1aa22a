#pragma once

#include <QGraphicsItem>
#include <QPolygonF>
#include <QVector>

#include <memory>
#include <mutex>

class Grid;
class QImage;
class ScanItemBrusher;

// Paints every beam of a scan as its polygon filled with the beam's sample colours, under the view's data-feed
// lock so that a paint never sees a half-written frame.
class ScanItem : public QGraphicsItem
{
public:
    // Owns the brusher; the mutex may be null.
    ScanItem(ScanItemBrusher* brusher, std::recursive_mutex* datafeedMutex, QGraphicsItem* parent = nullptr);
    ~ScanItem() override;

    void setGeometry(const Grid* grid, const QVector<QPolygonF>& polygons);
    void setImage(QImage* image);
    ScanItemBrusher* brusher() const { return mBrusher.get(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::unique_ptr<ScanItemBrusher> mBrusher;
    std::recursive_mutex* const mDatafeedMutex;
};
