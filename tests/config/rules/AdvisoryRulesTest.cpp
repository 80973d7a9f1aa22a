/*
 * Checks the rules that advise on a configuration without refusing it: how groups work, the order
 * of the warnings, and the conditions and texts of the rules. The fixture opens a file with two
 * probes and two scans; tests commit changes and then read the rules. A rule keeps its value until
 * something it depends on changes, and recalculates at the next read. A group is false once a
 * member is, while brokenRules lists the broken members. Set-ups may switch the file's checks off
 * first, so that values outside the accepted limits can be stored. Threshold and text functions
 * are tested without a file, and several rule tests use them for their expected results.
 */
#include "config/ConfigTestKit.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/model/Prefs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::ElectricPotential;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// A rule that follows the phased-array voltage and is broken while `broken` says so; it counts its recalculations.
class SwitchRule : public Rule
{
public:
    // The watched parameter is optional. Without one the rule has no dependency added here, which
    // suits the tests that only count or list members. The dependency is added inside a
    // transaction that lasts just for that step.
    SwitchRule(Param* parent, const QString& name, Param* watched = nullptr)
        : Rule(parent, name)
    {
        if (watched) {
            Transaction guard;
            addDependency(watched);
        }
    }

    // Counts the call and stores the opposite of `broken`. The method is const because reading a
    // rule is what triggers it, which is why the counter has to be mutable.
    bool recalculate() const override
    {
        ++recalculations;
        storedValue() = zor::BaseType<bool>(!broken);
        return true;
    }

    // A plain member and not a parameter, so changing it notifies nobody: a value already computed
    // stays until the watched parameter changes. Set it before the first read, or change the
    // watched parameter afterwards.
    bool broken = false;
    mutable int recalculations = 0;
};

// Reads the rule in a transaction of its own. The read recalculates the value if it is out of
// date, so calling this can raise a SwitchRule's counter.
bool holds(const Rule& rule)
{
    Transaction guard;
    return rule.get().value();
}

// Keeps the order and any repetition of the list, both of which the tests compare.
QStringList namesOf(const QList<Rule*>& rules)
{
    QStringList names;
    for (const Rule* rule : rules)
        names << rule->objectName();
    return names;
}

QList<Rule*> broken(const RulesGroup& group)
{
    return group.brokenRules();
}

// The process's unit system is imperial while this lives.
class ImperialUnits
{
public:
    ImperialUnits() { set(zor::enums::Prefs::UnitSystem::IMPERIAL); }
    // Goes back to metric whatever the system was before, so an object of this class must not be
    // nested in another whose effect should last.
    ~ImperialUnits() { set(zor::enums::Prefs::UnitSystem::METRIC); }
    // Copying is ruled out because the copy's destructor would switch back to metric while the
    // first object is still in use.
    ImperialUnits(const ImperialUnits&) = delete;
    ImperialUnits& operator=(const ImperialUnits&) = delete;

private:
    // Commits in a transaction of its own, so the new unit system is in force when the constructor
    // returns.
    static void set(zor::enums::Prefs::UnitSystem::E system)
    {
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(zor::param::Prefs::UnitSystem::TType(system));
        guard.validateAndCommitOrCancel();
    }
};

class AdvisoryRulesTest : public ::testing::Test
{
protected:
    AdvisoryRulesTest()
    {
        // The members below are initialised before this body runs, so the configuration is already
        // open here. Probes and scans share one numbering: after two probes the scans are called
        // scan3 and scan4. A test that sets up a single probe finds its first scan under scan2.
        setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
    }

    // The transaction covers only the lookup; the pointer is used after it has ended. Fetch the
    // probe again after a set-up that replaces the probes.
    Probe* probe(int index) const
    {
        Transaction guard;
        return config.probes()[unsigned(index)];
    }

    Scan* scan(int index) const
    {
        Transaction guard;
        return config.scans()[unsigned(index)];
    }

    // The order of these members matters: each reference is taken from one declared above it, and
    // C++ initialises them in the order of declaration.
    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix1664")};
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
    GeneralRulesGroup& rules = open.file->rules();

    // Lists the rules in the order of the group's children, not in the order of its warnings,
    // where the voltage comes before the scan power. Tests pair this list by position with lists
    // of class names and titles, so a new rule has to be entered at the same place in each.
    QList<const Rule*> allRules() const
    {
        return {&rules.probesPinOverlap,
                &rules.acqFreqRule,
                &rules.scanPowerRule,
                &rules.highVoltage,
                &rules.prfRule,
                &rules.samplingRule,
                &rules.iftRule,
                &rules.recordingDeviceRule,
                &rules.beamformerEncoderMaxSpeed};
    }

    // Breaks every rule that judges scans, with checks off.
    static void breakScanRules(Scan& s)
    {
        // Takes the scan off its recommended clock, which breaks the clock rule.
        s.acquisitionFreqSelect.setValue(otherClock(s));
        s.prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
        // The rate counts once control is manual; 100 above the rate without phantom echoes is
        // enough to break the PRF rule.
        s.manualPrf.setValue(zor::datatype::Frequency(s.prfWithoutPhantomEcho.get().value() + 100));
        // Keeping one sample in 128 takes the resolution out of the usual range and breaks the
        // sampling rule.
        s.subSamplingSelector.setValue(
            zor::param::EnumValueOf<zor::enums::Scan::SubSampling>(zor::enums::Scan::SubSampling::RATIO_1_128));
        s.iftActive.setValue(zor::BaseType<bool>(true));
        // The wedge is reached through the scan's own receiving probe, so the right one is changed
        // whichever scan is passed in. With interface triggering on, an angular wedge alone breaks
        // that rule.
        Probe* probe = s.probeNameRx.item();
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
    }

    // A probe on a flat wedge and a linear scan that triggers on the interface, unsteered and focused below the
    // far wall; checks off.
    LScan& linearScanOnTheInterface()
    {
        setChecks(*open.file, false);
        setUp(config, {"config::Probe1d"}, {"config::LScan"});
        // The cast relies on the set-up just above, which made the only scan an LScan.
        LScan& linear = *static_cast<LScan*>(scan(0));
        // EXPECT is used because this function returns a value, and the ASSERT macros of Google
        // Test can only return from void functions.
        EXPECT_TRUE(committed([&] {
            probe(0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::FLAT));
            config.part().thickness.setValue(zor::datatype::Length(25));
            linear.iftActive.setValue(zor::BaseType<bool>(true));
            linear.activatedElements.setValue(zor::BaseType<unsigned int>(16u));
            linear.angle.setValue(zor::datatype::Angle(0));
            // A focus of 50 lies well beyond the thickness of 25, and with an angle of 0 on a flat
            // wedge there is nothing to warn about. Tests start from this state and spoil one
            // condition at a time.
            linear.focalDistance.setValue(zor::datatype::Length(50));
        }));
        return linear;
    }

    // A clock other than the one recommended for the scan's probe.
    static Scan::ClockFrequencyValue otherClock(const Scan& s)
    {
        // Takes the next of six values and wraps around: 2 gives 3, and 5 gives 0. For a
        // recommended value from 0 to 5 the result always differs from it.
        const int recommended = int(s.acquisitionFreqSelect.defaultValue().value());
        return Scan::ClockFrequencyValue(zor::enums::ClockFrequency::E((recommended + 1) % 6));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shape and framework

TEST_F(AdvisoryRulesTest, aRuleOverridingNothingHoldsWithoutTextsAndIsNoGroup)
{
    // The parent is a file, which allMessages needs; a rule outside a file makes that call throw.
    Rule plain(open.file, QStringLiteral("plain"));
    EXPECT_TRUE(holds(plain));
    EXPECT_TRUE(plain.description().isEmpty());
    EXPECT_TRUE(plain.messages().isEmpty());
    EXPECT_TRUE(plain.probeMessages(QStringLiteral("probe1")).isEmpty());
    EXPECT_TRUE(plain.scanMessages(QStringLiteral("scan3")).isEmpty());
    EXPECT_TRUE(plain.allMessages().isEmpty());
    EXPECT_FALSE(plain.isGroup());
    EXPECT_FALSE(plain.isStored());
}

TEST_F(AdvisoryRulesTest, typePathsChainFromTheBoolOutput)
{
    using BoolOutput = zor::param::LeafOutput<zor::BaseType<bool>>;
    EXPECT_EQ(Rule::staticTypeName(), QStringLiteral("config::Rule"));
    // A type path is the parent's path with the class name appended in brackets, so the chain
    // leads from the bool output through Rule to the groups.
    EXPECT_EQ(Rule::staticTypePath(), BoolOutput::staticTypePath() + "[config::Rule]");
    EXPECT_EQ(RulesGroup::staticTypePath(), Rule::staticTypePath() + "[config::RulesGroup]");
    EXPECT_EQ(GeneralRulesGroup::staticTypePath(), RulesGroup::staticTypePath() + "[config::GeneralRulesGroup]");
    EXPECT_EQ(rules.typeName(), QStringLiteral("config::GeneralRulesGroup"));
    const QStringList classes{"ProbesPinOverlap",    "NonDefaultAcqFreq", "HighScanPower",
                              "HighVoltage",         "HighPrf",           "Sampling",
                              "InterfaceTriggering", "RecordingDevice",   "BeamformerEncoderMaxSpeed"};
    const auto all = allRules();
    // The sizes are asserted before the loop, since it uses one index for both lists.
    ASSERT_EQ(all.size(), classes.size());
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->typeName(), "config::" + classes[i]);
        EXPECT_EQ(all[i]->typePath(), Rule::staticTypePath() + "[config::" + classes[i] + "]");
        EXPECT_FALSE(all[i]->isGroup());
    }
}

TEST_F(AdvisoryRulesTest, anEmptyGroupIsAGroupAndHolds)
{
    // With no members there is none that could be broken, so the group holds.
    RulesGroup group(open.file, QStringLiteral("group"));
    EXPECT_TRUE(group.isGroup());
    EXPECT_TRUE(holds(group));
    EXPECT_TRUE(broken(group).isEmpty());
}

TEST_F(AdvisoryRulesTest, brokenRulesListsEveryBrokenMemberThoughTheGroupStopsAtTheFirst)
{
    RulesGroup group(open.file, QStringLiteral("group"));
    SwitchRule a(open.file, QStringLiteral("a")), b(open.file, QStringLiteral("b")), c(open.file, QStringLiteral("c"));
    // Both flags are set before anything is read, so the first recalculation already sees them.
    a.broken = true;
    c.broken = true;
    {
        Transaction guard;
        group.addRule(&a);
        group.addRule(&b);
        group.addRule(&c);
        guard.validateAndCommitOrCancel();
    }
    EXPECT_FALSE(holds(group));
    // The group met the broken `a` first and looked no further, so `c` has not been computed yet.
    EXPECT_EQ(c.recalculations, 0);
    // Building the list has to ask each member, including those the group skipped. That is why `c`
    // now shows its first recalculation.
    EXPECT_EQ(namesOf(broken(group)), (QStringList{"a", "c"}));
    EXPECT_EQ(c.recalculations, 1);
}

TEST_F(AdvisoryRulesTest, aRuleEnrolledTwiceIsListedTwice)
{
    RulesGroup group(open.file, QStringLiteral("group"));
    SwitchRule a(open.file, QStringLiteral("a"));
    a.broken = true;
    {
        Transaction guard;
        // Enrolling the same rule twice is not filtered out: the group has two entries for it and
        // reports both.
        group.addRule(&a);
        group.addRule(&a);
    }
    EXPECT_EQ(namesOf(broken(group)), (QStringList{"a", "a"}));
}

TEST_F(AdvisoryRulesTest, aWatchedChangeRecalculatesOnceAtTheNextRead)
{
    RulesGroup group(open.file, QStringLiteral("group"));
    SwitchRule a(open.file, QStringLiteral("a"), &inspection.voltagePA);
    {
        Transaction guard;
        group.addRule(&a);
    }
    // Reading the group computes the member, which brings the counter to 1. The direct read that
    // follows takes the stored value, so the counter does not move.
    EXPECT_TRUE(holds(group));
    EXPECT_TRUE(holds(a));
    EXPECT_EQ(a.recalculations, 1);
    // The flag alone changes nothing yet; it takes effect once the watched voltage has been
    // changed.
    a.broken = true;
    ASSERT_TRUE(committed([&] { inspection.voltagePA.setValue(ElectricPotential(80)); }));
    // The commit only marks the rule as out of date, so the counter is still 1. The group's read
    // then recalculates it to 2, and the last direct read reuses that result.
    EXPECT_EQ(a.recalculations, 1);
    EXPECT_FALSE(holds(group));
    EXPECT_FALSE(holds(a));
    EXPECT_EQ(a.recalculations, 2);
}

TEST_F(AdvisoryRulesTest, allMessagesNeedsAFile)
{
    // The root is a bare parameter without a parent, so the search for a file above the rule finds
    // none and the call throws.
    Param root(nullptr, QStringLiteral("root"));
    Rule stray(&root, QStringLiteral("stray"));
    EXPECT_THROW(stray.allMessages(), zor::Exception);
}

// ---------------------------------------------------------------------------------------------------------------
// The file's group

TEST_F(AdvisoryRulesTest, theGroupsChildrenFollowTheTableAndItsMembersTheWarningOrder)
{
    QStringList children;
    {
        Transaction guard;
        // The group can have children that are no rules; the cast leaves them out.
        for (const Param* child : rules.children())
            if (dynamic_cast<const Rule*>(child))
                children << child->objectName();
    }
    // These are object names, and some differ from the member names in their first letter: prfRule
    // is called PrfRule and samplingRule SamplingRule. Expected lists in the tests below need the
    // object names.
    EXPECT_EQ(children, (QStringList{"probesPinOverlap", "acqFreqRule", "scanPowerRule", "highVoltage", "PrfRule",
                                     "SamplingRule", "iftRule", "recordingDeviceRule", "beamformerEncoderMaxSpeed"}));
    EXPECT_TRUE(rules.isGroup());
}

TEST_F(AdvisoryRulesTest, aConfigurationWithNothingToWarnAboutHolds)
{
    EXPECT_TRUE(holds(rules));
    EXPECT_TRUE(broken(rules).isEmpty());
}

TEST_F(AdvisoryRulesTest, noMessageHoldsTheReportSeparator)
{
    // A device with very little space gives the recording rule a message, so that its text is
    // examined too.
    const ExtraStorage usb(QStringLiteral("usb"), 1e6);
    setChecks(*open.file, false);
    ASSERT_TRUE(committed([&] {
        inspection.recordingDevice.setValue(QStringLiteral("usb"));
        breakScanRules(*scan(0));
    }));
    // Goes through the rules one by one and not through the broken ones, because some give their
    // advice even while they hold.
    for (const Rule* rule : allRules())
        for (const QString& message : rule->allMessages())
            EXPECT_FALSE(message.contains(QLatin1Char(';'))) << message.toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// Voltage and scan power

TEST(HighVoltageTest, twoHundredVoltsOrMoreIsHigh)
{
    // The limit itself counts as high, and a value 5e-10 short of it is treated as equal to it,
    // whereas 199.5 is still normal.
    const struct
    {
        double volts;
        bool high;
    } cases[] = {{150, false}, {199.5, false}, {200 - 5e-10, true}, {200, true}, {400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(HighVoltage::isHigh(c.volts), c.high) << c.volts;
}

TEST_F(AdvisoryRulesTest, aHighVoltageWarnsButIsAccepted)
{
    setChecks(*open.file, true);
    // The rule must hold beforehand, or the warning below would prove nothing about the change.
    EXPECT_TRUE(holds(rules.highVoltage));
    // arvix1664's single-element circuit goes up to 400 V: 200 V is a valid setting.
    EXPECT_TRUE(refusalOf([&] { inspection.voltageMono.setValue(ElectricPotential(200)); }).isNull());
    EXPECT_FALSE(holds(rules.highVoltage));
    // One broken member is enough to make the whole group false.
    EXPECT_FALSE(holds(rules));
    EXPECT_EQ(namesOf(broken(rules)), QStringList{"highVoltage"});
    EXPECT_EQ(rules.highVoltage.description(), QStringLiteral("High Voltage (>200V)"));
    EXPECT_EQ(rules.highVoltage.messages(),
              QStringList{"Constantly using voltage > 200V may cause premature probe wear, especially for high freq. "
                          "probes."});
}

TEST_F(AdvisoryRulesTest, onlyAVoltageInUseCounts)
{
    // Checks off: the set-ups below take voltages outside the circuits' limits.
    setChecks(*open.file, false);
    const struct
    {
        double mono, pa;
        bool holds;
    } both[] = {{150, 190, true}, {150, 200, false}, {200, 50, false}, {100, 100, true}};
    // Both circuits are in use here, so either voltage can break the rule: 150 with 200 warns, and
    // so does 200 with 50.
    for (const auto& c : both) {
        ASSERT_TRUE(committed([&] {
            inspection.voltageMono.setValue(ElectricPotential(c.mono));
            inspection.voltagePA.setValue(ElectricPotential(c.pa));
        }));
        EXPECT_EQ(holds(rules.highVoltage), c.holds) << c.mono << " / " << c.pa;
    }
    setUp(config, {}, {});
    // From here on an array is the only probe, so the single-element circuit is idle.
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    ASSERT_TRUE(committed([&] {
        inspection.voltageMono.setValue(ElectricPotential(250));
        inspection.voltagePA.setValue(ElectricPotential(100));
    }));
    {
        Transaction guard;
        // Confirms the premise: the 250 V just stored belongs to a disabled parameter. The rule
        // ignores it and judges the 100 V of the array circuit.
        ASSERT_FALSE(inspection.voltageMono.isEnabled());
    }
    EXPECT_TRUE(holds(rules.highVoltage));
}

TEST(HighScanPowerTest, upToFortyPercentIsUsual)
{
    // The limit of 40 is included, with a small tolerance: 40 + 5e-10 still passes and 40.01 does
    // not.
    const struct
    {
        double percent;
        bool usual;
    } cases[] = {{0, true}, {40, true}, {40 + 5e-10, true}, {40.01, false}, {100, false}};
    for (const auto& c : cases)
        EXPECT_EQ(HighScanPower::isUsual(c.percent), c.usual) << c.percent;
}

TEST_F(AdvisoryRulesTest, scanPowerFollowsTheFrameDutyCycle)
{
    Transaction guard;
    const double percent = inspection.frameDutyCycle->get().value();
    // Compared with the threshold function at the current duty cycle, so the test does not depend
    // on what figure this set-up happens to give.
    EXPECT_EQ(rules.scanPowerRule.get().value(), HighScanPower::isUsual(percent)) << percent;
    // The dependency is checked by itself; without it the rule would keep an old value after the
    // duty cycle has changed.
    EXPECT_TRUE(rules.scanPowerRule.dependencies().contains(inspection.frameDutyCycle));
    EXPECT_EQ(rules.scanPowerRule.description(), QStringLiteral("High scan power"));
    // The advice is given whatever the value.
    EXPECT_EQ(rules.scanPowerRule.messages().size(), 1);
    EXPECT_TRUE(rules.scanPowerRule.messages().first().startsWith("Power consumption above usual"));
}

TEST_F(AdvisoryRulesTest, warningsComeInTheMemberOrder)
{
    setChecks(*open.file, false);
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    ASSERT_TRUE(committed([&] {
        inspection.voltagePA.setValue(ElectricPotential(300));
        // Both arrays start at pin 1 and therefore share pins, which breaks the overlap rule; 300
        // V breaks the voltage rule.
        probe(0)->firstElement->setValue(zor::datatype::Index(1u));
        probe(1)->firstElement->setValue(zor::datatype::Index(1u));
    }));
    EXPECT_EQ(namesOf(broken(rules)), (QStringList{"probesPinOverlap", "highVoltage"}));
    EXPECT_FALSE(holds(rules));
    ASSERT_TRUE(committed([&] { breakScanRules(*scan(0)); }));
    // The four scan rules join in at their own places: the clock comes before the voltage, the
    // others after it.
    EXPECT_EQ(namesOf(broken(rules)),
              (QStringList{"probesPinOverlap", "acqFreqRule", "highVoltage", "PrfRule", "SamplingRule", "iftRule"}));
    // A very large encoder step raises the physical speed above what the beamformer can follow and
    // adds the last warning.
    ASSERT_TRUE(committed([&] { config.encoders().scanAxis.step.setValue(zor::datatype::Length(100000)); }));
    EXPECT_EQ(namesOf(broken(rules)), (QStringList{"probesPinOverlap", "acqFreqRule", "highVoltage", "PrfRule",
                                                   "SamplingRule", "iftRule", "beamformerEncoderMaxSpeed"}));
}

TEST_F(AdvisoryRulesTest, theVoltageWarningComesBeforeTheScanPowerWarning)
{
    setChecks(*open.file, false);
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    // Pulsing far faster than the echoes return, with no frame-rate cap, keeps the pulsers busy most of the time.
    ASSERT_TRUE(committed([&] {
        inspection.voltagePA.setValue(ElectricPotential(300));
        inspection.maxFrameRate->setValue(zor::datatype::Frequency(1e9));
        scan(0)->prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
        scan(0)->manualPrf.setValue(zor::datatype::Frequency(1e6));
    }));
    {
        Transaction guard;
        // Makes sure that the duty cycle is above the 40 percent limit, so that the scan power
        // warning is present and its place can be judged.
        ASSERT_GT(inspection.frameDutyCycle->get().value(), 40);
    }
    // The frame rate also takes the encoding speed above the beamformer's.
    EXPECT_EQ(namesOf(broken(rules)),
              (QStringList{"highVoltage", "scanPowerRule", "PrfRule", "beamformerEncoderMaxSpeed"}));
}

TEST_F(AdvisoryRulesTest, titlesDoNotDependOnTheValue)
{
    // Paired by position with allRules. The empty titles at the end belong to the recording device
    // and the encoder speed.
    const QStringList titles{"Probes Pin Overlap",
                             "Non-default Acquisition Frequency",
                             "High scan power",
                             "High Voltage (>200V)",
                             "High PRF may cause phantom echoes.",
                             "Suggesting sampling resolution between 5 and 20.",
                             "Recommend against using Interface Triggering with Beam Steering, low Focal Distance or "
                             "Angular wedges.",
                             "",
                             ""};
    const auto all = allRules();
    ASSERT_EQ(all.size(), titles.size());
    // Reads the titles afresh on each call, once before and once after the rules are broken.
    auto titlesNow = [&] {
        QStringList now;
        for (const Rule* rule : all)
            now << rule->description();
        return now;
    };
    EXPECT_EQ(titlesNow(), titles);
    setChecks(*open.file, false);
    ASSERT_TRUE(committed([&] {
        breakScanRules(*scan(0));
        inspection.voltagePA.setValue(ElectricPotential(300));
        config.encoders().scanAxis.step.setValue(zor::datatype::Length(100000));
    }));
    // These checks show that rules really changed their value in between; otherwise equal titles
    // would say nothing.
    ASSERT_FALSE(holds(rules.iftRule));
    ASSERT_FALSE(holds(rules.beamformerEncoderMaxSpeed));
    EXPECT_EQ(titlesNow(), titles);
}

// ---------------------------------------------------------------------------------------------------------------
// Probe pins

TEST_F(AdvisoryRulesTest, arrayProbesOnCommonPinsOverlap)
{
    setChecks(*open.file, false);
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    EXPECT_EQ(rules.probesPinOverlap.description(), QStringLiteral("Probes Pin Overlap"));
    // A probe takes `count` pins from `first` on. 1+16 ends at 16 and 17+16 starts just after it,
    // so they are apart. 1+16 and 16+16 share pin 16. 10+11 covers 10 to 20, inside 1 to 64, and
    // the next case swaps the two probes. A probe without elements takes no pin, even though its
    // first one, 5, lies within the other's range.
    const struct
    {
        unsigned first[2], count[2];
        bool overlap;
    } cases[] = {{{1, 17}, {16, 16}, false},
                 {{1, 16}, {16, 16}, true},
                 {{1, 10}, {64, 11}, true},
                 {{10, 1}, {11, 64}, true},
                 {{5, 1}, {0, 16}, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(committed([&] {
            for (int i = 0; i < 2; ++i) {
                probe(i)->nbElementsDim1->setValue(zor::BaseType<unsigned int>(c.count[i]));
                probe(i)->firstElement->setValue(zor::datatype::Index(c.first[i]));
            }
        }));
        EXPECT_EQ(holds(rules.probesPinOverlap), !c.overlap)
            << c.first[0] << "+" << c.count[0] << " / " << c.first[1] << "+" << c.count[1];
        // This rule gives its message only while it is broken, unlike the scan power rule, whose
        // advice is given at any value.
        if (c.overlap)
            EXPECT_EQ(rules.probesPinOverlap.messages(),
                      QStringList{"Some PA probes are mapped to the same pins, adjust Probe First Element Pin #."});
        else
            EXPECT_TRUE(rules.probesPinOverlap.messages().isEmpty());
    }
}

TEST_F(AdvisoryRulesTest, singleElementProbesAndAnalysisNeverOverlap)
{
    setChecks(*open.file, false);
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {});
    ASSERT_TRUE(committed([&] {
        probe(0)->nbElementsDim1->setValue(zor::BaseType<unsigned int>(64u));
        probe(0)->firstElement->setValue(zor::datatype::Index(1u));
        // Pin 10 lies within the array's 1 to 64, but a single-element probe is left out of the
        // comparison.
        probe(1)->firstElement->setValue(zor::datatype::Index(10u));
    }));
    EXPECT_TRUE(holds(rules.probesPinOverlap));
    // A second array added later is watched as well.
    ASSERT_TRUE(committed([&] {
        // The child is made from its type name and comes back as a base pointer; the cast is valid
        // because config::Probe1d is a Probe.
        auto* added = static_cast<Probe*>(config.probes().addNamedChild(QStringLiteral("probe9"), "config::Probe1d"));
        // Pin 20 falls within 1 to 64, and this time both probes are arrays, so the rule breaks.
        added->firstElement->setValue(zor::datatype::Index(20u));
    }));
    EXPECT_FALSE(holds(rules.probesPinOverlap));
    // In analysis the pins are no longer compared: the rule holds again and its message
    // disappears, although the probes have not been changed.
    ASSERT_TRUE(committed([&] { config.analysis().setValue(zor::BaseType<bool>(true)); }));
    EXPECT_TRUE(holds(rules.probesPinOverlap));
    EXPECT_TRUE(rules.probesPinOverlap.messages().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Recording device

TEST_F(AdvisoryRulesTest, theRecordingDeviceRuleAlwaysHoldsAndTellsTheFreeSpace)
{
    // The storage has to exist before its name is chosen as the recording device.
    const ExtraStorage usb(QStringLiteral("usb"), 1e6);
    ASSERT_TRUE(committed([&] { inspection.recordingDevice.setValue(QStringLiteral("usb")); }));
    // Since the rule holds in any case, its advice does not turn up among the broken rules and has
    // to be asked for directly.
    EXPECT_TRUE(holds(rules.recordingDeviceRule));
    EXPECT_TRUE(broken(rules).isEmpty());
    EXPECT_TRUE(rules.recordingDeviceRule.description().isEmpty());
    // 1e6 bytes are 0.95 Mbytes.
    EXPECT_EQ(rules.recordingDeviceRule.messages(),
              QStringList{"Recording device is running low on disk space (1.0 Mbytes available). Consider using "
                          "another device."});
}

// ---------------------------------------------------------------------------------------------------------------
// Scan rules

TEST_F(AdvisoryRulesTest, aClockOtherThanTheRecommendedOneWarnsForThatScan)
{
    setChecks(*open.file, false);
    EXPECT_TRUE(holds(rules.acqFreqRule));
    EXPECT_EQ(rules.acqFreqRule.description(), QStringLiteral("Non-default Acquisition Frequency"));
    QString recommended;
    ASSERT_TRUE(committed([&] {
        // The text of the recommended clock is taken in the same transaction, ahead of the change,
        // for use in the expected message.
        recommended = scan(1)->acquisitionFreqSelect.defaultValue().toString();
        scan(1)->acquisitionFreqSelect.setValue(otherClock(*scan(1)));
    }));
    EXPECT_FALSE(holds(rules.acqFreqRule));
    // Only the second scan, scan4, was changed, so the first one gets no message.
    EXPECT_TRUE(rules.acqFreqRule.scanMessages(QStringLiteral("scan3")).isEmpty());
    EXPECT_EQ(rules.acqFreqRule.scanMessages(QStringLiteral("scan4")),
              QStringList{recommended + " is the recommended acquisition frequency for this probe."});
    EXPECT_TRUE(recommended.endsWith(QStringLiteral(" MHz"))) << recommended.toStdString();
    // An empty name gives an empty list, while a name that matches no scan makes the lookup throw.
    EXPECT_TRUE(rules.acqFreqRule.scanMessages(QString()).isEmpty());
    EXPECT_THROW(rules.acqFreqRule.scanMessages(QStringLiteral("nowhere")), zor::param::ChildNotFoundException);
}

TEST_F(AdvisoryRulesTest, theClockRuleHoldsInAnalysisWhateverTheScansHold)
{
    setChecks(*open.file, false);
    ASSERT_TRUE(committed([&] {
        // This change would break the rule outside analysis, so the rule holds below because of
        // the analysis mode alone.
        scan(0)->acquisitionFreqSelect.setValue(otherClock(*scan(0)));
        config.analysis().setValue(zor::BaseType<bool>(true));
    }));
    EXPECT_TRUE(holds(rules.acqFreqRule));
    EXPECT_TRUE(rules.acqFreqRule.scanMessages(QStringLiteral("scan3")).isEmpty());
    // In analysis the answer comes before the scan is looked up, so even an unknown name gives an
    // empty list instead of an exception.
    EXPECT_TRUE(rules.acqFreqRule.scanMessages(QStringLiteral("nowhere")).isEmpty());
}

TEST_F(AdvisoryRulesTest, aScanAddedLaterIsWatchedByTheScanRules)
{
    setChecks(*open.file, false);
    Scan* added = nullptr;
    ASSERT_TRUE(committed(
        [&] { added = static_cast<Scan*>(config.scans().addNamedChild(QStringLiteral("scan9"), "config::SScan")); }));
    // The new scan arrives with settings that break no rule; the warnings below therefore come
    // from the changes made to it afterwards.
    EXPECT_TRUE(holds(rules));
    ASSERT_TRUE(committed([&] { breakScanRules(*added); }));
    EXPECT_EQ(namesOf(broken(rules)), (QStringList{"acqFreqRule", "PrfRule", "SamplingRule", "iftRule"}));
}

TEST_F(AdvisoryRulesTest, withoutScansTheScanRulesHoldAndAnswerUnknownNamesTheirOwnWay)
{
    setUp(config, {"config::Probe1d"}, {});
    // The casts give the braced list one element type, which the loop needs; the rules are of
    // different classes.
    for (const Rule* rule : {static_cast<const Rule*>(&rules.acqFreqRule), static_cast<const Rule*>(&rules.prfRule),
                             static_cast<const Rule*>(&rules.samplingRule), static_cast<const Rule*>(&rules.iftRule)})
        EXPECT_TRUE(holds(*rule)) << rule->objectName().toStdString();
    const QString name = QStringLiteral("scan1");
    // The rules differ on an unknown name: those for clock and sampling look the scan up and
    // throw, those for PRF and interface triggering return an empty list. Callers have to allow
    // for both.
    EXPECT_THROW(rules.acqFreqRule.scanMessages(name), zor::param::ChildNotFoundException);
    EXPECT_THROW(rules.samplingRule.scanMessages(name), zor::param::ChildNotFoundException);
    EXPECT_TRUE(rules.prfRule.scanMessages(name).isEmpty());
    EXPECT_TRUE(rules.iftRule.scanMessages(name).isEmpty());
}

TEST(HighPrfTest, theWarningNamesTheRateWithoutPhantomEchoesToTheHertz)
{
    // The rate is rounded to whole hertz with halves going up: 2499.5 is shown as 2500, 2499.4 as
    // 2499 and 0.5 as 1.
    const struct
    {
        double hertz;
        const char* shown;
    } cases[] = {{2499.5, "2500"}, {2499.4, "2499"}, {1000, "1000"}, {0.5, "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(HighPrf::message(c.hertz), QStringLiteral("PRF above %1 Hz may cause phantom echoes.").arg(c.shown))
            << c.hertz;
}

TEST_F(AdvisoryRulesTest, aRateAboveTheRateWithoutPhantomEchoesWarns)
{
    setChecks(*open.file, false);
    EXPECT_EQ(rules.prfRule.description(), QStringLiteral("High PRF may cause phantom echoes."));
    // Declared outside the loop because the expected message needs the limit that was read inside
    // the committed change.
    double limit = 0;
    const struct
    {
        double above;
        bool holds;
    } cases[] = {{0, true}, {1, false}, {-1, true}};
    // Exactly the limit is still accepted, 1 above it warns, and 1 below it clears the warning
    // again, so the rule is seen to change in both directions.
    for (const auto& c : cases) {
        ASSERT_TRUE(committed([&] {
            Scan& s = *scan(0);
            limit = s.prfWithoutPhantomEcho.get().value();
            s.prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
            s.manualPrf.setValue(zor::datatype::Frequency(limit + c.above));
        }));
        EXPECT_EQ(holds(rules.prfRule), c.holds) << c.above;
        EXPECT_EQ(rules.prfRule.scanMessages(QStringLiteral("scan3")),
                  c.holds ? QStringList() : QStringList{HighPrf::message(limit)});
    }
    // The other scan was left alone, and for this rule an unknown or empty name simply has no
    // messages.
    EXPECT_TRUE(rules.prfRule.scanMessages(QStringLiteral("scan4")).isEmpty());
    EXPECT_TRUE(rules.prfRule.scanMessages(QStringLiteral("nowhere")).isEmpty());
    EXPECT_TRUE(rules.prfRule.scanMessages(QString()).isEmpty());
}

TEST(SamplingTest, fiveToTwentySamplesPerMillimetreAreUsual)
{
    // Both limits belong to the usual range, and a difference of 0.001 beyond either of them is
    // already outside.
    const struct
    {
        double perMm;
        bool usual;
    } cases[] = {{4.999, false}, {5, true}, {12, true}, {20, true}, {20.001, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Sampling::isUsual(c.perMm), c.usual) << c.perMm;
}

TEST(SamplingTest, theWarningGivesTheResolutionInTheDisplayUnit)
{
    // The figure shown is cut off, not rounded: 20.5 reads as 20 and 4.9 as 4. For inches the
    // value is multiplied by 25.4, so 25.2 gives 640.08 and is shown as 640, and 4 gives 101.6 and
    // is shown as 101. The limits become 5 x 25.4 = 127 and 20 x 25.4 = 508.
    const struct
    {
        double perMm;
        bool imperial;
        QStringList messages;
    } cases[] = {
        {5, false, {}},
        {20, false, {}},
        {20, true, {}},
        {20.5, false, {"20 samples/mm may create large data files (sugg. under 20)."}},
        {4.9, false, {"4 samples/mm is a low sampling resolution (sugg. above 5)."}},
        {25.2, true, {"640 samples/in may create large data files (sugg. under 508)."}},
        {4, true, {"101 samples/in is a low sampling resolution (sugg. above 127)."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sampling::resolutionMessages(c.perMm, c.imperial), c.messages) << c.perMm << " " << c.imperial;
}

TEST_F(AdvisoryRulesTest, theSamplingRuleFollowsEachScansResolution)
{
    setChecks(*open.file, false);
    EXPECT_EQ(rules.samplingRule.description(), QStringLiteral("Suggesting sampling resolution between 5 and 20."));
    {
        // The block keeps the imperial units to this one check; the messages expected further down
        // are metric. The title converts its limits as the messages do.
        const ImperialUnits imperial;
        EXPECT_EQ(rules.samplingRule.description(),
                  QStringLiteral("Suggesting sampling resolution between 127 and 508."));
    }
    using Ratio = zor::enums::Scan::SubSampling;
    // Collects the outcomes, so that the end of the test can make sure the ratios cover both sides
    // of the limits.
    QList<bool> seen;
    for (const Ratio::E ratio : {Ratio::RATIO_1_1, Ratio::RATIO_1_2, Ratio::RATIO_1_4, Ratio::RATIO_1_8,
                                 Ratio::RATIO_1_16, Ratio::RATIO_1_128}) {
        ASSERT_TRUE(committed([&] { scan(0)->subSamplingSelector.setValue(zor::param::EnumValueOf<Ratio>(ratio)); }));
        Transaction guard;
        const double perMm = scan(0)->samplesPerMm.get().value();
        EXPECT_EQ(rules.samplingRule.get().value(), Sampling::isUsual(perMm)) << perMm;
        // Rule and message are both held against the functions tested above, at whatever
        // resolution each ratio yields.
        EXPECT_EQ(rules.samplingRule.scanMessages(QStringLiteral("scan3")), Sampling::resolutionMessages(perMm, false))
            << perMm;
        seen << Sampling::isUsual(perMm);
    }
    // The ratios above give both outcomes.
    EXPECT_TRUE(seen.contains(true));
    EXPECT_TRUE(seen.contains(false));
    EXPECT_TRUE(rules.samplingRule.scanMessages(QString()).isEmpty());
    EXPECT_THROW(rules.samplingRule.scanMessages(QStringLiteral("nowhere")), zor::param::ChildNotFoundException);
}

TEST_F(AdvisoryRulesTest, interfaceTriggeringWarnsAboutSteeringLowFocusAndAngularWedges)
{
    LScan& linear = linearScanOnTheInterface();
    const QString steering = "Beam steering is not recommended while using Interface triggering.";
    const QString focus =
        "Focus may not be precise while using Interface triggering, we recommend a high focus distance.";
    const QString wedge = "Using an angular wedge is not recommended when Interface triggering is enabled.";
    // An angle of 5e-10 counts as unsteered. With steering and a low focus only the steering
    // message is given, so the focus is mentioned just for an unsteered beam. A single active
    // element has no focus warning either. The wedge message is independent and can follow the
    // steering one. With triggering off nothing is reported, however unsuitable the rest is.
    const struct
    {
        bool ift;
        double angle;
        unsigned elements;
        double focal;
        bool angular;
        QStringList messages;
    } cases[] = {
        {true, 0, 16, 50, false, {}},
        {true, 5e-10, 16, 50, false, {}},
        {true, 10, 16, 10, false, {steering}},
        {true, 0, 16, 10, false, {focus}},
        {true, 0, 1, 10, false, {}},
        {true, 0, 16, 50, true, {wedge}},
        {true, 10, 16, 50, true, {steering, wedge}},
        {false, 10, 16, 10, true, {}},
    };
    for (const auto& c : cases) {
        // The five settings are written in every round, so no case depends on the one before it.
        ASSERT_TRUE(committed([&] {
            linear.iftActive.setValue(zor::BaseType<bool>(c.ift));
            linear.activatedElements.setValue(zor::BaseType<unsigned int>(c.elements));
            linear.angle.setValue(zor::datatype::Angle(c.angle));
            linear.focalDistance.setValue(zor::datatype::Length(c.focal));
            probe(0)->wedge()->type.setValue(
                WedgeTypeValue(c.angular ? zor::enums::Wedge::Type::ANGULAR : zor::enums::Wedge::Type::FLAT));
        }));
        const QString at = QString("ift %1, angle %2, %3 elements, focus %4, angular %5")
                               .arg(c.ift)
                               .arg(c.angle)
                               .arg(c.elements)
                               .arg(c.focal)
                               .arg(c.angular);
        // The rule is broken exactly when its scan has a message, so value and text are checked
        // against the same list.
        EXPECT_EQ(holds(rules.iftRule), c.messages.isEmpty()) << at.toStdString();
        EXPECT_EQ(rules.iftRule.scanMessages(QStringLiteral("scan2")), c.messages) << at.toStdString();
    }
    EXPECT_TRUE(rules.iftRule.scanMessages(QStringLiteral("nowhere")).isEmpty());
    EXPECT_TRUE(rules.iftRule.scanMessages(QString()).isEmpty());
}

TEST_F(AdvisoryRulesTest, interfaceTriggeringFollowsTheFocalDistanceOfALinearScan)
{
    LScan& linear = linearScanOnTheInterface();
    EXPECT_TRUE(holds(rules.iftRule));
    // A focus of 10 is now short of the thickness of 25, and the rule breaks.
    ASSERT_TRUE(committed([&] { linear.focalDistance.setValue(zor::datatype::Length(10)); }));
    EXPECT_FALSE(holds(rules.iftRule));
    // With a part only 5 thick the same focus of 10 lies beyond the far wall again. The rule
    // follows the thickness of the part as well as the scan.
    ASSERT_TRUE(committed([&] { config.part().thickness.setValue(zor::datatype::Length(5)); }));
    EXPECT_TRUE(holds(rules.iftRule));
}

TEST_F(AdvisoryRulesTest, interfaceTriggeringOnASectorialScanOnlyJudgesTheWedges)
{
    setChecks(*open.file, false);
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    ASSERT_TRUE(committed([&] {
        probe(0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::FLAT));
        // The part is four times as thick as in the linear set-up, and still no focus warning
        // comes for a sectorial scan.
        config.part().thickness.setValue(zor::datatype::Length(100));
        scan(0)->iftActive.setValue(zor::BaseType<bool>(true));
    }));
    EXPECT_TRUE(holds(rules.iftRule));
    // The wedge is replaced by one of the other kind: the rule follows through the probe selection.
    ASSERT_TRUE(committed([&] { probe(0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR)); }));
    EXPECT_FALSE(holds(rules.iftRule));
    EXPECT_EQ(rules.iftRule.scanMessages(QStringLiteral("scan2")),
              QStringList{"Using an angular wedge is not recommended when Interface triggering is enabled."});
}

TEST_F(AdvisoryRulesTest, interfaceTriggeringWithoutAProbeGivesWhatTheScanAloneShows)
{
    LScan& linear = linearScanOnTheInterface();
    ASSERT_TRUE(committed([&] {
        linear.angle.setValue(zor::datatype::Angle(10));
        // Takes away the only probe, so the scan has no wedge left to judge. The steering message
        // needs just the scan's own angle and is still given.
        config.probes().removeChild();
    }));
    EXPECT_FALSE(holds(rules.iftRule));
    EXPECT_EQ(rules.iftRule.scanMessages(QStringLiteral("scan2")),
              QStringList{"Beam steering is not recommended while using Interface triggering."});
    // Without steering, and with no probe to look at, nothing remains to warn about, and the rule
    // holds.
    ASSERT_TRUE(committed([&] { linear.angle.setValue(zor::datatype::Angle(0)); }));
    EXPECT_TRUE(holds(rules.iftRule));
    EXPECT_TRUE(rules.iftRule.scanMessages(QStringLiteral("scan2")).isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Encoding speed

TEST(BeamformerEncoderMaxSpeedTest, thePhysicalSpeedMayReachTheBeamformersMaximum)
{
    // Equal speeds are accepted, and an excess of 5e-10 counts as equal; 0.51 against 0.5 is too
    // fast.
    const struct
    {
        double physical, beamformer;
        bool followed;
    } cases[] = {{0.1, 0.5, true}, {0.5, 0.5, true}, {0.5 + 5e-10, 0.5, true}, {0.51, 0.5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(BeamformerEncoderMaxSpeed::isFollowed(c.physical, c.beamformer), c.followed) << c.physical;
}

TEST(BeamformerEncoderMaxSpeedTest, theWarningGivesTheBeamformersMaximumInTheDisplayUnit)
{
    // One mm/us is 1000 m/s, so 0.5 is shown as 500.00 m/s. In inches it is 500 / 0.0254 =
    // 19685.04, and a speed of 1 gives twice that, 39370.08.
    const struct
    {
        double mmPerUs;
        bool imperial;
        const char* shown;
    } cases[] = {{0.5, false, "500.00 m/s"}, {0.5, true, "19685.04 in/s"}, {1, true, "39370.08 in/s"}};
    for (const auto& c : cases)
        EXPECT_EQ(BeamformerEncoderMaxSpeed::message(c.mmPerUs, c.imperial),
                  QStringLiteral("Encoder precision cannot be guaranteed over %1.").arg(c.shown))
            << c.mmPerUs << " " << c.imperial;
}

TEST_F(AdvisoryRulesTest, theEncoderSpeedRuleComparesThePhysicalSpeedWithTheBeamformers)
{
    setChecks(*open.file, false);
    EncodersConfig& encoders = config.encoders();
    EXPECT_TRUE(rules.beamformerEncoderMaxSpeed.description().isEmpty());
    QList<bool> seen;
    // The step of 1 keeps the physical speed within the beamformer's maximum and the step of
    // 100000 goes beyond it, which the collected outcomes confirm after the loop.
    for (const double step : {1.0, 100000.0}) {
        ASSERT_TRUE(committed([&] { encoders.scanAxis.step.setValue(zor::datatype::Length(step)); }));
        Transaction guard;
        const double physical = inspection.encodingSpeedPhysicMax.get().value();
        const double beamformer = encoders.scanAxis.encodingSpeedBFMax.get().value();
        EXPECT_EQ(rules.beamformerEncoderMaxSpeed.get().value(),
                  BeamformerEncoderMaxSpeed::isFollowed(physical, beamformer))
            << physical << " / " << beamformer;
        // The advice is given whatever the value.
        EXPECT_EQ(rules.beamformerEncoderMaxSpeed.messages(),
                  QStringList{BeamformerEncoderMaxSpeed::message(beamformer, false)});
        seen << rules.beamformerEncoderMaxSpeed.get().value();
    }
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    // Declared before the guard and therefore destroyed after it: the transaction for reading has
    // ended by the time the units are switched back to metric in another one.
    const ImperialUnits imperial;
    Transaction guard;
    EXPECT_EQ(
        rules.beamformerEncoderMaxSpeed.messages(),
        QStringList{BeamformerEncoderMaxSpeed::message(encoders.scanAxis.encodingSpeedBFMax.get().value(), true)});
}
