/*
 * Turns the encoded set-up of an open file into slabs for strips, moves, coverage bands and
 * arrows, with a sphere at the origin. createFrom copies the parameters into m_plan, buildPlan
 * turns m_plan into points and cells, and createFrom then places the actors by the encoding area's
 * offset and rotation. The slabs share m_points, so a rebuild must reset the points together with
 * the six cell arrays that index them. The pipelines are wired once in the constructor; later
 * changes reach them through the arrays' modification times. Parameter changes are connected to
 * slotRefresh, and refresh reruns createFrom with the stored file name.
 */
#include "i3d/plan/ScanPlanVTK.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/object/ConfigLookup.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkAppendPolyData.h>
#include <vtkIdList.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace zor::i3d {

using math::Point3f;

namespace {

// Appends fresh points on every call, so no two polygons share a point id. The id buffer has four
// entries, which makes four the most corners a caller may pass; the two helpers below pass three
// and four.
void addPolygon(vtkPoints* points, vtkCellArray* cells, std::initializer_list<Point3f> corners)
{
    vtkIdType ids[4];
    int n = 0;
    for (const Point3f& c : corners)
        ids[n++] = points->InsertNextPoint(double(c.x()), double(c.y()), double(c.z()));
    cells->InsertNextCell(n, ids);
}

void addTriangle(vtkPoints* points, vtkCellArray* cells, const Point3f& a, const Point3f& b, const Point3f& c)
{
    addPolygon(points, cells, {a, b, c});
}

void addQuad(vtkPoints* points, vtkCellArray* cells, const Point3f& a, const Point3f& b, const Point3f& c,
             const Point3f& d)
{
    addPolygon(points, cells, {a, b, c, d});
}

// The bottom and the sides of every polygon of `tops`, `depth` below it, into `sides`.
void addSlabSides(vtkPoints* points, vtkCellArray* tops, vtkCellArray* sides, float depth)
{
    // The tops are only read and the new cells go into another array, so the cell count stays
    // fixed while points are being appended.
    auto top = vtkSmartPointer<vtkIdList>::New();
    for (vtkIdType cell = 0; cell < tops->GetNumberOfCells(); ++cell) {
        tops->GetCellAtId(cell, top);
        const vtkIdType n = top->GetNumberOfIds();
        // The id arrays below hold four entries, so a polygon of another size gets no slab.
        if (n < 3 || n > 4)
            continue;
        vtkIdType bottom[4];
        for (vtkIdType k = 0; k < n; ++k) {
            double p[3];
            points->GetPoint(top->GetId(k), p);
            bottom[k] = points->InsertNextPoint(p[0], p[1] - double(depth), p[2]);
        }
        // The bottom takes its corners backwards to face the other way from its top: ids 10, 11,
        // 12, 13 are stored as 13, 12, 11, 10.
        vtkIdType reversed[4];
        for (vtkIdType k = 0; k < n; ++k)
            reversed[k] = bottom[n - 1 - k];
        sides->InsertNextCell(n, reversed);
        // Each wall walks its top edge against the top polygon's direction, which keeps the
        // winding of adjoining faces consistent. The modulo closes the ring: on a quad, k = 3 is
        // joined to corner 0.
        for (vtkIdType k = 0; k < n; ++k) {
            const vtkIdType next = (k + 1) % n;
            const vtkIdType wall[4] = {top->GetId(next), top->GetId(k), bottom[k], bottom[next]};
            sides->InsertNextCell(4, wall);
        }
    }
}

} // namespace

ScanPlanVTK::ScanPlanVTK()
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_passCells(vtkSmartPointer<vtkCellArray>::New())
    , m_coverageCells(vtkSmartPointer<vtkCellArray>::New())
    , m_arrowCells(vtkSmartPointer<vtkCellArray>::New())
    , m_passSides(vtkSmartPointer<vtkCellArray>::New())
    , m_coverageSides(vtkSmartPointer<vtkCellArray>::New())
    , m_arrowSides(vtkSmartPointer<vtkCellArray>::New())
    , m_originMarker(vtkSmartPointer<vtkSphereSource>::New())
{
    m_points->SetDataTypeToFloat();
    m_originMarker->SetCenter(0.0, 0.0, 0.0);
    m_originMarker->SetRadius(0.1);
    // Tops and sides stay in separate cell arrays but use the same points; the append filter
    // merges them into one input, so each kind of piece needs a single actor. The transform filter
    // is wired straight after its actor is created, an order that must be kept.
    const auto entry = [this](vtkCellArray* cells, vtkCellArray* sides, double r, double g, double b, double opacity,
                              double ambient) {
        auto slabs = vtkSmartPointer<vtkAppendPolyData>::New();
        for (vtkCellArray* polys : {cells, sides}) {
            auto data = vtkSmartPointer<vtkPolyData>::New();
            data->SetPoints(m_points);
            data->SetPolys(polys);
            slabs->AddInputData(data);
        }
        vtkSmartPointer<vtkActor> actor = createTransformedActor();
        transformFilter()->SetInputConnection(slabs->GetOutputPort());
        vtkProperty* property = actor->GetProperty();
        property->SetColor(r, g, b);
        property->SetOpacity(opacity);
        property->SetAmbient(ambient);
        property->SetSpecularPower(5);
    };
    // The order of these calls fixes the entry numbers that setVisible (3, the marker) and
    // buildPlan (0 to 2, the slabs) rely on.
    entry(m_passCells, m_passSides, 1.0, 0.6, 0.16, 1.0, 0.3);
    entry(m_arrowCells, m_arrowSides, 1.0, 1.0, 1.0, 1.0, 0.8);
    entry(m_coverageCells, m_coverageSides, 0.1, 0.35, 0.49, 0.6, 0.8);
    vtkSmartPointer<vtkActor> origin = createTransformedActor();
    transformFilter()->SetInputConnection(m_originMarker->GetOutputPort());
    origin->GetProperty()->SetColor(0.0, 1.0, 0.0);
    origin->GetProperty()->SetSpecularPower(5);
}

ScanPlanVTK::~ScanPlanVTK() = default;

bool ScanPlanVTK::refresh()
{
    // The flag is cleared even when no file has been read yet; in that case there is nothing to
    // redraw and the call still reports true.
    m_refreshPending = false;
    if (!m_plan.fileName.isEmpty())
        createFrom(m_plan.fileName);
    return true;
}

void ScanPlanVTK::setVisible(const bool& on)
{
    // The base class call comes first, since it sets the flags of all the actors and would
    // otherwise hide the marker again.
    MultiActorObjectVTK::setVisible(on);
    if (!on)
        actorAt(3)->SetVisibility(true);
}

void ScanPlanVTK::createFrom(const QString& fileName)
{
    Point3f move = Point3f::Zero();
    Point3f turn = Point3f::Zero();
    try {
        param::Transaction guard;
        config::Config* config = configOf(fileName);
        config::Part& part = config->part();
        config::EncodersConfig& encoders = config->encoders();
        config::ScanList& scans = config->scans();
        config::Weld* weld = part.weld();
        // Connections are made only when the file name changes. refresh passes the stored name and
        // so skips this block instead of connecting the same parameters again.
        if (fileName != m_plan.fileName) {
            m_plan.fileName = fileName;
            part.partGeometry.connectAffected(this, SLOT(slotRefresh()));
            if (weld)
                weld->direction.connectAffected(this, SLOT(slotRefresh()));
            encoders.setup.connectAffected(this, SLOT(slotRefresh()));
            for (config::EncodersConfig::Encoder* axis : {&encoders.scanAxis, &encoders.indexAxis}) {
                axis->distance.connectAffected(this, SLOT(slotRefresh()));
                axis->start.connectAffected(this, SLOT(slotRefresh()));
                axis->step.connectAffected(this, SLOT(slotRefresh()));
            }
            encoders.indexAxis.encoderType.connectAffected(this, SLOT(slotRefresh()));
            encoders.encodingAreaCenterLineOffset.connectAffected(this, SLOT(slotRefresh()));
            encoders.encodingAreaCenterLinePosition.connectAffected(this, SLOT(slotRefresh()));
            encoders.encodingAreaRotation.connectAffected(this, SLOT(slotRefresh()));
            scans.connectAffected(this, SLOT(slotRefresh()));
        }
        // A part may have no weld, and then it counts as not axial. Only a pipe with an axial weld
        // gets a positive radius; -100 fails the > 0 test in buildPlan and leaves the index
        // positions flat.
        const bool axial = weld && int(weld->direction.get().value()) == 1;
        m_plan.pipeRadius = part.partGeometry.isPipe() && axial ? part.radius.get().value() : -100.0;
        if (!encoders.setup.isEncoded()) {
            m_plan.mode = 0;
        } else {
            m_plan.scanDistance = encoders.scanAxis.distance.get().value();
            m_plan.scanStart = encoders.scanAxis.start.get().value();
            // With the scan axis alone, distance 0 and step 1 make buildPlan's count floor(0 / 1)
            // + 1 = 1, a single strip at the index start.
            if (int(encoders.setup.get().value()) != 2) {
                m_plan.indexDistance = 0.0;
                m_plan.indexStart = encoders.indexAxis.start.get().value();
                m_plan.indexStep = 1.0;
                m_plan.mode = 1;
            } else {
                m_plan.indexDistance = encoders.indexAxis.distance.get().value();
                m_plan.indexStart = encoders.indexAxis.start.get().value();
                m_plan.indexStep = encoders.indexAxis.step.get().value();
                m_plan.mode = int(encoders.indexAxis.encoderType.get().value()) == 2 ? 3 : 2;
            }
            // The first scan of type 1 supplies the band width and the probe offsets; the break
            // keeps later ones from replacing them.
            for (int i = 0; i < scans.children().size(); ++i) {
                config::Scan* scan = scans[unsigned(i)];
                if (int(scan->type.get().value()) != 1)
                    continue;
                // The exits come in the scan's frame, the probe's turn already applied: their span along x is the
                // band's width seen along the index axis (a turned probe's narrower span), taken once.
                const auto exits = scan->interExitPointList.get();
                m_plan.bandWidth = config::Scan::InterExitPointList::maxExitX(exits) -
                                   config::Scan::InterExitPointList::minExitX(exits);
                const auto* probe = static_cast<const config::Probe*>(scan->probeNameTx.item());
                config::WedgePosition& position = *probe->wedgePos;
                m_plan.scanOffset = position.scanOffset.get().value();
                m_plan.indexOffset = position.indexOffset.get().value();
                position.scanOffset.connectAffected(this, SLOT(slotRefresh()));
                position.indexOffset.connectAffected(this, SLOT(slotRefresh()));
                scan->interExitPointList.connectAffected(this, SLOT(slotRefresh()));
                break;
            }
        }
        // The centre line position is negated because z runs against the scan position, and the
        // rotation about y changes sign as well.
        move = Point3f(float(encoders.encodingAreaCenterLineOffset.get().value()), 0.0f,
                       float(-encoders.encodingAreaCenterLinePosition.get().value()));
        turn = Point3f(0.0f, float(-encoders.encodingAreaRotation.get().value()), 0.0f);
    } catch (const zor::Exception& e) {
        // A dangling probe selection throws zor::Exception as a lookup does: the drawing stays.
        HLogger::error(QStringLiteral("ScanPlanVTK::createFrom failed...") + e.message());
        // Leaving here skips buildPlan and the transforms, so the points, cells and placement
        // already on screen are untouched.
        return;
    }
    m_originMarker->SetCenter(0.0, 0.0, 0.0);
    // The geometry is built in the plan's own frame. Placement follows, with the old transforms
    // cleared before this plan's move and turn go in.
    buildPlan();
    resetActorTransforms();
    transformActors(move, turn, Point3f::Zero());
}

// Works from m_plan alone, so a caller can change plan() and call this without a file. Mode 0
// skips the drawing but still runs the updates at the end, which clears an earlier plan from the
// view.
void ScanPlanVTK::buildPlan()
{
    m_points->Reset();
    m_passCells->Reset();
    m_coverageCells->Reset();
    m_arrowCells->Reset();
    m_passSides->Reset();
    m_coverageSides->Reset();
    m_arrowSides->Reset();
    const Plan& p = m_plan;
    if (p.mode != 0) {
        // Scan positions become negative z: start 10 and distance 100 give s0 = -10 and s1 = -110,
        // so s1 is the far end.
        const float s0 = float(-p.scanStart);
        const float s1 = float(-(p.scanStart + p.scanDistance));
        const double yEnd = p.indexStart + p.indexDistance;
        const float hw = float(p.bandWidth / 2.0);
        // Half the strip width follows the index step within 2 to 4. For steps from 8 to 12 this
        // leaves a gap of 4 between flat strips: step 10 gives u = 3 and 10 - 2 * 3 = 4.
        const float u = float(std::clamp((p.indexStep - 4.0) / 2.0, 2.0, 4.0));
        const bool manual = p.mode == 3;
        // A step that is not positive gives the first strip alone; a huge count is thinned.
        const double step = p.indexStep > 0.0 ? p.indexStep : 0.0;
        // The small term absorbs rounding: a distance of 0.3 with step 0.1 divides to just under
        // 3, and would otherwise lose its fourth strip. A start beyond the end gives no strips.
        const double count = p.indexStart > yEnd ? 0.0
                             : step > 0.0        ? std::floor((yEnd - p.indexStart) / step + 1e-9) + 1.0
                                                 : 1.0;
        // The cap keeps the conversion to an integer defined for enormous counts. The division
        // rounds up: 20001 strips give every = 3, so 0, 3, up to 19998 are drawn, and the last,
        // 20000, is added below.
        const long long strips = (long long)std::min(count, 1e15);
        const long long every = strips > maxStrips ? (strips - 1 + maxStrips - 3) / (maxStrips - 2) : 1;
        std::vector<long long> drawn;
        for (long long n = 0; n < strips; n += every)
            drawn.push_back(n);
        if (!drawn.empty() && drawn.back() != strips - 1)
            drawn.push_back(strips - 1);
        // On a pipe the index position is an arc length, and x is its sideways distance from the
        // centre line: radius 100 and y = 50 give 100 * sin(0.5), about 47.9.
        const auto across = [&p](double y) {
            return float(p.pipeRadius > 0.0 ? p.pipeRadius * std::sin(y / p.pipeRadius) : y);
        };
        for (const long long n : drawn) {
            const double y = p.indexStart + double(n) * step;
            // Tested against the full count, not the drawn list, so a thinned plan still shows the
            // move that leaves each drawn strip.
            const bool next = n + 1 < strips;
            const float x = across(y);
            // The strip starts u before s0 because the near-end moves occupy s0 + u to s0; the
            // far-end moves lie within its length, between s1 + u and s1.
            addQuad(m_points, m_passCells, {x - u, 1.1f, s0 + u}, {x + u, 1.1f, s0 + u}, {x + u, 1.1f, s1},
                    {x - u, 1.1f, s1});
            // The band is the strip's outline shifted by the probe's offsets; the scan offset is
            // subtracted because z runs backwards.
            const float xl = x - hw + float(p.indexOffset);
            const float xr = x + hw + float(p.indexOffset);
            const float zn = s0 + u - float(p.scanOffset);
            const float zf = s1 - float(p.scanOffset);
            addQuad(m_points, m_coverageCells, {xl, 1.0f, zn}, {xr, 1.0f, zn}, {xr, 1.0f, zf}, {xl, 1.0f, zf});
            // Parity comes from the true strip number, so thinning does not change a strip's
            // direction. Even strips run from s0 to s1 and odd ones back; with a manual index
            // encoder they all run from s0.
            const bool even = n % 2 == 0;
            if (even || manual)
                addTriangle(m_points, m_arrowCells, {x - u, 1.2f, s0 + u}, {x + u, 1.2f, s0 + u}, {x, 1.2f, s0});
            else
                addTriangle(m_points, m_arrowCells, {x - u, 1.2f, s1}, {x + u, 1.2f, s1}, {x, 1.2f, s1 + u});
            if (!next)
                continue;
            if (!manual) {
                if (even)
                    addTriangle(m_points, m_arrowCells, {x - u, 1.2f, s1 + u}, {x - u, 1.2f, s1},
                                {x + u, 1.2f, s1 + u / 2});
                else
                    addTriangle(m_points, m_arrowCells, {x - u, 1.2f, s0}, {x - u, 1.2f, s0 + u},
                                {x + u, 1.2f, s0 + u / 2});
            }
            // The move ends flat at the strips' height, on a pipe too.
            const float x2 = across(y + step);
            // An even strip ends at the far side, so its move lies there. Odd strips, and all
            // strips in manual mode, have theirs at the near side.
            const bool far = even && !manual;
            const float za = far ? s1 + u : s0 + u;
            const float zb = far ? s1 : s0;
            addQuad(m_points, m_passCells, {x + u, 1.1f, za}, {x2 - u, 1.1f, za}, {x2 - u, 1.1f, zb},
                    {x + u, 1.1f, zb});
        }
    }
    // Sides come last, once the tops are complete, because each call covers just the cells present
    // at that moment.
    addSlabSides(m_points, m_passCells, m_passSides, slabDepth);
    addSlabSides(m_points, m_coverageCells, m_coverageSides, slabDepth);
    addSlabSides(m_points, m_arrowCells, m_arrowSides, slabDepth);
    // No plan (an unencoded set-up): one point and no cell, so that the transforms get data and draw nothing. It
    // lies at the centre of the origin marker, which moves with it, so no view's bounds change.
    if (m_points->GetNumberOfPoints() == 0)
        m_points->InsertNextPoint(0.0, 0.0, 0.0);
    // Inserting points and cells does not by itself raise their modification times; without these
    // calls the filters could keep their old output.
    m_points->Modified();
    for (vtkCellArray* cells : {m_passCells, m_coverageCells, m_arrowCells, m_passSides, m_coverageSides, m_arrowSides})
        cells->Modified();
    for (int i = 0; i < 3; ++i)
        transformFilterAt(i)->Update();
    applyTransformation();
    emitTransformationApplied();
}

} // namespace zor::i3d
