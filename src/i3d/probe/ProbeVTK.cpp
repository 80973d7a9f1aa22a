/*
 * Builds the scene assembly of one probe (wedge, elements, numbered marker, green guides and the
 * scan sides the probe takes part in) and carries it along with the encoders. Pending work is done
 * in prePaint, as a full refresh() or as a cheaper move(). refresh() has createFrom lay the parts
 * out at the wedge's own placement, brings them to the encoder position and records where that
 * was; move() then shifts the parts relative to that record. Both take their step from moveStep: a
 * slide on a plate, a turn about the axis plus a slide along it on a pipe. The selected flag of a
 * scan entry decides whether the visibility switches and the element marking reach it.
 */
#include "i3d/probe/ProbeVTK.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/object/WedgeVTKType.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/wedge/WedgeVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/model/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/EncoderPos.h"

#include <Eigen/Geometry>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkFollower.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVectorText.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zor::i3d {

using math::Point3f;

namespace {

// From part axes to scene axes: z turns into -y and y into -z. The point (10, 20, 5) becomes (10,
// -5, -20).
Point3f scenePoint(double x, double y, double z)
{
    return Point3f(float(x), float(-z), float(-y));
}

// Squared length under which a measurement is hidden instead of drawn. Being a square, it stands
// for a length of about 0.032: 0.03 gives 0.0009 and is hidden, 0.04 gives 0.0016 and is drawn.
const double minSquaredLength = 0.001;

// Where the beam from an element's middle along its normal meets the plane of the contact face's corners; the
// middle itself when the beam runs along that plane.
math::Point3d exitPoint(const flc::ProbeWedge3D& geometry, const math::Point3d& middle,
                        const flc::ElementGeometry& element)
{
    const math::Point3d& a = geometry.outline[0];
    // Normal of the contact face from two of its edges, left at its raw length: that length
    // cancels in the quotient of the return below.
    const math::Point3d plane = (geometry.outline[1] - a).cross(geometry.outline[3] - a);
    const math::Point3d along = element.normalTip - element.centre;
    const double towards = plane.dot(along);
    // A face without area has no plane to meet. The second test compares with the lengths of both
    // vectors, so it measures the angle between beam and plane and doesn't depend on the size of
    // the wedge or on how long the normal was drawn.
    if (plane.squaredNorm() == 0.0 || std::abs(towards) < 1e-12 * plane.norm() * along.norm())
        return middle;
    // For a face in z = 0 with normal (0, 0, 1), a middle at (0, 0, 10) and a direction of (0, 0,
    // -2), the factor is -10 / -2 = 5 and the beam leaves at (0, 0, 0). A negative factor would
    // give a point behind the element; the plane is met as an unbounded one, not just inside the
    // outline.
    return middle + along * (plane.dot(a - middle) / towards);
}

void styleGuide(vtkActor* actor)
{
    actor->GetProperty()->SetColor(0.0, 1.0, 0.0);
    actor->GetProperty()->SetSpecularPower(5);
    actor->GetProperty()->SetLineWidth(5);
}

template <class T>
T* typedChild(param::Param* parent, const char* name)
{
    // A child of another type gives a null pointer here and ends in the ChildNotFoundException
    // that the callers handle already, so they need no separate path for it.
    auto* typed = dynamic_cast<T*>((*parent)[QLatin1String(name)]);
    if (!typed)
        throw param::ChildNotFoundException(parent, QLatin1String(name));
    return typed;
}

} // namespace

// Puts the number over the marker wherever the marker's own transform moved it.
class ProbeVTK::PositionCallback : public vtkCommand
{
public:
    // vtkSmartPointer::New calls this and takes over the first reference of the object, so nothing
    // else may release it.
    static PositionCallback* New() { return new PositionCallback; }

    // Runs on markerMovedEvent. The event has to be raised after the marker's transform has
    // changed, or the number stays over the old place.
    void Execute(vtkObject*, unsigned long, void*) override
    {
        double centre[3];
        source->GetCenter(centre);
        transform->Update();
        vtkMatrix4x4* m = transform->GetMatrix();
        // With a fourth component of 0 the matrix turns the centre without moving it; the
        // translation is read apart and added in the last line. A centre of (10, 0, 0) turned by
        // 90 degrees about y with a position of (5, 0, 0) puts the number at (5, labelHeight,
        // -10).
        const double in[4] = {centre[0], centre[1], centre[2], 0.0};
        double out[4];
        m->MultiplyPoint(in, out);
        double position[3];
        transform->GetPosition(position);
        follower->SetPosition(out[0] + position[0], out[1] + position[1] + labelHeight, out[2] + position[2]);
    }

    // The three are dereferenced without a test, so they have to be set before the marker event is
    // raised. The follower is the last one filled in, as the label is made after the marker.
    vtkSmartPointer<vtkActor> follower;
    vtkSmartPointer<vtkTransform> transform;
    vtkSmartPointer<vtkSphereSource> source;
};

// The order counts: the wedge first, then the scan names, the scan objects, the actors and last
// the refresh, which needs all of them. A failed read is logged and construction goes on, with the
// marker at the origin and number 0 where those weren't reached.
ProbeVTK::ProbeVTK(const QString& probeName, const QString& fileId, const bool& standalone)
    : MultiObjMeasureVTK(measurementCount)
    , m_elements(std::make_unique<ElementsVTK>())
    , m_fileId(fileId)
    , m_scanProbeName(probeName)
    , m_standalone(standalone)
    , m_probeName(probeName)
    , m_shift(vtkSmartPointer<vtkTransform>::New())
{
    // On failure m_wedge stays empty, which is why the rest of the class tests it before use.
    createWedge();
    if (m_wedge)
        connect(m_wedge.get(), &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);

    QList<QPair<QString, bool>> pairs;
    Point3f marker = Point3f::Zero();
    int number = 0;
    try {
        param::Transaction guard;
        config::Probe* probe = probeOf(m_probeName, m_fileId);
        config::Part* part = partOf(m_fileId);
        m_isPipe = part->partGeometry.isPipe();
        m_partRadius = part->radius.get().value();
        m_pipeAxisPoint = pipeAxisPoint(*part);
        m_pipeAxisDirection = pipeAxisDirection();
        // A standalone probe gathers no scans, so its m_scans is empty after construction.
        if (!m_standalone)
            pairs = gatherScans();
        const datatype::Point centre = probe->wedge()->center.get();
        marker = Point3f(float(centre.x), 0.0f, float(-centre.y));
        // The stored index counts from 0 and the number shown from 1: the probe with index 0
        // carries the label 1.
        number = int(probe->index.get().value()) + 1;
        connectUnitSystem(this);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ProbeVTK::ProbeVTK failed... ") + e.message());
    } catch (const config::Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral("ProbeVTK::ProbeVTK no Wedge"));
    }
    // The scan objects are made from the gathered names once the transaction above has ended.
    pairScans(pairs);

    m_markerSource = vtkSmartPointer<vtkSphereSource>::New();
    m_markerSource->SetCenter(double(marker.x()), double(marker.y()), double(marker.z()));
    m_markerSource->SetRadius(0.8);
    vtkSmartPointer<vtkActor> markerActor = createTransformedActor();
    transformFilter()->SetInputConnection(m_markerSource->GetOutputPort());
    transformFilter()->Update();
    markerActor->GetProperty()->SetColor(1.0, 0.0, 0.0);
    markerActor->GetProperty()->SetSpecularPower(5);
    auto callback = vtkSmartPointer<PositionCallback>::New();
    callback->transform = transform();
    callback->source = m_markerSource;
    markerActor->AddObserver(markerMovedEvent, callback, 0.0f);

    auto text = vtkSmartPointer<vtkVectorText>::New();
    text->SetText(QString::number(number).toLocal8Bit().constData());
    text->Update();
    vtkSmartPointer<vtkActor> label = createFollower();
    mapperAt(1)->SetInputConnection(text->GetOutputPort());
    label->GetProperty()->SetColor(1.0, 1.0, 1.0);
    label->GetProperty()->SetSpecularPower(5.5);
    label->SetScale(4, 4, 4);
    // The label is left out of the transformations because PositionCallback, and later move(), set
    // its position themselves; taking part in both would move it twice.
    setActorFollowsTransformation(1, false);
    callback->follower = label;

    m_guidePoints = vtkSmartPointer<vtkPoints>::New();
    // Adds as many points as there are ids and joins neighbouring ids by segments: {0, 1, 2, 3}
    // gives 0-1, 1-2 and 2-3. The ids index m_guidePoints from 0, so they match the points just
    // because this runs once per probe. The points lie at the origin until createFrom sets them.
    auto line = [this](std::initializer_list<vtkIdType> ids) {
        for (int k = 0; k < int(ids.size()); ++k)
            m_guidePoints->InsertNextPoint(0.0, 0.0, 0.0);
        auto lines = vtkSmartPointer<vtkCellArray>::New();
        const std::vector<vtkIdType> all(ids);
        for (std::size_t k = 0; k + 1 < all.size(); ++k) {
            const vtkIdType segment[2] = {all[k], all[k + 1]};
            lines->InsertNextCell(2, segment);
        }
        auto data = vtkSmartPointer<vtkPolyData>::New();
        data->SetPoints(m_guidePoints);
        data->SetLines(lines);
        vtkSmartPointer<vtkActor> guide = createActor();
        mapperAt(actorCount() - 1)->SetInputData(data);
        setActorFollowsTransformation(actorCount() - 1, false);
        styleGuide(guide);
    };
    // The order of creation fixes the indexes used later by number: after the marker (0) and the
    // number (1) come the arc (2) and the line (3) on a pipe, or the line (2) and the datum sphere
    // (3) on a plate. An actor inserted in between would shift them.
    if (m_isPipe) {
        m_arcSource = vtkSmartPointer<vtkArcSource>::New();
        // A first quarter circle, with both ends at the part's radius from the centre, so that the
        // source is valid from the start. createFrom replaces the ends and the centre once the
        // marker has its place.
        m_arcSource->SetPoint1(0.0, 0.0, 0.0);
        m_arcSource->SetPoint2(m_partRadius, -m_partRadius, 0.0);
        m_arcSource->SetCenter(0.0, -m_partRadius, 0.0);
        m_arcSource->SetResolution(10);
        vtkSmartPointer<vtkActor> arc = createActor();
        mapperAt(actorCount() - 1)->SetInputConnection(m_arcSource->GetOutputPort());
        setActorFollowsTransformation(actorCount() - 1, false);
        styleGuide(arc);
        line({0, 1});
    } else {
        line({0, 1, 2, 3});
    }

    auto datum = vtkSmartPointer<vtkSphereSource>::New();
    datum->SetCenter(0.0, 0.0, 0.0);
    datum->SetRadius(1.2);
    vtkSmartPointer<vtkActor> datumActor = createActor();
    mapperAt(actorCount() - 1)->SetInputConnection(datum->GetOutputPort());
    setActorFollowsTransformation(actorCount() - 1, false);
    datumActor->GetProperty()->SetColor(0.0, 1.0, 0.0);
    datumActor->GetProperty()->SetOpacity(0.5);
    datumActor->GetProperty()->SetSpecularPower(5);

    slotRefresh();
}

// Connections are cut while the children still exist, so that no signal sent during their
// destruction reaches this object when it's partly gone.
ProbeVTK::~ProbeVTK()
{
    for (const auto& entry : m_scans)
        entry->scan->disconnect();
    m_elements->disconnect();
    if (m_wedge)
        m_wedge->disconnect();
    disconnect();
}

// Lists the scan sides this probe takes part in, as the scan's name and whether the side is the
// transmitting one. It opens no transaction itself; the constructor calls it within its own.
QList<QPair<QString, bool>> ProbeVTK::gatherScans()
{
    QList<QPair<QString, bool>> pairs;
    config::Config* config = configOf(m_fileId);
    config::ScanList& scans = config->scans();
    const int count = scans.children().size();
    for (int i = 0; i < count; ++i) {
        config::Scan* scan = scans[unsigned(i)];
        const bool rx = scan->probeNameRx.get().value() == m_scanProbeName;
        const bool tx = scan->probeNameTx.get().value() == m_scanProbeName;
        const QString name = scan->objectName();
        // A phased-array pitch-catch scan with the same probe on both sides yields two entries,
        // the receiving one first. Any other scan with this probe on both sides falls to the next
        // branch and yields the receiving entry alone.
        if (rx && tx && scan->isPA() && scan->pitchCatch.get().value()) {
            pairs.append({name, false});
            pairs.append({name, true});
        } else if (rx) {
            pairs.append({name, false});
        } else if (tx) {
            pairs.append({name, true});
        }
        // A changed aperture concerns just the elements. A changed probe name can make the pairs
        // gathered here wrong, so it's reported as a corrupted object, while new bounce points are
        // met by a refresh of this assembly.
        if (rx || tx) {
            scan->firstActiveElementTx.connectAffected(m_elements.get(), SLOT(slotRefresh()));
            scan->lastActiveElementTx.connectAffected(m_elements.get(), SLOT(slotRefresh()));
            scan->probeNameRx.connectAffected(this, SIGNAL(objectCorrupted()));
            scan->probeNameTx.connectAffected(this, SIGNAL(objectCorrupted()));
            scan->bouncePointListRx.connectAffected(this, SLOT(slotRefresh()));
        }
    }
    return pairs;
}

// Entries are owned here and keep the order of the pairs. That position is the index taken by
// showScan and the accessors, so a scan with two sides takes two neighbouring indexes.
void ProbeVTK::pairScans(const QList<QPair<QString, bool>>& pairs)
{
    for (const auto& pair : pairs) {
        auto entry = std::make_unique<ScanEntry>();
        entry->scan = std::make_unique<ScanVTK>(m_probeName, pair.first, m_fileId, pair.second);
        entry->transmitSide = pair.second;
        connect(entry->scan.get(), &ObjectVTK::objectCorrupted, this, &ObjectVTK::objectCorrupted,
                Qt::UniqueConnection);
        connect(entry->scan.get(), &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);
        m_scans.push_back(std::move(entry));
    }
}

// Chooses the wedge object from the kind of wedge the probe has and remembers the kind. createFrom
// compares against it later, since an object made for one kind can't serve for another.
void ProbeVTK::createWedge()
{
    try {
        param::Transaction guard;
        config::Probe* probe = probeOf(m_probeName, m_fileId);
        WedgeVTKType kind;
        kind.fromProbe(*probe);
        config::Wedge* wedge = probe->wedge();
        wedge->contactSurface.connectAffected(this, SLOT(slotRefresh()));
        probe->shape.connectAffected(this, SLOT(slotRefresh()));
        // The beams' spread and near field follow these; the scans only mark them.
        probe->frequency.connectAffected(this, SLOT(slotRefresh()));
        // Not every probe has this parameter, hence the test before connecting.
        if (probe->elementSizeDim1)
            probe->elementSizeDim1->connectAffected(this, SLOT(slotRefresh()));
        wedge->lwVelocity.connectAffected(this, SLOT(slotRefresh()));
        m_wedge = createWedgeVTK(kind);
        m_wedgeKind = kind.value();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ProbeVTK::createWedge failed... ") + e.message());
    } catch (const config::Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral("ProbeVTK::createWedge no Wedge"));
    }
}

// Nothing is rebuilt here: the wedge and elements take the new name when they are next created
// from it, and the scan entries aren't touched.
void ProbeVTK::setProbeName(const QString& name)
{
    m_probeName = name;
    m_scanProbeName = name;
}

// The index is the position in m_scans, not the number of the scan in the configuration;
// scanIndexes translates from a name. The same holds for the accessors below.
ScanWindowVTK* ProbeVTK::scanWindow(int index) const
{
    return scan(index)->scanWindow();
}

FocusPointVTK* ProbeVTK::focusPoint(int index) const
{
    return scan(index)->focusPoints();
}

FocalLawsVTK* ProbeVTK::focalLaws(int index) const
{
    return scan(index)->focalLaws();
}

NearFieldWindowVTK* ProbeVTK::nearFieldWindow(int index) const
{
    return scan(index)->nearFieldWindow();
}

GateVTK* ProbeVTK::gate(int index) const
{
    return scan(index)->gate();
}

int ProbeVTK::firstSelectedScan() const
{
    for (std::size_t i = 0; i < m_scans.size(); ++i)
        if (m_scans[i]->selected)
            return int(i);
    // No scan is selected; callers have to test for -1 before using the result as an index.
    return -1;
}

// The list is empty for a scan this probe takes no part in, and has two indexes, receiving side
// first, for a pitch-catch scan on one phased-array probe.
QList<int> ProbeVTK::scanIndexes(const QString& scanName) const
{
    QList<int> indexes;
    for (std::size_t i = 0; i < m_scans.size(); ++i)
        if (m_scans[i]->scan->scanName() == scanName)
            indexes.append(int(i));
    return indexes;
}

// Read from the marker actor's bounds, so the result is in scene coordinates and contains whatever
// transforms the marker has been given by then. The filter is updated first so that the bounds
// belong to the present centre and transform.
Point3f ProbeVTK::markerCentre() const
{
    transformFilterAt(0)->Update();
    const double* c = markerActor()->GetCenter();
    return Point3f(float(c[0]), float(c[1]), float(c[2]));
}

// Covers the scans that aren't selected too. Code that wants the marker, number and guides alone
// has to call the base's version by its qualified name.
QList<vtkSmartPointer<vtkActor>> ProbeVTK::actors() const
{
    QList<vtkSmartPointer<vtkActor>> all;
    if (m_wedge)
        all += m_wedge->actors();
    all += m_elements->actors();
    all += MultiObjMeasureVTK::actors();
    for (const auto& entry : m_scans)
        all += entry->scan->actors();
    return all;
}

void ProbeVTK::setOwnActorsVisible(bool visible)
{
    // Not the base's setVisible: it reaches every actor of the assembly, the beams of the scans not chosen too.
    m_visible = visible;
    // The qualified call avoids the override above, which would also return the wedge, the
    // elements and the beams.
    for (const vtkSmartPointer<vtkActor>& actor : MultiObjMeasureVTK::actors())
        actor->SetVisibility(visible);
}

void ProbeVTK::setVisible(const bool& visible)
{
    setOwnActorsVisible(visible);
    m_assemblyVisible = visible;
    if (m_wedge)
        m_wedge->setVisible(visible);
    m_elements->setVisible(visible);
    // Reaches the selected entries alone, so showing the assembly again doesn't bring up scans
    // that were never chosen.
    setScansVisible(visible);
}

void ProbeVTK::setWedgeVisible(const bool& on)
{
    if (m_wedge)
        m_wedge->setVisible(on);
}

void ProbeVTK::setElementsVisible(const bool& on)
{
    m_elements->setVisible(on);
}

void ProbeVTK::setViewMode(const int& mode)
{
    ObjectVTK::setViewMode(mode);
    if (m_wedge)
        m_wedge->setViewMode(mode);
    m_elements->setViewMode(mode);
    // Entries that aren't selected get the mode as well, so they are in the right one when shown
    // later.
    for (const auto& entry : m_scans)
        entry->scan->setViewMode(mode);
}

// Adds a scan to the selection without clearing the others. An index out of range, a negative one
// included, makes at() throw. The elements' colours aren't changed here; markElements derives them
// from the selected flags.
void ProbeVTK::showScan(int index, int focalLaw)
{
    ScanEntry& entry = *m_scans.at(std::size_t(index));
    entry.selected = true;
    if (m_wedge)
        m_wedge->setVisible(true);
    m_elements->setVisible(true);
    // The light refresh is spared when the entry already shows this focal law.
    if (entry.scan->currentFocalLaw() != focalLaw) {
        entry.scan->setCurrentFocalLaw(focalLaw);
        entry.scan->lightRefresh();
    }
    entry.scan->setVisible(true);
}

void ProbeVTK::showAllScans()
{
    for (const auto& entry : m_scans) {
        entry->selected = true;
        entry->scan->setVisible(true);
    }
}

void ProbeVTK::hideAllScans()
{
    for (const auto& entry : m_scans) {
        // Clearing the flag, not just the visibility, keeps a later setVisible(true) from showing
        // the scan again.
        entry->selected = false;
        entry->scan->setVisible(false);
    }
}

// Calls the given setter on the selected entries. Passing it as a member pointer keeps the
// selection rule in one place for the five switches below that use it.
void ProbeVTK::forSelectedScans(void (ScanVTK::*set)(bool), bool on)
{
    for (const auto& entry : m_scans)
        if (entry->selected)
            (entry->scan.get()->*set)(on);
}

void ProbeVTK::setScansVisible(bool on)
{
    for (const auto& entry : m_scans)
        if (entry->selected)
            entry->scan->setVisible(on);
}

void ProbeVTK::setScanWindowsVisible(const bool& on)
{
    forSelectedScans(&ScanVTK::setScanWindowVisible, on);
}

void ProbeVTK::setNearFieldWindowsVisible(const bool& on)
{
    forSelectedScans(&ScanVTK::setNearFieldVisible, on);
}

void ProbeVTK::setFocusPointsVisible(const bool& on)
{
    forSelectedScans(&ScanVTK::setFocusPointsVisible, on);
}

void ProbeVTK::setFocalLawsVisible(const bool& on)
{
    forSelectedScans(&ScanVTK::setFocalLawsVisible, on);
}

void ProbeVTK::setGatesVisible(const bool& on)
{
    forSelectedScans(&ScanVTK::setGateVisible, on);
}

void ProbeVTK::setBeamDivergenceCoefficient(const int& index)
{
    // Goes to the entries that aren't selected too, so a scan shown later has the same
    // coefficient.
    for (const auto& entry : m_scans)
        entry->scan->setDivergenceCoefficient(index);
}

void ProbeVTK::setCurrentFocalLaw(int focalLaw)
{
    for (const auto& entry : m_scans) {
        // Conventional scans keep the law they have, and entries already at this law are spared a
        // refresh. The law isn't checked against the count here; markElements skips an entry whose
        // law is out of range.
        if (entry->scan->isConventional() || entry->scan->currentFocalLaw() == focalLaw)
            continue;
        entry->scan->setCurrentFocalLaw(focalLaw);
        entry->scan->lightRefresh();
    }
}

void ProbeVTK::setDisplayOptions(const bool& probe, const bool& elements, const bool& beams, const bool& nearField,
                                 const bool& focusPoints, const bool& focalLaws, const bool& gates)
{
    // The assembly counts as visible as soon as one part is: with gates alone switched on, the
    // marker and wedge are hidden and this is still true.
    m_assemblyVisible = probe || elements || beams || nearField || focusPoints || focalLaws || gates;
    setOwnActorsVisible(probe);
    if (m_wedge)
        m_wedge->setVisible(probe);
    m_elements->setVisible(elements);
    // The switch for the whole scan comes before those for its parts, so the finer ones have the
    // last word.
    setScansVisible(beams);
    setNearFieldWindowsVisible(nearField);
    setFocusPointsVisible(focusPoints);
    setFocalLawsVisible(focalLaws);
    setGatesVisible(gates);
}

// Just notes the move and announces a change; prePaint does the work. Several encoder changes
// before one paint therefore cost a single move.
void ProbeVTK::slotMove()
{
    m_movePending = true;
    Q_EMIT transformationApplied();
}

// A pending refresh goes first and takes a pending move with it, since refresh reads the encoder
// position itself. The result tells whether this object did such work; what the children return
// isn't passed on.
bool ProbeVTK::prePaint()
{
    if (m_refreshPending) {
        m_refreshPending = false;
        refresh();
        return true;
    }
    // A move shifts what is built: what changed meanwhile below the probe is rebuilt all the same.
    const bool moved = m_movePending;
    // The flag was copied above because move() clears it, and the return value still needs it.
    if (moved)
        move();
    if (m_wedge)
        m_wedge->prePaint();
    m_elements->prePaint();
    for (const auto& entry : m_scans)
        entry->scan->prePaint();
    return moved;
}

// Colours the elements anew from the selected entries: clear, mark each side in its bank, then one
// rebuild for all marks together. It has to run again after the elements were laid out, because
// that clears their states.
void ProbeVTK::markElements()
{
    m_elements->clearElementStates();
    for (const auto& entry : m_scans) {
        if (!entry->selected)
            continue;
        const ScanVTK& scan = *entry->scan;
        const int n = scan.currentFocalLaw();
        // An entry without a focal law, or with one beyond its count, marks nothing.
        if (n < 0 || n >= scan.focalLawCount())
            continue;
        QList<double> values;
        // One value for each element of the law: its delay, which the boxes show as height, or 0.0
        // when delays aren't shown, which leaves the aperture to be seen by colour alone.
        for (int j = 0; j < scan.focalLawElementCount(n); ++j)
            values.append(m_showDelays ? scan.elementDelay(n, j) : 0.0);
        m_elements->markElements(scan.firstShownElement(n), scan.lastShownElement(n), true, values,
                                 entry->transmitSide);
    }
    m_elements->rebuild();
}

// Lays out the wedge, the elements, the marker and the guides at the place the wedge has on the
// part, before any encoder move. refresh() adds that move afterwards, so this isn't enough by
// itself to put a probe that isn't standalone in its final place.
void ProbeVTK::createFrom(const QString& probeName)
{
    // Earlier transforms are dropped first; otherwise the ones given below would add to those of
    // the previous build.
    resetActorTransforms();
    if (m_wedge)
        m_wedge->resetActorTransforms();
    m_elements->resetActorTransforms();

    Point3f translation = Point3f::Zero();
    Point3f rotation = Point3f::Zero();
    Point3f origin = Point3f::Zero();
    try {
        param::Transaction guard;
        config::Probe* probe = probeOf(probeName, m_fileId);
        WedgeVTKType kind(0);
        kind.fromProbe(*probe);
        // Another kind of wedge needs another wedge object, which this one doesn't make. It
        // reports itself as corrupted and stops before anything is laid out.
        if (kind.value() != m_wedgeKind) {
            emitObjectCorrupted();
            return;
        }
        probe->flcProbeWedge3D->connectAffected(this, SLOT(slotRefresh()));
        config::Wedge* wedge = probe->wedge();
        wedge->customizeWedge.connectAffected(this, SLOT(slotRefresh()));
        // The children read in nested transactions of their own and log their failures.
        if (m_wedge)
            m_wedge->createFrom(probeName, m_fileId);
        m_elements->createFrom(probeName, m_fileId);

        const datatype::Point centre = wedge->center.get();
        // Kept for the guides below and for createMeasurements, which both draw arcs on the same
        // face.
        m_ridden = readPipeTrack();
        if (m_standalone) {
            m_markerSource->SetCenter(centre.x, 0.0, -centre.y);
        } else {
            // The wedge's centre serves as the origin of the turns, and the marker is set on the
            // same point, so the marker isn't swung aside by them.
            origin = scenePoint(centre.x, centre.y, centre.z);
            m_markerSource->SetCenter(double(origin.x()), double(origin.y()), double(origin.z()));
            config::WedgePosition& position = *probe->wedgePos;
            // The same change of axes as for the centre. In the turn set next, a rotationZ of 90
            // gives 0 about y; a rotationZ of -270 gives 360, which is the same turn.
            translation = scenePoint(position.translateX.get().value(), position.translateY.get().value(),
                                     position.translateZ.get().value());
            // The turns of the wedge's own placement, in its order: a turn written past a half turn (-180, -270)
            // is the same turn and keeps the tilt round the pipe.
            rotation = Point3f(float(-position.rotationX.get().value()), float(90.0 - position.rotationZ.get().value()),
                               float(position.rotationY.get().value()));
            position.translateX.connectAffected(this, SLOT(slotRefresh()));
            position.translateY.connectAffected(this, SLOT(slotRefresh()));
            position.translateZ.connectAffected(this, SLOT(slotRefresh()));
        }
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ProbeVTK::createFrom failed... ") + e.message());
        return;
    } catch (const config::Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral("ProbeVTK::createFrom no Wedge"));
        return;
    }
    transformFilterAt(0)->Update();

    if (!m_standalone) {
        // The two measurements are taken out of this transform, as createMeasurements draws them
        // at the end from the marker's centre, which already includes it. They're switched on
        // again at once because the encoder move in refresh() has to carry them.
        measurements()->setMeasurementTransformable(0, false);
        measurements()->setMeasurementTransformable(1, false);
        MultiObjMeasureVTK::transformActors(translation, rotation, origin);
        measurements()->setMeasurementTransformable(0, true);
        measurements()->setMeasurementTransformable(1, true);
        setTransformation(translation, rotation, origin);
        applyTransformation();

        const Point3f c = markerCentre();
        if (m_isPipe) {
            // Round the axis on the face the probe rides, from where it stands at offset 0.
            const Point3f start = m_ridden.on ? m_ridden.zeroPoint() : Point3f::Zero();
            const Point3f axis = m_ridden.on ? m_ridden.axisPoint : m_pipeAxisPoint;
            // The arc runs in the plane z = 0 from the start to the marker's x and y; the guide
            // line then follows z from there to the marker.
            m_arcSource->SetPoint1(double(start.x()), double(start.y()), double(start.z()));
            m_arcSource->SetCenter(double(axis.x()), double(axis.y()), double(axis.z()));
            m_arcSource->SetPoint2(double(c.x()), double(c.y()), 0.0);
            m_arcSource->Update();
            m_guidePoints->SetPoint(0, double(c.x()), double(c.y()), 0.0);
            m_guidePoints->SetPoint(1, double(c.x()), double(c.y()), double(c.z()));
        } else {
            // Three legs, first x, then y, then z: a marker at (30, -5, -40) gives (0, 0, 0), (30,
            // 0, 0), (30, -5, 0) and (30, -5, -40).
            m_guidePoints->SetPoint(0, 0.0, 0.0, 0.0);
            m_guidePoints->SetPoint(1, double(c.x()), 0.0, 0.0);
            m_guidePoints->SetPoint(2, double(c.x()), double(c.y()), 0.0);
            m_guidePoints->SetPoint(3, double(c.x()), double(c.y()), double(c.z()));
        }
        // SetPoint doesn't raise the modification time, so without this the guide lines could go
        // on being drawn at their old points.
        m_guidePoints->Modified();

        if (m_wedge)
            m_wedge->transformActors(translation, rotation, origin);
        m_elements->transformActors(translation, rotation, origin);
        // Needed at this point because laying out the elements above cleared their states.
        markElements();
        for (const auto& entry : m_scans) {
            entry->scan->resetActorTransforms();
            entry->scan->transformActors(translation, rotation, origin);
        }
    }
    // Comes last since it measures from the marker's final centre and from m_ridden.
    createMeasurements();
}

// The full rebuild. For a probe in the scene the parameters are read first, and a failure there
// returns before any actor has been touched, so the previous picture stays.
bool ProbeVTK::refresh()
{
    m_refreshPending = false;
    if (m_standalone) {
        for (const auto& entry : m_scans)
            if (entry->selected && !entry->scan->refresh())
                return false;
        createFrom(m_probeName);
        // A standalone probe is shown without its number and without the two actors after it.
        for (int i = 1; i <= 3; ++i)
            actorAt(i)->SetVisibility(false);
        applyTransformation();
        return true;
    }

    Point3f move = Point3f::Zero();
    double areaRotation = 0.0;
    PipeTrack track;
    try {
        param::Transaction guard;
        auto* encoderPos = typedChild<session::EncoderPos>(sessionOf(m_fileId), "encoderPos");
        const double a = encoderPos->indexAxisRounded.get().value();
        const double b = encoderPos->scanAxisRounded.get().value();
        // The encoder axes lead to slotMove and not to slotRefresh: a new position usually needs
        // just a shift of what is built.
        encoderPos->indexAxisRounded.connectAffected(this, SLOT(slotMove()));
        encoderPos->scanAxisRounded.connectAffected(this, SLOT(slotMove()));
        const config::EncodersConfig& encoders = configOf(m_fileId)->encoders();
        areaRotation = encoders.encodingAreaRotation.get().value();
        // With an index axis of 10 and an offset of 5, a scan axis of 100 and a position of 20,
        // the move is (15, 0, -120). move() computes its target by the same formula; the two have
        // to stay alike, or the shift would start from the wrong place.
        move = Point3f(float(a + encoders.encodingAreaCenterLineOffset.get().value()), 0.0f,
                       float(-(b + encoders.encodingAreaCenterLinePosition.get().value())));
        track = readPipeTrack();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ProbeVTK::refresh ... ") + e.message());
        return false;
    }
    const Point3f turn(0.0f, float(-areaRotation), 0.0f);
    const Point3f origin = Point3f::Zero();
    const Step step = moveStep(move, track);

    // The guides are built from where the marker shows: without the last move's shift, which the new encoder
    // position replaces.
    m_shift->Identity();
    shiftActors(m_shift);
    createFrom(m_probeName);
    // Turned with the encoding area about its origin, then moved: on a plate in one step, on a pipe round its axis
    // so that the probe and its beams keep to the pipe's face.
    const auto place = [&](const auto& transform) {
        // On a pipe the turn with the encoding area comes first and the step about the pipe's axis
        // second. Swapped, the area's turn would also swing the path already travelled round the
        // pipe.
        if (track.on) {
            transform(Point3f::Zero(), turn, origin);
            transform(step.translation, step.rotation, step.origin);
        } else {
            transform(move, turn, origin);
        }
    };
    for (const auto& entry : m_scans) {
        // Each scan is refreshed before it's placed, so the placement applies to the new geometry.
        entry->scan->refresh();
        place([&](const Point3f& t, const Point3f& r, const Point3f& o) { entry->scan->transformActors(t, r, o); });
    }
    place(
        [this](const Point3f& t, const Point3f& r, const Point3f& o) { MultiObjMeasureVTK::transformActors(t, r, o); });
    if (m_wedge)
        place([this](const Point3f& t, const Point3f& r, const Point3f& o) { m_wedge->transformActors(t, r, o); });
    place([this](const Point3f& t, const Point3f& r, const Point3f& o) { m_elements->transformActors(t, r, o); });

    for (int i = 2; i <= 3; ++i) {
        vtkActor* guide = actorAt(i);
        // RotateY adds to the actor's orientation, so the previous turn is undone before the new
        // one is given. Going from 30 to 45 degrees, it turns by +30 and then by -45, which leaves
        // -45.
        guide->RotateY(-m_guideRotation);
        guide->RotateY(-areaRotation);
    }
    m_guideRotation = -areaRotation;
    placeGuides(move, track);
    // Raised once the marker stands in its place, so that the number is put over it. The number's
    // position recorded below is valid only after this.
    markerActor()->InvokeEvent(markerMovedEvent, nullptr);
    m_movePending = false;
    // From here on the record of the place, the area's rotation and the track tells move() what
    // its shift is relative to.
    m_built = true;
    m_builtMove = move;
    m_builtAreaRotation = areaRotation;
    m_builtTrack = track;
    numberActor()->GetPosition(m_builtNumberPosition);
    // What was just built stands at the encoder position already, so the shift starts from
    // nothing.
    m_shift->Identity();
    shiftActors(m_shift);
    applyTransformation();
    return true;
}

// Moves the built assembly by a shift alone. That's possible while only the encoder position
// differs from the last build; in any other case it falls back to refresh().
bool ProbeVTK::move()
{
    m_movePending = false;
    // In view mode 0 the measurements here are hidden, so none has to follow the move. The other
    // modes go through the rebuild.
    if (m_standalone || !m_built || viewMode() != 0)
        return refresh();
    Point3f to = Point3f::Zero();
    double areaRotation = 0.0;
    PipeTrack track;
    try {
        param::Transaction guard;
        auto* encoderPos = typedChild<session::EncoderPos>(sessionOf(m_fileId), "encoderPos");
        const config::EncodersConfig& encoders = configOf(m_fileId)->encoders();
        areaRotation = encoders.encodingAreaRotation.get().value();
        to = Point3f(
            float(encoderPos->indexAxisRounded.get().value() + encoders.encodingAreaCenterLineOffset.get().value()),
            0.0f,
            float(
                -(encoderPos->scanAxisRounded.get().value() + encoders.encodingAreaCenterLinePosition.get().value())));
        track = readPipeTrack();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ProbeVTK::move ... ") + e.message());
        return false;
    }
    // A changed rotation or face alters the placement itself, not just the distance travelled, and
    // a shift can't make up for that. An exact comparison is enough because unchanged parameters
    // give the same numbers again.
    if (areaRotation != m_builtAreaRotation || track != m_builtTrack)
        return refresh();
    // The rebuild's last step was the move to where it was built: the step from there to the new place follows it
    // (on a pipe too, its turns and slides being about and along one axis).
    const Step by = moveStep(to - m_builtMove, track);
    // The step runs from where the assembly was built, not from the previous move, and replaces
    // the last shift. Built at x = 15, moves to 40 and then to 20 give shifts of 25 and then 5, so
    // rounding errors don't add up.
    const std::array<double, 16> step = stepMatrix(by.translation, by.rotation, by.origin);
    m_shift->SetMatrix(step.data());
    shiftActors(m_shift);
    // The guides take the whole position, not the difference, because placeGuides sets their place
    // afresh.
    placeGuides(to, track);
    double number[3];
    // The label's height is taken off before the step and added after it. Otherwise a turn round a
    // pipe would turn that offset too, and the number would end up beside the marker instead of
    // above it.
    const double below[3] = {m_builtNumberPosition[0], m_builtNumberPosition[1] - labelHeight,
                             m_builtNumberPosition[2]};
    m_shift->TransformPoint(below, number);
    numberActor()->SetPosition(number[0], number[1] + labelHeight, number[2]);
    emitTransformationApplied();
    return true;
}

// Turns a distance in the scene's x and z into the step that covers it. Any y in the move is
// ignored. With an active track the radius is positive and finite, as readPipeTrack ensures, so
// the division holds.
ProbeVTK::Step ProbeVTK::moveStep(const Point3f& move, const PipeTrack& track)
{
    Step step;
    if (!track.on) {
        step.translation = Point3f(move.x(), 0.0f, move.z());
        return step;
    }
    const int along = track.axis;
    // The track's axis is 0 for a pipe along x and 2 for one along z; the remaining horizontal
    // axis is the one wound round the pipe.
    const int across = along == 2 ? 0 : 2;
    // Turning by the arc on the face's radius; the sense that carries the face's top line towards +x (about z) or
    // +z (about x), mirrored below the axis.
    const double sense = along == 2 ? -track.side : track.side;
    // Arc length over radius, in degrees. With a radius of 100, axis 2 and side 1, a move of
    // 157.08 in x gives -90 about z, which carries the top line towards +x. The remainder drops
    // full turns and keeps the sign.
    const double degrees = std::fmod(sense * double(move[across]) / track.radius * 180.0 / M_PI, 360.0);
    step.origin = track.axisPoint;
    // The translation starts as the axis point, the same as the origin, so with no move the two
    // are equal and the rotation is zero. Just the component along the pipe is added to it.
    step.translation = track.axisPoint;
    step.translation[along] += move[along];
    step.rotation[along] = float(degrees);
    return step;
}

// Compares exactly, without a tolerance: a needless difference costs a rebuild in move(), whereas
// an overlooked one would leave the probe on the wrong face.
bool ProbeVTK::PipeTrack::operator==(const PipeTrack& other) const
{
    return on == other.on && axis == other.axis && axisPoint == other.axisPoint && radius == other.radius &&
           side == other.side;
}

// Tells which cylinder the probe travels on: its axis, radius and side. It's off for a plate, and
// moves are then straight. Missing parameters throw to the caller, which also provides the
// transaction.
ProbeVTK::PipeTrack ProbeVTK::readPipeTrack() const
{
    PipeTrack track;
    const config::Part* part = partOf(m_fileId);
    if (!part->partGeometry.isPipe())
        return track;
    const double radius = part->radius.get().value();
    const double thickness = part->thickness.get().value();
    const bool inside = part->partGeometry.isInsidePipe();
    bool convex = false;
    try {
        convex = probeOf(m_probeName, m_fileId)->wedge()->contactSurface.isConvex();
    } catch (const config::Wedge::WedgeNotFoundException&) {
        // Without a wedge the probe rides on the face it starts on.
        convex = inside;
    }
    // As the wedge position's turns: a convex face rides the bore, any other the outer face.
    track.radius = convex ? radius - thickness : radius;
    // Written as a negation so that a NaN is caught too. A convex contact face with a thickness
    // equal to the radius leaves a bore of 0; the track is then off and the probe moves as on a
    // plate.
    if (!(track.radius > 0.0) || !std::isfinite(track.radius))
        return PipeTrack();
    bool circumferential = false;
    // A part may have no weld holder or an empty one; the pipe then lies along z, as with a weld
    // that isn't circumferential.
    if (part->weldHolder && !part->weldHolder->children().isEmpty())
        circumferential = part->weld()->direction.get().value() == enums::Weld::Direction::CIRCUMFERENCE;
    track.on = true;
    track.axis = circumferential ? 0 : 2;
    // The datum at y = 0 is on the bore's lowest line for an inside pipe and on the outer face's
    // top line otherwise. With a radius of 100 and a thickness of 10 the axis lies at +90 or at
    // -100.
    track.axisPoint = Point3f(0.0f, float(inside ? radius - thickness : -radius), 0.0f);
    // -1 when the probe stands below the axis, 1 when it stands above; moveStep flips the sense of
    // the turn with it, so a positive move leads the same way in both cases.
    track.side = inside ? -1.0 : 1.0;
    return track;
}

// Sets the place outright and doesn't add to the last one, so it may be called repeatedly. The
// move is the whole way from the origin.
void ProbeVTK::placeGuides(const Point3f& move, const PipeTrack& track)
{
    for (int i = 2; i <= 3; ++i) {
        vtkActor* guide = actorAt(i);
        if (!track.on) {
            // A matrix left from an earlier place on a pipe would otherwise go on acting on top of
            // the position.
            guide->SetUserMatrix(nullptr);
            guide->SetPosition(double(move.x()), 0.0, double(move.z()));
            continue;
        }
        // Round the pipe like the probe: the turn after the area's own, which the guide's orientation holds.
        const Step step = moveStep(move, track);
        const std::array<double, 16> m = stepMatrix(step.translation, step.rotation, step.origin);
        auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
        matrix->DeepCopy(m.data());
        // The matrix holds the whole step, so a position left from a plate has to be cleared or it
        // would count as well.
        guide->SetPosition(0.0, 0.0, 0.0);
        guide->SetUserMatrix(matrix);
    }
}

// Hands the same shift to the parts, unselected scans included, so a scan shown after a move
// stands in the right place. The base's version is called by name for the own actors, as a plain
// call would recurse.
void ProbeVTK::shiftActors(vtkLinearTransform* shift)
{
    if (m_wedge)
        m_wedge->shiftActors(shift);
    m_elements->shiftActors(shift);
    MultiObjMeasureVTK::shiftActors(shift);
    for (const auto& entry : m_scans)
        entry->scan->shiftActors(shift);
}

// Lays out the wedge and elements again and renews the labels, without reading the encoder
// position or placing anything anew.
bool ProbeVTK::lightRefresh()
{
    if (m_wedge)
        m_wedge->createFrom(m_probeName, m_fileId);
    m_elements->createFrom(m_probeName, m_fileId);
    // The elements laid out again lost their states: the active aperture is marked again, the scans' labels read
    // in the new unit.
    if (!m_standalone)
        markElements();
    for (const auto& entry : m_scans)
        entry->scan->refreshLabels();
    createMeasurements();
    applyTransformation();
    return true;
}

// Draws the two measurements of the present view mode from the marker's centre, so it has to
// follow whatever moves the marker. Modes 3 and 5 measure the offset from the datum, mode 1 the
// distance to the wedge's front edge; the modes not named here hide both.
void ProbeVTK::createMeasurements()
{
    MeasurementsVTK& labels = *measurements();
    const int mode = viewMode();
    if (mode == 0) {
        labels.setMeasurementVisible(0, false);
        labels.setMeasurementVisible(1, false);
        applyTransformation();
        return;
    }
    const Point3f c = markerCentre();
    // The offset round a pipe is an arc on the face the probe rides, about the pipe's axis, from the point of that
    // face at offset 0 (on an inside pipe the bore's, or the outer face below the datum).
    const MeasurementsVTK::ArcShape arc{m_ridden.on ? m_ridden.radius : m_partRadius,
                                        m_ridden.on ? m_ridden.axisPoint : m_pipeAxisPoint, m_pipeAxisDirection};
    const Point3f arcStart = m_isPipe && m_ridden.on ? m_ridden.zeroPoint() : Point3f::Zero();
    if (mode == 3) {
        if (!m_standalone) {
            const Point3f o = m_isPipe ? arcStart : Point3f::Zero();
            // Corner points of the way to the marker: b1 has its x alone, b2 its x and y. A marker
            // at (30, -5, -40) on a plate reads 30 across from the origin to b1 and 40 from b2 to
            // the marker.
            const Point3f b1(c.x(), 0.0f, 0.0f);
            const Point3f b2(c.x(), c.y(), 0.0f);
            const Point3f offset(0.0f, 100.0f, 0.5f);
            // On a pipe the height counts too, because a probe far round the pipe can be close to
            // the start in x.
            const bool across = m_isPipe ? double((b2 - o).squaredNorm()) >= minSquaredLength
                                         : double(c.x() * c.x()) >= minSquaredLength;
            if (!across)
                labels.setMeasurementVisible(0, false);
            else if (m_isPipe)
                labels.setArc(0, o, b2, offset, arc, MeasurementsVTK::TowardPlusZ);
            else
                labels.setDimension(0, o, b1, offset, MeasurementsVTK::TowardPlusZ);
            if (double((c - b2).squaredNorm()) >= minSquaredLength)
                labels.setDimension(1, b2, c, Point3f(-20.0f, 100.0f, 0.5f), MeasurementsVTK::Centred);
            else
                labels.setMeasurementVisible(1, false);
        }
    } else if (mode == 5) {
        if (!m_standalone) {
            // Keeps the marker's height, unlike b1 in mode 3: on a plate this is the straight line
            // in x and y, about 30.4 for a marker at (30, -5).
            const Point3f v(c.x(), c.y(), 0.0f);
            const Point3f offset(0.0f, 10.0f, 0.0f);
            if (double((v - arcStart).squaredNorm()) < minSquaredLength)
                labels.setMeasurementVisible(0, false);
            else if (m_isPipe)
                labels.setArc(0, arcStart, v, offset, arc, MeasurementsVTK::Centred);
            else
                labels.setDimension(0, Point3f::Zero(), v, offset, MeasurementsVTK::Centred);
            labels.setMeasurementVisible(1, false);
        }
    } else if (mode == 1) {
        // Hidden at first, so that each case below that draws nothing, a failed read included,
        // leaves no stale distance behind.
        labels.setMeasurementVisible(0, false);
        try {
            param::Transaction guard;
            config::Probe* probe = probeOf(m_probeName, m_fileId);
            const int type = int(probe->wedge()->type.get().value());
            const bool flat = type == 2;
            // Every wedge that isn't flat gets the distance. On a flat one it's drawn just for a
            // mono probe whose shape isn't 1.
            if (!flat || (probe->isMono() && int(probe->shape.get().value()) != 1)) {
                setMeasurementsEnabled(true);
                // The front edge of the contact face, from side 1 to side 2: the edge the distance is read to.
                const flc::ProbeWedge3D& geometry = probe->flcProbeWedge3D->get();
                const math::Point3d& w0 = geometry.outline[0];
                const math::Point3d& w3 = geometry.outline[3];
                if (w0 != w3) {
                    // The edge is taken down to the plane y = 0, so the distance is measured in
                    // plan and the height of the corners doesn't count.
                    const Point3f p(float(w0.x()), 0.0f, float(-w0.y()));
                    const Point3f q(float(w3.x()), 0.0f, float(-w3.y()));
                    // From the probe's reference on its face, not from the wedge's centre (an array's lies on that
                    // very edge): the middle of an array's element row, the point where a mono probe's beam
                    // leaves the wedge.
                    Point3f v(c.x(), 0.0f, c.z());
                    if (!geometry.elements.isEmpty()) {
                        // Mean of the first and last centre, the middle of the row; with a single
                        // element it's that element's own centre.
                        const math::Point3d middle =
                            (geometry.elements.first().centre + geometry.elements.last().centre) / 2.0;
                        const math::Point3d foot =
                            probe->isMono() ? exitPoint(geometry, middle, geometry.elements.first()) : middle;
                        v = Point3f(float(foot.x()), 0.0f, float(-foot.y()));
                    }
                    const Point3f pq = q - p;
                    const float length2 = pq.squaredNorm();
                    // Nearest point of the edge. For p = (10, 0, 0), q = (10, 0, -20) and v = (0,
                    // 0, -5), t is 100 / 400 = 0.25, f is (10, 0, -5) and the distance 10.
                    // Clamping keeps f on the edge when v lies beyond a corner. The length test
                    // covers corners that differ in height alone and so coincide in plan.
                    const float t = length2 > 0.0f ? std::clamp((v - p).dot(pq) / length2, 0.0f, 1.0f) : 0.0f;
                    const Point3f f = p + t * pq;
                    // The label is set off by half the edge plus 4, so an edge of 20 gives 14 and
                    // the dimension line is drawn clear of the wedge.
                    if (double((f - v).squaredNorm()) >= minSquaredLength)
                        labels.setDimension(0, v, f, Point3f(0.0f, 0.0f, std::sqrt(length2) / 2.0f + 4.0f),
                                            MeasurementsVTK::Centred);
                }
            }
        } catch (const param::ChildNotFoundException& e) {
            HLogger::error(QStringLiteral("ProbeVTK::createMeasurements failed... ") + e.message());
            return;
        } catch (const config::Wedge::WedgeNotFoundException&) {
            HLogger::error(QStringLiteral("ProbeVTK::createMeasurements no Wedge"));
            return;
        }
    } else {
        labels.setMeasurementVisible(0, false);
        labels.setMeasurementVisible(1, false);
    }
    labels.emitTransformationApplied();
    applyTransformation();
}

} // namespace zor::i3d
