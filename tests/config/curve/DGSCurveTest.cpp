/*
 * Computes DGS curves, sub-levels and reference echoes for a probe with round numbers and compares
 * them with values worked out by hand from the diagram. A reflector size selects a diagram row and
 * a path in near fields selects a column; the gain found there leads to the probe sensitivity and
 * to the amplitudes of the main curve. Results go back into the scan's parameters, so the tests
 * run inside a transaction when they read them. Refusals come as a return value and usually a
 * queued message, which the fixture collects through its own presenter. The list tests then check
 * when a new registration level rebuilds the curves.
 */
#include "config/CurveTestKit.h"

#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DGSCurve.h"
#include "config/curve/DgsCurveData.h"
#include "config/curve/DgsDiagram.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/ProbeTestKit.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Point = Curve::Point;
using RefType = zor::enums::Scan::DGSRefType;
using Queue = zor::gui::MessageQueue;
using Shown = std::pair<int, QString>;

namespace {

class RecordingPresenter : public zor::gui::MessagePresenter
{
public:
    QObject* activeModalDialog() const override { return nullptr; }
    // Answers at once with Ok and keeps just the icon and the text, so no dialog opens and the
    // tests can compare messages as pairs.
    int present(int icon, const QString& text, const QString& /*title*/, const QString& /*details*/) override
    {
        shown.push_back({icon, text});
        return Queue::Ok;
    }
    std::vector<Shown> shown;
};

// A probe effective diameter of 10 mm at 5 MHz (test-block velocity 5, near field 25 mm), zero 0, 5.9 mm/us in
// the part; the near field in the part is then 100 * 5 / (4 * 5.9) mm.
class DgsScanTest : public CurveScanTest
{
protected:
    explicit DgsScanTest(const QString& scanClass = QStringLiteral("config::Conventional"))
        : CurveScanTest(scanClass)
    {
        // The effective diameter follows from the near field: the square root of 4 * 25 mm * 5
        // mm/us / 5 MHz is 10 mm. With this diameter a reflector size in mm is ten times its ratio
        // to the probe.
        commit([&] {
            probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(5e6));
            scan->dgsTbVel.setValue(zor::datatype::Velocity(5));
            scan->dgsNFL.setValue(zor::datatype::Length(25));
            scan->delayOffset.setValue(zor::datatype::Lapse(0));
            config.part().longWaveVelocity.setValue(zor::datatype::Velocity(5.9));
        });
        Transaction guard;
        EXPECT_NEAR(scan->dgsPED.get().value(), 10, 1e-12);
        EXPECT_DOUBLE_EQ(scan->velocity.get().value(), 5.9);
        // Works out to about 21.19 mm. The tests give distances as multiples of this length.
        nearField = 100 * 5e6 / (4e6 * 5.9);
        Queue::setPresenter(&presenter);
        // Throws away whatever the set-up itself has queued, so that a test sees its own messages.
        messages();
    }
    // What a test leaves queued would show in the next one.
    ~DgsScanTest() override
    {
        messages();
        // The queue holds a pointer to a member of this fixture, which has to be withdrawn before
        // the member is destroyed.
        Queue::setPresenter(nullptr);
    }

    // Lets the event loop run a few rounds, as messages are shown from there and not at the call
    // that queued them. What was shown is returned and forgotten, so a second call gives just the
    // messages since the first.
    std::vector<Shown> messages()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        std::vector<Shown> all = presenter.shown;
        presenter.shown.clear();
        return all;
    }

    double value(const zor::param::Param& p) const
    {
        Transaction guard;
        return p.value().toDouble();
    }

    // Equal attenuations in the block and the part, and a registration level.
    void setAttenuationsAndLevel(double attenuation, double level)
    {
        commit([&] {
            scan->dgsTbAtt.setValue(zor::datatype::GainPerLength(attenuation));
            config.part().dgsMatAtt.setValue(zor::datatype::GainPerLength(attenuation));
            scan->dgsRegLevel.setValue(zor::datatype::Length(level));
        });
    }

    RecordingPresenter presenter;
    // The near field length in the part, in mm, set by the constructor.
    double nearField = 0;
};

// One curve of a conventional scan of 4000 samples (about 118 mm, 5.6 near fields).
class DGSCurveTest : public DgsScanTest
{
protected:
    DGSCurveTest()
        : dgsData(new zor::DgsCurveData(scan))
        , curve(0, dgsData, nullptr)
    {
        setSamples(4000);
    }

    void setReference(RefType::E type, double size)
    {
        commit([&] {
            scan->dgsRefType.setValue(zor::param::EnumValueOf<RefType>(type));
            scan->dgsRefSize.setValue(zor::datatype::Length(size));
        });
    }

    // The result is a whole sample, so its path differs a little from the distance asked for.
    // Tests that compare to 1e-9 therefore take the path back from the sample instead of using the
    // distance.
    int sampleAtDistance(double x) { return dgsData->sampleAtPath(x * nearField); }

    double sensitivity() { return value(scan->dgsProbeSensitivity); }

    // Declared before the curve, which is constructed from it; members are initialised in the
    // order of their declaration.
    QSharedPointer<zor::DgsCurveData> dgsData;
    DGSCurve curve;
};

} // namespace

// ---- Diagram positions

TEST_F(DGSCurveTest, reflectorSizesMapToDiagramRowsWithinTheDiagram)
{
    // With the 10 mm diameter a row is 0.25 mm of reflector size: 2.125 is row 8.5 and 9.5 is row
    // 38, the last. Size 0 is row 0, the back wall. Sizes between 0 and the first reflector row,
    // such as 0.24, are refused like those beyond the last.
    EXPECT_DOUBLE_EQ(curve.diagramRow(0), 0);
    EXPECT_DOUBLE_EQ(curve.diagramRow(0.25), 1.0);
    EXPECT_DOUBLE_EQ(curve.diagramRow(9.5), 38.0);
    EXPECT_DOUBLE_EQ(curve.gainAtOneNearField(9.5), 2.4);
    EXPECT_NEAR(curve.gainAtOneNearField(2.125), 18.1 + (16.4 - 18.1) * 0.5, 1e-9) << "between rows 8 and 9";
    EXPECT_TRUE(messages().empty());
    for (double refused : {9.6, 0.24}) {
        EXPECT_EQ(curve.diagramRow(refused), -1);
        EXPECT_EQ(messages(),
                  (std::vector<Shown>{{Queue::Critical, QStringLiteral("Reference reflector is out of range.")}}));
    }
    EXPECT_DOUBLE_EQ(curve.gainAtOneNearField(9.6), 0);
}

TEST_F(DGSCurveTest, aTooSmallEffectiveDiameterIsToldWithoutAndWithAFullStop)
{
    // The diameter goes with the root of the near field, so 1e-6 mm gives 0.002 mm, below the
    // limit of 0.01.
    commit([&] { scan->dgsNFL.setValue(zor::datatype::Length(1e-6)); });
    Transaction guard;
    ASSERT_LT(scan->dgsPED.get().value(), 0.01);
    EXPECT_EQ(curve.diagramRow(1), -1);
    EXPECT_EQ(curve.diagramColumn(50, false), -1);
    // The single message comes from diagramRow; diagramColumn was called with its report flag off
    // and returned -1 without a word.
    EXPECT_TRUE(messages().size() == 1u) << "silent without report";
    EXPECT_EQ(curve.diagramColumn(50, true), -1);
    EXPECT_EQ(messages(),
              (std::vector<Shown>{
                  {Queue::Critical, QStringLiteral("Probe Effective Diameter (PED) is too small (< 0.01).")}}));
    EXPECT_EQ(curve.diagramRow(1), -1);
    EXPECT_EQ(messages(),
              (std::vector<Shown>{
                  {Queue::Critical, QStringLiteral("Probe Effective Diameter (PED) is too small (< 0.01)")}}));
}

TEST_F(DGSCurveTest, pathsAndNearFieldDistancesConvertBothWays)
{
    // The conversion itself has no limits and takes 0 and 250 as well. It is the column lookup
    // that accepts just 0.7 to 100 near fields.
    for (double x : {0.0, 0.7, 1.0, 3.3, 55.5, 100.0, 250.0})
        EXPECT_NEAR(curve.distanceOfPath(curve.pathOfDistance(x)), x, 1e-12) << x;
    EXPECT_NEAR(curve.pathOfDistance(1), nearField, 1e-12);
    // The columns run from 0 at 0.7 near fields to 43 at 100, which makes 44. One near field is
    // column 3, and 1.05 lies halfway to column 4.
    EXPECT_NEAR(curve.diagramColumn(curve.pathOfDistance(100), true), 43.0, 1e-9);
    EXPECT_NEAR(curve.diagramColumn(curve.pathOfDistance(0.7), true), 0.0, 1e-9);
    EXPECT_NEAR(curve.diagramColumn(curve.pathOfDistance(1.0), true), 3.0, 1e-9);
    EXPECT_NEAR(curve.diagramColumn(curve.pathOfDistance(1.05), true), 3.5, 1e-9);
    EXPECT_TRUE(messages().empty());
    for (double beyond : {100.5, 0.69}) {
        EXPECT_EQ(curve.diagramColumn(curve.pathOfDistance(beyond), true), -1) << beyond;
        EXPECT_EQ(messages(),
                  (std::vector<Shown>{
                      {Queue::Critical, QStringLiteral("Reference echo is out of range (0.7 - 100 Nearfields).")}}));
    }
}

TEST_F(DGSCurveTest, diagramGainsInterpolateBetweenRowsAndColumns)
{
    // Size 2.125 is row 8.5; distance 1.05 is column 3.5.
    const double path = curve.pathOfDistance(1.05);
    // The mean of rows 8 and 9 in column 3, 17.25; the next line does the same for column 4 and
    // gives 17.2. The gain halfway between both is 17.225.
    const double low = (18.1 + 16.4) / 2;
    const double high = (18.1 + 16.3) / 2;
    EXPECT_NEAR(curve.diagramGain(path, 2.125, true), (low + high) / 2, 1e-9);
    EXPECT_NEAR(curve.rowGain(path, 8), (18.1 + 18.1) / 2, 1e-9);
    EXPECT_NEAR(curve.rowGain(path, 0), (2 + 2) / 2.0, 1e-9);
    // At 100 near fields the column is exactly the last one, so the interpolation must not need a
    // column after it.
    EXPECT_NEAR(curve.rowGain(curve.pathOfDistance(100), 1), 124.1, 1e-9);
    EXPECT_NEAR(curve.diagramGain(curve.pathOfDistance(100), 0, true), 36.1, 1e-9) << "back wall, last column";
}

// ---- The reference echo

TEST_F(DGSCurveTest, onlyAnEchoNearNinetyPercentIsTakenAsReference)
{
    setReference(RefType::BACK_WALL, 0);
    const double before = sensitivity();
    Transaction guard;
    // Amplitudes from 87 to 93 percent, both included, count as an echo at 90. Outside this band
    // the answer is 0: no message, no reference path and no change of the sensitivity. A refusal,
    // by contrast, is -1.
    for (double ignored : {86.9, 93.1}) {
        EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(3), ignored), 0) << ignored;
        EXPECT_EQ(curve.referencePath(), 0) << ignored;
    }
    EXPECT_EQ(sensitivity(), before);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(3), 87), 1);
    EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(3), 93), 1);
}

TEST_F(DGSCurveTest, aBackWallReferenceUsesRowZeroAndAddsDeltaVk)
{
    setReference(RefType::BACK_WALL, 0);
    commit([&] {
        scan->dgsDVK.setValue(zor::datatype::Gain(1.5));
        scan->dgsTbAtt.setValue(zor::datatype::GainPerLength(0.01));
    });
    const int sample = sampleAtDistance(4.0);
    Transaction guard;
    EXPECT_EQ(curve.referenceDsr(), 0);
    ASSERT_EQ(curve.acceptReferenceEcho(sample, 90), 1);
    // The back-wall row at the echo's distance, worked out from the diagram's own columns.
    const double path = dgsData->pathAtSample(sample);
    EXPECT_EQ(curve.referencePath(), path);
    const double x = path / nearField;
    unsigned c = 0;
    // Stops at the column whose distance is the last one not above x. This ends because 4 near
    // fields lie well inside the diagram.
    while (zor::dgsDiagramDistance(c + 1) <= x)
        ++c;
    const double a0 = zor::dgsDiagramDistance(c);
    const double a1 = zor::dgsDiagramDistance(c + 1);
    const double row0 =
        zor::dgsDiagramGain(0, c) + (zor::dgsDiagramGain(0, c + 1) - zor::dgsDiagramGain(0, c)) * (x - a0) / (a1 - a0);
    // The attenuation counts for the way there and back: at about 84.7 mm and 0.01 dB/mm it is
    // some 1.69 dB. The row's gain and this loss are subtracted from the scan's gain, while delta
    // Vk is added.
    const double expected = scan->gain.get().value() - row0 + 1.5 - 2 * path * 0.01;
    EXPECT_NEAR(sensitivity(), expected, 1e-9);
    EXPECT_EQ(messages(),
              (std::vector<Shown>{{Queue::Information, QStringLiteral("The DGS reference echo accepted.")}}));
}

TEST_F(DGSCurveTest, aFlatBottomHoleIsItsOwnDsrAndReadsItsDiagramRow)
{
    setReference(RefType::FLAT_BOTTOM_HOLE, 2);
    const int sample = sampleAtDistance(3);
    Transaction guard;
    // A flat-bottom hole needs no conversion to a disk size: its 2 mm are used as they are and
    // lead to row 8.
    EXPECT_EQ(curve.referenceDsr(), 2);
    ASSERT_EQ(curve.acceptReferenceEcho(sample, 90), 1);
    const double path = dgsData->pathAtSample(sample);
    const double expected = scan->gain.get().value() - curve.diagramGain(path, 2, false);
    EXPECT_NEAR(sensitivity(), expected, 1e-9) << "no delta Vk, no attenuation";
}

TEST_F(DGSCurveTest, aSideDrilledHoleNeedsTheFarFieldAndMoreThanOneAndAHalfWavelengths)
{
    // One wavelength is 1.18 mm.
    struct Case
    {
        double size;
        double distance;
        int answer;
    };
    // One and a half wavelengths are 1.77 mm, and a hole of just that size is still refused. The
    // first case has a large enough hole but lies within the near field; the last meets both
    // conditions.
    for (const Case& c : {Case{3, 0.9, -1}, Case{1.77, 3, -1}, Case{1.7, 3, -1}, Case{3, 3, 1}}) {
        setReference(RefType::SIDE_DRILLED_HOLE, c.size);
        const double before = sensitivity();
        Transaction guard;
        EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(c.distance), 90), c.answer) << c.size << " " << c.distance;
        const std::vector<Shown> shown = messages();
        ASSERT_EQ(shown.size(), 1u);
        // A refused hole leaves the sensitivity as it was. The refusal and the acceptance both
        // show exactly one message.
        if (c.answer == -1) {
            EXPECT_EQ(sensitivity(), before);
            EXPECT_EQ(shown.front(),
                      Shown(Queue::Critical, QStringLiteral("Unable to calculate DSR from reference; check the "
                                                            "calibration, reference type and size.")));
        } else {
            const double z = curve.referencePath();
            // In metres, since 5.9 mm/us is 5900 m/s. The formula below works in metres too and
            // converts to mm at the end: a 3 mm hole at about 63.6 mm gives a disk of roughly 2.71
            // mm.
            const double lambda = 5.9 / 5e6 * 1000;
            EXPECT_NEAR(curve.referenceDsr(), 1000 * std::sqrt(2 * lambda / M_PI * std::sqrt(3e-3 * z / 1000 / 2)),
                        1e-9);
        }
    }
}

TEST_F(DGSCurveTest, aSphereEchoesLikeTheDiskOfTheRootOfWavelengthTimesDiameterOverPi)
{
    setReference(RefType::SPHERICAL_SHAPED_HOLE, 3);
    Transaction guard;
    ASSERT_EQ(curve.acceptReferenceEcho(sampleAtDistance(2), 90), 1);
    // The root of 1.18 * 3 / pi is 1.0615. Unlike the side-drilled hole's, this size does not
    // depend on the distance.
    EXPECT_NEAR(curve.referenceDsr(), 1.0615, 1e-4);
    EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(1.4), 90), -1) << "within 1.5 near fields";
}

TEST_F(DGSCurveTest, anEchoOutsideTheDiagramIsRefused)
{
    setReference(RefType::BACK_WALL, 0);
    const double before = sensitivity();
    Transaction guard;
    // Half a near field lies before the first column at 0.7. In contrast to an echo of the wrong
    // amplitude, the echo's path is remembered although the answer is -1 and the sensitivity
    // stays.
    EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(0.5), 90), -1);
    EXPECT_EQ(sensitivity(), before);
    EXPECT_EQ(messages(),
              (std::vector<Shown>{
                  {Queue::Critical, QStringLiteral("Reference echo is outside the range of the DGS Curve.")}}));
    EXPECT_NEAR(curve.referencePath(), dgsData->pathAtSample(sampleAtDistance(0.5)), 1e-12) << "kept all the same";
}

TEST_F(DGSCurveTest, aReferenceTheDiagramRefusesChangesNothing)
{
    // A flat-bottom hole of 9.6 mm lies beyond the diagram's last row.
    setReference(RefType::FLAT_BOTTOM_HOLE, 9.6);
    const double before = sensitivity();
    Transaction guard;
    // 9.6 mm would be row 38.4, past the last row, 38. The one message is that of the row lookup;
    // no second one about the echo follows.
    EXPECT_EQ(curve.acceptReferenceEcho(sampleAtDistance(3), 90), -1);
    EXPECT_EQ(sensitivity(), before);
    EXPECT_EQ(messages(),
              (std::vector<Shown>{{Queue::Critical, QStringLiteral("Reference reflector is out of range.")}}));
}

// ---- The main curve

TEST_F(DGSCurveTest, withEqualAttenuationsTheMainCurveIsAtNinetyPercentAtOneNearField)
{
    setAttenuationsAndLevel(0.02, 2);
    commit([&] {
        scan->dgsProbeSensitivity.setValue(zor::datatype::Double(7));
        scan->dgsCalStatus.setValue(CalibrationStatusValue(zor::enums::CalibrationStatus::ACCEPTED));
    });
    Transaction guard;
    // One point for each diagram column. Point 3, at one near field, is the anchor at 90 percent.
    // At 0.7 near fields the diagram asks for 2.4 dB more, less about 0.25 dB for the shorter way
    // through the material, which puts the first point near 70.3 percent.
    ASSERT_EQ(curve.computeMainCurve(), 44);
    ASSERT_EQ(curve.points.size(), 44);
    EXPECT_NEAR(curve.points.at(3).path, nearField, 1e-9);
    EXPECT_NEAR(curve.points.at(3).amplitude, 90, 1e-9);
    EXPECT_EQ(curve.points.at(3).sample, dgsData->sampleAtPath(nearField));
    // Row 8 at 0.7 near fields: 2.6 dB more than at one near field (20.5 against 18.1 less 2.4 of attenuation).
    EXPECT_NEAR(curve.points.at(0).amplitude, 90 * std::pow(10.0, -(20.5 - 18.1 - 2 * 0.3 * nearField * 0.02) / 20),
                1e-9);
    // The diagram's 18.1 dB at one near field, about 0.85 dB of attenuation there and back, and
    // the sensitivity of 7 add up to about 25.95 dB. The curve writes this value to the DGS
    // reference gain, the scan's gain and the reference gain.
    const double refGain = 18.1 + 2 * nearField * 0.02 + 7;
    EXPECT_NEAR(scan->dgsRefGain.get().value(), refGain, 1e-9);
    EXPECT_NEAR(scan->gain.get().value(), refGain, 1e-9);
    EXPECT_NEAR(scan->gainRef.get().value(), refGain, 1e-9);
    EXPECT_EQ(int(scan->dgsCalStatus.get().value()), zor::enums::CalibrationStatus::ACCEPTED)
        << "the curve's own reference gain keeps the calibration";
    // A change of the reference gain from outside has to end the accepted state. This shows that
    // the exception made for the curve's own write does not last beyond it.
    scan->gainRef.setValue(zor::datatype::Gain(refGain + 1));
    EXPECT_NE(int(scan->dgsCalStatus.get().value()), zor::enums::CalibrationStatus::ACCEPTED)
        << "the status watches the reference gain again";
}

TEST_F(DGSCurveTest, theMainCurveIsWhatAddingItsPointsOneByOneGives)
{
    setAttenuationsAndLevel(0.01, 3);
    Transaction guard;
    ASSERT_EQ(curve.computeMainCurve(), 44);
    DGSCurve byOne(0, dgsData, nullptr);
    // The points are entered anew into an empty curve on the same data, and the samples must be
    // equal without a tolerance.
    for (const Point& p : curve.points)
        byOne.addPoint(p.path, p.sample, p.amplitude);
    EXPECT_EQ(byOne.sampledCurve(), curve.sampledCurve());
    // The curve reaches 100 near fields, far beyond the scan's range of some 118 mm, so even the
    // last sample has a value.
    EXPECT_GE(curve.sampleValue(3999), 0);
}

TEST_F(DGSCurveTest, theReferencePointIsTheCurvePointNearestTheAcceptedEcho)
{
    setReference(RefType::BACK_WALL, 0);
    setAttenuationsAndLevel(0.01, 3);
    Transaction guard;
    EXPECT_EQ(curve.referencePointIndex(), -1) << "no points";
    ASSERT_EQ(curve.computeMainCurve(), 44);
    ASSERT_EQ(curve.acceptReferenceEcho(sampleAtDistance(3), 90), 1);
    const int index = curve.referencePointIndex();
    ASSERT_GE(index, 0);
    const double path = curve.referencePath();
    // Compares the chosen point with all the points of the curve; none may lie nearer to the
    // echo's path.
    for (int i = 0; i < curve.points.size(); ++i)
        EXPECT_LE(std::fabs(curve.points.at(index).path - path), std::fabs(curve.points.at(i).path - path)) << i;
    EXPECT_GT(index, 3) << "three near fields lie past the point at one";
}

TEST_F(DGSCurveTest, aRebuiltMainCurveKeepsNoSampleOfTheCurveBefore)
{
    Transaction guard;
    // Five points at samples 10 to 90, enough for a DGS curve to have sample values. The computed
    // curve starts at 0.7 near fields, well past sample 100, so any of these values left behind
    // would be found in the loop below.
    for (int i = 0; i < 5; ++i)
        curve.addPoint(1 + i, 10 + 20 * i, 80 - 10 * i);
    ASSERT_GE(curve.sampleValue(20), 0);
    ASSERT_EQ(curve.computeMainCurve(), 44);
    const int first = curve.points.first().sample;
    ASSERT_GT(first, 100);
    for (int s = 0; s < first; ++s)
        ASSERT_EQ(curve.sampleValue(s), -1) << s;
}

TEST_F(DGSCurveTest, aRefusedRegistrationLevelKeepsTheCurveAndTheGains)
{
    commit([&] { scan->dgsRegLevel.setValue(zor::datatype::Length(9.6)); });
    Transaction guard;
    // Set directly as a recognisable curve of two points; a curve that was computed after all
    // would have 44.
    curve.points = {{10, 100, 80}, {20, 200, 40}};
    const double gain = scan->gain.get().value();
    const double refGain = scan->dgsRefGain.get().value();
    EXPECT_EQ(curve.computeMainCurve(), -1);
    EXPECT_EQ(curve.points.size(), 2);
    EXPECT_EQ(scan->gain.get().value(), gain);
    EXPECT_EQ(scan->dgsRefGain.get().value(), refGain);
    Curve out(0, dgsData, nullptr);
    // A value that no test sets elsewhere: still finding -5 after the refusal shows that the gain
    // was not written through the pointer.
    double g = -5;
    EXPECT_FALSE(curve.buildCurve(out, &g, 9.6, true));
    EXPECT_TRUE(out.points.isEmpty());
    EXPECT_EQ(g, -5);
}

TEST_F(DGSCurveTest, threePointsOrFewerGiveNoPerSampleValues)
{
    Transaction guard;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curve.addPoint(10 + i, 100 * (i + 1), 80 - 10 * i), i);
        // Searches the samples until one has a value. With one to three points none may have, with
        // the fourth some must.
        bool any = false;
        for (int s = 0; s < 4000 && !any; ++s)
            any = curve.sampleValue(s) >= 0;
        EXPECT_EQ(any, i == 3) << i + 1 << " points";
    }
    // The new point goes to the front, as its sample 50 is before 100, yet the return value is 4.
    // Callers cannot use it as the point's index.
    EXPECT_EQ(curve.addPointAtSample(50, 90), 4) << "the number of points less one, wherever it went";
    EXPECT_EQ(curve.points.first().sample, 50);
}

// ---- Sub-levels

TEST_F(DGSCurveTest, subLevelsInDbAndPercentAreRatiosOfTheMainCurve)
{
    setAttenuationsAndLevel(0.01, 3);
    commit([&] {
        scan->dgsNbrSubDGS.setValue(zor::BaseType<unsigned int>(1u));
        scan->dgsUnits.setValue(zor::param::EnumValueOf<zor::enums::ScanDGSUnits>(zor::enums::ScanDGSUnits::PERCENT));
        scan->dgsTolerance[0u]->tol.setValue(zor::datatype::RelativePercent(50));
    });
    // A new curve, because the fixture's own was constructed before the sub-level settings were
    // changed.
    DGSCurve levelled(0, dgsData, nullptr);
    Transaction guard;
    ASSERT_EQ(levelled.subLevelCount(), 1);
    ASSERT_EQ(levelled.computeMainCurve(), 44);
    const QList<Point>& sub = levelled.subCurvePoints(0);
    ASSERT_EQ(sub.size(), 44);
    EXPECT_DOUBLE_EQ(sub.at(3).amplitude, levelled.points.at(3).amplitude / 2);
    // Seven samples past a point of the curve, to check that the ratio of 50 percent also holds
    // for the sample values and not just at the points.
    const int s = levelled.points.at(5).sample + 7;
    EXPECT_DOUBLE_EQ(levelled.subCurveValue(0, s), levelled.sampleValue(s) / 2);
}

TEST_F(DGSCurveTest, subLevelsInErsAreTheCurvesOfOtherReflectorSizes)
{
    setAttenuationsAndLevel(0.01, 2);
    commit([&] {
        scan->dgsNbrSubDGS.setValue(zor::BaseType<unsigned int>(2u));
        scan->dgsUnits.setValue(zor::param::EnumValueOf<zor::enums::ScanDGSUnits>(zor::enums::ScanDGSUnits::ERS));
        // With ERS as the unit the number in the tolerance is taken as a reflector size in mm,
        // although its type is a percentage. 4 is row 16; 9.6 is beyond the diagram.
        scan->dgsTolerance[0u]->tol.setValue(zor::datatype::RelativePercent(4));
        scan->dgsTolerance[1u]->tol.setValue(zor::datatype::RelativePercent(9.6));
    });
    DGSCurve levelled(0, dgsData, nullptr);
    Transaction guard;
    // The refused size still counts as a level, so the levels keep their indexes; it merely has no
    // points.
    ASSERT_EQ(levelled.subLevelCount(), 2);
    ASSERT_EQ(levelled.computeMainCurve(), 44);
    // A 4 mm reflector (row 16) echoes 18.1 - 9.6 dB above the 2 mm one (row 8) at one near field.
    const QList<Point>& sub = levelled.subCurvePoints(0);
    ASSERT_EQ(sub.size(), 44);
    // 8.5 dB above 90 percent is about 239 percent: amplitudes are not cut off at 100.
    EXPECT_NEAR(sub.at(3).amplitude, 90 * std::pow(10.0, (18.1 - 9.6) / 20), 1e-9);
    const int s = levelled.points.at(10).sample;
    EXPECT_GT(levelled.subCurveValue(0, s), levelled.sampleValue(s));
    EXPECT_TRUE(levelled.subCurvePoints(1).isEmpty()) << "a size beyond the diagram gives no curve";
}

// ---- The list

namespace {

// A sectorial scan of 3 laws and 400 samples.
class DGSCurveListTest : public DgsScanTest
{
protected:
    DGSCurveListTest()
        : DgsScanTest(QStringLiteral("config::SScan"))
        , list(scan->dgsCurveList)
    {
        setSamples(400);
        setLaws(3);
        setAttenuationsAndLevel(0.01, 3);
    }

    // A curve entered by hand with two points. As a computed curve has 44, the number of points
    // tells whether a rebuild has taken place.
    static QList<Point> twoPoints() { return {{10, 10, 80}, {20, 20, 40}}; }

    DGSCurveList& list;
};

} // namespace

TEST_F(DGSCurveListTest, theListMakesDgsCurvesOnItsOwnCurveData)
{
    Transaction guard;
    const QSharedPointer<Curve> c = list.curveForEdit(1)->curve;
    // The cast proves the type the list makes; the static casts to a sizing curve in the other
    // tests rely on it.
    auto* dgs = dynamic_cast<DGSCurve*>(c.data());
    ASSERT_NE(dgs, nullptr);
    EXPECT_EQ(dgs->dgsData().data(), list.data().data());
    EXPECT_EQ(dgs->dgsData()->scan(), scan);
    EXPECT_EQ(list.maxSubLevelCount(), 3);
    EXPECT_EQ(list.subLevelTolerance(2), &scan->dgsTolerance[2u]->tol);
    Transaction::cancel();
}

TEST_F(DGSCurveListTest, aRegistrationLevelChangeRebuildsEveryEntryOnlyBeyondItsTolerance)
{
    commit([&] {
        scan->dgsInterpolate.setValue(zor::BaseType<bool>(true));
        list.object().setCurve(0, twoPoints());
    });
    Transaction guard;
    // Law 0 has the one real curve; this call fills laws 1 and 2 by interpolation, so the rebuild
    // has both kinds of entry to deal with.
    list.update();
    ASSERT_EQ(list.object().focalLaws(), (QList<unsigned>{0, 1, 2}));
    const double gain = scan->gain.get().value();
    const quint64 stamp = list.lastModified(false, false);
    // A difference of 1e-10 from the level of 3 counts as no change: the curves, the gain and the
    // modification stamp stay as they are.
    list.applyRegistrationLevel(3 + 1e-10);
    for (unsigned law : {0u, 1u, 2u})
        EXPECT_EQ(list.object().curveOf(law)->points.size(), 2) << law;
    EXPECT_EQ(scan->gain.get().value(), gain);
    EXPECT_EQ(list.lastModified(false, false), stamp);

    list.applyRegistrationLevel(2.5);
    // Made after the level was applied, because computeMainCurve takes the level from the scan.
    // The entries are then compared with it by point and by sample.
    DGSCurve expected(0, list.data(), nullptr);
    ASSERT_EQ(expected.computeMainCurve(), 44);
    for (unsigned law : {0u, 1u, 2u}) {
        const QSharedPointer<Curve> c = list.object().curveOf(law);
        ASSERT_EQ(c->points.size(), 44) << law;
        EXPECT_DOUBLE_EQ(c->points.at(7).amplitude, expected.points.at(7).amplitude) << law;
        EXPECT_EQ(static_cast<SizingCurve*>(c.data())->sampledCurve(), expected.sampledCurve()) << law;
    }
    EXPECT_TRUE(list.curve(1)->interpolated) << "a rebuilt interpolated entry stays interpolated";
    EXPECT_GT(list.lastModified(false, false), stamp);
    EXPECT_NE(scan->gain.get().value(), gain);
    Transaction::cancel();
}

TEST_F(DGSCurveListTest, aListWithoutEntriesOnlyStoresTheLevel)
{
    Transaction guard;
    const double gain = scan->gain.get().value();
    // Without entries there is no curve to compute and the gain stays. The level counts as applied
    // nonetheless, so the same level does not rebuild a curve that is added afterwards.
    list.applyRegistrationLevel(2.5);
    EXPECT_EQ(scan->gain.get().value(), gain);
    list.object().setCurve(0, twoPoints());
    list.applyRegistrationLevel(2.5);
    EXPECT_EQ(list.object().curveOf(0)->points.size(), 2) << "that level is already applied";
    Transaction::cancel();
}

TEST_F(DGSCurveListTest, theNextAccessAfterALevelChangeRebuildsTheCurves)
{
    commit([&] { list.object().setCurve(2, twoPoints()); });
    // The level is changed through the scan's parameter and not through the list. The change waits
    // until sizingCurve() is called, which rebuilds the curve and sets the reference gains before
    // it returns.
    commit([&] { scan->dgsRegLevel.setValue(zor::datatype::Length(2)); });
    Transaction guard;
    EXPECT_EQ(list.sizingCurve(2)->points.size(), 44);
    EXPECT_NEAR(scan->gainRef.get().value(), scan->dgsRefGain.get().value(), 1e-12);
    Transaction::cancel();
}

TEST_F(DGSCurveListTest, onlyAnAcceptedStatusIsCalibrated)
{
    using Status = zor::enums::CalibrationStatus;
    for (Status::E status : {Status::NONE, Status::PARTIAL, Status::FAILURE, Status::ACCEPTED}) {
        Transaction guard;
        scan->dgsCalStatus.setValue(CalibrationStatusValue(status));
        EXPECT_EQ(list.isCalibrated(), status == Status::ACCEPTED) << int(status);
        // Cancelled within the loop, so that each status is set on the same committed state and
        // nothing is left for the next.
        Transaction::cancel();
    }
}
