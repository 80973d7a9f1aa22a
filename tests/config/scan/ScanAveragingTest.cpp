/*
 * Checks that a scan's averaging setting is a view of two stored parameters, the kind of signal
 * reprocessing and the number of repetitions. The fixture stores a pair of these, then reads
 * averaging back or sets it and looks at what was written to the pair. Averaging counts in powers
 * of two, so repetitions that are no such power, or are too large, need rules of their own, and
 * these are tested as well. The last tests cover the texts, flags and limits offered to the user
 * interface.
 */
#include "config/ConfigEnvironment.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Averaging = zor::enums::Scan::Averaging;
using Reprocessing = zor::enums::Scan::SignalReprocessing;

namespace {

// Each test gets its own open file with one probe and one scan. The helpers open a transaction for
// their own duration only, so a test that touches a parameter directly has to open one itself.
class ScanAveragingTest : public ::testing::Test
{
protected:
    ScanAveragingTest()
        : config(open.file->config())
    {
        setUp(config, {"config::Probe1d"}, {"config::SScan"});
        scan = scanAt(config, 0);
    }

    // The repetitions and the processing as a document stores them, without the setters' own rules.
    void setStored(Reprocessing::E processing, unsigned quantity)
    {
        // One transaction covers both writes. The quantity comes last, so it stands as given
        // whatever setting the processing does to it.
        Transaction guard;
        scan->signalReprocessing.setValue(Scan::SignalReprocessingValue(processing));
        // The qualified call bypasses virtual dispatch and runs the base class setter, so an
        // override can't adjust or refuse the number. That lets tests store values such as 0 or 6.
        scan->signalReprocessingQty.scanparams::UIntIn::setValue(zor::BaseType<unsigned int>(quantity));
    }
    int averaging() const
    {
        Transaction guard;
        return int(scan->averaging.get().value());
    }
    // Returns what the setter reports: true when the setting changed, false when there was nothing
    // to change.
    bool setAveraging(Averaging::E value)
    {
        Transaction guard;
        return scan->averaging.setValue(Scan::AveragingValue(value));
    }
    unsigned quantity() const
    {
        Transaction guard;
        return scan->signalReprocessingQty.get().value();
    }
    int processing() const
    {
        Transaction guard;
        return int(scan->signalReprocessing.get().value());
    }

    // Must be declared before config, which is bound to this file's configuration: members are
    // initialised in order of declaration.
    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix16128")};
    Config& config;
    // Points at the scan inside config and is not owned here.
    Scan* scan = nullptr;
};

} // namespace

TEST(ScanAveragingOfTest, isTheLowestSetBitOfTheRepetitionsUpToThirtyTwo)
{
    // The result is the index of the lowest set bit: 12 is 1100 in binary, so 2. From bit 6 on it
    // is -1, as for 64 and 192, yet 4294967295 gives 0 because its bit 0 is set. Zero has no set
    // bit and gives 0, not -1.
    const struct
    {
        unsigned quantity;
        int averaging;
    } cases[] = {{1, 0},  {2, 1}, {4, 2},   {8, 3},    {16, 4}, {32, 5},          {6, 1},
                 {12, 2}, {3, 0}, {64, -1}, {192, -1}, {0, 0},  {4294967295u, 0}, {2147483648u, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Scan::Averaging::averagingOf(c.quantity), c.averaging) << c.quantity;
}

TEST_F(ScanAveragingTest, readsTheRepetitionsWhileAveragingAndNothingWhileKeepingTheMaximum)
{
    setStored(Reprocessing::AVERAGING, 8);
    EXPECT_EQ(averaging(), Averaging::OVER_8);
    // The lowest set bit of 6 is bit 1, hence averaging over 2.
    setStored(Reprocessing::AVERAGING, 6);
    EXPECT_EQ(averaging(), Averaging::OVER_2);
    setStored(Reprocessing::KEEP_MAX, 8);
    EXPECT_EQ(averaging(), Averaging::DISABLED);
    // A loaded 0 counts as one repetition.
    setStored(Reprocessing::AVERAGING, 0);
    EXPECT_EQ(averaging(), Averaging::DISABLED);
}

TEST_F(ScanAveragingTest, tooManyRepetitionsKeepTheLastAveragingAndStayStale)
{
    setStored(Reprocessing::AVERAGING, 4);
    // This read is part of the setup: it makes OVER_4 the last good value, which the next read
    // must fall back on, as 64 has no matching setting.
    ASSERT_EQ(averaging(), Averaging::OVER_4);
    setStored(Reprocessing::AVERAGING, 64);
    EXPECT_EQ(averaging(), Averaging::OVER_4);
    Transaction guard;
    // The parameter stays dirty even after being read, so the kept OVER_4 is not passed off as up
    // to date.
    EXPECT_TRUE(scan->averaging.isDirty());
}

TEST_F(ScanAveragingTest, settingItWritesTheRepetitionsAndSwitchesToAveraging)
{
    setStored(Reprocessing::AVERAGING, 8);
    EXPECT_TRUE(setAveraging(Averaging::OVER_32));
    EXPECT_EQ(quantity(), 32u);
    EXPECT_EQ(averaging(), Averaging::OVER_32);

    // Starting from KEEP_MAX, the setter has to change the processing as well as the repetitions.
    setStored(Reprocessing::KEEP_MAX, 8);
    EXPECT_TRUE(setAveraging(Averaging::OVER_4));
    EXPECT_EQ(processing(), Reprocessing::AVERAGING);
    EXPECT_EQ(quantity(), 4u);
    EXPECT_EQ(averaging(), Averaging::OVER_4);

    EXPECT_TRUE(setAveraging(Averaging::DISABLED));
    EXPECT_EQ(quantity(), 1u);
    // The second call finds averaging already disabled and reports no change.
    EXPECT_FALSE(setAveraging(Averaging::DISABLED));
}

TEST_F(ScanAveragingTest, disablingWhileKeepingTheMaximumChangesNothing)
{
    // Averaging already reads as disabled in this mode, so disabling it is no change. Writing one
    // repetition here would lose the stored 8.
    setStored(Reprocessing::KEEP_MAX, 8);
    EXPECT_FALSE(setAveraging(Averaging::DISABLED));
    EXPECT_EQ(quantity(), 8u);
    EXPECT_EQ(processing(), Reprocessing::KEEP_MAX);
}

TEST_F(ScanAveragingTest, isEditableAndLosesThePlayModeFlagUnderThePulseRateTrigger)
{
    using P = zor::param::Param;
    Inspection& inspection = config.inspection();
    // Spans the whole test, since parameters are read and set directly, and is cancelled at the
    // end so that the trigger changes are not kept.
    Transaction guard;
    EXPECT_TRUE(scan->averaging.isUiEnabled());
    EXPECT_EQ(scan->averaging.uiNameShort(), QStringLiteral("Averaging"));
    EXPECT_EQ(scan->averaging.uiNameLong(), QStringLiteral("Signal Averaging"));
    EXPECT_EQ(scan->averaging.helpString(), QStringLiteral("Number of A-Scan waveforms used for averaging."));
    EXPECT_EQ(scan->averaging.helpFile(), QStringLiteral("help/en/scan_averaging.html"));
    // The trigger is held by pointer, so the test stops here if there is none instead of
    // dereferencing null.
    ASSERT_TRUE(inspection.encoderTrigger);
    inspection.encoderTrigger->setValue(EncoderTriggerValue(zor::enums::Encoder::Trigger::GRID_POSITION));
    // The flags are compared as a whole, so an extra flag fails the test just as a missing one
    // does.
    EXPECT_EQ(int(scan->averaging.widgetProperties()), P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED);
    inspection.encoderTrigger->setValue(EncoderTriggerValue(zor::enums::Encoder::Trigger::PRF));
    EXPECT_EQ(int(scan->averaging.widgetProperties()), P::WP_SHORTMENU_VISIBLE);
    Transaction::cancel();
}

TEST_F(ScanAveragingTest, beamCountHasItsTexts)
{
    Transaction guard;
    EXPECT_EQ(scan->beamQty.uiNameShort(), QStringLiteral("Beam Qty."));
    EXPECT_EQ(scan->beamQty.uiNameLong(), QStringLiteral("Number of Beams"));
    EXPECT_EQ(scan->beamQty.helpFile(), QStringLiteral("help/en/scan_beams_qty.html"));
    // Only the beginning of the help text is fixed, so the rest can be reworded freely.
    EXPECT_TRUE(scan->beamQty.helpString().startsWith(QStringLiteral("Number of ultrasound beams")));
    EXPECT_EQ(scan->beamQty.min().value(), 1u);
}
