// The debug window's ExpandAll and CollapseAll over the whole parameter tree with the sample recording open, beside
// a plain tree of the same rows over a standard item model doing the same.
#include "kit/RatioReporter.h"

#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "config/file/File.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "views/ViewsBenchEnvironment.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace zor;

// What both benchmarks work on, filled once by setUp before the run. The plain view shows rows
// without owning it.
struct Shared
{
    std::unique_ptr<MainWindowDbg> window;
    std::unique_ptr<QStandardItemModel> rows;
    std::unique_ptr<QTreeView> plain;
    int parameters = 0;
};

Shared& shared()
{
    static Shared s;
    return s;
}

void expandAllAndCollapseAllOfTheDebugTree(benchmark::State& state)
{
    for (auto _ : state) {
        shared().window->expandTree();
        shared().window->collapseTree();
    }
    // The number of parameters copied into the plain model, so it counts the rows of the plain
    // tree.
    state.counters["rows"] = shared().parameters;
}

void expandAllAndCollapseAllOfAPlainTree(benchmark::State& state)
{
    QTreeView* tree = shared().plain.get();
    for (auto _ : state) {
        tree->expandAll();
        // The column is fitted after each of the two steps, and both fits are part of the
        // yardstick's time.
        tree->resizeColumnToContents(0);
        tree->collapseAll();
        tree->resizeColumnToContents(0);
    }
}

BENCHMARK(expandAllAndCollapseAllOfTheDebugTree)->Unit(benchmark::kMillisecond);
BENCHMARK(expandAllAndCollapseAllOfAPlainTree)->Unit(benchmark::kMillisecond);
ZOR_BENCH_YARDSTICK(expandAllAndCollapseAllOfTheDebugTree, expandAllAndCollapseAllOfAPlainTree, "plain_tree");

// The parameters' long names in a standard model of the same shape.
void copyRows(const param::Param* from, QStandardItem* into, int& count)
{
    // Goes depth first and adds to one running count: two children with three children each give
    // 8. The parent item takes ownership of each new item.
    for (const param::Param* child : from->children()) {
        auto* item = new QStandardItem(child->uiNameLong());
        into->appendRow(item);
        ++count;
        copyRows(child, item, count);
    }
}

bool setUp()
{
    const QString sample = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
    try {
        // The sample is loaded first, since both the debug window and the copied rows are to show
        // the tree with it open.
        views::bench::benchFile().load(sample, true);
    } catch (const Exception& e) {
        fprintf(stderr, "the sample does not open: %s\n", qPrintable(e.message()));
        return false;
    }
    Shared& s = shared();
    s.window = std::make_unique<MainWindowDbg>();
    s.window->resize(1200, 900);
    s.window->show();
    s.rows = std::make_unique<QStandardItemModel>();
    {
        param::Transaction guard;
        // The root parameter gets no row of its own; its children become the top-level rows.
        copyRows(param::System::instance(), s.rows->invisibleRootItem(), s.parameters);
    }
    s.plain = std::make_unique<QTreeView>();
    // Lets the view take one row's height for all instead of measuring each.
    s.plain->setUniformRowHeights(true);
    s.plain->setModel(s.rows.get());
    s.plain->resize(1200, 900);
    s.plain->show();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    // Needs the environment, which provides the application for the widgets and the bench file.
    if (!setUp())
        return 1;
    const int result = views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
    // Destroys the windows while the environment is still alive. Left to the static, they would go
    // after main has returned and the environment is gone. The model goes before its view, which
    // QTreeView copes with.
    shared() = Shared();
    return result;
}
