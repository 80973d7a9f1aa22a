/*
 * Checks how a wedge position turns its inputs (index offset, scan offset, rotation about z) into
 * a translation and rotations on a plate or a pipe. The pipe tests shape the part and fit a wedge,
 * set the inputs, then read the computed leaves or matrices back. An offset that runs around a
 * pipe is an arc length, so the expected values come from angle = offset / radius. Part, wedge and
 * weld direction all enter the result, so a value read earlier is stale once one of them changes.
 * Other tests cover the offset limits, the chain of transforms and a wedge that is removed.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanPA.h"
#include "math/GeometryUtilities.h"
#include "param/value/Matrix4d.h"
#include "ptwutils/lib/HLogger.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Angle = zor::datatype::Angle;
using Length = zor::datatype::Length;
using Position = zor::datatype::Position;
using Geometry = zor::enums::Part::Geometry;
using Surface = zor::enums::Wedge::ContactSurface;
using WedgeKind = zor::enums::Wedge::Type;
using Direction = zor::enums::Weld::Direction;

namespace {

// The five computed leaves copied as plain numbers. The rotation about z is left out because the
// tests set it as an input.
struct Placement
{
    double x, y, z, rx, ry;
};

// Takes a snapshot: a later change to the position or the part does not reach the returned values,
// so call it again after each placement.
Placement placementOf(const WedgePosition& p)
{
    return {valueOf(p.translateX), valueOf(p.translateY), valueOf(p.translateZ), valueOf(p.rotationX),
            valueOf(p.rotationY)};
}

// Needed because std::asin gives radians while the rotation leaves are compared in degrees.
double degrees(double radians)
{
    return radians * 180 / pi;
}

} // namespace

TEST(WedgePlacementTest, plateOffsetsAreTheTranslationWithoutRotation)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    Transaction guard;
    // The arguments are index offset, scan offset and rotation about z, in that order. On a plate
    // the first two come out unchanged as x and y.
    place(p, 12, -7, 90);
    const Placement at = placementOf(p);
    EXPECT_DOUBLE_EQ(at.x, 12);
    EXPECT_DOUBLE_EQ(at.y, -7);
    EXPECT_DOUBLE_EQ(at.z, 0);
    EXPECT_DOUBLE_EQ(at.rx, 0);
    EXPECT_DOUBLE_EQ(at.ry, 0);
    // A rotation input of 90 is the neutral orientation, so the matrix is the identity there and
    // not at 0.
    EXPECT_TRUE(p.rotate.get().isIdentity());
    // The translation sits in the last column of the matrix, x in row 0 and y in row 1.
    const zor::param::Matrix4d& t = p.translate.get();
    EXPECT_DOUBLE_EQ(t(0, 3), 12);
    EXPECT_DOUBLE_EQ(t(1, 3), -7);
    // Rotation 0 turns the probe's x axis onto the part's y axis.
    p.rotationZ.setValue(Angle(0));
    // QVector3D holds floats, hence the tolerance of 1e-6 where the leaves above are compared as
    // doubles.
    const QVector3D turned = p.rotate.get().map(QVector3D(1, 0, 0));
    EXPECT_NEAR(turned.x(), 0, 1e-6);
    EXPECT_NEAR(turned.y(), 1, 1e-6);
}

TEST(WedgePlacementTest, indexOffsetRunsAroundAnOutsidePipeWithAnAxialWeld)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    // A diameter of 200 gives the radius of 100 on which the expected values below rest.
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    struct Case
    {
        double index;
        double x, z, ry;
    };
    // With angle = index / 100 the rows follow x = 100 sin(angle), z = 100 (1 - cos(angle)) and a
    // y rotation of minus the angle. For 50 pi the angle is a quarter turn: x = 100, z = 100,
    // rotation -90. For 100 pi the contact is opposite the start: x = 0, z = 200, rotation -180.
    const Case cases[] = {
        {0, 0, 0, 0},
        {50 * pi, 100, 100, -90},
        {100 * pi, 0, 200, -180},
        {-50 * pi, -100, 100, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The scan offset of 7 runs along the pipe here, so it must reach y unchanged whatever the
        // index is.
        place(p, c.index, 7, 90);
        const Placement at = placementOf(p);
        EXPECT_NEAR(at.x, c.x, 1e-9);
        EXPECT_DOUBLE_EQ(at.y, 7);
        EXPECT_NEAR(at.z, c.z, 1e-9);
        EXPECT_DOUBLE_EQ(at.rx, 0);
        EXPECT_NEAR(at.ry, c.ry, 1e-9);
    }
    // Just past a quarter turn the contact point is on the far half.
    place(p, -50 * pi - 1, 0, 90);
    // The angle is a quarter turn plus 0.01 radian, so z is 100 (1 + sin(0.01)), about 101. A
    // depth taken from x alone could also give about 99, the mirrored point on the near half.
    EXPECT_GT(valueOf(p.translateZ), 100);
    EXPECT_NEAR(valueOf(p.translateZ), 100 * (1 - std::cos(-0.5 * pi - 0.01)), 1e-9);
}

TEST(WedgePlacementTest, farHalfOfThePipeIsFoundOnEveryTurn)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    // A small pipe: its offsets, still limited to 1000 without scans, make several turns.
    const double r = 50;
    shapePart(config, Geometry::OUTSIDE_PIPE, 2 * r, 5);
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    // One turn is 100 pi, about 314, so the range from -3 to 2 turns stays within the limit of
    // 1000 on both sides of zero.
    for (int turns = -3; turns <= 2; ++turns) {
        // The numbers count half turns: 0.5 and 1.5 are the points where the contact changes
        // between near and far half, and their neighbours 0.3, 0.7, 1.3 and 1.7 lie on either side
        // of them. With 0.7 in turn 0 the angle is 0.35 of a turn, or 126 degrees.
        for (const double quarter : {0.0, 0.3, 0.5, 0.7, 1.0, 1.3, 1.5, 1.7}) {
            const double angle = (turns + quarter / 2) * 2 * pi;
            const double index = angle * r;
            if (std::fabs(index) > 1000)
                continue;
            SCOPED_TRACE(index);
            place(p, index, 0, 90);
            // The square root near a quarter turn leaves about a micrometre; the wrong half is off by the diameter.
            EXPECT_NEAR(valueOf(p.translateZ), r * (1 - std::cos(angle)), 1e-5);
        }
    }
}

TEST(WedgePlacementTest, convexWedgeInsideAPipeRidesOnTheInnerWall)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    // The wall of 10 leaves an inner radius of 100 - 10 = 90, which is the circle a convex face
    // runs on.
    shapePart(config, Geometry::INSIDE_PIPE, 200, 10);
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONVEX);
    place(p, 0, 0, 90);
    EXPECT_NEAR(valueOf(p.translateZ), 0, 1e-12);
    EXPECT_NEAR(valueOf(p.rotationY), 0, 1e-12);
    // 45 pi on the radius of 90 is a quarter turn, giving x = 90 and z = -90. Both z and the y
    // rotation have the opposite sign to those on an outside pipe.
    place(p, 45 * pi, 0, 90);
    EXPECT_NEAR(valueOf(p.translateX), 90, 1e-9);
    EXPECT_NEAR(valueOf(p.translateZ), -90, 1e-9);
    EXPECT_NEAR(valueOf(p.rotationY), 90, 1e-9);
    EXPECT_DOUBLE_EQ(valueOf(p.rotationX), 0);
}

TEST(WedgePlacementTest, depthFollowsTheWallThicknessInsideAPipe)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::INSIDE_PIPE, 200, 10);
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    // With a concave face the angle comes from the full radius: 50 pi / 100 is a quarter turn. The
    // depth comes from the radius less the wall, 100 - 10 = 90. An angle taken on 90 would be 100
    // degrees and miss the expected value.
    place(p, 50 * pi, 0, 90);
    EXPECT_NEAR(valueOf(p.translateZ), -90, 1e-9);
    // The position is not placed again: the new wall alone must move the depth to -(100 - 20) =
    // -80.
    config.part().thickness.setValue(Length(20));
    EXPECT_NEAR(valueOf(p.translateZ), -80, 1e-9);
    // The matrix is checked as well as the leaf, since a stale matrix would put points at the old
    // depth while the leaf reads correctly.
    const zor::param::Matrix4d& t = p.translate.get();
    EXPECT_NEAR(t(2, 3), -80, 1e-9);
}

TEST(WedgePlacementTest, angularArrayWedgeTiltsByHalfItsChordAngle)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    Wedge* wedge = fitWedge(probe, WedgeKind::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE);
    // The expected tilt is worked out from this length, so a wedge of another length must stop the
    // test here and not show up as a wrong angle below.
    ASSERT_DOUBLE_EQ(valueOf(wedge->length), 52.3);
    // Half the angle of a chord of length L on a circle of diameter D is asin(L / D). Here
    // asin(52.3 / 200) is about 15.16 degrees, so the two rotations expected below are about
    // -74.84 and -105.16.
    const double tilt = degrees(std::asin(52.3 / 200));
    place(p, 50 * pi, 0, 90);
    EXPECT_NEAR(valueOf(p.rotationY), -90 + tilt, 1e-9);
    // Turning the wedge round reverses the direction of the tilt but not the part of the rotation
    // that comes from the index offset.
    p.rotationZ.setValue(Angle(-90));
    EXPECT_NEAR(valueOf(p.rotationY), -90 - tilt, 1e-9);
    // A wedge longer than the diameter has no chord angle.
    config.part().diameter.setValue(Length(50));
    // 52.3 / 50 is above 1, where asin has no value, so the tilt must drop to zero. 12.5 pi on the
    // new radius of 25 is again a quarter turn, which leaves exactly -90.
    p.indexOffset.setValue(Position(12.5 * pi));
    EXPECT_NEAR(valueOf(p.rotationY), -90, 1e-9);
}

TEST(WedgePlacementTest, rotationAboutXTurnsTheProbeOverOrAroundThePipe)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    struct Case
    {
        GeometryE geometry;
        SurfaceE surface;
        double rx;
    };
    // An axial face turns the probe over when its curvature does not suit the side of the wall:
    // convex on an outside pipe, concave on an inside one. The circumferential row shows that such
    // a face gets no turn about x. Both offsets are 0 below, so nothing else can add to the angle.
    const Case cases[] = {
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONVEX, 180},
        {Geometry::INSIDE_PIPE, Surface::AXIAL_CONCAVE, 180},
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONCAVE, 0},
        {Geometry::INSIDE_PIPE, Surface::AXIAL_CONVEX, 0},
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 0},
    };
    Transaction guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.surface) * 10 + int(c.geometry));
        shapePart(config, c.geometry, 200, 10);
        fitWedge(probe, WedgeKind::FLAT, c.surface);
        place(p, 0, 0, 90);
        EXPECT_DOUBLE_EQ(valueOf(p.rotationX), c.rx);
    }
}

TEST(WedgePlacementTest, scanOffsetRunsAroundAPipeWithACircumferentialWeld)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    setWeldDirection(config, Direction::CIRCUMFERENCE);
    // On the radius of 100 this arc is an eighth of a turn, so the x rotation is 45 degrees in
    // size and y is 100 sin(45 degrees), about 70.7.
    const double s = 25 * pi;
    for (const GeometryE geometry : {Geometry::OUTSIDE_PIPE, Geometry::INSIDE_PIPE}) {
        SCOPED_TRACE(int(geometry));
        shapePart(config, geometry, 200, 10);
        fitWedge(probe, WedgeKind::FLAT, Surface::AXIAL_CONCAVE);
        // With a circumferential weld the offsets change roles: the scan offset goes around the
        // pipe and the index offset of 8 runs along it and reaches x unchanged.
        place(p, 8, s, 0);
        const double sign = geometry == Geometry::OUTSIDE_PIPE ? 1 : -1;
        EXPECT_NEAR(valueOf(p.rotationX), sign * 180 * s / (pi * 100), 1e-9);
        EXPECT_DOUBLE_EQ(valueOf(p.translateX), 8);
        EXPECT_NEAR(valueOf(p.translateY), 100 * std::sin(s / 100), 1e-9);
        // Inside a pipe the probe is turned over about y here, while the x rotation carries the
        // angle around the pipe.
        EXPECT_DOUBLE_EQ(valueOf(p.rotationY), geometry == Geometry::OUTSIDE_PIPE ? 0 : 180);
        // The offset around the pipe may go one full turn either way, 2 pi * 100, while the one
        // along the axis keeps the general limit of 1000.
        EXPECT_NEAR(p.scanOffset.max().value(), 200 * pi, 1e-9);
        EXPECT_NEAR(p.scanOffset.min().value(), -200 * pi, 1e-9);
        EXPECT_DOUBLE_EQ(p.indexOffset.max().value(), 1000);
    }
    // A convex face rides on the contact circle less the wall.
    fitWedge(probe, WedgeKind::FLAT, Surface::AXIAL_CONVEX);
    // The loop ended on the inside pipe with its wall of 10, so the radius is now 90: one turn is
    // 180 pi, and the offset of 25 pi kept from the loop gives -50 degrees.
    EXPECT_NEAR(p.scanOffset.max().value(), 180 * pi, 1e-9);
    EXPECT_NEAR(valueOf(p.rotationX), -180 * s / (pi * 90), 1e-9);
    setWeldDirection(config, Direction::AXIAL);
    // With an axial weld the scan offset runs along the pipe again and the limit of one turn no
    // longer applies.
    EXPECT_DOUBLE_EQ(p.scanOffset.max().value(), 1000);
}

TEST(WedgePlacementTest, pointsReachThePartThroughProbeWedgeRotationTranslationAndEncoders)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 300);
    Wedge* wedge = fitWedge(probe, WedgeKind::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE);
    wedge->roofAngle.setValue(Angle(4));
    place(p, 40, -12, -90);
    // A rotation about y other than zero makes the order of rotation and translation matter.
    // Without it the product below could agree even if the two were swapped.
    ASSERT_NE(valueOf(p.rotationY), 0);

    // The links are compared by address, from the probe outwards: probe on wedge, wedge, rotation,
    // translation, encoders. A copied matrix with equal values would fail, since it would not
    // follow later changes.
    const zor::param::TransformStack chain = probe->transform(0);
    EXPECT_EQ(chain.head(), &wedge->matrixProbeTranslate);
    EXPECT_EQ(wedge->matrixProbeTranslate.parentTransform(0), &wedge->matrix);
    EXPECT_EQ(wedge->matrix.parentTransform(0), &p.rotate);
    EXPECT_EQ(p.transform(0).head(), &p.rotate);
    EXPECT_EQ(p.rotate.parentTransform(0), &p.translate);
    zor::param::Transform* encoders = config.encoders().transform(0).head();
    // Checked before the next comparison, because a null parent would equal a null encoder
    // transform and hide a broken chain.
    ASSERT_TRUE(encoders);
    EXPECT_EQ(p.translate.parentTransform(0), encoders);

    // Matrices apply from right to left, so the probe's own translation acts on a point first and
    // the position's translation last.
    zor::param::Matrix4d product =
        p.translate.get() * p.rotate.get() * wedge->matrix.get() * wedge->matrixProbeTranslate.get();
    // Each further parent acts after those before it and is therefore multiplied on the left. A
    // null parent ends the chain.
    for (const zor::param::Transform* t = encoders; t; t = t->parentTransform(0))
        product = t->get() * product;
    // The origin shows the translations alone; the other two points also show the rotations.
    for (const QVector3D point : {QVector3D(0, 0, 0), QVector3D(3.2, 0.4, 0), QVector3D(-7, 11, 2.5)}) {
        const QVector3D mapped = chain.map(point);
        const QVector3D expected = product.map(point);
        EXPECT_NEAR(mapped.x(), expected.x(), 1e-3);
        EXPECT_NEAR(mapped.y(), expected.y(), 1e-3);
        EXPECT_NEAR(mapped.z(), expected.z(), 1e-3);
    }
}

TEST(WedgePlacementTest, pipeWithoutWedgeKeepsTheLastTranslationAndDropsTheTilt)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    place(p, 50 * pi, 0, 90);
    ASSERT_NEAR(p.translate.get()(0, 3), 100, 1e-9);
    // The level is kept and put back below because it is shared by the whole test program. Use
    // EXPECT and not ASSERT until then: a failing ASSERT returns at once and would leave Trace
    // set.
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Trace);
    const ErrorCapture errors;
    probe->wedgeHolder->removeChild(probe->wedge());
    // With a wedge this offset would give x = 100 sin(0.1), about 10. Without one the earlier 100
    // stays, while the y rotation of -90 falls back to 0.
    p.indexOffset.setValue(Position(10));
    EXPECT_NEAR(valueOf(p.translateX), 100, 1e-9);
    EXPECT_NEAR(valueOf(p.translateZ), 100, 1e-9);
    EXPECT_DOUBLE_EQ(valueOf(p.rotationY), 0);
    EXPECT_DOUBLE_EQ(valueOf(p.rotationX), 0);
    EXPECT_NEAR(p.translate.get()(0, 3), 100, 1e-9);
    EXPECT_DOUBLE_EQ(p.rotationZ.defaultValue().value(), 0);
    EXPECT_DOUBLE_EQ(p.rotationZ.max().value(), 359);
    EXPECT_DOUBLE_EQ(p.probeCenterSpacing.max().value(), 1000);
    // This predicate needs the wedge's face to answer, so callers must be ready for the exception
    // when there is none.
    EXPECT_THROW(p.isCircumferentialConcaveAt90(), Wedge::WedgeNotFoundException);
    EXPECT_GT(errors.count("currently has no wedge!"), 0);
    HLogger::setRunTimeLevel(level);
    setWeldDirection(config, Direction::CIRCUMFERENCE);
    // The radius to travel on depends on the wedge's face, so without a wedge the offset around
    // the pipe has no room at all.
    EXPECT_DOUBLE_EQ(p.scanOffset.max().value(), 0);
}

TEST(WedgeOffsetLimitsTest, indexOffsetIsLimitedToOneTurnByAConventionalScanOfTheProbe)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {});
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    // The pipe alone does not bring the limit of one turn; a scan that uses this probe must be
    // there too.
    EXPECT_DOUBLE_EQ(p.indexOffset.max().value(), 1000);
    auto* scan = dynamic_cast<Scan*>(
        config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::Conventional")));
    ASSERT_TRUE(scan);
    scan->probeNameTx.setValue(QStringLiteral("probe2"));
    scan->probeNameRx.setValue(QStringLiteral("probe2"));
    EXPECT_DOUBLE_EQ(p.indexOffset.max().value(), 1000);
    // The receiver stays on probe2, so naming this probe as transmitter is enough. The limit
    // becomes one turn, 2 pi * 100, about 628.
    scan->probeNameTx.setValue(QStringLiteral("probe1"));
    EXPECT_NEAR(p.indexOffset.max().value(), 200 * pi, 1e-9);
    EXPECT_NEAR(p.indexOffset.min().value(), -200 * pi, 1e-9);
    // A missing wedge leaves no turn at all.
    probe->wedgeHolder->removeChild(probe->wedge());
    const ErrorCapture errors;
    EXPECT_DOUBLE_EQ(p.indexOffset.max().value(), 0);
    EXPECT_DOUBLE_EQ(p.indexOffset.min().value(), 0);
    // A plate has no turn to measure, so the general limit returns although the wedge is still
    // missing.
    shapePart(config, Geometry::PLATE);
    EXPECT_DOUBLE_EQ(p.indexOffset.max().value(), 1000);
}

TEST(WedgeOffsetLimitsTest, curvedConstantResolutionScanLimitsTheIndexOffsetByTheArray)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d"}, {});
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    Wedge* wedge = fitWedge(probe, WedgeKind::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE);
    auto* scan =
        dynamic_cast<ScanPA*>(config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::SScan")));
    ASSERT_TRUE(scan);
    scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
    p.rotationZ.setValue(Angle(90));
    // Without a curved array scan the index offset would have a different limit, and without
    // elements there is no last one to measure from, so both are required before the expected
    // value is built.
    ASSERT_TRUE(scan->isCurvedPA());
    ASSERT_FALSE(probe->flcProbeWedge3D->get().elements.isEmpty());

    const zor::math::Point3d last = probe->lastElementOnCurvedContact();
    // The limit is the arc under the wedge's length less the arc out to the last element. The
    // distance to that element uses x and z only, since y runs along the pipe.
    const double expected = zor::math::circularLength(100, valueOf(wedge->length)) -
                            zor::math::circularLength(100, std::hypot(last.x(), last.z()));
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(p.curvedArrayLimit(), expected, 1e-9);
    EXPECT_NEAR(p.indexOffset.max().value(), expected, 1e-9);
    // The array limits one direction only; the other may go half a turn, 100 pi. Turning the probe
    // to -90 swaps the two sides, as the next lines check.
    EXPECT_NEAR(p.indexOffset.min().value(), -100 * pi, 1e-9);
    p.rotationZ.setValue(Angle(-90));
    EXPECT_NEAR(p.indexOffset.max().value(), 100 * pi, 1e-9);
    EXPECT_NEAR(p.indexOffset.min().value(), -expected, 1e-9);

    // A wedge wider than the pipe spans no arc.
    config.part().diameter.setValue(Length(40));
    EXPECT_DOUBLE_EQ(p.curvedArrayLimit(), 0);
    // The rotation is still -90, so the array's limit is the lower bound, and the wedge length of
    // more than 40 brings it to zero.
    EXPECT_DOUBLE_EQ(p.indexOffset.min().value(), 0);
}

TEST(WedgePlacementTest, newProbeOnAPipeFollowsItsCurvedWedgeWithoutWarnings)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    {
        Transaction guard;
        shapePart(config, Geometry::OUTSIDE_PIPE, 200);
        // The pipe is committed before the probes are created, so that they are built on a curved
        // part and do not see it change afterwards.
        guard.validateAndCommitOrCancel();
    }
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Trace);
    {
        const ErrorCapture errors;
        setUp(config, {"config::Probe1d", "config::ProbeMono"}, {});
        // Checked inside the block while the capture is alive. The captured text is printed on
        // failure to show which message appeared.
        EXPECT_EQ(errors.count("has no wedge"), 0) << errors.text();
    }
    HLogger::setRunTimeLevel(level);
    Transaction guard;
    Probe* probe = probeAt(config, 1);
    WedgePosition& p = *probe->wedgePos;
    fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    // 25 pi on the radius of 100 is 45 degrees, so x is about 70.7. After the diameter doubles,
    // the same arc is 22.5 degrees on 200 and x becomes about 76.5.
    place(p, 25 * pi, 0, 90);
    EXPECT_NEAR(valueOf(p.translateX), 100 * std::sin(0.25 * pi), 1e-9);
    // The pipe's radius is followed from the start.
    config.part().diameter.setValue(Length(400));
    EXPECT_NEAR(valueOf(p.translateX), 200 * std::sin(0.125 * pi), 1e-9);
}
