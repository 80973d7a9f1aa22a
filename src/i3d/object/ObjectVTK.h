#pragma once

#include "math/GeometryTypes.h"

#include <QObject>

#include <vtkActor.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartPointer.h>

namespace zor::i3d {

// Everything the 3D view draws: a QObject owning VTK actors, with its own placement and visibility, rebuilt lazily.
// The setters only store; nothing reaches VTK before applyTransformation. A parameter change reaches slotRefresh(),
// which only marks the rebuild; the host's prePaint() before the next render runs it once.
//
// A point p of the object shows at position + Rx(rotation.x) Rz(rotation.z) Ry(rotation.y) (p - origin), degrees.
class ObjectVTK : public QObject
{
    Q_OBJECT

public:
    ObjectVTK();
    ~ObjectVTK() override;

    virtual vtkSmartPointer<vtkActor> actor() const { return m_actor; }
    // While the transform is frozen the placement setters change nothing.
    virtual void translate(const math::Point3f& delta)
    {
        if (!m_transformFrozen)
            m_position += delta;
    }
    virtual void setPosition(const math::Point3f& position)
    {
        if (!m_transformFrozen)
            m_position = position;
    }
    virtual void rotate(const math::Point3f& delta)
    {
        if (!m_transformFrozen)
            m_rotation += delta;
    }
    virtual void setRotation(const math::Point3f& rotation)
    {
        if (!m_transformFrozen)
            m_rotation = rotation;
    }
    virtual void setOrigin(const math::Point3f& origin)
    {
        if (!m_transformFrozen)
            m_origin = origin;
    }
    virtual void setTransformation(const math::Point3f& position, const math::Point3f& rotation,
                                   const math::Point3f& origin);
    // Places the current actor; the previous rotation is undone first, so applying twice equals applying once.
    virtual void applyTransformation();
    virtual void setVisible(const bool& visible);
    virtual bool isVisible() const { return m_visible; }
    // Rebuilds the actors from the source data; whether anything changed.
    virtual bool refresh() = 0;
    // A cheap update without a rebuild.
    virtual bool lightRefresh() { return false; }
    virtual void emitTransformationApplied() { Q_EMIT transformationApplied(); }
    virtual void emitObjectCorrupted() { Q_EMIT objectCorrupted(); }

    const math::Point3f& position() const { return m_position; }
    const math::Point3f& rotation() const { return m_rotation; }
    const math::Point3f& origin() const { return m_origin; }
    // Set by the view that shows the object; the objects choose their overlays by it.
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode) { m_viewMode = mode; }
    bool transformFrozen() const { return m_transformFrozen; }
    void setTransformFrozen(bool frozen) { m_transformFrozen = frozen; }

Q_SIGNALS:
    // The VTK state changed: the view must render again.
    void transformationApplied();
    // The object could not be built from its source: the host recreates it.
    void objectCorrupted();

public Q_SLOTS:
    void slotRefresh();
    void slotLightRefresh();
    // Runs a pending rebuild; whether one was pending.
    bool prePaint();

protected:
    // Steps of the placement on one prop: origin, undo of the applied rotation, the new rotation, the position.
    void placeProp(vtkActor* prop) const;

    vtkSmartPointer<vtkPolyDataMapper> m_mapper;
    vtkSmartPointer<vtkActor> m_actor;
    int m_viewMode = 0;
    bool m_refreshPending = false;
    math::Point3f m_position = math::Point3f::Zero();
    math::Point3f m_rotation = math::Point3f::Zero();
    math::Point3f m_appliedRotation = math::Point3f::Zero();
    math::Point3f m_origin = math::Point3f::Zero();
    bool m_visible = true;
    bool m_transformFrozen = false;
};

} // namespace zor::i3d
