// The scan's multiplexer check, run whenever a scan without full-aperture pulse-receive is validated: 1024 laws of
// 32 active elements on both sides, beside a bare pass that only reads the same activity flags.
#include "kit/RatioReporter.h"
#include "config/scan/Scan.h"

#include <benchmark/benchmark.h>

namespace {

using Laws = QVector<zor::flc::FocalLawTxRx>;

// No conflict, so that every law is visited: both probes on channels 0-31 of bank 0.
Laws muxLaws()
{
    Laws laws(1024);
    for (zor::flc::FocalLawTxRx& law : laws) {
        law.tx.elements.resize(32);
        law.rx.elements.resize(32);
        for (int e = 0; e < 32; ++e) {
            law.tx.elements[e].active = true;
            law.rx.elements[e].active = true;
        }
    }
    return laws;
}

void bareFlagPass(benchmark::State& state)
{
    const Laws laws = muxLaws();
    for (auto _ : state) {
        unsigned active = 0;
        for (const zor::flc::FocalLawTxRx& law : laws) {
            for (const zor::flc::ElementLaw& e : law.tx.elements)
                active += e.active;
            for (const zor::flc::ElementLaw& e : law.rx.elements)
                active += e.active;
        }
        benchmark::DoNotOptimize(active);
    }
}
BENCHMARK(bareFlagPass);

void muxConflictCheck(benchmark::State& state)
{
    const Laws laws = muxLaws();
    for (auto _ : state) {
        const bool conflict = zor::config::Scan::hasMuxConflict(laws, 0, 32, 0, 32, 32);
        benchmark::DoNotOptimize(conflict);
    }
}
BENCHMARK(muxConflictCheck);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(muxConflictCheck, bareFlagPass, "bare_flags");

} // namespace

ZOR_BENCHMARK_MAIN();
