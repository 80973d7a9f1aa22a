// The probes of a configuration: applying the parameter XML of a six-probe configuration beside the bare DOM parse
// of its bytes, a change of a probe's kind beside writing and reading that probe's element, and a live cut-angle
// edit of a 64-element probe on an angular wedge beside placing that probe on its wedge alone.
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "flc/ProbePlacement.h"
#include "flc/ProbeSetup.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QByteArray>
#include <QDomDocument>

#include <benchmark/benchmark.h>

using namespace zor::config;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

File* g_file = nullptr;
QByteArray g_sixProbes;

Config& config()
{
    return g_file->config();
}

void buildSixProbes()
{
    Transaction guard;
    config().scans().clear();
    config().probes().clear();
    for (const char* kind : {"config::Probe1d", "config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular",
                             "config::ProbeMonoCircular", "config::Probe1d"})
        config().probes().addNewItem(QString::fromLatin1(kind));
    config().probes()[4u]->isMonoDualCrystal.setValue(zor::BaseType<bool>(true));
    guard.validateAndCommitOrCancel();
    g_sixProbes = ParamDoc(&config(), ParamDoc::normal).toByteArray(-1);
}

void bareParse(benchmark::State& state)
{
    for (auto _ : state) {
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(g_sixProbes));
    }
    state.SetBytesProcessed(state.iterations() * g_sixProbes.size());
}
BENCHMARK(bareParse)->Unit(benchmark::kMillisecond);

// Every round changes the model of every probe, so that the document is applied, validated and committed.
void applyConfiguration(benchmark::State& state)
{
    QByteArray other = g_sixProbes;
    other.replace("<model", "<model leafValue=\"X\"");
    bool flip = false;
    for (auto _ : state) {
        ParamDoc doc;
        doc.fromByteArray(flip ? g_sixProbes : other);
        if (!doc.applyWhole(&config()))
            state.SkipWithError("document refused");
        flip = !flip;
    }
    state.SetBytesProcessed(state.iterations() * g_sixProbes.size());
}
BENCHMARK(applyConfiguration)->Unit(benchmark::kMillisecond);

void writeAndReadProbe(benchmark::State& state)
{
    for (auto _ : state) {
        Transaction guard;
        Probe* probe = config().probes()[0u];
        ParamDoc doc(probe, ParamDoc::normal);
        probe->fromElement(doc.documentElement());
        guard.validateAndCommitOrCancel();
    }
}
BENCHMARK(writeAndReadProbe)->Unit(benchmark::kMillisecond);

// From a linear array to a mono probe and back: two replacements per round.
void changeKind(benchmark::State& state)
{
    using UserType = zor::enums::Probe::UserType;
    for (auto _ : state) {
        for (const UserType::E kind : {UserType::MONO_SQUARE, UserType::PHASED_ARRAY_1D}) {
            Transaction guard;
            config().probes()[0u]->userType.setValue(ProbeUserTypeValue(kind));
            guard.validateAndCommitOrCancel();
        }
    }
}
BENCHMARK(changeKind)->Unit(benchmark::kMillisecond);

// The first probe with 64 elements on an angular wedge.
Probe* angularProbe()
{
    Transaction guard;
    Probe* probe = config().probes()[0u];
    if (probe->typeName() != QLatin1String("config::Probe1d")) {
        probe->userType.setValue(ProbeUserTypeValue(zor::enums::Probe::UserType::PHASED_ARRAY_1D));
        probe = config().probes()[0u];
    }
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(64u));
    probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(1)));
    guard.validateAndCommitOrCancel();
    return probe;
}

// What the editor does while the cut angle is dragged: one transaction per value, then the geometry it shows.
void liveCutAngleEdit(benchmark::State& state)
{
    Probe* probe = angularProbe();
    bool flip = false;
    for (auto _ : state) {
        {
            Transaction guard;
            probe->wedge()->cutAngle.setValue(zor::datatype::Angle(flip ? 30 : 31));
            if (!guard.validateAndCommitOrCancel())
                state.SkipWithError("edit refused");
        }
        Transaction guard;
        benchmark::DoNotOptimize(probe->flcProbeWedge3D->get().elements.size());
        flip = !flip;
    }
}
BENCHMARK(liveCutAngleEdit)->Unit(benchmark::kMillisecond);

void placeOnWedge(benchmark::State& state)
{
    Probe* probe = angularProbe();
    zor::flc::ProbeSetup setup;
    {
        Transaction guard;
        if (!probe->fillFlcProbe(setup) || !probe->wedge()->fillFlcWedge(setup))
            state.SkipWithError("probe refused");
    }
    for (auto _ : state) {
        zor::flc::ProbeWedge3D geometry;
        zor::flc::ProbePlacement placement;
        placement.place(&setup, nullptr, true, &geometry);
        benchmark::DoNotOptimize(geometry.elements.size());
    }
}
BENCHMARK(placeOnWedge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openFile(QStringLiteral("bench"));
    buildSixProbes();
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
