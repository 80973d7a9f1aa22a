#pragma once

#include "views/draw/HViewCursor.h"

// The corrected cursor that stored layouts may name: drawn from its pixel points, which do not follow its session
// cursor yet, so it stays at the top-left corner without hit regions.
class HCCursor : public HViewCursor
{
    Q_OBJECT

public:
    HCCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HCCursor() override;

    void draw(QPainter* painter) override;
    void setPosFromData() override;
    void Minimize() override {}
};
