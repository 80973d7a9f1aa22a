#pragma once

#include <QGraphicsView>

class QGraphicsScene;

namespace zor::view {

class HSLScan;

// The graphics view of the sectorial and linear scan scene: the fit, the zoom steps, a saved zoom, the left-right
// mirroring and the aspect-ratio mode. Mouse input reaches it through the owner view; `resized()` announces every
// change of what is visible.
class SectorialScanView : public QGraphicsView
{
    Q_OBJECT

public:
    // A null owner paints no overlay.
    SectorialScanView(HSLScan* owner, QGraphicsScene* scene, QWidget* parent = nullptr);
    ~SectorialScanView() override;

    void setMirrored(bool mirrored);
    bool isMirrored() const { return mMirrored; }
    bool isZoomed() const;
    // At least 26 pixels wide and high.
    bool hasUsableSize() const;
    void fitScene();
    // Horizontal scale over the smaller widget side; -1 when not zoomed or without a side.
    double zoomFactor() const;
    double smallestAxisSize() const;
    // Zooming out never goes below the fit; a step that grows the scale by more than 1000 is ignored.
    void zoomBy(double factor);
    void restoreZoom(double zoomFactor, double smallestAxisSize);
    void setKeepAspectRatio(bool keep);
    bool keepAspectRatio() const { return mKeepAspectRatio; }
    double minimumScale() const { return mMinimumScale; }

Q_SIGNALS:
    void resized();

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    HSLScan* const mOwner;
    bool mMirrored = false;
    double mMinimumScale = 1.0;
    bool mKeepAspectRatio = true;
    Qt::AspectRatioMode mAspectMode = Qt::KeepAspectRatio;
};

} // namespace zor::view
