/*
 * Exercises a part through its leaves: initial values, limits that move with other settings,
 * visibility, editability, refusal texts and requests to the session. Apart from one test that
 * builds a part under a bare Param, the tests open a CheckedFile, take the part from its
 * configuration and let the test kit put scans, probes and welds around it. Changes are made
 * inside a Transaction and read back either in that same transaction, to see how one leaf reacts
 * to another, or in a later one, to see what was committed. refusalOf wraps a change that may be
 * turned down and yields a null string when it is accepted, so a block that holds a Transaction is
 * closed before the next helper opens its own.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/WedgePositionTestKit.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::config::test::keysOf;
using zor::config::test::refusalOf;
using zor::datatype::Length;
using zor::datatype::Velocity;
using zor::param::Leaf;
using zor::param::Param;
using zor::param::Transaction;
using Geometry = zor::enums::Part::Geometry;

namespace {

// Commits the geometry alone, so that the caller can open its own Transaction afterwards and find
// it in place. The function returns void because a gtest ASSERT needs that, and a failed ASSERT
// leaves this helper only: the calling test runs on with the old geometry.
void setGeometry(Part& part, Geometry::E geometry)
{
    Transaction guard;
    part.partGeometry.setValue(PartGeometryValue(geometry));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

} // namespace

TEST(PartTest, newPartHoldsItsInitialValuesWithTheChildrenInOrder)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    Transaction guard;
    // The keys are compared as a list, so a child that is added, dropped, renamed or moved fails
    // here, not just a missing one.
    EXPECT_EQ(keysOf(part),
              (QStringList{"material", "component", "partSerialNumber", "locationRef", "longWaveVelocity",
                           "shearWaveVelocity", "haz", "calBlockType", "calBlockSerial", "dgsMatAtt", "partGeometry",
                           "streamDirection", "diameter", "radius", "thickness", "trueGeometry", "nbrSkip", "weld"}));
    EXPECT_EQ(part.material.get().value(), QStringLiteral("Steel"));
    EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), 5.89);
    EXPECT_DOUBLE_EQ(part.shearWaveVelocity.get().value(), 3.24);
    EXPECT_DOUBLE_EQ(part.haz.get().value(), 5);
    EXPECT_EQ(part.partGeometry.get().toString(), QStringLiteral("Plate"));
    EXPECT_EQ(part.streamDirection.get().toString(), QStringLiteral("Up Stream"));
    EXPECT_DOUBLE_EQ(part.diameter.get().value(), 100);
    EXPECT_DOUBLE_EQ(part.radius.get().value(), 50);
    EXPECT_DOUBLE_EQ(part.thickness.get().value(), 10);
    EXPECT_DOUBLE_EQ(part.dgsMatAtt.get().value(), 0);
    // weld() is read on the next line, so the test stops here unless the holder has exactly one
    // child.
    ASSERT_EQ(part.weldHolder->children().size(), 1);
    EXPECT_EQ(part.weld()->weldType.get().toString(), QStringLiteral("None"));
    EXPECT_EQ(part.typeName(), QStringLiteral("config::Part"));
    EXPECT_EQ(part.type(), Param::GROUP);
    // The part and its stream direction carry separate version numbers. Raising either one calls
    // for a matching look at PartUpgradeTest, which loads version 4 as the present part and
    // version 2 as the present stream direction.
    EXPECT_EQ(part.elementVersion(), 4u);
    EXPECT_EQ(part.streamDirection.elementVersion(), 2u);
    // The radius is derived from the diameter, 100 / 2 = 50, and is therefore neither saved nor
    // displayed.
    EXPECT_FALSE(part.radius.isStored());
    EXPECT_FALSE(part.radius.isShown());
}

// On a pipe the wall must stay 0.1 mm short of the radius, and 4000 mm caps it in any case. A
// diameter of 100 gives 100 / 2 - 0.1 = 49.9, while 10000 would give 4999.9 and is cut to 4000. A
// plate ignores the diameter, so 100 leaves it at 4000.
TEST(PartTest, thicknessMaximumFollowsTheGeometryAndTheDiameter)
{
    const CheckedFile open;
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    const struct
    {
        Geometry::E geometry;
        double diameter;
        double maximum;
    } cases[] = {
        {Geometry::OUTSIDE_PIPE, 100, 49.9},
        {Geometry::INSIDE_PIPE, 100, 49.9},
        {Geometry::PLATE, 100, 4000},
        {Geometry::OUTSIDE_PIPE, 10000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        Transaction guard;
        part.partGeometry.setValue(PartGeometryValue(c.geometry));
        part.diameter.setValue(Length(c.diameter));
        // The maximum is read before the commit: it has to follow the values that are still
        // pending in this transaction. The tolerance absorbs the rounding of the subtraction.
        EXPECT_NEAR(part.thickness.max().value(), c.maximum, 1e-9);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
}

// The diameter of 20 lies within the diameter's own range, so the refusal has to come from the
// thickness, whose maximum the new diameter would pull below its present value.
TEST(PartTest, diameterBelowTheWallIsRefusedThroughTheThickness)
{
    const CheckedFile open;
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    setGeometry(part, Geometry::OUTSIDE_PIPE);
    // An accepted change stays committed after refusalOf returns. The wall of 15 fits under the
    // 49.9 allowed by the diameter of 100, and the next step depends on it being there.
    EXPECT_TRUE(refusalOf([&] { part.thickness.setValue(Length(15)); }).isNull());
    // A diameter of 20 lowers the largest wall to 20 / 2 - 0.1 = 9.9, which the 15 already set
    // exceeds.
    const QString reason = refusalOf([&] { part.diameter.setValue(Length(20)); });
    EXPECT_EQ(reason, QStringLiteral("Thickness: 15.00 mm is out of range, allowed from 0.25 mm to 9.90 mm."));
    Transaction guard;
    // A refused change leaves nothing behind: both the diameter that was tried and the thickness
    // that objected keep their earlier values.
    EXPECT_DOUBLE_EQ(part.diameter.get().value(), 100);
    EXPECT_DOUBLE_EQ(part.thickness.get().value(), 15);
}

// Two conditions together block editing: analysis is on and the scan focuses at constant
// resolution. The steps turn on one, then both, then take one away, so that neither condition can
// pass for the whole rule.
TEST(PartTest, thicknessIsNotEditableInAnalysisOfAConstantResolutionScan)
{
    const CheckedFile open;
    Config& config = open.file->config();
    Part& part = config.part();
    zor::config::test::setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
    Transaction guard;
    EXPECT_TRUE(part.thickness.isUiEnabled());
    // The unchecked cast rests on the setUp call above, which asks for config::SScan as the one
    // scan.
    auto* scan = static_cast<SScan*>(config.scans()[0u]);
    scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
    EXPECT_TRUE(part.thickness.isUiEnabled());
    config.analysis().setValue(zor::BaseType<bool>(true));
    EXPECT_FALSE(part.thickness.isUiEnabled());
    // Analysis is still on here, so leaving constant resolution is enough by itself to open the
    // field again.
    scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_PATH));
    EXPECT_TRUE(part.thickness.isUiEnabled());
}

// The allowed geometries depend on the scans present. The same change is tried first without a
// linear scan, where it passes, and then with one, where it is refused.
TEST(PartTest, insidePipeIsRefusedWhileTheConfigurationHasALinearScan)
{
    const CheckedFile open;
    Config& config = open.file->config();
    Part& part = config.part();
    const auto refusalOfGeometry = [&](Geometry::E geometry) {
        return refusalOf([&] { part.partGeometry.setValue(PartGeometryValue(geometry)); });
    };
    zor::config::test::setUpForAnyGeometry(config);
    EXPECT_TRUE(refusalOfGeometry(Geometry::INSIDE_PIPE).isNull());
    // Going back to a plate matters for what follows: the linear scan is set up next, and it does
    // not go together with an inside pipe.
    EXPECT_TRUE(refusalOfGeometry(Geometry::PLATE).isNull());
    zor::config::test::setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::LScan")});
    EXPECT_EQ(refusalOfGeometry(Geometry::INSIDE_PIPE),
              QStringLiteral("Part Geometry: Inside Pipe is not an allowed value."));
    // Both other geometries pass beside the linear scan. As accepted changes stay, the order of
    // these two calls decides the plate that is found at the end.
    EXPECT_TRUE(refusalOfGeometry(Geometry::OUTSIDE_PIPE).isNull());
    EXPECT_TRUE(refusalOfGeometry(Geometry::PLATE).isNull());
    Transaction guard;
    EXPECT_TRUE(part.partGeometry.isPlate());
}

// setValue tells by its result whether the value changed. Differences as small as 1e-10 count as
// none, so they must not mark the leaf, move the modification stamp or reach the session.
TEST(PartTest, settingThicknessOrVelocityToItsValueChangesNothingAndAsksNoSync)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    // Requests are counted before the transaction opens and again after it has been committed, so
    // one that is sent only at the commit would be noticed too.
    const int before = zor::config::test::deliveredSyncRequests(*open.file);
    {
        Transaction guard;
        const quint64 stamp = part.lastModified(false, false);
        EXPECT_FALSE(part.thickness.setValue(Length(10 + 1e-10)));
        EXPECT_FALSE(part.longWaveVelocity.setValue(Velocity(5.89)));
        EXPECT_FALSE(part.shearWaveVelocity.setValue(Velocity(3.24 - 1e-10)));
        EXPECT_FALSE(part.thickness.isAffected());
        EXPECT_EQ(part.lastModified(false, false), stamp);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(zor::config::test::deliveredSyncRequests(*open.file), before);
    // Each change asks the session to follow (what follows from it may ask again).
    const std::function<void()> changes[] = {[&] { EXPECT_TRUE(part.thickness.setValue(Length(12))); },
                                             [&] { EXPECT_TRUE(part.longWaveVelocity.setValue(Velocity(5.9))); },
                                             [&] { EXPECT_TRUE(part.shearWaveVelocity.setValue(Velocity(3.25))); }};
    for (const auto& change : changes) {
        // The count is taken afresh for each change, because the changes before it have already
        // raised the total.
        const int earlier = zor::config::test::deliveredSyncRequests(*open.file);
        ASSERT_TRUE(zor::config::test::committed(change));
        EXPECT_GT(zor::config::test::deliveredSyncRequests(*open.file), earlier);
    }
    Transaction guard;
    // A locked leaf turns the new value down by returning false, without an error. The 12 that
    // remains is the one committed by the first change in the list above.
    part.thickness.setLockState(Param::LOCKED);
    EXPECT_FALSE(part.thickness.setValue(Length(13)));
    EXPECT_DOUBLE_EQ(part.thickness.get().value(), 12);
}

// Follows three display rules through one part: stream direction and diameter belong to pipes, and
// the heat affected zone appears once there is a weld. The fresh plate without a weld gives the
// starting point where all are hidden.
TEST(PartTest, pipeOnlySettingsShowOnPipesAndTheHeatAffectedZoneWithAWeld)
{
    const CheckedFile open;
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    {
        Transaction guard;
        EXPECT_FALSE(part.streamDirection.isShown());
        EXPECT_FALSE(part.diameter.isShown());
        EXPECT_FALSE(part.haz.isShown());
        EXPECT_FALSE(part.haz.isUiEnabled());
    }
    for (const Geometry::E g : {Geometry::OUTSIDE_PIPE, Geometry::INSIDE_PIPE}) {
        setGeometry(part, g);
        Transaction guard;
        EXPECT_TRUE(part.streamDirection.isShown());
        EXPECT_TRUE(part.diameter.isShown());
    }
    {
        Transaction guard;
        // The loop above ended on an inside pipe of diameter 100, so 30 is within its limit of
        // 49.9.
        part.thickness.setValue(Length(30));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(zor::config::test::setWeldClass(part, QStringLiteral("config::WeldSingleV")));
    Transaction guard;
    EXPECT_TRUE(part.haz.isShown());
    EXPECT_TRUE(part.haz.isUiEnabled());
    // Locking does not grey out the zone: being enabled follows from the weld here, not from the
    // lock state. The lock is taken off again before the weld changes.
    part.haz.setLockState(Param::LOCKED);
    EXPECT_TRUE(part.haz.isUiEnabled());
    part.haz.setLockState(Param::NOT_SET);
    // Setting the type to none also changes the class behind the weld, from config::WeldSingleV to
    // config::Weld. That is why part.weld() is asked again below instead of being kept in a
    // pointer across this line.
    part.weld()->weldType.setValue(WeldTypeValue(zor::enums::Weld::Type::NONE));
    EXPECT_FALSE(part.haz.isShown());
    EXPECT_FALSE(part.haz.isUiEnabled());
    EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::Weld"));
}

TEST(PartTest, classesAnswerTheirTextsFlagsAndLimits)
{
    const CheckedFile open;
    // No sectorial scan, whose depth step would raise the thickness's minimum.
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    Transaction guard;
    const struct
    {
        const Leaf* leaf;
        const char* shortName;
        const char* longName;
        const char* helpFile;
        int flags;
        // Leaves without numeric limits give {} for these four, which makes an invalid QVariant.
        // The loop uses that to skip the comparison of traits.
        QVariant minimum;
        QVariant maximum;
        QVariant defaultValue;
        QVariant step;
        // Checked for text leaves as well. For the component it doubles as the greatest length,
        // 100 characters, as the range checks at the end show.
        int decimals;
    } cases[] = {
        {&part.diameter, "Outside Diameter", "Outside Diameter", "help/en/part_outsidediameter.html", 2, 1.0, 10000.0,
         100.0, 10.0, 1},
        {&part.thickness, "Thickness", "Thickness", "help/en/part_thickness.html", 70, 0.25, 4000.0, 10.0, 0.1, 2},
        {&part.longWaveVelocity, "Velocity LW", "Velocity LW", "help/en/part_velocity_lw_sw.html", 66, 0.001, 20.0,
         5.89, 0.01, 3},
        {&part.shearWaveVelocity, "Velocity SW", "Velocity SW", "help/en/part_velocity_lw_sw.html", 66, 0.001, 20.0,
         3.24, 0.01, 3},
        {&part.dgsMatAtt, "Mat. Attenuation", "Material Attenuation", "help/en/material_att.html", 83, 0.0, 50.0, 0.0,
         0.01, 4},
        {&part.haz, "HAZ", "Heat Affected Zone", "help/en/part_haz.html", 66, 0.0, 1000.0, 5.0, 1.0, 2},
        {&part.component, "Component", "Component", "help/en/part_identifiers.html", 2, {}, {}, {}, {}, 100},
        {&part.partSerialNumber, "Serial #", "Serial #", "help/en/part_identifiers.html", 2, {}, {}, {}, {}, 9999},
        {&part.material, "Material", "Material", "help/en/part_material.html", 2, {}, {}, {}, {}, 9999},
        {&part.calBlockType,
         "Cal. Block Type",
         "Calibration Block Type",
         "help/en/part_cal_block_type.html",
         2,
         {},
         {},
         {},
         {},
         9999},
        {&part.partGeometry, "Part Geometry", "Part Geometry", "help/en/part_geometry.html", 2, {}, {}, {}, {}, 0},
        {&part.streamDirection,
         "Stream Direction",
         "Stream Direction",
         "help/en/part_streamdirection.html",
         66,
         {},
         {},
         {},
         {},
         0},
    };
    // The limits hold for the state set up above: the thickness reaches 4000 because the part is a
    // plate, where a pipe of diameter 100 would stop at 49.9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortName);
        EXPECT_EQ(c.leaf->uiNameShort(), QLatin1String(c.shortName));
        EXPECT_EQ(c.leaf->uiNameLong(), QLatin1String(c.longName));
        EXPECT_EQ(c.leaf->helpFile(), QLatin1String(c.helpFile));
        EXPECT_EQ(int(c.leaf->widgetProperties()), c.flags);
        EXPECT_EQ(c.leaf->decimals(), c.decimals);
        // An invalid minimum stands for the whole group, so a row has to fill in all four numbers
        // or none of them.
        if (!c.minimum.isValid())
            continue;
        const auto traits = c.leaf->traits(false).value<Leaf::Traits>();
        EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Minimum).toDouble(), c.minimum.toDouble());
        EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Maximum).toDouble(), c.maximum.toDouble());
        EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Default).toDouble(), c.defaultValue.toDouble());
        EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Step).toDouble(), c.step.toDouble());
    }
    EXPECT_EQ(part.haz.helpString(), QStringLiteral("Heat Affected Zone of the inspected part."));
    // Tests both sides of the length limit: 100 characters are accepted and 101 are not.
    EXPECT_TRUE(part.component.isInRange(zor::BaseType<QString>(QString(100, QLatin1Char('x')))));
    EXPECT_FALSE(part.component.isInRange(zor::BaseType<QString>(QString(101, QLatin1Char('x')))));
    // Each value lies just past one end of its range: 0.5 under 1, 0.2 under 0.25, 20.5 over 20
    // and 50.5 over 50.
    EXPECT_FALSE(part.diameter.isInRange(Length(0.5)));
    EXPECT_FALSE(part.thickness.isInRange(Length(0.2)));
    EXPECT_FALSE(part.longWaveVelocity.isInRange(Velocity(20.5)));
    EXPECT_FALSE(part.dgsMatAtt.isInRange(zor::datatype::GainPerLength(50.5)));
}

TEST(PartTest, partOnNoFileTakesItsSettingsWithoutASessionToSynchronise)
{
    // The parent is a bare Param, so the part finds no configuration, scans or session above it.
    // It is declared before the part because locals are destroyed in reverse order, and the parent
    // has to outlive its child.
    Param scratch(nullptr, QStringLiteral("scratch"));
    Part part(&scratch, QStringLiteral("part"));
    Transaction guard;
    EXPECT_TRUE(part.thickness.setValue(Length(12)));
    EXPECT_TRUE(part.longWaveVelocity.setValue(Velocity(6)));
    // Choosing a material writes both velocities. The 6 set just above is replaced by 6.32, so a
    // velocity of one's own has to be set after the material.
    part.material.setValue("Aluminum");
    EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), 6.32);
    EXPECT_DOUBLE_EQ(part.shearWaveVelocity.get().value(), 3.13);
    // Without a configuration there is no linear scan to refuse an inside pipe.
    part.partGeometry.setValue(PartGeometryValue(Geometry::INSIDE_PIPE));
    EXPECT_TRUE(part.thickness.isUiEnabled());
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    // Neither the material nor the change to a pipe touches the thickness. The commit accepts it
    // because 12 is below the 49.9 that the initial diameter of 100 allows.
    EXPECT_DOUBLE_EQ(part.thickness.get().value(), 12);
}

// Only a constant-resolution fan steps its depth grid through the part: a part thinner than the largest step of
// such fans leaves that step out of range, so the thickness starts there, and a refusal can say which scan's
// Resolution sets it. Any other fan's step is unused and unseen: it limits nothing, and objects to no thin part.
TEST(PartTest, theThicknessStartsAtTheLargestDepthStepOfTheConstantResolutionFansOnly)
{
    const CheckedFile open;
    Config& config = open.file->config();
    Part& part = config.part();
    // The lambda opens and closes its own Transaction, so it reports the minimum that results from
    // what has been committed so far.
    const auto minimum = [&] {
        Transaction guard;
        return part.thickness.traits(false).value<Leaf::Traits>().at(Leaf::Traits::Minimum).toDouble();
    };
    // Passing false asks for the note on the lowest value, true for the one on the highest.
    const auto note = [&](bool upper) {
        Transaction guard;
        return part.thickness.limitNote(upper);
    };
    zor::config::test::setUp(config, {"config::Probe1d"}, {"config::SScan", "config::SScan"});
    SScan* first = nullptr;
    SScan* second = nullptr;
    {
        Transaction guard;
        ASSERT_EQ(config.scans().children().size(), 2);
        // Both pointers are used only up to the last setUpForAnyGeometry call, after which the
        // configuration holds no sectorial scan.
        first = static_cast<SScan*>(config.scans()[0u]);
        second = static_cast<SScan*>(config.scans()[1u]);
    }
    // A plate: no fan of constant resolution, 2 mm steps unused.
    EXPECT_DOUBLE_EQ(minimum(), 0.25);
    // The 0.25 is the part's own limit, so there is no scan to name and the note stays empty.
    EXPECT_TRUE(note(false).isEmpty());
    EXPECT_TRUE(refusalOf([&] { part.thickness.setValue(Length(1)); }).isNull()) << "a 1 mm plate";
    {
        Transaction guard;
        // The 2 mm step is larger than the 1 mm plate and still counts as valid, because a fan
        // without constant resolution does not use it.
        EXPECT_TRUE(second->depthResolution.isValid());
    }

    {
        Transaction guard;
        zor::config::test::shapePart(config, zor::config::test::GeometryE(1), 200, 20);
        zor::config::test::fitWedge(config.probes()[0u], zor::config::test::WedgeKindE(1),
                                    zor::config::test::SurfaceE(2));
        // The unused step is made the larger of the two on purpose. A minimum taken over all fans
        // would be 4.5, whereas the right answer is the 3.5 of the second fan.
        first->depthResolution.setValue(Length(4.5));
        second->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
        second->depthResolution.setValue(Length(3.5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // These two lines secure the premise of all that follows: exactly one of the fans has
        // constant resolution.
        ASSERT_TRUE(second->isConstantResolutionFocalisation());
        ASSERT_FALSE(first->isConstantResolutionFocalisation());
    }
    EXPECT_DOUBLE_EQ(minimum(), 3.5) << "the constant-resolution fan's step, not the other's 4.5";
    QString name;
    {
        Transaction guard;
        name = second->uiNameShort();
    }
    EXPECT_EQ(note(false), QStringLiteral("The lowest is the depth step of the constant-resolution fan of scan \"%1\": "
                                          "its Resolution, 3.50 mm, on the Scan page.")
                               .arg(name));
    EXPECT_TRUE(note(true).isEmpty()) << "the diameter on the part's own page sets the highest";
    EXPECT_FALSE(refusalOf([&] { part.thickness.setValue(Length(3)); }).isNull()) << "3 mm leaves the step of 3.5";
    // The limit itself is allowed: a wall of 3.5 takes exactly one step of 3.5. This change stays,
    // so the wall is 3.5 from here on.
    EXPECT_TRUE(refusalOf([&] { part.thickness.setValue(Length(3.5)); }).isNull());
    {
        // The step then checks against the wall it steps through.
        Transaction guard;
        // The dependence also runs the other way: the wall is the upper limit of the step, so 4 is
        // out of range in a wall of 3.5. The other fan keeps its 4.5 without complaint, as its
        // step is unused.
        second->depthResolution.setValue(Length(4));
        part.thickness.setValue(Length(3.5));
        QString reason(QLatin1String(""));
        EXPECT_FALSE(second->depthResolution.isValid(reason));
        EXPECT_EQ(reason, QStringLiteral("Resolution: 4.00 mm is out of range, allowed from 0.10 mm to 3.50 mm."));
        EXPECT_TRUE(first->depthResolution.isValid());
        // Drops the pending step of 4, which is out of range, so the configuration goes into the
        // next setup with the committed 3.5.
        Transaction::cancel();
    }
    zor::config::test::setUpForAnyGeometry(config);
    EXPECT_DOUBLE_EQ(minimum(), 0.25) << "no sectorial scan: the part's own limit";
}
