#pragma once

#include "views/draw/HSinglePositionDisplay.h"

// A gate's amplitude label: the level with its peak or flank, placed by the gate's segment.
class HFHCPositionDisplay : public HSinglePositionDisplay
{
public:
    HFHCPositionDisplay(HViewCursor* cursor, const QString& name, zor::session::CursorPos* position, int direction);
    ~HFHCPositionDisplay() override;

    void Draw(QPainter* painter) override;
    // The text, prefix included; inside a Transaction; the tree's exceptions pass.
    QString gateText(zor::session::Cursor& cursor) const;
    // Where the label's baseline starts for the cursor's screen positions.
    QPoint origin() const;
};
