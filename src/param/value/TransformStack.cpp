/*
 * Maps points along a chain of transforms by following parentTransform from the head until it
 * returns null. The chain is walked anew on each call, with the same context passed at each link,
 * and an empty chain returns the point unchanged.
 */
#include "param/value/TransformStack.h"

#include "param/value/Transform.h"

namespace zor::param {

namespace {

QVector3D toVector(const math::Point3d& p)
{
    return QVector3D(float(p.x()), float(p.y()), float(p.z()));
}

math::Point3d toPoint(const QVector3D& v)
{
    return math::Point3d(v.x(), v.y(), v.z());
}

} // namespace

TransformStack::TransformStack(Transform* head, Context context)
    : m_head(head)
    , m_context(context)
{}

QVector3D TransformStack::map(const QVector3D& point) const
{
    QVector3D r = point;
    for (const Transform* t = m_head; t; t = t->parentTransform(m_context)) {
        t->refresh();
        r = t->get().map(r);
    }
    return r;
}

math::Point3d TransformStack::map(const math::Point3d& point) const
{
    return toPoint(map(toVector(point)));
}

// Recurses to the end of the chain first and applies inverses while returning. If the head adds 10
// and the outer transform doubles, 1 maps to 22; going back, 22 becomes 11, then 1.
QVector3D TransformStack::inverse(const Transform* t, const QVector3D& point) const
{
    if (!t)
        return point;
    const Transform* outer = t->parentTransform(m_context);
    const QVector3D w = inverse(outer, point);
    t->refresh();
    return t->get().inverted().map(w);
}

QVector3D TransformStack::inverseMap(const QVector3D& point) const
{
    return inverse(m_head, point);
}

math::Point3d TransformStack::inverseMap(const math::Point3d& point) const
{
    return toPoint(inverseMap(toVector(point)));
}

void TransformStack::dependOn(Param* dependent) const
{
    for (Transform* t = m_head; t; t = t->parentTransform(m_context))
        dependent->addDependency(t);
}

const TransformStack& TransformStack::identity()
{
    // The head is read once, at the first call, and kept from then on.
    static const TransformStack stack(Transform::systemNullTransform(), 0);
    return stack;
}

} // namespace zor::param
