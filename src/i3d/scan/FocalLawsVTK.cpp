/*
 * Builds line geometry for the rays of a scan and hands it to one actor through a transform
 * filter. The constructor wires the point and cell arrays into the poly data once; each rebuild
 * empties and refills those same arrays, then updates the filter and reapplies the transformation.
 * Rays are read from the owning scan through a pointer that is not owned here, so the scan must
 * outlive this object.
 */
#include "i3d/scan/FocalLawsVTK.h"

#include "i3d/scan/ScanVTK.h"

#include <vtkPolyData.h>
#include <vtkProperty.h>

namespace zor::i3d {

FocalLawsVTK::FocalLawsVTK(ScanVTK* owner)
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_lines(vtkSmartPointer<vtkCellArray>::New())
    , m_owner(owner)
{
    m_points->SetDataTypeToFloat();
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(m_points);
    data->SetLines(m_lines);
    vtkSmartPointer<vtkActor> rays = createTransformedActor();
    transformFilter()->SetInputData(data);
    vtkProperty* property = rays->GetProperty();
    // The side is read once, at construction, so the colour and opacity stay as chosen here
    // through later rebuilds.
    if (owner->isTransmitSide()) {
        property->SetColor(0.0, 1.0, 0.5);
        property->SetOpacity(0.5);
    } else {
        property->SetColor(0.0, 0.5, 1.0);
        property->SetOpacity(0.8);
    }
    property->SetAmbient(0.6);
    property->SetLineWidth(1);
}

FocalLawsVTK::~FocalLawsVTK() = default;

bool FocalLawsVTK::lightRefresh()
{
    m_refreshPending = false;
    m_points->Reset();
    m_lines->Reset();
    const int n = m_owner->focalLawCount();
    const int v = m_owner->virtualBeamCount();
    // With no laws, or a law count that differs from the beam count, the arrays stay empty and
    // nothing is drawn.
    if (n != 0 && n == v) {
        m_selectedElement = -1;
        const auto insert = [this](const math::Point3f& p) {
            return m_points->InsertNextPoint(double(p.x()), double(p.y()), double(p.z()));
        };
        const auto line = [this](vtkIdType a, vtkIdType b) {
            const vtkIdType ids[2] = {a, b};
            m_lines->InsertNextCell(2, ids);
        };
        if (m_owner->isMonoPulseEcho()) {
            m_selectedElement = 0;
            const ReboundRay& beam = m_owner->virtualBeam(0);
            for (int k = 0; k < beam.points.size(); ++k) {
                const vtkIdType id = insert(beam.points.at(k).point);
                // Each point after the first is joined to the one before it, so three points give
                // the cells (0,1) and (1,2).
                if (k > 0)
                    line(id - 1, id);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                if (!(m_showAllLaws || (m_showSelectedLaw && i == m_selectedLaw)))
                    continue;
                const ScanVTK::FocalLawBeam& law = m_owner->focalLawBeam(i);
                for (int j = 0; j < int(law.elements.size()); ++j) {
                    const ScanVTK::ElementRecord& element = law.elements[std::size_t(j)];
                    if (!element.shown)
                        continue;
                    if (i == m_selectedLaw && j == law.middleShownElement)
                        m_selectedElement = j;
                    // The ray starts at the element itself: two traced points give three points
                    // and two lines, while an empty trace leaves a lone point without a line.
                    vtkIdType previous = insert(element.elementPoint);
                    for (const ReboundPoint& p : element.tracedRay) {
                        const vtkIdType id = insert(p.point);
                        line(previous, id);
                        previous = id;
                    }
                }
            }
        }
    }
    // Inserting does not mark the arrays as changed; without these calls the update could take its
    // earlier output as current.
    m_points->Modified();
    m_lines->Modified();
    transformFilterAt(0)->Update();
    applyTransformation();
    return true;
}

} // namespace zor::i3d
