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

    // The bounce lines of a circumferential scan on a pipe of radius R and thickness t. The focal laws fall in two
    // groups, those whose receive refracted angle (radians) lies below asin((R - t) / R) and those at it or above;
    // in each group, for every half skip up to the count, the bounces of that skip whose sound path lies in
    // [startPath, startPath + rangePath - 1) are placed on their beams and joined when three or more. Per focal
    // law: its refracted angle, its bounces' paths and its beam from the first to the last sample (x, depth).
    static QVector<QLineF> bounceLines(const QVector<double>& refractedAngles,
                                       const QVector<QVector<double>>& bouncePaths, const QVector<QLineF>& beams,
                                       int skips, double startPath, double rangePath, double radius, double thickness);

public Q_SLOTS:
    void refreshWeldGeometry();

private:
    std::unique_ptr<WeldItemPrivate> d;
};
