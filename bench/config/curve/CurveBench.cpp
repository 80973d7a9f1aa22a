// Dragging a point of the only real DAC curve (law 0) of a sectorial scan of 129 laws at 8192 samples, which
// re-interpolates that point on the 128 other laws, beside resampling those 128 curves once. And the TCG table of
// the same scan, rebuilt for every law at each hand-over to the acquisition, with real 16-point curves on laws 0 and
// 128 and the laws between interpolated, beside clearing the table alone.
// And a change of the DGS registration level, which rebuilds the real DGS curve of law 0 and the 128 interpolated
// ones from the diagram, beside 128 single fits of the 44 points of such a curve (the target: within 3 times).
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/curve/Curve.h"
#include "config/curve/CurveData.h"
#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DGSCurve.h"
#include "config/curve/DacCurve.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace zor::config;
using zor::param::Transaction;

namespace {

File* g_file = nullptr;

SScan* benchScan()
{
    return static_cast<SScan*>(g_file->config().scans()[0u]);
}

// 129 laws, 8192 samples, interpolation on and a curve of 5 points on law 0.
bool setUpCurves()
{
    Transaction guard;
    SScan* scan = benchScan();
    scan->angularResolution.setValue(zor::datatype::Angle(0.25));
    scan->startAngle.setValue(zor::datatype::Angle(20));
    scan->stopAngleUser.setValue(zor::datatype::Angle(20 + 0.25 * 128));
    scan->subSamplingSelector.setValue(
        zor::param::EnumValueOf<zor::enums::Scan::SubSampling>(zor::enums::Scan::SubSampling::RATIO_1_1));
    scan->startPath.setValue(zor::datatype::TravelLength(0));
    const double velocity = scan->velocity.get().value();
    const double frequency = scan->acquisitionFreq.get().value();
    scan->rangePath.setValue(zor::datatype::TravelLength((8192 - 2.5) * velocity / (2e-6 * frequency)));
    scan->dacInterpolate.setValue(zor::BaseType<bool>(true));
    const QSharedPointer<zor::CurveProxy> entry = scan->dacCurveList.curveForEdit(0);
    for (int i = 0; i < 5; ++i)
        entry->curve->addPointAtSample(500 + 1500 * i, 90 - 15 * i);
    QList<Curve::Point> rising;
    for (int i = 0; i < 16; ++i)
        rising.append(Curve::Point{0.0, 200 + 500 * i, 0.5 * i});
    scan->tcgCurveList.object().setCurve(0, rising);
    scan->tcgCurveList.object().setCurve(128, rising.mid(2));
    scan->tcg.interpolate.setValue(zor::BaseType<bool>(true));
    // A probe effective diameter of 10 mm at 5 MHz, and a DGS curve on law 0 interpolated to the others.
    scan->probeNameTx.item()->frequency.setValue(zor::datatype::Frequency(5e6));
    scan->dgsTbVel.setValue(zor::datatype::Velocity(5));
    scan->dgsNFL.setValue(zor::datatype::Length(25));
    scan->dgsInterpolate.setValue(zor::BaseType<bool>(true));
    if (static_cast<DGSCurve*>(scan->dgsCurveList.curveForEdit(0)->curve.data())->computeMainCurve() != 44)
        return false;
    if (!guard.validateAndCommitOrCancel())
        return false;
    Transaction check;
    scan->dacCurveList.update();
    scan->tcgCurveList.update();
    if (scan->tcgCurveList.object().count() != 129)
        return false;
    scan->dgsCurveList.update();
    return scan->bucketsPerBeam.get().value() == 8192u && scan->beamQty.get().value() == 129u &&
           scan->dacCurveList.object().count() == 129 && scan->dgsCurveList.object().count() == 129;
}

void dragPointOfLawZero(benchmark::State& state)
{
    DACCurveList& list = benchScan()->dacCurveList;
    Transaction guard;
    const QSharedPointer<Curve> curve = list.curveForEdit(0)->curve;
    int step = 0;
    for (auto _ : state) {
        Curve::Point p = curve->points.at(1);
        p.sample = 2000 + (++step % 2) * 10;
        curve->setPointAt(1, p);
        curve->rebuild();
        list.pointMoved(0, 1);
        benchmark::DoNotOptimize(list.object().curveOf(64)->points.at(1).sample);
    }
    Transaction::cancel();
}
BENCHMARK(dragPointOfLawZero)->Unit(benchmark::kMillisecond);

void resampleInterpolatedCurvesOnce(benchmark::State& state)
{
    DACCurveList& list = benchScan()->dacCurveList;
    Transaction guard;
    list.update();
    QList<QSharedPointer<Curve>> curves;
    for (unsigned law = 1; law <= 128; ++law)
        curves.append(list.object().curveOf(law));
    for (auto _ : state) {
        for (const QSharedPointer<Curve>& c : curves)
            c->rebuild();
        benchmark::DoNotOptimize(curves.last()->points.size());
    }
    Transaction::cancel();
}
BENCHMARK(resampleInterpolatedCurvesOnce)->Unit(benchmark::kMillisecond);

void buildTcgTableOf129Laws(benchmark::State& state)
{
    TCGCurveList& list = benchScan()->tcgCurveList;
    Transaction guard;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.gainTable()[13 * 16 * 64]);
    Transaction::cancel();
}
BENCHMARK(buildTcgTableOf129Laws)->Unit(benchmark::kMicrosecond);

void clearTcgTableOnly(benchmark::State& state)
{
    TCGCurveList& list = benchScan()->tcgCurveList;
    Transaction guard;
    for (auto _ : state) {
        std::fill_n(list.gainTableData(), CurveList::splitTableSize, uchar(0));
        benchmark::DoNotOptimize(list.gainTableData()[13 * 16 * 64]);
    }
    Transaction::cancel();
}
BENCHMARK(clearTcgTableOnly)->Unit(benchmark::kMicrosecond);

void changeDgsRegistrationLevel(benchmark::State& state)
{
    DGSCurveList& list = benchScan()->dgsCurveList;
    Transaction guard;
    list.update();
    int step = 0;
    for (auto _ : state) {
        list.applyRegistrationLevel((++step % 2) ? 2.5 : 3.0);
        benchmark::DoNotOptimize(list.object().curveOf(64)->points.at(3).amplitude);
    }
    Transaction::cancel();
}
BENCHMARK(changeDgsRegistrationLevel)->Unit(benchmark::kMillisecond);

void fit128CurvesOf44Points(benchmark::State& state)
{
    DGSCurveList& list = benchScan()->dgsCurveList;
    Transaction guard;
    list.update();
    DacCurve curve(0, list.data(), nullptr);
    curve.points = list.object().curveOf(0)->points;
    for (auto _ : state) {
        for (int i = 0; i < 128; ++i)
            curve.fitBlendedParabolas(false);
        benchmark::DoNotOptimize(curve.sampleValue(4000));
    }
    Transaction::cancel();
}
BENCHMARK(fit128CurvesOf44Points)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(dragPointOfLawZero, resampleInterpolatedCurvesOnce, "resample");
ZOR_BENCH_YARDSTICK(buildTcgTableOf129Laws, clearTcgTableOnly, "clear");
ZOR_BENCH_YARDSTICK(changeDgsRegistrationLevel, fit128CurvesOf44Points, "fits");

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openOneSectorialScanFile(QStringLiteral("bench"));
    if (!g_file || !setUpCurves())
        return 1;
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
