#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/inspection/PowerSafePulsePeriod.h"
#include "config/probe/Probe.h"
#include "param/ParamDoc.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
namespace datatype = zor::datatype;
using Type = zor::enums::Device::Type::E;

namespace {

// A configuration whose selected device is a hardware description with the power groups the test sets.
class PowerTest : public ::testing::Test
{
protected:
    PowerTest()
        : open(QStringLiteral("powerFile"), QStringLiteral("arvix1664"))
        , config(open.file->config())
        , hardware(QStringLiteral("hw-power"), QStringLiteral("nothing-known"), Type::HARDWARE)
        , ut(hardware.ut)
    {
        setChecks(*open.file, true);
        EXPECT_TRUE(committed([&] {
            for (zor::device::UT::SubCircuit* circuit : {ut->pa, ut->ut}) {
                circuit->activeChannelQty->setValue(zor::BaseType<unsigned int>(16u));
                circuit->maxDutyCycle->setValue(datatype::Percent(100));
            }
            ut->ut->power->psMaxPwr->setValue(datatype::Power(5));
        }));
    }

    // One scan of that kind over one probe of that class, driven at that voltage and pulse width.
    Scan* only(const QString& probeClass, const QString& scanClass, double volts = 100, double width = 0.1)
    {
        setUp(config, {probeClass}, {scanClass});
        Scan* scan = scanAt(config, 0);
        EXPECT_TRUE(committed([&] {
            config.inspection().voltagePA.setValue(datatype::ElectricPotential(volts));
            config.inspection().voltageMono.setValue(datatype::ElectricPotential(volts));
            probe(0).pulseWidth->setValue(datatype::Lapse(width));
        }));
        return scan;
    }
    Probe& probe(int index)
    {
        Transaction guard;
        return *config.probes()[index];
    }
    void setPower(zor::param::LeafT<datatype::Power>* leaf, double watts)
    {
        EXPECT_TRUE(committed([&] { leaf->setValue(datatype::Power(watts)); }));
    }
    // Under manual control at that rate, inside the open transaction.
    static void setManualPrf(Scan& scan, double hertz)
    {
        scan.prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
        scan.manualPrf.setValue(datatype::Frequency(hertz));
    }
    static double period(const Scan& scan)
    {
        Transaction guard;
        return scan.minPowerSafePulsePeriod.get().value();
    }
    static unsigned elements(const Scan& scan)
    {
        Transaction guard;
        return scan.activatedElements.get().value();
    }
    // The refusal of that change, null when it commits.
    static QString refusal(const std::function<void()>& change) { return refusalOf(change); }

    const OpenFile open;
    Config& config;
    const ExtraUt hardware;
    zor::device::UT* const ut;
};

} // namespace

TEST(PowerSafePulsePeriodTermsTest, supplyAndClipperTermsOfTheBudget)
{
    const struct
    {
        double v, pw;
        unsigned n;
        double load, psMaxPwr, clipRes, vFwd, clipMaxPwr, supply, clipper;
    } cases[] = {
        // The profile's defaults at 100 V, 0.1 us and 16 elements: 32 us, so 31250 Hz.
        {100, 0.1, 16, 50, 10, 150, 2, 0.5, 32, 0.1 * 9604 / 75},
        // At the clipper's forward voltage the clipper draws nothing.
        {2, 0.1, 16, 50, 10, 150, 2, 0.5, 4 * 0.1 * 16 / 500, 0},
        // A huge clipper budget or resistance makes its term negligible.
        {100, 0.1, 16, 50, 10, 150, 2, 99999999999, 32, 960.4 / (150 * 99999999999.0)},
        {100, 0.1, 16, 50, 10, 475000, 2, 0.5, 32, 960.4 / (475000 * 0.5)},
        // Half the supply doubles its term.
        {100, 0.1, 16, 50, 5, 150, 2, 0.5, 64, 0.1 * 9604 / 75},
        {100, 0.1, 1, 50, 10, 150, 2, 0.5, 2, 0.1 * 9604 / 75},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PowerSafePulsePeriod::supplyTerm(c.v, c.pw, c.n, c.psMaxPwr, c.load), c.supply, 1e-12 * c.supply)
            << c.v << " V, " << c.n << " elements, " << c.psMaxPwr << " W";
        EXPECT_NEAR(PowerSafePulsePeriod::clipperTerm(c.v, c.pw, c.vFwd, c.clipRes, c.clipMaxPwr), c.clipper,
                    1e-12 * (c.clipper + 1e-300))
            << c.v << " V, " << c.clipRes << " ohm, " << c.clipMaxPwr << " W";
    }
    EXPECT_NEAR(PowerSafePulsePeriod::clipperTerm(100, 0.1, 2, 150, 0.5), 12.805, 5e-4);
}

TEST_F(PowerTest, defaultBudgetAtHundredVoltsGivesThirtyTwoMicroseconds)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::LScan"));
    ASSERT_TRUE(committed([&] { scan->activatedElements.setValue(zor::BaseType<unsigned int>(16u)); }));
    ASSERT_EQ(elements(*scan), 16u);
    EXPECT_DOUBLE_EQ(period(*scan), 32);
    EXPECT_DOUBLE_EQ(1000000.0 / period(*scan), 31250);
    Transaction guard;
    EXPECT_FALSE(scan->minPowerSafePulsePeriod.isDirty());
    EXPECT_GE(scan->minPulsePeriod.get().value(), 32);
    // Shown in the user's units through its own companion.
    EXPECT_NE(scan->minPowerSafePulsePeriod.uiLeaf(), &scan->minPowerSafePulsePeriod);
    EXPECT_EQ(scan->minPowerSafePulsePeriod.typeName(), QStringLiteral("config::Scan::MinPowerSafePulsePeriod"));
}

TEST_F(PowerTest, singleElementScansTakeTheConventionalCircuitsBudget)
{
    // The clipper out of the way: the supply term alone decides.
    setPower(ut->pa->power->clipMaxPwr, 99999999999);
    setPower(ut->ut->power->clipMaxPwr, 99999999999);
    setUp(config, {QStringLiteral("config::Probe1d"), QStringLiteral("config::ProbeMono")},
          {QStringLiteral("config::SScan"), QStringLiteral("config::Conventional")});
    ASSERT_TRUE(committed([&] {
        config.inspection().voltagePA.setValue(datatype::ElectricPotential(100));
        config.inspection().voltageMono.setValue(datatype::ElectricPotential(100));
        probe(0).pulseWidth->setValue(datatype::Lapse(0.1));
        probe(1).pulseWidth->setValue(datatype::Lapse(0.1));
    }));
    Scan* sectorial = scanAt(config, 0);
    Scan* conventional = scanAt(config, 1);
    ASSERT_TRUE(committed([&] { conventional->probeNameTx.setValue(probe(1).objectName()); }));
    // "psMaxPwr" 5 on "ut" against 10 on "pa": per element the conventional period is twice the sectorial one.
    EXPECT_DOUBLE_EQ(period(*sectorial) / elements(*sectorial), 2);
    EXPECT_DOUBLE_EQ(period(*conventional) / elements(*conventional), 4);
}

TEST_F(PowerTest, everyInputOfThePeriodRecomputesIt)
{
    setPower(ut->pa->power->clipMaxPwr, 99999999999);
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::LScan"));
    ASSERT_TRUE(committed([&] { scan->activatedElements.setValue(zor::BaseType<unsigned int>(16u)); }));
    const struct
    {
        const char* what;
        std::function<void()> change;
        double period;
    } changes[] = {
        // Fewer elements pulsed together: the limit follows without any other change.
        {"activated elements", [&] { scan->activatedElements.setValue(zor::BaseType<unsigned int>(8u)); }, 16},
        {"voltage", [&] { config.inspection().voltagePA.setValue(datatype::ElectricPotential(50)); }, 4},
        {"pulse width", [&] { probe(0).pulseWidth->setValue(datatype::Lapse(0.05)); }, 2},
        {"supply budget", [&] { ut->pa->power->psMaxPwr->setValue(datatype::Power(20)); }, 1},
        {"load", [&] { ut->pa->power->load->setValue(datatype::Resistance(100)); }, 0.5},
    };
    EXPECT_DOUBLE_EQ(period(*scan), 32);
    for (const auto& c : changes) {
        Transaction guard;
        c.change();
        EXPECT_TRUE(scan->minPowerSafePulsePeriod.isDirty()) << c.what;
        EXPECT_DOUBLE_EQ(scan->minPowerSafePulsePeriod.get().value(), c.period) << c.what;
        QString reason(QLatin1String(""));
        EXPECT_TRUE(Transaction::Validate(reason)) << c.what << ": " << reason.toStdString();
        guard.validateAndCommitOrCancel();
    }
    // The clipper's own terms are followed too.
    setPower(ut->pa->power->clipMaxPwr, 0.5);
    EXPECT_NEAR(period(*scan), 0.05 * 48 * 48 / 75, 1e-9);
    ASSERT_TRUE(committed([&] { ut->pa->power->vFwd->setValue(datatype::ElectricPotential(50)); }));
    EXPECT_DOUBLE_EQ(period(*scan), 0.5);
}

TEST_F(PowerTest, withoutDeviceOrProbeThePeriodIsZeroAndRecomputedAtEveryRead)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    EXPECT_GT(period(*scan), 0);
    Transaction guard;
    config.inspection().device.setValue(QStringLiteral("no-such-device"));
    EXPECT_EQ(scan->minPowerSafePulsePeriod.get().value(), 0);
    EXPECT_TRUE(scan->minPowerSafePulsePeriod.isDirty());
    EXPECT_EQ(scan->minPowerSafePulsePeriod.get().value(), 0);
    EXPECT_TRUE(scan->minPowerSafePulsePeriod.isDirty());
    QString reason(QLatin1String(""));
    EXPECT_EQ(scan->minPowerSafePulsePeriod.validate(reason), 2) << reason.toStdString();
    guard.cancel();
}

TEST_F(PowerTest, aBudgetOfZeroIsRefusedAndNoInfinitePeriodIsKept)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    const double before = period(*scan);
    ASSERT_GT(before, 0);
    const struct
    {
        const char* key;
        std::function<void()> change;
    } zeroes[] = {
        {"psMaxPwr", [&] { ut->pa->power->psMaxPwr->setValue(datatype::Power(0)); }},
        {"clipRes", [&] { ut->pa->power->clipRes->setValue(datatype::Resistance(0)); }},
        {"clipMaxPwr", [&] { ut->pa->power->clipMaxPwr->setValue(datatype::Power(0)); }},
        {"load", [&] { ut->pa->power->load->setValue(datatype::Resistance(0)); }},
    };
    for (const auto& z : zeroes) {
        {
            Transaction guard;
            z.change();
            EXPECT_EQ(scan->minPowerSafePulsePeriod.get().value(), 0) << z.key;
            for (const double value : {scan->maxPrf.get().value(), scan->scanPower.get().value(),
                                       scan->clipperPerBeamPwrDiss.get().value()})
                EXPECT_TRUE(std::isfinite(value)) << z.key;
            QString reason(QLatin1String(""));
            EXPECT_EQ(scan->minPowerSafePulsePeriod.validate(reason), 0) << z.key;
            EXPECT_EQ(reason, QStringLiteral("The hardware profile of \"hw-power\" gives pa/power/%1 = 0: the "
                                             "power-safe pulse period would be infinite")
                                  .arg(QLatin1String(z.key)));
            guard.cancel();
        }
        EXPECT_FALSE(refusal(z.change).isNull()) << z.key;
        EXPECT_DOUBLE_EQ(period(*scan), before) << z.key;
    }
    // The conventional circuit's budget does not concern a phased-array scan.
    EXPECT_TRUE(refusal([&] { ut->ut->power->psMaxPwr->setValue(datatype::Power(0)); }).isNull());
}

TEST_F(PowerTest, clipperLoadFollowsItsOwnCircuitTermsAndIsRefusedAboveItsBudget)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    ClipperPowerDissipation& clipper = scan->clipperPerBeamPwrDiss;
    Transaction guard;
    setManualPrf(*scan, 1000);
    EXPECT_EQ(clipper.typeName(), QStringLiteral("ClipperPowerDissipation"));
    EXPECT_TRUE(clipper.typePath().endsWith(QStringLiteral("[ChannelPower][ClipperPowerDissipation]")))
        << clipper.typePath().toStdString();
    EXPECT_EQ(clipper.uiNameShort(), QStringLiteral("Power Circuit load"));
    const double prf = scan->prf.get().value();
    ASSERT_GT(prf, 0);
    // (V - vFwd)^2 x pw / (clipRes x pulse period).
    EXPECT_NEAR(clipper.get().value(), 98 * 98 * 0.1 / (150 * 1000000.0 / prf), 1e-12);
    EXPECT_DOUBLE_EQ(clipper.max().value(), 0.5);
    QString reason(QLatin1String(""));
    EXPECT_EQ(clipper.validate(reason), 2);
    ut->pa->power->clipMaxPwr->setValue(datatype::Power(clipper.get().value() / 2));
    EXPECT_EQ(clipper.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Power Circuit load exceeded (Tip: calculated using the Voltage, PRF and Pulse "
                                     "Width parameters)"));
    config.inspection().device.setValue(QStringLiteral("no-such-device"));
    EXPECT_EQ(clipper.get().value(), 0);
    EXPECT_EQ(clipper.max().value(), 0);
    guard.cancel();
}

TEST_F(PowerTest, dutyCycleIsTheTwoWayRangeOverThePulsePeriodWithinTheDevicesMaximum)
{
    for (const char* kind : {"config::SScan", "config::Conventional"}) {
        const bool pa = QLatin1String(kind) == QLatin1String("config::SScan");
        Scan* scan =
            only(pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono"), QLatin1String(kind));
        ScanDutyCycle& duty = scan->dutyCycle;
        zor::device::UT::SubCircuit* own = pa ? ut->pa : ut->ut;
        zor::device::UT::SubCircuit* other = pa ? ut->ut : ut->pa;
        Transaction guard;
        setManualPrf(*scan, 1000);
        EXPECT_EQ(duty.typeName(), QStringLiteral("ScanDutyCycle"));
        const double expected =
            scan->rangePath.get().value() / scan->velocity.get().value() * 200 / (1000000.0 / scan->prf.get().value());
        EXPECT_NEAR(duty.get().value(), expected, 1e-12) << kind;
        EXPECT_EQ(duty.min().value(), 0);
        EXPECT_EQ(duty.max().value(), 100) << kind;
        other->maxDutyCycle->setValue(datatype::Percent(expected / 2));
        EXPECT_EQ(duty.max().value(), 100) << kind;
        QString reason(QLatin1String(""));
        EXPECT_EQ(duty.validate(reason), 2) << kind;
        own->maxDutyCycle->setValue(datatype::Percent(expected / 2));
        EXPECT_EQ(duty.validate(reason), 0) << kind;
        EXPECT_EQ(reason, QStringLiteral("Over duty-cycle, lower PRF and/or shorten acquisition range")) << kind;
        config.inspection().device.setValue(QStringLiteral("no-such-device"));
        EXPECT_EQ(duty.max().value(), 100) << kind;
        guard.cancel();
    }
}

TEST_F(PowerTest, clipperLoadIsZeroAtTheClippersForwardVoltageWhereTheScanPowerTakesNoDrop)
{
    for (const char* kind : {"config::SScan", "config::Conventional"}) {
        const bool pa = QLatin1String(kind) == QLatin1String("config::SScan");
        Scan* scan =
            only(pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono"), QLatin1String(kind));
        zor::device::UT::Power* own = (pa ? ut->pa : ut->ut)->power;
        Transaction guard;
        setManualPrf(*scan, 1000);
        own->vFwd->setValue(datatype::ElectricPotential(100));
        EXPECT_EQ(scan->clipperPerBeamPwrDiss.get().value(), 0) << kind;
        EXPECT_FALSE(scan->clipperPerBeamPwrDiss.isDirty()) << kind;
        // The supply side never subtracts the clipper's drop.
        EXPECT_NEAR(scan->scanPower.get().value(),
                    100.0 * 100 * 0.1 * elements(*scan) / (own->load->get().value() * 1000), 1e-12)
            << kind;
        // Only the serving circuit's drop counts.
        (pa ? ut->ut : ut->pa)->power->vFwd->setValue(datatype::ElectricPotential(2));
        own->vFwd->setValue(datatype::ElectricPotential(90));
        EXPECT_NEAR(scan->clipperPerBeamPwrDiss.get().value(), 10.0 * 10 * 0.1 / (own->clipRes->get().value() * 1000),
                    1e-12)
            << kind;
        guard.cancel();
    }
}

TEST_F(PowerTest, aVelocityOfZeroRefusesTheDutyCycleWithoutKeepingAnInfiniteFigure)
{
    Scan* scan = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::Conventional"));
    {
        Transaction guard;
        setManualPrf(*scan, 1000);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    config.part().longWaveVelocity.setValue(datatype::Velocity(0));
    ASSERT_EQ(scan->velocity.get().value(), 0);
    EXPECT_TRUE(std::isfinite(scan->dutyCycle.get().value()));
    EXPECT_TRUE(scan->dutyCycle.isDirty());
    QString reason(QLatin1String(""));
    EXPECT_EQ(scan->dutyCycle.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Over duty-cycle, lower PRF and/or shorten acquisition range"));
    QString none;
    EXPECT_EQ(scan->dutyCycle.validate(none), 0);
    EXPECT_TRUE(none.isNull());
    guard.cancel();
    EXPECT_FALSE(refusal([&] { config.part().longWaveVelocity.setValue(datatype::Velocity(0)); }).isNull());
}

TEST_F(PowerTest, aDeletedScanLeavesNoSubscriptionBehind)
{
    setUp(config, {QStringLiteral("config::Probe1d")}, {});
    const auto dependentsNow = [&] {
        Transaction guard;
        QSet<zor::param::Param*> all = config.inspection().device.dependents();
        for (zor::param::Param* leaf : std::initializer_list<zor::param::Param*>{
                 ut->pa->power->psMaxPwr, ut->pa->power->clipMaxPwr, ut->pa->maxDutyCycle, probe(0).pulseWidth})
            all += leaf->dependents();
        return all;
    };
    const QSet<zor::param::Param*> before = dependentsNow();
    setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
    Scan* scan = scanAt(config, 0);
    EXPECT_GT(period(*scan), 0);
    EXPECT_GT(dependentsNow().size(), before.size());
    setUp(config, {QStringLiteral("config::Probe1d")}, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dependentsNow().size(), before.size());
    // A later change of the profile reaches nothing that is gone.
    EXPECT_TRUE(committed([&] { ut->pa->power->psMaxPwr->setValue(datatype::Power(7)); }));
}

TEST_F(PowerTest, powerOutputsStoreNothingAndFollowARoundTrip)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    const double before = period(*scan);
    const QByteArray saved = savedXml(config);
    for (const char* key : {"minPowerSafePulsePeriod", "scanPower", "clipperPerBeamPwrDiss", "dutyCycle"})
        EXPECT_FALSE(saved.contains(QByteArray("<") + key + " leafValue")) << key;
    ASSERT_TRUE(applyXml(saved, config));
    EXPECT_DOUBLE_EQ(period(*scanAt(config, 0)), before);
}
