// Parameter XML of a tree of 10 000 leaves (a list of 100 items of 100 leaves each): applying a document onto the
// existing tree and writing the tree, each beside the bare DOM parse or serialisation of the same bytes; and the
// guard that looks at outside XML before the DOM parser does.
#include "kit/RatioReporter.h"
#include "param/leaf/LeafT.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "param/xml/XmlInputGuard.h"

#include <QByteArray>
#include <QDomDocument>

#include <benchmark/benchmark.h>

#include <memory>

using zor::BaseType;
using zor::param::LeafT;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::ParamList;
using zor::param::Transaction;
using zor::param::XmlInputGuard;

namespace {

constexpr int itemCount = 100;
constexpr int leafCount = 100;

struct Tree
{
    std::unique_ptr<ParamList> root;
    QByteArray one;
    QByteArray two;

    Tree()
    {
        Transaction guard;
        root = std::make_unique<ParamList>(nullptr, QStringLiteral("items"));
        for (int i = 0; i < itemCount; ++i) {
            Param* item = root->addNamedChild(QStringLiteral("item%1").arg(i, 3, 10, QLatin1Char('0')));
            for (int j = 0; j < leafCount; ++j)
                new LeafT<BaseType<int>>(item, QStringLiteral("v%1").arg(j, 2, 10, QLatin1Char('0')));
        }
    }

    void setAll(int offset)
    {
        Transaction guard;
        int n = offset;
        for (Param* item : root->children()) {
            for (Param* leaf : item->children())
                static_cast<LeafT<BaseType<int>>*>(leaf)->fromString(QString::number(n++));
        }
    }

    static Tree& instance()
    {
        static Tree* tree = [] {
            auto* t = new Tree;
            t->setAll(1000);
            t->two = ParamDoc(t->root.get()).toByteArray(-1);
            t->setAll(0);
            t->one = ParamDoc(t->root.get()).toByteArray(-1);
            return t;
        }();
        return *tree;
    }
};

void bareParse(benchmark::State& state)
{
    const Tree& tree = Tree::instance();
    for (auto _ : state) {
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(tree.one));
    }
    state.SetBytesProcessed(state.iterations() * tree.one.size());
}
BENCHMARK(bareParse)->Unit(benchmark::kMillisecond);

// The look at outside XML that every parse of a document takes before the DOM parser.
void inputGuard(benchmark::State& state)
{
    const Tree& tree = Tree::instance();
    for (auto _ : state) {
        XmlInputGuard::Problem problem;
        benchmark::DoNotOptimize(XmlInputGuard::check(tree.one, &problem));
    }
    state.SetBytesProcessed(state.iterations() * tree.one.size());
}
BENCHMARK(inputGuard)->Unit(benchmark::kMillisecond);

// Every round changes all 10 000 values, so that every leaf parses, is marked, validated and committed.
void applyDocument(benchmark::State& state)
{
    Tree& tree = Tree::instance();
    bool flip = false;
    for (auto _ : state) {
        ParamDoc doc;
        doc.fromByteArray(flip ? tree.one : tree.two);
        if (!doc.applyWhole(tree.root.get()))
            state.SkipWithError("document refused");
        flip = !flip;
    }
    state.SetBytesProcessed(state.iterations() * tree.one.size());
}
BENCHMARK(applyDocument)->Unit(benchmark::kMillisecond);

void bareSerialise(benchmark::State& state)
{
    const Tree& tree = Tree::instance();
    QDomDocument doc;
    doc.setContent(tree.one);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toByteArray(-1));
}
BENCHMARK(bareSerialise)->Unit(benchmark::kMillisecond);

// The snapshot of the tree and its bytes.
void writeDocument(benchmark::State& state)
{
    Tree& tree = Tree::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParamDoc(tree.root.get()).toByteArray(-1));
}
BENCHMARK(writeDocument)->Unit(benchmark::kMillisecond);

// The bytes of an existing document alone, for the part the fixed attribute order costs.
void serialiseParamDoc(benchmark::State& state)
{
    Tree& tree = Tree::instance();
    ParamDoc doc;
    doc.fromByteArray(tree.one);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toByteArray(-1));
}
BENCHMARK(serialiseParamDoc)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(applyDocument, bareParse, "parse");
ZOR_BENCH_YARDSTICK(inputGuard, bareParse, "parse");
ZOR_BENCH_YARDSTICK(writeDocument, bareSerialise, "serialise");
ZOR_BENCH_YARDSTICK(serialiseParamDoc, bareSerialise, "serialise");

} // namespace

ZOR_BENCHMARK_MAIN();
