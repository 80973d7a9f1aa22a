/*
 * Checks how the settings of a probe and a part choose the solid that draws them. WedgeVTKType
 * turns probe class, wedge type and contact surface into a number, and createWedgeVTK makes the
 * solid for it; PartVTKType does the first step for parts. The last test checks where the axis of
 * a pipe lies for a probe outside and inside it.
 */
#include "i3d/WedgeTestKit.h"

#include "i3d/object/PartVTK.h"
#include "i3d/object/PartVTKType.h"
#include "i3d/object/WedgeVTKType.h"
#include "i3d/wedge/WedgeAngularVTK.h"
#include "i3d/wedge/WedgeCircularVTK.h"

#include <gtest/gtest.h>

using namespace zor::i3d;
using namespace zor::i3d::test;
using Surface = zor::enums::Wedge::ContactSurface;
using Type = zor::enums::Wedge::Type;

TEST(WedgeKindTest, probeAndWedgeGiveTheKindOfSolid)
{
    const struct
    {
        const char* probeClass;
        Type::E type;
        Surface::E surface;
        // The probe class matters only together with a flat wedge and a planar surface in these
        // rows: 4 for the circular probe, 7 for the others. Curved surfaces have numbers of their
        // own.
        int kind;
        bool circularSolid;
    } cases[] = {
        {"config::ProbeMonoCircular", Type::FLAT, Surface::PLANAR, 4, true},
        {"config::ProbeMonoCircular", Type::FLAT, Surface::AXIAL_CONVEX, 8, false},
        {"config::ProbeMonoCircular", Type::FLAT, Surface::CIRCUMFERENCE_CONVEX, 9, false},
        {"config::ProbeMono", Type::FLAT, Surface::PLANAR, 7, false},
        {"config::Probe1d", Type::FLAT, Surface::PLANAR, 7, false},
        {"config::Probe1d", Type::ANGULAR, Surface::PLANAR, 1, false},
        {"config::Probe1d", Type::ANGULAR, Surface::AXIAL_CONCAVE, 2, false},
        {"config::Probe1d", Type::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE, 3, false},
        {"config::Probe1d", Type::NONE, Surface::PLANAR, 0, false},
    };
    for (const auto& c : cases) {
        ProbeOnWedge set(QString::fromLatin1(c.probeClass));
        set.setGeometry(zor::enums::Part::Geometry::OUTSIDE_PIPE);
        set.setType(c.type);
        // Without a wedge type no surface is set, so the surface in the last row has no effect.
        if (c.type != Type::NONE)
            set.setSurface(c.surface);
        WedgeVTKType kind;
        kind.fromProbe(*set.probe);
        EXPECT_EQ(kind.value(), c.kind) << c.probeClass << " " << c.type << " " << c.surface;
        const std::unique_ptr<WedgeVTK> solid = createWedgeVTK(kind);
        // Fatal, because a null solid would fail both casts below and hide the real cause.
        ASSERT_NE(solid, nullptr);
        // Both casts are checked, so a solid of neither class, or of both, fails too.
        EXPECT_EQ(dynamic_cast<WedgeCircularVTK*>(solid.get()) != nullptr, c.circularSolid) << c.kind;
        EXPECT_EQ(dynamic_cast<WedgeAngularVTK*>(solid.get()) != nullptr, !c.circularSolid) << c.kind;
    }
}

TEST(WedgeKindTest, aProbeWithoutWedgeKeepsTheKind)
{
    ProbeOnWedge set;
    set.probe->wedgeHolder->removeChild();
    // Starts at 8 instead of a default, so that a reset by fromProbe would be noticed.
    WedgeVTKType kind(8);
    EXPECT_NO_THROW(kind.fromProbe(*set.probe));
    EXPECT_EQ(kind.value(), 8);
}

TEST(WedgeKindTest, kindsOutsideTheRangeHaveNoSolid)
{
    // 10 lies just above the highest number in the table, 9, and -1 just below the lowest. Both
    // give null, which a caller must check for.
    EXPECT_EQ(createWedgeVTK(WedgeVTKType(10)), nullptr);
    EXPECT_EQ(createWedgeVTK(WedgeVTKType(-1)), nullptr);
    EXPECT_NE(dynamic_cast<WedgeAngularVTK*>(createWedgeVTK(WedgeVTKType(5)).get()), nullptr);
}

TEST(PartKindTest, plateByDefaultAndPipesByTheirGeometry)
{
    EXPECT_EQ(PartVTKType().value(), 1);
    const struct
    {
        zor::enums::Part::Geometry::E geometry;
        int kind;
    } cases[] = {{zor::enums::Part::Geometry::PLATE, 1},
                 {zor::enums::Part::Geometry::OUTSIDE_PIPE, 2},
                 {zor::enums::Part::Geometry::INSIDE_PIPE, 2}};
    for (const auto& c : cases) {
        ProbeOnWedge set;
        set.setGeometry(c.geometry);
        // Starts at a number that no row expects, so the result must come from fromPart.
        PartVTKType kind(7);
        kind.fromPart(set.part());
        EXPECT_EQ(kind.value(), c.kind) << c.geometry;
    }
}

TEST(PartKindTest, thePipeAxisLiesOneRadiusBelowAnOuterFaceAndTheBoresRadiusAboveABore)
{
    ProbeOnWedge set;
    set.setGeometry(zor::enums::Part::Geometry::OUTSIDE_PIPE, 300, 25);
    const float r = float(set.part().radius.get().value());
    // The radius is read from the part and used for both geometries, so both calls must pass the
    // same sizes. A radius of 0 would put the outer axis at the origin and prove nothing about its
    // sign.
    ASSERT_GT(r, 0.0f);
    EXPECT_EQ(pipeAxisPoint(set.part()), zor::math::Point3f(0, -r, 0));
    EXPECT_EQ(pipeAxisDirection(), zor::math::Point3f(0, 0, 1));
    set.setGeometry(zor::enums::Part::Geometry::INSIDE_PIPE, 300, 25);
    // Here y = 0 lies on the bore, which is 25 nearer to the axis than the outer face: an r of 150
    // would put the axis at 125.
    EXPECT_EQ(pipeAxisPoint(set.part()), zor::math::Point3f(0, r - 25, 0)) << "the datum on the bore";
}
