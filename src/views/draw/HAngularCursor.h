#pragma once

#include "views/draw/HViewCursor.h"

#include <QVector>

// The cursor of a focal law and a sample: the beam through the point from its first to its last sample, the arc
// of that sample across the focal laws and a square target. As an extraction source it is dashed, has no arc and
// draws along the beam the gates of the views extracted from it.
class HAngularCursor : public HViewCursor
{
    Q_OBJECT

public:
    HAngularCursor(int layoutId, HView* view);
    ~HAngularCursor() override;

    // The focal laws the arc runs through for a view of that many beams: fewer than 100 whatever the count.
    static QVector<int> arcBeams(int beamCount);
    // The box around a beam from first to last that grabs it.
    static QPolygon beamBox(const QPoint& first, const QPoint& last);

    const QVector<QPoint>& arc() const { return mArc; }

    void draw(QPainter* painter) override;
    // The middle beam, half way along the sound path range.
    void updateGeometry() override;
    void setPosFromData() override;
    void setMoveProperties(const zor::cursor::MoveProperties& properties) override;
    void stepAlongMoveAxis(bool forward) override;
    void Minimize() override {}

public Q_SLOTS:
    void rebuildPosWidgets() override;
    void askForWidgetUpdate();

private:
    void drawExtractedGates(QPainter* painter);

    QVector<QPoint> mArc;
    zor::param::Breaker* mGatesBreaker = nullptr;
};
