#include "views/class/hslscan/ScanItem.h"

#include "views/class/hslscan/ScanItemBrusher.h"

#include <QPainter>

#include <mutex>

ScanItem::ScanItem(ScanItemBrusher* brusher, std::recursive_mutex* datafeedMutex, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , mBrusher(brusher)
    , mDatafeedMutex(datafeedMutex)
{}

ScanItem::~ScanItem() = default;

void ScanItem::setGeometry(const Grid* grid, const QVector<QPolygonF>& polygons)
{
    prepareGeometryChange();
    mBrusher->setGeometry(grid, polygons);
}

void ScanItem::setImage(QImage* image)
{
    mBrusher->setImage(image);
    update();
}

QRectF ScanItem::boundingRect() const
{
    return mBrusher->boundingRect();
}

void ScanItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    std::unique_lock<std::recursive_mutex> lock;
    if (mDatafeedMutex)
        lock = std::unique_lock<std::recursive_mutex>(*mDatafeedMutex);
    if (!mBrusher->isReady())
        return;
    const QVector<QBrush> brushes = mBrusher->brushes();
    const QVector<QPainterPath> paths = mBrusher->paths();
    painter->save();
    // Each pixel takes its nearest sample's colour: smoothing would blend neighbouring samples (and, across the
    // tiled row, the beam's last sample into its first) and makes the fill slower; antialiased edges would leave
    // seams between beams drawn with the source composition.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->setPen(Qt::NoPen);
    const int n = std::min(brushes.size(), paths.size());
    for (int i = 0; i < n; ++i) {
        painter->setBrush(brushes.at(i));
        painter->drawPath(paths.at(i));
    }
    painter->restore();
}
