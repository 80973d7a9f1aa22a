#pragma once

#include "i3d/object/ObjectVTK.h"

#include <QList>
#include <QVector>

#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <array>

namespace zor::i3d {

// A 3D object of several actors, each with its mapper and, for a transformed actor, its own transform and filter
// that move its geometry. Actors are only appended; entry i of every list belongs to actor i.
class MultiActorObjectVTK : public ObjectVTK
{
public:
    MultiActorObjectVTK();
    ~MultiActorObjectVTK() override;

    // Places every following plain actor; a transformed actor keeps its prop placement (its filter moves it).
    void applyTransformation() override;
    // Without actors, nothing at all, not even the flag.
    void setVisible(const bool& visible) override;

    virtual QList<vtkSmartPointer<vtkActor>> actors() const { return m_actorList; }
    virtual bool actorFollowsTransformation(const int& index) const { return m_followsTransformation.at(index); }
    virtual void setActorFollowsTransformation(const int& index, const bool& follows);
    virtual void resetActorTransforms();
    // Adds T(translation) Rx Rz Ry T(-origin) after the steps the actor's own transform has already.
    virtual void transformActor(int index, const math::Point3f& translation, const math::Point3f& rotation,
                                const math::Point3f& origin);
    virtual void transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                                 const math::Point3f& origin);
    virtual void resetActorTransform(int index);
    // Gives the shift, as their user transform, to every actor that a transformActors() step reaches, save the
    // followers (they face the camera from a computed place): the shift then moves them after all their steps
    // without a new pass of their geometry through its filter.
    virtual void shiftActors(vtkLinearTransform* shift);
    // Adds a row-major 4x4 step after the actor's own steps, where the actor follows the transformation.
    void concatenateStep(int index, const double* step);
    // T(translation) Rx Rz Ry T(-origin), row-major; angles in degrees.
    static std::array<double, 16> stepMatrix(const math::Point3f& translation, const math::Point3f& rotation,
                                             const math::Point3f& origin);

    vtkSmartPointer<vtkActor> createActor();
    // The caller feeds its poly data into the new transformFilter().
    vtkSmartPointer<vtkActor> createTransformedActor();
    vtkSmartPointer<vtkActor> createFollower();
    vtkSmartPointer<vtkActor> createTransformedFollower();

    vtkSmartPointer<vtkActor> actorAt(const int& index) const { return m_actorList.at(index); }
    vtkSmartPointer<vtkTransform> transformAt(int index) const { return m_transforms.at(index); }
    vtkSmartPointer<vtkTransformPolyDataFilter> transformFilterAt(int index) const
    {
        return m_transformFilters.at(index);
    }
    vtkSmartPointer<vtkPolyDataMapper> mapperAt(int index) const { return m_mappers.at(index); }
    int actorCount() const { return m_actorList.size(); }
    // The transform and filter created last.
    vtkSmartPointer<vtkTransform> transform() const { return m_transform; }
    vtkSmartPointer<vtkTransformPolyDataFilter> transformFilter() const { return m_transformFilter; }

    // Wireframe or surface for every actor but those marked by a specular power of exactly 5.5 or 5.0 (labels,
    // anchors, markers, guides), which keep their look.
    void setWireframe(const bool& on);

protected:
    vtkSmartPointer<vtkTransform> m_transform;
    vtkSmartPointer<vtkTransformPolyDataFilter> m_transformFilter;
    QList<vtkSmartPointer<vtkPolyDataMapper>> m_mappers;
    QList<vtkSmartPointer<vtkActor>> m_actorList;
    QList<vtkSmartPointer<vtkTransform>> m_transforms;
    QList<vtkSmartPointer<vtkTransformPolyDataFilter>> m_transformFilters;
    QVector<bool> m_followsTransformation;

private:
    vtkSmartPointer<vtkActor> appendActor(const vtkSmartPointer<vtkActor>& actor, bool transformed);
};

} // namespace zor::i3d
