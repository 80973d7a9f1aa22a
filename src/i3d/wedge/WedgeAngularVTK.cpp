/*
 * Builds the solid of a probe wedge as three poly data (faces, smooth faces and lines) that share
 * one point array. createFrom copies the configuration into a Source, and build turns that into 18
 * fixed points, with more appended for a curved contact face. Cells name points by id, so the
 * numbering must hold throughout: 0 to 9 are the body, 14 to 17 the probe's footprint, and 10 to
 * 13 the same footprint moved by the inset. Both methods clear first, so a failed read leaves
 * nothing of an earlier wedge.
 */
#include "i3d/wedge/WedgeAngularVTK.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "math/GeometryUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QDebug>

#include <Eigen/Geometry>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace zor::i3d {

using math::Point3f;

namespace {

// Swaps y and z and negates both: (1, 2, 3) becomes (1, -3, -2). This is a mirroring, so the
// turning sense of a polygon is reversed in the scene.
Point3f scenePoint(const math::Point3d& p)
{
    return Point3f(float(p.x()), float(-p.z()), float(-p.y()));
}

void addCell(vtkCellArray* cells, std::initializer_list<vtkIdType> ids)
{
    cells->InsertNextCell(vtkIdType(ids.size()), ids.begin());
}

Point3f pointAt(vtkPoints* points, vtkIdType id)
{
    double p[3];
    points->GetPoint(id, p);
    return Point3f(float(p[0]), float(p[1]), float(p[2]));
}

vtkIdType append(vtkPoints* points, const Point3f& p)
{
    return points->InsertNextPoint(double(p.x()), double(p.y()), double(p.z()));
}

// The patches of a curved contact face, swept about an axis through the curvature centre, parallel to x (axial)
// or to z (circumferential).
struct CurvedFaces
{
    // Borrowed, not owned. The strips append to it, behind the 18 fixed points.
    vtkPoints* points;
    Point3f c;
    double r;
    // Divides the arc in the step methods, so it must not be 0.
    int n;
    bool convex;

    // Measured from y towards z, the same way axialPoint lays out its angle, so a sweep that
    // starts at this angle starts in the direction of q.
    double axialAngle(const Point3f& q) const { return std::atan2(double(q.z() - c.z()), double(q.y() - c.y())); }
    double circAngle(const Point3f& q) const { return std::atan2(double(q.y() - c.y()), double(q.x() - c.x())); }
    Point3f axialPoint(float x, double angle) const
    {
        return Point3f(x, float(double(c.y()) + r * std::cos(angle)), float(double(c.z()) + r * std::sin(angle)));
    }
    Point3f circPoint(double angle, float z) const
    {
        return Point3f(float(double(c.x()) + r * std::cos(angle)), float(double(c.y()) + r * std::sin(angle)), z);
    }
    bool halfCircle(const Point3f& p1, const Point3f& p2) const
    {
        // A chord as long as the diameter passes through the centre, so both ways round are
        // equally long and the step methods have to fix the side by the sign.
        return double((p2 - p1).norm()) == 2.0 * r && !convex;
    }
    double axialStep(const Point3f& p1, const Point3f& p2) const
    {
        // These angles run against axialAngle, so the step leads from p2 to p1. With p1 at -60 and
        // p2 at -120 degrees by axialAngle, they read -30 and 30 here; s is 60 / n, and n steps
        // from -120 end at -60.
        double s = (std::atan2(double(c.y() - p2.y()), double(c.z() - p2.z())) -
                    std::atan2(double(c.y() - p1.y()), double(c.z() - p1.z()))) /
                   n;
        if (s < 0 && halfCircle(p1, p2))
            s = -s;
        return s;
    }
    double circStep(const Point3f& p1, const Point3f& p2) const
    {
        // Both differences are reversed, which turns each angle by half a turn and leaves their
        // difference alone, so this step leads from p1 to p2, unlike the axial one. Points at 120
        // and 60 degrees read -60 and -120 and give -60 / n.
        double s = (std::atan2(double(c.y() - p2.y()), double(c.x() - p2.x())) -
                    std::atan2(double(c.y() - p1.y()), double(c.x() - p1.x()))) /
                   n;
        if (s > 0 && halfCircle(p1, p2))
            s = -s;
        return s;
    }

    // A band of n quads between two rails from a0 and b0, closed by the quad to c1 and c2; each rail gives its
    // i-th point. The ends are inserted anew, the corners 0..9 are not reused.
    template <class RailA, class RailB>
    void sweep(vtkCellArray* cells, const Point3f& a0, const Point3f& b0, RailA railA, RailB railB, const Point3f& c1,
               const Point3f& c2) const
    {
        // A sweep adds 2n + 4 points and n + 1 quads.
        vtkIdType a = append(points, a0), b = append(points, b0);
        for (int i = 1; i <= n; ++i) {
            const vtkIdType ai = append(points, railA(i));
            const vtkIdType bi = append(points, railB(i));
            addCell(cells, {b, a, ai, bi});
            a = ai;
            b = bi;
        }
        // The rails arrive at the far corners by calculation only. This last quad runs to the
        // given corners, so that rounding or a slightly different radius leaves no gap.
        addCell(cells, {b, a, append(points, c1), append(points, c2)});
    }

    // An edge from `from` towards `to` in n equal single-precision steps.
    static auto edge(const Point3f& from, const Point3f& to, int n)
    {
        // The lambda ignores its argument and moves on by one step at each call, so it must be
        // called exactly once for each i, in order, as sweep does. The rounding of the summed
        // steps is taken up by the closing quad.
        return [e = from, step = Point3f((to - from) / float(n))](int) mutable { return e += step; };
    }

    // The arcs p2 to p1 and p4 to p3 share the step taken from the first pair, so the two rails
    // stay in parallel. The sweep begins at p2 and p4 because axialStep leads that way.
    void axialStrip(vtkCellArray* cells, const Point3f& p1, const Point3f& p2, const Point3f& p3,
                    const Point3f& p4) const
    {
        const double s = axialStep(p1, p2), ta = axialAngle(p2), tb = axialAngle(p4);
        sweep(
            cells, p2, p4, [&](int i) { return axialPoint(p2.x(), ta + i * s); },
            [&](int i) { return axialPoint(p4.x(), tb + i * s); }, p1, p3);
    }

    // Joins the arc from p2 to p1 with the straight edge from p4 to p3. The arc is drawn at the x
    // of p1, so p1 and p2 need the same x.
    void axialSide(vtkCellArray* cells, const Point3f& p1, const Point3f& p2, const Point3f& p3,
                   const Point3f& p4) const
    {
        const double s = axialStep(p1, p2), ta = axialAngle(p2);
        sweep(
            cells, p2, p4, [&](int i) { return axialPoint(p1.x(), ta + i * s); }, edge(p4, p3, n), p1, p3);
    }

    // Begins at p1 and p3, the opposite end from axialStrip, to agree with the direction of
    // circStep.
    void circStrip(vtkCellArray* cells, const Point3f& p1, const Point3f& p2, const Point3f& p3,
                   const Point3f& p4) const
    {
        const double s = circStep(p1, p2), ta = circAngle(p1), tb = circAngle(p3);
        sweep(
            cells, p1, p3, [&](int i) { return circPoint(ta + i * s, p1.z()); },
            [&](int i) { return circPoint(tb + i * s, p3.z()); }, p2, p4);
    }

    // Here the arc is drawn at the z of p1, and the straight edge runs from p3 to p4.
    void circSide(vtkCellArray* cells, const Point3f& p1, const Point3f& p2, const Point3f& p3, const Point3f& p4) const
    {
        const double s = circStep(p1, p2), ta = circAngle(p1);
        sweep(
            cells, p1, p3, [&](int i) { return circPoint(ta + i * s, p1.z()); }, edge(p3, p4, n), p2, p4);
    }
};

// Rotation about x: y' = y cos t - z sin t, z' = y sin t + z cos t.
Point3f rotatedAboutX(const Point3f& p, float t)
{
    const float c = std::cos(t), s = std::sin(t);
    return Point3f(p.x(), p.y() * c - p.z() * s, p.y() * s + p.z() * c);
}

// An element corner widened by the offsets in the plane of the inclined probe face.
Point3f widened(const Point3f& p, float angle, float dx, float dz)
{
    // The axes are exchanged so that the tilt becomes a rotation about x; the corner is turned
    // level, shifted and turned back. At angle 0, dx moves it along z and dz against x: (10, 0, 5)
    // with dx -2 and dz 3 becomes (5, 0, -10), then (3, 0, -7), and returns as (7, 0, 3).
    Point3f q(p.z(), p.y(), -p.x());
    q = rotatedAboutX(q, -angle);
    q.x() += dx;
    q.z() += dz;
    q = rotatedAboutX(q, angle);
    return Point3f(-q.z(), q.y(), q.x());
}

} // namespace

WedgeAngularVTK::WedgeAngularVTK()
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_faceCells(vtkSmartPointer<vtkCellArray>::New())
    , m_smoothCells(vtkSmartPointer<vtkCellArray>::New())
    , m_lineCells(vtkSmartPointer<vtkCellArray>::New())
{
    for (int entry = 0; entry < 3; ++entry) {
        vtkSmartPointer<vtkActor> actor = createTransformedActor();
        auto data = vtkSmartPointer<vtkPolyData>::New();
        // One point array serves all three entries, so a point set in build moves faces, smooth
        // faces and lines together.
        data->SetPoints(m_points);
        if (entry == 0)
            data->SetPolys(m_faceCells);
        else if (entry == 1)
            data->SetPolys(m_smoothCells);
        else
            data->SetLines(m_lineCells);
        transformFilter()->SetInputData(data);
        transformFilter()->Update();
        vtkProperty* property = actor->GetProperty();
        property->SetColor(0.2, 0.5, 0.78);
        property->SetOpacity(0.8);
        property->SetAmbient(0.9);
        property->SetAmbientColor(0.2, 0.5, 0.78);
        if (entry == 0) {
            property->SetEdgeColor(0.2, 0.5, 0.78);
            property->SetLineWidth(2);
            property->EdgeVisibilityOn();
            property->SetInterpolationToFlat();
        } else if (entry == 1) {
            property->SetSpecularPower(5.8);
        } else {
            property->SetLineWidth(2);
            property->SetSpecularPower(5.6);
        }
    }
}

WedgeAngularVTK::~WedgeAngularVTK() = default;

void WedgeAngularVTK::clear()
{
    m_points->Reset();
    m_faceCells->Reset();
    m_smoothCells->Reset();
    m_lineCells->Reset();
    m_points->Modified();
    // Dimensions from an earlier wedge would otherwise stay on screen when the next build sets
    // none.
    for (int i = 0; i < measurementCount; ++i)
        m_measurements->setMeasurementVisible(i, false);
}

void WedgeAngularVTK::createFrom(const QString& probeName, const QString& fileId)
{
    clear();
    // Filled while the transaction is open. The guard ends with the try block, and build then
    // works from this alone.
    Source in;
    try {
        param::Transaction guard;
        config::Probe* probe = probeOf(probeName, fileId);
        if (!probe->flcProbeWedge3D->isValid())
            return;
        in.geometry = probe->flcProbeWedge3D->get();
        const config::Wedge* wedge = probe->wedge();
        in.type = int(wedge->type.get().value());
        in.shape = int(probe->shape.get().value());
        in.customize = bool(wedge->customizeWedge.get().value());
        in.contactSurface = int(wedge->contactSurface.get().value());
        in.offsetDim2 = probe->elementOffsetDim2->get().value();
        in.offsetDim1 = probe->elementOffsetDim1->get().value();
        in.cutAngle = wedge->cutAngle.get().value();
    } catch (const config::Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral("WedgeAngularVTK::createFrom no Wedge"));
        return;
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("WedgeAngularVTK::createFrom failed... ") + e.message());
        return;
    }
    build(in);
}

void WedgeAngularVTK::build(const Source& in)
{
    // Cells are only ever appended, so without this a direct second call would pile them up.
    clear();

    // The roof and the pocket, whatever the kind.
    addCell(m_faceCells, {4, 5, 6, 7});
    // The first four quads join the probe face 6 to 9 with 10 to 13; the last four are the pocket
    // walls between 10 to 13 and 14 to 17. The pairs are 12 and 14, 10 and 15, 11 and 17, 13 and
    // 16. The ids may be entered before the points exist.
    for (auto quad : {std::initializer_list<vtkIdType>{6, 7, 10, 11},
                      {7, 8, 12, 10},
                      {8, 9, 13, 12},
                      {9, 6, 11, 13},
                      {13, 16, 17, 11},
                      {15, 17, 11, 10},
                      {14, 15, 10, 12},
                      {14, 16, 13, 12}})
        addCell(m_smoothCells, quad);

    m_points->SetNumberOfPoints(18);
    if (in.type == 0) {
        m_flatWedge = true;
        // SetNumberOfPoints leaves the coordinates undefined, and the cells above already refer to
        // them. With all points at the origin those cells shrink to nothing.
        for (vtkIdType i = 0; i < 18; ++i)
            m_points->SetPoint(i, 0.0, 0.0, 0.0);
        m_points->Modified();
        return;
    }
    const auto& w = in.geometry.outline;
    auto set = [this](vtkIdType id, const Point3f& p) {
        m_points->SetPoint(id, double(p.x()), double(p.y()), double(p.z()));
    };
    for (int i = 0; i < 6; ++i)
        set(i, scenePoint(w[std::size_t(i)]));
    // In a flat wedge 6 and 7 coincide with 5 and 4, so the quad 4, 5, 6, 7 entered above has no
    // area.
    m_flatWedge = in.type == 2;
    set(6, scenePoint(m_flatWedge ? w[5] : w[6]));
    set(7, scenePoint(m_flatWedge ? w[4] : w[7]));
    set(8, scenePoint(w[8]));
    set(9, scenePoint(w[9]));

    // The path 1, 9, 6, 5, 0 is left open; the line from 0 to 1 is added further down for the
    // plane contact face only.
    for (auto line : {std::initializer_list<vtkIdType>{1, 9}, {9, 6}, {6, 5}, {5, 0}})
        addCell(m_lineCells, line);

    // The probe's footprint: its element row widened by the offsets, in the plane of the probe face.
    Point3f a, b, c, d;
    const QVector<flc::ElementGeometry>& elements = in.geometry.elements;
    if (elements.isEmpty()) {
        qDebug() << "WedgeVTK::createFrom(const config::Probe* pProbe) => 0 element";
        // No footprint to draw: the pocket closes at the centre of the probe face.
        const Point3f centre =
            (pointAt(m_points, 6) + pointAt(m_points, 7) + pointAt(m_points, 8) + pointAt(m_points, 9)) / 4.0f;
        a = b = c = d = centre;
    } else {
        // The elements may be listed towards falling x. The start must be the end with the smaller
        // x, because the offsets below push start corners towards smaller x and end corners
        // towards larger x. A single element counts as forward.
        const bool forward = elements.size() == 1 || elements.last().corners[1].x() > elements.first().corners[0].x();
        const flc::ElementGeometry& start = forward ? elements.first() : elements.last();
        const flc::ElementGeometry& end = forward ? elements.last() : elements.first();
        const float angle = float(in.cutAngle * M_PI / 180.0);
        const float o1 = float(in.offsetDim1), o2 = float(in.offsetDim2);
        // At angle 0 with o1 = 1 and o2 = 2, a corner a at (10, 0, 5) moves out to (9, 0, 3), and
        // a corner c at (30, 0, 8) to (31, 0, 10).
        a = widened(scenePoint(start.corners[0]), angle, -o2, o1);
        b = widened(scenePoint(end.corners[1]), angle, -o2, -o1);
        c = widened(scenePoint(end.corners[2]), angle, o2, -o1);
        d = widened(scenePoint(start.corners[3]), angle, o2, o1);
    }
    set(15, b);
    set(17, c);
    set(14, a);
    set(16, d);
    const double inset = in.geometry.probeInset;
    // Points 14 to 17 are already set, so only 10 to 13 take the move. Without an inset both sets
    // coincide and the pocket walls have no area.
    if (inset > 0) {
        // The order of the factors decides the side: with d - a along z and b - a along x, the
        // normal points to positive y.
        const Point3f u = (d - a).cross(b - a).normalized();
        const Point3f move = float(inset) * u;
        a += move;
        b += move;
        c += move;
        d += move;
    }
    set(10, b);
    set(11, c);
    set(12, a);
    set(13, d);

    if (in.shape == 1)
        addCell(m_faceCells, {16, 17, 15, 14});

    Point3f p[10];
    // Copied out before the strips make the point array grow.
    for (int i = 0; i < 10; ++i)
        p[i] = pointAt(m_points, i);
    const CurvedFaces curved{m_points, scenePoint(in.geometry.curvatureReference), in.geometry.radius, arcSegments,
                             in.contactSurface == 3 || in.contactSurface == 4};
    switch (in.contactSurface) {
    case 0:
        addCell(m_faceCells, {0, 1, 2, 3});
        addCell(m_faceCells, {0, 1, 9, 6, 5});
        addCell(m_faceCells, {2, 3, 4, 7, 8});
        addCell(m_faceCells, {0, 3, 4, 5});
        addCell(m_faceCells, {1, 2, 8, 9});
        addCell(m_lineCells, {0, 1});
        break;
    case 1:
    case 3:
        addCell(m_faceCells, {0, 1, 9, 6, 5});
        addCell(m_faceCells, {2, 3, 4, 7, 8});
        // The contact face is swept between the arcs 3 to 0 and 2 to 1. The two side calls fill
        // between these arcs and the straight edges 4 to 5 and 8 to 9.
        curved.axialStrip(m_faceCells, p[0], p[3], p[1], p[2]);
        curved.axialSide(m_smoothCells, p[0], p[3], p[5], p[4]);
        curved.axialSide(m_smoothCells, p[1], p[2], p[9], p[8]);
        break;
    case 2:
    case 4:
        addCell(m_faceCells, {0, 3, 4, 5});
        addCell(m_faceCells, {1, 2, 8, 9});
        curved.circStrip(m_faceCells, p[1], p[0], p[2], p[3]);
        // This side ends at the straight edge 9 to 5 and the other at 8 to 4, so the corners at 6
        // and 7 remain open; the two triangles below close them.
        curved.circSide(m_smoothCells, p[1], p[0], p[9], p[5]);
        curved.circSide(m_smoothCells, p[2], p[3], p[8], p[4]);
        addCell(m_faceCells, {6, 7, 8, 9});
        addCell(m_smoothCells, {9, 6, 5});
        addCell(m_smoothCells, {8, 7, 4});
        break;
    default:
        // With another value the contact face and the sides are left out, while the roof and the
        // pocket remain.
        break;
    }
    // SetPoint and InsertNextCell do not mark the arrays as changed, so this tells the pipeline to
    // run again.
    m_points->Modified();
    m_faceCells->Modified();
    m_smoothCells->Modified();
    m_lineCells->Modified();

    // The geometry is complete by now; mode 0 merely skips the dimensions and the notification.
    if (m_viewMode == 0)
        return;
    if (m_viewMode == 1) {
        m_measurementsEnabled = true;
        // For a wedge that is not customized the dimensions stay hidden, as clear left them.
        if (in.customize) {
            MeasurementsVTK& m = *m_measurements;
            m.setDimension(0, p[0], p[1], {0, -3, 0}, MeasurementsVTK::Below);
            m.setDimension(1, p[1], p[2], {0, -3, 0}, MeasurementsVTK::LeftOf);
            m.setDimension(2, p[0], p[5], {4, 0, 0}, MeasurementsVTK::RightOf);
            const float back = (p[2] - p[8]).squaredNorm();
            // The back height is dropped when points 2 and 8 nearly meet (a squared distance below
            // 0.001 is about 0.03 in length) or when it would repeat the front height from 0 to 5.
            if (back < 0.001f || math::distance3f(p[2], p[8]) == math::distance3f(p[0], p[5]))
                m.setMeasurementVisible(3, false);
            else
                m.setDimension(3, p[2], p[8], {-4, 0, 0}, MeasurementsVTK::LeftOf);
            // An angle of 36 reads 36.0deg at corner 7; zero or a negative angle gets no label.
            if (in.cutAngle > 0)
                m.setLabel(4, p[7], QString::number(in.cutAngle, 'f', 1) + QStringLiteral("deg"), {10, 10, 0});
            else
                m.setMeasurementVisible(4, false);
        }
    }
    emitTransformationApplied();
}

} // namespace zor::i3d
