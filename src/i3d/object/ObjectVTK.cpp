#include "i3d/object/ObjectVTK.h"

#include <vtkActor.h>
#include <vtkPolyDataMapper.h>

namespace zor::i3d {

ObjectVTK::ObjectVTK() = default;

ObjectVTK::~ObjectVTK() = default;

void ObjectVTK::setTransformation(const math::Point3f& position, const math::Point3f& rotation,
                                  const math::Point3f& origin)
{
    m_position = position;
    m_rotation = rotation;
    m_origin = origin;
}

void ObjectVTK::placeProp(vtkActor* prop) const
{
    prop->SetOrigin(double(m_origin.x()), double(m_origin.y()), double(m_origin.z()));
    prop->SetPosition(0.0, 0.0, 0.0);
    // The prop's rotations pre-multiply: the reversed steps cancel Rx Rz Ry exactly.
    prop->RotateY(-double(m_appliedRotation.y()));
    prop->RotateZ(-double(m_appliedRotation.z()));
    prop->RotateX(-double(m_appliedRotation.x()));
    prop->RotateX(double(m_rotation.x()));
    prop->RotateZ(double(m_rotation.z()));
    prop->RotateY(double(m_rotation.y()));
    // VTK puts the prop's origin at position + origin.
    const math::Point3f at = m_position - m_origin;
    prop->SetPosition(double(at.x()), double(at.y()), double(at.z()));
}

void ObjectVTK::applyTransformation()
{
    // An object that has not made its actor yet only remembers the placement.
    if (m_actor) {
        placeProp(m_actor);
        m_actor->Modified();
    }
    m_appliedRotation = m_rotation;
    Q_EMIT transformationApplied();
}

void ObjectVTK::setVisible(const bool& visible)
{
    m_visible = visible;
    if (m_actor)
        m_actor->SetVisibility(visible);
}

void ObjectVTK::slotRefresh()
{
    m_refreshPending = true;
    Q_EMIT transformationApplied();
}

void ObjectVTK::slotLightRefresh()
{
    lightRefresh();
}

bool ObjectVTK::prePaint()
{
    const bool pending = m_refreshPending;
    if (pending) {
        m_refreshPending = false;
        refresh();
    }
    return pending;
}

} // namespace zor::i3d
