/*
 * Shows one frame of a scan as beams in a graphics scene, with weld, ruler, overlays and cursors.
 * Geometry runs from the scan's configuration through rebuildSceneGeometry into grid, scan item
 * and image; sample frames run through imageCopyCallback and copyFrame into the same image. A
 * frame that doesn't fit the image queues a rebuild on the GUI thread, and resizes wait there for
 * the next paint. Stored zoom and scroll positions are restored at the end of the first paint with
 * a usable size, and the view writes its own state back only after that.
 */
#include "views/class/hslscan/HSLScan.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/ScanExtractor.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hreports/csv/DataCSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HViewGrid.h"
#include "views/class/hslscan/CircularRulerItem.h"
#include "views/class/hslscan/GenericScanItemBrusher.h"
#include "views/class/hslscan/LinearScanItemBrusher.h"
#include "views/class/hslscan/SLScanProperties.h"
#include "views/class/hslscan/ScanItem.h"
#include "views/class/hslscan/ScrollBar.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/class/hslscan/WeldItem.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zor::view {

namespace {

// The list holds pointers to function-local statics, so every view shares the same creators and
// they stay valid until the program ends. They are built on the first call, which the constructor
// makes while it initialises its base.
const QList<datasource::StepCreator*>& slScanCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::ScanExtractor, datasource::ExtractorType::Scan> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> transformer;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    static const QList<datasource::StepCreator*> creators{&extractor, &transformer, &cumulator};
    return creators;
}

bool slScanInGuiThread()
{
    // Without an application object the answer is false, so rebuildSceneGeometry does nothing and
    // resize only notes the request.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Each option is written only when not locked and, for a number, when it moved by more than 1e-9.
template <class Leaf>
void slScanSaveDouble(Leaf& leaf, double value)
{
    if (leaf.isLocked())
        return;
    if (std::abs(double(leaf.get().value()) - value) > 1e-9)
        leaf.setValue(typename Leaf::TType(value));
}

} // namespace

HSLScan::HSLScan(const QString& fileKey, const QString& scanKey, const QString& masterCursorName)
    : HView(0, fileKey, scanKey, false, false, cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z),
            masterCursorName, slScanCreators())
{
    createExtendedProperties();
    MDataSizeChanged = &HSLScan::dataSizeChangedFrame;

    mScene = new QGraphicsScene();
    mView = new SectorialScanView(this, mScene);
    // The direct connection runs widgetResized inside the emitting call. That is cheap, because
    // the slot just records the new size and leaves the work to the next paint.
    connect(mView, &SectorialScanView::resized, this, &HSLScan::widgetResized, Qt::DirectConnection);

    // The brusher is chosen once, here: a later change of the scan's type does not replace it.
    ScanItemBrusher* brusher = isLinearScan() ? new LinearScanItemBrusher : new GenericScanItemBrusher;
    mScanItem = new ScanItem(brusher, &mDatafeedMutex);
    mScene->addItem(mScanItem);

    mWeldItem = new WeldItem(mScanItem);
    mWeldItem->setSource(fileKey, scanKey, viewName());

    mHorizontalBar = std::make_unique<ScrollBar>(mView->horizontalScrollBar());
    mVerticalBar = std::make_unique<ScrollBar>(mView->verticalScrollBar());

    mCircularRuler = new CircularRulerItem(mScanItem);
    mCircularRuler->setSource(fileKey, scanKey, viewName());
    // refreshBoundingRect counts the ruler only while it is visible, so showing or hiding it
    // changes the scene rectangle. The cast picks the overload without arguments.
    connect(mCircularRuler, &CircularRulerItem::visibleChanged, this,
            static_cast<void (HSLScan::*)()>(&HSLScan::refreshBoundingRect));
}

HSLScan::~HSLScan()
{
    // The feed and the signals are cut before anything is deleted, so that no resize or visibility
    // change calls into a half-destroyed view. Deleting the scene deletes its items too, hence the
    // item pointers are just cleared. mImage is a member and goes after this body, so the brushes
    // never outlast the rows they read.
    disconnectDataFeed();
    if (mView)
        disconnect(mView, nullptr, this, nullptr);
    if (mCircularRuler)
        disconnect(mCircularRuler, nullptr, this, nullptr);
    delete mView.data();
    delete mScene;
    mScene = nullptr;
    mScanItem = nullptr;
    mWeldItem = nullptr;
    mCircularRuler = nullptr;
}

bool HSLScan::isLinearScan() const
{
    try {
        param::Transaction guard;
        return int(viewScan(viewDataDims()).type.get().value()) == enums::Scan::Type::LINEAR;
    } catch (const Exception&) {
        // A scan that can't be read counts as not linear: the constructor then takes the generic
        // brusher and updateParamSysMeasure keeps the aspect ratio.
        return false;
    }
}

void HSLScan::createExtendedProperties()
{
    mExtendedProperties = std::make_unique<SLScanProperties>(this);
    mViewState.extendedProperties = mExtendedProperties.get();
}

QList<cursor::AxisDescriptor> HSLScan::linkableAxes() const
{
    QList<cursor::AxisDescriptor> axes;
    QString master;
    try {
        // If the master cursor can't be found its name stays empty, and both encoder axes are
        // still returned.
        master = masterCursorName();
    } catch (const Exception&) {
    }
    for (enums::Axis::E kind : {enums::Axis::SCAN_ENCODER, enums::Axis::INDEX_ENCODER}) {
        cursor::AxisDescriptor d;
        d.axis = kind;
        d.fileKey = fileKey();
        d.cursorName = master;
        axes.append(d);
    }
    return axes;
}

void HSLScan::refreshGeometry()
{
    // The flag is cleared before the rebuild starts. A frame that finds a wrong size from here on
    // can queue another rebuild; clearing it afterwards could swallow that request.
    mRebuildQueued = false;
    DatafeedMutexLocker locker(this);
    rebuildSceneGeometry();
}

// The caller holds the datafeed mutex, as refreshGeometry and updateParamSysCritical do, because
// the grid and the image change here while frames may be arriving. Outside the GUI thread it
// returns without touching the scene.
void HSLScan::rebuildSceneGeometry()
{
    if (!slScanInGuiThread() || !mScanItem)
        return;
    ++mGeometryRebuilds;
    const int width = int(mDataDims.samplesPerBeam);
    const int height = mDataDims.beamCount;
    mGrid.setSize(width, height);
    QVector<QPolygonF> polygons;
    try {
        param::Transaction guard;
        config::Scan& scan = viewScan(mDataDims);
        const QVector<QPointF>& samplePoints = scan.samplePoints.get();
        polygons = scan.focalLawPolygons.get();
        QVector<QVector3D> points;
        points.reserve(samplePoints.size());
        // The scan's second coordinate becomes z and y stays 0. pixelOfSample relies on this when
        // it reads x and z back as the scene position.
        for (const QPointF& p : samplePoints)
            points.append(QVector3D(float(p.x()), 0.0f, float(p.y())));
        mGrid.setPoints(points);
    } catch (const Exception& e) {
        HLogger::debug(QStringLiteral("HSLScan::rebuildSceneGeometry: ") + e.message());
        // Points and polygons are emptied together, so a scan that fails halfway doesn't leave new
        // polygons beside old points.
        mGrid.setPoints({});
        polygons.clear();
    }
    mScanItem->setGeometry(&mGrid, polygons);
    const QSize size(std::max(width, 0), std::max(height, 0));
    if (!mImage || mImage->size() != size) {
        // The brushes wrap the old image's rows: they go first.
        mScanItem->setImage(nullptr);
        mImage.reset();
        if (!size.isEmpty()) {
            mImage = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
            // Zero is fully transparent in this format, so a new image shows nothing until a frame
            // has been copied in.
            mImage->fill(0);
        }
    }
    // This is needed even when the image was kept, since setGeometry has just replaced the grid
    // and polygons. With an empty size it passes null and the item has no image to draw.
    mScanItem->setImage(mImage.get());
    refreshBoundingRect(false);
}

void HSLScan::refreshBoundingRect(bool sizeChanged)
{
    if (!mView || !mScanItem)
        return;
    QRectF rect = mScanItem->boundingRect();
    if (mCircularRuler && mCircularRuler->isVisible()) {
        // The margin for the label texts is added in pixels, 12 at each side and 7 above and
        // below, and then mapped back to the scene. At 0.1 scene units per pixel the 12 pixels
        // become 1.2 units; a margin fixed in scene units would grow and shrink with the zoom.
        const QRect ruler = mView->mapFromScene(mCircularRuler->mapRectToScene(mCircularRuler->boundingRect()))
                                .boundingRect()
                                .adjusted(-12, -7, 12, 7);
        rect |= mView->mapToScene(ruler).boundingRect();
    }
    // The negated comparisons also catch a NaN size, which a test for <= 0 would let through.
    // Shifts of up to 0.2 units are ignored, so small changes in the ruler's margin don't keep
    // moving the scene.
    const bool apply = sizeChanged || !(mSceneRect.width() > 0.0) || !(mSceneRect.height() > 0.0) ||
                       std::abs(rect.x() - mSceneRect.x()) > 0.2 || std::abs(rect.y() - mSceneRect.y()) > 0.2 ||
                       std::abs(rect.width() - mSceneRect.width()) > 0.2 ||
                       std::abs(rect.height() - mSceneRect.height()) > 0.2;
    if (apply) {
        bool boxChanged = false;
        if (mStateRestored) {
            try {
                param::Transaction guard;
                // The stored box has its sides swapped: its width is the scene's height, as
                // saveViewState writes it. A stored width of 40 against a scene height of 46
                // differs by more than 5 and causes a refit, even in a zoomed view. The comparison
                // must come before saveViewState below, which replaces the stored box with the new
                // one.
                const datatype::Size2d stored = viewModel(mDataDims).options.boundingBoxSize.get();
                boxChanged =
                    std::abs(stored.width - rect.height()) > 5.0 || std::abs(stored.height - rect.width()) > 5.0;
            } catch (const Exception&) {
            }
        }
        mSceneRect = rect;
        mView->setSceneRect(rect);
        if (mWeldItem)
            mWeldItem->setSceneRect(rect.x(), rect.y(), rect.width(), rect.height());
        if (boxChanged)
            centreAndFit(rect);
    }
    if (!mView->isZoomed())
        centreAndFit(mSceneRect);
    // Before the restore, the view still has its starting zoom and scroll positions; saving them
    // would overwrite the stored ones.
    if (mStateRestored)
        saveViewState();
    mView->setMirrored(orientation() == 1);
    notifyFrame(9);
    notifyFrame(0);
}

void HSLScan::centreAndFit(const QRectF& rect)
{
    if (!mView->hasUsableSize())
        return;
    mView->centerOn(rect.center());
    resetZoom();
    // The larger ratio is the one that limits a fit with kept proportions: a 200 by 100 rectangle
    // in a 400 by 400 view gives 0.5 and 0.25, so 0.5. A first non-zero scale can make the ruler
    // visible, and its signal then leads back into refreshBoundingRect.
    if (mCircularRuler && mView->width() > 0 && mView->height() > 0)
        mCircularRuler->setPixelScale(std::max(rect.width() / mView->width(), rect.height() / mView->height()));
}

void HSLScan::resetZoom()
{
    if (mView)
        mView->fitScene();
}

void HSLScan::saveViewState()
{
    try {
        param::Transaction guard;
        session::View2dData* model = this->model();
        // Leaving here, or through an exception, skips the commit at the end, so none of the
        // values is stored by halves.
        if (!model)
            return;
        session::ViewOptions2dData& options = model->options;
        slScanSaveDouble(options.hScrollBar, mHorizontalBar->position());
        slScanSaveDouble(options.vScrollBar, mVerticalBar->position());
        slScanSaveDouble(options.zoomFactor, mView->zoomFactor());
        slScanSaveDouble(options.zoomAxisFactor, mView->smallestAxisSize());
        if (!options.boundingBoxSize.isLocked()) {
            // Height goes first, the same swapped order that refreshBoundingRect expects when it
            // compares.
            const datatype::Size2d box(mSceneRect.height(), mSceneRect.width());
            const datatype::Size2d stored = options.boundingBoxSize.get();
            if (stored.width != box.width || stored.height != box.height)
                options.boundingBoxSize.setValue(box);
        }
        guard.validateAndCommitOrCancel();
    } catch (const Exception& e) {
        HLogger::debug(QStringLiteral("HSLScan::saveViewState: ") + e.message());
    }
}

void HSLScan::restoreViewState()
{
    // Set before anything can fail, so the restore is tried once and not at every paint. The
    // forced size change makes the next resize apply the scene rectangle even if width and height
    // are unchanged.
    mStateRestored = true;
    mForceSizeChange = true;
    double zoom = 1.0;
    double side = 1.0;
    double h = 0.0;
    double v = 0.0;
    bool haveModel = false;
    try {
        param::Transaction guard;
        if (session::View2dData* model = this->model()) {
            const session::ViewOptions2dData& options = model->options;
            zoom = options.zoomFactor.get().value();
            side = options.zoomAxisFactor.get().value();
            h = options.hScrollBar.get().value();
            v = options.vScrollBar.get().value();
            haveModel = true;
        }
    } catch (const Exception&) {
    }
    // The zoom comes before the bars because the range of a graphics view's scroll bars depends on
    // the scale; positions set earlier could be clamped to the old range. Without a model the zoom
    // falls back to 1 and the bars stay where they are.
    mView->restoreZoom(zoom, side);
    if (haveModel) {
        mHorizontalBar->setPosition(h);
        mVerticalBar->setPosition(v);
    }
}

void HSLScan::resize(int width, int height, QWidget* widget)
{
    // The scene belongs to the GUI thread: a resize asked for elsewhere waits for it.
    if (!slScanInGuiThread()) {
        mRequestedWidth = width;
        mRequestedHeight = height;
        mResizePending = true;
        return;
    }
    // Compared with the size held in the view state, so this has to be worked out before the base
    // class handles the resize.
    const bool changed = mForceSizeChange || width != mViewState.imageWidth || height != mViewState.imageHeight;
    mForceSizeChange = false;
    refreshBoundingRect(changed);
    HView::resize(width, height, widget ? widget : (mView ? mView->viewport() : nullptr));
}

void HSLScan::applyPendingResizeInGuiThread()
{
    if (slScanInGuiThread())
        applyPendingResize();
}

void HSLScan::widgetResized()
{
    if (!mView)
        return;
    // Nothing is laid out here. paintOverlay picks up the pending size while it holds the datafeed
    // mutex.
    mRequestedWidth = mView->width();
    mRequestedHeight = mView->height();
    mResizePending = true;
}

void HSLScan::setWidget(QWidget* widget)
{
    HView::setWidget(widget);
    if (!widget || !mView)
        return;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the view to the layout makes the widget its Qt parent, which deletes it along with
    // itself. The view can therefore vanish before this object does, and mView must be tested
    // before use.
    layout->addWidget(mView);
}

void HSLScan::initialize()
{
    startView();
    refreshGeometry();
}

void HSLScan::subscribeToParamSys()
{
    HView::subscribeToParamSys();
    try {
        param::Transaction guard;
        // The base class subscribes first, and the beam polygons are then added to its critical
        // breaker. If the scan can't be read, the subscription stands without them.
        mCriticalBreaker->addDependency(&viewScan(mDataDims).focalLawPolygons);
    } catch (const Exception&) {
    }
}

void HSLScan::askForWidgetUpdate()
{
    if (!slScanInGuiThread()) {
        // Called by name, so the method must stay a slot or invokable under exactly this name: a
        // rename still compiles but fails at run time. The same holds for the other invokeMethod
        // calls.
        QMetaObject::invokeMethod(this, "askForWidgetUpdate", Qt::QueuedConnection);
        return;
    }
    if (mScene)
        mScene->invalidate(mScene->sceneRect(), QGraphicsScene::ForegroundLayer);
    if (mView)
        QMetaObject::invokeMethod(mView->viewport(), "update", Qt::QueuedConnection);
}

void HSLScan::paintOverlay(QPainter* painter)
{
    if (mUserState == 0 || !mView)
        return;
    // The lock covers the whole overlay, so the polygons, colours and sizes can't change between
    // two steps. A pending resize is applied first, so that everything below is drawn for the new
    // size.
    DatafeedMutexLocker locker(this);
    applyPendingResizeInGuiThread();
    painter->save();
    // The shorter list sets the end, so a polygon without a colour is left out.
    for (int i = 0; i < mViewState.overlayPolygons.size() && i < mViewState.overlayColors.size(); ++i) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(mViewState.overlayColors.at(i)));
        painter->drawPolygon(mViewState.overlayPolygons.at(i));
    }
    painter->restore();
    // The grid, then the cursors (the free-hand and angular ones among them) through the manager.
    if (HViewGrid* viewGrid = grid(); viewGrid && viewGrid->isEnabled())
        viewGrid->draw(mViewState.drawer, &mViewState, painter);
    mCursorManager.drawCursors(painter);
    paintMissingFrameNote(painter);
    // Done last, and only with a usable size, since fitting and scroll ranges mean nothing before
    // the widget is laid out. What it restores shows from the next paint on.
    if (!mStateRestored && mView->hasUsableSize())
        restoreViewState();
}

void HSLScan::horizontalLimits(float& start, float& end) const
{
    if (!mView)
        return;
    // The limits are the scene positions of the outermost pixels: a view 800 wide reads pixels 0
    // and 799. Without a view both arguments keep their values.
    start = float(mView->mapToScene(QPoint(0, 0)).x());
    end = float(mView->mapToScene(QPoint(mView->width() - 1, 0)).x());
}

int HSLScan::placedOrientation(int requested) const
{
    // The scene is drawn in the part's own axes and only mirrored, never turned: the vertical orientations (which
    // the standard layouts give their sectorial views) show it upright, so the axes stay X across and depth down,
    // as the limits are.
    return requested == 1 ? 1 : 0;
}

void HSLScan::verticalLimits(float& start, float& end) const
{
    if (!mView)
        return;
    start = float(mView->mapToScene(QPoint(0, 0)).y());
    end = float(mView->mapToScene(QPoint(0, mView->height() - 1)).y());
}

void HSLScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool)
{
    if (!position || !mView)
        return;
    double sx = 0.0;
    double sz = 0.0;
    {
        // Coordinates 0 and 2 serve as scene x and y, matching the x and z of the grid's points.
        // Nothing is caught here: a failed read reaches the caller, with x and y unchanged.
        param::Transaction guard;
        sx = position->scanCoordinate(0);
        sz = position->scanCoordinate(2);
    }
    const QPoint p = mView->mapFromScene(QPointF(sx, sz));
    x = p.x();
    y = p.y();
}

QPoint HSLScan::pixelOfSample(int beam, int sample)
{
    const int n = int(mDataDims.samplesPerBeam);
    // Without a sample per beam there is nothing to clamp to.
    if (n <= 0 || beam < 0 || !mView)
        return QPoint(0, 0);
    sample = std::clamp(sample, 0, n - 1);
    // Samples lie beam after beam. With 100 per beam, beam 2 and sample 150 clamp to sample 99 and
    // give index 299. The product is taken in 64 bits so that a large beam number can't overflow
    // before the range check.
    const qint64 index = qint64(beam) * n + sample;
    const QVector<QVector3D>& points = mGrid.pointsRef();
    if (index >= points.size())
        return QPoint(0, 0);
    const QVector3D& p = points.at(int(index));
    return mView->mapFromScene(QPointF(p.x(), p.z()));
}

void HSLScan::scrollVertical(double amount)
{
    // The adapters hold the graphics view's sliders.
    if (mView && mVerticalBar)
        mVerticalBar->scrollBy(amount);
}

void HSLScan::scrollHorizontal(double amount)
{
    if (mView && mHorizontalBar)
        mHorizontalBar->scrollBy(amount);
}

void HSLScan::mouseMove(QWidget* widget, QMouseEvent* event)
{
    HView::mouseMove(widget, event);
    if (event->buttons() != Qt::LeftButton || mMouseState != 1)
        return;
    const QPoint p = event->pos();
    // The first move of a drag just records where it starts; otherwise the view would jump by the
    // distance from the previous drag. After that, a move from x 100 to 110 scrolls by -10, so the
    // picture follows the pointer.
    if (!mPanning) {
        mPanning = true;
    } else {
        scrollHorizontal(mDragX - p.x());
        scrollVertical(mDragY - p.y());
    }
    mDragX = p.x();
    mDragY = p.y();
}

void HSLScan::mouseRelease(QWidget* widget, QMouseEvent* event)
{
    HView::mouseRelease(widget, event);
    if (event->button() == Qt::LeftButton)
        mPanning = false;
}

void HSLScan::wheel(QWidget*, QWheelEvent* event)
{
    if (!mView || !event)
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The sign chooses: high-resolution wheels and touchpads send steps below 120.
    mView->zoomBy(delta > 0 ? 1.1 : 1.0 / 1.1);
    // After the zoom, the view drifts towards the pointer by 15 percent of its distance from the
    // centre. In a view 800 wide, a pointer at 710 is 310 off centre and scrolls by 46. Truncation
    // rounds towards zero, so both directions behave alike.
    if (mView->isZoomed()) {
        const QPoint p = event->position().toPoint();
        scrollHorizontal(std::trunc(0.15 * (p.x() - mView->width() / 2.0)));
        scrollVertical(std::trunc(0.15 * (p.y() - mView->height() / 2.0)));
    }
}

QString HSLScan::addAngularBox(int layoutId)
{
    return mCursorManager.addAngularBox(layoutId);
}

QString HSLScan::addAngularCursor(int layoutId)
{
    return mCursorManager.addAngularCursor(layoutId);
}

QString HSLScan::addFreeHandCursor(int layoutId)
{
    return mCursorManager.addFreeHandCursor(layoutId);
}

void HSLScan::addColouringCallback()
{
    if (!mViewState.envelopeShown)
        drawCallbacks.append(&colorData16Bits);
    // The copy must come after the colouring, because copyFrame takes the finished colours from
    // the state's colorLine.
    drawCallbacks.append(&HSLScan::imageCopyCallback);
}

void HSLScan::imageCopyCallback(const ViewDataDims*, ViewState* state, const void* input, int count, const void**, int*,
                                SliceDrawInfo*)
{
    // A static callback has no view of its own; it finds it through the extended properties that
    // createExtendedProperties placed in the view state.
    auto* properties = dynamic_cast<SLScanProperties*>(state->extendedProperties);
    if (properties && properties->view)
        properties->view->copyFrame(static_cast<const qint16*>(input), count, state);
}

qint64 HSLScan::copyColours(const QRgb* colours, qint64 count, QImage& image)
{
    // Never more than the image holds: after a data-size change the image keeps its old size until the GUI thread
    // rebuilds it.
    const int perRow = image.width();
    if (!colours || perRow <= 0 || image.depth() != 32)
        return 0;
    // A count of 20 for an image of 4 by 3 is cut to 12. A count of 10 fills rows of 4, 4 and 2,
    // and the last two pixels keep their old colours. Each row is copied separately through
    // scanLine, as rows may be padded.
    const qint64 n = std::min<qint64>(count, qint64(perRow) * image.height());
    qint64 done = 0;
    for (int row = 0; done < n; ++row) {
        const qint64 k = std::min<qint64>(perRow, n - done);
        std::memcpy(image.scanLine(row), colours + done, std::size_t(k) * sizeof(QRgb));
        done += k;
    }
    return done;
}

void HSLScan::copyFrame(const qint16* samples, int count, ViewState* state)
{
    // A call without samples keeps the previous ones, while the colours below are still copied.
    if (samples && count > 0)
        mSamples = QVector<qint16>(samples, samples + count);
    const qint64 expected = qint64(mDataDims.samplesPerBeam) * mDataDims.beamCount;
    const bool sized = mImage && qint64(mImage->width()) * mImage->height() == expected;
    if (mImage && state->drawer) {
        // The drawer's lock guards the pixels, here and in noDataShown, so that one can't clear
        // the image while the other is filling it.
        state->drawer->lock();
        copyColours(state->colorLine.constData(), state->colorLine.size(), *mImage);
        state->drawer->unlock();
    }
    // exchange returns the old value, so however many frames arrive before the GUI thread gets to
    // it, one rebuild is queued. refreshGeometry clears the flag again.
    if (!sized && !mRebuildQueued.exchange(true))
        QMetaObject::invokeMethod(this, "refreshGeometry", Qt::QueuedConnection);
    // The graphics view is the GUI thread's: only that thread looks at it.
    QMetaObject::invokeMethod(this, "updateViewport", Qt::QueuedConnection);
}

void HSLScan::noDataShown()
{
    // The fan shows nothing rather than the last frame it drew.
    mSamples.fill(0);
    if (mImage && mViewState.drawer) {
        mViewState.drawer->lock();
        mImage->fill(0);
        mViewState.drawer->unlock();
    }
    QMetaObject::invokeMethod(this, "updateViewport", Qt::QueuedConnection);
}

void HSLScan::updateViewport()
{
    if (mView)
        mView->viewport()->update();
}

void HSLScan::masterCursorMoved()
{
    DatafeedMutexLocker locker(this);
    // Unlike in noDataShown, the samples are also resized to the current dimensions. The datafeed
    // mutex is taken before the slice mutex; code that needs both must keep this order to avoid a
    // deadlock.
    mSamples.fill(0, int(mDataDims.samplesPerBeam) * mDataDims.beamCount);
    std::lock_guard<std::mutex> guard(mStoredSliceMutex);
    mStoredSliceList = StoredSliceList();
}

int HSLScan::masterFrame()
{
    try {
        param::Transaction guard;
        session::Cursor* master = masterCursor();
        session::CursorPos* point = master ? master->point[0u] : nullptr;
        if (!point)
            return -1;
        // Frames are numbered along the scan axis first: with 50 scan frames per index step, index
        // 2 and scan frame 7 give 107. -1 means that there is no cursor position to read.
        return point->indexFrame() * mScanFrameCount + point->scanFrame();
    } catch (const Exception&) {
        return -1;
    }
}

void HSLScan::updateViewThreadSettings()
{
    if (mAnalysisMode) {
        const int frame = masterFrame();
        if (frame != mShownFrame) {
            // The first frame after -1 clears nothing. Going from 12 to 13, or from 12 to no
            // cursor at all, drops the old samples before the base class updates its settings.
            if (mShownFrame != -1)
                masterCursorMoved();
            mShownFrame = frame;
        }
    }
    HView::updateViewThreadSettings();
}

void HSLScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HView::fillReaderSettings(transaction, settings);
    try {
        // Read under the caller's transaction, so none is opened here. Without a cursor, the
        // settings stay as the base class filled them.
        session::Cursor* master = masterCursor();
        session::CursorPos* point = master ? master->point[0u] : nullptr;
        if (!point)
            return;
        const int frame = point->indexFrame() * mScanFrameCount + point->scanFrame();
        // The id is unsigned: a negative frame would wrap to a huge number, so it is raised to 0.
        settings.frameIds = {quint32(std::max(frame, 0))};
        setEncPos(point->indexEncoder(), point->scanEncoder(), 0.0);
        if (noteFrameShown(*point, frame) && mScene) {
            mScene->invalidate(mScene->sceneRect(), QGraphicsScene::ForegroundLayer);
            if (mView)
                QMetaObject::invokeMethod(mView->viewport(), "update", Qt::QueuedConnection);
        }
    } catch (const Exception&) {
    }
}

void HSLScan::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HView::fillExtractorSettings(transaction, settings);
    notifyFrame(9);
}

void HSLScan::updateParamSysCritical()
{
    HView::updateParamSysCritical();
    DatafeedMutexLocker locker(this);
    rebuildSceneGeometry();
}

void HSLScan::updateParamSysMeasure()
{
    HView::updateParamSysMeasure();
    // Scans that aren't linear keep their proportions whatever the option says; a linear one
    // follows the toggle, and keeps them too if the toggle can't be read.
    bool keep = true;
    if (isLinearScan()) {
        try {
            param::Transaction guard;
            if (session::View2dData* model = this->model())
                keep = bool(model->options.aspectRatioModeToggle.get().value());
        } catch (const Exception&) {
        }
    }
    if (mView)
        mView->setKeepAspectRatio(keep);
}

void HSLScan::exportToCSV(QString fileName)
{
    int scanIndex = 0;
    int beams = 0;
    int frame = -1;
    try {
        param::Transaction guard;
        param::Param* files = (*param::System::instance())[param::filesName];
        auto* file = dynamic_cast<config::File*>((*files)[mFileKey]);
        auto* scan = file ? dynamic_cast<config::Scan*>(file->config().scans()[mScanId]) : nullptr;
        if (!scan)
            throw param::ChildNotFoundException(files, mFileKey + QLatin1Char('/') + mScanId);
        scanIndex = file->config().scans().children().indexOf(scan);
        beams = int(scan->beamQty.get().value());
        // The values are copied out inside this block, so no transaction is open while the
        // document is written.
        frame = masterFrame();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HSLScan::exportToCSV failed... ") + e.message());
        return;
    }
    if (frame < 0) {
        HLogger::error(QStringLiteral("HSLScan::exportToCSV failed... ") + QStringLiteral("no frame under the cursor"));
        return;
    }
    // The one frame is passed as the range from frame to frame + 1, and the beams as 0 to the beam
    // count.
    const QString suffix = viewTypeName();
    session::DataCSVDoc doc(widget(), scanIndex, frame, frame + 1, 0, beams, false);
    // The frame the bars show, numbered among the recorded frames as the sheet's export counts them.
    doc.setFrameId(quint64(frame));
    doc.setFileId(mFileKey);
    doc.setScanName(mScanId);
    try {
        doc.saveOrExport(fileName, suffix);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HSLScan::exportToCSV failed... ") + e.message());
    }
}

QHash<int, TcgPoint> HSLScan::extractTcgPoints(double depthStart, double depthStop)
{
    QHash<int, TcgPoint> points;
    QVector<config::Scan::InterExitPoint> exits;
    int beams = 0;
    int n = 0;
    {
        // The transaction ends with this block, before the datafeed mutex is taken, so the two are
        // not held together here.
        param::Transaction guard;
        config::Scan& scan = viewScan(mDataDims);
        beams = int(scan.beamQty.get().value());
        n = int(scan.bucketsPerBeam.get().value());
        exits = scan.interExitPointList.get();
    }
    if (exits.isEmpty())
        throw Exception(QCoreApplication::translate("HSLScan", "No exit points found, can't extract TCG points."),
                        Exception::Misuse);
    if (exits.size() != beams)
        throw Exception(QStringLiteral("Exit points not in sync with beamQty, can't extract TCG points."),
                        Exception::Misuse);
    DatafeedMutexLocker locker(this);
    for (int i = 0; i < beams; ++i) {
        if (n <= 0)
            continue;
        const double z0 = exits.at(i).startPoint.z();
        const double z1 = exits.at(i).stopPoint.z();
        // A beam whose depth range misses the gate gets no entry in the result. This test also
        // protects the divisions below: each is reached only with a depth strictly between z0 and
        // z1, so z1 - z0 is above zero.
        if (depthStart >= z1 || depthStop <= z0)
            continue;
        // With 500 samples between depths 0 and 50, a gate from 10 to 20 gives samples 100 to 200.
        // A gate that reaches past the beam is cut to sample 0 or n - 1.
        const int start = depthStart <= z0 ? 0 : int(std::trunc(n * (depthStart - z0) / (z1 - z0)));
        const int stop = depthStop >= z1 ? n - 1 : int(std::trunc(n * (depthStop - z0) / (z1 - z0)));
        // The size check skips beams that the current samples don't cover, for example before the
        // first frame has arrived.
        if (start < 0 || stop >= n || start > stop || qint64(i) * n + stop >= mSamples.size())
            continue;
        TcgPoint best{start, 0};
        // Starting at -1 lets the first sample win even when it is 0, so best is a real sample.
        // The strict comparison keeps the first of several equal peaks.
        int bestMagnitude = -1;
        for (int s = start; s <= stop; ++s) {
            const int magnitude = std::abs(int(mSamples.at(i * n + s)));
            if (magnitude > bestMagnitude) {
                bestMagnitude = magnitude;
                // The magnitude of -32768 is 32768, one more than qint16 can hold, hence the cap.
                best = TcgPoint{s, qint16(std::min(magnitude, 32767))};
            }
        }
        points.insert(i, best);
    }
    return points;
}

SectorialScanView* HSLScan::graphicsView() const
{
    return mView.data();
}

QImage HSLScan::imageCopy()
{
    DatafeedMutexLocker locker(this);
    // A deep copy is needed, because frames are written into the rows of mImage in place. Before
    // the first rebuild the result is a null image.
    return mImage ? mImage->copy() : QImage();
}

QVector<qint16> HSLScan::samplesCopy()
{
    DatafeedMutexLocker locker(this);
    // The copy shares its data until one side is written, and then that side detaches, so later
    // frames don't alter what the caller holds.
    return mSamples;
}

} // namespace zor::view
