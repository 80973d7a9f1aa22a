#include "views/draw/HLabelDisplay.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

HLabelDisplay::~HLabelDisplay() = default;

void HLabelDisplay::drawLabel(QPainter* painter, int x, int y, const QString& text)
{
    painter->save();
    QFont font;
    font.setPointSize(10);
    painter->setFont(font);
    const QRect rect = QFontMetrics(font).boundingRect(text).translated(x, y).adjusted(-1, 0, 1, 0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setPen(Qt::white);
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->setOpacity(0.5);
    painter->drawRect(rect);
    painter->setPen(Qt::black);
    painter->setOpacity(1.0);
    painter->drawText(x, y, text);
    painter->restore();
}
