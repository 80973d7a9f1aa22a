#include "views/draw/HLabelDisplay.h"

#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HViewCursor.h"

#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>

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

QPoint HLabelDisplay::clearOfDrawnLabels(const QPoint& at, const QString& text) const
{
    HView* view = mCursor->view();
    QVector<QRect>* drawn = view->cursorManager().drawnLabels();
    if (!drawn)
        return at;
    const auto clear = [drawn](const QRect& box) {
        return std::none_of(drawn->cbegin(), drawn->cend(), [&](const QRect& other) { return box.intersects(other); });
    };
    const QRect own = labelBox(at.x(), at.y(), text);
    QPoint place = at;
    if (!clear(own)) {
        const QRect picture(0, 0, view->viewState().imageWidth, view->viewState().imageHeight);
        QVarLengthArray<QPoint, 32> tried;
        for (const QRect& other : qAsConst(*drawn)) {
            tried.append(at - QPoint(0, own.bottom() - other.top() + 2));
            tried.append(at + QPoint(0, other.bottom() - own.top() + 2));
            tried.append(at + QPoint(other.right() - own.left() + 3, 0));
            tried.append(at - QPoint(own.right() - other.left() + 3, 0));
        }
        std::stable_sort(tried.begin(), tried.end(), [&at](const QPoint& a, const QPoint& b) {
            return (a - at).manhattanLength() < (b - at).manhattanLength();
        });
        for (const QPoint& candidate : tried) {
            const QRect box = own.translated(candidate - at);
            if (picture.contains(box) && clear(box)) {
                place = candidate;
                break;
            }
        }
    }
    drawn->append(own.translated(place - at));
    return place;
}
