/*
 * Checks the interpolator that maps a position in a window, 0 at its start and 1 at its end, to a
 * value on a ruler, and back where the mapping allows it. Linear mappings and the TOFD depth
 * formula are tested on plain figures; TOFD and curved depth are then installed from a scan that
 * is looked up by file and object name in an opened configuration. Those tests commit the scan's
 * settings first, read back the resulting parameters and work out the expected depths and paths
 * from them.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "config/curve/Interpolator.h"
#include "config/prefs/Prefs.h"
#include "config/scan/TOFD.h"
#include "config/curve/TOFDInterpolant.h"
#include "math/CurvedDepthInterpolant.h"
#include "param/ChildNotFoundException.h"
#include "ptwutils/lib/Exception.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::interpolation::Interpolator;
using zor::math::TOFDInterpolant;
using zor::math::Vector2d;
using zor::param::Transaction;

namespace {

// Shared at file level because a Qt message handler is a plain function and cannot carry an object
// of its own.
QStringList warnings;

// Messages of other types are dropped, as nothing is passed on to the previous handler.
void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings.append(text);
}

// Collects the Qt warnings while it lives.
class Warnings
{
public:
    Warnings()
        : m_previous(qInstallMessageHandler(collect))
    {
        // Texts left by an earlier test are thrown away. Since the list is shared, a second
        // collector alive at the same time would empty the first one's texts too.
        warnings.clear();
    }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    const QStringList& texts() const { return warnings; }

private:
    QtMessageHandler m_previous;
};

// The unit system belongs to the single Prefs instance and not to a file or interpolator, so it
// stays changed after a test unless the test sets it back.
void setImperial(bool imperial)
{
    Transaction guard;
    zor::param::Prefs::instance()->unitSystem()->setValue(zor::param::Prefs::UnitSystem::TType(
        imperial ? zor::enums::Prefs::UnitSystem::IMPERIAL : zor::enums::Prefs::UnitSystem::METRIC));
    guard.validateAndCommitOrCancel();
}

// R 20 µs, T0 0, both lateral-wave times 5 µs, probes 60 mm apart, 5.9 mm/µs.
TOFDInterpolant pair(bool convertUnits = false)
{
    return TOFDInterpolant(20, 0, 5, 5, 60, 5.9, convertUnits);
}

} // namespace

TEST(InterpolatorTest, newInterpolatorHoldsNothingAndMapsToZero)
{
    const Interpolator interpolator;
    EXPECT_TRUE(interpolator.isNull());
    EXPECT_FALSE(interpolator.isTOFD());
    EXPECT_FALSE(interpolator.isCurvedDepth());
    EXPECT_EQ(interpolator.kind(), Interpolator::None);
    EXPECT_EQ(interpolator.map(5), 0);
    EXPECT_EQ(interpolator.inverse(5), 0);
    EXPECT_EQ(interpolator.derivative(5), 0);
}

TEST(InterpolatorTest, linearMappingGoesBothWaysAndWarnsOnceWhenReplaced)
{
    Warnings warned;
    Interpolator interpolator;
    // The line is 10 + 100 * x: 0.5 gives 60, and 60 leads back to 0.5. The slope is 100 outside 0
    // to 1 as well.
    interpolator.setLinear(Vector2d(0, 10), Vector2d(1, 110));
    EXPECT_TRUE(warned.texts().isEmpty());
    EXPECT_EQ(interpolator.kind(), Interpolator::Linear);
    EXPECT_DOUBLE_EQ(interpolator.map(0.5), 60);
    EXPECT_DOUBLE_EQ(interpolator.inverse(60), 0.5);
    EXPECT_DOUBLE_EQ(interpolator.derivative(-3), 100);

    // The warning does not stop the replacement: 0.5 now maps to 5.
    interpolator.setLinear(Vector2d(0, 0), Vector2d(1, 10));
    EXPECT_EQ(warned.texts(), QStringList({QStringLiteral("Interpolant already set!")}));
    EXPECT_DOUBLE_EQ(interpolator.map(0.5), 5);
}

TEST(InterpolatorTest, copiesShareTheMappingAndDifferOnceTheirSettingsDo)
{
    Interpolator original;
    original.setLinear(Vector2d(0, 10), Vector2d(1, 110));
    Interpolator copy(original);
    EXPECT_EQ(copy, original);
    // Equality covers the settings besides the mapping, and a setting changed on the copy stays
    // with the copy.
    copy.setFoldDepth(12.5);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy.foldDepth(), 12.5);

    Interpolator assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);
    assigned.setFolded(true);
    EXPECT_NE(assigned, original);

    // A re-installed mapping leaves the copies on the old one.
    Interpolator kept(original);
    {
        Warnings quiet;
        original.setLinear(Vector2d(0, 10), Vector2d(1, 110));
    }
    // The same two points were installed again, yet the two differ: equality goes by the shared
    // mapping and not by its figures. The copy keeps the replaced mapping alive and usable.
    EXPECT_NE(kept, original);
    EXPECT_DOUBLE_EQ(kept.map(1), 110);
}

TEST(InterpolatorTest, tofdDepthGrowsFromTheLateralWave)
{
    const TOFDInterpolant tofd = pair();
    EXPECT_EQ(tofd.at(0.2), 0);  // before the measured lateral wave
    EXPECT_EQ(tofd.at(0.25), 0); // the lateral wave itself: no depth
    // Position 1 is 20 µs, a path of 20 * 5.9 = 118 mm. Half of it is the slanted side of a right
    // triangle whose base is half the 60 mm spacing, and the depth is the other side, 50.80 mm.
    const double deepest = 0.5 * std::sqrt(118.0 * 118.0 - 60.0 * 60.0);
    EXPECT_NEAR(tofd.at(1), 50.80, 5e-3);
    EXPECT_DOUBLE_EQ(tofd.at(1), deepest);
    EXPECT_NEAR(tofd.inverseAt(deepest), 1, 1e-12);
    // Depth 0 goes back to the time the wave needs straight across, 60 / 5.9 = 10.17 µs or
    // position 0.508, and not to the measured 5 µs at 0.25. Positions between the two have no
    // depth either, so the inverse is not unique at 0.
    EXPECT_NEAR(tofd.inverseAt(0), 2 * 30 / 5.9 / 20, 1e-12);
    EXPECT_NEAR(tofd.inverseAt(-3), 0.50847, 1e-5);
    // Negative depths are treated as depth 0.
    EXPECT_DOUBLE_EQ(tofd.inverseAt(-3), tofd.inverseAt(0));
    EXPECT_NEAR(tofd.slopeAt(1), 5.9 * 5.9 * 20 / (2 * 2 * deepest), 1e-9);
    // The slope has the depth as its divisor, so depth 0 needs an answer of its own.
    EXPECT_EQ(tofd.slopeAt(0.25), 0);
}

TEST(InterpolatorTest, tofdStartAfterTheLateralWaveGivesItsPositionForShallowDepths)
{
    const TOFDInterpolant late(20, 8, 5, 5, 60, 5.9, false);
    // 10.17 µs still lies after the start at 8 µs, so the usual answer holds: 2.17 / 20 is about
    // 0.108.
    EXPECT_DOUBLE_EQ(late.inverseAt(0), (2 * 30 / 5.9 - 8) / 20);
    // The depth-0 time lies before the start: the position of the measured lateral wave.
    const TOFDInterpolant later(20, 12, 5, 5, 60, 5.9, false);
    // Now 10.17 µs is before the start at 12 µs. The answer falls back to the measured wave at 5
    // µs, which gives -0.35, a position ahead of the window.
    EXPECT_DOUBLE_EQ(later.inverseAt(0), (5.0 - 12.0) / 20);
}

TEST(InterpolatorTest, tofdComparesItsFiguresWithinTheRealTolerance)
{
    const TOFDInterpolant tofd = pair();
    const TOFDInterpolant near(20 + 1e-10, 0, 5, 5, 60, 5.9, false);
    const TOFDInterpolant spaced(20, 0, 5, 5, 61, 5.9, false);
    const TOFDInterpolant converted = pair(true);
    EXPECT_TRUE(tofd.isEqual(&near));
    EXPECT_FALSE(tofd.isEqual(&spaced));
    // The conversion flag counts by itself, even while both would give the same depths in metric
    // units.
    EXPECT_FALSE(tofd.isEqual(&converted));
}

TEST(InterpolatorTest, tofdDepthsFollowTheUnitSystemOnlyWhenAsked)
{
    const TOFDInterpolant plain = pair();
    const TOFDInterpolant converted = pair(true);
    const double millimetres = plain.at(1);
    // Both interpolants already exist at this point, so the units must be looked up at each call
    // and not fixed on construction.
    setImperial(true);
    EXPECT_DOUBLE_EQ(plain.at(1), millimetres);
    // The factor is 1 / 25.4, millimetres to inches: 50.80 mm becomes about 2 inches. The inverse
    // then takes inches, and the slope scales the same way.
    EXPECT_DOUBLE_EQ(converted.at(1), millimetres * 0.03937007874015748);
    EXPECT_NEAR(converted.inverseAt(converted.at(1)), 1, 1e-12);
    EXPECT_DOUBLE_EQ(converted.slopeAt(1), plain.slopeAt(1) * 0.03937007874015748);
    // Needed for the tests that follow. The checks above are EXPECTs, so a failing one does not
    // skip this.
    setImperial(false);
    EXPECT_DOUBLE_EQ(converted.at(1), millimetres);
}

class InterpolatorScanTest : public ::testing::Test
{
protected:
    InterpolatorScanTest()
        : open(QStringLiteral("rulerFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    // Gives the configuration one probe and one scan of the named classes and returns that scan.
    Scan* only(const QString& probeClass, const QString& scanClass)
    {
        setUp(config, {probeClass}, {scanClass});
        return scanAt(config, 0);
    }

    // Must be declared before config, which refers into the opened file: members are initialised
    // in this order and destroyed in reverse.
    const OpenFile open;
    Config& config;
};

TEST_F(InterpolatorScanTest, setTofdRefusesMissingFilesScansAndOtherKindsWithoutChangingAnything)
{
    Scan* scan = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::Conventional"));
    Interpolator interpolator;
    interpolator.setLinear(Vector2d(0, 10), Vector2d(1, 110));
    // The copy shares the mapping, so comparing with it at the end shows that the refused calls
    // did not even install an equal one.
    const Interpolator before(interpolator);
    EXPECT_THROW(interpolator.setTOFD(QStringLiteral("noSuchFile"), scan->objectName(), false),
                 zor::param::ChildNotFoundException);
    EXPECT_THROW(interpolator.setTOFD(QStringLiteral("rulerFile"), QStringLiteral("noSuchScan"), false),
                 zor::param::ChildNotFoundException);
    // File and scan exist here, but the scan is a conventional one and has no pair of probes to
    // take figures from.
    EXPECT_THROW(interpolator.setTOFD(QStringLiteral("rulerFile"), scan->objectName(), false), zor::Exception);
    EXPECT_EQ(interpolator, before);
    EXPECT_EQ(interpolator.kind(), Interpolator::Linear);
}

TEST_F(InterpolatorScanTest, setTofdMapsTheTimesOfARealPairToDepths)
{
    setChecks(*open.file, false);
    setUp(config, {QStringLiteral("config::ProbeMono"), QStringLiteral("config::ProbeMono")},
          {QStringLiteral("config::TOFD")});
    auto* tofd = dynamic_cast<TOFD*>(scanAt(config, 0));
    ASSERT_NE(tofd, nullptr);
    {
        Transaction guard;
        pairForTofd(tofd, probeAt(config, 0), probeAt(config, 1));
        // The receiver 60 mm along the index axis from the transmitter.
        probeAt(config, 1)->wedgePos->indexOffset.setValue(zor::datatype::Position(60));
        tofd->stopPath.setValue(zor::datatype::TravelLength(120));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    double range = 0;
    double start = 0;
    double lateral = 0;
    double theoretical = 0;
    double spacing = 0;
    double velocity = 0;
    {
        // A second transaction, so that range, start and theoretical time are read after the
        // geometry above has been committed.
        Transaction guard;
        range = tofd->rangeTime.get().value();
        start = tofd->startTime.get().value();
        theoretical = tofd->theoreticalTimeLateralWave.get().value();
        // The measured lateral wave a little late, so that its correction shows.
        tofd->lateralWavePosition.setValue(zor::datatype::Lapse(theoretical + 0.5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Read back instead of reusing the value that was set, because the stored time is rounded
        // and the depth is later compared to 1e-9.
        lateral = tofd->lateralWavePosition.get().value();
        spacing = tofd->probeCenterSpacing.get().value();
        velocity = tofd->velocity.get().value();
    }
    ASSERT_GT(range, 0);
    ASSERT_GT(spacing, 0);
    ASSERT_GT(theoretical, 0);
    // Kept to three decimals.
    ASSERT_NEAR(lateral, theoretical + 0.5, 1e-3);

    Interpolator interpolator;
    interpolator.setTOFD(QStringLiteral("rulerFile"), tofd->objectName(), false);
    EXPECT_EQ(interpolator.kind(), Interpolator::TOFD);
    EXPECT_TRUE(interpolator.isTOFD());
    // The end of the window: its time less the lateral wave's lateness, over the two legs of the pair.
    const double tau = start + range - lateral + theoretical;
    const double depth = 0.5 * std::sqrt(velocity * velocity * tau * tau - spacing * spacing);
    // Also stops the test when the root has a negative argument, since NaN is not greater than 0.
    ASSERT_GT(depth, 0);
    EXPECT_NEAR(interpolator.map(1), depth, 1e-9);
    EXPECT_NEAR(interpolator.inverse(depth), 1, 1e-9);
    // The measured lateral wave lies at depth 0, and so does everything before it.
    EXPECT_NEAR(interpolator.map((lateral - start) / range), 0, 1e-6);
    EXPECT_EQ(interpolator.map(0), 0);
}

TEST_F(InterpolatorScanTest, curvedReadersAndTicksAnswerNothingForAnotherKind)
{
    Warnings warned;
    Interpolator interpolator;
    interpolator.setLinear(Vector2d(0, 0), Vector2d(1, 50));
    EXPECT_TRUE(interpolator.computeBigStickPos({0, 5, 10}).isEmpty());
    // An ASSERT, because the checks below index the first text.
    ASSERT_EQ(warned.texts().size(), 1);
    // The warning opens with the full signature of the member function, so changing its name,
    // parameters or constness changes the expected text as well.
    EXPECT_TRUE(warned.texts()[0].startsWith(
        QStringLiteral("QList<double> zor::interpolation::Interpolator::computeBigStickPos(const QList<double>&) "
                       "const ")));
    // Something must follow the signature, whatever its wording.
    EXPECT_GT(warned.texts()[0].size(),
              QStringLiteral("QList<double> zor::interpolation::Interpolator::computeBigStickPos(const "
                             "QList<double>&) const ")
                  .size());
    EXPECT_EQ(interpolator.curvedMaxDepth().value(), 0);
    EXPECT_EQ(interpolator.curvedStartPath(), 0);
    EXPECT_EQ(interpolator.curvedEndPath(), 0);
}

// The limits are passed in and overwritten. Full modes are halved to get one way, times are
// multiplied by the velocity, and the end is pulled back to the last sample: with 100 samples an
// end of 50 would become 99 * 0.5 = 49.5.
TEST_F(InterpolatorScanTest, scanPathLimitsGiveOneWayPathsUpToTheLastSample)
{
    Scan* scan = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::Conventional"));
    Transaction guard;
    const double velocity = scan->velocity.get().value();
    const double n = scan->bucketsPerBeam.get().value();
    ASSERT_GT(n, 1);
    const struct
    {
        zor::enums::TravelMode::E mode;
        double factor;
    } cases[] = {{zor::enums::TravelMode::HALF_PATH, 1},
                 {zor::enums::TravelMode::FULL_PATH, 0.5},
                 {zor::enums::TravelMode::HALF_TIME, velocity},
                 {zor::enums::TravelMode::FULL_TIME, velocity * 0.5}};
    for (const auto& c : cases) {
        // The mode is still uncommitted when scanPathLimits reads it, so both must stay within the
        // same transaction.
        scan->travelMode.setValue(zor::param::EnumValueOf<zor::enums::TravelMode>(c.mode));
        // Set afresh for each mode, as the call before has replaced both values.
        double start = 4;
        double end = 50;
        zor::interpolation::scanPathLimits(scan, start, end);
        EXPECT_DOUBLE_EQ(start, 4 * c.factor) << c.mode;
        EXPECT_DOUBLE_EQ(end, (n - 1) * (50 * c.factor / n)) << c.mode;
    }
    guard.validateAndCommitOrCancel();
}

TEST_F(InterpolatorScanTest, curvedDepthIsInstalledFromTheScansBeamAndWindow)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    Interpolator interpolator;
    EXPECT_THROW(interpolator.setCurvedDepth(Vector2d(0, 0), Vector2d(1, 50), QStringLiteral("rulerFile"),
                                             QStringLiteral("noSuchScan"), 0),
                 zor::param::ChildNotFoundException);
    // A negative law index is refused as well. After both failures the interpolator is still
    // empty, not half set up.
    EXPECT_THROW(interpolator.setCurvedDepth(Vector2d(0, 0), Vector2d(1, 50), QStringLiteral("rulerFile"),
                                             scan->objectName(), -1),
                 zor::Exception);
    EXPECT_TRUE(interpolator.isNull());

    interpolator.setCurvedDepth(Vector2d(0, 0), Vector2d(1, 50), QStringLiteral("rulerFile"), scan->objectName(), 0);
    EXPECT_TRUE(interpolator.isCurvedDepth());
    double start = 0;
    double end = 0;
    {
        Transaction guard;
        start = scan->startPath.get().value();
        end = scan->stopPath.get().value();
        // Turns the scan's window into one-way paths in place, the form in which the interpolator
        // is expected to hold them.
        zor::interpolation::scanPathLimits(scan, start, end);
    }
    EXPECT_DOUBLE_EQ(interpolator.curvedStartPath(), start);
    EXPECT_DOUBLE_EQ(interpolator.curvedEndPath(), end);
    // Mapping is the plain line between the two given points, even for this kind; the curvature
    // shows in the maximum depth and the tick positions.
    EXPECT_DOUBLE_EQ(interpolator.map(0.5), 25);
    // This kind offers no way back and answers 0 instead of 0.5.
    EXPECT_EQ(interpolator.inverse(25), 0);
    EXPECT_GE(interpolator.curvedMaxDepth().value(), 0);
}

TEST_F(InterpolatorScanTest, curvedDepthTakesThePipeWallAndTheBeamAngleOfTheChosenLaw)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    {
        Transaction guard;
        // Committed before setCurvedDepth is called, so that the wall and radius it takes from the
        // part are those of the pipe.
        shapePart(config, zor::enums::Part::Geometry::OUTSIDE_PIPE, 200, 10);
        guard.validateAndCommitOrCancel();
    }
    double thickness = 0;
    double radius = 0;
    double angle = 0;
    int laws = 0;
    {
        Transaction guard;
        // Thickness and radius are read from the part instead of assumed, so the expected figures
        // rest on what the configuration really holds.
        thickness = config.part().thickness.get().value();
        radius = config.part().radius.get().value();
        laws = scan->focalLawList.get().size();
        ASSERT_GT(laws, 0);
        // The last law is taken, so that mixing it up with the first can show wherever their
        // refracted angles differ.
        angle = scan->focalLawList.get()[laws - 1].tx.refractedAngle;
    }
    ASSERT_GT(radius, thickness);
    Interpolator interpolator;
    interpolator.setCurvedDepth(Vector2d(0, 0), Vector2d(1, 50), QStringLiteral("rulerFile"), scan->objectName(),
                                laws - 1);
    // A reference built directly from the wall, the radius and the law's angle; the interpolator
    // must agree with it on the maximum depth and on the path to a given depth.
    const zor::math::CurvedDepthInterpolant expected(thickness, radius, angle, 0, 0, Vector2d(0, 0), Vector2d(1, 50));
    EXPECT_DOUBLE_EQ(interpolator.curvedMaxDepth().value(), expected.maxDepth());
    const QList<double> ticks = interpolator.computeBigStickPos({0, 2, 4});
    ASSERT_EQ(ticks.size(), 3);
    EXPECT_DOUBLE_EQ(ticks[1], expected.pathOfDepth(2));
    EXPECT_DOUBLE_EQ(ticks[2], expected.pathOfDepth(4));
    // The index equals the number of laws, one past the last. The call must fail and leave the
    // earlier mapping in use, which the maximum depth below confirms.
    EXPECT_THROW(interpolator.setCurvedDepth(Vector2d(0, 0), Vector2d(1, 50), QStringLiteral("rulerFile"),
                                             scan->objectName(), laws),
                 zor::Exception);
    EXPECT_DOUBLE_EQ(interpolator.curvedMaxDepth().value(), expected.maxDepth());
}
