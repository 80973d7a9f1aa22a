/*
 * Times the focusing of sectorial laws through a curved wedge into a pipe wall, beside a bare loop
 * of as many beam evaluations. CurvedCase prepares the geometry, the scan and a set of laws once;
 * each timed iteration copies those laws, builds a focaliser on the copy and computes its focus
 * points. The yardstick first runs the focaliser once, untimed, to learn its evaluation count,
 * then evaluates fixed beams that many times. The ratio thus shows what the focaliser costs beyond
 * the evaluations themselves.
 */
#include "kit/RatioReporter.h"
#include "flc/DirectBeam.h"
#include "flc/InnerReboundBeam.h"
#include "flc/PaSectorialConstantPathCurvedFocalisator.h"
#include "flc/PaSectorialConstantResolutionCurvedFocalisator.h"
#include "flc/ProbePlacement.h"
#include "flc/ProbeSetup.h"
#include "flc/ProbeWedge3D.h"
#include "flc/ScanSetup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace zor::flc;
using zor::math::Point3d;
using zor::math::Vector2d;

namespace {

constexpr double Deg = M_PI / 180.0;
constexpr double OuterRadius = 150;
constexpr double Wall = 50;

// 32 elements on a 36 degree circumferential wedge on a 300 mm pipe with a 50 mm wall, steel shear waves; the
// laws prepared as the computation hands them to the focaliser (every element active, aperture centres set).
struct CurvedCase
{
    explicit CurvedCase(qint32 focalisation)
    {
        probe.nbElements = probe.nbElementsDim1 = 32;
        probe.nbElementsDim2 = 1;
        probe.elementSizeDim1 = 0.5;
        probe.gapDim1 = 0.1;
        probe.elementSizeDim2 = 10;
        probe.frequency = 5;
        WedgeSetup& w = probe.wedge;
        w.hasWedge = true;
        w.contactSurface = WedgeSetup::CircumferenceConcave;
        w.radius = OuterRadius;
        w.cutAngle = 36 * Deg;
        w.backHeight = 5;
        w.height = 30;
        w.length = 60;
        w.width = 20;
        w.probeBackDistance = 2;
        w.probeSideDistance = 5;
        w.wedgeVelocity = 2.33;
        // Half the length, half the width and minus half the back height set above; a change to
        // one of those has to be carried over here.
        w.centre = Point3d(30, 10, -2.5);
        // Needs the finished probe and wedge setup, and fills the element geometry from which the
        // aperture centre is averaged below.
        placement.place(&probe, nullptr, true, &geometry);

        scan.kind = ScanSetup::Sectorial;
        scan.focalisation = focalisation;
        scan.curved = true;
        scan.velocity = 3.24;
        scan.partRadius = OuterRadius;
        scan.partThickness = Wall;
        scan.lastElementTx = scan.lastElementRx = 31;
        scan.masks.words.fill(0xffffffffu);
        int n = 0;
        if (focalisation == ScanSetup::ConstantResolution) {
            // A grid 0.1 mm apart: 300 points along 30 mm of surface and 501 through the wall.
            scan.startAngle = 1 * Deg;
            scan.stopAngle = 89 * Deg;
            scan.depthResolution = 0.1;
            scan.resolutionArcLength = 60;
            scan.resolutionProbeArc = 60;
            scan.resolutionDepthCount = 501;
            scan.resolutionArcCount = 300;
            // (501 + 300) * 2 = 1,602 laws, two for every depth and every arc step of the grid.
            n = (scan.resolutionDepthCount + scan.resolutionArcCount) * 2;
        } else {
            scan.startAngle = 30 * Deg;
            scan.stopAngle = 60 * Deg;
            scan.angleStep = 0.5 * Deg;
            scan.focalDistance = 40;
            // Both ends count: (60 - 30) / 0.5 + 1 = 61 laws, to be kept in step with the angles
            // above.
            n = 61;
        }
        // The mean of all element centres, valid as aperture centre because every law uses all 32
        // elements. It is given to the transmit and receive halves alike.
        Point3d centre = Point3d::Zero();
        for (const ElementGeometry& e : geometry.elements)
            centre += e.centre;
        centre /= geometry.elements.size();
        prepared.resize(n);
        for (FocalLawTxRx& law : prepared) {
            for (FocalLaw* half : {&law.tx, &law.rx}) {
                half->elements.resize(32);
                for (ElementLaw& e : half->elements)
                    e.active = true;
                half->apertureCentre = centre;
            }
        }
    }

    // The focaliser works through pointers to the scan, the probes and the caller's laws, so this
    // case and the laws must outlive it. Any focalisation other than constant resolution gets the
    // constant-path one.
    std::unique_ptr<CurvedFocalisator> focaliser(QVector<FocalLawTxRx>& laws) const
    {
        if (scan.focalisation == ScanSetup::ConstantResolution)
            return std::make_unique<PaSectorialConstantResolutionCurvedFocalisator>(&scan, &laws, &probes);
        return std::make_unique<PaSectorialConstantPathCurvedFocalisator>(&scan, &laws, &probes);
    }

    ScanSetup scan;
    ProbeSetup probe;
    ProbeWedge3D geometry;
    ProbePlacement placement;
    // Both entries point at this object's own probe and geometry. A copied CurvedCase would still
    // refer to the members of the one it was copied from, so pass it by reference.
    ProbeList probes{ProbeEntry{&probe, &geometry}, ProbeEntry{&probe, &geometry}};
    QVector<FocalLawTxRx> prepared;
};

quint64 evaluationsOf(const CurvedCase& c)
{
    // The computation writes into the laws, so it gets a copy and the prepared ones stay fit for
    // the next use.
    QVector<FocalLawTxRx> laws = c.prepared;
    const auto f = c.focaliser(laws);
    f->computeFocusPoints();
    return f->beamEvaluations();
}

void runFocaliser(benchmark::State& state, qint32 focalisation)
{
    const CurvedCase c(focalisation);
    quint64 evaluations = 0;
    int lawCount = 0;
    for (auto _ : state) {
        // Each iteration has to start from the untouched laws. The QVector copy shares its data
        // until the first write, so the real copying takes place inside the timed work.
        QVector<FocalLawTxRx> laws = c.prepared;
        const auto f = c.focaliser(laws);
        f->computeFocusPoints();
        evaluations = f->beamEvaluations();
        lawCount = laws.size();
        benchmark::DoNotOptimize(laws.data());
    }
    state.counters["evaluations"] = double(evaluations);
    state.counters["laws"] = lawCount;
}

// As many evaluations of bare beams across the pipe wall as the focaliser made (rebound beams for half of them
// with constant resolution, whose grid is searched both ways).
void runBareBeams(benchmark::State& state, qint32 focalisation)
{
    const CurvedCase c(focalisation);
    const quint64 count = evaluationsOf(c);
    // The wedge and part velocities of CurvedCase, repeated as literals here and in the beams
    // below.
    const double eta = 2.33 / 3.24;
    // About 161 mm from the pipe's axis, so outside the 150 mm surface, while the target at (10,
    // 130) lies at about 130 mm, within the wall that reaches down to 100 mm.
    const Vector2d element(-20, 160);
    const DirectBeam direct(OuterRadius, Vector2d(10, 130), element, eta, 3.24, 2.33);
    const InnerReboundBeam rebound(OuterRadius, OuterRadius - Wall, Vector2d(10, 130), element, eta, 3.24, 2.33);
    const bool mixed = focalisation == ScanSetup::ConstantResolution;
    for (auto _ : state) {
        double sum = 0;
        for (quint64 i = 0; i < count; ++i) {
            // Cycles through 64 angles in radians, from 0.1 below a right angle to about 0.097
            // above it, so the calls don't all repeat one input.
            const double angle = M_PI / 2 + 0.2 * double(i % 64) / 64 - 0.1;
            // In the mixed case odd steps take the rebound beam and even ones the direct beam. The
            // sum keeps the evaluations from being optimised away.
            sum += mixed && (i % 2) ? rebound.evaluate(angle) : direct.evaluate(angle);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["evaluations"] = double(count);
}

void BM_CurvedConstantResolution(benchmark::State& state)
{
    runFocaliser(state, ScanSetup::ConstantResolution);
}
void BM_CurvedConstantResolutionBareBeams(benchmark::State& state)
{
    runBareBeams(state, ScanSetup::ConstantResolution);
}
void BM_CurvedConstantPath(benchmark::State& state)
{
    runFocaliser(state, ScanSetup::ConstantPath);
}
void BM_CurvedConstantPathBareBeams(benchmark::State& state)
{
    runBareBeams(state, ScanSetup::ConstantPath);
}

} // namespace

BENCHMARK(BM_CurvedConstantResolution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedConstantResolutionBareBeams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedConstantPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedConstantPathBareBeams)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(BM_CurvedConstantResolution, BM_CurvedConstantResolutionBareBeams, "bare_beams");
ZOR_BENCH_YARDSTICK(BM_CurvedConstantPath, BM_CurvedConstantPathBareBeams, "bare_beams");

ZOR_BENCHMARK_MAIN();
