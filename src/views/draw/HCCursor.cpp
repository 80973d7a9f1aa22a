/*
 * Draws a line between the cursor's second and third pixel points, one line across the whole image
 * through its first point, and a square outline around that point. The points are inherited
 * members, while the appearance settings are read again at each draw, so a changed setting shows
 * at the next repaint.
 */
#include "views/draw/HCCursor.h"

#include "ptwutils/lib/HLogger.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/draw/HLabelDisplay.h"

#include <QLine>
#include <QPainter>
#include <QVector>

#include <algorithm>

using namespace zor;

HCCursor::HCCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HViewCursor(layoutId, view, moveProperties, enums::CursorType::CORRECTED, 1, false, QStringLiteral("Cursor"),
                  true)
{
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
}

HCCursor::~HCCursor() = default;

void HCCursor::setPosFromData()
{
    HLogger::errorf("thread:\"%s\" - TODO PARAMSYS %s", HLogger::threadName(),
                    "virtual void HCCursor::setPosFromData()");
}

void HCCursor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hccursor", "view != NULL");
    painter->save();
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    // The floor of 1 matters because Qt draws a pen of width 0 one pixel wide, and doubling 0
    // would not widen it: a setting of 0 gives 1, and 2 while current.
    const int width = int(std::max(1u, viewAppearance.cursorLineWidth)) * (mIsCurrent ? 2 : 1);
    painter->setPen(QPen(QColor::fromRgb(mColor), width, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    const int x = mPosition.x();
    const int y = mPosition.y();
    QVector<QLine> lines{QLine(mPosition2, mPosition3)};
    const int orientation = mView->orientation();
    if (orientation == 0 || orientation == 1)
        lines << QLine(0, y, mView->viewState().imageWidth, y);
    else
        lines << QLine(x, 0, x, mView->viewState().imageHeight);
    painter->drawLines(lines);
    const int s = mTargetHalfSize;
    // Qt draws the far edge one pixel beyond right() and bottom(): with x = 100 and s = 5 the
    // outline runs from 95 to 104.
    painter->drawRect(QRect(QPoint(x - s, y - s), QPoint(x + s - 1, y + s - 1)).adjusted(0, 0, -1, -1));
    if (mIsCurrent && viewAppearance.autoShowPosition) {
        for (HLabelDisplay* display : {mHorizontalDisplay, mVerticalDisplay, mPeakDisplay}) {
            if (display)
                display->Draw(painter);
        }
    }
    painter->restore();
}
