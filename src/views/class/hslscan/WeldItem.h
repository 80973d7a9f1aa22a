#pragma once

#include <QGraphicsObject>

#include <memory>

// The dashed outline of the part over the beams: on a flat cross-section the surface lines of every half skip with
// the weld's profile in each leg; on a circumferential scan of a pipe the lines through the beams' bounce points.
class WeldItem : public QGraphicsObject
{
    Q_OBJECT

public:
    class WeldItemPrivate;

    explicit WeldItem(QGraphicsItem* parent = nullptr);
    ~WeldItem() override;

    void setSource(const QString& fileKey, const QString& scanKey, const QString& viewName);
    // The view's scene rectangle; the item spans it grown by its own size on every side.
    void setSceneRect(double x, double y, double width, double height);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QVector<QLineF> lines() const;
    // Rectangle, start angle and span (sixteenths of a degree) of every arc.
    struct Arc
    {
        QRectF rect;
        int start = 0;
        int span = 0;
    };
    QVector<Arc> arcs() const;

public Q_SLOTS:
    void refreshWeldGeometry();

private:
    std::unique_ptr<WeldItemPrivate> d;
};
