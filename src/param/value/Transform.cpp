/*
 * Supplies the default frame transform, an identity with no enclosing frame, and manages one
 * shared instance of it. The shared pointer is null before creation and after destruction, and
 * both of those steps run inside a transaction.
 */
#include "param/value/Transform.h"

#include "param/Transaction.h"

namespace zor::param {

namespace {

Transform* systemNull = nullptr;

} // namespace

Transform::Transform(Param* parent, const QString& name)
    : Output<Matrix4d>(parent, name, Matrix4d())
{}

Transform::~Transform() = default;

bool Transform::recalculate() const
{
    matrix().setToIdentity();
    return true;
}

Transform* Transform::parentTransform(Context /*context*/) const
{
    return nullptr;
}

math::Point3d Transform::map(const math::Point3d& point) const
{
    // The matrix is recalculated lazily, so it must be refreshed before get reads it.
    refresh();
    const QVector3D r = get().map(QVector3D(float(point.x()), float(point.y()), float(point.z())));
    return math::Point3d(r.x(), r.y(), r.z());
}

void Transform::createSystemNullTransform()
{
    Transaction guard;
    if (!systemNull)
        systemNull = new Transform(nullptr, QStringLiteral("systemNullTransform"));
}

void Transform::destroySystemNullTransform()
{
    Transaction guard;
    delete systemNull;
    // Clearing the pointer lets a later create build a new instance.
    systemNull = nullptr;
}

Transform* Transform::systemNullTransform()
{
    return systemNull;
}

} // namespace zor::param
