/*
 * Draws the focus of each focal law as a coloured point, with a second point where the law's
 * second marker lies elsewhere. A refresh refills the points, colours and vertex cell that the
 * constructor attached to the poly data, then updates the filter and reapplies the transformation.
 * Points and colours are matched by index, so they must be added in pairs.
 */
#include "i3d/scan/FocusPointVTK.h"

#include "i3d/scan/ScanVTK.h"

#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

namespace zor::i3d {

namespace {

// Exact, and a NaN differs from everything.
bool differs(const math::Point3f& a, const math::Point3f& b)
{
    return !(a.x() == b.x() && a.y() == b.y() && a.z() == b.z());
}

} // namespace

FocusPointVTK::FocusPointVTK(ScanVTK* owner)
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_vertices(vtkSmartPointer<vtkCellArray>::New())
    , m_colours(vtkSmartPointer<vtkUnsignedCharArray>::New())
    , m_owner(owner)
{
    m_points->SetDataTypeToFloat();
    m_colours->SetNumberOfComponents(3);
    m_colours->SetName("color");
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(m_points);
    data->SetVerts(m_vertices);
    data->GetPointData()->SetScalars(m_colours);
    vtkSmartPointer<vtkActor> markers = createTransformedActor();
    transformFilter()->SetInputData(data);
    vtkProperty* property = markers->GetProperty();
    property->SetColor(1.0, 1.0, 0.0);
    property->SetOpacity(0.99);
    property->SetAmbient(0.6);
    property->SetPointSize(5);
}

FocusPointVTK::~FocusPointVTK() = default;

bool FocusPointVTK::refresh()
{
    m_refreshPending = false;
    m_points->Reset();
    m_vertices->Reset();
    m_colours->Reset();
    const int n = m_owner->focalLawCount();
    auto ids = vtkSmartPointer<vtkIdList>::New();
    for (int i = 0; i < n; ++i) {
        const ScanVTK::FocalLawBeam& law = m_owner->focalLawBeam(i);
        // A law without a focus adds neither point nor colour, so point ids do not correspond to
        // law indexes.
        if (law.noFocus)
            continue;
        const math::Point3f& f = law.tracedFocus;
        ids->InsertNextId(m_points->InsertNextPoint(double(f.x()), double(f.y()), double(f.z())));
        m_colours->InsertNextTypedTuple(focusColour.data());
        // Coinciding markers give one point only. Three laws, one without a focus and one with a
        // distinct second marker, end as three points and three colours.
        if (differs(law.secondMarker, law.tracedFocus)) {
            const math::Point3f& s = law.secondMarker;
            ids->InsertNextId(m_points->InsertNextPoint(double(s.x()), double(s.y()), double(s.z())));
            m_colours->InsertNextTypedTuple(innerFocusColour.data());
        }
    }
    // All points share one vertex cell; with no focus at all, no empty cell is added.
    if (ids->GetNumberOfIds() > 0)
        m_vertices->InsertNextCell(ids);
    // The arrays were refilled in place, so they must be marked as changed before the filter
    // updates.
    m_points->Modified();
    m_vertices->Modified();
    m_colours->Modified();
    transformFilterAt(0)->Update();
    applyTransformation();
    return true;
}

} // namespace zor::i3d
