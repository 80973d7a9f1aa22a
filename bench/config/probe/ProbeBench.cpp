// The probes of a configuration: applying the parameter XML of a six-probe configuration beside the bare DOM parse
// of its bytes, a change of a probe's kind beside writing and reading that probe's element, and a live cut-angle
// edit of a 64-element probe on an angular wedge beside placing that probe on its wedge alone. Each benchmark
// builds its own file of six probes: what one changes (models, kinds, the wedge) never reaches another.
#include "kit/YardstickRatio.h"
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

bench::BenchEnvironment* g_environment = nullptr;

// A file of its own with six probes, closed when the benchmark ends, and the parameter XML of its configuration.
struct SixProbes
{
    SixProbes()
    {
        static int files = 0;
        file = g_environment->openFile(QStringLiteral("bench%1").arg(++files));
        Transaction guard;
        config().scans().clear();
        config().probes().clear();
        for (const char* kind : {"config::Probe1d", "config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular",
                                 "config::ProbeMonoCircular", "config::Probe1d"})
            config().probes().addNewItem(QString::fromLatin1(kind));
        config().probes()[4u]->isMonoDualCrystal.setValue(zor::BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
        bytes = ParamDoc(&config(), ParamDoc::normal).toByteArray(-1);
    }
    ~SixProbes() { g_environment->closeFile(file); }
    SixProbes(const SixProbes&) = delete;
    SixProbes& operator=(const SixProbes&) = delete;

    Config& config() { return file->config(); }

    File* file = nullptr;
    QByteArray bytes;
};

void parseBarely(const QByteArray& bytes)
{
    QDomDocument doc;
    benchmark::DoNotOptimize(doc.setContent(bytes));
}

void bareParse(benchmark::State& state)
{
    const SixProbes probes;
    for (auto _ : state)
        parseBarely(probes.bytes);
    state.SetBytesProcessed(state.iterations() * probes.bytes.size());
}
BENCHMARK(bareParse)->Unit(benchmark::kMillisecond);

// Every round changes the model of every probe, so that the document is applied, validated and committed.
void applyConfiguration(benchmark::State& state)
{
    SixProbes probes;
    QByteArray other = probes.bytes;
    other.replace("<model", "<model leafValue=\"X\"");
    bool flip = false;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        ParamDoc doc;
        doc.fromByteArray(flip ? probes.bytes : other);
        if (!doc.applyWhole(&probes.config()))
            state.SkipWithError("document refused");
        flip = !flip;
    }
    state.SetBytesProcessed(state.iterations() * probes.bytes.size());
    ratio.report("bareParse", [&] { parseBarely(probes.bytes); });
}
BENCHMARK(applyConfiguration)->Unit(benchmark::kMillisecond);

void writeAndRead(Probe* probe)
{
    Transaction guard;
    ParamDoc doc(probe, ParamDoc::normal);
    probe->fromElement(doc.documentElement());
    guard.validateAndCommitOrCancel();
}

void writeAndReadProbe(benchmark::State& state)
{
    SixProbes probes;
    for (auto _ : state)
        writeAndRead(probes.config().probes()[0u]);
}
BENCHMARK(writeAndReadProbe)->Unit(benchmark::kMillisecond);

// From a linear array to a mono probe and back: two replacements per round.
void changeKind(benchmark::State& state)
{
    using UserType = zor::enums::Probe::UserType;
    SixProbes probes;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        for (const UserType::E kind : {UserType::MONO_SQUARE, UserType::PHASED_ARRAY_1D}) {
            Transaction guard;
            probes.config().probes()[0u]->userType.setValue(ProbeUserTypeValue(kind));
            guard.validateAndCommitOrCancel();
        }
    }
    ratio.report("writeAndReadProbe", [&] { writeAndRead(probes.config().probes()[0u]); });
}
BENCHMARK(changeKind)->Unit(benchmark::kMillisecond);

// The first probe with 64 elements on an angular wedge.
Probe* angularProbe(Config& config)
{
    Transaction guard;
    Probe* probe = config.probes()[0u];
    if (probe->typeName() != QLatin1String("config::Probe1d")) {
        probe->userType.setValue(ProbeUserTypeValue(zor::enums::Probe::UserType::PHASED_ARRAY_1D));
        probe = config.probes()[0u];
    }
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(64u));
    probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(1)));
    guard.validateAndCommitOrCancel();
    return probe;
}

// Placing the probe on its wedge alone, as the probe's geometry asks.
struct WedgePlacement
{
    explicit WedgePlacement(Probe* probe)
    {
        Transaction guard;
        valid = probe->fillFlcProbe(setup) && probe->wedge()->fillFlcWedge(setup);
    }

    void operator()()
    {
        zor::flc::ProbeWedge3D geometry;
        zor::flc::ProbePlacement placement;
        placement.place(&setup, nullptr, true, &geometry);
        benchmark::DoNotOptimize(geometry.elements.size());
    }

    zor::flc::ProbeSetup setup;
    bool valid = false;
};

// What the editor does while the cut angle is dragged: one transaction per value, then the geometry it shows.
void liveCutAngleEdit(benchmark::State& state)
{
    SixProbes probes;
    Probe* probe = angularProbe(probes.config());
    WedgePlacement placement(probe);
    bool flip = false;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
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
    if (placement.valid)
        ratio.report("placeOnWedge", placement);
}
BENCHMARK(liveCutAngleEdit)->Unit(benchmark::kMillisecond);

void placeOnWedge(benchmark::State& state)
{
    SixProbes probes;
    WedgePlacement placement(angularProbe(probes.config()));
    if (!placement.valid)
        state.SkipWithError("probe refused");
    for (auto _ : state)
        placement();
}
BENCHMARK(placeOnWedge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_environment = &environment;
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
