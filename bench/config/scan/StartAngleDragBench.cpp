// Dragging the start angle of a 1024-law sectorial scan whose TCG, DAC and DGS calibrations are accepted: each step
// is one committed change that recomputes the laws, their delays and the effective angles and forgets the three
// calibrations; beside it the bare computation of the same laws and delays.
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/scan/CalibrationStatus.h"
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

constexpr int lawCount = 1024;
constexpr double step = 0.05;
constexpr double start = 20;

File* g_file = nullptr;

SScan* sectorialScan()
{
    Transaction guard;
    auto* scan = static_cast<SScan*>(g_file->config().scans()[0u]);
    scan->angularResolution.setValue(zor::datatype::Angle(step));
    scan->startAngle.setValue(zor::datatype::Angle(start));
    // Half a step short of the last law, so that rounding never adds one.
    scan->stopAngleUser.setValue(zor::datatype::Angle(start + step * (lawCount - 1.5)));
    guard.validateAndCommitOrCancel();
    return scan;
}

QList<CalibrationStatus*> amplitudeStatuses(SScan* scan)
{
    return {&scan->tcg.calStatus, &scan->dacCalStatus, &scan->dgsCalStatus};
}

void acceptAll(SScan* scan)
{
    Transaction guard;
    for (CalibrationStatus* status : amplitudeStatuses(scan))
        status->setValue(CalibrationStatusValue(zor::enums::CalibrationStatus::ACCEPTED));
    guard.validateAndCommitOrCancel();
}

void startAngleDrag(benchmark::State& state)
{
    SScan* scan = sectorialScan();
    int laws = 0;
    int forgotten = 0;
    bool back = false;
    for (auto _ : state) {
        state.PauseTiming();
        acceptAll(scan);
        state.ResumeTiming();
        Transaction guard;
        // One resolution step forth and back: the fan keeps its 1024 laws or one less.
        back = !back;
        scan->startAngle.setValue(zor::datatype::Angle(back ? start + step : start));
        laws = scan->focalLawList.get().size();
        benchmark::DoNotOptimize(scan->focalLawDelays.get().constData());
        benchmark::DoNotOptimize(scan->effectiveStartAngle.get().value());
        benchmark::DoNotOptimize(scan->effectiveStopAngle.get().value());
        guard.validateAndCommitOrCancel();
        forgotten = 0;
        for (CalibrationStatus* status : amplitudeStatuses(scan))
            forgotten += int(status->get().value()) == zor::enums::CalibrationStatus::NONE;
    }
    state.counters["laws"] = laws;
    state.counters["forgotten"] = forgotten;
}
BENCHMARK(startAngleDrag)->Unit(benchmark::kMillisecond);

// The same laws and delays straight from the calculator, with the scan's own fill.
void bareLawsAndDelays(benchmark::State& state)
{
    SScan* scan = sectorialScan();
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
BENCHMARK(bareLawsAndDelays)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(startAngleDrag, bareLawsAndDelays, "bare_laws");

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openOneSectorialScanFile(QStringLiteral("bench"));
    return g_file ? bench::BenchEnvironment::runBenchmarks(argc, argv) : 1;
}
