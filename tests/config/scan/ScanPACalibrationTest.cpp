/*
 * Checks how a phased array scan turns measured calibration curves into correction tables, from
 * raw echo offsets to the delay settings. A curve holds one point per beam; comparing it with the
 * expected sample or the reference amplitude gives a time or a gain for each law. The fixture
 * provides one sectorial scan, and its helpers set the window, the reference and the curve in
 * committed transactions before a test reads the tables in a new one. Further tests cover merging
 * with an earlier curve, beam zones, resetting, and loading from XML.
 */
#include "config/ConfigEnvironment.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "flc/DelaySettings.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::param::Transaction;
using Point = AngularCalibrationCurve::Point;
using Points = ScanPA::CurvePoints;
using Status = zor::enums::CalibrationStatus;
using Reference = zor::enums::wizard::ReferenceType;
using zor::datatype::Amplitude;
using zor::datatype::Length;
using zor::datatype::TravelLength;

namespace {

// A focal law whose window runs straight down from (x, 0) to (x, 50).
Point vertical(double x, quint32 offset, qint16 amplitude = 100)
{
    // The path is 50 long and starts at depth 0, so a reflector at depth d lies at the fraction d
    // / 50 of the window. Depth 20 with 100 samples is sample 40.
    Point p;
    p.angle = x;
    p.amplitude = amplitude;
    p.offset = offset;
    p.startPath = zor::math::Point3d(x, 0, 0);
    p.stopPath = zor::math::Point3d(x, 0, 50);
    return p;
}

// Sets up one probe and one sectorial scan for each test and keeps the scan pointer and its beam
// count at hand. The pointer holds only until the next setUp call, which builds the scans anew; a
// test that calls it has to fetch the scan again.
class ScanPACalibrationTest : public ::testing::Test
{
protected:
    ScanPACalibrationTest()
        : open(QStringLiteral("paCalibrationFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
        , m_logLevel(HLogger::runTimeLevel())
    {
        // The level is raised so that messages reach the tests that search the captured error
        // text. The former level was stored in the initialiser list, before this call, and the
        // destructor puts it back for the tests that follow.
        HLogger::setRunTimeLevel(HLogger::Trace);
        setChecks(*open.file, false);
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
        scan = static_cast<ScanPA*>(scanAt(config, 0));
        Transaction guard;
        beams = int(scan->beamQty.get().value());
    }
    ~ScanPACalibrationTest() override { HLogger::setRunTimeLevel(m_logLevel); }

    // The window: samples per beam, start path and range path.
    void window(unsigned samples, double start = 10, double range = 50)
    {
        // Start and range set where a radius falls: (radius - start) / range * samples. With the
        // default 10 and 50, the window covers paths 10 to 60. A failing ASSERT marks the test as
        // failed but returns only from this helper, not from the test.
        Transaction guard;
        scan->wedgeDelayBucketsPerBeam.setValue(BaseType<unsigned int>(samples));
        scan->wedgeDelayStartPath.setValue(TravelLength(start));
        scan->wedgeDelayRangePath.setValue(TravelLength(range));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    void reference(int type, double value)
    {
        Transaction guard;
        scan->wedgeDelayReferenceType.setValue(ReferenceTypeValue(Reference::E(type)));
        scan->wedgeDelayReference.setValue(Length(value));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // One vertical law per beam with the offsets given by the function of the law.
    template <class Offset>
    Points curve(Offset offset) const
    {
        // The law's number doubles as its x position, so the windows stand side by side and none
        // is equal to another. The offset is converted to an unsigned value, so the function given
        // must not return a negative one.
        Points points;
        for (int i = 0; i < beams; ++i)
            points.append(vertical(i, quint32(offset(i))));
        return points;
    }

    bool storeCurve(ScanPA::ACCurveParam& curve, const Points& points)
    {
        // Returns true only if the curve took the points and the commit passed. The commit stands
        // first in the condition, so it runs even when setValue changed nothing and the
        // transaction is always closed by it.
        Transaction guard;
        const bool changed = curve.setValue(points);
        return guard.validateAndCommitOrCancel() && changed;
    }

    // The reference amplitude 80 %, as its 16-bit code.
    qint16 referenceAmplitude80()
    {
        // Opens no transaction of its own, so the caller must have one open. A code of 32752
        // stands for 200 %, which makes 80 % the code 13100.8, rounded to 13101. Twice that,
        // 26202, still fits a signed 16-bit amplitude.
        scan->refAmplitude.setValue(Amplitude(80));
        return qint16(qRound(80 * 32752 * 0.005));
    }

    // One vertical law per beam, all with the amplitude.
    Points amplitudes(int amplitude) const
    {
        Points points = curve([](int) { return 0; });
        for (Point& p : points)
            p.amplitude = qint16(amplitude);
        return points;
    }

    double velocity() const
    {
        Transaction guard;
        return scan->velocity.get().value();
    }

    const OpenFile open;
    Config& config;
    ScanPA* scan = nullptr;
    int beams = 0;

private:
    const int m_logLevel;
};

QDomElement curveElement(QDomDocument& document, const QString& xml)
{
    // EXPECT is used because ASSERT needs a function returning void. The document belongs to the
    // caller, who keeps it for as long as the element is in use.
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    return document.documentElement();
}

} // namespace

TEST_F(ScanPACalibrationTest, aRadiusReferenceLiesAtTheSameFractionOfEveryWindow)
{
    ASSERT_GE(beams, 3);
    window(100, 10);
    reference(Reference::RADIUS, 35);
    Transaction guard;
    // Radius 35 in a window from 10 to 60 is (35 - 10) / 50 = 0.5, so sample 50 of 100 in each
    // law. The laws' own start and stop points play no part in a radius reference, unlike in a
    // depth reference.
    const QList<int> expected = scan->wedgeDelayCurve.expectedSamples(35, curve([](int) { return 0; }));
    ASSERT_EQ(expected.size(), beams);
    for (int sample : expected)
        EXPECT_EQ(sample, qRound(0.5 * 100));
    // Outside the window every law misses it.
    for (double outside : {65.0, 5.0}) {
        for (int sample : scan->wedgeDelayCurve.expectedSamples(outside, curve([](int) { return 0; })))
            EXPECT_EQ(sample, -1) << outside;
    }
}

TEST_F(ScanPACalibrationTest, aDepthReferenceNeedsEveryBeamToReachIt)
{
    window(100);
    reference(Reference::DEPTH_SDH, 20);
    Transaction guard;
    Points points = curve([](int) { return 0; });
    const QList<int> expected = scan->wedgeDelayCurve.expectedSamples(20, points);
    ASSERT_EQ(expected.size(), beams);
    EXPECT_EQ(expected.first(), 40);
    // One window ending above the reflector: no samples at all.
    points[1].stopPath = zor::math::Point3d(1, 0, 10);
    EXPECT_TRUE(scan->wedgeDelayCurve.expectedSamples(20, points).isEmpty());
}

TEST_F(ScanPACalibrationTest, samplesStayInsideTheWindow)
{
    // The first point lies at 49.9 / 50 * 100 = 99.8, which plain rounding would make 100, one
    // past the last index; the result has to be 99. The point (0, 0) counts as no hit although the
    // segment starts there, and 25 of 50 gives sample 50.
    const QVector<QLineF> segments{QLineF(0, 0, 0, 50), QLineF(0, 0, 0, 50), QLineF(0, 0, 0, 50)};
    const QVector<QPointF> points{QPointF(0, 49.9), QPointF(0, 0), QPointF(0, 25)};
    EXPECT_EQ(scan->samplesFromIntersections(segments, points, 100), (QList<int>{99, -1, 50}));
    // No samples: every expected sample is outside.
    EXPECT_EQ(scan->samplesFromIntersections(segments, {QPointF(0, 25)}, 0), (QList<int>{-1, -1, -1}));
}

TEST_F(ScanPACalibrationTest, depthHelpersGiveCrossingsOrTheNearestEnd)
{
    // Depth is the y coordinate. The first segment crosses 10 halfway, at x = 5; the second ends
    // above it at 5, and the third starts below it at 30.
    const QVector<QLineF> segments{QLineF(0, 0, 10, 20), QLineF(0, 0, 0, 5), QLineF(0, 30, 0, 40)};
    // Segments without a crossing are left out, so positions in this list do not match the
    // segments. The variant with the nearest end returns one point for each segment and keeps the
    // positions.
    const QVector<QPointF> crossings = scan->depthIntersections(segments, 10);
    ASSERT_EQ(crossings.size(), 1);
    EXPECT_NEAR(crossings.first().x(), 5, 1e-9);
    EXPECT_NEAR(crossings.first().y(), 10, 1e-9);
    const QVector<QPointF> nearest = scan->depthIntersectionsOrNearestEnd(segments, 10);
    ASSERT_EQ(nearest.size(), 3);
    EXPECT_EQ(nearest.at(1), QPointF(0, 5));
    EXPECT_EQ(nearest.at(2), QPointF(0, 30));
}

TEST_F(ScanPACalibrationTest, wedgeDelayTableHoldsTheTimeOfEachEchoShift)
{
    window(100, 10, 50);
    reference(Reference::RADIUS, 35);
    const double v = velocity();
    ASSERT_GT(v, 0);
    // Expected at sample 50 in every window: on time, then 7 samples late.
    for (const int offset : {50, 57}) {
        {
            Transaction guard;
            scan->wedgeDelayCurve.clear();
            scan->wedgeDelayCurve.setValue(curve([offset](int) { return offset; }));
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << offset;
        }
        Transaction guard;
        const QList<zor::datatype::Lapse>& table = scan->wedgeDelayCorrection.get();
        ASSERT_EQ(table.size(), beams) << offset;
        for (int i = 0; i < beams; ++i)
            EXPECT_NEAR(table.at(i).value(), (offset - 50) / 100.0 * 50 / v, 1e-9) << offset << " law " << i;
    }
}

TEST_F(ScanPACalibrationTest, aLinearShiftGivesALinearTable)
{
    window(1000, 10, 50);
    reference(Reference::RADIUS, 35);
    const double v = velocity();
    {
        Transaction guard;
        // With 1000 samples the expected sample is 500, so law i is shifted by 3 * i - 100. Law 0
        // gives -5 / v and law 34 is the first with a positive value: early echoes must keep their
        // negative sign in the table.
        scan->wedgeDelayCurve.setValue(curve([](int i) { return 400 + 3 * i; }));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    const QList<zor::datatype::Lapse>& table = scan->wedgeDelayCorrection.get();
    ASSERT_EQ(table.size(), beams);
    for (int i = 0; i < beams; ++i)
        EXPECT_NEAR(table.at(i).value(), (3.0 * i - 100) / 1000 * 50 / v, 1e-9) << i;
}

TEST_F(ScanPACalibrationTest, aLawThatMissesTheReferenceFailsTheTableByItsNumber)
{
    window(100, 10, 50);
    // The window ends at 60, so no law reaches 65. The curve can still be committed; the failure
    // shows when the table is read.
    reference(Reference::RADIUS, 65);
    {
        Transaction guard;
        scan->wedgeDelayCurve.setValue(curve([](int) { return 50; }));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    // The table is read before it is validated. One failing law leaves the table empty rather than
    // partly filled, and the text counts laws from 1, so index 0 is reported as FL 1.
    EXPECT_TRUE(scan->wedgeDelayCorrection.get().isEmpty());
    QString reason = QStringLiteral("");
    EXPECT_EQ(scan->wedgeDelayCorrection.validate(reason), 0);
    EXPECT_EQ(reason,
              QStringLiteral("Wedge Delay Correction Table of %1: FL 1 doesn't intersect").arg(scan->uiNameShort()));
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, anEchoOutsideTheWindowFailsTheTableInsteadOfOverflowingTheDelays)
{
    window(100, 10, 50);
    reference(Reference::RADIUS, 35);
    {
        Transaction guard;
        // Only the law at index 2 has no echo, and it is named as FL 3. The marker value must
        // never enter the calculation as an offset, since it would turn into a huge delay.
        scan->wedgeDelayCurve.setValue(
            curve([](int i) { return i == 2 ? ScanPA::WedgeDelayCurve::noIntersection : 50u; }));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_TRUE(scan->wedgeDelayCorrection.get().isEmpty());
    EXPECT_EQ(scan->wedgeDelayCorrection.failureText(),
              QStringLiteral("Wedge Delay Correction Table of %1: FL 3 doesn't intersect").arg(scan->uiNameShort()));
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, anUnreachedDepthOrNoWindowGiveAnEmptyTable)
{
    // The vertical laws end at depth 50, so none of them reaches 60.
    reference(Reference::DEPTH_SDH, 60);
    window(100);
    {
        Transaction guard;
        scan->wedgeDelayCurve.setValue(curve([](int) { return 50; }));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        // Here the table is invalid but has no text, because an unreached depth gives no list of
        // samples and so no single law to name. An empty table alone does not tell this case from
        // the one without samples; isValid does.
        EXPECT_TRUE(scan->wedgeDelayCorrection.get().isEmpty());
        EXPECT_FALSE(scan->wedgeDelayCorrection.isValid());
        EXPECT_TRUE(scan->wedgeDelayCorrection.failureText().isEmpty());
    }
    // Without samples the table is empty and sound.
    window(0);
    Transaction guard;
    EXPECT_TRUE(scan->wedgeDelayCorrection.get().isEmpty());
    EXPECT_TRUE(scan->wedgeDelayCorrection.isValid());
}

TEST_F(ScanPACalibrationTest, theDelaysTakeOneCorrectionPerLaw)
{
    window(100, 10, 50);
    reference(Reference::RADIUS, 35);
    {
        Transaction guard;
        zor::flc::DelaySettings settings;
        // Without a curve the call still succeeds and simply leaves the corrections empty. Once a
        // curve is stored, the same call must give one correction per beam: 60 against 50 is 10
        // samples, or a path of 5 divided by the velocity.
        ASSERT_TRUE(scan->fillDelayStructs(settings));
        EXPECT_TRUE(settings.wedgeDelayCorrections.isEmpty());
        scan->wedgeDelayCurve.setValue(curve([](int) { return 60; }));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    zor::flc::DelaySettings settings;
    ASSERT_TRUE(scan->fillDelayStructs(settings));
    ASSERT_EQ(settings.wedgeDelayCorrections.size(), beams);
    EXPECT_NEAR(settings.wedgeDelayCorrections.first(), 10.0 / 100 * 50 / velocity(), 1e-9);
}

TEST_F(ScanPACalibrationTest, sensitivityTableBringsEachEchoToTheReference)
{
    {
        Transaction guard;
        scan->refAmplitude.setValue(Amplitude(50));
        Points points = curve([](int) { return 0; });
        // Code 16376 is half of 32752 and so 100 %. Against a reference of 50 % that gives 20 *
        // log10(0.5) = -6.02 dB.
        points[0].amplitude = 16376;
        // Zero and negative amplitudes have no logarithm, so these laws get a gain of 0 and do not
        // make the table fail.
        points[1].amplitude = 0;
        points[2].amplitude = -5;
        scan->sensitivityCurve.setValue(points);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        const QList<zor::datatype::Gain>& table = scan->sensitivityCorrection.get();
        ASSERT_EQ(table.size(), beams);
        EXPECT_NEAR(table.at(0).value(), -6.0206, 1e-4);
        EXPECT_EQ(table.at(1).value(), 0);
        EXPECT_EQ(table.at(2).value(), 0);
        // The other laws keep amplitude code 100, about 0.61 %, which needs roughly 38.3 dB to
        // reach the reference.
        EXPECT_NEAR(table.at(3).value(), 20 * std::log10(50 / (100 * 200.0 / 32752)), 1e-9);
    }
    // A reference of 0 % has no finite gain.
    Transaction guard;
    scan->refAmplitude.setValue(Amplitude(0));
    EXPECT_TRUE(scan->sensitivityCorrection.get().isEmpty());
    EXPECT_FALSE(scan->sensitivityCorrection.isValid());
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, toleranceEdgesStayInsideTheirLimits)
{
    // One struct serves both loops, first for lengths and then for amplitudes in percent. The low
    // edge is the reference minus the tolerance but at least 0; the high edge is their sum, held
    // to 32000 or to 100. So 0.5 with tolerance 1 starts at 0 instead of -0.5, and 97 with
    // tolerance 5 ends at 100 instead of 102.
    struct Case
    {
        double reference;
        double tolerance;
        double low;
        double high;
    };
    for (const Case& c : {Case{15, 1, 14, 16}, Case{0.5, 1, 0, 1.5}, Case{31999.5, 1, 31998.5, 32000}}) {
        Transaction guard;
        scan->wedgeDelayReference.setValue(Length(c.reference));
        scan->wedgeDelayTolerance.setValue(Length(c.tolerance));
        EXPECT_DOUBLE_EQ(scan->wedgeDelayToleranceAdjLow.get().value(), c.low) << c.reference;
        EXPECT_DOUBLE_EQ(scan->wedgeDelayToleranceAdjHi.get().value(), c.high) << c.reference;
        // Cancelling after each case lets the next one start from the same committed values.
        guard.cancel();
    }
    for (const Case& c : {Case{80, 5, 75, 85}, Case{97, 5, 92, 100}, Case{98, 5, 93, 100}, Case{3, 5, 0, 8}}) {
        Transaction guard;
        scan->refAmplitude.setValue(Amplitude(c.reference));
        scan->sensitivityAmplitudeTolerance.setValue(Amplitude(c.tolerance));
        EXPECT_DOUBLE_EQ(scan->sensitivityAmpToleranceAdjLow.get().value(), c.low) << c.reference;
        EXPECT_DOUBLE_EQ(scan->sensitivityAmpToleranceAdjHi.get().value(), c.high) << c.reference;
        guard.cancel();
    }
}

TEST_F(ScanPACalibrationTest, sensitivityMergeCombinesOnlyInsideTheRange)
{
    Transaction guard;
    const qint16 refCode = referenceAmplitude80();
    Points current = amplitudes(8000);
    Points fresh = amplitudes(2 * refCode);
    fresh[1].amplitude = refCode;
    scan->sensitivityCurve.setValue(current);
    // The arguments are the first beam and a count, so beams 1 and 2 are merged. A merged
    // amplitude is current * fresh / reference: 8000 * 26202 / 13101 = 16000 for beam 2. Beams 0
    // and 3 keep 8000 although their fresh values are also twice the reference.
    const Points merged = scan->sensitivityCurve.mergedPointsInRange(fresh, 1, 2);
    ASSERT_EQ(merged.size(), beams);
    EXPECT_EQ(merged.at(0).amplitude, 8000);
    // Equal to the reference: nothing to correct.
    EXPECT_EQ(merged.at(1).amplitude, 8000);
    // Twice the reference: twice as much.
    EXPECT_NEAR(merged.at(2).amplitude, 16000, 2);
    EXPECT_EQ(merged.at(3).amplitude, 8000);
    EXPECT_EQ(merged.at(2).offset, 0u);
    // The fresh law 2 starts at (2, 0, 0), but a merged sensitivity point does not carry the path
    // over.
    EXPECT_EQ(merged.at(2).startPath, Point::origin());
    // A range past the end stays inside the lists.
    EXPECT_EQ(scan->sensitivityCurve.mergedPointsInRange(fresh, beams - 1, 100).size(), beams);
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, sensitivityMergeCombinesOnlyTheZonesBeams)
{
    Transaction guard;
    const qint16 refCode = referenceAmplitude80();
    Points current = amplitudes(8000);
    Points fresh = amplitudes(2 * refCode);
    scan->sensitivityCurve.setValue(current);
    // Start 3 and range 2 select beams 3 and 4. mergedPoints takes its range from the sensitivity
    // zone by itself, where mergedPointsInRange is told it by the caller.
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(3));
    scan->sensitivityZoneBeamRange.setValue(BaseType<unsigned int>(2));
    // Another zone's beams change nothing here.
    scan->wedgeDelayZoneBeamStart.setValue(zor::datatype::Index(10));
    const Points merged = scan->sensitivityCurve.mergedPoints(fresh);
    ASSERT_EQ(merged.size(), beams);
    for (int i = 0; i < beams; ++i) {
        if (i == 3 || i == 4)
            EXPECT_NEAR(merged.at(i).amplitude, 16000, 2) << i;
        else
            EXPECT_EQ(merged.at(i).amplitude, 8000) << i;
    }
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, zoneBeamsAreTheZonesAsShownKeptInsideTheCurve)
{
    Transaction guard;
    // The counts below are worked out for 71 beams. A zone starting at 60 has 71 - 60 = 11 of them
    // left, however large its stored range is.
    ASSERT_EQ(beams, 71);
    scan->sensitivityZoneBeamStart.setValue(zor::datatype::Index(60));
    scan->wedgeDelayZoneBeamStart.setValue(zor::datatype::Index(5));
    scan->wedgeDelayZoneBeamRange.setValue(BaseType<unsigned int>(7));
    scan->tcgWizardZoneBeamStart.setValue(zor::datatype::Index(2));
    scan->tcgWizardZoneBeamRange.setValue(BaseType<unsigned int>(1));
    // Each case gives the zone's name, the number of points in the curve, and the first beam and
    // count expected. The first beam is held to the curve's length: start 60 on 10 points gives 10
    // with a count of 0. A negative number of points counts as none.
    const struct
    {
        const char* zone;
        int points;
        int first;
        int count;
    } cases[] = {
        {"sensitivity", 71, 60, 11}, // the stored 1024 as the scan shows it
        {"wedgeDelay", 71, 5, 7},    {"tcgWizard", 71, 2, 1}, {"wedgeDelay", 8, 5, 3}, // a shorter curve cuts the zone
        {"sensitivity", 10, 10, 0}, // a zone past the curve holds nothing
        {"dac", 71, 0, 71},         // no such zone: the whole curve
        {"wedgeDelay", -3, 0, 0},
    };
    for (const auto& c : cases) {
        // Both start at -1, which no case expects, so a call that leaves them unwritten is
        // noticed.
        int first = -1;
        int count = -1;
        scan->zoneBeams(QLatin1String(c.zone), c.points, first, count);
        EXPECT_EQ(first, c.first) << c.zone << " " << c.points;
        EXPECT_EQ(count, c.count) << c.zone << " " << c.points;
    }
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, wedgeDelayMergeAddsTheCurrentShiftWithoutWrapping)
{
    window(100, 10, 50);
    reference(Reference::RADIUS, 35);
    ASSERT_TRUE(storeCurve(scan->wedgeDelayCurve, curve([](int i) { return i == 0 ? 10 : 53; })));
    Transaction guard;
    // Expected 50 everywhere: the current shifts are -40 and 3.
    const Points merged = scan->wedgeDelayCurve.mergedPoints(curve([](int) { return 20; }));
    ASSERT_EQ(merged.size(), beams);
    EXPECT_EQ(merged.at(0).offset, 0u);
    EXPECT_EQ(merged.at(1).offset, 23u);
    // A list of another length changes nothing.
    EXPECT_FALSE(scan->wedgeDelayCurve.setValue(Points{vertical(0, 1)}));
    EXPECT_EQ(scan->wedgeDelayCurve.get().size(), beams);
    // An empty curve takes nothing from an empty list.
    scan->wedgeDelayCurve.clear();
    EXPECT_FALSE(scan->wedgeDelayCurve.setValue(Points()));
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, aResetStatusEmptiesCurveTableAndDelayCorrections)
{
    window(100, 10, 50);
    reference(Reference::RADIUS, 35);
    ASSERT_TRUE(storeCurve(scan->wedgeDelayCurve, curve([](int) { return 55; })));
    {
        Transaction guard;
        // The status is set after the curve has been stored, so the reset below starts from a
        // complete, accepted calibration with a full table.
        scan->wedgeDelayCalStatus->setValue(CalibrationStatusValue(Status::ACCEPTED));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        Transaction read;
        ASSERT_EQ(scan->wedgeDelayCorrection.get().size(), beams);
    }
    {
        Transaction guard;
        // The calibration is valid only for the focal laws it was measured with. Changing the
        // focal distance resets the status, and with it go the curve, the table and the
        // corrections in the delay settings.
        scan->focalDistance.setValue(Length(44));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_EQ(int(scan->wedgeDelayCalStatus->get().value()), Status::NONE);
    EXPECT_TRUE(scan->wedgeDelayCurve.get().isEmpty());
    EXPECT_TRUE(scan->wedgeDelayCorrection.get().isEmpty());
    zor::flc::DelaySettings settings;
    ASSERT_TRUE(scan->fillDelayStructs(settings));
    EXPECT_TRUE(settings.wedgeDelayCorrections.isEmpty());
}

TEST_F(ScanPACalibrationTest, curveElementsLoadOnlyWellFormedPointsOfTheSameScanKind)
{
    const QString point = QStringLiteral("<point><amplitude>12</amplitude><offset>3</offset></point>");
    // The field points is the number expected after loading, and logged is a text that must appear
    // in the error output. A null there means the output is not looked at.
    struct Case
    {
        const char* name;
        QString body;
        QString kind;
        int points;
        const char* logged;
    };
    // An empty point is dropped on its own, but a foreign tag or an XML comment among the children
    // rejects the whole curve, even when good points stand before it. A kind that is missing or
    // differs from the sectorial scan gives no points either. Tag names match in capitals too.
    const Case cases[] = {
        {"two points", point + point, QStringLiteral("Sectorial"), 2, nullptr},
        {"capital tag", QStringLiteral("<POINT><amplitude>1</amplitude></POINT>"), QStringLiteral("Sectorial"), 1,
         nullptr},
        {"null points dropped", point + QStringLiteral("<point/>"), QStringLiteral("Sectorial"), 1, nullptr},
        {"another kind", point, QStringLiteral("Linear"), 0, nullptr},
        {"no kind", point, QString(), 0, nullptr},
        {"another tag", point + QStringLiteral("<dot/>"), QStringLiteral("Sectorial"), 0,
         "Error parsing calibration curve XML element at line: 1"},
        {"a comment", point + QStringLiteral("<!-- x -->") + point, QStringLiteral("Sectorial"), 0,
         "Error parsing calibration curve XML element at line: 1"},
    };
    for (const Case& c : cases) {
        QDomDocument document;
        const QString kind = c.kind.isNull() ? QString() : QStringLiteral(" originalScanType=\"%1\"").arg(c.kind);
        const QDomElement element =
            curveElement(document, QStringLiteral("<sensitivityCurve%1>%2</sensitivityCurve>").arg(kind, c.body));
        ErrorStreamCapture errors;
        Transaction guard;
        // The scan starts with an accepted curve of one point per beam, so the sizes show that
        // loading replaces the old points instead of merging with them. The status goes back to
        // NONE even when the load succeeds.
        scan->sensitivityCalStatus->setValue(CalibrationStatusValue(Status::ACCEPTED));
        scan->sensitivityCurve.setValue(curve([](int) { return 1; }));
        scan->sensitivityCurve.fromElement(element);
        EXPECT_EQ(scan->sensitivityCurve.get().size(), c.points) << c.name;
        EXPECT_EQ(int(scan->sensitivityCalStatus->get().value()), Status::NONE) << c.name;
        if (c.logged)
            EXPECT_NE(errors.text().find(c.logged), std::string::npos) << c.name << ": " << errors.text();
        guard.cancel();
    }
    ErrorStreamCapture errors;
    Transaction guard;
    scan->sensitivityCurve.setValue(curve([](int) { return 1; }));
    // A null element has no position in a document, and Qt reports its line as -1, which is where
    // the number in the message comes from. The old curve is emptied here too.
    scan->sensitivityCurve.fromElement(QDomElement());
    EXPECT_TRUE(scan->sensitivityCurve.get().isEmpty());
    EXPECT_NE(errors.text().find("Error parsing sensivity curve XML element at line -1"), std::string::npos)
        << errors.text();
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, acceptedCurvesComeBackThroughTheSavedConfiguration)
{
    window(100, 10, 50);
    reference(Reference::RADIUS, 35);
    // The offsets run 50, 51, 52 and repeat, so points stored in the wrong order would not compare
    // equal.
    ASSERT_TRUE(storeCurve(scan->wedgeDelayCurve, curve([](int i) { return 50 + i % 3; })));
    ASSERT_TRUE(storeCurve(scan->sensitivityCurve, curve([](int) { return 1; })));
    {
        Transaction guard;
        scan->wedgeDelayCalStatus->setValue(CalibrationStatusValue(Status::ACCEPTED));
        scan->sensitivityCalStatus->setValue(CalibrationStatusValue(Status::PARTIAL));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Held by value, because the scan and its curve are replaced before the comparison.
    Points stored;
    {
        Transaction guard;
        stored = scan->wedgeDelayCurve.get();
    }
    const QByteArray saved = savedXml(config);
    setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
    ASSERT_TRUE(applyXml(saved, config));
    // setUp and the loading have replaced the scans, so the pointer from the constructor must not
    // be used any more.
    scan = static_cast<ScanPA*>(scanAt(config, 0));
    Transaction guard;
    EXPECT_EQ(scan->wedgeDelayCurve.get(), stored);
    EXPECT_EQ(scan->sensitivityCurve.get().size(), beams);
    EXPECT_EQ(int(scan->wedgeDelayCalStatus->get().value()), Status::ACCEPTED);
    EXPECT_EQ(int(scan->sensitivityCalStatus->get().value()), Status::PARTIAL);
    EXPECT_EQ(scan->wedgeDelayCorrection.get().size(), beams);
}

TEST_F(ScanPACalibrationTest, versionOneCurvesWereStoredAsCorrectionsAndAcceptedWhenComplete)
{
    ASSERT_TRUE(storeCurve(scan->sensitivityCurve, curve([](int) { return 1; })));
    ASSERT_TRUE(storeCurve(scan->wedgeDelayCurve, curve([](int) { return 1; })));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(savedXml(config)));
    // Turns a freshly saved scan into the old form by setting the version to 1 and renaming both
    // curve elements. The old tag names are those of today's computed tables, yet their content
    // has to be read as curves.
    QDomElement element = document.documentElement().firstChildElement(QStringLiteral("scans")).firstChildElement();
    ASSERT_FALSE(element.isNull());
    element.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
    element.firstChildElement(QStringLiteral("sensitivityCurve")).setTagName(QStringLiteral("sensitivityCorrection"));
    QDomElement wedge = element.firstChildElement(QStringLiteral("wedgeDelayCurve"));
    wedge.setTagName(QStringLiteral("wedgeDelayCorrection"));
    // One point short: not a complete calibration.
    wedge.removeChild(wedge.lastChild());
    Transaction guard;
    scan->fromElement(element);
    // A complete list, one point per beam, is taken over and counts as accepted, since the status
    // follows from completeness. The list that is one point short is dropped entirely and its
    // status stays NONE.
    EXPECT_EQ(scan->sensitivityCurve.get().size(), beams);
    EXPECT_EQ(int(scan->sensitivityCalStatus->get().value()), Status::ACCEPTED);
    EXPECT_TRUE(scan->wedgeDelayCurve.get().isEmpty());
    EXPECT_EQ(int(scan->wedgeDelayCalStatus->get().value()), Status::NONE);
    guard.cancel();
}

TEST_F(ScanPACalibrationTest, aPipeRefusesAThicknessReferenceAndNamesFollowTheType)
{
    {
        Transaction guard;
        // Before the part changes, thickness is a valid reference and the names speak of depth.
        // Committing the new geometry switches the type to radius by itself, and the names of
        // reference and tolerance follow it.
        scan->wedgeDelayReferenceType.setValue(ReferenceTypeValue(Reference::THICKNESS));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        EXPECT_EQ(scan->wedgeDelayReference.uiNameShort(), QStringLiteral("Reference Depth"));
        EXPECT_EQ(scan->wedgeDelayTolerance.uiNameShort(), QStringLiteral("Tolerance Depth"));
    }
    {
        Transaction guard;
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_EQ(int(scan->wedgeDelayReferenceType.get().value()), Reference::RADIUS);
    EXPECT_EQ(scan->wedgeDelayReference.uiNameShort(), QStringLiteral("Reference Path"));
    EXPECT_EQ(scan->wedgeDelayTolerance.uiNameLong(), QStringLiteral("Tolerance Path"));
    // On this part a stored thickness and an unknown word both end as radius, while a depth
    // reference is taken as stored. It comes last because the three loads share one open
    // transaction, so the first two start from radius.
    for (const char* stored : {"Thickness", "Sideways", "Depth SDH"}) {
        QDomDocument document;
        const QDomElement element = curveElement(
            document, QStringLiteral("<wedgeDelayReferenceType leafValue=\"%1\"/>").arg(QLatin1String(stored)));
        scan->wedgeDelayReferenceType.fromElement(element);
        EXPECT_EQ(scan->wedgeDelayReferenceType.get().toString(), QLatin1String(stored) == QLatin1String("Depth SDH")
                                                                      ? QStringLiteral("Depth SDH")
                                                                      : QStringLiteral("Radius"))
            << stored;
    }
}
