#pragma once

#include "views/draw/HViewCursor.h"

// The pointer cursor of analysed files: two dashed lines through the mouse with the point's values as labels. Never
// current, never picked, no readings; the cursor manager shows, moves and hides it.
class Crosshair : public HViewCursor
{
    Q_OBJECT

public:
    Crosshair(HView* view, const zor::cursor::MoveProperties& moveProperties,
              const zor::enums::CursorType::E& cursorType);
    ~Crosshair() override;

    void draw(QPainter* painter) override;
    // The middle of both axes while the session cursor was never placed.
    void updateGeometry() override;
    void setPosFromData() override;
    void Minimize() override {}

public Q_SLOTS:
    void rebuildMeasurementList() override {}
};
