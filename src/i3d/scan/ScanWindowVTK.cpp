/*
 * Draws the region a scan covers as two actors whose poly data stay connected to the same four
 * point and cell arrays for the object's life. Each refresh empties the arrays, has one of the
 * fill methods put rays into a local sheet, turns neighbouring rays into quads and then pushes the
 * result through the transform filters. The divergence fill also writes the edge arrays itself, so
 * it has to run after resetDrawing and before finishDrawing.
 */
#include "i3d/scan/ScanWindowVTK.h"

#include "i3d/scan/ScanVTK.h"

#include <vtkPolyData.h>
#include <vtkProperty.h>

namespace zor::i3d {

using math::Point3f;

ScanWindowVTK::ScanWindowVTK(ScanVTK* owner)
    : m_ribbonPoints(vtkSmartPointer<vtkPoints>::New())
    , m_ribbonPolygons(vtkSmartPointer<vtkCellArray>::New())
    , m_edgePoints(vtkSmartPointer<vtkPoints>::New())
    , m_edgeLines(vtkSmartPointer<vtkCellArray>::New())
    , m_owner(owner)
{
    m_ribbonPoints->SetDataTypeToFloat();
    m_edgePoints->SetDataTypeToFloat();
    // The order of the two calls below fixes the entry numbers: finishDrawing addresses the
    // ribbon's filter as 0 and the edges' as 1.
    const auto entry = [this](vtkPoints* points, vtkCellArray* cells, bool polygons, double r, double g, double b,
                              double opacity, float width) {
        auto data = vtkSmartPointer<vtkPolyData>::New();
        data->SetPoints(points);
        if (polygons)
            data->SetPolys(cells);
        else
            data->SetLines(cells);
        vtkSmartPointer<vtkActor> actor = createTransformedActor();
        transformFilter()->SetInputData(data);
        vtkProperty* property = actor->GetProperty();
        property->SetColor(r, g, b);
        property->SetOpacity(opacity);
        property->SetAmbient(0.6);
        property->SetLineWidth(width);
    };
    entry(m_ribbonPoints, m_ribbonPolygons, true, 0.2, 0.35, 0.39, 0.5, 1.0f);
    entry(m_edgePoints, m_edgeLines, false, 0.1, 0.35, 0.49, 0.8, 3.0f);
}

ScanWindowVTK::~ScanWindowVTK() = default;

void ScanWindowVTK::fillBeamRays(ReboundRaySheet& sheet) const
{
    const int n = m_owner->virtualBeamCount();
    sheet.rays.clear();
    sheet.rays.reserve(n);
    for (int i = 0; i < n; ++i)
        sheet.rays.append(m_owner->virtualBeam(i).fromPath(m_owner->startPath()));
}

void ScanWindowVTK::fillDivergenceRays(ReboundRaySheet& sheet)
{
    sheet.rays.clear();
    const int n = m_owner->divergenceRayCount();
    for (int i = 0; i < n; ++i)
        sheet.rays.append(m_owner->divergenceRay(i));
    // Without this return the loop below would ask for ray -1 of an empty list.
    if (n == 0)
        return;
    for (const int i : {0, n - 1}) {
        const QVector<ReboundPoint>& points = sheet.rays.at(i).points;
        for (int k = 0; k < points.size(); ++k) {
            const Point3f& p = points.at(k).point;
            const vtkIdType id = m_edgePoints->InsertNextPoint(double(p.x()), double(p.y()), double(p.z()));
            if (k > 0) {
                const vtkIdType line[2] = {id - 1, id};
                m_edgeLines->InsertNextCell(2, line);
            }
        }
    }
}

void ScanWindowVTK::fillEnvelopeRays(ReboundRaySheet& sheet) const
{
    sheet.rays.clear();
    const int n = m_owner->envelopeRayCount();
    for (int i = 0; i < n; ++i)
        sheet.rays.append(m_owner->envelopeRay(i));
}

void ScanWindowVTK::resetDrawing()
{
    // Reset empties the arrays in place, so the poly data built in the constructor keep pointing
    // at them.
    m_ribbonPoints->Reset();
    m_ribbonPolygons->Reset();
    m_edgePoints->Reset();
    m_edgeLines->Reset();
}

void ScanWindowVTK::addQuads(ReboundRaySheet& sheet)
{
    sheet.buildQuads();
    for (const ReboundRaySheet::Quad& quad : qAsConst(sheet.quads)) {
        vtkIdType ids[4];
        for (int k = 0; k < 4; ++k)
            ids[k] =
                m_ribbonPoints->InsertNextPoint(double(quad[std::size_t(k)]->x()), double(quad[std::size_t(k)]->y()),
                                                double(quad[std::size_t(k)]->z()));
        m_ribbonPolygons->InsertNextCell(4, ids);
    }
}

void ScanWindowVTK::finishDrawing()
{
    // Inserting points and cells does not mark the arrays as changed, so without these calls the
    // Update below could keep the previous output.
    m_ribbonPoints->Modified();
    m_ribbonPolygons->Modified();
    m_edgePoints->Modified();
    m_edgeLines->Modified();
    transformFilterAt(0)->Update();
    transformFilterAt(1)->Update();
    applyTransformation();
}

bool ScanWindowVTK::refresh()
{
    m_refreshPending = false;
    resetDrawing();
    // A single-element beam without a divergence coefficient has no window to show.
    if (!(m_owner->isConventional() && m_owner->divergenceCoefficient() == 0) && !m_owner->isTransmitSide()) {
        ReboundRaySheet sheet;
        if (m_owner->isMonoPulseEcho())
            fillDivergenceRays(sheet);
        else if (m_owner->isTwoProbeConventional())
            fillEnvelopeRays(sheet);
        else if (m_owner->scanIsValid())
            fillBeamRays(sheet);
        addQuads(sheet);
    }
    // Runs for a skipped window too, so that a ribbon from an earlier refresh disappears.
    finishDrawing();
    return true;
}

} // namespace zor::i3d
