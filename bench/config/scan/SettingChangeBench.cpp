// A committed change of one setting on a configuration of two 1024-law sectorial scans on one probe, with every
// output of both scans read back afterwards, as the views and the settings pages read them after an edit (the goal:
// one screen refresh, 16 ms). The setting is the part's sound velocity, which both scans' laws depend on; beside it
// the bare computation of both scans' laws and delays.
#include "config/BenchEnvironment.h"
#include "kit/YardstickRatio.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "flc/DelayCalculator.h"
#include "flc/DelaySettings.h"
#include "flc/FocalLawsComputation.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "param/OutputBase.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace zor::config;
using zor::param::Transaction;

namespace {

constexpr int lawCount = 1024;
constexpr double step = 0.05;
constexpr double start = 20;

File* g_file = nullptr;

QList<SScan*> scans()
{
    Transaction guard;
    QList<SScan*> all;
    for (zor::param::Param* scan : g_file->config().scans().children())
        all << static_cast<SScan*>(scan);
    return all;
}

// The velocity of the wave mode that the scans use.
Part::WaveVelocity& velocity()
{
    Transaction guard;
    Part& part = g_file->config().part();
    const bool shear = int(scans().first()->waveMode.get().value()) == int(zor::enums::WaveMode::SW_VELOCITY);
    return shear ? static_cast<Part::WaveVelocity&>(part.shearWaveVelocity)
                 : static_cast<Part::WaveVelocity&>(part.longWaveVelocity);
}

// Every computed parameter under the scans: computed values and output leaves.
QVector<zor::param::Param*> outputsOf(const QList<SScan*>& all)
{
    QVector<zor::param::Param*> outputs;
    const std::function<void(zor::param::Param*)> walk = [&](zor::param::Param* p) {
        const auto* leaf = dynamic_cast<const zor::param::Leaf*>(p);
        if (p->type() == zor::param::Param::OUTPUT || (leaf && leaf->leafType() == zor::param::Leaf::Output))
            outputs << p;
        for (zor::param::Param* child : p->children())
            walk(child);
    };
    Transaction guard;
    for (SScan* scan : all)
        walk(scan);
    return outputs;
}

void readBack(const QVector<zor::param::Param*>& outputs)
{
    for (zor::param::Param* p : outputs) {
        if (auto* output = dynamic_cast<zor::param::OutputBase*>(p))
            output->refresh();
        else if (auto* leaf = dynamic_cast<zor::param::Leaf*>(p))
            benchmark::DoNotOptimize(leaf->value());
    }
}

// Both scans' set-ups as the scans fill them, for the bare computation.
struct BareSetup
{
    zor::flc::ScanSetup scan;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    zor::flc::DelaySettings delays;
};

bool fillBareSetups(QVector<BareSetup>& setups)
{
    Transaction guard;
    for (SScan* scan : scans()) {
        BareSetup setup;
        if (!scan->fillFlcStructs(setup.scan, setup.tx, setup.rx) || !scan->fillDelayStructs(setup.delays))
            return false;
        setup.tx.orientation = setup.tx.position = zor::math::Point3d::Zero();
        setups << setup;
    }
    return true;
}

// Both scans' laws and delays straight from the calculator, once; the number of laws.
int computeBareLawsAndDelays(QVector<BareSetup>& setups)
{
    int laws = 0;
    for (BareSetup& setup : setups) {
        QVector<zor::flc::FocalLawTxRx> lawList;
        zor::flc::calculateFocalLaws(setup.scan, setup.tx, setup.tx, lawList, false);
        QVector<zor::flc::FocalLawDelayTxRx> delays;
        zor::flc::DelayCalculator calculator;
        calculator.init(&lawList, &delays, &setup.delays);
        calculator.calculate();
        laws += lawList.size();
        benchmark::DoNotOptimize(delays.constData());
    }
    return laws;
}

void committedSettingChange(benchmark::State& state)
{
    const QList<SScan*> all = scans();
    const QVector<zor::param::Param*> outputs = outputsOf(all);
    Part::WaveVelocity& changed = velocity();
    double base = 0;
    {
        Transaction guard;
        base = changed.get().value();
        readBack(outputs);
    }
    QVector<BareSetup> setups;
    if (!fillBareSetups(setups)) {
        state.SkipWithError("a scan cannot be filled");
        return;
    }
    bool up = false;
    int laws = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        up = !up;
        {
            Transaction guard;
            changed.setValue(zor::datatype::Velocity(up ? base + 0.01 : base));
            if (!guard.validateAndCommitOrCancel()) {
                state.SkipWithError("the change is refused");
                return;
            }
        }
        Transaction guard;
        readBack(outputs);
        laws = 0;
        for (SScan* scan : all)
            laws += scan->focalLawList.get().size();
    }
    ratio.report("bare_laws", [&] { benchmark::DoNotOptimize(computeBareLawsAndDelays(setups)); });
    state.counters["laws"] = laws;
    state.counters["outputs"] = outputs.size();
}
BENCHMARK(committedSettingChange)->Unit(benchmark::kMillisecond);

// Both scans' laws and delays straight from the calculator, with the scans' own fill.
void bareLawsAndDelays(benchmark::State& state)
{
    QVector<BareSetup> setups;
    if (!fillBareSetups(setups)) {
        state.SkipWithError("a scan cannot be filled");
        return;
    }
    int laws = 0;
    for (auto _ : state)
        laws = computeBareLawsAndDelays(setups);
    state.counters["laws"] = laws;
}
BENCHMARK(bareLawsAndDelays)->Unit(benchmark::kMillisecond);

// Two sectorial scans of 1024 laws on the file's probe; false when the configuration refuses them.
bool buildTwoScans()
{
    Transaction guard;
    Config& config = g_file->config();
    config.scans().addNamedChild(QStringLiteral("scan2"), QStringLiteral("config::SScan"));
    for (zor::param::Param* scan : config.scans().children()) {
        auto* sectorial = static_cast<SScan*>(scan);
        sectorial->angularResolution.setValue(zor::datatype::Angle(step));
        sectorial->startAngle.setValue(zor::datatype::Angle(start));
        // Half a step short of the last law, so that rounding never adds one.
        sectorial->stopAngleUser.setValue(zor::datatype::Angle(start + step * (lawCount - 1.5)));
    }
    return guard.validateAndCommitOrCancel();
}

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openOneSectorialScanFile(QStringLiteral("bench"));
    if (!g_file || !buildTwoScans())
        return 1;
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
