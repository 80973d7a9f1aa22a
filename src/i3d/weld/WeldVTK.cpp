/*
 * Holds what the concrete weld solids share: the section points, the dimension labels made on
 * demand, the colours and the steps around a build. beginBuild keeps the file and geometry,
 * findPart fetches the part, and finishBuild signals the redraw and places the solid once the
 * points are written. repeatBuild runs the same path again from what was kept. The actors made by
 * addActor all draw over m_points, so one rewritten point moves in each of them.
 */
#include "i3d/weld/WeldVTK.h"

#include "config/part/Part.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/part/PartDimensions.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <cmath>

namespace zor::i3d {

WeldVTK::WeldVTK(const double& margin)
    : m_margin(margin)
{}

WeldVTK::~WeldVTK()
{
    // The labels are a member and outlive this body, so their signals are cut before they could
    // reach a half-destroyed solid.
    if (m_measurements)
        disconnect(m_measurements.get(), nullptr, this, nullptr);
}

QList<vtkSmartPointer<vtkActor>> WeldVTK::actors() const
{
    QList<vtkSmartPointer<vtkActor>> all = MultiActorObjectVTK::actors();
    if (m_measurements && m_measurements->count() > 0)
        all += m_measurements->actors();
    return all;
}

void WeldVTK::applyTransformation()
{
    // Only a solid that shows its dimensions and is moved has labels to move: a rebuild in place makes no transform.
    if (m_measurements && m_viewMode != 0) {
        const bool placed = !m_position.isZero() || !m_rotation.isZero();
        // The second test catches a solid that was turned and is now back at zero, whose labels
        // have to turn back too. They are reset first because the transform starts from the
        // untransformed labels.
        if (placed || !m_appliedRotation.isZero()) {
            m_measurements->resetActorTransforms();
            m_measurements->transformActors(m_position, m_rotation, m_origin);
        }
    }
    MultiActorObjectVTK::applyTransformation();
}

void WeldVTK::createFrom(const QString&, const PartDimensions*) {}

double WeldVTK::finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

math::Point3f WeldVTK::sectionPoint(vtkPoints* points, vtkIdType id)
{
    const double* p = points->GetPoint(id);
    return math::Point3f(float(p[0]), float(p[1]), float(p[2]));
}

void WeldVTK::setSurfaceLook(vtkActor* actor) const
{
    vtkProperty* p = actor->GetProperty();
    if (m_margin == 0.0)
        p->SetColor(0.6, 0.6, 0.6);
    else
        p->SetColor(0.5, 0.0, 0.0);
    p->SetOpacity(0.5);
    p->SetAmbient(0.9);
    p->SetDiffuse(0.5);
    p->SetLineWidth(0.0f);
    p->SetSpecularPower(5.8);
    // Keeps the weld out of the renderer's visible bounds, so a camera reset does not frame it.
    actor->UseBoundsOff();
}

void WeldVTK::setEdgeLook(vtkActor* actor) const
{
    vtkProperty* p = actor->GetProperty();
    if (m_margin == 0.0) {
        p->SetColor(0.6, 0.6, 0.6);
        p->SetEdgeColor(0.8, 0.8, 0.8);
    } else {
        p->SetColor(0.5, 0.0, 0.0);
        p->SetEdgeColor(0.7, 0.0, 0.0);
    }
    p->SetOpacity(1.0);
    p->SetAmbient(0.9);
    p->SetDiffuse(0.5);
    p->SetLineWidth(2.0f);
    p->SetSpecularPower(5.6);
    actor->UseBoundsOff();
}

vtkActor* WeldVTK::addActor(vtkCellArray* cells, bool lines)
{
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(m_points);
    if (lines)
        data->SetLines(cells);
    else
        data->SetPolys(cells);
    vtkActor* actor = createActor();
    m_mapper->SetInputData(data);
    return actor;
}

// The label count is read once, when the labels are made: setMeasurementCount has to come before
// that and changes nothing afterwards.
MeasurementsVTK& WeldVTK::ensureMeasurements()
{
    if (!m_measurements) {
        m_measurements = std::make_unique<MeasurementsVTK>(m_measurementCount);
        connect(m_measurements.get(), &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);
        // A hidden solid's labels stay hidden until it shows again.
        if (!m_visible)
            m_measurements->setVisible(false);
    }
    return *m_measurements;
}

// createFrom is virtual, so the concrete solid builds. The geometry is only pointed to, not owned,
// and must still be alive when this runs.
bool WeldVTK::repeatBuild()
{
    if (m_geometry)
        createFrom(m_fileName, m_geometry);
    return true;
}

bool WeldVTK::beginBuild(const QString& fileName, const PartDimensions* geometry)
{
    m_fileName = fileName;
    m_geometry = geometry;
    return geometry != nullptr;
}

void WeldVTK::logOtherKind(const QString& solidClass, const config::Weld& weld)
{
    HLogger::error(solidClass + QStringLiteral("::createFrom failed... the weld is ") + weld.typeName() +
                   QStringLiteral(", which this solid does not draw"));
}

config::Part* WeldVTK::findPart(const QString& fileName)
{
    config::Part* part = partOf(fileName);
    // A pipe's labels keep the unit of their build.
    if (!part->partGeometry.isPipe())
        connectUnitSystem(this);
    return part;
}

void WeldVTK::finishBuild(double thickness, const PartDimensions& geometry)
{
    if (m_viewMode != 0)
        ensureMeasurements().emitTransformationApplied();
    // Writing coordinates into vtkPoints does not mark them as changed; without this call the
    // actors would keep drawing the old section.
    m_points->Modified();
    if (geometry.insidePipe) {
        // Upside down within the wall: the top bevels open to the bore.
        translate(math::Point3f(0.0f, float(-thickness), 0.0f));
        // The half turns about y and z equal one about x: left stays left, while y and z change
        // sign.
        rotate(math::Point3f(0.0f, 180.0f, 180.0f));
    }
    applyTransformation();
}

// The ids index the solid's points and must go round the outline, since VTK joins them in the
// given order.
void insertQuad(vtkCellArray* cells, vtkIdType a, vtkIdType b, vtkIdType c, vtkIdType d)
{
    const vtkIdType ids[4] = {a, b, c, d};
    cells->InsertNextCell(4, ids);
}

void insertLine(vtkCellArray* cells, vtkIdType a, vtkIdType b)
{
    const vtkIdType ids[2] = {a, b};
    cells->InsertNextCell(2, ids);
}

} // namespace zor::i3d
