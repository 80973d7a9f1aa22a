#pragma once

#include "views/draw/HLabelDisplay.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

namespace zor::session {
class Cursor;
class CursorPos;
} // namespace zor::session

// One value of a cursor position as a label: along the horizontal axis at the bottom (direction 0), along the
// vertical axis at the left (1) or beside the point (2). The kind chooses the value (the axis kinds 0 and 2 to 8,
// 1 the user Y, 9 a free-hand cursor's 3D length); prefixed puts the cursor's short name in front.
class HSinglePositionDisplay : public HLabelDisplay
{
public:
    HSinglePositionDisplay(HViewCursor* cursor, const QString& name, zor::session::CursorPos* position, int direction,
                           int kind, bool prefixed);
    ~HSinglePositionDisplay() override;

    void Draw(QPainter* painter) override;
    // The direction, as the label of a cursor kind that places itself.
    void setMode(int direction) { mDirection = direction; }
    void setPrefixed(bool prefixed) { mPrefixed = prefixed; }
    int direction() const { return mDirection; }
    int kind() const { return mKind; }
    bool isPrefixed() const { return mPrefixed; }
    // The text it draws, prefix included; inside a Transaction. Empty for an invalid position unless prefixed.
    QString text(zor::session::Cursor& cursor) const;

    // Where it draws its text's baseline on the cursor's view, before keeping clear of the labels drawn before it.
    QPoint origin() const;

protected:
    QString prefixedText(zor::session::Cursor& cursor, const QString& value) const;

    const QString mName;
    QPointer<zor::session::CursorPos> mPosition;
    int mDirection;
    const int mKind;
    bool mPrefixed;
};
