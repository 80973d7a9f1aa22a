#include "i3d/object/MultiActorObjectVTK.h"

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

namespace zor::i3d {

MultiActorObjectVTK::MultiActorObjectVTK() = default;

MultiActorObjectVTK::~MultiActorObjectVTK() = default;

vtkSmartPointer<vtkActor> MultiActorObjectVTK::appendActor(const vtkSmartPointer<vtkActor>& actor, bool transformed)
{
    m_actor = actor;
    m_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    actor->SetMapper(m_mapper);
    vtkSmartPointer<vtkTransform> transform;
    vtkSmartPointer<vtkTransformPolyDataFilter> filter;
    if (transformed) {
        transform = vtkSmartPointer<vtkTransform>::New();
        transform->Identity();
        filter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
        filter->SetTransform(transform);
        m_mapper->SetInputConnection(filter->GetOutputPort(0));
        m_transform = transform;
        m_transformFilter = filter;
    }
    m_actorList.append(actor);
    m_mappers.append(m_mapper);
    m_transforms.append(transform);
    m_transformFilters.append(filter);
    m_followsTransformation.append(true);
    return actor;
}

vtkSmartPointer<vtkActor> MultiActorObjectVTK::createActor()
{
    return appendActor(vtkSmartPointer<vtkActor>::New(), false);
}

vtkSmartPointer<vtkActor> MultiActorObjectVTK::createTransformedActor()
{
    return appendActor(vtkSmartPointer<vtkActor>::New(), true);
}

vtkSmartPointer<vtkActor> MultiActorObjectVTK::createFollower()
{
    return appendActor(vtkSmartPointer<vtkFollower>::New(), false);
}

vtkSmartPointer<vtkActor> MultiActorObjectVTK::createTransformedFollower()
{
    return appendActor(vtkSmartPointer<vtkFollower>::New(), true);
}

void MultiActorObjectVTK::applyTransformation()
{
    for (int i = 0; i < m_actorList.size(); ++i) {
        if (!actorFollowsTransformation(i))
            continue;
        vtkActor* actor = m_actorList.at(i);
        if (!m_transforms.at(i))
            placeProp(actor);
        actor->Modified();
    }
    m_appliedRotation = m_rotation;
    emitTransformationApplied();
}

void MultiActorObjectVTK::setVisible(const bool& visible)
{
    if (m_actorList.isEmpty())
        return;
    m_visible = visible;
    const QList<vtkSmartPointer<vtkActor>> all = actors();
    for (const vtkSmartPointer<vtkActor>& actor : all)
        actor->SetVisibility(visible);
}

void MultiActorObjectVTK::setActorFollowsTransformation(const int& index, const bool& follows)
{
    m_followsTransformation[index] = follows;
}

void MultiActorObjectVTK::resetActorTransforms()
{
    for (int i = 0; i < m_transforms.size(); ++i)
        resetActorTransform(i);
}

void MultiActorObjectVTK::transformActor(int index, const math::Point3f& translation, const math::Point3f& rotation,
                                         const math::Point3f& origin)
{
    vtkTransform* own = m_transforms.at(index);
    if (!actorFollowsTransformation(index) || !own)
        return;
    m_transform = vtkSmartPointer<vtkTransform>::New();
    m_transform->Identity();
    m_transform->PreMultiply();
    m_transform->Translate(double(translation.x()), double(translation.y()), double(translation.z()));
    m_transform->RotateWXYZ(double(rotation.x()), 1.0, 0.0, 0.0);
    m_transform->RotateWXYZ(double(rotation.z()), 0.0, 0.0, 1.0);
    m_transform->RotateWXYZ(double(rotation.y()), 0.0, 1.0, 0.0);
    m_transform->Translate(-double(origin.x()), -double(origin.y()), -double(origin.z()));
    // After the steps already there; the matrix is taken, so the step list does not grow with every move.
    own->PostMultiply();
    own->Concatenate(m_transform->GetMatrix());
}

void MultiActorObjectVTK::transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                                          const math::Point3f& origin)
{
    for (int i = 0; i < m_actorList.size(); ++i)
        transformActor(i, translation, rotation, origin);
}

void MultiActorObjectVTK::resetActorTransform(int index)
{
    if (vtkTransform* own = m_transforms.at(index))
        own->Identity();
}

void MultiActorObjectVTK::setWireframe(const bool& on)
{
    const QList<vtkSmartPointer<vtkActor>> all = actors();
    for (const vtkSmartPointer<vtkActor>& actor : all) {
        vtkProperty* property = actor->GetProperty();
        const double power = property->GetSpecularPower();
        if (power == 5.5 || power == 5.0)
            continue;
        property->SetRepresentation(on ? VTK_WIREFRAME : VTK_SURFACE);
    }
}

} // namespace zor::i3d
