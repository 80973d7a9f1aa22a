// The configuration item model's answers that a tree view asks for every painted row (HiddenRole, TraitsRole,
// HelpFileRole and the flags) over 5000 rows of a configuration, beside the generic model's answers for the same
// rows in the same run.
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/ConfigModel.h"
#include "config/file/File.h"
#include "param/model/Model.h"
#include "param/Transaction.h"

#include <QModelIndexList>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zor::config;
using zor::param::Model;
using zor::param::Transaction;

namespace {

// The length of both row lists, so that one iteration asks each model equally often, however many
// rows the configuration has.
constexpr int rowCount = 5000;

// Filled in main() before the benchmarks run and released there. A model index is valid only for
// the model that made it, hence a row list for each model.
File* g_file = nullptr;
std::unique_ptr<ConfigModel> g_configModel;
std::unique_ptr<Model> g_baseModel;
QModelIndexList g_configRows;
QModelIndexList g_baseRows;

// The rows of the whole configuration, depth first, repeated until there are rowCount of them.
QModelIndexList rowsOf(Model& model)
{
    QModelIndexList all;
    // Works as a queue: a parent is taken from the front and its children join at the back, so
    // rows come out level by level. It starts with the invalid index, which stands for the root
    // and is not itself listed.
    QModelIndexList pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        // A model may fill its children only on request; without the fetch, rowCount() could
        // report too few.
        if (model.canFetchMore(parent))
            model.fetchMore(parent);
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            all << index;
            pending << index;
        }
    }
    // Repeats the collected rows from the start: with 1200 of them, position 1200 holds row 0
    // again and position 4999 holds row 199. The isEmpty() test also keeps the remainder from
    // dividing by zero.
    QModelIndexList rows;
    while (!all.isEmpty() && rows.size() < rowCount)
        rows << all.at(rows.size() % all.size());
    return rows;
}

// The model comes as its base class; data() is virtual in Qt's item models, so an override in
// ConfigModel is what gets timed.
void data(benchmark::State& state, Model& model, const QModelIndexList& rows, int role)
{
    for (auto _ : state) {
        for (const QModelIndex& index : rows)
            benchmark::DoNotOptimize(model.data(index, role));
    }
    // Makes the report show a rate per row as well: 10 iterations over 5000 rows count as 50000
    // items.
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void flags(benchmark::State& state, Model& model, const QModelIndexList& rows)
{
    for (auto _ : state) {
        for (const QModelIndex& index : rows)
            benchmark::DoNotOptimize(model.flags(index));
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void configHidden(benchmark::State& s)
{
    data(s, *g_configModel, g_configRows, Model::HiddenRole);
}
void baseHidden(benchmark::State& s)
{
    data(s, *g_baseModel, g_baseRows, Model::HiddenRole);
}
void configTraits(benchmark::State& s)
{
    data(s, *g_configModel, g_configRows, Model::TraitsRole);
}
void baseTraits(benchmark::State& s)
{
    data(s, *g_baseModel, g_baseRows, Model::TraitsRole);
}
void configHelpFile(benchmark::State& s)
{
    data(s, *g_configModel, g_configRows, Model::HelpFileRole);
}
void baseHelpFile(benchmark::State& s)
{
    data(s, *g_baseModel, g_baseRows, Model::HelpFileRole);
}
void configFlags(benchmark::State& s)
{
    flags(s, *g_configModel, g_configRows);
}
void baseFlags(benchmark::State& s)
{
    flags(s, *g_baseModel, g_baseRows);
}

// Registration happens before main(), when the models do not exist yet; the functions read the
// globals only once they run. The reported time is for one pass over the whole row list, not for
// one row.
BENCHMARK(configHidden)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseHidden)->Unit(benchmark::kMicrosecond);
BENCHMARK(configTraits)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseTraits)->Unit(benchmark::kMicrosecond);
BENCHMARK(configHelpFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseHelpFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(configFlags)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseFlags)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(configHidden, baseHidden, "base");
ZOR_BENCH_YARDSTICK(configTraits, baseTraits, "base");
ZOR_BENCH_YARDSTICK(configHelpFile, baseHelpFile, "base");
ZOR_BENCH_YARDSTICK(configFlags, baseFlags, "base");

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openFile(QStringLiteral("bench"));
    g_configModel = std::make_unique<ConfigModel>(&g_file->config(), nullptr, QStringLiteral("bench sourceModel"));
    g_configModel->setConfig(&g_file->config());
    g_baseModel = std::make_unique<Model>(&g_file->config(), nullptr, QStringLiteral("bench base"));
    // Both lists are taken from models over the same configuration, before the timing, so walking
    // the tree is not measured.
    g_configRows = rowsOf(*g_configModel);
    g_baseRows = rowsOf(*g_baseModel);

    const int result = bench::BenchEnvironment::runBenchmarks(argc, argv);

    // Globals would outlive the environment, so they are released here while the file is still
    // open: first the indexes, then the models they refer to.
    g_configRows.clear();
    g_baseRows.clear();
    g_configModel.reset();
    g_baseModel.reset();
    return result;
}
