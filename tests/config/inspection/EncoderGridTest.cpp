/*
 * Checks the arithmetic that turns start, step, distance and coverage of an axis into frame
 * counts, stop positions and frame numbers. An axis counts the whole steps in its distance, and
 * the two axes together form a raster numbered along scan first. Setting the stop or the tick
 * width is stored as a distance or a resolution, from which both are read back. The later tests
 * push the figures to their ends: zero, negative, non-finite and huge inputs must give saturated
 * or clamped results. Values outside the limits are read inside a transaction, before validation
 * can refuse them.
 */
#include "config/EncodersTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Length;
using zor::datatype::Position;
using zor::datatype::TickPerLength;
using zor::param::Transaction;
using Setup = zor::enums::Encoder::Setup;
using Coverage = zor::enums::Encoder::Coverage;

namespace {

// Frame counts are unsigned and stop at this value instead of wrapping.
constexpr unsigned maxCount = std::numeric_limits<unsigned>::max();
// Step and frame numbers are signed, since positions before the start count negative, and they
// clamp to this range.
constexpr int maxInt = std::numeric_limits<int>::max();
constexpr int minInt = std::numeric_limits<int>::min();

// Reads a value so that its computation cannot be left out.
template <class T>
void use(const T& value)
{
    volatile T sink = value;
    (void)sink;
}

} // namespace

// The count rests on the whole steps in the distance. Step 3 and distance 10 give 3 whole steps,
// so the stop is 9 and the rest of 1 is lost. Spots put a frame on both ends, which makes 4 frames
// starting at 0; Span puts one in the middle of each step, which makes 3 frames starting at 1.5.
TEST(EncoderGridTest, framesStopAndFirstFrameFollowTheCoverage)
{
    const struct
    {
        double start, step, distance;
        Coverage::E coverage;
        unsigned frames;
        double stop, first;
    } cases[] = {
        {0, 1, 100, Coverage::SPOTS, 101, 100, 0},
        {0, 1, 100, Coverage::SPAN, 100, 100, 0.5},
        {0, 3, 10, Coverage::SPOTS, 4, 9, 0},
        {0, 3, 10, Coverage::SPAN, 3, 9, 1.5},
        {10, 2, 7, Coverage::SPOTS, 4, 16, 10},
        // No tolerance: 0.6 / 0.2 is just under 3, so it counts 2 whole steps. Recorded files depend on it.
        {0, 0.2, 0.6, Coverage::SPOTS, 3, 0.4, 0},
        {0, 0.2, 0.6, Coverage::SPAN, 2, 0.4, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.step << " " << c.distance << " " << int(c.coverage));
        const CheckedEncodersFile open;
        EncodersConfig& encoders = open.encoders();
        Transaction guard;
        setSetup(encoders, Setup::SCAN_AXIS_ONLY);
        setGrid(encoders.scanAxis, c.start, c.step, c.distance, c.coverage);
        EXPECT_EQ(encoders.scanAxis.frameQty.get().value(), c.frames);
        EXPECT_NEAR(encoders.scanAxis.stop.get().value(), c.stop, 1e-12);
        EXPECT_NEAR(encoders.scanAxis.firstFramePos.get().value(), c.first, 1e-12);
        // The unused index axis counts as one frame, so the raster has as many frames as the scan
        // axis.
        EXPECT_EQ(encoders.frameQty.get().value(), c.frames);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
}

TEST(EncoderGridTest, disabledAxisHasOneFrameAtItsStart)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    setSetup(encoders, Setup::SCAN_AXIS_ONLY);
    EncodersConfig::Encoder& index = encoders.indexAxis;
    setGrid(index, 7, 25, 100, Coverage::SPOTS);
    // The distance of 100 would hold four steps of 25, but a disabled axis ignores it.
    EXPECT_EQ(index.frameQty.get().value(), 1u);
    EXPECT_DOUBLE_EQ(index.stop.get().value(), 7);
    index.coverage.setValue(EncoderCoverageValue(Coverage::SPAN));
    // Span makes the single frame one step wide, so the stop moves from 7 to 7 + 25.
    EXPECT_DOUBLE_EQ(index.stop.get().value(), 32);
    // Enabling it counts its grid again.
    setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
    index.coverage.setValue(EncoderCoverageValue(Coverage::SPOTS));
    // 100 / 25 gives 4 steps and so 5 spots. With the 101 frames of the scan axis the raster has
    // 505.
    EXPECT_EQ(index.frameQty.get().value(), 5u);
    EXPECT_EQ(encoders.frameQty.get().value(), 505u);
}

TEST(EncoderGridTest, settingTheStopStoresTheDistance)
{
    const CheckedEncodersFile open;
    EncodersConfig::Encoder& axis = open.encoders().scanAxis;
    Transaction guard;
    setSetup(open.encoders(), Setup::SCAN_AXIS_ONLY);
    axis.start.setValue(Position(10));
    EXPECT_TRUE(axis.stop.setValue(Position(50)));
    // The stop is not kept itself: 50 minus the start of 10 is stored as distance 40.
    EXPECT_DOUBLE_EQ(axis.distance.get().value(), 40);
    EXPECT_DOUBLE_EQ(axis.stop.get().value(), 50);
    // The return value tells whether something changed, so repeating the same stop gives false.
    EXPECT_FALSE(axis.stop.setValue(Position(50)));

    setGrid(axis, 0, 3, 10, Coverage::SPOTS);
    EXPECT_DOUBLE_EQ(axis.stop.get().value(), 9);
    // The stop already reads 9, yet this counts as a change, because the stored distance goes from
    // 10 to 9. The number of whole steps, and so the frame count, stays the same.
    EXPECT_TRUE(axis.stop.setValue(Position(9)));
    EXPECT_DOUBLE_EQ(axis.distance.get().value(), 9);
    EXPECT_EQ(axis.frameQty.get().value(), 4u);

    // A locked distance keeps the stop.
    axis.distance.setLockState(zor::param::Param::LOCKED);
    // With the distance locked there is nowhere to store the new stop, so the call reports no
    // change.
    EXPECT_FALSE(axis.stop.setValue(Position(30)));
    EXPECT_DOUBLE_EQ(axis.distance.get().value(), 9);
    axis.distance.setLockState(zor::param::Param::NOT_SET);
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(EncoderGridTest, settingTheTickWidthStoresTheResolution)
{
    const CheckedEncodersFile open;
    EncodersConfig::Encoder& axis = open.encoders().scanAxis;
    Transaction guard;
    EXPECT_NEAR(axis.tickWidth.get().value(), 1.0 / 14, 1e-15);
    EXPECT_TRUE(axis.tickWidth.setValue(Length(0.05)));
    // The width is stored as its reciprocal, 1 / 0.05 = 20 ticks per millimetre.
    EXPECT_DOUBLE_EQ(axis.resolution.get().value(), 20);
    EXPECT_DOUBLE_EQ(axis.tickWidth.get().value(), 0.05);
    EXPECT_FALSE(axis.tickWidth.setValue(Length(0.05)));
    // A width that gives no resolution changes nothing.
    for (const double width : {0.0, -1.0, std::numeric_limits<double>::infinity(), 1e-320}) {
        SCOPED_TRACE(width);
        // The reciprocal of each width is unusable: 0 and 1e-320 lead to infinity, infinity leads
        // to 0, and -1 gives a negative resolution. The stored 20 must survive all four.
        EXPECT_FALSE(axis.tickWidth.setValue(Length(width)));
        EXPECT_DOUBLE_EQ(axis.resolution.get().value(), 20);
    }
    EXPECT_FALSE(axis.tickWidth.isShown());
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(EncoderGridTest, stepNumberTakesTheNearestGridPointWithTheLowerHalfStepIncluded)
{
    const CheckedEncodersFile open;
    EncodersConfig::Encoder& axis = open.encoders().scanAxis;
    Transaction guard;
    setSetup(open.encoders(), Setup::SCAN_AXIS_ONLY);
    setGrid(axis, 0, 1, 100, Coverage::SPOTS);
    const struct
    {
        double position;
        int step;
        double grid;
    } cases[] = {{2.49, 2, 2}, {2.5, 3, 3}, {-0.5, 0, 0}, {-0.51, -1, -1}, {0, 0, 0}, {99.9, 100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(axis.stepAt(c.position), c.step);
        EXPECT_DOUBLE_EQ(axis.gridPosition(c.position), c.grid);
    }
    // On "Span" the frames sit in the middle of their cells.
    axis.coverage.setValue(EncoderCoverageValue(Coverage::SPAN));
    EXPECT_EQ(axis.stepAt(0), 0);
    // No half step is added on Span, so cell 0 reaches up to but not including 1.
    EXPECT_EQ(axis.stepAt(0.999), 0);
    EXPECT_EQ(axis.stepAt(1), 1);
    // 1.2 lies in cell 1, whose middle is 1.5.
    EXPECT_DOUBLE_EQ(axis.gridPosition(1.2), 1.5);
    axis.step.setValue(Length(0));
    // A step of zero gives no usable quotient, and every position then counts as step 0.
    EXPECT_EQ(axis.stepAt(2.49), 0);
    EXPECT_EQ(axis.stepAt(-1e6), 0);
}

TEST(EncoderGridTest, rasterFramesAreNumberedAlongTheScanAxisFirst)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
    setGrid(encoders.scanAxis, 0, 1, 100, Coverage::SPOTS);
    setGrid(encoders.indexAxis, 10, 2, 8, Coverage::SPOTS);
    ASSERT_EQ(encoders.scanAxis.frameQty.get().value(), 101u);
    EXPECT_EQ(encoders.frameQty.get().value(), 505u);
    // Index position 14 is (14 - 10) / 2 = 2 rows up, each row has 101 frames, and scan position 5
    // adds 5: 2 * 101 + 5 = 207.
    EXPECT_EQ(encoders.frameIndexAt(5, 14), 207);
    EXPECT_EQ(encoders.frameIndexAt(0, 10), 0);
    // The last spot on both axes is 4 * 101 + 100 = 504, one less than the number of frames.
    EXPECT_EQ(encoders.frameIndexAt(100, 18), 504);
    EXPECT_TRUE(encoders.isInArea(5, 14));
    // The upper bound of a physical range is outside.
    const double scanHi = encoders.scanAxis.physRangeStop.get().value();
    const double indexHi = encoders.indexAxis.physRangeStop.get().value();
    // The largest double below the bound is still inside, so the range is open exactly at its end
    // and not by some margin.
    EXPECT_TRUE(encoders.scanAxis.isInPhysRange(std::nextafter(scanHi, 0.0)));
    EXPECT_FALSE(encoders.scanAxis.isInPhysRange(scanHi));
    EXPECT_FALSE(encoders.isInArea(5, indexHi));
    // The lower bound, unlike the upper one, belongs to the area.
    EXPECT_TRUE(encoders.isInArea(encoders.scanAxis.physRangeStart.get().value(), 10));
}

TEST(EncoderGridTest, everyPositionInsideTheAreaHasAFrameOfTheRaster)
{
    // Covers steps that do not divide the distance, Span, and starts other than 0. A step of 1/14
    // equals the default tick width, which makes the tolerance of half a tick exactly half a step.
    // Half a step below the first spot still rounds to 0, but half a step above the last would
    // give a number past the raster, which is why the upper bound must stay outside.
    const struct
    {
        double scanStart, scanStep, scanDistance;
        Coverage::E coverage;
        double indexStart, indexStep, indexDistance;
    } cases[] = {
        {0, 1, 100, Coverage::SPOTS, 0, 25, 100},
        {-3, 0.5, 7.3, Coverage::SPAN, 2, 1, 4.5},
        {5, 1.0 / 14, 2, Coverage::SPOTS, -10, 0.3, 0.6},
        {0, 0.2, 0.6, Coverage::SPOTS, 0, 0.2, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scanStep << " " << c.indexStep);
        const CheckedEncodersFile open;
        EncodersConfig& encoders = open.encoders();
        Transaction guard;
        setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
        setGrid(encoders.scanAxis, c.scanStart, c.scanStep, c.scanDistance, c.coverage);
        setGrid(encoders.indexAxis, c.indexStart, c.indexStep, c.indexDistance, Coverage::SPOTS);
        const int frames = int(encoders.frameQty.get().value());
        const double s0 = encoders.scanAxis.physRangeStart.get().value();
        const double s1 = encoders.scanAxis.physRangeStop.get().value();
        const double i0 = encoders.indexAxis.physRangeStart.get().value();
        const double i1 = encoders.indexAxis.physRangeStop.get().value();
        int inside = 0;
        // Samples the range in 200 parts and goes a tenth of its width beyond each end, so the
        // scan positions include both bounds and points outside.
        for (int a = -20; a <= 220; ++a) {
            const double s = s0 + (s1 - s0) * a / 200.0;
            for (int b = -20; b <= 220; b += 3) {
                const double i = i0 + (i1 - i0) * b / 200.0;
                // Positions outside the area may have numbers beyond the raster, so nothing is
                // required of them.
                if (!encoders.isInArea(s, i))
                    continue;
                ++inside;
                const int frame = encoders.frameIndexAt(s, i);
                ASSERT_GE(frame, 0) << s << " " << i;
                ASSERT_LT(frame, frames) << s << " " << i;
            }
        }
        // Without this the test would also pass if the area refused every sample.
        EXPECT_GT(inside, 0);
    }
}

TEST(EncoderGridTest, disabledIndexAxisCountsStepsFromItsOwnStart)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    setSetup(encoders, Setup::SCAN_AXIS_ONLY);
    setGrid(encoders.scanAxis, 0, 1, 100, Coverage::SPOTS);
    EncodersConfig::Encoder& index = encoders.indexAxis;
    EXPECT_DOUBLE_EQ(index.physRangeStart.get().value(), 0);
    // The area of a disabled axis is the range from 0 up to 1, whatever its grid.
    EXPECT_DOUBLE_EQ(index.physRangeStop.get().value(), 1);
    for (const double i : {0.0, 0.5, 0.999}) {
        EXPECT_TRUE(encoders.isInArea(7, i));
        EXPECT_EQ(encoders.frameIndexAt(7, i), 7);
    }
    EXPECT_FALSE(encoders.isInArea(7, 1));
    index.start.setValue(Position(100));
    // The start is used even on the disabled axis: (0.5 - 100) / 25 is -3.98, which rounds to step
    // -4.
    EXPECT_EQ(index.stepAt(0.5), -4);
    // Each index step counts for a full row of 101 scan frames, so the result is -404 + 7 = -397.
    EXPECT_EQ(encoders.frameIndexAt(7, 0.5), 101 * -4 + 7);
}

TEST(EncoderGridTest, countsSaturateAndUnusableQuotientsCountNoSteps)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An unusable quotient counts 0 steps, which leaves one spot and no span. The last rows sit at
    // the edge of unsigned: 4294967294 steps make 4294967295 spots, which just fits, while one
    // step more would need 4294967296 spots and saturates.
    const struct
    {
        double step, distance;
        unsigned spots, span;
    } cases[] = {
        {0, 100, 1, 0},   // division by zero
        {0, 0, 1, 0},     // 0 / 0
        {1, inf, 1, 0},   // non-finite distance
        {inf, 100, 1, 0}, // 100 / inf is 0
        {nan, 100, 1, 0}, // not a number
        {1, -50, 1, 0},   // a negative distance has no whole step
        {1e-9, 1e9, maxCount, maxCount},
        {1, 4294967295.0, maxCount, maxCount},
        {1, 4294967294.0, maxCount, 4294967294u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.distance);
        const CheckedEncodersFile open;
        EncodersConfig::Encoder& axis = open.encoders().scanAxis;
        Transaction guard;
        setSetup(open.encoders(), Setup::SCAN_AXIS_ONLY);
        setGrid(axis, 0, c.step, c.distance, Coverage::SPOTS);
        EXPECT_EQ(axis.frameQty.get().value(), c.spots);
        axis.coverage.setValue(EncoderCoverageValue(Coverage::SPAN));
        EXPECT_EQ(axis.frameQty.get().value(), c.span);
        // Most of these steps and distances are outside the limits, so they are dropped before the
        // guard ends.
        zor::param::Transaction::cancel();
    }
}

TEST(EncoderGridTest, rasterCountSaturatesAndFrameNumbersClampToTheIntRange)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
    setGrid(encoders.scanAxis, 0, 1e-9, 1e9, Coverage::SPOTS);
    setGrid(encoders.indexAxis, 0, 1, 3, Coverage::SPOTS);
    EXPECT_EQ(encoders.scanAxis.frameQty.get().value(), maxCount);
    // Four index rows times a full scan count exceed unsigned, and the product stays at the
    // maximum instead of wrapping to a small number.
    EXPECT_EQ(encoders.frameQty.get().value(), maxCount);
    // Two rows of 4294967295 frames lie beyond the int range, so the number clamps; the negative
    // row below clamps to the other end.
    EXPECT_EQ(encoders.frameIndexAt(0, 2), maxInt);
    EXPECT_EQ(encoders.frameIndexAt(0, -2), minInt);
    // Step numbers beyond the int range clamp; positions that give no number count 0.
    setGrid(encoders.scanAxis, 0, 1, 100, Coverage::SPOTS);
    EXPECT_EQ(encoders.scanAxis.stepAt(1e300), maxInt);
    EXPECT_EQ(encoders.scanAxis.stepAt(-1e300), minInt);
    // Infinity is treated like a position without a number and gives 0, while the finite 1e300
    // above clamps to the end of the range.
    EXPECT_EQ(encoders.scanAxis.stepAt(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(encoders.scanAxis.stepAt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(encoders.frameIndexAt(1e300, 0), maxInt);
    zor::param::Transaction::cancel();
}

TEST(EncoderGridTest, stepAndDistanceLimitsFollowTheTickWidth)
{
    const CheckedEncodersFile open;
    EncodersConfig::Encoder& axis = open.encoders().scanAxis;
    Transaction guard;
    EXPECT_NEAR(axis.step.min().value(), 1.0 / 14, 1e-15);
    EXPECT_DOUBLE_EQ(axis.step.defaultValue().value(), 1);
    axis.resolution.setValue(TickPerLength(0.5));
    // One tick at 0.5 ticks per millimetre is 2 mm long, and a step cannot be shorter than a tick.
    // The default rises with the minimum, from 1 to 2.
    EXPECT_DOUBLE_EQ(axis.step.min().value(), 2);
    EXPECT_DOUBLE_EQ(axis.step.defaultValue().value(), 2);
    axis.resolution.setValue(TickPerLength(1000));
    // The tick is now 0.001 mm, but the minimum step does not fall below 0.01.
    EXPECT_DOUBLE_EQ(axis.step.min().value(), 0.01);
    EXPECT_DOUBLE_EQ(open.encoders().indexAxis.step.defaultValue().value(), 25);
    axis.step.setValue(Length(3));
    // The distance must hold at least one step, so its minimum follows the step.
    EXPECT_DOUBLE_EQ(axis.distance.min().value(), 3);
    zor::param::Transaction::cancel();
}

TEST(EncoderAxisFiguresTest, tickWidthSpeedToleranceAndRangeFollowTheirInputs)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    EncodersConfig::Encoder& scan = encoders.scanAxis;
    EncodersConfig::Encoder& index = encoders.indexAxis;
    Transaction guard;
    setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
    EXPECT_NEAR(scan.tickWidth.get().value(), 1.0 / 14, 1e-15);
    EXPECT_NEAR(scan.encodingSpeedBFMax.get().value(), 0.0115955, 1e-12);
    // Half of the tick width of 1/14.
    EXPECT_NEAR(scan.physTolerance.get().value(), 1.0 / 28, 1e-15);
    scan.coverage.setValue(EncoderCoverageValue(Coverage::SPAN));
    // Span allows no tolerance on the scan axis, whereas its spots above had half a tick.
    EXPECT_DOUBLE_EQ(scan.physTolerance.get().value(), 0);
    EXPECT_DOUBLE_EQ(index.physTolerance.get().value(), 2);
    index.step.setValue(Length(10));
    // The tolerance of the index axis depends on its step: 2 at the default of 25, and 1 at a step
    // of 10.
    EXPECT_DOUBLE_EQ(index.physTolerance.get().value(), 1);
    index.encoderType.setValue(EncoderTypeValue(zor::enums::Encoder::Type::MANUAL));
    // A manual encoder has no ticks to measure, so the width falls to its minimum.
    EXPECT_DOUBLE_EQ(index.tickWidth.get().value(), 0.0001);

    // The range is the same whichever of start and stop is larger.
    setGrid(scan, 5, 1, 5, Coverage::SPOTS);
    const double lo = scan.physRangeStart.get().value();
    const double hi = scan.physRangeStop.get().value();
    // The grid runs from 5 to 10, and each end is widened by the tolerance of 1/28.
    EXPECT_NEAR(lo, 5 - 1.0 / 28, 1e-12);
    EXPECT_NEAR(hi, 10 + 1.0 / 28, 1e-12);
    setGrid(scan, 10, -1, -5, Coverage::SPOTS);
    // Distance -5 over step -1 still gives 5 whole steps, so the stop is 10 - 5 = 5. The ends are
    // swapped, and the range must come out as before.
    EXPECT_DOUBLE_EQ(scan.stop.get().value(), 5);
    EXPECT_DOUBLE_EQ(scan.physRangeStart.get().value(), lo);
    EXPECT_DOUBLE_EQ(scan.physRangeStop.get().value(), hi);

    // A disabled axis lies between 0 and 1.
    setSetup(encoders, Setup::SCAN_AXIS_ONLY);
    EXPECT_DOUBLE_EQ(index.physRangeStart.get().value(), 0);
    EXPECT_DOUBLE_EQ(index.physRangeStop.get().value(), 1);
    zor::param::Transaction::cancel();
}

// Covers resolutions whose reciprocal is no usable length: zero, negative, non-finite, and 1e-320,
// where 1 / 1e-320 overflows to infinity. All must lead to the same fallback, so that figures
// built on the tick width stay finite.
TEST(EncoderAxisFiguresTest, resolutionThatGivesNoTickLengthGivesTheSmallestTickAndNoSpeed)
{
    for (const double resolution :
         {0.0, -3.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), 1e-320}) {
        SCOPED_TRACE(resolution);
        const CheckedEncodersFile open;
        EncodersConfig::Encoder& axis = open.encoders().scanAxis;
        Transaction guard;
        axis.resolution.setValue(TickPerLength(resolution));
        EXPECT_DOUBLE_EQ(axis.tickWidth.get().value(), 0.0001);
        EXPECT_DOUBLE_EQ(axis.encodingSpeedBFMax.get().value(), 0);
        EXPECT_TRUE(std::isfinite(axis.physTolerance.get().value()));
        zor::param::Transaction::cancel();
    }
}

TEST(EncoderGridTest, storedStepsAndDistancesBeyondTheDoublesGiveBoundedFigures)
{
    // Texts a stored file may contain: numbers too large or too small for a normal double,
    // non-finite words, zero and a negative value. Every pairing of step and distance is tried.
    const char* const texts[] = {"1e999", "-1e999", "inf", "nan", "1e-320", "0", "-5"};
    for (const char* step : texts) {
        for (const char* distance : texts) {
            SCOPED_TRACE(std::string(step) + " / " + distance);
            const CheckedEncodersFile open;
            EncodersConfig& encoders = open.encoders();
            {
                Transaction guard;
                setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
                // The setup is committed by itself, so that the values read below are the only
                // changes in the second transaction.
                ASSERT_TRUE(guard.validateAndCommitOrCancel());
            }
            const QString xml =
                QStringLiteral("<%1 ver=\"3\"><step leafValue=\"%2\"/><distance leafValue=\"%3\"/></%1>");
            Transaction guard;
            zor::param::ParamDoc doc;
            for (EncodersConfig::Encoder* axis : {&encoders.scanAxis, &encoders.indexAxis}) {
                // The axis supplies its own element name, which the template uses for both the
                // opening and the closing tag.
                doc.setContent(xml.arg(axis->objectName(), QLatin1String(step), QLatin1String(distance)));
                axis->fromElement(doc.documentElement());
            }
            // Read inside the transaction, before its validation refuses what is out of range.
            for (const double s : {-1e300, -1.0, 0.0, 0.5, 1e300}) {
                for (const double i : {-1.0, 0.0, 30.0}) {
                    // No particular result is expected. The calls just have to finish for
                    // positions inside, outside and far beyond the grid.
                    use(encoders.isInArea(s, i));
                    use(encoders.frameIndexAt(s, i));
                }
            }
            EXPECT_LE(encoders.frameQty.get().value(), maxCount);
            use(encoders.scanAxis.stop.get().value());
            use(encoders.indexAxis.physRangeStop.get().value());
            // The tolerance of the index axis is derived from its step, so it may be non-finite
            // only where the step itself is not a number.
            EXPECT_TRUE(std::isfinite(encoders.indexAxis.physTolerance.get().value()) ||
                        std::isnan(encoders.indexAxis.step.get().value()));
        }
    }
}
