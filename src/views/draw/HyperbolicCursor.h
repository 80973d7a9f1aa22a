#pragma once

#include "views/draw/HViewCursor.h"

#include <QVector>

// The cursor of the TOFD views: through its point the arc a point reflector at the point's depth draws along the
// scan (at a scan offset d it lies at the time of the depth sqrt(z^2 + d^2)), a line along the time direction and
// the target. Fitting the arc onto a diffraction echo puts the point at the reflector's scan position and depth.
class HyperbolicCursor : public HViewCursor
{
    Q_OBJECT

public:
    static constexpr int halfWidth = 60;

    HyperbolicCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HyperbolicCursor() override;

    void draw(QPainter* painter) override;
    // A cursor never positioned: the k-th hyperbolic cursor of its view at k / (k + 1) of each axis.
    void updateGeometry() override;
    void setPosFromData() override;
    void Minimize() override {}

    // For each pixel offset i from -halfWidth to halfWidth (entry i + halfWidth), the arc's pixel along the time
    // direction, as the last draw computed it.
    const QVector<int>& arcOffsets() const { return mArcOffsets; }

private:
    QVector<int> mArcOffsets;
};
