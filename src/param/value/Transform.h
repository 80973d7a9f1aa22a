#pragma once

#include "param/value/Matrix4d.h"
#include "param/Output.h"
#include "param/value/TransformStack.h"

#include "math/GeometryTypes.h"

namespace zor::param {

// The matrix that maps the points of one coordinate frame one frame outward, recalculated lazily from the
// parameters it depends on. Subclasses start from the identity in recalculate and answer the enclosing frame's
// transform in parentTransform; the chain ends at a null parent.
class Transform : public Output<Matrix4d>
{
    ZOR_PARAM_TYPE_NAMES(Transform, Output<Matrix4d>)

public:
    Transform(Param* parent, const QString& name);
    ~Transform() override;

    // The identity.
    bool recalculate() const override;
    // The transform of the next enclosing frame for that context; null ends the chain.
    virtual Transform* parentTransform(Context context) const;

    // Refreshes, then maps one step (at single precision, as the stacks do).
    math::Point3d map(const math::Point3d& point) const;

    // The process-wide parentless identity "systemNullTransform", built right after the root.
    static void createSystemNullTransform();
    static void destroySystemNullTransform();
    static Transform* systemNullTransform();

protected:
    // For recalculate, which is const.
    Matrix4d& matrix() const { return currentValue(); }
};

} // namespace zor::param
