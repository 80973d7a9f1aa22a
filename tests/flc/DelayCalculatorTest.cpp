/*
 * Checks how focal laws become integer firing delays in nanoseconds, from single lists of times up
 * to whole scans. Most tests build laws, either by hand with straight paths or by running
 * calculateFocalLaws on a wedge, then pass them with matching DelaySettings through init and
 * calculate and examine the filled list. The DelayRoundingTest cases skip that route and call
 * delaysFromTimes with chosen times. Lengths are in millimetres and velocities in millimetres per
 * microsecond, so the expected times carry a factor of 1000.
 */
#include "flc/DelayCalculator.h"

#include "flc/FlcTestSetups.h"
#include "flc/FocalLawsComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zor::flc;
using namespace zor::flc::test;
using zor::math::Point3d;

namespace {

// init receives addresses and calculate, which takes no arguments, works through them, so the laws
// and settings have to outlive both calls. The Result of calculate is dropped here; a test that
// cares about failure has to drive a DelayCalculator itself.
QVector<FocalLawDelayTxRx> delaysOf(const QVector<FocalLawTxRx>& laws, const DelaySettings& settings)
{
    QVector<FocalLawDelayTxRx> delays;
    DelayCalculator calculator;
    calculator.init(&laws, &delays, &settings);
    calculator.calculate();
    return delays;
}

DelaySettings settingsFor(const ProbeSetup& probe, double partVelocity)
{
    DelaySettings s;
    s.partVelocity = partVelocity;
    s.rxHasWedge = s.txHasWedge = probe.wedge.hasWedge;
    // A bare probe gets a wedge velocity of 0, so the two hasWedge flags must match the probe:
    // with a flag set, a zero wedge velocity is reported as an error.
    s.rxWedgeVelocity = s.txWedgeVelocity = probe.wedge.hasWedge ? probe.wedge.wedgeVelocity : 0.0;
    return s;
}

// A law focused at a point below the probe without wedge.
QVector<FocalLawTxRx> lawFocusedAt(const ProbeSetup& probe, const Point3d& focus)
{
    QVector<FocalLawTxRx> laws(1);
    // Both halves get the same geometry, so a test can change one of them and keep the other for
    // comparison.
    for (FocalLaw* half : {&laws[0].tx, &laws[0].rx}) {
        half->elements.resize(int(probe.nbElements));
        for (quint32 j = 0; j < probe.nbElements; ++j) {
            ElementLaw& e = half->elements[int(j)];
            e.active = true;
            // Elements lie 0.6 apart starting at x = 0.25, so 16 of them end at 0.6 * 15 + 0.25 =
            // 9.25 and their middle is x = 4.75.
            e.position = Point3d(0.6 * j + 0.25, 5, 0);
            // An interface point equal to the element position makes the wedge path zero, leaving
            // partPath as the whole travel.
            e.interfacePoint = e.position;
            e.partPath = (focus - e.position).norm();
        }
        half->focusPoint = focus;
    }
    return laws;
}

// The 45 and 60 degree laws of a 16-element probe on the angled wedge, steel shear waves.
QVector<FocalLawTxRx> lawsOnAngledWedge(ProbeSetup& probe)
{
    // The probe is an output as well: callers hand it to settingsFor, so the delays use the same
    // wedge velocity that the laws were traced with.
    probe = linearProbe(16, 0.6);
    mountOnAngledWedge(probe);
    QVector<FocalLawTxRx> laws;
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // result. A failure here is recorded but execution goes on, which is why callers assert
    // laws.size() before they index the list.
    EXPECT_TRUE(
        calculateFocalLaws(sectorialScan(45, 60, 15, 16, ScanSetup::ConstantPath, 50, 3.24), probe, probe, laws, false)
            .isOk());
    return laws;
}

} // namespace

TEST(DelayRoundingTest, halfNanosecondsRoundUp)
{
    // The latest time, 1500, is the reference and gets delay 0. 1500 - 1234.5 = 265.5 lies exactly
    // on the half and must go up to 266, while 265.6 rounds to the same value in the ordinary way.
    QVector<double> times{1500.0, 1234.5, 1234.4};
    FocalLaw half;
    half.elements.resize(3);
    for (ElementLaw& e : half.elements)
        e.active = true;
    FocalLawDelay delay;
    DelayCalculator::delaysFromTimes(times, half, delay);
    EXPECT_EQ(delay.delays[0].delay, 0);
    EXPECT_EQ(delay.delays[1].delay, 266);
    EXPECT_EQ(delay.delays[2].delay, 266);
    EXPECT_TRUE(delay.delays[1].valid);
}

TEST(DelayCalculatorTest, farthestElementFiresFirst)
{
    const ProbeSetup probe = linearProbe(16, 0.6);
    // The focus is straight below element 8, at x = 5.05. Element 0 is 4.8 to one side but element
    // 15 only 4.2 to the other, so the longest path belongs to element 0 alone and the shortest to
    // element 8.
    const Point3d focus(0.6 * 8 + 0.25, 5, 20);
    const QVector<FocalLawTxRx> laws = lawFocusedAt(probe, focus);
    const QVector<FocalLawDelayTxRx> delays = delaysOf(laws, settingsFor(probe, 5.9));
    ASSERT_EQ(delays.size(), 1);
    for (const FocalLawDelay* half : {&delays[0].tx, &delays[0].rx}) {
        ASSERT_EQ(half->delays.size(), 16);
        // Element 0 travels about 20.57 and takes 3486 ns, element 8 travels 20 and takes 3390 ns,
        // so element 0 fires at once and element 8 waits 96 ns.
        EXPECT_EQ(half->delays[0].delay, 0);
        const auto largest =
            std::max_element(half->delays.begin(), half->delays.end(),
                             [](const ElementDelay& a, const ElementDelay& b) { return a.delay < b.delay; });
        EXPECT_EQ(largest - half->delays.begin(), 8);
        // Every element's path plus its delay reaches the focus at the same time, to the rounding.
        const double t0 = laws[0].rx.elements[0].partPath / 5.9 * 1000;
        for (int j = 0; j < 16; ++j) {
            const double tj = laws[0].rx.elements[j].partPath / 5.9 * 1000;
            EXPECT_LE(std::abs(tj + half->delays[j].delay - t0), 0.5);
        }
    }
}

TEST(DelayCalculatorTest, inactiveElementsAreInvalidAndDoNotSetTheReference)
{
    const ProbeSetup probe = linearProbe(16, 0.6);
    // A focus below element 0 makes the paths grow with the index, so masking element 15 hands the
    // reference to element 14.
    QVector<FocalLawTxRx> laws = lawFocusedAt(probe, Point3d(0.25, 5, 20));
    laws[0].rx.elements[15].active = false; // the farthest element
    const QVector<FocalLawDelayTxRx> delays = delaysOf(laws, settingsFor(probe, 5.9));
    EXPECT_FALSE(delays[0].rx.delays[15].valid);
    EXPECT_EQ(delays[0].rx.delays[15].delay, 0);
    // In the receive half element 14 is now the slowest and fires at 0. The transmit half still
    // has element 15, whose path is 21.93 against 21.69, so there element 14 waits about 41 ns.
    EXPECT_EQ(delays[0].rx.delays[14].delay, 0);
    EXPECT_GT(delays[0].tx.delays[14].delay, 0);
}

TEST(DelayCalculatorTest, naturalFocusingAtZeroDegreesHasNoDelays)
{
    const ProbeSetup probe = linearProbe(16, 0.6);
    // A focus only 2 below the middle gives the edge elements a path of about 4.9 against 2.0 in
    // the centre. Zero delays are therefore possible only if a natural law leaves partPath out of
    // its times.
    QVector<FocalLawTxRx> laws = lawFocusedAt(probe, Point3d(4.75, 5, 2));
    for (FocalLaw* half : {&laws[0].tx, &laws[0].rx}) {
        half->natural = true;
        half->exitPoint = Point3d(4.75, 5, 0);
    }
    DelaySettings settings = settingsFor(probe, 5.9);
    const QVector<FocalLawDelayTxRx> delays = delaysOf(laws, settings);
    for (const ElementDelay& d : delays[0].rx.delays)
        EXPECT_EQ(d.delay, 0);
    EXPECT_EQ(delays[0].rx.partTime, 0.0);
    EXPECT_EQ(delays[0].rx.beamDelay, 0);
}

TEST(DelayCalculatorTest, wedgeLawsGiveBeamWedgeAndPartTimes)
{
    ProbeSetup probe;
    const QVector<FocalLawTxRx> laws = lawsOnAngledWedge(probe);
    ASSERT_EQ(laws.size(), 2);
    const DelaySettings settings = settingsFor(probe, 3.24);
    const QVector<FocalLawDelayTxRx> delays = delaysOf(laws, settings);
    ASSERT_EQ(delays.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const FocalLaw& law = laws[i].rx;
        const FocalLawDelay& d = delays[i].rx;
        // The wedge and part times follow the central ray from the aperture centre, not any single
        // element. The 50 mm part path gives 50 / 3.24 * 1000, about 15432 ns.
        EXPECT_NEAR(d.wedgeTime, (law.apertureCentre - law.exitPoint).norm() / 2.33 * 1000, 1e-3);
        EXPECT_NEAR(d.partTime, 50 / 3.24 * 1000, 1e-2);
        double tmax = 0;
        QVector<double> times;
        for (const ElementLaw& e : law.elements) {
            // The expected times are rebuilt from the element geometry, each medium with its own
            // velocity, so that the delays are not checked against the calculator's own
            // intermediate values.
            times << ((e.position - e.interfacePoint).norm() / 2.33 + e.partPath / 3.24) * 1000;
            tmax = std::max(tmax, times.last());
        }
        // The cast cuts towards zero. As tmax is the largest time, the operand is at least 0.5,
        // and adding the half rounds to the nearest nanosecond.
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(d.delays[j].delay, qint32(tmax - times[j] + 0.5));
        // The beam delay is how much later the slowest element arrives than the central ray would.
        EXPECT_EQ(d.beamDelay, qint32(tmax - (d.wedgeTime + d.partTime) + 0.5));
        // The central ray is the least-time path of the aperture centre, so no element arrives much later.
        EXPECT_GE(d.beamDelay, -1);
    }
}

TEST(DelayCalculatorTest, wedgeDelayCorrectionMovesElementsAlongTheBeam)
{
    ProbeSetup probe;
    const QVector<FocalLawTxRx> laws = lawsOnAngledWedge(probe);
    ASSERT_EQ(laws.size(), 2);
    DelaySettings settings = settingsFor(probe, 3.24);
    const QVector<FocalLawDelayTxRx> plain = delaysOf(laws, settings);
    // Corrections are indexed by law and given in microseconds. Law 0 gets zero and has to stay as
    // it was, while law 1 gets the half microsecond.
    settings.wedgeDelayCorrections = {0.0, 0.5};
    const QVector<FocalLawDelayTxRx> corrected = delaysOf(laws, settings);
    EXPECT_EQ(corrected[0].rx.beamDelay, plain[0].rx.beamDelay);
    // Half a microsecond more in the wedge for every element: the relative delays barely change.
    EXPECT_NEAR(corrected[1].rx.beamDelay, plain[1].rx.beamDelay + 500, 30);
    for (int j = 0; j < 16; ++j)
        EXPECT_NEAR(corrected[1].rx.delays[j].delay, plain[1].rx.delays[j].delay, 30);

    DelayCalculator calculator;
    QVector<FocalLawDelayTxRx> out;
    // wedgeDelayShift needs the settings given to init but no earlier calculate, so out stays
    // unused by these checks.
    calculator.init(&laws, &out, &settings);
    const zor::math::Vector3d shift = calculator.wedgeDelayShift(laws[1].rx, 1, 2.33);
    EXPECT_NEAR(shift.norm(), 0.5 * 2.33, 1e-12);
    // The negative product means the shift points from the exit point back towards the aperture,
    // which lengthens the wedge path. Its length is 0.5 * 2.33 = 1.165 mm.
    EXPECT_LT(shift.dot(laws[1].rx.exitPoint - laws[1].rx.apertureCentre), 0);
    EXPECT_EQ(calculator.wedgeDelayShift(laws[0].rx, 0, 2.33), zor::math::Vector3d::Zero());
}

TEST(DelayCalculatorTest, mirroredLawsHaveMirroredDelays)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnFlatWedge(probe);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(
        calculateFocalLaws(sectorialScan(-30, 30, 5, 16, ScanSetup::ConstantDepth, 30, 5.9), probe, probe, laws, false)
            .isOk());
    const QVector<FocalLawDelayTxRx> delays = delaysOf(laws, settingsFor(probe, 5.9));
    ASSERT_EQ(delays.size(), 13);
    // The 13 laws run from -30 to 30 degrees in steps of 5, so law k mirrors law 12 - k and
    // element j mirrors element 15 - j. The rounded delays are compared exactly; new geometry that
    // puts a time difference next to a half nanosecond could round differently on the two sides.
    for (int k = 0; k < 13; ++k) {
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(delays[k].tx.delays[j].delay, delays[12 - k].tx.delays[15 - j].delay) << k << " " << j;
        EXPECT_EQ(delays[k].rx.beamDelay, delays[12 - k].rx.beamDelay);
    }
    // At 0 degrees the law is its own mirror.
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ(delays[6].rx.delays[j].delay, delays[6].rx.delays[15 - j].delay);
}

TEST(DelayCalculatorTest, emptyLawListGivesEmptyDelays)
{
    QVector<FocalLawTxRx> laws;
    DelaySettings settings;
    EXPECT_TRUE(delaysOf(laws, settings).isEmpty());
}

TEST(DelayRoundingTest, timesWithoutA32BitDelayFailInsteadOfConverting)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Each row spoils one input of an otherwise valid set. With -3e9, for example, the third
    // element would need 1500 + 3e9 ns, beyond the 2147483647 that a qint32 holds, and converting
    // such a double, a NaN or an infinity to an integer is undefined in C++.
    const struct
    {
        QVector<double> times;
        double wedgeTime;
        double partTime;
        const char* what;
    } cases[] = {
        {{1500.0, std::nan(""), 1234.4}, 0, 0, "NaN time"},
        {{1500.0, inf, 1234.4}, 0, 0, "infinite time"},
        {{1500.0, -inf, 1234.4}, 0, 0, "minus infinite time"},
        {{1500.0, 1234.5, -3e9}, 0, 0, "delay past 32 bits"},
        {{1500.0, 1234.5, 1234.4}, 0, -3e9, "beam delay past 32 bits"},
        {{1500.0, 1234.5, 1234.4}, inf, 0, "infinite wedge time"},
        {{1500.0, 1234.5, 1234.4}, 0, std::nan(""), "NaN part time"},
    };
    for (const auto& c : cases) {
        FocalLaw half;
        half.elements.resize(3);
        for (ElementLaw& e : half.elements)
            e.active = true;
        FocalLawDelay delay;
        // delaysFromTimes reads the wedge and part times from the delay it fills, so they have to
        // be set before the call for the beam delay to come out right.
        delay.wedgeTime = c.wedgeTime;
        delay.partTime = c.partTime;
        EXPECT_EQ(DelayCalculator::delaysFromTimes(c.times, half, delay), Error::InvalidArguments) << c.what;
        ASSERT_EQ(delay.delays.size(), 3) << c.what;
        // One bad value discards the whole half: even when just the beam delay is out of range,
        // the element delays, good in themselves, are zeroed and marked invalid.
        for (const ElementDelay& d : delay.delays) {
            EXPECT_FALSE(d.valid) << c.what;
            EXPECT_EQ(d.delay, 0) << c.what;
        }
        EXPECT_EQ(delay.beamDelay, 0) << c.what;
    }
    // Just inside 32 bits still converts.
    FocalLaw half;
    half.elements.resize(2);
    for (ElementLaw& e : half.elements)
        e.active = true;
    FocalLawDelay delay;
    // The difference of 2147483647 plus the rounding half is 2147483647.5, which is cut back to
    // the largest qint32. A range check that compared the sum with that maximum would wrongly
    // refuse it.
    EXPECT_EQ(DelayCalculator::delaysFromTimes({2147483647.0, 0.0}, half, delay), Error::OK);
    EXPECT_EQ(delay.delays[1].delay, std::numeric_limits<qint32>::max());
}

TEST(DelayCalculatorTest, aZeroVelocityFailsTheLawsHalfAndReportsIt)
{
    ProbeSetup probe;
    const QVector<FocalLawTxRx> laws = lawsOnAngledWedge(probe);
    ASSERT_EQ(laws.size(), 2);
    const struct
    {
        double partVelocity;
        double wedgeVelocity;
        bool hasWedge;
        int side;
    } cases[] = {{0, 2.33, true, 1}, {3.24, 0, true, 1}, {0, 0, false, 1}, {std::nan(""), 2.33, true, 1}};
    for (const auto& c : cases) {
        DelaySettings settings;
        settings.partVelocity = c.partVelocity;
        settings.rxHasWedge = settings.txHasWedge = c.hasWedge;
        settings.rxWedgeVelocity = settings.txWedgeVelocity = c.wedgeVelocity;
        QVector<FocalLawDelayTxRx> delays;
        DelayCalculator calculator;
        calculator.init(&laws, &delays, &settings);
        const Result result = calculator.calculate();
        EXPECT_EQ(result.code, Error::InvalidArguments) << c.partVelocity << " " << c.wedgeVelocity;
        // The receive half is computed first, law 0 first.
        EXPECT_EQ(result.index, 0);
        EXPECT_EQ(result.value, c.side);
        // Only the receive delays are checked, as that is the half the error names.
        for (const FocalLawDelayTxRx& d : delays)
            for (const ElementDelay& e : d.rx.delays)
                EXPECT_FALSE(e.valid);
    }
    // The same laws succeed with proper velocities, so the errors above come from the settings.
    DelaySettings sound = settingsFor(probe, 3.24);
    QVector<FocalLawDelayTxRx> delays;
    DelayCalculator calculator;
    calculator.init(&laws, &delays, &sound);
    EXPECT_TRUE(calculator.calculate().isOk());
}

TEST(DelayCalculatorTest, delaysComputedIntoAnEarlierListAreThoseOfANewList)
{
    ProbeSetup probe;
    const QVector<FocalLawTxRx> laws = lawsOnAngledWedge(probe);
    ASSERT_EQ(laws.size(), 2);
    const DelaySettings settings = settingsFor(probe, 3.24);
    // Larger and with other values than the laws' delays.
    QVector<FocalLawDelayTxRx> kept(5);
    for (FocalLawDelayTxRx& d : kept) {
        for (FocalLawDelay* half : {&d.tx, &d.rx}) {
            half->beamDelay = 77;
            half->wedgeTime = half->partTime = 3.5;
            // fill also resizes, leaving 40 valid delays of 123 where the laws have 16 elements.
            // Both the outer list of 5 and these inner lists must shrink.
            half->delays.fill(ElementDelay{123, true}, 40);
        }
    }
    QVector<FocalLawTxRx> masked = laws;
    // The masked element is the sharpest probe for leftovers: a calculator that merely skipped it
    // would leave 123 and valid in place.
    masked[1].rx.elements[3].active = false;
    DelayCalculator calculator;
    calculator.init(&masked, &kept, &settings);
    ASSERT_TRUE(calculator.calculate().isOk());
    const QVector<FocalLawDelayTxRx> fresh = delaysOf(masked, settings);
    ASSERT_EQ(kept.size(), fresh.size());
    for (int k = 0; k < fresh.size(); ++k) {
        for (int side = 0; side < 2; ++side) {
            const FocalLawDelay& a = kept[k].half(side);
            const FocalLawDelay& b = fresh[k].half(side);
            EXPECT_EQ(a.beamDelay, b.beamDelay);
            EXPECT_EQ(a.wedgeTime, b.wedgeTime);
            EXPECT_EQ(a.partTime, b.partTime);
            ASSERT_EQ(a.delays.size(), b.delays.size());
            for (int j = 0; j < a.delays.size(); ++j) {
                EXPECT_EQ(a.delays[j].delay, b.delays[j].delay) << k << " " << side << " " << j;
                EXPECT_EQ(a.delays[j].valid, b.delays[j].valid) << k << " " << side << " " << j;
            }
        }
    }
    // The inactive element keeps no delay of the earlier list.
    EXPECT_EQ(kept[1].rx.delays[3].delay, 0);
}
