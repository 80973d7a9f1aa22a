/*
 * Keeps actors, mappers, transforms and filters in parallel lists and moves geometry in one of two
 * ways. A plain actor is placed as a prop by applyTransformation(), while a transformed one
 * collects steps in its own transform, which its filter applies to the points. Creation goes
 * through appendActor(), which keeps the lists aligned. Visibility and wireframe go over the
 * virtual actors() and so reach the extra actors of a subclass; the step methods cover only this
 * object's own list.
 */
#include "i3d/object/MultiActorObjectVTK.h"

#include <Eigen/Geometry>

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>
#include <cmath>

namespace zor::i3d {

MultiActorObjectVTK::MultiActorObjectVTK() = default;

MultiActorObjectVTK::~MultiActorObjectVTK() = default;

// Also makes the new actor's parts the current ones that transform(), transformFilter() and
// m_mapper refer to. For a plain actor the first two keep pointing at the last transformed actor.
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
    // Null for a plain actor. The entry is still appended so that index i means the same actor in
    // every list, and other methods test for null to tell the two kinds apart.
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
        // A transformed actor is not placed here, as its geometry is already moved by its filter
        // and would be moved twice.
        if (!m_transforms.at(i))
            placeProp(actor);
        actor->Modified();
    }
    // Recorded before the signal, so that receivers see the rotation that has just been applied.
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

// Resets every own transform, whether or not its actor follows the transformation.
void MultiActorObjectVTK::resetActorTransforms()
{
    for (int i = 0; i < m_transforms.size(); ++i)
        resetActorTransform(i);
}

// Read from right to left: a point is shifted by -origin, turned about y, then z, then x, and
// finally translated. With origin (1, 0, 0), 90 degrees about z and no translation, (2, 0, 0)
// becomes (0, 1, 0). The origin is not added back, so a turn that leaves the pivot in place needs
// the pivot included in the translation.
std::array<double, 16> MultiActorObjectVTK::stepMatrix(const math::Point3f& translation, const math::Point3f& rotation,
                                                       const math::Point3f& origin)
{
    const auto turn = [](float degrees, const Eigen::Vector3d& axis) {
        return Eigen::AngleAxisd(double(degrees) * M_PI / 180.0, axis);
    };
    const Eigen::Affine3d step =
        Eigen::Translation3d(translation.cast<double>()) * turn(rotation.x(), Eigen::Vector3d::UnitX()) *
        turn(rotation.z(), Eigen::Vector3d::UnitZ()) * turn(rotation.y(), Eigen::Vector3d::UnitY()) *
        Eigen::Translation3d(-origin.cast<double>());
    std::array<double, 16> elements;
    // Eigen stores by column, while vtkTransform::Concatenate() reads 16 values by row; the
    // row-major map does the reordering.
    Eigen::Map<Eigen::Matrix<double, 4, 4, Eigen::RowMajor>>(elements.data()) = step.matrix();
    return elements;
}

void MultiActorObjectVTK::transformActor(int index, const math::Point3f& translation, const math::Point3f& rotation,
                                         const math::Point3f& origin)
{
    if (!actorFollowsTransformation(index) || !m_transforms.at(index))
        return;
    concatenateStep(index, stepMatrix(translation, rotation, origin).data());
}

// Does nothing for a plain actor or one that does not follow, so callers may pass any valid index
// unchecked.
void MultiActorObjectVTK::concatenateStep(int index, const double* step)
{
    vtkTransform* own = m_transforms.at(index);
    if (!actorFollowsTransformation(index) || !own)
        return;
    // After the steps already there; a matrix step merges into the last one, so the list does not grow.
    own->PostMultiply();
    own->Concatenate(step);
}

void MultiActorObjectVTK::transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                                          const math::Point3f& origin)
{
    // One step for all: a move of the whole scene reaches every actor of every object.
    const std::array<double, 16> step = stepMatrix(translation, rotation, origin);
    for (int i = 0; i < m_actorList.size(); ++i)
        concatenateStep(i, step.data());
}

// The actors refer to the shift object itself, so a later change to it moves them without another
// call. Passing null takes the user transform off again.
void MultiActorObjectVTK::shiftActors(vtkLinearTransform* shift)
{
    for (int i = 0; i < m_actorList.size(); ++i) {
        vtkActor* actor = m_actorList.at(i);
        if (m_transforms.at(i) && actorFollowsTransformation(i) && !vtkFollower::SafeDownCast(actor) &&
            actor->GetUserTransform() != shift)
            actor->SetUserTransform(shift);
    }
}

// Clears the transform in place rather than replacing it, because the filter, and any callback
// that was given it, hold this same object.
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
        // Both values are exact in binary, so comparing with == is reliable. An ordinary surface
        // given one of these powers would be skipped too.
        if (power == 5.5 || power == 5.0)
            continue;
        property->SetRepresentation(on ? VTK_WIREFRAME : VTK_SURFACE);
    }
}

} // namespace zor::i3d
