/*
 * Maps an integer interval onto a bar of pixels and back. The setters clamp and store the
 * interval, derive the inner rectangle from it and stay silent, while the mouse handlers turn
 * pixel distances into values and emit insideRectChanged. A press picks the drag mode from the
 * zone it hits, moves apply the distance since the last applied position, and the release ends the
 * drag. Hit tests and painting read the rectangle, so it has to be recomputed whenever the
 * interval, the maximum or the size changes.
 */
#include "views/class/HCumulWidget.h"

#include <QMouseEvent>
#include <QPainter>

HCumulWidget::HCumulWidget(QWidget* parent)
    : QFrame(parent)
{
    setMinimumHeight(16);
    setFixedHeight(16);
    setMaximum(100);
    setMouseTracking(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

HCumulWidget::~HCumulWidget() = default;

// Shrinking the range cuts the interval: 10..30 becomes 10..20 when the maximum drops to 20.
void HCumulWidget::setMaximum(int maximum)
{
    if (maximum == mMaximum)
        return;
    mMaximum = maximum;
    if (mLeft < 0)
        mLeft = 0;
    if (mRight > mMaximum)
        mRight = mMaximum;
    setRectInterval(mLeft, mRight);
}

void HCumulWidget::setHighlighted(bool highlighted)
{
    mHighlighted = highlighted;
    update();
}

void HCumulWidget::setRectInterval(int left, int right)
{
    mLeft = left < 0 ? 0 : left;
    mRight = right > mMaximum ? mMaximum : right;
    updateInnerRect();
    update();
}

bool HCumulWidget::canMap() const
{
    // A file without frames or a bar not laid out yet has nothing to map.
    return mMaximum > 0 && frameRect().width() > 0;
}

void HCumulWidget::updateInnerRect()
{
    if (!canMap()) {
        mInnerRect = QRect();
        return;
    }
    // With a width of 200, a maximum of 100 and the interval 10..30, x1 is 20 and size is 40,
    // giving columns 20..59. The -1 is needed because QRect includes both corner points.
    const double width = frameRect().width();
    const int x1 = qRound(width * mLeft / mMaximum);
    const int size = qRound(width * (mRight - mLeft) / mMaximum);
    mInnerRect = QRect(QPoint(x1, mTop), QPoint(x1 + size - 1, mBottom));
}

// Divides by the width, so callers check canMap first.
int HCumulWidget::valueDistance(int pixels) const
{
    return qRound(double(pixels) / frameRect().width() * mMaximum);
}

bool HCumulWidget::inHeight(int y) const
{
    return mInnerRect.top() < y && y <= mInnerRect.bottom();
}

// For a rectangle over columns 20..59 the left zone is 13..27, the middle zone 29..51 and the
// right zone 53..67. On a narrow rectangle the zones overlap, and the left one wins because it is
// tested first.
bool HCumulWidget::inLeftZone(int x, int y) const
{
    const int x1 = mInnerRect.left();
    return x1 - 7 <= x && x <= x1 + 7 && inHeight(y);
}

bool HCumulWidget::inRightZone(int x, int y) const
{
    const int x2 = mInnerRect.right();
    return x2 - 7 < x && x < x2 + 9 && inHeight(y);
}

bool HCumulWidget::inMiddleZone(int x, int y) const
{
    return mInnerRect.left() + 8 < x && x < mInnerRect.right() - 7 && inHeight(y);
}

void HCumulWidget::followCursor(int x, int y)
{
    if (canMap() && (inLeftZone(x, y) || inRightZone(x, y)))
        setCursor(Qt::SizeHorCursor);
    else if (canMap() && inMiddleZone(x, y))
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void HCumulWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    const int x = event->pos().x();
    const int y = event->pos().y();
    mLastX = x;
    if (canMap()) {
        const int c = qBound(0, x, frameRect().width());
        if (inLeftZone(c, y))
            mDragMode = LeftDrag;
        else if (inRightZone(c, y))
            mDragMode = RightDrag;
        else if (inMiddleZone(c, y))
            mDragMode = MoveDrag;
    }
    event->accept();
}

void HCumulWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    // A move worth less than half a unit rounds to 0 and changes nothing.
    const int v = canMap() ? valueDistance(x - mLastX) : 0;
    if (mDragMode != NoDrag && v != 0) {
        bool changed = true;
        int left = mLeft;
        int right = mRight;
        if (mDragMode == MoveDrag) {
            left = mLeft + v;
            right = mRight + v;
            // Moving keeps the length at both ends: with a maximum of 100, 10..30 moved by -15
            // becomes 0..20, and moved by 80 it becomes 80..100.
            if (left < 0) {
                left = 0;
                right = mRight - mLeft;
            }
            if (right < left)
                right = left;
            if (right > mMaximum) {
                left -= right - mMaximum;
                right = mMaximum;
            }
        } else if (mDragMode == LeftDrag) {
            left = mLeft + v;
            // An edge dragged past the other one is refused, not swapped.
            if (left > mRight)
                changed = false;
            else if (left < 0)
                left = 0;
        } else {
            right = mRight + v;
            if (right < mLeft)
                changed = false;
            else if (right > mMaximum)
                right = mMaximum;
        }
        if (changed) {
            mLeft = left;
            mRight = right;
            updateInnerRect();
            Q_EMIT insideRectChanged(mLeft, mRight);
            update();
            // Advances only with an applied change, so small or refused moves add up until they
            // count.
            mLastX = x;
        }
    }
    if (mDragMode != RightDrag)
        followCursor(x, y);
    event->accept();
}

void HCumulWidget::mouseReleaseEvent(QMouseEvent* event)
{
    mDragMode = NoDrag;
    setCursor(Qt::ArrowCursor);
    Q_EMIT insideRectChanged(mLeft, mRight);
    event->accept();
}

void HCumulWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    setRectInterval(0, mMaximum);
    Q_EMIT insideRectChanged(mLeft, mRight);
}

void HCumulWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    mTop = 0;
    mBottom = frameRect().height() - 1;
    setRectInterval(mLeft, mRight);
}

void HCumulWidget::paintEvent(QPaintEvent*)
{
    // An interval of length 0 has no width but still a height, so it is not null and its edge
    // lines are drawn.
    if (mInnerRect.isNull())
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::gray);
    painter.drawRect(mInnerRect);
    const int x1 = mInnerRect.left();
    const int x2 = mInnerRect.right();
    for (int i = 0; i <= 6; i += 2) {
        painter.drawLine(x1 + i, 0, x1 + i, height());
        painter.drawLine(x2 - i, 0, x2 - i, height());
    }
}
