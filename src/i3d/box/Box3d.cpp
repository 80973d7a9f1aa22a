/*
 * Renders a VTK scene in an off-screen OpenGL context and shows the result as an image in a plain
 * widget. Parameter changes, camera moves and VTK's own render requests end in requestPaint(),
 * which only notes that a render is due. The next paint event goes through runPendingPaint(),
 * which makes the context current and calls doPaint(); that places the notice, renders the window
 * and reads its pixels back into m_frame. A repaint with nothing due draws m_frame again. The
 * context is made on first need, and without one there is no frame to show.
 */
#include "i3d/box/Box3d.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/box/LegendBox.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QImage>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPaintEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPixmap>
#include <QRectF>
#include <QResizeEvent>

#include <QVTKInteractor.h>
#include <QVTKRenderWindowAdapter.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkActor2D.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRendererCollection.h>
#include <vtkProperty.h>
#include <vtkImageData.h>
#include <vtkImageMapper.h>
#include <vtkInteractorStyle.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>
// TBB's headers name a member after Qt's emit macro.
#pragma push_macro("emit")
#undef emit
#include <vtkSMPTools.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <cstring>

namespace zor::i3d {

namespace {

// An RGBA image into a 2D actor's image data. By hand, not through VTK's QImage source, which frees its buffer with
// the wrong deallocator. VTK's rows run bottom-up.
void copyImage(const QImage& rgba, vtkImageData* data)
{
    // The image must hold four bytes a pixel in RGBA order, since each row copies w * 4 bytes. Row
    // y lands in row h - 1 - y: of three rows, the top one goes to row 2.
    const int w = rgba.width();
    const int h = rgba.height();
    data->SetDimensions(w, h, 1);
    data->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    auto* pixels = static_cast<unsigned char*>(data->GetScalarPointer());
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + std::size_t(h - 1 - y) * std::size_t(w) * 4, rgba.constScanLine(y), std::size_t(w) * 4);
    // The bytes were written through a raw pointer, which VTK does not notice: without this mark
    // the mapper could go on showing the old picture.
    data->Modified();
}

param::Param* childOf(param::Param* parent, const char* name)
{
    return (*parent)[QLatin1String(name)];
}

} // namespace

// Follows the assembly paths of each prop, so actors nested in assemblies are visited too, and one
// that stands in two paths is visited twice. Props whose path ends in something other than a
// vtkActor, such as the 2D actors, are skipped. The iterator is local, so another traversal of the
// same collection does not disturb this one.
void forEachActor(vtkRenderer* renderer, const std::function<void(vtkActor*)>& visit)
{
    vtkPropCollection* props = renderer->GetViewProps();
    vtkCollectionSimpleIterator it;
    props->InitTraversal(it);
    while (vtkProp* prop = props->GetNextProp(it)) {
        prop->InitPathTraversal();
        while (vtkAssemblyPath* path = prop->GetNextPath())
            if (auto* actor = vtkActor::SafeDownCast(path->GetLastNode()->GetViewProp()))
                visit(actor);
    }
}

Box3d::Box3d(QWidget* parent)
    : QWidget(parent)
    , m_window(vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New())
    , m_interactor(vtkSmartPointer<QVTKInteractor>::New())
    , m_pixels(vtkSmartPointer<vtkUnsignedCharArray>::New())
    , m_legend(std::make_unique<LegendBox>())
    , m_legendActor(vtkSmartPointer<vtkActor2D>::New())
    , m_legendMapper(vtkSmartPointer<vtkImageMapper>::New())
    , m_legendData(vtkSmartPointer<vtkImageData>::New())
    , m_noticeActor(vtkSmartPointer<vtkActor2D>::New())
    , m_noticeMapper(vtkSmartPointer<vtkImageMapper>::New())
    , m_noticeData(vtkSmartPointer<vtkImageData>::New())
{
    // Every pixel comes from the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves with no button held must arrive too: event() uses them to end a drag whose release was
    // lost.
    setMouseTracking(true);
    grabGesture(Qt::PinchGesture);
    // No render before the context exists; the box reads the frame back itself.
    m_window->SetReadyForRendering(false);
    m_window->SetFrameBlitModeToNoBlit();
    m_window->SetForceMaximumHardwareLineWidth(1);
    // The generic window has no native window or context of its own: it asks through these two
    // events for the context to be made current, and whether it is.
    m_window->AddObserver(vtkCommand::WindowMakeCurrentEvent, this, &Box3d::onWindowEvent);
    m_window->AddObserver(vtkCommand::WindowIsCurrentEvent, this, &Box3d::onWindowEvent);
    m_interactor->SetRenderWindow(m_window);
    m_interactor->Initialize();
    // What the mouse styles render becomes a paint request: the box renders in its paint pass only.
    m_interactor->EnableRenderOff();
    m_interactor->AddObserver(vtkCommand::RenderEvent, this, &Box3d::onWindowEvent);
    resizeWindow();
    m_legendMapper->SetInputData(m_legendData);
    // 8-bit colours pass unchanged.
    m_legendMapper->SetColorWindow(255);
    // The window of 255 around the level 127.5 spans 127.5 - 127.5 = 0 to 127.5 + 127.5 = 255, the
    // whole range of a byte.
    m_legendMapper->SetColorLevel(127.5);
    m_legendActor->SetMapper(m_legendMapper);
    m_noticeMapper->SetInputData(m_noticeData);
    m_noticeMapper->SetColorWindow(255);
    m_noticeMapper->SetColorLevel(127.5);
    m_noticeActor->SetMapper(m_noticeMapper);
    m_noticeActor->VisibilityOff();
    // Several samples a pixel multiply the software rasteriser's work on every render. No smoothing pass either:
    // FXAA blurs the one-pixel marks of the active elements into their neighbours.
    m_window->SetMultiSamples(0);
    // VTK's filters here move a few hundred points: a pool's hand-overs cost more than they save, and its idle
    // workers spin against the rasteriser's threads. The boxes are VTK's only users.
    static const bool sequential = (vtkSMPTools::Initialize(1), true);
    Q_UNUSED(sequential)
}

Box3d::~Box3d()
{
    disconnect();
    m_interactor->RemoveObservers(vtkCommand::RenderEvent);
    // The scene's resources go with the context that holds them.
    if (m_context && m_context->makeCurrent(m_surface.get())) {
        m_window->Finalize();
        m_context->doneCurrent();
    }
    m_window->SetReadyForRendering(false);
    // These go only after Finalize(), which may still ask for the context. They must go, because
    // the window is reference counted: if something else holds it longer than the box, an event
    // would call into a destroyed object.
    m_window->RemoveObservers(vtkCommand::WindowMakeCurrentEvent);
    m_window->RemoveObservers(vtkCommand::WindowIsCurrentEvent);
}

vtkGenericOpenGLRenderWindow* Box3d::renderWindow() const
{
    return m_window;
}

vtkRenderWindowInteractor* Box3d::interactor() const
{
    return m_interactor;
}

void Box3d::onWindowEvent(vtkObject*, unsigned long id, void* data)
{
    switch (id) {
    case vtkCommand::WindowMakeCurrentEvent:
        makeContextCurrent();
        break;
    // VTK passes a bool to be filled in. It is true only for the box's own context, not when
    // another widget's context happens to be current.
    case vtkCommand::WindowIsCurrentEvent:
        *static_cast<bool*>(data) = m_context && QOpenGLContext::currentContext() == m_context.get();
        break;
    case vtkCommand::RenderEvent:
        requestPaint();
        break;
    default:
        break;
    }
}

// Makes the context on the first call and reuses it afterwards. A failed creation is remembered,
// so later paints neither try again nor repeat the log line. On false the caller must not render.
bool Box3d::makeContextCurrent()
{
    if (m_context)
        return m_context->makeCurrent(m_surface.get());
    if (m_contextFailed)
        return false;
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(QVTKRenderWindowAdapter::defaultFormat());
    surface->create();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(surface->format());
    if (!surface->isValid() || !context->create() || !context->makeCurrent(surface.get())) {
        // Without OpenGL (the offscreen platform) the box stays blank.
        m_contextFailed = true;
        HLogger::info(QStringLiteral("Box3d: no OpenGL context, the 3D box stays blank"));
        return false;
    }
    // The members are set only once the context has been created and made current, so a non-null
    // m_context means a usable one; on failure the local pointers free what was made.
    m_surface = std::move(surface);
    m_context = std::move(context);
    // The order counts: the context is already current, which loading the OpenGL functions needs,
    // and the window may render only after that. The box, not VTK, owns the context.
    m_window->SetOwnContext(0);
    m_window->OpenGLInitContext();
    m_window->SetReadyForRendering(true);
    return true;
}

void Box3d::resizeWindow()
{
    // VTK works in device pixels, Qt's widget size is in logical ones: 400 x 300 at a ratio of 1.5
    // makes a window of 600 x 450.
    const QSize device = size() * devicePixelRatioF();
    const int* now = m_window->GetSize();
    if (now[0] == device.width() && now[1] == device.height())
        return;
    m_adapter.SetDevicePixelRatio(float(devicePixelRatioF()), m_interactor);
    m_interactor->UpdateSize(device.width(), device.height());
}

namespace {

// Where a camera stands and how far it sees: position, focal point, view-up and parallel scale.
std::array<double, 10> cameraState(vtkCamera* camera)
{
    std::array<double, 10> state{};
    camera->GetPosition(state.data());
    camera->GetFocalPoint(state.data() + 3);
    camera->GetViewUp(state.data() + 6);
    state[9] = camera->GetParallelScale();
    return state;
}

} // namespace

// For a base scale of 100, a widget of 300 x 600 has the aspect 0.5 and gets the scale 200, so the
// width still shows what a square would. A wide widget keeps 100. A height of 0 counts as square,
// which avoids the division.
void Box3d::placeCamera(vtkCamera* camera, double baseScale)
{
    const double aspect = height() > 0 ? double(width()) / height() : 1.0;
    // The parallel scale is half the height: a picture narrower than high needs more of it to show as much across.
    camera->SetParallelScale(aspect > 0.0 && aspect < 1.0 ? baseScale / aspect : baseScale);
    // Recorded after the scale is set: followWidgetShape() and placedBaseScale() compare the
    // camera with this state to tell whether it has moved since.
    m_placedCameras[camera] = PlacedCamera{baseScale, aspect, cameraState(camera)};
}

// Adapts the scale to a new widget shape only while the camera stands exactly as placeCamera()
// left it. Once its position, focal point, view-up or scale differs, the record is dropped and
// later resizes leave the camera alone. True means that the scale was set anew. Comparing doubles
// exactly works because an untouched camera gives back the same values.
bool Box3d::followWidgetShape(vtkCamera* camera)
{
    const auto placed = m_placedCameras.find(camera);
    if (placed == m_placedCameras.end())
        return false;
    if (cameraState(camera) != placed->second.state) {
        m_placedCameras.erase(placed);
        return false;
    }
    const double aspect = height() > 0 ? double(width()) / height() : 1.0;
    if (aspect == placed->second.aspect)
        return false;
    placeCamera(camera, placed->second.baseScale);
    return true;
}

// 0 stands for a camera that was not placed or has moved since. Unlike followWidgetShape(), this
// leaves the record of a moved camera in place.
double Box3d::placedBaseScale(vtkCamera* camera) const
{
    const auto placed = m_placedCameras.find(camera);
    if (placed == m_placedCameras.end() || cameraState(camera) != placed->second.state)
        return 0.0;
    return placed->second.baseScale;
}

void Box3d::refreshView()
{
    requestPaint();
}

// Stays empty after a failed connetToConfig(), although m_configId is already set by then.
QString Box3d::fileId() const
{
    return m_connected ? m_configId : QString();
}

vtkActor2D* Box3d::legendActor() const
{
    return m_legendActor;
}

// Connects once; later calls return at once, even with another file. m_connected is set only at
// the end, so a call that failed on a missing child can be repeated.
void Box3d::connetToConfig(const QString& fileId)
{
    if (m_connected)
        return;
    m_configId = fileId;
    try {
        param::Transaction guard;
        param::Param* config = configOf(m_configId);
        param::Param* part = childOf(config, "part");
        param::Param* encoders = childOf(config, "encoders");
        param::Param* scanAxis = childOf(encoders, "scanAxis");
        param::Param* indexAxis = childOf(encoders, "indexAxis");
        param::Param* prefs = childOf(param::System::instance(), "prefs");
        // The whole table is looked up before the first connection is made, so a missing child
        // leaves nothing half connected. The thickness stands in it twice because it affects both
        // the part and the probes. SLOT() yields a string: a renamed slot would still compile
        // here.
        const struct
        {
            param::Param* param;
            const char* slot;
        } watched[] = {
            {encoders, SLOT(refreshScanPlan())},
            {childOf(config, "probes"), SLOT(refreshProbes())},
            {childOf(config, "scans"), SLOT(refreshProbes())},
            {childOf(part, "thickness"), SLOT(refreshPart())},
            {childOf(part, "thickness"), SLOT(refreshProbes())},
            {childOf(part, "haz"), SLOT(refreshPart())},
            {childOf(part, "weld"), SLOT(refreshPart())},
            {childOf(part, "partGeometry"), SLOT(refreshPart())},
            {childOf(part, "radius"), SLOT(refreshPart())},
            {childOf(scanAxis, "distance"), SLOT(refreshPart())},
            {childOf(scanAxis, "start"), SLOT(refreshPart())},
            {childOf(indexAxis, "distance"), SLOT(refreshPart())},
            {childOf(indexAxis, "start"), SLOT(refreshPart())},
            {childOf(prefs, "unitSystem"), SLOT(refreshLegend())},
        };
        for (const auto& w : watched)
            w.param->connectAffected(this, w.slot);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("Box3d::connetToConfig failed... ") + e.message());
        return;
    }
    m_connected = true;
}

// Watches the weld parameters that shape the drawn part, chosen by the weld's type. m_watchedWeld
// is emptied first and so lists only the paths this call connected; it stays empty when the file
// or the weld is not there.
void Box3d::refreshWeldConnection()
{
    m_watchedWeld.clear();
    param::Transaction guard;
    config::File* file = config::findOpenFile(m_configId);
    if (!file)
        return;
    config::Weld* weld = nullptr;
    try {
        weld = partOf(m_configId)->weld();
    } catch (const param::ChildNotFoundException&) {
        return;
    }
    if (!weld)
        return;
    QStringList paths;
    const int type = int(weld->weldType.get().value());
    // Paths run from the weld, as in "bottomLeftBevel/width". A U weld gives 4 bevels x 4 leaves +
    // root gap + direction = 18 paths, a V weld 4 x 2 + 2 = 10, and the type NONE just the
    // direction.
    const char* const bevels[] = {"bottomLeftBevel", "bottomRightBevel", "topRightBevel", "topLeftBevel"};
    switch (type) {
    case enums::Weld::Type::NONE:
        break;
    case enums::Weld::Type::SINGLE_U:
    case enums::Weld::Type::DOUBLE_U:
    case enums::Weld::Type::CUSTOM_U_J:
        // The weld's class must agree with its type. If it does not, the method returns before the
        // loop below and nothing is watched, not even the direction.
        if (!dynamic_cast<config::WeldAsymetricalDoubleU*>(weld)) {
            HLogger::error(QStringLiteral("Box3d::refreshWeldConnection failed... "));
            return;
        }
        for (const char* bevel : bevels)
            for (const char* leaf : {"width", "offset", "offsetX", "radius"})
                paths << QLatin1String(bevel) + QLatin1Char('/') + QLatin1String(leaf);
        paths << QStringLiteral("rootGap");
        break;
    // Each type not named above is taken for a V weld, so a new type with other leaves needs a
    // case of its own.
    default:
        if (!dynamic_cast<config::WeldAsymetricalDoubleV*>(weld)) {
            HLogger::error(QStringLiteral("Box3d::refreshWeldConnection failed... "));
            return;
        }
        // The angle follows the width and height: watching it would rebuild twice.
        for (const char* bevel : bevels)
            for (const char* leaf : {"width", "height"})
                paths << QLatin1String(bevel) + QLatin1Char('/') + QLatin1String(leaf);
        paths << QStringLiteral("rootGap");
        break;
    }
    paths << QStringLiteral("direction");
    try {
        for (const QString& path : paths) {
            param::Param* p = weld;
            for (const QString& name : path.split(QLatin1Char('/')))
                p = (*p)[name];
            p->connectAffected(this, SLOT(refreshPart()));
            // Added after the connection is made: if a later path is missing, the list still tells
            // exactly which ones are watched.
            m_watchedWeld << path;
        }
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("Box3d::refreshWeldConnection failed... ") + e.message());
    }
}

void Box3d::applyTransformation()
{
    requestPaint();
}

void Box3d::paint()
{
    requestPaint();
}

// Only marks the probes as stale and asks for a paint, so several parameter changes before the
// next paint cost no more than one. refreshPart() and refreshLegend() work the same way.
void Box3d::refreshProbes()
{
    m_probesDirty = true;
    requestPaint();
}

void Box3d::refreshPart()
{
    m_partDirty = true;
    requestPaint();
}

void Box3d::refreshLegend()
{
    m_legendDirty = true;
    requestPaint();
}

void Box3d::doRefreshLegend()
{
    const bool imperial = MeasurementsVTK::isImperialUnits();
    m_legend->addItem(imperial ? QStringLiteral("Units:in") : QStringLiteral("Units:mm"), QString());
    // This also clears m_legendDirty, which the other two doRefresh methods do for their flags
    // themselves.
    renderLegendImage();
}

void Box3d::doRefreshProbes()
{
    m_probesDirty = false;
}

void Box3d::doRefreshPart()
{
    m_partDirty = false;
}

bool Box3d::gestureEvent(QGestureEvent* event)
{
    if (QGesture* pinch = event->gesture(Qt::PinchGesture))
        pinchTriggered(static_cast<QPinchGesture*>(pinch));
    return true;
}

void Box3d::pinchTriggered(QPinchGesture* pinch)
{
    pinchStep(pinch->changeFlags() & QPinchGesture::ScaleFactorChanged, pinch->property("scaleFactor").toDouble(),
              pinch->state() == Qt::GestureFinished);
}

// m_pinching makes event() swallow mouse buttons for as long as the pinch lasts. The zoom comes
// before the flag is cleared, since the finishing step can carry a last change of scale.
void Box3d::pinchStep(bool scaleChanged, double scaleFactor, bool finished)
{
    if (scaleChanged) {
        m_pinching = true;
        zoomCamera(scaleFactor);
        requestPaint();
    }
    if (finished)
        m_pinching = false;
}

void Box3d::requestPaint()
{
    // What the paint pass's own rebuilds change is in the render that follows them.
    if (m_inPaint)
        return;
    // The flag tells a due render from a mere expose, for which paintEvent() just draws the last
    // frame. Qt merges repeated update() calls into one paint event.
    m_renderPending = true;
    update();
}

void Box3d::doPaint()
{
    // The notice is wrapped to the widget's width, so a new width needs a new image. It must be
    // drawn before placeNotice(), which reads the image's dimensions, and both must come before
    // the render.
    if (!m_notice.isEmpty() && m_noticeWidth != width())
        renderNoticeImage();
    if (!m_notice.isEmpty())
        placeNotice();
    renderWindowNow();
}

// Projects the bounds of each visible label to display pixels, then tries positions for the notice
// from the bottom up, at a fixed left margin.
void Box3d::placeNotice()
{
    const int margin = 8;
    int dims[3] = {0, 0, 0};
    m_noticeData->GetDimensions(dims);
    const int* size = m_window->GetSize();
    // Where the texts of the scene show, in display pixels (up from the bottom), with a little room around them.
    std::vector<QRectF> texts;
    vtkRendererCollection* renderers = m_window->GetRenderers();
    renderers->InitTraversal();
    while (vtkRenderer* renderer = renderers->GetNextItem())
        forEachActor(renderer, [&](vtkActor* actor) {
            // The specular power serves as a tag on the actors; only those tagged as labels count
            // as text here.
            if (!actor->GetVisibility() || actor->GetProperty()->GetSpecularPower() != actorTag::label)
                return;
            // VTK gives an actor without geometry no bounds or inverted ones, which would project
            // to a meaningless rectangle.
            const double* b = actor->GetBounds();
            if (!b || b[1] < b[0])
                return;
            double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
            // The three bits of corner pick the minimum or maximum of x, y and z: corner 5, binary
            // 101, takes b[1], b[2] and b[5]. All eight are needed, as a turned view can put any
            // of them outermost.
            for (int corner = 0; corner < 8; ++corner) {
                renderer->SetWorldPoint(b[corner & 1], b[2 + ((corner >> 1) & 1)], b[4 + ((corner >> 2) & 1)], 1.0);
                renderer->WorldToDisplay();
                const double* d = renderer->GetDisplayPoint();
                left = std::min(left, d[0]);
                right = std::max(right, d[0]);
                bottom = std::min(bottom, d[1]);
                top = std::max(top, d[1]);
            }
            // Here y runs upwards, so what QRectF calls its top is the lower edge. The notice's
            // rectangle below is built the same way, which keeps the intersections right.
            texts.push_back(QRectF(QPointF(left, bottom), QPointF(right, top)).adjusted(-3, -3, 3, 3));
        });
    // Along the bottom of the picture, or as near it as the texts leave room: the words cover no reading. In a cell
    // too small for both, where they cover the least of the texts.
    int best = margin;
    // Negative means that no position has been measured yet. In a window 200 high, a notice 20
    // high is tried from y = 8 to 172. The first free position ends the search; among equally
    // covered ones the lowest stays, since only a smaller overlap replaces it. A notice too high
    // for the window is never tried and stays at the margin.
    double leastCovered = -1.0;
    for (int y = margin; y + dims[1] <= size[1] - margin; ++y) {
        const QRectF at(margin, y, dims[0], dims[1]);
        double covered = 0.0;
        for (const QRectF& text : texts) {
            const QRectF both = text.intersected(at);
            if (!both.isEmpty())
                covered += both.width() * both.height();
        }
        if (covered == 0.0) {
            best = y;
            break;
        }
        if (leastCovered < 0.0 || covered < leastCovered) {
            leastCovered = covered;
            best = y;
        }
    }
    m_noticeActor->SetPosition(margin, best);
}

vtkActor2D* Box3d::noticeActor() const
{
    return m_noticeActor;
}

void Box3d::setNotice(const QString& text)
{
    if (text == m_notice)
        return;
    m_notice = text;
    // No widget has this width, so the next doPaint() draws the image anew. This method does not
    // ask for that paint itself.
    m_noticeWidth = -1;
    m_noticeActor->SetVisibility(!text.isEmpty());
}

// Gives the reason of the first invalid scan. An empty result means that the box is not connected,
// that no scan is refused, or that the file cannot be read.
QString Box3d::refusedSetUpReason() const
{
    if (!m_connected)
        return QString();
    try {
        param::Transaction guard;
        for (param::Param* child : configOf(m_configId)->scans().children()) {
            auto* scan = dynamic_cast<config::Scan*>(child);
            // The scan whole, as its beams ask before they draw: a fan the part and wedge shapes refuse computes
            // laws that no beam shows. A reason that is not null is one the checks write into.
            QString reason(QLatin1String(""));
            if (scan && !scan->isValid(reason))
                return reason.isEmpty() ? tr("A scan of the set-up is not valid: its beams are not drawn.") : reason;
        }
    } catch (const Exception&) {
        // The file is gone: nothing to tell.
    }
    return QString();
}

void Box3d::renderNoticeImage()
{
    m_noticeWidth = width();
    const int margin = 8;
    // A widget 300 wide leaves 300 - 16 = 284 for the text. The lower limit of 40 keeps room to
    // wrap in when the widget is narrower than its margins.
    const QRect room(0, 0, std::max(width() - 2 * margin, 40), std::max(height(), 1));
    const int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap;
    QFont font = this->font();
    font.setBold(true);
    // Measured with the same font and flags as the drawing below, so that the lines fit the image.
    // The image gets at least 1 x 1 pixel, because a null image cannot be painted on.
    const QRect used = QFontMetrics(font).boundingRect(room, flags, m_notice);
    QImage image(std::max(used.width(), 1), std::max(used.height(), 1), QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before copyImage() reads the image.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(m_lightBackground ? Qt::black : Qt::white);
        painter.drawText(QRect(0, 0, image.width(), image.height()), flags, m_notice);
    }
    copyImage(image, m_noticeData);
    m_noticeActor->SetPosition(margin, margin);
}

// Needs the context to stay current from the render to the read-back; runPendingPaint() releases
// it afterwards. Without a context m_frame stays as it was.
void Box3d::renderWindowNow()
{
    resizeWindow();
    if (!makeContextCurrent())
        return;
    m_window->Render();
    readFrame();
}

void Box3d::readFrame()
{
    const int* size = m_window->GetSize();
    const int w = size[0];
    const int h = size[1];
    // The corners are inclusive, hence w - 1 and h - 1. An empty window or a failed read drops the
    // frame, and paintEvent() then fills with black instead of showing an outdated picture.
    if (w <= 0 || h <= 0 || !m_window->GetRGBACharPixelData(0, 0, w - 1, h - 1, 1, m_pixels, 0)) {
        m_frame = QImage();
        return;
    }
    if (m_frame.size() != QSize(w, h))
        m_frame = QImage(w, h, QImage::Format_RGB32);
    // VTK's rows run bottom-up, RGBA bytes; the picture is opaque.
    const auto* rgba = m_pixels->GetPointer(0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = rgba + std::size_t(h - 1 - y) * std::size_t(w) * 4;
        // scanLine() detaches a shared image, so a picture that grabBoxImage() handed out earlier
        // is not overwritten by this frame.
        auto* out = reinterpret_cast<QRgb*>(m_frame.scanLine(y));
        for (int x = 0; x < w; ++x, in += 4)
            out[x] = qRgb(in[0], in[1], in[2]);
    }
    // The frame is in device pixels: with the ratio set, 600 x 450 at 1.5 is drawn as 400 x 300
    // and fills the widget exactly.
    m_frame.setDevicePixelRatio(devicePixelRatioF());
}

bool Box3d::event(QEvent* event)
{
    switch (event->type()) {
    // These two bypass the VTK adapter, since paintEvent() and resizeEvent() do the rendering and
    // sizing themselves.
    case QEvent::Paint:
    case QEvent::Resize:
        return QWidget::event(event);
    case QEvent::Gesture:
        return gestureEvent(static_cast<QGestureEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The parent's context menu, never VTK's dolly.
            event->ignore();
            return false;
        }
        // The touches of a pinch can also arrive as mouse buttons, which would start a drag on top
        // of the zoom.
        if (m_pinching)
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The layout item turns keys into camera moves.
        event->ignore();
        return false;
    case QEvent::MouseMove:
        // Must run before the adapter passes the move on, or a style still in its drag state would
        // turn the camera with it.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            endInteraction();
        break;
    default:
        break;
    }
    // VTK gets the event first, then QWidget, whose default mouse handlers mark it as ignored; the
    // accept() below undoes that.
    m_adapter.ProcessEvent(event, m_interactor);
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // The camera took them: the cell around the box must not start a drag of its picture, which would eat
        // the release and leave the style turning on every hover.
        event->accept();
        return true;
    default:
        return handled;
    }
}

// Does nothing while the style is idle. Otherwise it sends the release of all three buttons, as
// nothing here tells which one began the drag.
void Box3d::endInteraction()
{
    auto* style = vtkInteractorStyle::SafeDownCast(m_interactor->GetInteractorStyle());
    if (!style || style->GetState() == VTKIS_NONE)
        return;
    // A release the box never saw (a popup or another widget took it): no drag mode outlives its buttons.
    m_interactor->InvokeEvent(vtkCommand::LeftButtonReleaseEvent, nullptr);
    m_interactor->InvokeEvent(vtkCommand::MiddleButtonReleaseEvent, nullptr);
    m_interactor->InvokeEvent(vtkCommand::RightButtonReleaseEvent, nullptr);
}

void Box3d::paintEvent(QPaintEvent* event)
{
    runPendingPaint();
    QPainter painter(this);
    if (m_frame.isNull())
        painter.fillRect(event->rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_frame);
}

void Box3d::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Done at once and not left to the render: placeNotice() reads the window's size before
    // renderWindowNow() would bring it up to date.
    resizeWindow();
    requestPaint();
}

// Runs at most one pass at a time and only when one is due. The pending flag is cleared before the
// work, so a pass that fails is not repeated until something asks for a paint again.
void Box3d::runPendingPaint()
{
    if (m_inPaint || !m_renderPending)
        return;
    m_renderPending = false;
    m_inPaint = true;
    // The rebuilds free the graphics resources of what they replace: in the context that holds them.
    const bool current = makeContextCurrent();
    try {
        // An exception here is logged and goes no further, as Qt's event handling must not be left
        // by one. If it comes before the render, the last frame stays on show.
        doPaint();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in Box3d::runPendingPaint : ") + e.message());
    }
    if (current)
        m_context->doneCurrent();
    m_inPaint = false;
}

void Box3d::changeEvent(QEvent* event)
{
    // The legend is shown as a picture of a widget, so its new texts appear only after that
    // picture has been rendered again.
    if (event->type() == QEvent::LanguageChange) {
        m_legend->retranslate();
        renderLegendImage();
        requestPaint();
        return;
    }
    QWidget::changeEvent(event);
}

// Puts the legend in the upper right corner. VTK counts from the lower left, so a legend of 120 x
// 50 in a window of 800 x 600 goes to (680, 550). Before the first legend image there is nothing
// to place.
void Box3d::placeLegend(const int* windowSize)
{
    if (m_legendImage)
        m_legendActor->SetPosition(windowSize[0] - m_legendImage->width(), windowSize[1] - m_legendImage->height());
}

void Box3d::renderLegendImage()
{
    m_legend->adjustSize();
    QPixmap pixmap(m_legend->size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Source mode replaces the pixels, alpha included, instead of blending them with the
    // transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_legend->setDarkLabels(m_lightBackground);
    m_legend->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The painter must let go of the pixmap before it is turned into an image.
    painter.end();
    m_legendImage = std::make_unique<QImage>(pixmap.toImage());
    // A pixmap's format depends on the platform, while copyImage() needs RGBA bytes.
    copyImage(m_legendImage->convertToFormat(QImage::Format_RGBA8888), m_legendData);
    m_legendDirty = false;
}

// Renders at once when a paint is due, without waiting for the event loop; otherwise it returns
// the last frame. The image is null when nothing could be rendered so far. m_grabbing is true just
// for this pass.
QImage Box3d::grabBoxImage()
{
    m_grabbing = true;
    runPendingPaint();
    m_grabbing = false;
    return m_frame;
}

} // namespace zor::i3d
