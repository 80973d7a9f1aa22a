/*
 * Copies a chain's matrices on construction and maps points with those copies, without touching
 * the transforms again. The inverses are computed here once instead of once per point.
 */
#include "param/value/FrozenTransformStack.h"

#include "param/value/Transform.h"
#include "param/value/TransformStack.h"

#include <QVector3D>

namespace zor::param {

namespace {

// As the stack converts: single precision per step.
QVector3D frozenToVector(const math::Point3d& p)
{
    return QVector3D(float(p.x()), float(p.y()), float(p.z()));
}

math::Point3d frozenToPoint(const QVector3D& v)
{
    return math::Point3d(v.x(), v.y(), v.z());
}

} // namespace

FrozenTransformStack::FrozenTransformStack(const TransformStack& stack)
{
    for (const Transform* t = stack.head(); t; t = t->parentTransform(stack.context())) {
        t->refresh();
        m_forward.append(t->get());
    }
    // Undoing a mapping starts with the step applied last: a forward list A, B, C gives the
    // inverses of C, B, A, so inverseMap can loop from the front.
    for (int i = m_forward.size() - 1; i >= 0; --i)
        m_inverse.append(m_forward.at(i).inverted());
}

math::Point3d FrozenTransformStack::map(const math::Point3d& point) const
{
    QVector3D r = frozenToVector(point);
    for (const Matrix4d& m : m_forward)
        r = m.map(r);
    return frozenToPoint(r);
}

math::Point3d FrozenTransformStack::inverseMap(const math::Point3d& point) const
{
    QVector3D r = frozenToVector(point);
    for (const Matrix4d& m : m_inverse)
        r = m.map(r);
    return frozenToPoint(r);
}

} // namespace zor::param
