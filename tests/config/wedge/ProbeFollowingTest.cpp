/*
 * Checks how one probe's wedge position follows another's: where the follower is put, which probes
 * may be chosen as master and what is shown meanwhile. Each test sets up its probes, sets
 * masterProbeName and then changes the master, the mode or the spacing, and reads the follower's
 * offsets and rotation, which are recalculated from them. The link also works backwards, since
 * choosing a master or editing an offset takes a new spacing from the present positions. On a
 * plate the spacing is a straight distance along the surface, on a pipe it is the chord between
 * the contact points.
 */
#include "config/ConfigEnvironment.h"
#include "config/PartTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/WedgePositionTestKit.h"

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
using Mode = zor::enums::Probe::SlavePositionMode;

namespace {

void setMode(WedgePosition& p, Mode::E mode)
{
    p.slavePositionMode.setValue(SlavePositionModeValue(mode));
}

// An empty name ends the following. The name is set as it is, so a test can also choose a probe
// that is not offered.
void follow(WedgePosition& follower, const QString& master)
{
    follower.masterProbeName.setValue(master);
}

// Each choice pairs the text shown with the value stored, and the value is what is collected. With
// onlyAllowed false the list also contains choices that may not be taken, such as the probe's own
// name.
QStringList choiceValues(const WedgePosition& p, bool onlyAllowed)
{
    QStringList values;
    for (const auto& choice : p.masterProbeName.enumValues(onlyAllowed))
        values << choice.second.toString();
    return values;
}

} // namespace

// With a rotation r the beam points along (sin r, cos r) in index and scan. Facing puts the
// follower 30 further on that line, turned by 180°: at 90° from (10, 20) to (40, 20) with 270°.
// Sider puts it square to the beam, at 90° on (10, 50), with the master's own rotation.
TEST(ProbeFollowingTest, followerOnAPlateStandsOnTheMastersBeamLineOrBesideIt)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    WedgePosition& master = *probeAt(config, 0)->wedgePos;
    WedgePosition& follower = *probeAt(config, 1)->wedgePos;
    struct Case
    {
        double rotation;
        Mode::E mode;
        double x, y, rotationZ;
    };
    // The rotation is brought into 0 to below 360: a master at 180 gives 0 and not 360, one at -90
    // gives 90.
    const Case cases[] = {
        {90, Mode::FACING, 40, 20, 270}, {90, Mode::SIDER, 10, 50, 90},    {0, Mode::FACING, 10, 50, 180},
        {180, Mode::FACING, 10, -10, 0}, {-90, Mode::FACING, -20, 20, 90}, {0, Mode::SIDER, -20, 20, 0},
    };
    Transaction guard;
    follow(follower, QStringLiteral("probe1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + (c.mode == Mode::FACING ? " facing" : " sider"));
        place(master, 10, 20, c.rotation);
        setMode(follower, c.mode);
        follower.probeCenterSpacing.setValue(Length(30));
        EXPECT_NEAR(valueOf(follower.indexOffset), c.x, 1e-9);
        EXPECT_NEAR(valueOf(follower.scanOffset), c.y, 1e-9);
        EXPECT_NEAR(valueOf(follower.rotationZ), c.rotationZ, 1e-9);
        EXPECT_NEAR(valueOf(follower.probeCenterSpacing), 30, 1e-9);
    }
}

TEST(ProbeFollowingTest, followerMovesWithItsMaster)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    WedgePosition& master = *probeAt(config, 0)->wedgePos;
    WedgePosition& follower = *probeAt(config, 1)->wedgePos;
    Transaction guard;
    place(master, 10, 20, 90);
    follow(follower, QStringLiteral("probe1"));
    follower.probeCenterSpacing.setValue(Length(30));
    // Only the master is touched, and the follower goes along to 15 + 30 = 45. Turning the master
    // to 0 then swings it round to (15, 50), and sider mode moves it to (15 - 30, 20).
    master.indexOffset.setValue(Position(15));
    EXPECT_NEAR(valueOf(follower.indexOffset), 45, 1e-9);
    EXPECT_NEAR(valueOf(follower.scanOffset), 20, 1e-9);
    master.rotationZ.setValue(Angle(0));
    EXPECT_NEAR(valueOf(follower.indexOffset), 15, 1e-9);
    EXPECT_NEAR(valueOf(follower.scanOffset), 50, 1e-9);
    EXPECT_NEAR(valueOf(follower.rotationZ), 180, 1e-9);
    setMode(follower, Mode::SIDER);
    EXPECT_NEAR(valueOf(follower.indexOffset), -15, 1e-9);
    EXPECT_NEAR(valueOf(follower.scanOffset), 20, 1e-9);
    EXPECT_NEAR(valueOf(follower.rotationZ), 0, 1e-9);
}

TEST(ProbeFollowingTest, editingTheFollowersOffsetTakesTheNewDistanceOnTheBeamLine)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    WedgePosition& master = *probeAt(config, 0)->wedgePos;
    WedgePosition& follower = *probeAt(config, 1)->wedgePos;
    Transaction guard;
    place(master, 10, 20, 90);
    // Choosing the master takes the present distance.
    place(follower, 10, 60, 0);
    follow(follower, QStringLiteral("probe1"));
    // From (10, 20) to (10, 60) it is 40. The distance is kept but the direction is not: the
    // follower jumps onto the beam line, to 10 + 40 = 50 in index and back to 20 in scan.
    EXPECT_NEAR(valueOf(follower.probeCenterSpacing), 40, 1e-9);
    EXPECT_NEAR(valueOf(follower.indexOffset), 50, 1e-9);
    EXPECT_NEAR(valueOf(follower.scanOffset), 20, 1e-9);
    // The follower stands at (50, 20), so the edit means (50, 50) for a moment. Its distance to
    // the master is sqrt(40² + 30²) = 50, which becomes the spacing, and the follower is put back
    // on the line at 10 + 50 = 60.
    follower.scanOffset.setValue(Position(50));
    EXPECT_NEAR(valueOf(follower.probeCenterSpacing), 50, 1e-9);
    EXPECT_NEAR(valueOf(follower.indexOffset), 60, 1e-9);
    EXPECT_NEAR(valueOf(follower.scanOffset), 20, 1e-9);
    EXPECT_NEAR(valueOf(follower.rotationZ), 270, 1e-9);
}

// Without a distance the beam direction no longer matters for the position, but facing still turns
// the follower: 45 + 180 = 225.
TEST(ProbeFollowingTest, zeroSpacingPutsTheFollowerOnItsMasterTurnedWhenFacing)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    WedgePosition& master = *probeAt(config, 0)->wedgePos;
    WedgePosition& follower = *probeAt(config, 1)->wedgePos;
    Transaction guard;
    place(master, -4, 9, 45);
    follow(follower, QStringLiteral("probe1"));
    follower.probeCenterSpacing.setValue(Length(0));
    EXPECT_NEAR(valueOf(follower.indexOffset), -4, 1e-9);
    EXPECT_NEAR(valueOf(follower.scanOffset), 9, 1e-9);
    EXPECT_NEAR(valueOf(follower.rotationZ), 225, 1e-9);
}

TEST(ProbeFollowingTest, followerShowsItsSpacingInsteadOfItsOffsets)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    WedgePosition& master = *probeAt(config, 0)->wedgePos;
    WedgePosition& follower = *probeAt(config, 1)->wedgePos;
    Transaction guard;
    EXPECT_TRUE(follower.masterProbeName.isShown());
    EXPECT_FALSE(follower.probeCenterSpacing.isShown());
    follow(follower, QStringLiteral("probe1"));
    follower.probeCenterSpacing.setValue(Length(25));
    EXPECT_TRUE(follower.hasMaster());
    EXPECT_FALSE(master.hasMaster());
    // While following, the offsets and the rotation result from the master and the spacing, so the
    // spacing is shown in their place.
    for (const zor::param::Param* hidden : std::initializer_list<const zor::param::Param*>{
             &follower.indexOffset, &follower.scanOffset, &follower.rotationZ, &follower.slavePositionMode})
        EXPECT_FALSE(hidden->isShown()) << hidden->objectName().toStdString();
    EXPECT_TRUE(follower.probeCenterSpacing.isShown());
    EXPECT_TRUE(master.indexOffset.isShown());
    EXPECT_FALSE(master.slavePositionMode.isShown());
    // Ending the following shows the offsets again with their last values; the spacing stays.
    const double index = valueOf(follower.indexOffset);
    follow(follower, QString());
    EXPECT_FALSE(follower.hasMaster());
    EXPECT_TRUE(follower.indexOffset.isShown());
    EXPECT_TRUE(follower.rotationZ.isShown());
    EXPECT_DOUBLE_EQ(valueOf(follower.indexOffset), index);
    EXPECT_DOUBLE_EQ(valueOf(follower.probeCenterSpacing), 25);
}

TEST(ProbeFollowingTest, singleProbeOffersOnlyNoneAndRefusesItself)
{
    const CheckedFile checked;
    Config& config = checked.file->config();
    WedgePosition& p = *probeAt(config, 0)->wedgePos;
    {
        Transaction guard;
        EXPECT_FALSE(p.masterProbeName.isShown());
        EXPECT_EQ(choiceValues(p, true), QStringList{QString()});
        // The own name is in the full list but not among the allowed choices, and the empty value
        // stands for having no master.
        EXPECT_EQ(choiceValues(p, false), (QStringList{QString(), probeAt(config, 0)->objectName()}));
        EXPECT_EQ(p.masterProbeName.enumValues(true).first().first, QStringLiteral("None"));
    }
    const QString own = probeAt(config, 0)->objectName();
    // The attempt is made before the next transaction is opened. The expectations after it show
    // that the refused name has left no master behind.
    EXPECT_FALSE(refusalOf([&] { p.masterProbeName.setValue(own); }).isNull());
    Transaction guard;
    EXPECT_FALSE(p.hasMaster());
    QString reason(QLatin1String(""));
    // 2 is the answer for an acceptable value; a probe's own name gets 0, as the next test shows.
    EXPECT_EQ(p.masterProbeName.validate(reason), 2);
}

TEST(ProbeFollowingTest, followingIsOneLevelDeepWithOneFollowerPerMaster)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d", "config::ProbeMono"}, {});
    WedgePosition& p1 = *probeAt(config, 0)->wedgePos;
    WedgePosition& p2 = *probeAt(config, 1)->wedgePos;
    WedgePosition& p3 = *probeAt(config, 2)->wedgePos;
    Transaction guard;
    EXPECT_EQ(choiceValues(p3, true), (QStringList{"", "probe1", "probe2"}));
    follow(p2, QStringLiteral("probe1"));
    // Once probe2 follows probe1, probe1 may not follow anyone, as that would make a chain. Probe3
    // has no choice either: probe1 already has its follower, and probe2 is one itself.
    EXPECT_EQ(choiceValues(p1, true), QStringList{QString()});
    EXPECT_EQ(choiceValues(p3, true), QStringList{QString()});
    // The current master remains on offer to its own follower, although it counts as taken for the
    // others.
    EXPECT_EQ(choiceValues(p2, true), (QStringList{"", "probe1", "probe3"}));
    // A name that is not offered is still kept, except the own one.
    QString reason(QLatin1String(""));
    follow(p3, QStringLiteral("probe1"));
    EXPECT_EQ(p3.masterProbeName.validate(reason), 2);
    follow(p3, QStringLiteral("probe3"));
    EXPECT_EQ(p3.masterProbeName.validate(reason), 0);
}

// Here the master is the last probe in the list, so the rules are seen not to depend on the order
// of the probes.
TEST(ProbeFollowingTest, probeFollowingAnotherMayChooseItAgainWhileOthersMayChooseNeither)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d", "config::ProbeMono"}, {});
    WedgePosition& p1 = *probeAt(config, 0)->wedgePos;
    WedgePosition& p2 = *probeAt(config, 1)->wedgePos;
    WedgePosition& p3 = *probeAt(config, 2)->wedgePos;
    Transaction guard;
    follow(p2, QStringLiteral("probe3"));
    Probe* second = probeAt(config, 1);
    Probe* third = probeAt(config, 2);
    EXPECT_FALSE(p1.masterProbeName.acceptsItem(third));  // already followed
    EXPECT_FALSE(p1.masterProbeName.acceptsItem(second)); // follows another
    EXPECT_EQ(choiceValues(p1, true), QStringList{QString()});
    EXPECT_TRUE(p2.masterProbeName.acceptsItem(third));
    EXPECT_EQ(choiceValues(p2, true), (QStringList{"", "probe1", "probe3"}));
    EXPECT_EQ(choiceValues(p3, true), QStringList{QString()});
    // Asked through the first probe's parameter about two other probes, so the answer covers the
    // whole configuration and not just the probe the parameter belongs to.
    EXPECT_EQ(p1.masterProbeName.followerOf(third), second);
    EXPECT_EQ(p1.masterProbeName.followerOf(second), nullptr);
}

TEST(ProbeFollowingTest, followerOnAPipeTakesTheArcOfTheSpacing)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    Probe* one = probeAt(config, 0);
    Probe* two = probeAt(config, 1);
    WedgePosition& master = *one->wedgePos;
    WedgePosition& follower = *two->wedgePos;
    Transaction guard;
    // 200 is the diameter, as the maximum spacing below confirms: no chord is longer than that.
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    fitWedge(one, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    fitWedge(two, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    place(master, 0, 12, 90);
    follow(follower, QStringLiteral("probe1"));
    follower.probeCenterSpacing.setValue(Length(50));
    // The index offset is measured along the surface. A chord of 50 on a radius of 100 spans the
    // angle 2 x asin(50 / 200), and radius times angle is 200 x asin(0.25) = 50.536, a little more
    // than the chord.
    EXPECT_NEAR(valueOf(follower.indexOffset), 200 * std::asin(0.25), 1e-9);
    EXPECT_NEAR(valueOf(follower.indexOffset), 50.536, 1e-3);
    EXPECT_NEAR(valueOf(follower.scanOffset), 12, 1e-9);
    EXPECT_NEAR(valueOf(follower.rotationZ), 270, 1e-9);
    // The chord between the two contact points is the spacing.
    const zor::param::Matrix4d& a = master.translate.get();
    const zor::param::Matrix4d& b = follower.translate.get();
    // Column 3 of the matrices holds the translation. Rows 0 and 2, x and z, span the
    // cross-section of the pipe in which the chord lies.
    EXPECT_NEAR(std::hypot(a(0, 3) - b(0, 3), a(2, 3) - b(2, 3)), 50, 1e-9);
    EXPECT_NEAR(follower.probeCenterSpacing.max().value(), 200, 1e-9);

    // Turned the other way, the master has its follower at the same arc on the opposite side.
    master.rotationZ.setValue(Angle(-90));
    EXPECT_NEAR(valueOf(follower.indexOffset), -200 * std::asin(0.25), 1e-9);
    EXPECT_NEAR(valueOf(follower.rotationZ), 90, 1e-9);
}

TEST(ProbeFollowingTest, spacingBeyondTheDiameterIsRefusedWithoutWritingNaN)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    Probe* one = probeAt(config, 0);
    Probe* two = probeAt(config, 1);
    WedgePosition& follower = *two->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200);
    fitWedge(one, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    fitWedge(two, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    place(*one->wedgePos, 0, 0, 90);
    follow(follower, QStringLiteral("probe1"));
    // 250 / 200 = 1.25 is outside the range of asin, which would return NaN. The value itself may
    // be set and is reported as invalid, but the positions calculated from it have to stay finite.
    follower.probeCenterSpacing.setValue(Length(250));
    EXPECT_TRUE(std::isfinite(valueOf(follower.indexOffset)));
    EXPECT_TRUE(std::isfinite(valueOf(follower.translateZ)));
    EXPECT_FALSE(follower.probeCenterSpacing.isValid());
    // An axially curved wedge does not run around the pipe: the plate's maximum.
    fitWedge(two, WedgeKind::FLAT, Surface::AXIAL_CONCAVE);
    EXPECT_DOUBLE_EQ(follower.probeCenterSpacing.max().value(), 1000);
}

TEST(ProbeFollowingTest, reselectingTheMasterKeepsThePipeFollowerWhereItStands)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    Probe* one = probeAt(config, 0);
    Probe* two = probeAt(config, 1);
    WedgePosition& follower = *two->wedgePos;
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 317);
    fitWedge(one, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    fitWedge(two, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    place(*one->wedgePos, 23.7, 3, 90);
    follow(follower, QStringLiteral("probe1"));
    follower.probeCenterSpacing.setValue(Length(61.3));
    // The arc for a chord of 61.3 is 317 x asin(61.3 / 317) = 61.689, so the follower stands at
    // about 85.389.
    const double index = valueOf(follower.indexOffset);
    // The spacing is taken again from the two translations: in single precision it would move the follower.
    follow(follower, QString());
    follow(follower, QStringLiteral("probe1"));
    // Going from spacing to arc, then to the translations and back to the spacing must not add up
    // errors, or the follower would creep a little with each new choice. Hence the tolerance of
    // 1e-12, far finer than single precision can hold at this size.
    EXPECT_NEAR(valueOf(follower.probeCenterSpacing), 61.3, 1e-12);
    EXPECT_NEAR(valueOf(follower.indexOffset), index, 1e-12);
}
