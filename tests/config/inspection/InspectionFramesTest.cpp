/*
 * Tests the frame outputs of an inspection: target rate, effective rate, duty cycle, frame count,
 * size and duration. The first group checks the rate arithmetic through static functions without a
 * file. The fixture's tests then change scans, encoder set-up or rate on an open lumet file and
 * read the results back. Changes are committed before another helper reads them, since the helpers
 * open their own Transaction.
 */
#include "config/ConfigTestKit.h"
#include "config/ContextTagger.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Frequency;
using zor::param::Transaction;
using Setup = zor::enums::Encoder::Setup;
using Trigger = zor::enums::Encoder::Trigger;
using Coverage = zor::enums::Encoder::Coverage;

namespace {

// Value behind the Max choice. It closes each list of rates, so a finite rate above High still
// finds a choice.
constexpr double largest = std::numeric_limits<double>::max();

// A lumet file: phased-array frame rates 10, 15, 25 Hz, conventional ones 15, 30, 60 Hz.
class InspectionFramesTest : public ::testing::Test
{
protected:
    // The member initialisers below have already run when this body starts, so config is ready to
    // use.
    InspectionFramesTest() { setUp(config, {"config::Probe1d"}, {"config::SScan"}); }

    double rate() const
    {
        Transaction guard;
        return inspection.maxFrameRate->get().value();
    }
    bool setRate(double hertz)
    {
        Transaction guard;
        // The result tells whether the stored value changed, not whether the commit below
        // succeeded. A rate that snaps to the current choice gives false.
        const bool changed = inspection.maxFrameRate->setValue(Frequency(hertz));
        guard.validateAndCommitOrCancel();
        return changed;
    }
    void setSetup(Setup::E setup)
    {
        ASSERT_TRUE(committed([&] { config.encoders().setup.setValue(EncoderSetupValue(setup)); }));
    }
    unsigned frameQty() const
    {
        Transaction guard;
        return inspection.frameQty.get().value();
    }

    const OpenFile open{QStringLiteral("file1"), QStringLiteral("lumet")};
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
};

} // namespace

TEST(FrameRateMathTest, theEffectiveRateIsLimitedByTheFrameTimeAndWhenTimeBasedByTheTarget)
{
    // A frame of 20000 us allows 1000000 / 20000 = 50 Hz: a target of 30 lowers that to 30, while
    // encoded mode ignores the target and gives 50. A frame of 50000 us allows 20 Hz, already
    // below the target. A duration of zero or nearly zero gives 0, not a huge rate, and a
    // time-based target of 0 gives 0 too.
    const struct
    {
        double duration, target;
        bool encoded;
        double rate;
    } cases[] = {{20000, 30, false, 30}, {50000, 30, false, 20}, {20000, 30, true, 50},      {0, 30, false, 0},
                 {1e-10, 30, true, 0},   {20000, 0, false, 0},   {20000, largest, false, 50}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Inspection::MaxEffectiveFrameRate::rateFor(c.duration, c.target, c.encoded), c.rate, 1e-9)
            << c.duration << " us, " << c.target << " Hz, encoded " << c.encoded;
    }
}

// Worked through for the first case: 64 * 50 / 5.9 is about 542.4 us of listening per frame, times
// 30 frames is about 16271 us in each second, or 1.627 percent.
TEST(FrameRateMathTest, theDutyCycleIsTheListeningShareOfTheFramePeriod)
{
    // 64 beams listening up to 50 mm at 5.9 mm/us, 30 frames a second.
    EXPECT_NEAR(Inspection::FrameDutyCycle::dutyCycleFor(64 * 50 / 5.9, 30), 1.627, 5e-4);
    // A rate of 0 has no frame period, and the result is defined as 0.
    EXPECT_EQ(Inspection::FrameDutyCycle::dutyCycleFor(1000, 0), 0);
    EXPECT_DOUBLE_EQ(Inspection::FrameDutyCycle::dutyCycleFor(10000, 100), 100);
}

TEST(FrameRateMathTest, aRateSnapsToTheFirstChoiceAboveItOrWithinANanoHertz)
{
    // The rates are in ascending order, and the first one not below the value is taken: 20 gives
    // 30, and 60.5 gives largest. The value 30.0000000001 is above 30 by less than the tolerance,
    // so it stays at 30. Zero and negative values give the lowest rate, while infinity lies above
    // every entry and gives 0.
    const QList<double> rates{15, 30, 60, largest};
    const struct
    {
        double value, snapped;
    } cases[] = {
        {20, 30}, {61, largest}, {30.0000000001, 30}, {15, 15},           {1, 15},
        {0, 15},  {-5, 15},      {60.5, largest},     {largest, largest}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Inspection::MaxFrameRate::snapped(c.value, rates), c.snapped) << c.value;
}

TEST(FrameRateMathTest, theChoicesComeFromTheProductSectionOfTheMode)
{
    // The two sections hold different numbers, so reading the wrong one for a mode would show up
    // at once.
    const ProductMapValue map{{"limitsPA/FrameRateLow", 5u},  {"limitsPA/FrameRateMid", 7u},
                              {"limitsPA/FrameRateHigh", 9u}, {"limitsUT/FrameRateLow", 20u},
                              {"limitsUT/FrameRateMid", 40u}, {"limitsUT/FrameRateHigh", 80u}};
    EXPECT_EQ(Inspection::MaxFrameRate::ratesFor(map, false), (QList<double>{5, 7, 9, largest}));
    EXPECT_EQ(Inspection::MaxFrameRate::ratesFor(map, true), (QList<double>{20, 40, 80, largest}));
    // An empty map falls back to 10, 15 and 25 even when the conventional section is asked for.
    EXPECT_EQ(Inspection::MaxFrameRate::ratesFor(ProductMapValue(), true), (QList<double>{10, 15, 25, largest}));
}

TEST_F(InspectionFramesTest, theTargetRateStartsAtMidAndOffersTheFourChoices)
{
    EXPECT_DOUBLE_EQ(rate(), 15);
    Transaction guard;
    EXPECT_TRUE(inspection.maxFrameRate->isEnumerable());
    const auto choices = inspection.maxFrameRate->enumValues(false);
    ASSERT_EQ(choices.size(), 4);
    EXPECT_EQ(choices.at(0), (zor::param::Leaf::Choice(QStringLiteral("Low"), 10.0)));
    EXPECT_EQ(choices.at(1), (zor::param::Leaf::Choice(QStringLiteral("Mid"), 15.0)));
    EXPECT_EQ(choices.at(2), (zor::param::Leaf::Choice(QStringLiteral("High"), 25.0)));
    // Max is not a product rate; it carries the largest double, which in effect lifts the target's
    // limit.
    EXPECT_EQ(choices.at(3), (zor::param::Leaf::Choice(QStringLiteral("Max"), largest)));
    EXPECT_TRUE(inspection.maxFrameRate->isShown());
}

TEST_F(InspectionFramesTest, theChoiceNamesAreTranslatedInTheRatesContext)
{
    ContextTagger tagger;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tagger));
    Transaction guard;
    const auto choices = inspection.maxFrameRate->enumValues(false);
    // Removed before the ASSERT below, which can end the test early, so that texts read later are
    // not tagged.
    QCoreApplication::removeTranslator(&tagger);
    ASSERT_EQ(choices.size(), 4);
    const char* const names[] = {"Low", "Mid", "High", "Max"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(choices.at(i).first, QStringLiteral("Parameter::MaxFrameRate|") + QLatin1String(names[i]));
}

TEST_F(InspectionFramesTest, settingARateStoresTheChoiceItSnapsToAndSyncsOnlyAChange)
{
    // The first result is dropped: this call takes in the requests left from the set-up, and the
    // next one gives the count to compare with.
    deliveredSyncRequests(*open.file);
    const int before = deliveredSyncRequests(*open.file);
    // 14 snaps to 15, which is already stored, so nothing changes and no sync is requested.
    EXPECT_FALSE(setRate(14));
    EXPECT_DOUBLE_EQ(rate(), 15);
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    // 16 lies above Mid and snaps to High, 25. That is a real change and adds exactly one request.
    EXPECT_TRUE(setRate(16));
    EXPECT_DOUBLE_EQ(rate(), 25);
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    // 26 is above High, so it becomes Max.
    EXPECT_TRUE(setRate(26));
    EXPECT_EQ(rate(), largest);
}

TEST_F(InspectionFramesTest, timeBasedResetsToMidAndAnotherModeSnapsToItsOwnChoices)
{
    ASSERT_TRUE(setRate(25));
    setSetup(Setup::SCAN_AXIS_ONLY);
    {
        Transaction guard;
        EXPECT_FALSE(inspection.maxFrameRate->isShown());
    }
    // Encoder mode hides the target rate but keeps its value.
    EXPECT_DOUBLE_EQ(rate(), 25);
    setSetup(Setup::TIME_BASED);
    // Returning to time-based mode puts the rate back to Mid, so the earlier 25 is lost.
    EXPECT_DOUBLE_EQ(rate(), 15);
    ASSERT_TRUE(setRate(25));
    // Conventional only: 15, 30, 60.
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    // 25 is not a conventional rate, so it moves up to 30.
    EXPECT_DOUBLE_EQ(rate(), 30);
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    // The way back does not restore 25: 30 is above the phased-array High and so becomes Max.
    EXPECT_EQ(rate(), largest);
}

TEST_F(InspectionFramesTest, theFrameCountFollowsTheEncodersOnlyWhileEncoded)
{
    setSetup(Setup::SCAN_AXIS_ONLY);
    unsigned encoded;
    {
        Transaction guard;
        encoded = config.encoders().frameQty.get().value();
        EXPECT_TRUE(inspection.frameQty.isEnabled(&inspection.frameQty));
        EXPECT_FALSE(inspection.frameQty.isUiEnabled());
    }
    // A count above zero is needed to tell the encoded value from the 0 expected in time-based
    // mode.
    ASSERT_GT(encoded, 0u);
    EXPECT_EQ(frameQty(), encoded);
    setSetup(Setup::TIME_BASED);
    EXPECT_EQ(frameQty(), 0u);
    // In analysis a time-based file keeps the count it was recorded with.
    setSetup(Setup::SCAN_AXIS_ONLY);
    ASSERT_EQ(frameQty(), encoded);
    // Analysis is switched on while the set-up is still encoded, so the following switch to
    // time-based happens in analysis and keeps the count.
    ASSERT_TRUE(committed([&] { config.analysis().setValue(zor::BaseType<bool>(true)); }));
    setSetup(Setup::TIME_BASED);
    EXPECT_EQ(frameQty(), encoded);
}

TEST_F(InspectionFramesTest, theTriggerMirrorsTheScanAxisCoverageBothWays)
{
    setSetup(Setup::SCAN_AXIS_ONLY);
    EncodersConfig::Encoder& axis = config.encoders().scanAxis;
    // Coverage to trigger: SPOTS must read as GRID_POSITION. The block below goes the other way,
    // where PRF must turn the coverage into SPAN.
    ASSERT_TRUE(committed([&] { axis.coverage.setValue(EncoderCoverageValue(Coverage::SPOTS)); }));
    {
        Transaction guard;
        EXPECT_EQ(inspection.encoderTrigger->get().value(), Trigger::GRID_POSITION);
        EXPECT_TRUE(inspection.encoderTrigger->setValue(EncoderTriggerValue(Trigger::PRF)));
        // The second identical call sees the value set just before, still uncommitted, and reports
        // no change.
        EXPECT_FALSE(inspection.encoderTrigger->setValue(EncoderTriggerValue(Trigger::PRF)));
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    EXPECT_EQ(axis.coverage.get().value(), Coverage::SPAN);
    EXPECT_EQ(inspection.encoderTrigger->get().value(), Trigger::PRF);
}

TEST_F(InspectionFramesTest, withoutScansTheFrameIsEmptyAndTakesNoTime)
{
    setUp(config, {}, {});
    Transaction guard;
    EXPECT_EQ(inspection.frameSize.get().value(), 0);
    EXPECT_EQ(inspection.frameAcqDuration.get().value(), 0);
    // Zero duration gives a zero rate and not a division by zero, in line with the rateFor case
    // above.
    EXPECT_EQ(inspection.maxEffectiveFrameRate.get().value(), 0);
    EXPECT_EQ(inspection.frameDutyCycle->get().value(), 0);
    EXPECT_EQ(inspection.encodedFileSize.get().value(), 0);
}

TEST_F(InspectionFramesTest, aFrameMayTakeHalfTheHardwareBuffer)
{
    Transaction guard;
    // The expected limit is computed from the selected device's buffer, so the test does not
    // depend on a fixed buffer size.
    EXPECT_DOUBLE_EQ(inspection.frameSize.max().value(), inspection.device.item()->bufferSize->get().value() / 2);
}

TEST_F(InspectionFramesTest, theFrameOutputsFollowTheScansAndTheEncoders)
{
    setSetup(Setup::SCAN_AXIS_ONLY);
    quint64 stamps[4];
    {
        Transaction guard;
        // The stamps are taken before the second scan is added. Each output must later show a
        // strictly greater stamp, compared at the same index.
        stamps[0] = inspection.frameSize.lastModified(false, false);
        stamps[1] = inspection.frameAcqDuration.lastModified(false, false);
        stamps[2] = inspection.frameDutyCycle->lastModified(false, false);
        stamps[3] = inspection.encodedFileSize.lastModified(false, false);
    }
    setUp(config, {"config::Probe1d"}, {"config::SScan", "config::LScan"});
    Transaction guard;
    EXPECT_GT(inspection.frameSize.lastModified(false, false), stamps[0]);
    EXPECT_GT(inspection.frameAcqDuration.lastModified(false, false), stamps[1]);
    EXPECT_GT(inspection.frameDutyCycle->lastModified(false, false), stamps[2]);
    EXPECT_GT(inspection.encodedFileSize.lastModified(false, false), stamps[3]);
    // std::as_const selects the const overload of children(), so the list is read without asking
    // for write access.
    const auto scans = std::as_const(config.scans()).children();
    ASSERT_EQ(scans.size(), 2);
    for (Scan* scan : scans) {
        EXPECT_TRUE(inspection.frameAcqDuration.dependencies().contains(&scan->duration));
        // Read before its dependencies are inspected, so that the frame size has been calculated
        // for the two scans.
        inspection.frameSize.get();
        EXPECT_TRUE(inspection.frameSize.dependencies().contains(&scan->dataSize));
    }
}

TEST_F(InspectionFramesTest, dependenciesAddedAtEveryRecalculationStaySingle)
{
    Transaction guard;
    // Both values are read once first, so the counts taken below already include what a
    // calculation adds.
    inspection.frameSize.get();
    inspection.frameDutyCycle->get();
    const int size = inspection.frameSize.dependencies().size();
    const int duty = inspection.frameDutyCycle->dependencies().size();
    for (int i = 0; i < 10000; ++i) {
        // Invalidating makes the next get() calculate again. If each pass added one duplicate
        // dependency, the count would have grown by 10000 at the end.
        inspection.frameSize.invalidate();
        inspection.frameSize.get();
        inspection.frameDutyCycle->invalidate();
        inspection.frameDutyCycle->get();
    }
    EXPECT_EQ(inspection.frameSize.dependencies().size(), size);
    EXPECT_EQ(inspection.frameDutyCycle->dependencies().size(), duty);
    Transaction::cancel();
}

TEST_F(InspectionFramesTest, theTargetRateGoesThroughTheConfigurationDocument)
{
    ASSERT_TRUE(setRate(25));
    const QByteArray saved = savedXml(config);
    EXPECT_TRUE(saved.contains("<maxFrameRate leafValue=\"25\"")) << saved.toStdString();
    // The frame size is derived from the scans and is not stored in the document.
    EXPECT_FALSE(saved.contains("<frameSize"));
    // Moves the rate away from 25, so that applying the saved document has a visible effect.
    ASSERT_TRUE(setRate(10));
    ASSERT_TRUE(applyXml(saved, config));
    EXPECT_DOUBLE_EQ(rate(), 25);
    // A stored rate between the choices loads as the choice above it.
    QByteArray odd = saved;
    // The replaced text is the one found in the document above. If it no longer matched, odd would
    // equal saved and load 25, and the check for 15 would fail.
    odd.replace("<maxFrameRate leafValue=\"25\"", "<maxFrameRate leafValue=\"12\"");
    ASSERT_TRUE(applyXml(odd, config));
    EXPECT_DOUBLE_EQ(rate(), 15);
}
