/*
 * Checks the velocity calibration wizard of a scan: which reflector types the wedge, the part's
 * shape and the kind of scan allow, and how reflector depths, gate levels, names, block thickness
 * and status follow from them. Tests build probes and scans with setUp and then fetch the wizard
 * through wizardOf. Trial values are set in an open Transaction that is cancelled afterwards, so
 * they do not reach the next step; where a committed starting state is needed, a short block
 * commits it first. A change notifies the settings that depend on it at once, so the order of
 * writes inside a transaction matters.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/PartTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "config/wizard/velocity/common/Params.h"
#include "param/ParamDoc.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Velocity = wizard::velocity::common::Params;
using Geometry = zor::enums::Part::Geometry;
using Kind = zor::enums::Wedge::Type;
using Reference = zor::enums::wizard::ReferenceType;
using Status = zor::enums::CalibrationStatus;
using Rectification = zor::enums::Scan::SignalRectification;
using zor::datatype::Length;

namespace {

// The tests compare these texts word for word with what validate reports. The first two depend on
// the wedge, the third on the part's curvature together with a phased-array scan.
const char* const radiusText = "Velocity calibration with radius reflectors cannot be used without an angular wedge.";
const char* const thicknessText =
    "Velocity calibration with thickness reflectors cannot be used with an angular wedge.";
const char* const sdhText = "Velocity calibration with SDH reflectors cannot be used with curved PA configurations.";

// Checks off, so that the wizard's leaves can be set to values a check refuses and asked directly.
class VelocityWizardTest : public ::testing::Test
{
protected:
    VelocityWizardTest()
        : open(QStringLiteral("velocityFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, false);
    }

    // The wizard belongs to the scan at that position, so fetch it after setUp: a reference taken
    // earlier belongs to the scans of the earlier set-up.
    Velocity& wizardOf(unsigned scan) { return scanAt(config, scan)->velocityWizard; }

    // In the open transaction: the first probe's wedge becomes that kind, none for -1.
    void fitFirstWedge(int kind)
    {
        // Removing the wedge is not the same as giving it the kind NONE. With -1 the probe has no
        // wedge at all and the wedge rules do not apply, while a wedge of kind NONE counts as not
        // angular and rules radii out. A kind of 0 or more needs a wedge in place, since its type
        // is written directly.
        Probe* probe = probeAt(config, 0);
        if (kind < 0)
            probe->wedgeHolder->removeChild(probe->wedge());
        else
            probe->wedge()->type.setValue(WedgeTypeValue(Kind::E(kind)));
    }

    // config refers into the open file, so open has to be declared first: members are built in
    // this order and destroyed in reverse.
    const OpenFile open;
    Config& config;
};

QString refusalOfType(const Velocity& wizard)
{
    // An accepted type gives a null string and a refused one its text, so callers can test isNull
    // or compare the wording.
    QString reason(QLatin1String(""));
    return wizard.type.validate(reason) == 0 ? reason : QString();
}

} // namespace

TEST_F(VelocityWizardTest, typeRefusesReflectorsThatTheWedgeOrTheSetUpDoesNotAllow)
{
    // wedge is an int so that it can hold -1 for no wedge besides the wedge kinds. A null refusal
    // means that the type is allowed. The rows with mono-element scans on pipes show that
    // curvature alone does not forbid side-drilled holes: the same SDH type is refused there for a
    // phased-array scan with a wedge.
    const struct
    {
        const char* scan;
        Geometry::E geometry;
        int wedge;
        Reference::E type;
        const char* refusal;
    } cases[] = {
        {"config::SScan", Geometry::PLATE, Kind::NONE, Reference::RADIUS, radiusText},
        {"config::SScan", Geometry::PLATE, Kind::FLAT, Reference::RADIUS, radiusText},
        {"config::SScan", Geometry::PLATE, Kind::ANGULAR, Reference::RADIUS, nullptr},
        {"config::SScan", Geometry::PLATE, Kind::ANGULAR, Reference::THICKNESS, thicknessText},
        {"config::SScan", Geometry::PLATE, Kind::FLAT, Reference::THICKNESS, nullptr},
        {"config::SScan", Geometry::PLATE, Kind::ANGULAR, Reference::DEPTH_SDH, nullptr},
        {"config::SScan", Geometry::OUTSIDE_PIPE, Kind::ANGULAR, Reference::DEPTH_SDH, sdhText},
        {"config::LScan", Geometry::INSIDE_PIPE, Kind::FLAT, Reference::DEPTH_SDH, sdhText},
        {"config::Conventional", Geometry::OUTSIDE_PIPE, Kind::FLAT, Reference::DEPTH_SDH, nullptr},
        {"config::TOFD", Geometry::INSIDE_PIPE, Kind::ANGULAR, Reference::DEPTH_SDH, nullptr},
        // Without a wedge only the range decides.
        {"config::SScan", Geometry::OUTSIDE_PIPE, -1, Reference::RADIUS, nullptr},
        {"config::SScan", Geometry::OUTSIDE_PIPE, -1, Reference::DEPTH_SDH, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scan << " " << int(c.geometry) << " " << c.wedge << " " << int(c.type));
        // Conventional and TOFD scans are built on a mono-element probe, the other two kinds on a
        // one-dimensional array.
        const bool mono = QLatin1String(c.scan) == QLatin1String("config::Conventional") ||
                          QLatin1String(c.scan) == QLatin1String("config::TOFD");
        setUp(config, {mono ? "config::ProbeMono" : "config::Probe1d"}, {c.scan});
        Transaction guard;
        // Shape and wedge are set before the type, because a change of either can make the wizard
        // replace a type that no longer fits. Set in the other order, the type under test could be
        // gone before it is validated.
        shapePart(config, c.geometry, 200, 10);
        fitFirstWedge(c.wedge);
        Velocity& wizard = wizardOf(0);
        wizard.type.setValue(Velocity::CalibrationType::TType(c.type));
        EXPECT_EQ(refusalOfType(wizard), c.refusal ? QLatin1String(c.refusal) : QString());
        // A null string passed in stays null, also in the rows where the type is refused, so a
        // caller that wants the text must not pass a null one.
        QString none;
        wizard.type.validate(none);
        EXPECT_TRUE(none.isNull());
        // Drops the shape, the wedge and the type, so that they do not carry over into the next
        // row.
        Transaction::cancel();
    }
}

TEST_F(VelocityWizardTest, defaultTypeIsRadiusOnlyForPhasedArrayScansOnPipes)
{
    // Scans 0 and 1 are the phased-array ones, 2 and 3 the mono-element ones; the checks below
    // rely on these positions.
    setUp(config, {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"},
          {"config::SScan", "config::LScan", "config::Conventional", "config::TOFD"});
    Transaction guard;
    fitFirstWedge(Kind::ANGULAR);
    // No pipe has been set yet, and without one all four scans propose side-drilled holes, angular
    // wedge or not.
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(wizardOf(i).type.defaultValue().value(), Reference::DEPTH_SDH) << i;
    for (const Geometry::E pipe : {Geometry::OUTSIDE_PIPE, Geometry::INSIDE_PIPE}) {
        shapePart(config, pipe, 200, 10);
        EXPECT_EQ(wizardOf(0).type.defaultValue().value(), Reference::RADIUS);
        EXPECT_EQ(wizardOf(1).type.defaultValue().value(), Reference::RADIUS);
        EXPECT_EQ(wizardOf(2).type.defaultValue().value(), Reference::DEPTH_SDH);
        EXPECT_EQ(wizardOf(3).type.defaultValue().value(), Reference::DEPTH_SDH);
        // The conventional scan may keep side-drilled holes on a pipe, so its default is also a
        // type that validate accepts.
        EXPECT_TRUE(refusalOfType(wizardOf(2)).isNull());
    }
    // Radii need an angular wedge: without one the phased-array default on a pipe is a thickness, still valid.
    fitFirstWedge(Kind::FLAT);
    EXPECT_EQ(wizardOf(0).type.defaultValue().value(), Reference::THICKNESS);
    // First the proposed default is shown to pass, then the radius that would have been proposed
    // with an angular wedge is shown to be refused. A default that validate refuses would leave a
    // new wizard invalid.
    wizardOf(0).type.setValue(wizardOf(0).type.defaultValue());
    EXPECT_TRUE(refusalOfType(wizardOf(0)).isNull());
    wizardOf(0).type.setValue(Velocity::CalibrationType::TType(Reference::RADIUS));
    EXPECT_EQ(refusalOfType(wizardOf(0)), QLatin1String(radiusText));
    Transaction::cancel();
}

TEST_F(VelocityWizardTest, phasedArrayScanBuiltOnAPipeStartsFromItsOwnDefault)
{
    // The wizard is built before the scan knows its kind; the scan's own constructor gives it its default.
    setUp(config, {"config::Probe1d"}, {});
    {
        Transaction guard;
        shapePart(config, Geometry::OUTSIDE_PIPE, 200, 10);
        guard.validateAndCommitOrCancel();
    }
    for (const char* kind : {"config::SScan", "config::LScan"}) {
        SCOPED_TRACE(kind);
        {
            Transaction guard;
            // The list is emptied in each round, so that scan 0 is the newly built one and the
            // name scan1 is free again.
            while (!config.scans().children().isEmpty())
                config.scans().removeChild();
            config.scans().addNamedChild(QStringLiteral("scan1"), QLatin1String(kind));
            guard.validateAndCommitOrCancel();
        }
        Transaction guard;
        // Without a curved phased-array set-up the checks below would say nothing about pipes.
        ASSERT_TRUE(wizardOf(0).type.isCurvedPAConfiguration());
        // The type must differ from DEPTH_SDH, the value a wizard has without the pipe, and must
        // equal the default computed now. The second check alone would also pass if the default
        // had not followed the pipe.
        EXPECT_NE(wizardOf(0).type.get().value(), Reference::DEPTH_SDH);
        EXPECT_EQ(wizardOf(0).type.get().value(), wizardOf(0).type.defaultValue().value());
    }
}

TEST_F(VelocityWizardTest, typeTheWedgeNoLongerAllowsFallsBackAndFailsAnAcceptedCalibration)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Velocity& wizard = wizardOf(0);
    {
        // Commits an angular wedge with a radius type. The cancels further down return to this
        // state, so each step starts from a valid radius calibration.
        Transaction guard;
        fitFirstWedge(Kind::ANGULAR);
        wizard.type.setValue(Velocity::CalibrationType::TType(Reference::RADIUS));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        // In the tree the status's own guard watches the wedge too and starts the calibration again.
        Transaction guard;
        wizard.velocityCalibrationStatus.setValue(CalibrationStatusValue(Status::ACCEPTED));
        fitFirstWedge(Kind::FLAT);
        // The part is not a pipe here, so the replacement is DEPTH_SDH and not a thickness,
        // although a flat wedge would allow both.
        EXPECT_EQ(wizard.type.get().value(), Reference::DEPTH_SDH);
        EXPECT_EQ(wizard.velocityCalibrationStatus.get().value(), Status::NONE);
        Transaction::cancel();
    }
    // The type's own rule: an accepted calibration fails, a partial one is kept.
    for (const Status::E before : {Status::ACCEPTED, Status::PARTIAL, Status::NONE}) {
        SCOPED_TRACE(int(before));
        Transaction guard;
        // The wedge goes first, because its change already resets the type and the status. The
        // radius and the status are then put back by hand and the type alone is notified, so the
        // status's reaction to the wedge cannot hide the rule tested here: ACCEPTED becomes
        // FAILURE, while PARTIAL and NONE stay.
        fitFirstWedge(Kind::FLAT);
        wizard.type.setValue(Velocity::CalibrationType::TType(Reference::RADIUS));
        wizard.velocityCalibrationStatus.setValue(CalibrationStatusValue(before));
        wizard.type.notifyDependencyAffected(&config.part().partGeometry);
        EXPECT_EQ(wizard.type.get().value(), Reference::DEPTH_SDH);
        EXPECT_EQ(wizard.velocityCalibrationStatus.get().value(),
                  before == Status::ACCEPTED ? Status::FAILURE : before);
        Transaction::cancel();
    }
    // A type that stays valid leaves the status alone.
    Transaction guard;
    // The status is set after the wedge for the same reason: setting the wedge later could start
    // the calibration again. The radius still comes from the first commit.
    fitFirstWedge(Kind::ANGULAR);
    wizard.velocityCalibrationStatus.setValue(CalibrationStatusValue(Status::ACCEPTED));
    wizard.type.notifyDependencyAffected(&config.part().partGeometry);
    EXPECT_EQ(wizard.type.get().value(), Reference::RADIUS);
    EXPECT_EQ(wizard.velocityCalibrationStatus.get().value(), Status::ACCEPTED);
    Transaction::cancel();
}

TEST_F(VelocityWizardTest, reflectorsSitInThePipeWallForSideDrilledHolesOfAPhasedArrayScan)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200, 30);
    // The wall of 30 puts the reflectors at one and two thirds, 10 and 20, with 30 as the limit.
    // The conventional scan gets the same numbers although it is not a phased-array scan itself:
    // one such scan anywhere in the set-up is enough.
    for (unsigned scan : {0u, 1u}) {
        Velocity& wizard = wizardOf(scan);
        wizard.type.setValue(Velocity::CalibrationType::TType(Reference::DEPTH_SDH));
        EXPECT_DOUBLE_EQ(wizard.firstReflector.defaultValue().value(), 10);
        EXPECT_DOUBLE_EQ(wizard.secondReflector.defaultValue().value(), 20);
        EXPECT_DOUBLE_EQ(wizard.secondReflector.max().value(), 30);
        EXPECT_DOUBLE_EQ(wizard.firstReflector.min().value(), 0.1);
        EXPECT_DOUBLE_EQ(wizard.firstReflector.step().value(), 0.01);
    }
    // A thinner wall: a reflector beyond it starts again from its default, one within 1e-9 of it stays.
    Velocity& wizard = wizardOf(0);
    // Both values lie inside the wall of 30. At 20 - 5e-10, the 25 is clearly outside and goes
    // back to a third of the new wall, 6.667. The 20 is outside by just 5e-10, less than the
    // tolerance, and is kept.
    wizard.firstReflector.setValue(Length(25));
    wizard.secondReflector.setValue(Length(20));
    config.part().thickness.setValue(Length(20 - 5e-10));
    EXPECT_NEAR(wizard.firstReflector.get().value(), 20.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(wizard.secondReflector.get().value(), 20);
    // Another type, a plate or only mono-element scans: 50 and 100, unbounded, and the values stay.
    wizard.type.setValue(Velocity::CalibrationType::TType(Reference::RADIUS));
    EXPECT_DOUBLE_EQ(wizard.firstReflector.defaultValue().value(), 50);
    EXPECT_DOUBLE_EQ(wizard.secondReflector.defaultValue().value(), 100);
    EXPECT_DOUBLE_EQ(wizard.secondReflector.max().value(), 1e9);
    EXPECT_NEAR(wizard.firstReflector.get().value(), 20.0 / 3, 1e-9);
    // The transaction is ended before setUp replaces the scans. The wizard reference belongs to
    // the old scans and is not used again.
    Transaction::cancel();
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Transaction only;
    shapePart(config, Geometry::OUTSIDE_PIPE, 200, 30);
    // The same pipe and the same type as at the start, but without a phased-array scan: the wall
    // no longer counts.
    wizardOf(0).type.setValue(Velocity::CalibrationType::TType(Reference::DEPTH_SDH));
    EXPECT_DOUBLE_EQ(wizardOf(0).secondReflector.defaultValue().value(), 100);
    EXPECT_DOUBLE_EQ(wizardOf(0).secondReflector.max().value(), 1e9);
    Transaction::cancel();
}

TEST_F(VelocityWizardTest, gateLevelsFollowTheRectificationAndTheDisplayRange)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Velocity& wizard = wizardOf(0);
    auto* prefs = dynamic_cast<Prefs*>(zor::param::Prefs::instance());
    ASSERT_NE(prefs, nullptr);
    using Range = Prefs::AScanDisplayRange::TType;
    Transaction guard;
    // The display range is a preference of the whole program, not of this configuration, so it is
    // remembered here and put back at the end.
    const Range previous = prefs->aScanDisplayRange.get();
    prefs->aScanDisplayRange.setValue(Range(zor::enums::Prefs::AScanDisplayRange::PERCENT_100));
    scan->signalRectification.setValue(Scan::SignalRectificationValue(Rectification::NONE));
    // An unrectified signal swings both ways, so the gate level may be negative, down to minus the
    // display range. Rectified, it starts at 0.
    EXPECT_DOUBLE_EQ(wizard.firstGateAmplitude.min().value(), -100);
    EXPECT_DOUBLE_EQ(wizard.firstGateAmplitude.max().value(), 100);
    wizard.firstGateAmplitude.setValue(zor::datatype::Amplitude(-10));
    EXPECT_TRUE(wizard.firstGateAmplitude.isValid());
    // The level of -10 was valid a moment ago and is now below the minimum, so it starts again at
    // 25 instead of being cut to 0.
    scan->signalRectification.setValue(Scan::SignalRectificationValue(Rectification::FULL));
    EXPECT_DOUBLE_EQ(wizard.firstGateAmplitude.min().value(), 0);
    EXPECT_DOUBLE_EQ(wizard.firstGateAmplitude.get().value(), 25);

    prefs->aScanDisplayRange.setValue(Range(zor::enums::Prefs::AScanDisplayRange::PERCENT_200));
    EXPECT_DOUBLE_EQ(wizard.secondGateAmplitude.max().value(), 200);
    // 180 and 90 both fit the range of 200. Back at 100, the 180 is too high and restarts at 25,
    // not at the new maximum, while 90 still fits and stays.
    wizard.secondGateAmplitude.setValue(zor::datatype::Amplitude(180));
    wizard.firstGateAmplitude.setValue(zor::datatype::Amplitude(90));
    prefs->aScanDisplayRange.setValue(Range(zor::enums::Prefs::AScanDisplayRange::PERCENT_100));
    EXPECT_DOUBLE_EQ(wizard.secondGateAmplitude.get().value(), 25);
    EXPECT_DOUBLE_EQ(wizard.firstGateAmplitude.get().value(), 90);
    prefs->aScanDisplayRange.setValue(previous);
    Transaction::cancel();
}

TEST_F(VelocityWizardTest, gatesNamesAndBlockThicknessAsTheWizardShowsThem)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Velocity& wizard = wizardOf(0);
    Transaction guard;
    // The rows refer to the wizard's own gates, so the values are read live. The short and the
    // long name of a gate are the same text.
    const struct
    {
        const Velocity::Gate& gate;
        double initial;
        const char* name;
    } gates[] = {{wizard.firstGateStart, 10, "Gate 1 Start"},
                 {wizard.firstGateRange, 5, "Gate 1 Range"},
                 {wizard.secondGateStart, 30, "Gate 2 Start"},
                 {wizard.secondGateRange, 5, "Gate 2 Range"}};
    for (const auto& g : gates) {
        EXPECT_DOUBLE_EQ(g.gate.get().value(), g.initial) << g.name;
        EXPECT_DOUBLE_EQ(g.gate.max().value(), 32000.1);
        EXPECT_DOUBLE_EQ(g.gate.step().value(), 0.25);
        EXPECT_EQ(g.gate.uiNameShort(), QLatin1String(g.name));
        EXPECT_EQ(g.gate.uiNameLong(), QLatin1String(g.name));
    }
    // The reflectors take their names from the calibration type, so the type is set before the
    // names are read.
    wizard.type.setValue(Velocity::CalibrationType::TType(Reference::RADIUS));
    EXPECT_EQ(wizard.firstReflector.uiNameShort(), QStringLiteral("Radius 1"));
    EXPECT_EQ(wizard.secondReflector.uiNameLong(), QStringLiteral("Radius 2"));
    EXPECT_EQ(wizard.firstReflector.helpString(),
              QStringLiteral("Position of the first reflector. First reference Radius (Path), SDH (Depth) or Thickness "
                             "(Depth)."));
    EXPECT_EQ(wizard.type.uiNameLong(), QStringLiteral("Calibration Type"));
    EXPECT_EQ(wizard.velocityCalibrationStatus.uiNameShort(), QStringLiteral("Velocity Cal Status"));
    // The block: the part's wall for radii, 1.25 times the deeper hole, the first reflector for a thickness.
    config.part().thickness.setValue(Length(12));
    EXPECT_DOUBLE_EQ(wizard.blockThickness.get().value(), 12);
    wizard.type.setValue(Velocity::CalibrationType::TType(Reference::DEPTH_SDH));
    // 1.25 times 40 gives the 50 expected below; the wall of 12 set earlier has no influence for
    // side-drilled holes.
    wizard.secondReflector.setValue(Length(40));
    EXPECT_DOUBLE_EQ(wizard.blockThickness.get().value(), 50);
    wizard.type.setValue(Velocity::CalibrationType::TType(Reference::THICKNESS));
    // The second reflector still holds 40 and the wall 12, so 17 can come from the first reflector
    // alone.
    wizard.firstReflector.setValue(Length(17));
    EXPECT_DOUBLE_EQ(wizard.blockThickness.get().value(), 17);
    Transaction::cancel();
}

TEST_F(VelocityWizardTest, newVelocityResetsTheStatusAndTheCurrentReflectorIsNeverStored)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Velocity& wizard = wizardOf(0);
    {
        // ACCEPTED is committed first, so that the later NONE is clearly the effect of the new
        // velocity.
        Transaction guard;
        wizard.velocityCalibrationStatus.setValue(CalibrationStatusValue(Status::ACCEPTED));
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    wizard.wizardVelocity.setValue(zor::datatype::Velocity(5.92));
    EXPECT_EQ(wizard.velocityCalibrationStatus.get().value(), Status::NONE);
    wizard.firstReflector.setValue(Length(12));
    wizard.secondReflector.setValue(Length(24));
    // The selector starts on the first reflector; the value 1 picks the second, and
    // reflectorPosition follows from 12 to 24.
    EXPECT_DOUBLE_EQ(wizard.reflectorFocalisation.reflectorPosition(), 12);
    wizard.reflectorFocalisation.setValue(
        Velocity::CurrentReflector::TType(zor::enums::wizard::VelocityReflector::E(1)));
    EXPECT_DOUBLE_EQ(wizard.reflectorFocalisation.reflectorPosition(), 24);
    // The document is written while the selector is off its starting value, so a saved selection
    // would show. A selector missing from the document passes as well, since attribute gives an
    // empty text for a null element. The velocity serves as the control that the group was
    // written.
    const zor::param::ParamDoc doc(&wizard, zor::param::ParamDoc::normal);
    const QDomElement element = doc.documentElement();
    EXPECT_TRUE(element.firstChildElement(QStringLiteral("reflectorFocalisation"))
                    .attribute(QStringLiteral("leafValue"))
                    .isEmpty());
    EXPECT_FALSE(element.firstChildElement(QStringLiteral("wizardVelocity")).isNull());
    Transaction::cancel();
}

TEST_F(VelocityWizardTest, groupsHoldTheirSettingsInOrder)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan", "config::LScan"});
    Transaction guard;
    EXPECT_EQ(keysOf(wizardOf(0)),
              (QStringList{"type", "firstReflector", "secondReflector", "firstGateStart", "firstGateRange",
                           "firstGateAmplitude", "secondGateStart", "secondGateRange", "secondGateAmplitude",
                           "reflectorFocalisation", "blockThickness", "rangePathWizard", "startPathWizard",
                           "wizardVelocity", "gainWizard", "velocityCalibrationStatus"}));
    // The casts are unchecked and rest on the order of the scans in setUp: sectorial first, linear
    // second. The sectorial group has a start and a stop angle, the linear one a single angle.
    auto* sectorial = static_cast<SScan*>(scanAt(config, 0));
    auto* linear = static_cast<LScan*>(scanAt(config, 1));
    EXPECT_EQ(keysOf(*sectorial->velocityWizardParams),
              (QStringList{"extractor", "startAngleWizard", "stopAngleWizard"}));
    EXPECT_EQ(keysOf(*linear->velocityWizardParams), (QStringList{"extractor", "angleWizard"}));
    EXPECT_EQ(wizardOf(0).firstGateStart.typeName(),
              QStringLiteral("config::wizard::velocity::common::Params::GateOneStart"));
}
