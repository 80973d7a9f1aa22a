/*
 * Checks how an encoding area's offset, position and rotation turn into a point transform, and
 * which rotations the part's geometry permits. The area tests set values on an EncodersConfig
 * while a Transaction is open and map points through a TransformStack, which starts at a context
 * matrix and goes on to eaTransform. The rotation tests switch the part between plate and pipe and
 * see whether the combined change is refused. Table cases open a fresh file each, so no value
 * carries over from the case before.
 */
#include "config/EncodersTestKit.h"

#include "config/part/Part.h"
#include "math/GeometryTypes.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Angle;
using zor::datatype::Position;
using zor::math::Point3d;
using zor::param::Context;
using zor::param::Transaction;
using Geometry = zor::enums::Part::Geometry;

namespace {

// Offset moves along x and position along y: offset 10 with position 20 takes the origin to (10,
// 20, 0). Each caller here already holds an open Transaction.
void setArea(EncodersConfig& encoders, double offset, double position, double rotation)
{
    encoders.encodingAreaCenterLineOffset.setValue(Position(offset));
    encoders.encodingAreaCenterLinePosition.setValue(Position(position));
    encoders.encodingAreaRotation.setValue(Angle(rotation));
}

void expectPoint(const Point3d& actual, double x, double y, double z)
{
    // A 90 degree turn computed in floating point may leave a tiny remainder where the exact
    // result is 0, so coordinates are compared within 1e-5.
    EXPECT_NEAR(actual.x(), x, 1e-5);
    EXPECT_NEAR(actual.y(), y, 1e-5);
    EXPECT_NEAR(actual.z(), z, 1e-5);
}

void setGeometry(Part& part, Geometry::E geometry)
{
    part.partGeometry.setValue(PartGeometryValue(geometry));
}

} // namespace

TEST(EncodingAreaTest, areaTranslatesByOffsetAndPositionThenTurnsAboutMinusZ)
{
    const struct
    {
        // A point is turned first and moved afterwards, clockwise seen from above. In the last
        // case (2, 1) turned by 180 degrees is (-2, -1), and adding (5, -3) gives (3, -4), while z
        // stays 7.
        double offset, position, rotation;
        Point3d in, out;
    } cases[] = {
        {10, 20, 0, {0, 0, 0}, {10, 20, 0}}, {10, 20, 0, {1, 0, 0}, {11, 20, 0}}, {0, 0, 90, {1, 0, 0}, {0, -1, 0}},
        {0, 0, 90, {0, 1, 0}, {1, 0, 0}},    {5, -3, 180, {2, 1, 7}, {3, -4, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.position << " " << c.rotation);
        const CheckedEncodersFile open;
        EncodersConfig& encoders = open.encoders();
        // Declared after the file, so it is destroyed before the file closes.
        Transaction guard;
        setArea(encoders, c.offset, c.position, c.rotation);
        // With no context the chain starts at the null context matrix, the identity.
        EXPECT_EQ(encoders.transform(0).head(), &encoders.nullCtxMatrix);
        expectPoint(encoders.transform(0).map(c.in), c.out.x(), c.out.y(), c.out.z());
        // The head is the identity, so eaTransform alone must give the same point as the whole
        // chain.
        expectPoint(encoders.eaTransform.map(c.in), c.out.x(), c.out.y(), c.out.z());
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
}

TEST(EncodingAreaTest, transformFollowsAChangedArea)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    // An untouched area maps each point to itself. Mapping once before the change also matters,
    // because a transform that kept its first result would fail the next check.
    expectPoint(encoders.transform(0).map(Point3d(1, 2, 3)), 1, 2, 3);
    setArea(encoders, 10, 20, 0);
    expectPoint(encoders.transform(0).map(Point3d(1, 2, 3)), 11, 22, 3);
    encoders.encodingAreaRotation.setValue(Angle(90));
    // (1, 0) turned by 90 degrees is (0, -1), and adding (10, 20) gives (10, 19). The inverse must
    // undo the two steps in the opposite order.
    expectPoint(encoders.transform(0).map(Point3d(1, 0, 0)), 10, 19, 0);
    expectPoint(encoders.transform(0).inverseMap(Point3d(10, 19, 0)), 1, 0, 0);
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(EncodingAreaTest, temporaryContextTranslatesByIndexAndScanPositions)
{
    const CheckedEncodersFile open;
    Config& config = open.file->config();
    EncodersConfig& encoders = config.encoders();
    Transaction guard;
    EncodersConfig::TempContextMatrix matrix(&config, 3, 7);
    EXPECT_EQ(matrix.objectName(), QStringLiteral("tempContextMatrix"));
    EXPECT_EQ(matrix.parentParam(), nullptr);
    EXPECT_EQ(matrix.config(), &config);
    expectPoint(matrix.map(Point3d(0, 0, 0)), 3, 7, 0);
    EXPECT_EQ(matrix.parentTransform(0), &encoders.eaTransform);
    // The stack is taken before the area is set and used again afterwards, so it has to read the
    // matrices live and not hold copies of their values.
    const zor::param::TransformStack stack = encoders.transform(Context(&matrix));
    EXPECT_EQ(stack.head(), &matrix);
    expectPoint(stack.map(Point3d(0, 0, 0)), 3, 7, 0);
    setArea(encoders, 10, 20, 90);
    // The position first, then the area: (3, 7) turned by 90 degrees is (7, -3).
    expectPoint(stack.map(Point3d(0, 0, 0)), 17, 17, 0);
    EXPECT_EQ(encoders.nullCtxMatrix.config(), &config);
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(EncodingAreaTest, matricesOffAConfigurationEndTheChain)
{
    Transaction guard;
    EncodersConfig::TempContextMatrix matrix(nullptr, 3, 7);
    EXPECT_EQ(matrix.parentTransform(0), nullptr);
    // Without a configuration there is no area to go on to, so only the matrix's own shift counts:
    // (1, 1, 1) becomes (4, 8, 1).
    expectPoint(zor::param::TransformStack(&matrix, 0).map(Point3d(1, 1, 1)), 4, 8, 1);
    auto root = std::make_unique<zor::param::Param>(nullptr, QStringLiteral("root"));
    auto* encoders = new EncodersConfig(root.get(), QStringLiteral("encoders"));
    EXPECT_EQ(encoders->nullCtxMatrix.parentTransform(0), nullptr);
    EXPECT_EQ(encoders->eaTransform.parentTransform(0), nullptr);
    // Off a configuration the area rotation takes the plate's rules.
    EXPECT_TRUE(encoders->encodingAreaRotation.isInRange(Angle(45)));
}

TEST(EncodingAreaTest, pipesAllowOnlyQuarterTurns)
{
    const struct
    {
        // Pipes take 0, 90, 180 and 270 only: 360 and -90 are quarter turns too, but lie outside
        // that range. Plates take -360 to 360. An excess of 1e-10 over a limit is tolerated, one
        // of 0.5 is not.
        Geometry::E geometry;
        double rotation;
        bool inRange;
    } cases[] = {
        {Geometry::OUTSIDE_PIPE, 45, false},  {Geometry::OUTSIDE_PIPE, 180, true},
        {Geometry::INSIDE_PIPE, 270, true},   {Geometry::INSIDE_PIPE, 270 + 1e-10, true},
        {Geometry::OUTSIDE_PIPE, 360, false}, {Geometry::OUTSIDE_PIPE, -90, false},
        {Geometry::PLATE, 45, true},          {Geometry::PLATE, -360, true},
        {Geometry::PLATE, 360 + 1e-10, true}, {Geometry::PLATE, 360.5, false},
        {Geometry::PLATE, -360.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.geometry) << " " << c.rotation);
        const CheckedEncodersFile open;
        Config& config = open.file->config();
        zor::config::test::setUpForAnyGeometry(config);
        EncodersConfig::EncAreaRotation& rotation = config.encoders().encodingAreaRotation;
        // A null refusal means the change was accepted. Geometry and rotation go into one change,
        // so the rotation is judged by the new geometry.
        const QString refusal = refusalOf([&] {
            setGeometry(config.part(), c.geometry);
            rotation.setValue(Angle(c.rotation));
        });
        EXPECT_EQ(refusal.isNull(), c.inRange) << refusal.toStdString();
    }
    const CheckedEncodersFile open;
    Config& config = open.file->config();
    EncodersConfig::EncAreaRotation& rotation = config.encoders().encodingAreaRotation;
    Transaction guard;
    EXPECT_DOUBLE_EQ(rotation.step().value(), 1);
    EXPECT_DOUBLE_EQ(rotation.min().value(), -360);
    EXPECT_DOUBLE_EQ(rotation.max().value(), 360);
    // Step and limits follow the geometry at once, before anything is committed.
    setGeometry(config.part(), Geometry::OUTSIDE_PIPE);
    EXPECT_DOUBLE_EQ(rotation.step().value(), 90);
    EXPECT_DOUBLE_EQ(rotation.min().value(), 0);
    EXPECT_DOUBLE_EQ(rotation.max().value(), 270);
    // The pipe was needed only for the reads above, so the change is dropped and not validated.
    // This configuration did not go through setUpForAnyGeometry.
    zor::param::Transaction::cancel();
}

TEST(EncodingAreaTest, changingThePartToAPipeRechecksTheStoredRotation)
{
    const CheckedEncodersFile open;
    Config& config = open.file->config();
    zor::config::test::setUpForAnyGeometry(config);
    {
        // Committed on its own, so that the next change touches the geometry alone and 45 is
        // already the stored rotation.
        Transaction guard;
        config.encoders().encodingAreaRotation.setValue(Angle(45));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QString refusal = refusalOf([&] { setGeometry(config.part(), Geometry::OUTSIDE_PIPE); });
    EXPECT_FALSE(refusal.isNull());
    Transaction guard;
    // The refused change must leave the part a plate.
    EXPECT_TRUE(config.part().partGeometry.isPlate());
    // After the first of the two calls the stored 45 is still there, so validation must judge the
    // state after both, not each step.
    EXPECT_TRUE(refusalOf([&] {
                    setGeometry(config.part(), Geometry::OUTSIDE_PIPE);
                    config.encoders().encodingAreaRotation.setValue(Angle(90));
                }).isNull());
}
