#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QVTKInteractorAdapter.h>
#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QGestureEvent;
class QOffscreenSurface;
class QOpenGLContext;
class QVTKInteractor;
class vtkActor;
class vtkCamera;
class vtkGenericOpenGLRenderWindow;
class vtkObject;
class vtkRenderWindowInteractor;
class vtkUnsignedCharArray;
class vtkRenderer;
class QImage;
class QPinchGesture;
class vtkActor2D;
class vtkImageMapper;
class vtkImageData;

namespace zor::i3d {

class LegendBox;

// What the specular power of an actor's property tells the boxes about it (compared exactly).
namespace actorTag {
constexpr double axes = 5.0;        // never restyled
constexpr double label = 5.5;       // camera-facing texts
constexpr double line = 5.7;        // guide and dimension lines
constexpr double translucent = 5.8; // see-through solids
} // namespace actorTag

// Visits every actor of the renderer's props through their assembly paths.
void forEachActor(vtkRenderer* renderer, const std::function<void(vtkActor*)>& visit);

// The widget base of the two 3D boxes of a 3D cell: binds the box to one open file (which parameters make it rebuild
// what), defers every rebuild to the paint pass through dirty flags, draws the legend over the scene from an image,
// and filters the input: pinch zooms, a right button goes to the parent (its context menu), keys go to the layout
// item, the rest goes to VTK's interactor. VTK renders offscreen, into a context of the box's own, and the box blits
// the image it reads back: a plain widget keeps the window composed without OpenGL. The derived box owns the
// renderers, the camera and the scene.
class Box3d : public QWidget
{
    Q_OBJECT

public:
    explicit Box3d(QWidget* parent = nullptr);
    ~Box3d() override;

    virtual void zoomCamera(double factor) = 0;
    virtual void moveCameraHorizontal(double amount, bool translate) = 0;
    virtual void moveCameraVertical(double amount, bool translate) = 0;
    virtual void refreshView();
    // Binds once for the box's life; a failed lookup is logged and leaves it unbound.
    virtual void connetToConfig(const QString& fileId);

    // The id when bound, else a null string.
    QString fileId() const;
    // The id last asked for, bound or not.
    const QString& requestedFileId() const { return m_configId; }
    bool isConnected() const { return m_connected; }
    bool isLightBackground() const { return m_lightBackground; }
    void setLightBackground(bool light)
    {
        if (light != m_lightBackground)
            m_noticeWidth = -1;
        m_lightBackground = light;
    }
    bool probesDirty() const { return m_probesDirty; }
    bool partDirty() const { return m_partDirty; }
    bool legendDirty() const { return m_legendDirty; }
    bool isPinching() const { return m_pinching; }
    LegendBox* legendBox() const { return m_legend.get(); }
    vtkActor2D* legendActor() const;
    const QImage* legendImage() const { return m_legendImage.get(); }
    // The words on the picture telling why the view draws no probe (the set-up's reason); empty while it draws them.
    const QString& notice() const { return m_notice; }
    vtkActor2D* noticeActor() const;
    // The weld parameters last connected, by path below the weld.
    const QStringList& watchedWeldParameters() const { return m_watchedWeld; }

    // Puts the legend image into the top-right corner of a window of that size (width, height).
    void placeLegend(const int* windowSize);
    void renderLegendImage();

    vtkGenericOpenGLRenderWindow* renderWindow() const;
    vtkRenderWindowInteractor* interactor() const;

    // A picture of what the box shows now, after the paint pass a request left pending, for reports, the cell's
    // picture and tests.
    QImage grabBoxImage();
    // The last image rendered, as the box blits it.
    const QImage& frame() const { return m_frame; }
    bool isGrabbing() const { return m_grabbing; }
    void setGrabbing(bool on) { m_grabbing = on; }

public Q_SLOTS:
    void applyTransformation();
    void paint();
    void refreshProbes();
    void refreshPart();
    void refreshLegend();

protected:
    virtual void doRefreshLegend();
    virtual void doRefreshProbes();
    virtual void doRefreshPart();
    virtual void refreshWeldConnection();
    virtual bool gestureEvent(QGestureEvent* event);
    virtual void pinchTriggered(QPinchGesture* pinch);
    // A pinch's step: zooms while the scale factor changes; the end lets mouse buttons through again.
    void pinchStep(bool scaleChanged, double scaleFactor, bool finished);
    // The next paint runs the paint pass; a paint without a request only shows the last frame.
    virtual void requestPaint();
    // The paint pass: the derived boxes run their pending rebuilds, then render.
    virtual void doPaint();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Renders the VTK window now and reads the picture back.
    void renderWindowNow();

    // The box placed the camera to show baseScale (a parallel scale) up and down a square picture: it gets the scale
    // that shows as much both ways of the widget's shape.
    void placeCamera(vtkCamera* camera, double baseScale);
    // Before a render: a camera that the box placed and that nothing moved since takes the scale of the widget's
    // shape now (a new or resized cell); true when it changed. Once zoomed or moved, the camera is the user's.
    bool followWidgetShape(vtkCamera* camera);
    // The base scale the box last placed the camera with, while nothing moved it since; 0 once it is the user's.
    double placedBaseScale(vtkCamera* camera) const;
    // Puts the words into the bottom-left corner of the picture, wrapped to its width; empty takes them off. The
    // derived box has noticeActor in its overlay.
    void setNotice(const QString& text);
    // Why the bound file's set-up computes no beams, in the words of the status bar: the first refused scan's
    // reason; empty when every scan computes.
    QString refusedSetUpReason() const;

private:
    // The paint pass if one was asked for.
    void runPendingPaint();
    bool makeContextCurrent();
    void onWindowEvent(vtkObject* caller, unsigned long id, void* data);
    void resizeWindow();
    void readFrame();
    void renderNoticeImage();
    // The notice along the bottom of the picture, moved up clear of the scene's texts where they stand there.
    void placeNotice();
    // Ends a drag mode of the mouse style whose release never arrived.
    void endInteraction();

    vtkSmartPointer<vtkGenericOpenGLRenderWindow> m_window;
    vtkSmartPointer<QVTKInteractor> m_interactor;
    QVTKInteractorAdapter m_adapter;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    bool m_contextFailed = false;
    vtkSmartPointer<vtkUnsignedCharArray> m_pixels;
    QImage m_frame;
    QString m_configId;
    bool m_connected = false;
    bool m_lightBackground = false;
    bool m_probesDirty = false;
    bool m_partDirty = false;
    bool m_legendDirty = false;
    bool m_pinching = false;
    bool m_grabbing = false;
    bool m_inPaint = false;
    bool m_renderPending = true;
    std::unique_ptr<LegendBox> m_legend;
    std::unique_ptr<QImage> m_legendImage;
    vtkSmartPointer<vtkActor2D> m_legendActor;
    vtkSmartPointer<vtkImageMapper> m_legendMapper;
    vtkSmartPointer<vtkImageData> m_legendData;
    QString m_notice;
    // The picture's width the notice was wrapped to.
    int m_noticeWidth = -1;
    vtkSmartPointer<vtkActor2D> m_noticeActor;
    vtkSmartPointer<vtkImageMapper> m_noticeMapper;
    vtkSmartPointer<vtkImageData> m_noticeData;
    QStringList m_watchedWeld;
    // A camera as the box last placed it.
    struct PlacedCamera
    {
        double baseScale = 1.0;
        double aspect = 1.0;
        std::array<double, 10> state{};
    };
    std::map<vtkCamera*, PlacedCamera> m_placedCameras;
};

} // namespace zor::i3d
