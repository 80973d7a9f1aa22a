#pragma once

#include "views/draw/box/HBox.h"

#include <QVector>

// The box of sectorial and linear scan views: between two focal laws and two metal paths, a ring sector on a
// sectorial scan. Points 0 and 3 are opposite corners; 1 shares 0's focal law and 3's path, 2 the other way round.
class HAngularBox : public HBox
{
    Q_OBJECT

public:
    HAngularBox(int layoutId, HView* view);
    ~HAngularBox() override;

    QPoint corner(int i) const { return mCorners[i]; }
    // The arcs at point 0's and point 1's path: a corner, then one pixel per focal law of the box.
    const QVector<QPoint>& pathArc0() const { return mPathArc0; }
    const QVector<QPoint>& pathArc1() const { return mPathArc1; }

    void createDefaultLinks() override;
    void draw(QPainter* painter) override;
    void updateGeometry() override;
    void setPosFromData() override;
    // Keeps the focal-law and metal-path axes; only the mirror flags are taken.
    void setMoveProperties(const zor::cursor::MoveProperties& properties) override;
    void stepAlongMoveAxis(bool forward) override;
    void Maximize(int x, int y) override;
    void Minimize() override;

protected:
    // The sector it draws: the samples between its two arcs on the beams between its two beam lines.
    void sectorialSpans(const zor::session::Box& box, const QVector<zor::config::Scan::InterExitPoint>& exits,
                        int beams, unsigned n, const GrownRect& viewRect, QVector<SampleSpan>& spans) const override;

private:
    QVector<QPoint> mPathArc0;
    QVector<QPoint> mPathArc1;
};
