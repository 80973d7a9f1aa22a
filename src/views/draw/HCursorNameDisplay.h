#pragma once

#include "views/draw/HLabelDisplay.h"

// The short name of a box above the box.
class HCursorNameDisplay : public HLabelDisplay
{
public:
    HCursorNameDisplay(HViewCursor* cursor, const QString& name);
    ~HCursorNameDisplay() override;

    void Draw(QPainter* painter) override;

private:
    const QString mName;
};
