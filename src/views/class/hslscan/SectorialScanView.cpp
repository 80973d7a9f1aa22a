/*
 * Shows the scan scene, fitted to the widget or zoomed in. A fit records its horizontal scale as
 * the minimum, and the zoom state is judged by comparing the current scale with it, so no separate
 * flag has to be kept in step. Changes of fit, zoom, mirroring, size or scroll position emit one
 * signal for listeners that follow the visible part, and the owner paints its overlay as the
 * foreground.
 */
#include "views/class/hslscan/SectorialScanView.h"

#include "views/class/hslscan/HSLScan.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace zor::view {

SectorialScanView::SectorialScanView(HSLScan* owner, QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
    , mOwner(owner)
{
    setObjectName(QStringLiteral("SectorialScanView"));
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host's layout may make it as small as the host: the size rules below decide what a tiny view does.
    setMinimumSize(1, 1);
}

SectorialScanView::~SectorialScanView() = default;

void SectorialScanView::setMirrored(bool mirrored)
{
    if (mirrored == mMirrored)
        return;
    // The half turn about the y axis negates m11, which is why the scale is read as an absolute
    // value elsewhere.
    QTransform flip;
    flip.rotate(180.0, Qt::YAxis);
    setTransform(transform() * flip);
    mMirrored = mirrored;
    Q_EMIT resized();
}

bool SectorialScanView::isZoomed() const
{
    return std::abs(std::abs(transform().m11()) - mMinimumScale) > 1e-9;
}

bool SectorialScanView::hasUsableSize() const
{
    return width() >= 26 && height() >= 26;
}

void SectorialScanView::fitScene()
{
    fitInView(sceneRect(), mAspectMode);
    mMinimumScale = std::abs(transform().m11());
    Q_EMIT resized();
}

double SectorialScanView::zoomFactor() const
{
    const int side = std::min(width(), height());
    if (side == 0 || !isZoomed())
        return -1.0;
    // A scale of 4 on a 400 pixel side is saved as 0.01; restoreZoom multiplies it by the saved
    // side and gets 4 back.
    return std::abs(transform().m11()) / side;
}

double SectorialScanView::smallestAxisSize() const
{
    const int side = std::min(width(), height());
    return side > 0 ? double(side) : -1.0;
}

void SectorialScanView::zoomBy(double factor)
{
    const double s = std::abs(transform().m11());
    const double k = std::abs(factor * s);
    // With a fit of 2 and a scale of 3, a factor of 0.5 asks for 1.5 and refits instead.
    if (mMinimumScale >= k) {
        fitScene();
        return;
    }
    if (k - s <= 1000.0) {
        scale(factor, factor);
        Q_EMIT resized();
    }
}

void SectorialScanView::restoreZoom(double zoomFactor, double smallestAxisSize)
{
    double k = 1.0;
    if (zoomFactor > 0.0) {
        const int d = std::min(width(), height());
        k = d <= 0 ? 1.0 : zoomFactor * (smallestAxisSize > 0.0 ? smallestAxisSize : double(d));
    }
    const QTransform t = transform();
    double g = std::max(k, mMinimumScale);
    if (!mKeepAspectRatio && t.m11() != 0.0)
        g *= std::abs(t.m22() / t.m11());
    // k may still lie below the minimum here; the closing zoomBy(1.0) then refits, and otherwise
    // only announces the change.
    setTransform(QTransform(mMirrored ? -k : k, t.m12(), t.m13(), t.m21(), g, t.m23(), t.m31(), t.m32(), t.m33()));
    zoomBy(1.0);
}

void SectorialScanView::setKeepAspectRatio(bool keep)
{
    if (keep == mKeepAspectRatio)
        return;
    mKeepAspectRatio = keep;
    mAspectMode = keep ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
    fitScene();
}

void SectorialScanView::drawForeground(QPainter* painter, const QRectF&)
{
    // The overlay is drawn in viewport pixels, not in scene coordinates.
    painter->setWorldMatrixEnabled(false);
    if (mOwner)
        mOwner->paintOverlay(painter);
}

void SectorialScanView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (width() > 25 && height() > 25) {
        // A zoomed view is refitted once the scene overhangs it by at most 3 pixels in both
        // directions: a scene 403 pixels wide counts as fitting into 400, one of 404 does not.
        const QRect mapped = mapFromScene(sceneRect()).boundingRect();
        if (!isZoomed())
            fitScene();
        else if (mapped.width() - 4 < width() && mapped.height() - 4 < height())
            fitScene();
    }
    Q_EMIT resized();
}

void SectorialScanView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    Q_EMIT resized();
}

} // namespace zor::view
