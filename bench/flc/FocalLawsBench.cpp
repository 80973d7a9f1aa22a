/*
 * Times the computation of focal laws and their delays for a sectorial and a linear scan, beside a
 * loop of bare quartic solves. A Case carries the scan, the probe and the number of solves: the
 * first two go through the law computation and then the delay calculator, the third sets the
 * length of the yardstick's loop. That number is worked out by hand, not measured, so it must be
 * revised with the scan's angles, aperture or element count. The reused variants differ in keeping
 * their result lists from one iteration to the next.
 */
#include "kit/RatioReporter.h"
#include "flc/DelayCalculator.h"
#include "flc/FocalLawsComputation.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "math/NumericUtilities.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace zor::flc;

namespace {

constexpr double Deg = M_PI / 180.0;

ProbeSetup arrayProbe(quint32 n)
{
    // Size and gap add up to a pitch of 0.6 mm, so 128 elements span 128 * 0.6 - 0.1 = 76.7 mm,
    // which fits the 90 mm wedge of the linear case.
    ProbeSetup p;
    p.nbElements = n;
    p.nbElementsDim1 = n;
    p.nbElementsDim2 = 1;
    p.elementSizeDim1 = 0.5;
    p.gapDim1 = 0.1;
    p.elementSizeDim2 = 10;
    p.frequency = 5;
    return p;
}

void mount(ProbeSetup& p, double cutAngleDeg, double backHeight, double height, double length)
{
    WedgeSetup& w = p.wedge;
    w.hasWedge = true;
    w.cutAngle = cutAngleDeg * Deg;
    w.backHeight = backHeight;
    w.height = height;
    w.length = length;
    w.width = 20;
    w.probeBackDistance = 2;
    w.probeSideDistance = 5;
    w.wedgeVelocity = 2.33;
    // The middle of the wedge; the 10 is half of the fixed width of 20 and has to follow it.
    w.centre = zor::math::Point3d(length / 2, 10, -backHeight / 2);
}

struct Case
{
    ScanSetup scan;
    ProbeSetup probe;
    int quarticSolves = 0;
};

// 301 sectorial laws, 40 to 70 degrees at 0.1, 32 elements on a 36 degree wedge, steel shear waves.
Case sectorialCase()
{
    Case c;
    c.probe = arrayProbe(32);
    mount(c.probe, 36, 5, 30, 60);
    ScanSetup& s = c.scan;
    s.kind = ScanSetup::Sectorial;
    s.focalisation = ScanSetup::ConstantPath;
    s.startAngle = 40 * Deg;
    s.stopAngle = 70 * Deg;
    s.angleStep = 0.1 * Deg;
    s.focalDistance = 50;
    s.velocity = 3.24;
    s.lastElementTx = s.lastElementRx = 31;
    s.masks.words.fill(0xffffffffu);
    // 301 laws, a transmit and a receive half each, and per half one solve for each of the 32
    // elements plus one more: 19,866 in all.
    c.quarticSolves = 301 * 2 * (32 + 1);
    return c;
}

// 128 elements, aperture 16 with double resolution (226 laws), 45 degrees on a flat wedge, steel.
Case linearCase()
{
    Case c;
    c.probe = arrayProbe(128);
    mount(c.probe, 0, 10, 10, 90);
    ScanSetup& s = c.scan;
    s.kind = ScanSetup::Linear;
    s.focalisation = ScanSetup::ConstantDepth;
    s.startAngle = s.stopAngle = 45 * Deg;
    s.apertureSize = 16;
    s.doubleResolution = true;
    s.focalDistance = 30;
    s.velocity = 5.9;
    s.lastElementTx = s.lastElementRx = 127;
    s.masks.words.fill(0xffffffffu);
    // An aperture of 16 fits 128 - 16 + 1 = 113 times on the array; double resolution adds as many
    // laws of 15 elements. With one extra solve per half that makes 3,842 + 3,616 = 7,458.
    c.quarticSolves = 113 * 2 * (16 + 1) + 113 * 2 * (15 + 1);
    return c;
}

// Into new lists, or, as a scan's lists recompute, into the lists of the previous computation.
void runLaws(benchmark::State& state, const Case& c, bool reuse)
{
    DelaySettings settings;
    settings.rxHasWedge = settings.txHasWedge = true;
    settings.rxWedgeVelocity = settings.txWedgeVelocity = c.probe.wedge.wedgeVelocity;
    settings.partVelocity = c.scan.velocity;
    QVector<FocalLawTxRx> keptLaws;
    QVector<FocalLawDelayTxRx> keptDelays;
    for (auto _ : state) {
        QVector<FocalLawTxRx> newLaws;
        QVector<FocalLawDelayTxRx> newDelays;
        // The new lists live for one iteration, so without reuse each pass pays for their
        // allocation and release. With reuse they stay empty and the kept lists still hold the
        // previous results when the computation starts.
        QVector<FocalLawTxRx>& laws = reuse ? keptLaws : newLaws;
        QVector<FocalLawDelayTxRx>& delays = reuse ? keptDelays : newDelays;
        const Result r = calculateFocalLaws(c.scan, c.probe, c.probe, laws, false);
        // Leaving the loop early is allowed once the error has been set; the delays must not be
        // computed from laws that failed.
        if (!r.isOk()) {
            state.SkipWithError(qPrintable(Error::text(r.code)));
            return;
        }
        DelayCalculator calculator;
        // The calculator receives the laws by pointer, so they have to be computed before
        // calculate() and stay alive until it returns.
        calculator.init(&laws, &delays, &settings);
        calculator.calculate();
        benchmark::DoNotOptimize(delays.data());
    }
    state.counters["quartics"] = c.quarticSolves;
}

// The same number of bare quartic solves of the least-time equation for geometries of the scan.
void runQuartics(benchmark::State& state, const Case& c)
{
    struct Coefficients
    {
        double c3, c2, c1, c0;
    };
    std::vector<Coefficients> problems;
    // Squared ratio of part to wedge velocity, about 1.93 for the sectorial case and 6.41 for the
    // linear one. The coefficients are divided by r - 1, so the two velocities must differ.
    const double r = (c.scan.velocity / 2.33) * (c.scan.velocity / 2.33);
    const double t = r - 1;
    for (int i = 0; i < c.quarticSolves; ++i) {
        // The moduli 97, 31 and 13 share no factor, so a combination returns only after 39,091
        // problems, more than either case asks for: no geometry is solved twice in a pass.
        const double d = 5 + 40.0 * (i % 97) / 97;
        const double h1 = 5 + 20.0 * (i % 31) / 31;
        const double h2 = 10 + 30.0 * (i % 13) / 13;
        // Snell's law squared, r * x² * ((d - x)² + h2²) = (d - x)² * (x² + h1²), expanded in x
        // and divided by r - 1 to make the leading coefficient 1. Here x is the crossing point's
        // distance along the interface, d the whole distance, h1 the height in the wedge and h2
        // the depth in the part.
        problems.push_back({(2 * d - 2 * r * d) / t, (r * (d * d + h2 * h2) - d * d - h1 * h1) / t, 2 * d * h1 * h1 / t,
                            -h1 * h1 * d * d / t});
    }
    for (auto _ : state) {
        for (const Coefficients& p : problems) {
            zor::math::Complex roots[4];
            zor::math::solveQuartic(p.c3, p.c2, p.c1, p.c0, roots[0], roots[1], roots[2], roots[3]);
            benchmark::DoNotOptimize(roots);
        }
    }
    state.counters["quartics"] = c.quarticSolves;
}

void BM_SectorialLawsAndDelays(benchmark::State& state)
{
    runLaws(state, sectorialCase(), false);
}
void BM_SectorialLawsAndDelaysReused(benchmark::State& state)
{
    runLaws(state, sectorialCase(), true);
}
void BM_SectorialBareQuartics(benchmark::State& state)
{
    runQuartics(state, sectorialCase());
}
void BM_LinearLawsAndDelays(benchmark::State& state)
{
    runLaws(state, linearCase(), false);
}
void BM_LinearLawsAndDelaysReused(benchmark::State& state)
{
    runLaws(state, linearCase(), true);
}
void BM_LinearBareQuartics(benchmark::State& state)
{
    runQuartics(state, linearCase());
}

} // namespace

BENCHMARK(BM_SectorialLawsAndDelays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectorialLawsAndDelaysReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectorialBareQuartics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearLawsAndDelays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearLawsAndDelaysReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearBareQuartics)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(BM_SectorialLawsAndDelays, BM_SectorialBareQuartics, "bare_quartics");
// New and reused lists are held against the same yardstick, so their two ratios can be compared
// directly.
ZOR_BENCH_YARDSTICK(BM_SectorialLawsAndDelaysReused, BM_SectorialBareQuartics, "bare_quartics");
ZOR_BENCH_YARDSTICK(BM_LinearLawsAndDelays, BM_LinearBareQuartics, "bare_quartics");
ZOR_BENCH_YARDSTICK(BM_LinearLawsAndDelaysReused, BM_LinearBareQuartics, "bare_quartics");

ZOR_BENCHMARK_MAIN();
