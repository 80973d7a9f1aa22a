// The settings page machinery on a real scan: one leaf's change under a 101-entry page beside the full evaluation
// of the same page (the change must cost at most a twentieth of it), and 40 painted rows of the parameter tree
// beside the same texts in a plain tree over a standard item model (at most twice as long).

#include "kit/RatioReporter.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "commonUI/ModelSortFilter.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/ConfigModel.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "views/ViewsBenchEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zor;
using param::Transaction;

// Counts the leaves below the category. With the category's own entry the page list has 100 + 1 =
// 101 entries, while the category row shows 100 children.
constexpr int pageEntries = 100;
constexpr int paintedRows = 40;

// Holds what setUp() makes for the benchmarks, which take no arguments of their own. changedRow is
// a plain QModelIndex, not a persistent one, so it holds only while the source model's rows stay
// as setUp() left them.
struct Shared
{
    std::unique_ptr<ParamTreeView> page;
    QModelIndex changedRow;
    std::unique_ptr<ParamTreeView> tree;
    std::unique_ptr<QStandardItemModel> texts;
    std::unique_ptr<QTreeView> plain;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// The scan's first leaves as page entries, each by its absolute path.
QStringList scanEntries(int count, const QString& prefix)
{
    // The result is shorter than count when the scan has too few shown leaves; the row counts
    // checked in setUp() catch that. With the prefix ">" an entry reads ">" plus the path, with an
    // empty prefix the path alone.
    Transaction guard;
    QStringList entries;
    config::Scan* scan = views::bench::benchFile().config().scans()[0u];
    for (param::Param* child : scan->children()) {
        if (entries.size() == count)
            break;
        if (child->type() == param::Param::LEAF && child->isShown())
            entries << prefix + child->path();
    }
    return entries;
}

void oneLeafChangeUnderTheScanPage(benchmark::State& state)
{
    // Calls the filter directly without changing a value, so the time is that of the filter's
    // reaction, not of a parameter's change.
    param::ModelSortFilter* filter = shared().page->proxyModel();
    const QModelIndex row = shared().changedRow;
    // The range covers columns 0 and 1 of one row, given as source indexes.
    const QModelIndex last = row.sibling(row.row(), 1);
    for (auto _ : state)
        filter->srcDataChanged(row, last);
}

void fullEvaluationOfTheScanPage(benchmark::State& state)
{
    param::ModelSortFilter* filter = shared().page->proxyModel();
    for (auto _ : state)
        filter->updateAllRecursive();
}

void paint(QWidget* viewport, benchmark::State& state)
{
    // The image has the viewport's size and is reused by all iterations, so allocating it is not
    // timed. Premultiplied ARGB32 is a format Qt's raster painting handles without converting each
    // pixel.
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void paintFortyParameterRows(benchmark::State& state)
{
    // Passing the viewport rather than the view keeps frame, header and scroll bars out of the
    // picture in both trees.
    paint(shared().tree->viewport(), state);
}

void paintFortyStandardRows(benchmark::State& state)
{
    paint(shared().plain->viewport(), state);
}

BENCHMARK(oneLeafChangeUnderTheScanPage);
BENCHMARK(fullEvaluationOfTheScanPage);
BENCHMARK(paintFortyParameterRows);
BENCHMARK(paintFortyStandardRows);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(oneLeafChangeUnderTheScanPage, fullEvaluationOfTheScanPage, "full_evaluation");
ZOR_BENCH_YARDSTICK(paintFortyParameterRows, paintFortyStandardRows, "standard_rows");

// Builds the nested page for the two filter benchmarks, then the two trees for the paint
// benchmarks. The plain tree comes last because it copies its texts, font and column width from
// the parameter tree.
bool setUp()
{
    const QString fileId = views::bench::benchFile().objectName();
    Shared& s = shared();
    s.page = std::make_unique<ParamTreeView>(nullptr, QStringLiteral("scan page"));
    s.page->setRoot(param::System::instance(), false);
    s.page->setFileId(fileId);
    const QString category =
        MenuBuilder::addCategory(fileId, QStringLiteral("scan_bench"), QStringLiteral("Bench"), true);
    // The category is the first entry and becomes row 0; the entries with ">" are to appear as its
    // children, which the row count below verifies.
    QStringList page = {QStringLiteral("files/%1/misc/%2").arg(fileId, category)};
    page += scanEntries(pageEntries, QStringLiteral(">"));
    s.page->setParams(page);
    const QModelIndex pageIndex = s.page->model()->index(0, 0);
    if (s.page->model()->rowCount(pageIndex) != pageEntries) {
        fprintf(stderr, "the page shows %d rows\n", s.page->model()->rowCount(pageIndex));
        return false;
    }
    // Takes row 50, the middle of the page. The view's model is the proxy, while srcDataChanged()
    // is given source indexes, hence the mapping.
    s.changedRow = s.page->proxyModel()->mapToSource(s.page->model()->index(pageEntries / 2, 0, pageIndex));

    // For 40 rows this is 400 by 1124 pixels: 40 * 28 = 1120 and 4 to spare. Both trees get the
    // same size, so they paint the same area.
    const QSize size(400, paintedRows * 28 + 4);
    s.tree = std::make_unique<ParamTreeView>(nullptr, QStringLiteral("painted"));
    s.tree->setRoot(param::System::instance(), false);
    s.tree->setFileId(fileId);
    s.tree->setParams(scanEntries(paintedRows, QString()));
    s.tree->resize(size);
    s.tree->show();
    if (s.tree->model()->rowCount() != paintedRows)
        return false;
    s.texts = std::make_unique<QStandardItemModel>();
    for (int row = 0; row < paintedRows; ++row) {
        QList<QStandardItem*> items;
        for (int column = 0; column < 2; ++column) {
            // The text is taken from the parameter tree as displayed, so both trees draw the same
            // strings.
            auto* item = new QStandardItem(s.tree->model()->index(row, column).data().toString());
            item->setSizeHint(QSize(-1, 28));
            items << item;
        }
        // The model takes ownership of the items here.
        s.texts->appendRow(items);
    }
    s.plain = std::make_unique<QTreeView>();
    s.plain->setFont(s.tree->font());
    s.plain->setHeaderHidden(true);
    // Lets QTreeView use one row height for all instead of asking for each.
    s.plain->setUniformRowHeights(true);
    s.plain->setAlternatingRowColors(true);
    // setModel() does not take ownership; texts keeps the model alive.
    s.plain->setModel(s.texts.get());
    s.plain->resize(size);
    // Set after the model, since the columns come from it. Equal widths cut the texts at the same
    // place.
    s.plain->setColumnWidth(0, s.tree->columnWidth(0));
    s.plain->show();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    if (!setUp())
        return 1;
    const int result = views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
    // Destroys the views while the environment still exists. The static in shared() would
    // otherwise keep them until after main(), and widgets must not outlive the application object.
    shared() = Shared();
    return result;
}
