#pragma once

#include "math/GeometryTypes.h"
#include "param/value/Matrix4d.h"

#include <QVector>

namespace zor::param {

class TransformStack;

// A transform chain's matrices taken once, each transform refreshed, for mapping many points: the same results as
// the stack's map and inverseMap for as long as no transform of the chain changes. Runs inside the caller's
// transaction.
class FrozenTransformStack
{
public:
    explicit FrozenTransformStack(const TransformStack& stack);

    math::Point3d map(const math::Point3d& point) const;
    math::Point3d inverseMap(const math::Point3d& point) const;

private:
    QVector<Matrix4d> m_forward; // the head's first
    QVector<Matrix4d> m_inverse; // the outermost frame's first
};

} // namespace zor::param
