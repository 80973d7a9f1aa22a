#pragma once

#include "math/GeometryTypes.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace zor::i3d {

// A rectangle in a plane y = const, cut into resolution x resolution quads, as VTK poly data.
class GridPlane
{
public:
    explicit GridPlane(int resolution);
    ~GridPlane();
    GridPlane(const GridPlane&) = delete;
    GridPlane& operator=(const GridPlane&) = delete;

    // Spans x from p0 by |p1.x - p0.x| and z from p0 by |p2.z - p0.z| at y = p0.y; node (i, j) is pointIndex(i, j).
    void build(const math::Point3f& p0, const math::Point3f& p1, const math::Point3f& p2);
    int pointIndex(int i, int j) const { return j + i * (m_resolution + 1); }
    int resolution() const { return m_resolution; }
    vtkSmartPointer<vtkPolyData> polyData() const;

private:
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_cells;
    vtkSmartPointer<vtkPolyData> m_surface;
    int m_resolution;
};

} // namespace zor::i3d
