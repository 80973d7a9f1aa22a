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
    // Where a label of that text meant for the baseline origin `at` is drawn: there when neither edge of the picture
    // across cuts it and it meets no label drawn before it in this paint of the view's cursors nor a text another
    // widget lays over the picture, else the nearest place whose box lies whole on the picture and clear of them all,
    // shifted across and down to lie just beside one of them or against an edge of the picture (so beside two of
    // them, or beside one and against an edge, where a small picture leaves no room beside one alone); there after
    // all when no such place is clear. The place is then taken for the labels after it. A moved label stays off the
    // row offRow (its cursor's horizontal line) where a clear place off it exists.
    QPoint clearOfDrawnLabels(const QPoint& at, const QString& text, int offRow = -1) const;

    HViewCursor* const mCursor;
};
