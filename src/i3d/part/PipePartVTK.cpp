#include "i3d/part/PipePartVTK.h"

#include "config/part/Part.h"
#include "i3d/object/ConfigLookup.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

namespace zor::i3d {

namespace {

void setWallLook(vtkProperty* p, double r, double g, double b, double ambient, double lineWidth)
{
    p->SetColor(r, g, b);
    p->SetOpacity(0.5);
    p->SetAmbient(ambient);
    p->SetAmbientColor(0.6, 0.6, 0.6);
    p->SetEdgeColor(1.0, 1.0, 1.0);
    p->EdgeVisibilityOn();
    p->SetLineWidth(float(lineWidth));
    p->ShadingOff();
}

} // namespace

PipePartVTK::PipePartVTK()
    : m_outerCylinder(vtkSmartPointer<vtkCylinderSource>::New())
    , m_innerCylinder(vtkSmartPointer<vtkCylinderSource>::New())
    , m_streamArrow(vtkSmartPointer<vtkConeSource>::New())
{
    auto sphere = vtkSmartPointer<vtkSphereSource>::New();
    sphere->SetCenter(0.0, 0.0, 0.0);
    sphere->SetRadius(2.0);
    vtkActor* datum = createActor();
    m_mapper->SetInputConnection(sphere->GetOutputPort(0));
    datum->GetProperty()->SetColor(1.0, 1.0, 0.0);
    datum->GetProperty()->SetOpacity(0.5);
    datum->GetProperty()->SetSpecularPower(5.0);

    for (vtkCylinderSource* wall : {m_outerCylinder.Get(), m_innerCylinder.Get()}) {
        wall->SetCenter(0.0, 0.0, 0.0);
        wall->SetResolution(100);
        wall->CappingOff();
    }
    vtkActor* outer = createActor();
    m_mapper->SetInputConnection(m_outerCylinder->GetOutputPort(0));
    setWallLook(outer->GetProperty(), 0.6, 0.6, 0.6, 0.9, 3.0);
    vtkActor* inner = createActor();
    m_mapper->SetInputConnection(m_innerCylinder->GetOutputPort(0));
    setWallLook(inner->GetProperty(), 0.2, 0.2, 0.2, 0.6, 2.0);

    m_streamArrow->SetCenter(0.0, 0.0, 0.0);
    m_streamArrow->SetResolution(40);
    m_streamArrow->Update();
    vtkActor* arrow = createActor();
    m_mapper->SetInputConnection(m_streamArrow->GetOutputPort(0));
    vtkProperty* a = arrow->GetProperty();
    a->SetColor(0.0, 0.0, 0.2);
    a->SetAmbient(0.6);
    a->SetAmbientColor(0.0, 0.0, 0.6);
    a->SetOpacity(0.5);
    a->SetEdgeColor(0.0, 0.0, 0.5);
    a->SetSpecularPower(5.0);
    a->ShadingOff();

    // The sources stand along y (walls) and x (arrow): turned to the axis along x.
    for (int i = 0; i < 3; ++i) {
        m_wallPlacement[i] = vtkSmartPointer<vtkTransform>::New();
        m_wallPlacement[i]->PreMultiply();
        if (i < 2)
            m_wallPlacement[i]->RotateZ(90.0);
        else
            m_wallPlacement[i]->RotateY(90.0);
        vtkActor* actor = actorAt(i + 1);
        actor->SetUserTransform(m_wallPlacement[i]);
        actor->UseBoundsOff();
    }
}

PipePartVTK::~PipePartVTK() = default;

void PipePartVTK::createFrom(const QString& fileName, double length)
{
    try {
        param::Transaction guard;
        config::Part* part = partOf(fileName);
        m_dimensions.thickness = part->thickness.get().value();
        m_dimensions.hazWidth = part->haz.get().value();
        // A stale radius is recalculated by its read.
        m_dimensions.radius = part->radius.get().value();
        m_dimensions.axialWeld = int(part->weld()->direction.get().value()) == enums::Weld::Direction::AXIAL;
        m_dimensions.insidePipe = int(part->partGeometry.get().value()) == enums::Part::Geometry::INSIDE_PIPE;
        m_dimensions.upStream = int(part->streamDirection.get().value()) == enums::Part::Stream::UP_STREAM;
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("PipePartVTK::createFrom failed... ") + e.message());
        return;
    }
    setExtents(length);
    updateGeometry();
}

void PipePartVTK::setStreamDirectionVisible(bool visible)
{
    actorAt(3)->SetVisibility(visible);
}

void PipePartVTK::updateGeometry()
{
    const PartDimensions& d = m_dimensions;
    const double height = d.extentMax - d.extentMin;
    // The sources clamp a wall thicker than the radius to a bore of radius 0.
    m_outerCylinder->SetRadius(d.radius);
    m_outerCylinder->SetHeight(height);
    m_innerCylinder->SetRadius(d.radius - d.thickness);
    m_innerCylinder->SetHeight(height);
    m_streamArrow->SetRadius(d.radius - d.thickness);
    m_streamArrow->SetHeight(height);
    m_streamArrow->Update();

    // A pipe's layers have no area: of each only the welds show.
    PartDimensions flat = d;
    flat.extentMax = 0.0;
    flat.extentMin = 0.0;
    makeSkips(flat);
    updateDimension();

    const double axisY = d.insidePipe ? d.radius - d.thickness : -d.radius;
    for (int i = 0; i < 3; ++i) {
        vtkTransform* t = m_wallPlacement[i];
        t->Identity();
        t->Translate(0.0, axisY, 0.0);
        if (i < 2)
            t->RotateZ(90.0);
        else
            t->RotateY(90.0);
        if (d.axialWeld)
            t->RotateX(90.0);
        else if (i == 2)
            t->RotateY(90.0);
        // The arrow's apex: +x up stream, -x down stream (+z, -z along an axial weld).
        if (i == 2 && d.upStream)
            t->RotateY(180.0);
        actorAt(i + 1)->Modified();
    }
    // The bore's wall takes the views' wire frame as the outer wall does, with one layer as with several: left a
    // surface, a pipe seen along its axis shows it edge on and draws no bore at all.
    actorAt(2)->GetProperty()->SetSpecularPower(1.0);
}

void PipePartVTK::dimensionEnds(math::Point3f& from, math::Point3f& to) const
{
    from = math::Point3f::Zero();
    to = math::Point3f(0.0f, float(-m_dimensions.thickness), 0.0f);
}

} // namespace zor::i3d
