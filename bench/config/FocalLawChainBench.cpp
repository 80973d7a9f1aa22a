// A sectorial scan's chain from its focal-law list through the delays, the beam boundaries, the bounce paths, the
// samples and the polygons, beside the bare computation of the same laws and delays, for 128 and 1024 laws.
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "flc/DelayCalculator.h"
#include "flc/DelaySettings.h"
#include "flc/FocalLawsComputation.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "param/Transaction.h"

#include <benchmark/benchmark.h>

using namespace zor::config;
using zor::param::Transaction;

namespace {

File* g_file = nullptr;

// The scan with that many laws: half-degree steps give way to finer ones from 20 degrees.
SScan* scanWithLaws(int laws)
{
    Transaction guard;
    auto* scan = static_cast<SScan*>(g_file->config().scans()[0u]);
    const double step = laws > 128 ? 0.05 : 0.25;
    scan->angularResolution.setValue(zor::datatype::Angle(step));
    scan->startAngle.setValue(zor::datatype::Angle(20));
    scan->stopAngleUser.setValue(zor::datatype::Angle(20 + step * (laws - 1)));
    guard.validateAndCommitOrCancel();
    return scan;
}

void chain(benchmark::State& state)
{
    SScan* scan = scanWithLaws(int(state.range(0)));
    int laws = 0;
    for (auto _ : state) {
        Transaction guard;
        // Stale, as after any input change; every output after it follows.
        scan->focalLawList.notifyDependencyAffected(&scan->focalLawList.inputWatcher());
        laws = scan->focalLawList.get().size();
        benchmark::DoNotOptimize(scan->focalLawDelays.get().constData());
        benchmark::DoNotOptimize(scan->interExitPointList.get().constData());
        benchmark::DoNotOptimize(scan->bouncePointListRx.get().size());
        benchmark::DoNotOptimize(scan->bouncePointListTx.get().size());
        benchmark::DoNotOptimize(scan->samplePoints.get().size());
        benchmark::DoNotOptimize(scan->focalLawPolygons.get().constData());
        Transaction::cancel();
    }
    state.counters["laws"] = laws;
}
BENCHMARK(chain)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);

// The same laws and delays straight from the calculator, with the scan's own fill.
void bareLawsAndDelays(benchmark::State& state)
{
    SScan* scan = scanWithLaws(int(state.range(0)));
    zor::flc::ScanSetup setup;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    zor::flc::DelaySettings settings;
    {
        Transaction guard;
        if (!scan->fillFlcStructs(setup, tx, rx) || !scan->fillDelayStructs(settings)) {
            state.SkipWithError("the scan cannot be filled");
            return;
        }
        tx.orientation = tx.position = zor::math::Point3d::Zero();
    }
    int laws = 0;
    for (auto _ : state) {
        QVector<zor::flc::FocalLawTxRx> lawList;
        zor::flc::calculateFocalLaws(setup, tx, tx, lawList, false);
        QVector<zor::flc::FocalLawDelayTxRx> delays;
        zor::flc::DelayCalculator calculator;
        calculator.init(&lawList, &delays, &settings);
        calculator.calculate();
        laws = lawList.size();
        benchmark::DoNotOptimize(delays.constData());
    }
    state.counters["laws"] = laws;
}
BENCHMARK(bareLawsAndDelays)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(chain, bareLawsAndDelays, "bare_laws");

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openOneSectorialScanFile(QStringLiteral("bench"));
    return g_file ? bench::BenchEnvironment::runBenchmarks(argc, argv) : 1;
}
