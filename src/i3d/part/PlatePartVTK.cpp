/*
 * Builds the flat part: the constructor makes the grid, outline and datum once, and each build
 * sizes them from the part's data. createFrom fills m_dimensions and hands over to updateGeometry,
 * which moves the corners, rebuilds the grid, replaces the layers and renews the dimension.
 */
#include "i3d/part/PlatePartVTK.h"

#include "config/part/Part.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/object/GridPlane.h"
#include "i3d/part/SkipVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

namespace zor::i3d {

PlatePartVTK::PlatePartVTK()
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_lines(vtkSmartPointer<vtkCellArray>::New())
    , m_gridPlane(std::make_unique<GridPlane>(6))
{
    // A placeholder square until updateGeometry sets the real corners; the outline goes on using
    // these same points.
    m_points->SetNumberOfPoints(4);
    m_points->SetPoint(0, -100, 0, -100);
    m_points->SetPoint(1, 100, 0, -100);
    m_points->SetPoint(2, 100, 0, 100);
    m_points->SetPoint(3, -100, 0, 100);
    // The scanning surface looks as every layer's plane does.
    SkipVTK::addPlaneActors(*this, *m_gridPlane, m_points, m_lines);

    auto sphere = vtkSmartPointer<vtkSphereSource>::New();
    sphere->SetCenter(0.0, 0.0, 0.0);
    sphere->SetRadius(2.0);
    vtkActor* datum = createActor();
    m_mapper->SetInputConnection(sphere->GetOutputPort(0));
    vtkProperty* d = datum->GetProperty();
    d->SetColor(1.0, 1.0, 0.0);
    d->SetOpacity(0.5);
    d->SetSpecularPower(5.0);
}

PlatePartVTK::~PlatePartVTK() = default;

// The dimension is set again from the stored thickness, and only in view mode 1; the plane and the
// layers are not rebuilt.
bool PlatePartVTK::lightRefresh()
{
    updateDimension();
    return true;
}

void PlatePartVTK::createFrom(const QString& fileName, double length)
{
    try {
        param::Transaction guard;
        config::Part* part = partOf(fileName);
        m_dimensions.thickness = part->thickness.get().value();
        m_dimensions.hazWidth = part->haz.get().value();
        connectUnitSystem(this);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("PlatePartVTK::createFrom failed... ") + e.message());
        return;
    }
    setExtents(length);
    // The layers and their welds get this record too, so the pipe fields must hold plate values.
    m_dimensions.radius = 0.0;
    m_dimensions.insidePipe = false;
    m_dimensions.upStream = false;
    m_dimensions.axialWeld = false;
    updateGeometry();
}

void PlatePartVTK::updateGeometry()
{
    const float m = float(m_dimensions.extentMin), big = float(m_dimensions.extentMax);
    const math::Point3f c[4] = {{m, 0, m}, {big, 0, m}, {big, 0, big}, {m, 0, big}};
    for (int i = 0; i < 4; ++i)
        m_points->SetPoint(i, double(c[i].x()), double(c[i].y()), double(c[i].z()));
    // vtkPoints::SetPoint does not mark the points as changed; without this call the outline could
    // stay at its old size on screen.
    m_points->Modified();
    m_gridPlane->build(c[0], c[1], c[2]);
    // Each layer's plane covers the whole square at its depth.
    makeSkips(m_dimensions);
    updateDimension();
}

void PlatePartVTK::dimensionEnds(math::Point3f& from, math::Point3f& to) const
{
    // At the far edge of the square.
    const float z = float(m_dimensions.extentMax);
    // Thickness 20 and length 150 give the ends (0, 0, 150) and (0, -20, 150).
    from = math::Point3f(0.0f, 0.0f, z);
    to = math::Point3f(0.0f, float(-m_dimensions.thickness), z);
}

} // namespace zor::i3d
