#pragma once

#include "math/GeometryTypes.h"

#include <QVector3D>
#include <QtGlobal>

namespace zor::param {

class Param;
class Transform;

// A value handed unchanged to every parentTransform; zero means no context.
using Context = quintptr;

// The chain of transforms from one frame outward: head, head's parent transform for the context, and so on. Copied
// by value; owns nothing. Every mapping refreshes each transform just before using it and runs inside the
// caller's transaction.
class TransformStack
{
public:
    TransformStack(Transform* head, Context context);
    TransformStack(const TransformStack& other) = default;
    TransformStack& operator=(const TransformStack& other) = default;

    Transform* head() const { return m_head; }
    Context context() const { return m_context; }

    // Head first, then each enclosing frame's transform.
    QVector3D map(const QVector3D& point) const;
    math::Point3d map(const math::Point3d& point) const;
    // The outermost frame's inverse first, the head's last; a singular step leaves the point as it is.
    QVector3D inverseMap(const QVector3D& point) const;
    math::Point3d inverseMap(const math::Point3d& point) const;

    // The dependent depends on every transform of the chain.
    void dependOn(Param* dependent) const;

    // The stack of the system null transform, built on first use.
    static const TransformStack& identity();

private:
    QVector3D inverse(const Transform* t, const QVector3D& point) const;

    Transform* m_head;
    Context m_context;
};

} // namespace zor::param
