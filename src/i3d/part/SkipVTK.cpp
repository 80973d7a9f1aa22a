/*
 * Makes one half-skip layer: a grid plane with its outline at the layer's lower depth, and a weld
 * body and envelope placed as the weld lies there. setGeometry must come first, since createFrom
 * uses the index, thickness and envelope width it stored. createFrom only chooses and places the
 * welds; PartVTK::createSkips calls their own createFrom afterwards.
 */
#include "i3d/part/SkipVTK.h"

#include "config/part/Part.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/object/GridPlane.h"
#include "i3d/weld/WeldDoubleUAsymetricVTK.h"
#include "i3d/weld/WeldDoubleVAsymetricVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace zor::i3d {

namespace {

void setPlaneLook(vtkActor* actor, double lineWidth)
{
    vtkProperty* p = actor->GetProperty();
    p->SetOpacity(0.3);
    p->SetAmbient(0.9);
    p->SetDiffuse(0.5);
    p->SetLineWidth(float(lineWidth));
    p->SetEdgeColor(1.0, 1.0, 1.0);
    p->EdgeVisibilityOn();
    // Leaves the actor out of the renderer's bounds, so it does not count when the camera is
    // fitted to the scene.
    actor->UseBoundsOff();
}

} // namespace

SkipVTK::SkipVTK()
    : m_points(vtkSmartPointer<vtkPoints>::New())
    , m_lines(vtkSmartPointer<vtkCellArray>::New())
    , m_gridPlane(std::make_unique<GridPlane>(6))
    , m_weldBody(std::make_unique<WeldVTK>(0.0))
    , m_weldEnvelope(std::make_unique<WeldVTK>(0.0))
{
    m_points->SetNumberOfPoints(4);
    for (vtkIdType i = 0; i < 4; ++i)
        m_points->SetPoint(i, 0.0, 0.0, 0.0);
    addPlaneActors(*this, *m_gridPlane, m_points, m_lines);
}

// The outline holds the caller's corner points, so moving them and calling Modified resizes it;
// the plane is resized through grid.build.
void SkipVTK::addPlaneActors(MultiActorObjectVTK& owner, GridPlane& grid, vtkPoints* corners, vtkCellArray* lines)
{
    grid.build({-100, 0, -100}, {100, 0, -100}, {100, 0, 100});
    vtkActor* plane = owner.createActor();
    owner.mapperAt(owner.actorCount() - 1)->SetInputData(grid.polyData());
    plane->GetProperty()->SetColor(0.5, 0.5, 0.5);
    setPlaneLook(plane, 3.0);

    const vtkIdType loop[5] = {0, 1, 2, 3, 0};
    lines->InsertNextCell(5, loop);
    auto outline = vtkSmartPointer<vtkPolyData>::New();
    outline->SetPoints(corners);
    outline->SetLines(lines);
    vtkActor* edge = owner.createActor();
    owner.mapperAt(owner.actorCount() - 1)->SetInputData(outline);
    edge->GetProperty()->SetColor(0.6, 0.6, 0.6);
    edge->GetProperty()->SetSpecularPower(5.0);
    setPlaneLook(edge, 1.0);
}

SkipVTK::~SkipVTK() = default;

void SkipVTK::setGeometry(const PartDimensions& geometry, const int& index)
{
    m_dimensions = geometry;
    m_skipIndex = index;
    updatePlane();
}

void SkipVTK::updatePlane()
{
    const double e0 = m_dimensions.extentMin, e1 = m_dimensions.extentMax;
    // Layer 2 at thickness 20 lies at y = -40. With both extents 0, as a pipe passes them, the
    // four corners fall on one point.
    const double y = -double(m_skipIndex) * m_dimensions.thickness;
    m_points->SetPoint(0, e0, y, e0);
    m_points->SetPoint(1, e1, y, e0);
    m_points->SetPoint(2, e1, y, e1);
    m_points->SetPoint(3, e0, y, e1);
    m_points->Modified();
    m_gridPlane->build(math::Point3f(float(e0), float(y), float(e0)), math::Point3f(float(e1), float(y), float(e0)),
                       math::Point3f(float(e1), float(y), float(e1)));
    applyTransformation();
}

void SkipVTK::createFrom(const QString& fileName)
{
    // The type is read before the old welds go, so a failed lookup keeps them.
    int type = 0;
    try {
        param::Transaction guard;
        type = int(partOf(fileName)->weld()->weldType.get().value());
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("SkipVTK::createFrom failed... ") + e.message());
        return;
    }
    // Pointers taken earlier from weldBody or weldEnvelope dangle from here on.
    m_weldBody.reset();
    m_weldEnvelope.reset();
    const double haz = m_dimensions.hazWidth;
    switch (type) {
    case enums::Weld::Type::NONE:
        m_weldBody = std::make_unique<WeldVTK>(0.0);
        m_weldEnvelope = std::make_unique<WeldVTK>(0.0);
        break;
    case enums::Weld::Type::SINGLE_U:
    case enums::Weld::Type::DOUBLE_U:
    case enums::Weld::Type::CUSTOM_U_J:
        m_weldBody = std::make_unique<WeldDoubleUAsymetricVTK>(0.0);
        m_weldEnvelope = std::make_unique<WeldDoubleUAsymetricVTK>(haz);
        break;
    default:
        m_weldBody = std::make_unique<WeldDoubleVAsymetricVTK>(0.0);
        m_weldEnvelope = std::make_unique<WeldDoubleVAsymetricVTK>(haz);
        break;
    }
    // Layer t holds the weld between -(t - 1)T and -tT: even layers turned upside down (y and z reversed).
    const int t = m_skipIndex;
    // With thickness 20, layer 2 gets depth 40 and turn -180: a weld point at y = -5 shows at -40
    // + 5 = -35. Layer 3 gets depth 40 and turn -360, so it is moved down but not turned over.
    const float depth = float(double(t - t % 2) * m_dimensions.thickness);
    const float turn = float(180 * (1 - t));
    for (WeldVTK* weld : {m_weldBody.get(), m_weldEnvelope.get()}) {
        // Both calls add to the stored placement, so they rely on the welds being new, with a
        // placement of zero.
        weld->translate(math::Point3f(0.0f, -depth, 0.0f));
        weld->rotate(math::Point3f(0.0f, turn, turn));
    }
}

void SkipVTK::setVisible(const bool& visible)
{
    MultiActorObjectVTK::setVisible(visible);
    m_weldBody->setVisible(visible);
    m_weldEnvelope->setVisible(visible);
}

// The list holds the current welds' actors, so it has to be fetched again after createFrom.
QList<vtkSmartPointer<vtkActor>> SkipVTK::actors() const
{
    return MultiActorObjectVTK::actors() + m_weldBody->actors() + m_weldEnvelope->actors();
}

} // namespace zor::i3d
