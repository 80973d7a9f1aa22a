#pragma once

#include "views/draw/HViewCursor.h"

// The two-point measuring cursor: a segment between two freely placed points with its 3D length as the one
// reading. Its session cursor is a two-point gate; the gate cursor derives from it.
class HFreeHandCursor : public HViewCursor
{
    Q_OBJECT

public:
    HFreeHandCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
                    const zor::enums::CursorType::E& type);
    ~HFreeHandCursor() override;

    // 0 none, 1 or 2 circles, 3 bars (a square at the last point while it is active).
    int endMarkerStyle() const { return mEndMarkerStyle; }

    void draw(QPainter* painter) override;
    // Places a cursor never positioned from 40 % / 60 % to 60 % / 40 % of the axes.
    void updateGeometry() override;
    void setPosFromData() override;
    void Maximize(int, int) override {}
    void Minimize() override {}

public Q_SLOTS:
    void rebuildPosWidgets() override;
    void rebuildMeasurementList() override;

protected:
    int mEndMarkerStyle = 2;
};
