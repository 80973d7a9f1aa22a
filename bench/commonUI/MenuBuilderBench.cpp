// The page builders are called on every selection change: a repeated scan page (its categories made) beside
// building its 101 strings with QString::arg alone (at most five times as long), and likewise a gate's page beside
// its 15 strings.

#include "kit/RatioReporter.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "session/Gate.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsBenchEnvironment.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zor;
using param::Transaction;

// setUp() compares both counts with the sizes of the real pages, so a menu that gains or loses an
// entry stops the run instead of being timed against a yardstick of another length.
constexpr int scanEntries = 101;
constexpr int gateEntries = 15;

// The transaction covers only the lookup and is closed when the pointer reaches the caller. Code
// that reads parameters through the pointer, as scanPageStringsAlone() does with path(), holds its
// own.
config::Scan* benchScan()
{
    Transaction guard;
    return views::bench::benchFile().config().scans()[0u];
}

// The strings alone: one QString::arg per entry over the same lengths of path.
void bareStrings(benchmark::State& state, int count, const QString& base)
{
    const QString name = QStringLiteral("signalRectification");
    for (auto _ : state) {
        QStringList entries;
        // Reserved in one step, so that the yardstick pays for making the strings and not for
        // growing the list.
        entries.reserve(count);
        for (int i = 0; i < count; ++i)
            entries << QStringLiteral(">%1/%2/@").arg(base, name);
        benchmark::DoNotOptimize(entries);
    }
}

void scanPage(benchmark::State& state)
{
    config::Scan* scan = benchScan();
    for (auto _ : state) {
        // The list is made and destroyed within the iteration, so both are part of the measured
        // time, as in bareStrings().
        QStringList entries = MenuBuilder::menuScan(scan);
        benchmark::DoNotOptimize(entries);
    }
}

void scanPageStringsAlone(benchmark::State& state)
{
    // The path is read once under a transaction before the timing; the loop then works on a plain
    // string and needs none.
    QString path;
    {
        Transaction guard;
        path = benchScan()->path();
    }
    bareStrings(state, scanEntries, path);
}

void gatePage(benchmark::State& state)
{
    const QString fileId = views::bench::benchFile().objectName();
    for (auto _ : state) {
        QStringList entries = MenuBuilder::menuCursor(fileId, QStringLiteral("G1"));
        benchmark::DoNotOptimize(entries);
    }
}

void gatePageStringsAlone(benchmark::State& state)
{
    QString path;
    {
        Transaction guard;
        // The suffix brings the base to the depth of a gate entry: with a gate path P each string
        // reads ">P/point/0/signalRectification/@". The gate G1 must exist by now, because the
        // lookup result is dereferenced.
        path = views::bench::benchSession().cursors[QStringLiteral("G1")]->path() + QStringLiteral("/point/0");
    }
    bareStrings(state, gateEntries, path);
}

BENCHMARK(scanPage);
BENCHMARK(scanPageStringsAlone);
BENCHMARK(gatePage);
BENCHMARK(gatePageStringsAlone);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(scanPage, scanPageStringsAlone, "strings");
ZOR_BENCH_YARDSTICK(gatePage, gatePageStringsAlone, "strings");

// Creates the view A1 and the gate G1, which the gate benchmarks look up by name, then builds each
// page once. On false, main() returns 1 before a benchmark has run.
bool setUp()
{
    config::Scan* scan = benchScan();
    session::Session& session = views::bench::benchSession();
    {
        Transaction guard;
        auto* view = new session::View2dData(&session.views, QStringLiteral("A1"));
        view->viewType.setValue(session::View2dData::View2dTypeValue(enums::View2dType::A_SCAN));
        view->scanRefId.setValue(BaseType<QString>(scan->objectName()));
        view->setScan(scan);
        // The gate refers to its view by the name A1, so this string must stay the same as the one
        // the view is created with.
        new session::Gate(&session.cursors, QStringLiteral("G1"), -1, enums::CursorType::GATE, cursor::MoveProperties(),
                          QStringLiteral("A1"));
        if (!guard.validateAndCommitOrCancel())
            return false;
    }
    const QString fileId = views::bench::benchFile().objectName();
    // The categories are made once, before the timing.
    if (MenuBuilder::menuScan(scan).size() != scanEntries ||
        MenuBuilder::menuCursor(fileId, QStringLiteral("G1")).size() != gateEntries) {
        // The casts are needed because %d takes an int, whatever the width of the list's size
        // type.
        fprintf(stderr, "the pages have %d and %d entries\n", int(MenuBuilder::menuScan(scan).size()),
                int(MenuBuilder::menuCursor(fileId, QStringLiteral("G1")).size()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    if (!setUp())
        return 1;
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
