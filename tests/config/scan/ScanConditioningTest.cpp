/*
 * Exercises the signal-conditioning and interface-gate parameters of one conventional scan and the
 * way they act on each other. Most tests change a parameter in a committed transaction and then
 * read the dependent ones: rectification drives smoothing, contouring and the gate threshold's
 * lower limit, the reprocessing mode drives its quantity, and the reject mode drives its threshold
 * and the suppressive flag. Others check limits, loading of stored forms, sync requests, texts and
 * flags.
 */
#include "config/ConfigEnvironment.h"
#include "config/FileTestKit.h"
#include "config/ScanTestKit.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::datatype::Amplitude;
using zor::datatype::Lapse;
using zor::param::Param;
using zor::param::Transaction;
using Rectification = zor::enums::Scan::SignalRectification;
using Reprocessing = zor::enums::Scan::SignalReprocessing;
using SmoothingE = zor::enums::Scan::Smoothing;
using Reject = zor::enums::Scan::RejectMode;

namespace {

// gtest constructs the fixture anew for each test, so the tests start from the same single probe
// and scan and don't see each other's changes.
class ScanConditioningTest : public ::testing::Test
{
protected:
    ScanConditioningTest()
        : open(QStringLiteral("conditioningFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
        setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
        scan = scanAt(config, 0);
    }

    // Runs the change inside a transaction of its own and returns false when validation refuses
    // it. The change is called before the function returns, so the lambdas may capture locals by
    // reference.
    template <class Change>
    bool committed(Change change)
    {
        Transaction guard;
        change();
        return guard.validateAndCommitOrCancel();
    }

    void rectify(Rectification::E mode)
    {
        ASSERT_TRUE(committed([&] { scan->signalRectification.setValue(Scan::SignalRectificationValue(mode)); }));
    }

    void reprocess(Reprocessing::E mode)
    {
        ASSERT_TRUE(committed([&] { scan->signalReprocessing.setValue(Scan::SignalReprocessingValue(mode)); }));
    }

    // Reads in a separate transaction, and so shows the committed quantity when called between two
    // changes. smoothing() and contouring() work the same way.
    unsigned quantity() const
    {
        Transaction guard;
        return scan->signalReprocessingQty.get().value();
    }

    int smoothing() const
    {
        Transaction guard;
        return int(scan->smoothing.get().value());
    }

    bool contouring() const
    {
        Transaction guard;
        return bool(scan->contouringEnabled.get());
    }

    // Has to come before config, which refers to the configuration inside this opened file and is
    // initialised right after it.
    const OpenFile open;
    Config& config;
    Scan* scan = nullptr;
};

} // namespace

TEST_F(ScanConditioningTest, leavingFullRectificationTurnsSmoothingAndContouringOffAndComingBackRestoresNothing)
{
    ASSERT_TRUE(committed([&] {
        // LOW is neither of the two defaults checked below, NONE and HIGH, so a value that was
        // reset or restored can be told from the one chosen here.
        scan->smoothing.setValue(Scan::SmoothingValue(SmoothingE::LOW));
        scan->contouringEnabled.setValue(BaseType<bool>(true));
    }));
    {
        Transaction guard;
        EXPECT_TRUE(scan->smoothing.isUiEnabled());
        EXPECT_TRUE(scan->contouringEnabled.isUiEnabled());
        EXPECT_TRUE(scan->contouringDecayRate.isEnabled());
        // The dependents are read while the transaction is still open: smoothing and contouring
        // must go off with the setValue itself and not wait for the commit.
        scan->signalRectification.setValue(Scan::SignalRectificationValue(Rectification::NONE));
        EXPECT_EQ(int(scan->smoothing.get().value()), SmoothingE::NONE);
        EXPECT_FALSE(bool(scan->contouringEnabled.get()));
        EXPECT_FALSE(scan->contouringDecayRate.isEnabled());
        EXPECT_FALSE(scan->smoothing.isUiEnabled());
        EXPECT_FALSE(scan->contouringEnabled.isUiEnabled());
        // The default follows the rectification too. It is NONE on an unrectified signal and HIGH
        // once the rectification is back to full.
        EXPECT_EQ(int(scan->smoothing.defaultValue().value()), SmoothingE::NONE);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    rectify(Rectification::FULL);
    // Coming back to full rectification makes the settings available again but brings back neither
    // LOW nor the contouring.
    EXPECT_EQ(smoothing(), SmoothingE::NONE);
    EXPECT_FALSE(contouring());
    Transaction guard;
    EXPECT_EQ(int(scan->smoothing.defaultValue().value()), SmoothingE::HIGH);
}

TEST_F(ScanConditioningTest, aRectificationThatStaysFullLeavesTheSmoothingAlone)
{
    ASSERT_TRUE(committed([&] { scan->smoothing.setValue(Scan::SmoothingValue(SmoothingE::MEDIUM)); }));
    // A notification from a rectification that stays "Full" keeps the smoothing chosen.
    ASSERT_TRUE(committed([&] { scan->signalRectification.markAffected(); }));
    EXPECT_EQ(smoothing(), SmoothingE::MEDIUM);
    // A half-wave rectification also clears the smoothing, so the condition is "not full" and not
    // just "no rectification".
    rectify(Rectification::UNIPOLAR_POS);
    EXPECT_EQ(smoothing(), SmoothingE::NONE);
}

TEST_F(ScanConditioningTest, smoothingStoredAsASwitchLoadsAsHighOrNoneAndIsSavedInTheCurrentForm)
{
    struct Case
    {
        const char* element;
        SmoothingE::E loaded;
    };
    // Without a version the value is a switch: "true" loads as HIGH and "false" as NONE. Version 1
    // is read in the same way, and "yes" doesn't count as on. Version 2 stores the name of the
    // level.
    const Case cases[] = {
        {"<smoothing leafValue=\"true\"/>", SmoothingE::HIGH},
        {"<smoothing leafValue=\"false\"/>", SmoothingE::NONE},
        {"<smoothing ver=\"1\" leafValue=\"yes\"/>", SmoothingE::NONE},
        {"<smoothing ver=\"2\" leafValue=\"Medium\"/>", SmoothingE::MEDIUM},
    };
    const QByteArray saved = savedXml(config);
    for (const Case& c : cases) {
        // None of the cases expects LOW, so a load that left the smoothing untouched would fail.
        ASSERT_TRUE(committed([&] { scan->smoothing.setValue(Scan::SmoothingValue(SmoothingE::LOW)); }));
        QByteArray edited = saved;
        // The trailing space keeps the search from stopping at a longer element name that merely
        // begins with "smoothing".
        const int at = edited.indexOf("<smoothing ");
        ASSERT_GE(at, 0);
        // Cuts out the whole self-closing element, with 2 added for the closing "/>" itself. If it
        // starts at 100 and "/>" is found at 140, then 42 characters are replaced.
        edited.replace(at, edited.indexOf("/>", at) + 2 - at, c.element);
        ASSERT_TRUE(applyXml(edited, config)) << c.element;
        EXPECT_EQ(smoothing(), c.loaded) << c.element;
    }
    // Medium is what the last case left behind, so this line depends on the order of the table.
    EXPECT_TRUE(savedXml(config).contains("<smoothing ver=\"2\" leafValue=\"Medium\""));
}

TEST_F(ScanConditioningTest, averagingRoundsTheQuantityToAPowerOfTwoWhenTheModeIsSelectedAgain)
{
    struct Case
    {
        unsigned kept;
        unsigned averaged;
    };
    // The mode rounds on a log scale and stops at 32: 3 has the logarithm 1.58, which rounds to 2
    // and gives 4, while 48 would round to 64 and is held at 32. A power of two such as 16 stays.
    for (const Case c : {Case{3, 4}, Case{6, 8}, Case{48, 32}, Case{16, 16}, Case{200, 32}}) {
        // Going back to keep-max has two uses: it allows quantities such as 48 and 200, which
        // averaging would refuse, and it makes the later switch to averaging a real change of
        // mode.
        reprocess(Reprocessing::KEEP_MAX);
        ASSERT_TRUE(committed([&] { scan->signalReprocessingQty.setValue(BaseType<unsigned int>(c.kept)); }));
        reprocess(Reprocessing::AVERAGING);
        EXPECT_EQ(quantity(), c.averaged) << c.kept;
    }
}

TEST_F(ScanConditioningTest, aQuantitySetAfterTheModeInOneTransactionIsKept)
{
    reprocess(Reprocessing::KEEP_MAX);
    // Loading a file sets the mode first, then the stored quantity, which the mode must not round afterwards.
    Transaction guard;
    scan->signalReprocessing.setValue(Scan::SignalReprocessingValue(Reprocessing::AVERAGING));
    scan->signalReprocessingQty.setValue(BaseType<unsigned int>(3u));
    // Notifies the dependents of the mode once more, now that the quantity is set. Rounding again
    // at this point would turn 3 into 4.
    scan->signalReprocessing.markAffected();
    EXPECT_EQ(scan->signalReprocessingQty.get().value(), 3u);
    Transaction::cancel();
}

TEST_F(ScanConditioningTest, roundingTakesTheNearestPowerOfTwoOnTheLogScaleAndCountsZeroAsOne)
{
    struct Case
    {
        unsigned quantity;
        unsigned rounded;
    };
    // The border lies at the geometric mean of two neighbours: between 4 and 8 it is about 5.66,
    // so 5 goes down and 6 goes up. Zero has no logarithm and counts as 1. The largest unsigned
    // value checks that the cap at 32 holds without an overflow.
    const Case cases[] = {{0u, 1u},  {1u, 1u},   {2u, 2u},   {3u, 4u},   {5u, 4u},    {6u, 8u},
                          {11u, 8u}, {12u, 16u}, {45u, 32u}, {48u, 32u}, {256u, 32u}, {4294967295u, 32u}};
    for (const Case& c : cases)
        EXPECT_EQ(Scan::SignalReprocessingQty::roundedToPowerOfTwo(c.quantity), c.rounded) << c.quantity;
}

TEST_F(ScanConditioningTest, keepMaxAllowsUpTo256WithTheSingleChoiceDisabled)
{
    {
        Transaction guard;
        EXPECT_TRUE(scan->signalReprocessingQty.isEnumerable());
        const zor::param::Leaf::ChoiceList choices = scan->signalReprocessingQty.enumValues(false);
        // Six choices fit the powers of two from 1 to 32, with index 3 standing for 8. The last
        // one is labelled "over 32" but carries the value 32.
        ASSERT_EQ(choices.size(), 6);
        EXPECT_EQ(choices.first().first, QLatin1String("Disabled"));
        EXPECT_EQ(choices.last().first, QLatin1String("over 32"));
        EXPECT_EQ(choices.at(3).second.toUInt(), 8u);
        EXPECT_EQ(choices.last().second.toUInt(), 32u);
        EXPECT_EQ(scan->signalReprocessingQty.max().value(), 32u);
    }
    // refusalOf gives a null result when the change is accepted, so a result that isn't null means
    // a refusal. 33 is the first value above the averaging limit.
    EXPECT_FALSE(refusalOf([&] { scan->signalReprocessingQty.setValue(BaseType<unsigned int>(33u)); }).isNull());
    reprocess(Reprocessing::KEEP_MAX);
    {
        Transaction guard;
        // In keep-max the quantity is a free number, and the one remaining choice stands for 1.
        // Its label is written in lower case, unlike that of averaging, and the comparison is
        // case-sensitive.
        EXPECT_FALSE(scan->signalReprocessingQty.isEnumerable());
        const zor::param::Leaf::ChoiceList choices = scan->signalReprocessingQty.enumValues(false);
        ASSERT_EQ(choices.size(), 1);
        EXPECT_EQ(choices.first().first, QLatin1String("disabled"));
        EXPECT_EQ(choices.first().second.toUInt(), 1u);
    }
    EXPECT_TRUE(refusalOf([&] { scan->signalReprocessingQty.setValue(BaseType<unsigned int>(256u)); }).isNull());
    EXPECT_EQ(quantity(), 256u);
    EXPECT_FALSE(refusalOf([&] { scan->signalReprocessingQty.setValue(BaseType<unsigned int>(257u)); }).isNull());
    EXPECT_FALSE(refusalOf([&] { scan->signalReprocessingQty.setValue(BaseType<unsigned int>(0u)); }).isNull());
    // Neither refused value, 257 nor 0, may leave a trace: the last accepted quantity is still in
    // place.
    EXPECT_EQ(quantity(), 256u);
}

TEST_F(ScanConditioningTest, reprocessingChangesAskASyncAndUnchangedValuesNone)
{
    // The first result is thrown away so that requests still pending from the set-up are delivered
    // before the reference count is taken. The count is cumulative, and the later checks compare
    // against earlier totals.
    deliveredSyncRequests(*open.file);
    const int before = deliveredSyncRequests(*open.file);
    ASSERT_TRUE(committed([&] {
        // Averaging with a quantity of 1 is the state the scan starts in, so both calls return
        // false and must not cause a request.
        EXPECT_FALSE(scan->signalReprocessing.setValue(Scan::SignalReprocessingValue(Reprocessing::AVERAGING)));
        EXPECT_FALSE(scan->signalReprocessingQty.setValue(BaseType<unsigned int>(1u)));
    }));
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    // The pulse-rate figures that follow a change may ask again.
    ASSERT_TRUE(committed([&] { scan->signalReprocessingQty.setValue(BaseType<unsigned int>(4u)); }));
    const int afterQuantity = deliveredSyncRequests(*open.file);
    EXPECT_GT(afterQuantity, before);
    reprocess(Reprocessing::KEEP_MAX);
    EXPECT_GT(deliveredSyncRequests(*open.file), afterQuantity);
}

TEST_F(ScanConditioningTest, suppressiveFlagMirrorsTheModeAndDisablingRejectionResetsTheThreshold)
{
    {
        Transaction guard;
        EXPECT_FALSE(scan->rejectThreshold.isEnabled());
    }
    struct Case
    {
        Reject::E mode;
        bool suppressive;
    };
    // The order matters: the flag is raised twice and has to fall once through LINEAR and once
    // through DISABLED. Its default value must follow as well.
    for (const Case c : {Case{Reject::SUPPRESSIVE, true}, Case{Reject::LINEAR, false}, Case{Reject::SUPPRESSIVE, true},
                         Case{Reject::DISABLED, false}}) {
        ASSERT_TRUE(committed([&] { scan->rejectMode.setValue(Scan::RejectModeValue(c.mode)); }));
        Transaction guard;
        EXPECT_EQ(bool(scan->isSuppressive.get()), c.suppressive) << c.mode;
        EXPECT_EQ(scan->isSuppressive.defaultValue().value(), c.suppressive) << c.mode;
    }
    ASSERT_TRUE(committed([&] {
        scan->rejectMode.setValue(Scan::RejectModeValue(Reject::LINEAR));
        scan->rejectThreshold.setValue(Amplitude(40));
    }));
    // Moving between two active modes keeps the threshold of 40; DISABLED, further down, sets it
    // back to 1 and disables it.
    ASSERT_TRUE(committed([&] { scan->rejectMode.setValue(Scan::RejectModeValue(Reject::SUPPRESSIVE)); }));
    {
        Transaction guard;
        EXPECT_TRUE(scan->rejectThreshold.isEnabled());
        EXPECT_DOUBLE_EQ(scan->rejectThreshold.get().value(), 40);
    }
    ASSERT_TRUE(committed([&] { scan->rejectMode.setValue(Scan::RejectModeValue(Reject::DISABLED)); }));
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->rejectThreshold.get().value(), 1);
    EXPECT_FALSE(scan->rejectThreshold.isEnabled());
}

TEST_F(ScanConditioningTest, thresholdAndDecayRateKeepWithinTheirLimits)
{
    // Turns on what the two parameters depend on, so that a refusal below comes from the limits
    // and not from a disabled parameter.
    ASSERT_TRUE(committed([&] {
        scan->rejectMode.setValue(Scan::RejectModeValue(Reject::LINEAR));
        scan->contouringEnabled.setValue(BaseType<bool>(true));
    }));
    struct Case
    {
        zor::param::LeafT<Amplitude>* leaf;
        double value;
        bool accepted;
    };
    // The limits themselves are allowed: 100 passes for the threshold and 0 for the decay rate,
    // while values slightly outside, such as 100.01, are refused.
    const Case cases[] = {{&scan->rejectThreshold, 100, true},
                          {&scan->rejectThreshold, 100.5, false},
                          {&scan->rejectThreshold, -0.5, false},
                          {&scan->contouringDecayRate, 0, true},
                          {&scan->contouringDecayRate, 100.01, false}};
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf([&] { c.leaf->setValue(Amplitude(c.value)); }).isNull(), c.accepted)
            << c.leaf->objectName().toStdString() << " " << c.value;
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->contouringDecayRate.step().value(), 0.05);
    EXPECT_EQ(scan->contouringDecayRate.decimals(), 2);
    // Both parameters must offer a separate leaf for the user interface and not return themselves.
    EXPECT_NE(scan->contouringDecayRate.uiLeaf(), &scan->contouringDecayRate);
    EXPECT_NE(scan->rejectThreshold.uiLeaf(), &scan->rejectThreshold);
}

TEST_F(ScanConditioningTest, conditioningAndInterfaceGateTextsAndFlags)
{
    const int play = Param::WP_PLAYMODE_ENABLED;
    const int live = Param::WP_LIVE_UPDATED;
    const int menu = Param::WP_SHORTMENU_VISIBLE;
    const int analysis = Param::WP_ANALYSISMODE_ENABLED;
    struct Case
    {
        Param* param;
        const char* shortName;
        const char* longName;
        const char* page;
        int flags;
    };
    const Case cases[] = {
        {&scan->signalRectification, "Signal Rectification", "Signal Rectification",
         "help/en/scan_signal_rectification.html", play},
        {&scan->smoothing, "Smoothing", "Smoothing", "help/en/scan_smoothing.html", play},
        {&scan->rejectMode, "Rejection", "Rejection", "help/en/scan_rejection.html", play},
        {&scan->rejectThreshold, "Reject Threshold", "Rejection Threshold", "help/en/scan_rejection.html", play | live},
        {&scan->contouringEnabled, "Contouring", "Contouring", "help/en/scan_contouring.html", play},
        {&scan->contouringDecayRate, "Cont. Decay Rate", "Contouring decay rate", "help/en/scan_contouring.html",
         play | live},
        {&scan->iftActive, "IFT Active", "IFT Active", "help/en/scan_ift_active.html", menu | play | analysis},
        {&scan->iftGateStart, "IFT Start", "IFT Gate Start", "help/en/scan_ift_gate_start.html",
         menu | play | live | analysis},
        {&scan->iftGateRange, "IFT Range", "IFT Gate Range", "help/en/scan_ift_gate_range.html",
         menu | play | live | analysis},
        {&scan->iftGateThreshold, "IFT Threshold", "IFT Gate Threshold", "help/en/scan_ift_gate_threshold.html",
         menu | play | live | analysis},
        {&scan->iftGateType, "IFT Gate Type", "IFT Gate Type", nullptr, menu | play},
        {&scan->signalReprocessing, nullptr, nullptr, nullptr, menu | play},
        {&scan->isSuppressive, nullptr, nullptr, nullptr, play},
    };
    Transaction guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param->objectName().toStdString());
        // A null entry in the table means the text isn't checked for that parameter. A null short
        // name skips both names, so the two must be given together.
        if (c.shortName) {
            EXPECT_EQ(c.param->uiNameShort(), QLatin1String(c.shortName));
            EXPECT_EQ(c.param->uiNameLong(), QLatin1String(c.longName));
        }
        if (c.page) {
            EXPECT_EQ(c.param->helpFile(), QLatin1String(c.page));
        }
        // Compares the whole set of flags, so an extra flag fails the test just as a missing one
        // does.
        EXPECT_EQ(int(c.param->widgetProperties()), c.flags);
    }
    EXPECT_EQ(scan->smoothing.helpString(),
              QLatin1String("Selects signal smoothing intensity (Rectified signal only)."));
    EXPECT_EQ(scan->contouringDecayRate.helpString(),
              QLatin1String("Contouring amplitude decay rate (higher means steeper)."));
    EXPECT_EQ(scan->iftGateThreshold.helpString(),
              QLatin1String("Threshold, in %FSH, to consider for the interface trigger."));
    EXPECT_EQ(scan->iftGateStart.decimals(), 2);
    EXPECT_DOUBLE_EQ(scan->iftGateRange.step().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan->iftGateRange.defaultValue().value(), 10);
    EXPECT_DOUBLE_EQ(scan->iftGateThreshold.defaultValue().value(), 20);
}

TEST_F(ScanConditioningTest, interfaceGateThresholdGoesNegativeOnlyOnAnUnrectifiedSignal)
{
    ASSERT_TRUE(committed([&] { scan->iftActive.setValue(BaseType<bool>(true)); }));
    // The scan still has its initial full rectification here, under which a negative threshold is
    // refused.
    EXPECT_FALSE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(-50)); }).isNull());
    rectify(Rectification::NONE);
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(scan->iftGateThreshold.min().value(), -200);
    }
    EXPECT_TRUE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(-200)); }).isNull());
    // The lower limit of -200 is itself accepted, and half a step of one below it is not. The gate
    // range on the next line must be more than zero.
    EXPECT_FALSE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(-200.5)); }).isNull());
    EXPECT_FALSE(refusalOf([&] { scan->iftGateRange.setValue(Lapse(0)); }).isNull());
}
