/*
 * Checks how a wedge's angle, back height and delay corrections are derived from echoes measured
 * over the focal laws. The fixture sets up one array probe with a sectorial scan; pitch and
 * measure commit the inputs, and the wizard fits a straight line of echo depth against position
 * along the probe, limited to the wedge-delay zone. The corrections are then computed from the
 * line's slope and offset. pitch, measure and coefficients open their own transactions, so tests
 * call them outside a guard and open one for direct reads and trial changes.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "config/wizard/wedgeAngle/common/Params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Point = AngularCalibrationCurve::Point;
using Points = ScanPA::CurvePoints;
using WedgeAngle = zor::config::wizard::wedgeAngle::common::Params;
using zor::math::RegressionCoefficients;
using Status = zor::enums::CalibrationStatus;

namespace {

// A focal law whose echo lies at that depth (the window starts there and the echo is its first sample).
Point echoAt(double depth)
{
    return Point(0, 100, 0, {0, 0, depth}, {0, 0, depth + 50});
}

class WedgeAngleWizardTest : public ::testing::Test
{
protected:
    WedgeAngleWizardTest()
        : open(QStringLiteral("wedgeAngleFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, false);
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
        // The scan exists only after setUp, hence the null initial values of the pointers. The
        // cast is unchecked and relies on a sectorial scan being a phased-array one.
        scan = static_cast<ScanPA*>(scanAt(config, 0));
        wizard = scan->wedgeAngleWizard;
    }

    Probe* probe() const { return probeAt(config, 0); }

    void pitch(double value)
    {
        Transaction guard;
        probe()->elementPitchDim1->setValue(zor::datatype::Length(value));
        // A failed ASSERT leaves just this helper; the test that called it goes on, with the
        // failure recorded.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Depths at the first laws, as a measured curve, with the wedge-delay zone over those laws.
    void measure(const std::vector<double>& depths)
    {
        Points points;
        for (double d : depths)
            points.append(echoAt(d));
        Transaction guard;
        // The curve has one point per law, starting at law 0, so the scan needs at least as many
        // laws as there are depths.
        ASSERT_GE(scan->focalLawList.get().size(), int(depths.size()));
        scan->wedgeDelayZoneBeamStart.setValue(zor::datatype::Index(0u));
        // The zone is stretched over all measured laws. A test that wants a narrower one has to
        // set it after this call.
        scan->wedgeDelayZoneBeamRange.setValue(zor::BaseType<unsigned>(unsigned(depths.size())));
        wizard->curve().setValue(points);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    RegressionCoefficients coefficients() const
    {
        Transaction guard;
        return wizard->coefficients().get();
    }

    const OpenFile open;
    Config& config;
    ScanPA* scan = nullptr;
    WedgeAngle* wizard = nullptr;
};

std::vector<double> rising(int laws, double first, double step)
{
    std::vector<double> depths;
    // For example, rising(12, 4, 0.6) gives 4, 4.6 and so on up to 10.6.
    for (int i = 0; i < laws; ++i)
        depths.push_back(first + step * i);
    return depths;
}

void expectZeros(const RegressionCoefficients& c)
{
    // Compared exactly, because a fit that is not possible must give plain zeros and not small
    // rounding remains.
    EXPECT_EQ(c.c0, 0);
    EXPECT_EQ(c.c1, 0);
    EXPECT_EQ(c.cov00, 0);
    EXPECT_EQ(c.cov01, 0);
    EXPECT_EQ(c.cov11, 0);
}

} // namespace

TEST_F(WedgeAngleWizardTest, statusAndCurveBelongToTheScanTheSettingsToTheGroup)
{
    Transaction guard;
    // The wizard gives access to the status and the curve, but the scan is their parent, so they
    // are missing from the list of the wizard's children below.
    EXPECT_EQ(wizard->calibrationStatus().parentParam(), scan);
    EXPECT_EQ(wizard->curve().parentParam(), scan);
    EXPECT_EQ(wizard->curve().objectName(), QStringLiteral("wedgeAngleCurve"));
    QStringList names;
    for (const zor::param::Param* child : wizard->children())
        names << child->objectName();
    EXPECT_EQ(names, (QStringList{"wedgeAngleCoefficients", "wedgeAngleCorrection", "wedgeBackHeightCorrection",
                                  "wedgeAngleDelayCorrection", "isCurve", "gainWizard", "startPath", "rangePath"}));
    EXPECT_FALSE(wizard->isCurve().get().value());
    EXPECT_EQ(wizard->gainWizard().get().value(), 10);
    EXPECT_EQ(wizard->startPath().get().value(), 2.5);
    EXPECT_EQ(wizard->rangePath().get().value(), 2.5);
    EXPECT_EQ(wizard->startPath().defaultValue().value(), 2.5);
    EXPECT_EQ(wizard->startPath().typeName(), QStringLiteral("config::wizard::wedgeAngle::common::Params::Path"));
    EXPECT_EQ(wizard->coefficients().uiNameShort(), QStringLiteral("Wedge Angle Coefficient"));
    EXPECT_EQ(wizard->delayCorrection().uiNameShort(), QStringLiteral("Delay Correction"));
}

TEST_F(WedgeAngleWizardTest, tooFewPointsOrLawsGiveZeros)
{
    measure({3});
    expectZeros(coefficients());
    measure(rising(10, 1, 0.3));
    Transaction guard;
    RegressionCoefficients c;
    // The arguments are the first law and the number of laws. Two points do define a line, but the
    // variance divides by n - 2, which would be 0. The call still returns true and delivers zeros.
    ASSERT_TRUE(wizard->fit(3, 2, c));
    expectZeros(c);
    // A zone reaching past the curve, or curved directions missing, is not read past the lists.
    ASSERT_TRUE(wizard->fit(5, 6, c));
    expectZeros(c);
    wizard->isCurve().setValue(zor::BaseType<bool>(true));
    ASSERT_TRUE(wizard->fit(0, 10, c));
    expectZeros(c);
    guard.cancel();
}

TEST_F(WedgeAngleWizardTest, aFlatWedgeGivesTheAngleOfTheEchoSlope)
{
    // The probe's smallest pitch is 0.762: twice the steps of a 0.6 pitch with depths 0.3 apart.
    pitch(1.2);
    measure(rising(12, 4, 0.6));
    EXPECT_NEAR(coefficients().c1, 0.5, 1e-12);
    Transaction guard;
    // With a flat wedge the slope is the sine of the angle: asin(0.5) is 30 degrees. The curved
    // case below takes the arctangent of the same slope and gets 26.565.
    EXPECT_NEAR(wizard->angleCorrection().get().value(), 30, 1e-9);
}

TEST_F(WedgeAngleWizardTest, aCurvedWedgeFitsTheEchoesAlongTheBeamDirections)
{
    // Echoes on the line Y = 1 + 0.5 X: each beam points at its echo, the echo lying at its radial distance.
    std::vector<double> depths;
    {
        Transaction guard;
        wizard->beamDirections.clear();
        for (int k = 1; k <= 6; ++k) {
            const QPointF echo(k, 1 + 0.5 * k);
            // The factor 3 shows that just the direction of a beam counts, not its length. For k =
            // 2 the echo is at (2, 2), the beam is (6, 6) and the depth is 2.828; the fit has to
            // find (2, 2) again from the last two.
            wizard->beamDirections << echo * 3;
            depths.push_back(std::hypot(echo.x(), echo.y()));
        }
    }
    measure(depths);
    Transaction guard;
    wizard->isCurve().setValue(zor::BaseType<bool>(true));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    Transaction read;
    EXPECT_NEAR(wizard->coefficients().get().c1, 0.5, 1e-12);
    EXPECT_NEAR(wizard->coefficients().get().c0, 1, 1e-12);
    EXPECT_NEAR(wizard->angleCorrection().get().value(), std::atan(0.5) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(wizard->angleCorrection().get().value(), 26.565, 1e-3);
}

TEST_F(WedgeAngleWizardTest, aZoneFromLawTenStartsAtTenPitches)
{
    pitch(1.2);
    std::vector<double> depths = rising(20, 4, 0.6);
    // Outside the zone the depths lie off the line.
    for (int i = 0; i < 10; ++i)
        depths[std::size_t(i)] = 50 - i;
    measure(depths);
    {
        Transaction guard;
        scan->wedgeDelayZoneBeamStart.setValue(zor::datatype::Index(10u));
        scan->wedgeDelayZoneBeamRange.setValue(zor::BaseType<unsigned>(10));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Depth 4 + 0.6 i = 4 + 0.5 x at x = i * pitch; counted from the zone's start it would be 10 + 0.5 x.
    const RegressionCoefficients c = coefficients();
    EXPECT_NEAR(c.c1, 0.5, 1e-12);
    // Law 10 lies at x = 12 and has the depth 10, so the offset is 10 - 0.5 * 12 = 4.
    EXPECT_NEAR(c.c0, 4, 1e-9);
}

TEST_F(WedgeAngleWizardTest, theFitIsTheClosedFormLeastSquaresLine)
{
    // A pitch of 1 makes the position of a law equal to its index, which keeps the sums below
    // simple.
    pitch(1);
    // The depths are uneven on purpose for the check: on an exact line the residuals vanish, and
    // the covariances would be compared with 0.
    const std::vector<double> depths{3.1, 2.7, 4.4, 5.0, 4.1, 6.3, 7.9};
    measure(depths);
    const int n = int(depths.size());
    double sx = 0;
    double sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += 1.0 * i;
        sy += depths[std::size_t(i)];
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0;
    double sxy = 0;
    for (int i = 0; i < n; ++i) {
        sxx += (1.0 * i - mx) * (1.0 * i - mx);
        sxy += (1.0 * i - mx) * (depths[std::size_t(i)] - my);
    }
    const double c1 = sxy / sxx;
    const double c0 = my - c1 * mx;
    double residuals = 0;
    for (int i = 0; i < n; ++i)
        residuals += std::pow(depths[std::size_t(i)] - c0 - c1 * 1.0 * i, 2);
    // Two parameters are fitted, so seven points leave five degrees of freedom. With mx = 3 and
    // sxx = 28 the variance of the offset is s2 * (1/7 + 9/28).
    const double s2 = residuals / (n - 2);
    const RegressionCoefficients c = coefficients();
    EXPECT_NEAR(c.c0, c0, 1e-12);
    EXPECT_NEAR(c.c1, c1, 1e-12);
    EXPECT_NEAR(c.cov00, s2 * (1.0 / n + mx * mx / sxx), 1e-12);
    EXPECT_NEAR(c.cov01, -s2 * mx / sxx, 1e-12);
    EXPECT_NEAR(c.cov11, s2 / sxx, 1e-12);
}

TEST_F(WedgeAngleWizardTest, backHeightAndDelayComeFromTheLineAtTheWedgeBack)
{
    double distance = 0;
    {
        Transaction guard;
        Probe* p = probe();
        distance = p->wedge()->probeBackDistance.get().value() + p->elementOffsetDim1->get().value() +
                   0.5 * p->elementSizeDim1->get().value();
        // Moves the first element to 20 mm from the back.
        p->elementOffsetDim1->setValue(zor::datatype::Length(p->elementOffsetDim1->get().value() + 20 - distance));
        p->wedge()->backHeight.setValue(zor::datatype::Length(5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        // The distance from the wedge's back to the centre of the first element is read again
        // after the commit, so the check below sees what was really stored.
        Transaction guard;
        Probe* p = probe();
        distance = p->wedge()->probeBackDistance.get().value() + p->elementOffsetDim1->get().value() +
                   0.5 * p->elementSizeDim1->get().value();
    }
    ASSERT_NEAR(distance, 20, 1e-9);
    pitch(1.2);
    measure(rising(8, 12, 0.6));
    Transaction guard;
    EXPECT_NEAR(wizard->coefficients().get().c0, 12, 1e-12);
    // The line has slope 0.5 and offset 12 at the first element. The back of the wedge is 20 mm
    // before it, so the height there is 12 - 0.5 * 20 = 2. The wedge says 5, which gives the 3 mm
    // used for the delay.
    EXPECT_NEAR(wizard->backHeightCorrection().get().value(), 2, 1e-9);
    const double v = scan->velocity.get().value();
    EXPECT_NEAR(wizard->delayCorrection().get().value(), 2 * 3 / v, 1e-9);
    // At 2.5 mm/us the 3 mm of height error there and back take 2.4 us.
    config.part().longWaveVelocity.setValue(zor::datatype::Velocity(2.5));
    ASSERT_NEAR(scan->velocity.get().value(), 2.5, 1e-12);
    EXPECT_NEAR(wizard->delayCorrection().get().value(), 2.4, 1e-9);
    // No velocity, no delay: the last value stays and nothing infinite is stored.
    config.part().longWaveVelocity.setValue(zor::datatype::Velocity(0));
    ASSERT_EQ(scan->velocity.get().value(), 0);
    EXPECT_FALSE(wizard->delayCorrection().isValid());
    EXPECT_TRUE(std::isfinite(wizard->delayCorrection().get().value()));
    guard.cancel();
}

TEST_F(WedgeAngleWizardTest, anyLengthReplacesTheCurveAndANoneStatusEmptiesIt)
{
    pitch(1.2);
    measure(rising(5, 1, 0.6));
    measure(rising(9, 1, 1.2));
    {
        Transaction guard;
        // Nine points, not fourteen: the second measurement replaces the first. Its depths rise by
        // 1.2 per pitch of 1.2, hence the slope of 1.
        EXPECT_EQ(wizard->curve().get().size(), 9);
        EXPECT_NEAR(wizard->coefficients().get().c1, 1, 1e-12);
        // The status has to be something other than NONE first, so that setting NONE is a change.
        wizard->calibrationStatus().setValue(CalibrationStatusValue(Status::ACCEPTED));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        wizard->calibrationStatus().setValue(CalibrationStatusValue(Status::NONE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_TRUE(wizard->curve().get().isEmpty());
    expectZeros(wizard->coefficients().get());
}

TEST_F(WedgeAngleWizardTest, theCorrectionsFollowEverySettingTheyRead)
{
    pitch(1.2);
    measure(rising(8, 4, 0.6));
    EXPECT_NEAR(coefficients().c1, 0.5, 1e-12);
    // A new pitch: the same depths rise half as fast along the probe.
    pitch(2.4);
    EXPECT_NEAR(coefficients().c1, 0.25, 1e-12);
    double before = 0;
    {
        Transaction guard;
        before = wizard->backHeightCorrection().get().value();
        // The distance to the back includes half the element size, so 0.2 more in size moves the
        // element's centre by 0.1 and lowers the height by 0.25 * 0.1 = 0.025.
        probe()->elementSizeDim1->setValue(zor::datatype::Length(probe()->elementSizeDim1->get().value() + 0.2));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    // The first element 0.1 farther from the back: the line is read 0.1 farther out.
    EXPECT_NEAR(wizard->backHeightCorrection().get().value(), before - 0.25 * 0.1, 1e-9);
    // Read before the switch to a curved wedge, as the value that must no longer be there
    // afterwards.
    const double angle = wizard->angleCorrection().get().value();
    wizard->isCurve().setValue(zor::BaseType<bool>(true));
    wizard->beamDirections.clear();
    // Curved without directions: nothing to fit.
    EXPECT_NE(wizard->angleCorrection().get().value(), angle);
    expectZeros(wizard->coefficients().get());
    guard.cancel();
}
