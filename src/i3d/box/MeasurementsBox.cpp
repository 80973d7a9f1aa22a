/*
 * Draws an open configuration as one of several parallel-projection views: wedge, probe, part or
 * plan, each with its own renderer and camera. Only the renderer of the current mode is attached
 * to the window, in layer 0, under an overlay that holds the legend and the notice. Setters mostly
 * store a value and mark what is out of date; doPaint then rebuilds legend, part and probes,
 * applies the scan selection, and last fits the camera and restyles the labels. That order
 * matters, because the fit measures the actors the earlier steps produced. Probes are owned
 * through raw pointers and are deleted and rebuilt as a list.
 */
#include "i3d/box/MeasurementsBox.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/wedge/Wedge.h"
#include "i3d/box/LegendBox.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/object/PartVTK.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/plan/ScanPlanVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/style/InteractorStyleMeasurement.h"
#include "i3d/wedge/WedgeVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkProperty.h>
#include <vtkMapper.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zor::i3d {

namespace {

vtkSmartPointer<vtkCamera> parallelCamera(double x, double y, double z)
{
    auto camera = vtkSmartPointer<vtkCamera>::New();
    camera->ParallelProjectionOn();
    camera->SetPosition(x, y, z);
    return camera;
}

// Takes the actors off one renderer. The list comes from the object that owns the actors, so this
// has to run before that object is replaced or deleted.
void removeActors(vtkRenderer* renderer, const QList<vtkSmartPointer<vtkActor>>& actors)
{
    for (const auto& actor : actors)
        renderer->RemoveActor(actor);
}

void addActors(vtkRenderer* renderer, const QList<vtkSmartPointer<vtkActor>>& actors)
{
    for (const auto& actor : actors)
        renderer->AddActor(actor);
}

} // namespace

MeasurementsBox::MeasurementsBox(QWidget* parent)
    : Box3d(parent)
    , m_partSolid(createPartVTK(PartVTKType(1)))
    , m_planPart(createPartVTK(PartVTKType(1)))
    , m_scanPlan(std::make_unique<ScanPlanVTK>())
    , m_overlayRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_wedgeRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_probeRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_partRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_planRenderer(vtkSmartPointer<vtkRenderer>::New())
    , m_wedgeCamera(parallelCamera(0, 0, 1000))
    , m_probeCamera(parallelCamera(0, 0, 1000))
    , m_partCamera(parallelCamera(0, 0, 1000))
    , m_planCamera(parallelCamera(0, 500, 0))
{
    m_wedgeCamera->SetViewUp(0, 1, 0);
    // This camera looks down the y axis, and the default view-up is y too. The two may not be
    // parallel, so -z is made the up of the picture.
    m_planCamera->SetViewUp(0, 0, -1);
    addActors(m_partRenderer, m_partSolid->actors());
    addActors(m_planRenderer, m_planPart->actors());
    // The scan plan lives as long as the box, so it is connected and added once here. Probes and
    // parts are rebuilt, and are hooked up anew each time.
    connect(m_scanPlan.get(), &ObjectVTK::transformationApplied, this, &Box3d::applyTransformation);
    addActors(m_planRenderer, m_scanPlan->actors());

    // The four views share layer 0, as only one of them is attached to the window at a time;
    // relayout makes the exchange.
    const vtkSmartPointer<vtkRenderer> views[] = {m_wedgeRenderer, m_probeRenderer, m_partRenderer, m_planRenderer};
    const vtkSmartPointer<vtkCamera> cameras[] = {m_wedgeCamera, m_probeCamera, m_partCamera, m_planCamera};
    for (int i = 0; i < 4; ++i) {
        views[i]->SetActiveCamera(cameras[i]);
        views[i]->SetBackground(0, 0, 0.1);
        views[i]->SetLayer(0);
    }
    m_overlayRenderer->SetLayer(1);
    m_overlayRenderer->SetBackground(0, 0, 0);
    // The window has one layer by default, and the overlay in layer 1 needs the second.
    renderWindow()->SetNumberOfLayers(2);
    renderWindow()->AddRenderer(m_overlayRenderer);

    auto style = vtkSmartPointer<InteractorStyleMeasurement>::New();
    // The clipping range set by fitCamera would otherwise be recomputed by the style during
    // interaction.
    style->AutoAdjustCameraClippingRangeOff();
    interactor()->SetInteractorStyle(style);
    interactor()->Initialize();

    doRefreshLegend();
    m_overlayRenderer->AddActor2D(legendActor());
    m_overlayRenderer->AddActor2D(noticeActor());
}

MeasurementsBox::~MeasurementsBox()
{
    // Signals are cut first, so that nothing calls back into the box while its views and probes
    // are taken down. The probes go last, while the renderers their actors are removed from still
    // exist.
    m_scanPlan->disconnect(this);
    disconnect();
    for (vtkRenderer* view : {m_wedgeRenderer.Get(), m_probeRenderer.Get(), m_partRenderer.Get(), m_planRenderer.Get()})
        renderWindow()->RemoveRenderer(view);
    removeProbes();
}

// Maps a mode to its view: 0 wedge, 1 probe, 3 part, 4 plan. Any other number, 2 included, gives
// null, and the box then has no active renderer; callers have to check for that.
vtkRenderer* MeasurementsBox::viewRenderer(int mode) const
{
    switch (mode) {
    case 0:
        return m_wedgeRenderer;
    case 1:
        return m_probeRenderer;
    case 3:
        return m_partRenderer;
    case 4:
        return m_planRenderer;
    default:
        return nullptr;
    }
}

vtkCamera* MeasurementsBox::viewCamera(int mode) const
{
    switch (mode) {
    case 0:
        return m_wedgeCamera;
    case 1:
        return m_probeCamera;
    case 3:
        return m_partCamera;
    case 4:
        return m_planCamera;
    default:
        return nullptr;
    }
}

void MeasurementsBox::zoomCamera(double factor)
{
    // Without a view renderer (before binding) there is no camera to zoom.
    if (!isVisible() || !m_activeRenderer)
        return;
    // With a parallel projection the zoom divides the parallel scale: a factor of 2 turns a scale
    // of 50 into 25. The label size depends on that scale, so the labels are rescaled right after.
    m_activeRenderer->GetActiveCamera()->Zoom(factor);
    refreshLabels(true);
}

void MeasurementsBox::moveCameraHorizontal(double amount, bool)
{
    if (!isVisible() || !m_activeRenderer)
        return;
    vtkCamera* camera = m_activeRenderer->GetActiveCamera();
    double f[3], p[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    // Focal point and position move by the same amount, which keeps the viewing direction and the
    // distance. The second parameter has no effect in this box.
    camera->SetFocalPoint(f[0] + amount, f[1], f[2]);
    camera->SetPosition(p[0] + amount, p[1], p[2]);
}

void MeasurementsBox::moveCameraVertical(double amount, bool)
{
    if (!isVisible() || !m_activeRenderer)
        return;
    vtkCamera* camera = m_activeRenderer->GetActiveCamera();
    double f[3], p[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    // The probe and plan views look down: up on the screen is -z there.
    if (m_viewMode == 1 || m_viewMode == 4) {
        camera->SetFocalPoint(f[0], f[1], f[2] - amount);
        camera->SetPosition(p[0], p[1], p[2] - amount);
    } else {
        camera->SetFocalPoint(f[0], f[1] + amount, f[2]);
        camera->SetPosition(p[0], p[1] + amount, p[2]);
    }
}

// Binds the box once; a call on a connected box returns without looking at the file id. The view
// goes back to mode 0, and the pending reset makes the next paint fit the camera to the new
// content.
void MeasurementsBox::connetToConfig(const QString& fileId)
{
    if (isConnected())
        return;
    Box3d::connetToConfig(fileId);
    m_scanPlan->createFrom(fileId);
    if (m_viewMode != 0) {
        m_viewMode = 0;
        relayout();
    }
    m_viewResetPending = true;
    refreshPart();
}

void MeasurementsBox::refreshScanPlan()
{
    m_scanPlan->slotRefresh();
    requestPaint();
}

void MeasurementsBox::setViewMode(const int& mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    relayout();
}

// Detaches all four views whichever was shown, then attaches the one of the current mode, so two
// layer 0 views are never attached together. The overlay stays. The probes are rebuilt because
// each mode builds them with other options, and for another set of names.
void MeasurementsBox::relayout()
{
    for (vtkRenderer* view : {m_wedgeRenderer.Get(), m_probeRenderer.Get(), m_partRenderer.Get(), m_planRenderer.Get()})
        renderWindow()->RemoveRenderer(view);
    m_activeRenderer = nullptr;
    if (m_viewMode == 4)
        m_planRenderer->SetActiveCamera(m_planCamera);
    if (vtkRenderer* view = viewRenderer(m_viewMode)) {
        renderWindow()->AddRenderer(view);
        m_activeRenderer = view;
    }
    refreshLegend();
    refreshProbes();
}

// A name the configuration does not hold clears the selection, which leaves the wedge and probe
// views without a probe. When the configuration itself is not found, the earlier selection stays.
void MeasurementsBox::selectProbe(const QString& name)
{
    param::Transaction guard;
    config::Config* config = nullptr;
    try {
        config = configOf(fileId());
    } catch (const param::ChildNotFoundException&) {
        return;
    }
    for (const param::Param* probe : std::as_const(config->probes()).children())
        if (probe->objectName() == name) {
            setProbeName(name);
            return;
        }
    setProbeName(QString());
}

void MeasurementsBox::setProbeName(const QString& name)
{
    if (name == m_probeName)
        return;
    m_probeName = name;
    refreshProbes();
}

void MeasurementsBox::setScanItem(const QString& scanItem, int beamIndex)
{
    if (scanItem == m_scanItem && beamIndex == m_beamIndex)
        return;
    m_scanItem = scanItem;
    m_beamIndex = beamIndex;
    // Only marked here: doPaint applies the selection after any rebuild of the probes, so it
    // reaches the probes that will really be drawn.
    m_scanSelectionDirty = true;
}

void MeasurementsBox::setHazVisible(const bool& visible)
{
    // Kept as well as passed on, because doRefreshPart replaces both part objects and has to give
    // the new ones the current setting.
    m_hazVisible = visible;
    m_partSolid->setHazVisible(visible);
    m_planPart->setHazVisible(visible);
}

void MeasurementsBox::setScanPlanVisible(const bool& visible)
{
    m_scanPlan->setVisible(visible);
}

void MeasurementsBox::setStreamDirectionVisible(bool visible)
{
    if (visible == m_streamDirectionVisible)
        return;
    m_streamDirectionVisible = visible;
    m_partSolid->setStreamDirectionVisible(visible);
    m_planPart->setStreamDirectionVisible(visible);
}

void MeasurementsBox::setPipeRadius(bool isPipe, double radius)
{
    if (isPipe != m_pipeDiameterShown || radius != m_pipeRadius)
        refreshLegend();
    m_pipeDiameterShown = isPipe;
    m_pipeRadius = radius;
}

void MeasurementsBox::setSkipCount(const int& count)
{
    if (count == m_skipCount)
        return;
    // Only the part view follows the count; the plan part is built with one skip whatever is set
    // here. The part is rebuilt when it reports that the new count calls for it, and doRefreshPart
    // then reads m_skipCount.
    if (m_partSolid->setSkipCount(count))
        refreshPart();
    for (ProbeVTK* probe : m_probes)
        probe->slotRefresh();
    m_skipCount = count;
}

void MeasurementsBox::setBackgroundColor(const QColor& colour)
{
    const bool wasLight = isLightBackground();
    if (m_activeRenderer) {
        double previous[3];
        m_activeRenderer->GetBackground(previous);
        const double rgb[3] = {colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0};
        // The colour goes to the active renderer alone, and only when it differs from the present
        // one.
        if (previous[0] != rgb[0] || previous[1] != rgb[1] || previous[2] != rgb[2])
            m_activeRenderer->SetBackground(rgb[0], rgb[1], rgb[2]);
    }
    // Light means a red of exactly 255: 255/255 is 1.0, while 254 gives about 0.996 and counts as
    // dark. Green and blue are not looked at.
    setLightBackground(colour.red() / 255.0 == 1.0);
    if (isLightBackground() != wasLight) {
        // Label and line colours are set by refreshLabels, which a view reset runs; the new
        // contrast reaches them that way, and the camera is fitted again too.
        m_viewResetPending = true;
        refreshLegend();
    }
}

void MeasurementsBox::doRefreshLegend()
{
    LegendBox* legend = legendBox();
    legend->clear();
    switch (m_viewMode) {
    case 1:
        legend->addItem(QStringLiteral("PROBE View"), QString());
        break;
    case 3:
        legend->addItem(QStringLiteral("PART View"), QString());
        if (m_pipeDiameterShown) {
            // A radius of 25 is shown as 50, or as 1.9685 with imperial units.
            const double diameter = 2 * m_pipeRadius;
            const bool imperial = MeasurementsVTK::isImperialUnits();
            legend->addItem(QStringLiteral("OD: %1").arg(imperial ? diameter * 0.03937007874015748 : diameter, 0, 'g'),
                            QString());
        }
        break;
    case 0:
        legend->addItem(QStringLiteral("WEDGE View"), QString());
        break;
    default:
        legend->addItem(QStringLiteral("PLAN View"), QString());
        break;
    }
    // The base runs last here, when the entries are complete. The probe and part refreshes call
    // their base first.
    Box3d::doRefreshLegend();
}

// Takes each probe out of all four views, since the mode that added its actors may have changed
// since. The renderers hold their own references to the actors, so a probe deleted without this
// would go on being drawn.
void MeasurementsBox::removeProbes()
{
    for (ProbeVTK* probe : m_probes) {
        probe->disconnect();
        for (vtkRenderer* view :
             {m_wedgeRenderer.Get(), m_probeRenderer.Get(), m_partRenderer.Get(), m_planRenderer.Get()})
            removeActors(view, probe->actors());
        delete probe;
    }
    m_probes.clear();
}

// Returns a probe that already belongs to m_probes, so the caller must not delete it; null when
// its construction failed. A probe that later reports itself corrupted causes the whole list to be
// rebuilt, not just itself.
ProbeVTK* MeasurementsBox::buildProbe(const QString& name, bool standalone)
{
    try {
        auto* probe = new ProbeVTK(name, fileId(), standalone);
        m_probes.append(probe);
        connect(probe, &ObjectVTK::transformationApplied, this, &Box3d::applyTransformation);
        connect(probe, &ObjectVTK::objectCorrupted, this, &Box3d::refreshProbes, Qt::UniqueConnection);
        return probe;
    } catch (const Exception& e) {
        // A probe that cannot be built is left out; the view shows the rest.
        HLogger::error(QStringLiteral("MeasurementsBox::buildProbe failed... ") + e.message());
        return nullptr;
    }
}

void MeasurementsBox::doRefreshProbes()
{
    Box3d::doRefreshProbes();
    // The old probes go before the configuration is read, so a refresh that fails below leaves the
    // view without probes instead of with outdated ones.
    removeProbes();
    try {
        param::Transaction guard;
        config::Config* config = configOf(fileId());
        QStringList names;
        for (const param::Param* probe : std::as_const(config->probes()).children())
            names << probe->objectName();
        double tilt = 0.0;
        const bool selected = names.contains(m_probeName);
        // The elements are turned back by the wedge's cut angle: an angle of 30 gives a rotation
        // of -30 about x. It is read only for a selected probe, as an empty or unknown name has no
        // wedge to ask.
        if (selected)
            tilt = -config->probes()[m_probeName]->wedge()->cutAngle.get().value();
        switch (m_viewMode) {
        case 0:
            if (selected)
                if (ProbeVTK* probe = buildProbe(m_probeName, true)) {
                    probe->setDisplayOptions(true, true, false, false, false, false, false);
                    probe->setViewMode(1);
                    probe->refresh();
                    addActors(m_wedgeRenderer, probe->actors());
                }
            break;
        case 1:
            if (selected)
                if (ProbeVTK* probe = buildProbe(m_probeName, true)) {
                    probe->setDisplayOptions(false, true, false, false, false, false, false);
                    probe->setViewMode(2);
                    probe->rotate(math::Point3f(float(tilt), 0, 0));
                    probe->refresh();
                    // The probe view gets the actors of the elements only, where the wedge and
                    // plan views get those of the whole probe.
                    addActors(m_probeRenderer, probe->elements()->actors());
                }
            break;
        case 4:
            // The plan shows every probe of the configuration, selected or not, built with
            // standalone off. The wedge and probe views show the selected one alone.
            for (const QString& name : names)
                if (ProbeVTK* probe = buildProbe(name, false)) {
                    probe->setViewMode(3);
                    probe->setDisplayOptions(true, true, false, false, false, false, false);
                    probe->refresh();
                    addActors(m_planRenderer, probe->actors());
                }
            break;
        // The part view, mode 3, ends here and keeps an empty probe list.
        default:
            break;
        }
        config::EncodersConfig& encoders = config->encoders();
        // The receivers are the new probe objects, so these connections have to be made after each
        // rebuild. A change of the encoding area then refreshes the probes in place, without a new
        // list.
        for (ProbeVTK* probe : m_probes) {
            encoders.encodingAreaCenterLineOffset.connectAffected(probe, SLOT(slotRefresh()));
            encoders.encodingAreaCenterLinePosition.connectAffected(probe, SLOT(slotRefresh()));
            encoders.encodingAreaRotation.connectAffected(probe, SLOT(slotRefresh()));
        }
    } catch (const config::Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral("MeasurementsBox::doRefreshProbes no Wedge"));
        return;
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("MeasurementsBox::doRefreshProbes ... ") + e.message());
        return;
    }
    // New probes know nothing of the chosen scan, so the selection is applied to them later in the
    // same paint.
    if (m_viewMode != 3)
        m_scanSelectionDirty = true;
}

void MeasurementsBox::doRefreshPart()
{
    Box3d::doRefreshPart();
    // The actors are taken out while the old part objects still exist, as their lists are needed
    // for it. If the configuration is not found below, those objects stay in place but are no
    // longer drawn.
    removeActors(m_partRenderer, m_partSolid->actors());
    removeActors(m_planRenderer, m_planPart->actors());
    PartVTKType type(1);
    double length = 0.0;
    try {
        param::Transaction guard;
        config::Config* config = configOf(fileId());
        const config::EncodersConfig& encoders = config->encoders();
        const double scanEnd = encoders.scanAxis.start.get().value() + encoders.scanAxis.distance.get().value();
        const double indexEnd = encoders.indexAxis.start.get().value() + encoders.indexAxis.distance.get().value();
        // The plan part must reach the farther end of the two axes: a scan axis from 10 over 300
        // and an index axis from 0 over 50 give 310. The part view uses a fixed length of 100
        // instead.
        length = std::max(scanEnd, indexEnd);
        type.fromPart(config->part());
        config->part().streamDirection.connectAffected(this, SLOT(refreshPart()));
        // Type 2 alone is rebuilt when the unit system changes.
        if (type.value() == 2)
            if (param::Prefs* prefs = param::Prefs::instance(); prefs && prefs->unitSystem())
                prefs->unitSystem()->connectAffected(this, SLOT(refreshPart()));
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("MeasurementsBox::doRefreshPart failed... ") + e.message());
        return;
    }
    m_partSolid = createPartVTK(type);
    // The skip count and view mode are set before createFrom and createSkips, so that the geometry
    // is built with them.
    m_partSolid->setSkipCount(m_skipCount);
    m_partSolid->setViewMode(1);
    m_partSolid->createFrom(fileId(), 100);
    m_partSolid->createSkips(fileId());
    m_planPart = createPartVTK(type);
    m_planPart->setSkipCount(1);
    m_planPart->setViewMode(0);
    m_planPart->createFrom(fileId(), length);
    m_planPart->createSkips(fileId());
    refreshWeldConnection();
    for (PartVTK* part : {m_partSolid.get(), m_planPart.get()}) {
        part->setHazVisible(m_hazVisible);
        part->setStreamDirectionVisible(m_streamDirectionVisible);
    }
    addActors(m_partRenderer, m_partSolid->actors());
    addActors(m_planRenderer, m_planPart->actors());
}

// Shows the scans named by m_scanItem, or every scan when it is empty. With a name, all probes are
// hidden first and then only matching scans are shown, so a probe without a match gets no showScan
// call.
void MeasurementsBox::applyScanSelection()
{
    m_scanSelectionDirty = false;
    if (m_scanItem.isEmpty()) {
        for (ProbeVTK* probe : m_probes) {
            probe->showAllScans();
            probe->setCurrentFocalLaw(m_beamIndex);
        }
        return;
    }
    for (ProbeVTK* probe : m_probes)
        probe->setVisible(false);
    for (ProbeVTK* probe : m_probes) {
        const QList<int> indexes = probe->scanIndexes(m_scanItem);
        probe->hideAllScans();
        for (int index : indexes)
            probe->showScan(index, m_beamIndex);
    }
}

// Brings everything marked as out of date up to date, then draws. A rebuild of part or probes asks
// for a camera fit, which waits until all objects are final. Later steps read flags set by earlier
// ones: doRefreshProbes, for instance, raises m_scanSelectionDirty for the check below it.
void MeasurementsBox::doPaint()
{
    if (legendDirty())
        doRefreshLegend();
    if (partDirty()) {
        doRefreshPart();
        m_viewResetPending = true;
    } else {
        // Called for its work alone: a plan part that changed does not fit the camera again, while
        // a changed part solid does.
        if (m_planPart->prePaint()) {
        }
        if (m_partSolid->prePaint())
            m_viewResetPending = true;
    }
    // A probe that moved or rebuilt itself (a frame step, a replay, a new wedge position) keeps the camera where the
    // user put it: only a new list of probes fits the view again. Its new labels still take the view's look.
    bool probeRefreshed = false;
    if (probesDirty()) {
        doRefreshProbes();
        m_viewResetPending = true;
    } else {
        for (ProbeVTK* probe : m_probes)
            if (probe->prePaint())
                probeRefreshed = true;
    }
    if (m_scanSelectionDirty)
        applyScanSelection();
    m_scanPlan->prePaint();
    // A set-up the scans refuse draws no probe: the views of probes say why.
    if (m_viewResetPending || probeRefreshed)
        setNotice(m_viewMode == 3 ? QString() : refusedSetUpReason());
    if (m_viewResetPending) {
        m_viewResetPending = false;
        switch (m_viewMode) {
        case 0:
            m_wedgeCamera->SetParallelScale(1);
            // The position matters only for the direction it gives from the focal point; fitCamera
            // keeps that direction and sets the distance, focal point and scale itself.
            m_wedgeCamera->SetPosition(-100, 100, 150);
            fitCamera(m_wedgeCamera, m_wedgeRenderer);
            placeCamera(m_wedgeCamera, m_wedgeCamera->GetParallelScale());
            // In the wedge and probe views a fit leaves the label size alone; the part and plan
            // views size the labels to the fitted scale.
            refreshLabels(false);
            break;
        case 1:
            m_probeCamera->SetParallelScale(1);
            m_probeCamera->SetPosition(0, 1000, 0);
            m_probeCamera->SetViewUp(0, 0, -1);
            fitCamera(m_probeCamera, m_probeRenderer);
            placeCamera(m_probeCamera, m_probeCamera->GetParallelScale());
            refreshLabels(false);
            break;
        case 3: {
            double y = 0.0;
            // Position and focal point share the height of the part's first actor, so the camera
            // looks straight along z and not at a slant. Without actors the height is 0.
            if (!m_partSolid->actors().isEmpty())
                y = m_partSolid->actors().first()->GetPosition()[1];
            m_partCamera->SetParallelScale(1);
            m_partCamera->SetPosition(0, y, 150);
            m_partCamera->SetViewUp(0, 1, 0);
            m_partCamera->SetFocalPoint(0, y, 0);
            fitCamera(m_partCamera, m_partRenderer);
            placeCamera(m_partCamera, m_partCamera->GetParallelScale());
            refreshLabels(true);
            break;
        }
        case 4:
            m_planCamera->SetParallelScale(1);
            m_planCamera->SetPosition(0, 500, 0);
            m_planCamera->SetViewUp(0, 0, -1);
            m_planCamera->SetFocalPoint(0, 0, 0);
            fitCamera(m_planCamera, m_planRenderer);
            placeCamera(m_planCamera, m_planCamera->GetParallelScale());
            refreshLabels(true);
            break;
        default:
            break;
        }
    } else if ((m_activeRenderer && followWidgetShape(m_activeRenderer->GetActiveCamera())) || probeRefreshed) {
        refreshLabels(m_viewMode == 3 || m_viewMode == 4);
    }
    // Done on every paint, so the legend follows the window's present size.
    placeLegend(renderWindow()->GetActualSize());
    Box3d::doPaint();
}

// Fits a camera to the visible props of a renderer without changing its viewing direction. When
// nothing can be measured, the camera is left as it was, so doPaint goes on with the parallel
// scale of 1 it set before.
void MeasurementsBox::fitCamera(vtkCamera* camera, vtkRenderer* renderer)
{
    double n[3];
    camera->GetViewPlaneNormal(n);
    // Starts inside out, so the first box counted replaces every limit.
    double all[6] = {1e299, -1e299, 1e299, -1e299, 1e299, -1e299};
    bool counted = false;
    vtkPropCollection* props = renderer->GetViewProps();
    vtkCollectionSimpleIterator it;
    props->InitTraversal(it);
    while (vtkProp* prop = props->GetNextProp(it)) {
        if (!prop->GetVisibility() || !prop->GetUseBounds())
            continue;
        const double* b = prop->GetBounds();
        // A prop with nothing to draw reports a maximum below its minimum; counting it would spoil
        // the limits.
        if (!b || b[1] < b[0])
            continue;
        // One limit beyond 1000 in any direction is enough to drop the whole prop.
        if (b[0] < -1000 || b[2] < -1000 || b[4] < -1000 || b[1] > 1000 || b[3] > 1000 || b[5] > 1000) {
            // Far out (an unbounded guide): never counted again, even when it shrinks.
            prop->UseBoundsOff();
            continue;
        }
        counted = true;
        for (int i = 0; i < 3; ++i) {
            all[2 * i] = std::min(all[2 * i], b[2 * i]);
            all[2 * i + 1] = std::max(all[2 * i + 1], b[2 * i + 1]);
        }
    }
    if (!counted) {
        HLogger::debug(QStringLiteral("Can't compute bounds, no 3D props are visible"));
        return;
    }
    double c[3];
    double diagonal = 0.0;
    for (int i = 0; i < 3; ++i) {
        c[i] = (all[2 * i] + all[2 * i + 1]) / 2;
        diagonal += (all[2 * i + 1] - all[2 * i]) * (all[2 * i + 1] - all[2 * i]);
    }
    // A single point has no extent; a diagonal of 1 gives it a radius of 0.5 instead of a scale of
    // 0.
    if (diagonal == 0.0)
        diagonal = 1.0;
    // Half the diagonal is the radius of a sphere round the box: 60 by 80 by 0 gives a diagonal of
    // 100 and r = 50. At a view angle of 30 degrees, d is 50 / sin(15°), about 193. In parallel
    // projection r alone decides the size on the picture, 100 units in height, and d only where
    // the camera stands.
    const double r = std::sqrt(diagonal) / 2;
    const double d = r / std::sin(camera->GetViewAngle() * M_PI / 180.0 / 2);
    camera->SetFocalPoint(c[0], c[1], c[2]);
    camera->SetPosition(c[0] + d * n[0], c[1] + d * n[1], c[2] + d * n[2]);
    camera->SetParallelScale(r);
    // The far limit grows with the camera's height only as far as it looks along y: seen from
    // straight above, with the centre at 0 and d = 193, it is 1993; seen along z it is 1800.
    camera->SetClippingRange(1, (c[1] + d * n[1]) * n[1] + 1800);
}

double MeasurementsBox::labelScale() const
{
    if (!m_activeRenderer)
        return 1.0;
    // Grows with the visible height up to a limit: a parallel scale of 35 gives 3, 52.5 gives 4,
    // and larger ones stay at 4, while a close zoom comes near 1.
    return std::min(m_activeRenderer->GetActiveCamera()->GetParallelScale() / 70 * 4 + 1, 4.0);
}

// Gives the labels and guide lines of the active view their look, telling them apart by the tag
// stored in the specular power. Without rescale the labels keep their present size. It has to run
// again after a probe rebuilds, as new actors lack these settings.
void MeasurementsBox::refreshLabels(bool rescale)
{
    if (!m_activeRenderer)
        return;
    const double s = labelScale();
    vtkCamera* camera = m_activeRenderer->GetActiveCamera();
    const bool light = isLightBackground();
    forEachActor(m_activeRenderer, [&](vtkActor* actor) {
        const double tag = actor->GetProperty()->GetSpecularPower();
        if (tag == actorTag::label) {
            if (auto* follower = vtkFollower::SafeDownCast(actor))
                follower->SetCamera(camera);
            if (rescale)
                actor->SetScale(s, s, s);
            const double v = light ? 0.0 : 1.0;
            actor->GetProperty()->SetColor(v, v, v);
        } else if (tag == actorTag::line) {
            // Lines are light grey on a dark background, where the texts are white; on a light one
            // both are black.
            const double v = light ? 0.0 : 0.8;
            actor->GetProperty()->SetColor(v, v, v);
        }
    }); // The slanting lines of the wedge and probe views run across texts set on them.
    // This comes after the scaling, because the clearance measures each text at its size on the
    // picture.
    if (m_viewMode == 0 || m_viewMode == 1)
        m_labelClearance.clear(m_activeRenderer, {m_activeRenderer}, m_probes);
}

} // namespace zor::i3d
