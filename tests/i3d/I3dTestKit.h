/*
 * Conversions and checks for comparing VTK geometry with expected points. VTK's doubles are
 * narrowed to float points, either read directly or first passed through an actor's matrix or a
 * transform, and the comparison yields a gtest result that prints both points on failure.
 */
#pragma once

#include "math/GeometryTypes.h"

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>

#include <gtest/gtest.h>

namespace zor::i3d::test {

inline math::Point3f point(const double* p)
{
    return math::Point3f(float(p[0]), float(p[1]), float(p[2]));
}

inline math::Point3f pointOf(vtkPoints* points, vtkIdType id)
{
    // GetPoint(id) returns a buffer that the next call may overwrite, so the coordinates are
    // copied out at once.
    return point(points->GetPoint(id));
}

// Where the actor's prop matrix shows an object point.
inline math::Point3f shownAt(vtkActor* actor, const math::Point3f& p)
{
    vtkMatrix4x4* m = actor->GetMatrix();
    const double in[4] = {double(p.x()), double(p.y()), double(p.z()), 1.0};
    double out[4];
    m->MultiplyPoint(in, out);
    // There is no division by out[3], so the result holds for affine matrices, where w stays 1.
    return math::Point3f(float(out[0]), float(out[1]), float(out[2]));
}

// Where a transform moves a point.
inline math::Point3f movedBy(vtkLinearTransform* t, const math::Point3f& p)
{
    double out[3];
    const double in[3] = {double(p.x()), double(p.y()), double(p.z())};
    t->TransformPoint(in, out);
    return math::Point3f(float(out[0]), float(out[1]), float(out[2]));
}

inline ::testing::AssertionResult near(const math::Point3f& actual, const math::Point3f& expected,
                                       float tolerance = 1e-4f)
{
    // The tolerance is inclusive and applies per axis, not to the distance: at 1e-4, an offset of
    // 0.00009 on all three axes passes.
    if ((actual - expected).cwiseAbs().maxCoeff() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << ") is not (" << expected.x() << ", " << expected.y() << ", " << expected.z()
                                         << ")";
}

} // namespace zor::i3d::test
