#pragma once

#include <QGraphicsObject>

#include <memory>

// The angle ruler of the sectorial scene: labels just beyond the far end of selected beams, the refracted angle
// every 5 degrees on a sectorial scan, every fifth beam number on a linear one. It draws nothing itself; its labels
// keep a constant pixel distance from the beams, so the view gives it its scale after every zoom.
class CircularRulerItem : public QGraphicsObject
{
    Q_OBJECT

public:
    class CircularRulerItemPrivate;

    explicit CircularRulerItem(QGraphicsItem* parent = nullptr);
    ~CircularRulerItem() override;

    // Follows the view's circular-ruler option, the scan's beam geometry and the UI palette.
    void setSource(const QString& fileKey, const QString& scanName, const QString& viewName);
    // Scene units per widget pixel; 0 keeps the ruler hidden.
    void setPixelScale(double sceneUnitsPerPixel);
    double pixelScale() const;

    // The rectangle of the label anchors; empty without labels.
    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    friend class CircularRulerItemPrivate;
    void refresh();

    std::unique_ptr<CircularRulerItemPrivate> d;
};
