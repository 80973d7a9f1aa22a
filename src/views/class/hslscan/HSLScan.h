#pragma once

#include "views/class/HView.h"
#include "views/class/hslscan/SectorialScanGrid.h"
#include "views/class/hslscan/TcgPoint.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVector>

#include <atomic>
#include <memory>

class CircularRulerItem;
class QGraphicsScene;
class ScanItem;
class ScrollBar;
class WeldItem;

namespace zor::view {

class SectorialScanView;

// The sectorial and linear scan view (view types 0 and 9): one frame of a phased-array scan drawn on a graphics
// scene in the part's own coordinates (x across, depth downwards), every beam a polygon textured with its samples'
// colours, with the weld overlay and the angle ruler over it. The rendering thread only rewrites the colour image;
// the scene is rebuilt in the GUI thread when the scan's geometry or the data size changes.
class HSLScan : public HView
{
    Q_OBJECT

public:
    HSLScan(const QString& fileKey, const QString& scanKey, const QString& masterCursorName);
    ~HSLScan() override;

    bool isLinearScan() const;
    // The empty-name form of the base.
    using HView::exportToCSV;
    // Inside no Transaction: data-feed lock, then the parameters.
    Q_INVOKABLE void refreshGeometry();
    // GUI thread only; elsewhere it returns at once.
    void rebuildSceneGeometry();
    void paintOverlay(QPainter* painter) override;
    // Per beam the strongest sample between the two depths; the failures of the exit points raise.
    QHash<int, TcgPoint> extractTcgPoints(double depthStart, double depthStop);

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    bool isHorizontalAxisMirrored() const override { return false; }
    void resize(int width, int height, QWidget* widget = nullptr) override;
    // The base's only in the GUI thread.
    void applyPendingResizeInGuiThread();
    void paint(QPainter*) override {}
    void setWidget(QWidget* widget) override;
    void mouseMove(QWidget* widget, QMouseEvent* event) override;
    void mouseRelease(QWidget* widget, QMouseEvent* event) override;
    void wheel(QWidget* widget, QWheelEvent* event) override;
    void resetZoom();
    QString addAngularBox(int layoutId) override;
    QString addAngularCursor(int layoutId) override;
    QString addFreeHandCursor(int layoutId) override;
    void initialize();
    void subscribeToParamSys() override;

    // The widget pixel of one sample of one beam; the sample is clamped to the beam, a beam beyond the grid
    // gives (0, 0).
    QPoint pixelOfSample(int beam, int sample);

    // Copies at most the image's pixels of the colours, row after row from its first pixel; answers how many.
    static qint64 copyColours(const QRgb* colours, qint64 count, QImage& image);
    // The rendering thread's last step: the coloured samples into the image, then a repaint in the GUI thread.
    static void imageCopyCallback(const ViewDataDims* dims, ViewState* state, const void* input, int count,
                                  const void** output, int* outputCount, SliceDrawInfo* info);

    QGraphicsScene* scene() const { return mScene; }
    SectorialScanView* graphicsView() const;
    ScanItem* scanItem() const { return mScanItem; }
    WeldItem* weldItem() const { return mWeldItem; }
    CircularRulerItem* circularRuler() const { return mCircularRuler; }
    ScrollBar* horizontalBar() const { return mHorizontalBar.get(); }
    ScrollBar* verticalBar() const { return mVerticalBar.get(); }
    const SectorialScanGrid& sampleGrid() const { return mGrid; }
    // Copies under the data-feed lock.
    QImage imageCopy();
    QVector<qint16> samplesCopy();
    QRectF appliedSceneRect() const { return mSceneRect; }
    bool isStateRestored() const { return mStateRestored; }
    // How often the scene's geometry was built: new data must not rebuild it.
    int geometryRebuildCount() const { return mGeometryRebuilds; }

public Q_SLOTS:
    void askForWidgetUpdate() override;
    void widgetResized();
    void exportToCSV(QString fileName) override;
    void updateParamSysCritical() override;
    void updateParamSysMeasure() override;
    void updateViewThreadSettings() override;
    void refreshBoundingRect(bool sizeChanged);
    void refreshBoundingRect() { refreshBoundingRect(false); }
    // Clears the samples: a moved master cursor shows another frame.
    void masterCursorMoved() override;
    void noDataShown() override;
    // The repaint the rendering thread asks for after a new frame.
    void updateViewport();

protected:
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& beam, const int& sample) override { return pixelOfSample(beam, sample); }
    void createExtendedProperties() override;
    void scrollVertical(double amount) override;
    void scrollHorizontal(double amount) override;
    int placedOrientation(int requested) const override;
    void addColouringCallback() override;
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;

private:
    void copyFrame(const qint16* samples, int count, ViewState* state);
    void centreAndFit(const QRectF& rect);
    void saveViewState();
    void restoreViewState();
    // The master cursor's frame, -1 without one.
    int masterFrame();

    QGraphicsScene* mScene = nullptr;
    // The host widget's layout makes it a child of the host, which may go first.
    QPointer<SectorialScanView> mView;
    ScanItem* mScanItem = nullptr;
    SectorialScanGrid mGrid;
    WeldItem* mWeldItem = nullptr;
    std::unique_ptr<ScrollBar> mHorizontalBar;
    std::unique_ptr<ScrollBar> mVerticalBar;
    CircularRulerItem* mCircularRuler = nullptr;
    std::unique_ptr<QImage> mImage;
    bool mStateRestored = false;
    bool mPanning = false;
    int mDragX = 0;
    int mDragY = 0;
    QRectF mSceneRect{0, 0, 0, 0};
    bool mForceSizeChange = false;
    QVector<qint16> mSamples;
    int mShownFrame = -1;
    // Set by the rendering thread, cleared by the GUI thread's rebuild.
    std::atomic<bool> mRebuildQueued{false};
    int mGeometryRebuilds = 0;
};

} // namespace zor::view
