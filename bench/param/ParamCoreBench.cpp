// Hot paths of the parameter core, each beside its yardstick: an uncontended std::mutex
// lock/unlock pair for the guard and the stamp, a bare QHash lookup for the child cache.
#include "kit/RatioReporter.h"
#include "param/ChildNotFoundException.h"
#include "param/Param.h"
#include "param/list/ParamListT.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

using zor::param::Param;
using zor::param::ParamListT;
using zor::param::Transaction;

// Yardstick of both guard benchmarks. The mutex is local to one thread, so lock never waits.
static void uncontendedMutexPair(benchmark::State& state)
{
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(uncontendedMutexPair);

static void nestedGuardEnterLeave(benchmark::State& state)
{
    // Stays open for the whole loop, so each inner Transaction begins and ends inside another one
    // and the outermost work is never timed.
    Transaction outer;
    for (auto _ : state) {
        Transaction inner;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(nestedGuardEnterLeave);

static void outermostGuardEnterLeave(benchmark::State& state)
{
    // No Transaction is open around the loop, so every round opens and closes an outermost one.
    for (auto _ : state) {
        Transaction guard;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(outermostGuardEnterLeave);

static void nextModificationStamp(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Param::nextModificationStamp());
}
BENCHMARK(nextModificationStamp);

namespace {

// The same children reached in two ways: by name through root, and through a plain hash. The hash
// holds bare pointers that are valid only while root lives.
struct Tree
{
    std::unique_ptr<Param> root;
    QHash<QString, Param*> bare;

    explicit Tree(int children)
    {
        Transaction trans;
        root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
        for (int i = 0; i < children; ++i) {
            auto* child = new Param(root.get(), QStringLiteral("child%1").arg(i));
            // Keyed by the child's own name, so both lookups can use the same string.
            bare.insert(child->objectName(), child);
        }
    }
    ~Tree()
    {
        // The root is reset here rather than left to member destruction, which would run after
        // trans has already closed.
        Transaction trans;
        root.reset();
    }
};

} // namespace

static void childLookupHit(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)));
    // The name of the last child made: with 10 children it is "child9".
    const QString name = QStringLiteral("child%1").arg(state.range(0) - 1);
    // Opened once before the loop, so the lookups run inside a Transaction without timing its
    // opening and closing.
    Transaction trans;
    for (auto _ : state)
        benchmark::DoNotOptimize((*tree.root)[name]);
}
BENCHMARK(childLookupHit)->Arg(10)->Arg(100)->Arg(1000);

static void bareHashLookup(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)));
    const QString name = QStringLiteral("child%1").arg(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.bare.value(name));
}
BENCHMARK(bareHashLookup)->Arg(10)->Arg(100)->Arg(1000);

static void childLookupMiss(benchmark::State& state)
{
    Tree tree(static_cast<int>(state.range(0)));
    // Matches no child, since all of them are named "child" and a number.
    const QString name = QStringLiteral("absent");
    Transaction trans;
    for (auto _ : state) {
        // Caught inside the loop, so a miss ends one lookup and not the run. The time of a round
        // therefore includes throwing and catching the exception.
        try {
            benchmark::DoNotOptimize((*tree.root)[name]);
        } catch (const zor::param::ChildNotFoundException&) {
        }
    }
}
BENCHMARK(childLookupMiss)->Arg(10)->Arg(100)->Arg(1000);

namespace {

// Counterpart of Tree for a typed list, with the same rule for teardown: the list goes while a
// Transaction is still open.
struct TypedList
{
    std::unique_ptr<ParamListT<Param>> list;

    explicit TypedList(int items)
    {
        Transaction trans;
        list = std::make_unique<ParamListT<Param>>(nullptr, QStringLiteral("list"));
        // The new items are not kept here; they are reached again through the list's children().
        for (int i = 0; i < items; ++i)
            new Param(list.get(), QStringLiteral("item%1").arg(i));
    }
    ~TypedList()
    {
        Transaction trans;
        list.reset();
    }
};

} // namespace

// The items of a typed list seen as their class: a walk and a positional read, beside the by-name lookup above.
static void typedListWalk(benchmark::State& state)
{
    TypedList tree(static_cast<int>(state.range(0)));
    const ParamListT<Param>& list = *tree.list;
    Transaction trans;
    for (auto _ : state) {
        for (Param* item : list.children())
            benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(typedListWalk)->Arg(10)->Arg(100)->Arg(1000);

static void typedListItemAt(benchmark::State& state)
{
    TypedList tree(static_cast<int>(state.range(0)));
    const ParamListT<Param>& list = *tree.list;
    // Positions count from 0, so a list of 1000 items is read at 999.
    const int last = static_cast<int>(state.range(0)) - 1;
    Transaction trans;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.children().at(last));
}
BENCHMARK(typedListItemAt)->Arg(10)->Arg(1000);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(nestedGuardEnterLeave, uncontendedMutexPair, "mutex");
ZOR_BENCH_YARDSTICK(outermostGuardEnterLeave, uncontendedMutexPair, "mutex");
// Both lookups are registered with the sizes 10, 100 and 1000, as bareHashLookup is, so each size
// has a counterpart. Changing the sizes of one means changing the others.
ZOR_BENCH_YARDSTICK(childLookupHit, bareHashLookup, "hash");
ZOR_BENCH_YARDSTICK(childLookupMiss, bareHashLookup, "hash");

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own flags out of argv, so it must come before the run.
    benchmark::Initialize(&argc, argv);
    zor::bench::runSpecifiedBenchmarksWithRatios();
    benchmark::Shutdown();
    return 0;
}
