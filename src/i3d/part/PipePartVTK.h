#pragma once

#include "i3d/object/PartVTK.h"

#include <vtkConeSource.h>
#include <vtkCylinderSource.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

namespace zor::i3d {

// A pipe: the outer and inner wall surfaces, the datum sphere and an arrow along the axis for the stream
// direction. The wall under the datum spans the depths 0 to -thickness: an outside pipe's axis lies one outside
// radius below the scanning surface, an inside pipe's one inside radius above it. The axis runs along x, or along
// z for an axial weld. Only the welds of each layer show, the layers having no extent.
class PipePartVTK : public PartVTK
{
public:
    PipePartVTK();
    ~PipePartVTK() override;

    void createFrom(const QString& fileName, double length) override;
    void setStreamDirectionVisible(bool visible) override;
    void updateGeometry() override;

    vtkCylinderSource* outerCylinder() const { return m_outerCylinder; }
    vtkCylinderSource* innerCylinder() const { return m_innerCylinder; }
    vtkConeSource* streamArrow() const { return m_streamArrow; }

protected:
    void dimensionEnds(math::Point3f& from, math::Point3f& to) const override;

private:
    vtkSmartPointer<vtkCylinderSource> m_outerCylinder;
    vtkSmartPointer<vtkCylinderSource> m_innerCylinder;
    vtkSmartPointer<vtkConeSource> m_streamArrow;
    // The walls' and the arrow's own placement, under the object's: set whole at each build, never accumulated.
    vtkSmartPointer<vtkTransform> m_wallPlacement[3];
};

} // namespace zor::i3d
