#pragma once

#include <QRect>
#include <QString>

class HViewCursor;
class QPainter;

// A small text box a view cursor paints beside itself: its position along an axis, its peak, its name.
class HLabelDisplay
{
public:
    explicit HLabelDisplay(HViewCursor* cursor)
        : mCursor(cursor)
    {}
    virtual ~HLabelDisplay();
    HLabelDisplay(const HLabelDisplay&) = delete;
    HLabelDisplay& operator=(const HLabelDisplay&) = delete;

    virtual void Draw(QPainter* painter) = 0;

    // Black text at the baseline origin (x, y) on a half-transparent white box one pixel wider each side.
    static void drawLabel(QPainter* painter, int x, int y, const QString& text);
    // The height of a label's box: one line of its font.
    static int lineHeight();
    // The box drawLabel paints for that text at that baseline origin.
    static QRect labelBox(int x, int y, const QString& text);

protected:
    HViewCursor* const mCursor;
};
