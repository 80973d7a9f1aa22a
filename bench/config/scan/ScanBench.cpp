// A sectorial scan of a configuration: writing it as parameter XML beside reading that element back into the scan,
// and a change of its kind to linear and back (each a replacement of the scan in its list).
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QDomNodeList>

#include <benchmark/benchmark.h>

using namespace zor::config;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

File* g_file = nullptr;

Config& config()
{
    return g_file->config();
}

Scan* firstScan()
{
    Transaction guard;
    return config().scans()[0u];
}

void writeScan(benchmark::State& state)
{
    Scan* scan = firstScan();
    for (auto _ : state) {
        Transaction guard;
        ParamDoc doc(scan, ParamDoc::normal);
        benchmark::DoNotOptimize(doc.toByteArray().size());
    }
}
BENCHMARK(writeScan)->Unit(benchmark::kMicrosecond);

void readScan(benchmark::State& state)
{
    Scan* scan = firstScan();
    QDomDocument document;
    {
        Transaction guard;
        document = ParamDoc(&config(), ParamDoc::normal);
    }
    const QDomElement element =
        document.elementsByTagName(QStringLiteral("scans")).at(0).toElement().firstChildElement();
    if (element.isNull()) {
        state.SkipWithError("no stored scan");
        return;
    }
    for (auto _ : state) {
        Transaction guard;
        scan->fromElement(element);
        guard.validateAndCommitOrCancel();
    }
}
BENCHMARK(readScan)->Unit(benchmark::kMicrosecond);

// From sectorial to linear and back: two replacements per round.
void changeKind(benchmark::State& state)
{
    using UserType = zor::enums::Scan::UserType;
    for (auto _ : state) {
        for (const UserType::E kind : {UserType::LINEAR_PE, UserType::SECTORIAL_PE}) {
            Transaction guard;
            firstScan()->userType.setValue(ScanUserTypeValue(kind));
            guard.validateAndCommitOrCancel();
        }
    }
}
BENCHMARK(changeKind)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(readScan, writeScan, "write");

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openFile(QStringLiteral("bench"));
    {
        Transaction guard;
        config().probes().addNamedChild(QStringLiteral("probe1"), QStringLiteral("config::Probe1d"));
        config().scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::SScan"));
        if (!guard.validateAndCommitOrCancel())
            return 1;
    }
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
