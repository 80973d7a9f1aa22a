/*
 * These tests check ScanPower, an output that computes the power a scan needs and refuses it above
 * the selected device's limit. The parameters it reads come from the ScanStandIn fixture, and each
 * test builds the output under a scan, changes inputs in transactions and reads the value back. A
 * guard that goes out of scope commits valid changes and rolls back refused ones, so the scopes in
 * the tests decide what the later checks see. The formula is elements x volts squared x pulse
 * width in us x PRF / (load in ohm x 10^6).
 */
#include "config/ScanStandIn.h"

#include "config/ScanPower.h"
#include "param/ChildNotFoundException.h"

#include <gtest/gtest.h>

using zor::param::Transaction;
namespace datatype = zor::datatype;

namespace {

const QString tooHigh = QStringLiteral(
    "Scan Power Requirement is too high (Tip: calculated using the Voltage, PRF and Pulse Width parameters)");

class ScanPowerTest : public zor::config::test::ScanStandIn
{
protected:
    // The owner takes the output into its tree and deletes it, so the tests never do. The flag
    // decides whether the phased-array or the single-element voltage, load and limit are used.
    ScanPower* build(zor::param::Param* owner, bool phasedArray)
    {
        Transaction guard;
        return new ScanPower(owner, QStringLiteral("scanPower"), phasedArray);
    }
    // The refusal message, null when the value is accepted.
    static QString refusal(const ScanPower* power)
    {
        Transaction guard;
        QString reason(QLatin1String(""));
        // validate returns 0 for a refusal, and only then is the reason handed out.
        return power->validate(reason) == 0 ? reason : QString();
    }
    // Both voltages get the same value, so the inputs suit either kind of scan. The pulse width
    // belongs to probe1 and is therefore shared by all scans that select this probe.
    void setInputs(unsigned count, double volts, double width, double hertz, zor::param::Param* owner = nullptr)
    {
        owner = owner ? owner : scan;
        // Inside a caller's transaction this guard does not validate on its own; the values stay
        // pending until the outer one ends.
        Transaction guard;
        elements(owner)->setValue(zor::BaseType<unsigned int>(count));
        voltagePA->setValue(datatype::ElectricPotential(volts));
        voltageMono->setValue(datatype::ElectricPotential(volts));
        pulseWidth->setValue(datatype::Lapse(width));
        prf(owner)->setValue(datatype::Frequency(hertz));
    }
    // This opens no transaction itself, so the caller must hold one.
    void select(const char* ut) { deviceSelection->setValue(QString::fromUtf8(ut)); }
};

} // namespace

TEST_F(ScanPowerTest, requirementIsElementsTimesVoltageSquaredOverLoadPerPulsePeriod)
{
    // The first row gives 16 x 100 x 100 x 0.1 x 1000 / (50 x 10^6) = 0.32 W. Several rows exceed
    // the 10 W limit on purpose, since the value must be right even when it would be refused.
    const struct
    {
        unsigned elements;
        double volts, width, hertz, watts;
    } cases[] = {{16, 100, 0.1, 1000, 0.32},   {16, 100, 0.1, 20000, 6.4}, {16, 100, 0.5, 20000, 32},
                 {1, 100, 0.1, 1000, 0.02},    {0, 100, 0.5, 20000, 0},    {16, 0, 0.5, 20000, 0},
                 {64, 160, 0.2, 5000, 32.768}, {16, 100, 0.1, 0, 0}};
    ScanPower* power = build(scan, true);
    // One open transaction: the refused values are read before anything is validated.
    Transaction guard;
    for (const auto& c : cases) {
        setInputs(c.elements, c.volts, c.width, c.hertz);
        // The tolerance grows with the result but does not vanish for the rows that expect 0.
        EXPECT_NEAR(power->get().value(), c.watts, 1e-12 * (1 + c.watts))
            << c.elements << " x " << c.volts << " V, " << c.width << " us, " << c.hertz << " Hz";
        // A 0 that comes from a zero input is a finished result, unlike the 0 without a device or
        // probe, which stays dirty.
        EXPECT_FALSE(power->isDirty());
    }
    // Without the cancel, the end of the guard would have to deal with the last values set.
    Transaction::cancel();
}

TEST_F(ScanPowerTest, tooMuchPowerIsRefusedWholeOnEveryDevice)
{
    const struct
    {
        const char* ut;
        double limit;
    } devices[] = {{"emu-arvix1664", 10}, {"emu-tarnwing", 3.2}};
    ScanPower* power = build(scan, true);
    for (const auto& d : devices) {
        {
            Transaction guard;
            select(d.ut);
        }
        // If the device change had been refused, the checks below would run against the previous
        // device's limit.
        ASSERT_EQ(deviceSelection->get().value(), QString::fromUtf8(d.ut));
        EXPECT_DOUBLE_EQ(power->max().value(), d.limit) << d.ut;
        // These inputs need 0.32 W, which is within both limits, so they are committed and serve
        // as the state to return to.
        setInputs(16, 100, 0.1, 1000);
        EXPECT_TRUE(refusal(power).isNull()) << d.ut;
        {
            // The wider pulse and higher PRF raise the need to 16 x 100 x 100 x 0.5 x 20000 / (50
            // x 10^6) = 32 W, above both limits. No cancel is called: the end of this scope has to
            // undo both changes.
            Transaction guard;
            pulseWidth->setValue(datatype::Lapse(0.5));
            prf(scan)->setValue(datatype::Frequency(20000));
            EXPECT_DOUBLE_EQ(power->get().value(), 32) << d.ut;
            EXPECT_EQ(refusal(power), tooHigh) << d.ut;
            QString reason(QLatin1String(""));
            EXPECT_FALSE(Transaction::Validate(reason));
            EXPECT_TRUE(reason.contains(tooHigh)) << reason.toStdString();
        }
        // The refused transaction is rolled back whole.
        EXPECT_DOUBLE_EQ(pulseWidth->get().value(), 0.1) << d.ut;
        EXPECT_DOUBLE_EQ(prf(scan)->get().value(), 1000) << d.ut;
        EXPECT_NEAR(power->get().value(), 0.32, 1e-12) << d.ut;
    }
}

TEST_F(ScanPowerTest, refusalAppendsToTheCallersMessageOnlyWhenOneIsWanted)
{
    ScanPower* power = build(scan, true);
    Transaction guard;
    setInputs(16, 100, 0.5, 20000);
    QString reason(QStringLiteral("scan0: "));
    EXPECT_EQ(power->validate(reason), 0);
    // The caller's prefix has to survive, so the message is appended and does not replace what is
    // already there.
    EXPECT_EQ(reason, QStringLiteral("scan0: ") + tooHigh);
    QString none;
    EXPECT_EQ(power->validate(none), 0);
    // A null string means that no message is wanted, and it must still be null afterwards.
    EXPECT_TRUE(none.isNull());
    Transaction::cancel();
}

TEST_F(ScanPowerTest, conventionalScanUsesTheSingleElementCircuitAndVoltage)
{
    {
        Transaction guard;
        select("emu-tarnwing");
    }
    zor::param::Param* mono = addScan(QStringLiteral("scan1"));
    ScanPower* pa = build(scan, true);
    ScanPower* ut = build(mono, false);
    // One element on each scan leaves the voltage and the load as the only differences between the
    // two results.
    setInputs(1, 100, 0.1, 1000, scan);
    setInputs(1, 100, 0.1, 1000, mono);
    {
        Transaction guard;
        // This comes after setInputs, which sets both voltages to 100. Lowering only this one
        // shows which voltage each output reads.
        voltageMono->setValue(datatype::ElectricPotential(50));
    }
    // tarnwing: "pa" load 50 ohm and 3.2 W, "ut" load 25 ohm and 2.025 W.
    EXPECT_NEAR(pa->get().value(), 100.0 * 100 * 0.1 / (50 * 1000), 1e-15);
    // This gives 0.01 W against 0.02 W for the phased-array scan. The PRF of 1000 Hz is already
    // cancelled against the 10^6 of the formula, which leaves 1000 in the divisor.
    EXPECT_NEAR(ut->get().value(), 50.0 * 50 * 0.1 / (25 * 1000), 1e-15);
    EXPECT_DOUBLE_EQ(pa->max().value(), 3.2);
    EXPECT_DOUBLE_EQ(ut->max().value(), 2.025);
}

TEST_F(ScanPowerTest, followsEveryInputAtTheNextRead)
{
    zor::param::Param* mono = addScan(QStringLiteral("scan1"));
    ScanPower* power = build(mono, false);
    setInputs(16, 100, 0.1, 1000, mono);
    EXPECT_NEAR(power->get().value(), 0.32, 1e-12);

    // The stamp is taken before the change and compared after the guard has committed it, so the
    // output must have been told of the change, not merely recomputed by the read.
    const auto changed = [&](auto&& change, double watts, const char* what) {
        const quint64 stamp = power->lastModified(false, false);
        {
            Transaction guard;
            change();
        }
        EXPECT_GT(power->lastModified(false, false), stamp) << what;
        EXPECT_NEAR(power->get().value(), watts, 1e-12) << what;
    };
    // The changes build on each other, so their order matters. Twice the width gives 0.64, twice
    // the PRF 1.28, half the voltage a quarter of that, 0.32, and a quarter of the elements 0.08.
    changed([&] { pulseWidth->setValue(datatype::Lapse(0.2)); }, 0.64, "pulse width");
    changed([&] { prf(mono)->setValue(datatype::Frequency(2000)); }, 1.28, "PRF");
    changed([&] { voltageMono->setValue(datatype::ElectricPotential(50)); }, 0.32, "voltage");
    changed([&] { elements(mono)->setValue(zor::BaseType<unsigned int>(4)); }, 0.08, "elements");
    // arvix1664's "ut" load is 50 ohm, tarnwing's 25 ohm.
    changed([&] { select("emu-tarnwing"); }, 0.16, "device");
    // The probe is added and selected in the same transaction. Its width of 0.4 instead of 0.2
    // doubles 0.16 to 0.32 W.
    changed([&] { addProbe(QStringLiteral("probe2"), 0.4); probeSelection(mono)->setValue(QStringLiteral("probe2")); },
            0.32, "probe");
    // The phased-array voltage is not this scan's.
    const quint64 stamp = power->lastModified(false, false);
    {
        Transaction guard;
        voltagePA->setValue(datatype::ElectricPotential(10));
    }
    EXPECT_EQ(power->lastModified(false, false), stamp);
}

TEST_F(ScanPowerTest, withoutDeviceOrProbeIsZeroAcceptedAndRecalculatedAtEveryRead)
{
    ScanPower* power = build(scan, true);
    setInputs(16, 100, 0.1, 1000);
    EXPECT_NEAR(power->get().value(), 0.32, 1e-12);
    {
        Transaction guard;
        select("");
    }
    EXPECT_EQ(power->get().value(), 0);
    // The value stays dirty after the read, so it is calculated again at the next one and recovers
    // once the device is back.
    EXPECT_TRUE(power->isDirty());
    EXPECT_EQ(power->max().value(), 0);
    // The limit is 0 as well, but a requirement of 0 W does not count as too much.
    EXPECT_TRUE(refusal(power).isNull());
    {
        Transaction guard;
        select("emu-arvix1664");
        probeSelection(scan)->setValue(QString());
    }
    EXPECT_EQ(power->get().value(), 0);
    EXPECT_TRUE(power->isDirty());
    // The limit depends on the device alone, so it is back at 10 W although the probe is still
    // missing.
    EXPECT_DOUBLE_EQ(power->max().value(), 10);
    {
        Transaction guard;
        probeSelection(scan)->setValue(QStringLiteral("probe1"));
    }
    EXPECT_NEAR(power->get().value(), 0.32, 1e-12);
    // With both selections present again, one read is enough to make the value clean.
    EXPECT_FALSE(power->isDirty());
}

TEST_F(ScanPowerTest, switchingToADeviceWithALowerLimitRevalidatesTheScanPower)
{
    ScanPower* power = build(scan, true);
    // 18 x 100 V^2 x 0.5 us x 5000 Hz / (50 ohm x 10^6) = 9 W: within arvix1664's 10 W, above arvixplus's 8 W.
    setInputs(18, 100, 0.5, 5000);
    EXPECT_NEAR(power->get().value(), 9, 1e-12);
    {
        Transaction guard;
        select("emu-arvixplus");
        QString reason(QLatin1String(""));
        // None of the inputs to the 9 W changed in this transaction. The refusal shows that a new
        // device makes the existing value be validated again against the new limit.
        EXPECT_FALSE(Transaction::Validate(reason));
        EXPECT_TRUE(reason.contains(tooHigh)) << reason.toStdString();
    }
    // The end of the scope rolled the selection back.
    EXPECT_EQ(deviceSelection->get().value(), QStringLiteral("emu-arvix1664"));

    {
        Transaction guard;
        // With 14 elements the need falls to 7 W, which fits both limits. This is committed first,
        // so the device change that follows has nothing to refuse.
        elements(scan)->setValue(zor::BaseType<unsigned int>(14));
    }
    {
        Transaction guard;
        select("emu-arvixplus");
    }
    EXPECT_EQ(deviceSelection->get().value(), QStringLiteral("emu-arvixplus"));
    EXPECT_DOUBLE_EQ(power->max().value(), 8);
    EXPECT_NEAR(power->get().value(), 7, 1e-12);
}

TEST_F(ScanPowerTest, namesTextsAndUnit)
{
    ScanPower* power = build(scan, true);
    EXPECT_EQ(power->typeName(), QStringLiteral("ScanPower"));
    // The path lists the class names from the base down to ScanPower, so a change in the
    // inheritance chain shows up here.
    EXPECT_EQ(power->typePath(), QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::Power>]"
                                                "[param::LeafOutput<datatype::Power>][ChannelPower][ScanPower]"));
    EXPECT_EQ(ChannelPower::staticTypeName(), QStringLiteral("ChannelPower"));
    EXPECT_EQ(power->uiNameShort(), QStringLiteral("Scan Power Requirement"));
    EXPECT_EQ(power->decimals(), 3);
    EXPECT_EQ(power->min().value(), 0);
    EXPECT_EQ(power->objectName(), QStringLiteral("scanPower"));
}

TEST_F(ScanPowerTest, aDeletedScanLeavesNothingSubscribed)
{
    zor::param::Param* other = addScan(QStringLiteral("scan1"));
    // The pointer is not kept, because the output is deleted together with its scan below.
    build(other, true);
    {
        Transaction guard;
        delete other;
    }
    // The fixture's own scan carries no output in this test, so the deleted one was the only
    // possible subscriber.
    EXPECT_TRUE(deviceSelection->dependents().isEmpty());
    // A device or probe change after the deletion reaches nobody (no use of the deleted output).
    {
        Transaction guard;
        select("emu-tarnwing");
        pulseWidth->setValue(datatype::Lapse(0.3));
    }
    EXPECT_EQ(deviceSelection->get().value(), QStringLiteral("emu-tarnwing"));
}

TEST_F(ScanPowerTest, aScanWithoutItsInputsCannotBuildOne)
{
    zor::param::Param* bare = nullptr;
    {
        Transaction guard;
        // The scan gets a PRF and a probe selection but no element count, so the output's
        // construction can begin and then fails on the missing input.
        bare = new zor::param::Param(scans, QStringLiteral("bare"));
        new Leaf<datatype::Frequency>(bare, QStringLiteral("prf"), datatype::Frequency(1000));
        auto* tx = new Selection(bare, QStringLiteral("probeNameTx"), probes, true);
        tx->setValue(QStringLiteral("probe1"));
    }
    // No "activatedElements": the half-built output is gone again and nothing follows it.
    EXPECT_THROW(build(bare, true), zor::param::ChildNotFoundException);
    // The failed constructor must also take the output out of its owner's children, or the tree
    // would keep a pointer to freed memory.
    EXPECT_EQ(bare->findChild(QStringLiteral("scanPower")), nullptr);
    {
        Transaction guard;
        // The device and the pulse width are inputs that the output would follow, so changing them
        // would reach a subscription left behind.
        select("emu-tarnwing");
        pulseWidth->setValue(datatype::Lapse(0.3));
    }
    EXPECT_EQ(deviceSelection->get().value(), QStringLiteral("emu-tarnwing"));
}
