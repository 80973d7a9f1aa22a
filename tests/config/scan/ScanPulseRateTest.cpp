/*
 * Tests how a scan's pulse repetition rate is derived and limited. Device latencies, the sampling
 * window and the beam delays give a shortest pulse period; its inverse, capped by the product's
 * ceiling, is the highest rate, and the rate in force is either calculated or entered by hand
 * within that limit. The plain tests feed given numbers to the static formulas, while the fixture
 * tests change a configuration and read the dependent values back. A test that needs a latency
 * period selects the blank device first, because no period is calculated without a device. Times
 * are in microseconds and rates in hertz, so they convert through 1e6.
 */
#include "config/ConfigEnvironment.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "device/UT.h"
#include "param/ParamDoc.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
namespace datatype = zor::datatype;
using Control = zor::enums::Scan::PRFControl;

namespace {

// A file of the arvix16128 product (ceilings of 20000 Hz) with an array and a single-element probe, a sectorial
// scan on the array and a conventional one on the single element; a blank description of the product's hardware,
// all its latencies 0 until a test sets them, can be selected beside the product's own.
class ScanPulseRateTest : public ::testing::Test
{
protected:
    ScanPulseRateTest()
        : config(open.file->config())
        , inspection(config.inspection())
    {
        // The order of the two lists matters: the tests rely on scan 0 being the sectorial one and
        // on probe 1 being the single element that the conventional scan is linked to by name.
        setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
        Transaction guard;
        sectorial = config.scans()[0u];
        conventional = config.scans()[1u];
        conventional->probeNameTx.setValue(config.probes()[1u]->objectName());
        guard.validateAndCommitOrCancel();
    }

    // Selects the device with, as a user must, each scan's clock taken among the new device's clocks.
    void select(const QString& ut)
    {
        // The device is set before the clocks, because each default clock is asked for once the
        // new device is in place. Taking the defaults first would give a clock of the previous
        // device.
        Transaction guard;
        inspection.device.setValue(ut);
        const ScanList& scans = config.scans();
        for (Scan* s : scans.children())
            s->acquisitionFreqSelect.setValue(s->acquisitionFreqSelect.defaultValue());
    }
    // Runs the edits of c as one step, so that values which depend on each other are validated
    // together and not one by one. The outcome of the validation is not returned; a test that
    // cares whether a value was refused uses refusalOf instead.
    template <class Change>
    void change(Change c)
    {
        Transaction guard;
        c();
        guard.validateAndCommitOrCancel();
    }
    // Reads a leaf in a transaction of its own that ends with the call, so a test can alternate
    // reads and changes without holding a guard open. Reading also brings a calculated leaf up to
    // date, which the test on stale rates depends on.
    static double read(const zor::param::LeafT<datatype::Lapse>& leaf)
    {
        Transaction guard;
        return leaf.get().value();
    }
    static double read(const zor::param::LeafT<datatype::Frequency>& leaf)
    {
        Transaction guard;
        return leaf.get().value();
    }
    static void setControl(Scan& s, Control::E control)
    {
        Transaction guard;
        s.prfControl.setValue(Scan::PRFControlValue(control));
    }
    // A window from the surface to that stop path.
    static void setWindow(Scan& s, double stop)
    {
        Transaction guard;
        s.startPath.setValue(datatype::TravelLength(0));
        s.rangePath.setValue(datatype::TravelLength(stop));
    }

    // Must stay the first member: config is bound to the configuration of this file and inspection
    // to a part of config, and members are initialised in the order of their declaration, whatever
    // the order in the initialiser list.
    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix16128")};
    Config& config;
    Inspection& inspection;
    const ExtraUt blank{QStringLiteral("blank-arvix16128"), QStringLiteral("arvix16128"),
                        zor::enums::Device::Type::EMULATOR};
    Scan* sectorial = nullptr;
    Scan* conventional = nullptr;
};

using Inputs = Scan::MinLatencySafePulsePeriod::Inputs;

// A many-beam case in which every term of the formula except the offset is non-zero, so that a
// dropped term changes the sum. The clock latencies are counted in cycles: 131 + 512 = 643 cycles
// at 100 MHz are 6.43 us. The flight is 2 x 10 / 3.24 = 6.17284 us.
Inputs latencyExample()
{
    Inputs in;
    in.clock = 100000000;
    in.samples = 1000;
    in.velocity = 3.24;
    in.startPath = 10;
    in.beamDelay = 2;
    in.receiveDelay = 1;
    in.sampleCost = 0.0024;
    in.pciBeamCost = 2.29;
    in.dspClockLatency = 131;
    in.triggerReadyClockLatency = 512;
    in.triggerReadyMinTimeCost = 3.6;
    return in;
}

// Builds one focal law from its transmit and receive delays in nanoseconds. The wedge times
// default to 0, so a case names them only when they matter to its sum.
zor::flc::FocalLawDelayTxRx law(qint32 tx, qint32 rx, double wedgeTx = 0, double wedgeRx = 0)
{
    zor::flc::FocalLawDelayTxRx d;
    d.tx.beamDelay = tx;
    d.rx.beamDelay = rx;
    d.tx.wedgeTime = wedgeTx;
    d.rx.wedgeTime = wedgeRx;
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Latency-safe pulse period

TEST(ScanLatencyPeriodTest, sumsFirmwareSamplingOffsetFlightDelaysAndTransfer)
{
    // The sampling term is (1000 + 10) / 100 MHz = 10.1 us, ten samples more than the window
    // holds, and the transfer term is 1000 x 0.0024 = 2.4 us. The last two figures, 1 + 2.29 =
    // 3.29, form the receive term that a single scan treats differently below.
    const Inputs example = latencyExample();
    // 6.43 + 3.6 + 10.1 + 0 + 6.17284 + 2 + 2.4, then 1 + 2.29.
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(example), 33.99284, 1e-5);

    // With a ready delay of 100 the receive term of 3.29 is replaced, not added to: 33.99284 -
    // 3.29 + 7 + 100 = 137.70284. With a ready delay of 1 the receive term is the larger and
    // stays, so just the scan delay of 7 is added.
    Inputs single = example;
    single.single = true;
    single.scanDelay = 7;
    single.scanReadyDelay = 100;
    // A single scan adds its delay and waits for the larger of the ready delay and the receive term.
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(single), 33.99284 - 3.29 + 7 + 100, 1e-5);
    single.scanReadyDelay = 1;
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(single), 33.99284 + 7, 1e-5);
    // Not single: neither the delay nor the ready delay count.
    Inputs notSingle = single;
    notSingle.single = false;
    notSingle.scanReadyDelay = 100;
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(notSingle), 33.99284, 1e-5);

    // The three inputs are moved together because each adds its own share: 6.17284 of flight, 1.24
    // for the samples and 4 of offset bring the period to 45.40568. The samples count twice, once
    // while they are taken and once while they are transferred.
    Inputs moved = example;
    moved.startPath = 20;
    moved.samples = 1100;
    moved.delayOffset = 4;
    // 2 x 10 / 3.24 more flight, 100 samples at 100 MHz and their transfer, and the offset.
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(moved), 33.99284 + 20 / 3.24 + 1 + 0.24 + 4, 1e-5);

    // Every input not set here must default to a value that adds nothing. The sum is 500 / 50 MHz
    // = 10, then 1, 2 x 10 / 5 = 4, 2 and 0.5, together 17.5 us.
    Inputs bare;
    bare.clock = 50000000;
    bare.samples = 490;
    bare.velocity = 5;
    bare.startPath = 10;
    bare.delayOffset = 1;
    bare.beamDelay = 2;
    bare.receiveDelay = 0.5;
    // Without profile figures: (N + 10) / f + d + 2s / v + Db + Dr.
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(bare), 10 + 1 + 4 + 2 + 0.5, 1e-9);
}

TEST(ScanLatencyPeriodTest, aWindowFromTheSurfaceCostsNoFlightAtAnyVelocity)
{
    Inputs in = latencyExample();
    in.startPath = 0;
    in.velocity = 0;
    EXPECT_NEAR(Scan::MinLatencySafePulsePeriod::period(in), 33.99284 - 20 / 3.24, 1e-5);
}

TEST_F(ScanPulseRateTest, latencyReadsTheCircuitOfTheScanKindAndFollowsTheProfile)
{
    select(blank.ut->objectName());
    const double pa = read(sectorial->minLatencySafePulsePeriod);
    const double ut = read(conventional->minLatencySafePulsePeriod);
    ASSERT_GT(pa, 0);
    ASSERT_GT(ut, 0);
    // Length of one clock period in microseconds, taken separately for each scan because their
    // clocks may differ. At 100 MHz it would be 0.01, so 1000 cycles of latency would cost 10 us.
    const double perPeriodPa = 1e6 / read(sectorial->acquisitionFreq);
    const double perPeriodUt = 1e6 / read(conventional->acquisitionFreq);
    // Only the figure of the conventional circuit changes here, so the sectorial period has to
    // stay put while the conventional one grows by 1000 of its own clock periods. This also shows
    // that a calculated period follows an edit of the device profile without the device being
    // selected again.
    change([&] { blank.ut->ut->firmwareLatency->dspClockLatency->setValue(zor::BaseType<unsigned int>(1000u)); });
    EXPECT_NEAR(read(sectorial->minLatencySafePulsePeriod), pa, 1e-9);
    EXPECT_NEAR(read(conventional->minLatencySafePulsePeriod), ut + 1000 * perPeriodUt, 1e-9);
    // The sample cost belongs to the device and not to one circuit, so it is changed only after
    // the two circuits have been told apart. From here on just the sectorial period is compared.
    change([&] {
        blank.ut->pa->firmwareLatency->triggerReadyClockLatency->setValue(zor::BaseType<unsigned int>(40u));
        blank.ut->pa->firmwareLatency->triggerReadyMinTimeCost->setValue(datatype::Lapse(3));
        blank.ut->sampleCost->setValue(datatype::Lapse(0.01));
    });
    Transaction guard;
    const double samples = double(sectorial->samplesPerBeam.get().value());
    EXPECT_NEAR(sectorial->minLatencySafePulsePeriod.get().value(), pa + 40 * perPeriodPa + 3 + samples * 0.01, 1e-9);
    // With a device selected the result is final and the leaf stays clean after a read, unlike the
    // case without a device, where it remains dirty.
    EXPECT_FALSE(sectorial->minLatencySafePulsePeriod.isDirty());
}

TEST_F(ScanPulseRateTest, latencyOfAConventionalScanIgnoresTheReceiveFocusingDelay)
{
    select(blank.ut->objectName());
    Transaction guard;
    const Scan& s = *conventional;
    // The receive delay is left at its default, unlike the other inputs, which are copied from the
    // scan. If the scan counted its maxFocalLawDelayRx, the period it reports would be longer than
    // this one by that delay. The device figures can be left out because the blank device has them
    // all at 0.
    Inputs in;
    in.clock = s.acquisitionFreq.get().value();
    in.samples = s.samplesPerBeam.get().value();
    in.velocity = s.velocity.get().value();
    in.startPath = s.startPath.get().value();
    in.delayOffset = s.delayOffset.get().value();
    in.beamDelay = s.maxBeamDelay.get().value();
    in.single = true;
    EXPECT_NEAR(s.minLatencySafePulsePeriod.get().value(), Scan::MinLatencySafePulsePeriod::period(in), 1e-9);
}

TEST_F(ScanPulseRateTest, onlyASingleBeamWithoutAveragingAddsTheScanDelays)
{
    // The ready delay is given to both circuits, so the sectorial scan below stays short because
    // of its many beams and not because its circuit lacks the figure.
    select(blank.ut->objectName());
    change([&] {
        blank.ut->scanDelay->setValue(datatype::Lapse(1000));
        blank.ut->pciBeamCost->setValue(datatype::Lapse(2));
        blank.ut->ut->firmwareLatency->scanReadyDelay->setValue(datatype::Lapse(5000));
        blank.ut->pa->firmwareLatency->scanReadyDelay->setValue(datatype::Lapse(5000));
    });
    // One beam, averaging "Disabled": 1000 more, and the ready delay of 5000 instead of the PCI cost of 2.
    const double single = read(conventional->minLatencySafePulsePeriod);
    EXPECT_GT(single, 6000);
    // Averaging ends the single-scan case even with one beam. The scan delay of 1000 goes, and the
    // receive term, here just the PCI cost of 2, takes the place of the 5000: a period of base +
    // 6000 becomes base + 2.
    change([&] { conventional->averaging.setValue(Scan::AveragingValue(zor::enums::Scan::Averaging::OVER_2)); });
    // Read again without anything else changed: the averaging is watched.
    EXPECT_NEAR(read(conventional->minLatencySafePulsePeriod), single - 1000 - 5000 + 2, 1e-9);

    // Many beams: neither, whatever the averaging.
    ASSERT_GT(unsigned(sectorial->beamQty.get().value()), 1u);
    EXPECT_LT(read(sectorial->minLatencySafePulsePeriod), 1000);
}

TEST_F(ScanPulseRateTest, latencyFollowsTheBeamCountFromManyToOne)
{
    change([&] {
        blank.ut->scanDelay->setValue(datatype::Lapse(1000));
        blank.ut->pa->activeChannelQty->setValue(zor::BaseType<unsigned int>(128u));
    });
    // This replaces the scans made by the fixture, so the test looks its scan up again and does
    // not use the sectorial and conventional pointers any more.
    setUp(config, {"config::Probe1d"}, {"config::LScan"});
    select(blank.ut->objectName());
    Scan* linear = scanAt(config, 0);
    unsigned elements = 0;
    {
        Transaction guard;
        elements = linear->nbElementsUsedTx.get().value();
    }
    ASSERT_GT(elements, 1u);
    // The number of active elements sets the beam count: one element fewer than the scan uses
    // leaves two positions for the aperture, and all of them leave one. The scan delay of 1000
    // therefore serves as a marker that is absent with two beams and present with one.
    change([&] { linear->activatedElements.setValue(zor::BaseType<unsigned int>(elements - 1)); });
    {
        Transaction guard;
        ASSERT_EQ(linear->beamQty.get().value(), 2u);
    }
    EXPECT_LT(read(linear->minLatencySafePulsePeriod), 1000);
    change([&] { linear->activatedElements.setValue(zor::BaseType<unsigned int>(elements)); });
    {
        Transaction guard;
        ASSERT_EQ(linear->beamQty.get().value(), 1u);
    }
    EXPECT_GT(read(linear->minLatencySafePulsePeriod), 1000);
}

TEST_F(ScanPulseRateTest, withoutDeviceNoPeriodBoundsTheRateAndEveryReadTriesAgain)
{
    // The two technologies get different ceilings so that a scan reading the wrong key would be
    // noticed.
    setProfile(config, {{QStringLiteral("limitsPA/prfMax"), 5000}, {QStringLiteral("limitsUT/prfMax"), 1500}});
    select(QString());
    Transaction guard;
    for (Scan* s : {sectorial, conventional}) {
        // A period of 0 means that nothing is known, not that pulses may follow at once. The leaf
        // stays dirty after the read so that the next one calculates again, and the maximum rate
        // must not divide by this 0 but falls back to the product's ceiling.
        EXPECT_EQ(s->minLatencySafePulsePeriod.get().value(), 0);
        EXPECT_TRUE(s->minLatencySafePulsePeriod.isDirty());
        EXPECT_EQ(s->minPulsePeriod.get().value(), 0);
    }
    // The product's ceiling alone, of the scan's technology.
    EXPECT_DOUBLE_EQ(sectorial->maxPrf.get().value(), 5000);
    EXPECT_DOUBLE_EQ(conventional->maxPrf.get().value(), 1500);
}

TEST_F(ScanPulseRateTest, theCeilingIsFiveThousandWithoutTheProductKey)
{
    // No limit is given for either technology, and both fall back to the same 5000 Hz. Having no
    // device keeps the pulse period out of the result.
    setProfile(config, {}, true);
    select(QString());
    Transaction guard;
    EXPECT_DOUBLE_EQ(sectorial->maxPrf.get().value(), 5000);
    EXPECT_DOUBLE_EQ(conventional->maxPrf.get().value(), 5000);
}

TEST_F(ScanPulseRateTest, theCeilingCapsWhatThePulsePeriodAllows)
{
    setProfile(config, {{QStringLiteral("limitsPA/prfMax"), 5000}, {QStringLiteral("limitsUT/prfMax"), 1500}});
    select(blank.ut->objectName());
    Transaction guard;
    for (Scan* s : {sectorial, conventional}) {
        const double period = s->minPulsePeriod.get().value();
        // The longer of the two periods decides, since a pulse has to respect both. The ceiling
        // takes over once that period is short enough: below 200 us for 5000 Hz, and below about
        // 667 us for 1500 Hz.
        EXPECT_DOUBLE_EQ(
            period, std::max(s->minPowerSafePulsePeriod.get().value(), s->minLatencySafePulsePeriod.get().value()));
        const double ceiling = s == sectorial ? 5000 : 1500;
        EXPECT_DOUBLE_EQ(s->maxPrf.get().value(), std::min(ceiling, 1e6 / period));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Rate without phantom echoes and the rate in force

TEST_F(ScanPulseRateTest, phantomEchoRateIsTheInverseRoundTripOfTheStopPathToWholeHertz)
{
    // Without a device no pulse period limits the rate, so only the round trip and the product's
    // ceiling are left to compare.
    select(QString());
    change([&] { sectorial->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::SW_VELOCITY)); });
    setWindow(*sectorial, 500);
    {
        Transaction guard;
        ASSERT_DOUBLE_EQ(sectorial->velocity.get().value(), 3.24);
        // The round trip to a stop path of 500 is 1000 mm, and 3.24 mm/us are 3240000 mm/s, which
        // gives 3240 Hz. The conventional case below reaches 42286 Hz after rounding, so there the
        // ceiling of 20000 is the smaller value and becomes the rate in force.
        EXPECT_DOUBLE_EQ(sectorial->prfWithoutPhantomEcho.get().value(), 3240);
        // Below the ceiling of 20000: the automatic rate.
        EXPECT_DOUBLE_EQ(sectorial->maxPrf.get().value(), 20000);
        EXPECT_DOUBLE_EQ(sectorial->prf.get().value(), 3240);
    }
    change([&] { config.part().longWaveVelocity.setValue(datatype::Velocity(5.92)); });
    setWindow(*conventional, 70);
    Transaction guard;
    ASSERT_DOUBLE_EQ(conventional->velocity.get().value(), 5.92);
    // 5920000 / 140 = 42285.71
    EXPECT_DOUBLE_EQ(conventional->prfWithoutPhantomEcho.get().value(), 42286);
    EXPECT_DOUBLE_EQ(conventional->prf.get().value(), 20000);
}

TEST_F(ScanPulseRateTest, manualControlTakesOverAtTheAutomaticRateWithinTheCeiling)
{
    setChecks(*open.file, true);
    select(blank.ut->objectName());
    Scan& s = *sectorial;
    // An offset that brings the shortest period to 400 us: at most 2500 Hz.
    const double latency = read(s.minLatencySafePulsePeriod);
    // Both periods must start below 400 for the offset to work as intended: the power period must
    // not be the longer one, and the offset of 400 - latency must not be negative, since negative
    // offsets are refused.
    ASSERT_LT(read(s.minPowerSafePulsePeriod), 400);
    ASSERT_LT(latency, 400);
    change([&] { s.delayOffset.setValue(datatype::Lapse(400 - latency)); });
    EXPECT_NEAR(read(s.minPulsePeriod), 400, 1e-9);
    EXPECT_NEAR(read(s.maxPrf), 2500, 1e-9);
    // The rate without phantom echoes has to lie above the ceiling, otherwise it would decide the
    // automatic rate and 2500 would not be reached.
    ASSERT_GT(read(s.prfWithoutPhantomEcho), 2500);
    EXPECT_NEAR(read(s.prf), 2500, 1e-9);

    setControl(s, Control::MANUAL);
    EXPECT_NEAR(read(s.manualPrf), 2500, 1e-9);
    EXPECT_NEAR(read(s.prf), 2500, 1e-9);
    // A refusal text that is not null means the change was turned down; a null one means it was
    // accepted and remains in force, as the reads that follow show.
    EXPECT_FALSE(refusalOf([&] { s.manualPrf.setValue(datatype::Frequency(2600)); }).isNull());
    EXPECT_TRUE(refusalOf([&] { s.manualPrf.setValue(datatype::Frequency(2450)); }).isNull());
    // Not rounded to the editing step.
    EXPECT_DOUBLE_EQ(read(s.manualPrf), 2450);
    EXPECT_DOUBLE_EQ(read(s.prf), 2450);
    // A longer period that leaves the manual value above the ceiling is refused while manual.
    EXPECT_FALSE(refusalOf([&] { s.delayOffset.setValue(datatype::Lapse(500 - latency)); }).isNull());

    setControl(s, Control::AUTOMATIC);
    EXPECT_DOUBLE_EQ(read(s.manualPrf), 2450);
    // In automatic control the kept manual value objects to nothing.
    EXPECT_TRUE(refusalOf([&] { s.delayOffset.setValue(datatype::Lapse(500 - latency)); }).isNull());
    EXPECT_NEAR(read(s.prf), 2000, 1e-9);
    // Each switch to manual copies the automatic rate afresh. The 2450 kept during automatic
    // control is overwritten by 2000, the ceiling for a period of 500 us, so the manual value does
    // not start out above its limit.
    setControl(s, Control::MANUAL);
    EXPECT_NEAR(read(s.manualPrf), 2000, 1e-9);
}

// A ceiling of 2785.52 Hz is shown, and offered as a limit, as 2785 Hz in whole hertz: the manual value that takes
// over is that one, not the 2786 the ceiling would round to, which the editor then refuses.
TEST_F(ScanPulseRateTest, manualControlTakesOverInWholeHertzAtMostTheCeiling)
{
    setChecks(*open.file, true);
    select(blank.ut->objectName());
    Scan& s = *sectorial;
    const double latency = read(s.minLatencySafePulsePeriod);
    // A period of 359 us is chosen because 1e6 / 359 = 2785.515 has a fraction above one half,
    // where rounding to the nearest hertz and cutting the fraction off give different results.
    change([&] { s.delayOffset.setValue(datatype::Lapse(359 - latency)); });
    ASSERT_NEAR(read(s.maxPrf), 2785.515, 1e-3);
    ASSERT_GT(read(s.prfWithoutPhantomEcho), read(s.maxPrf));

    setControl(s, Control::MANUAL);
    EXPECT_EQ(read(s.manualPrf), 2785);
    EXPECT_EQ(read(s.prf), 2785);
    {
        Transaction guard;
        EXPECT_EQ(s.manualPrf.contentsString(), QStringLiteral("2785 Hz"));
    }
    EXPECT_TRUE(refusalOf([&] { s.manualPrf.setValue(datatype::Frequency(2785)); }).isNull());
    EXPECT_FALSE(refusalOf([&] { s.manualPrf.setValue(datatype::Frequency(2786)); }).isNull());
}

TEST_F(ScanPulseRateTest, exactlyOneOfTheTwoMaxPrfEntriesIsOffered)
{
    // Automatic comes twice so that the way back from manual is covered too. The calculated entry
    // is hidden and the editable one is disabled when it is not its turn; as both carry the same
    // texts, a user sees one setting.
    for (Control::E control : {Control::AUTOMATIC, Control::MANUAL, Control::AUTOMATIC}) {
        setControl(*sectorial, control);
        Transaction guard;
        const bool manual = control == Control::MANUAL;
        EXPECT_EQ(sectorial->prf.isShown(), !manual) << control;
        EXPECT_EQ(sectorial->manualPrf.isEnabled(), manual) << control;
    }
    Transaction guard;
    for (const zor::param::Param* p : {static_cast<const zor::param::Param*>(&sectorial->prf),
                                       static_cast<const zor::param::Param*>(&sectorial->manualPrf)}) {
        EXPECT_EQ(p->uiNameShort(), QStringLiteral("Max PRF"));
        EXPECT_EQ(p->uiNameLong(), QStringLiteral("Max Pulse Repetition Freq"));
        EXPECT_EQ(p->helpFile(), QStringLiteral("help/en/maximum_prf.html"));
        EXPECT_TRUE(p->helpString().startsWith(QStringLiteral("Controls the maximum A-Scan pulser")));
    }
}

TEST_F(ScanPulseRateTest, theRateGoingStaleAsksTheSessionOnce)
{
    setControl(*sectorial, Control::MANUAL);
    // This read makes the rate clean. A request is sent only when it turns from clean to stale, so
    // without the read the first change might find it stale already and send nothing. The count is
    // taken afterwards to leave out requests caused by the setup.
    read(sectorial->prf);
    const int before = deliveredSyncRequests(*open.file);
    change([&] { sectorial->manualPrf.setValue(datatype::Frequency(900)); });
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    // Still stale: no second request.
    change([&] { sectorial->manualPrf.setValue(datatype::Frequency(800)); });
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    // The read after two changes gives the latest value, so the single request loses nothing.
    EXPECT_DOUBLE_EQ(read(sectorial->prf), 800);
}

// ---------------------------------------------------------------------------------------------------------------
// Beam delays and zero offset

TEST(ScanBeamDelayTest, largestDelayIsTheNearestWholePeriodOfTheClock)
{
    using D = QVector<zor::flc::FocalLawDelayTxRx>;
    // The total of each law is taken in nanoseconds, the largest one is brought to whole clock
    // periods by adding one half and truncating, and the result is given in microseconds. For
    // example, 1234 ns at 100 MHz are 123.4 periods, which become 123 or 1.23 us. With a clock of
    // 0 there is no period to round to, and an empty list gives 0.
    const struct
    {
        D laws;
        double clock;
        bool receiveOnly;
        double micros;
    } cases[] = {
        {D{law(300, 500), law(600, 700, 100, 100)}, 50e6, false, 1.5}, // 800 and 1500 ns: 75 periods
        {D{law(1010, 0)}, 100e6, false, 1.01},                         // 101.5 truncated
        {D{law(1000, 0, 15)}, 100e6, false, 1.02},                     // 1015 ns: 102 periods
        {D{law(1234, 0)}, 100e6, false, 1.23},
        {D{}, 100e6, false, 0},
        {D{law(5000, 300, 40, 40), law(0, 700)}, 100e6, true, 0.7}, // receive focusing only
        {D{law(1234, 0)}, 0, false, 1.234},                         // no clock: as it is
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Scan::MaxBeamDelay::largestDelay(c.laws, c.clock, c.receiveOnly), c.micros, 1e-12)
            << c.clock << " Hz, " << c.laws.size() << " laws";
}

TEST_F(ScanPulseRateTest, beamDelaysFollowTheScansFocalLawDelays)
{
    select(blank.ut->objectName());
    Transaction guard;
    for (Scan* s : {sectorial, conventional}) {
        const auto delays = s->focalLawDelays.get();
        const double clock = s->acquisitionFreq.get().value();
        // Both leaves are compared with the same static function on the same delays and differ
        // only in the receive-only flag. The numbers themselves are checked in the test of that
        // function.
        EXPECT_DOUBLE_EQ(s->maxBeamDelay.get().value(), Scan::MaxBeamDelay::largestDelay(delays, clock, false));
        EXPECT_DOUBLE_EQ(s->maxFocalLawDelayRx.get().value(), Scan::MaxBeamDelay::largestDelay(delays, clock, true));
    }
    // Keeps the comparison above from passing merely because every delay is 0.
    EXPECT_GT(sectorial->maxBeamDelay.get().value(), 0);
}

TEST_F(ScanPulseRateTest, zeroOffsetIsCheckedUpToTenThousandAndDelaysEveryPulse)
{
    setChecks(*open.file, true);
    select(blank.ut->objectName());
    const double latency = read(sectorial->minLatencySafePulsePeriod);
    // Both ends of the range from 0 to 10000 are probed with the smallest step outside it at two
    // decimals. A refused value leaves the accepted one in place, which the last expectation
    // confirms.
    EXPECT_TRUE(refusalOf([&] { sectorial->delayOffset.setValue(datatype::Lapse(10000)); }).isNull());
    EXPECT_NEAR(read(sectorial->minLatencySafePulsePeriod), latency + 10000, 1e-9);
    EXPECT_FALSE(refusalOf([&] { sectorial->delayOffset.setValue(datatype::Lapse(10000.01)); }).isNull());
    EXPECT_FALSE(refusalOf([&] { sectorial->delayOffset.setValue(datatype::Lapse(-0.01)); }).isNull());
    Transaction guard;
    EXPECT_DOUBLE_EQ(sectorial->delayOffset.get().value(), 10000);
}

// ---------------------------------------------------------------------------------------------------------------
// Texts, flags and display companions

TEST_F(ScanPulseRateTest, classesHaveTheirTextsFlagsAndCompanions)
{
    using P = zor::param::Param;
    const int rate = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED;
    Transaction guard;
    Scan& s = *sectorial;
    // A null page or a flags value of -1 means that the row makes no statement about it, and the
    // loop skips that check.
    const struct
    {
        const P* param;
        const char* shortName;
        const char* longName;
        const char* page;
        int flags;
    } rows[] = {
        {&s.prfControl, "PRF Control", "PRF Control", "help/en/prf_control.html", rate},
        {&s.manualPrf, "Max PRF", "Max Pulse Repetition Freq", "help/en/maximum_prf.html", rate},
        {&s.prf, "Max PRF", "Max Pulse Repetition Freq", "help/en/maximum_prf.html", P::WP_SHORTMENU_VISIBLE},
        {&s.delayOffset, "Zero", "Zero", "help/en/scan_zero.html", P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED},
        {&s.timeFlightOneBeamInWedgeMax, "Time Flight 1 Beam Wedge Max", "Time of Flight One Beam Max", nullptr, -1},
        {&s.timeFlightOneBeamInMaterial, "Time Flight 1 Beam Material", "Time of Flight One Beam In Material", nullptr,
         -1},
        {&s.timeFlightOneBeamInAcquisition, "Time Flight 1 Beam Acquistion", "Time of Flight One Beam In Acquistion",
         nullptr, -1},
        {&s.timeFlightOneBeamMax, "Time Flight 1 Beam Max", "Time of Flight One Beam Max", nullptr, -1},
    };
    for (const auto& r : rows) {
        const std::string key = r.param->objectName().toStdString();
        EXPECT_EQ(r.param->uiNameShort(), QLatin1String(r.shortName)) << key;
        EXPECT_EQ(r.param->uiNameLong(), QLatin1String(r.longName)) << key;
        if (r.page)
            EXPECT_EQ(r.param->helpFile(), QLatin1String(r.page)) << key;
        if (r.flags >= 0)
            EXPECT_EQ(int(r.param->widgetProperties()), r.flags) << key;
        EXPECT_FALSE(r.param->helpString().isEmpty()) << key;
    }
    EXPECT_EQ(s.timeFlightOneBeamInMaterial.helpString(), QStringLiteral("Distance/Time in material, stopPath x 2."));
    EXPECT_EQ(s.delayOffset.decimals(), 2);
    EXPECT_DOUBLE_EQ(s.delayOffset.step().value(), 0.05);
    EXPECT_EQ(s.manualPrf.decimals(), 0);
    EXPECT_DOUBLE_EQ(s.manualPrf.step().value(), 50);
    EXPECT_DOUBLE_EQ(s.manualPrf.min().value(), 1);
    EXPECT_DOUBLE_EQ(s.manualPrf.defaultValue().value(), 1000);
    EXPECT_EQ(s.prf.decimals(), 0);
    EXPECT_DOUBLE_EQ(s.prf.min().value(), 1);
    // The upper limit of the shown rate is the calculated maxPrf and not a fixed number, so it
    // moves with the pulse period.
    EXPECT_DOUBLE_EQ(s.prf.max().value(), s.maxPrf.get().value());
    EXPECT_EQ(s.prfWithoutPhantomEcho.decimals(), 0);

    // These leaves are displayed through a second leaf, named after them with "_ui" appended. The
    // three rate settings checked at the end have none, and uiLeaf returns the leaf itself.
    const zor::param::Leaf* withCompanion[] = {&s.maxPrf,
                                               &s.minPulsePeriod,
                                               &s.prfWithoutPhantomEcho,
                                               &s.minLatencySafePulsePeriod,
                                               &s.delayOffset,
                                               &s.maxBeamDelay,
                                               &s.maxFocalLawDelayRx,
                                               &s.timeFlightOneBeamInWedgeMax,
                                               &s.duration,
                                               &s.timeFlightOneBeamInMaterial,
                                               &s.timeFlightOneBeamInAcquisition,
                                               &s.timeFlightOneBeamMax,
                                               &s.dataSize};
    for (const zor::param::Leaf* leaf : withCompanion) {
        ASSERT_NE(leaf->uiLeaf(), leaf) << leaf->objectName().toStdString();
        EXPECT_EQ(leaf->uiLeaf()->objectName(), leaf->objectName() + QStringLiteral("_ui"));
    }
    for (const zor::param::Leaf* leaf :
         {static_cast<const zor::param::Leaf*>(&s.prf), static_cast<const zor::param::Leaf*>(&s.manualPrf),
          static_cast<const zor::param::Leaf*>(&s.prfControl)})
        EXPECT_EQ(leaf->uiLeaf(), leaf) << leaf->objectName().toStdString();
}

TEST_F(ScanPulseRateTest, storedRateSettingsComeBackAndCompanionsAreNotStored)
{
    change([&] {
        // Manual control has to come before the manual value, because the switch copies the
        // automatic rate into manualPrf and would overwrite the 1234.
        setControl(*sectorial, Control::MANUAL);
        sectorial->manualPrf.setValue(datatype::Frequency(1234));
        sectorial->delayOffset.setValue(datatype::Lapse(12.5));
    });
    const QByteArray saved = savedXml(config);
    EXPECT_FALSE(saved.contains("delayOffset_ui"));
    // The space after the name matters: without it the search would also match the stored element
    // of a longer name such as prfControl.
    EXPECT_FALSE(saved.contains("<prf "));
    // Builds fresh scans, so the values checked below can come only from the saved text. The rate
    // in force is not stored and has to be worked out again from the restored control and manual
    // value.
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
    ASSERT_TRUE(applyXml(saved, config));
    Scan* s = scanAt(config, 0);
    Transaction guard;
    EXPECT_EQ(int(s->prfControl.get().value()), Control::MANUAL);
    EXPECT_DOUBLE_EQ(s->manualPrf.get().value(), 1234);
    EXPECT_DOUBLE_EQ(s->delayOffset.get().value(), 12.5);
    EXPECT_DOUBLE_EQ(s->prf.get().value(), 1234);
}
