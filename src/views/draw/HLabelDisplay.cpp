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

QPoint HLabelDisplay::clearOfDrawnLabels(const QPoint& at, const QString& text, int offRow) const
{
    HView* view = mCursor->view();
    QVector<HViewCursorManager::DrawnLabel>* drawn = view->cursorManager().drawnLabels();
    if (!drawn)
        return at;
    const QVector<QRect>& over = view->cursorManager().textsOverPicture();
    const auto clear = [drawn, &over](const QRect& box) {
        return std::none_of(drawn->cbegin(), drawn->cend(),
                            [&](const HViewCursorManager::DrawnLabel& other) { return box.intersects(other.box); }) &&
               std::none_of(over.cbegin(), over.cend(), [&](const QRect& other) { return box.intersects(other); });
    };
    const QRect own = labelBox(at.x(), at.y(), text);
    const QRect picture(0, 0, view->viewState().imageWidth, view->viewState().imageHeight);
    QPoint place = at;
    // A label that hangs off an edge of the picture it stands on moves whole onto it, as one that meets a drawn label
    // moves: its text would be cut, past the top under the view's ruler. A picture lower than a row for each of the
    // cursor's three labels (along, across, the peak's reading) has none to spare for one: moved on, it would lie
    // over the others.
    const bool tall = picture.height() >= 3 * own.height();
    const bool cut =
        own.intersects(picture) && (own.left() < picture.left() || own.right() > picture.right() ||
                                    (tall && (own.top() < picture.top() || own.bottom() > picture.bottom())));
    if (!clear(own) || cut) {
        // The shifts across and down that put the box just beside a drawn label, or against an edge of the picture:
        // a place beside one label may lie across another or off the picture, where one of the other shifts across
        // or down keeps it clear (beside two labels, or beside one and against an edge).
        QVarLengthArray<int, 24> across{0};
        QVarLengthArray<int, 24> down{0};
        const auto beside = [&](const QRect& other) {
            across.append(other.right() - own.left() + 3);
            across.append(other.left() - own.right() - 3);
            down.append(other.top() - own.bottom() - 2);
            down.append(other.bottom() - own.top() + 2);
        };
        for (const HViewCursorManager::DrawnLabel& label : qAsConst(*drawn))
            beside(label.box);
        for (const QRect& other : over)
            beside(other);
        across.append(picture.left() - own.left());
        across.append(picture.right() - own.right());
        down.append(picture.top() - own.top());
        down.append(picture.bottom() - own.bottom());
        if (offRow >= 0) {
            down.append(offRow - own.bottom() - 2);
            down.append(offRow - own.top() + 2);
        }
        // The nearest shift whose box lies whole on the picture and clear of every drawn label, off the cursor's line
        // where one is: across it, the line runs through the text's letters.
        int best = -1;
        QPoint shift;
        for (const bool offLine : {offRow >= 0, false}) {
            for (const int dx : across)
                for (const int dy : down) {
                    const int distance = std::abs(dx) + std::abs(dy);
                    if (best >= 0 && distance >= best)
                        continue;
                    const QRect box = own.translated(dx, dy);
                    if (picture.contains(box) && clear(box) &&
                        !(offLine && box.top() <= offRow && offRow <= box.bottom())) {
                        best = distance;
                        shift = QPoint(dx, dy);
                    }
                }
            if (best >= 0)
                break;
        }
        if (best >= 0)
            place = at + shift;
    }
    drawn->append({own.translated(place - at), place, text});
    return place;
}
