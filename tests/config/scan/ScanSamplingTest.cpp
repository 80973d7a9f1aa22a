/*
 * Drives the sampling parameters of a scan inside an opened file, from the clock choice through
 * the sample counts to the path resolution. The fixture replaces the clock lists of the selected
 * device, which other files share, and puts them back at the end. Tests first build a probe with a
 * scan, then set values under a Transaction and read the dependent parameters. Whether a change is
 * accepted shows at validateAndCommitOrCancel, or as a non-null text from refusalOf. The order of
 * list and scan matters: a list is committed only while the scans present hold a clock from it.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/scan/ScanSamplingMath.h"
#include "device/UT.h"
#include "param/ParamDoc.h"
#include "param/model/Prefs.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::TravelLength;
using zor::enums::ClockFrequency;
using zor::param::ParamDoc;
using zor::param::Transaction;
using SubSamplingE = zor::enums::Scan::SubSampling;

namespace {

using ClockValue = Scan::ClockFrequencyValue;
using SelectorValue = zor::param::EnumValueOf<SubSamplingE>;

// Opens one file per test with checks on, and remembers the clock lists found at the start so that
// no test leaks its own list into the next.
class ScanSamplingTest : public ::testing::Test
{
protected:
    ScanSamplingTest()
        : open(QStringLiteral("samplingFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
        Transaction guard;
        // Saves both technologies. A device without one of them, or no device at all, gives a null
        // circuit and is left out, so the destructor has only real circuits to restore.
        for (const bool pa : {true, false}) {
            if (zor::device::UT::SubCircuit* c = circuit(pa))
                m_clocks.append(qMakePair(c, c->acqFreqsStr->get().value()));
        }
    }

    // The device descriptions are shared by every file of the process: their clock lists are put back.
    ~ScanSamplingTest() override
    {
        // The probes and scans go first: a scan still holding a clock from a test's list could
        // make the commit of the restored lists fail.
        setUp(config, {}, {});
        Transaction guard;
        for (const auto& saved : qAsConst(m_clocks))
            writeClocks(saved.first, saved.second);
        guard.validateAndCommitOrCancel();
    }

    // The hardware description is locked: its clock list is opened for this one write.
    static void writeClocks(zor::device::UT::SubCircuit* c, const QString& clocks)
    {
        // Nothing is committed here. The caller's transaction decides, which lets one test write a
        // list and then watch its validation fail.
        Transaction guard;
        // The state found is put back after the write, whatever it was, so the list ends as locked
        // as it began.
        const zor::param::Param::LockState state = c->acqFreqsStr->lockState();
        c->acqFreqsStr->setLockState(zor::param::Param::UNLOCKED);
        c->acqFreqsStr->setValue(zor::BaseType<QString>(clocks));
        c->acqFreqsStr->setLockState(state);
    }

    // The selected device's clock list of one technology; null without a device.
    zor::device::UT::SubCircuit* circuit(bool pa)
    {
        Transaction guard;
        // Looking up a device that the selection does not find throws. Turning that into null lets
        // callers test for it with a plain comparison.
        try {
            zor::device::UT* ut = config.inspection().device.item();
            return pa ? ut->pa : ut->ut;
        } catch (const zor::param::ChildNotFoundException&) {
            return nullptr;
        }
    }

    // Commits a new list at once. The scans of the file must already hold a clock from it, or
    // there must be none. It returns void because the ASSERT macros leave the function with a bare
    // return.
    void offerClocks(bool pa, const QString& clocks)
    {
        Transaction guard;
        zor::device::UT::SubCircuit* c = circuit(pa);
        ASSERT_NE(c, nullptr);
        writeClocks(c, clocks);
        // Reads the list back, so that a write which had no effect is caught here and not as a
        // puzzling clock later in the test.
        ASSERT_EQ(c->acqFreqsStr->get().value(), clocks);
        ASSERT_TRUE(guard.validateAndCommitOrCancel()) << "a scan holds a clock that the list leaves out";
    }

    // A conventional scan added after its probe has that centre frequency.
    Scan* conventionalOverProbeOf(double hertz)
    {
        // One probe and no scan to begin with, so the scan added below is the one at index 0,
        // however often a test calls this.
        setUp(config, {QStringLiteral("config::ProbeMono")}, {});
        Transaction guard;
        // The frequency must be set before the scan is added: the scan picks its clock once, when
        // it is created, and does not follow the probe afterwards.
        probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(hertz));
        config.scans().addNamedChild(QStringLiteral("scan"), QStringLiteral("config::Conventional"));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return scanAt(config, 0);
    }

    // The sample count depends on this velocity, so tests that expect exact counts fix it first.
    void setLongVelocity(double velocity)
    {
        Transaction guard;
        config.part().longWaveVelocity.setValue(zor::datatype::Velocity(velocity));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Must stay declared before config, which is bound to the file that open holds; members are
    // initialised in the order of declaration.
    const OpenFile open;
    Config& config;

private:
    // Circuit and original list in pairs, filled by the constructor and written back by the
    // destructor.
    QList<QPair<zor::device::UT::SubCircuit*, QString>> m_clocks;
};

// Opens its own transaction for the read, so tests can call it between two changes. The int
// compares directly with the enumerators.
int clockOf(const Scan* scan)
{
    Transaction guard;
    return int(scan->acquisitionFreqSelect.get().value());
}

} // namespace

TEST_F(ScanSamplingTest, workedExampleFromWindowToResolution)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    setLongVelocity(5.92);
    Transaction guard;
    // Stops early if the device at hand does not offer 100 MHz, since the numbers below hold for
    // that clock alone.
    ASSERT_TRUE(scan->acquisitionFreqSelect.isInRange(ClockValue(ClockFrequency::CLOCK_100_MHZ)));
    scan->acquisitionFreqSelect.setValue(ClockValue(ClockFrequency::CLOCK_100_MHZ));
    scan->rangePath.setValue(TravelLength(60));
    EXPECT_DOUBLE_EQ(scan->acquisitionFreq.get().value(), 100e6);
    // 60 mm at 5.92 mm/us is a round trip of 20.27 us, or 2027 periods at 100 MHz. One is added
    // and the sum rounded up to a multiple of four.
    EXPECT_EQ(scan->theoBucketsPerBeam.get().value(), 2028u);
    EXPECT_EQ(scan->subSamplingAutoValue.get().value(), 2u);
    EXPECT_EQ(int(scan->subSamplingSelector.get().value()), SubSamplingE::AUTO);
    EXPECT_EQ(scan->subSampling.get().value(), 2u);
    // The ratio of 2 gives (2027 + 2) div 2 = 1014, up to 1016. Multiplied back by the ratio this
    // spans 2032 samples, a little more than the 2028 of the window because of the rounding.
    EXPECT_EQ(scan->bucketsPerBeam.get().value(), 1016u);
    EXPECT_EQ(scan->samplesPerBeam.get().value(), 2032u);
    EXPECT_DOUBLE_EQ(scan->samplesPerMm.get().value(), 1016.0 / 60);
    EXPECT_EQ(scan->subSamplingSelector.contentsString(), QLatin1String("Auto: 1:2"));
    const auto choices = scan->subSamplingSelector.enumValues(false);
    // Eight fixed ratios from 1:1 to 1:128, with the automatic choice last. Only that last text
    // varies: it names the ratio while the automatic choice is in use.
    ASSERT_EQ(choices.size(), 9);
    EXPECT_EQ(choices.last().first, QLatin1String("Auto: 1:2"));
    EXPECT_EQ(choices.first().first, QLatin1String("1:1"));

    scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_16));
    EXPECT_EQ(scan->subSampling.get().value(), 16u);
    EXPECT_EQ(scan->bucketsPerBeam.get().value(), 128u); // (2027 + 16) div 16 = 127, up to 128
    // 128 stored samples times 16. The theoretical count below stays at 2028, as the ratio has no
    // part in it.
    EXPECT_EQ(scan->samplesPerBeam.get().value(), 2048u);
    EXPECT_EQ(scan->subSamplingSelector.enumValues(false).last().first, QLatin1String("Auto"));
    EXPECT_EQ(scan->theoBucketsPerBeam.get().value(), 2028u);
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanSamplingTest, clockValuesOfTheSixChoices)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    // Offers all six, including 125 MHz. The loop ends on 200 MHz, which must be in the list for
    // the final commit to pass.
    offerClocks(false, QStringLiteral("50 MHz,62.5 MHz,65 MHz,100 MHz,125 MHz,200 MHz"));
    const double hertz[] = {50e6, 62.5e6, 65e6, 100e6, 125e6, 200e6};
    Transaction guard;
    for (int clock = 0; clock < 6; ++clock) {
        scan->acquisitionFreqSelect.setValue(ClockValue(ClockFrequency::E(clock)));
        EXPECT_DOUBLE_EQ(scan->acquisitionFreq.get().value(), hertz[clock]) << clock;
    }
    EXPECT_EQ(scan->acquisitionFreq.decimals(), 1);
    EXPECT_EQ(scan->samplesPerMm.decimals(), 1);
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

// The path resolution reads in the unit system's length: samples a millimetre, or a inch in imperial units.
TEST_F(ScanSamplingTest, thePathResolutionTurnsWithTheUnits)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    // Switches the units and reads the shown text in the same transaction, so the text is the one
    // for that system. The stored number stays per millimetre; just the text is converted.
    const auto shownIn = [&](zor::enums::Prefs::UnitSystem::E system) {
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(zor::param::Prefs::UnitSystem::TType(system));
        return scan->samplesPerMm.uiLeaf()->contentsString();
    };
    double perMm = 0;
    {
        Transaction guard;
        perMm = scan->samplesPerMm.get().value();
    }
    // With a resolution of 0 both texts would show 0 and the conversion would go unchecked.
    ASSERT_GT(perMm, 0.0);
    const QString imperial = shownIn(zor::enums::Prefs::UnitSystem::IMPERIAL);
    const QString metric = shownIn(zor::enums::Prefs::UnitSystem::METRIC);
    EXPECT_EQ(metric, QString::number(perMm, 'f', 1) + QStringLiteral(" spl/mm"));
    EXPECT_TRUE(imperial.endsWith(QStringLiteral(" spl/in"))) << qPrintable(imperial);
    // An inch is 25.4 mm, so 16.93 samples a millimetre read as about 430.1 an inch. The tolerance
    // leaves room for the rounding of the shown text.
    EXPECT_NEAR(imperial.section(QLatin1Char(' '), 0, 0).toDouble(), perMm * 25.4, 0.5) << qPrintable(imperial);
}

TEST_F(ScanSamplingTest, newScanTakesTheClockOfItsProbe)
{
    ASSERT_NE(circuit(false), nullptr);
    // The scan from the call before is gone by the time each new one is made, so every line tests
    // a fresh choice against this same list.
    offerClocks(false, QStringLiteral("50 MHz,100 MHz,200 MHz"));
    EXPECT_EQ(clockOf(conventionalOverProbeOf(3.5e6)), ClockFrequency::CLOCK_50_MHZ);
    EXPECT_EQ(clockOf(conventionalOverProbeOf(3.5e6 + 1e-10)), ClockFrequency::CLOCK_50_MHZ);
    EXPECT_EQ(clockOf(conventionalOverProbeOf(5e6)), ClockFrequency::CLOCK_100_MHZ);
    EXPECT_EQ(clockOf(conventionalOverProbeOf(7e6)), ClockFrequency::CLOCK_100_MHZ);
    EXPECT_EQ(clockOf(conventionalOverProbeOf(10e6)), ClockFrequency::CLOCK_200_MHZ);
    // The scans of the file must keep a clock of the new list.
    setUp(config, {QStringLiteral("config::ProbeMono")}, {});
    offerClocks(false, QStringLiteral("50 MHz,100 MHz"));
    // A 10 MHz probe would take 200 MHz. Without it the choice drops to the lowest clock offered,
    // not to the nearest one.
    EXPECT_EQ(clockOf(conventionalOverProbeOf(10e6)), ClockFrequency::CLOCK_50_MHZ);
    setUp(config, {QStringLiteral("config::ProbeMono")}, {});
    offerClocks(false, QStringLiteral("65 MHz,125 MHz"));
    // For 5 MHz the 125 MHz clock serves where 100 MHz is missing.
    EXPECT_EQ(clockOf(conventionalOverProbeOf(5e6)), ClockFrequency::CLOCK_125_MHZ);
}

TEST_F(ScanSamplingTest, laterProbeOrDeviceChangesOnlyRevalidateTheClock)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    offerClocks(false, QStringLiteral("50 MHz,100 MHz,200 MHz"));
    ASSERT_EQ(clockOf(scan), ClockFrequency::CLOCK_100_MHZ);
    {
        Transaction guard;
        // A scan created now would take 200 MHz. The existing one keeps its 100 MHz, so a clock
        // picked by the user is not lost when the probe changes.
        probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(10e6));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(clockOf(scan), ClockFrequency::CLOCK_100_MHZ);
    // A device without the chosen clock is refused.
    Transaction guard;
    // Uses writeClocks and not offerClocks, which would report the expected refusal as a failure
    // of the test.
    writeClocks(circuit(false), QStringLiteral("50 MHz,200 MHz"));
    // Shows that the list was really changed, so the refusal below comes from the missing clock.
    ASSERT_EQ(circuit(false)->acqFreqsStr->get().value(), QStringLiteral("50 MHz,200 MHz"));
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(clockOf(scan), ClockFrequency::CLOCK_100_MHZ);
}

TEST_F(ScanSamplingTest, onlyOfferedClocksAreInRange)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    offerClocks(false, QStringLiteral("50 MHz,100 MHz,200 MHz"));
    Transaction guard;
    EXPECT_TRUE(scan->acquisitionFreqSelect.isInRange(ClockValue(ClockFrequency::CLOCK_200_MHZ)));
    // 125 MHz is a valid enumerator that this device lacks, while 6 lies past the last enumerator.
    // Both are out of range.
    EXPECT_FALSE(scan->acquisitionFreqSelect.isInRange(ClockValue(ClockFrequency::CLOCK_125_MHZ)));
    EXPECT_FALSE(scan->acquisitionFreqSelect.isInRange(ClockValue(ClockFrequency::E(6))));
    EXPECT_EQ(scan->acquisitionFreqSelect.enumValues(true).size(), 3);
    EXPECT_TRUE(scan->acquisitionFreqSelect.isUiEnabled());
    // Ends this transaction before refusalOf tries its own change. The refused setter must leave
    // the clock at 100 MHz.
    guard.validateAndCommitOrCancel();
    EXPECT_FALSE(
        refusalOf([&] { scan->acquisitionFreqSelect.setValue(ClockValue(ClockFrequency::CLOCK_125_MHZ)); }).isNull());
    EXPECT_EQ(clockOf(scan), ClockFrequency::CLOCK_100_MHZ);
}

TEST_F(ScanSamplingTest, singleClockDeviceLeavesNoChoice)
{
    ASSERT_NE(circuit(true), nullptr);
    // The phased array scan built next reads the list of the pa circuit, so that one is narrowed,
    // and before the scan exists: its first clock must already come from the new list.
    offerClocks(true, QStringLiteral("125 MHz"));
    setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    EXPECT_EQ(int(scan->acquisitionFreqSelect.get().value()), ClockFrequency::CLOCK_125_MHZ);
    // With a single clock there is nothing to pick, so the control is disabled though the
    // parameter still has its value.
    EXPECT_FALSE(scan->acquisitionFreqSelect.isUiEnabled());
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanSamplingTest, withoutDeviceEveryClockButOneTwentyFiveIsOffered)
{
    Scan* scan = conventionalOverProbeOf(10e6);
    Transaction guard;
    config.inspection().device.setValue(QStringLiteral("noSuchDevice"));
    // Some selections may hold on to a listed device despite the unknown name. The case without a
    // device cannot be reached then.
    if (circuit(false) != nullptr)
        GTEST_SKIP() << "the device selection keeps a listed device";
    EXPECT_EQ(scan->acquisitionFreqSelect.availableClocks(), sampling::clocksWithoutDevice());
    // The default is worked out on demand from the 10 MHz probe and the fallback set, which
    // contains 200 MHz.
    EXPECT_EQ(scan->acquisitionFreqSelect.defaultValue().value(), ClockFrequency::CLOCK_200_MHZ);
    Transaction::cancel();
}

TEST_F(ScanSamplingTest, replacementDocumentCarriesNoClockValue)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    Transaction guard;
    // The same parameter is written in both document kinds. The normal one must hold the value,
    // which proves that its absence from the other is due to the kind and not to an empty
    // parameter.
    const ParamDoc replacement(&scan->acquisitionFreqSelect, ParamDoc::replacement);
    const ParamDoc normal(&scan->acquisitionFreqSelect, ParamDoc::normal);
    EXPECT_FALSE(replacement.toByteArray().contains("leafValue")) << replacement.toByteArray().constData();
    EXPECT_TRUE(normal.toByteArray().contains("leafValue")) << normal.toByteArray().constData();
}

TEST_F(ScanSamplingTest, sampleCountAboveTheProductLimitIsRefused)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    setLongVelocity(5.92);
    // The limit lies just under the 1016 samples of the automatic ratio and well above the 508 of
    // 1:4, so the choices below fall on both sides of it.
    setProfile(config, {{"limitsUT/bucketsPerBeamMax", 1000}});
    {
        Transaction guard;
        // Clock and ratio change together and are validated as a pair: (2027 + 8) div 8 = 254, up
        // to 256, is within the limit.
        scan->acquisitionFreqSelect.setValue(ClockValue(ClockFrequency::CLOCK_100_MHZ));
        scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_8));
        EXPECT_EQ(scan->bucketsPerBeam.max().value(), 1000u);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // With "Auto" the ratio is 2: (2027 + 2) div 2, up to 1016, above the limit.
    EXPECT_FALSE(refusalOf([&] { scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::AUTO)); }).isNull());
    EXPECT_FALSE(
        refusalOf([&] { scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_1)); }).isNull());
    EXPECT_TRUE(
        refusalOf([&] { scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_4)); }).isNull());
    Transaction guard;
    // The accepted 1:4 stays in force: (2027 + 4) div 4 = 507, up to 508.
    EXPECT_EQ(scan->bucketsPerBeam.get().value(), 508u);
}

TEST_F(ScanSamplingTest, olderSelectorElementsStoringAutoLoadAsAuto)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    struct Case
    {
        const char* xml;
        int expected;
    };
    // Elements without a version or with version 0 spell the choice in lower case, version 2 with
    // a capital. Both spellings must load, as must the plain ratios.
    const Case cases[] = {
        {"<subSamplingSelector leafValue=\"auto\"/>", SubSamplingE::AUTO},
        {"<subSamplingSelector ver=\"0\" leafValue=\"auto\"/>", SubSamplingE::AUTO},
        {"<subSamplingSelector ver=\"1\" leafValue=\"1:4\"/>", SubSamplingE::RATIO_1_4},
        {"<subSamplingSelector ver=\"2\" leafValue=\"1:8\"/>", SubSamplingE::RATIO_1_8},
        {"<subSamplingSelector ver=\"2\" leafValue=\"Auto\"/>", SubSamplingE::AUTO},
    };
    for (const Case& c : cases) {
        {
            Transaction guard;
            // Starts each case from 1:2, a value none of them expects, so an element that is
            // ignored on loading shows up as a failure.
            scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_2));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QString::fromLatin1(c.xml)));
        Transaction guard;
        scan->subSamplingSelector.fromElement(document.documentElement());
        EXPECT_EQ(int(scan->subSamplingSelector.get().value()), c.expected) << c.xml;
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    ParamDoc saved(&scan->subSamplingSelector, ParamDoc::normal);
    // Saving writes the current version, whichever version was loaded before.
    EXPECT_TRUE(saved.toByteArray().contains("ver=\"2\"")) << saved.toByteArray().constData();
}

TEST_F(ScanSamplingTest, selectorSetterChangesOnlyOnADifferentValue)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    Transaction guard;
    // The new scan is already on the automatic choice, so setting it again reports no change.
    EXPECT_FALSE(scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::AUTO)));
    EXPECT_TRUE(scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_128)));
    EXPECT_EQ(scan->subSampling.get().value(), 128u);
    // A locked selector refuses even a different value: the setter returns false and 1:128 stays.
    scan->subSamplingSelector.setLockState(zor::param::Param::LOCKED);
    EXPECT_FALSE(scan->subSamplingSelector.setValue(SelectorValue(SubSamplingE::RATIO_1_1)));
    EXPECT_EQ(int(scan->subSamplingSelector.get().value()), SubSamplingE::RATIO_1_128);
    Transaction::cancel();
}

TEST_F(ScanSamplingTest, samplingTextsAndFlags)
{
    Scan* scan = conventionalOverProbeOf(5e6);
    Transaction guard;
    EXPECT_EQ(scan->acquisitionFreqSelect.uiNameShort(), QLatin1String("Acq. Freq."));
    EXPECT_EQ(scan->acquisitionFreqSelect.uiNameLong(), QLatin1String("Acquisition Frequency"));
    EXPECT_EQ(scan->acquisitionFreqSelect.helpFile(), QLatin1String("help/en/inspection_acquisition_freq.html"));
    EXPECT_EQ(scan->bucketsPerBeam.uiNameShort(), QLatin1String("Sample Qty."));
    EXPECT_EQ(scan->theoBucketsPerBeam.uiNameLong(), QLatin1String("Number of Samples"));
    EXPECT_EQ(scan->subSamplingSelector.uiNameShort(), QLatin1String("Sub-Sampling"));
    EXPECT_EQ(int(scan->subSamplingSelector.widgetProperties()),
              zor::param::Param::WP_SHORTMENU_VISIBLE | zor::param::Param::WP_PLAYMODE_ENABLED);
    // The same number that a saved element carries as its ver attribute; the two must move
    // together.
    EXPECT_EQ(scan->subSamplingSelector.elementVersion(), 2u);
    EXPECT_EQ(scan->subSampling.uiNameShort(), QLatin1String("Chosen Sub-Samp."));
    EXPECT_EQ(scan->subSampling.uiNameMedium(), QLatin1String("Sub-Sampling"));
    EXPECT_EQ(scan->subSampling.uiNameLong(), QLatin1String("Chosen Sub-Sampling"));
    EXPECT_FALSE(scan->subSampling.isShown());
    EXPECT_EQ(scan->samplesPerMm.uiNameShort(), QLatin1String("Path Res."));
    EXPECT_EQ(scan->samplesPerMm.helpFile(), QLatin1String("help/en/scan_path_resolution.html"));
    EXPECT_EQ(scan->subSampling.helpFile(), QLatin1String("help/en/scan_sub_sampling.html"));
}
