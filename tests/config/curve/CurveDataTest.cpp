/*
 * Checks how curve data converts between paths and samples, and how it derives gain limits and
 * corrections from a scan. The first tests call static conversions with an explicit window and
 * need no fixture. The others change the fixture's scan through commit and then query data, which
 * must reflect the scan's current parameters. Direct reads of scan or device parameters are made
 * while a Transaction guard is alive. A second fixture builds a config::SScan to reach the phased
 * array behaviour.
 */
#include "config/CurveTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanPA.h"
#include "param/ChildNotFoundException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::CurveData;
using zor::param::Transaction;

namespace {

TEST(CurveDataConversionTest, sampleAndPathFollowTheWindowAndAreNotExactInverses)
{
    // The expected values fit (path - start) * (samples - 1) / (stop - start) + 0.5, truncated
    // toward zero. Path 50 gives 49.5 + 0.5 = 50, path 99 gives 98.51 and so 98, and path -1.0
    // gives -0.49 and so 0, where a floor would give -1.
    const struct
    {
        double path;
        int sample;
    } toSample[] = {{0, 0}, {50, 50}, {99, 98}, {100, 99}, {-0.7, 0}, {-1.0, 0}, {-2.0, -1}};
    for (const auto& c : toSample)
        EXPECT_EQ(CurveData::sampleAtPath(c.path, 0, 100, 100), c.sample) << c.path;
    EXPECT_DOUBLE_EQ(CurveData::pathAtSample(0, 0, 100, 100), 0);
    EXPECT_DOUBLE_EQ(CurveData::pathAtSample(50, 0, 100, 100), 50);
    // The way back scales by the full sample count, so sample 99 lies at path 99, although path 99
    // maps to sample 98 above. A round trip can therefore lose one sample.
    EXPECT_DOUBLE_EQ(CurveData::pathAtSample(99, 0, 100, 100), 99);
}

TEST(CurveDataConversionTest, anEmptyWindowOrNoSampleGivesTheStartAndExtremesAreClamped)
{
    // With no width or no samples there is nothing to scale by: the sample falls back to 0 and the
    // path to the window's start, 10 here.
    EXPECT_EQ(CurveData::sampleAtPath(12, 10, 10, 100), 0);
    EXPECT_EQ(CurveData::sampleAtPath(12, 10, 20, 0), 0);
    EXPECT_DOUBLE_EQ(CurveData::pathAtSample(7, 10, 20, 0), 10);
    // Converting a NaN or an out-of-range double to int is undefined in C++, so these results have
    // to be settled before the cast.
    EXPECT_EQ(CurveData::sampleAtPath(1e300, 0, 100, 100), std::numeric_limits<int>::max());
    EXPECT_EQ(CurveData::sampleAtPath(-1e300, 0, 100, 100), std::numeric_limits<int>::min());
    EXPECT_EQ(CurveData::sampleAtPath(std::nan(""), 0, 100, 100), 0);
}

TEST(CurveDataConversionTest, correctionsRoundToTenthsHalfAwayFromZero)
{
    const struct
    {
        double gain;
        // Ties move away from zero on both sides: 0.25 is 2.5 tenths and gives 3, -0.25 gives -3.
        double tenths;
    } cases[] = {{0.24, 2}, {0.26, 3}, {0.25, 3}, {-0.25, -3}, {-0.24, -2}, {0, 0}, {1.05, 11}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CurveData::correctionTenths(c.gain), c.tenths) << c.gain;
}

class CurveDataScanTest : public CurveScanTest
{
};

TEST_F(CurveDataScanTest, readsTheScansWindowSamplesBeamsAndSubSampling)
{
    setSamples(100);
    Transaction guard;
    EXPECT_EQ(data->beamQty(), int(scan->beamQty.get().value()));
    EXPECT_EQ(data->subSampling(), 1);
    EXPECT_DOUBLE_EQ(data->startPath(), 0);
    EXPECT_DOUBLE_EQ(data->stopPath(), scan->stopPath.get().value());
    EXPECT_EQ(data->sampleAtPath(data->stopPath()), 99);
    EXPECT_DOUBLE_EQ(data->pathAtSample(100), data->stopPath());
}

TEST_F(CurveDataScanTest, anEmulatedDeviceLeavesTheHeadroomAndTruncatesTheGainToTenths)
{
    commit([&] { scan->gain.setValue(zor::datatype::Gain(10.05)); });
    double headroom = 0;
    {
        Transaction guard;
        ASSERT_NE(config.inspection().device.item(), nullptr);
        ASSERT_NE(config.inspection().device.item()->lookup(), nullptr);
        // Read after the commit, so the headroom is measured from the gain of 10.05.
        headroom = scan->gain.max().value() - scan->gain.get().value();
    }
    double minGain = 0;
    double maxGain = 0;
    data->gainRange(0, &minGain, &maxGain);
    EXPECT_DOUBLE_EQ(maxGain, headroom);
    // 100 tenths, not 101.
    EXPECT_DOUBLE_EQ(minGain, std::min(-10.0, headroom));
}

TEST_F(CurveDataScanTest, withoutAnAcquisitionDeviceTheRangeIsMinusTheGainToTheHeadroom)
{
    // The extra device must exist before the commit below selects it by the same name. Its item is
    // found but its lookup() is null, which is what separates this case from the emulated device.
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvixplus"),
                          zor::enums::Device::Type::OFFLINE);
    commit([&] {
        config.inspection().device.setValue(QStringLiteral("file_rec_001"));
        scan->gain.setValue(zor::datatype::Gain(10.05));
    });
    double headroom = 0;
    {
        Transaction guard;
        ASSERT_EQ(config.inspection().device.item()->lookup(), nullptr);
        headroom = scan->gain.max().value() - 10.05;
    }
    double minGain = 0;
    double maxGain = 0;
    data->gainRange(3, &minGain, &maxGain);
    // Without a device the gain is not cut to tenths, so -10.05 survives unchanged.
    EXPECT_DOUBLE_EQ(minGain, -10.05);
    EXPECT_DOUBLE_EQ(maxGain, headroom);
}

TEST_F(CurveDataScanTest, aDataWithoutScanLeavesTheRangeUntouched)
{
    const zor::DacCurveData orphan(nullptr);
    // Distinct non-zero seeds reveal a write of zero as well as a swap of the two outputs.
    double minGain = 7;
    double maxGain = 8;
    orphan.gainRange(0, &minGain, &maxGain);
    EXPECT_EQ(minGain, 7);
    EXPECT_EQ(maxGain, 8);
}

TEST_F(CurveDataScanTest, thePointCorrectionIsTheConventionalCircuitsEntryAtTheAcquisitionFrequency)
{
    Transaction guard;
    const zor::device::UT* ut = config.inspection().device.item();
    ASSERT_NE(ut, nullptr);
    const double frequency = scan->acquisitionFreq.get().value();
    // The correction table is keyed by a whole number, so the frequency is rounded, not truncated,
    // before the lookup.
    const int expected = ut->ut->tcgcorrections->pointCorrection(int(std::lround(frequency)));
    EXPECT_EQ(int(data->tcgPointCorrection()), expected);
}

class CurveDataSectorialTest : public CurveScanTest
{
protected:
    CurveDataSectorialTest()
        : CurveScanTest(QStringLiteral("config::SScan"))
    {}
};

TEST_F(CurveDataSectorialTest, thePointCorrectionOfAPhasedArrayScanIsThePhasedArrayCircuits)
{
    Transaction guard;
    const zor::device::UT* ut = config.inspection().device.item();
    ASSERT_NE(ut, nullptr);
    const double frequency = scan->acquisitionFreq.get().value();
    EXPECT_EQ(int(data->tcgPointCorrection()), ut->pa->tcgcorrections->pointCorrection(int(std::lround(frequency))));
}

TEST_F(CurveDataSectorialTest, aLawsSensitivityCorrectionAddsItsRoundedTenths)
{
    setLaws(3);
    commit([&] {
        // The cast is unchecked and relies on the fixture having built a phased array scan.
        auto* pa = static_cast<ScanPA*>(scan);
        // Against the 80 % reference: 0.2398 dB, 0.2603 dB and 0 dB.
        ScanPA::CurvePoints points;
        for (qint16 amplitude : {qint16(12744), qint16(12714), qint16(0)})
            points.append(AngularCalibrationCurve::Point(0, amplitude, 0, zor::math::Point3d::Zero(),
                                                         zor::math::Point3d::Zero()));
        scan->refAmplitude.setValue(zor::datatype::Amplitude(80));
        pa->sensitivityCurve.setValue(points);
        scan->gain.setValue(zor::datatype::Gain(10));
    });
    // With a gain of 10, law 0 rounds 0.2398 to 2 tenths and gives -10.2, and law 1 rounds 0.2603
    // to 3 tenths. A zero amplitude adds nothing, and neither does law 3, which has no point in
    // the curve.
    const double expected[] = {-10.2, -10.3, -10.0, -10.0};
    for (unsigned law = 0; law < 4; ++law) {
        double minGain = 0;
        double maxGain = 0;
        data->gainRange(law, &minGain, &maxGain);
        EXPECT_NEAR(minGain, expected[law], 1e-9) << law;
    }
}

TEST_F(CurveDataScanTest, theDacDataAnswersTheScansDacSettings)
{
    auto* dac = static_cast<zor::DacCurveData*>(data.data());
    commit([&] {
        scan->dacTolerance[1u]->tol.setValue(zor::datatype::RelativePercent(50));
        scan->dacInterpolate.setValue(zor::BaseType<bool>(true));
        scan->dacNbrSubdac.setValue(zor::BaseType<unsigned>(3u));
    });
    EXPECT_DOUBLE_EQ(dac->tolerance(1), 50);
    EXPECT_TRUE(dac->interpolationEnabled());
    EXPECT_EQ(dac->subLevelCount(), 3);
    // An index without a tolerance entry throws instead of returning a default.
    EXPECT_THROW(dac->tolerance(7), zor::param::ChildNotFoundException);
}

} // namespace
