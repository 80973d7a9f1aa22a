/*
 * Checks the two pulser voltages of an inspection, one for phased-array and one for single-element
 * probes: rounding to the step, limits and step from the selected device, refusal of values out of
 * range, and the lower maximum that a long pulse width brings. Storage and translated texts are
 * covered too. The rounding tests call static functions and need no file. The others share a
 * fixture with one open file in which both voltages are in use and checked; they change probes,
 * device or checks and then read the voltages in new transactions.
 */
#include "config/ConfigTestKit.h"
#include "config/ContextTagger.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::ElectricPotential;
using zor::datatype::Lapse;
using zor::param::Transaction;

namespace {

// The lowest double is the negative of this one, so the pair stands for a range that excludes no
// finite value.
constexpr double voltageLargest = std::numeric_limits<double>::max();

// An arvix1664 file (emulator "pa" 50 to 100 V and "ut" 100 to 400 V, both in steps of 10 V) with one array and
// one single-element probe, a sectorial and a conventional scan: both voltages are range-checked.
class InspectionVoltageTest : public ::testing::Test
{
protected:
    InspectionVoltageTest()
    {
        setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
        setChecks(*open.file, true);
    }

    double value(const Inspection::Voltage& voltage) const
    {
        Transaction guard;
        return voltage.get().value();
    }
    // The pulse-width test calls this while a transaction is already open, so the guard here can
    // be nested in another. The cast to unsigned selects access by position; the brackets are also
    // used with names elsewhere.
    Probe* probe(int index) const
    {
        Transaction guard;
        return config.probes()[unsigned(index)];
    }

    // The order of these members matters: config refers into the open file and inspection into
    // config, and members are initialised in the order they are declared.
    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix1664")};
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
};

} // namespace

TEST(VoltageRoundingTest, roundsToTheNearestStepWithHalvesAwayFromZero)
{
    const struct
    {
        // The value is divided by the step, rounded and multiplied again: 54.9 / 10 = 5.49 gives 5
        // and so 50, while 5.5 gives 6 and so 60. Negative values mirror this, -5.5 going to -6.
        // Fractional steps follow the same rule: 3.75 / 2.5 = 1.5 gives 2 and so 5, and 0.3 /
        // 0.125 = 2.4 gives 2 and so 0.25.
        double value, step, rounded;
    } cases[] = {{54.9, 10, 50},  {55, 10, 60},   {-55, 10, -60}, {-54.9, 10, -50},  {0, 10, 0},
                 {3.7, 2.5, 2.5}, {3.75, 2.5, 5}, {100, 1, 100},  {0.3, 0.125, 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Inspection::Voltage::roundedToStep(c.value, c.step), c.rounded) << c.value << " / " << c.step;
}

TEST(VoltageRoundingTest, keepsTheValueWhenTheStepCannotRoundIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        // The first four steps are no usable divisor: zero, negative, not a number, infinite. The
        // other rows have a usable step but a value too large for it: near 1e17 neighbouring
        // doubles lie 16 apart, so a step of 1 cannot be resolved there.
        double value, step;
    } cases[] = {{55.5, 0},   {55.5, -10}, {55.5, nan}, {55.5, inf}, {-voltageLargest, 1}, {voltageLargest, 10},
                 {1e308, 10}, {1e17, 1}};
    for (const auto& c : cases) {
        const double rounded = Inspection::Voltage::roundedToStep(c.value, c.step);
        // Compared exactly, since the value must come back untouched and not merely close.
        EXPECT_EQ(rounded, c.value) << c.value << " / " << c.step;
        EXPECT_TRUE(std::isfinite(rounded));
    }
}

TEST(VoltageRoundingTest, decimalsAreThoseOfTheStepAndAtMostTen)
{
    const struct
    {
        // 0.125 needs three decimals, while 1/3 never ends and stops at the cap of ten. A step of
        // zero counts as having none.
        double step;
        int decimals;
    } cases[] = {{10, 0}, {1, 0}, {2.5, 1}, {0.125, 3}, {1.0 / 3, 10}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Inspection::Voltage::decimalsOf(c.step), c.decimals) << c.step;
}

TEST_F(InspectionVoltageTest, limitsAndStepComeFromTheSelectedCircuit)
{
    Transaction guard;
    EXPECT_DOUBLE_EQ(inspection.voltagePA.min().value(), 50);
    EXPECT_DOUBLE_EQ(inspection.voltagePA.max().value(), 100);
    EXPECT_DOUBLE_EQ(inspection.voltagePA.step().value(), 10);
    EXPECT_EQ(inspection.voltagePA.decimals(), 0);
    EXPECT_DOUBLE_EQ(inspection.voltageMono.min().value(), 100);
    EXPECT_DOUBLE_EQ(inspection.voltageMono.max().value(), 400);
    // The default is the lower limit of each circuit, and a voltage that was never set starts
    // there.
    EXPECT_DOUBLE_EQ(inspection.voltagePA.defaultValue().value(), 50);
    EXPECT_DOUBLE_EQ(inspection.voltageMono.defaultValue().value(), 100);
    EXPECT_DOUBLE_EQ(inspection.voltagePA.get().value(), 50);
    EXPECT_DOUBLE_EQ(inspection.voltageMono.get().value(), 100);
}

TEST_F(InspectionVoltageTest, withoutHardwareAnyValueIsAcceptedUnrounded)
{
    // Checks off: an empty device selection is refused by the selection itself.
    setChecks(*open.file, false);
    ASSERT_TRUE(committed([&] { inspection.device.setValue(QString()); }));
    {
        Transaction guard;
        ASSERT_TRUE(inspection.device.get().value().isEmpty());
        // With no device there is no circuit to ask, so the limits open up to the whole range of
        // finite doubles while the step becomes 1 V.
        EXPECT_EQ(inspection.voltagePA.min().value(), -voltageLargest);
        EXPECT_EQ(inspection.voltagePA.max().value(), voltageLargest);
        EXPECT_EQ(inspection.voltageMono.step().value(), 1);
    }
    EXPECT_TRUE(committed([&] { inspection.voltageMono.setValue(ElectricPotential(-voltageLargest)); }));
    EXPECT_EQ(value(inspection.voltageMono), -voltageLargest);
    // The 1 V step still applies to ordinary values, so 5000.4 is stored as 5000. The huge value
    // above is kept because a step of 1 cannot round it.
    EXPECT_TRUE(committed([&] { inspection.voltagePA.setValue(ElectricPotential(5000.4)); }));
    EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 5000);
}

TEST_F(InspectionVoltageTest, settingRoundsToTheStepAndSyncsOnlyAChange)
{
    deliveredSyncRequests(*open.file);
    // The counts below are compared with this baseline and not with zero, so requests made before
    // this point do not matter.
    const int before = deliveredSyncRequests(*open.file);
    {
        Transaction guard;
        // 54.9 rounds to the current 50: nothing changes and the session is left alone.
        EXPECT_FALSE(inspection.voltagePA.setValue(ElectricPotential(54.9)));
        // Rounding comes before the comparison with the current value, so a different input that
        // rounds to the same voltage does not mark the parameter as affected.
        EXPECT_FALSE(inspection.voltagePA.isAffected());
    }
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    // 55 / 10 = 5.5 rounds up to 6, so 60 is stored. This is a real change, and it must cause
    // exactly one more request.
    EXPECT_TRUE(committed([&] { EXPECT_TRUE(inspection.voltagePA.setValue(ElectricPotential(55))); }));
    EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 60);
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    // A value given as a QVariant takes the same rounding: 23.4 steps become 23, so 230.
    EXPECT_TRUE(committed([&] { inspection.voltageMono.setValue(QVariant(234.0)); }));
    EXPECT_DOUBLE_EQ(value(inspection.voltageMono), 230);
}

TEST_F(InspectionVoltageTest, aVoltageOutsideItsLimitsIsRefusedOnlyWhileItsCircuitIsUsed)
{
    // refusalOf gives a null string when the change went through. Both values are multiples of the
    // 10 V step, so rounding cannot bring them back into range: 110 is above 100 and 90 is below
    // 100.
    EXPECT_FALSE(refusalOf([&] { inspection.voltagePA.setValue(ElectricPotential(110)); }).isNull());
    EXPECT_FALSE(refusalOf([&] { inspection.voltageMono.setValue(ElectricPotential(90)); }).isNull());
    EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 50);
    // Conventional only: the phased-array voltage keeps whatever it is given. The old probes go first, so that
    // the new one takes a transmitting connector.
    setUp(config, {}, {});
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    {
        Transaction guard;
        // The kind of inspection follows from the probes and scans just set up, and it decides
        // which voltage is enabled and therefore checked.
        ASSERT_EQ(config.paut().get().value(), zor::enums::PAUT::UT);
        EXPECT_FALSE(inspection.voltagePA.isEnabled());
        EXPECT_TRUE(inspection.voltageMono.isEnabled());
    }
    EXPECT_TRUE(refusalOf([&] { inspection.voltagePA.setValue(ElectricPotential(1000)); }).isNull());
    EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 1000);
    // The same 1000 V is refused here, because this circuit is in use and ends at 400 V.
    EXPECT_FALSE(refusalOf([&] { inspection.voltageMono.setValue(ElectricPotential(1000)); }).isNull());
    // Back within range first: a set-up that uses the circuit again would be refused with 1000 V.
    ASSERT_TRUE(committed([&] { inspection.voltagePA.setValue(ElectricPotential(50)); }));
    // Phased array only: the other way round.
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    {
        Transaction guard;
        ASSERT_EQ(config.paut().get().value(), zor::enums::PAUT::PA);
        EXPECT_TRUE(inspection.voltagePA.isEnabled());
        EXPECT_FALSE(inspection.voltageMono.isEnabled());
    }
    EXPECT_TRUE(refusalOf([&] { inspection.voltageMono.setValue(ElectricPotential(1000)); }).isNull());
}

TEST_F(InspectionVoltageTest, aLongerPulseWidthLowersTheHighestVoltageOfItsCircuit)
{
    // lumet runs on tarnwing, whose "ut" laws under the default 50 ohm damping give 8441.75489 * w^-0.50727 (ns).
    const OpenFile other{QStringLiteral("file2"), QStringLiteral("lumet")};
    Config& lumet = other.file->config();
    setUp(lumet, {"config::ProbeMono"}, {"config::Conventional"});
    Inspection& tarnwing = lumet.inspection();
    Probe* single;
    {
        Transaction guard;
        // The pointer is used again after the block; the probe stays in the list for the whole
        // test.
        single = lumet.probes()[0u];
        // The law allows about 816 V at 100 ns: the circuit's own 450 V rule.
        single->pulseWidth->setValue(Lapse(0.1));
        // Read before the commit, so the limit has to take the pending pulse width into account.
        // The width is in microseconds, 0.1 being the 100 ns of the law. The lower of the two
        // bounds wins: 450 V here, and the law's value once the width reaches 1000 ns.
        EXPECT_DOUBLE_EQ(tarnwing.voltageMono.max().value(), 450);
        guard.validateAndCommitOrCancel();
    }
    ASSERT_TRUE(committed([&] { single->pulseWidth->setValue(Lapse(1)); }));
    Transaction guard;
    EXPECT_DOUBLE_EQ(tarnwing.maxPulseWidthUT->get().value(), 1);
    // 8441.75489 * 1000^-0.50727 = 253.96, at the 10 V step.
    EXPECT_DOUBLE_EQ(tarnwing.voltageMono.max().value(), 250);
}

TEST_F(InspectionVoltageTest, pulseWidthsAreTheLongestOfTheirKindAndFollowEveryProbe)
{
    // Emptying the lists first removes the fixture's array probe, so that the phased-array width
    // can be seen at 0 when no probe of that kind exists.
    setUp(config, {}, {});
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    {
        Transaction guard;
        EXPECT_EQ(inspection.maxPulseWidthPA->get().value(), 0);
        probe(0)->pulseWidth->setValue(Lapse(0.12));
        guard.validateAndCommitOrCancel();
    }
    Probe* second;
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(inspection.maxPulseWidthUT->get().value(), 0.12);
        second = static_cast<Probe*>(config.probes().addNamedChild(QStringLiteral("array"), "config::Probe1d"));
        second->pulseWidth->setValue(Lapse(0.14));
        guard.validateAndCommitOrCancel();
    }
    {
        Transaction guard;
        // Each kind has its own maximum: the longer 0.14 of the array probe must not raise the
        // 0.12 of the single-element one.
        EXPECT_DOUBLE_EQ(inspection.maxPulseWidthPA->get().value(), 0.14);
        EXPECT_DOUBLE_EQ(inspection.maxPulseWidthUT->get().value(), 0.12);
    }
    // After the list changed, the earlier probe's width is still watched.
    ASSERT_TRUE(committed([&] { probe(0)->pulseWidth->setValue(Lapse(0.08)); }));
    Transaction guard;
    EXPECT_DOUBLE_EQ(inspection.maxPulseWidthUT->get().value(), 0.08);
}

TEST_F(InspectionVoltageTest, aProfileWithoutAPositiveStepKeepsVoltagesFiniteAndUnrounded)
{
    // Checks off: only the stored values matter here.
    setChecks(*open.file, false);
    for (const double step : {0.0, -5.0}) {
        // A new profile is made in each pass and ends with it, which is why the device is switched
        // back before the end of the loop body.
        const ExtraUt odd(QStringLiteral("odd"), QStringLiteral("arvix1664"), zor::enums::Device::Type::OFFLINE);
        ASSERT_TRUE(committed([&] {
            odd.ut->pa->voltageStep->setValue(ElectricPotential(step));
            odd.ut->pa->voltageMin->setValue(ElectricPotential(0));
            odd.ut->pa->voltageMax->setValue(ElectricPotential(100));
            inspection.device.setValue(QStringLiteral("odd"));
        }));
        // With the usual 10 V step 55.5 would become 60, and with a 1 V step 56. Getting 55.5 back
        // shows that no step was applied.
        ASSERT_TRUE(committed([&] { inspection.voltagePA.setValue(ElectricPotential(55.5)); })) << step;
        EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 55.5) << step;
        {
            Transaction guard;
            EXPECT_EQ(inspection.voltagePA.decimals(), 0);
        }
        ASSERT_TRUE(committed([&] { inspection.device.setValue(QStringLiteral("emu-arvix1664")); }));
        // Puts the voltage back to its starting value, so that 55.5 is a real change in the next
        // pass as well.
        ASSERT_TRUE(committed([&] { inspection.voltagePA.setValue(ElectricPotential(50)); }));
    }
}

TEST_F(InspectionVoltageTest, voltagesGoThroughTheConfigurationDocumentAndHugeStoredOnesStayFinite)
{
    ASSERT_TRUE(committed([&] {
        inspection.voltagePA.setValue(ElectricPotential(80));
        inspection.voltageMono.setValue(ElectricPotential(250));
    }));
    const QByteArray saved = savedXml(config);
    // Moves both voltages away from the saved ones; otherwise a load that did nothing would pass.
    ASSERT_TRUE(committed([&] {
        inspection.voltagePA.setValue(ElectricPotential(60));
        inspection.voltageMono.setValue(ElectricPotential(110));
    }));
    ASSERT_TRUE(applyXml(saved, config));
    EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 80);
    EXPECT_DOUBLE_EQ(value(inspection.voltageMono), 250);

    // A stored 1e308 is out of range: refused whole, the voltage stays as it was and finite.
    QByteArray huge = saved;
    huge.replace("<voltagePA leafValue=\"80\"", "<voltagePA leafValue=\"1e308\"");
    // replace() leaves the text as it is when it finds no match, and the steps below would then
    // run on an ordinary document.
    ASSERT_NE(huge, saved);
    EXPECT_FALSE(applyXml(huge, config));
    EXPECT_DOUBLE_EQ(value(inspection.voltagePA), 80);
    // Without checks it loads as it stands, unrounded and finite.
    setChecks(*open.file, false);
    applyXml(huge, config);
    EXPECT_TRUE(std::isfinite(value(inspection.voltagePA)));
}

TEST_F(InspectionVoltageTest, textsAndHelpPageAreTranslatedInEachPulsersContext)
{
    ContextTagger tagger;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tagger));
    // Both voltages name the same page, so the context in front of it is the only thing that tells
    // them apart.
    const QString page = QStringLiteral("|help/en/inspection_voltage_pa_mono.html");
    EXPECT_EQ(inspection.voltagePA.helpFile(), QStringLiteral("Inspection::VoltagePA") + page);
    EXPECT_EQ(inspection.voltageMono.helpFile(), QStringLiteral("Inspection::VoltageMono") + page);
    EXPECT_EQ(inspection.voltagePA.uiNameLong(), QStringLiteral("Inspection::VoltagePA|Voltage Phased Array"));
    // The tagger is installed for the whole application and must go before later tests read texts.
    // The checks above are expectations, which do not leave the test early, so this line is
    // reached even when one of them fails.
    QCoreApplication::removeTranslator(&tagger);
}
