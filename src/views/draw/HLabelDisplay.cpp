#include "views/draw/HLabelDisplay.h"

#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The boxes of the last labels by text, for one font: measuring shapes a text as much as drawing it, and a cursor
// draws the same few labels at every paint. A change of font (the application's) empties it.
QRect labelBoxOf(const QFont& font, const QString& text)
{
    thread_local QCache<QString, QRect> boxes(64);
    thread_local QString fontKey;
    const QString key = font.key();
    if (key != fontKey) {
        boxes.clear();
        fontKey = key;
    }
    if (const QRect* box = boxes.object(text))
        return *box;
    const QRect box = QFontMetrics(font).boundingRect(text);
    boxes.insert(text, new QRect(box));
    return box;
}

} // namespace

HLabelDisplay::~HLabelDisplay() = default;

int HLabelDisplay::lineHeight()
{
    QFont font;
    font.setPointSize(10);
    return labelBoxOf(font, QStringLiteral("0")).height();
}

QRect HLabelDisplay::labelBox(int x, int y, const QString& text)
{
    QFont font;
    font.setPointSize(10);
    return labelBoxOf(font, text).translated(x, y).adjusted(-1, 0, 1, 0);
}

void HLabelDisplay::drawLabel(QPainter* painter, int x, int y, const QString& text)
{
    painter->save();
    QFont font;
    font.setPointSize(10);
    painter->setFont(font);
    const QRect rect = labelBoxOf(font, text).translated(x, y).adjusted(-1, 0, 1, 0);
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
