/*
 * Collects the tick positions of the view state into one list of lines, mirrored where the drawer
 * is, and paints them in a single call, either with the caller's painter or into the drawer's
 * locked image.
 */
#include "views/class/HViewGrid.h"

#include "session/ViewAppearance.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ViewState.h"

#include <QLine>
#include <QPainter>
#include <QVector>

void HViewGrid::draw(H2dDrawer* drawer, const ViewState* state, QPainter* painter) const
{
    // One reading of the flags for the whole picture.
    const bool vertical = verticalLines;
    const bool horizontal = horizontalLines;
    const bool dotted = dots;
    if (!drawer || !state || !(vertical || horizontal || dotted))
        return;
    const int w = state->imageWidth;
    const int h = state->imageHeight;
    QVector<int> xs = state->horizontalTicks;
    QVector<int> ys = state->verticalTicks;
    if (drawer->h2dMirroredHorizontally()) {
        // Pixel columns run from 0 to w - 1, so with w = 100 column 10 becomes 89. xs is a copy,
        // so the state's ticks stay unmirrored.
        for (int& x : xs)
            x = w - x - 1;
    }
    if (drawer->h2dMirroredVertically()) {
        for (int& y : ys)
            y = h - y - 1;
    }
    QVector<QLine> lines;
    if (vertical) {
        for (int x : qAsConst(xs))
            lines.append(QLine(x, 0, x, h));
    }
    if (horizontal) {
        for (int y : qAsConst(ys))
            lines.append(QLine(0, y, w, y));
    }
    if (dotted) {
        for (int y : qAsConst(ys)) {
            for (int x : qAsConst(xs)) {
                // A dot is a small cross: at (10, 20) it runs from 19 to 21 down and from 9 to 11
                // across.
                lines.append(QLine(x, y - 1, x, y + 1));
                lines.append(QLine(x - 1, y, x + 1, y));
            }
        }
    }
    if (lines.isEmpty())
        return;
    QPen pen(ViewAppearance::color(viewAppearance.gridColor), 0, Qt::SolidLine);
    pen.setCosmetic(true);
    if (painter) {
        painter->save();
        painter->setPen(pen);
        painter->drawLines(lines);
        painter->restore();
        return;
    }
    drawer->lock();
    {
        // The inner scope ends this painter before the image is unlocked.
        QPainter own(drawer->h2dImage());
        own.setPen(pen);
        own.drawLines(lines);
    }
    drawer->unlock();
}
