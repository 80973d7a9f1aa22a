/*
 * Draws the gates of one scan with three line actors: the beam, the gated stretch of it and a
 * cross at the measured peak. loadGates turns the session's gate cursors into plain records and
 * connects the values it read to a refresh; rebuildGeometry turns the records into points and
 * lines along beams asked from the owner. refresh runs both steps, lightRefresh the second alone.
 * The point, line and colour arrays are tied to the actors once, in the constructor, so they are
 * emptied and refilled in place and never replaced.
 */
#include "i3d/scan/GateVTK.h"

#include "config/scan/Scan.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/scan/ScanVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/CursorList.h"
#include "session/Gate.h"

#include <vtkActor.h>
#include <vtkCellData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>

namespace zor::i3d {

namespace {

// Three unsigned char components let VTK take a tuple directly as red, green and blue, without a
// lookup table.
vtkSmartPointer<vtkUnsignedCharArray> colourArray()
{
    auto colours = vtkSmartPointer<vtkUnsignedCharArray>::New();
    colours->SetNumberOfComponents(3);
    colours->SetName("Colors");
    return colours;
}

// A poly data of the points and lines, coloured per cell when colours are given, fed to the actor made last.
void feed(MultiActorObjectVTK& owner, vtkPoints* points, vtkCellArray* lines, vtkUnsignedCharArray* colours)
{
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    data->SetLines(lines);
    // Cell scalars are matched to the lines by index, so the colour array must hold one tuple for
    // each line.
    if (colours)
        data->GetCellData()->SetScalars(colours);
    // Has to follow its own createTransformedActor() directly: called after all three actors
    // exist, it would feed the third one each time.
    owner.transformFilter()->SetInputData(data);
}

// Appends the ray's points and a line between each two that follow each other.
void appendPolyline(const ReboundRay& ray, vtkPoints* points, vtkCellArray* lines, vtkUnsignedCharArray* colours,
                    const unsigned char* colour)
{
    const vtkIdType first = points->GetNumberOfPoints();
    for (const ReboundPoint& p : ray.points)
        points->InsertNextPoint(double(p.point.x()), double(p.point.y()), double(p.point.z()));
    // An empty ray or one of a single point adds no line, and so no colour either.
    for (vtkIdType k = 1; k < ray.points.size(); ++k) {
        const vtkIdType ids[2] = {first + k - 1, first + k};
        lines->InsertNextCell(2, ids);
        if (colours)
            colours->InsertNextTypedTuple(colour);
    }
}

bool sameScan(const config::Scan& a, const config::Scan& b)
{
    // Compares the values that identify a scan, not the addresses of the two objects.
    return a.index.get().value() == b.index.get().value() &&
           a.probeNameTx.get().value() == b.probeNameTx.get().value() &&
           a.probeNameRx.get().value() == b.probeNameRx.get().value();
}

} // namespace

GateVTK::GateVTK(const ScanVTK& owner, bool twoProbe)
    : m_beamPoints(vtkSmartPointer<vtkPoints>::New())
    , m_gatePoints(vtkSmartPointer<vtkPoints>::New())
    , m_markerPoints(vtkSmartPointer<vtkPoints>::New())
    , m_gateLines(vtkSmartPointer<vtkCellArray>::New())
    , m_beamLines(vtkSmartPointer<vtkCellArray>::New())
    , m_markerLines(vtkSmartPointer<vtkCellArray>::New())
    , m_gateColours(colourArray())
    , m_markerColours(colourArray())
    , m_twoProbe(twoProbe)
    , m_owner(owner)
{
    vtkActor* beam = createTransformedActor();
    feed(*this, m_beamPoints, m_beamLines, nullptr);
    vtkProperty* b = beam->GetProperty();
    b->SetColor(1.0, 0.5, 0.0);
    b->SetOpacity(1.0);
    b->SetAmbient(0.9);
    b->SetDiffuse(0.5);
    // Every other bit is set and each is stretched four times: dashes of four pixels with gaps of
    // four.
    b->SetLineStipplePattern(0xAAAA);
    b->SetLineStippleRepeatFactor(4);
    b->SetLineWidth(2.0f);

    vtkActor* gate = createTransformedActor();
    feed(*this, m_gatePoints, m_gateLines, m_gateColours);
    gate->GetProperty()->SetLineWidth(3.0f);

    vtkActor* marker = createTransformedActor();
    feed(*this, m_markerPoints, m_markerLines, m_markerColours);
    marker->GetProperty()->SetLineWidth(15.0f);
}

GateVTK::~GateVTK() = default;

void GateVTK::loadGates(const QString& scanName, const QString& fileId)
{
    // Kept before anything can throw, so that refresh() can try the same scan again after a failed
    // load.
    m_fileId = fileId;
    m_scanName = scanName;
    m_records.clear();
    param::Transaction guard;
    config::Scan* scan = scanOf(scanName, fileId);
    scan->focalLawList.connectAffected(this, SLOT(slotRefresh()));
    scan->bouncePointListRx.connectAffected(this, SLOT(slotRefresh()));
    auto* cursors = dynamic_cast<session::CursorList*>((*sessionOf(fileId))[QStringLiteral("cursors")]);
    if (!cursors)
        throw param::ChildNotFoundException(sessionOf(fileId), QStringLiteral("cursors"));
    cursors->connectAffected(this, SLOT(slotRefresh()));
    const QList<param::Param*> items = cursors->param::Param::children();
    for (param::Param* item : items) {
        auto* cursor = dynamic_cast<session::Cursor*>(item);
        if (!cursor || int(cursor->cursorType.get().value()) != enums::CursorType::GATE)
            continue;
        try {
            if (!sameScan(*cursor->scan(), *scan))
                continue;
            const QList<session::CursorPos*> points = cursor->points();
            // The first point is the gate's start and the second its end; with fewer there is no
            // stretch to draw.
            if (points.size() < 2)
                continue;
            session::CursorPos& first = *points.at(0);
            session::CursorPos& second = *points.at(1);
            GateRecord r;
            r.focalLaw = first.focalLaw();
            // Two probes: the depth along the gate path, as the world z of the points.
            if (m_twoProbe) {
                r.start = first.computedCoordinate(0, 2);
                r.end = second.computedCoordinate(0, 2);
            } else {
                r.start = first.metalPath();
                r.end = second.metalPath();
            }
            // Without a peak the reference stays 0, which rebuildGeometry() takes as no cross.
            if (cursor->peakFound.get().value()) {
                if (m_twoProbe) {
                    r.reference = cursor->peak.computedCoordinate(0, 2);
                } else {
                    auto* gate = dynamic_cast<session::Gate*>(cursor);
                    // A gate triggered by the leading flank is measured at the flank, any other at
                    // its peak. A cursor that is no session::Gate also uses the peak.
                    const bool flank =
                        gate && int(gate->triggeredBy.get().value()) == enums::GateTriggerReferenceType::LEADING_FLANK;
                    r.reference =
                        flank ? gate->flank.metalPathLeaf().get().value() : cursor->peak.metalPathLeaf().get().value();
                }
            }
            const QRgb rgb = session::Cursor::rgbOf(int(cursor->color.get().value()));
            r.colour[0] = (unsigned char)qRed(rgb);
            r.colour[1] = (unsigned char)qGreen(rgb);
            r.colour[2] = (unsigned char)qBlue(rgb);
            // Appended after the last value was read, so a gate that throws halfway leaves no
            // partial record.
            m_records.append(r);
            first.focalLawLeaf().connectAffected(this, SLOT(slotRefresh()));
            first.metalPathLeaf().connectAffected(this, SLOT(slotRefresh()));
            second.metalPathLeaf().connectAffected(this, SLOT(slotRefresh()));
            cursor->color.connectAffected(this, SLOT(slotRefresh()));
            cursor->peak.connectAffected(this, SLOT(slotRefresh()));
        } catch (const Exception&) {
            // A gate whose scan or values cannot be read is left out; the others still show.
        }
    }
}

void GateVTK::rebuildGeometry()
{
    // Reset() empties the arrays but keeps their memory for the refill below.
    for (vtkPoints* p : {m_beamPoints.Get(), m_gatePoints.Get(), m_markerPoints.Get()})
        p->Reset();
    for (vtkCellArray* c : {m_beamLines.Get(), m_gateLines.Get(), m_markerLines.Get()})
        c->Reset();
    m_gateColours->Reset();
    m_markerColours->Reset();
    // The law index matters for sound-path gates alone; with two probes the gates all share the
    // owner's gate path.
    const int beams = m_twoProbe ? 0 : m_owner.virtualBeamCount();
    for (const GateRecord& r : m_records) {
        ReboundRay beam;
        if (m_twoProbe)
            beam = m_owner.gatePath();
        else if (r.focalLaw >= 0 && r.focalLaw < beams)
            beam = m_owner.virtualBeam(r.focalLaw).fromPath(m_owner.startPath());
        // A law index outside the owner's beams leaves the beam empty, and the gate then gets
        // neither stretch nor cross.
        if (beam.points.isEmpty())
            continue;
        // Each gate draws its own copy of its beam.
        appendPolyline(beam, m_beamPoints, m_beamLines, nullptr, nullptr);
        const double last = beam.points.last().path;
        // Keeps the gate on the beam: from 20 to 80 on a beam ending at 50 it is drawn from 20 to
        // 50. Wholly beyond the end, both limits become 50.
        const double s = std::min(r.start, last), e = std::min(r.end, last);
        appendPolyline(beam.fromPath(s).toPath(e), m_gatePoints, m_gateLines, m_gateColours, r.colour);
        if (r.reference > 0.0) {
            const ReboundRay upTo = beam.toPath(r.reference);
            if (upTo.points.isEmpty())
                continue;
            const math::Point3f p = upTo.points.last().point;
            const vtkIdType base = m_markerPoints->GetNumberOfPoints();
            // Three strokes through the point, one along each axis and 2 units long. Each adds two
            // points, so with base 6 the third stroke joins the ids 10 and 11.
            for (int axis = 0; axis < 3; ++axis) {
                for (float side : {-1.0f, 1.0f}) {
                    math::Point3f q = p;
                    q[axis] += side;
                    m_markerPoints->InsertNextPoint(double(q.x()), double(q.y()), double(q.z()));
                }
                const vtkIdType ids[2] = {base + 2 * axis, base + 2 * axis + 1};
                m_markerLines->InsertNextCell(2, ids);
                m_markerColours->InsertNextTypedTuple(r.colour);
            }
        }
    }
    // Inserting points, cells or tuples does not change VTK's modification time; without these
    // calls the pipeline could go on showing the old drawing.
    for (vtkPoints* p : {m_beamPoints.Get(), m_gatePoints.Get(), m_markerPoints.Get()})
        p->Modified();
    for (vtkCellArray* c : {m_beamLines.Get(), m_gateLines.Get(), m_markerLines.Get()})
        c->Modified();
    m_gateColours->Modified();
    m_markerColours->Modified();
}

bool GateVTK::refresh()
{
    // An empty file id means that loadGates() has not run yet.
    if (m_fileId.isEmpty())
        return false;
    try {
        loadGates(m_scanName, m_fileId);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("GateVTK::refresh failed... ") + e.message());
        emitObjectCorrupted();
        // Leaves before rebuildGeometry(): the records are already cleared, but the lines drawn
        // last stay on screen.
        return false;
    }
    rebuildGeometry();
    applyTransformation();
    return true;
}

// Redraws the records at hand without reading the session; the beams are still asked from the
// owner, so changed ones show.
bool GateVTK::lightRefresh()
{
    rebuildGeometry();
    applyTransformation();
    return true;
}

} // namespace zor::i3d
