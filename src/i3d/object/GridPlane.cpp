/*
 * Fills one poly data object with a regular grid of points and the quads between them. The
 * constructor ties the arrays to the surface once, and build() refills them in place, so a pointer
 * from polyData() stays valid and shows the latest grid.
 */
#include "i3d/object/GridPlane.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

namespace zor::i3d {

GridPlane::GridPlane(int resolution)
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_cells(vtkSmartPointer<vtkCellArray>::New())
    , m_surface(vtkSmartPointer<vtkPolyData>::New())
    , m_resolution(resolution)
{
    m_surface->SetPoints(m_points);
    m_surface->SetPolys(m_cells);
}

GridPlane::~GridPlane() = default;

// The absolute spans make the grid grow towards +x and +z from p0: with p0.x = 5, p1.x = 1 and
// resolution 2, the x values are 5, 7 and 9.
void GridPlane::build(const math::Point3f& p0, const math::Point3f& p1, const math::Point3f& p2)
{
    m_points->Reset();
    m_cells->Reset();
    const int r = m_resolution;
    // A grid of no cells is the one corner p0.
    const float stepX = r > 0 ? std::fabs(p1.x() - p0.x()) / float(r) : 0.0f;
    const float stepZ = r > 0 ? std::fabs(p2.z() - p0.z()) / float(r) : 0.0f;
    for (int i = 0; i <= r; ++i)
        for (int j = 0; j <= r; ++j)
            m_points->InsertNextPoint(double(p0.x() + stepX * float(i)), double(p0.y()),
                                      double(p0.z() + stepZ * float(j)));
    // Relies on the points having been inserted with j running fastest, as pointIndex() assumes.
    // At resolution 2 the first quad is 0, 3, 4, 1.
    for (int i = 1; i <= r; ++i) {
        for (int j = 1; j <= r; ++j) {
            const vtkIdType quad[4] = {pointIndex(i - 1, j - 1), pointIndex(i, j - 1), pointIndex(i, j),
                                       pointIndex(i - 1, j)};
            m_cells->InsertNextCell(4, quad);
        }
    }
    // Inserting does not advance the modification times, so without these calls the pipeline could
    // keep showing the previous grid.
    m_points->Modified();
    m_cells->Modified();
    m_surface->Modified();
}

vtkSmartPointer<vtkPolyData> GridPlane::polyData() const
{
    return m_surface;
}

} // namespace zor::i3d
