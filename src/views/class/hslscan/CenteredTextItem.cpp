/*
 * Draws a text box centred on the item's origin and decides at paint time whether there is room
 * for it. Labels form a chain through mPrevious, and each paint records the device rectangle and
 * shown state that later labels test against. Earlier labels must therefore be painted first for
 * the result to be current.
 */
#include "views/class/hslscan/CenteredTextItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Equal when they differ by no more than a 1e-12 part of the smaller one.
bool centeredTextSame(double a, double b)
{
    // Multiplying instead of dividing copes with zero: 0 and 0 are equal, 0 and 5 are not.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

CenteredTextItem::CenteredTextItem(QGraphicsItem* parent, CenteredTextItem* previous)
    : QAbstractGraphicsShapeItem(parent)
    , mPrevious(previous)
{
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
}

CenteredTextItem::CenteredTextItem(const QString& text, QGraphicsItem* parent, CenteredTextItem* previous)
    : CenteredTextItem(parent, previous)
{
    setText(text);
}

CenteredTextItem::~CenteredTextItem() = default;

void CenteredTextItem::setText(const QString& text)
{
    if (text == mText)
        return;
    mText = text;
    updateTextRect();
}

void CenteredTextItem::setFont(const QFont& font)
{
    mFont = font;
    updateTextRect();
}

void CenteredTextItem::updateTextRect()
{
    QRectF box(0, 0, 0, 0);
    if (!mText.isEmpty()) {
        const QRect r = QFontMetrics(mFont).boundingRect(mText);
        // QRect's right() is left + width - 1, hence the added 1. A text of 21 by 13 pixels gives
        // the box (-10.5, -6.5, 21, 13).
        const double w = r.right() - r.left() + 1;
        const double h = r.bottom() - r.top() + 1;
        box = QRectF(-w / 2.0, -h / 2.0, w, h);
    }
    if (centeredTextSame(box.x(), mTextRect.x()) && centeredTextSame(box.y(), mTextRect.y()) &&
        centeredTextSame(box.width(), mTextRect.width()) && centeredTextSame(box.height(), mTextRect.height()))
        return;
    // Must precede the change of mTextRect, because boundingRect returns it and the scene still
    // needs the old area.
    prepareGeometryChange();
    mTextRect = box;
    update();
}

QPainterPath CenteredTextItem::shape() const
{
    QPainterPath path;
    path.addRect(mTextRect);
    return path;
}

bool CenteredTextItem::contains(const QPointF& point) const
{
    return mTextRect.contains(point);
}

void CenteredTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (mPrevious) {
        const CenteredTextItem* shown = mPrevious;
        // Hidden labels take no room: if B was hidden by A, C is tested against A and not B.
        while (shown && !shown->mShown)
            shown = shown->mPrevious;
        mDeviceRect = painter->deviceTransform().mapRect(mTextRect);
        mShown = !shown || !mDeviceRect.intersects(shown->mDeviceRect);
        if (!mShown)
            return;
    } else {
        mDeviceRect = painter->deviceTransform().mapRect(mTextRect);
        mShown = true;
    }
    painter->setFont(mFont);
    painter->setPen(pen());
    painter->drawText(mTextRect, mText, QTextOption());
}
