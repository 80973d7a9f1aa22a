/*
 * Shows one inspection in two stacked renderers that share a camera: axes, scan plan and part on
 * the bottom layer, probes with the legend and notice on the top one. Some setters act on the
 * scene objects at once, while those that need more work store a flag, mark the options or the
 * camera as pending and ask for a paint. The paint pass then settles everything in a fixed order:
 * part, probes, options, wireframe, camera, label fit, legend, and last the rendering. Scene code
 * recognises actors by the specular power of their property, so the restyling passes need no list
 * of their own.
 */
#include "i3d/box/InspectionBoxVTK.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "i3d/box/LabelClearance.h"
#include "i3d/box/LegendBox.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/object/PartVTK.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/plan/ScanPlanVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/style/InteractorStyleMeasurement.h"
#include "i3d/style/InteractorStyleTerrain.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor2D.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkAxesActor.h>
#include <vtkCamera.h>
#include <vtkCaptionActor2D.h>
#include <vtkFollower.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zor::i3d {

namespace {

// Degrees in one radian (180 / pi); turns the result of acos into the degrees that
// vtkCamera::Elevation takes.
const double radianInDegrees = 57.29577951308232;

} // namespace

// Builds a scene that can be drawn before a file is bound. The part starts as a plain type 1
// object, so the setters and the paint pass can use m_part without a null check; doRefreshPart
// later swaps in the one that fits the file.
InspectionBoxVTK::InspectionBoxVTK(QWidget* parent)
    : Box3d(parent)
    , m_scanPlan(std::make_unique<ScanPlanVTK>())
    , m_part(createPartVTK(PartVTKType(1)))
    , m_axes(vtkSmartPointer<vtkAxesActor>::New())
    , m_sceneRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_overlayRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_camera(vtkSmartPointer<vtkCamera>::New())
{
    m_camera->ParallelProjectionOn();
    m_camera->SetPosition(0, 0, 1000);
    // The range is fixed and very deep because setInteractorStyle switches off VTK's automatic
    // adjustment; geometry outside it would be cut away.
    m_camera->SetClippingRange(1, 550000);
    // In parallel projection Zoom divides the parallel scale, which starts at 1: 1 / 0.015 gives
    // about 66.7 scene units from the middle of the picture to its edge. That value becomes
    // m_viewScale, the smallest scale showLabelsWhole goes back to.
    m_camera->Zoom(0.015);
    m_viewScale = m_camera->GetParallelScale();
    placeCamera(m_camera, m_viewScale);

    connect(m_part.get(), &ObjectVTK::transformationApplied, this, &Box3d::applyTransformation);
    connect(m_scanPlan.get(), &ObjectVTK::transformationApplied, this, &Box3d::applyTransformation);

    m_axes->SetTotalLength(50, 50, 50);
    m_axes->SetOrigin(0, 0, 0);
    m_axes->AxisLabelsOff();
    // The tag keeps the axes out of setWireFrame, refreshLabels and applyContrast, so they hold
    // their own colours and surfaces.
    for (vtkProperty* p :
         {m_axes->GetXAxisTipProperty(), m_axes->GetXAxisShaftProperty(), m_axes->GetYAxisTipProperty(),
          m_axes->GetYAxisShaftProperty(), m_axes->GetZAxisTipProperty(), m_axes->GetZAxisShaftProperty()})
        p->SetSpecularPower(actorTag::axes);
    m_sceneRenderer->AddActor(m_axes);
    for (const auto& actor : m_scanPlan->actors())
        m_sceneRenderer->AddActor(actor);

    m_sceneRenderer->SetActiveCamera(m_camera);
    m_sceneRenderer->SetBackground(0, 0, 0.6);
    // Layer 0 is drawn first and paints the background. Layer 1 goes over it with a fresh depth
    // buffer, so the part never hides the probes.
    m_sceneRenderer->SetLayer(0);
    m_overlayRenderer->SetActiveCamera(m_camera);
    m_overlayRenderer->SetLayer(1);

    vtkRenderWindow* window = renderWindow();
    // The layer count has to cover the highest layer index in use, here 1.
    window->SetNumberOfLayers(2);
    window->AddRenderer(m_sceneRenderer);
    window->AddRenderer(m_overlayRenderer);

    setInteractorStyle(true);

    // A virtual call inside a constructor runs this class's own version, whatever is derived from
    // it.
    doRefreshLegend();
    m_overlayRenderer->AddActor2D(legendActor());
    m_overlayRenderer->AddActor2D(noticeActor());
}

// m_probes holds plain pointers, so the probes are deleted by hand, and in the body, while the
// overlay renderer that shows their actors still exists.
InspectionBoxVTK::~InspectionBoxVTK()
{
    disconnect();
    removeProbes();
    m_part.reset();
    m_scanPlan.reset();
}

vtkRenderer* InspectionBoxVTK::sceneRenderer() const
{
    return m_sceneRenderer;
}

vtkRenderer* InspectionBoxVTK::overlayRenderer() const
{
    return m_overlayRenderer;
}

vtkCamera* InspectionBoxVTK::camera() const
{
    return m_camera;
}

vtkAxesActor* InspectionBoxVTK::axes() const
{
    return m_axes;
}

// Terrain style when true, measurement style otherwise. The style is replaced as a whole, so any
// setting it needs must be made again here.
void InspectionBoxVTK::setInteractorStyle(bool terrain)
{
    vtkSmartPointer<InteractorStyleTerrain> style;
    if (terrain)
        style = vtkSmartPointer<InteractorStyleTerrain>::New();
    else
        style = vtkSmartPointer<InteractorStyleMeasurement>::New();
    // Left on, the style would recompute the near and far planes as the user moves the view and
    // drop the fixed range set in the constructor.
    style->AutoAdjustCameraClippingRangeOff();
    interactor()->SetInteractorStyle(style);
    interactor()->Initialize();
}

// Does nothing while the box is hidden, and like the two camera moves below it leaves the paint
// request to the caller. The changed camera no longer counts as placed by the box, so the
// automatic fitting leaves it alone until the next resetCamera.
void InspectionBoxVTK::zoomCamera(double factor)
{
    if (isVisible())
        m_camera->Zoom(factor);
}

// Either turns the camera around the focal point by amount degrees, or slides it sideways by
// amount scene units.
void InspectionBoxVTK::moveCameraHorizontal(double amount, bool translate)
{
    if (!isVisible())
        return;
    if (!translate) {
        m_camera->Azimuth(amount);
        return;
    }
    double f[3], p[3];
    m_camera->GetFocalPoint(f);
    m_camera->GetPosition(p);
    // The view direction is flattened onto the xz plane, and the slide goes at right angles to it,
    // so the height y never changes. Camera at (0, 0, 1000) looking at the origin: dz = -1000, dx
    // = 0, n = 1000, so an amount of 10 moves it by +10 in x. A camera looking straight along y
    // gives n = 0 and stays where it is.
    const float dz = float(f[2] - p[2]);
    const float dx = float(f[0] - p[0]);
    const double n = std::sqrt(double(dz) * dz + double(dx) * dx);
    if (n == 0.0)
        return;
    const double mx = -amount * dz / n;
    const double mz = amount * dx / n;
    // Focal point and position move by the same vector, which keeps the viewing direction and
    // distance.
    m_camera->SetFocalPoint(f[0] + mx, f[1], f[2] + mz);
    m_camera->SetPosition(p[0] + mx, p[1], p[2] + mz);
}

// Slides the camera along its up vector, or tilts it over the focal point within limits.
void InspectionBoxVTK::moveCameraVertical(double amount, bool translate)
{
    if (!isVisible())
        return;
    double u[3];
    m_camera->GetViewUp(u);
    if (translate) {
        const float uf[3] = {float(u[0]), float(u[1]), float(u[2])};
        const double n = std::sqrt(double(uf[0]) * uf[0] + double(uf[1]) * uf[1] + double(uf[2]) * uf[2]);
        if (n == 0.0)
            return;
        double f[3], p[3];
        m_camera->GetFocalPoint(f);
        m_camera->GetPosition(p);
        m_camera->SetFocalPoint(f[0] + amount * uf[0] / n, f[1] + amount * uf[1] / n, f[2] + amount * uf[2] / n);
        m_camera->SetPosition(p[0] + amount * uf[0] / n, p[1] + amount * uf[1] / n, p[2] + amount * uf[2] / n);
        return;
    }
    double d[3];
    m_camera->GetDirectionOfProjection(d);
    // Both vectors must have length 1 for their dot product to be the cosine that acos expects.
    for (double* v : {d, u}) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (n != 0.0)
            for (int i = 0; i < 3; ++i)
                v[i] /= n;
    }
    // The angle between viewing direction and up vector is 90 degrees for a level view and grows
    // as the camera rises. It is held between 90 and 179, so the camera neither sinks below level
    // nor reaches the top, where direction and up vector fall on one line. At a = 170 an amount of
    // 20 is cut to 9; at a = 95 an amount of -10 is cut to -5.
    const double a = std::acos(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) * radianInDegrees;
    double elevation = amount;
    if (a + amount > 179.0)
        elevation = 179.0 - a;
    else if (a + amount < 90.0)
        elevation = 90.0 - a;
    m_camera->Elevation(elevation);
}

// A bound box ignores further calls. After a failed lookup isConnected stays false, so a later
// call tries again. Part and probes are not built here but marked for the next paint pass.
void InspectionBoxVTK::connetToConfig(const QString& fileId)
{
    if (isConnected())
        return;
    Box3d::connetToConfig(fileId);
    m_scanPlan->createFrom(fileId);
    refreshProbes();
    refreshPart();
}

void InspectionBoxVTK::refreshScanPlan()
{
    m_scanPlan->slotRefresh();
    requestPaint();
}

void InspectionBoxVTK::doRefreshLegend()
{
    LegendBox* legend = legendBox();
    // This runs again on each legend refresh, so without the clear the entries would pile up.
    legend->clear();
    legend->addItem(QStringLiteral("3D View"), QString());
    legend->addItem(QStringLiteral("Part Datum"), QStringLiteral("yellow"));
    legend->addItem(QStringLiteral("Wedge Ref"), QStringLiteral("red"));
    legend->addItem(QStringLiteral("Grp Ref"), QStringLiteral("green"));
    Box3d::doRefreshLegend();
}

// Takes each probe out of the scene and deletes it. The actors must leave the renderer first: it
// holds its own references and would go on drawing them after the probe is gone.
void InspectionBoxVTK::removeProbes()
{
    for (ProbeVTK* probe : m_probes) {
        probe->disconnect();
        for (const auto& actor : probe->actors())
            m_overlayRenderer->RemoveActor(actor);
        delete probe;
    }
    m_probes.clear();
}

// Replaces all probes by the ones the file has now. The old ones go before the lookup, so when the
// file is not found the view is left without probes.
void InspectionBoxVTK::doRefreshProbes()
{
    Box3d::doRefreshProbes();
    removeProbes();
    QStringList names;
    // Only the names are gathered under this transaction; addProbe opens its own for each probe.
    try {
        param::Transaction guard;
        config::Config* config = configOf(fileId());
        for (const param::Param* probe : std::as_const(config->probes()).children())
            names << probe->objectName();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("InspectionBoxVTK::doRefreshProbes failed... ") + e.message());
        return;
    }
    for (const QString& name : names)
        addProbe(name, fileId());
    m_sceneRenderer->Modified();
    // New probes know nothing of the chosen scan, beam or view mode. The flag makes applyOptions,
    // which comes later in the same paint pass, set them and find the selected probe again.
    m_optionsDirty = true;
    refreshLabels();
}

// Builds one probe, has it refresh when the encoding area changes, and gives it the display state
// the box holds now. If the constructor throws, the pointer is still null and the delete in the
// handler does nothing; if a later step throws, the half-connected probe is deleted.
void InspectionBoxVTK::addProbe(const QString& probeName, const QString& fileId)
{
    ProbeVTK* probe = nullptr;
    try {
        probe = new ProbeVTK(probeName, fileId, false);
        param::Transaction guard;
        config::EncodersConfig& encoders = configOf(fileId)->encoders();
        encoders.encodingAreaCenterLineOffset.connectAffected(probe, SLOT(slotRefresh()));
        encoders.encodingAreaCenterLinePosition.connectAffected(probe, SLOT(slotRefresh()));
        encoders.encodingAreaRotation.connectAffected(probe, SLOT(slotRefresh()));
    } catch (const Exception& e) {
        // A probe that cannot be built is left out; the others still show.
        HLogger::error(QStringLiteral("InspectionBoxVTK::addProbe failed... ") + e.message());
        delete probe;
        return;
    }
    m_probes.append(probe);
    // A rebuild deletes the probe that sent this signal, so it is only requested here and runs
    // later in the paint pass.
    connect(probe, &ObjectVTK::objectCorrupted, this, &Box3d::refreshProbes, Qt::UniqueConnection);
    connect(probe, &ObjectVTK::transformationApplied, this, &Box3d::applyTransformation, Qt::UniqueConnection);
    applyPartVisibilities(probe);
    probe->setShowDelays(m_delayVisible);
    probe->setWireframe(m_wireFrame);
    probe->setBeamDivergenceCoefficient(m_beamDivergence);
    for (const auto& actor : probe->actors())
        m_overlayRenderer->AddActor(actor);
}

// The order of the flags is fixed by setDisplayOptions. m_beamsVisible fills two places, so those
// two options always switch together.
void InspectionBoxVTK::applyPartVisibilities(ProbeVTK* probe) const
{
    probe->setDisplayOptions(m_wedgeVisible, m_elementsVisible, m_scanAreaVisible, m_nearFieldVisible, m_beamsVisible,
                             m_beamsVisible, m_gatesVisible);
}

// Rebuilds the part from the file. The old actors leave the scene while m_part still lists them,
// since replacing m_part destroys the list. The new part then needs the skip count and the
// visibility flags again, as it starts without them.
void InspectionBoxVTK::doRefreshPart()
{
    Box3d::doRefreshPart();
    for (const auto& actor : m_part->actors())
        m_sceneRenderer->RemoveActor(actor);
    PartVTKType type(1);
    double length = 0.0;
    try {
        param::Transaction guard;
        config::Config* config = configOf(fileId());
        const config::EncodersConfig& encoders = config->encoders();
        const double scanEnd = encoders.scanAxis.start.get().value() + encoders.scanAxis.distance.get().value();
        const double indexEnd = encoders.indexAxis.start.get().value() + encoders.indexAxis.distance.get().value();
        type.fromPart(config->part());
        // The part is made long enough for the axis that ends farther out: a scan axis from 10
        // over 300 ends at 310, an index axis from 0 over 200 at 200, so the length is 310.
        length = indexEnd > scanEnd ? indexEnd : scanEnd;
        config->part().streamDirection.connectAffected(this, SLOT(refreshPart()));
    } catch (const param::ChildNotFoundException&) {
        // The file is gone: the old part stays, out of the scene.
        return;
    }
    m_part = createPartVTK(type);
    // A rebuilt part announces its own changes like the first one.
    connect(m_part.get(), &ObjectVTK::transformationApplied, this, &Box3d::applyTransformation);
    m_part->setSkipCount(m_halfSkips);
    m_part->createFrom(fileId(), length);
    m_part->createSkips(fileId());
    m_part->setStreamDirectionVisible(m_streamDirectionVisible);
    refreshWeldConnection();
    for (const auto& actor : m_part->actors())
        m_sceneRenderer->AddActor(actor);
    m_part->setHazVisible(m_hazVisible);
}

// The order matters: options need the new probes, the camera needs the selected probe that the
// options find, and the label fit needs the camera. The base class renders last, when nothing in
// the scene changes any more.
void InspectionBoxVTK::doPaint()
{
    bool rebuilt = false;
    bool changed = false;
    if (partDirty()) {
        doRefreshPart();
        rebuilt = true;
    } else {
        changed = m_part->prePaint();
    }
    if (probesDirty()) {
        doRefreshProbes();
        rebuilt = true;
    } else {
        for (ProbeVTK* probe : m_probes)
            changed = probe->prePaint() || changed;
    }
    changed = changed || rebuilt || m_optionsDirty;
    // A set-up the scans refuse draws no probe: the picture says why.
    if (changed)
        setNotice(refusedSetUpReason());
    // Kept aside because applyOptions clears the flag, while the camera steps below still need to
    // know.
    const bool optionsApplied = m_optionsDirty;
    if (m_optionsDirty)
        applyOptions();
    // Newly built actors come with their own style, so the wireframe choice and the part's
    // visibility are applied again.
    if (rebuilt)
        setWireFrame(m_wireFrame);
    // A new placement of the probes, not a move of a frame step: the view keeps its camera while the probe travels.
    if (rebuilt || optionsApplied) {
        // Starts as up = +y and front = +z. beamPlane writes to it only when it succeeds, so these
        // values stand when no single scan is shown.
        std::array<double, 6> plane{0, 1, 0, 0, 0, 1};
        beamPlane(plane.data(), plane.data() + 3);
        if (plane != m_facedBeamPlane) {
            m_facedBeamPlane = plane;
            // Orientations 0 and 2 look along fixed axes; the others follow the beam plane and
            // must turn with it.
            if (m_orientation != 0 && m_orientation != 2)
                m_cameraResetPending = true;
        }
    }
    m_scanPlan->prePaint();
    // Stays true after a reset, so the label fit also runs for a camera that was just placed.
    bool placed = true;
    if (m_cameraResetPending)
        resetCamera();
    else
        placed = followWidgetShape(m_camera);
    // The widening belongs to the view, not to a frame: it follows a new placement, a rebuilt scene or new options,
    // never a probe that only moved (a frame step, a replay), so the picture keeps its scale while the probe travels.
    if (placed || rebuilt || optionsApplied)
        showLabelsWhole();
    if (m_geometryView)
        m_labelClearance.clearWhenChanged(m_overlayRenderer, {m_sceneRenderer, m_overlayRenderer}, m_probes, changed);
    if (legendDirty())
        doRefreshLegend();
    // Done in each pass because the corner moves with the window size.
    placeLegend(renderWindow()->GetSize());
    Box3d::doPaint();
}

// Brings the probes in line with the chosen scan and flags. With no scan chosen, every probe shows
// all its scans and no probe is selected, so beamPlane finds nothing to face.
void InspectionBoxVTK::applyOptions()
{
    m_optionsDirty = false;
    m_selectedProbe = -1;
    if (m_scanItem.isEmpty()) {
        for (ProbeVTK* probe : m_probes) {
            probe->showAllScans();
            probe->setCurrentFocalLaw(m_beamIndex);
            applyPartVisibilities(probe);
            probe->setShowDelays(m_delayVisible);
            probe->setViewMode(m_geometryView && m_dimensionsVisible ? 5 : 0);
            probe->refresh();
        }
        return;
    }
    for (int i = 0; i < m_probes.size(); ++i) {
        ProbeVTK* probe = m_probes.at(i);
        const QList<int> indexes = probe->scanIndexes(m_scanItem);
        // Hiding all scans first removes the ones left from an earlier choice; a probe that lacks
        // the chosen scan is hidden as a whole.
        probe->hideAllScans();
        if (indexes.isEmpty()) {
            probe->setVisible(false);
            continue;
        }
        for (int index : indexes)
            probe->showScan(index, m_beamIndex);
        applyPartVisibilities(probe);
        probe->setShowDelays(m_delayVisible);
        probe->setViewMode(m_dimensionsVisible ? 4 : 0);
        probe->refresh();
        // The first probe that has the scan wins; its placement sets the direction resetCamera
        // looks from.
        if (m_selectedProbe == -1)
            m_selectedProbe = i;
    }
}

// Restyles the actors by tag. Translucent solids vanish in wireframe mode through opacity 0 and
// otherwise return to 0.5 in the scene or 0.8 in the overlay; axes and labels are left alone, and
// the rest switches between lines and surfaces.
void InspectionBoxVTK::setWireFrame(const bool& on)
{
    m_wireFrame = on;
    for (vtkRenderer* renderer : {m_sceneRenderer.Get(), m_overlayRenderer.Get()}) {
        const double opacity = renderer == m_sceneRenderer ? 0.5 : 0.8;
        forEachActor(renderer, [&](vtkActor* actor) {
            vtkProperty* p = actor->GetProperty();
            const double tag = p->GetSpecularPower();
            if (tag == actorTag::translucent) {
                if (on) {
                    p->SetOpacity(0.0);
                } else {
                    p->SetOpacity(opacity);
                    p->SetRepresentationToSurface();
                }
            } else if (tag != actorTag::axes && tag != actorTag::label) {
                if (on)
                    p->SetRepresentationToWireframe();
                else
                    p->SetRepresentationToSurface();
            }
        });
    }
    // After a rebuild this is where the new part gets m_partVisible, which doRefreshPart does not
    // pass on. The two narrower flags come after it so that they have the last word.
    m_part->setVisible(m_partVisible);
    m_part->setHazVisible(m_hazVisible);
    m_part->setStreamDirectionVisible(m_streamDirectionVisible);
}

void InspectionBoxVTK::refreshLabels()
{
    const bool light = isLightBackground();
    for (vtkRenderer* renderer : {m_sceneRenderer.Get(), m_overlayRenderer.Get()}) {
        vtkCamera* active = renderer->GetActiveCamera();
        forEachActor(renderer, [&](vtkActor* actor) {
            const double tag = actor->GetProperty()->GetSpecularPower();
            if (tag == actorTag::label) {
                // A follower turns towards the camera it is given, so each new text needs one to
                // face the viewer.
                if (auto* follower = vtkFollower::SafeDownCast(actor))
                    follower->SetCamera(active);
                actor->SetScale(4.25, 4.25, 4.25);
                const double c = light ? 0.0 : 1.0;
                actor->GetProperty()->SetColor(c, c, c);
            } else if (tag == actorTag::line) {
                const double c = light ? 0.0 : 0.8;
                actor->GetProperty()->SetColor(c, c, c);
            }
        });
    }
}

// Widens the view just enough to keep the texts inside the picture. A camera the user has moved
// reports a placed scale of 0 and is not touched.
void InspectionBoxVTK::showLabelsWhole()
{
    const double placed = placedBaseScale(m_camera);
    if (placed <= 0.0 || width() <= 0 || height() <= 0)
        return;
    // The picture's right and up, in the scene.
    double focus[3], up[3], along[3];
    if (!pictureUp(m_camera, up))
        return;
    m_camera->GetFocalPoint(focus);
    m_camera->GetDirectionOfProjection(along);
    // Cross product of viewing direction and up: looking along -z with y up gives +x, the
    // picture's right.
    const double right[3] = {along[1] * up[2] - along[2] * up[1], along[2] * up[0] - along[0] * up[2],
                             along[0] * up[1] - along[1] * up[0]};
    // How far the texts reach from the middle of the picture, where their owners put them.
    double across = 0.0, upDown = 0.0;
    for (vtkRenderer* renderer : {m_sceneRenderer.Get(), m_overlayRenderer.Get()})
        forEachActor(renderer, [&](vtkActor* actor) {
            if (!actor->GetVisibility() || actor->GetProperty()->GetSpecularPower() != actorTag::label)
                return;
            const double* b = actor->GetBounds();
            // Bounds with the maximum below the minimum mean that the actor has no geometry.
            if (!b || b[1] < b[0])
                return;
            // The clearance shift is taken off again. Otherwise texts moved aside would widen the
            // view, and the scale would depend on its own result.
            const std::array<double, 3> shift = m_labelClearance.shiftOf(actor);
            // The three bits of corner pick minimum or maximum for x, y and z: corner 5 (binary
            // 101) reads b[1], b[2] and b[5].
            for (int corner = 0; corner < 8; ++corner) {
                const double p[3] = {b[corner & 1] - shift[0] - focus[0],
                                     b[2 + ((corner >> 1) & 1)] - shift[1] - focus[1],
                                     b[4 + ((corner >> 2) & 1)] - shift[2] - focus[2]};
                across = std::max(across, std::abs(p[0] * right[0] + p[1] * right[1] + p[2] * right[2]));
                upDown = std::max(upDown, std::abs(p[0] * up[0] + p[1] * up[1] + p[2] * up[2]));
            }
        });
    // The base scale shows as much both ways of a square picture; the wider way of the widget shows more.
    const double aspect = double(width()) / height();
    // Converts the reach into a base scale. In a picture of 800 by 400 (aspect 2), texts reaching
    // 300 across and 60 up need max(60, 300 / 2) = 150, or 153 with the margin. With m_viewScale
    // at 100 the base becomes 153; it can't fall below 100 or rise above 300.
    double needed = aspect < 1.0 ? std::max(across, upDown * aspect) : std::max(upDown, across / aspect);
    // A margin of a few pixels; a text thrown far out (a broken set-up) does not shrink the view past a third.
    needed *= 1.02;
    const double base = std::min(std::max(m_viewScale, needed), 3.0 * m_viewScale);
    if (base != placed)
        placeCamera(m_camera, base);
}

// Recolours texts and lines for the background, black on light and white or light grey on dark.
// Unlike refreshLabels it leaves scale and cameras as they are.
void InspectionBoxVTK::applyContrast()
{
    const bool light = isLightBackground();
    for (vtkRenderer* renderer : {m_sceneRenderer.Get(), m_overlayRenderer.Get()})
        forEachActor(renderer, [&](vtkActor* actor) {
            const double tag = actor->GetProperty()->GetSpecularPower();
            if (tag == actorTag::label) {
                const double c = light ? 0.0 : 1.0;
                actor->GetProperty()->SetColor(c, c, c);
            } else if (tag == actorTag::line) {
                const double c = light ? 0.0 : 0.8;
                actor->GetProperty()->SetColor(c, c, c);
            }
        });
}

void InspectionBoxVTK::setBackgroundColor(const QColor& background, const QColor&)
{
    const bool wasLight = isLightBackground();
    m_sceneRenderer->SetBackground(background.red() / 255.0, background.green() / 255.0, background.blue() / 255.0);
    // Only a red value of exactly 255 counts as light; 254 is already dark. Green and blue play no
    // part.
    setLightBackground(background.red() / 255.0 == 1.0);
    if (isLightBackground() != wasLight) {
        applyContrast();
        refreshLegend();
    }
}

void InspectionBoxVTK::resetCamera()
{
    // Zoom works on the current scale, so it is set to 1 first; the Zoom(0.01) below then gives
    // 100 however far the user had zoomed.
    m_camera->SetParallelScale(1);
    switch (m_orientation) {
    case 0:
        m_camera->SetViewUp(0, 0, -1);
        m_camera->SetPosition(0, 1000, 0);
        break;
    case 2:
        m_camera->SetPosition(-1000, 0, 0);
        m_camera->SetViewUp(0, 1, 0);
        break;
    default: {
        // Facing the shown scan's beams: straight at the probe's plane of incidence, its up the probe's up.
        const std::array<double, 6>& plane = m_facedBeamPlane;
        m_camera->SetFocalPoint(0, 0, 0);
        m_camera->SetPosition(1000 * plane[3], 1000 * plane[4], 1000 * plane[5]);
        m_camera->SetViewUp(plane[0], plane[1], plane[2]);
        break;
    }
    }
    m_camera->Zoom(0.01);
    m_viewScale = m_camera->GetParallelScale();
    placeCamera(m_camera, m_viewScale);
    m_cameraResetPending = false;
}

// Gives the up and front directions of the selected probe as unit vectors. On false both arrays
// are left as they were, which doPaint relies on for its default.
bool InspectionBoxVTK::beamPlane(double up[3], double front[3]) const
{
    if (m_scanItem.isEmpty() || m_selectedProbe < 0 || m_selectedProbe >= m_probes.size())
        return false;
    ElementsVTK* elements = m_probes.at(m_selectedProbe)->elements();
    if (!elements || elements->actorCount() == 0)
        return false;
    // The beams are drawn in the probe's frame, as its elements are: its y up, its z towards the viewer.
    vtkTransform* placement = elements->transformAt(0);
    const double y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    double u[3], f[3];
    // TransformVector leaves out the translation, so only the turn and scale of the placement
    // count.
    placement->TransformVector(y, u);
    placement->TransformVector(z, f);
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lf = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    // Written as a negated comparison so that NaN is rejected too, along with lengths too small to
    // divide by.
    if (!(lu > 1e-9) || !(lf > 1e-9) || !std::isfinite(lu) || !std::isfinite(lf))
        return false;
    for (int i = 0; i < 3; ++i) {
        // Rounded, so that a probe placed again on the same turn faces the same camera.
        up[i] = std::round(u[i] / lu * 1e9) / 1e9;
        front[i] = std::round(f[i] / lf * 1e9) / 1e9;
    }
    return true;
}

// Common path for the display flags: field points to the member to change, and an unchanged value
// costs no paint.
void InspectionBoxVTK::setOptionFlag(bool value, bool* field)
{
    if (*field == value)
        return;
    *field = value;
    m_optionsDirty = true;
    requestPaint();
}

void InspectionBoxVTK::setGeometryView(bool on)
{
    m_geometryView = on;
    m_optionsDirty = true;
    requestPaint();
}

// An empty name stands for all scans. The beam index is handed to the probes in applyOptions.
void InspectionBoxVTK::setScanItem(const QString& name, int beamIndex)
{
    if (name == m_scanItem && beamIndex == m_beamIndex)
        return;
    m_scanItem = name;
    m_beamIndex = beamIndex;
    m_optionsDirty = true;
    requestPaint();
}

void InspectionBoxVTK::setPartVisible(const bool& on)
{
    m_partVisible = on;
    m_part->setVisible(on);
}

void InspectionBoxVTK::togglePartVisible()
{
    m_partVisible = !m_partVisible;
    m_part->setVisible(m_partVisible);
    // Sent after setVisible so that the part comes back with the zone shown or hidden as last
    // chosen.
    if (m_partVisible)
        m_part->setHazVisible(m_hazVisible);
    requestPaint();
}

void InspectionBoxVTK::setHazVisible(const bool& on)
{
    m_hazVisible = on;
    m_part->setHazVisible(on);
}

void InspectionBoxVTK::setStreamDirectionVisible(bool on)
{
    if (on == m_streamDirectionVisible)
        return;
    m_streamDirectionVisible = on;
    m_part->setStreamDirectionVisible(on);
}

void InspectionBoxVTK::setAxesVisible(const bool& on)
{
    m_axes->SetVisibility(on);
}

void InspectionBoxVTK::setScanAxisVisible(const bool& on)
{
    m_scanPlan->setVisible(on);
}

void InspectionBoxVTK::setLegendVisible(const bool& on)
{
    if (on == m_legendVisible)
        return;
    m_legendVisible = on;
    legendActor()->SetVisibility(on);
}

// Choosing the current orientation again does nothing, so it does not undo the user's zoom. A new
// one moves the camera in the next paint pass.
void InspectionBoxVTK::setViewOrientation(int orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    m_cameraResetPending = true;
    requestPaint();
}

// The part switches its mode at once, while the probes get theirs from applyOptions. The part's
// former mode tells whether anything changed.
void InspectionBoxVTK::setDimensionsVisible(const bool& on)
{
    const int previous = m_part->viewMode();
    const int mode = on ? 1 : 0;
    m_part->setViewMode(mode);
    m_dimensionsVisible = on;
    if (previous != mode) {
        m_optionsDirty = true;
        requestPaint();
    }
}

// Existing probes are updated directly; those built later receive the stored value in addProbe.
void InspectionBoxVTK::setBeamDivergence(const int& index)
{
    if (index == m_beamDivergence)
        return;
    m_beamDivergence = index;
    for (ProbeVTK* probe : m_probes)
        probe->setBeamDivergenceCoefficient(index);
    requestPaint();
}

void InspectionBoxVTK::setHalfSkips(const int& count)
{
    if (count == m_halfSkips)
        return;
    m_halfSkips = count;
    refreshPart();
    // The beams follow the new number of layers before the next rendering.
    for (ProbeVTK* probe : m_probes)
        probe->slotRefresh();
}

// Works through visibility alone, with nothing rebuilt. Switching it off gives the probes back
// their own display flags instead of showing all their parts.
void InspectionBoxVTK::setPartOnly(const bool& on)
{
    if (on == m_partOnly)
        return;
    if (on) {
        m_part->setVisible(true);
        for (ProbeVTK* probe : m_probes)
            probe->setVisible(false);
        m_scanPlan->setVisible(false);
    } else {
        for (ProbeVTK* probe : m_probes)
            applyPartVisibilities(probe);
        m_scanPlan->setVisible(true);
    }
    m_part->setStreamDirectionVisible(m_streamDirectionVisible);
    m_partOnly = on;
}

void InspectionBoxVTK::selectProbe(const QString& name)
{
    if (name.isEmpty()) {
        if (m_selectedProbe != -1) {
            m_selectedProbe = -1;
            for (ProbeVTK* probe : m_probes)
                applyPartVisibilities(probe);
            m_part->setVisible(true);
        }
        m_part->setStreamDirectionVisible(m_streamDirectionVisible);
        return;
    }
    bool matched = false;
    for (int i = 0; i < m_probes.size(); ++i) {
        ProbeVTK* probe = m_probes.at(i);
        if (probe->probeName() == name) {
            m_selectedProbe = i;
            matched = true;
            // Of the chosen probe only the wedge and the elements are shown; scan area, near
            // field, beams and gates are off.
            probe->setDisplayOptions(true, true, false, false, false, false, false);
        } else {
            probe->setVisible(false);
        }
    }
    if (!matched) {
        selectProbe(QString());
        return;
    }
    m_part->setVisible(false);
    m_part->setStreamDirectionVisible(m_streamDirectionVisible);
}

} // namespace zor::i3d
