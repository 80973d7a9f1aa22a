#pragma once

#include "i3d/object/PartVTK.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace zor::i3d {

class GridPlane;

// A flat part: the square of the scanning surface (a 6 x 6 grid and its outline) at y = 0 with the weld along z
// through x = 0, and the datum sphere. Its thickness label follows the unit system.
class PlatePartVTK : public PartVTK
{
public:
    PlatePartVTK();
    ~PlatePartVTK() override;

    // Re-formats the thickness label; true.
    bool lightRefresh() override;
    void createFrom(const QString& fileName, double length) override;
    // A plate has no stream.
    void setStreamDirectionVisible(bool) override {}
    void updateGeometry() override;

    vtkPoints* outlinePoints() const { return m_points; }
    GridPlane* gridPlane() const { return m_gridPlane.get(); }

protected:
    void dimensionEnds(math::Point3f& from, math::Point3f& to) const override;

private:
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_lines;
    std::unique_ptr<GridPlane> m_gridPlane;
};

} // namespace zor::i3d
