/*
 * Checks the ray caster that a part's trueGeometry leaf hands out: which surfaces bound the part,
 * where they lie, and how rays rebound between them. The probe face passes through the origin and
 * the material extends towards negative y, for plates and pipes alike. The caster object stays the
 * same while its surfaces are recomputed, so the tests hold on to its pointer, change an input and
 * read the leaf again to bring it up to date.
 */
#include "config/ConfigEnvironment.h"

#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/prefs/Prefs.h"
#include "i3d/geometry/Cylinder.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "i3d/geometry/Plane.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::datatype::Length;
using zor::i3d::Cylinder;
using zor::i3d::H3DRayCaster;
using zor::i3d::Plane;
using zor::math::Point3f;
using zor::param::Transaction;
using Geometry = zor::enums::Part::Geometry;

namespace {

// Geometry, diameter and thickness go into one transaction because the largest wall depends on the
// other two. Committed one by one, an intermediate combination could be refused although the final
// one is valid.
void setPart(Part& part, Geometry::E geometry, double diameter, double thickness)
{
    Transaction guard;
    part.partGeometry.setValue(PartGeometryValue(geometry));
    part.diameter.setValue(Length(diameter));
    part.thickness.setValue(Length(thickness));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

// The cast is asserted first, since a surface of another kind yields null and the checks below
// dereference it. The far flag is true for the outer wall and false for the bore in the pipes
// tested here.
void expectCylinder(const zor::i3d::Surface* surface, float radius, bool far, const Point3f& origin, const Point3f& end)
{
    const auto* cylinder = dynamic_cast<const Cylinder*>(surface);
    ASSERT_NE(cylinder, nullptr);
    EXPECT_FLOAT_EQ(cylinder->radius(), radius);
    EXPECT_EQ(cylinder->farIntersection(), far);
    EXPECT_EQ(cylinder->axisOrigin(), origin);
    EXPECT_EQ(cylinder->axisEnd(), end);
}

// The preferences are found under the System instance, not under the configuration that a
// CheckedFile opens. The result is dereferenced directly, so a child named prefs of this type must
// already exist.
Prefs& prefs()
{
    return *dynamic_cast<Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
}

} // namespace

TEST(PartTrueGeometryTest, plateIsBoundedByTwoPlanes)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    setPart(part, Geometry::PLATE, 100, 25);
    Transaction guard;
    const H3DRayCaster* caster = part.trueGeometry.get();
    ASSERT_EQ(caster->surfaceCount(), 2);
    EXPECT_DOUBLE_EQ(caster->thickness(), 25);
    const auto* top = dynamic_cast<const Plane*>(caster->surface(0));
    const auto* bottom = dynamic_cast<const Plane*>(caster->surface(1));
    ASSERT_TRUE(top && bottom);
    // The top face lies at y = 0 and the bottom at minus the thickness, here -25. Both normals
    // point into the material, hence the opposite signs.
    EXPECT_EQ(top->anchor(), Point3f(0, 0, 0));
    EXPECT_EQ(top->unitNormal(), Point3f(0, -1, 0));
    EXPECT_EQ(bottom->anchor(), Point3f(0, -25, 0));
    EXPECT_EQ(bottom->unitNormal(), Point3f(0, 1, 0));
    EXPECT_FALSE(top->farIntersection());
    EXPECT_FALSE(bottom->farIntersection());
}

TEST(PartTrueGeometryTest, pipeIsBoundedByTwoCoaxialCylindersWithTheProbeFaceFirst)
{
    const CheckedFile open;
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    setPart(part, Geometry::OUTSIDE_PIPE, 200, 10);
    {
        Transaction guard;
        const H3DRayCaster* caster = part.trueGeometry.get();
        ASSERT_EQ(caster->surfaceCount(), 2);
        // The outer radius is 200 / 2 = 100 and the bore is 100 - 10 = 90. Placing the axis at y =
        // -100 makes the outer wall touch the origin, where the probe sits.
        expectCylinder(caster->surface(0), 100, true, Point3f(0, -100, 0), Point3f(0, -100, 1000));
        expectCylinder(caster->surface(1), 90, false, Point3f(0, -100, 0), Point3f(0, -100, 1000));
    }
    setPart(part, Geometry::INSIDE_PIPE, 200, 10);
    {
        Transaction guard;
        const H3DRayCaster* caster = part.trueGeometry.get();
        ASSERT_EQ(caster->surfaceCount(), 2);
        // From the inside the bore comes first, and the axis moves to y = 90 so that the bore
        // touches the origin. The outer wall then passes through y = 90 - 100 = -10, one wall
        // thickness deeper.
        expectCylinder(caster->surface(0), 90, false, Point3f(0, 90, 0), Point3f(0, 90, 1000));
        expectCylinder(caster->surface(1), 100, true, Point3f(0, 90, 0), Point3f(0, 90, 1000));
    }
    // A circumferential weld and a wall as thick as the radius are refused, so the output does not refresh from
    // them: their surfaces are computed inside the transaction that holds them.
    Transaction guard;
    part.weld()->direction.setValue(WeldDirectionValue(zor::enums::Weld::Direction::CIRCUMFERENCE));
    const H3DRayCaster* caster = part.trueGeometry.get();
    ASSERT_TRUE(part.trueGeometry.recalculate());
    // Only the direction of the axis changes with the weld: it now runs along x instead of z,
    // while radius and origin stay as they were.
    expectCylinder(caster->surface(0), 90, false, Point3f(0, 90, 0), Point3f(1000, 90, 0));
    part.partGeometry.setValue(PartGeometryValue(Geometry::OUTSIDE_PIPE));
    // A wall of 100 equals the radius of the 200 pipe and leaves a bore of radius zero, so a
    // single cylinder remains.
    part.thickness.setValue(Length(100));
    ASSERT_TRUE(part.trueGeometry.recalculate());
    ASSERT_EQ(caster->surfaceCount(), 1);
    expectCylinder(caster->surface(0), 100, true, Point3f(0, -100, 0), Point3f(1000, -100, 0));
    // The commit has to fail, which confirms that this state can be looked at only inside the
    // transaction.
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
}

TEST(PartTrueGeometryTest, casterStaysAndItsSurfacesFollowEveryInput)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    H3DRayCaster* caster = nullptr;
    const zor::i3d::Surface* first = nullptr;
    {
        Transaction guard;
        caster = part.trueGeometry.get();
        first = caster->surface(0);
        // A second read with no change in between returns the same caster and the same surface
        // object.
        EXPECT_EQ(part.trueGeometry.get(), caster);
        EXPECT_EQ(caster->surface(0), first);
    }
    setPart(part, Geometry::PLATE, 100, 20);
    {
        Transaction guard;
        EXPECT_EQ(part.trueGeometry.get(), caster);
        EXPECT_DOUBLE_EQ(caster->thickness(), 20);
        first = caster->surface(0);
    }
    Transaction guard;
    part.trueGeometry.get();
    EXPECT_FALSE(part.trueGeometry.isDirty());
    // Changing the weld type only marks the output as dirty; the next get() does the work and
    // clears the mark.
    part.weld()->weldType.setValue(WeldTypeValue(zor::enums::Weld::Type::DOUBLE_V));
    EXPECT_TRUE(part.trueGeometry.isDirty());
    EXPECT_EQ(part.trueGeometry.get(), caster);
    EXPECT_FALSE(part.trueGeometry.isDirty());
    // After the change of type the output must watch the direction of the weld that is now in
    // place.
    EXPECT_TRUE(part.trueGeometry.inputWatcher().dependencies().contains(&part.weld()->direction));
}

TEST(PartTrueGeometryTest, skipCountReachesTheCasterAtTheNextRead)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    {
        Transaction guard;
        EXPECT_EQ(prefs().halfSkip.get().value(), 1u);
        EXPECT_EQ(part.nbrSkip.get().value(), 0);
        EXPECT_EQ(part.trueGeometry.get()->halfSkipCount(), 1);
    }
    Transaction guard;
    prefs().halfSkip.setValue(zor::BaseType<unsigned int>(3));
    // The new preference does not reach the caster by itself. Reading nbrSkip, whose own value
    // stays 0, passes it on, so the order of these three reads is the point of the test.
    EXPECT_EQ(part.trueGeometry.get()->halfSkipCount(), 1);
    EXPECT_EQ(part.nbrSkip.get().value(), 0);
    EXPECT_EQ(part.trueGeometry.get()->halfSkipCount(), 3);
    // Puts the preference back to the 1 found at the start, so the commit leaves it unchanged.
    prefs().halfSkip.setValue(zor::BaseType<unsigned int>(1));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(PartTrueGeometryTest, plateCasterReboundsBetweenItsFaces)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    Transaction guard;
    H3DRayCaster* caster = part.trueGeometry.get();
    caster->setRay(Point3f(0, 0, 0), Point3f(10, -10, 0), 100);
    int count = 31;
    QVector<zor::i3d::ReboundPoint> path;
    // count goes in as 31 and comes back as the number of points found. Each leg through the 10 mm
    // plate is sqrt(200), about 14.14 long, so seven legs reach 98.99: that makes eight points on
    // the faces, plus the end of the ray.
    caster->cast(count, path);
    ASSERT_EQ(count, 9);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path[i].point.x(), 10.0f * i, 1e-4);
        EXPECT_NEAR(path[i].point.y(), i % 2 ? -10.0f : 0.0f, 1e-4);
        EXPECT_NEAR(path[i].path, i * std::sqrt(200.0), 1e-4);
    }
    // The last point is no rebound: the ray stops at its length of 100, about 1 mm after leaving
    // the top face.
    EXPECT_NEAR(path[8].path, 100, 1e-4);
}
