#include "config/ConfigEnvironment.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/scan/ScanSamplingMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::TravelLength;
using zor::enums::ClockFrequency;
using zor::param::Param;
using zor::param::Transaction;
using SubSamplingE = zor::enums::Scan::SubSampling;

namespace {

class ScanWindowFiguresTest : public ::testing::Test
{
protected:
    ScanWindowFiguresTest()
        : open(QStringLiteral("figuresFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, false);
    }

    Scan* only(const QString& kind)
    {
        const bool pa = kind == QLatin1String("config::SScan") || kind == QLatin1String("config::LScan");
        setUp(config, {pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono")}, {kind});
        return scanAt(config, 0);
    }

    const OpenFile open;
    Config& config;
};

} // namespace

TEST_F(ScanWindowFiguresTest, windowOfSixtyMillimetresInSteelAtOneHundredMegahertz)
{
    Scan* scan = only(QStringLiteral("config::Conventional"));
    Transaction guard;
    config.part().longWaveVelocity.setValue(zor::datatype::Velocity(5.9));
    scan->acquisitionFreqSelect.setValue(Scan::ClockFrequencyValue(ClockFrequency::CLOCK_100_MHZ));
    scan->rangePath.setValue(TravelLength(60));
    EXPECT_EQ(scan->theoBucketsPerBeam.get().value(), 2036u);
    EXPECT_EQ(scan->subSamplingSelector.contentsString(), QLatin1String("Auto: 1:2"));
    EXPECT_EQ(scan->bucketsPerBeam.get().value(), 1020u);
    scan->subSamplingSelector.setValue(zor::param::EnumValueOf<SubSamplingE>(SubSamplingE::RATIO_1_16));
    EXPECT_EQ(scan->subSampling.get().value(), 16u);
    Transaction::cancel();
    // Long windows thin out further while more than 8192 samples would remain.
    EXPECT_EQ(sampling::autoSubSampling(40000, 500), 8u);
    EXPECT_EQ(sampling::autoSubSampling(100000, 1000), 16u);
}

TEST_F(ScanWindowFiguresTest, frameTakesOneOrTwoBytesPerSampleSixteenPerBeamAndTwoHundredFiftySixMore)
{
    EXPECT_EQ(sampling::frameDataSize(64, 1020, 1), 64u * 1020 * 2 + 16 * 64 + 256);
    EXPECT_EQ(sampling::frameDataSize(64, 1020, 0), 64u * 1020 + 16 * 64 + 256);
    EXPECT_EQ(sampling::frameDataSize(64, 1020, 7), 16u * 64 + 256);
    EXPECT_EQ(sampling::frameDataSize(0, 1020, 1), 256u);
    // Far beyond the 32-bit range the size saturates instead of wrapping to a small frame.
    EXPECT_EQ(sampling::frameDataSize(4294967295u, 4294967295u, 1), 4294967295u);

    // The scan's own size follows its beams, its stored samples and the inspection's resolution.
    Scan* scan = only(QStringLiteral("config::Conventional"));
    Transaction guard;
    const auto expected = [&](int resolution) {
        return double(sampling::frameDataSize(unsigned(scan->beamQty.get().value()),
                                              unsigned(scan->bucketsPerBeam.get().value()), resolution));
    };
    const int resolution = int(config.inspection().dataRes.get().value());
    EXPECT_DOUBLE_EQ(scan->dataSize.get().value(), expected(resolution));
    const double before = scan->dataSize.get().value();
    scan->rangePath.setValue(TravelLength(120));
    EXPECT_DOUBLE_EQ(scan->dataSize.get().value(), expected(resolution));
    if (scan->beamQty.get().value() > 0)
        EXPECT_GT(scan->dataSize.get().value(), before);
    Transaction::cancel();
}

TEST_F(ScanWindowFiguresTest, cycleLastsThePulsePeriodTimesTheBeamsTimesTheRepetitions)
{
    double duration = -1;
    ASSERT_TRUE(sampling::cycleDuration(4, 1000, 64, duration));
    EXPECT_DOUBLE_EQ(duration, 4 * 1000.0 * 64);
    ASSERT_TRUE(sampling::cycleDuration(1, 3000, 1, duration));
    EXPECT_DOUBLE_EQ(duration, 1e6 / 3000);
    for (const double rate : {0.0, -5.0, double(std::nan("")), double(INFINITY)}) {
        duration = 7;
        EXPECT_FALSE(sampling::cycleDuration(1, rate, 1, duration)) << rate;
        EXPECT_DOUBLE_EQ(duration, 7);
    }

    Scan* scan = only(QStringLiteral("config::Conventional"));
    Transaction guard;
    scan->prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
    scan->manualPrf.setValue(zor::datatype::Frequency(2000));
    scan->signalReprocessingQty.setValue(zor::BaseType<unsigned int>(8u));
    const double beams = double(unsigned(scan->beamQty.get().value()));
    EXPECT_DOUBLE_EQ(scan->duration.get().value(), 8 * (500 * beams));
    scan->manualPrf.setValue(zor::datatype::Frequency(0));
    // No rate gives no new cycle: the last one stays, never an infinite or undefined one.
    const double kept = scan->duration.get().value();
    EXPECT_TRUE(std::isfinite(kept));
    EXPECT_DOUBLE_EQ(kept, 8 * (500 * beams));
    Transaction::cancel();
}

TEST_F(ScanWindowFiguresTest, timesOfFlightFollowTheWindow)
{
    Scan* scan = only(QStringLiteral("config::Conventional"));
    Transaction guard;
    scan->startPath.setValue(TravelLength(10));
    scan->rangePath.setValue(TravelLength(50));
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamInWedgeMax.get().value(), 0);
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamInMaterial.get().value(), 120);
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamInAcquisition.get().value(), 100);
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamMax.get().value(), 120);
    scan->startPath.setValue(TravelLength(20));
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamInMaterial.get().value(), 140);
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamMax.get().value(), 140);
    EXPECT_DOUBLE_EQ(scan->timeFlightOneBeamInAcquisition.get().value(), 100);
    for (const Scan::TimeFlight* leaf : std::initializer_list<const Scan::TimeFlight*>{
             &scan->timeFlightOneBeamInWedgeMax, &scan->timeFlightOneBeamMax}) {
        EXPECT_DOUBLE_EQ(leaf->min().value(), 0);
        EXPECT_DOUBLE_EQ(leaf->max().value(), 1000000000);
    }
    EXPECT_NE(scan->timeFlightOneBeamInWedgeMax.uiLeaf(), &scan->timeFlightOneBeamInWedgeMax);
    EXPECT_NE(scan->minimumRelativeDepthPosition.uiLeaf(), &scan->minimumRelativeDepthPosition);
    Transaction::cancel();
}

TEST_F(ScanWindowFiguresTest, depthExtentSpansTheWindowStartsAndEndsOfTheBeams)
{
    Scan* scan = only(QStringLiteral("config::SScan"));
    Transaction guard;
    const bool valid = scan->interExitPointList.isValid();
    const auto& points = scan->interExitPointList.get();
    if (valid && !points.isEmpty()) {
        double shallowest = points.first().startPoint.z();
        double deepest = points.first().stopPoint.z();
        for (const auto& p : points) {
            shallowest = std::min(shallowest, p.startPoint.z());
            deepest = std::max(deepest, p.stopPoint.z());
        }
        EXPECT_DOUBLE_EQ(scan->minimumDepthPosition.get().value(), shallowest);
        EXPECT_DOUBLE_EQ(scan->maximumDepthPosition.get().value(), deepest);
    }
    const double minimum = scan->minimumDepthPosition.get().value();
    const double maximum = scan->maximumDepthPosition.get().value();
    EXPECT_DOUBLE_EQ(scan->minimumRelativeDepthPosition.get().value(), 0);
    EXPECT_DOUBLE_EQ(scan->maximumRelativeDepthPosition.get().value(), maximum - minimum);
    // Worked out again at every read, never settled.
    EXPECT_TRUE(scan->maximumRelativeDepthPosition.isDirty());
    EXPECT_DOUBLE_EQ(scan->minimumDepthPosition.min().value(), -1000000000);
    EXPECT_DOUBLE_EQ(scan->maximumDepthPosition.max().value(), 1000000000);
    Transaction::cancel();
}

TEST_F(ScanWindowFiguresTest, depthExtentIsKeptWhileTheExitPointsCannotBeWorkedOut)
{
    Scan* scan = only(QStringLiteral("config::SScan"));
    Transaction guard;
    ASSERT_TRUE(scan->interExitPointList.isValid());
    const double minimum = scan->minimumDepthPosition.get().value();
    const double maximum = scan->maximumDepthPosition.get().value();
    ASSERT_GT(maximum, minimum);
    // Without a receiving probe there are no laws, and no exit points to work the extent out from.
    scan->probeNameRx.setValue(QString());
    ASSERT_FALSE(scan->interExitPointList.isValid());
    EXPECT_DOUBLE_EQ(scan->minimumDepthPosition.get().value(), minimum);
    EXPECT_DOUBLE_EQ(scan->maximumDepthPosition.get().value(), maximum);
    EXPECT_TRUE(scan->minimumDepthPosition.isDirty());
    EXPECT_TRUE(scan->maximumDepthPosition.isDirty());
    Transaction::cancel();
}

TEST_F(ScanWindowFiguresTest, rectificationChangesOnlyOnANewValueAsksASyncAndMayChangeInPlayUnlessThePulseRateTriggers)
{
    Scan* scan = only(QStringLiteral("config::Conventional"));
    using R = zor::enums::Scan::SignalRectification;
    using Trigger = zor::enums::Encoder::Trigger;
    const int before = deliveredSyncRequests(*open.file);
    {
        Transaction guard;
        EXPECT_FALSE(scan->signalRectification.setValue(Scan::SignalRectificationValue(R::FULL)));
        EXPECT_FALSE(scan->signalRectification.isInAffectedList());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    ASSERT_TRUE(
        committed([&] { EXPECT_TRUE(scan->signalRectification.setValue(Scan::SignalRectificationValue(R::NONE))); }));
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    Transaction guard;
    scan->signalRectification.setLockState(Param::LOCKED);
    EXPECT_FALSE(scan->signalRectification.setValue(Scan::SignalRectificationValue(R::FULL)));
    scan->signalRectification.setLockState(Param::NOT_SET);
    config.encoders().setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AXIS_ONLY));
    Inspection::EncoderTrigger* trigger = config.inspection().encoderTrigger;
    ASSERT_NE(trigger, nullptr);
    const std::pair<Trigger::E, int> cases[] = {
        {Trigger::PRF, 0}, {Trigger::GRID_POSITION, int(Param::WP_PLAYMODE_ENABLED)}, {Trigger::PRF, 0}};
    for (const auto& [value, properties] : cases) {
        trigger->setValue(EncoderTriggerValue(value));
        ASSERT_EQ(int(trigger->get().value()), int(value));
        EXPECT_EQ(int(scan->signalRectification.widgetProperties()), properties) << value;
    }
    Transaction::cancel();
}
