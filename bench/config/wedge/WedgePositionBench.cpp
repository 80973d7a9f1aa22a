// The wedge position: the element centres of six 128-element probes mapped through their probes' transform chains
// (probe seat, wedge, rotation, translation, then the encoders' frames), each step refreshed, beside the same points
// through the chain's matrices alone, for the whole chain and for the probe's own four frames; and an index-offset edit
// on a pipe beside the same edit on a plate (each a committed, validated transaction).
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/wedge/WedgePosition.h"
#include "param/value/Matrix4d.h"
#include "param/Transaction.h"

#include <QVector3D>

#include <benchmark/benchmark.h>

#include <vector>

using namespace zor::config;
using zor::param::Transaction;

namespace {

File* g_plate = nullptr;
File* g_pipe = nullptr;
// Per probe: its element centres and the matrices of its chain, head first.
std::vector<std::vector<QVector3D>> g_centres;
std::vector<std::vector<zor::param::Matrix4d>> g_matrices;
int g_points = 0;
int g_steps = 0;

void buildSixProbes(Config& config)
{
    Transaction guard;
    config.scans().clear();
    config.probes().clear();
    for (int i = 0; i < 6; ++i) {
        Probe* probe = static_cast<Probe*>(config.probes().addNewItem(QStringLiteral("config::Probe1d")));
        probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(128u));
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
        WedgePosition& p = *probe->wedgePos;
        p.indexOffset.setValue(zor::datatype::Position(10.0 * i));
        p.scanOffset.setValue(zor::datatype::Position(-5.0 * i));
        p.rotationZ.setValue(zor::datatype::Angle(i % 2 ? 90 : -90));
    }
    guard.validateAndCommitOrCancel();
}

void collectPoints(Config& config)
{
    Transaction guard;
    for (zor::param::Param* item : config.probes().children()) {
        Probe* probe = static_cast<Probe*>(item);
        std::vector<QVector3D> centres;
        for (const auto& element : probe->flcProbeWedge3D->get().elements)
            centres.emplace_back(float(element.centre.x()), float(element.centre.y()), float(element.centre.z()));
        g_points += int(centres.size());
        g_centres.push_back(centres);
        std::vector<zor::param::Matrix4d> matrices;
        const zor::param::TransformStack chain = probe->transform(0);
        for (const zor::param::Transform* t = chain.head(); t; t = t->parentTransform(0))
            matrices.push_back(t->get());
        g_steps = int(matrices.size());
        g_matrices.push_back(matrices);
    }
}

// The probe's own frames: seat, wedge, rotation and translation; the encoders' frames follow.
constexpr int kPlacementSteps = 4;

// range(0): how many steps of the chain, 0 for all of them.
int stepsOf(const benchmark::State& state)
{
    const int wanted = int(state.range(0));
    return wanted > 0 && wanted < g_steps ? wanted : g_steps;
}

void plainMatrices(benchmark::State& state)
{
    if (g_points != 6 * 128 || g_steps < 5)
        state.SkipWithError("not six probes of 128 elements on their placement chain");
    const int steps = stepsOf(state);
    state.counters["steps"] = steps;
    for (auto _ : state) {
        for (size_t probe = 0; probe < g_centres.size(); ++probe) {
            const auto& m = g_matrices[probe];
            for (const QVector3D& c : g_centres[probe]) {
                QVector3D r = c;
                for (int i = 0; i < steps; ++i)
                    r = m[size_t(i)].map(r);
                benchmark::DoNotOptimize(r);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * g_points);
}
BENCHMARK(plainMatrices)->Arg(0)->Arg(kPlacementSteps)->Unit(benchmark::kMicrosecond);

// The probe's own frames only, each refreshed and mapped as the stack does it.
void placementTransforms(benchmark::State& state)
{
    Config& config = g_plate->config();
    state.counters["steps"] = kPlacementSteps;
    for (auto _ : state) {
        Transaction guard;
        for (size_t probe = 0; probe < g_centres.size(); ++probe) {
            const zor::param::TransformStack chain = config.probes()[unsigned(probe)]->transform(0);
            for (const QVector3D& c : g_centres[probe]) {
                QVector3D r = c;
                const zor::param::Transform* t = chain.head();
                for (int i = 0; t && i < kPlacementSteps; ++i, t = t->parentTransform(0))
                    r = t->get().map(r);
                benchmark::DoNotOptimize(r);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * g_points);
}
BENCHMARK(placementTransforms)->Unit(benchmark::kMicrosecond);

void probeTransforms(benchmark::State& state)
{
    Config& config = g_plate->config();
    for (auto _ : state) {
        Transaction guard;
        for (size_t probe = 0; probe < g_centres.size(); ++probe) {
            const zor::param::TransformStack chain = config.probes()[unsigned(probe)]->transform(0);
            for (const QVector3D& c : g_centres[probe])
                benchmark::DoNotOptimize(chain.map(c));
        }
    }
    state.SetItemsProcessed(state.iterations() * g_points);
}
BENCHMARK(probeTransforms)->Unit(benchmark::kMicrosecond);

void editIndexOffset(benchmark::State& state, File* file)
{
    WedgePosition& p = *file->config().probes()[0u]->wedgePos;
    bool flip = false;
    for (auto _ : state) {
        Transaction guard;
        p.indexOffset.setValue(zor::datatype::Position(flip ? 20 : 25));
        if (!guard.validateAndCommitOrCancel())
            state.SkipWithError("edit refused");
        flip = !flip;
    }
}

void plateIndexOffsetEdit(benchmark::State& state)
{
    editIndexOffset(state, g_plate);
}
BENCHMARK(plateIndexOffsetEdit)->Unit(benchmark::kMicrosecond);

void pipeIndexOffsetEdit(benchmark::State& state)
{
    editIndexOffset(state, g_pipe);
}
BENCHMARK(pipeIndexOffsetEdit)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(placementTransforms, plainMatrices, "matrices");
ZOR_BENCH_YARDSTICK(probeTransforms, plainMatrices, "matrices");
ZOR_BENCH_YARDSTICK(pipeIndexOffsetEdit, plateIndexOffsetEdit, "plate");

File* openFile(bench::BenchEnvironment& environment, const QString& name)
{
    File* file = environment.openFile(name);
    Transaction guard;
    // Checked, as while the user edits.
    file->setCheckState(0);
    return file;
}

void makePipe(Config& config)
{
    Transaction guard;
    Part& part = config.part();
    part.partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
    part.diameter.setValue(zor::datatype::Length(300));
    Probe* probe = config.probes()[0u];
    probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::FLAT));
    probe->wedge()->contactSurface.setValue(
        WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::CIRCUMFERENCE_CONCAVE));
    probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(90));
    guard.validateAndCommitOrCancel();
}

} // namespace

int main(int argc, char** argv)
{
    // The encoders' frames end at the system's identity, the chain's last step.
    bench::BenchEnvironment environment(argc, argv, true);
    g_plate = openFile(environment, QStringLiteral("plate"));
    g_pipe = openFile(environment, QStringLiteral("pipe"));
    buildSixProbes(g_plate->config());
    buildSixProbes(g_pipe->config());
    collectPoints(g_plate->config());
    makePipe(g_pipe->config());
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
