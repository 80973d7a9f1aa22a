#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/probe/Probe.h"
#include "config/inspection/ScanPower.h"
#include "device/List.h"
#include "device/UT.h"
#include "device/UtList.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/list/ParamListItemSelection.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
namespace datatype = zor::datatype;

namespace {

const QString tooHigh = QStringLiteral(
    "Scan Power Requirement is too high (Tip: calculated using the Voltage, PRF and Pulse Width parameters)");

// The manual rate, bounded by the rate the power allows, refuses the same change: either reason may come first.
bool refusedForPower(const QString& reason)
{
    return reason.contains(tooHigh) || reason.startsWith(QStringLiteral("Max PRF: "));
}

// Another emulator's description, known to the file's product by its hardware id, for the life of the object: the
// inspection can select it beside the product's own device.
class DeviceLike
{
public:
    DeviceLike(const QString& name, const QString& model, const QString& hwId)
    {
        Transaction guard;
        zor::device::UtList& uts = *zor::device::List::localDevice()->ut;
        zor::param::ParamDoc description;
        description.fromByteArray(zor::param::ParamDoc(uts[model], zor::param::ParamDoc::extended).toByteArray(-1));
        ut = static_cast<zor::device::UT*>(uts.addNamedChild(name));
        description.applyTo(ut);
        ut->hwId->setValue(zor::BaseType<QString>(hwId));
        ut->type->setValue(zor::param::EnumValueOf<zor::enums::Device::Type>(zor::enums::Device::Type::EMULATOR));
        // The device layer adds a description whole: its list tells of it once it is filled in.
        uts.markAffected();
        guard.validateAndCommitOrCancel();
    }
    ~DeviceLike()
    {
        Transaction guard;
        zor::device::List::localDevice()->ut->removeChild(ut);
        guard.validateAndCommitOrCancel();
    }
    DeviceLike(const DeviceLike&) = delete;
    DeviceLike& operator=(const DeviceLike&) = delete;

    zor::device::UT* ut;
};

// A file of the arvix1664 product (emu-arvix1664: "pa" and "ut" loads 50 ohm, "pa" supply 10 W) with a linear
// array and a single-element probe, one sectorial scan on the array; tarnwing ("pa" 50 ohm and 3.2 W, "ut" 25 ohm
// and 2.025 W) and arvixplus ("pa" 8 W) described under the product's hardware id. The phased-array scan is
// linear: its activated elements are the user's choice, where a sectorial scan's follow its aperture.
class ScanPowerTest : public ::testing::Test
{
protected:
    ScanPowerTest()
        : config(open.file->config())
        , inspection(config.inspection())
    {
        setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::LScan"});
        Transaction guard;
        scan = config.scans()[0u];
        array = config.probes()[0u];
        mono = config.probes()[1u];
        setManualPrf(*scan, 1000);
        guard.validateAndCommitOrCancel();
    }

    static void setManualPrf(Scan& s, double hertz)
    {
        Transaction guard;
        s.prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
        s.manualPrf.setValue(datatype::Frequency(hertz));
    }
    // A conventional scan on the single-element probe, at 1000 Hz.
    Scan* addConventional()
    {
        Transaction guard;
        auto* s = static_cast<Scan*>(config.scans().addNamedChild(QStringLiteral("mono"), "config::Conventional"));
        s->probeNameTx.setValue(mono->objectName());
        setManualPrf(*s, 1000);
        guard.validateAndCommitOrCancel();
        return s;
    }
    // The refusal message, null when the value is accepted.
    static QString refusal(const ScanPower& power)
    {
        Transaction guard;
        QString reason(QLatin1String(""));
        return power.validate(reason) == 0 ? reason : QString();
    }
    void setInputs(Scan& s, unsigned count, double volts, double width, double hertz)
    {
        Transaction guard;
        s.activatedElements.setValue(zor::BaseType<unsigned int>(count));
        // Only the scan's own pulser: no one voltage lies within both circuits' ranges.
        s.pulserVoltage()->setValue(QVariant(volts));
        s.probeNameTx.item()->pulseWidth->setValue(datatype::Lapse(width));
        setManualPrf(s, hertz);
    }
    // At 1 MHz the array takes pulses of up to 0.75 us: enough power within the pulsers' voltage ranges.
    void slowArray()
    {
        Transaction guard;
        array->frequency.setValue(datatype::Frequency(1e6));
        guard.validateAndCommitOrCancel();
    }
    // Selects the device with, as a user must, each scan's clock taken among the new device's clocks.
    void selectInOpenTransaction(const QString& ut)
    {
        inspection.device.setValue(ut);
        const ScanList& scans = config.scans();
        for (Scan* s : scans.children())
            s->acquisitionFreqSelect.setValue(s->acquisitionFreqSelect.defaultValue());
    }
    void select(const QString& ut)
    {
        Transaction guard;
        selectInOpenTransaction(ut);
    }
    QString selected() const
    {
        Transaction guard;
        return inspection.device.get().value();
    }

    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix1664")};
    Config& config;
    Inspection& inspection;
    const DeviceLike tarnwing{QStringLiteral("like-tarnwing"), QStringLiteral("emu-tarnwing"),
                              QStringLiteral("arvix1664")};
    const DeviceLike arvixplus{QStringLiteral("like-arvixplus"), QStringLiteral("emu-arvixplus"),
                               QStringLiteral("arvix1664")};
    Scan* scan = nullptr;
    Probe* array = nullptr;
    Probe* mono = nullptr;
};

} // namespace

TEST_F(ScanPowerTest, requirementIsElementsTimesVoltageSquaredOverLoadPerPulsePeriod)
{
    const struct
    {
        unsigned elements;
        double volts, width, hertz, watts;
    } cases[] = {{16, 100, 0.1, 1000, 0.32},  {16, 100, 0.1, 20000, 6.4}, {16, 100, 0.5, 20000, 32},
                 {1, 100, 0.1, 1000, 0.02},   {0, 100, 0.5, 20000, 0},    {16, 0, 0.5, 20000, 0},
                 {12, 160, 0.2, 5000, 6.144}, {16, 100, 0.1, 0, 0}};
    ASSERT_EQ(selected(), QStringLiteral("emu-arvix1664"));
    // One open transaction: the refused values are read before anything is validated.
    Transaction guard;
    for (const auto& c : cases) {
        setInputs(*scan, c.elements, c.volts, c.width, c.hertz);
        EXPECT_NEAR(scan->scanPower.get().value(), c.watts, 1e-12 * (1 + c.watts))
            << c.elements << " x " << c.volts << " V, " << c.width << " us, " << c.hertz << " Hz";
        EXPECT_FALSE(scan->scanPower.isDirty());
    }
    Transaction::cancel();
}

TEST_F(ScanPowerTest, tooMuchPowerIsRefusedWholeOnEveryDevice)
{
    const struct
    {
        QString ut;
        double limit;
    } devices[] = {{QStringLiteral("emu-arvix1664"), 10}, {QStringLiteral("like-tarnwing"), 3.2}};
    setChecks(*open.file, true);
    slowArray();
    const ScanPower& power = scan->scanPower;
    for (const auto& d : devices) {
        select(d.ut);
        ASSERT_EQ(selected(), d.ut);
        EXPECT_DOUBLE_EQ(power.max().value(), d.limit) << d.ut.toStdString();
        // 70 V lies within the phased-array ranges of both devices.
        setInputs(*scan, 16, 70, 0.1, 1000);
        EXPECT_TRUE(refusal(power).isNull()) << d.ut.toStdString();
        {
            Transaction guard;
            // 16 x (70 V)^2 x 0.5 us x 20000 Hz / 50 ohm: 15.68 W.
            setInputs(*scan, 16, 70, 0.5, 20000);
            EXPECT_DOUBLE_EQ(power.get().value(), 15.68) << d.ut.toStdString();
            EXPECT_EQ(refusal(power), tooHigh) << d.ut.toStdString();
            QString reason(QLatin1String(""));
            EXPECT_FALSE(Transaction::Validate(reason));
            EXPECT_TRUE(refusedForPower(reason)) << reason.toStdString();
        }
        // The refused transaction is rolled back whole.
        Transaction guard;
        EXPECT_DOUBLE_EQ(array->pulseWidth->get().value(), 0.1) << d.ut.toStdString();
        EXPECT_DOUBLE_EQ(scan->manualPrf.get().value(), 1000) << d.ut.toStdString();
        EXPECT_NEAR(power.get().value(), 0.1568, 1e-12) << d.ut.toStdString();
    }
}

TEST_F(ScanPowerTest, refusalAppendsToTheCallersMessageOnlyWhenOneIsWanted)
{
    Transaction guard;
    setInputs(*scan, 16, 100, 0.5, 20000);
    QString reason(QStringLiteral("scan0: "));
    EXPECT_EQ(scan->scanPower.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("scan0: ") + tooHigh);
    QString none;
    EXPECT_EQ(scan->scanPower.validate(none), 0);
    EXPECT_TRUE(none.isNull());
    Transaction::cancel();
}

TEST_F(ScanPowerTest, conventionalScanUsesTheSingleElementCircuitAndVoltage)
{
    select(QStringLiteral("like-tarnwing"));
    Scan* conventional = addConventional();
    setInputs(*scan, 1, 100, 0.1, 1000);
    setInputs(*conventional, 1, 100, 0.1, 1000);
    {
        Transaction guard;
        inspection.voltageMono.setValue(datatype::ElectricPotential(50));
    }
    Transaction guard;
    ASSERT_FALSE(conventional->scanPower.isPhasedArray());
    // tarnwing: "pa" load 50 ohm and 3.2 W, "ut" load 25 ohm and 2.025 W.
    EXPECT_NEAR(scan->scanPower.get().value(), 100.0 * 100 * 0.1 / (50 * 1000), 1e-15);
    EXPECT_NEAR(conventional->scanPower.get().value(), 50.0 * 50 * 0.1 / (25 * 1000), 1e-15);
    EXPECT_DOUBLE_EQ(scan->scanPower.max().value(), 3.2);
    EXPECT_DOUBLE_EQ(conventional->scanPower.max().value(), 2.025);
}

TEST_F(ScanPowerTest, followsEveryInputAtTheNextRead)
{
    Scan* conventional = addConventional();
    setInputs(*conventional, 1, 100, 0.1, 1000);
    setInputs(*scan, 16, 100, 0.1, 1000);
    const auto changed = [&](const ScanPower& power, auto&& change, double watts, const char* what) {
        Transaction guard;
        const quint64 stamp = power.lastModified(false, false);
        {
            Transaction inner;
            change();
        }
        EXPECT_GT(power.lastModified(false, false), stamp) << what;
        EXPECT_NEAR(power.get().value(), watts, 1e-12) << what;
    };
    const ScanPower& power = conventional->scanPower;
    {
        Transaction guard;
        // A conventional scan pulses one element.
        ASSERT_EQ(conventional->activatedElements.get().value(), 1u);
        EXPECT_NEAR(power.get().value(), 0.02, 1e-12);
    }
    changed(
        power, [&] { mono->pulseWidth->setValue(datatype::Lapse(0.2)); }, 0.04, "pulse width");
    changed(
        power, [&] { conventional->manualPrf.setValue(datatype::Frequency(2000)); }, 0.08, "PRF");
    changed(
        power, [&] { inspection.voltageMono.setValue(datatype::ElectricPotential(50)); }, 0.02, "voltage");
    // arvix1664's "ut" load is 50 ohm, tarnwing's 25 ohm.
    changed(
        power, [&] { selectInOpenTransaction(QStringLiteral("like-tarnwing")); }, 0.04, "device");
    changed(
        power,
        [&] {
            auto* other = static_cast<Probe*>(
                config.probes().addNamedChild(QStringLiteral("mono2"), QStringLiteral("config::ProbeMono")));
            other->pulseWidth->setValue(datatype::Lapse(0.4));
            conventional->probeNameTx.setValue(QStringLiteral("mono2"));
        },
        0.08, "probe");
    changed(
        scan->scanPower, [&] { scan->activatedElements.setValue(zor::BaseType<unsigned int>(4)); }, 0.08, "elements");
    // The phased-array voltage is not the conventional scan's.
    Transaction guard;
    const quint64 stamp = power.lastModified(false, false);
    {
        Transaction inner;
        inspection.voltagePA.setValue(datatype::ElectricPotential(10));
    }
    EXPECT_EQ(power.lastModified(false, false), stamp);
}

TEST_F(ScanPowerTest, withoutDeviceOrProbeIsZeroAcceptedAndRecalculatedAtEveryRead)
{
    const ScanPower& power = scan->scanPower;
    setInputs(*scan, 16, 100, 0.1, 1000);
    const auto read = [&] {
        Transaction guard;
        return power.get().value();
    };
    EXPECT_NEAR(read(), 0.32, 1e-12);
    select(QString());
    ASSERT_TRUE(selected().isEmpty());
    EXPECT_EQ(read(), 0);
    EXPECT_TRUE(power.isDirty());
    EXPECT_EQ(power.max().value(), 0);
    EXPECT_TRUE(refusal(power).isNull());
    {
        Transaction guard;
        inspection.device.setValue(QStringLiteral("emu-arvix1664"));
        scan->probeNameTx.setValue(QString());
    }
    EXPECT_EQ(read(), 0);
    EXPECT_TRUE(power.isDirty());
    EXPECT_DOUBLE_EQ(power.max().value(), 10);
    {
        Transaction guard;
        scan->probeNameTx.setValue(array->objectName());
        // Without a device the scan had one channel, and its activated elements came down to it.
        scan->activatedElements.setValue(zor::BaseType<unsigned int>(16));
    }
    EXPECT_NEAR(read(), 0.32, 1e-12);
    EXPECT_FALSE(power.isDirty());
}

TEST_F(ScanPowerTest, switchingToADeviceWithALowerLimitRevalidatesTheScanPower)
{
    setChecks(*open.file, true);
    slowArray();
    const ScanPower& power = scan->scanPower;
    // 16 x (100 V)^2 x 0.5625 us x 5000 Hz / (50 ohm x 10^6) = 9 W: within arvix1664's 10 W, above arvixplus's 8 W.
    setInputs(*scan, 16, 100, 0.5625, 5000);
    {
        Transaction guard;
        EXPECT_NEAR(power.get().value(), 9, 1e-12);
    }
    {
        Transaction guard;
        selectInOpenTransaction(QStringLiteral("like-arvixplus"));
        QString reason(QLatin1String(""));
        EXPECT_FALSE(Transaction::Validate(reason));
        EXPECT_TRUE(refusedForPower(reason)) << reason.toStdString();
    }
    EXPECT_EQ(selected(), QStringLiteral("emu-arvix1664"));

    {
        Transaction guard;
        scan->activatedElements.setValue(zor::BaseType<unsigned int>(14));
    }
    select(QStringLiteral("like-arvixplus"));
    EXPECT_EQ(selected(), QStringLiteral("like-arvixplus"));
    Transaction guard;
    EXPECT_DOUBLE_EQ(power.max().value(), 8);
    EXPECT_NEAR(power.get().value(), 7.875, 1e-12);
}

TEST_F(ScanPowerTest, namesTextsAndUnit)
{
    Transaction guard;
    const ScanPower& power = scan->scanPower;
    EXPECT_EQ(power.typeName(), QStringLiteral("ScanPower"));
    EXPECT_EQ(power.typePath(), QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::Power>]"
                                               "[param::LeafOutput<datatype::Power>][ChannelPower][ScanPower]"));
    EXPECT_EQ(ChannelPower::staticTypeName(), QStringLiteral("ChannelPower"));
    EXPECT_EQ(power.uiNameShort(), QStringLiteral("Scan Power Requirement"));
    EXPECT_EQ(power.decimals(), 3);
    EXPECT_EQ(power.min().value(), 0);
    EXPECT_EQ(power.objectName(), QStringLiteral("scanPower"));
    EXPECT_TRUE(power.isPhasedArray());
}

TEST_F(ScanPowerTest, aRemovedScanLeavesNothingSubscribed)
{
    const auto dependents = [&] {
        Transaction guard;
        return inspection.device.dependents().size();
    };
    const int before = dependents();
    Scan* conventional = addConventional();
    ASSERT_GT(dependents(), before);
    {
        Transaction guard;
        config.scans().removeChild(conventional);
    }
    EXPECT_EQ(dependents(), before);
    // A device or probe change after the removal reaches nobody (no use of the deleted output).
    {
        Transaction guard;
        inspection.device.setValue(QStringLiteral("like-tarnwing"));
        mono->pulseWidth->setValue(datatype::Lapse(0.3));
    }
    EXPECT_EQ(selected(), QStringLiteral("like-tarnwing"));
}

TEST_F(ScanPowerTest, anOwnerWithoutItsInputsCannotBuildOne)
{
    zor::param::Param* bare = nullptr;
    {
        Transaction guard;
        // A scan's inputs but no "activatedElements", in the configuration beside the scans.
        bare = new zor::param::Param(&config, QStringLiteral("bare"));
        new zor::param::LeafT<datatype::Frequency>(bare, QStringLiteral("prf"), datatype::Frequency(1000));
        auto* tx =
            new zor::param::ParamList::ItemSelection(bare, QStringLiteral("probeNameTx"), &config.probes(), true);
        tx->setValue(array->objectName());
    }
    const auto build = [&] {
        Transaction guard;
        return new ScanPower(bare, QStringLiteral("scanPower"), true);
    };
    const int dependents = [&] {
        Transaction guard;
        return inspection.device.dependents().size();
    }();
    // The half-built output is gone again and nothing follows it.
    EXPECT_THROW(build(), zor::param::ChildNotFoundException);
    Transaction guard;
    EXPECT_EQ(bare->findChild(QStringLiteral("scanPower")), nullptr);
    EXPECT_EQ(inspection.device.dependents().size(), dependents);
    inspection.device.setValue(QStringLiteral("like-tarnwing"));
    array->pulseWidth->setValue(datatype::Lapse(0.3));
    delete bare;
}
