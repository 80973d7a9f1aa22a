// A scene rebuild of the part: createFrom and createSkips of a plate with a double-U weld at 50 half-skip layers
// are to stay within 1.5x of 50 times the same at 1 layer, measured in the same run: the cost grows no worse than
// linearly with the layers.
#include "kit/YardstickRatio.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "i3d/part/PlatePartVTK.h"
#include "param/Transaction.h"

#include <benchmark/benchmark.h>

using namespace zor;

namespace {

const QString FileId = QStringLiteral("file1");
constexpr int Layers = 50;

void build(i3d::PlatePartVTK& plate)
{
    plate.createFrom(FileId, 300);
    plate.createSkips(FileId);
}

void BM_PlateDoubleUFiftyLayers(benchmark::State& state)
{
    i3d::PlatePartVTK deep, shallow;
    deep.setViewMode(1);
    deep.setSkipCount(Layers);
    shallow.setViewMode(1);
    shallow.setSkipCount(1);
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        build(deep);
        benchmark::DoNotOptimize(deep.skipsBuilt());
    }
    state.counters["actors"] = double(deep.actors().size());
    ratio.report("fiftyOneLayerBuilds", [&] {
        for (int i = 0; i < Layers; ++i)
            build(shallow);
    });
}
BENCHMARK(BM_PlateDoubleUFiftyLayers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    config::bench::BenchEnvironment environment(argc, argv);
    config::File* file = environment.openFile(FileId);
    if (!file)
        return 1;
    {
        param::Transaction guard;
        config::Part& part = file->config().part();
        part.thickness.setValue(datatype::Length(20));
        part.haz.setValue(datatype::Length(3));
        part.weldHolder->replaceChild(part.weld(), QStringLiteral("config::WeldAsymetricalDoubleU"));
        auto& u = dynamic_cast<config::WeldAsymetricalDoubleU&>(*part.weld());
        for (auto* b : {&u.topLeftBevel, &u.topRightBevel, &u.bottomLeftBevel, &u.bottomRightBevel}) {
            b->radius.setValue(datatype::Length(5));
            b->offsetX.setValue(datatype::Length(1));
            b->width.setValue(datatype::Length(10));
        }
        if (!guard.validateAndCommitOrCancel())
            return 1;
    }
    return config::bench::BenchEnvironment::runBenchmarks(argc, argv);
}
