/*
 * Holds what is drawn for one side, transmit or receive, of a scan: it reads focal laws and bounce
 * points from the config, traces them through the part and serves the results to five child
 * objects and the dimension labels. The results are caches behind dirty flags: a getter recomputes
 * when its flag is set, and new laws make the divergence window stale, which in turn makes the
 * rays built on it stale. Movement, view mode and visibility are passed on to the children, which
 * own their actors. Points live in three frames, receiving probe, transmitting probe and part, and
 * must be mapped before they are combined.
 */
#include "i3d/scan/ScanVTK.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "i3d/geometry/Plane.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/FocusPointVTK.h"
#include "i3d/scan/GateVTK.h"
#include "i3d/scan/NearFieldWindowVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/FrozenTransformStack.h"
#include "ptwutils/lib/HLogger.h"

#include <algorithm>
#include <cmath>

namespace zor::i3d {

using math::Point3f;

namespace {

// Config depth z points down, while the drawing's y points up: config (10, 5, 20) is drawn at (10,
// -20, -5). There is no offset, so directions can be converted as well as points.
Point3f drawn(const math::Point3d& p)
{
    return Point3f(float(p.x()), float(-p.z()), float(-p.y()));
}

// The inverse of drawn(), which is the same swap again: (10, -20, -5) gives back (10, 5, 20).
math::Point3d configPoint(const Point3f& p)
{
    return math::Point3d(double(p.x()), -double(p.z()), -double(p.y()));
}

// The placements of the scan's two probes' wedges: drawing frame to part frame and back.
struct SideFrames
{
    SideFrames(const config::Scan& scan)
        : rx(static_cast<const config::Probe*>(scan.probeNameRx.item())->wedge()->transform(0))
        , tx(static_cast<const config::Probe*>(scan.probeNameTx.item())->wedge()->transform(0))
    {}
    const param::FrozenTransformStack& of(bool transmit) const { return transmit ? tx : rx; }
    // The placements work in config axes, so a point is converted, mapped and converted back.
    Point3f toPart(const Point3f& p, bool transmit) const { return drawn(of(transmit).map(configPoint(p))); }
    Point3f fromPart(const Point3f& p, bool transmit) const { return drawn(of(transmit).inverseMap(configPoint(p))); }
    // Goes through the part frame, the one frame both probes share. Focal-law results and bounce
    // points come in the receiving probe's frame, so the transmit side needs this for what it
    // draws.
    Point3f receiveToTransmit(const Point3f& p) const { return fromPart(toPart(p, false), true); }

    const param::FrozenTransformStack rx;
    const param::FrozenTransformStack tx;
};

// The slots, as buildLabels() fills them: 0 wedge reference to beam entry, 1 sound path and depth
// as text, 2 element to beam entry, 3 between the two exit points, 4 depth of the ray's end, 5
// between the two wedge references.
constexpr int labelCount = 6;
// Below this squared length (mm2) a dimension would read 0 on top of its own ends.
constexpr float minSquaredLength = 0.001f;
constexpr double mmToInch = 0.03937007874015748;

// Null when there is no root object or no preferences below it. bounceLimit() then uses a default
// and PartTracing::ready() refuses to trace.
const config::Prefs* prefs()
{
    param::Param* root = param::System::instance();
    return root ? dynamic_cast<const config::Prefs*>(root->findChild(QStringLiteral("prefs"))) : nullptr;
}

bool finite(const Point3f& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// A path with a point VTK cannot place is dropped whole.
void dropIfNotFinite(ReboundRay& ray)
{
    for (const ReboundPoint& p : qAsConst(ray.points))
        if (!finite(p.point)) {
            ray.points.clear();
            return;
        }
}

Point3f lerp(const Point3f& a, const Point3f& b, float t)
{
    return a + t * (b - a);
}

// What one tracing through the part reads, in the caller's open transaction.
struct PartTracing
{
    // Keeps references into the config, so it must not outlive the caller's transaction. frames is
    // built from scan and therefore has to stay declared after it.
    PartTracing(const QString& scanName, const QString& fileId)
        : scan(*scanOf(scanName, fileId))
        , part(configOf(fileId)->part())
        , frames(scan)
    {}
    // A copy of the part's caster; false without part geometry or preferences.
    bool ready()
    {
        // The part's own caster is shared. Setting a ray or other surfaces on it would change it
        // for its other users, so the tracing works on a copy, which is usable once this has
        // returned true.
        const H3DRayCaster* shared = part.trueGeometry.get();
        if (!shared || !prefs())
            return false;
        caster = *shared;
        return true;
    }

    const config::Scan& scan;
    const config::Part& part;
    const SideFrames frames;
    H3DRayCaster caster;
};

// The number of rebounds set in the preferences, or 30 when there are none.
int bounceLimit()
{
    const config::Prefs* p = prefs();
    return p ? int(p->nbBounceMax.get().value()) : 30;
}

// Maps traced points from the part into one probe's frame; path and length are taken over as they
// are. count is the number of points the cast reported, and the loop also stops at the end of the
// list should that be shorter. Old contents of out are dropped.
void copyFromPart(const QVector<ReboundPoint>& cast, int count, const SideFrames& frames, bool transmit,
                  QVector<ReboundPoint>& out)
{
    out.clear();
    out.reserve(count);
    for (int k = 0; k < count && k < cast.size(); ++k)
        out.append(ReboundPoint(frames.fromPart(cast.at(k).point, transmit), cast.at(k).path, cast.at(k).length));
}

} // namespace

ScanVTK::ScanVTK(const QString& probeName, const QString& scanName, const QString& fileId, bool transmitSide)
    : MultiObjMeasureVTK(labelCount)
    , m_probeName(probeName)
    , m_scanName(scanName)
    , m_fileId(fileId)
    , m_transmitSide(transmitSide)
{
    param::Transaction guard;
    config::Scan* scan = scanOf(scanName, fileId);
    // These values are taken once, here; setupFocalLawsProps() uses the user type and the stop
    // path without reading them again.
    m_conventional = !scan->isPA();
    m_userType = int(scan->userType.get().value());
    m_startPath = scan->startPath.get().value();
    m_stopPath = scan->stopPath.get().value();
    m_circumferentialOnPipe = scan->isCircumferentialOnPipe();
    m_connector = int(probeOf(probeName, fileId)->connector.get().value());
    const config::Part& part = configOf(fileId)->part();
    m_isPipe = part.partGeometry.isPipe();
    m_partRadius = part.radius.get().value();
    m_pipeAxisPoint = pipeAxisPoint(part);
    m_pipeAxisDirection = pipeAxisDirection();
    // Both sides' bounce points are watched whichever side this object draws.
    for (param::Param* rays :
         {static_cast<param::Param*>(&scan->bouncePointListRx), static_cast<param::Param*>(&scan->bouncePointListTx)}) {
        rays->connectAffected(this, SLOT(invalidateVirtualBeams()));
        rays->connectAffected(this, SLOT(invalidateFocalLaws()));
        rays->connectAffected(this, SLOT(slotRecalculateDivergenceBeamLvl0()));
    }
    // The laws' delays and apertures, which the rays do not show.
    scan->focalLawList.connectAffected(this, SLOT(invalidateFocalLaws()));
    config::Probe* probe = probeOf(probeName, fileId);
    probe->wedgePos->connectAffected(this, SLOT(invalidateFocalLaws()));
    // What the beam's spread and near field are computed from.
    probe->shape.connectAffected(this, SLOT(slotRecalculateDivergenceBeamLvl0()));
    probe->frequency.connectAffected(this, SLOT(slotRecalculateDivergenceBeamLvl0()));
    // Not each probe has this size. Without it the size reads as 0 and no spread is computed.
    if (probe->elementSizeDim1)
        probe->elementSizeDim1->connectAffected(this, SLOT(slotRecalculateDivergenceBeamLvl0()));
    try {
        if (config::Wedge* wedge = probe->wedge(); wedge && wedge->classType() != 0)
            wedge->lwVelocity.connectAffected(this, SLOT(slotRecalculateDivergenceBeamLvl0()));
    } catch (const config::Wedge::WedgeNotFoundException&) {
        // No wedge: the beam enters the part straight.
    }

    // The children hold a pointer or reference back to this object, so they are owned here and
    // live no longer than it does.
    m_scanWindow = std::make_unique<ScanWindowVTK>(this);
    m_focusPoints = std::make_unique<FocusPointVTK>(this);
    m_focalLaws = std::make_unique<FocalLawsVTK>(this);
    m_nearFieldWindow = std::make_unique<NearFieldWindowVTK>(this);
    m_gate = std::make_unique<GateVTK>(*this, isTwoProbeConventional());
    // Passes the children's signals on, so a listener connected to the scan alone also learns when
    // one of its children was moved.
    for (ObjectVTK* child : {static_cast<ObjectVTK*>(m_scanWindow.get()), static_cast<ObjectVTK*>(m_focusPoints.get()),
                             static_cast<ObjectVTK*>(m_focalLaws.get()),
                             static_cast<ObjectVTK*>(m_nearFieldWindow.get()), static_cast<ObjectVTK*>(m_gate.get())})
        connect(child, &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);
    // Slots 3 and 5 are given in part coordinates by buildLabels(), as they span both probes.
    // Moving them with this scan's transformation would place them twice.
    measurements()->setMeasurementTransformable(3, false);
    measurements()->setMeasurementTransformable(5, false);
    try {
        m_gate->loadGates(scanName, fileId);
        m_gate->rebuildGeometry();
    } catch (const param::ChildNotFoundException& e) {
        // A missing scan or cursor list is logged and leaves the gates empty; the object itself
        // stays usable.
        HLogger::error(QStringLiteral("ScanVTK::ScanVTK failed... ") + e.message());
    }
}

ScanVTK::~ScanVTK() = default;

QList<vtkSmartPointer<vtkActor>> ScanVTK::actors() const
{
    return m_scanWindow->actors() + m_focalLaws->actors() + m_focusPoints->actors() + m_nearFieldWindow->actors() +
           m_gate->actors() + m_measurements->actors();
}

// Switches all parts at once and overwrites the five recorded flags, so choices made for single
// parts before are lost.
void ScanVTK::setVisible(const bool& visible)
{
    m_visible = visible;
    m_scanWindow->setVisible(visible);
    m_focalLaws->setVisible(visible);
    m_focusPoints->setVisible(visible);
    m_nearFieldWindow->setVisible(visible);
    m_gate->setVisible(visible);
    m_scanWindowVisible = visible;
    m_focalLawsVisible = visible;
    m_focusPointsVisible = visible;
    m_nearFieldVisible = visible;
    m_gateVisible = visible;
    // Labels describe one selected element (-1 is none) and need laws, a valid scan and a view
    // mode other than 0.
    if (viewMode() != 0 && visible && focalLawCount() > 0 && m_focalLaws->selectedElement() != -1 && scanIsValid())
        buildLabels();
    else
        hideLabels();
    m_measurements->emitTransformationApplied();
}

void ScanVTK::setNearFieldVisible(bool on)
{
    m_nearFieldVisible = on;
    m_nearFieldWindow->setVisible(on);
}

void ScanVTK::setGateVisible(bool on)
{
    m_gateVisible = on;
    m_gate->setVisible(on);
}

void ScanVTK::showRecordedVisibilities()
{
    m_scanWindow->setVisible(m_scanWindowVisible);
    m_focalLaws->setVisible(m_focalLawsVisible);
    m_focusPoints->setVisible(m_focusPointsVisible);
    m_nearFieldWindow->setVisible(m_nearFieldVisible);
    m_gate->setVisible(m_gateVisible);
}

// Puts the recorded flags back on the children. The scan as a whole counts as visible as soon as
// one of its five parts is.
void ScanVTK::applyVisibilities()
{
    showRecordedVisibilities();
    m_visible =
        m_scanWindowVisible || m_nearFieldVisible || m_focusPointsVisible || m_focalLawsVisible || m_gateVisible;
}

void ScanVTK::setVisibilities(bool window, bool nearField, bool focusPoints, bool beams)
{
    setScanWindowVisible(window);
    setNearFieldVisible(nearField);
    setFocusPointsVisible(focusPoints);
    setFocalLawsVisible(beams);
    // Gates lie on the beams and have no switch of their own here, which is why m_visible below
    // need not ask for them.
    setGateVisible(beams);
    m_visible = window || nearField || focusPoints || beams;
}

void ScanVTK::setScanWindowVisible(bool on)
{
    m_scanWindowVisible = on;
    m_scanWindow->setVisible(on);
}

// Looks the scan up again each time; one that no longer exists counts as invalid.
bool ScanVTK::scanIsValid() const
{
    try {
        param::Transaction guard;
        QString reason;
        return scanOf(m_scanName, m_fileId)->isValid(reason);
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
}

void ScanVTK::setFocusPointsVisible(bool on)
{
    m_focusPointsVisible = on;
    m_focusPoints->setVisible(on);
}

void ScanVTK::setFocalLawsVisible(bool on)
{
    m_focalLawsVisible = on;
    m_focalLaws->setVisible(on);
}

// The children keep positions of their own, so each gets the same step as this object. Left out, a
// child would no longer lie where the labels point.
void ScanVTK::translate(const math::Point3f& delta)
{
    MultiObjMeasureVTK::translate(delta);
    for (ObjectVTK* child : childObjects())
        child->translate(delta);
}

void ScanVTK::rotate(const math::Point3f& delta)
{
    MultiObjMeasureVTK::rotate(delta);
    for (ObjectVTK* child : childObjects())
        child->rotate(delta);
}

void ScanVTK::setTransformation(const math::Point3f& position, const math::Point3f& rotation,
                                const math::Point3f& origin)
{
    MultiObjMeasureVTK::setTransformation(position, rotation, origin);
    for (ObjectVTK* child : childObjects())
        child->setTransformation(position, rotation, origin);
}

// Serves translate(), rotate() and setTransformation(). The other forwarding methods name the
// children one by one, so a new child has to be added in those as well.
std::array<ObjectVTK*, 5> ScanVTK::childObjects() const
{
    return {m_gate.get(), m_scanWindow.get(), m_focalLaws.get(), m_focusPoints.get(), m_nearFieldWindow.get()};
}

void ScanVTK::applyTransformation()
{
    MultiActorObjectVTK::applyTransformation();
    m_scanWindow->applyTransformation();
    m_focalLaws->applyTransformation();
    m_focusPoints->applyTransformation();
    m_nearFieldWindow->applyTransformation();
    m_gate->applyTransformation();
}

void ScanVTK::resetActorTransforms()
{
    MultiObjMeasureVTK::resetActorTransforms();
    m_scanWindow->resetActorTransforms();
    m_focalLaws->resetActorTransforms();
    m_focusPoints->resetActorTransforms();
    m_nearFieldWindow->resetActorTransforms();
    m_gate->resetActorTransforms();
}

void ScanVTK::transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                              const math::Point3f& origin)
{
    MultiObjMeasureVTK::transformActors(translation, rotation, origin);
    m_scanWindow->transformActors(translation, rotation, origin);
    m_focalLaws->transformActors(translation, rotation, origin);
    m_focusPoints->transformActors(translation, rotation, origin);
    m_nearFieldWindow->transformActors(translation, rotation, origin);
    m_gate->transformActors(translation, rotation, origin);
}

void ScanVTK::shiftActors(vtkLinearTransform* shift)
{
    MultiActorObjectVTK::shiftActors(shift);
    m_scanWindow->shiftActors(shift);
    m_focalLaws->shiftActors(shift);
    m_focusPoints->shiftActors(shift);
    m_nearFieldWindow->shiftActors(shift);
    m_gate->shiftActors(shift);
}

void ScanVTK::setViewMode(int mode)
{
    ObjectVTK::setViewMode(mode);
    m_scanWindow->setViewMode(mode);
    m_focalLaws->setViewMode(mode);
    m_focusPoints->setViewMode(mode);
    m_nearFieldWindow->setViewMode(mode);
    m_gate->setViewMode(mode);
}

bool ScanVTK::prePaint()
{
    m_scanWindow->prePaint();
    m_focalLaws->prePaint();
    m_focusPoints->prePaint();
    m_nearFieldWindow->prePaint();
    m_gate->prePaint();
    return true;
}

// The selection is kept in the focal-law object alone; there is no second copy here to keep in
// step.
int ScanVTK::currentFocalLaw() const
{
    return m_focalLaws->selectedLaw();
}

void ScanVTK::setCurrentFocalLaw(int law)
{
    m_focalLaws->setSelectedLaw(law);
}

bool ScanVTK::lightRefresh()
{
    return m_focalLaws->lightRefresh();
}

// The children redraw first and pull their data through the getters, which recompute what is
// stale. The visibilities follow, and the labels come last because they use the refreshed laws.
bool ScanVTK::refresh()
{
    m_refreshPending = false;
    m_scanWindow->refresh();
    m_focalLaws->refresh();
    m_focusPoints->refresh();
    m_nearFieldWindow->refresh();
    m_gate->refresh();
    applyVisibilities();
    try {
        param::Transaction guard;
        // Called for its exception alone: when the scan or the file is gone, the labels are hidden
        // and the refresh fails.
        scanOf(m_scanName, m_fileId);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ScanVTK::refresh failed... ") + e.message());
        hideLabels();
        return false;
    }
    refreshLabels();
    return true;
}

void ScanVTK::refreshLabels()
{
    const int n = focalLawCount();
    // Unequal counts mean that laws and beams do not belong together, so no label is drawn from
    // them.
    if (n != 0 && virtualBeamCount() == n) {
        if (viewMode() != 0 && m_focalLaws->selectedElement() != -1 && m_visible)
            buildLabels();
        else
            hideLabels();
        m_measurements->emitTransformationApplied();
    } else {
        hideLabels();
    }
}

void ScanVTK::hideLabels()
{
    for (int i = 0; i < labelCount; ++i)
        m_measurements->setMeasurementVisible(i, false);
}

void ScanVTK::buildLabels()
{
    MeasurementsVTK& labels = *m_measurements;
    for (int i : {0, 1, 2, 4, 5})
        labels.setMeasurementVisible(i, false);
    const int mode = viewMode();
    // Labels exist in view modes 4 and 5 alone. Mode 5 leaves out the wedge and element distances,
    // and shows the end label just for a two-probe conventional scan.
    if (mode != 4 && mode != 5)
        return;
    const FocalLawBeam* law = lawAt(m_focalLaws->selectedLaw());
    if (!law)
        return;
    // Without a selected element (-1) the first one is measured.
    const int index = std::max(0, m_focalLaws->selectedElement());
    if (index >= int(law->elements.size()))
        return;
    const ElementRecord& element = law->elements[std::size_t(index)];
    const MeasurementsVTK::ArcShape arc{m_partRadius, m_pipeAxisPoint, m_pipeAxisDirection};
    const bool twoProbe = isTwoProbeConventional();
    const bool ownChannel = m_connector == 1 || m_connector == 3; // a transmit-receive channel
    try {
        param::Transaction guard;
        const config::Scan& scan = *scanOf(m_scanName, m_fileId);
        const SideFrames frames(scan);

        // The wedge's reference: the centre of a flat wedge's contact face, the point of an angle wedge's front
        // edge nearest the element's entry; none without a wedge.
        bool hasReference = false;
        Point3f reference = Point3f::Zero();
        config::Probe* probe = probeOf(m_probeName, m_fileId);
        try {
            const config::Wedge* wedge = probe->wedge();
            const int type = wedge && wedge->classType() != 0 ? int(wedge->type.get().value()) : 0;
            if (type == 1 || type == 2) {
                const flc::ProbeWedge3D& geometry = probe->flcProbeWedge3D->get();
                const Point3f a = drawn(geometry.outline[0]);
                const Point3f b = drawn(geometry.outline[3]);
                if (type == 2) {
                    reference = drawn((geometry.outline[0] + geometry.outline[2]) / 2.0);
                } else {
                    const Point3f ab = b - a;
                    const float length2 = ab.squaredNorm();
                    // Projects the entry point on the front edge and keeps the result between its
                    // ends. With the edge from z = -10 to 10, an entry at z = 4 gives t = 14 / 20
                    // = 0.7 and the reference z = 4; an entry at z = 15 gives 1.25, cut to 1, the
                    // corner. An edge without length uses its first end.
                    const float t =
                        length2 > 0.0f ? std::clamp((element.interfacePoint - a).dot(ab) / length2, 0.0f, 1.0f) : 0.0f;
                    reference = a + t * ab;
                    // A mono probe's front lies where its wedge page puts it, X Offset ahead of its exit point: the
                    // seat that places the probe keeps only hundredths.
                    if (probe->isMono() && wedge->xOffset.isEnabled())
                        reference.x() = element.interfacePoint.x() + float(wedge->xOffset.get().value());
                }
                // A reference with a non-finite coordinate counts as none, so neither slot 0 nor
                // slot 5 is drawn from it.
                hasReference = finite(reference);
            }
        } catch (const config::Wedge::WedgeNotFoundException&) {
            // No wedge, no wedge distances.
        }

        if (mode != 5) {
            if (hasReference && !twoProbe && (reference - element.interfacePoint).squaredNorm() >= minSquaredLength) {
                // Around a pipe the distance runs along the wall, so it is drawn as an arc about
                // the pipe's axis.
                if (m_circumferentialOnPipe)
                    labels.setArc(0, element.interfacePoint, reference, Point3f(0, 3, 15), arc,
                                  MeasurementsVTK::Centred);
                else
                    labels.setDimension(0, element.interfacePoint, reference, Point3f(0, 3, 15),
                                        MeasurementsVTK::Centred);
                labels.setMeasurementVisible(0, true);
            }
            if ((element.elementPoint - element.interfacePoint).squaredNorm() >= minSquaredLength) {
                labels.setDimension(2, element.elementPoint, element.interfacePoint, Point3f(-10, 0.5f, 15),
                                    MeasurementsVTK::LeftOf);
                labels.setMeasurementVisible(2, true);
            }
        }

        // A TOFD pair's two beams end where they cross: the pulsing probe labels that point, the receiver would
        // print the same texts over its labels.
        const bool endLabelled = ((mode != 5 && ownChannel) || twoProbe) && (!isTofd() || ownChannel);
        if (endLabelled && !element.tracedRay.isEmpty()) {
            const ReboundPoint& end = element.tracedRay.last();
            const config::Part& part = configOf(m_fileId)->part();
            const H3DRayCaster* shared = part.trueGeometry.get();
            const double thickness = part.thickness.get().value();
            // The thickness divides below, and surface 0 is what the depth is measured from;
            // without either there is no end label.
            if (shared && shared->surfaceCount() > 0 && thickness > 0.0) {
                const Point3f p = end.point;
                // The nearest point on surface 0 is found in the part frame and brought back to
                // this side's frame, so p and q can be compared.
                const Point3f q =
                    frames.fromPart(shared->surface(0)->project(frames.toPart(p, m_transmitSide)), m_transmitSide);
                // Depth as a share of the wall: an end 20 mm from the surface of a 25 mm part
                // reads 80.0%.
                const double depth = std::abs(double((p - q).norm()) / thickness * 100.0);
                const bool imperial = MeasurementsVTK::isImperialUnits();
                // Inches get three decimals and millimetres one: a path of 50.8 mm prints as 2.000
                // or as 50.8.
                const QString path =
                    imperial ? QString::number(end.path * mmToInch, 'f', 3) : QString::number(end.path, 'f', 1);
                if (finite(p) && finite(q)) {
                    labels.setLabel(1, p,
                                    QStringLiteral(" PL:") + path + QStringLiteral(" D:") +
                                        QString::number(depth, 'f', 1) + QStringLiteral("%"),
                                    Point3f(10, 1, 15));
                    if (m_circumferentialOnPipe)
                        labels.setArc(4, q, p, Point3f(-0.5f, 0, 15), arc, MeasurementsVTK::LeftOf);
                    else
                        labels.setDimension(4, q, p, Point3f(-0.5f, 0, 15), MeasurementsVTK::LeftOf);
                    labels.setMeasurementVisible(1, true);
                    labels.setMeasurementVisible(4, true);
                }
            }
        }

        const bool pair =
            m_userType == SectorialPC || m_userType == LinearPC || m_userType == MonoPC || m_userType == Tofd;
        if (pair && ownChannel) {
            // Both exit points come in the receiving probe's frame, as every focal-law result does.
            const Point3f r = frames.toPart(law->exitPointRx, false);
            const Point3f t = frames.toPart(law->exitPointTx, false);
            // Exit points on the same spot have no distance to show. The return also skips the
            // distance between the wedge references.
            if (r.x() == t.x() && r.y() == t.y() && r.z() == t.z())
                return;
            // On a pipe both dimensions are raised by 10, to 38 and 28, which keeps them 10 apart.
            const float lift = m_isPipe ? 10.0f : 0.0f;
            labels.setDimension(3, r, t, Point3f(0, lift + 28, 0), MeasurementsVTK::Centred);
            labels.setMeasurementVisible(3, true);
            if (hasReference) {
                // The same reference point is placed through each probe's frame, so the dimension
                // runs between matching points of the two wedges.
                labels.setDimension(5, frames.toPart(reference, false), frames.toPart(reference, true),
                                    Point3f(0, lift + 18, 0), MeasurementsVTK::Centred);
                labels.setMeasurementVisible(5, true);
            }
        }
    } catch (const param::ChildNotFoundException&) {
        // The file was closed: nothing to measure.
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("ScanVTK::labels failed... ") + e.message());
    }
}

// Rebuilds what the laws supply: the beam records, this side's origins, the single beam used for
// the spread and the traced rays. It is const because it fills caches on behalf of const getters.
// An invalid scan leaves the lists empty.
void ScanVTK::setupFocalLawsProps() const
{
    m_focalLawBeams.clear();
    m_sideOrigins.clear();
    m_spreadBeam = SpreadBeam();
    // Cleared before the work, so a failure leaves empty lists until the next invalidation instead
    // of a new attempt at each getter call.
    m_focalLawsDirty = false;
    // The spread is computed from these laws, so its window has to be computed again too.
    m_divergenceDirty = true;
    try {
        param::Transaction guard;
        config::Scan* scan = scanOf(m_scanName, m_fileId);
        // Read before the validity check, so that isStraightBeam() has current values for an
        // invalid scan too.
        readSingleElementValues(*scan);
        QString reason;
        if (!scan->isValid(reason))
            return;
        const QVector<flc::FocalLawTxRx> laws = scan->focalLawList.get();
        const QVector<flc::FocalLawDelayTxRx> delays = scan->focalLawDelays.get();
        const int side = m_transmitSide ? 0 : 1;
        const SideFrames frames(*scan);
        unsigned first = unsigned(m_transmitSide ? scan->firstActiveElementTx.get().value()
                                                 : scan->firstActiveElementRx.get().value());
        unsigned last = unsigned(m_transmitSide ? scan->lastActiveElementTx.get().value()
                                                : scan->lastActiveElementRx.get().value());
        const int n = laws.size();
        // With one law at most, a reversed range stands for the first element alone.
        if (n <= 1 && first > last)
            first = last = 0;
        m_focalLawBeams.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const flc::FocalLaw& h = laws.at(i).half(side);
            FocalLawBeam& r = m_focalLawBeams[std::size_t(i)];
            // The points of a law stay in the receiving probe's frame, on the transmit side too,
            // while the element points below move to this side's frame. Code that uses both has to
            // map one of them.
            r.focusPoint = drawn(h.focusPoint);
            r.innerFocusPoint = drawn(h.secondaryPoint);
            r.origin = drawn(h.apertureCentre);
            const math::Point3d towards = h.focusPoint - h.exitPoint;
            const double length = towards.norm();
            // A focus on the exit point has no direction; the zero vector avoids dividing by zero.
            r.direction = length > 0.0 ? drawn(towards / length) : Point3f::Zero();
            r.nearFieldLength = h.nearField;
            r.noFocus = h.natural;
            r.pathKind = h.beamKind;
            r.exitPointTx = drawn(laws.at(i).tx.exitPoint);
            r.exitPointRx = drawn(laws.at(i).rx.exitPoint);
            // The delay list may be shorter than the law list; laws beyond its end get a delay of
            // 0.
            const flc::FocalLawDelay* d = i < delays.size() ? &delays.at(i).half(side) : nullptr;
            r.elements.resize(std::size_t(h.elements.size()));
            for (int j = 0; j < h.elements.size(); ++j) {
                const flc::ElementLaw& element = h.elements.at(j);
                ElementRecord& e = r.elements[std::size_t(j)];
                e.elementPoint = drawn(element.position);
                e.interfacePoint = drawn(element.interfacePoint);
                e.thirdPoint = drawn(element.auxPoint);
                if (m_transmitSide) {
                    // All three come in the receiving probe's frame.
                    e.elementPoint = frames.receiveToTransmit(e.elementPoint);
                    e.interfacePoint = frames.receiveToTransmit(e.interfacePoint);
                    e.thirdPoint = frames.receiveToTransmit(e.thirdPoint);
                }
                // An inactive element keeps its points but is not shown and gets no delay.
                if (!element.active)
                    continue;
                const qint32 delay = d && j < d->delays.size() ? d->delays.at(j).delay : 0;
                // The beam's delay and the element's own are added as hundredths: 150 and 230 give
                // 3.8.
                e.delay = double((d ? d->beamDelay : 0) + delay) / 100.0;
                e.shown = unsigned(j) >= first && unsigned(j) <= last;
                if (e.shown) {
                    // A negative first element means that none is shown yet, so the first match
                    // sets it and each match moves the last one. Gaps from inactive elements
                    // inside the range are possible.
                    if (r.firstShownElement < 0)
                        r.firstShownElement = j;
                    r.lastShownElement = j;
                }
            }
            // The half is rounded down: elements 4 to 9 give 4 + int(2.5) = 6.
            if (r.firstShownElement >= 0)
                r.middleShownElement = r.firstShownElement + int((r.lastShownElement - r.firstShownElement) * 0.5);
        }
        // Moves the focus onto the beam at the stop path from the exit point, so a stop path of 50
        // puts it 50 mm along the beam. The inner focus gets the same place, which makes trace()
        // treat the two as one.
        if (m_userType == MonoPE && n > 0) {
            FocalLawBeam& r = m_focalLawBeams.front();
            const flc::FocalLaw& h = laws.at(0).half(side);
            const math::Point3d towards = h.focusPoint - h.exitPoint;
            const double length = towards.norm();
            if (length > 0.0) {
                r.focusPoint = drawn(h.exitPoint + towards / length * m_stopPath);
                r.innerFocusPoint = r.focusPoint;
            }
        }
        // The laws come in the receiving probe's frame; this side's origins and single beam in its own.
        const auto ownFrame = [&](const Point3f& p) { return m_transmitSide ? frames.receiveToTransmit(p) : p; };
        // Runs parallel to m_focalLawBeams: focalLawOrigin() checks an index against the one list
        // and reads the other.
        for (const FocalLawBeam& r : m_focalLawBeams)
            m_sideOrigins.push_back(ownFrame(r.origin));
        if (n > 0) {
            const FocalLawBeam& r = m_focalLawBeams.front();
            m_spreadBeam.focus = ownFrame(r.focusPoint);
            // Each half has its own exit point. Both come in the receiving probe's frame, hence
            // the mapping on either choice.
            m_spreadBeam.exit = ownFrame(m_transmitSide ? r.exitPointTx : r.exitPointRx);
            m_spreadBeam.origin = ownFrame(r.origin);
        }
        // Comes last, since it uses the shown elements and the focus as replaced above.
        trace(*scan);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("void zor::i3d::ScanVTK::setupFocalLawsProps() failed: ") + e.message());
        // Both lists are emptied together, so no origin is left without its law.
        m_sideOrigins.clear();
        m_focalLawBeams.clear();
    }
}

// Traces a ray for each shown element, from its entry point to the law's focus or, without one,
// along the beam to the stop path. The points end up in this side's frame. Without part geometry
// the laws stay as they are, untraced.
void ScanVTK::trace(const config::Scan& scan) const
{
    const config::Part& part = configOf(m_fileId)->part();
    const H3DRayCaster* shared = part.trueGeometry.get();
    if (!shared)
        return;
    // A copy, since setRay() would change the caster other objects share.
    H3DRayCaster caster(*shared);
    const SideFrames frames(scan);
    const bool curved = scan.isCurvedPA();
    const int limit = bounceLimit();
    QVector<ReboundPoint> cast;
    for (FocalLawBeam& r : m_focalLawBeams) {
        const Point3f focus = frames.toPart(r.focusPoint, false);
        const Point3f exit = m_transmitSide ? r.exitPointTx : r.exitPointRx;
        for (ElementRecord& e : r.elements) {
            if (!e.shown)
                continue;
            const Point3f start = frames.toPart(e.interfacePoint, m_transmitSide);
            if (curved && !r.noFocus) {
                // Given as they are: the caster follows no rebound on a curved array's paths.
                QVector<Point3f> corners{start};
                // This kind of beam bends once more inside the part, at the third point.
                if (r.pathKind == 1)
                    corners.append(frames.toPart(e.thirdPoint, m_transmitSide));
                // The focus is the law's, in the receiving probe's frame on either side.
                corners.append(focus);
                QVector<ReboundPoint> given;
                double path = 0.0;
                for (int k = 0; k < corners.size(); ++k) {
                    // The path adds up the legs: corners 30 and 40 apart get the paths 0, 30 and
                    // 70.
                    const double length = k > 0 ? double((corners.at(k) - corners.at(k - 1)).norm()) : 0.0;
                    path += length;
                    given.append(ReboundPoint(corners.at(k), path, length));
                }
                copyFromPart(given, given.size(), frames, m_transmitSide, e.tracedRay);
                continue;
            }
            Point3f end = focus;
            float length = (start - focus).norm();
            if (r.noFocus) {
                // Ends the parallel rays of an unfocused law on one plane across the beam, the
                // stop path beyond the exit point. With a stop path of 50, an element entering 5
                // mm behind the exit point along the beam gets 55, one entering 5 mm ahead gets
                // 45. A negative result becomes 0.
                const float c = std::max(0.0f, r.direction.dot(exit - e.interfacePoint) + float(m_stopPath));
                end = frames.toPart(e.interfacePoint + c * r.direction, false);
                length = c;
            }
            // Set anew for each ray, because cast() takes it as the limit and the copy below uses
            // it as the number of points found.
            int count = limit;
            caster.setRay(start, end, length);
            caster.cast(count, cast);
            copyFromPart(cast, count, frames, m_transmitSide, e.tracedRay);
        }
        // The end of the first shown element's ray stands for the focus as traced, rebounds
        // included.
        if (r.firstShownElement >= 0 && !r.elements[std::size_t(r.firstShownElement)].tracedRay.isEmpty())
            r.tracedFocus = r.elements[std::size_t(r.firstShownElement)].tracedRay.last().point;
        const bool distinct = !(r.innerFocusPoint.x() == r.focusPoint.x() &&
                                r.innerFocusPoint.y() == r.focusPoint.y() && r.innerFocusPoint.z() == r.focusPoint.z());
        // The inner focus comes in the receiving probe's frame, the traced rays in this side's.
        const Point3f inner = m_transmitSide ? frames.receiveToTransmit(r.innerFocusPoint) : r.innerFocusPoint;
        // With a separate inner focus the second marker goes there, otherwise to the end of the
        // traced ray.
        r.secondMarker = distinct ? inner : r.tracedFocus;
    }
}

// Fetches this side's bounce points and brings the transmit side's into its own probe's frame.
void ScanVTK::recalculateVirtualBeams() const
{
    m_virtualBeams.clear();
    try {
        param::Transaction guard;
        config::Scan* scan = scanOf(m_scanName, m_fileId);
        m_virtualBeams = m_transmitSide ? scan->bouncePointListTx.get() : scan->bouncePointListRx.get();
        if (m_transmitSide) {
            const SideFrames frames(*scan);
            for (ReboundRay& ray : m_virtualBeams)
                for (ReboundPoint& p : ray.points)
                    p.point = frames.receiveToTransmit(p.point);
        }
        // Cleared on success alone: after a failure the list is empty and the next getter call
        // tries again, unlike setupFocalLawsProps().
        m_virtualBeamsDirty = false;
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("void zor::i3d::ScanVTK::recalculateVirtualBeams() failed: ") + e.message());
    }
}

int ScanVTK::virtualBeamCount() const
{
    if (m_virtualBeamsDirty)
        recalculateVirtualBeams();
    return m_virtualBeams.size();
}

// The reference points into the cache and is good until the beams are computed again; i must be
// below virtualBeamCount().
const ReboundRay& ScanVTK::virtualBeam(int i) const
{
    if (m_virtualBeamsDirty)
        recalculateVirtualBeams();
    return m_virtualBeams.at(i);
}

// The line on which a two-probe scan's gates lie: straight down through the focus, from the
// surface, with rebounds as the caster finds them. It is traced again at each call, and stays as
// it was when tracing is not possible.
const ReboundRay& ScanVTK::gatePath() const
{
    // Besides testing for laws, focalLawCount() brings stale ones up to date, so m_spreadBeam can
    // be read directly afterwards.
    if (!isTwoProbeConventional() || focalLawCount() == 0)
        return m_gatePath;
    const Point3f a = m_spreadBeam.focus;
    try {
        param::Transaction guard;
        config::Scan* scan = scanOf(m_scanName, m_fileId);
        const config::Part& part = configOf(m_fileId)->part();
        const H3DRayCaster* shared = part.trueGeometry.get();
        if (!shared)
            return m_gatePath;
        H3DRayCaster caster(*shared);
        const SideFrames frames(*scan);
        const double thickness = part.thickness.get().value();
        // In the probe's frame the surface is y = 0 and depth is negative: a 25 mm part gives a
        // ray from (x, 0, z) to (x, -25, z).
        const Point3f top = frames.toPart(Point3f(a.x(), 0.0f, a.z()), m_transmitSide);
        const Point3f bottom = frames.toPart(Point3f(a.x(), float(-thickness), a.z()), m_transmitSide);
        int count = bounceLimit();
        QVector<ReboundPoint> cast;
        caster.setRay(top, bottom, (top - bottom).norm());
        caster.cast(count, cast);
        copyFromPart(cast, count, frames, m_transmitSide, m_gatePath.points);
    } catch (const param::ChildNotFoundException&) {
        // A file closed meanwhile: the path stays as it was.
    }
    return m_gatePath;
}

int ScanVTK::focalLawCount() const
{
    if (m_focalLawsDirty)
        setupFocalLawsProps();
    return int(m_focalLawBeams.size());
}

// Expects an index below focalLawCount(); lawAt() is the one to call with an index that may be out
// of range.
const ScanVTK::FocalLawBeam& ScanVTK::focalLawBeam(int i) const
{
    if (m_focalLawsDirty)
        setupFocalLawsProps();
    return m_focalLawBeams.at(std::size_t(i));
}

// Null for an index outside the list, such as -1. The pointer goes into the cache, so it must not
// be kept beyond the next rebuild of the laws.
const ScanVTK::FocalLawBeam* ScanVTK::lawAt(int law) const
{
    if (law < 0 || law >= focalLawCount())
        return nullptr;
    return &m_focalLawBeams[std::size_t(law)];
}

// In this side's own frame, whereas the origin in the law's record stays in the receiving probe's.
// An unknown law gives the zero point.
Point3f ScanVTK::focalLawOrigin(int law) const
{
    if (!lawAt(law))
        return Point3f::Zero();
    return m_sideOrigins.at(std::size_t(law));
}

int ScanVTK::firstShownElement(int law) const
{
    const FocalLawBeam* r = lawAt(law);
    return r ? r->firstShownElement : 0;
}

int ScanVTK::lastShownElement(int law) const
{
    const FocalLawBeam* r = lawAt(law);
    return r ? r->lastShownElement : 0;
}

double ScanVTK::elementDelay(int law, int element) const
{
    const FocalLawBeam* r = lawAt(law);
    if (!r || element < 0 || element >= int(r->elements.size()))
        return 0.0;
    const ElementRecord& e = r->elements[std::size_t(element)];
    // Hidden elements and negative delays read as 0.
    return e.shown && e.delay >= 0.0 ? e.delay : 0.0;
}

int ScanVTK::focalLawElementCount(int law) const
{
    const FocalLawBeam* r = lawAt(law);
    return r ? int(r->elements.size()) : 0;
}

// Reads what the spread of a single element depends on. It runs inside the transaction of
// setupFocalLawsProps().
void ScanVTK::readSingleElementValues(const config::Scan& scan) const
{
    const config::Probe* probe = probeOf(m_probeName, m_fileId);
    m_roundElement = int(probe->shape.get().value()) == 1;
    // Scaled down by a million, so 5,000,000 becomes 5; the spread formulas use the scaled value.
    m_frequency = probe->frequency.get().value() / 1e6;
    m_elementSize = probe->elementSizeDim1 ? probe->elementSizeDim1->get().value() : 0.0;
    m_scanVelocity = scan.velocity.get().value();
    // Without a wedge the beam goes straight in, and equal velocities on both sides of the surface
    // mean no refraction.
    m_straightBeam = true;
    m_wedgeVelocity = m_scanVelocity;
    try {
        const config::Wedge* wedge = probe->wedge();
        if (wedge && wedge->classType() != 0) {
            const int type = int(wedge->type.get().value());
            m_straightBeam = type == 0 || type == 2;
            m_wedgeVelocity = wedge->lwVelocity.get().value();
        }
    } catch (const config::Wedge::WedgeNotFoundException&) {
        // Straight into the part.
    }
}

bool ScanVTK::isStraightBeam() const
{
    if (m_focalLawsDirty)
        setupFocalLawsProps();
    return m_straightBeam;
}

// Factor for the sine of the half spread angle. Coefficient 0 gives 0, no spread at all, and so
// does a coefficient outside the tables.
double ScanVTK::divergenceFactor(int coefficient, bool roundElement)
{
    static const double rectangular[] = {0.0, 0.32, 0.44, 0.6, 0.79};
    static const double round[] = {0.0, 0.37, 0.51, 0.7, 0.93};
    if (coefficient < 0 || coefficient > 4)
        return 0.0;
    return roundElement ? round[coefficient] : rectangular[coefficient];
}

// The order matters: reading the laws sets m_divergenceDirty, so testing that flag first would
// miss the change.
void ScanVTK::updateDivergence() const
{
    if (m_focalLawsDirty)
        setupFocalLawsProps();
    if (m_divergenceDirty)
        computeDivergenceWindow();
}

const ScanVTK::DivergenceWindow& ScanVTK::divergenceWindow() const
{
    updateDivergence();
    return m_divergenceWindow;
}

// Computes the four corners of the spread in the drawing's x-y plane: 0 and 1 are the far left and
// right, 2 and 3 the left and right where the beam enters the part. The window stays invalid
// unless the whole computation succeeds, and the ray builders then draw nothing.
void ScanVTK::computeDivergenceWindow() const
{
    m_divergenceDirty = false;
    // Three sets of rays are built from this window, and each is rebuilt when next asked for.
    m_divergenceRaysDirty = true;
    m_envelopeDirty = true;
    m_nearFieldDirty = true;
    m_divergenceWindow = DivergenceWindow();
    if (m_focalLawBeams.empty())
        return;
    const math::Point3d F = m_spreadBeam.focus.cast<double>();
    const math::Point3d E = m_spreadBeam.exit.cast<double>();
    const math::Point3d O = m_spreadBeam.origin.cast<double>();
    const double K = divergenceFactor(m_divergenceCoefficient, m_roundElement);
    const double D = m_elementSize;
    const double f = m_frequency;
    const double vw = m_wedgeVelocity;
    const double vp = m_scanVelocity;
    // Without these the spread has no meaning and the arcsines below no real value.
    if (!(D > 0.0) || !(f > 0.0) || !(vw > 0.0) || !(vp > 0.0))
        return;
    const bool straight = m_straightBeam;
    // The beam's angle to the vertical inside the wedge: an origin 10 mm beside and 10 mm above
    // the exit point gives 45 degrees.
    const double alpha = straight ? 0.0 : std::atan2(std::abs(O.x() - E.x()), std::abs(O.y() - E.y()));
    math::Point3d c0 = F, c1 = F, c2, c3;
    const double depth = std::abs(E.y() - F.y());
    // With size 10, frequency 5, velocity 5.9 and factor 0.51 the sine is 0.51 * 5.9 / 50 = 0.06,
    // about 3.4 degrees. At a depth of 50 that adds 3 mm on each side, so an element from -5 to 5
    // spreads to about -8 to 8.
    if (O.y() == 0.0 && m_userType == MonoPE) {
        // In contact: the spread starts at the element's two ends.
        const double sine = K * vp / (D * f);
        // A sine above 1 has no angle: the element is too small for a bounded beam, and the window
        // stays invalid.
        if (!(sine <= 1.0))
            return;
        const double a = depth * std::tan(std::asin(sine));
        const double x0 = O.x() - D / 2, x1 = O.x() + D / 2;
        c0 = math::Point3d(x0 - a, F.y(), F.z());
        c1 = math::Point3d(x1 + a, F.y(), F.z());
        c2 = math::Point3d(x0, E.y(), E.z());
        c3 = math::Point3d(x1, E.y(), E.z());
    } else {
        const double sine = (vw / f) * K / D;
        if (!(sine <= 1.0))
            return;
        // The half angle inside the wedge, hence computed with the wedge's velocity.
        const double delta = std::asin(sine);
        const double x0 = straight ? O.x() - D / 2 : O.x();
        const double x1 = straight ? O.x() + D / 2 : O.x();
        const double h = O.y() - E.y();
        // Where the two edge rays cross the level of the exit point. From 10 mm above it, a beam
        // at 45 degrees with a half angle of 5 lands at tan 40 * 10 = 8.4 and tan 50 * 10 = 11.9
        // mm from the origin.
        const double xL = std::tan(alpha - delta) * h + x0;
        const double xR = std::tan(alpha + delta) * h + x1;
        c2 = math::Point3d(xL, E.y(), E.z());
        c3 = math::Point3d(xR, E.y(), E.z());
        const double thetaL = std::atan2(std::abs(x0 - xL), std::abs(h));
        const double thetaR = std::atan2(std::abs(x1 - xR), std::abs(h));
        // Snell's law: 30 degrees in a wedge of velocity 2.7 and a part of 3.2 gives a sine of 0.5
        // / 2.7 * 3.2 = 0.59.
        const double sR = std::sin(thetaR) / vw * vp;
        // For an angled beam the far corner keeps the focus's x and gets the height at which the
        // edge ray crosses the vertical through the focus. A ray refracted to 45 degrees that
        // enters 20 mm beside the focus is 20 mm down there. The result is held at or below y = 0.
        if (sR > 1.0)
            c1.y() = 0.0; // beyond the critical angle: on the surface
        else if (straight)
            c1.x() = xR + depth * std::tan(thetaR);
        else
            c1.y() = std::min(0.0, F.y() + depth - std::abs(xR - F.x()) * std::tan(M_PI / 2 - std::asin(sR)));
        const double sL = std::sin(thetaL) / vw * vp;
        if (!straight && sL > 1.0) {
            c0.y() = 0.0; // as the right edge does
        } else {
            const double phiL = straight ? thetaL : M_PI / 2 - std::asin(sL);
            // Near 90 degrees the left edge runs straight down and the tangent below grows without
            // bound. The corner is then the right one mirrored at the focus: focus y = -30 and
            // right y = -20 give left y = -40.
            if (phiL > 1.57 && phiL < 1.571) {
                c0 = 2.0 * F - c1;
            } else if (straight) {
                c0.x() = xL - depth * std::tan(phiL);
            } else {
                const double a = std::abs(xL - F.x()) * std::tan(phiL) - E.y();
                if (a >= 0.0)
                    c0.y() = -a;
                else
                    c0 = math::Point3d(xL, a, F.z());
            }
        }
    }
    DivergenceWindow w;
    w.corners[0] = c0.cast<float>();
    w.corners[1] = c1.cast<float>();
    w.corners[2] = c2.cast<float>();
    w.corners[3] = c3.cast<float>();
    // One non-finite corner spoils the window, and the empty one set at the start then stays.
    w.valid = true;
    for (const Point3f& c : w.corners)
        w.valid = w.valid && finite(c);
    if (w.valid)
        m_divergenceWindow = w;
}

// Turns the vertical offsets of an angled beam's far corners into horizontal ones at the focus's
// depth. With the focus at (40, -30), a left corner at y = -36 moves to (34, -30) and a right one
// at y = -25 to (45, -30). The corners are returned unchanged for a straight beam, a left edge on
// the surface and the pair types MonoPC and Tofd.
void ScanVTK::adjustedFarCorners(Point3f& left, Point3f& right) const
{
    left = m_divergenceWindow.corners[0];
    right = m_divergenceWindow.corners[1];
    if (m_straightBeam || left.y() == 0.0f || m_userType == MonoPC || m_userType == Tofd)
        return;
    const Point3f F = m_spreadBeam.focus;
    left = Point3f(F.x() + (left.y() - F.y()), F.y(), left.z());
    right = Point3f(F.x() + (right.y() - F.y()), F.y(), right.z());
}

// updateDivergence() has to come first, as it may mark the rays stale. An empty list is computed
// again at each call, even when its flag is clear.
int ScanVTK::divergenceRayCount() const
{
    updateDivergence();
    if (m_divergenceRaysDirty || m_divergenceRays.isEmpty())
        computeDivergenceRays();
    return m_divergenceRays.size();
}

const ReboundRay& ScanVTK::divergenceRay(int i) const
{
    // Called to bring the rays up to date; the count itself is not used.
    divergenceRayCount();
    return m_divergenceRays.at(i);
}

void ScanVTK::computeDivergenceRays() const
{
    m_divergenceRaysDirty = false;
    m_divergenceRays.clear();
    if (!m_divergenceWindow.valid)
        return;
    try {
        param::Transaction guard;
        PartTracing tracing(m_scanName, m_fileId);
        if (!tracing.ready())
            return;
        H3DRayCaster& caster = tracing.caster;
        const SideFrames& frames = tracing.frames;
        Point3f far0, far1;
        adjustedFarCorners(far0, far1);
        const Point3f half(float(m_elementSize / 2), 0.0f, 0.0f);
        const Point3f& origin = m_spreadBeam.origin;
        // A straight beam leaves across the whole width of the element, an angled one from the
        // single origin.
        const Point3f o1 = m_straightBeam ? Point3f(origin - half) : origin;
        const Point3f o2 = m_straightBeam ? Point3f(origin + half) : origin;
        const float length = (m_spreadBeam.focus - m_spreadBeam.exit).norm();
        const Point3f* c = m_divergenceWindow.corners;
        QVector<ReboundPoint> cast;
        for (int j = 0; j < DivergenceRayCount; ++j) {
            // Runs from 0 to 1 with both ends included, so the first and the last ray are the
            // edges of the spread.
            const float t = float(j) / float(DivergenceRayCount - 1);
            int count = bounceLimit();
            caster.setRay(frames.toPart(lerp(c[2], c[3], t), m_transmitSide),
                          frames.toPart(lerp(far0, far1, t), m_transmitSide), length);
            caster.cast(count, cast);
            ReboundRay ray;
            copyFromPart(cast, count, frames, m_transmitSide, ray.points);
            // Adds the leg inside the wedge. It has path 0, and the points after it keep the paths
            // the caster gave them.
            ray.points.prepend(ReboundPoint(lerp(o1, o2, t), 0.0, 0.0));
            dropIfNotFinite(ray);
            // A ray emptied by the check is still appended, so an index keeps its place in the
            // fan.
            m_divergenceRays.append(ray);
        }
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("ScanVTK::divergenceRays failed... ") + e.message());
        // A half-built fan is dropped whole.
        m_divergenceRays.clear();
    }
}

int ScanVTK::envelopeRayCount() const
{
    updateDivergence();
    if (m_envelopeDirty || m_envelopeRays.isEmpty())
        computeEnvelopeRays();
    return m_envelopeRays.size();
}

const ReboundRay& ScanVTK::envelopeRay(int i) const
{
    envelopeRayCount();
    return m_envelopeRays.at(i);
}

// Traces the two outer edges of the spread, the left one first, from the window's corners as they
// are, without adjustedFarCorners().
void ScanVTK::computeEnvelopeRays() const
{
    m_envelopeDirty = false;
    m_envelopeRays.clear();
    if (!m_divergenceWindow.valid)
        return;
    try {
        param::Transaction guard;
        PartTracing tracing(m_scanName, m_fileId);
        if (!tracing.ready())
            return;
        H3DRayCaster& caster = tracing.caster;
        const config::Part& part = tracing.part;
        const int halfSkips = int(prefs()->halfSkip.get().value());
        // On a flat part several half-skips are drawn as one thicker part: 3 half-skips of 25 mm
        // put the bottom at -75, and the edges run straight on to there instead of rebounding at
        // 25. The planes replace surfaces in this method's copy of the caster alone.
        if (!part.partGeometry.isPipe() && halfSkips >= 2) {
            // Only the top and the bottom of the half-skips shown.
            const float bottom = float(halfSkips * part.thickness.get().value());
            caster.setSurfaces(
                {new Plane(Point3f(0, 0, 0), Point3f(0, -1, 0)), new Plane(Point3f(0, -bottom, 0), Point3f(0, 1, 0))},
                double(bottom));
        }
        const SideFrames& frames = tracing.frames;
        const Point3f* c = m_divergenceWindow.corners;
        const Point3f p0 = frames.toPart(c[0], m_transmitSide), p1 = frames.toPart(c[1], m_transmitSide);
        const Point3f p2 = frames.toPart(c[2], m_transmitSide), p3 = frames.toPart(c[3], m_transmitSide);
        QVector<ReboundPoint> left, right;
        int leftCount = bounceLimit(), rightCount = bounceLimit();
        caster.setRay(p2, p0, (p2 - p0).norm());
        caster.cast(leftCount, left);
        caster.setRay(p3, p1, (p3 - p1).norm());
        caster.cast(rightCount, right);
        // Cut down to the points found, because the sizes are tested below.
        left.resize(std::min(leftCount, left.size()));
        right.resize(std::min(rightCount, right.size()));
        // With the right edge ending at x = 60 and the left one at (35, -20, 0), the left gets a
        // third point at (60, -20, 0), level with its own end. Both edges then have three points
        // and end at the same x. The test is made in the part frame, where the surface is y = 0.
        if (right.size() == 2 && std::abs(right.at(1).point.y()) < 1e-4f && left.size() > 1) {
            // The right edge ends on the top surface: close the band along it.
            right.append(ReboundPoint(Point3f(right.at(1).point.x(), 0, 0), 0.0, 0.0));
            left.resize(2);
            left.append(
                ReboundPoint(Point3f(right.at(2).point.x(), left.at(1).point.y(), left.at(1).point.z()), 0.0, 0.0));
        }
        const Point3f origin = m_spreadBeam.origin;
        for (const QVector<ReboundPoint>* cast : {&left, &right}) {
            ReboundRay ray;
            copyFromPart(*cast, cast->size(), frames, m_transmitSide, ray.points);
            ray.points.prepend(ReboundPoint(origin, 0.0, 0.0));
            dropIfNotFinite(ray);
            m_envelopeRays.append(ray);
        }
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("ScanVTK::envelopeRays failed... ") + e.message());
        m_envelopeRays.clear();
    }
}

// 0 is the left edge and 1 the right; another index gives an empty ray. A ray is also empty when
// there is no valid window or no near field.
const ReboundRay& ScanVTK::nearFieldRay(int i) const
{
    updateDivergence();
    if (m_nearFieldDirty)
        computeNearFieldRays();
    static const ReboundRay none;
    return i == 0 || i == 1 ? m_nearFieldRays[i] : none;
}

void ScanVTK::computeNearFieldRays() const
{
    m_nearFieldDirty = false;
    m_nearFieldRays[0].points.clear();
    m_nearFieldRays[1].points.clear();
    if (!m_divergenceWindow.valid)
        return;
    // A valid window implies at least one law, since computeDivergenceWindow() stops before
    // validating when there are none.
    const FocalLawBeam& r = m_focalLawBeams.front();
    const double nearField = r.nearFieldLength;
    if (!(nearField > 0.0))
        return;
    Point3f far0, far1;
    adjustedFarCorners(far0, far1);
    const Point3f origin = m_spreadBeam.origin;
    const Point3f* c = m_divergenceWindow.corners;
    // The leg inside the wedge uses up part of the near field. The left edge's leg decides for
    // both whether the near field ends there.
    const double d = double((origin - c[2]).norm());
    if (d > nearField) {
        // It ends in the wedge.
        for (int k = 0; k < 2; ++k) {
            // The edge is cut in proportion: a near field of 30 on a leg of 40 ends at three
            // quarters of it.
            const Point3f towards = c[2 + k] - origin;
            const float length = towards.norm();
            if (length <= 0.0f)
                continue;
            m_nearFieldRays[k].points = {
                ReboundPoint(origin, 0.0, 0.0),
                ReboundPoint(origin + towards * float(nearField / double(length)), nearField, nearField)};
        }
        return;
    }
    try {
        param::Transaction guard;
        PartTracing tracing(m_scanName, m_fileId);
        if (!tracing.ready())
            return;
        H3DRayCaster& caster = tracing.caster;
        const SideFrames& frames = tracing.frames;
        const Point3f q = frames.toPart(origin, m_transmitSide);
        const Point3f p2 = frames.toPart(c[2], m_transmitSide), p3 = frames.toPart(c[3], m_transmitSide);
        // Each edge is traced for what its own leg leaves over: a near field of 30 with legs of 12
        // and 14 leaves 18 and 16.
        const float lengths[2] = {float(nearField - d), float(nearField - double((q - p3).norm()))};
        const Point3f starts[2] = {p2, p3};
        const Point3f targets[2] = {frames.toPart(far0, m_transmitSide), frames.toPart(far1, m_transmitSide)};
        QVector<ReboundPoint> cast;
        for (int k = 0; k < 2; ++k) {
            int count = bounceLimit();
            caster.setRay(starts[k], targets[k], lengths[k]);
            caster.cast(count, cast);
            copyFromPart(cast, count, frames, m_transmitSide, m_nearFieldRays[k].points);
            // Joins the leg in the wedge to the traced part, so the band starts at the element's
            // origin.
            m_nearFieldRays[k].points.prepend(ReboundPoint(origin, 0.0, 0.0));
            dropIfNotFinite(m_nearFieldRays[k]);
        }
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("ScanVTK::nearFieldRays failed... ") + e.message());
        m_nearFieldRays[0].points.clear();
        m_nearFieldRays[1].points.clear();
    }
}

} // namespace zor::i3d
